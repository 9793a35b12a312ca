// The town in one real window on an X display: a click of the X server's pointer on the
// Tableau shows the quest board.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include "engine/audio.h"
#include "net/api.h"
#include "screens/home_screen.h"
#include "screens/quest_screen.h"
#include "state/player_data.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "support/user_folder_support.h"
#include "support/widget_screenshot.h"
#include "ui/main_screen.h"
#include "ui/shell_services.h"

namespace ardanel {
namespace {

// Opens the shell window on the town screen, works out where the board lies on the display and has
// xdotool click there, so that the press comes in through the X server and not from a call on the
// widget. It then waits for the quest screen to become the current one. The factories are saved
// before the two install calls and put back at the end.
TEST(HomeTownWindow, ARealClickOnTheBoardShowsTheQuests) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    testing::ScopedUserFolder folder;
    testing::ScopedPackagedOverride offline{{{Api::SERVER_CONFIG, R"({"url": ""})"}}};
    const ShellFactories saved = shell_factories();
    install_home_screen();
    install_quest_screen();
    {
        // This inner block ends before the factories are put back, so the window goes first, then
        // the audio, the player and the api it was built on.
        Api api;
        PlayerData player(api);
        player.camp = "Lumière";
        player.story_seen = Record::array({"bienvenue"});
        for (const ScreenEntry& e : MainScreen::SCREENS)
            player.story_seen.push_back(std::string("tuto_") + e.key);
        Audio audio({}, nullptr);
        ShellWindow window(player, audio);
        window.resize(1280, 800);
        window.move(0, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        MainScreen* m = window.main_screen();
        // The window may open on another screen, and the town has to be showing for its board to
        // be clicked.
        if (m->current() != QStringLiteral("home")) m->show_screen(QStringLiteral("home"));
        auto* town = qobject_cast<TownScreen*>(m->screen(QStringLiteral("home")));
        ASSERT_NE(town, nullptr);
        QTest::qWait(200);
        testing::save_screenshot(window, "window_town_1280");
        QWidget* board = town->building(QStringLiteral("tableau"));
        // The middle of the picture's upper half: walkers stroll in front of the lower part.
        const QPoint at = board->mapToGlobal(QPoint(board->width() / 2, board->height() / 4));
        // With --sync the click waits until the pointer has moved. For a board 160 wide and 120
        // high it lands at (80, 30) inside it. execute() blocks until xdotool ends, so the window
        // handles the press only in the wait below.
        ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at.x()),
                                                QString::number(at.y()), "click", "1"}),
                  0);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return m->current() == QStringLiteral("quests"); }, 3000));
        EXPECT_TRUE(m->screen(QStringLiteral("quests"))->isVisible());
        EXPECT_NE(qobject_cast<QuestScreen*>(m->screen(QStringLiteral("quests"))), nullptr);
        EXPECT_FALSE(town->isVisible());
        testing::save_screenshot(window, "window_town_board");
    }
    shell_factories() = saved;
}

}  // namespace
}  // namespace ardanel
