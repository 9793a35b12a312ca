// The theme on a root widget: plain Qt widgets below it take its fonts, colours and styles.
#include "ui/theme.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "support/bare_root.h"

#include "engine/text_label.h"
#include "kit_fixture.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "support/widget_screenshot.h"
#include "ui/accent_caret.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

bool is_flat(const StylePtr& s) {
    return dynamic_cast<const FlatBox*>(s.get()) != nullptr;
}
// False for a null style too, since dynamic_cast of a null pointer gives null. Asserting this
// first is what entitles a test to the static_cast to FrameBox that follows.
bool is_framed(const StylePtr& s) {
    return dynamic_cast<const FrameBox*>(s.get()) != nullptr;
}

TEST(Theme, ReachesPlainWidgetsAddedBeforeAndAfter) {
    testing::BareRoot bare_root;  // the generated frame pictures stay out
    QWidget root;
    auto* column = new QVBoxLayout(&root);
    auto* early = new QPushButton(QStringLiteral("Avant"));
    column->addWidget(early);
    Theme* theme = UIKit::make_theme();
    // One widget is already in the layout and the others are added later, so the theme has to
    // reach children present at this call as well as those that arrive afterwards.
    theme->apply(&root);
    EXPECT_EQ(theme->parent(), &root);  // the root keeps it alive
    auto* button = new QPushButton(QStringLiteral("Après"));
    auto* edit = new QLineEdit;
    auto* check = new QCheckBox(QStringLiteral("Option"));
    auto* list = new QComboBox;
    auto* nested = new QWidget;
    // Sits one level deeper, inside a plain widget, to show that Theme::of finds the theme through
    // more than one ancestor.
    auto* deep = new QLineEdit(nested);
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(edit),
                       static_cast<QWidget*>(check), static_cast<QWidget*>(list), nested})
        column->addWidget(w);
    root.resize(400, 400);
    root.show();
    for (QWidget* w :
         {static_cast<QWidget*>(early), static_cast<QWidget*>(button), static_cast<QWidget*>(edit),
          static_cast<QWidget*>(check), static_cast<QWidget*>(list), static_cast<QWidget*>(deep)}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(Theme::of(w), theme);
    }
    // The body face at weight 600 by default, the bold face at 800 on buttons.
    EXPECT_EQ(QFontInfo(edit->font()).family(), UIKit::BODY_FAMILY);
    EXPECT_EQ(edit->font().pixelSize(), 22);
    // QFontInfo reports the font really used, so this also fails when the family is not loaded and
    // Qt falls back to another.
    EXPECT_EQ(QFontInfo(button->font()).family(), UIKit::BOLD_FAMILY);
    EXPECT_EQ(button->font().weight(), QFont::ExtraBold);
    EXPECT_EQ(theme->button_outline, 5);
    EXPECT_TRUE(same_color(theme->button_outline_color, UIKit::INK));
    EXPECT_TRUE(same_color(edit->palette().color(QPalette::PlaceholderText),
                           darkened(UIKit::COL_MUTED, 0.2)));
    EXPECT_TRUE(same_color(check->palette().color(QPalette::WindowText), UIKit::COL_TEXT));
    // Without this attribute Qt does not repaint a widget when the pointer enters or leaves, and a
    // hover style would not show.
    EXPECT_TRUE(button->testAttribute(Qt::WA_Hover));
    // The widgets are sized around the styles' margins.
    EXPECT_GE(edit->sizeHint().height(), QFontMetrics(edit->font()).height() + 28);
    // The 32 is room for the style above and below the text; a hint of the bare text height would
    // squeeze the label.
    EXPECT_GE(button->sizeHint().height(), QFontMetrics(button->font()).height() + 32);
}

TEST(Theme, KitLabelUnderTheThemeUsesTheBodyFace) {
    QWidget root;
    UIKit::make_theme()->apply(&root);
    auto* column = new QVBoxLayout(&root);
    TextLabel* small = UIKit::label(QStringLiteral("Niv. 12"), 22, UIKit::COL_MUTED);
    TextLabel* title = UIKit::label(QStringLiteral("Invocation"), 40, UIKit::COL_TEXT);
    column->addWidget(small);
    column->addWidget(title);
    EXPECT_EQ(QFontInfo(small->font()).family(), UIKit::BODY_FAMILY);
    EXPECT_EQ(small->font().weight(), QFont::DemiBold);
    // The size decides the look: at 22 the label has the body face and no outline, at 40 it has
    // the title face.
    EXPECT_EQ(small->outline_size(), 0);
    EXPECT_EQ(QFontInfo(title->font()).family(), UIKit::TITLE_FAMILY);
    // The label's own colour wins over the theme's.
    EXPECT_TRUE(same_color(small->color(), UIKit::COL_MUTED));
}

TEST(Theme, WhollyFlatWithoutFramePictures) {
    testing::BareRoot bare_root;  // the generated frame pictures stay out
    UIKit::set_camp(QStringLiteral("Ombre"));
    // This theme is not applied to a root, so no parent owns it and the test has to delete it.
    std::unique_ptr<Theme> theme(UIKit::make_theme());
    // Cleared before any check, so an accent looked up late would differ from the one expected
    // below.
    UIKit::set_camp(QString());
    for (ButtonState s : ButtonBoxes::STATES) EXPECT_TRUE(is_flat(theme->buttons[s]));
    // Pressing with the pointer over the button uses the very style of a plain press.
    EXPECT_EQ(theme->buttons.hover_pressed, theme->buttons.pressed);
    EXPECT_FALSE(theme->framed_dropdown);
    EXPECT_TRUE(same_color(static_cast<const FlatBox&>(*theme->buttons.normal).fill,
                           UIKit::COL_PANEL_LIGHT));
    struct Edit {
        const char* name;
        StylePtr style;
        QColor border;
        double margins;
    };
    // The accent of the moment make_theme ran, not of now.
    const QColor accent = UIKit::CAMP_COLORS.at(QStringLiteral("Ombre"));
    // One row per state of a line edit: the accent at 30 % opacity at rest, the full accent with
    // focus, and the ink colour when read-only. The read-only margin is 16 where the others have
    // 14.
    for (const Edit& e : {Edit{"normal", theme->line_edit_normal, at_alpha(accent, 0.3), 14},
                          Edit{"focus", theme->line_edit_focus, accent, 14},
                          Edit{"read-only", theme->line_edit_read_only, UIKit::INK, 16}}) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(is_flat(e.style));
        // The cast is unchecked and rests on the assertion just above.
        const auto& f = static_cast<const FlatBox&>(*e.style);
        EXPECT_TRUE(same_color(f.fill, UIKit::COL_BG));
        EXPECT_TRUE(same_color(f.border_color, e.border));
        EXPECT_DOUBLE_EQ(f.corner_radius, 8);
        EXPECT_DOUBLE_EQ(f.content_margins.left(), e.margins);
    }
    EXPECT_TRUE(same_color(theme->caret, accent));
    EXPECT_TRUE(same_color(static_cast<const FlatBox&>(*theme->check_box_hover).fill,
                           lightened(UIKit::COL_PANEL_LIGHT, 0.08)));
}

TEST(Theme, FramedButtonsAndOptionLists) {
    // Has to be in place before make_theme runs, as the choice between framed and flat styles is
    // made there.
    testing::ScopedPackagedOverride frames(testing::kit_frame_files());
    std::unique_ptr<Theme> theme(UIKit::make_theme());
    ASSERT_TRUE(is_framed(theme->buttons.normal));
    EXPECT_EQ(static_cast<const FrameBox&>(*theme->buttons.normal).piece, "button_alt");
    ASSERT_TRUE(theme->framed_dropdown);
    // The list keeps 56 on its right where a button has 22: 34 more, which leaves room for an
    // arrow set 30 from the edge.
    EXPECT_DOUBLE_EQ(theme->dropdown_arrow_margin, 30);
    for (ButtonState s : ButtonBoxes::STATES) {
        SCOPED_TRACE(ButtonBoxes::name(s));
        ASSERT_TRUE(is_framed(theme->dropdown[s]));
        EXPECT_DOUBLE_EQ(theme->dropdown[s]->content_margins.right(), 56);
        // Copies: the button states keep their own margins.
        EXPECT_DOUBLE_EQ(theme->buttons[s]->content_margins.right(), 22);
    }
    struct Edit {
        StylePtr style;
        Tint tint;
    };
    // All three states use the same piece and differ only by tint. Factors above 1 brighten, blue
    // the most at 1.25, while 0.75 and 0.8 dim the read-only field.
    for (const Edit& e : {Edit{theme->line_edit_normal, Tint{}},
                          Edit{theme->line_edit_focus, Tint{1.18, 1.14, 1.25, 1}},
                          Edit{theme->line_edit_read_only, Tint{0.75, 0.75, 0.8, 1}}}) {
        ASSERT_TRUE(is_framed(e.style));
        const auto& f = static_cast<const FrameBox&>(*e.style);
        EXPECT_EQ(f.piece, "input");
        EXPECT_TRUE(same_tint(f.modulate, e.tint));
        EXPECT_EQ(f.content_margins, QMarginsF(20, 14, 20, 14));
        EXPECT_DOUBLE_EQ(f.nominal, 56);
    }
}

// The caret of a line edit is a bar of the theme's caret colour (the camp accent when the theme
// was made), blinking with the platform's period; Qt's own inverting caret is zero-wide.
TEST(Theme, LineEditCaretIsAnAccentBar) {
    UIKit::set_camp(QStringLiteral("Lumière"));
    QWidget root;
    Theme* theme = UIKit::make_theme();
    UIKit::set_camp(QString());  // a later change of the accent does not reach this theme
    theme->apply(&root);
    EXPECT_TRUE(same_color(theme->caret, hex_color(u"f3d27e")));
    auto* column = new QVBoxLayout(&root);
    auto* edit = new QLineEdit;
    auto* other = new QLineEdit(QStringLiteral("sans focus"));
    column->addWidget(edit);
    column->addWidget(other);
    root.resize(420, 200);
    root.show();
    root.activateWindow();
    // Qt gives keyboard focus only within the active window, so the caret checks mean nothing
    // until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    edit->setFocus();
    // Leaves the caret after four letters, so that Home has somewhere to move it to later in the
    // test.
    QTest::keyClicks(edit, QStringLiteral("Lina"));
    EXPECT_EQ(edit->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, edit), 0);
    // The test has not attached anything yet: the bar must already be there for an edit under the
    // theme.
    AccentCaret* caret = AccentCaret::of(edit);
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(AccentCaret::attach(edit), caret);  // one bar per edit
    EXPECT_TRUE(caret->shown());
    EXPECT_FALSE(AccentCaret::of(other)->shown());
    const QRect bar = caret->bar();
    EXPECT_EQ(bar.width(), AccentCaret::WIDTH);
    EXPECT_GT(bar.height(), 10);
    const QImage shot = root.grab().toImage();
    // The bar's rectangle is in the edit's coordinates while the picture is of the root, so the
    // point is mapped before the pixel is read.
    const QPoint at = edit->mapTo(&root, bar.center());
    EXPECT_TRUE(same_color(shot.pixelColor(at), theme->caret))
        << shot.pixelColor(at).name().toStdString();
    // Nothing of Qt's own inverting caret beside it.
    for (int dx = 1; dx <= 6; ++dx) {
        // Samples one to six pixels to the right of the bar's half width. The field is dark, so a
        // lightness of 100 or more would mean something bright was drawn there.
        EXPECT_LT(shot.pixelColor(at + QPoint(AccentCaret::WIDTH / 2 + dx, 0)).lightness(), 100)
            << dx;
    }
    const auto dir = testing::build_dir() / "screenshots" / "ui";
    std::filesystem::create_directories(dir);
    shot.save(QString::fromStdString((dir / "line_edit_caret.png").string()));
    shot.copy(edit->geometry())
        .scaled(edit->width() * 3, edit->height() * 3)
        .save(QString::fromStdString((dir / "line_edit_caret_zoom.png").string()));
    // It blinks off and back on, and moves with the text.
    const int period = QGuiApplication::styleHints()->cursorFlashTime();
    // A platform with blinking switched off reports no positive period, and waiting for the bar to
    // vanish would then fail. The period covers one whole on and off cycle, so four of them leave
    // ample time.
    if (period > 0) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !caret->shown(); }, 4 * period));
        EXPECT_TRUE(QTest::qWaitFor([&] { return caret->shown(); }, 4 * period));
    }
    QTest::keyClick(edit, Qt::Key_Home);
    // Checked without waiting: a key that moves the caret must leave the bar visible, whatever
    // phase of the blink it was in.
    EXPECT_TRUE(caret->shown());
    // bar is a copy taken at the end of the text, so it still holds the old position.
    EXPECT_LT(caret->bar().left(), bar.left());
    // Read-only or without focus, no bar.
    edit->setReadOnly(true);
    EXPECT_FALSE(caret->shown());
    edit->setReadOnly(false);
    // Moving the focus hides one bar and shows the other, so each edit has to follow its own
    // focus.
    other->setFocus();
    EXPECT_FALSE(caret->shown());
    EXPECT_TRUE(AccentCaret::of(other)->shown());
}

TEST(MainWindow, ThemedWindowWithTheGameName) {
    auto window = make_main_window();
    EXPECT_EQ(window->windowTitle(), "Ardanel");
    EXPECT_EQ(window->size(), QSize(1280, 720));
    EXPECT_NE(Theme::of(window.get()), nullptr);
    const auto labels = window->findChildren<TextLabel*>();
    // Asserted, as front() on an empty list would be undefined.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), "Ardanel");
    window->show();
    testing::save_screenshot(*window, "main_window");
}

}  // namespace
}  // namespace ardanel
