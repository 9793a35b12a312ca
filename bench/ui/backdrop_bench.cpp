// One draw of the animated backdrop at 1280 × 720 (goal: at most 3 ms), with the packaged forest
// picture (a painted stand-in when the build has none) and without it; the clock moves between
// draws so that the fog, the marks and the motes are drawn anew each time.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "core/packaged_files.h"
#include "engine/frame_clock.h"
#include "ui/ardanel_bg.h"

namespace ardanel {
namespace {

std::string _forest_png() {
    QImage img(1536, 1024, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 1024);
    sky.setColorAt(0, QColor(70, 110, 90));
    sky.setColorAt(1, QColor(20, 40, 30));
    p.fillRect(img.rect(), sky);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor(30 + i % 40, 80 + i % 60, 40));
        p.drawEllipse(QPointF((i * 97) % 1536, 500 + (i * 53) % 500), 80, 200);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes.toStdString();
}

void _draws(benchmark::State& state, bool picture) {
    const std::string forest =
        picture ? PackagedFiles::read(ArdanelBg::PICTURE).value_or(_forest_png()) : std::string();
    PackagedFiles::set_override([&](std::string_view path) -> std::optional<std::string> {
        if (path != ArdanelBg::PICTURE) return std::nullopt;
        if (picture) return forest;
        return std::string();  // an unreadable picture: the flat look
    });
    FrameClock::instance().set_manual(true);
    QWidget window;
    window.resize(1280, 720);
    auto* bg = new ArdanelBg(&window);
    bg->resize(window.size());
    window.show();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&frame);
        bg->render(warm, frame.size());  // the still layer is made once per size
    }
    for (auto _ : state) {
        FrameClock::instance().step(1.0 / 30.0);
        QPainter p(&frame);
        bg->render(p, frame.size());
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    FrameClock::instance().set_manual(false);
    PackagedFiles::clear_override();
}

void BM_BackdropDraw(benchmark::State& state) {
    _draws(state, true);
}
void BM_BackdropDrawWithoutPicture(benchmark::State& state) {
    _draws(state, false);
}
BENCHMARK(BM_BackdropDraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_BackdropDrawWithoutPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace ardanel
