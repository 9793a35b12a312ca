/*
 * Checks the combat numbers against fixed expected values: unit stats from role, rarity, awakening
 * and level, the power drawn from those stats, element multipliers, level costs, and the skill and
 * camp tables. The tests use no fixture and share no state, so each one stands alone. Unknown
 * names give a neutral answer rather than an error: zeros, 1.0, an empty record or a null pointer.
 */
#include <gtest/gtest.h>

#include "rules/combat_config.h"

namespace ardanel {
namespace {

TEST(CombatConfig, StatsWorkedValuesAndRounding) {
    struct Case {
        const char* role;
        int rarity, awakening, level;
        UnitStats want;
    };
    const Case cases[] = {
        {"Attaquant", 5, 0, 1, {868, 245, 49, 111}},
        {"Tank", 4, 2, 30, {2939, 266, 164, 98}},
        {"Soutien", 3, 0, 10, {979, 150, 53, 110}},
        // 35 × 1.0 × 1.1 is 38.500000000000003 in doubles: the left-to-right product decides.
        {"Attaquant", 3, 0, 6, {744, 210, 39, 105}},
        {"Contrôle", 3, 0, 1, {720, 130, 45, 115}},  // rarity 3 is the base itself
        {"Tank", 3, -1, 1, {1050, 95, 80, 95}},      // an awakening below 0 counts as 0
        {"Mage", 5, 0, 1, {0, 0, 0, 0}},             // no such role
        {"Tank", 6, 0, 1, {0, 0, 0, 0}},             // no such rarity
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CombatConfig::stats(c.role, c.rarity, c.awakening, c.level), c.want)
            << c.role << " " << c.rarity << " " << c.awakening << " " << c.level;
    }
    EXPECT_EQ(CombatConfig::power({868, 245, 49, 111}), 927);
    EXPECT_EQ(CombatConfig::power({979, 150, 53, 110}), 725);  // 725.75 truncated
}

// The first element is the attacker's. "Eau" hits "Feu" at 1.3 and is hit back at 0.8, but
// "Lumière" and "Ombre" hit each other at 1.3 both ways. Equal, unrelated or unknown elements give
// 1.0.
TEST(CombatConfig, ElementWheel) {
    struct Case { const char* a; const char* d; double want; };
    const Case cases[] = {
        {"Eau", "Feu", 1.3},         {"Feu", "Eau", 0.8},        {"Terre", "Eau", 1.3},
        {"Eau", "Terre", 0.8},       {"Lumière", "Ombre", 1.3},  {"Ombre", "Lumière", 1.3},
        {"Lumière", "Lumière", 1.0}, {"Ombre", "Ombre", 1.0},    {"Eau", "Vent", 1.0},
        {"", "Feu", 1.0},            {"Plasma", "Eau", 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CombatConfig::element_mod(c.a, c.d), c.want) << c.a << " > " << c.d;
    }
}

TEST(CombatConfig, LevelCostSkillsAndCamps) {
    EXPECT_EQ(CombatConfig::level_cost(1), (LevelCost{20, 1}));
    EXPECT_EQ(CombatConfig::level_cost(2), (LevelCost{40, 1}));
    EXPECT_EQ(CombatConfig::level_cost(3), (LevelCost{60, 2}));

    EXPECT_EQ(get_string(CombatConfig::skill("Attaquant"), "name"), "Frappe décisive");
    EXPECT_DOUBLE_EQ(get_double(CombatConfig::skill("Contrôle"), "stun_chance"), 0.35);
    EXPECT_EQ(get_int(CombatConfig::skill("Tank"), "taunt"), 2);
    EXPECT_TRUE(CombatConfig::skill("Inconnu").empty());

    // This has to be an ASSERT: an EXPECT would let the test go on and dereference a null pointer
    // below.
    ASSERT_NE(CombatConfig::camp("Ombre"), nullptr);
    EXPECT_EQ(CombatConfig::camp("Ombre")->kill_energy, 15);
    EXPECT_DOUBLE_EQ(CombatConfig::camp("Lumière")->heal_mult, 1.25);
    EXPECT_EQ(CombatConfig::camp(""), nullptr);
    // The text "x" reads as 0, the double 3.0 as the whole number 3, and the two absent stats as
    // 0.
    EXPECT_EQ(CombatConfig::stats_from(parse_json(R"({"hp": "x", "atk": 3.0})")),
              (UnitStats{0, 3, 0, 0}));
}

}  // namespace
}  // namespace ardanel
