// The packaged synergy and strategy files hold what the rules and the screens read; a content
// pack can replace them, so they are read through the packaged files as the game does.

#include <gtest/gtest.h>

#include "core/packaged_files.h"
#include "rules/combat_config.h"
#include "rules/strategy_config.h"
#include "rules/synergy_config.h"

namespace ardanel {
namespace {

TEST(PackagedBattleFiles, StrategyHoldsThePresetsChallengesAndSeries) {
    const Record s = StrategyConfig::config();
    EXPECT_EQ(get_int(s, "team_presets"), 3);
    EXPECT_EQ(get_int(s, "repeat_max"), 10);
    EXPECT_GT(get_int(s, "supports_per_day"), 0);
    const Record& elements = get_array(s, "elements");
    ASSERT_FALSE(elements.empty());
    for (const Record& e : elements) EXPECT_TRUE(CombatConfig::is_element(to_text(e))) << e;
    const Record& challenges = get_array(s, "challenges");
    ASSERT_EQ(challenges.size(), 3u);
    const char* ids[] = {"survival", "speed", "element"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(get_string(challenges[i], "id"), ids[i]);
        EXPECT_FALSE(get_string(challenges[i], "name").empty());
        EXPECT_GT(get_int(challenges[i], "gems"), 0);
    }
    // The round limit and the hero count must be reachable in a fight.
    EXPECT_GE(get_int(challenges[1], "rounds"), 1);
    EXPECT_LE(get_int(challenges[1], "rounds"), CombatConfig::MAX_ROUNDS);
    EXPECT_GE(get_int(challenges[2], "count"), 1);
    EXPECT_LE(get_int(challenges[2], "count"), 4);
    // Slots and names start as the player state expects.
    EXPECT_EQ(dump_json(StrategyConfig::clean_names(Record::array())),
              R"(["Équipe 1","Équipe 2","Équipe 3"])");
}

TEST(PackagedBattleFiles, SynergiesHaveEveryTierAndNamedTeamBonuses) {
    const Record& s = SynergyConfig::cfg();
    for (const char* tier : {"2", "3", "4"}) {
        const Record& entry = get_object(get_object(s, "element"), tier);
        EXPECT_FALSE(SynergyConfig::bonus_text(entry).empty()) << tier;
    }
    for (const char* key : {"roles", "camp"}) {
        EXPECT_FALSE(get_string(get_object(s, key), "name").empty()) << key;
        EXPECT_FALSE(SynergyConfig::bonus_text(get_object(s, key)).empty()) << key;
    }
}

}  // namespace
}  // namespace ardanel
