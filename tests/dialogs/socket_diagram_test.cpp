// The socket diagram of an item sheet: button places, captions, faded empty sockets, pressing.
#include "dialogs/socket_diagram.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QSignalSpy>
#include <QTest>

#include "engine/text_label.h"
#include "game/catalogue.h"
#include "game/player_state.h"
#include "support/test_output.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"

namespace ardanel {
namespace {

// A button's caption sits in a child TextLabel. Without one the result is an empty string, which
// fails the comparison instead of crashing.
QString caption(Button* button) {
    auto* label = button->findChild<TextLabel*>();
    return label ? label->text() : QString();
}

TEST(SocketDiagram, CentresForOneToFourSocketsFollowTheWidth) {
    struct Case {
        int count;
        double w;
        std::vector<QPointF> centres;
    };
    // The outer pair stays 72 px from each edge, so its right-hand centre is 528 at width 600 and
    // 828 at 900. A single lower socket sits at half the width, and two lower ones 100 px to
    // either side of it: 200 and 400, or 350 and 550.
    const Case cases[] = {
        {0, 600, {}},
        {1, 600, {{300, 208}}},
        {2, 600, {{72, 105}, {528, 105}}},
        {3, 600, {{72, 105}, {528, 105}, {300, 208}}},
        {4, 600, {{72, 105}, {528, 105}, {200, 208}, {400, 208}}},
        {1, 900, {{450, 208}}},
        {3, 900, {{72, 105}, {828, 105}, {450, 208}}},
        {4, 900, {{72, 105}, {828, 105}, {350, 208}, {550, 208}}},
        // A fifth socket starts a row 96 px lower, laid out as one socket.
        {5, 600, {{72, 105}, {528, 105}, {200, 208}, {400, 208}, {300, 304}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SocketDiagram::socket_centres(c.count, c.w), c.centres) << c.count << " " << c.w;
    }
}

struct DiagramFixture {
    // Declared before the window so that it outlives it. The window owns the diagram, which was
    // set up with this player.
    PlayerState player{Catalogue::packaged()};
    QWidget window;
    SocketDiagram* diagram = new SocketDiagram(&window);

    DiagramFixture() {
        // Only "r1" exists, set in the item "i1" that setup() builds. Any other uid in a socket is
        // therefore unknown.
        player.runes = Record::array({
            Record{{"uid", "r1"}, {"type", "roc"}, {"rarity", 5}, {"item", "i1"}, {"locked", false}},
        });
        theme_root(&window);
        window.resize(600, 320);
    }
    void setup(const Record& runes, int w = 600) {
        const Record item{{"uid", "i1"}, {"slot", "arme"}, {"rarity", 5}, {"level", 0},
                          {"hero", ""}, {"runes", runes}, {"locked", false}};
        diagram->setup(item, player);
        // Sized after the diagram's setup, since the minimum height depends on how many sockets
        // the item has.
        diagram->setGeometry(0, 0, w, diagram->minimumHeight());
        window.show();
    }
};

TEST(SocketDiagram, FilledEmptyAndMissingRunes) {
    DiagramFixture f;
    // One socket of each sort: a known rune, an empty place and a uid that is not among the
    // player's runes. The last must look just like the empty one.
    f.setup(Record::array({"r1", "", "gone"}));
    const auto& buttons = f.diagram->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(caption(buttons[0]), "1 · Changer");
    EXPECT_EQ(caption(buttons[1]), "2 · Vide");
    EXPECT_EQ(caption(buttons[2]), "3 · Vide");  // a uid that matches no rune
    EXPECT_EQ(buttons[1]->toolTip(), "Emplacement 2 : vide — sertir une rune");
    EXPECT_EQ(buttons[2]->toolTip(), "Emplacement 3 : vide — sertir une rune");
    EXPECT_TRUE(buttons[0]->toolTip().startsWith("Emplacement 1 : Rune "));
    for (size_t i = 0; i < 3; ++i) {
        auto* icon = buttons[i]->findChild<PictureBox*>();
        ASSERT_NE(icon, nullptr);
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(icon->graphicsEffect());
        // A filled socket has no opacity effect at all, rather than one set to 1.
        if (i == 0) {
            EXPECT_EQ(fade, nullptr);
        } else {
            ASSERT_NE(fade, nullptr);
            EXPECT_DOUBLE_EQ(fade->opacity(), 0.3);
        }
    }
    // A button's corner is its centre minus 58 across and 47 down. The first, centred on (72,
    // 105), starts at (14, 58).
    EXPECT_EQ(buttons[0]->geometry().topLeft(), QPoint(72 - 58, 105 - 47));
    EXPECT_EQ(buttons[2]->geometry().topLeft(), QPoint(300 - 58, 208 - 47));
    EXPECT_GE(f.diagram->height(), SocketDiagram::MIN_HEIGHT);
    const QImage shot = f.window.grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(testing::screenshot_path("socket_diagram").string())));

    // Widening moves the right-hand and middle buttons.
    f.diagram->resize(900, f.diagram->height());
    // A plain resize is enough to move them, with no second setup, so the buttons are the same
    // objects: 900 - 72 gives 828 and 900 / 2 gives 450.
    EXPECT_EQ(buttons[1]->geometry().topLeft(), QPoint(828 - 58, 105 - 47));
    EXPECT_EQ(buttons[2]->geometry().topLeft(), QPoint(450 - 58, 208 - 47));
}

TEST(SocketDiagram, ButtonsTellTheirIndexAndThePictureLetsPressesThrough) {
    DiagramFixture f;
    f.setup(Record::array({"", ""}));
    QSignalSpy spy(f.diagram, &SocketDiagram::slot_selected);
    QTest::mouseClick(f.diagram->buttons()[1], Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    // The signal counts from 0 while the captions count from 1, so the button marked 2 reports 1.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    // That attribute would also take the mouse away from the child buttons, so the diagram must
    // let presses through by ignoring them instead.
    EXPECT_FALSE(f.diagram->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A press on the picture itself is left to the widget below.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 20), QPointF(300, 20), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Marked as accepted first, so a refusal seen afterwards must come from the handling of the
    // event. The point (300, 20) is above both buttons, whose tops are at 58.
    press.accept();
    QApplication::sendEvent(f.diagram, &press);
    EXPECT_FALSE(press.isAccepted());
}

TEST(SocketDiagram, BadSocketListsGiveNoButtons) {
    DiagramFixture f;
    // The sockets are a text instead of a list. That must count as no sockets, while the item's
    // picture is still made.
    f.setup(Record("not a list"));
    EXPECT_TRUE(f.diagram->buttons().empty());
    ASSERT_NE(f.diagram->item_icon(), nullptr);
}

TEST(SocketDiagram, FiveSocketsGrowTheHeight) {
    DiagramFixture f;
    f.setup(Record::array({"", "", "", "", ""}));
    // The fifth socket is centred at 304 and its button reaches 47 px further down, so anything
    // under 351 would cut it off.
    EXPECT_GE(f.diagram->minimumHeight(), 304 + 47);
}

}  // namespace
}  // namespace ardanel
