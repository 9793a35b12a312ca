/*
 * Pins the awakening rules and the kit lookup to exact figures. The first three tests each hold a
 * RulesFixture while they ask the static config classes, so they take no config object of their
 * own. The last one writes two malformed files into a temporary directory, makes that the packaged
 * root, and checks that the same calls fall back to defaults. A shared hero record feeds most
 * cases, and tests that need another role or element change a copy.
 */
#include <gtest/gtest.h>

#include "rules/awakening_config.h"
#include "rules/combat_config.h"
#include "rules/hero_kits.h"
#include "rules_fixture.h"

namespace ardanel {
namespace {

// Copies keep the id "brann", so a changed role alone does not lead HeroKits to another kit.
const Record FIRE_TANK = parse_json(
    R"({"id": "brann", "name": "Brann", "role": "Tank", "element": "Feu", "rarity": 4})");

TEST(AwakeningConfig, CapsCostsAndTowerStones) {
    testing::RulesFixture fx;
    EXPECT_EQ(AwakeningConfig::max_awakening(), 6);
    // Awakenings outside 0 to 6 are clamped, not refused: -1 reads as 0, and 9 below reads as 6.
    EXPECT_EQ(AwakeningConfig::max_level(-1), 30);
    EXPECT_EQ(AwakeningConfig::max_level(0), 30);
    EXPECT_EQ(AwakeningConfig::max_level(3), 60);
    EXPECT_EQ(AwakeningConfig::max_level(9), AwakeningConfig::max_level(6));
    EXPECT_EQ(AwakeningConfig::cost(4, 1), 2);
    EXPECT_EQ(AwakeningConfig::cost(4, 6), 7);
    // Step 7 lies past the maximum of 6, so it costs 0 rather than raising an error.
    EXPECT_EQ(AwakeningConfig::cost(4, 7), 0);
    EXPECT_EQ(AwakeningConfig::cost(2, 1), 0);
    // One more stone every 5 floors on a first clear, every 10 on a replay.
    EXPECT_EQ(AwakeningConfig::tower_stones(4, true), 2);
    // The step falls exactly on the multiple: 2 + 5 / 5 = 3 here, and on a replay 1 + 9 / 10 = 1
    // but 1 + 10 / 10 = 2.
    EXPECT_EQ(AwakeningConfig::tower_stones(5, true), 3);
    EXPECT_EQ(AwakeningConfig::tower_stones(9, false), 1);
    EXPECT_EQ(AwakeningConfig::tower_stones(10, false), 2);
}

TEST(AwakeningConfig, PassivesByRoleElementAndAll) {
    testing::RulesFixture fx;
    EXPECT_EQ(AwakeningConfig::passives(FIRE_TANK, 0).size(), 1u);  // only "at" 0
    const auto at6 = AwakeningConfig::passives(FIRE_TANK, 6);
    ASSERT_EQ(at6.size(), 3u);  // the empty Tank entry at 6 gives nothing
    EXPECT_EQ(at6[1].name, "Élan");
    EXPECT_EQ(at6[1].text, "Attaque +10 %");
    // A passive's own bonus holds just the keys it sets, while bonus() sums into all eight. Both
    // are compared as text, so key order counts.
    EXPECT_EQ(dump_json(at6[1].bonus), R"({"atk_pct":10,"start_energy":10})");
    EXPECT_EQ(dump_json(AwakeningConfig::bonus(FIRE_TANK, 4)),
              R"({"atk_pct":10,"hp_pct":5,"def_pct":0,"spd":0,"dmg_pct":5,"heal_pct":0,)"
              R"("kill_energy":0,"start_energy":10})");
    Record water_support = FIRE_TANK;
    water_support["role"] = "Soutien";
    water_support["element"] = "Eau";
    EXPECT_EQ(AwakeningConfig::passives(water_support, 3).size(), 0u);
    EXPECT_EQ(AwakeningConfig::all_passives(water_support).size(), 1u);
}

TEST(HeroKits, KitLookupAndAwakenedOverrides) {
    testing::RulesFixture fx;
    Record unit = FIRE_TANK;
    unit["role"] = "Attaquant";
    unit["awakening"] = 5;
    EXPECT_DOUBLE_EQ(get_double(HeroKits::kit(unit), "mult"), 3.0);
    EXPECT_DOUBLE_EQ(get_double(HeroKits::skill(unit), "mult"), 3.0);
    EXPECT_EQ(get_string(HeroKits::skill(unit), "name"), "Brasier");
    // The override starts at 6 exactly, since 5 above still gave 3.0.
    unit["awakening"] = 6;
    const Record k = HeroKits::kit(unit);
    EXPECT_DOUBLE_EQ(get_double(k, "mult"), 3.5);
    EXPECT_EQ(get_int(k, "burn_turns"), 2);
    EXPECT_TRUE(has_key(k, "awakened"));

    // A monster without a name keeps its role's skill name; a boss mechanic wins over the id.
    const Record wolf = parse_json(R"({"id": "loup", "role": "Contrôle"})");
    EXPECT_EQ(get_string(HeroKits::skill(wolf), "name"), "Onde paralysante");
    EXPECT_DOUBLE_EQ(get_double(HeroKits::skill(wolf), "counter"), 0.5);
    const Record boss = parse_json(R"({"id": "golem", "role": "Tank", "boss_mechanic": "carapace"})");
    EXPECT_DOUBLE_EQ(get_double(HeroKits::kit(boss), "incoming"), 0.5);
    EXPECT_EQ(get_string(HeroKits::skill(boss), "name"), "Carapace");
    // An unknown mechanic gives an empty kit.
    const Record lost = parse_json(R"({"id": "golem", "role": "Tank", "boss_mechanic": "absent"})");
    EXPECT_TRUE(HeroKits::kit(lost).empty());
    const Record plain = parse_json(R"({"id": "personne", "role": "Soutien"})");
    EXPECT_EQ(dump_json(HeroKits::skill(plain)), dump_json(CombatConfig::skill("Soutien")));
}

TEST(RulesFiles, MissingOrWrongShapedFilesGiveDefaults) {
    testing::TempDir dir;
    dir.write("data/awakening.json", R"({"max": "six", "cost": [1, 2], "passives": {"x": 1},
        "tower": {"first_clear_base": 1, "first_clear_per_floors": 0}})");
    dir.write("data/combat_kits.json", R"([1, 2, 3])");
    // Declared after dir, so the root is restored before the directory goes.
    testing::ScopedPackagedRoot root(dir.path());
    EXPECT_EQ(AwakeningConfig::max_awakening(), 0);
    EXPECT_EQ(AwakeningConfig::max_level(3), 0);
    EXPECT_EQ(AwakeningConfig::cost(3, 1), 0);
    EXPECT_EQ(AwakeningConfig::tower_stones(50, true), 1);  // a zero step divides nothing
    EXPECT_TRUE(AwakeningConfig::passives(FIRE_TANK, 6).empty());
    EXPECT_TRUE(HeroKits::kit(FIRE_TANK).empty());
    EXPECT_EQ(get_string(HeroKits::skill(FIRE_TANK), "name"), "Rempart");
}

}  // namespace
}  // namespace ardanel
