// A typical story fight: the four starter heroes against a four-enemy stage of the first two
// chapters, run as the offline fight runs it, with a fresh seed per battle. Arguments: the stage
// and the heroes' level; 12 at level 20 is a close guaranteed fight (about 18 rounds), 8 at
// level 30 a team well ahead (about 8 rounds).

#include <benchmark/benchmark.h>

#include "core/packaged_files.h"
#include "rules/awakening_config.h"
#include "rules/battle_sim.h"
#include "rules/stage_data.h"

namespace ardanel {
namespace {

// Each benchmark but BM_BattleToRoundLimit takes its two sides from a StageFight that fight()
// keeps for the whole process, so loading the catalogue and building units stays out of the timed
// loops. One group then runs a whole battle per iteration, alone or followed by a conversion to a
// record or text. The other group fights one battle with seed 7 before the loop and times only the
// conversion of its result, in one direction. Rows with the same arguments can therefore be
// compared with each other.
struct StageFight {
    Record team = Record::array();
    Record enemies;
    StageFight(int stage, int level) {
        const StageData stages;
        const Record catalogue = PackagedFiles::data("heroes");
        const Record& heroes = get_array(catalogue, "heroes");
        // The ids drive the outer loop, so the team stands in this order whatever the order of the
        // catalogue. An id the catalogue lacks adds nobody and raises no error here: the fight
        // would simply run with a smaller team.
        for (const char* id : {"brann", "pip", "elwin", "ilo"}) {
            for (const Record& h : heroes) {
                if (get_string(h, "id") == id) {
                    team.push_back(
                        StageData::hero_unit(h, 0, level, "Lumière", empty_stat_bonus()));
                }
            }
        }
        enemies = stages.enemy_units(stage);
    }
};

// Only the first argument is read, and every stage but 8 gives the close fight; the level comes
// from the statics, not from the second argument. A new pair such as {10, 25} needs its own static
// and case here, or it would run stage 12 at level 20 under the wrong label. Both fights are built
// at the first call, which must stay ahead of the timed loop.
const StageFight& fight(const benchmark::State& state) {
    static const StageFight close(12, 20);
    static const StageFight ahead(8, 30);
    return state.range(0) == 8 ? ahead : close;
}

void BM_StageBattleTyped(benchmark::State& state) {
    const StageFight& f = fight(state);
    // The seed starts at 1 again whenever the library calls this function, so two runs with the
    // same iteration count fight the same battles.
    uint64_t seed = 1;
    double events = 0, rounds = 0;
    for (auto _ : state) {
        BattleSim sim(f.team, f.enemies, seed++);
        BattleResult result = sim.run();
        events += static_cast<double>(result.events.size());
        rounds += result.rounds;
        benchmark::DoNotOptimize(result);
    }
    // One item is one battle, so the items per second in the report are battles per second.
    state.SetItemsProcessed(state.iterations());
    // The sums become means per battle: three battles of 17, 18 and 19 rounds give 54 / 3 = 18.
    const auto n = static_cast<double>(state.iterations());
    state.counters["events"] = events / n;
    state.counters["rounds"] = rounds / n;
}
BENCHMARK(BM_StageBattleTyped)->Args({12, 20})->Args({8, 30});

void BM_StageBattleWithRecord(benchmark::State& state) {
    const StageFight& f = fight(state);
    // The same seeds in the same order as in BM_StageBattleTyped, so the difference between the
    // two rows is mainly the cost of to_record().
    uint64_t seed = 1;
    for (auto _ : state) {
        BattleSim sim(f.team, f.enemies, seed++);
        Record rec = sim.run().to_record();
        benchmark::DoNotOptimize(rec);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StageBattleWithRecord)->Args({12, 20})->Args({8, 30});

void BM_ResultToRecord(benchmark::State& state) {
    const StageFight& f = fight(state);
    // The fixed seed gives the same events on every run, so the time changes with the conversion
    // and not with the luck of the fight.
    const BattleResult result = BattleSim(f.team, f.enemies, 7).run();
    for (auto _ : state) {
        Record rec = result.to_record();
        benchmark::DoNotOptimize(rec);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultToRecord)->Args({12, 20})->Args({8, 30});

void BM_ResultFromRecord(benchmark::State& state) {
    const StageFight& f = fight(state);
    // Fighting and writing the record happen once, ahead of the loop; from_record() then reads
    // this same constant record each time.
    const Record rec = BattleSim(f.team, f.enemies, 7).run().to_record();
    for (auto _ : state) {
        BattleResult back = BattleResult::from_record(rec);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultFromRecord)->Args({12, 20})->Args({8, 30});

// A 4-against-4 fight that neither side can win: it runs to the 25-round limit.
void BM_BattleToRoundLimit(benchmark::State& state) {
    // Health dwarfs attack: four units each dealing a bare 60 for 25 rounds reach 4 × 60 × 25 =
    // 6000, against 400000 hp on a single target. Raising atk or lowering hp much could let a
    // battle end early, which the rounds counter would show.
    const auto unit = [](const char* role, const char* element, const char* id) {
        return Record{{"id", id},
                      {"name", id},
                      {"role", role},
                      {"element", element},
                      {"rarity", 3},
                      {"level", 1},
                      {"stats", {{"hp", 400000}, {"atk", 60}, {"def", 40}, {"spd", 100}}}};
    };
    // The same record serves as both sides, and all units share one element and one set of stats,
    // so neither side starts stronger.
    Record team = Record::array();
    for (const char* role : {"Tank", "Attaquant", "Soutien", "Contrôle"}) {
        team.push_back(unit(role, "Eau", "garde"));
    }
    uint64_t seed = 1;
    double events = 0, rounds = 0;
    for (auto _ : state) {
        BattleResult result = BattleSim(team, team, seed++, 0, false).run();
        events += static_cast<double>(result.events.size());
        rounds += result.rounds;
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
    const auto n = static_cast<double>(state.iterations());
    state.counters["events"] = events / n;
    state.counters["rounds"] = rounds / n;
}
// Registered without arguments, so the body must not call fight(), which reads range(0).
BENCHMARK(BM_BattleToRoundLimit);

// The record as the wire carries it, written straight as text: with the battle it comes from,
// against the battle alone above.
void BM_StageBattleWithText(benchmark::State& state) {
    const StageFight& f = fight(state);
    uint64_t seed = 1;
    for (auto _ : state) {
        BattleSim sim(f.team, f.enemies, seed++);
        std::string text = sim.run().to_text();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StageBattleWithText)->Args({12, 20})->Args({8, 30});

void BM_ResultToText(benchmark::State& state) {
    const StageFight& f = fight(state);
    const BattleResult result = BattleSim(f.team, f.enemies, 7).run();
    for (auto _ : state) {
        std::string text = result.to_text();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
    // The text is written once more after the loop, outside the timing, to get its size. Neither
    // counter is divided by the iterations, as both describe the one fixed result.
    state.counters["bytes"] = static_cast<double>(result.to_text().size());
    state.counters["events"] = static_cast<double>(result.events.size());
}
BENCHMARK(BM_ResultToText)->Args({12, 20})->Args({8, 30});

// A server's battle answer read back: parsed and read as a tree, or read straight as text.
void BM_ResultFromTextThroughTree(benchmark::State& state) {
    const StageFight& f = fight(state);
    const std::string text = BattleSim(f.team, f.enemies, 7).run().to_text();
    for (auto _ : state) {
        // Parsing is inside the loop, so the time covers both building the tree and reading the
        // result from it.
        BattleResult back = BattleResult::from_record(parse_json(text));
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations());
}
// Only the close fight is registered; compare it with the {12, 20} row of BM_ResultFromText, which
// reads text from the same battle.
BENCHMARK(BM_ResultFromTextThroughTree)->Args({12, 20});

void BM_ResultFromText(benchmark::State& state) {
    const StageFight& f = fight(state);
    const std::string text = BattleSim(f.team, f.enemies, 7).run().to_text();
    for (auto _ : state) {
        BattleResult back = BattleResult::from_text(text);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ResultFromText)->Args({12, 20})->Args({8, 30});

}  // namespace
}  // namespace ardanel
