#pragma once
// Civil dates without a time-zone database: day numbers, weekdays, "YYYY-MM-DD" keys, and the
// floor arithmetic that week and rotation counts need.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ardanel {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

// Division rounding toward minus infinity, and a modulo in [0, |b|). b must not be 0;
// both answer 0 for b == 0 rather than trap.
int64_t floor_div(int64_t a, int64_t b);
int64_t pos_mod(int64_t a, int64_t b);

// Days since 1970-01-01 (proleptic Gregorian), and back.
int64_t days_from_civil(int year, int month, int day);
int64_t days_from_civil(const CivilDate& d);
CivilDate civil_from_days(int64_t days);
// ISO weekday: 1 Monday .. 7 Sunday.
int iso_weekday(int64_t days);
int iso_weekday(const CivilDate& d);
// The Monday of the week holding that day.
int64_t monday_of(int64_t days);

bool is_leap_year(int year);
int days_in_month(int year, int month);

// "2026-10-07".
std::string date_key(const CivilDate& d);
std::string date_key(int64_t days);
// The day number of a "YYYY-MM-DD" key, nullopt when it is not a valid date.
std::optional<int64_t> parse_date_key(std::string_view key);

// Zurich time by its fixed rule: UTC+1, and UTC+2 from the last Sunday of March 01:00 UTC to the
// last Sunday of October 01:00 UTC. Answers the offset in seconds at a Unix time.
int zurich_offset_seconds(int64_t unix_seconds);

}  // namespace ardanel
