// One offline save of a large state: the whole collection levelled and awakened, a full gear
// bag, a long story list. Reported in milliseconds per save; the second figure leaves out the
// disk (the record and its text only).

#include <benchmark/benchmark.h>

#include "core/packaged_files.h"
#include "player_fixture.h"

namespace ardanel {
namespace {

// Writes straight into the public fields of the player, so nothing here goes through game rules or
// a save. Each packaged hero gets an entry in all four maps, and the size of the save therefore
// follows the hero catalogue.
void _fill(PlayerData& p) {
    p.gems = 45'000;
    p.gold = 12'345'678;
    const Record file = PackagedFiles::data("heroes");
    for (const Record& hero : get_array(file, "heroes")) {
        const std::string id = get_string(hero, "id");
        p.collection[id] = 9;
        p.levels[id] = 80;
        p.awakening[id] = 5;
        p.dupes[id] = 1;
    }
    // Both lists are replaced, not extended, so the bag holds exactly 300 items and 300 runes
    // whatever the new player started with. Item i7 carries rune r7 and rune r7 names item i7: the
    // two sides must stay in step.
    p.items = Record::array();
    p.runes = Record::array();
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        p.items.push_back(Record{{"uid", "i" + n},
                                 {"slot", i % 2 ? "arme" : "armure"},
                                 {"rarity", 5},
                                 {"level", 15},
                                 {"runes", {"r" + n, "", ""}},
                                 {"hero", i < 40 ? "brann" : ""},
                                 {"locked", i % 5 == 0}});
        p.runes.push_back(Record{{"uid", "r" + n},
                                 {"type", "force"},
                                 {"rarity", 5},
                                 {"item", "i" + n},
                                 {"locked", false}});
    }
    // The uids above use the numbers 0 to 299, so 601 is past each of them.
    p.next_uid = 601;
    for (int i = 0; i < 200; ++i) p.story_seen.push_back("scene_" + std::to_string(i));
    for (int i = 0; i < 100; ++i) p.stage_challenges[std::to_string(i)] = {"no_loss", "fast"};
}

// The base constructor has already made the player when _fill runs on it.
class Fixture : public BenchPlayer {
  public:
    Fixture() { _fill(*player); }
};

void BM_SaveGame(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // A different gem count each time, so no two iterations save the same state.
        ++f.player->gems;
        f.player->save_game();
    }
    // Measured once, after the timed loop. The text keeps its length while the gems, which start
    // at 45 000, stay at five digits.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(dump_json(f.player->save_record()).size()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_SaveRecordAndText(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        ++f.player->gems;
        benchmark::DoNotOptimize(dump_json(f.player->save_record()).size());
    }
}
BENCHMARK(BM_SaveRecordAndText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
