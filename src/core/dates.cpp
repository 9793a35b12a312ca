/*
 * Turns civil dates into day numbers and back with integer arithmetic alone, then derives
 * weekdays, text keys and the Zurich offset from the day number. Days before 1970 are negative, so
 * splits into eras, weeks and days go through floor_div and pos_mod, because plain C++ division
 * rounds toward zero. Nothing here keeps changing state, so calls need no order.
 */
#include "dates.h"

#include <cstdio>

namespace ardanel {

int64_t floor_div(int64_t a, int64_t b) {
    if (b == 0) return 0;
    int64_t q = a / b;
    // C++ truncates toward zero, so an inexact quotient with mixed signs is one too high: -1 / 7
    // gives 0 and becomes -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t pos_mod(int64_t a, int64_t b) {
    if (b == 0) return 0;
    if (b < 0) b = -b;
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

// Howard Hinnant's days_from_civil and civil_from_days.
int64_t days_from_civil(int year, int month, int day) {
    // The year is counted from March, so a leap day falls at its end and shifts no later month.
    // 2026-10-07 gives mp 7, doy 220, yoe 26 and doe 9716 in era 5, hence day 20733.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = floor_div(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t days_from_civil(const CivilDate& d) { return days_from_civil(d.year, d.month, d.day); }

CivilDate civil_from_days(int64_t z) {
    z += 719468;
    const int64_t era = floor_div(z, 146097);
    const int64_t doe = z - era * 146097;
    // Removing the leap days first makes each year 365 long; day 0 has doe 135080 and gives yoe
    // 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int iso_weekday(int64_t days) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(pos_mod(days + 3, 7)) + 1;
}

int iso_weekday(const CivilDate& d) { return iso_weekday(days_from_civil(d)); }

int64_t monday_of(int64_t days) { return days - (iso_weekday(days) - 1); }

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

std::string date_key(const CivilDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string date_key(int64_t days) { return date_key(civil_from_days(days)); }

std::optional<int64_t> parse_date_key(std::string_view key) {
    if (key.size() != 10 || key[4] != '-' || key[7] != '-') return std::nullopt;
    auto digits = [&](size_t from, size_t count, int& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (key[i] < '0' || key[i] > '9') return false;
            out = out * 10 + (key[i] - '0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0;
    if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d)) return std::nullopt;
    // The day is held against the real month length, so 2025-02-29 is refused while 2024-02-29
    // passes.
    if (m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return std::nullopt;
    return days_from_civil(y, m, d);
}

namespace {

// 01:00 UTC on the last Sunday of that month, as a Unix time.
int64_t _last_sunday_0100_utc(int year, int month) {
    const int64_t last = days_from_civil(year, month, days_in_month(year, month));
    // A Sunday's 7 becomes 0 and stays put; 31 October 2026 is a Saturday, so 6 days come off and
    // the 25th remains.
    const int64_t sunday = last - pos_mod(iso_weekday(last), 7);
    return sunday * 86400 + 3600;
}

}  // namespace

int zurich_offset_seconds(int64_t unix_seconds) {
    const int year = civil_from_days(floor_div(unix_seconds, 86400)).year;
    const bool summer = unix_seconds >= _last_sunday_0100_utc(year, 3) &&
                        unix_seconds < _last_sunday_0100_utc(year, 10);
    return summer ? 7200 : 3600;
}

}  // namespace ardanel
