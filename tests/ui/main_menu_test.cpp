// The main menu opened from the bar's button and driven through its entries.
#include "ui/main_menu.h"

#include <gtest/gtest.h>

#include <QScrollArea>

#include "engine/style_panel.h"
#include "ui/interior_art.h"
#include "ui/main_screen.h"
#include "ui/nav_buttons.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"
#include "ui/visual_dialog.h"

namespace ardanel {
namespace {

using testing::ShellFixture;

// Puts a player into the state after the introductions: with a camp, the welcome scene and the
// tutorial of each listed screen marked as seen, nothing is left to open over the menu. Call it
// before start(), since the screen decides at start-up what to show. The admin flag is copied only
// when online is true, so admin alone changes nothing.
void _veteran(ShellFixture& f, bool online = false, bool admin = false) {
    f.player().camp = "Ombre";
    f.player().story_seen = Record::array({"bienvenue"});
    for (const ScreenEntry& e : MainScreen::SCREENS) {
        f.player().story_seen.push_back(std::string("tuto_") + e.key);
    }
    if (online) {
        f.player().logged_in = true;
        f.player().age_confirmed = true;
        f.player().admin = admin;
    }
}

// Keeps the order of entries(), so comparing with a literal list checks position as well as
// presence. These are the plain labels, without the counts that shown_text() may add.
std::vector<QString> _labels(MainMenu* menu) {
    std::vector<QString> out;
    for (MenuEntry* e : menu->entries()) out.push_back(e->label);
    return out;
}

// The 0.2 s lets the pop-up animation run, so that callers read geometry and take screenshots of a
// menu at rest.
MainMenu* _open(ShellFixture& f) {
    f.click(f.screen()->menu_button());
    f.seconds(0.2);
    return f.screen()->menu();
}

// deleteLater() only posts a DeferredDelete event, and a plain processEvents() outside a running
// event loop does not deliver it. Sending that event type explicitly, to every receiver, makes the
// deletion happen before the next check.
void _settle_deletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(MainMenu, OfflinePagesHoldOnlyWhatWorksOffline) {
    ShellFixture f;
    _veteran(f);
    f.start(1400, 800);
    MainMenu* menu = _open(f);
    ASSERT_TRUE(menu->isVisible());
    // The whole list is compared, so an online entry such as the mailbox slipping into the offline
    // page fails here, as does a change of order.
    EXPECT_EQ(_labels(menu), (std::vector<QString>{"Apparence et titre", "Épreuves du Voile",
                                                   "Succès", "Boutique de gemmes",
                                                   "Magasin d'éclats", "Réglages"}));
    // The panel sits 12 px from the right of the column and 10 px above the bar.
    const QRect panel = menu->panel()->geometry();
    // QRect::right() is left + width - 1, hence the + 1 to get the real edge. In a menu 1100 px
    // wide the panel must end at 1088. The same holds for bottom() on the next line.
    EXPECT_EQ(panel.right() + 1, menu->width() - 12);
    EXPECT_EQ(panel.bottom() + 1, menu->height() - f.screen()->nav_bar()->height() - 10);
    EXPECT_GE(menu->scroll_area()->minimumWidth(), 380);
    f.screenshot("menu_offline_1400");

    // A submenu entry swaps the page inside the open menu, unlike the shop entry at the end of
    // this test, which closes it.
    f.click(menu->entry("Réglages"));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->page(), "settings");
    EXPECT_EQ(_labels(menu), (std::vector<QString>{"Son", "Graphismes", "Mon compte"}));
    f.seconds(0.2);
    f.screenshot("menu_settings_1400");
    f.click(menu->findChild<QPushButton*>(QStringLiteral("menu_back")));
    EXPECT_EQ(menu->page(), "main");
    EXPECT_TRUE(menu->isVisible());

    // An entry closes the menu and asks for its overlay.
    f.click(menu->entry("Boutique de gemmes"));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(f.screen()->overlay("shop")->isVisible());
}

TEST(MainMenu, OnlineAdministratorGetsAFreshDashboardEachPress) {
    ShellFixture f(true);
    _veteran(f, true, true);
    f.start(800, 700);
    MainMenu* menu = _open(f);
    const std::vector<QString> labels = _labels(menu);
    // Stops the test on a wrong count, so front() and back() below never read an empty list.
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels.front(), "Boîte aux lettres");
    EXPECT_EQ(labels.back(), "Tableau de bord");
    f.screenshot("menu_online_admin_800");
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        // The entry closes the menu, so the second pass has to open it again; the first still has
        // it open from above.
        if (!menu->isVisible()) menu = _open(f);
        f.click(menu->entry("Tableau de bord"));
        auto dashboards = f.screen()->findChildren<QWidget*>("stand_in_admin_dashboard");
        // Exactly one on both passes: a dashboard kept from the first press would make this two on
        // the second.
        ASSERT_EQ(dashboards.size(), 1);
        // A QPointer turns null when its object is destroyed, which lets the end of the loop tell
        // a deleted dashboard from a merely hidden one.
        QPointer<QWidget> board = dashboards.front();
        EXPECT_TRUE(board->isVisible());
        EXPECT_EQ(board->geometry(), f.screen()->content_column()->geometry());
        // Qt draws siblings in the order of children(), so the last one lies on top of the other
        // overlays.
        EXPECT_EQ(f.screen()->children().last(), board.data());
        f.click(board->findChild<QPushButton*>(QStringLiteral("close")));
        _settle_deletes();
        EXPECT_TRUE(board.isNull());
    }
}

TEST(MainMenu, TheVisualDialogIsMadePerPressAndFreedOnce) {
    ShellFixture f;
    _veteran(f);
    f.start();
    MainMenu* menu = _open(f);
    f.click(menu->entry("Réglages"));
    f.click(menu->entry("Graphismes"));
    // The search is by type through all descendants of the screen, so a second dialog made by the
    // same press would be counted wherever it was parented below it.
    auto dialogs = f.screen()->findChildren<VisualDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    QPointer<VisualDialog> dialog = dialogs.front();
    EXPECT_TRUE(dialog->isVisible());
    // The social room stands behind its dim.
    const auto* room = dialog->findChild<InteriorArt::Scenery*>();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->art().isNull());
    f.screenshot("menu_visual_dialog_1400");
    f.click(dialog->close_button());
    _settle_deletes();
    EXPECT_TRUE(dialog.isNull());
}

// Each row gives the counts and the three texts they must produce. Zero leaves the bare label, one
// request reads "1 demande" and three read "3 demandes".
TEST(MainMenu, CountedLinesRelabel) {
    struct Row {
        int64_t requests, mail;
        bool news;
        const char* friends;
        const char* mailbox;
        const char* actualites;
    };
    for (const Row& row : {Row{0, 0, false, "Amis", "Boîte aux lettres", "Actualités"},
                           Row{1, 2, true, "Amis   (1 demande)", "Boîte aux lettres   (2)",
                               "Actualités   (nouveau)"},
                           Row{3, 0, false, "Amis   (3 demandes)", "Boîte aux lettres",
                               "Actualités"}}) {
        SCOPED_TRACE(row.friends);
        ShellFixture f(true);
        _veteran(f, true);
        f.player().friend_requests = row.requests;
        f.player().mail_count = row.mail;
        // News counts as unseen when it is newer than news_seen: 0 makes it new, the largest int64
        // leaves nothing newer.
        f.player().news_seen = row.news ? 0 : std::numeric_limits<int64_t>::max();
        f.start();
        MainMenu* menu = _open(f);
        // The lookup uses the plain label, so it finds the entry even while it shows "Amis   (1
        // demande)".
        MenuEntry* friends = menu->entry("Amis");
        EXPECT_EQ(friends->shown_text(), row.friends);
        EXPECT_EQ(friends->shown_color(),
                  row.requests > 0 ? MainMenu::COUNT_COLOR : UIKit::COL_TEXT);
        EXPECT_EQ(menu->entry("Boîte aux lettres")->shown_text(), row.mailbox);
        EXPECT_EQ(menu->entry("Actualités")->shown_text(), row.actualites);
        if (row.requests == 1) f.screenshot("menu_counts_1400");
        // A change while the menu is open relabels it.
        f.player().friend_requests = 3;
        // Writing the field alone tells nobody; changed() is what triggers the relabel. The
        // pointer taken earlier is read again, so the entry must be updated in place and not
        // replaced. The rows starting at 0 and 1 prove the change, as the third already shows 3.
        Q_EMIT f.player().changed();
        EXPECT_EQ(friends->shown_text(), "Amis   (3 demandes)");
    }
}

TEST(MainMenu, PopsUpFromItsCornerOrOnlyFadesWithMotionOff) {
    for (bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        ShellFixture f;
        _veteran(f);
        f.start();
        Visuals::instance().set_option("motion", motion);
        QWidget* button = f.screen()->menu_button();
        // _open() would wait 0.2 s and miss the animation, so the button is clicked directly and
        // the menu is read in its first moments.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        MainMenu* menu = f.screen()->menu();
        EXPECT_TRUE(menu->popping());
        EXPECT_LT(menu->popup_opacity(), 0.3);
        // With motion off the scale is already 1.0 and only the opacity has to rise, which is why
        // the opacity check above applies to both cases.
        EXPECT_NEAR(menu->popup_scale(), motion ? MainMenu::START_SCALE : 1.0, 0.03);
        if (motion) f.screenshot("menu_popping_1400");
        f.frames(3);
        // Only the animated case is really tested: with motion false the condition is false at
        // once. With motion on, three frames must not be enough for both scale and opacity to
        // reach 1.0.
        EXPECT_FALSE(motion && menu->popup_scale() == 1.0 && menu->popup_opacity() == 1.0);
        f.seconds(0.2);
        EXPECT_FALSE(menu->popping());
        EXPECT_EQ(menu->popup_scale(), 1.0);
        EXPECT_EQ(menu->popup_opacity(), 1.0);
        EXPECT_TRUE(menu->panel()->isVisible());
        // Visuals is shared by the whole process and outlives the fixture, so the option is put
        // back for later tests. The checks above are all EXPECT, which do not return early and so
        // cannot skip this line.
        Visuals::instance().set_option("motion", true);
    }
}

}  // namespace
}  // namespace ardanel
