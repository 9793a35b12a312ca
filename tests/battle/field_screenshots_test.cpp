// Pictures of the battle field's pieces on their own, with the build's art: a boss's entrance,
// a lunge, skill flashes, shields and statuses, and deaths, at 1280 x 720 and 720 x 1280, with
// every switch on and with each one off. Assertions check what each scene is made of.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "battle/battle_actor.h"
#include "battle/battle_arena.h"
#include "battle/skill_effect.h"
#include "battle_fixture.h"
#include "core/rng.h"
#include "support/test_output.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {
namespace {

using testing::battle_unit;
using testing::ScopedVisuals;

// A field drawn the way the fight view draws it: backdrop, fighters by depth, effects.
struct Field {
    explicit Field(QSize size) : size(size) {}
    QSize size;
    // The fixed seed gives each run the same random draws. The actors keep a pointer to this
    // generator, so it is declared before them to be destroyed after them, and a Field must not be
    // moved once it has actors.
    SeededRng rng{7};
    BattleArena arena;
    std::vector<std::unique_ptr<BattleActor>> actors;
    std::vector<SkillEffect> effects;

    // Art pixels per screen pixel step, from the height alone: 720 / 210 gives 3.4, rounded up to
    // 4, and 1280 / 210 gives 6.1, rounded up to 7 and clamped to 5.
    int px() const { return std::clamp(int(std::ceil(size.height() / 210.0)), 2, 5); }

    // The spot is a fraction of the field, so one scene suits both orientations. The depth is the
    // y of the feet, which draw() sorts by. The returned reference survives later additions
    // because the vector holds pointers, not the actors themselves.
    BattleActor& add(const Record& unit, bool player, QPointF spot, int extra = 0) {
        auto a = std::make_unique<BattleActor>(&rng);
        a->setup(unit, player, px() + extra);
        const QPointF at(spot.x() * size.width(), spot.y() * size.height());
        a->place_feet_at(at);
        a->depth = at.y();
        actors.push_back(std::move(a));
        return *actors.back();
    }
    // Scenes call this first, so the heroes take indices 0 to 3, which the scenes and the last
    // test rely on.
    void four_heroes() {
        const QPointF spots[] = {{0.31, 0.43}, {0.16, 0.57}, {0.31, 0.72}, {0.16, 0.86}};
        const char* ids[] = {"aurelion", "nyx", "valkor", "sylene"};
        const char* names[] = {"Aurélion", "Nyx", "Valkor", "Sylène"};
        const char* roles[] = {"Attaquant", "Contrôle", "Tank", "Soutien"};
        for (int k = 0; k < 4; ++k)
            add(battle_unit(ids[k], names[k], roles[k], 1200, 2 * k, "Lumière"), true, spots[k]);
    }
    // The heroes' spots mirrored: x becomes 1 - x, so 0.31 gives 0.69, and y is unchanged. Called
    // after four_heroes(), it fills indices 4 to 7.
    void four_enemies() {
        const QPointF spots[] = {{0.69, 0.43}, {0.84, 0.57}, {0.69, 0.72}, {0.84, 0.86}};
        const char* ids[] = {"loup", "golem", "faucon", "spectre"};
        const char* names[] = {"Loup gris", "Golem", "Faucon", "Spectre"};
        const char* roles[] = {"Attaquant", "Tank", "Contrôle", "Soutien"};
        for (int k = 0; k < 4; ++k)
            add(battle_unit(ids[k], names[k], roles[k], 900, 0, "Ombre"), false, spots[k]);
    }
    BattleActor& actor(int i) { return *actors.at(size_t(i)); }
    // Moves everything on in frame-sized steps, shortening the last one so the total is exact:
    // 0.06 s is three steps of 1/60 and one of 0.01. The 1e-9 margin stops rounding from adding a
    // tiny extra step. Finished effects are removed after each step, so the list holds only live
    // ones.
    void advance(double seconds, double dt = 1.0 / 60.0) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            const double step = std::min(dt, seconds - t);
            arena.advance(step);
            for (auto& a : actors) a->advance(step);
            for (auto& e : effects) e.advance(step);
            std::erase_if(effects, [](const SkillEffect& e) { return e.finished(); });
        }
    }
    QImage draw() {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(UIKit::COL_BG);
        QPainter p(&img);
        arena.paint(p, QRectF(QPointF(), size));
        std::vector<BattleActor*> order;
        for (auto& a : actors) order.push_back(a.get());
        // A hero and his mirrored enemy share the same depth; the stable sort then keeps them in
        // the order they were added, so the picture does not depend on the sort.
        std::stable_sort(order.begin(), order.end(),
                         [](BattleActor* a, BattleActor* b) { return a->depth < b->depth; });
        for (BattleActor* a : order) a->paint_body(p);
        // Floating texts get their own pass after all the bodies, so a fighter standing in front
        // cannot cover another one's text.
        for (BattleActor* a : order) a->paint_floats(p);
        for (const SkillEffect& e : effects) e.paint(p);
        return img;
    }
};

struct Scene {
    const char* name;
    std::function<void(Field&)> build;
};

using testing::battle_snap;

// The order matters: the last test picks scenes 1, 2 and 4 by index, so a new scene belongs at the
// end.
const Scene SCENES[] = {
    {"boss_entrance",
     [](Field& f) {
         f.arena.set_environment("void_boss");
         f.four_heroes();
         BattleActor& boss =
             f.add(battle_unit("x", "Avatar du Néant", "Contrôle", 90000, 0, "Ombre"), false,
                   {0.74, 0.72}, 3);
         // The boss gets time to enter before the text starts, and the short step after it catches
         // the text early in its life.
         f.advance(0.6);
         boss.float_text("Avatar du Néant", UIKit::ACCENT, true);
         f.advance(0.1);
     }},
    {"lunge",
     [](Field& f) {
         f.arena.set_environment("forest");
         f.four_heroes();
         f.four_enemies();
         f.advance(0.3);
         BattleActor& hero = f.actor(0);
         BattleActor& wolf = f.actor(4);
         hero.play_attack(wolf.center(), true);
         // Stops at the moment the blow lands, so the hurt pose and the number start when the hero
         // reaches the wolf. The 0.06 s that follow keep both in the picture.
         f.advance(hero.attack_impact_delay());
         wolf.play_hurt();
         wolf.float_text("312 !", QColor(0xff, 0xcf, 0x5c), true);
         f.advance(0.06);
     }},
    {"skill_flashes",
     [](Field& f) {
         f.arena.set_environment("peaks");
         f.four_heroes();
         f.four_enemies();
         f.advance(0.2);
         const QColor gold = UIKit::ELEMENT_COLORS.at("Lumière");
         f.actor(1).play_cast(UIKit::ELEMENT_COLORS.at("Ombre"));
         f.actor(3).flash(UIKit::COL_GOOD);
         f.actor(3).float_text("+180", UIKit::COL_GOOD);
         // As the replay does, skill flashes are dropped only with the particle switch on.
         if (!Visuals::instance().particles()) {
             // Without particles the scene still moves on by the same time, so its cast, flash and
             // text are pictured at the same moment as with them.
             f.advance(SkillEffect::LIFETIME / 2);
             return;
         }
         for (int k = 0; k < 4; ++k) {
             SkillEffect fx;
             fx.hero_id = QString::fromStdString(get_string(f.actor(k).unit, "id"));
             fx.color = gold;
             fx.position = f.actor(k).center();
             f.effects.push_back(fx);
         }
         SkillEffect vesper;
         // No fighter on the field has this id; the effect carries its own and only borrows the
         // position of enemy 5.
         vesper.hero_id = "vesper";
         vesper.color = UIKit::ELEMENT_COLORS.at("Ombre");
         vesper.position = f.actor(5).center();
         f.effects.push_back(vesper);
         SkillEffect ring;
         ring.color = UIKit::COL_BAD;
         ring.position = f.actor(7).center();
         f.effects.push_back(ring);
         // Half a lifetime keeps the six effects alive, which the count and opacity checks of the
         // last test need.
         f.advance(SkillEffect::LIFETIME / 2);
     }},
    {"shields_statuses",
     [](Field& f) {
         f.arena.set_environment("tower");
         f.four_heroes();
         f.four_enemies();
         // The first two numbers are hp and maximum hp, 1200 for heroes and 900 for enemies. Each
         // snapshot mixes the other values differently, while actors 6 and 7 receive none and keep
         // their starting look for comparison.
         f.actor(0).apply_state(battle_snap(1200, 1200, 100));
         f.actor(1).apply_state(battle_snap(700, 1200, 60, 300));
         f.actor(2).apply_state(battle_snap(1100, 1200, 40, 500, 0, 2));
         f.actor(3).apply_state(battle_snap(300, 1200, 100, 0, 1));
         f.actor(4).apply_state(battle_snap(450, 900, 25, 0, 2));
         f.actor(5).apply_state(battle_snap(900, 900, 80, 200, 0, 1));
         f.advance(0.4);
         f.actor(1).float_text("Bouclier", UIKit::COL_SHIELD);
         f.actor(4).float_text("Étourdi", UIKit::COL_ENERGY);
         f.advance(0.2);
     }},
    {"deaths",
     [](Field& f) {
         f.arena.set_environment("arena");
         f.four_heroes();
         f.four_enemies();
         f.advance(0.2);
         f.actor(4).die(true);
         // This death comes from a snapshot with 0 hp and not from a call to die(), so both routes
         // end up in the picture and in the last test's check.
         f.actor(6).apply_state(battle_snap(0, 900, 100));
         f.actor(2).die(true);
         f.actor(4).float_text("Loup gris est vaincu", UIKit::COL_BAD);
         f.advance(0.5);
     }},
};

struct Look {
    const char* suffix;
    bool particles, flashes, motion;
};
// Everything on, then one switch off at a time. The first suffix is empty, so the full look keeps
// the plain file name.
const Look LOOKS[] = {{"", true, true, true},
                      {"_no_particles", false, true, true},
                      {"_no_flashes", true, false, true},
                      {"_no_motion", true, true, false}};

TEST(FieldScreenshots, EveryScenePaintsInBothOrientationsUnderEachSwitch) {
    for (const Look& look : LOOKS) {
        // The switches must be set before a scene is built, because skill_flashes reads the
        // particle switch while building.
        ScopedVisuals visuals(look.particles, look.flashes, look.motion);
        for (const Scene& scene : SCENES) {
            // Five scenes, two sizes and four looks make 40 pictures; scene, size and suffix
            // together keep each file name distinct.
            for (QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
                Field field(size);
                scene.build(field);
                const QImage img = field.draw();
                const std::string name = std::string(scene.name) + "_" +
                                         std::to_string(size.width()) + "x" +
                                         std::to_string(size.height()) + look.suffix;
                SCOPED_TRACE(name);
                ASSERT_TRUE(
                    img.save(QString::fromStdString(testing::screenshot_path(name).string())));
                // The build's art: every fighter is illustrated, none falls back to a disc.
                for (const auto& a : field.actors) EXPECT_FALSE(a->shows_disc());
            }
        }
    }
}

TEST(FieldScreenshots, TheScenesShowWhatTheyAreNamedFor) {
    ScopedVisuals visuals(true, true, true);
    Field lunge(QSize(1280, 720));
    SCENES[1].build(lunge);
    // Hero and wolf stand 0.38 × 1280, about 486 pixels apart, so an offset above 100 can only
    // come from the lunge.
    EXPECT_GT(lunge.actor(0).offset().x(), 100);  // the hero stands well toward the wolf
    EXPECT_EQ(lunge.actor(4).pose(), BattleActor::F_HURT);

    Field flashes(QSize(1280, 720));
    SCENES[2].build(flashes);
    // Four hero flashes, the vesper one and the plain ring make six; fewer would mean that some
    // ended before the picture.
    ASSERT_EQ(flashes.effects.size(), 6u);
    EXPECT_NEAR(flashes.effects[0].opacity(), 0.8, 1e-3);

    Field deaths(QSize(720, 1280));
    SCENES[4].build(deaths);
    for (int i : {2, 4, 6}) EXPECT_TRUE(deaths.actor(i).dead) << i;
    // After half a second the fall is complete, and its sign follows the side: heroes topple by
    // +80, enemies by -80.
    EXPECT_DOUBLE_EQ(deaths.actor(2).topple(), 80.0);
    EXPECT_DOUBLE_EQ(deaths.actor(4).topple(), -80.0);
}

}  // namespace
}  // namespace ardanel
