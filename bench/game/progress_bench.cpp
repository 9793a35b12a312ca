// The progress queries the screens run at every redraw: the achievement rows over a player with
// a 200-pull history and a full collection, and the quest periods on a day that has not changed.
#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "core/rng.h"
#include "game/player_rules.h"
#include "game/player_state.h"

namespace ardanel {
namespace {

void BM_AchievementStatus(benchmark::State& state) {
    PlayerState s(Catalogue::packaged(), std::make_unique<SeededRng>(5));
    SeededRng rng(7);
    ActionContext ctx{app_clock(), rng};
    s.gems = 1'000'000;
    for (int k = 0; k < 20; ++k) PlayerRules::summon(s, ctx, 10, "featured");
    for (const Record& hero : s.heroes) s.collection[get_string(hero, "id")] = 1;
    s.stages_cleared = 25;
    s.tower["best"] = 12;
    for (auto _ : state) {
        Record rows = PlayerRules::achievement_status(s);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["pulls"] = static_cast<double>(s.gacha->total_pulls());
}
BENCHMARK(BM_AchievementStatus)->Unit(benchmark::kMicrosecond);

void BM_RefreshQuestsSameDay(benchmark::State& state) {
    PlayerState s(Catalogue::packaged());
    SeededRng rng(7);
    ActionContext ctx{app_clock(), rng};
    PlayerRules::refresh_quests(s, ctx);
    for (auto _ : state) {
        bool changed = PlayerRules::refresh_quests(s, ctx);
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_RefreshQuestsSameDay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ardanel
