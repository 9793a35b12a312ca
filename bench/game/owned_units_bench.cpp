// The owned heroes as battle units, for a full collection with 300 items and 300 runes in the
// bags, most of them worn and socketed: the team screen and the auto team build this list.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/rng.h"
#include "game/player_rules.h"
#include "game/player_state.h"
#include "rules/combat_config.h"
#include "rules/gear_config.h"

namespace ardanel {
namespace {

// Every hero owned; 300 items dealt round the heroes (at most one per slot each, the rest in the
// bag) and 300 runes socketed where a socket is free.
void _fill(PlayerState& s) {
    SeededRng rng(11);
    for (const Record& hero : s.heroes) {
        const std::string id = get_string(hero, "id");
        s.collection[id] = 1;
        s.levels[id] = 30;
    }
    const std::vector<std::string> slots = GearConfig::slot_ids();
    const std::vector<std::string> types = GearConfig::rune_types();
    for (int k = 0; k < 300; ++k) {
        const std::string slot = slots[static_cast<size_t>(k) % slots.size()];
        const Record item = PlayerRules::new_item(s, slot, 3 + k % 3);
        const std::string hero =
            get_string(s.heroes[static_cast<size_t>(k / 3) % s.heroes.size()], "id");
        PlayerRules::equip_item(s, get_string(item, "uid"), hero);
    }
    size_t next_item = 0;
    for (int k = 0; k < 300; ++k) {
        const Record rune = PlayerRules::new_rune(s, types[static_cast<size_t>(k) % types.size()],
                                                  3 + rng.randi_range(0, 2));
        for (; next_item < s.items.size(); ++next_item) {
            const Record& item = s.items[next_item];
            const Record& sockets = item["runes"];
            const auto free = std::find(sockets.begin(), sockets.end(), Record(""));
            if (free == sockets.end()) continue;
            PlayerRules::socket_rune(s, get_string(rune, "uid"), get_string(item, "uid"),
                                     free - sockets.begin());
            break;
        }
    }
}

void BM_OwnedUnits(benchmark::State& state) {
    PlayerState s(Catalogue::packaged());
    _fill(s);
    for (auto _ : state) {
        Record units = s.owned_units();
        benchmark::DoNotOptimize(units);
    }
    state.counters["heroes"] = static_cast<double>(s.heroes.size());
}
BENCHMARK(BM_OwnedUnits)->Unit(benchmark::kMillisecond);

// The same list built the plain way: one shared rune map as a record, each hero's gear found by
// a walk of the whole bag, then sorted.
void BM_OwnedUnitsPlain(benchmark::State& state) {
    PlayerState s(Catalogue::packaged());
    _fill(s);
    for (auto _ : state) {
        const Record map = s.runes_by_uid();
        Record units = Record::array();
        for (const Record& hero : s.heroes) {
            const std::string id = get_string(hero, "id");
            if (s.owns(id)) units.push_back(s.hero_unit(id, &map));
        }
        std::stable_sort(units.begin(), units.end(), [](const Record& a, const Record& b) {
            return CombatConfig::power(CombatConfig::stats_from(a["stats"])) >
                   CombatConfig::power(CombatConfig::stats_from(b["stats"]));
        });
        benchmark::DoNotOptimize(units);
    }
}
BENCHMARK(BM_OwnedUnitsPlain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
