// The chat drawn with 150 messages, and the wardrobe's grid of its largest slot rebuilt, each
// shown and laid out, painting aside (goal: under 16 ms each); the chat once more with the part
// in view painted. Milliseconds.
#include <benchmark/benchmark.h>

#include "dialogs/chat_panel.h"
#include "dialogs/dialog_bench.h"
#include "dialogs/wardrobe_dialog.h"
#include "rules/cosmetic_config.h"

namespace ardanel {
namespace {

Record _chat_messages() {
    Record messages = Record::array();
    for (int id = 1; id <= 150; ++id) {
        messages.push_back(Record{{"id", id}, {"user", "Joueur " + std::to_string(id % 7)},
                                  {"user_id", id % 7 + 1}, {"camp", id % 2 ? "Lumière" : "Ombre"},
                                  {"tag", "ARD"}, {"t", 1'767'000'000 + id * 30},
                                  {"text", "Qui vient au raid ce soir ? Il reste deux places."}});
    }
    return messages;
}

void BM_Chat150Messages(benchmark::State& state) {
    const Record messages = _chat_messages();
    bench_dialog<ChatPanel>(state, [&messages](ChatPanel& d, PlayerData&) {
        d.take(QStringLiteral("world"), messages);  // kept once, drawn again at each round
        d.render();
    });
}
BENCHMARK(BM_Chat150Messages)->Unit(benchmark::kMillisecond);

// The same, with the list laid out, scrolled to its bottom and the part in view painted.
void BM_Chat150MessagesPainted(benchmark::State& state) {
    const Record messages = _chat_messages();
    bench_dialog<ChatPanel>(state, [&messages](ChatPanel& d, PlayerData&) {
        d.take(QStringLiteral("world"), messages);
        d.render();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QWidget* list = d.list();
        benchmark::DoNotOptimize(list->grab(list->visibleRegion().boundingRect()));
    });
}
BENCHMARK(BM_Chat150MessagesPainted)->Unit(benchmark::kMillisecond);

void BM_WardrobeLargestSlot(benchmark::State& state) {
    std::string largest;
    size_t most = 0;
    for (const std::string& slot : CosmeticConfig::slot_keys()) {
        if (CosmeticConfig::items(slot).size() > most) {
            most = CosmeticConfig::items(slot).size();
            largest = slot;
        }
    }
    bench_dialog<WardrobeDialog>(state, [&largest](WardrobeDialog& d, PlayerData&) { d.select(largest); });
}
BENCHMARK(BM_WardrobeLargestSlot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
