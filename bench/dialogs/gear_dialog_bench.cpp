// The gear dialog's render of a full inventory tab (300 items) and of the runes tab (300 runes),
// laid out: the frame of the render itself (goal: under 16 ms each), then, for the record, the
// whole list with the batches of rows the next frames add. Milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include "dialogs/gear_dialog.h"
#include "net/api.h"
#include "net/user_folder.h"
#include "rules/gear_config.h"
#include "state/player_data.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

// 300 items of every slot and rarity, a third worn, some locked, with runes in their sockets;
// 300 runes of every type, a fifth socketed.
void _fill(PlayerData& p) {
    const std::vector<std::string> slots = GearConfig::slot_ids();
    const std::vector<std::string> types = GearConfig::rune_types();
    const char* heroes[] = {"brann", "pip", "elwin", "ilo"};
    p.items = Record::array();
    p.runes = Record::array();
    for (int i = 0; i < 300; ++i) {
        const int rarity = 3 + i % 3;
        Record sockets = Record::array();
        for (int s = 0; s < GearConfig::sockets(rarity); ++s)
            sockets.push_back(s == 0 && i % 5 == 0 ? "r" + std::to_string(i) : "");
        p.items.push_back(Record{{"uid", "i" + std::to_string(i)},
                                 {"slot", slots[static_cast<size_t>(i) % slots.size()]},
                                 {"rarity", rarity},
                                 {"level", i % 16},
                                 {"runes", sockets},
                                 {"hero", i % 3 == 0 ? heroes[i % 4] : ""},
                                 {"locked", i % 7 == 0}});
        p.runes.push_back(Record{{"uid", "r" + std::to_string(i)},
                                 {"type", types[static_cast<size_t>(i) % types.size()]},
                                 {"rarity", rarity},
                                 {"item", i % 5 == 0 ? "i" + std::to_string(i) : ""},
                                 {"locked", i % 11 == 0}});
    }
    p.gold = 123456;
}

void _render(benchmark::State& state, const QString& tab, bool whole) {
    QTemporaryDir dir;
    UserFolder::set_override(dir.path().toStdString());
    {
        Api api;
        PlayerData player(api);
        _fill(player);
        QWidget window;
        theme_root(&window);
        window.resize(1100, 800);
        auto* dialog = new GearDialog(player, &window);
        window.show();
        QCoreApplication::processEvents();
        QElapsedTimer frame;
        double slowest = 0;  // the longest of the frames that add rows, in ms
        int64_t frames = 0;
        for (auto _ : state) {
            dialog->open_inventory(tab);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            while (whole && dialog->building()) {
                frame.start();
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                slowest = std::max(slowest, frame.nsecsElapsed() / 1e6);
                ++frames;
            }
        }
        if (whole) {
            state.counters["slowest_batch_ms"] = slowest;
            state.counters["batch_frames"] =
                benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
        }
    }
    UserFolder::set_override({});
}

void BM_InventoryItems300(benchmark::State& state) { _render(state, QStringLiteral("items"), false); }
BENCHMARK(BM_InventoryItems300)->Unit(benchmark::kMillisecond);

void BM_InventoryRunes300(benchmark::State& state) { _render(state, QStringLiteral("runes"), false); }
BENCHMARK(BM_InventoryRunes300)->Unit(benchmark::kMillisecond);

void BM_InventoryItems300AllRows(benchmark::State& state) {
    _render(state, QStringLiteral("items"), true);
}
BENCHMARK(BM_InventoryItems300AllRows)->Unit(benchmark::kMillisecond);

void BM_InventoryRunes300AllRows(benchmark::State& state) {
    _render(state, QStringLiteral("runes"), true);
}
BENCHMARK(BM_InventoryRunes300AllRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
