/*
 * Drives animations built from small steps that advance with the time of each frame. A step's
 * advance returns a negative number while it still runs, or the time it did not use once it has
 * ended, which lets a sequence hand the rest of a frame to its next step. Timeline::play wraps a
 * step in an Animation, whose ticker feeds it frame time scaled by the timeline's speed until the
 * step ends and finished is emitted. Skipping applies what remains at once through finish, while
 * stop drops it.
 */
#include "animation.h"

#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>

#include "frame_clock.h"

namespace ardanel {

namespace {

// Frame times summed in floating point fall a hair short of a round length: within this much,
// a step has reached its end.
constexpr double END_TOLERANCE = 1e-9;

// Calls apply with the eased progress on each frame. on_start runs once, before the first apply,
// even when the step is finished without ever having advanced.
class TweenStep final : public Step {
  public:
    TweenStep(double seconds, std::function<void(double)> apply, QEasingCurve easing,
              std::function<void()> on_start)
        : _seconds(std::max(0.0, seconds)),
          _apply(std::move(apply)),
          _easing(easing),
          _on_start(std::move(on_start)) {}

    double advance(double dt) override {
        if (_done) return dt;
        _start();
        _t += dt;
        if (_t >= _seconds - END_TOLERANCE) {
            // The time past the end goes back to the caller: a tween of 0.5 s that has reached
            // 0.52 returns about 0.02. A length of zero ends on the first advance and never
            // reaches the division below.
            const double left = std::max(0.0, _t - _seconds);
            finish();
            return left;
        }
        if (_apply) _apply(_easing.valueForProgress(_t / _seconds));
        return -1.0;
    }
    void finish() override {
        if (_done) return;
        _start();
        _done = true;
        // The last call passes 1.0 itself and not the curve's value, so the end state is exact.
        if (_apply) _apply(1.0);
    }
    bool done() const override { return _done; }

  private:
    void _start() {
        if (_started) return;
        _started = true;
        if (_on_start) _on_start();
    }
    double _seconds;
    double _t = 0.0;
    std::function<void(double)> _apply;
    QEasingCurve _easing;
    std::function<void()> _on_start;
    bool _started = false;
    bool _done = false;
};

// Waits without any effect. When cut is given and turns true, the wait ends on its next advance
// and hands back the whole dt. The step keeps only the pointer, so the flag must outlive it.
class WaitStep final : public Step {
  public:
    WaitStep(double seconds, const bool* cut) : _left(std::max(0.0, seconds)), _cut(cut) {}
    double advance(double dt) override {
        if (_done) return dt;
        if (_cut && *_cut) {
            _done = true;
            return dt;
        }
        _left -= dt;
        if (_left > END_TOLERANCE) return -1.0;
        _done = true;
        return std::max(0.0, -_left);
    }
    void finish() override { _done = true; }
    bool done() const override { return _done; }

  private:
    double _left;
    const bool* _cut;
    bool _done = false;
};

// Takes no time: it hands back all of dt, so the next step of a sequence starts in the same frame.
// _done is set before the call, so the function runs at most once.
class CallStep final : public Step {
  public:
    explicit CallStep(std::function<void()> fn) : _fn(std::move(fn)) {}
    double advance(double dt) override {
        finish();
        return dt;
    }
    void finish() override {
        if (_done) return;
        _done = true;
        if (_fn) _fn();
    }
    bool done() const override { return _done; }

  private:
    std::function<void()> _fn;
    bool _done = false;
};

class SequenceStep final : public Step {
  public:
    explicit SequenceStep(std::vector<StepPtr> steps) : _steps(std::move(steps)) {}
    double advance(double dt) override {
        // With dt 0.5 and a first step that needs 0.2, the next step gets the remaining 0.3 in the
        // same frame, so the sequence does not fall behind by a part of a frame at each join.
        while (_i < _steps.size()) {
            const double left = _steps[_i]->advance(dt);
            if (left < 0.0) return -1.0;
            dt = left;
            ++_i;
        }
        return dt;
    }
    void finish() override {
        // Finishes the current step and those after it in order, so their calls and end values
        // still take effect.
        for (; _i < _steps.size(); ++_i) _steps[_i]->finish();
    }
    bool done() const override { return _i >= _steps.size(); }

  private:
    std::vector<StepPtr> _steps;
    size_t _i = 0;
};

class ParallelStep final : public Step {
  public:
    explicit ParallelStep(std::vector<StepPtr> steps) : _steps(std::move(steps)) {}
    double advance(double dt) override {
        // The parallel ends with its longest member; what is left over is counted from there.
        double least_left = dt;
        bool running = false;
        for (auto& s : _steps) {
            if (s->done()) continue;
            const double left = s->advance(dt);
            if (left < 0.0)
                running = true;
            else
                least_left = std::min(least_left, left);
        }
        return running ? -1.0 : least_left;
    }
    void finish() override {
        for (auto& s : _steps) s->finish();
    }
    bool done() const override {
        return std::all_of(_steps.begin(), _steps.end(),
                           [](const StepPtr& s) { return s->done(); });
    }

  private:
    std::vector<StepPtr> _steps;
};

}  // namespace

StepPtr tween(double seconds, std::function<void(double)> apply, QEasingCurve easing,
              std::function<void()> on_start) {
    return std::make_unique<TweenStep>(seconds, std::move(apply), easing, std::move(on_start));
}
// The start value is read when the tween starts, not when it is built, so in a sequence it picks
// up where the step before left the property. Both callbacks share the state. If the object is
// deleted, the tween runs out its time without effect.
StepPtr tween_property(QObject* obj, const char* property, QVariant to, double seconds,
                       QEasingCurve easing) {
    struct State {
        QPointer<QObject> obj;
        QByteArray name;
        QVariant from, to;
    };
    auto s = std::make_shared<State>(State{obj, property, {}, std::move(to)});
    return tween(
        seconds,
        [s](double t) {
            if (s->obj) s->obj->setProperty(s->name.constData(), lerp(s->from, s->to, t));
        },
        easing,
        [s] {
            if (s->obj) s->from = s->obj->property(s->name.constData());
        });
}

StepPtr wait_step(double seconds, const bool* cut) {
    return std::make_unique<WaitStep>(seconds, cut);
}
StepPtr call(std::function<void()> fn) {
    return std::make_unique<CallStep>(std::move(fn));
}
StepPtr sequence(std::vector<StepPtr> s) {
    return std::make_unique<SequenceStep>(std::move(s));
}
StepPtr parallel(std::vector<StepPtr> s) {
    return std::make_unique<ParallelStep>(std::move(s));
}

// t is not clamped: an easing that goes past 1 carries the value past b.
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
QPointF lerp(const QPointF& a, const QPointF& b, double t) {
    return a + (b - a) * t;
}
QColor lerp(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(lerp(a.redF(), b.redF(), t), lerp(a.greenF(), b.greenF(), t),
                            lerp(a.blueF(), b.blueF(), t), lerp(a.alphaF(), b.alphaF(), t));
}

QVariant lerp(const QVariant& a, const QVariant& b, double t) {
    // Returns the target itself, free of rounding and in its own type. The type of b also chooses
    // the case below.
    if (t >= 1.0) return b;
    switch (b.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return lerp(a.toDouble(), b.toDouble(), t);
        case QMetaType::Int:
            // Rounds to the nearest integer: from 0 to 10 at t 0.25 gives 2.5, hence 3.
            return int(std::lround(lerp(a.toDouble(), b.toDouble(), t)));
        case QMetaType::QPointF:
            return lerp(a.toPointF(), b.toPointF(), t);
        case QMetaType::QPoint:
            return lerp(QPointF(a.toPoint()), QPointF(b.toPoint()), t).toPoint();
        case QMetaType::QSizeF: {
            const QPointF p = lerp(QPointF(a.toSizeF().width(), a.toSizeF().height()),
                                   QPointF(b.toSizeF().width(), b.toSizeF().height()), t);
            return QSizeF(p.x(), p.y());
        }
        case QMetaType::QRectF:
        case QMetaType::QRect: {
            const QRectF x = a.toRectF(), y = b.toRectF();
            const QRectF r(lerp(x.topLeft(), y.topLeft(), t),
                           lerp(x.bottomRight(), y.bottomRight(), t));
            if (b.typeId() == QMetaType::QRect) return r.toRect();
            return r;
        }
        case QMetaType::QColor:
            return lerp(a.value<QColor>(), b.value<QColor>(), t);
        default:
            // Types that cannot be blended here jump to the target on the first frame.
            return b;
    }
}

// The context becomes the parent, so an animation dies with the object it serves, without emitting
// finished. Without a context the timeline owns it.
Animation::Animation(Timeline* timeline, StepPtr step, QObject* context)
    : QObject(context ? context : timeline), _timeline(timeline), _step(std::move(step)) {
    _ticker = new Ticker(
        this, [this](double dt) { _frame(dt); }, timeline->decorative());
}

void Animation::_frame(double dt) {
    if (_ended) return;
    const double speed = _timeline ? _timeline->speed() : 1.0;
    // At speed 0 the step still gets an advance of 0, so time stands still, but a call step that
    // is next in line runs.
    if (_step->advance(dt * speed) >= 0.0) _end();
}

void Animation::skip() {
    if (_ended) return;
    _step->finish();
    _end();
}

// Ends without applying the remaining steps and without emitting finished, unlike skip.
void Animation::stop() {
    if (_ended) return;
    _ended = true;
    _ticker->set_active(false);
    deleteLater();
}

void Animation::_end() {
    // Set before finished is emitted, so a handler that calls skip or stop on this animation does
    // nothing.
    _ended = true;
    _ticker->set_active(false);
    Q_EMIT finished();
    // Freed from the event loop: the frame that ended it may still be running its ticker.
    deleteLater();
}

Timeline::Timeline(QObject* parent) : QObject(parent) {}

Timeline& Timeline::shared() {
    static Timeline* t = new Timeline();
    return *t;
}

Animation* Timeline::play(StepPtr step, QObject* context) {
    auto* a = new Animation(this, std::move(step), context);
    // Null entries are cleared on each play, so the list does not grow with animations long gone.
    _running.erase(std::remove(_running.begin(), _running.end(), nullptr), _running.end());
    _running.emplace_back(a);
    if (_skipping) {
        // Ended at the end of the frame, so that the caller can connect to finished first.
        a->_ticker->set_active(false);
        QPointer<Animation> guard(a);
        at_frame_end(a, [guard] {
            if (guard) guard->skip();
        });
    }
    return a;
}

Animation* Timeline::wait(double seconds, QObject* context) {
    return play(wait_step(seconds), context);
}

void Timeline::set_speed(double speed) {
    // Negative speeds become 0, as time must not run backwards: a step reads a negative value as
    // still running.
    _speed = std::max(0.0, speed);
}

void Timeline::set_decorative(bool decorative) {
    _decorative = decorative;
    for (auto& a : _running) {
        if (a) a->_ticker->set_decorative(decorative);
    }
}

void Timeline::set_skipping(bool skipping) {
    // Set before the loop, so an animation that a finished handler starts meanwhile is skipped as
    // well, at the end of the frame.
    _skipping = skipping;
    if (!skipping) return;
    // Works on a copy because such a handler may call play, which changes _running during the
    // loop.
    auto running = _running;
    for (auto& a : running) {
        if (a) a->skip();
    }
}

}  // namespace ardanel
