/*
 * Steps the animation engine by hand and checks the values, signals and order that each frame
 * leaves behind. A Timeline plays tweens, waits, calls and groups of them, while the shared
 * FrameClock hands out the time through step() and advance(). Skipping a timeline finishes its
 * animations early, whereas stopping one, or losing its context, ends it without the finished
 * signal. Some work is put off to the end of the frame and runs only when Qt's events are
 * processed. The clock is a single instance, so the fixture has to prepare it for each test and
 * restore motion afterwards.
 */
#include "engine/animation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "engine/frame_clock.h"

namespace ardanel {
namespace {

// Manual time for every test, and the motion switch back on afterwards.
class ManualTime : public ::testing::Test {
  protected:
    // In manual mode time passes only through step() and advance(), so results do not depend on
    // the speed of the machine.
    void SetUp() override { clock().set_manual(true); }
    // Runs after a failed assertion too, so a test that stopped while motion was off does not pass
    // that state on to the next one.
    void TearDown() override {
        clock().set_motion(true);
        QCoreApplication::processEvents();  // frees what ended during the test
    }
    static FrameClock& clock() { return FrameClock::instance(); }
    static void end_of_frame() { QCoreApplication::processEvents(); }
};

using TweenTest = ManualTime;
using TimelineTest = ManualTime;
using FrameClockTest = ManualTime;

TEST_F(TweenTest, ProgressFollowsTheEasingAndEndsExactlyAtOne) {
    struct Case {
        QEasingCurve::Type easing;
        double at_quarter, at_half;
    };
    // The values at a quarter and half of the time: InQuad squares it, 0.25 * 0.25 = 0.0625, and
    // OutQuad mirrors that, 1 - 0.75 * 0.75 = 0.4375.
    const Case cases[] = {
        {QEasingCurve::Linear, 0.25, 0.5},
        {QEasingCurve::InQuad, 0.0625, 0.25},
        {QEasingCurve::OutQuad, 0.4375, 0.75},
    };
    for (const Case& c : cases) {
        Timeline timeline;
        std::vector<double> seen;
        int starts = 0;
        int finished = 0;
        Animation* a = timeline.play(tween(
            2.0, [&](double t) { seen.push_back(t); }, c.easing, [&] { ++starts; }));
        // Connecting after play() is early enough, since nothing moves before the next step of the
        // clock.
        QObject::connect(a, &Animation::finished, [&] { ++finished; });
        // Five steps of 0.5 make 2.5 seconds for a tween of 2.0. The fourth reaches the end and
        // the fifth must apply nothing, hence four values and one finished signal.
        for (int i = 0; i < 5; ++i) clock().step(0.5);  // one frame past the end
        ASSERT_EQ(seen.size(), 4u) << c.easing;
        EXPECT_DOUBLE_EQ(seen[0], c.at_quarter);
        EXPECT_DOUBLE_EQ(seen[1], c.at_half);
        EXPECT_DOUBLE_EQ(seen[3], 1.0);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(TweenTest, SequencesCarryLeftOverTimeAndParallelsEndWithTheLongest) {
    Timeline timeline;
    std::vector<std::string> log;
    double a = 0.0, b = 0.0;
    // The text is captured by value, because the step runs long after this call has returned.
    auto note = [&](std::string s) { return call([&log, s] { log.push_back(s); }); };
    // One tween, a call, a group of three members that start together, and a last call that has to
    // wait for the whole group.
    timeline.play(sequence(
        steps(tween(0.2, [&](double t) { a = t; }), note("a"),
              parallel(steps(tween(0.4, [&](double t) { b = t; }), wait_step(0.1), note("p"))),
              note("end"))));

    clock().step(0.3);  // 0.1 past the first tween goes to the parallel
    EXPECT_EQ(a, 1.0);
    // The first tween uses 0.2 of the 0.3, the call takes no time, and the remaining 0.1 of 0.4
    // gives 0.25. "p" is a member of the group, so it is logged at once and does not wait for the
    // 0.1 beside it.
    EXPECT_DOUBLE_EQ(b, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "p"}));
    clock().step(0.25);
    // 0.1 carried over plus 0.25 is 0.35 of 0.4, which is 0.875.
    EXPECT_DOUBLE_EQ(b, 0.875);
    EXPECT_EQ(log.size(), 2u);  // the parallel waits for its longest member
    clock().step(0.05);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(log.back(), "end");
}

TEST_F(TweenTest, ZeroLengthStepsAndLerps) {
    Timeline timeline;
    double v = -1.0;
    bool ended = false;
    Animation* anim = timeline.play(tween(0.0, [&](double t) { v = t; }));
    QObject::connect(anim, &Animation::finished, [&] { ended = true; });
    // Even a tween without length needs a step to end, but a step of zero is enough; it then takes
    // its last value, 1.
    clock().step(0.0);
    EXPECT_EQ(v, 1.0);
    EXPECT_TRUE(ended);

    EXPECT_DOUBLE_EQ(lerp(10.0, 20.0, 0.25), 12.5);
    EXPECT_EQ(lerp(QPointF(0, 10), QPointF(10, 0), 0.5), QPointF(5, 5));
    const QColor mid = lerp(QColor(0, 0, 0, 0), QColor(255, 255, 255, 255), 0.5);
    // QColor keeps its channels as integers, so the middle is met only approximately.
    EXPECT_NEAR(mid.redF(), 0.5, 1e-3);
    EXPECT_NEAR(mid.alphaF(), 0.5, 1e-3);
}

TEST_F(TweenTest, PropertiesMoveFromTheirValueAtTheStartAndStopWithTheirObject) {
    Timeline timeline;
    QObject target;
    target.setProperty("alpha", 0.2);
    target.setProperty("where", QPointF(0, 0));
    target.setProperty("count", 0);
    target.setProperty("tint", QColor(0, 0, 0));
    target.setProperty("label", QString("avant"));
    // The wait in front separates the moment of play() from the start of the tweens, so the test
    // can tell which of the two fixes the start values.
    timeline.play(sequence(steps(
        wait_step(0.5), parallel(steps(tween_property(&target, "alpha", 1.0, 1.0),
                                       tween_property(&target, "where", QPointF(100, -50), 1.0),
                                       tween_property(&target, "count", 10, 1.0),
                                       tween_property(&target, "tint", QColor(200, 100, 0), 1.0),
                                       tween_property(&target, "label", QString("après"), 1.0))))));
    clock().step(0.4);
    target.setProperty("alpha", 0.6);  // changed before the tween starts: its start value
    clock().step(0.6);
    // One second has passed and the wait took half of it, so the tweens are halfway: from 0.6 to
    // 1.0 that is 0.8, not the 0.6 that a start at 0.2 would give.
    EXPECT_DOUBLE_EQ(target.property("alpha").toDouble(), 0.8);
    EXPECT_EQ(target.property("where").toPointF(), QPointF(50, -25));
    EXPECT_EQ(target.property("count").toInt(), 5);
    EXPECT_EQ(target.property("tint").value<QColor>(), QColor(100, 50, 0));
    EXPECT_EQ(target.property("label").toString(), "après");  // no value between two texts
    // 0.1 more than the tweens still need; the values stop at their targets and do not run past
    // them.
    clock().step(0.6);
    EXPECT_DOUBLE_EQ(target.property("alpha").toDouble(), 1.0);
    EXPECT_EQ(target.property("where").toPointF(), QPointF(100, -50));

    auto* gone = new QObject();
    gone->setProperty("alpha", 0.0);
    timeline.play(tween_property(gone, "alpha", 1.0, 1.0));
    clock().step(0.5);
    delete gone;
    clock().step(1.0);  // the tween ends without touching it
}

TEST_F(TimelineTest, TimedWaitsEndOnTimeAtTheTimelineSpeed) {
    struct Case {
        double speed, seconds, ends_after;
    };
    // A wait lasts its seconds divided by the speed: 0.65 at speed 4 ends after 0.1625. The test
    // looks 0.01 before and 0.01 after that moment.
    const Case cases[] = {{1.0, 1.0, 1.0}, {2.0, 1.0, 0.5}, {4.0, 0.65, 0.1625}};
    for (const Case& c : cases) {
        Timeline timeline;
        timeline.set_speed(c.speed);
        bool ended = false;
        QObject::connect(timeline.wait(c.seconds), &Animation::finished, [&] { ended = true; });
        clock().advance(c.ends_after - 0.01);
        EXPECT_FALSE(ended) << c.speed;
        clock().advance(0.02);
        EXPECT_TRUE(ended) << c.speed;
    }
}

TEST_F(TimelineTest, ASkipCutsRunningWaitsShortAndLaterOnesAtTheEndOfTheFrame) {
    Timeline timeline;
    double v = 0.0;
    int ended = 0;
    Animation* move = timeline.play(tween(10.0, [&](double t) { v = t; }));
    QObject::connect(move, &Animation::finished, [&] { ++ended; });
    QObject::connect(timeline.wait(30.0), &Animation::finished, [&] { ++ended; });
    clock().step(1.0);
    timeline.skip();
    EXPECT_EQ(v, 1.0);  // a skipped tween takes its last value
    // Both finished signals arrive inside skip() itself, without another step or the end of the
    // frame.
    EXPECT_EQ(ended, 2);

    // While skipping, a new wait ends without time passing, once its caller has connected.
    bool later = false;
    QObject::connect(timeline.wait(5.0), &Animation::finished, [&] { later = true; });
    EXPECT_FALSE(later);
    end_of_frame();
    EXPECT_TRUE(later);

    // Skipping stays on after skip() until it is switched off here; from then on a wait needs its
    // full time again.
    timeline.set_skipping(false);
    bool normal = false;
    QObject::connect(timeline.wait(5.0), &Animation::finished, [&] { normal = true; });
    end_of_frame();
    EXPECT_FALSE(normal);
    clock().advance(5.0);
    EXPECT_TRUE(normal);

    // A skip reaches only its own timeline.
    Timeline other;
    bool untouched = false;
    QObject::connect(other.wait(1.0), &Animation::finished, [&] { untouched = true; });
    timeline.skip();
    EXPECT_FALSE(untouched);
}

TEST_F(TimelineTest, StoppedAnimationsAndThoseOfAGoneContextNeverFinish) {
    Timeline timeline;
    int applied = 0;
    bool ended = false;
    auto* context = new QObject();
    Animation* a = timeline.play(tween(1.0, [&](double) { ++applied; }), context);
    QObject::connect(a, &Animation::finished, [&] { ended = true; });
    clock().step(0.1);
    delete context;
    clock().advance(2.0);
    // The one value is from the step before the context went. Afterwards the animation neither
    // applies nor reports its end.
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(ended);

    Animation* b = timeline.play(tween(1.0, [&](double) { ++applied; }));
    QObject::connect(b, &Animation::finished, [&] { ended = true; });
    b->stop();
    EXPECT_FALSE(b->running());
    clock().advance(2.0);
    // A stopped animation must not be brought to its end by a later skip. It was stopped before
    // its first step, so applied is still 1 from the animation before.
    timeline.skip();
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(ended);
}

TEST_F(TimelineTest, DecorativeTimelinesStandStillWhileMotionIsOff) {
    Timeline decorative;
    decorative.set_decorative(true);
    Timeline plain;
    double d = 0.0, p = 0.0;
    decorative.play(tween(1.0, [&](double t) { d = t; }));
    plain.play(tween(1.0, [&](double t) { p = t; }));
    clock().set_motion(false);
    clock().step(0.5);
    EXPECT_EQ(d, 0.0);
    EXPECT_DOUBLE_EQ(p, 0.5);
    clock().set_motion(true);
    clock().step(0.25);
    // The half second spent without motion is lost, not saved up: the tween goes on from 0 and
    // reaches 0.25, not 0.75.
    EXPECT_DOUBLE_EQ(d, 0.25);
}

TEST_F(FrameClockTest, TickersGetTheFrameTimeTimesTheirSpeedWhileActive) {
    QObject owner;
    std::vector<double> frames;
    auto* ticker = new Ticker(&owner, [&](double dt) { frames.push_back(dt); });
    ticker->set_speed(2.0);
    clock().step(0.016);
    ticker->set_active(false);
    clock().step(0.016);
    ticker->set_active(true);
    clock().advance(0.04, 0.016);  // 0.016, 0.016, then the rest
    // One frame before the pause, none during it and three from advance(): 0.04 is cut into 0.016,
    // 0.016 and 0.008, and the last one doubled by the speed is 0.016.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_DOUBLE_EQ(frames[0], 0.032);
    EXPECT_NEAR(frames[3], 0.016, 1e-12);
    EXPECT_FALSE(clock().running());  // manual time never starts the timer

    clock().set_manual(false);
    // Leaving manual time starts the real timer at once, because the ticker is still active.
    EXPECT_TRUE(clock().running());
    ticker->set_active(false);
    EXPECT_FALSE(clock().running());  // no active ticker, no timer
    ticker->set_active(true);
    delete ticker;
    // Deleting an active ticker counts like switching it off, so the timer stops with it.
    EXPECT_FALSE(clock().running());
    clock().set_manual(true);
}

TEST_F(FrameClockTest, TickersAddedOrRemovedDuringAFrame) {
    QObject owner;
    int first = 0, added = 0, victim = 0;
    Ticker* doomed = nullptr;
    // Acts in its first frame only. doomed is captured by reference and still null here; it is set
    // below, before the first step reads it. The tickers get owner as their parent, so the others
    // need no delete.
    new Ticker(&owner, [&](double) {
        if (++first == 1) {
            new Ticker(&owner, [&](double) { ++added; });
            delete doomed;
        }
    });
    doomed = new Ticker(&owner, [&](double) { ++victim; });
    // The list of tickers changes while the clock goes through it: the deleted one must not be
    // called any more, and the new one must not be called yet.
    clock().step(0.016);
    EXPECT_EQ(victim, 0);  // removed before its turn
    EXPECT_EQ(added, 0);   // starts with the next frame
    clock().step(0.016);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(first, 2);
}

TEST_F(FrameClockTest, CallsAtTheEndOfTheFrameNeedTheirContextAlive) {
    QObject kept;
    auto* gone = new QObject();
    std::vector<int> calls;
    // Both calls are only queued here. The one whose context is deleted before the events are
    // processed is dropped, which leaves the 1 alone.
    at_frame_end(&kept, [&] { calls.push_back(1); });
    at_frame_end(gone, [&] { calls.push_back(2); });
    EXPECT_TRUE(calls.empty());
    delete gone;
    end_of_frame();
    EXPECT_EQ(calls, std::vector<int>{1});
}

}  // namespace
}  // namespace ardanel
