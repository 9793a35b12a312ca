// The battle field's fighter: which art it shows, its idle cycles, the replay's motions and
// their timing at each speed, the snapshots it shows, and the switches it obeys.
#include "battle/battle_actor.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "battle_fixture.h"
#include "core/rng.h"
#include "engine/picture_cache.h"
#include "support/test_output.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::battle_unit;
using testing::BattleArtWorld;
using testing::ScopedVisuals;

constexpr double FRAME = 1.0 / 60.0;

using testing::battle_snap;

// Frames of dt until `seconds` have passed.
void run(BattleActor& a, double seconds, double dt = FRAME) {
    // The last step is cut to the time that remains, so the steps add up to the asked time: 0.04 s
    // at 60 frames a second is two whole frames and one of about 0.0067 s. The 1e-9 keeps rounding
    // in t from adding one more tiny step.
    for (double t = 0; t < seconds - 1e-9; t += dt) a.advance(std::min(dt, seconds - t));
}

TEST(BattleActor, ChoosesItsArtFromBossNamesPaintingsStripsAndRoles) {
    BattleArtWorld world;
    const std::string long_id(10000, 'a');
    struct Case {
        const char* what;
        Record unit;
        bool player;
        QString art_id, creature;
        bool illustrated, rig;
        QString strip;  // the strip's packaged path, or empty
    };
    // The fixture's atlas paints neant, tst_painted, tst_rigged and golem, but only tst_rigged has
    // a rig. Units without usable art fall back to a role's strip: Tank to garrok, Contrôle to
    // ilo, Attaquant to elwin, Soutien and unknown roles to pip. The tst_tiny strip is 20 pixels
    // wide, less than one 32-pixel frame, so it counts as no strip. An id that is refused outright
    // leaves art_id empty, while one that merely has no art keeps it.
    const Case cases[] = {
        {"a boss name chooses its art", battle_unit("boss_x", "Avatar du Néant"), false, "neant",
         "neant", true, false, ""},
        {"a painting without a rig", battle_unit("tst_painted"), true, "tst_painted", "", true,
         false, ""},
        {"a rigged painting", battle_unit("tst_rigged"), false, "tst_rigged", "tst_rigged", true,
         true, ""},
        {"its own strip", battle_unit("tst_five"), true, "tst_five", "", false, false,
         "assets/sprites/tst_five.png"},
        {"no art: the role's strip", battle_unit("tst_none", "X", "Tank"), true, "tst_none", "",
         false, false, "assets/sprites/garrok.png"},
        {"a role outside the table", battle_unit("tst_none", "X", "Barde"), true, "tst_none", "",
         false, false, "assets/sprites/pip.png"},
        {"a strip under one frame", battle_unit("tst_tiny", "X", "Contrôle"), true, "tst_tiny", "",
         false, false, "assets/sprites/ilo.png"},
        {"an id that leaves its folder", battle_unit("../x", "X", "Attaquant"), false, "", "",
         false, false, "assets/sprites/elwin.png"},
        {"an id of 10 000 letters", battle_unit(long_id, "X", "Soutien"), false, "", "", false,
         false, "assets/sprites/pip.png"},
        {"a creature id on the player's side", battle_unit("golem"), true, "golem", "", true, false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleActor a;
        a.setup(c.unit, c.player, 4);
        EXPECT_EQ(a.art_id(), c.art_id);
        EXPECT_EQ(a.creature(), c.creature);
        EXPECT_EQ(a.illustrated(), c.illustrated);
        EXPECT_EQ(a.has_rig(), c.rig);
        EXPECT_EQ(a.strip_path(), c.strip);
        // The disc is the last resort, so a painting or any strip, even a borrowed role strip,
        // must rule it out.
        EXPECT_FALSE(a.shows_disc());
    }
}

TEST(BattleActor, WithoutAnyArtShowsADiscInItsElementColour) {
    // Leaving the four role strips out of the packaged files takes away the last fallback before
    // the disc.
    BattleArtWorld world(/*role_strips=*/false);
    BattleActor a;
    a.setup(battle_unit("tst_none", "Zélie", "Tank", 500, 0, "Eau"), false, 3);
    EXPECT_TRUE(a.shows_disc());
    a.set_position({10, 80});
    QImage img(200, 260, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    {
        // The block ends the painter before the image is saved and its pixels are read.
        QPainter p(&img);
        a.paint(p);
    }
    img.save(QString::fromStdString(testing::screenshot_path("actor_disc").string()));
    // The disc's edge, between its ink ring and the initial, is the element colour.
    const QColor eau = UIKit::ELEMENT_COLORS.at("Eau");
    // The sampled point is 0.2 of a side across and 0.58 of a side down the figure square. For a
    // side of 96 that is about 19 and 56 units from the square's corner.
    const QPointF square = a.position() + a.home();
    const QColor at = img.pixelColor(
        (square + QPointF(a.side() * 0.5 - a.side() * 0.3, a.side() * 0.93 - a.side() * 0.35))
            .toPoint());
    EXPECT_EQ(at.rgb(), eau.rgb());
}

TEST(BattleActor, UnitRecordsOfAnyShapeBuildAFighter) {
    BattleArtWorld world;
    // The records are null, a bare string, an array, an object with fields of the wrong types, and
    // one with negative health. The awakening "6" is text and must count as none, though the
    // number 6 would give three marks.
    const Record cases[] = {
        Record(),
        Record("Loup"),
        Record::array({1, 2}),
        Record{{"id", 5}, {"name", Record::array()}, {"stats", "beaucoup"}, {"awakening", "6"}},
        Record{{"id", "tst_five"}, {"name", "<img src=x>"}, {"stats", {{"hp", -40}}}},
    };
    for (const Record& unit : cases) {
        SCOPED_TRACE(unit.dump());
        BattleActor a;
        a.setup(unit, false, 4);
        // Advancing and painting have to get through these records as well, since bad fields could
        // also do harm after setup.
        a.advance(FRAME);
        QImage img(300, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        a.paint(p);
        EXPECT_EQ(a.awakening_marks(), 0);
        EXPECT_EQ(a.hp_fraction(), 0.0);  // no starting health: an empty bar
    }
    // A name that looks like markup stays the text it is.
    BattleActor a;
    a.setup(battle_unit("tst_five", "<img src=x>"), true, 4);
    EXPECT_EQ(a.name(), "<img src=x>");
}

TEST(BattleActor, ShortStripsShowFrameFourOrTwoElseTheirLastWholeFrame) {
    struct Case {
        int frames, pose, shown;
    };
    // Poses a short strip lacks turn into frame 2 (poses 5 and 6) or frame 4 (poses 7 and 8), and
    // the result is then held to the last frame. Pose 7 on four frames becomes 4, then 3; pose 5
    // on two frames becomes 2, then 1. A strip of no frames must give 0, not -1.
    const Case cases[] = {
        {5, 0, 0}, {5, 4, 4}, {5, 5, 2}, {5, 6, 2}, {5, 7, 4}, {5, 8, 4}, {9, 8, 8},
        {2, 4, 1}, {2, 5, 1}, {2, 7, 1}, {4, 7, 3}, {3, 5, 2}, {1, 3, 0}, {0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames, pose " << c.pose);
        // The second argument is the strip's width in pixels, not a frame count, hence the factor
        // of 32.
        EXPECT_EQ(BattleActor::frame_for(c.pose, 32 * c.frames), c.shown);
    }
    // A strip 100 wide holds three whole frames; the fourth, cut short, is not one.
    EXPECT_EQ(BattleActor::frame_for(3, 100), 2);
}

TEST(BattleActor, ImpactDelaysByLookFamilyAndSide) {
    BattleArtWorld world;
    struct Case {
        Record unit;
        bool player;
        double delay;
    };
    // The painted figures' delays include a lunge of 0.14 s, so a hero winds up for 0.03 s and the
    // painted enemy for 0.05 s. A golem gets its slower 0.25 s only as an enemy; on the player's
    // side it is timed like any painted hero. A rig takes 0.30 s on either side.
    const Case cases[] = {
        {battle_unit("tst_rigged"), true, 0.30},  {battle_unit("tst_rigged"), false, 0.30},
        {battle_unit("golem"), false, 0.25},      {battle_unit("tst_painted"), false, 0.19},
        {battle_unit("tst_painted"), true, 0.17}, {battle_unit("golem"), true, 0.17},
    };
    for (const Case& c : cases) {
        BattleActor a;
        a.setup(c.unit, c.player, 4);
        SCOPED_TRACE(a.art_id().toStdString());
        EXPECT_NEAR(a.attack_impact_delay(), c.delay, 1e-9);
    }
}

TEST(BattleActor, AnAttackAtSpeedFourLastsAQuarterOfItsTime) {
    BattleArtWorld world;
    BattleActor a, target;
    a.setup(battle_unit("tst_painted"), true, 4);
    target.setup(battle_unit("tst_painted"), false, 4);
    target.place_feet_at({800, 400});
    a.place_feet_at({200, 400});
    // The speed must be set before play_attack, because a motion takes its timing when it starts.
    a.speed = 4;
    a.play_attack(target.center());
    EXPECT_TRUE(a.busy());
    EXPECT_EQ(a.pose(), BattleActor::F_WINDUP);
    // The wind-up of 0.03 s lasts 7.5 ms at speed 4. The clock stops 1e-6 s short of its end, and
    // the next step of 2e-6 s crosses it, which pins the change of pose from both sides.
    a.advance(0.03 / 4 - 1e-6);
    EXPECT_EQ(a.pose(), BattleActor::F_WINDUP);
    a.advance(2e-6);
    EXPECT_EQ(a.pose(), BattleActor::F_ATTACK);
    a.advance(0.14 / 4);  // at the end of the lunge: 40 % of the way to the target
    // The centre moves with the lunge, so the offset is taken off to get back to where the
    // attacker stands at rest. Centres 600 units apart would give a reach of 240.
    const double reach = (target.center().x() - (a.center().x() - a.offset().x())) * 0.4;
    EXPECT_NEAR(a.offset().x(), reach, 1e-6);
    a.advance(0.08 / 4);
    EXPECT_EQ(a.pose(), BattleActor::F_RECOVER);
    // The whole attack is 0.03 + 0.14 + 0.08 + 0.2 = 0.45 s, or 0.1125 s at speed 4. Earlier steps
    // left the clock 1e-6 s ahead, so this one stops 1e-6 s before the end and the next passes it.
    a.advance(0.2 / 4 - 2e-6);
    EXPECT_TRUE(a.busy());
    a.advance(4e-6);
    EXPECT_FALSE(a.busy());
    EXPECT_NEAR(a.offset().x(), 0.0, 1e-6);
    // A speed change afterwards does not touch a motion already timed.
    a.play_attack(target.center(), /*strong=*/true);
    // If the running attack were timed anew at speed 1 it would need 0.45 s and still be busy
    // after the 0.1125 s run below.
    a.speed = 1;
    run(a, (0.17 + 0.08 + 0.2) / 4 + 1e-6, 1e-3);
    EXPECT_FALSE(a.busy());
}

TEST(BattleActor, AStrongAttackGrowsTheFigureUnlessItIsARig) {
    BattleArtWorld world;
    for (const char* id : {"tst_painted", "tst_rigged"}) {
        BattleActor a;
        a.setup(battle_unit(id), true, 4);
        a.play_attack(a.center() + QPointF(300, 0), true);
        run(a, a.attack_impact_delay());
        // Both kinds lunge 0.55 of the way when strong, here 165 units, instead of the usual 0.4.
        // Only the painted figure also grows, by a fifth.
        EXPECT_NEAR(a.figure_scale(), std::string(id) == "tst_rigged" ? 1.0 : 1.2, 1e-6) << id;
        EXPECT_NEAR(a.offset().x(), 300 * 0.55, 1e-6) << id;
    }
}

TEST(BattleActor, LungesHopSwoopAndRecoilByFamily) {
    BattleArtWorld world;
    struct Case {
        const char* what;
        Record unit;
        bool player;
        double at;       // seconds after the wind-up
        QPointF offset;  // in units of the lunge vector (x) and of absolute units (y)
    };
    // The target lies 500 units to the left of an enemy, to the right of a hero.
    const Case cases[] = {
        {"a wolf's hop at its top", battle_unit("loup"), false, 0.07, {0.5, -26}},
        {"a wolf lands on the vector", battle_unit("loup"), false, 0.14, {1.0, 0}},
        {"a flyer swoops above the vector", battle_unit("faucon"), false, 0.14, {1.0, -12}},
        {"others go straight", battle_unit("tst_painted"), true, 0.14, {1.0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleActor a;
        a.setup(c.unit, c.player, 4);
        const double dir = c.player ? 1.0 : -1.0;
        a.play_attack(a.center() + QPointF(500 * dir, 0));
        // Taking the 0.14 s lunge off the impact delay leaves the wind-up, whose length differs by
        // side and family, so the cases can count from the lunge's start.
        run(a, a.attack_impact_delay() - 0.14 + c.at, 1e-3);
        // For the wolf at the top of its hop this is 500 * -1 * 0.4 * 0.5 = -100, half of the 200
        // units it will cover.
        EXPECT_NEAR(a.offset().x(), 500 * dir * 0.4 * c.offset.x(), 1e-6);
        EXPECT_NEAR(a.offset().y(), c.offset.y(), 1e-6);
    }
    // A recoil steps 8 units away from the foes, then 4 toward them, then home.
    for (bool player : {true, false}) {
        BattleActor a;
        a.setup(battle_unit("tst_painted"), player, 4);
        const double toward = player ? 1.0 : -1.0;
        a.play_hurt();
        EXPECT_EQ(a.pose(), BattleActor::F_HURT);
        // The recoil has three legs of 0.06 s each, one for each of the checks that follow.
        run(a, 0.06, 1e-3);
        EXPECT_NEAR(a.offset().x(), -8 * toward, 1e-6);
        run(a, 0.06, 1e-3);
        EXPECT_NEAR(a.offset().x(), 4 * toward, 1e-6);
        run(a, 0.06, 1e-3);
        EXPECT_NEAR(a.offset().x(), 0, 1e-6);
        EXPECT_TRUE(a.busy());  // the red still fades
        // The red takes 0.3 s to fade and the recoil only 0.18 s, so 0.12 s remain in which the
        // actor is busy without moving.
        run(a, 0.12 + 1e-6, 1e-3);
        EXPECT_FALSE(a.busy());
    }
}

TEST(BattleActor, IdleCyclesByFamily) {
    BattleArtWorld world;
    // Motion must be on here, because switching it off freezes the cycles under test.
    ScopedVisuals visuals(true, true, true);
    struct Case {
        const char* what;
        Record unit;
        bool player;
        // The pose at t seconds of the clock (phase 0) for a few t.
        std::vector<std::pair<double, int>> poses;
        bool hovers;
    };
    const Case cases[] = {
        {"a hero breathes every second",
         battle_unit("tst_painted"),
         true,
         {{0.25, 0}, {0.75, 1}, {1.25, 0}},
         false},
        {"a creature id on the player's side too",
         battle_unit("golem"),
         true,
         {{0.25, 0}, {0.75, 1}},
         false},
        {"the heavy breathe every two seconds",
         battle_unit("golem"),
         false,
         {{0.75, 0}, {1.25, 1}, {2.25, 0}},
         false},
        {"ghosts flicker",
         battle_unit("x", "Avatar du Néant"),
         false,
         {{0.5, 0}, {1.0, 8}, {1.7, 0}},
         true},
        {"flyers beat their wings",
         battle_unit("faucon"),
         false,
         {{0.1, 0}, {0.3, 1}, {0.5, 8}, {0.7, 0}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a scripted phase each actor would start somewhere else in its cycle and the
        // times in the table would mean nothing.
        ScriptedRng rng{0.0};  // phase 0
        BattleActor a(&rng);
        a.setup(c.unit, c.player, 4);
        double t = 0;
        for (const auto& [at, pose] : c.poses) {
            // The table's times are absolute while advance takes a step, so only the difference is
            // passed. One long step must give the same pose as many short ones.
            a.advance(at - t);
            t = at;
            EXPECT_EQ(a.pose(), pose) << "at " << at;
        }
        // Hovering lifts the figure, which is a negative y; the 0.1 margin keeps rounding noise
        // from counting as a hover.
        EXPECT_EQ(a.offset().y() < -0.1, c.hovers);
    }
    // With motion off every idle actor holds pose 0 and stands still.
    ScopedVisuals still(true, true, false);
    ScriptedRng rng{0.0};
    BattleActor ghost(&rng);
    ghost.setup(battle_unit("x", "Avatar du Néant"), false, 4);
    // 120 frames are two seconds, long enough to pass the moment at 1.0 s where this ghost would
    // flicker to pose 8.
    for (int i = 0; i < 120; ++i) {
        ghost.advance(FRAME);
        ASSERT_EQ(ghost.pose(), 0);
        ASSERT_EQ(ghost.offset(), QPointF());
    }
}

TEST(BattleActor, TheIdlePhaseIsDrawnOnceFromTheFieldsGenerator) {
    BattleArtWorld world;
    ScriptedRng rng{0.25};
    BattleActor a(&rng);
    a.setup(battle_unit("tst_painted"), true, 4);
    // The phase is twice the draw, so draws from 0 to 1 spread the actors over two seconds, the
    // length of the heavy creatures' breath.
    EXPECT_DOUBLE_EQ(a.phase(), 0.5);
    // Scripted generators hand out their numbers in order, so an extra draw during setup would
    // shift those meant for later, such as the floating texts' offsets.
    ASSERT_EQ(rng.draws().size(), 1u);
}

TEST(BattleActor, SnapshotsSetBarsTagsAndTheFall) {
    BattleArtWorld world;
    struct Case {
        const char* what;
        UnitSnapshot s;
        double hp, energy;
        QString status;
        QStringList icons;
        bool dead;
    };
    const int64_t big = INT64_MAX;
    // The arguments are health, maximum, energy, shield, stun and taunt. Fractions are held
    // between 0 and 1: 3000 of 1000 shows a full bar, and a maximum of 0 or less an empty one
    // instead of a division. Death depends on health alone, so 10 of 0 is empty yet alive. A
    // negative shield gives no icon.
    const Case cases[] = {
        {"ready", battle_snap(500, 1000, 100), 0.5, 1.0, "Prêt !", {}, false},
        {"full energy but no health", battle_snap(0, 1000, 100), 0.0, 0.0, "", {}, true},
        {"stunned, shielded, taunting",
         battle_snap(10, 10, 30, 50, 1, 2),
         1.0,
         0.3,
         "zZ · Provoque",
         {"stun", "shield", "Tank"},
         false},
        {"max_hp 0", battle_snap(10, 0, 0), 0.0, 0.0, "", {}, false},
        {"hp above max", battle_snap(3000, 1000, 250), 1.0, 1.0, "Prêt !", {}, false},
        {"int64 amounts", battle_snap(big, big, 50, big), 1.0, 0.5, "", {"shield"}, false},
        {"negative figures", battle_snap(5, -10, -40, -3), 0.0, 0.0, "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleActor a;
        a.setup(battle_unit("tst_painted"), true, 4);
        a.apply_state(c.s);
        EXPECT_NEAR(a.hp_fraction(), c.hp, 1e-9);
        EXPECT_NEAR(a.energy_fraction(), c.energy, 1e-9);
        EXPECT_EQ(a.status_text(), c.status);
        EXPECT_EQ(a.status_icons(), c.icons);
        EXPECT_EQ(a.dead, c.dead);
    }
}

TEST(BattleActor, AFirstSnapshotWithoutHealthFellsAtOnceAndTheDeadStayEmpty) {
    BattleArtWorld world;
    // Both sides are tried because the fall is mirrored: 80 degrees one way for a hero, the other
    // way for an enemy.
    for (bool player : {true, false}) {
        BattleActor a;
        a.setup(battle_unit("tst_painted"), player, 4);
        a.apply_state(battle_snap(0, 1000, 40));
        EXPECT_TRUE(a.dead);
        EXPECT_TRUE(a.busy());
        EXPECT_DOUBLE_EQ(a.topple(), player ? 80.0 : -80.0);  // toward the foes, no animation
        EXPECT_DOUBLE_EQ(a.figure_opacity(), 0.45);
        EXPECT_DOUBLE_EQ(a.bars_opacity(), 0.35);
        // Energy of 100 would fill the bar and show the ready text on a living fighter.
        a.apply_state(battle_snap(0, 1000, 100));
        EXPECT_EQ(a.energy_fraction(), 0.0);
        EXPECT_EQ(a.status_text(), "");
        EXPECT_EQ(a.awakening_marks(), 0);
        // The fallen do not move again.
        a.play_attack({0, 0});
        a.play_hurt();
        a.celebrate();
        // The hurt pose belongs to the fall itself, so this shows that neither the attack nor the
        // cheer replaced it.
        EXPECT_EQ(a.pose(), BattleActor::F_HURT);
        EXPECT_FALSE(a.celebrating());
    }
}

TEST(BattleActor, TheAnimatedFallTakesItsTimeAtTheSpeed) {
    BattleArtWorld world;
    BattleActor a;
    a.setup(battle_unit("tst_painted"), true, 4);
    a.speed = 2;
    a.die();
    EXPECT_TRUE(a.dead);
    // At speed 2 the fall's 0.35 s become 0.175 s. The first run stops at 0.165 s, short of the
    // end, and the second reaches 0.185 s.
    run(a, 0.35 / 2 - 0.01, 0.005);
    EXPECT_LT(a.topple(), 80.0);
    run(a, 0.02, 0.005);
    EXPECT_DOUBLE_EQ(a.topple(), 80.0);
    EXPECT_NEAR(a.tint().r, 0.5, 1e-9);
    EXPECT_NEAR(a.tint().g, 0.45, 1e-9);
    EXPECT_NEAR(a.tint().b, 0.6, 1e-9);
}

TEST(BattleActor, FlashesObeyTheFlashSwitch) {
    BattleArtWorld world;
    const QColor good = UIKit::COL_GOOD;
    {
        ScopedVisuals on(true, true, true);
        BattleActor a;
        a.setup(battle_unit("tst_painted"), true, 4);
        a.flash(good);
        // A flash begins at 1.5 times its colour and is back to no tint after 0.35 s. The cast
        // below instead builds up, reaching 1.6 times the colour at 0.12 s.
        EXPECT_NEAR(a.tint().g, good.greenF() * 1.5, 1e-6);
        run(a, 0.35 + 1e-6, 0.01);
        EXPECT_TRUE(a.tint().is_identity());
        a.play_hurt();
        EXPECT_NEAR(a.tint().g, 0.35, 1e-9);
        run(a, 0.3 + 1e-6, 0.01);
        EXPECT_TRUE(a.tint().is_identity());
        a.play_cast(good);
        run(a, 0.12 + 1e-6, 0.01);
        EXPECT_NEAR(a.tint().g, good.greenF() * 1.6, 1e-6);
    }
    // The block above has already put its switches back, so this sets flashes off from the
    // starting state, with motion still on.
    ScopedVisuals off(true, false, true);
    BattleActor a;
    a.setup(battle_unit("tst_painted"), true, 4);
    a.flash(good);
    EXPECT_TRUE(a.tint().is_identity());
    a.play_hurt();
    EXPECT_TRUE(a.tint().is_identity());
    run(a, 0.3 + 1e-6, 0.01);
    // Without the red, nothing outlasts the recoil, which is over after 0.18 s.
    EXPECT_FALSE(a.busy());
    // The cast still raises and lowers the figure, in 0.5 s.
    a.play_cast(good);
    run(a, 0.12 + 1e-6, 0.01);
    EXPECT_TRUE(a.tint().is_identity());
    EXPECT_NEAR(a.offset().y(), -10.0, 1e-6);
    // Together with the 0.12 s above this makes the cast's 0.5 s, and the 1e-6 s carried over puts
    // the clock just past its end.
    run(a, 0.38, 0.01);
    EXPECT_FALSE(a.busy());
    EXPECT_NEAR(a.offset().y(), 0.0, 1e-6);
}

TEST(BattleActor, MotionOffHoldsTheRingStillAndSkipsTheCheer) {
    BattleArtWorld world;
    ScopedVisuals off(true, true, false);
    BattleActor a;
    a.setup(battle_unit("tst_painted"), true, 4);
    // A shield of 30 is given so that there is a ring whose radius can be watched.
    a.apply_state(battle_snap(100, 100, 0, 30));
    for (int i = 0; i < 20; ++i) {
        a.advance(FRAME);
        ASSERT_DOUBLE_EQ(a.shield_radius(), a.side() * 0.42);
    }
    a.celebrate();
    EXPECT_FALSE(a.celebrating());
    // The replay's motions still play.
    a.play_attack(a.center() + QPointF(100, 0));
    run(a, a.attack_impact_delay());
    // The lunge is 0.4 of 100 units, as with motion on, but the figure does not lean into it.
    EXPECT_NEAR(a.offset().x(), 40.0, 1e-6);
    EXPECT_EQ(a.tilt(), 0.0);

    ScopedVisuals on(true, true, true);
    // The cheer refused while motion was off must be asked for again. The attack still has 0.28 s
    // to go, which the one-second run covers.
    a.celebrate();
    run(a, 1.0);
    EXPECT_EQ(a.pose(), BattleActor::F_VICTORY);
}

TEST(BattleActor, TiltsByPoseMirroredForEnemiesAndNeverForRigs) {
    BattleArtWorld world;
    ScopedVisuals on(true, true, true);
    for (const auto& [id, player, sign] : {std::tuple{"tst_painted", true, 1.0},
                                           {"tst_painted", false, -1.0},
                                           {"tst_rigged", true, 0.0}}) {
        BattleActor a;
        a.setup(battle_unit(id), player, 4);
        a.play_attack(a.center() + QPointF(100, 0));
        // A hero leans back by 0.1 while winding up and forward by 0.12 while lunging. The sign
        // turns this round for an enemy and cancels it for a rig.
        EXPECT_NEAR(a.tilt(), -0.1 * sign, 1e-9) << id;
        run(a, a.attack_impact_delay() - 0.14 + 1e-6, 1e-3);
        EXPECT_NEAR(a.tilt(), 0.12 * sign, 1e-9) << id;
    }
}

TEST(BattleActor, FloatingTextsRiseFadeAndGo) {
    BattleArtWorld world;
    // The first number is the idle phase, the next two are the texts' sideways offsets. Draws from
    // 0 to 1 map onto -12 to 12, and the last stays just below 1, as a real draw would.
    ScriptedRng rng{0.0, 0.0, 1.0 - 1e-12};
    BattleActor a(&rng);
    a.setup(battle_unit("tst_painted"), true, 4);
    a.float_text("-120", Qt::white);
    a.float_text("+40", UIKit::COL_GOOD, true);
    ASSERT_EQ(a.floating_texts().size(), 2u);
    EXPECT_DOUBLE_EQ(a.floating_texts()[0].x_offset, -12.0);
    EXPECT_NEAR(a.floating_texts()[1].x_offset, 12.0, 1e-9);
    run(a, 0.3);
    EXPECT_NEAR(a.floating_texts()[0].opacity, 1.0, 1e-9);
    run(a, 0.45);
    EXPECT_NEAR(a.floating_texts()[0].rise, 56.0, 1e-9);
    // Full until 0.3 s and gone at 0.8 s, the opacity drops evenly over 0.5 s: at 0.75 s, 0.05 /
    // 0.5 = 0.1 is left.
    EXPECT_NEAR(a.floating_texts()[0].opacity, 0.1, 1e-6);
    run(a, 0.05 + 1e-6);
    EXPECT_TRUE(a.floating_texts().empty());
    // At x4 a text lasts a quarter as long.
    a.speed = 4;
    a.float_text("x", Qt::white);
    run(a, 0.2 + 1e-6);
    EXPECT_TRUE(a.floating_texts().empty());
}

TEST(BattleActor, AwakeningMarks) {
    BattleArtWorld world;
    // Levels below 3 give no mark, 3 to 5 give one, and 6 and above give three. Values outside the
    // expected range, such as 99 and -4, fall to the nearest end.
    for (const auto& [awakening, marks] :
         {std::pair{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 3}, {99, 3}, {-4, 0}}) {
        BattleActor a;
        a.setup(battle_unit("tst_painted", "X", "Tank", 100, awakening), true, 4);
        EXPECT_EQ(a.awakening_marks(), marks) << awakening;
    }
}

TEST(BattleActor, GeometryOfTheAreaFeetAndCentre) {
    BattleArtWorld world;
    BattleActor small, big;
    small.setup(battle_unit("tst_painted"), true, 3);  // side 96: the area is 140 wide
    big.setup(battle_unit("tst_painted"), false, 8);   // side 256
    // The third setup argument counts 32 units of side. The area is as wide as the figure but at
    // least 140, and 46 units taller: 96 + 46 = 142 and 256 + 46 = 302.
    EXPECT_EQ(small.area_size(), QSizeF(140, 142));
    EXPECT_EQ(big.area_size(), QSizeF(256, 302));
    small.place_feet_at({300, 400});
    EXPECT_EQ(small.position() + small.foot_offset(), QPointF(300, 400));
    // The centre is the middle of the figure square, 0.55 of a side down.
    EXPECT_EQ(small.center(), QPointF(300, 400 - 0.93 * 96 + 0.55 * 96));
}

TEST(BattleActor, AnimatedTintsStayOutOfTheSharedTintCache) {
    BattleArtWorld world;
    ScopedVisuals on(true, true, true);
    BattleActor a;
    a.setup(battle_unit("tst_painted"), true, 8);
    a.set_position({0, 80});
    QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
    // The cache is shared between actors and may already hold something, so the test compares with
    // its size beforehand instead of with zero.
    const qint64 before = PictureCache::tinted_bytes();
    a.flash(UIKit::COL_SHIELD);
    // 22 frames last about 0.367 s, just over the flash's 0.35 s. Painting comes before advancing,
    // so the full tint is drawn too. If these passing tints were cached, nearly each frame would
    // leave a picture behind.
    for (int i = 0; i < 22; ++i) {  // a whole fade at 60 frames a second
        img.fill(Qt::black);
        QPainter p(&img);
        a.paint(p);
        p.end();
        a.advance(FRAME);
    }
    EXPECT_EQ(PictureCache::tinted_bytes(), before);
}

}  // namespace
}  // namespace ardanel
