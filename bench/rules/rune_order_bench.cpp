// Sorting a full bag of 300 runes of the packaged types, in each of the three rune orders, free
// runes first as the rune choice asks (goal: under 0.2 ms a sort), with the list sort and with
// the pairwise order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "rules/gear_config.h"
#include "rules/gear_order.h"

namespace ardanel {
namespace {

std::vector<Record> bag() {
    const std::vector<std::string> types = GearConfig::rune_types();
    std::vector<Record> out;
    for (int i = 0; i < 300; ++i) {
        out.push_back(Record{{"uid", "r" + std::to_string(i * 7919 % 300)},
                             {"type", types[static_cast<size_t>(i) % types.size()]},
                             {"rarity", 3 + i % 3},
                             {"item", i % 5 == 0 ? "i" + std::to_string(i) : ""}});
    }
    return out;
}

// The list sort the dialog uses: each rune's keys read once, then the sort.
void BM_SortRunes(benchmark::State& state) {
    const auto mode = static_cast<RuneSort>(state.range(0));
    const std::vector<Record> runes = bag();
    std::vector<const Record*> list(runes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < runes.size(); ++i) list[i] = &runes[i];
        sort_runes(list, mode, true);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_SortRunes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The pairwise order, reading the records at every comparison, for comparison.
void BM_SortRunesPairwise(benchmark::State& state) {
    const auto mode = static_cast<RuneSort>(state.range(0));
    const std::vector<Record> runes = bag();
    std::vector<const Record*> list;
    for (const Record& r : runes) list.push_back(&r);
    const auto less = rune_order(mode, true);
    for (auto _ : state) {
        // Sorted from the bag's own order each time, as a render does.
        for (size_t i = 0; i < runes.size(); ++i) list[i] = &runes[i];
        std::sort(list.begin(), list.end(),
                  [&less](const Record* a, const Record* b) { return less(*a, *b); });
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_SortRunesPairwise)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ardanel
