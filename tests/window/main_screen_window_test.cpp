// The offline main screen in one real window on an X display, driven by xdotool clicks at the
// widgets' places on the screen.
#include <gtest/gtest.h>

#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "engine/audio.h"
#include "net/api.h"
#include "state/player_data.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "support/user_folder_support.h"
#include "support/widget_screenshot.h"
#include "ui/main_menu.h"
#include "ui/main_screen.h"
#include "ui/nav_buttons.h"
#include "ui/shell_services.h"

namespace ardanel {
namespace {

// A click of the X server's pointer on the middle of a widget.
bool _click(QWidget* w) {
    // xdotool works in screen coordinates, hence the mapping. execute() gives the exit code, or a
    // negative number when the program cannot start or crashes, so all of these failures answer
    // false.
    const QPoint at = w->mapToGlobal(w->rect().center());
    return QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at.x()),
                                         QString::number(at.y()), "click", "1"}) == 0;
}

// The steps build on each other in one window: the navigation items first, then the menu, then an
// overlay opened from the menu and closed again.
TEST(MainScreenWindow, NavItemsMenuAndAnOverlayByRealClicks) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    testing::ScopedUserFolder folder;
    testing::ScopedPackagedOverride offline{{{Api::SERVER_CONFIG, R"({"url": ""})"}}};
    Api api;
    PlayerData player(api);
    ASSERT_FALSE(player.online);
    player.camp = "Ombre";
    player.story_seen = Record::array({"bienvenue"});
    // Adds one entry for each screen before the window is built; a key of team gives tuto_team.
    for (const ScreenEntry& e : MainScreen::SCREENS) {
        player.story_seen.push_back(std::string("tuto_") + e.key);
    }
    Audio audio({}, nullptr);
    ShellWindow window(player, audio);
    window.resize(1400, 900);
    window.move(0, 0);
    window.show();
    // The clicks go to places on the display, so the window must really be shown there first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MainScreen* m = window.main_screen();
    // Home, or the quests when a login gift waits.
    ASSERT_TRUE(m->current() == "home" || m->current() == "quests");

    // The order matters at the end: gacha comes last and is the screen expected once the overlay
    // has closed. A click is handled only while the event loop runs, so each result is waited for,
    // up to three seconds.
    for (const char* key : {"team", "social", "gacha"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(_click(m->nav_item(key)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->current() == key; }, 3000));
        EXPECT_TRUE(m->screen(key)->isVisible());
        EXPECT_TRUE(m->nav_item(key)->active);
    }
    ASSERT_TRUE(_click(m->menu_button()));
    MainMenu* menu = m->menu();
    // The place of an entry is read once, at the click, so the menu has to be visible and done
    // popping before that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible() && !menu->popping(); }, 3000));
    MenuEntry* entry = menu->entry("Succès");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(_click(entry));
    QWidget* overlay = m->overlay("achievements");
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->isVisible(); }, 3000));
    EXPECT_FALSE(menu->isVisible());
    testing::save_screenshot(window, "window_achievements_1400");
    // The button is found by its object name among the children of the overlay, so renaming it
    // breaks this step.
    ASSERT_TRUE(_click(overlay->findChild<QPushButton*>(QStringLiteral("close"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 3000));
    // Opening and closing the overlay must leave the current screen as the loop left it.
    EXPECT_EQ(m->current(), "gacha");
    testing::save_screenshot(window, "window_gacha_1400");
}

}  // namespace
}  // namespace ardanel
