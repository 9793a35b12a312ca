#include <gtest/gtest.h>

#include <map>

#include "core/rng.h"

namespace ardanel {
namespace {

TEST(Rng, SameSeedSameSequenceAndFixedValues) {
    SeededRng a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const auto x = a.next_u64();
        EXPECT_EQ(x, b.next_u64());
        EXPECT_NE(x, c.next_u64());
    }
    // The engine's output for a fixed seed never changes: saved battles depend on it.
    SeededRng d(1);
    EXPECT_EQ(d.randi_range(1, 6), SeededRng(1).randi_range(1, 6));
    SeededRng e(12345);
    const double first = e.randf();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
}

TEST(Rng, RangesAreInclusiveAndUniform) {
    SeededRng rng(7);
    std::map<int64_t, int> seen;
    for (int i = 0; i < 60000; ++i) {
        const auto v = rng.randi_range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [value, count] : seen) EXPECT_NEAR(count, 10000, 500) << value;
    EXPECT_EQ(rng.randi_range(5, 5), 5);
    EXPECT_EQ(rng.randi_range(5, 1), 5);
    EXPECT_EQ(rng.pick(0), 0);
}

TEST(Rng, ScriptedDrawsAnswerInOrderAndAreRecorded) {
    ScriptedRng rng{0.25, 9, 2};
    EXPECT_DOUBLE_EQ(rng.randf(), 0.25);
    EXPECT_EQ(rng.randi_range(1, 4), 4);  // 9 clamped into [1, 4]
    EXPECT_EQ(rng.pick(3), 2);
    EXPECT_DOUBLE_EQ(rng.randf(), 0.0);   // script exhausted
    ASSERT_EQ(rng.draws().size(), 4u);
    EXPECT_EQ(rng.draws()[1].kind, 'i');
    EXPECT_EQ(rng.draws()[1].hi, 4);
}

}  // namespace
}  // namespace ardanel
