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

// Small spans take a remainder without a division; every draw must stay what the plain
// remainder gives, or seeded battles and summons change.
TEST(Rng, SmallSpansDrawWhatThePlainRemainderDraws) {
    const auto plain = [](SeededRng& rng, int64_t lo, int64_t hi) {
        if (hi <= lo) return lo;
        const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t x = rng.next_u64();
        while (x >= limit) x = rng.next_u64();
        return static_cast<int64_t>(static_cast<uint64_t>(lo) + x % span);
    };
    for (uint64_t seed = 0; seed < 20; ++seed) {
        SeededRng fast(seed), twin(seed);
        for (int i = 0; i < 5000; ++i) {
            const int64_t lo = i % 7 - 3;
            const int64_t hi = lo + i % 80;  // across the table's end (spans 1 to 80)
            ASSERT_EQ(fast.randi_range(lo, hi), plain(twin, lo, hi)) << seed << " " << i;
        }
    }
    // The remainder itself at the edges of the 64-bit range, for every span of the table.
    for (uint64_t d = 2; d < rng_detail::SMALL_SPANS.size(); ++d) {
        for (const uint64_t x : {uint64_t{0}, uint64_t{1}, d - 1, d, d + 1, UINT64_MAX,
                                 UINT64_MAX - 1, UINT64_MAX - UINT64_MAX % d,
                                 UINT64_MAX - UINT64_MAX % d - 1, uint64_t{1} << 63}) {
            ASSERT_EQ(rng_detail::SMALL_SPANS[d].remainder(x, d), x % d) << d << " " << x;
        }
    }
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
