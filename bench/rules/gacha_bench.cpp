// Ten-pulls of the summon machine over the packaged hero catalogue, with the history full as it
// is after a long-played account.
#include <benchmark/benchmark.h>

#include "core/packaged_files.h"
#include "rules/gacha_system.h"

namespace ardanel {
namespace {

void BM_PullManyTen(benchmark::State& state) {
    const Record heroes = get_array(PackagedFiles::data("heroes"), "heroes");
    GachaSystem gacha(heroes, "aurelion", 7);
    gacha.pull_many(200);
    int64_t pulls = 0;
    for (auto _ : state) {
        auto results = gacha.pull_many(10, pulls % 20 ? "featured" : "voile");
        benchmark::DoNotOptimize(results);
        pulls += static_cast<int64_t>(results.size());
    }
    if (pulls == 0) state.SkipWithError("the packaged catalogue allows no pull");
    state.counters["ten_pulls"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PullManyTen);

}  // namespace
}  // namespace ardanel
