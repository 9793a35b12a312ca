// The skill flash's life: its growth, its fade in and out, and its end, at every battle speed.
#include "battle/skill_effect.h"

#include <gtest/gtest.h>

namespace ardanel {
namespace {

TEST(SkillEffect, FadesInAndOutAndGrowsOverItsLifetime) {
    struct Case {
        double speed, at_fraction, opacity, radius;
    };
    for (const Case& c : {Case{1, 0.0, 0.0, 22}, Case{1, 0.5, 0.8, 46}, Case{1, 1.0, 0.0, 70},
                          Case{4, 0.0, 0.0, 22}, Case{4, 0.5, 0.8, 46}, Case{4, 1.0, 0.0, 70}}) {
        SkillEffect fx;
        fx.lifetime = SkillEffect::LIFETIME / c.speed;
        fx.advance(fx.lifetime * c.at_fraction);
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " at " << c.at_fraction);
        EXPECT_NEAR(fx.opacity(), c.opacity, 1e-9);
        EXPECT_NEAR(fx.radius(), c.radius, 1e-9);
    }
}

TEST(SkillEffect, EndsWhenItsLifetimeIsUp) {
    SkillEffect fx;
    fx.lifetime = SkillEffect::LIFETIME / 4;  // 0.12 s at x4
    fx.advance(0.119);
    EXPECT_FALSE(fx.finished());
    fx.advance(0.001);
    EXPECT_TRUE(fx.finished());
    fx.advance(1.0);  // past its end it stays at its last size, invisible
    EXPECT_DOUBLE_EQ(fx.radius(), 70.0);
    EXPECT_NEAR(fx.opacity(), 0.0, 1e-12);
}

}  // namespace
}  // namespace ardanel
