#pragma once
// Random numbers of the rules: a seeded generator with our own range reduction, so a seed gives
// the same sequence with any standard library, and a scripted stand-in for tests.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ardanel {

class Rng {
public:
    virtual ~Rng() = default;
    // A uniform real in [0, 1).
    virtual double randf() = 0;
    // A uniform integer in [lo, hi] (lo when hi < lo).
    virtual int64_t randi_range(int64_t lo, int64_t hi) = 0;
    // A uniform non-negative 32-bit integer.
    virtual uint32_t randi() = 0;
    // A uniform position in a list of n entries (0 when n <= 0).
    int64_t pick(int64_t n) { return n <= 0 ? 0 : randi_range(0, n - 1); }
};

namespace rng_detail {
__extension__ using U128 = unsigned __int128;
// For a span d: the rejection limit, and ceil(2^128 / d), with which x % d is two
// multiplications (exact for every 64-bit x: Lemire, Kaser and Kurz, "Faster remainder by
// direct computation", 2019).
struct SmallSpan {
    U128 inverse = 0;
    uint64_t limit = 0;
    uint64_t remainder(uint64_t x, uint64_t d) const {
        const U128 low = inverse * x;
        const U128 bottom = (static_cast<U128>(static_cast<uint64_t>(low)) * d) >> 64;
        return static_cast<uint64_t>((bottom + (low >> 64) * d) >> 64);
    }
};
inline constexpr std::array<SmallSpan, 64> SMALL_SPANS = [] {
    std::array<SmallSpan, 64> t{};
    for (uint64_t d = 2; d < t.size(); ++d) t[d] = {~U128{0} / d + 1, UINT64_MAX - UINT64_MAX % d};
    return t;
}();
}  // namespace rng_detail

// xoshiro256** seeded through splitmix64. The draws are inline: a battle that owns one calls
// them directly, without the interface.
class SeededRng final : public Rng {
public:
    explicit SeededRng(uint64_t seed = 0);
    void seed(uint64_t seed);
    uint64_t next_u64() {
        const uint64_t result = _rotl(_s[1] * 5, 7) * 9;
        const uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = _rotl(_s[3], 45);
        return result;
    }
    // The top 53 bits as a fraction of 2^53.
    double randf() override { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }
    int64_t randi_range(int64_t lo, int64_t hi) override {
        if (hi <= lo) return lo;
        const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
        // Rejection keeps every value equally likely: draws at or past the last whole multiple
        // of span are drawn again.
        if (span != 0 && span < rng_detail::SMALL_SPANS.size()) {
            // The small spans of the rules (targets, picks), inline and without a division: the
            // same rejections and the same remainder, from a table.
            const rng_detail::SmallSpan& s = rng_detail::SMALL_SPANS[span];
            uint64_t x = next_u64();
            while (x >= s.limit) [[unlikely]] x = next_u64();
            return static_cast<int64_t>(static_cast<uint64_t>(lo) + s.remainder(x, span));
        }
        return _randi_wide(lo, span);
    }
    uint32_t randi() override { return static_cast<uint32_t>(next_u64() >> 32); }

private:
    static uint64_t _rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    // randi_range past the small spans; a span of 0 is the full 64-bit range.
    [[gnu::noinline]] int64_t _randi_wide(int64_t lo, uint64_t span) {
        if (span == 0) return static_cast<int64_t>(next_u64());
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t x = next_u64();
        while (x >= limit) x = next_u64();
        return static_cast<int64_t>(static_cast<uint64_t>(lo) + x % span);
    }
    uint64_t _s[4]{};
};

// A seed from the process-wide source (std::random_device), for fresh fights and summon machines.
uint64_t random_seed();
// The process-wide generator for offline loot and other non-battle draws.
Rng& global_rng();

// Answers draws from a script, in order, and records every draw it was asked for. When the script
// runs out it answers 0.0 / lo / 0. An integer answer outside [lo, hi] is clamped into it.
class ScriptedRng final : public Rng {
public:
    struct Draw {
        char kind;  // 'f' real, 'i' range, 'u' raw integer
        int64_t lo = 0, hi = 0;
        double value = 0.0;
    };
    ScriptedRng() = default;
    ScriptedRng(std::initializer_list<double> values) : _script(values) {}
    void push(double value) { _script.push_back(value); }
    double randf() override;
    int64_t randi_range(int64_t lo, int64_t hi) override;
    uint32_t randi() override;
    const std::vector<Draw>& draws() const { return _draws; }
    size_t remaining() const { return _script.size(); }

private:
    double _next(double fallback);
    std::deque<double> _script;
    std::vector<Draw> _draws;
};

}  // namespace ardanel
