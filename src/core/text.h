#pragma once
// Text helpers: UTF-8 counted and cut by code point, rounding, and number texts made by hand
// (never through the locale).

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace ardanel {

// Code points in a UTF-8 text (a broken byte counts as one).
size_t utf8_length(std::string_view text);
// The first `count` code points.
std::string utf8_left(std::string_view text, size_t count);
// Whether an art id (which may come from outside) may become part of a file path: 1 or more of
// [a-z0-9_].
bool safe_art_id(std::string_view id);
// Leading and trailing ASCII white space removed.
std::string trim(std::string_view text);

// Natural order ignoring ASCII case: runs of digits compare by their value ("a9" < "a10"),
// other bytes by their lower-case value. Negative, 0 or positive like strcmp.
int natural_compare(std::string_view a, std::string_view b);

// Round half away from zero, to an integer (0 for NaN; clamped to the int64 range). Inline and
// without the library's round: the battle rounds every hit.
inline int64_t round_half_away(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9223372036854775807.0) return INT64_MAX;
    if (x <= -9223372036854775808.0) return INT64_MIN;
    // The integer part is exact here, and so is what is left of x past it.
    auto whole = static_cast<int64_t>(x);
    const double rest = x - static_cast<double>(whole);
    if (rest >= 0.5) ++whole;
    if (rest <= -0.5) --whole;
    return whole;
}

// "12 345" and "-1 000": groups of three digits with a plain space.
std::string group_digits(int64_t n);
// A real with at most `decimals` decimals, trailing zeros dropped: 2 -> "2", 1.5 -> "1.5";
// the decimal mark is given ('.' by default, ',' for French percentages).
std::string format_decimal(double x, int decimals = 2, char mark = '.');

}  // namespace ardanel
