/*
 * Checks the weekly trial from the clock to the screen data. An instant becomes the Monday of its
 * week in Zurich, that date picks a monster and a mechanic from the rotation, and a tier from 1 to
 * 3 turns the monster into a single boss unit. Stored progress is carried over to the week asked
 * for, and the status adds the mechanic's texts and the unlock state to it. Tests that read the
 * rotation or the levels first build a TrialsFixture, which puts a trials file in place.
 */
#include "rules/trial_config.h"

#include <gtest/gtest.h>

#include "core/dates.h"
#include "rules/combat_config.h"
#include "rules_fixture.h"

namespace ardanel {
namespace {

// The tiers map to the levels 10, 20 and 30 in order, which the boss test relies on when it
// computes a level as tier * 10.
constexpr const char* TRIALS = R"({
  "rotation": [{"monster": "golem", "mechanic": "carapace"},
               {"monster": "loup", "mechanic": "fureur"},
               {"monster": "liche", "mechanic": "miroir"}],
  "levels": [10, 20, 30],
  "hp_mult": 2.5,
  "unlock_stages": 10,
  "titles": {"epreuves": {"name": "Maître des épreuves", "how": "Tout gagner."}}
})";

// The rotation's third monster, "liche", is left out on purpose: its week has a rotation entry but
// no enemy to build.
const Record MONSTERS = parse_json(R"({
  "golem": {"name": "Golem de pierre", "role": "Tank", "element": "Terre"},
  "loup": {"name": "Loup gris", "role": "Attaquant", "element": "Terre"}
})");

// The kits of the rules fixture and a trials file.
class TrialsFixture : public testing::RulesFixture {
  public:
    // The base class is built first, so its folder exists when the body writes into it; the root
    // is set once the trials file is there. Passing another text gives a test its own trials.
    explicit TrialsFixture(const std::string& trials = TRIALS) {
        dir().write("data/trials.json", trials);
        PackagedFiles::set_root(dir().path().string());
    }
};

// Dates before 1970 come out negative: 1969-12-31 23:30 is -1 × 86400 + 84600 = -1800.
int64_t utc(int y, int mo, int d, int h, int mi, int s) {
    return days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

TEST(TrialConfig, WeekInZurichTimeAcrossClockChanges) {
    // On 29 March and 25 October 2026 the clocks change at 01:00 UTC on the Sunday itself, so the
    // midnight that ends the day already uses the new offset. On 25 October, 22:00 UTC is
    // therefore 23:00 in Zurich and still the old week, while a week earlier the same hour began a
    // new one.
    const std::vector<std::pair<int64_t, const char*>> cases{
        // A new week starts on Sunday at 23:00 UTC in winter and 22:00 UTC in summer.
        {utc(2026, 3, 29, 21, 59, 59), "2026-03-23"},
        {utc(2026, 3, 29, 22, 0, 0), "2026-03-30"},
        {utc(2026, 3, 22, 22, 59, 59), "2026-03-16"},
        {utc(2026, 3, 22, 23, 0, 0), "2026-03-23"},
        {utc(2026, 10, 25, 22, 0, 0), "2026-10-19"},
        {utc(2026, 10, 25, 22, 59, 59), "2026-10-19"},
        {utc(2026, 10, 25, 23, 0, 0), "2026-10-26"},
        {utc(2026, 10, 18, 22, 0, 0), "2026-10-19"},
        // New Year's Eve at 23:00 UTC is already 1 January in Zurich, here a Monday.
        {utc(2023, 12, 31, 22, 59, 59), "2023-12-25"},
        {utc(2023, 12, 31, 23, 0, 0), "2024-01-01"},
        // ... and in a year where that Monday lies in the old year.
        {utc(2026, 12, 31, 23, 30, 0), "2026-12-28"},
        // Before 1970 the days count down without truncation errors.
        {utc(1969, 12, 31, 23, 30, 0), "1969-12-29"},
        {utc(1969, 12, 28, 22, 59, 59), "1969-12-22"},
    };
    for (const auto& [unix_seconds, week] : cases) {
        // The last row shows why days must round down: its local time is -259201 s, just under -3
        // days. Rounding down gives day -4, Sunday 28 December; truncation would give day -3, a
        // Monday, and so the following week.
        EXPECT_EQ(TrialConfig::week_at(unix_seconds), week) << unix_seconds;
    }
}

TEST(TrialConfig, RotationCountedFromItsReferenceWeek) {
    TrialsFixture fx;
    // Counted from 2026-10-05, the week of the first entry, the position is the number of weeks
    // modulo 3. Earlier weeks must wrap upwards: 2026-09-28 is week -1 and takes entry 2, though
    // -1 % 3 is -1 in C++. 2026-10-04 is one day before the start and belongs to week -1, not 0.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"2026-10-05", "golem"}, {"2026-10-12", "loup"},  {"2026-10-19", "liche"},
        {"2026-10-26", "golem"}, {"2026-09-28", "liche"}, {"2026-09-21", "loup"},
        {"2026-09-14", "golem"}, {"2025-01-06", "liche"}, {"2030-01-07", "liche"},
        {"2026-10-11", "golem"}, {"2026-10-04", "liche"},
    };
    for (const auto& [week, monster] : cases) {
        EXPECT_EQ(get_string(TrialConfig::rotation(week), "monster"), monster) << week;
    }
    EXPECT_EQ(get_string(TrialConfig::rotation("2026-10-12"), "mechanic"), "fureur");
    // An empty text and a month 13 are no dates, and give an empty record instead of some entry.
    EXPECT_TRUE(TrialConfig::rotation("").empty());
    EXPECT_TRUE(TrialConfig::rotation("2026-13-01").empty());

    // Built while fx is still alive, this fixture sets the root last, so its file is the one read.
    // With no entries there is nothing to take a modulo by.
    TrialsFixture empty(R"({"rotation": [], "levels": [1, 2, 3]})");
    EXPECT_TRUE(TrialConfig::rotation("2026-10-05").empty());
    EXPECT_TRUE(TrialConfig::enemies("2026-10-05", 1, MONSTERS).empty());
}

TEST(TrialConfig, BossOfEachTier) {
    TrialsFixture fx;
    for (int tier = 1; tier <= 3; ++tier) {
        const Record units = TrialConfig::enemies("2026-10-05", tier, MONSTERS);
        ASSERT_EQ(units.size(), 1u) << tier;
        const int level = tier * 10;
        UnitStats stats = CombatConfig::stats("Tank", 5, 0, level);
        // The product is truncated, not rounded: 1001 hit points would become 2502.
        stats.hp = static_cast<int64_t>(static_cast<double>(stats.hp) * 2.5);
        // Comparing the whole text pins the order of the keys as well as their values.
        EXPECT_EQ(dump_json(units[0]),
                  R"({"id":"golem","name":"Golem de pierre","role":"Tank","element":"Terre",)"
                  R"("rarity":5,"boss":true,"boss_mechanic":"carapace","level":)" +
                      std::to_string(level) + R"(,"stats":)" +
                      dump_json(CombatConfig::stats_record(stats)) + "}");
    }
    EXPECT_EQ(get_string(TrialConfig::enemies("2026-10-12", 3, MONSTERS)[0], "boss_mechanic"),
              "fureur");
    // Tiers outside 1 to 3, and a week whose monster the catalogue lacks.
    for (const int tier : {0, 4, -1}) {
        EXPECT_TRUE(TrialConfig::enemies("2026-10-05", tier, MONSTERS).empty()) << tier;
    }
    EXPECT_TRUE(TrialConfig::enemies("2026-10-19", 1, MONSTERS).empty());
}

TEST(TrialConfig, ProgressBroughtToAWeek) {
    // The stored last_best is replaced even when it was higher: in the third row 3 gives way to 2.
    // Missing counters are filled in as 0, and null reads like an empty record.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases{
        {"{}", "2026-10-05", R"({"week":"2026-10-05","best":0,"completed_weeks":0,"last_best":0})"},
        {"null", "2026-10-05",
         R"({"week":"2026-10-05","best":0,"completed_weeks":0,"last_best":0})"},
        // A new week: best moves to last_best, completed weeks stay.
        {R"({"week": "2026-10-05", "best": 2, "completed_weeks": 3, "last_best": 3})", "2026-10-12",
         R"({"week":"2026-10-12","best":0,"completed_weeks":3,"last_best":2})"},
        // Several weeks skipped: last_best is still the best of the week stored.
        {R"({"week": "2026-08-03", "best": 1, "completed_weeks": 0, "last_best": 3})", "2026-10-12",
         R"({"week":"2026-10-12","best":0,"completed_weeks":0,"last_best":1})"},
        // The same week changes nothing, and keys the record holds beside stay.
        {R"({"week": "2026-10-12", "best": 3, "completed_weeks": 1, "extra": true})", "2026-10-12",
         R"({"week":"2026-10-12","best":3,"completed_weeks":1,"last_best":0,"extra":true})"},
    };
    for (const auto& [progress, week, expected] : cases) {
        EXPECT_EQ(dump_json(TrialConfig::refresh(parse_json(progress), week)), expected)
            << progress;
    }
}

TEST(TrialConfig, StatusOfTheWeek) {
    TrialsFixture fx;
    const Record progress =
        parse_json(R"({"week": "2026-10-26", "best": 1, "completed_weeks": 2, "last_best": 3})");
    // The mechanic follows from the week in the record: 2026-10-26 is three weeks after the first
    // entry's week, so the rotation is back at "carapace". Nine cleared stages are one short of
    // unlock_stages.
    EXPECT_EQ(dump_json(TrialConfig::status(progress, 9)),
              R"({"week":"2026-10-26","best":1,"completed_weeks":2,"last_best":3,)"
              R"("name":"Carapace","desc":"Encaisse moins de dégâts.","levels":[10,20,30],)"
              R"("unlocked":false,"title":"Maître des épreuves"})");
    // The threshold itself is enough: 10 of 10 unlocks.
    EXPECT_TRUE(get_bool(TrialConfig::status(progress, 10), "unlocked"));
    // A mechanic the kits do not hold shows no name.
    const Record other = TrialConfig::status(parse_json(R"({"week": "2026-10-12"})"), 40);
    EXPECT_EQ(get_string(other, "name"), "");
    EXPECT_TRUE(get_bool(other, "unlocked"));
}

}  // namespace
}  // namespace ardanel
