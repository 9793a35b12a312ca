/*
 * Date arithmetic is checked on plain day numbers first, then the Zurich offset on UTC seconds,
 * then a hand-driven clock that takes that offset as its rule. Day 0 is 1970-01-01, so a day
 * number times 86400 gives UTC midnight in seconds, and the later tests lean on that conversion.
 * The clock test is one sequence: a step starts from the time the step before it left.
 */
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/dates.h"

namespace ardanel {
namespace {

// The quotient rounds down and the remainder stays at or above zero. For -8 and 7, C++ division
// gives -1 and -1, while -2 and 6 are wanted here, since -2 * 7 + 6 = -8. A zero divisor answers 0
// twice.
TEST(Dates, FloorArithmetic) {
    struct Case { int64_t a, b, div, mod; };
    const Case cases[] = {{7, 7, 1, 0}, {-1, 7, -1, 6}, {-7, 7, -1, 0}, {-8, 7, -2, 6},
                          {13, 7, 1, 6}, {0, 7, 0, 0}, {5, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(floor_div(c.a, c.b), c.div) << c.a << "/" << c.b;
        EXPECT_EQ(pos_mod(c.a, c.b), c.mod) << c.a << "%" << c.b;
    }
}

TEST(Dates, CivilDaysWeekdaysAndKeys) {
    EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
    EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
    EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
    // A stride of 997 days moves the weekday by three each time and samples years from about -220
    // to 4160, so days before 1970 are covered too.
    for (int64_t d = -800000; d < 800000; d += 997) {
        EXPECT_EQ(days_from_civil(civil_from_days(d)), d);
    }
    EXPECT_EQ(iso_weekday(CivilDate{2026, 10, 7}), 3);   // a Wednesday
    EXPECT_EQ(iso_weekday(CivilDate{2026, 10, 11}), 7);  // a Sunday
    EXPECT_EQ(date_key(monday_of(days_from_civil(2026, 10, 7))), "2026-10-05");
    // Years are padded to four digits, which keeps the text order of keys equal to their date
    // order.
    EXPECT_EQ(date_key(CivilDate{987, 3, 4}), "0987-03-04");
    EXPECT_EQ(parse_date_key("2024-02-29"), days_from_civil(2024, 2, 29));
    for (const char* bad : {"2023-02-29", "2026-13-01", "2026-1-01", "abcd-ef-gh", ""}) {
        EXPECT_FALSE(parse_date_key(bad).has_value()) << bad;
    }
}

TEST(Dates, ZurichOffsetSwitchesAtOneUtc) {
    const int64_t march = days_from_civil(2026, 3, 29) * 86400;  // last Sunday of March
    // 3599 is the last second of winter time, and 3600 (01:00 UTC) is already summer.
    EXPECT_EQ(zurich_offset_seconds(march + 3599), 3600);
    EXPECT_EQ(zurich_offset_seconds(march + 3600), 7200);
    const int64_t october = days_from_civil(2026, 10, 25) * 86400;
    EXPECT_EQ(zurich_offset_seconds(october + 3599), 7200);
    EXPECT_EQ(zurich_offset_seconds(october + 3600), 3600);
    EXPECT_EQ(zurich_offset_seconds(days_from_civil(2027, 1, 15) * 86400), 3600);
}

TEST(Clock, ManualClockWithAClockChange) {
    ManualClock clock(1000.0);
    clock.advance(2.5);
    EXPECT_EQ(clock.monotonic_msec(), 2500);
    clock.advance(-100);  // the wall clock goes back, the monotonic clock does not
    EXPECT_EQ(clock.monotonic_msec(), 2500);
    EXPECT_DOUBLE_EQ(clock.unix_time(), 902.5);

    clock.set_offset_rule(zurich_offset_seconds);
    const int64_t march = days_from_civil(2026, 3, 29) * 86400;
    clock.set_unix_time(static_cast<double>(march));
    // UTC midnight plus the winter offset of 3600 seconds reads 01:00 locally.
    EXPECT_EQ(clock.local_now().hour, 1);
    // Local midnight of the next day, across the spring change: a 23-hour day.
    const int64_t midnight = clock.unix_of_local({{2026, 3, 30}, 0, 0, 0});
    const int64_t previous = clock.unix_of_local({{2026, 3, 29}, 0, 0, 0});
    // The 29th starts at 23:00 UTC under the winter offset and the 30th at 22:00 UTC under the
    // summer one, so each midnight needs the offset of its own moment.
    EXPECT_EQ(midnight - previous, 23 * 3600);
    // 02:30 does not exist that night: the moment of the jump answers.
    EXPECT_EQ(clock.unix_of_local({{2026, 3, 29}, 2, 30, 0}), march + 3600);
}

}  // namespace
}  // namespace ardanel
