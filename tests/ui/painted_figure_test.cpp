// Painted figures: the padded square, the shared pictures, the motion material, and the hero
// sprite's strip timing.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "core/rng.h"
#include "figure_fixture.h"
#include "support/test_support.h"
#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"
#include "ui/hero_sprite.h"
#include "ui/painted_motion.h"

namespace ardanel {
namespace {

using testing::figure_files;
using testing::png_bytes;
using testing::ScopedManualClock;
using testing::ScopedMotion;
using testing::ScopedPackagedOverride;

// A sheet with two paintings: 90 x 120 at (0, 0) and 64 x 64 at (100, 0).
std::map<std::string, std::string> atlas_files() {
    QImage sheet(200, 130, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        QPainter p(&sheet);
        QLinearGradient g(0, 0, 90, 120);
        g.setColorAt(0, Qt::red);
        g.setColorAt(1, Qt::blue);
        p.fillRect(0, 0, 90, 120, g);
        p.fillRect(100, 0, 64, 64, Qt::green);
    }
    auto files = figure_files(Record::object());
    files["assets/chibi/tst_paint.png"] = png_bytes(sheet);
    files["assets/chibi/atlas.json"] =
        Record{{"tst_tall", {{"sheet", "tst_paint"}, {"region", {0, 0, 90, 120}}}},
               {"tst_square", {{"sheet", "tst_paint"}, {"region", {100, 0, 64, 64}}}},
               {"tst_clipped", {{"sheet", "tst_paint"}, {"region", {180, 100, 64, 64}}}},
               {"tst_outside", {{"sheet", "tst_paint"}, {"region", {500, 0, 10, 10}}}},
               {"tst_escape", {{"sheet", "../tst_paint"}, {"region", {0, 0, 10, 10}}}},
               {"tst_five", {{"sheet", "tst_paint"}, {"region", {0, 0, 90, 120}}}},
               {"tst_bad", {{"sheet", 3}, {"region", {0, 0, 10}}}}}
            .dump();
    return files;
}

TEST(ChibiArt, PaddedSquaresPutTheFeetOnTheLine) {
    const auto tall = ChibiArt::layout_for({90, 120});
    EXPECT_EQ(tall.logical_size, QSize(140, 140));
    EXPECT_NEAR(tall.padding.x(), 25.0, 1e-9);
    EXPECT_NEAR(tall.padding.y(), 10.2, 1e-9);
    const auto square = ChibiArt::layout_for({64, 64});
    EXPECT_EQ(square.logical_size, QSize(75, 75));
    EXPECT_NEAR(square.padding.x(), 5.5, 1e-9);
    EXPECT_NEAR(square.padding.y(), 5.75, 1e-9);

    ScopedPackagedOverride files(atlas_files());
    const QImage a = ChibiArt::texture("tst_tall");
    ASSERT_EQ(a.size(), QSize(140, 140));
    EXPECT_EQ(a.cacheKey(), ChibiArt::texture("tst_tall").cacheKey());  // one picture per id
    EXPECT_EQ(a.pixelColor(2, 70).alpha(), 0);                          // the margin
    EXPECT_GT(a.pixelColor(70, 70).alpha(), 250);
    EXPECT_EQ(a.pixelColor(70, 135).alpha(), 0);  // below the foot line
    const auto layout = ChibiArt::layout_of(a);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->sheet_size, QSize(200, 130));
    EXPECT_EQ(layout->region, QRect(0, 0, 90, 120));
}

TEST(ChibiArt, BadEntriesGiveNothingOrTheirClippedPart) {
    ScopedPackagedOverride files(atlas_files());
    EXPECT_EQ(ChibiArt::texture("tst_clipped").size(), ChibiArt::layout_for({20, 30}).logical_size);
    for (const char* id : {"tst_outside", "tst_escape", "tst_bad", "no_such_id", ""})
        EXPECT_TRUE(ChibiArt::texture(id).isNull()) << id;
}

TEST(PaintedMotion, StillWithMotionOffMovingWithItOn) {
    ScopedPackagedOverride files(atlas_files());
    const QImage art = ChibiArt::texture("tst_tall");
    auto mat = PaintedMotion::attach(art);
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->logical_size, QSizeF(140, 140));
    EXPECT_EQ(mat->padding, QPointF(25, 10.2 + 0));
    EXPECT_EQ(mat->region, QRectF(0, 0, 90, 120));
    EXPECT_TRUE(mat->humanoid);
    PaintedMotion::pose(nullptr, 1.0, 2, true, true);  // no material: nothing
    auto draw = [&](int code, bool enabled, double t) {
        PaintedMotion::pose(mat.get(), t, code, false, enabled);
        QImage img(140, 140, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        PaintedMotion::paint(p, QRectF(0, 0, 140, 140), *mat);
        return img;
    };
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(draw(code, false, 0.9 * code), art) << code;  // exactly the still picture
    for (int code : {2, 3, 4, 5, 8}) {
        const QImage moved = draw(code, true, 0.37);
        EXPECT_NE(moved, art) << code;
        // The cached turn-and-stretch copy, placed in whole pixels, shows what the movement's
        // transform shows, to half a pixel.
        QImage exact(140, 140, QImage::Format_ARGB32_Premultiplied);
        exact.fill(Qt::transparent);
        QPainter p(&exact);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(PaintedMotion::motion(*mat, QSizeF(140, 140)));
        p.drawImage(0, 0, art);
        p.end();
        long diff = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x)
                diff += std::abs(moved.pixelColor(x, y).alpha() - exact.pixelColor(x, y).alpha());
        EXPECT_LT(double(diff) / (140 * 140), 6.0) << code;
    }
    EXPECT_LE(mat->variants.size(), PaintedMaterial::VARIANTS);
    EXPECT_GE(mat->variants.size(), 2u);
    // Creatures squash; a monster on the player's side is a humanoid.
    EXPECT_FALSE(PaintedMotion::attach(art, "loup")->humanoid);
    EXPECT_FALSE(PaintedMotion::attach(art, "golem_givre")->humanoid);
    EXPECT_TRUE(PaintedMotion::attach(art, "brigand")->humanoid);
    EXPECT_TRUE(PaintedMotion::attach(art, "")->humanoid);
    EXPECT_EQ(PaintedMotion::attach(QImage()), nullptr);
}

using Runs = std::vector<std::pair<int, double>>;

// The frames of a run-length list from `from` on, each for its time (to a frame of 0.01 s).
void expect_runs(const Runs& got, size_t from, const Runs& want) {
    ASSERT_GE(got.size(), from + want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[from + i].first, want[i].first) << i;
        EXPECT_NEAR(got[from + i].second, want[i].second, 0.011) << i;
    }
}

// Strip sprites under scripted draws: phase, then the first countdown, then each next one.
class StripSprite : public ::testing::Test {
  protected:
    StripSprite() : files(atlas_files()) { HeroSprite::use_rng(&rng); }
    ~StripSprite() override { HeroSprite::use_rng(nullptr); }
    // The frames shown over `seconds`, run-length: (frame, seconds).
    Runs run(HeroSprite& s, double seconds, double dt = 0.01) {
        Runs out;
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            FrameClock::instance().step(dt);
            if (out.empty() || out.back().first != s.frame())
                out.push_back({s.frame(), dt});
            else
                out.back().second += dt;
        }
        return out;
    }
    ScopedPackagedOverride files;
    ScopedMotion motion{true};
    ScopedManualClock manual;
    ScriptedRng rng;
};

TEST_F(StripSprite, NineFrameCheerShowsVictoryWithAHop) {
    rng.push(0.0);  // phase 0
    rng.push(1.0);  // first flourish after 9 s
    HeroSprite s;
    s.setup("tst_nine", 64);
    ASSERT_FALSE(s.illustrated());
    s.show();
    s.cheer();
    double highest = 0;
    Runs frames;
    for (int i = 0; i < 60; ++i) {
        auto one = run(s, 0.01);
        highest = std::max(highest, s.lift());
        if (frames.empty() || frames.back().first != one[0].first)
            frames.push_back(one[0]);
        else
            frames.back().second += one[0].second;
    }
    EXPECT_EQ(frames.size(), 1u);
    expect_runs(frames, 0, {{8, 0.6}});
    EXPECT_NEAR(highest, 0.08 * 64, 0.3);  // 8 % of the figure's height
    EXPECT_EQ(s.lift(), 0.0);              // back in its place after 0.3 s
}

TEST_F(StripSprite, FiveFrameCheerAndIdleFlourish) {
    // tst_five has painted art in the fixture atlas: use a strip-only id.
    files.set("assets/sprites/tst_strip5.png", png_bytes(testing::strip_picture(5)));
    rng.push(0.0);  // phase 0
    rng.push(0.0);  // first flourish after 3 s
    rng.push(0.5);  // the next 10 s after it starts
    HeroSprite s;
    s.setup("tst_strip5", 64);
    ASSERT_FALSE(s.illustrated());
    ASSERT_EQ(s.rig(), nullptr);
    s.show();
    EXPECT_DOUBLE_EQ(s.next_flourish(), 3.0);
    s.cheer();
    const Runs cheer = run(s, 0.6);
    EXPECT_EQ(cheer.size(), 2u);
    expect_runs(cheer, 0, {{2, 0.3}, {4, 0.3}});
    // The countdown paused during the cheer: the idle flourish comes 3 s of idle later.
    auto idle = run(s, 3.5);
    double before = 0;
    size_t i = 0;
    for (; i < idle.size() && idle[i].first != 2; ++i) before += idle[i].second;
    EXPECT_NEAR(before, 3.0 + 0.01, 0.025);
    expect_runs(idle, i, {{2, 0.2}, {4, 0.3}});
    EXPECT_NEAR(s.next_flourish(), 10.0, 0.5);
}

TEST_F(StripSprite, BreathingCountdownAndSwitch) {
    files.set("assets/sprites/tst_strip9.png", png_bytes(testing::strip_picture(9)));
    rng.push(0.25);  // phase 0.5 s
    rng.push(0.5);   // first flourish after 6 s
    HeroSprite s;
    s.setup("tst_strip9", 64);
    EXPECT_DOUBLE_EQ(s.phase(), 0.5);
    s.show();
    // Frame 1 while (t + 0.5) mod 1.2 is above 0.6: from t = 0.1 to 0.7.
    expect_runs(run(s, 1.2), 0, {{0, 0.1}, {1, 0.6}, {0, 0.5}});
    const double left = s.next_flourish();
    EXPECT_NEAR(left, 6.0 - 1.2, 1e-6);
    // Hidden, or with the motion switch off, the countdown and the time stand still.
    s.hide();
    run(s, 1.0);
    EXPECT_NEAR(s.next_flourish(), left, 1e-9);
    s.show();
    motion.set(false);
    const double t = s.time();
    run(s, 1.0);
    EXPECT_EQ(s.frame(), 0);
    EXPECT_EQ(s.time(), t);
    EXPECT_NEAR(s.next_flourish(), left, 1e-9);
    s.cheer();  // nothing with the switch off
    EXPECT_EQ(s.flourish(), 0.0);
    motion.set(true);
    // A cheer during an idle flourish restarts it as a victory of 0.6 s.
    run(s, left + 0.05);
    ASSERT_GT(s.flourish(), 0.0);
    EXPECT_FALSE(s.victory_pose());
    s.cheer();
    expect_runs(run(s, 0.6), 0, {{8, 0.6}});
}

TEST_F(StripSprite, NarrowStripsShowFrameZero) {
    rng.push(0.0);
    rng.push(0.0);
    HeroSprite s;
    s.setup("tst_two", 32);
    s.show();
    s.cheer();
    FrameClock::instance().step(0.01);
    EXPECT_EQ(s.frame(), 2);  // frame 2 asked of a strip two frames wide
    const QImage shot = s.grab().toImage();
    EXPECT_EQ(shot.pixelColor(16, 16), QColor(20, 20, 20));  // frame 0's grey
    EXPECT_FALSE(HeroSprite::has_sheet(""));
    EXPECT_FALSE(HeroSprite::has_sheet("../sprites/tst_two"));
    EXPECT_FALSE(HeroSprite::has_sheet("TST_TWO"));
    EXPECT_TRUE(HeroSprite::has_sheet("tst_two"));
}

TEST_F(StripSprite, PaintedFiguresTimeGrowsAndCheersReachTheMaterial) {
    rng.push(0.5);
    rng.push(0.0);
    HeroSprite s;
    s.setup("tst_five", 140);  // painted art and a strip, no rig
    ASSERT_TRUE(s.illustrated());
    ASSERT_NE(s.motion(), nullptr);
    s.show();
    motion.set(false);
    run(s, 0.5);
    EXPECT_NEAR(s.time(), 0.5, 1e-9);  // whatever the switch
    EXPECT_FALSE(s.motion()->enabled);
    QImage shot(140, 140, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    s.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shot, ChibiArt::texture("tst_five"));  // exactly the still picture
    motion.set(true);
    s.cheer();
    FrameClock::instance().step(0.01);
    EXPECT_EQ(s.motion()->action, 8);
    EXPECT_TRUE(s.motion()->enabled);
    EXPECT_NEAR(s.motion()->clock, s.time() + 1.0, 1e-9);
    run(s, 0.6);
    EXPECT_EQ(s.motion()->action, 0);
    EXPECT_EQ(s.frame(), 0);  // painted figures make no idle flourish
}

TEST(HeroSpriteNames, LaterEntriesWinAndUnknownNamesGiveNothing) {
    ScopedPackagedOverride files(std::map<std::string, std::string>{
        {"data/heroes.json",
         R"({"heroes": [{"id": "a1", "name": "Aube"}, {"id": "b2", "name": "Aube"},
                         {"id": "c3", "name": "Cyprès"}, {"name": "Sans id"}]})"}});
    EXPECT_EQ(HeroSprite::id_for_name("Aube"), "b2");
    EXPECT_EQ(HeroSprite::id_for_name("Cyprès"), "c3");
    EXPECT_EQ(HeroSprite::id_for_name("Inconnu"), "");
    EXPECT_EQ(HeroSprite::id_for_name("Sans id"), "");
}

TEST(HeroSpriteRig, OwnerCodesReachItsRigInTheSameFrame) {
    ScopedMotion motion(true);
    ScopedManualClock manual;
    auto files = atlas_files();
    files["assets/chibi/rigs.json"] = Record{{"tst_five", testing::classic_rig()}}.dump();
    ScopedPackagedOverride pack(files);
    HeroSprite s;
    s.setup("tst_five", 100);
    ASSERT_NE(s.rig(), nullptr);
    EXPECT_EQ(s.motion(), nullptr);
    s.show();
    s.cheer();
    FrameClock::instance().step(0.016);
    EXPECT_EQ(s.rig()->action, 8);
    EXPECT_NEAR(s.rig()->pose_clock(), 0.016, 1e-9);  // the new code's blend began this frame
    EXPECT_LT(s.rig()->y(), 0);                       // the hop carries the rig
    motion.set(false);
    FrameClock::instance().advance(1.0);
    EXPECT_EQ(s.rig()->bone("upper_r")->angle, 0.0);  // at rest
}

}  // namespace
}  // namespace ardanel
