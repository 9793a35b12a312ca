// Ten-pulls of the summon machine over the packaged hero catalogue, with the history full as it
// is after a long-played account, and the load of such a summon record.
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

// Loading a summon record with a full history, as every server state brings it.
void BM_FromDictFullHistory(benchmark::State& state) {
    const Record heroes = get_array(PackagedFiles::data("heroes"), "heroes");
    GachaSystem gacha(heroes, "aurelion", 7);
    for (const auto& r : gacha.pull_many(200)) {
        r->set_new(false);
        r->set_shards(0);
        r->set_gold(0);
    }
    const Record saved = parse_json(dump_json(gacha.to_dict()));
    for (auto _ : state) {
        gacha.from_dict(saved);
        benchmark::DoNotOptimize(gacha.history().size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FromDictFullHistory);

}  // namespace
}  // namespace ardanel
