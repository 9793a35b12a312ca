#pragma once
// Tweens, timed waits, calls, sequences and parallels, played on the frame clock under a
// timeline that carries a speed (the replay speed) and a skip that cuts everything short.

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ardanel {

class Ticker;

// One piece of an animation.
class Step {
  public:
    virtual ~Step() = default;
    // Moves on by dt seconds; answers the time left over once the step has ended, or a
    // negative number while it still runs.
    virtual double advance(double dt) = 0;
    // Jumps to the end: tweens take their last value, calls run, waits end.
    virtual void finish() = 0;
    virtual bool done() const = 0;
};
using StepPtr = std::unique_ptr<Step>;

// A tween over `seconds`: apply gets the eased progress from 0 to 1 (1 exactly at the end);
// on_start runs once, just before the first apply (to read a starting value).
StepPtr tween(double seconds, std::function<void(double)> apply,
              QEasingCurve easing = QEasingCurve::Linear, std::function<void()> on_start = {});
// A tween of a property of obj (a real, a whole number, a point, a size, a rectangle or a
// colour) from its value when the tween starts to `to`; nothing happens once obj is gone.
StepPtr tween_property(QObject* obj, const char* property, QVariant to, double seconds,
                       QEasingCurve easing = QEasingCurve::Linear);
// A wait of `seconds`; with `cut`, it also ends at the first frame that finds *cut set (a tap
// that skips one phase of a reveal). The flag must outlive the step.
StepPtr wait_step(double seconds, const bool* cut = nullptr);
// A call, made when the step is reached.
StepPtr call(std::function<void()> fn);
StepPtr sequence(std::vector<StepPtr> steps);
StepPtr parallel(std::vector<StepPtr> steps);

// Builds a step list from move-only steps: steps(a, b, c).
template <class... S>
std::vector<StepPtr> steps(S&&... s) {
    std::vector<StepPtr> out;
    (out.push_back(std::forward<S>(s)), ...);
    return out;
}

double lerp(double a, double b, double t);
QPointF lerp(const QPointF& a, const QPointF& b, double t);
QColor lerp(const QColor& a, const QColor& b, double t);
// The value between two values of the same kind (those tween_property takes); `b` for others.
QVariant lerp(const QVariant& a, const QVariant& b, double t);

class Timeline;

// One step played frame by frame; emits finished once, then frees itself.
class Animation : public QObject {
    Q_OBJECT
  public:
    bool running() const { return !_ended; }
    // Runs the step to its end now (finished follows).
    void skip();
    // Abandons the step where it is; finished is not emitted.
    void stop();

  Q_SIGNALS:
    void finished();

  private:
    friend class Timeline;
    Animation(Timeline* timeline, StepPtr step, QObject* context);
    void _frame(double dt);
    void _end();

    QPointer<Timeline> _timeline;
    StepPtr _step;
    Ticker* _ticker = nullptr;
    bool _ended = false;
};

// A family of animations and waits: one speed for all, one skip for all.
class Timeline : public QObject {
    Q_OBJECT
  public:
    explicit Timeline(QObject* parent = nullptr);

    // The timeline of ordinary interface animations (menus, pop-ups).
    static Timeline& shared();

    // Plays a step; the animation dies with `context` when one is given (else with the
    // timeline). While skipping it ends at the end of the frame.
    Animation* play(StepPtr step, QObject* context = nullptr);
    // A timed wait of `seconds`, cut short by a skip.
    Animation* wait(double seconds, QObject* context = nullptr);

    // Multiplies the time of every animation of the timeline (replay speed x2, x4).
    void set_speed(double speed);
    double speed() const { return _speed; }
    // Decorative timelines stand still while the motion switch is off.
    void set_decorative(bool decorative);
    bool decorative() const { return _decorative; }

    // Ends every running animation at once and makes later ones end at the end of their
    // frame, until set_skipping(false).
    void skip() { set_skipping(true); }
    void set_skipping(bool skipping);
    bool skipping() const { return _skipping; }

  private:
    friend class Animation;
    double _speed = 1.0;
    bool _decorative = false;
    bool _skipping = false;
    std::vector<QPointer<Animation>> _running;
};

}  // namespace ardanel
