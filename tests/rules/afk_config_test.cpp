/*
 * Checks the rules for rewards that build up with time. The last cleared stage gives an hourly
 * rate, the rate and a number of seconds give the loot, and the events of the given day multiply
 * it. The seconds come from a saved start time, held between zero and a cap, or from a fixed quick
 * harvest that has its own daily count. The fixture swaps in the three data files above the tests,
 * so the expected numbers follow from those constants.
 */
#include "rules/afk_config.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::ScopedPackagedOverride;

constexpr const char* AFK = R"({"unlock_stage": 1, "replays_per_hour": 4, "shards_from_stage": 3,
  "shard_every_hours": 4, "cap_hours": 12, "quick_per_day": 2, "quick_hours": 2})";

// The odd gold values make the rounding visible: 25 and 24 both halve to 12, and 101 halves to 50.
constexpr const char* STAGES = R"({"stages": [
  {"id": "1-1", "gold": 25, "potions": 3}, {"id": "1-2", "gold": 24, "potions": 3},
  {"id": "1-3", "gold": 101, "potions": 2}]})";

// Gold ×1.5 and ×2 with potions ×1.5 on 2026-10-07; nothing running in November.
constexpr const char* EVENTS = R"({"events": [
  {"id": "a", "name": "A", "start": "2026-10-01", "end": "2026-10-15", "bonus": {"or": 1.5}},
  {"id": "b", "name": "B", "start": "2026-10-07", "end": "2026-10-08",
   "bonus": {"or": 2, "potions": 1.5}}]})";

class AfkConfigTest : public ::testing::Test {
  protected:
    ScopedPackagedOverride files{
        {{"data/afk.json", AFK}, {"data/stages.json", STAGES}, {"data/events.json", EVENTS}}};
};

// Seconds are cut off, not rounded, so 3599 is still 59 minutes. Whole hours show no minutes,
// hours do not roll over into days (90061 is 25 h 01), and a negative time reads as zero.
TEST(AfkDuration, MinutesThenHoursAndTwoDigitMinutes) {
    const std::pair<int64_t, const char*> cases[] = {
        {59, "0 min"},    {3599, "59 min"}, {3600, "1 h"},      {3660, "1 h 01"},
        {5400, "1 h 30"}, {43200, "12 h"},  {90061, "25 h 01"}, {-120, "0 min"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(AfkConfig::duration(seconds), text) << seconds;
}

TEST_F(AfkConfigTest, RateHalvesTheStageGoldFirstAndFollowsTheLastStageCleared) {
    EXPECT_EQ(AfkConfig::rate(0), (Record{{"gold", 0}, {"potions", 0}}));  // closed
    EXPECT_FALSE(AfkConfig::unlocked(0));
    // 25 and 24 gold both halve to 12 before the four replays.
    EXPECT_EQ(AfkConfig::rate(1), (Record{{"gold", 48}, {"potions", 12}}));
    EXPECT_EQ(AfkConfig::rate(2), (Record{{"gold", 48}, {"potions", 12}}));
    // 101 halves to 50, and four replays make 200. Potions are not halved: 2 times 4 is 8.
    EXPECT_EQ(AfkConfig::rate(3), (Record{{"gold", 200}, {"potions", 8}}));
    EXPECT_EQ(AfkConfig::rate(99), AfkConfig::rate(3));  // past the list: its last stage

    // Replaces the file in the middle of the test, so the rate has to follow the new data. 12 gold
    // times 1.5 is 18, and 3 potions times 1.5 is 4.5, cut to 4.
    files.set("data/afk.json", R"({"unlock_stage": 1, "replays_per_hour": 1.5})");
    EXPECT_EQ(AfkConfig::rate(1), (Record{{"gold", 18}, {"potions", 4}}));  // 4.5 cut
}

TEST_F(AfkConfigTest, LootShardsAndEventMultipliers) {
    // This is 17940 seconds, just short of a fifth hour. Gold is 996.67 cut to 996 and potions
    // 39.87 cut to 39. Shards count only full steps of four hours, so there is one.
    const int64_t almost_five_hours = 4 * 3600 + 59 * 60;
    // 200 gold and 8 potions an hour, then gold ×3 and potions ×1.5 of the two events.
    EXPECT_EQ(AfkConfig::loot(3, almost_five_hours, "2026-11-01"),
              (Record{{"gold", 996}, {"potions", 39}, {"shards", 1}}));
    // The cut comes before the events: 996 times 3 is 2988, where the uncut amount would give
    // 2990. Potions go from 39 to 58.5, cut to 58.
    EXPECT_EQ(AfkConfig::loot(3, almost_five_hours, "2026-10-07"),
              (Record{{"gold", 2988}, {"potions", 58}, {"shards", 1}}));
    // The end date is not part of an event. On the 8th only the first one still runs, so gold is
    // 996 times 1.5 and potions have no bonus.
    EXPECT_EQ(AfkConfig::loot(3, almost_five_hours, "2026-10-08"),
              (Record{{"gold", 1494}, {"potions", 39}, {"shards", 1}}));
    // Stage 2 is below "shards_from_stage", so the same time brings no shard.
    EXPECT_EQ(get_int(AfkConfig::loot(2, almost_five_hours, "2026-11-01"), "shards"), 0);
    EXPECT_TRUE(AfkConfig::is_empty(AfkConfig::loot(0, 3600, "2026-10-07")));
    EXPECT_TRUE(AfkConfig::is_empty(AfkConfig::loot(3, -3600, "2026-10-07")));
    EXPECT_TRUE(AfkConfig::is_empty(Record::object()));
    EXPECT_FALSE(AfkConfig::is_empty(Record{{"shards", 1}}));
    // A quick harvest is ordinary loot for two hours, which is too short for a shard.
    EXPECT_EQ(AfkConfig::loot(3, AfkConfig::quick_seconds(), "2026-11-01"),
              (Record{{"gold", 400}, {"potions", 16}, {"shards", 0}}));
}

TEST_F(AfkConfigTest, ElapsedStaysBetweenZeroAndTheCap) {
    const Record state = AfkConfig::new_state(1000);
    EXPECT_EQ(state, parse_json(R"({"since": 1000, "quick_day": "", "quick_used": 0})"));
    EXPECT_EQ(AfkConfig::cap_seconds(), 12 * 3600);
    EXPECT_EQ(AfkConfig::elapsed(state, 1600), 600);
    EXPECT_EQ(AfkConfig::elapsed(state, 400), 0);  // the device clock went back
    EXPECT_EQ(AfkConfig::elapsed(state, 1000 + 50 * 3600), 12 * 3600);
    EXPECT_EQ(AfkConfig::elapsed(Record::object(), 600), 600);  // no start: counted from 0
    // A start with a fraction is cut to 999 before the subtraction, which gives 601 and not 600 or
    // 600.5.
    EXPECT_EQ(AfkConfig::elapsed(Record{{"since", 999.5}}, 1600), 601);
    // A start that is not a number counts as 0, like a missing one.
    EXPECT_EQ(AfkConfig::elapsed(Record{{"since", "x"}}, 1600), 1600);
}

TEST_F(AfkConfigTest, QuickHarvestsCountOnlyOnTheirDay) {
    EXPECT_EQ(AfkConfig::quick_seconds(), 2 * 3600);
    const Record used = parse_json(R"({"since": 0, "quick_day": "2026-10-07", "quick_used": 1})");
    EXPECT_EQ(AfkConfig::quick_left(used, "2026-10-07"), 1);
    // The saved count belongs to its own day. On another day it is ignored, and both harvests are
    // available again.
    EXPECT_EQ(AfkConfig::quick_left(used, "2026-10-08"), 2);
    EXPECT_EQ(AfkConfig::quick_left(AfkConfig::new_state(0), "2026-10-07"), 2);
    const Record over = parse_json(R"({"quick_day": "2026-10-07", "quick_used": 5})");
    // More uses than the daily two leave 0, not a negative number.
    EXPECT_EQ(AfkConfig::quick_left(over, "2026-10-07"), 0);
}

}  // namespace
}  // namespace ardanel
