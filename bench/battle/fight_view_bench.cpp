// One replay frame of the battle field, four against four with every effect on (shield rings,
// floating texts, bolts, sparkles, skill flashes, the banner, motes) at 1280 x 720: the clock's
// step and the paint (goal: under 4 ms a frame). Uses the generated packaged art.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "battle/fight_view.h"
#include "core/rng.h"
#include "engine/frame_clock.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

Record bench_unit(const char* id, const char* role, const char* element, bool boss = false) {
    Record u = Record::object();
    u["id"] = id;
    u["name"] = id;
    u["role"] = role;
    u["element"] = element;
    u["awakening"] = 6;
    Record s = Record::object();
    s["hp"] = 1000;
    u["stats"] = s;
    if (boss) u["boss"] = true;
    return u;
}

void BM_ReplayFrameFourAgainstFour(benchmark::State& state) {
    FrameClock::instance().set_manual(true);
    SeededRng rng(1);
    FightView view(rng);
    view.resize(1280, 720);
    view.show();
    Record units = Record::array();
    units.push_back(bench_unit("aurelion", "Attaquant", "Lumière"));
    units.push_back(bench_unit("valkor", "Tank", "Terre"));
    units.push_back(bench_unit("nyx", "Contrôle", "Ombre"));
    units.push_back(bench_unit("sylene", "Soutien", "Eau"));
    units.push_back(bench_unit("golem", "Tank", "Terre"));
    units.push_back(bench_unit("loup", "Attaquant", "Feu"));
    units.push_back(bench_unit("spectre", "Contrôle", "Ombre"));
    units.push_back(bench_unit("harpie", "Soutien", "Vent", true));
    view.arena().set_environment(QStringLiteral("forest"));
    view.build(units, 4, 1.0);
    UnitSnapshot s{};
    s.hp = 700;
    s.max_hp = 1000;
    s.shield = 200;
    s.energy = 100;
    s.stun = 1;
    for (int i = 0; i < 8; ++i) view.apply_state(i, s);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        // Every effect kept alive: started again as the old ones end.
        if (n++ % 20 == 0) {
            for (int i = 0; i < 8; ++i) {
                view.float_text(i, QStringLiteral("1 234"), Qt::white, i % 2 == 0);
                view.bolt(view.center(i), view.center(7 - i), UIKit::COL_ENERGY, true, 0.4);
                view.sparkles(view.center(i), UIKit::COL_GOOD, 1.0);
                // Every shape of flash, and the ring of heroes without one.
                static const char* const SHAPES[] = {"aurelion", "nyx",   "valkor", "sylene",
                                                     "vesper",   "golem", "nyx",    "sylene"};
                view.skill_flash(QString::fromLatin1(SHAPES[i]), view.center(i), UIKit::COL_ENERGY,
                                 0.45);
            }
            view.play_attack(0, view.center(5), true);
            view.play_cast(2, UIKit::COL_ENERGY);
            view.banner(QStringLiteral("Tour 3"), 1.0);
        }
        view.advance(1.0 / 60.0);
        QPainter p(&frame);
        // 0 the whole frame (the goal), then its parts: backdrop, fighters, their texts, flashes.
        const int part = static_cast<int>(state.range(0));
        if (part == 0) view.paint_field(p);
        if (part == 1) view.arena().paint(p, QRectF(0, 0, 1280, 720));
        if (part == 2)
            for (auto* a : view.drawing_order()) a->paint_body(p);
        if (part == 3)
            for (auto* a : view.drawing_order()) a->paint_floats(p);
        if (part == 4)
            for (const auto& e : view.skill_effects()) e.paint(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    static const char* const PARTS[] = {"whole frame", "backdrop", "fighters", "texts",
                                        "skill flashes"};
    state.SetLabel(PARTS[state.range(0)]);
    FrameClock::instance().set_manual(false);
}
BENCHMARK(BM_ReplayFrameFourAgainstFour)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
