#include <gtest/gtest.h>

#include "gear_fixture.h"
#include "rules/combat_config.h"
#include "rules/gear_config.h"

namespace ardanel {
namespace {

// Three Tanks listed out of order, one Attaquant, two Contrôle, one Soutien, and a monster of a
// role the tower does not field.
const Record MONSTERS = parse_json(R"({
  "tc": {"name": "Tank C", "role": "Tank", "element": "Eau"},
  "ta": {"name": "Tank A", "role": "Tank", "element": "Feu"},
  "tb": {"name": "Tank B", "role": "Tank", "element": "Terre"},
  "at": {"name": "Lame", "role": "Attaquant", "element": "Vent"},
  "cz": {"name": "Ombre Z", "role": "Contrôle", "element": "Ombre"},
  "cy": {"name": "Ombre Y", "role": "Contrôle", "element": "Ombre"},
  "so": {"name": "Source", "role": "Soutien", "element": "Lumière"},
  "xx": {"name": "Autre", "role": "Barde", "element": "Eau"}
})");

TEST(Tower, TiersOfFloors) {
    testing::GearFixture fx;
    const std::vector<std::pair<int64_t, int64_t>> cases{{1, 3},  {10, 3}, {11, 5},
                                                         {20, 5}, {21, 5}, {500, 5}};
    for (const auto& [floor_n, rarity] : cases) {
        EXPECT_EQ(get_int(GearConfig::tower_tier(floor_n), "enemy_rarity"), rarity) << floor_n;
    }
    EXPECT_EQ(get_int(get_object(GearConfig::tower_tier(21), "drop"), "5"), 50);
}

TEST(Tower, FloorEnemies) {
    testing::GearFixture fx;
    const Record first = GearConfig::tower_units(1, MONSTERS);
    ASSERT_EQ(first.size(), 4u);
    // Each role moves one place along its sorted list per floor, the k-th role k places on.
    EXPECT_EQ(testing::ids_of(first), "tb at cz so");
    EXPECT_EQ(testing::ids_of(GearConfig::tower_units(2, MONSTERS)), "tc at cy so");
    EXPECT_EQ(testing::ids_of(GearConfig::tower_units(3, MONSTERS)), "ta at cz so");
    EXPECT_EQ(dump_json(first[0]),
              R"({"id":"tb","name":"Tank B","role":"Tank","element":"Terre","rarity":3,)"
              R"("boss":false,"level":2,"stats":)" +
                  dump_json(CombatConfig::stats_record(CombatConfig::stats("Tank", 3, 0, 2))) +
                  "}");
    for (const auto& u : first) EXPECT_EQ(get_int(u, "level"), 2);

    // Floor 5 is a boss floor: the Tank only, one rarity up and with more hit points.
    const Record boss = GearConfig::tower_units(5, MONSTERS);
    ASSERT_EQ(boss.size(), 4u);
    EXPECT_TRUE(get_bool(boss[0], "boss"));
    EXPECT_EQ(get_int(boss[0], "rarity"), 4);
    const UnitStats base = CombatConfig::stats("Tank", 4, 0, 6);
    const UnitStats got = CombatConfig::stats_from(get_object(boss[0], "stats"));
    EXPECT_EQ(got.hp, static_cast<int64_t>(static_cast<double>(base.hp) * 1.5));
    EXPECT_EQ(got.atk, base.atk);
    for (size_t k = 1; k < 4; ++k) {
        EXPECT_FALSE(get_bool(boss[k], "boss"));
        EXPECT_EQ(get_int(boss[k], "rarity"), 3);
    }
    // In a tier of 5-star enemies the boss stays at 5, also beyond the last tier.
    for (const int64_t floor_n : {15, 25}) {
        const Record top = GearConfig::tower_units(floor_n, MONSTERS);
        ASSERT_EQ(top.size(), 4u);
        EXPECT_TRUE(get_bool(top[0], "boss"));
        EXPECT_EQ(get_int(top[0], "rarity"), 5) << floor_n;
    }
}

TEST(Tower, BrokenTowerDataGivesNoEnemies) {
    Record no_tank = MONSTERS;
    for (const char* id : {"ta", "tb", "tc"}) no_tank.erase(id);
    {
        testing::GearFixture fx;
        EXPECT_TRUE(GearConfig::tower_units(1, no_tank).empty());
        EXPECT_TRUE(GearConfig::tower_units(0, MONSTERS).empty());
        EXPECT_TRUE(GearConfig::tower_units(1, Record::array()).empty());
    }
    {
        // A zero step makes no floor a boss floor rather than dividing by zero.
        testing::GearFixture fx(testing::gear_with_tower("boss_every", 0));
        const Record units = GearConfig::tower_units(5, MONSTERS);
        ASSERT_EQ(units.size(), 4u);
        EXPECT_FALSE(get_bool(units[0], "boss"));
    }
    const std::vector<std::pair<const char*, Record>> broken{
        {"no tiers", Record::array()},
        {"tiers not a list", Record("x")},
        {"rarity below 3", parse_json(R"([{"until": 10, "enemy_rarity": 1}])")},
        {"no rarity", parse_json(R"([{"until": 10}])")},
    };
    // A rarity above 5 is capped like a boss's.
    {
        testing::GearFixture fx(
            testing::gear_with_tower("tiers", parse_json(R"([{"until": 9, "enemy_rarity": 9}])")));
        EXPECT_EQ(get_int(GearConfig::tower_units(3, MONSTERS)[1], "rarity"), 5);
    }
    for (const auto& [what, tiers] : broken) {
        testing::GearFixture fx(testing::gear_with_tower("tiers", tiers));
        EXPECT_TRUE(GearConfig::tower_units(3, MONSTERS).empty()) << what;
    }
}

TEST(Tower, KeysDailyThenBonusAndALossSpendsNone) {
    testing::GearFixture fx;  // three keys a day
    Record p = parse_json(R"({"best": 0, "keys_day": "2026-10-05", "keys_used": 0, "bonus": 2})");
    const std::string day = "2026-10-05";
    EXPECT_EQ(GearConfig::tower_keys_left(p, day), 5);
    const Record lost = GearConfig::tower_after_fight(p, day, 1, false);
    EXPECT_EQ(lost, p);
    std::vector<int64_t> left;
    for (int64_t floor_n = 1; floor_n <= 5; ++floor_n) {
        p = GearConfig::tower_after_fight(p, day, floor_n, true);
        left.push_back(GearConfig::tower_keys_left(p, day));
    }
    EXPECT_EQ(left, (std::vector<int64_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(get_int(p, "keys_used"), 3);
    EXPECT_EQ(get_int(p, "bonus"), 0);
    EXPECT_EQ(get_int(p, "best"), 5);
    // A replay does not lower the best floor.
    EXPECT_EQ(get_int(GearConfig::tower_after_fight(p, day, 2, true), "best"), 5);

    // Unspent bonus keys stay to the next day, while the daily count starts again.
    Record q = parse_json(R"({"best": 4, "keys_day": "2026-10-05", "keys_used": 3, "bonus": 2})");
    EXPECT_EQ(GearConfig::tower_keys_left(q, day), 2);
    EXPECT_EQ(GearConfig::tower_keys_left(q, "2026-10-06"), 5);
    q = GearConfig::tower_after_fight(q, "2026-10-06", 5, true);
    EXPECT_EQ(dump_json(q), R"({"best":5,"keys_day":"2026-10-06","keys_used":1,"bonus":2})");
    // A new player's empty progress.
    EXPECT_EQ(GearConfig::tower_keys_left(Record::object(), day), 3);
    EXPECT_EQ(GearConfig::tower_keys_left(Record(), day), 3);

    // Floors open one at a time, up to the floor count.
    const Record at_29 = parse_json(R"({"best": 29})");
    EXPECT_TRUE(GearConfig::tower_floor_open(at_29, 30));
    EXPECT_FALSE(GearConfig::tower_floor_open(at_29, 31));
    EXPECT_FALSE(GearConfig::tower_floor_open(Record::object(), 2));
    EXPECT_FALSE(GearConfig::tower_floor_open(Record::object(), 0));
}

TEST(Tower, UnlimitedKeys) {
    testing::GearFixture fx(testing::gear_with_tower("keys_per_day", 0));
    Record p = parse_json(R"({"best": 0, "keys_used": 40, "bonus": 2})");
    EXPECT_EQ(GearConfig::tower_keys_left(p, "2026-10-05"), GearConfig::UNLIMITED_KEYS);
    p = GearConfig::tower_after_fight(p, "2026-10-05", 1, true);
    EXPECT_EQ(get_int(p, "bonus"), 2);  // bonus keys are never spent then
    EXPECT_EQ(GearConfig::tower_keys_left(p, "2026-10-05"), GearConfig::UNLIMITED_KEYS);
}

TEST(Tower, WinRewards) {
    testing::GearFixture fx;  // 30 gems a first win, 250 gold a replay
    struct Case {
        int64_t floor_n, best;
        double gold_mult;
        const char* expected;
    };
    // Awakening stones of the fixture: first wins 2 + floor / 5, replays 1 + floor / 10.
    const std::vector<Case> cases{
        {1, 0, 1.0, R"({"first":true,"gems":30,"gold":0,"stones":2})"},
        {12, 11, 2.0, R"({"first":true,"gems":30,"gold":0,"stones":4})"},
        {12, 12, 1.0, R"({"first":false,"gems":0,"gold":250,"stones":2})"},
        // The event factor is applied and the gold rounded down.
        {3, 20, 1.5, R"({"first":false,"gems":0,"gold":375,"stones":1})"},
        {3, 20, 1.003, R"({"first":false,"gems":0,"gold":250,"stones":1})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dump_json(GearConfig::tower_reward(c.floor_n, c.best, c.gold_mult)), c.expected)
            << c.floor_n << " " << c.best;
    }
}

TEST(Raid, FiguresOfTheGuildHall) {
    testing::GearFixture fx;
    const Record raid = GearConfig::raid();
    EXPECT_EQ(get_int(raid, "attacks_per_day"), 3);
    EXPECT_EQ(get_int(raid, "weekly_drops_per_kill"), 1);
    testing::GearFixture broken("[]");
    EXPECT_TRUE(GearConfig::raid().empty());
    EXPECT_TRUE(GearConfig::tower().empty());
}

}  // namespace
}  // namespace ardanel
