// A first story fight end to end, driven like a player through the main screen: a new game (in
// a fresh user folder offline, a sign-up against the stand-in server online), the camp,
// "Combat", "Combattre" on stage 1-1 (each scene passed), "Passer"; the result panel, and the
// reward in the player state and in what a new run reads (the save, or the server's state).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTextEdit>

#include "app/sign_up.h"
#include "battle/combat_screen.h"
#include "core/clock.h"
#include "engine/text_label.h"
#include "server/server_support.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/camp_screen.h"
#include "ui/dialogue_box.h"
#include "ui/login_panel.h"
#include "ui/main_screen.h"
#include "ui/native_form.h"
#include "ui/nav_buttons.h"
#include "ui/shell_fixture.h"
#include "ui/shell_services.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::ShellFixture;

// Passes every scene the story player shows (a scene may queue the next one).
void pass_scenes(ShellFixture& f, MainScreen* m, std::vector<std::string>& passed) {
    for (int guard = 0; guard < 20; ++guard) {
        f.frames(2);
        auto* story = static_cast<DialogueBox*>(m->story_player());
        if (!story->isVisible()) return;
        passed.push_back(story->scene_id().toStdString());
        f.click(story->skip_button());
    }
}

// The player's figures a stage win changes.
struct Figures {
    int64_t gems, gold, potions, stages_cleared;
    Record challenges;
    explicit Figures(const PlayerData& p)
        : gems(p.gems),
          gold(p.gold),
          potions(p.potions),
          stages_cleared(p.stages_cleared),
          challenges(p.stage_challenges) {}
};

// From the camp choice on: the camp, "Combat", "Combattre" on 1-1, "Passer", the panel; the
// figures of the state checked against what the first win pays today. Answers the state after.
void win_stage_one_one(ShellFixture& f, const std::string& shot) {
    MainScreen* m = f.screen();
    std::vector<std::string> scenes;
    ASSERT_TRUE(f.until([&] { return m->camp_screen()->isVisible(); }));
    f.click(m->camp_screen()->camp_button(QStringLiteral("Lumière")));
    ASSERT_TRUE(f.until([&] { return f.window->builds() == 2; }));
    f.frames(2);
    m = f.screen();
    pass_scenes(f, m, scenes);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "bienvenue");

    PlayerData& p = f.player();
    const Figures before(p);
    EXPECT_EQ(before.stages_cleared, 0);
    // What the first win of stage 1-1 pays today (the running events included).
    const Record reward = p.stage_reward(0, true);

    f.click(m->nav_item(QStringLiteral("combat")));
    pass_scenes(f, m, scenes);
    auto* combat = m->findChild<CombatScreen*>();
    ASSERT_NE(combat, nullptr);
    ASSERT_TRUE(combat->isVisible());
    auto* fight = combat->findChild<Button*>(QStringLiteral("stage_fight"));
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->text(), QStringLiteral("Combattre"));
    f.click(fight);
    for (int i = 0; i < 5 && !combat->fight_shown(); ++i) {
        pass_scenes(f, m, scenes);
        f.until([&] { return combat->fight_shown() || m->story_player()->isVisible(); });
    }
    ASSERT_TRUE(combat->fight_shown());
    f.frames(10);
    f.click(combat->findChild<Button*>(QStringLiteral("skip_button")));
    f.seconds(0.6);
    f.frames(2);
    ASSERT_TRUE(combat->result_shown());
    f.frames(30);  // the text has faded in
    f.screenshot(shot);

    // The starters' power against the stage's threshold.
    const QString log = combat->findChild<QTextEdit*>(QStringLiteral("battle_log"))->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Victoire garantie · puissance ")));
    EXPECT_TRUE(log.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(" / 1 257 requise.")))
        << log.toStdString();
    const auto text = [&](const char* name) {
        return combat->findChild<TextLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(text("result_title"), QStringLiteral("Victoire · seuil atteint !"));
    const QString shown = text("result_text");
    const QString paid = QStringLiteral("Première victoire : +%1 gemmes, +%2 or, +%3 potions d'XP")
                             .arg(get_int(reward, "gems"))
                             .arg(UIKit::fmt(get_int(reward, "gold")))
                             .arg(get_int(reward, "potions"));
    EXPECT_TRUE(shown.contains(paid)) << shown.toStdString();

    // The reward and the challenges met are the player's.
    ASSERT_TRUE(shown.contains(QStringLiteral("Défis accomplis : +"))) << shown.toStdString();
    const int64_t challenge_gems = shown.section(QStringLiteral("Défis accomplis : +"), 1)
                                       .section(QLatin1Char(' '), 0, 0)
                                       .toLongLong();
    EXPECT_GT(challenge_gems, 0);
    EXPECT_FALSE(get_array(p.stage_challenges, "0").empty());
    EXPECT_EQ(p.stages_cleared, 1);
    EXPECT_EQ(p.gems, before.gems + get_int(reward, "gems") + challenge_gems);
    EXPECT_EQ(p.gold, before.gold + get_int(reward, "gold"));
    EXPECT_EQ(p.potions, before.potions + get_int(reward, "potions"));
}

void expect_same(const PlayerData& again, const PlayerData& p) {
    EXPECT_EQ(again.stages_cleared, 1);
    EXPECT_EQ(again.gems, p.gems);
    EXPECT_EQ(again.gold, p.gold);
    EXPECT_EQ(again.potions, p.potions);
    EXPECT_EQ(again.stage_challenges, p.stage_challenges);
}

struct CombatInstalled {
    CombatInstalled() : saved(shell_factories().combat) { install_combat_screen(); }
    ~CombatInstalled() { shell_factories().combat = saved; }
    decltype(shell_factories().combat) saved;
};

TEST(StoryFightEndToEnd, OfflineANewGameWinsStageOneOneAndSavesItsReward) {
    CombatInstalled combat;
    ShellFixture f;
    f.start(1280, 720);
    win_stage_one_one(f, "end_to_end_stage_1_1_won");
    if (HasFatalFailure()) return;
    PlayerData again(*f.session.api);
    ASSERT_TRUE(again.load_game());
    expect_same(again, f.player());
    f.window.reset();
}

TEST(StoryFightEndToEnd, OnlineANewAccountWinsStageOneOneOnTheServer) {
    CombatInstalled combat;
    // The server's day is today's, so that both sides run the same events.
    ManualClock server_clock{SystemClock().unix_time()};
    testing::LocalServer local("sqlite", server_clock);
    ASSERT_TRUE(local.ok()) << local.error();
    Record config = Record::object();
    config["url"] = local.url();
    ShellFixture f(true, {{Api::SERVER_CONFIG, dump_json(config)}});
    MainScreen* m = f.start(1280, 720);
    LoginPanel* login = m->login_panel();
    ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
    testing::sign_up(f, login, QStringLiteral("Elwen"), QStringLiteral("Secret123"));
    ASSERT_TRUE(f.until([&] { return !login->isVisible(); }))
        << login->status_line()->text().toStdString();
    win_stage_one_one(f, "end_to_end_stage_1_1_won_online");
    if (HasFatalFailure()) return;
    // A new state on the same session reads the same figures from the server.
    PlayerData again(*f.session.api);
    ASSERT_TRUE(QCoro::waitFor(again.resume_session()));
    expect_same(again, f.player());
    f.window.reset();
}

}  // namespace
}  // namespace ardanel
