// The story tab rebuilt after a `changed` (chapter map with its ten buttons, the stage's detail
// panel, the selectors and lines above) and the screen painted at 1280 x 720, offline over the
// packaged campaign mid-chapter (goal: under 10 ms). Uses the generated map pictures.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include "battle/combat_screen.h"
#include "engine/frame_clock.h"
#include "state/player_fixture.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

void BM_StoryTabChangedAndPaint(benchmark::State& state) {
    FrameClock::instance().set_manual(true);
    BenchPlayer offline;
    PlayerData& player = *offline.player;
    player.stages_cleared = 14;  // mid-chapter 2: cleared, next and locked stages
    const bool paint = state.range(0) != 0;
    {
        CombatScreen screen(player, 42);
        theme_root(&screen);
        screen.resize(1280, 720);
        screen.show();
        QCoreApplication::processEvents();
        QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state) {
            Q_EMIT player.changed();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (paint) {
                QPainter p(&frame);
                screen.render(&p);
            }
        }
    }
}
// 0: the rebuild alone; 1: the rebuild and the paint (the goal).
BENCHMARK(BM_StoryTabChangedAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
