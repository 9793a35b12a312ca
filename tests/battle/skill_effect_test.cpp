// The skill flash's life: its growth, its fade in and out, and its end, at every battle speed.
#include "battle/skill_effect.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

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

// Whether the flash painted anything at a point relative to its position (alpha above half of
// its peak).
bool _painted_at(const QImage& img, QPointF centre, double angle, double radius) {
    const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
    return img.pixelColor(at.toPoint()).alpha() > 80;
}

QImage _draw(const QString& id, double fraction) {
    SkillEffect fx;
    fx.hero_id = id;
    fx.position = QPointF(100, 100);
    fx.advance(fx.lifetime * fraction);
    QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    fx.paint(p);
    return img;
}

TEST(SkillEffect, ShapesTurnClockwiseOnScreenFromTheRight) {
    const QPointF c(100, 100);
    // Mid-life: r = 46. The crescent of radius r runs from pi/2 (down) through 1.6 pi
    // clockwise, so it covers the left and the top and leaves a gap in the lower right.
    const QImage nyx = _draw("nyx", 0.5);
    EXPECT_TRUE(_painted_at(nyx, c, M_PI, 46));
    EXPECT_TRUE(_painted_at(nyx, c, 1.5 * M_PI, 46));
    EXPECT_FALSE(_painted_at(nyx, c, 0.3 * M_PI, 46));
    // The blade points up to (0, -60) and is crossed at y 0 from -32 to 32.
    const QImage blade = _draw("aurelion", 0.5);
    EXPECT_TRUE(_painted_at(blade, c, -M_PI / 2, 55));
    EXPECT_FALSE(_painted_at(blade, c, M_PI / 2, 55));
    EXPECT_TRUE(_painted_at(blade, c, 0, 30));
    // Everyone else: a plain ring of radius r.
    const QImage ring = _draw("tibalt", 0.5);
    for (double a = 0; a < 2 * M_PI; a += M_PI / 4) EXPECT_TRUE(_painted_at(ring, c, a, 46)) << a;
    EXPECT_FALSE(_painted_at(ring, c, 0, 30));
    // At the very start and end nothing shows.
    for (double f : {0.0, 1.0}) {
        const QImage none = _draw("vesper", f);
        bool any = false;
        for (int y = 0; y < 200 && !any; ++y)
            for (int x = 0; x < 200 && !any; ++x) any = none.pixelColor(x, y).alpha() > 0;
        EXPECT_FALSE(any) << f;
    }
}

}  // namespace
}  // namespace ardanel
