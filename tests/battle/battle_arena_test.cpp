// The arena backdrop: decors and their pictures and motes, the story stage's decor, the motes'
// drift and wrap, the redraw pace, and what each switch leaves out.
#include "battle/battle_arena.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "battle_fixture.h"
#include "rules/stage_data.h"

namespace ardanel {
namespace {

using testing::ScopedVisuals;

TEST(BattleArena, DecorsGiveTheirPictureAndMotesAndAnythingElseIsTheForest) {
    struct Case {
        QString id, environment, picture;
        bool falling;
    };
    // A boss decor keeps its own name but borrows the plain decor's picture, and only the peaks
    // have falling motes. Names must match exactly: tower_boss, capitals and a path all end up as
    // the forest.
    const Case cases[] = {
        {"forest", "forest", "forest", false},     {"forest_boss", "forest_boss", "forest", false},
        {"peaks", "peaks", "peaks", true},         {"peaks_boss", "peaks_boss", "peaks", true},
        {"void", "void", "void", false},           {"void_boss", "void_boss", "void", false},
        {"tower", "tower", "tower", false},        {"arena", "arena", "arena", false},
        {"tower_boss", "forest", "forest", false}, {"", "forest", "forest", false},
        {"../peaks", "forest", "forest", false},   {"PEAKS", "forest", "forest", false},
    };
    for (const Case& c : cases) {
        BattleArena arena;
        // Starting from the tower shows that an unknown id really switches to the forest instead
        // of leaving the previous decor in place.
        arena.set_environment("tower");
        arena.set_environment(c.id);
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(arena.environment, c.environment);
        EXPECT_EQ(arena.picture_name(), c.picture);
        EXPECT_EQ(arena.motes_fall(), c.falling);
    }
}

TEST(BattleArena, AStoryStageTakesItsChaptersDecorWithBossOnTheLast) {
    // Chapter A holds stages 0 to 2 and names no decor, so it gets the forest; chapter B holds
    // stages 3 and 4. Stages 2 and 4 close their chapters and take the boss variant.
    const StageData stages(
        Record{{"chapters",
                {{{"name", "A"}, {"first_index", 0}},
                 {{"name", "B"}, {"first_index", 3}, {"decor", "void"}}}},
               {"stages", Record::array({Record::object(), Record::object(), Record::object(),
                                         Record::object(), Record::object()})},
               {"monsters", Record::object()}});
    struct Case {
        int index;
        QString environment;
    };
    for (const Case& c : {Case{0, "forest"}, Case{2, "forest_boss"}, Case{3, "void"},
                          Case{4, "void_boss"}, Case{5, "arena"}, Case{-1, "arena"}}) {
        BattleArena arena;
        // Indexes 5 and -1 lie outside the five stages, and the arena set here is still what shows
        // afterwards.
        arena.set_environment("arena");
        arena.set_story_stage(c.index, stages);
        EXPECT_EQ(arena.environment, c.environment) << c.index;
    }
}

TEST(BattleArena, MotesWrapIntoTheAreaAlsoBeforeTheClocksStart) {
    // frac keeps the part in [0, 1) for negative numbers too.
    for (const auto& [x, f] :
         {std::pair{0.25, 0.25}, {-0.25, 0.75}, {-3.0, 0.0}, {2.5, 0.5}, {-1e-18, 0.0}}) {
        // For -1e-18, subtracting the floor of -1 rounds to exactly 1.0 in a double, which is
        // outside the range and would put a mote on the far edge; it has to come out as 0.
        EXPECT_NEAR(BattleArena::frac(x), f, 1e-12) << x;
    }
    const QSizeF area(1280, 720);
    for (double t : {0.0, 1.0, 40.0, 1000.0, 1e6}) {
        for (int i = 0; i < BattleArena::MOTES; ++i) {
            for (bool falling : {false, true}) {
                const QPointF p = BattleArena::mote_position(i, t, area, falling);
                ASSERT_GE(p.x(), 0.0);
                // The upper bounds are strict, since a mote at the full width or height should
                // have wrapped to 0.
                ASSERT_LT(p.x(), area.width());
                ASSERT_GE(p.y(), 0.0);
                ASSERT_LT(p.y(), area.height());
            }
        }
    }
    // Rising motes move up the screen, falling ones down.
    const double y0 = BattleArena::mote_position(3, 0.0, area, false).y();
    // Comparing heights shows the direction only while mote 3 does not wrap during this first
    // second, in either direction.
    EXPECT_LT(BattleArena::mote_position(3, 1.0, area, false).y(), y0);
    EXPECT_GT(BattleArena::mote_position(3, 1.0, area, true).y(), y0);
}

TEST(BattleArena, RedrawsAtMostThirtyTimesASecondAndNotAtAllWithBothSwitchesOff) {
    ScopedVisuals on(true, true, true);
    BattleArena arena;
    int redraws = 0;
    // advance tells whether a redraw is due, so at 60 frames a second every other call should say
    // yes. The clock still counts the time of the skipped frames.
    for (int i = 0; i < 60; ++i) redraws += arena.advance(1.0 / 60.0);
    EXPECT_EQ(redraws, 30);
    EXPECT_NEAR(arena.clock(), 1.0, 1e-9);
    ScopedVisuals::set(true, true, false);  // particles alone still drift the motes
    EXPECT_TRUE(arena.advance(0.05));
    EXPECT_NEAR(arena.clock(), 1.05, 1e-9);
    // Flashes stay on here and make no difference: with particles and motion off there is no
    // redraw and the clock stands still.
    ScopedVisuals::set(false, true, false);
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(arena.advance(1.0 / 60.0));
    EXPECT_NEAR(arena.clock(), 1.05, 1e-9);
}

int _count(const QImage& img, const QColor& c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
    return n;
}

TEST(BattleArena, WithParticlesOffNoMotesButThePictureAndRingsStay) {
    testing::BareRoot root;
    // The picture has the same two-to-one shape as the 400 by 200 area it is painted into.
    QImage green(64, 32, QImage::Format_ARGB32_Premultiplied);
    green.fill(QColor(0, 255, 0));
    testing::ScopedPackagedOverride files({{"assets/chibi/forest.png", testing::png_bytes(green)}});
    BattleArena arena;
    arena.set_environment("forest");
    // Red rings on a green picture let the red channel tell the rings from the backdrop.
    arena.left_color = QColor(255, 0, 0);
    arena.right_color = QColor(255, 0, 0);
    // The arena is not advanced between the two calls, so the images differ only by what the
    // particles switch adds.
    auto draw = [&] {
        QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        arena.paint(p, img.rect());
        return img;
    };
    ScopedVisuals on(true, true, true);
    const QImage with = draw();
    // The veiled picture covers the area.
    const QColor veiled = with.pixelColor(200, 20);
    EXPECT_LT(veiled.green(), 255);
    EXPECT_GT(veiled.green(), 180);
    EXPECT_LE(veiled.red(), 2);  // the veil is nearly black
    ScopedVisuals::set(false, true, true);
    const QImage without = draw();
    EXPECT_EQ(without.pixelColor(200, 20), veiled);
    int changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) changed += with.pixelColor(x, y) != without.pixelColor(x, y);
    // Twenty motes of nine pixels make 180, and 30 are allowed for, leaving at least 150 changed
    // pixels.
    EXPECT_GE(changed, 20 * 9 - 30);  // twenty motes of 3 by 3, a few on a ring
    // The left ring crosses its ellipse's top.
    EXPECT_GT(without.pixelColor(100, int(0.72 * 200 - 0.056 * 400)).red(), 20);
}

TEST(BattleArena, DrawsNothingWithoutAPictureOrAnArea) {
    testing::BareRoot root;
    BattleArena arena;
    QImage img(100, 50, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        arena.paint(p, img.rect());
        // An area of no width must be passed over as well.
        arena.paint(p, QRectF(0, 0, 0, 50));
    }
    // All 5000 pixels are still black, so the rings are left out together with the missing
    // picture.
    EXPECT_EQ(_count(img, Qt::black), 100 * 50);
}

}  // namespace
}  // namespace ardanel
