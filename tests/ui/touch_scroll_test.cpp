// Drag-to-scroll driven by pointer events of a touch screen sent to the window, as the platform
// delivers them, with the frame clock stepped by hand.
#include "ui/touch_scroll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QtGui/qtestsupport_gui.h>

#include "engine/frame_clock.h"

namespace ardanel {
namespace {

// A window holding a vertical list of buttons in a scroll area.
struct TouchFixture {
    // Put on each event sent. The primary pointing device stands for a mouse, so the same gestures
    // can be played as touch or as mouse by changing this alone.
    const QPointingDevice* device;
    QWidget window;
    QScrollArea* area = nullptr;
    std::vector<QPushButton*> buttons;
    std::map<QPushButton*, int> clicks;
    std::unique_ptr<TouchScroll> touch;
    // Time stamp of the last event in milliseconds. It moves only by the step given to send, so
    // the speeds are exact and do not depend on how fast the test runs.
    quint64 ms = 1000;

    explicit TouchFixture(bool touch_screen = true, int count = 40)
        : device(touch_screen ? QTest::createTouchDevice()
                              : QPointingDevice::primaryPointingDevice()) {
        // Frames now pass only when frame() steps the clock, so coasting cannot advance between
        // two checks.
        FrameClock::instance().set_manual(true);
        window.resize(400, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        area = new QScrollArea;
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        area->setWidget(list(count));
        layout->addWidget(area);
        touch = std::make_unique<TouchScroll>();
        window.show();
        // Lets the window show and lay itself out; until then the button centres used as touch
        // points would be wrong.
        QCoreApplication::processEvents();
    }
    // Appends to the shared buttons vector on each call, so the buttons of a later list are
    // numbered after those of the earlier ones.
    QWidget* list(int count) {
        auto* list = new QWidget;
        auto* lines = new QVBoxLayout(list);
        for (int i = 0; i < count; ++i) {
            auto* b = new QPushButton(QStringLiteral("Ligne %1").arg(i));
            b->setMinimumHeight(60);
            QObject::connect(b, &QPushButton::clicked, [this, b] { ++clicks[b]; });
            lines->addWidget(b);
            buttons.push_back(b);
        }
        return list;
    }
    // Sends one pointer event through the window; answers whether the interface saw it.
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons held, quint64 step_ms = 16) {
        ms += step_ms;
        // The event goes to the native window handle and not to a widget, so it takes Qt's usual
        // way from window to widget, where a drag can be caught before the button sees it.
        QWindow* handle = window.windowHandle();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, at, handle->mapToGlobal(at), button, held, Qt::NoModifier, device);
        e.setTimestamp(ms);
        QApplication::sendEvent(handle, &e);
    }
    QPointF centre_of(QWidget* w) const {
        return QPointF(w->mapTo(&window, w->rect().center()));
    }
    void press(QPointF at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void move(QPointF at, quint64 step_ms = 16) { send(QEvent::MouseMove, at, Qt::LeftButton, step_ms); }
    void release(QPointF at) {
        // A step of 0 gives the release the time of the last motion, so no pause appears in which
        // the speed could drop.
        send(QEvent::MouseButtonRelease, at, Qt::NoButton, 0);
        QCoreApplication::processEvents();  // the click is cancelled at the end of the frame
    }
    void frame() { FrameClock::instance().step(1.0 / 60.0); }
    int scroll() const { return area->verticalScrollBar()->value(); }
    int total_clicks() const {
        int n = 0;
        for (const auto& [b, c] : clicks) n += c;
        return n;
    }
};

TEST(TouchScroll, ATapThatMovesLessThanTheThresholdClicks) {
    TouchFixture f;
    ASSERT_TRUE(f.touch->touch_device());
    const QPointF at = f.centre_of(f.buttons[1]);
    f.press(at);
    // 13 px stays below the threshold; in the sideways test below, 20 px is beyond it.
    f.move(at + QPointF(0, 13));
    f.release(at + QPointF(0, 13));
    EXPECT_EQ(f.clicks[f.buttons[1]], 1);
    EXPECT_EQ(f.scroll(), 0);
}

TEST(TouchScroll, ADragFromAButtonScrollsTheListWithoutClicking) {
    TouchFixture f;
    QPushButton* b = f.buttons[3];
    const QPointF at = f.centre_of(b);
    f.press(at);
    EXPECT_TRUE(b->isDown());
    // The offsets are 10, 20, 30, 40 and 50 px. The first only arms the drag and the other four
    // scroll 10 each, hence 40 rather than 50.
    for (int k = 1; k <= 5; ++k) f.move(at - QPointF(0, 10 * k));
    EXPECT_TRUE(f.touch->dragging());
    // The first motion stays under the threshold and is not scrolled; from the one that
    // starts the drag on, each motion's own movement is.
    EXPECT_EQ(f.scroll(), 40);
    f.release(at - QPointF(0, 50));
    EXPECT_FALSE(b->isDown());
    EXPECT_EQ(f.total_clicks(), 0);
    // The quick release coasts on.
    EXPECT_EQ(f.touch->coasting(), f.area);
    f.frame();
    EXPECT_GT(f.scroll(), 40);
}

TEST(TouchScroll, ASidewaysSwipeOnAVerticalListPassesToTheControls) {
    TouchFixture f;
    QPushButton* b = f.buttons[2];
    const QPointF at = f.centre_of(b);
    f.press(at);
    // Far enough to count as a drag, but along an axis on which this list cannot scroll, so
    // nothing takes the gesture over and the button stays pressed.
    f.move(at + QPointF(20, 2));
    f.move(at + QPointF(40, 2));
    EXPECT_FALSE(f.touch->dragging());
    EXPECT_TRUE(b->isDown());
    f.release(at + QPointF(40, 2));
    EXPECT_EQ(f.scroll(), 0);
    EXPECT_EQ(f.clicks[b], 1);  // still over the button: its own click
}

TEST(TouchScroll, TheInnermostAreaThatCanScrollTakesTheDrag) {
    TouchFixture f(true, 20);
    // An inner area whose content fits, and one whose content is longer than it.
    auto* fits = new QScrollArea;
    fits->setWidgetResizable(true);
    fits->setFixedHeight(200);
    fits->setWidget(f.list(1));
    auto* longer = new QScrollArea;
    longer->setWidgetResizable(true);
    longer->setFixedHeight(200);
    longer->setWidget(f.list(12));
    auto* lines = static_cast<QVBoxLayout*>(f.area->widget()->layout());
    lines->insertWidget(0, fits);
    lines->insertWidget(1, longer);
    // The inserted areas need their layout before their buttons have centres and their scroll bars
    // have ranges.
    QCoreApplication::processEvents();
    // The fixture's own list took indexes 0 to 19, the single button of fits is 20, and the first
    // of longer is 21.
    QPushButton* in_fits = f.buttons[20];
    QPushButton* in_longer = f.buttons[21];
    EXPECT_EQ(TouchScroll::scroller_for(in_fits, true), f.area);
    EXPECT_EQ(TouchScroll::scroller_for(in_longer, true), longer);
    // The second argument picks the axis, true being vertical. No area here scrolls sideways, so
    // the search ends with null.
    EXPECT_EQ(TouchScroll::scroller_for(in_longer, false), nullptr);

    QPointF at = f.centre_of(in_longer);
    f.press(at);
    // 10 px every 200 ms is a slow 50 px per second. The motions reach 40 px, and less the first
    // 10 the list has moved 30.
    for (int k = 1; k <= 4; ++k) f.move(at - QPointF(0, 10 * k), 200);
    f.release(at - QPointF(0, 40));
    EXPECT_EQ(longer->verticalScrollBar()->value(), 30);
    EXPECT_EQ(f.scroll(), 0);
    at = f.centre_of(in_fits);
    f.press(at);
    for (int k = 1; k <= 4; ++k) f.move(at - QPointF(0, 10 * k), 200);
    f.release(at - QPointF(0, 40));
    EXPECT_EQ(f.scroll(), 30);
    EXPECT_EQ(f.total_clicks(), 0);
}

// Drags at a steady speed until the smoothed speed is the finger's, then lets go.
void _fling(TouchFixture& f, double px_per_frame, int motions) {
    QPointF at = f.centre_of(f.buttons[4]);
    f.press(at);
    for (int k = 0; k < motions; ++k) {
        // The point adds up over the motions: 16 px every 16 ms is 1000 px per second.
        at -= QPointF(0, px_per_frame);
        f.move(at, 16);
    }
    f.release(at);
}

TEST(TouchScroll, CoastingFollowsTheReleaseSpeed) {
    {
        // 25 px per second: no coasting.
        TouchFixture f;
        QPointF at = f.centre_of(f.buttons[4]);
        f.press(at);
        f.move(at - QPointF(0, 20), 16);
        // After the 20 px jump that starts the drag, 0.4 px every 16 ms is 25 px per second. Sixty
        // such motions let the smoothed speed fall from the jump's and end at 44 px, where the
        // finger lets go.
        for (int k = 0; k < 60; ++k) f.move(at - QPointF(0, 20 + 0.4 * (k + 1)), 16);
        EXPECT_LT(std::abs(f.touch->velocity()), 30.0);
        f.release(at - QPointF(0, 44));
        EXPECT_EQ(f.touch->coasting(), nullptr);
    }
    // 1000 px per second: 39 frames at 60 a second, about 184 px.
    TouchFixture f(true, 80);
    // The drag alone covers close to 960 px. Eighty buttons at least 60 px high make a list of
    // 4800 px or more, so the coasting is not cut short by its end.
    _fling(f, 16.0, 60);
    EXPECT_NEAR(f.touch->velocity(), 1000.0, 1.0);
    ASSERT_EQ(f.touch->coasting(), f.area);
    const int from = f.scroll();
    int frames = 0;
    while (f.touch->coasting() && frames < 200) {
        const int before = f.scroll();
        f.frame();
        // Counts the frames in which the list moved, so one that merely ends the coasting is left
        // out.
        if (f.scroll() != before) ++frames;
    }
    EXPECT_EQ(frames, 39);
    EXPECT_NEAR(f.scroll() - from, 184, 12);
}

TEST(TouchScroll, HidingTheAreaStopsItsCoasting) {
    TouchFixture f(true, 80);
    _fling(f, 16.0, 30);
    ASSERT_EQ(f.touch->coasting(), f.area);
    f.frame();
    f.area->hide();
    const int at = f.scroll();
    // The coasting is looked at after one more frame, which must neither move the hidden list nor
    // keep it as the target.
    f.frame();
    EXPECT_EQ(f.touch->coasting(), nullptr);
    EXPECT_EQ(f.scroll(), at);
}

TEST(TouchScroll, ARealMouseChangesNothing) {
    // Input devices are registered for the whole process, so a touch screen created by another
    // test of this run would still be found here.
    for (const QInputDevice* d : QInputDevice::devices()) {
        if (d->type() == QInputDevice::DeviceType::TouchScreen) {
            GTEST_SKIP() << "a touch screen was registered earlier in this process";
        }
    }
    TouchFixture f(false);
    EXPECT_FALSE(f.touch->touch_device());
    QPushButton* b = f.buttons[3];
    const QPointF at = f.centre_of(b);
    f.press(at);
    for (int k = 1; k <= 5; ++k) f.move(at - QPointF(0, 10 * k));
    f.release(at - QPointF(0, 50));
    EXPECT_FALSE(f.touch->dragging());
    EXPECT_EQ(f.scroll(), 0);
}

}  // namespace
}  // namespace ardanel
