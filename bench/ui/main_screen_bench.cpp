// The main screen: an offline start up to the first painted frame (goal: under 300 ms), and one
// rebuild of the whole interface with its paint (goal: under 150 ms). Milliseconds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "engine/audio.h"
#include "net/api.h"
#include "net/user_folder.h"
#include "state/player_data.h"
#include "ui/main_screen.h"

namespace ardanel {
namespace {

void _paint(QWidget& w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage frame(w.size(), QImage::Format_ARGB32_Premultiplied);
    w.render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
}

// A returning player: a camp, the welcome scene and the tutorials seen.
void _veteran(PlayerData& p) {
    p.camp = "Ombre";
    p.story_seen = Record::array({"bienvenue"});
    for (const ScreenEntry& e : MainScreen::SCREENS) p.story_seen.push_back(std::string("tuto_") + e.key);
}

// The run's pieces for one start: the link, a returning player, the window, first frame drawn.
struct Start {
    Api api;
    PlayerData player{api};
    std::unique_ptr<ShellWindow> window;
    explicit Start(Audio& audio) {
        _veteran(player);
        window = std::make_unique<ShellWindow>(player, audio);
        window->resize(1280, 720);
        window->show();
        _paint(*window);
    }
};

void BM_OfflineStartToFirstFrame(benchmark::State& state) {
    Audio audio({}, nullptr);
    for (auto _ : state) {
        QTemporaryDir dir;
        UserFolder::set_override(dir.path().toStdString());
        {
            Start start(audio);
            state.PauseTiming();
        }
        QCoreApplication::processEvents();
        UserFolder::set_override({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OfflineStartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state) {
    QTemporaryDir dir;
    UserFolder::set_override(dir.path().toStdString());
    Audio audio({}, nullptr);
    {
        Start start(audio);
        ShellWindow& window = *start.window;
        for (auto _ : state) {
            const int builds = window.builds();
            Q_EMIT window.main_screen()->rebuild_requested();
            while (window.builds() == builds) QCoreApplication::processEvents();
            _paint(window);
        }
    }
    UserFolder::set_override({});
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
