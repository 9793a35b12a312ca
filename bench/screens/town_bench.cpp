// The home town offscreen at 1280 × 720: one frame with 40 walkers, the ambient effects at
// night (smoke, fireflies, lanterns) and the town details, stepped and the plan's area drawn as
// a frame repaints it (goal: under 4 ms);
// and the layout of a resize with every building and walker placed again (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "core/rng.h"
#include "engine/frame_clock.h"
#include "net/api.h"
#include "net/user_folder.h"
#include "screens/home_screen.h"
#include "screens/town_fx.h"
#include "screens/town_walker.h"
#include "state/player_data.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

struct TownBench {
    QTemporaryDir dir;
    std::unique_ptr<Api> api;
    std::unique_ptr<PlayerData> player;
    SeededRng rng{40};
    QWidget window;
    TownScreen* town = nullptr;

    explicit TownBench(int members = 35) {
        UserFolder::set_override(dir.path().toStdString());
        api = std::make_unique<Api>();
        player = std::make_unique<PlayerData>(*api);
        player->tickets = 3;
        FrameClock::instance().set_manual(true);
        theme_root(&window);
        window.resize(1280, 720);
        auto* lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        town = new TownScreen(*player, &window, &rng);
        lay->addWidget(town);
        window.show();
        QCoreApplication::processEvents();
        // The player, four townsfolk and 35 members: 40 walkers.
        std::vector<WalkerInfo> list;
        for (const auto& [key, w] : town->walkers()) list.push_back(w->info);
        for (int i = 0; i < members; ++i) {
            WalkerInfo m;
            m.key = QStringLiteral("u:%1").arg(100 + i);
            m.username = QStringLiteral("membre%1").arg(i);
            m.user_id = 100 + i;
            list.push_back(m);
        }
        town->sync_walkers(list);
        town->fx()->night = 1.0;
        for (int i = 0; i < 240; ++i) FrameClock::instance().step(1.0 / 60.0);
        QCoreApplication::processEvents();
    }
    ~TownBench() {
        delete town;
        player.reset();
        api.reset();
        UserFolder::set_override({});
        FrameClock::instance().set_manual(false);
    }
};

void BM_TownFrame40Walkers(benchmark::State& state) {
    TownBench b(int(state.range(0)) - 5);
    if (b.town->walkers().size() != size_t(state.range(0))) state.SkipWithError("walkers missing");
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    // What a frame repaints: the plan, where the effects, the details and the walkers move (the
    // header, the chest and the sides stand still).
    const QRegion dirty(b.town->fx()->area);
    for (auto _ : state) {
        FrameClock::instance().step(1.0 / 60.0);
        QPainter p(&frame);
        b.town->render(&p, dirty.boundingRect().topLeft(), dirty);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_TownFrame40Walkers)->Arg(40)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_TownLayout(benchmark::State& state) {
    TownBench b;
    int i = 0;
    for (auto _ : state) {
        // A resize of a shown screen lays the town out at once.
        b.town->resize(i++ % 2 ? QSize(1280, 720) : QSize(1300, 740));
    }
}
BENCHMARK(BM_TownLayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
