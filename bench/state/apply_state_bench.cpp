// Applying a large server state as an answer brings it: the whole collection levelled and
// awakened, with 0, 300 or 3 000 items and as many runes. Each answer arrives freshly parsed and
// has its numbers normalised in place, as `remote` and `login` do it; two answers take turns,
// differing in the gems and one item, so every application changes something. The parse and the
// drop of each answer are outside the timing (but for the whole road at the end). Reported as
// states per second.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/packaged_files.h"
#include "player_fixture.h"

namespace ardanel {
namespace {

Record _large_state(int gear, int turn) {
    Record s = Record::object();
    s["username"] = "Lina";
    s["gems"] = 12000 + turn;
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
    for (int i = 0; i < gear; ++i) {
        const std::string uid = std::to_string(i);
        items.push_back(Record{{"uid", "i" + uid},
                               {"slot", "arme"},
                               {"rarity", 4},
                               {"level", i == gear / 2 ? 12 + turn : 12},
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

// Fresh answers, parsed and normalised ahead a batch at a time with the timing paused; the
// answers given back are dropped at the next batch, paused too.
class Answers {
  public:
    explicit Answers(int gear) {
        for (int turn = 0; turn < 2; ++turn) {
            _texts.push_back(dump_json(Record{{"state", _large_state(gear, turn)}}));
        }
    }
    Record next(benchmark::State& state, bool normalise = true) {
        if (_ready.empty()) {
            state.PauseTiming();
            _dropped.clear();
            for (int i = 0; i < 64; ++i) {
                _ready.push_back(parse_json(_texts[_turn++ % 2]));
                if (normalise) normalize_numbers(_ready.back());
            }
            state.ResumeTiming();
        }
        Record answer = std::move(_ready.back());
        _ready.pop_back();
        return answer;
    }
    void drop(Record&& answer) { _dropped.push_back(std::move(answer)); }

  private:
    std::vector<std::string> _texts;
    std::vector<Record> _ready, _dropped;
    size_t _turn = 0;
};

// The road of `remote`: the answer is kept for the caller, so its state is read.
void BM_ApplyState(benchmark::State& state) {
    BenchPlayer f;
    Answers answers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Record answer = answers.next(state);
        f.player->apply_state(get_value(answer, "state"));
        benchmark::DoNotOptimize(f.player->items.size());
        answers.drop(std::move(answer));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyState)->Arg(0)->Arg(300)->Arg(3000);

// The road of `login`: the answer is dropped, so its state is taken apart.
void BM_ApplyStateTaken(benchmark::State& state) {
    BenchPlayer f;
    Answers answers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Record answer = answers.next(state);
        f.player->apply_state(std::move(answer["state"]));
        benchmark::DoNotOptimize(f.player->items.size());
        answers.drop(std::move(answer));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyStateTaken)->Arg(0)->Arg(300)->Arg(3000);

// The whole road of a `remote` answer once parsed: normalised in place, applied, dropped.
void BM_AnswerNormalisedAppliedDropped(benchmark::State& state) {
    BenchPlayer f;
    Answers answers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Record answer = answers.next(state, false);
        normalize_numbers(answer);
        f.player->apply_state(get_value(answer, "state"));
        benchmark::DoNotOptimize(f.player->items.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnswerNormalisedAppliedDropped)->Arg(300);

}  // namespace
}  // namespace ardanel
