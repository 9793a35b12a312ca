// Applying a large server state: the whole collection levelled and awakened, 300 items and
// 300 runes. Reported as states per second.

#include <benchmark/benchmark.h>

#include "core/packaged_files.h"
#include "player_fixture.h"

namespace ardanel {
namespace {

Record _large_state() {
    Record s = Record::object();
    s["username"] = "Lina";
    s["gems"] = 12000;
    s["gold"] = 3'400'000;
    Record collection = Record::object(), levels = Record::object(), awakening = Record::object(),
           dupes = Record::object();
    const Record heroes = PackagedFiles::data("heroes");
    for (const Record& hero : get_array(heroes, "heroes")) {
        const std::string id = get_string(hero, "id");
        collection[id] = 7;
        levels[id] = 60;
        awakening[id] = 3;
        dupes[id] = 2;
    }
    s["collection"] = collection;
    s["levels"] = levels;
    s["awakening"] = awakening;
    s["dupes"] = dupes;
    s["team"] = Record::array({"brann", "pip", "elwin", "ilo"});
    Record items = Record::array(), runes = Record::array();
    for (int i = 0; i < 300; ++i) {
        const std::string uid = std::to_string(i);
        items.push_back(Record{{"uid", "i" + uid},
                               {"slot", "arme"},
                               {"rarity", 4},
                               {"level", 12},
                               {"runes", {"r" + uid, ""}},
                               {"hero", i < 24 ? "brann" : ""},
                               {"locked", i % 7 == 0}});
        runes.push_back(Record{{"uid", "r" + uid},
                               {"type", "force"},
                               {"rarity", 5},
                               {"item", "i" + uid},
                               {"locked", false}});
    }
    s["items"] = items;
    s["runes"] = runes;
    s["story"] = Record::array({"intro", "chap1", "chap2"});
    s["tower"] = Record{{"best", 40}, {"keys_day", "2026-12-30"}, {"keys_used", 2}};
    s["afk_view"] = Record{{"seconds", 3600}};
    return s;
}

using Fixture = BenchPlayer;

void BM_ApplyState(benchmark::State& state) {
    Fixture f;
    const Record s = _large_state();
    for (auto _ : state) {
        f.player->apply_state(s);
        benchmark::DoNotOptimize(f.player->items.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyState);

// What every answer costs besides the wire: its numbers normalised, then its state applied.
void BM_NormaliseAndApplyState(benchmark::State& state) {
    Fixture f;
    Record answer = Record{{"state", _large_state()}};
    answer = parse_json(dump_json(answer));  // a fresh parse, as an answer arrives
    for (auto _ : state) {
        const Record normal = normalized(answer);
        f.player->apply_state(normal["state"]);
        benchmark::DoNotOptimize(f.player->items.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NormaliseAndApplyState);

}  // namespace
}  // namespace ardanel
