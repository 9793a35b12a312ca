// The rig's motion: clocks and the motion switch, the blend, weapon angles, waves, flaps and the
// two-bone leg reach.
#include <gtest/gtest.h>

#include <cmath>

#include "figure_fixture.h"
#include "support/test_support.h"
#include "ui/articulated_hero.h"

namespace ardanel {
namespace {

using testing::classic_rig;
using testing::figure_files;
using testing::ScopedManualClock;
using testing::ScopedMotion;
using testing::ScopedPackagedOverride;

// Where a leg's foot lands relative to its hip for two angles.
QPointF foot(ArticulatedHero::LegAngles a, double T = 12, double S = 16) {
    // Forward kinematics to check the solver against: y points down, angles are measured from
    // straight down, and a positive angle swings toward negative x. With both angles at 0 the foot
    // hangs at (0, 28).
    const QPointF knee(-T * std::sin(a.thigh), T * std::cos(a.thigh));
    // The shin's angle is relative to the thigh, so its direction in hip space is the sum of the
    // two.
    const double s = a.thigh + a.shin;
    return knee + QPointF(-S * std::sin(s), S * std::cos(s));
}

TEST(LegReach, WorkedStridesAndClamps) {
    struct Case {
        // The two legs of one step, with the hip sunk by 1.1. Stride 1 swings forward and lifts,
        // to (6, 20.9). Stride -1 trails at (-6, 26.9), which is 28 - 1.1 with no lift, hence the
        // nearly straight thigh.
        double stride, sink, thigh, shin;
    } cases[] = {{1.0, 1.1, -1.087, 1.380}, {-1.0, 1.1, 0.014, 0.358}};
    for (const Case& c : cases) {
        const auto a = ArticulatedHero::leg_reach(c.stride, c.sink);
        EXPECT_NEAR(a.thigh, c.thigh, 5e-4) << c.stride;
        EXPECT_NEAR(a.shin, c.shin, 5e-4) << c.stride;
    }
    // The foot reaches its target: (6, 20.9) forward and lifted.
    const QPointF f = foot(ArticulatedHero::leg_reach(1.0, 1.1));
    EXPECT_NEAR(f.x(), 6.0, 1e-9);
    EXPECT_NEAR(f.y(), 20.9, 1e-9);
    // Straight down at g = 0, clamped to a reach of 27.99.
    const QPointF down = foot(ArticulatedHero::leg_reach(0.0, 0.0));
    EXPECT_NEAR(down.x(), 0.0, 1e-9);
    EXPECT_NEAR(down.y(), 27.99, 1e-9);
    // Nearer than 4.1: solved 4.1 away in the same direction.
    const QPointF near = foot(ArticulatedHero::leg_reach(0.0, 27.0));
    EXPECT_NEAR(near.x(), 0.0, 1e-9);
    EXPECT_NEAR(near.y(), 4.1, 1e-9);
    // Strides well past 1 ask for points the leg can't reach, where an inverse cosine outside its
    // domain would give NaN. Only finiteness is checked, not where the foot lands.
    for (double st : {-3.0, -0.5, 0.3, 2.0, 40.0}) {
        const auto a = ArticulatedHero::leg_reach(st, 0.5);
        EXPECT_TRUE(std::isfinite(a.thigh) && std::isfinite(a.shin)) << st;
    }
}

// Puts six small rigs in place of packaged files, under the names the tests pass to setup(). The
// override is held as a member so that it lasts through the whole test, and motion starts switched
// on because the poses depend on it.
class RigPose : public ::testing::Test {
  protected:
    RigPose() {
        // The avatar and blade rigs are the classic one with another gesture, so a difference
        // between them and tst_staff in a test comes from the gesture alone.
        Record avatar = classic_rig();
        avatar["gesture"] = "avatar";
        Record blade = classic_rig();
        blade["gesture"] = "blade";
        Record anime_wave = testing::anime_rig();
        // Adds a waving hand picture and its pivot to the anime rig, for the test that swaps it
        // with the forearm's own picture.
        anime_wave["parts"]["wave_l"] = testing::cell(12);
        anime_wave["pivots"]["wave_l"] = {16, 4};
        anime_wave["gesture"] = "avatar";
        files = std::make_unique<ScopedPackagedOverride>(
            figure_files({{"tst_staff", classic_rig()},
                          {"tst_blade", blade},
                          {"tst_avatar", avatar},
                          {"tst_anime_wave", anime_wave},
                          {"tst_quad", testing::creature_rig("quadruped")},
                          {"tst_wing", testing::creature_rig("winged")}}));
    }
    // The bone's own angle, relative to its parent. The pointer isn't checked, so the key must
    // name a bone the rig has.
    double angle(const ArticulatedHero& rig, const char* key) { return rig.bone(key)->angle; }
    // The weapon's angle in rig space.
    double weapon_angle(const ArticulatedHero& rig) {
        // tree_angle() adds up the turns along the chain, the root's included. Taking the root's
        // away leaves an angle that a lean of the whole body doesn't change.
        return rig.bone("weapon")->tree_angle() - rig.root()->angle;
    }
    std::unique_ptr<ScopedPackagedOverride> files;
    ScopedMotion motion{true};
};

TEST_F(RigPose, ClassicWalkUsesTheLegReachAndSinks) {
    ArticulatedHero rig;
    rig.setup("tst_staff", 100);
    rig.set_pose(0, true);
    // The first argument is the clock the pose is computed from and the second is the time that
    // passes. One second is far beyond the 0.07 blend, so the pose is reached in a single call.
    rig.drive(M_PI / 20.0, 1.0);  // g = sin(10 c) = 1
    // The left leg takes stride g = 1 and the right takes -1, so these are the two worked cases of
    // the leg reach test with its sink of 1.1.
    EXPECT_NEAR(angle(rig, "thigh_l"), -1.087, 5e-4);
    EXPECT_NEAR(angle(rig, "shin_l"), 1.380, 5e-4);
    EXPECT_NEAR(angle(rig, "thigh_r"), 0.014, 5e-4);
    EXPECT_NEAR(angle(rig, "shin_r"), 0.358, 5e-4);
    EXPECT_NEAR(rig.root()->position.y(), 1.1, 1e-9);  // side 100: one pixel a unit
    rig.set_pose(0, false);                            // the walking flag alone: at once
    // No time passes in this call, so a blended sink would still read 1.1.
    rig.drive(M_PI / 20.0, 0.0);
    EXPECT_NEAR(rig.root()->position.y(), 0.0, 1e-12);
}

TEST_F(RigPose, MotionOffStandsAtRestWithStillClocks) {
    ScopedManualClock manual;
    ArticulatedHero rig;
    rig.setup("tst_staff", 100);
    rig.show();
    FrameClock::instance().advance(0.5);
    const double c = rig.clock();
    EXPECT_NEAR(c, 0.5, 1e-9);
    motion.set(false);
    rig.set_pose(2, true);
    FrameClock::instance().advance(0.5);
    // Compared exactly, since a stopped clock adds nothing at all.
    EXPECT_EQ(rig.clock(), c);
    EXPECT_EQ(rig.pose_clock(), 0.0);
    for (const char* key : ArticulatedHero::BONE_KEYS) {
        EXPECT_EQ(angle(rig, key), 0.0) << key;
        EXPECT_EQ(rig.bone(key)->position, rig.rest_position(key)) << key;
    }
    EXPECT_EQ(rig.root()->position, QPointF());
    motion.set(true);
    FrameClock::instance().advance(0.25);
    // The half second spent with motion off is not caught up: the clock resumes from c and gains
    // only the 0.25.
    EXPECT_NEAR(rig.clock(), c + 0.25, 1e-9);
    // A hidden rig does nothing.
    rig.hide();
    FrameClock::instance().advance(0.25);
    EXPECT_NEAR(rig.clock(), c + 0.25, 1e-9);
}

TEST_F(RigPose, BlendLastsSevenHundredthsOfItsClockAndRestartsOnlyOnANewCode) {
    ScopedManualClock manual;
    ArticulatedHero rig;
    rig.setup("tst_staff", 100);
    rig.playback_speed = 4.0;
    rig.show();
    // The rig's clock runs at playback speed, so 0.1 s at speed 4 counts as the 0.4 expected
    // below.
    FrameClock::instance().advance(0.1);
    rig.set_pose(2);
    // 0.0175 * 4 = 0.07, exactly the length of the blend.
    FrameClock::instance().advance(0.0175, 0.0175 / 4);
    EXPECT_NEAR(rig.pose_clock(), 0.07, 1e-9);
    EXPECT_NEAR(rig.clock(), 0.4 + 0.07, 1e-9);
    EXPECT_NEAR(angle(rig, "upper_r"), -0.9, 1e-9);  // the strike, fully blended
    rig.set_pose(2);                                 // the same code: no restart
    EXPECT_NEAR(rig.pose_clock(), 0.07, 1e-9);
    // A different code sets the pose clock back to 0 and starts a new blend. The rig's main clock
    // is separate from it.
    rig.set_pose(3);
    EXPECT_EQ(rig.pose_clock(), 0.0);
}

TEST_F(RigPose, BlendTakesTheShorterArcAcrossAHalfTurn) {
    ArticulatedHero rig;
    rig.setup("tst_staff", 100);
    Node2D* extra = rig.add_bone("tassel", "torso");
    // Set before set_pose(), so that the new blend starts from it. It points the same way as -0.2,
    // but a plain average with 0 would give pi - 0.1, nearly the opposite direction.
    extra->angle = 2.0 * M_PI - 0.2;  // recorded just short of a full turn
    rig.set_pose(5);
    // Half way through the blend (t = 0.5 gives w = 0.5): from -0.2 toward 0 the short way.
    rig.drive(0.0, 0.035);
    // Cosine and sine are compared rather than the angle, because a result a whole turn away is
    // just as right.
    EXPECT_NEAR(std::cos(extra->angle), std::cos(-0.1), 1e-9);
    EXPECT_NEAR(std::sin(extra->angle), std::sin(-0.1), 1e-9);
}

TEST_F(RigPose, WeaponsKeepTheirAngleInRigSpace) {
    ArticulatedHero staff, blade;
    staff.setup("tst_staff", 100);
    blade.setup("tst_blade", 100);
    // The angle each weapon should settle at for a pose code. The staff keeps 0.1 throughout,
    // while the blade has one of its own for each code and returns to 0.1 at code 0.
    const struct {
        int code;
        double staff, blade;
    } steps[] = {{5, 0.1, -0.55}, {2, 0.1, 1.4}, {6, 0.1, 1.7}, {3, 0.1, -0.35}, {0, 0.1, 0.1}};
    double c = 0.3;
    for (const auto& s : steps) {
        for (ArticulatedHero* rig : {&staff, &blade}) {
            rig->set_pose(s.code);
            rig->drive(c, 0.035);  // mid-blend: the arm moves, a staff stays
            // Half the blend has passed here. A blade is still on its way between two angles, so
            // only the staff has a fixed value to check.
            if (rig == &staff) {
                EXPECT_NEAR(weapon_angle(*rig), 0.1, 1e-9) << s.code;
            }
            // The clock moves on for each rig in turn, so the final angles can't depend on one
            // particular moment. The 0.1 that passes finishes the blend.
            rig->drive(c += 0.1, 0.1);
        }
        EXPECT_NEAR(weapon_angle(staff), s.staff, 1e-9) << s.code;
        EXPECT_NEAR(weapon_angle(blade), s.blade, 1e-9) << s.code;
        // The angle the rig reports for its blade has to agree with the one measured from its
        // bones.
        EXPECT_NEAR(blade.blade_angle(), s.blade, 1e-9) << s.code;
    }
}

TEST_F(RigPose, VictoryWavesForAvatarsAndRaisesTheRightArmForHeroes) {
    ArticulatedHero avatar, hero;
    avatar.setup("tst_avatar", 100);
    hero.setup("tst_staff", 100);
    const double c = 0.77;
    // The wave must come out the same whether or not the legs are walking.
    for (bool walking : {false, true}) {
        avatar.set_pose(8, walking);
        avatar.drive(c, 1.0);
        EXPECT_NEAR(angle(avatar, "upper_r"), -0.2, 1e-9) << walking;
        EXPECT_NEAR(angle(avatar, "lower_r"), -0.25, 1e-9) << walking;
        EXPECT_NEAR(angle(avatar, "upper_l"), 0.8, 1e-9) << walking;
        // The raised forearm rocks 0.17 either side of 2.0. At c = 0.77, sin(6.93) is about 0.603,
        // which gives about 2.102.
        EXPECT_NEAR(angle(avatar, "lower_l"), 2.0 + 0.17 * std::sin(9 * c), 1e-9) << walking;
    }
    hero.set_pose(8);
    hero.drive(c, 1.0);
    EXPECT_NEAR(angle(hero, "upper_r"), -0.65, 1e-9);
    EXPECT_NEAR(angle(hero, "lower_r"), -1.7 + 0.13 * std::sin(7 * c), 1e-9);
}

TEST_F(RigPose, AnimeWavingHandShowsPastAThirdOfTheBlend) {
    ArticulatedHero rig;
    rig.setup("tst_anime_wave", 100);
    Node2D* forearm = rig.bone("lower_l");
    // The waving hand has no key of its own here, so it is picked out among the forearm's children
    // as the one turned by exactly half a turn.
    const Node2D* wave = nullptr;
    for (const auto& child : forearm->children())
        if (child->angle == M_PI) wave = child.get();
    ASSERT_NE(wave, nullptr);
    rig.set_pose(8);
    rig.drive(0.0, 0.02);  // t = 0.29: w ~ 0.2
    EXPECT_FALSE(wave->visible);
    EXPECT_TRUE(forearm->picture_visible);
    // The time passed adds up across calls: 0.02 + 0.03 = 0.05 of the 0.07. The two pictures swap
    // together, so one hand is drawn, not two or none.
    rig.drive(0.0, 0.03);  // t = 0.71: w ~ 0.8
    EXPECT_TRUE(wave->visible);
    EXPECT_FALSE(forearm->picture_visible);
    const double t = 0.05 / 0.07, w = t * t * (3 - 2 * t);
    // The weight counts twice, once in the target, 0.3 * w, and once in the blend from rest toward
    // it. With w about 0.80 the arm is at about 0.19.
    EXPECT_NEAR(angle(rig, "upper_l"), 0.3 * w * w, 1e-9);  // the code's target, blended
    rig.set_pose(0);
    rig.drive(0.0, 0.1);
    // Leaving the pose has to undo both visibility changes, or the forearm would stay without its
    // picture.
    EXPECT_FALSE(wave->visible);
    EXPECT_TRUE(forearm->picture_visible);
}

TEST_F(RigPose, CreaturesFlapAndSway) {
    ArticulatedHero wing, quad;
    wing.setup("tst_wing", 100);
    quad.setup("tst_quad", 100);
    const double c = 0.4;
    for (int code : {0, 2, 4, 7, 8}) {
        wing.set_pose(code);
        wing.drive(c, 1.0);
        // These codes beat the wings at 11 c instead of 6 c. At c = 0.4 that is sin(4.4), about
        // -0.95, against sin(2.4), about 0.68.
        const bool quick = code == 2 || code == 4 || code == 7;
        const double f = quick ? std::sin(11 * c) : std::sin(6 * c);
        EXPECT_NEAR(angle(wing, "upper_l"), 0.25 + 0.3 * f, 1e-9) << code;
        // The right wing mirrors the left, so both rise and fall together.
        EXPECT_NEAR(angle(wing, "upper_r"), -(0.25 + 0.3 * f), 1e-9) << code;
        EXPECT_NEAR(angle(wing, "shin_r"), 0.3, 1e-9) << code;
    }
    quad.set_pose(8);
    quad.drive(c, 1.0);
    EXPECT_NEAR(angle(quad, "cape"), 0.3 * std::sin(3.1 * c), 1e-9);
    // Code 8 tilts the head by a steady -0.15 on top of its small sway, giving about -0.127 at c =
    // 0.4.
    EXPECT_NEAR(angle(quad, "head"), 0.035 * std::sin(1.8 * c) - 0.15, 1e-9);
    quad.set_pose(0, true);
    quad.drive(c, 1.0);
    // The left front leg and the right hind leg share one swing, a diagonal pair as in a trot.
    EXPECT_NEAR(angle(quad, "upper_l"), 0.24 * std::sin(9 * c), 1e-9);
    EXPECT_NEAR(angle(quad, "thigh_r"), 0.24 * std::sin(9 * c), 1e-9);
    EXPECT_EQ(quad.root()->position.y(), 0.0);  // no sink for creatures
}

}  // namespace
}  // namespace ardanel
