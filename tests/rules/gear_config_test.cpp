#include "rules/gear_config.h"

#include <gtest/gtest.h>

#include "gear_fixture.h"

namespace ardanel {
namespace {

Record item(const std::string& slot, int rarity, int level, Record runes = Record::array()) {
    Record i = Record::object();
    i["uid"] = "i1";
    i["slot"] = slot;
    i["rarity"] = rarity;
    i["level"] = level;
    i["runes"] = std::move(runes);
    return i;
}

Record rune(const std::string& uid, const std::string& type, int rarity) {
    return Record{{"uid", uid}, {"type", type}, {"rarity", rarity}, {"item", ""}};
}

TEST(GearConfig, ItemAndRuneFigures) {
    testing::GearFixture fx;
    EXPECT_EQ(GearConfig::max_level(), 10);
    EXPECT_EQ(GearConfig::slot_ids(), (std::vector<std::string>{"arme", "armure", "talisman"}));
    EXPECT_EQ(GearConfig::rune_types(), (std::vector<std::string>{"aube", "roc"}));
    EXPECT_EQ(GearConfig::item_name(item("armure", 5, 0)), "Égide");
    EXPECT_EQ(GearConfig::rune_name(rune("r1", "roc", 3)), "Rune Roc");

    const std::vector<std::pair<Record, const char*>> items{
        {item("arme", 3, 0), R"({"atk_pct":5})"},
        {item("arme", 3, 4), R"({"atk_pct":9})"},
        // An odd main value gives its sub stat rounded down: 7 gives 3.
        {item("armure", 4, 0), R"({"hp_pct":7,"def_pct":3})"},
        // A speed slot gains speed every second level only.
        {item("talisman", 3, 0), R"({"spd":4})"},
        {item("talisman", 3, 1), R"({"spd":4})"},
        {item("talisman", 3, 2), R"({"spd":5})"},
        {item("talisman", 3, -4), R"({"spd":4})"},
        // What the file does not know gives nothing.
        {item("bottes", 3, 0), "{}"},
        {item("arme", 7, 0), "{}"},
        {item("arme", 2, 0), "{}"},
    };
    for (const auto& [it, expected] : items) {
        EXPECT_EQ(dump_json(GearConfig::item_stats(it)), expected) << dump_json(it);
    }
    EXPECT_EQ(dump_json(GearConfig::rune_stats(rune("r", "aube", 5))), R"({"atk_pct":8})");
    EXPECT_EQ(dump_json(GearConfig::rune_stats(rune("r", "brume", 5))), "{}");
    EXPECT_EQ(dump_json(GearConfig::rune_stats(rune("r", "aube", 6))), "{}");

    EXPECT_EQ(GearConfig::sockets(3), 1);
    EXPECT_EQ(GearConfig::sockets(5), 3);
    EXPECT_EQ(GearConfig::sockets(9), 0);
}

TEST(GearConfig, UpgradeAndRecyclingGold) {
    testing::GearFixture fx;
    EXPECT_EQ(GearConfig::upgrade_cost(item("arme", 4, 0)), 200);
    EXPECT_EQ(GearConfig::upgrade_cost(item("arme", 4, 3)), 800);
    // Level 0 gives exactly the base; then half of 3 x (1 + ... + L), rounded down once.
    EXPECT_EQ(GearConfig::salvage_value(item("arme", 3, 0)), 150);
    EXPECT_EQ(GearConfig::salvage_value(item("arme", 3, 1)), 151);
    EXPECT_EQ(GearConfig::salvage_value(item("arme", 3, 3)), 159);
    EXPECT_EQ(GearConfig::rune_salvage_value(rune("r", "roc", 4)), 200);
    EXPECT_EQ(GearConfig::salvage_value(item("arme", 8, 3)), 0);
}

TEST(GearConfig, HeroBonusAndRuneSets) {
    testing::GearFixture fx;
    const Record runes{{"r1", rune("r1", "aube", 3)}, {"r2", rune("r2", "aube", 4)},
                       {"r3", rune("r3", "aube", 5)}, {"r4", rune("r4", "roc", 3)},
                       {"r5", rune("r5", "aube", 3)}, {"r6", rune("r6", "brume", 5)}};
    // Three runes of one type over two items, a roc alone, an empty socket, a rune no longer
    // held, and a rune of a type the file does not know.
    const Record worn = Record::array({item("arme", 3, 0, {"r1", "r2"}),
                                       item("armure", 4, 0, {"r3", "", "perdue", "r6"}),
                                       item("talisman", 3, 2, {"r4"})});
    EXPECT_EQ(dump_json(GearConfig::hero_bonus(worn, runes)),
              R"({"atk_pct":23,"hp_pct":7,"def_pct":8,"spd":5,"dmg_pct":8,"heal_pct":0,)"
              R"("kill_energy":0,"start_energy":5})");
    EXPECT_EQ(GearConfig::active_sets(worn, runes), (std::vector<std::string>{"aube"}));

    // A fourth rune of the type gives the set twice.
    Record four = worn;
    four[2]["runes"] = Record::array({"r4", "r5"});
    const Record bonus = GearConfig::hero_bonus(four, runes);
    EXPECT_EQ(get_int(bonus, "dmg_pct"), 16);
    EXPECT_EQ(get_int(bonus, "start_energy"), 10);
    EXPECT_EQ(GearConfig::active_sets(four, runes), (std::vector<std::string>{"aube", "aube"}));

    // One rune of a type on each of two items makes a pair.
    const Record pair = Record::array({item("arme", 3, 0, {"r1"}), item("armure", 3, 0, {"r2"})});
    EXPECT_EQ(get_int(GearConfig::hero_bonus(pair, runes), "dmg_pct"), 8);

    // No items, or records of the wrong kind: all eight keys at 0.
    const std::string zero =
        R"({"atk_pct":0,"hp_pct":0,"def_pct":0,"spd":0,"dmg_pct":0,"heal_pct":0,)"
        R"("kill_energy":0,"start_energy":0})";
    EXPECT_EQ(dump_json(GearConfig::hero_bonus(Record::array(), runes)), zero);
    EXPECT_EQ(dump_json(GearConfig::hero_bonus(Record("x"), Record(3))), zero);
    EXPECT_TRUE(GearConfig::active_sets(worn, Record::array()).empty());
}

TEST(GearConfig, Texts) {
    testing::GearFixture fx;
    EXPECT_EQ(GearConfig::stats_text(parse_json(
                  R"({"spd": 3, "atk_pct": 12, "hp_pct": 0, "kill_energy": 15, "mana": 4})")),
              "ATK +12 % · Vitesse +3 · +15 énergie par ennemi achevé");
    EXPECT_EQ(GearConfig::stats_text(parse_json(R"({"heal_pct": 10, "start_energy": 20})")),
              "Soins +10 % · +20 énergie au départ");
    EXPECT_EQ(GearConfig::stats_text(Record::object()), "");
    EXPECT_EQ(GearConfig::stats_text(parse_json(R"({"atk_pct": 0, "spd": 0})")), "");

    const std::vector<std::pair<const char*, const char*>> drops{
        {R"({"kind": "item", "item": {"slot": "armure", "rarity": 4}})", "Plastron ★★★★ (Armure)"},
        {R"({"kind": "rune", "rune": {"type": "aube", "rarity": 5}})", "Rune Aube ★★★★★"},
        {R"({"kind": "gold", "gold": 400})", "+400 or (inventaire plein)"},
        {R"({"kind": "item", "item": {"slot": "arme", "rarity": 1000000000}})", ""},
        {R"({"kind": "gemmes"})", ""},
        {R"({})", ""},
    };
    for (const auto& [drop, text] : drops) {
        EXPECT_EQ(GearConfig::drop_text(parse_json(drop)), text) << drop;
    }
}

TEST(GearConfig, LootDrawOrder) {
    testing::GearFixture fx;
    const Record weights = parse_json(R"({"3": 70, "4": 25, "5": 5})");
    struct Case {
        std::vector<double> script;
        int64_t items, runes;
        const char* kind;
        int rarity;
        const char* pick;
        int64_t gold;
        const char* draws;
    };
    const std::vector<Case> cases{
        // Rarity roll 70 is still a 3-star, kind roll 30 a rune, type 1 of the sorted two.
        {{70, 30, 1}, 0, 0, "rune", 3, "roc", 0, "i1-100 i1-100 i0-1"},
        // 71 is a 4-star, 31 an item, slot 1 of the sorted three.
        {{71, 31, 1}, 0, 0, "item", 4, "armure", 0, "i1-100 i1-100 i0-2"},
        {{96, 100, 0}, 0, 0, "item", 5, "arme", 0, "i1-100 i1-100 i0-2"},
        // A full bag pays gold and draws no type.
        {{96, 1}, 0, 4, "gold", 5, "", 500, "i1-100 i1-100"},
        {{1, 31}, 5, 0, "gold", 3, "", 150, "i1-100 i1-100"},
    };
    for (const auto& c : cases) {
        ScriptedRng rng;
        for (const double v : c.script) rng.push(v);
        const LootRoll roll = GearConfig::roll_drop(weights, 30, c.items, c.runes, rng);
        EXPECT_EQ(roll.kind, c.kind);
        EXPECT_EQ(roll.rarity, c.rarity);
        EXPECT_EQ(roll.kind == "rune" ? roll.rune_type : roll.slot, c.pick);
        EXPECT_EQ(roll.gold, c.gold);
        std::string draws;
        for (const auto& d : rng.draws()) {
            if (!draws.empty()) draws += " ";
            draws += d.kind + std::to_string(d.lo) + "-" + std::to_string(d.hi);
        }
        EXPECT_EQ(draws, c.draws);
    }
    // Zero weights: nothing is drawn and nothing drops.
    ScriptedRng rng;
    const LootRoll none = GearConfig::roll_drop(parse_json(R"({"3": 0, "4": "x"})"), 30, 0, 0, rng);
    EXPECT_EQ(none.kind, "");
    EXPECT_TRUE(rng.draws().empty());
}

TEST(GearConfig, BrokenFileGivesEmptyResults) {
    testing::GearFixture fx(
        R"({"slots": {"arme": {"stat": "mana"}}, "runes": [], "sockets": {"3": -2, "4": 1e12}})");
    EXPECT_EQ(dump_json(GearConfig::item_stats(item("arme", 3, 2))), "{}");
    EXPECT_EQ(GearConfig::sockets(3), 0);
    EXPECT_LE(GearConfig::sockets(4), 64);
    EXPECT_TRUE(GearConfig::rune_types().empty());
    EXPECT_EQ(GearConfig::upgrade_cost(item("arme", 3, 2)), 0);
    ScriptedRng rng({1, 100});
    const LootRoll roll = GearConfig::roll_drop(parse_json(R"({"3": 1})"), 0, 0, 0, rng);
    // An item drop with no room in the bag (inventory_max missing reads 0) pays its gold, 0 here.
    EXPECT_EQ(roll.kind, "gold");
    EXPECT_EQ(roll.gold, 0);
    testing::GearFixture missing("not json");
    EXPECT_TRUE(GearConfig::tower_units(1, Record::object()).empty());
    EXPECT_TRUE(GearConfig::tower_tier(1).empty());
}

}  // namespace
}  // namespace ardanel
