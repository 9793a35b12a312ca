/*
 * Checks the two conversions from double to int64_t, toward zero and downward, including values
 * that no int64_t can hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "rules/data_cache.h"

namespace ardanel {
namespace {

TEST(WholeNumbers, TowardZeroAndDownWithNaNAndTheInt64Ends) {
    struct Case {
        double x;
        int64_t trunc, floor;
    };
    // 9223372036854774784 is the largest double below 2^63 and must survive exactly; 2^63 itself
    // is one past INT64_MAX and is clamped, since casting it would be undefined behaviour. NaN
    // fails every range comparison and reads as 0.
    const Case cases[] = {{2.9, 2, 2},
                          {-2.9, -2, -3},
                          {-0.5, 0, -1},
                          {4503599627370497.0, 4503599627370497, 4503599627370497},
                          {9223372036854774784.0, 9223372036854774784, 9223372036854774784},
                          {9223372036854775808.0, INT64_MAX, INT64_MAX},
                          {-9223372036854775808.0, INT64_MIN, INT64_MIN},
                          {-1e300, INT64_MIN, INT64_MIN},
                          {INFINITY, INT64_MAX, INT64_MAX},
                          {std::nan(""), 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(trunc_to_int(c.x), c.trunc) << c.x;
        EXPECT_EQ(floor_to_int(c.x), c.floor) << c.x;
    }
}

}  // namespace
}  // namespace ardanel
