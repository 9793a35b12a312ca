/*
 * Checks how a stage table and a hero record become the unit records a fight works with. The same
 * small table feeds the lookups by stage index and the enemy lists, whose figures are compared
 * with what CombatConfig gives for the same role, rarity and level. Hero units are then built from
 * one Tank under different team camps and gear bonuses, to pin which bonuses change the stats and
 * in which order. The last test takes the bonuses away and feeds a malformed table.
 */
#include "rules/stage_data.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "rules/awakening_config.h"
#include "rules/combat_config.h"
#include "rules_fixture.h"

namespace ardanel {
namespace {

// Positions in "stages" count from 0, so "1-2" is index 1 and "2-1" is index 3, where the second
// chapter starts. That chapter has no decor and the last stage no enemies, which gives the tests
// their default cases.
const Record STAGES = parse_json(R"({
  "chapters": [{"name": "Lisière", "first_index": 1, "decor": "forest"},
               {"name": "Cimes", "first_index": 3}],
  "monsters": {"golem": {"name": "Golem", "role": "Tank", "element": "Terre"},
               "loup": {"name": "Loup", "role": "Attaquant", "element": "Vent"}},
  "stages": [
    {"id": "1-1", "name": "A", "level": 1, "enemies": [{"m": "loup", "r": 3}]},
    {"id": "1-2", "name": "B", "level": 30, "enemies": [{"m": "golem", "r": 4, "boss": true}]},
    {"id": "1-3", "name": "C", "level": 5, "enemies": [{"m": "loup", "r": 3}, {"m": "loup", "r": 5}]},
    {"id": "2-1", "name": "D", "level": 8, "enemies": []}
  ]})");

const Record SHADOW_TANK = parse_json(
    R"({"id": "nyx", "name": "Nyx", "role": "Tank", "element": "Ombre", "rarity": 4,
        "camp": "Ombre"})");

TEST(StageData, ChaptersAndEnemies) {
    const StageData data(STAGES);
    EXPECT_EQ(data.chapter_index(0), 0);  // before the first chapter's first index
    EXPECT_EQ(data.chapter_index(2), 0);
    EXPECT_EQ(data.chapter_index(3), 1);
    // A chapter ends, exclusively, where the next one starts (3); the last one ends at the number
    // of stages (4).
    EXPECT_EQ(data.chapter_end(0), 3);
    EXPECT_EQ(data.chapter_end(1), 4);
    EXPECT_EQ(data.chapter_decor(1), "forest");
    // Both a chapter without a decor and a chapter index past the end read as "forest".
    EXPECT_EQ(data.chapter_decor(7), "forest");
    // A decor id names pictures: outside the art-id alphabet it reads as none.
    for (const auto& [decor, read] :
         std::vector<std::pair<std::string, std::string>>{{"desert_2", "desert_2"},
                                                          {"../../etc/passwd", "forest"},
                                                          {"Forest", "forest"},
                                                          {"forêt", "forest"},
                                                          {"a/b", "forest"},
                                                          {"", "forest"}}) {
        // Each row edits its own copy, so STAGES stays as it is for the other tests.
        Record file = STAGES;
        file["chapters"][0]["decor"] = decor;
        EXPECT_EQ(StageData(file).chapter_decor(0), read) << decor;
    }

    // A boss of hp 2722 gets 2722 × 1.3 = 3538.6, truncated.
    const Record boss = data.enemy_units(1);
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_EQ(dump_json(boss[0]),
              R"({"id":"golem","name":"Golem","role":"Tank","element":"Terre","rarity":4,)"
              R"("boss":true,"level":30,"stats":{"hp":3538,"atk":246,"def":152,"spd":98}})");
    EXPECT_FALSE(has_key(boss[0], "allegiance"));
    EXPECT_EQ(data.enemy_units(2).size(), 2u);
    // Indexes on either side of the table give an empty list rather than an error.
    EXPECT_TRUE(data.enemy_units(9).empty());
    EXPECT_TRUE(data.enemy_units(-1).empty());
    EXPECT_EQ(StageData::team_power(data.enemy_units(0)),
              CombatConfig::power(CombatConfig::stats("Attaquant", 3, 0, 1)));
    EXPECT_EQ(StageData::team_power(Record::array()), 0);
}

TEST(StageData, HeroUnitsAllegiancePassiveAndBonus) {
    testing::RulesFixture fx;  // awakening passives: Tank hp +5 % from E0
    // An Ombre hero in a Lumière team: no allegiance, but the Lumière passive.
    Record u = StageData::hero_unit(SHADOW_TANK, 0, 1, "Lumière", empty_stat_bonus());
    // The fallback is true, so this passes only if the field is present and false; a missing field
    // would fail.
    EXPECT_FALSE(get_bool(u, "allegiance", true));
    EXPECT_EQ(get_string(u, "passive"), "Lumière");
    EXPECT_EQ(get_string(u, "camp"), "Ombre");
    const UnitStats base = CombatConfig::stats("Tank", 4);
    EXPECT_EQ(get_int(get_object(u, "stats"), "hp"), round_half_away(base.hp * 1.05));

    // The player's own camp: +8 % hp and atk, rounded, before the percent bonuses.
    Record gear = empty_stat_bonus();
    gear["atk_pct"] = 10;
    gear["spd"] = 4;
    gear["kill_energy"] = 5;
    u = StageData::hero_unit(SHADOW_TANK, 0, 1, "Ombre", gear);
    EXPECT_TRUE(get_bool(u, "allegiance"));
    // The rounding between the two steps matters: an attack of 107 gives 115.56, so 116, then
    // 127.6, so 128, while 107 × 1.08 × 1.1 in one go gives 127.1, so 127.
    const auto atk = round_half_away(round_half_away(base.atk * 1.08) * 1.1);
    EXPECT_EQ(get_int(get_object(u, "stats"), "atk"), atk);
    EXPECT_EQ(get_int(get_object(u, "stats"), "spd"), base.spd + 4);
    // Energy on a kill is no stat: it travels in "bonus", where the gear's 5 shows up and the
    // other three keys are written as 0.
    EXPECT_EQ(dump_json(get_object(u, "bonus")),
              R"({"dmg_pct":0,"heal_pct":0,"kill_energy":5,"start_energy":0})");

    // No camp chosen: no passive and nobody has allegiance; awakening below 0 counts as 0.
    u = StageData::hero_unit(SHADOW_TANK, -1, 1, "", Record::object());
    EXPECT_EQ(get_string(u, "passive"), "");
    EXPECT_FALSE(get_bool(u, "allegiance", true));
    // The fallback of -5 tells a stored 0 from a missing field.
    EXPECT_EQ(get_int(u, "awakening", -5), 0);
}

TEST(StageData, HeroWithoutAnyBonusKeepsItsFigures) {
    // Declared before the root that points at it, so the folder is destroyed after that root.
    testing::TempDir empty;  // no awakening file: no passives
    testing::ScopedPackagedRoot root(empty.path());
    const Record u = StageData::hero_unit(SHADOW_TANK, 2, 30, "", empty_stat_bonus());
    EXPECT_EQ(CombatConfig::stats_from(get_object(u, "stats")),
              CombatConfig::stats("Tank", 4, 2, 30));
    // Leaving out the team camp and the bonus gives the same stats as passing both empty.
    EXPECT_EQ(dump_json(StageData::hero_unit(SHADOW_TANK, 2, 30)["stats"]), dump_json(u["stats"]));
    // A stages file of the wrong shape gives an empty campaign.
    const StageData broken(parse_json(R"({"chapters": {}, "stages": "x"})"));
    EXPECT_EQ(broken.stage_count(), 0);
    EXPECT_EQ(broken.chapter_index(5), 0);
    EXPECT_EQ(broken.chapter_end(0), 0);
    EXPECT_TRUE(broken.enemy_units(0).empty());
}

}  // namespace
}  // namespace ardanel
