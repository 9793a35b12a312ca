/*
 * Drives per-frame updates from one shared clock. Tickers register themselves when built and leave
 * when destroyed, and both the timer and the manual calls end in _deliver, which passes the frame
 * time on. _update_timer is called whenever the set of tickers, an active flag or manual mode
 * changes, so the timer stops once no ticker is active.
 */
#include "frame_clock.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace ardanel {

FrameClock& FrameClock::instance() {
    static FrameClock* clock = new FrameClock();  // lives for the run, like the application
    return *clock;
}

FrameClock::FrameClock() {
    _timer.setInterval(FRAME_MSEC);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &FrameClock::_on_timer);
    _elapsed.start();
}

void FrameClock::set_manual(bool manual) {
    _manual = manual;
    _update_timer();
}

void FrameClock::step(double dt) {
    _deliver(std::max(0.0, dt));
}

// Advancing 0.05 s in frames of 0.016 delivers three full frames and one of 0.002. A frame length
// of zero or less is replaced, since the loop would otherwise never end.
void FrameClock::advance(double seconds, double frame) {
    if (frame <= 0.0) frame = FRAME_SECONDS;
    double left = seconds;
    // A tolerance keeps rounding from adding a frame of a few nanoseconds.
    while (left > 1e-9) {
        const double dt = std::min(frame, left);
        _deliver(dt);
        left -= dt;
    }
}

void FrameClock::set_motion(bool on) {
    if (on == _motion) return;
    _motion = on;
    Q_EMIT motion_changed(on);
}

void FrameClock::_add(Ticker* t) {
    _tickers.push_back(t);
    _update_timer();
}

void FrameClock::_remove(Ticker* t) {
    auto it = std::find(_tickers.begin(), _tickers.end(), t);
    if (it == _tickers.end()) return;
    // While frames are being delivered the slot is only emptied, so that indices hold.
    if (_delivering)
        *it = nullptr;
    else
        _tickers.erase(it);
    _update_timer();
}

void FrameClock::_deliver(double dt) {
    _time += dt;
    ++_frames;
    // A counter and not a flag, because an update may itself call step(). Only the outermost
    // delivery removes emptied slots, so the outer loops keep valid indices.
    ++_delivering;
    // Tickers added during this frame start with the next one.
    const size_t count = _tickers.size();
    // Goes by index because an update may add tickers, and the vector may then move its storage.
    for (size_t i = 0; i < count; ++i) {
        Ticker* t = _tickers[i];
        if (!t || !t->_active || (t->_decorative && !_motion)) continue;
        t->_update(dt * t->_speed);
    }
    if (--_delivering == 0) {
        _tickers.erase(std::remove(_tickers.begin(), _tickers.end(), nullptr), _tickers.end());
    }
}

void FrameClock::_on_timer() {
    const qint64 now = _elapsed.elapsed();
    // A gap of 250 ms is handed out as 0.1 s, and the rest is dropped rather than made up later.
    const double dt = std::clamp((now - _last_msec) / 1000.0, 0.0, MAX_FRAME_SECONDS);
    _last_msec = now;
    _deliver(dt);
    _update_timer();
}

void FrameClock::_update_timer() {
    const bool wanted = !_manual && std::any_of(_tickers.begin(), _tickers.end(),
                                                [](Ticker* t) { return t && t->_active; });
    if (wanted && !_timer.isActive()) {
        // Restarts the measurement, so the time spent idle is not counted into the first frame.
        _last_msec = _elapsed.elapsed();
        _timer.start();
    } else if (!wanted && _timer.isActive()) {
        _timer.stop();
    }
}

Ticker::Ticker(QObject* owner, std::function<void(double)> update, bool decorative)
    : QObject(owner), _update(std::move(update)), _decorative(decorative) {
    FrameClock::instance()._add(this);
}

Ticker::~Ticker() {
    FrameClock::instance()._remove(this);
}

void Ticker::set_active(bool active) {
    if (active == _active) return;
    _active = active;
    FrameClock::instance()._update_timer();
}

namespace {

// Turns its ticker on while the widget it watches is shown.
class ShownFilter : public QObject {
  public:
    // As a child of the ticker the filter is destroyed with it, so events do not reach a dead
    // ticker.
    ShownFilter(QWidget* widget, Ticker* ticker) : QObject(ticker), _ticker(ticker) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) _ticker->set_active(true);
        if (event->type() == QEvent::Hide) _ticker->set_active(false);
        // Returning false lets the widget handle the event as usual.
        return false;
    }

  private:
    Ticker* _ticker;
};

}  // namespace

Ticker* shown_ticker(QWidget* widget, std::function<void(double)> update, bool decorative) {
    auto* ticker = new Ticker(widget, std::move(update), decorative);
    // The filter only sees later changes, so the starting state is taken from the widget here.
    ticker->set_active(widget->isVisible());
    new ShownFilter(widget, ticker);
    return ticker;
}

void at_frame_end(QObject* context, std::function<void()> fn) {
    // A zero timeout fires when control is back in the event loop, after the running update has
    // returned.
    QTimer::singleShot(0, context, std::move(fn));
}

}  // namespace ardanel
