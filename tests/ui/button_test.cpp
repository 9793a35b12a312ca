// Kit buttons: the state they are drawn in, their own styles over the theme's, the two standard
// buttons.
#include "ui/button.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "support/test_support.h"
#include "support/widget_screenshot.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

TEST(Button, StateFollowsTheButton) {
    Button b(QStringLiteral("Ok"));
    EXPECT_EQ(button_state(b), ButtonState::Normal);
    b.setDown(true);
    EXPECT_EQ(button_state(b), ButtonState::Pressed);
    b.setDown(false);
    b.setCheckable(true);
    b.setChecked(true);  // a checked toggle shows pressed
    EXPECT_EQ(button_state(b), ButtonState::Pressed);
    b.setEnabled(false);
    EXPECT_EQ(button_state(b), ButtonState::Disabled);
}

TEST(Button, OwnStylesOverTheThemes) {
    QWidget root;
    Theme* theme = UIKit::make_theme();
    theme->apply(&root);
    auto* column = new QVBoxLayout(&root);
    Button* plain = new Button(QStringLiteral("Thème"));
    Button* small = UIKit::small_button(QStringLiteral("Fermer"), {});
    column->addWidget(plain);
    column->addWidget(small);
    root.show();
    for (ButtonState s : ButtonBoxes::STATES) {
        SCOPED_TRACE(ButtonBoxes::name(s));
        EXPECT_EQ(plain->style_for(s), theme->buttons[s]);
        EXPECT_NE(small->style_for(s), theme->buttons[s]);
        EXPECT_EQ(small->style_for(s), small->own_style(s));
    }
    // One own state leaves the others to the theme.
    auto gold = UIKit::primary_box();
    plain->set_state_style(ButtonState::Normal, gold);
    EXPECT_EQ(plain->style_for(ButtonState::Normal), gold);
    EXPECT_EQ(plain->style_for(ButtonState::Hover), theme->buttons.hover);

    EXPECT_EQ(plain->outline_size(), 5);  // the theme's
    EXPECT_EQ(small->outline_size(), 4);
    EXPECT_EQ(small->font().pixelSize(), 18);
    EXPECT_EQ(QFontInfo(small->font()).family(), UIKit::BOLD_FAMILY);
    // The button is sized around its text and its normal state's margins (14 at the sides).
    const int text = QFontMetrics(small->font()).horizontalAdvance(small->text());
    EXPECT_GE(small->sizeHint().width(), text + 28);
}

// Names come from players: an "&" in a button's text is a character, never a keyboard
// mnemonic, however the text was set.
TEST(Button, TextNeverMakesAMnemonic) {
    QWidget root;
    UIKit::make_theme()->apply(&root);
    auto* column = new QVBoxLayout(&root);
    auto* lina = new Button(QStringLiteral("&Lina"));
    Button* bob = UIKit::small_button(QStringLiteral("Bob"), {});
    bob->setText(QStringLiteral("&Bob && &Co"));
    auto* zed = new Button(QStringLiteral("Zed"));
    static_cast<QAbstractButton*>(zed)->setText(QStringLiteral("&Zed"));  // past the kit's setText
    for (Button* b : {lina, bob, zed}) column->addWidget(b);
    root.show();
    root.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    QSignalSpy lina_clicks(lina, &QPushButton::clicked);
    QSignalSpy bob_clicks(bob, &QPushButton::clicked);
    QSignalSpy zed_clicks(zed, &QPushButton::clicked);
    for (Qt::Key key : {Qt::Key_L, Qt::Key_B, Qt::Key_C, Qt::Key_Z}) {
        QTest::keyClick(&root, key, Qt::AltModifier);
    }
    QTest::qWait(50);  // a mnemonic's click would be animated
    EXPECT_EQ(lina_clicks.count(), 0);
    EXPECT_EQ(bob_clicks.count(), 0);
    EXPECT_EQ(zed_clicks.count(), 0);
    EXPECT_TRUE(lina->shortcut().isEmpty());
    EXPECT_TRUE(bob->shortcut().isEmpty());
    EXPECT_TRUE(zed->shortcut().isEmpty());
    // The text is shown as it is, and the button is sized for all of it.
    EXPECT_EQ(lina->text(), QStringLiteral("&Lina"));
    EXPECT_GE(lina->sizeHint().width(),
              QFontMetrics(lina->font()).horizontalAdvance(QStringLiteral("&Lina")));
    QTest::mouseClick(lina, Qt::LeftButton);
    EXPECT_EQ(lina_clicks.count(), 1);
    testing::save_screenshot(root, "button_ampersand_names");
}

TEST(Button, StandardButtonsCallTheirAction) {
    int pressed = 0;
    std::unique_ptr<Button> small(
        UIKit::small_button(QStringLiteral("Fermer"), [&] { ++pressed; }));
    std::unique_ptr<Button> big(UIKit::big_button([&] { pressed += 10; }));
    small->click();
    big->click();
    EXPECT_EQ(pressed, 11);
    EXPECT_TRUE(big->text().isEmpty());
    EXPECT_EQ(big->minimumHeight(), 110);
    EXPECT_EQ(big->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(big->font().pixelSize(), 28);
    for (ButtonState s : ButtonBoxes::STATES) EXPECT_FALSE(big->own_style(s));
}

}  // namespace
}  // namespace ardanel
