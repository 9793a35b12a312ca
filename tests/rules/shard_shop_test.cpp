/*
 * Checks how a week's date becomes a shop list: week_index turns the date into a number, pool
 * sorts the heroes of one rarity, and offers uses that number to choose the hero cards before it
 * appends the fixed offers. The stock comes from a shard_shop file that the tests of offers write
 * through GearFixture, so the fixture must exist and the file be written before offers is called.
 * The hero catalogue is passed in as an argument.
 */
#include "rules/shard_shop.h"

#include <gtest/gtest.h>

#include "gear_fixture.h"

namespace ardanel {
namespace {

// Two cards from seven 5-stars never repeat within a week, while four cards from three 4-stars
// must, so both cases of the rotation show.
constexpr const char* SHOP = R"({
  "heroes": {"5": {"count": 2, "price": 300, "limit": 1},
             "4": {"count": 4, "price": 60, "limit": 2}},
  "offers": [
    {"id": "rune_4", "name": "Rune", "kind": "rune", "rarity": 4, "price": 40, "limit": 3},
    {"id": "cles", "name": "Clés", "kind": "tower_key", "amount": 2, "price": 20, "limit": 3},
    {"id": "or", "name": "Or", "kind": "gold", "amount": 5000, "price": 10, "limit": 5}
  ]})";

// Seven 5-stars listed out of order (sorted: a5 .. g5), three 4-stars and a 3-star.
const Record HEROES = parse_json(R"({
  "g5": {"id": "g5", "name": "G", "rarity": 5}, "c5": {"id": "c5", "name": "C", "rarity": 5},
  "a5": {"id": "a5", "name": "A", "rarity": 5}, "f5": {"id": "f5", "name": "F", "rarity": 5},
  "b5": {"id": "b5", "name": "B", "rarity": 5}, "e5": {"id": "e5", "name": "E", "rarity": 5},
  "d5": {"id": "d5", "name": "D", "rarity": 5}, "y4": {"id": "y4", "name": "Y", "rarity": 4},
  "x4": {"id": "x4", "name": "X", "rarity": 4}, "z4": {"id": "z4", "name": "Z", "rarity": 4},
  "m3": {"id": "m3", "name": "M", "rarity": 3}
})");

// The expected numbers equal a day count with 0001-01-01 as day 1, divided by seven and rounded
// down: 2026-10-05 is day 739894, giving 105699, and Sunday 2026-10-11 is day 739900, exactly 7 x
// 105700. Text that is no real date gives -1.
TEST(ShardShop, WeekIndex) {
    const std::vector<std::pair<const char*, int64_t>> cases{
        {"2026-10-05", 105699},
        {"2026-10-12", 105700},
        // Tuesday to Saturday count as their Monday, a Sunday as the next Monday.
        {"2026-10-06", 105699},
        {"2026-10-10", 105699},
        {"2026-10-11", 105700},
        {"1970-01-05", 102738},
        {"1969-12-29", 102737},
        {"", -1},
        {"lundi", -1},
        {"2026-02-30", -1},
    };
    for (const auto& [week, index] : cases) EXPECT_EQ(ShardShop::week_index(week), index) << week;
}

// Each rarity starts at week index x count, modulo its pool size. For week 105699 that is 211398
// mod 7 = 5 for the 5-stars and 422796 mod 3 = 0 for the 4-stars.
TEST(ShardShop, HeroesOfTheWeekThenFixedOffers) {
    testing::GearFixture fx;
    fx.write("shard_shop", SHOP);
    EXPECT_EQ(ShardShop::pool(HEROES, 4), (std::vector<std::string>{"x4", "y4", "z4"}));
    const Record week = ShardShop::offers("2026-10-05", HEROES);
    // The 5-stars at positions 5 and 6; four 4-star cards from a pool of three wrap round
    // and show one hero twice under one id.
    EXPECT_EQ(testing::ids_of(week),
              "hero:f5 hero:g5 hero:x4 hero:y4 hero:z4 hero:x4 rune_4 cles or");
    // Comparing the dumped text pins the order of the keys too. Price and limit come from the
    // rarity's block in the stock.
    EXPECT_EQ(dump_json(week[0]),
              R"({"id":"hero:f5","name":"F","kind":"hero","hero":"f5","rarity":5,"price":300,)"
              R"("limit":1})");
    EXPECT_EQ(get_int(week[2], "price"), 60);
    EXPECT_EQ(get_int(week[2], "limit"), 2);
    EXPECT_EQ(week[6], parse_json(SHOP)["offers"][0]);
    // The next week moves on: 5-stars 0 and 1, 4-stars from (105700 x 4) mod 3 = 1.
    EXPECT_EQ(testing::ids_of(ShardShop::offers("2026-10-12", HEROES)),
              "hero:a5 hero:b5 hero:y4 hero:z4 hero:x4 hero:y4 rune_4 cles or");
    // An unreadable week empties the whole list, fixed offers included.
    EXPECT_TRUE(ShardShop::offers("pas une date", HEROES).empty());
}

// With keys_per_day at 0 the tower_key offer is left out; the hero cards and the other offers keep
// their order.
TEST(ShardShop, UnlimitedTowerKeysListNoKeyOffer) {
    testing::GearFixture fx(testing::gear_with_tower("keys_per_day", 0));
    fx.write("shard_shop", SHOP);
    EXPECT_EQ(testing::ids_of(ShardShop::offers("2026-10-12", HEROES)),
              "hero:a5 hero:b5 hero:y4 hero:z4 hero:x4 hero:y4 rune_4 or");
}

TEST(ShardShop, BrokenStockGivesNoHeroCard) {
    testing::GearFixture fx;
    const std::vector<std::pair<const char*, const char*>> shops{
        {"no heroes block", R"({"offers": [{"id": "or", "kind": "gold"}]})"},
        {"zero and negative counts",
         R"({"heroes": {"5": {"count": 0}, "4": {"count": -3}}, "offers": [{"id": "or"}]})"},
        {"counts of the wrong kind",
         R"({"heroes": {"5": {"count": "2"}, "4": []}, "offers": [{"id": "or"}]})"},
    };
    for (const auto& [what, text] : shops) {
        // The file is replaced while the fixture lives, so the next call to offers must see the
        // new text.
        fx.write("shard_shop", text);
        EXPECT_EQ(testing::ids_of(ShardShop::offers("2026-10-05", HEROES)), "or") << what;
    }
    // A catalogue without a rarity offers none of it.
    fx.write("shard_shop", SHOP);
    // A pool of one fills all four 4-star cards with the same hero, and the 5-star cards vanish.
    const Record only_fours = parse_json(R"({"x4": {"id": "x4", "name": "X", "rarity": 4}})");
    EXPECT_EQ(testing::ids_of(ShardShop::offers("2026-10-05", only_fours)),
              "hero:x4 hero:x4 hero:x4 hero:x4 rune_4 cles or");
    EXPECT_EQ(testing::ids_of(ShardShop::offers("2026-10-05", Record::array())), "rune_4 cles or");
    fx.write("shard_shop", "{not json");
    EXPECT_TRUE(ShardShop::offers("2026-10-05", HEROES).empty());
}

}  // namespace
}  // namespace ardanel
