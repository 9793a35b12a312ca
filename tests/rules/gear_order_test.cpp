/*
 * Sorts small lists of items and runes and compares the result as one string of uids. Rune names
 * and stats come from the rules folder GearFixture points at, so tests that sort or name runes
 * build the fixture first and keep it alive through their checks. Runes are sorted both by the
 * pairwise rune_order and by sort_runes over pointers, and both must give the same string.
 */
#include "rules/gear_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gear_fixture.h"

namespace ardanel {
namespace {

// The fixture's rules with more rune types: accented and numbered names, two types of one stat
// and a stat outside the buff order.
std::string order_gear() {
    Record gear = parse_json(testing::GEAR_FIXTURE);
    gear["runes"]["eclat10"] = {{"name", "Éclat 10"}, {"stat", "spd"},
                                {"values", {{"3", 2}, {"4", 3}, {"5", 4}}}};
    // Compared as bytes, "Éclat 10" would come before "éclat 9"; the natural order ignores case
    // and reads 9 before 10.
    gear["runes"]["eclat9"] = {{"name", "éclat 9"}, {"stat", "spd"},
                               {"values", {{"3", 1}, {"4", 2}, {"5", 3}}}};
    gear["runes"]["braise"] = {{"name", "Braise"}, {"stat", "dmg_pct"},
                               {"values", {{"3", 1}, {"4", 2}, {"5", 3}}}};
    gear["runes"]["cendre"] = {{"name", "Çendre"}, {"stat", "heal_pct"},
                               {"values", {{"3", 1}, {"4", 2}, {"5", 3}}}};
    return dump_json(gear);
}

Record rune(const std::string& uid, const std::string& type, int rarity,
            const std::string& item = "") {
    return Record{{"uid", uid}, {"type", type}, {"rarity", rarity}, {"item", item}};
}

Record item(const std::string& uid, int rarity, int level, const std::string& hero = "") {
    return Record{{"uid", uid}, {"slot", "arme"}, {"rarity", rarity}, {"level", level},
                  {"hero", hero}};
}

// Taking the list by value leaves the caller's records unsorted for the next mode. std::sort may
// swap equal elements, so the result is fixed by uid being the last key and differing within a
// list.
std::string uids(std::vector<Record> list, const std::function<bool(const Record&, const Record&)>& less) {
    std::sort(list.begin(), list.end(), less);
    std::string out;
    for (const auto& r : list) out += (out.empty() ? "" : " ") + get_string(r, "uid");
    return out;
}

TEST(GearOrder, PlainTypeNames) {
    testing::GearFixture fx(order_gear());
    EXPECT_EQ(plain_type_name("eclat10"), "eclat 10");
    EXPECT_EQ(plain_type_name("eclat9"), "eclat 9");
    EXPECT_EQ(plain_type_name("cendre"), "cendre");
    EXPECT_EQ(plain_type_name("roc"), "roc");
    EXPECT_EQ(plain_type_name("nothing"), "");
}

TEST(GearOrder, ItemsWornFirstThenRarityLevelAndUid) {
    testing::GearFixture fx(order_gear());
    // The two worn items lead despite lower rarity, i3 (4 stars) before i10 (3). Of the free
    // 5-star ones, i1 and i9 tie at level 9 and go by uid; i2 at level 2 is last.
    const std::vector<Record> items{item("i9", 5, 9), item("i10", 3, 0, "h1"),
                                    item("i2", 5, 2), item("i1", 5, 9),
                                    item("i3", 4, 10, "h2")};
    EXPECT_EQ(uids(items, item_order), "i3 i10 i1 i9 i2");
}

TEST(GearOrder, RunesInEachMode) {
    testing::GearFixture fx(order_gear());
    // a1 is the one rune set in an item, so free_first just moves it to the end. As text "r10" is
    // smaller than "r9". By value s3 (speed 4) passes s2 (speed 3), the reverse of their name
    // order.
    const std::vector<Record> runes{
        rune("r9", "roc", 4),        rune("r10", "roc", 4),      rune("s1", "eclat10", 3),
        rune("s2", "eclat9", 5),     rune("s3", "eclat10", 5),   rune("b1", "braise", 5),
        rune("c1", "cendre", 3),     rune("a1", "aube", 3, "i1"), rune("a2", "aube", 5),
    };
    struct Case {
        RuneSort mode;
        bool free_first;
        const char* order;
    };
    const Case cases[] = {
        // Rarity, then natural type name ("éclat 9" before "Éclat 10"), then uid as text.
        {RuneSort::Rarity, false, "a2 b1 s2 s3 r10 r9 a1 c1 s1"},
        {RuneSort::Rarity, true, "a2 b1 s2 s3 r10 r9 c1 s1 a1"},
        // Set: natural names, accents and case ignored; then rarity.
        {RuneSort::Set, false, "a2 a1 b1 c1 s2 s3 s1 r10 r9"},
        // Buff: atk, hp, def, spd by value (larger first), then the other stats by key.
        {RuneSort::Buff, false, "a2 a1 r10 r9 s3 s2 s1 b1 c1"},
        {RuneSort::Buff, true, "a2 r10 r9 s3 s2 s1 b1 c1 a1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uids(runes, rune_order(c.mode, c.free_first)), c.order)
            << static_cast<int>(c.mode) << " " << c.free_first;
        // The list sort, with its keys read once, gives the same order.
        std::vector<const Record*> list;
        for (const Record& r : runes) list.push_back(&r);
        sort_runes(list, c.mode, c.free_first);
        std::string sorted;
        for (const Record* r : list) sorted += (sorted.empty() ? "" : " ") + get_string(*r, "uid");
        EXPECT_EQ(sorted, c.order) << static_cast<int>(c.mode) << " " << c.free_first;
    }
}

// Unknown types (no name, no stat), a type without a name and equal keys: the list sort keeps
// to the pairwise order everywhere.
TEST(GearOrder, TheListSortAgreesWithThePairwiseOrder) {
    Record gear = parse_json(order_gear());
    gear["runes"]["nameless"] = {{"stat", "zzz_stat"}, {"values", {{"3", 1}}}};
    testing::GearFixture fx(dump_json(gear));
    std::vector<Record> runes;
    const char* types[] = {"roc", "eclat10", "eclat9", "braise", "cendre", "aube", "nameless",
                           "ghost", ""};
    for (int i = 0; i < 60; ++i) {
        // 37 and 60 share no factor, so the uids run through 0 to 59 once each in scattered order:
        // 0, 37, 14. As 9 is a multiple of 3, each type keeps one rarity, leaving six or seven
        // runes per type that differ only in uid and in being worn.
        runes.push_back(rune("u" + std::to_string(i * 37 % 60), types[i % 9], 3 + i % 3,
                             i % 4 == 0 ? "i1" : ""));
    }
    for (RuneSort mode : {RuneSort::Rarity, RuneSort::Set, RuneSort::Buff}) {
        for (bool free_first : {false, true}) {
            std::vector<const Record*> list;
            for (const Record& r : runes) list.push_back(&r);
            sort_runes(list, mode, free_first);
            std::string sorted;
            for (const Record* r : list) sorted += (sorted.empty() ? "" : " ") + get_string(*r, "uid");
            EXPECT_EQ(sorted, uids(runes, rune_order(mode, free_first)))
                << static_cast<int>(mode) << " " << free_first;
        }
    }
}

TEST(GearOrder, TheRuneSortIsOneValueForTheRun) {
    const RuneSort before = shared_rune_sort();
    shared_rune_sort() = RuneSort::Buff;
    EXPECT_EQ(shared_rune_sort(), RuneSort::Buff);
    // EXPECT_EQ does not end the test on failure, so the former mode is restored for later tests
    // in the same process either way.
    shared_rune_sort() = before;
}

}  // namespace
}  // namespace ardanel
