// The guild hall in the main screen: a raid attack is played on the combat screen, and its back
// button brings the raid tab back with one fetch of the raid.
#include <gtest/gtest.h>

#include "battle/combat_screen.h"
#include "battle/replay_fixture.h"
#include "screens/guild_screen.h"
#include "ui/button.h"
#include "ui/shell_fixture.h"

namespace ardanel::testing {
namespace {

// The real guild hall and combat screen for one test, the previous factories put back after.
struct RealScreens {
    // The default initialiser runs before the constructor body, so this copy holds the factories
    // as they were before the two install calls, and the destructor writes it back.
    ShellFactories saved = shell_factories();
    RealScreens() {
        install_guild_screen();
        install_combat_screen();
    }
    ~RealScreens() { shell_factories() = saved; }
};

// The path must match exactly, query string included, and each matching request adds 1. The
// requests come from the server's log, so a clear_log() call starts the count again.
int _count(const TestServer& server, const std::string& method, const std::string& path) {
    int n = 0;
    for (const LoggedRequest& r : server.requests()) n += r.method == method && r.path == path;
    return n;
}

TEST(GuildHallShell, RaidAttackPlaysAndComesBackToTheRaid) {
    ShellFixture shell(true);
    // Built before shell.start() so that the main screen is made with the real factories. Being
    // declared after shell, it is destroyed first, and the old factories are back before the shell
    // goes.
    RealScreens screens;
    TestServer& server = shell.session.server;
    server.answer_json("GET", "/guild", Record{{"guild", nullptr}});
    server.answer_json("GET", "/guilds", Record{{"guilds", Record::array()}});
    server.answer_json("GET", "/raid",
                       Record{{"raid", Record{{"in_guild", true},
                                              {"boss", Record{{"name", "Néant vorace"},
                                                              {"element", "Ombre"},
                                                              {"level", 2},
                                                              {"hp_max", 1000},
                                                              {"hp_left", 400}}},
                                              {"attacks_left", 2},
                                              {"attacks_per_day", 3},
                                              {"ranking", Record::array()},
                                              {"week_end", "2026-03-02"}}}});
    server.answer_json("POST", "/raid/attack",
                       Record{{"damage", 321},
                              {"killed", false},
                              {"boss_level", 2},
                              {"battle", handmade_battle().to_record()}});
    MainScreen* main = shell.start(1280, 720);
    ASSERT_NE(main, nullptr);
    main->show_screen(QStringLiteral("social"));
    auto* hall = main->findChild<GuildScreen*>();
    ASSERT_NE(hall, nullptr);
    // An idle hall alone would not prove a load, since it may not have begun; the logged request
    // shows that one did.
    ASSERT_TRUE(
        shell.until([&] { return !hall->loading() && _count(server, "GET", "/guild") == 1; }));
    shell.click(hall->tab_button(QStringLiteral("raid")));
    Button* attack = nullptr;
    ASSERT_TRUE(shell.until([&] {
        // Searched again on each poll because loading can rebuild the list; the click then uses
        // the pointer from the last poll.
        attack = hall->list()->findChild<Button*>(QStringLiteral("raid_attack"));
        return attack != nullptr && !hall->loading();
    }));
    shell.click(attack);
    auto* combat = main->findChild<CombatScreen*>();
    ASSERT_NE(combat, nullptr);
    ASSERT_TRUE(shell.until([&] { return combat->isVisible() && combat->fight_shown(); }));
    EXPECT_FALSE(hall->isVisible());
    ASSERT_TRUE(shell.until([&] { return combat->result_shown(); }, 30000));
    EXPECT_EQ(combat->result_back()->text(), QStringLiteral("Retour à la guilde"));
    shell.screenshot("guild_raid_result");
    // Opening the tab already fetched the raid. Emptying the log here lets the count below see
    // just the fetches made after the back button.
    server.clear_log();
    shell.click(combat->result_back());
    ASSERT_TRUE(shell.until([&] { return hall->isVisible() && !hall->loading(); }));
    // The extra frames give a second, unwanted fetch time to reach the log before the count is
    // checked.
    shell.frames(5);
    EXPECT_EQ(hall->tab(), QStringLiteral("raid"));
    EXPECT_EQ(_count(server, "GET", "/raid"), 1);
    EXPECT_NE(hall->list()->findChild<Button*>(QStringLiteral("raid_attack")), nullptr);
}

}  // namespace
}  // namespace ardanel::testing
