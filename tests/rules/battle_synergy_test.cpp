// Team synergies: which groups of heroes earn one, in which order and under which name, and how
// their bonuses land on the units.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "rules/synergy_config.h"

namespace ardanel {
namespace {

using testing::fighter;

// The tier is chosen by group size and replaces the lower ones instead of adding to them: five
// heroes of one element get the values of "4" alone. Tier "1" is there to prove that it is not
// applied.
const char* SYNERGIES = R"({
  "element": {"1": {"atk_pct": 50}, "2": {"atk_pct": 5}, "3": {"atk_pct": 8, "hp_pct": 5},
              "4": {"atk_pct": 10, "hp_pct": 10, "start_energy": 5}},
  "roles": {"name": "Équipe complète", "hp_pct": 6, "start_energy": 10},
  "camp": {"name": "Serment du camp", "atk_pct": 6, "start_energy": 15}
})";

class Synergies : public ::testing::Test {
  protected:
    testing::ScopedPackagedOverride file{{{"data/synergies.json", SYNERGIES}}};
};

// Units built here count toward synergies, while those taken straight from fighter() do not; the
// tests below use both. The defaults of 1000 hp and 100 atk make a percentage easy to read in the
// result.
Record hero(const std::string& role, const std::string& element, const std::string& camp,
            int64_t hp = 1000, int64_t atk = 100) {
    Record u = fighter(role, element, hp, atk, 0, 100);
    u["camp"] = camp;
    u["allegiance"] = false;
    // Every counter starts at 0, so a value found after apply() comes from the synergies unless
    // the test set it first.
    u["bonus"] = Record{{"dmg_pct", 0}, {"heal_pct", 0}, {"kill_energy", 0}, {"start_energy", 0}};
    return u;
}

Record units(std::initializer_list<Record> list) {
    return testing::team(list);
}

// Keeps the order of the list, so comparing names also checks the order in which synergies are
// returned.
std::vector<std::string> names(const std::vector<Synergy>& list) {
    std::vector<std::string> out;
    for (const Synergy& s : list) out.push_back(s.name);
    return out;
}

// In "two pairs", "Feu" comes first in the team but "Eau" comes first in the result, which shows
// the sort by name. Four heroes with a repeated role earn no role synergy, and four empty camps do
// not count as one shared camp. The group of five has mixed camps and a single role, so just its
// element remains.
TEST_F(Synergies, ElementGroupsInNameOrderThenRolesThenCamp) {
    const struct {
        const char* name;
        Record team;
        std::vector<std::string> synergies;
    } cases[] = {
        {"two pairs",
         units({hero("Tank", "Feu", ""), hero("Tank", "Eau", ""), hero("Soutien", "Feu", ""),
                hero("Soutien", "Eau", "")}),
         {"Eau ×2", "Feu ×2"}},
        {"a lone element gives nothing, whatever the file says for 1",
         units({hero("Tank", "Feu", ""), hero("Tank", "Eau", "")}),
         {}},
        {"four roles of one camp",
         units({hero("Attaquant", "Vent", "Lumière"), hero("Tank", "Ombre", "Lumière"),
                hero("Soutien", "Vent", "Lumière"), hero("Contrôle", "Terre", "Lumière")}),
         {"Vent ×2", "Équipe complète", "Serment du camp"}},
        {"three heroes never make a team synergy",
         units({hero("Attaquant", "Eau", "Ombre"), hero("Tank", "Feu", "Ombre"),
                hero("Soutien", "Vent", "Ombre")}),
         {}},
        {"no camp is no camp synergy",
         units({hero("Attaquant", "Eau", ""), hero("Tank", "Feu", ""), hero("Soutien", "Vent", ""),
                hero("Tank", "Terre", "")}),
         {}},
        {"five of one element use the top tier",
         units({hero("Tank", "Eau", "Ombre"), hero("Tank", "Eau", "Ombre"),
                hero("Tank", "Eau", "Lumière"), hero("Tank", "Eau", "Ombre"),
                hero("Tank", "Eau", "Ombre")}),
         {"Eau ×5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(SynergyConfig::active(c.team)), c.synergies) << c.name;
    }
    // cases[5] and cases[2] point into the table by position: a case inserted before them would
    // shift these checks to another team.
    const auto top = SynergyConfig::active(cases[5].team);
    EXPECT_EQ(dump_json(top[0].bonus), R"({"atk_pct":10,"hp_pct":10,"start_energy":5})");
    const auto camp = SynergyConfig::active(cases[2].team);
    // The Vent pair holds positions 0 and 2, while the role and camp synergies that follow it
    // cover the whole team.
    EXPECT_EQ(camp[0].members, (std::vector<int>{0, 2}));
    EXPECT_EQ(camp[1].members, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(camp[2].members, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Synergies, OnlyHeroesCountAndMembersArePositionsInTheWholeList) {
    // All four units are "Tank" or "Soutien" of "Eau", but the plain fighters at 0 and 2 are
    // skipped. The group is therefore ×2, not ×4, and its members are 1 and 3, the places in this
    // list rather than in a filtered one.
    Record list = units({fighter("Tank", "Eau", 1, 1, 1, 1), hero("Tank", "Eau", ""),
                         fighter("Tank", "Eau", 1, 1, 1, 1), hero("Soutien", "Eau", "")});
    const auto active = SynergyConfig::active(list);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].name, "Eau ×2");
    EXPECT_EQ(active[0].members, (std::vector<int>{1, 3}));
    EXPECT_EQ(dump_json(active[0].to_record()),
              R"({"name":"Eau ×2","members":[1,3],"bonus":{"atk_pct":5}})");
}

TEST_F(Synergies, ApplySumsTheBonusesOfEverySynergyOfAUnit) {
    // Vent pair (+5 % atk) for 0 and 2; roles (+6 % hp, +10 energy) and camp (+6 % atk,
    // +15 energy) for all four.
    Record team = units({hero("Attaquant", "Vent", "Lumière", 1001, 105),
                         hero("Tank", "Ombre", "Lumière", 1000, 100),
                         hero("Soutien", "Vent", "Lumière", 1000, 100),
                         hero("Contrôle", "Terre", "Lumière", 1000, 100)});
    // Energy already present is added to, not overwritten: 20 + 10 for the roles + 15 for the camp
    // gives the 45 checked below.
    team[1]["bonus"]["start_energy"] = 20;
    // The enemy is "Vent" on purpose. If it counted, the pair would become a group of three with
    // other bonuses.
    const Record enemy = fighter("Tank", "Vent", 1000, 100, 0, 1);
    team.push_back(enemy);
    SynergyConfig::apply(team);
    EXPECT_EQ(team[0]["stats"]["hp"], 1061);  // 1001 × 1.06 = 1061.06
    // This line shows rounding, since truncation would give 116. The hp value above would be 1061
    // either way.
    EXPECT_EQ(team[0]["stats"]["atk"], 117);  // 105 × 1.11 = 116.55, rounded half away
    EXPECT_EQ(team[0]["bonus"]["start_energy"], 25);
    EXPECT_EQ(team[1]["stats"]["atk"], 106);
    EXPECT_EQ(team[1]["bonus"]["start_energy"], 45);
    EXPECT_EQ(team[1]["bonus"]["dmg_pct"], 0);
    // Compares the whole record, so any field added to the enemy or changed on it would fail.
    EXPECT_EQ(team[4], enemy);
}

// The parts come out in a fixed order, ATK, PV, then energy, whatever the order of the keys. A
// percentage of 0 and an unknown key add nothing, which leaves an empty text in the last case.
TEST_F(Synergies, BonusText) {
    const struct {
        const char* bonus;
        const char* text;
    } cases[] = {
        {R"({"atk_pct": 5})", "ATK +5 %"},
        {R"({"hp_pct": 6, "start_energy": 10})", "PV +6 %, +10 énergie au départ"},
        {R"({"start_energy": 15, "atk_pct": 6, "hp_pct": 3})",
         "ATK +6 %, PV +3 %, +15 énergie au départ"},
        {R"({"atk_pct": 0, "other": 4})", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SynergyConfig::bonus_text(parse_json(c.bonus)), c.text);
}

}  // namespace
}  // namespace ardanel
