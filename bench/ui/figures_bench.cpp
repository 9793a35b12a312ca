// Character figures: eight rigged fighters at 200 px posed and painted into a 1280 x 720 frame
// (goal: 2.5 ms a frame), applying one pose (goal: 5 µs, no allocation), and eight painted
// figures at 256 px moving (goal: 1.5 ms a frame). Uses the generated packaged art.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"
#include "ui/painted_motion.h"

// Every allocation of the binary is counted, so that a benchmark can tell it made none.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ardanel {
namespace {

// Four heroes of each skeleton and the two creature bodies.
const char* const FIGHTERS[] = {"aurelion", "nyx",  "valkor", "sylene",
                                "brann",    "loup", "faucon", "vesper"};

// The frame's background alone, the share of the two frame benchmarks that is not the figures.
void BM_EmptyFrame(benchmark::State& state) {
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(QColor(25, 20, 49));
        QPainter p(&frame);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_EmptyFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_RiggedFightersFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<ArticulatedHero>> rigs;
    for (const char* id : FIGHTERS) {
        if (!ArticulatedHero::has_rig(id)) {
            state.SkipWithError("the packaged rigs are missing");
            return;
        }
        rigs.push_back(std::make_unique<ArticulatedHero>());
        rigs.back()->setup(id, 200);
        rigs.back()->facing_left = rigs.size() > 4;
        rigs.back()->set_pose(int(rigs.size()) % 9, rigs.size() % 3 == 0);
    }
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    double clock = 0.0;
    for (auto _ : state) {
        frame.fill(QColor(25, 20, 49));
        QPainter p(&frame);
        clock += 0.016;
        for (size_t i = 0; i < rigs.size(); ++i) {
            rigs[i]->drive(clock, 0.016);
            p.save();
            p.translate(40 + 150 * double(i), 200 + 120 * double(i % 2));
            rigs[i]->paint_figure(p);
            p.restore();
        }
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RiggedFightersFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_ApplyOnePose(benchmark::State& state) {
    ArticulatedHero rig;
    rig.setup(state.range(0) ? "valkor" : "aurelion", 200);
    rig.set_pose(2, true);
    double clock = 0.0;
    rig.drive(clock, 0.016);
    const long before = allocations.load();
    for (auto _ : state) {
        clock += 0.016;
        rig.apply_pose();
        rig.drive(clock, 0.0);
        benchmark::DoNotOptimize(rig.root());
    }
    const long made = allocations.load() - before;
    state.counters["allocations"] = double(made) / double(state.iterations());
    if (made > 0) state.SkipWithError("applying a pose allocated");
}
// Each iteration applies two poses; 0: classic humanoid, 1: anime humanoid.
BENCHMARK(BM_ApplyOnePose)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PaintedFiguresFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<PaintedMaterial>> figures;
    for (const char* id : {"brann", "pip", "elwin", "ilo", "loup", "golem", "spectre", "liche"}) {
        const QImage art = ChibiArt::texture(id);
        if (art.isNull()) {
            state.SkipWithError("the packaged paintings are missing");
            return;
        }
        figures.push_back(PaintedMotion::attach(art, id));
    }
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    double t = 0.0;
    for (auto _ : state) {
        frame.fill(QColor(25, 20, 49));
        QPainter p(&frame);
        t += 0.016;
        for (size_t i = 0; i < figures.size(); ++i) {
            PaintedMotion::pose(figures[i].get(), t + double(i), int(i + 2) % 9, i % 2 == 0, true,
                                i < 4 ? 1.0 : -1.0);
            PaintedMotion::paint(
                p, QRectF(20 + 150.0 * double(i), 200 + 100.0 * double(i % 2), 256, 256),
                *figures[i]);
        }
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintedFiguresFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
