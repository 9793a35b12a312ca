// The animated backdrop on the manual frame clock under each setting of the visual switches.
#include "ui/ardanel_bg.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <numbers>

#include "figure_fixture.h"
#include "support/test_output.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {
namespace {

// The two switches the backdrop obeys, set for a test and put back after it.
class ScopedSwitches {
  public:
    // The member initialisers read both switches before the body calls set(), so what is kept is
    // the state from before the test and not the values just asked for.
    ScopedSwitches(bool particles, bool motion)
        : _particles(Visuals::instance().particles()), _motion(Visuals::instance().motion()) {
        set(particles, motion);
    }
    // Runs also when an ASSERT leaves the test early, so a failed test does not hand its switches
    // on to the next one.
    ~ScopedSwitches() { set(_particles, _motion); }
    // Tests also call this halfway through. It leaves the saved pair alone, so the destructor
    // still restores the state from before the object was made.
    void set(bool particles, bool motion) {
        Visuals::instance().set_option("particles", particles);
        Visuals::instance().set_option("motion", motion);
    }

  private:
    bool _particles, _motion;
};

QImage _draw(ArdanelBg& bg, QSize size = {320, 180}) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without this fill, two drawings of the same state could
    // differ and the image comparisons below would mean nothing.
    img.fill(Qt::black);
    QPainter p(&img);
    bg.render(p, size);
    return img;
}

struct BackdropFixture {
    // Declared first, so the clock is already manual when the constructor body creates the
    // backdrop, and is given back only after the window has been destroyed.
    testing::ScopedManualClock manual;
    QWidget window;
    ArdanelBg* bg = nullptr;
    BackdropFixture() {
        window.resize(320, 180);
        // The window owns the backdrop as its Qt parent and deletes it; bg is only a way to reach
        // it.
        bg = new ArdanelBg(&window);
        bg->resize(window.size());
        window.show();
    }
    // Steps the clock once per frame instead of in one jump, because the tests count redraws per
    // frame. With the default dt, 60 calls make one second.
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) FrameClock::instance().step(dt);
    }
};

TEST(ArdanelBg, TheSameMotesAtEveryStartWithinTheirRanges) {
    const auto motes = ArdanelBg::make_motes();
    ASSERT_EQ(motes.size(), 14u);
    EXPECT_EQ(ArdanelBg::make_motes(), motes);
    ArdanelBg one, two;
    EXPECT_EQ(one.motes(), motes);
    EXPECT_EQ(two.motes(), motes);
    int accents = 0;
    for (const auto& m : motes) {
        EXPECT_GE(m.x, 0.0);
        EXPECT_LT(m.x, 1.0);
        EXPECT_GE(m.y, 0.0);
        EXPECT_LT(m.y, 1.0);
        EXPECT_GE(m.r, 1.2);
        EXPECT_LE(m.r, 3.4);
        EXPECT_GE(m.speed, 0.006);
        EXPECT_LE(m.speed, 0.022);
        EXPECT_GE(m.phase, 0.0);
        EXPECT_LT(m.phase, 2 * std::numbers::pi);
        // Adds 1 for each accented mote. The two checks after the loop then ask for a mixture:
        // neither none of the 14 nor all of them.
        accents += m.accent;
    }
    EXPECT_GT(accents, 0);
    EXPECT_LT(accents, 14);
    // Not all in one place.
    EXPECT_NE(motes.front().x, motes.back().x);
}

TEST(ArdanelBg, AtSixtyFramesASecondItRedrawsEverySecondFrame) {
    ScopedSwitches on(true, true);
    BackdropFixture f;
    const int before = f.bg->redraws();
    f.frames(60);
    // 60 frames at every second one give 30 redraws, yet the backdrop's clock must still add up
    // all 60 steps, 60 x 1/60 = 1 second. Skipped frames may not lose time.
    EXPECT_EQ(f.bg->redraws() - before, 30);
    EXPECT_NEAR(f.bg->clock(), 1.0, 1e-9);
}

TEST(ArdanelBg, MotionOffParticlesOnTheMotesStandStillAndNothingMoves) {
    ScopedSwitches still(true, false);
    BackdropFixture f;
    const QImage first = _draw(*f.bg);
    const auto points = f.bg->mote_points({320, 180});
    EXPECT_EQ(points.size(), 14u);
    const int before = f.bg->redraws();
    f.frames(90);
    EXPECT_GT(f.bg->redraws(), before) << "particles keep the redraws going";
    // The redraws go on while the backdrop's own clock stays at 0, so the mote points and the
    // whole picture must come out identical after 90 frames.
    EXPECT_EQ(f.bg->clock(), 0.0);
    EXPECT_EQ(f.bg->mote_points({320, 180}), points);
    EXPECT_EQ(_draw(*f.bg), first);
}

TEST(ArdanelBg, ParticlesOffMotionOnNoMotesButTheRestMoves) {
    ScopedSwitches no_motes(false, true);
    BackdropFixture f;
    EXPECT_TRUE(f.bg->mote_points({320, 180}).empty());
    const QImage first = _draw(*f.bg);
    f.frames(600);  // ten seconds: the fog and the circle's marks have moved
    EXPECT_NEAR(f.bg->clock(), 10.0, 1e-6);
    EXPECT_NE(_draw(*f.bg), first);
}

TEST(ArdanelBg, TheMotesMakeTheDifferenceBetweenTheTwoParticleSettings) {
    ScopedSwitches with(true, false);
    BackdropFixture f;
    const QImage motes = _draw(*f.bg);
    // Motion is off in both drawings and no frame is stepped between them, so the particle switch
    // alone can account for the difference.
    with.set(false, false);
    EXPECT_NE(_draw(*f.bg), motes);
}

TEST(ArdanelBg, BothOffItIsDrawnOnceAndNotRedrawnUntilASwitchReturns) {
    ScopedSwitches off(false, false);
    BackdropFixture f;
    const int before = f.bg->redraws();
    f.frames(120);
    EXPECT_EQ(f.bg->redraws(), before);
    EXPECT_EQ(f.bg->clock(), 0.0);
    off.set(true, false);  // the switch's change redraws at once, and the redraws resume
    EXPECT_GT(f.bg->redraws(), before);
    const int resumed = f.bg->redraws();
    f.frames(4);
    // Four more frames at every second one give two redraws, so the usual rhythm is back after the
    // switch's change.
    EXPECT_EQ(f.bg->redraws(), resumed + 2);
}

TEST(ArdanelBg, LetsPressesThroughAndFollowsTheAccent) {
    ScopedSwitches on(true, true);
    ArdanelBg bg;
    EXPECT_TRUE(bg.testAttribute(Qt::WA_TransparentForMouseEvents));
    UIKit::set_camp(QStringLiteral("Lumière"));
    const QImage light = _draw(bg);
    UIKit::set_camp(QStringLiteral("Ombre"));
    const QImage shadow = _draw(bg);
    // The camp is shared by the whole program, so it is cleared again before the comparison and
    // later tests do not start with this one's accent.
    UIKit::set_camp(QString());
    EXPECT_NE(light, shadow);
}

TEST(ArdanelBg, Screenshot) {
    ScopedSwitches on(true, true);
    testing::ScopedManualClock manual;
    QWidget window;
    theme_root(&window);
    window.resize(1280, 720);
    auto* bg = new ArdanelBg(&window);
    bg->resize(window.size());
    window.show();
    FrameClock::instance().advance(3.0);
    QImage shot(window.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(UIKit::COL_BG);
    QPainter p(&shot);
    bg->render(p, window.size());
    p.end();
    ASSERT_TRUE(shot.save(QString::fromStdString(testing::screenshot_path("backdrop").string())));
}

}  // namespace
}  // namespace ardanel
