#pragma once
// The one frame clock of the interface: a 16 ms timer (or, for tests, manual steps) that hands
// every per-frame update its frame time. The motion switch acts here, on decorative tickers.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

namespace ardanel {

class Ticker;

class FrameClock : public QObject {
    Q_OBJECT
  public:
    static constexpr int FRAME_MSEC = 16;
    static constexpr double FRAME_SECONDS = FRAME_MSEC / 1000.0;
    // The longest frame handed out: a stall (a dragged window, a debugger) does not jump time.
    static constexpr double MAX_FRAME_SECONDS = 0.1;

    static FrameClock& instance();

    // Manual time: the timer stays off and only step() and advance() move time.
    void set_manual(bool manual);
    bool manual() const { return _manual; }
    // One frame of dt seconds (manual time).
    void step(double dt);
    // Frames of `frame` seconds until `seconds` have passed, the last one shorter.
    void advance(double seconds, double frame = FRAME_SECONDS);

    // Seconds handed out since the start, and frames delivered.
    double time() const { return _time; }
    qint64 frames() const { return _frames; }
    // Whether the real timer is running (it runs only while some ticker is active).
    bool running() const { return _timer.isActive(); }

    // The motion switch: with it off, decorative tickers get no frames.
    void set_motion(bool on);
    bool motion() const { return _motion; }

  Q_SIGNALS:
    void motion_changed(bool on);

  private:
    friend class Ticker;
    FrameClock();
    void _add(Ticker* t);
    void _remove(Ticker* t);
    void _deliver(double dt);
    void _on_timer();
    void _update_timer();

    QTimer _timer;
    QElapsedTimer _elapsed;
    qint64 _last_msec = 0;
    bool _manual = false;
    bool _motion = true;
    double _time = 0.0;
    qint64 _frames = 0;
    int _delivering = 0;
    std::vector<Ticker*> _tickers;
};

// A per-frame update bound to its owner: it dies with the owner and is called each frame with
// the frame time multiplied by its speed while it is active.
class Ticker : public QObject {
    Q_OBJECT
  public:
    Ticker(QObject* owner, std::function<void(double)> update, bool decorative = false);
    ~Ticker() override;

    void set_active(bool active);
    bool active() const { return _active; }
    void set_speed(double speed) { _speed = speed; }
    double speed() const { return _speed; }
    // Decorative updates stop while the motion switch is off.
    void set_decorative(bool decorative) { _decorative = decorative; }
    bool decorative() const { return _decorative; }

  private:
    friend class FrameClock;
    std::function<void(double)> _update;
    bool _active = true;
    bool _decorative = false;
    double _speed = 1.0;
};

// A ticker of a widget's own that runs only while the widget is shown (a figure or a drawing
// that nobody sees needs no frames).
Ticker* shown_ticker(QWidget* widget, std::function<void(double)> update, bool decorative = false);

// Calls fn once the current frame is handled, unless context is gone by then.
void at_frame_end(QObject* context, std::function<void()> fn);

}  // namespace ardanel
