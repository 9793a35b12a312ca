/*
 * Checks the text helpers of core/text.h as plain functions: each test feeds literal inputs to one
 * group of them and compares the exact result. The tests share no state and can run in any order.
 * The rounding and comparison cases sit in tables, and a failing row prints its own input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"

namespace ardanel {
namespace {

TEST(Text, Utf8CountsAndCutsByCodePoint) {
    EXPECT_EQ(utf8_length("Lumière"), 7u);
    EXPECT_EQ(utf8_length("★★"), 2u);
    EXPECT_EQ(utf8_left("Élodie★x", 7), "Élodie★");
    EXPECT_EQ(utf8_left("abc", 10), "abc");
    EXPECT_EQ(utf8_length("\xff" "a"), 2u);  // a broken byte counts as one
    // The input is a three-byte sequence cut short, so its lead byte alone makes up the first
    // counted character.
    EXPECT_EQ(utf8_left("\xe2\x98", 1), "\xe2");
    EXPECT_EQ(trim("  a b \n"), "a b");
}

TEST(Text, RoundsHalfAwayFromZero) {
    struct Case { double x; int64_t want; };
    const Case cases[] = {{0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, -1}, {-2.5, -3}, {2.4999, 2}};
    for (const auto& c : cases) EXPECT_EQ(round_half_away(c.x), c.want) << c.x;
    // Just under a half, past the exact doubles' fractions, NaN and the int64 ends.
    const Case edges[] = {{0.49999999999999994, 0},
                          {-0.49999999999999994, 0},
                          {4503599627370497.0, 4503599627370497},
                          {-4503599627370497.0, -4503599627370497},
                          {1e300, INT64_MAX},
                          {-1e300, INT64_MIN},
                          {9223372036854774784.0, 9223372036854774784},
                          {std::nan(""), 0}};
    // In doubles 0.49999999999999994 + 0.5 rounds up to 1.0, so flooring x + 0.5 would answer 1
    // here instead of 0. Values beyond int64 clamp to its ends.
    for (const auto& c : edges) EXPECT_EQ(round_half_away(c.x), c.want) << c.x;
}

TEST(Text, NumberTextsAreMadeByHand) {
    EXPECT_EQ(group_digits(0), "0");
    EXPECT_EQ(group_digits(999), "999");
    EXPECT_EQ(group_digits(1000), "1 000");
    EXPECT_EQ(group_digits(-1234567), "-1 234 567");
    EXPECT_EQ(format_decimal(2.0), "2");
    EXPECT_EQ(format_decimal(1.5), "1.5");
    // 0.125 is exact in binary, so this is a true tie and goes away from zero.
    EXPECT_EQ(format_decimal(0.125, 2), "0.13");
    EXPECT_EQ(format_decimal(12.5, 1, ','), "12,5");
    // A value that rounds to zero loses its sign along with its decimals.
    EXPECT_EQ(format_decimal(-0.04, 1), "0");
}

TEST(Text, NaturalCompareReadsDigitRunsByValue) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"rune 9", "rune 10", -1},
        {"Rune 10", "rune 9", 1},
        {"ABC", "abc", 0},
        {"a007", "a7", 0},
        {"a7b", "a07c", -1},
        {"", "a", -1},
        {"a", "", 1},
        {"x2y10", "x2y9", 1},
        // A run longer than any integer still compares, by length and then digit by digit.
        {"n123456789012345678901234567890", "n123456789012345678901234567891", -1},
        {"n99999999999999999999999", "n100000000000000000000000", -1},
    };
    for (const auto& c : cases) {
        const int got = natural_compare(c.a, c.b);
        // Only the sign of the result counts, and each pair is also tried swapped to prove the
        // order antisymmetric.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " / " << c.b;
        const int back = natural_compare(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace ardanel
