/*
 * Seeds the generators and replays scripted draws, each scripted call taking the next value and
 * recording the answer it gave.
 */
#include "rng.h"

#include <random>

namespace ardanel {

namespace {

uint64_t _splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

SeededRng::SeededRng(uint64_t s) { seed(s); }

void SeededRng::seed(uint64_t s) {
    // _splitmix64 advances s by reference, so the four words come from four different states. Its
    // mixing is one-to-one, so at most one word can be 0 and xoshiro never starts in the all-zero
    // state it could not leave.
    for (auto& word : _s) word = _splitmix64(s);
}

uint64_t random_seed() {
    static std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

Rng& global_rng() {
    static SeededRng rng(random_seed());
    return rng;
}

double ScriptedRng::_next(double fallback) {
    if (_script.empty()) return fallback;
    const double v = _script.front();
    _script.pop_front();
    return v;
}

double ScriptedRng::randf() {
    const double v = _next(0.0);
    _draws.push_back({'f', 0, 0, v});
    return v;
}

int64_t ScriptedRng::randi_range(int64_t lo, int64_t hi) {
    // The scripted value is cut to an integer first: 2.9 answers 2 if lo and hi allow it.
    auto v = static_cast<int64_t>(_next(static_cast<double>(lo)));
    if (hi < lo) hi = lo;
    v = v < lo ? lo : (v > hi ? hi : v);
    _draws.push_back({'i', lo, hi, static_cast<double>(v)});
    return v;
}

uint32_t ScriptedRng::randi() {
    const double raw = _next(0.0);
    const auto v = raw < 0 ? 0u : static_cast<uint32_t>(raw);
    _draws.push_back({'u', 0, 0, static_cast<double>(v)});
    return v;
}

}  // namespace ardanel
