// The summoning reveal's drawing: one frame of the portal at 1280 × 720 with its 60 motes, rings
// and glow (goal: under 4 ms), one frame of each signature emblem (under 2 ms), and ten result
// cards laid out and drawn with their bursts (under 16 ms). Read the CPU column: Qt's raster
// engine hands the blending of long span runs to its thread pool, so the wall time of a frame
// on a busy machine includes waits for the pool's threads.
#include <benchmark/benchmark.h>

#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "core/record.h"
#include "engine/frame_clock.h"
#include "screens/card_burst.h"
#include "screens/gacha_screen.h"
#include "screens/summon_portal.h"
#include "screens/summon_signature.h"
#include "state/player_data.h"

namespace ardanel {
namespace {

// held: the drawing holds still (its pictures are blitted); else a frame of the charge, where
// glow, rings and core grow every frame and are painted shape by shape.
void PortalFrame(benchmark::State& state, bool held) {
    PortalArt art;
    art.charge = 0.7;
    art.burst = 0.5;
    art.halo = 1.0;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        if (!held) art.charge = 0.2 + 0.6 * double(i++ % 90) / 90.0;
        art.advance(1.0 / 60.0, true, true);
        frame.fill(Qt::black);
        QPainter p(&frame);
        art.paint(p, frame.size(), QColor(0xa8, 0x74, 0xff), true, true);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK_CAPTURE(PortalFrame, held, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PortalFrame, charging, false)->Unit(benchmark::kMillisecond);

void SignatureFrame(benchmark::State& state, const char* id) {
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    double t = 0.0;
    SignatureLayers layers;  // what the emblem keeps from frame to frame
    for (auto _ : state) {
        t += 1.0 / 30.0;
        frame.fill(Qt::black);
        QPainter p(&frame);
        paint_signature(p, signature_shapes(QString::fromUtf8(id), frame.size(), t, true, true, true),
                        1.0, &layers);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK_CAPTURE(SignatureFrame, aurelion, "aurelion")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SignatureFrame, nyx, "nyx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SignatureFrame, valkor, "valkor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SignatureFrame, sylene, "sylene")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SignatureFrame, vesper, "vesper")->Unit(benchmark::kMillisecond);

void TenCardsWithBursts(benchmark::State& state) {
    FrameClock::instance().set_manual(true);
    const Record heroes = parse_json(R"({
        "brann":{"name":"Brann","element":"Terre","role":"Tank","camp":"Lumière"},
        "garrok":{"name":"Garrok","element":"Feu","role":"Attaquant","camp":"Ombre"},
        "nyx":{"name":"Nyx","element":"Ombre","role":"Contrôle","camp":"Ombre"}})");
    const Record results = parse_json(R"([
        {"id":"brann","rarity":3,"new":true},{"id":"brann","rarity":3,"dupe":1},
        {"id":"garrok","rarity":4,"new":true},{"id":"brann","rarity":3,"shards":1},
        {"id":"nyx","rarity":5,"new":true,"lost_5050":true},{"id":"brann","rarity":3},
        {"id":"brann","rarity":3},{"id":"garrok","rarity":4,"dupe":2},
        {"id":"brann","rarity":3},{"id":"brann","rarity":3}])");
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QWidget host;
        host.resize(1280, 720);
        auto* grid_host = new QWidget(&host);
        auto* grid = new QGridLayout(grid_host);
        auto* bursts = new BurstLayer(&host);
        bursts->setGeometry(host.rect());
        int i = 0;
        for (const Record& r : results) {
            QWidget* card = result_card(r, heroes);
            card->setGraphicsEffect(new PopEffect(card));
            grid->addWidget(card, i / 5, i % 5);
            const int rarity = shown_rarity(get_value(r, "rarity"));
            if (rarity >= 4) bursts->add(card, QColor(0xf2, 0xc4, 0x5f), rarity == 5 ? 40 : 18);
            ++i;
        }
        grid_host->setGeometry(0, 0, 700, 420);
        grid->activate();
        host.show();
        FrameClock::instance().step(0.2);
        host.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(TenCardsWithBursts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel

