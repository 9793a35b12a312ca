// The team screen's refresh with every hero owned (31), 300 items and 4 filled presets, grid
// rebuilt, offscreen at 1280×720 (goal: under 16 ms), and the collection's sort and filter over
// the 31 units (goal: under 50 µs).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "net/api.h"
#include "net/user_folder.h"
#include "rules/gear_config.h"
#include "screens/team_screen.h"
#include "screens/team_view.h"
#include "state/player_data.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

// Builds a deterministic, fully populated player state and times two paths over it: the widget
// refresh, and the plain list functions behind the collection. FilledPlayer owns the temporary
// folder, the Api and the PlayerData, and _fill writes the collection, items and presets straight
// into the player's fields. Each benchmark makes its own FilledPlayer before the timed loop, so
// the setup is not measured. The hero list must hold at least 31 entries, because the item loop
// indexes ids up to 30.
void _fill(PlayerData& p) {
    int n = 0;
    std::vector<std::string> ids;
    for (const Record& h : p.heroes) {
        const std::string id = get_string(h, "id");
        ids.push_back(id);
        p.collection[id] = 2;
        // Spreads the levels over 1 to 60 without random draws: n = 8 gives 1 + 56 = 57, and n = 9
        // wraps to 1 + 63 % 60 = 4.
        p.levels[id] = 1 + (n * 7) % 60;
        p.awakening[id] = n % 7;
        ++n;
    }
    const std::vector<std::string> slots = GearConfig::slot_ids();
    p.items = Record::array();
    for (int i = 0; i < 300; ++i) {
        const int rarity = 3 + i % 3;
        Record sockets = Record::array();
        for (int s = 0; s < GearConfig::sockets(rarity); ++s) sockets.push_back("");
        // The first 93 items are worn, three in a row per hero: i = 0 to 2 go to ids[0], i = 92 to
        // ids[30]. The other 207 have no wearer.
        p.items.push_back(Record{{"uid", "i" + std::to_string(i)},
                                 {"slot", slots[static_cast<size_t>(i) % slots.size()]},
                                 {"rarity", rarity},
                                 {"level", i % 16},
                                 {"runes", sockets},
                                 {"hero", i < 93 ? ids[static_cast<size_t>(i / 3)] : ""}});
    }
    p.team_presets = Record::array();
    p.team_preset_names = Record::array();
    p.team_preset_gear = Record::array();
    for (int k = 0; k < 4; ++k) {
        // Steps of four keep the teams disjoint: k = 0 takes heroes 0, 4, 8 and 12, k = 3 takes 3,
        // 7, 11 and 15.
        p.team_presets.push_back(Record::array({ids[k], ids[k + 4], ids[k + 8], ids[k + 12]}));
        p.team_preset_names.push_back("Équipe " + std::to_string(k + 1));
        p.team_preset_gear.push_back(Record{{ids[k], Record{{"arme", "i0"}}}});
    }
    p.gold = 123456;
}

// A filled player state in a user folder of its own, for one benchmark.
struct FilledPlayer {
    QTemporaryDir dir;
    std::unique_ptr<Api> api;
    std::unique_ptr<PlayerData> player;
    FilledPlayer() {
        // The override must be in place before Api and PlayerData are built, so that whatever they
        // read or write lands in the temporary folder.
        UserFolder::set_override(dir.path().toStdString());
        api = std::make_unique<Api>();
        player = std::make_unique<PlayerData>(*api);
        _fill(*player);
    }
    ~FilledPlayer() {
        // The player was built on a reference to the Api, so it goes first; both go while the
        // folder override still holds.
        player.reset();
        api.reset();
        UserFolder::set_override({});
    }
};

void BM_TeamRefresh31Heroes300Items(benchmark::State& state) {
    FilledPlayer filled;
    PlayerData& player = *filled.player;
    {
        QWidget window;
        theme_root(&window);
        window.resize(1280, 720);
        auto* lay = new QVBoxLayout(&window);
        auto* team = new TeamScreen(player, &window);
        lay->addWidget(team);
        window.show();
        // Handles the events of the first show before timing starts, so the loop measures
        // refreshes of a screen already up.
        QCoreApplication::processEvents();
        for (auto _ : state) {
            team->refresh();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Objects released with deleteLater() are destroyed only when this event is delivered.
            // Sending it here charges their destruction to the refresh that dropped them and keeps
            // them from piling up between iterations.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
BENCHMARK(BM_TeamRefresh31Heroes300Items)->Unit(benchmark::kMillisecond);

void BM_SortAndFilter31(benchmark::State& state) {
    FilledPlayer filled;
    const Record units = filled.player->owned_units();
    const UnitFilters filters = {{"element", ""}, {"role", ""}, {"rarity", ""}, {"camp", "Ombre"}};
    for (auto _ : state) {
        // The screen hands over a new list each time; its copy here is not what is measured.
        state.PauseTiming();
        Record given = units;
        state.ResumeTiming();
        Record shown = filter_units(sort_units(std::move(given), "rarity"), QStringLiteral("e"), filters);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_SortAndFilter31)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ardanel
