// A first story fight end to end, driven like a player through the main screen, offline in a
// fresh user folder: a new game, the camp, "Combat", "Combattre" on stage 1-1 (each scene
// passed), "Passer"; the result panel and the reward reach the player state and its save.
#include <gtest/gtest.h>

#include <QTextEdit>

#include "battle/combat_screen.h"
#include "engine/text_label.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/camp_screen.h"
#include "ui/dialogue_box.h"
#include "ui/main_screen.h"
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

TEST(StoryFightEndToEnd, ANewGameWinsStageOneOneAndKeepsItsReward) {
    ShellFixture f;
    const auto saved = shell_factories().combat;
    install_combat_screen();
    std::vector<std::string> scenes;
    MainScreen* m = f.start(1280, 720);
    ASSERT_TRUE(m->camp_screen()->isVisible());
    f.click(m->camp_screen()->camp_button(QStringLiteral("Lumière")));
    f.frames(2);
    m = f.screen();
    pass_scenes(f, m, scenes);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "bienvenue");

    PlayerData& p = f.player();
    const int64_t gems = p.gems, gold = p.gold, potions = p.potions;
    EXPECT_EQ(p.stages_cleared, 0);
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
    pass_scenes(f, m, scenes);
    ASSERT_TRUE(combat->fight_shown());
    f.frames(10);
    f.click(combat->findChild<Button*>(QStringLiteral("skip_button")));
    f.seconds(0.6);
    f.frames(2);
    ASSERT_TRUE(combat->result_shown());
    f.frames(30);  // the text has faded in
    f.screenshot("end_to_end_stage_1_1_won");
    // The starters' power against the stage's threshold.
    const QString log = combat->findChild<QTextEdit*>(QStringLiteral("battle_log"))->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Victoire garantie · puissance ")));
    EXPECT_TRUE(log.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(" / 1 257 requise.")))
        << log.toStdString();

    const auto text = [&](const char* name) {
        return combat->findChild<TextLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(text("result_title"), QStringLiteral("Victoire · seuil atteint !"));
    const QString paid = QStringLiteral("Première victoire : +%1 gemmes, +%2 or, +%3 potions d'XP")
                             .arg(get_int(reward, "gems"))
                             .arg(UIKit::fmt(get_int(reward, "gold")))
                             .arg(get_int(reward, "potions"));
    EXPECT_TRUE(text("result_text").contains(paid)) << text("result_text").toStdString();

    // The reward and the challenges met are the player's, and so in the save.
    const Record& met = get_array(p.stage_challenges, "0");
    int64_t challenge_gems = 0;
    EXPECT_TRUE(text("result_text").contains(QStringLiteral("Défis accomplis")));
    {
        EXPECT_FALSE(met.empty());
        const QString line = text("result_text").section(QStringLiteral("Défis accomplis : +"), 1);
        challenge_gems = line.section(QLatin1Char(' '), 0, 0).toLongLong();
    }
    EXPECT_EQ(p.stages_cleared, 1);
    EXPECT_EQ(p.gems, gems + get_int(reward, "gems") + challenge_gems);
    EXPECT_EQ(p.gold, gold + get_int(reward, "gold"));
    EXPECT_EQ(p.potions, potions + get_int(reward, "potions"));

    PlayerData again(*f.session.api);
    ASSERT_TRUE(again.load_game());
    EXPECT_EQ(again.stages_cleared, 1);
    EXPECT_EQ(again.gems, p.gems);
    EXPECT_EQ(again.gold, p.gold);
    EXPECT_EQ(again.potions, p.potions);
    EXPECT_EQ(again.stage_challenges, p.stage_challenges);

    f.window.reset();
    shell_factories().combat = saved;
}

}  // namespace
}  // namespace ardanel
