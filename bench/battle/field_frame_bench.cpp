// One frame of the battle field at 1280 x 720, four against four with every effect on: the
// backdrop with its motes, eight fighters with shields, statuses, tints and floating texts, and
// skill flashes, clock step and paint together (goal for the whole replay frame: under 4 ms).
// The backdrop alone is measured too. Uses the generated packaged art.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/battle_actor.h"
#include "battle/battle_arena.h"
#include "battle/skill_effect.h"
#include "core/rng.h"
#include "ui/chibi_art.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

constexpr double FRAME = 1.0 / 60.0;
const QSize FIELD(1280, 720);

Record _unit(const char* id, const char* role, int awakening) {
    return Record{{"id", id},
                  {"name", id},
                  {"role", role},
                  {"element", "Feu"},
                  {"awakening", awakening},
                  {"stats", {{"hp", 1000}}}};
}

struct BenchField {
    SeededRng rng{11};
    BattleArena arena;
    std::vector<std::unique_ptr<BattleActor>> actors;
    std::vector<SkillEffect> effects;
    long frame = 0;

    BenchField() {
        arena.set_environment("forest");
        const QPointF spots[] = {{0.31, 0.43}, {0.16, 0.57}, {0.31, 0.72}, {0.16, 0.86}};
        const char* heroes[] = {"aurelion", "nyx", "valkor", "sylene"};
        const char* enemies[] = {"loup", "golem", "faucon", "spectre"};
        const char* roles[] = {"Attaquant", "Contrôle", "Tank", "Soutien"};
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < 4; ++k) {
                auto a = std::make_unique<BattleActor>(&rng);
                a->setup(_unit(side == 0 ? heroes[k] : enemies[k], roles[k], 6), side == 0, 4);
                const double x = side == 0 ? spots[k].x() : 1.0 - spots[k].x();
                a->place_feet_at({x * FIELD.width(), spots[k].y() * FIELD.height()});
                a->depth = spots[k].y();
                UnitSnapshot s{};
                s.hp = 600;
                s.max_hp = 1000;
                s.energy = 100;
                s.shield = 200;
                s.stun = k == 1;
                s.taunt = k == 2;
                a->apply_state(s);
                actors.push_back(std::move(a));
            }
        }
        std::stable_sort(actors.begin(), actors.end(),
                         [](const auto& a, const auto& b) { return a->depth < b->depth; });
    }

    // Keeps every kind of effect running: a flash and a text every few frames, two skill
    // flashes at a time, a lunge and a recoil in turn.
    void feed() {
        if (frame % 12 == 0) {
            BattleActor& a = *actors[size_t(frame / 12 % 8)];
            a.flash(UIKit::COL_GOOD);
            a.float_text("-245", Qt::white, true);
        }
        if (frame % 30 == 0) {
            actors[0]->play_attack(actors[7]->center(), true);
            actors[7]->play_hurt();
        }
        while (effects.size() < 2) {
            SkillEffect fx;
            fx.hero_id = effects.empty() ? "nyx" : "sylene";
            fx.position = actors[size_t(effects.size() * 3)]->center();
            fx.color = UIKit::ELEMENT_COLORS.at("Ombre");
            effects.push_back(fx);
        }
    }

    void step_and_paint(QImage& img) {
        feed();
        ++frame;
        arena.advance(FRAME);
        for (auto& a : actors) a->advance(FRAME);
        for (auto& e : effects) e.advance(FRAME);
        std::erase_if(effects, [](const SkillEffect& e) { return e.finished(); });
        QPainter p(&img);
        arena.paint(p, QRectF(QPointF(), FIELD));
        for (auto& a : actors) a->paint_body(p);
        for (auto& a : actors) a->paint_floats(p);
        for (const SkillEffect& e : effects) e.paint(p);
    }
};

void BM_FieldFrame(benchmark::State& state) {
    if (ChibiArt::texture("aurelion").isNull()) {
        state.SkipWithError("the packaged art is missing");
        return;
    }
    BenchField field;
    QImage img(FIELD, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 30; ++i) field.step_and_paint(img);  // warm caches and layouts
    for (auto _ : state) {
        field.step_and_paint(img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_FieldFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_ArenaFrame(benchmark::State& state) {
    BattleArena arena;
    arena.set_environment("forest");
    QImage img(FIELD, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        arena.advance(FRAME);
        QPainter p(&img);
        arena.paint(p, QRectF(QPointF(), FIELD));
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_ArenaFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
