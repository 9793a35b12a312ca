#include "rules/quest_system.h"

#include <gtest/gtest.h>

#include <string>

#include "core/clock.h"
#include "core/dates.h"

namespace ardanel {
namespace {

const Record QUESTS = parse_json(R"({
  "daily": [
    {"id": "d_sum", "text": "Invoque", "event": "summon", "goal": 5, "reward": {"gems": 10}},
    {"id": "d_win", "text": "Gagne", "event": "battle_win", "goal": 2, "reward": {"gold": 100}},
    {"id": "d_all", "text": "Tout", "event": "daily_quests", "goal": 2, "reward": {"gems": 30}},
    {"id": "shared", "text": "Jour", "event": "level_up", "goal": 1, "reward": {"potions": 1}}
  ],
  "weekly": [
    {"id": "w_days", "text": "Semaine", "event": "daily_all", "goal": 2, "reward": {"tickets": 1}},
    {"id": "w_sum", "text": "Invoque", "event": "summon", "goal": 20, "reward": {"gems": 60}},
    {"id": "shared", "text": "Doublon", "event": "level_up", "goal": 9, "reward": {"gems": 999}}
  ],
  "login": [{"gems": 100}, {"gold": 5000}, {"tickets": 1}]
})");

// A clock at noon UTC of a date, with the local time shifted by an offset.
ManualClock clock_at(int y, int m, int d, int utc_offset = 0, int seconds_of_day = 12 * 3600) {
    ManualClock clock(static_cast<double>(days_from_civil(y, m, d) * 86400 + seconds_of_day));
    clock.set_utc_offset(utc_offset);
    return clock;
}

TEST(PeriodKeys, DayAndWeekOfTheGameDay) {
    struct Case {
        CivilDate date;
        int offset;
        const char* day;
        const char* week;
    };
    const Case cases[] = {
        {{2026, 10, 7}, 0, "2026-10-07", "2026-10-05"},   // a Wednesday
        {{2026, 10, 7}, 5, "2026-10-12", "2026-10-12"},   // a Monday is its own week
        {{2026, 10, 11}, 0, "2026-10-11", "2026-10-05"},  // Sunday closes the week
        {{2026, 10, 7}, -3, "2026-10-04", "2026-09-28"},
        {{2027, 1, 1}, 0, "2027-01-01", "2026-12-28"},  // a week across the year's end
        {{2028, 2, 28}, 1, "2028-02-29", "2028-02-28"},
    };
    for (const auto& c : cases) {
        const ManualClock clock = clock_at(c.date.year, c.date.month, c.date.day);
        const PeriodKeys keys = QuestSystem::period_keys(clock, c.offset);
        EXPECT_EQ(keys.day, c.day) << c.day;
        EXPECT_EQ(keys.week, c.week) << c.day;
    }
}

TEST(PeriodKeys, FollowTheLocalDateNotUniversalTime) {
    // 23:30 UTC on a Sunday is already Monday 01:30 two hours east, and still Sunday to the west.
    const int late = 23 * 3600 + 30 * 60;
    EXPECT_EQ(QuestSystem::period_keys(clock_at(2026, 10, 11, 7200, late)).day, "2026-10-12");
    EXPECT_EQ(QuestSystem::period_keys(clock_at(2026, 10, 11, 7200, late)).week, "2026-10-12");
    EXPECT_EQ(QuestSystem::period_keys(clock_at(2026, 10, 11, -3600, late)).day, "2026-10-11");
}

TEST(PeriodKeys, DaysToMonday) {
    struct Case {
        int day;
        int offset;
        int expected;
    };
    // 2026-10-05 is a Monday.
    const Case cases[] = {{11, 0, 1}, {5, 0, 7}, {6, 0, 6}, {7, 0, 5},
                          {10, 0, 2}, {7, 4, 1}, {7, 5, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(QuestSystem::days_to_monday(clock_at(2026, 10, c.day), c.offset), c.expected)
            << c.day << " +" << c.offset;
    }
}

TEST(PeriodKeys, SecondsToMidnightOnOrdinaryAndClockChangeDays) {
    ManualClock plain = clock_at(2026, 10, 7, 3600, 23 * 3600 - 1);  // 23:59:59 local
    EXPECT_EQ(QuestSystem::seconds_to_midnight(plain), 1);
    plain.advance(1);  // local midnight itself: a whole day waits
    EXPECT_EQ(QuestSystem::seconds_to_midnight(plain), 86400);

    // Zurich time: the spring day has 23 hours and the autumn day 25, so from local midnight
    // the next one is that far away, not 86400 seconds.
    struct Case {
        int month;
        int day;
        int64_t from_midnight;
    };
    for (const Case c : {Case{3, 28, 82800}, Case{10, 31, 90000}, Case{7, 1, 86400}}) {
        ManualClock zurich;
        zurich.set_offset_rule(zurich_offset_seconds);
        LocalDateTime midnight;
        midnight.date = {2027, c.month, c.day};
        zurich.set_unix_time(static_cast<double>(zurich.unix_of_local(midnight)));
        EXPECT_EQ(QuestSystem::seconds_to_midnight(zurich), c.from_midnight) << c.month;
        // Noon local of the spring day: 11 hours are left, whatever the clock did at night.
        zurich.advance(c.month == 3 ? 11 * 3600 : 12 * 3600);
        EXPECT_EQ(QuestSystem::seconds_to_midnight(zurich),
                  c.from_midnight - (c.month == 3 ? 11 : 12) * 3600)
            << c.month;
    }
}

TEST(QuestSystem, ProgressStopsAtTheGoalAndAtTheClaim) {
    QuestSystem q(QUESTS);
    EXPECT_TRUE(q.refresh("2026-10-07", "2026-10-05"));
    EXPECT_FALSE(q.refresh("2026-10-07", "2026-10-05"));
    q.track("summon", 10);
    const Record& daily = q.find("d_sum");
    EXPECT_EQ(q.get_progress(daily), 5);
    EXPECT_EQ(q.get_progress(q.find("w_sum")), 10);
    EXPECT_TRUE(q.can_claim(daily));
    EXPECT_EQ(q.claim("d_sum"), (Record{{"gems", 10}}));
    EXPECT_TRUE(q.claim("d_sum").empty());  // once
    q.track("summon", 10);
    EXPECT_EQ(q.get_progress(daily), 5);
    EXPECT_EQ(q.get_progress(q.find("w_sum")), 20);
    EXPECT_TRUE(q.claim("nope").empty());
    EXPECT_TRUE(q.claim("d_win").empty());  // not complete
    EXPECT_TRUE(q.find("nope").empty());
}

TEST(QuestSystem, NewDayClearsDailiesNewWeekClearsWeeklies) {
    QuestSystem q(QUESTS);
    q.refresh("2026-10-07", "2026-10-05");
    q.track("summon", 10);
    q.claim("d_sum");
    q.claim_login();
    EXPECT_TRUE(q.refresh("2026-10-08", "2026-10-05"));
    EXPECT_EQ(q.get_progress(q.find("d_sum")), 0);
    EXPECT_FALSE(q.is_claimed(q.find("d_sum")));
    EXPECT_EQ(q.get_progress(q.find("w_sum")), 10);
    EXPECT_EQ(q.login_claimed(), 1);  // the calendar is not a period
    EXPECT_TRUE(q.refresh("2026-10-12", "2026-10-12"));
    EXPECT_EQ(q.get_progress(q.find("w_sum")), 0);
    // A device set back to an earlier day is a new key like any other.
    q.track("summon", 3);
    EXPECT_TRUE(q.refresh("2026-10-01", "2026-10-12"));
    EXPECT_EQ(q.get_progress(q.find("d_sum")), 0);
    EXPECT_TRUE(q.can_claim_login());
}

TEST(QuestSystem, DailyQuestsCountsCompletedDailiesAndReportsDailyAll) {
    QuestSystem q(QUESTS);
    q.refresh("2026-10-07", "2026-10-05");
    const Record& all = q.find("d_all");
    q.track("summon", 5);
    EXPECT_EQ(q.get_progress(all), 1);
    q.track("battle_win", 1);
    q.track("level_up", 3);
    EXPECT_EQ(q.get_progress(all), 2);  // three complete, capped at its goal
    // Claimable before the quests it counts; claiming it advances the weekly "daily_all".
    EXPECT_EQ(q.claimable_count(), 1 + 3);  // calendar, d_sum, d_all, shared
    EXPECT_EQ(q.claim("d_all"), (Record{{"gems", 30}}));
    EXPECT_EQ(q.get_progress(q.find("w_days")), 1);
    // "daily_all" is never a quest reported by actions of the quest itself.
    q.track("daily_quests", 5);
    EXPECT_EQ(q.get_progress(q.find("w_days")), 1);
    // An id in both lists is the daily one.
    EXPECT_EQ(get_int(q.find("shared"), "goal"), 1);
    EXPECT_EQ(q.claim("shared"), (Record{{"potions", 1}}));
}

TEST(QuestSystem, LoginCalendarOneGiftPerDayKey) {
    QuestSystem q(QUESTS);
    q.refresh("2026-10-07", "2026-10-05");
    EXPECT_EQ(q.claim_login(), (Record{{"gems", 100}}));
    EXPECT_TRUE(q.claim_login().empty());
    EXPECT_FALSE(q.can_claim_login());
    EXPECT_EQ(q.claimable_count(), 0);
    q.refresh("2026-10-14", "2026-10-12");  // a week later: the next gift, none skipped
    EXPECT_EQ(q.claim_login(), (Record{{"gold", 5000}}));
    q.refresh("2026-10-15", "2026-10-12");
    EXPECT_EQ(q.claim_login(), (Record{{"tickets", 1}}));
    EXPECT_TRUE(q.login_done());
    q.refresh("2026-10-16", "2026-10-12");
    EXPECT_FALSE(q.can_claim_login());
    EXPECT_TRUE(q.claim_login().empty());
    EXPECT_EQ(q.login_last_day(), "2026-10-15");

    QuestSystem none(parse_json(R"({"daily": [], "weekly": []})"));
    none.refresh("2026-10-07", "2026-10-05");
    EXPECT_TRUE(none.login_done());
    EXPECT_TRUE(none.claim_login().empty());
}

TEST(QuestSystem, SavedStateRoundTripsAndBrokenRecordsReadAsDefaults) {
    QuestSystem q(QUESTS);
    q.refresh("2026-10-07", "2026-10-05");
    q.track("summon", 7);
    q.claim("d_sum");
    q.claim_login();
    const Record saved = q.to_dict();
    EXPECT_EQ(saved, parse_json(R"({"day_key": "2026-10-07", "week_key": "2026-10-05",
        "progress": {"d_sum": 5, "w_sum": 7}, "claimed": {"d_sum": true},
        "login_claimed": 1, "login_last_day": "2026-10-07"})"));
    QuestSystem loaded(QUESTS);
    loaded.from_dict(saved);
    EXPECT_EQ(loaded.to_dict(), saved);
    EXPECT_FALSE(loaded.refresh("2026-10-07", "2026-10-05"));

    QuestSystem broken(QUESTS);
    broken.from_dict(parse_json(R"({"progress": {"d_win": 1.9, "w_sum": "12", "gone": 4},
        "claimed": ["d_win"], "login_claimed": -4, "day_key": 7})"));
    const Record d = broken.to_dict();
    EXPECT_EQ(d["progress"], parse_json(R"({"d_win": 1, "w_sum": 0, "gone": 4})"));
    EXPECT_EQ(d["claimed"], Record::object());
    EXPECT_EQ(d["login_claimed"], 0);
    EXPECT_EQ(d["day_key"], "");
    // The unknown id is kept for the save and never shown.
    broken.refresh("2026-10-08", "2026-10-05");
    EXPECT_EQ(broken.claimable_count(), 1);  // only the calendar
    for (const Record& junk : {Record(), Record::array(), Record("x")}) {
        QuestSystem fresh(QUESTS);
        fresh.from_dict(junk);
        EXPECT_EQ(fresh.to_dict(), QuestSystem(QUESTS).to_dict());
    }
}

}  // namespace
}  // namespace ardanel
