/*
 * Plays the gear rules on a fixture's state: making, dropping, wearing, upgrading, socketing,
 * comparing and recycling items and runes. An action returns a value, a refused flag and an error
 * text, and the tests then read the state again to see what really changed. Items and runes take
 * their uids from one counter, so the order of creation fixes the names: after start() the next
 * piece is number 6. The last test swaps the gear file for empty ones.
 */
#include <gtest/gtest.h>

#include "game/save_data.h"
#include "game_fixture.h"
#include "rules/gear_config.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::GameFixture;

TEST(GearRules, OneCounterNamesItemsAndRunesAndSurvivesTheSave) {
    GameFixture f;
    // The letter tells item from rune, but the number is shared: i1 is followed by r2, not r1.
    EXPECT_EQ(get_string(PlayerRules::new_item(f.state, "arme", 3), "uid"), "i1");
    EXPECT_EQ(get_string(PlayerRules::new_rune(f.state, "roc", 4), "uid"), "r2");
    // A rarity 3 item has one socket. An empty text stands for a free socket, and in a rune's
    // "item" for a rune that is in no item.
    EXPECT_EQ(f.state.find_item("i1")["runes"], Record::array({""}));
    EXPECT_EQ(f.state.find_rune("r2")["item"], "");

    GameFixture reloaded;
    reloaded.state.load_save(
        SaveData::repair(f.state.save_record(), {f.state.heroes_by_id, 1'780'315'200}));
    // The counter has to be saved with the pieces; starting again at 1 would give a new item the
    // uid of an old one.
    EXPECT_EQ(reloaded.state.next_uid, 3);
    EXPECT_EQ(get_string(PlayerRules::new_item(reloaded.state, "armure", 5), "uid"), "i3");
}

TEST(GearRules, DropRollsAtTheirBounds) {
    // The weights add up to 100 and are taken in order, so rolls up to 70 give rarity 3, up to 95
    // rarity 4 and up to 100 rarity 5. Both sides of each limit are tried: 70 and 71, 95 and 96.
    const Record weights = {{"3", 70}, {"4", 25}, {"5", 5}};
    struct Row {
        double rarity_roll, kind_roll;
        const char* kind;
        int64_t rarity;
        const char* pick;
    };
    for (const Row row : {Row{70, 30, "rune", 3, "aube"}, Row{71, 31, "item", 4, "arme"},
                          Row{95, 100, "item", 4, "arme"}, Row{96, 1, "rune", 5, "aube"}}) {
        GameFixture f;
        // Handed out in the order the rule draws: rarity, kind, then the pick, where 0 takes the
        // first of the list. With a rune chance of 30, a kind roll of 30 is still a rune and 31 an
        // item.
        ScriptedRng script{row.rarity_roll, row.kind_roll, 0};
        ActionContext ctx{f.clock, script};
        const Record drop = PlayerRules::roll_drop(f.state, ctx, weights, 30);
        // Stops here on a wrong kind, because the next line reads the piece under a key of that
        // name.
        ASSERT_EQ(get_string(drop, "kind"), row.kind) << row.rarity_roll;
        const Record& piece = drop[row.kind];
        EXPECT_EQ(get_int(piece, "rarity"), row.rarity);
        EXPECT_EQ(get_string(piece, std::string(row.kind) == "rune" ? "type" : "slot"), row.pick);
    }
    // A full rune bag pays the rarity's rune salvage instead and makes nothing.
    GameFixture f;
    // Fills the bag to its limit, so the rune rolled next, of rarity 3, has no room.
    for (int64_t k = 0; k < GearConfig::runes_max(); ++k) PlayerRules::new_rune(f.state, "roc", 3);
    ScriptedRng script{1, 1, 0};
    ActionContext ctx{f.clock, script};
    const Record drop = PlayerRules::roll_drop(f.state, ctx, weights, 30);
    EXPECT_EQ(drop, (Record{{"kind", "gold"}, {"gold", 80}}));
    // The gold is paid by the roll itself; the drop record just reports it, so a caller must not
    // add it again.
    EXPECT_EQ(f.state.gold, 80);
    EXPECT_EQ(static_cast<int64_t>(f.state.runes.size()), GearConfig::runes_max());
    // No weights at all draw nothing.
    EXPECT_TRUE(PlayerRules::roll_drop(f.state, ctx, Record::object(), 30).empty());
}

TEST(GearRules, WearingKeepsOneItemPerSlotAndOnlyOwnedHeroes) {
    GameFixture f;
    f.start();  // i1 arme, i2 armure, i3 talisman, r4 aube, r5 roc
    // The sixth piece made, in the same slot as i1.
    const std::string spare = get_string(PlayerRules::new_item(f.state, "arme", 4), "uid");
    EXPECT_TRUE(PlayerRules::equip_item(f.state, "i1", "brann").value);
    EXPECT_TRUE(PlayerRules::equip_item(f.state, spare, "brann").value);
    // Putting on a second weapon takes the first one off: it stays in the bag with its hero
    // emptied.
    ASSERT_EQ(f.state.gear_of("brann").size(), 1u);
    EXPECT_EQ(get_string(f.state.gear_of("brann")[0], "uid"), spare);
    EXPECT_EQ(get_string(f.state.find_item("i1"), "hero"), "");
    EXPECT_TRUE(PlayerRules::equip_item(f.state, spare, "pip").value);  // taken from brann
    EXPECT_TRUE(f.state.gear_of("brann").empty());
    // An unknown item, and a hero not owned, are refused and change nothing.
    EXPECT_TRUE(PlayerRules::equip_item(f.state, "i99", "pip").refused);
    // nyx is in the catalogue but not owned, personne is in neither; both are refused alike.
    EXPECT_TRUE(PlayerRules::equip_item(f.state, "i1", "nyx").refused);
    EXPECT_TRUE(PlayerRules::equip_item(f.state, "i1", "personne").refused);
    EXPECT_EQ(get_string(f.state.find_item("i1"), "hero"), "");
    // An empty hero takes the item off.
    EXPECT_TRUE(PlayerRules::equip_item(f.state, spare, "").value);
    EXPECT_TRUE(f.state.gear_of("pip").empty());
}

TEST(GearRules, UpgradesPayGoldUpToTheTopLevel) {
    GameFixture f;
    f.start();
    f.state.gold = 150;
    EXPECT_TRUE(PlayerRules::upgrade_item(f.state, "i1").value);  // 100 x 1
    EXPECT_EQ(f.state.gold, 50);
    // 50 gold is left and the second step costs 200: the refusal names the full price, not what is
    // lacking.
    const Action<bool> poor = PlayerRules::upgrade_item(f.state, "i1");
    EXPECT_EQ(poor.error, "Il faut 200 or pour améliorer cet équipement.");
    // i1 is the first item start() gave, hence index 0. At the top level no amount of gold helps,
    // and the refusal carries no message.
    f.state.items[0]["level"] = GearConfig::max_level();
    f.state.gold = 1'000'000'000;
    const Action<bool> top = PlayerRules::upgrade_item(f.state, "i1");
    EXPECT_TRUE(top.refused && top.error.empty());
    // The price is 100 times the level to be reached, so 13 x 100 = 1300 from level 12, and the
    // message sets the thousands apart.
    f.state.items[0]["level"] = 12;
    f.state.gold = 0;
    EXPECT_EQ(PlayerRules::upgrade_item(f.state, "i1").error,
              "Il faut 1 300 or pour améliorer cet équipement.");
}

TEST(GearRules, RecyclingIsAllOrNothingAndFreesRunes) {
    GameFixture f;
    f.start();
    // Rarity 5 gives three sockets, so index 2 below is the last one.
    const std::string big = get_string(PlayerRules::new_item(f.state, "armure", 5), "uid");
    ASSERT_TRUE(PlayerRules::socket_rune(f.state, "r4", big, 0).value);
    ASSERT_TRUE(PlayerRules::socket_rune(f.state, "r5", big, 2).value);
    ASSERT_TRUE(PlayerRules::set_gear_locked(f.state, "i2", true, false).value);
    // [free item, locked item] recycles nothing.
    Action<int64_t> got = PlayerRules::salvage_items(f.state, Record::array({"i1", "i2"}));
    // i1 alone could be sold and comes first in the list, yet it must survive: the whole list has
    // to be checked before anything is removed.
    EXPECT_EQ(got.value, 0);
    EXPECT_EQ(got.error, PlayerRules::SALVAGE_ITEMS);
    EXPECT_TRUE(f.state.find_item("i1").is_object() && !f.state.find_item("i1").empty());
    // A worn item, an unknown uid and an entry that is not a text each stop the list with the same
    // message.
    PlayerRules::equip_item(f.state, "i3", "brann");
    EXPECT_EQ(PlayerRules::salvage_items(f.state, Record::array({"i3"})).error,
              PlayerRules::SALVAGE_ITEMS);
    EXPECT_EQ(PlayerRules::salvage_items(f.state, Record::array({"i404"})).error,
              PlayerRules::SALVAGE_ITEMS);
    EXPECT_EQ(PlayerRules::salvage_items(f.state, Record::array({1})).error,
              PlayerRules::SALVAGE_ITEMS);
    // The item with two runes: its value only, both runes kept and free; a repeated uid once.
    got = PlayerRules::salvage_items(f.state, Record::array({big, big}));
    // Named twice but paid once: 1000, not 2000. The gold was 0 before, since the refused lists
    // paid nothing.
    EXPECT_EQ(got.value, 1000);
    EXPECT_EQ(f.state.gold, 1000);
    EXPECT_TRUE(f.state.find_item(big).empty());
    // The runes must be released as the item goes, or they would point at an item that no longer
    // exists.
    EXPECT_EQ(get_string(f.state.find_rune("r4"), "item"), "");
    EXPECT_EQ(get_string(f.state.find_rune("r5"), "item"), "");
    // Runes: socketed or locked ones stop the whole list.
    PlayerRules::socket_rune(f.state, "r4", "i1", 0);
    // r5 is free and listed first, but r4 sits in i1, so neither is sold; that is why r5 can still
    // be sold alone next.
    EXPECT_EQ(PlayerRules::salvage_runes(f.state, Record::array({"r5", "r4"})).error,
              PlayerRules::SALVAGE_RUNES);
    EXPECT_EQ(PlayerRules::salvage_runes(f.state, Record::array({"r5"})).value, 80);
    EXPECT_TRUE(f.state.find_rune("r5").empty());
    const Action<int64_t> none = PlayerRules::salvage_runes(f.state, Record::array());
    EXPECT_TRUE(none.refused && none.error.empty() && none.value == 0);
}

// The link between a rune and its socket is kept twice, in the item's "runes" and in the rune's
// "item". Each action has to change both sides, and a rune may sit in one socket at most.
TEST(GearRules, SocketsAndRunesAlwaysAgree) {
    GameFixture f;
    f.start();
    const std::string item = get_string(PlayerRules::new_item(f.state, "arme", 5), "uid");
    ASSERT_TRUE(PlayerRules::socket_rune(f.state, "r4", item, 0).value);
    ASSERT_TRUE(PlayerRules::socket_rune(f.state, "r4", item, 1).value);  // moved inside
    EXPECT_EQ(f.state.find_item(item)["runes"], Record::array({"", "r4", ""}));
    ASSERT_TRUE(PlayerRules::socket_rune(f.state, "r5", item, 1).value);  // r4 freed
    EXPECT_EQ(f.state.find_item(item)["runes"], Record::array({"", "r5", ""}));
    EXPECT_EQ(get_string(f.state.find_rune("r4"), "item"), "");
    // Moving a rune to another item also empties the socket it leaves.
    ASSERT_TRUE(PlayerRules::socket_rune(f.state, "r5", "i1", 0).value);  // to another item
    EXPECT_EQ(f.state.find_item(item)["runes"], Record::array({"", "", ""}));
    EXPECT_EQ(get_string(f.state.find_rune("r5"), "item"), "i1");
    // i1 has a single socket, so 1 is already the first index past the end.
    for (const int64_t bad : {-1, 1, 99}) {
        EXPECT_TRUE(PlayerRules::socket_rune(f.state, "r4", "i1", bad).refused) << bad;
    }
    EXPECT_TRUE(PlayerRules::socket_rune(f.state, "r9", "i1", 0).refused);
    EXPECT_TRUE(PlayerRules::unsocket_rune(f.state, "r5").value);
    EXPECT_EQ(f.state.find_item("i1")["runes"], Record::array({""}));
    EXPECT_TRUE(PlayerRules::unsocket_rune(f.state, "r9").refused);
}

TEST(GearRules, ComparisonOfTheWornItemIsEqual) {
    GameFixture f;
    f.start();
    PlayerRules::equip_item(f.state, "i1", "brann");
    // Comparing the item already worn puts it in its own place, so it must not be counted twice.
    const Record same = f.state.compare_item("i1", "brann");
    EXPECT_EQ(same["before"], same["after"]);
    const std::string better = get_string(PlayerRules::new_item(f.state, "arme", 5), "uid");
    const Record cmp = f.state.compare_item(better, "brann");
    EXPECT_GT(get_int(cmp["after"], "atk"), get_int(cmp["before"], "atk"));
    EXPECT_EQ(get_string(f.state.find_item("i1"), "hero"), "brann");  // nothing changed
    // A hero not owned or an unknown item gives an empty record instead of a comparison with
    // zeros.
    EXPECT_TRUE(f.state.compare_item(better, "nyx").empty());
    EXPECT_TRUE(f.state.compare_item("i77", "brann").empty());
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

TEST(GearRules, AnEmptyGearFileDropsNothingAndDividesByNothing) {
    // Both ways of being empty: keys that are absent, and keys that are present with nothing in
    // them, where a rarity 3 item gets no socket.
    for (const char* file : {"{}", R"({"slots": {}, "runes": {}, "starter_gear": [],
                                       "starter_runes": [], "sockets": {"3": 0}})"}) {
        // Set up before the fixture, so start() already reads the replaced file.
        testing::ScopedPackagedOverride files(
            std::map<std::string, std::string>{{"data/gear.json", file}});
        GameFixture f;
        f.start();
        EXPECT_TRUE(f.state.items.empty());
        // The starter gear counts as given even when the file lists none.
        EXPECT_TRUE(f.state.gear_starter);
        const Record weights = {{"3", 70}, {"4", 25}, {"5", 5}};
        // Twenty draws with a rune chance of 50 take in both kinds, all but surely; with nothing
        // to pick from, a drop may be empty or gold.
        for (int k = 0; k < 20; ++k) {
            const Record drop = PlayerRules::roll_drop(f.state, f.ctx, weights, 50);
            EXPECT_TRUE(drop.empty() || get_string(drop, "kind") == "gold") << drop.dump();
        }
        const Record item = PlayerRules::new_item(f.state, "arme", 3);
        EXPECT_EQ(item["runes"], Record::array());
        // The item took the first uid, so there is no rune r1, and no socket to put one in either.
        EXPECT_TRUE(PlayerRules::socket_rune(f.state, "r1", get_string(item, "uid"), 0).refused);
        EXPECT_EQ(PlayerRules::salvage_items(f.state, Record::array({item["uid"]})).value, 0);
        // The heroes must still be listed when no gear data exists to add to them.
        EXPECT_FALSE(f.state.owned_units().empty());
    }
}

}  // namespace
}  // namespace ardanel
