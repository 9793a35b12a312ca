/*
 * Turns presses and moves on touch input into scrolling by filtering mouse events for the whole
 * application at their window. A press is remembered but still reaches its control, so a tap
 * behaves as usual. Once the pointer has moved THRESHOLD, the motion is swallowed and drives the
 * scroll area found above the pressed widget. Releasing a drag cancels the control's click later
 * and may start a coast, which the ticker runs through _frame until it slows down or a new press
 * stops it.
 */
#include "touch_scroll.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "engine/frame_clock.h"
#include "net/page_host.h"

namespace ardanel {

namespace {

bool _has_touch_screen() {
    for (const QInputDevice* d : QInputDevice::devices()) {
        if (d->type() == QInputDevice::DeviceType::TouchScreen) return true;
    }
    const PageTraits traits = page_host().traits();
    // A web build may list no touch screen among its devices, so the touch points reported by the
    // page count as well.
    return build_kind(page_host()) == BuildKind::web && traits.touch_points > 0;
}

QWidget* _widget_of(QObject* window) {
    auto* w = qobject_cast<QWindow*>(window);
    if (!w) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == w) return top;
    }
    return nullptr;
}

}  // namespace

TouchScroll::TouchScroll(QObject* parent) : QObject(parent), _touch_device(_has_touch_screen()) {
    qApp->installEventFilter(this);
    _ticker = new Ticker(this, [this](double dt) { _frame(dt); });
    _ticker->set_active(false);
}

TouchScroll::~TouchScroll() {
    // qApp is null when this object outlives the application.
    if (qApp) qApp->removeEventFilter(this);
}

bool TouchScroll::_takes(const QMouseEvent* e) const {
    const QInputDevice* d = e->device();
    const bool from_touch = (d && d->type() == QInputDevice::DeviceType::TouchScreen) ||
                            e->source() != Qt::MouseEventNotSynthesized;
    // On a touch display a plain mouse drags too; elsewhere only events from a touch screen, or
    // synthesized ones, are taken.
    return _touch_device || from_touch;
}

// Pointer events are taken where they enter the interface, at their window, before the window
// hands them to the control under the finger (or to the one that holds the press).
bool TouchScroll::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseMove) {
        return false;
    }
    // The application filter sees the same event again when it goes on to a widget; keeping to
    // QWindow objects handles it once.
    if (!watched->isWindowType()) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    if (!_takes(e)) return false;
    if (t == QEvent::MouseMove) return _motion(e);
    if (e->button() != Qt::LeftButton) return false;
    QWidget* window = _widget_of(watched);
    if (!window) return false;
    return t == QEvent::MouseButtonPress ? _press(window, e) : _release(window);
}

bool TouchScroll::_press(QWidget* window, QMouseEvent* e) {
    // While one device holds the press, a press from another leaves the gesture untouched.
    if (_pressed && e->device() != _device) return false;
    _device = e->device();
    _pressed = true;
    _dragging = false;
    _start = _last = e->position();
    _velocity = 0.0;
    _coast = nullptr;
    _ticker->set_active(false);
    _hit = window->childAt(e->position().toPoint());
    if (!_hit) _hit = window;
    return false;
}

bool TouchScroll::_release(QWidget* window) {
    if (!_pressed) return false;
    _pressed = false;
    const bool was_drag = _dragging;
    _dragging = false;
    if (!was_drag) return false;
    QPointer<QWidget> w(window);
    // The real release is swallowed below, so the control still believes it is held until
    // _cancel_click runs. The window may be gone by then, hence the QPointer.
    at_frame_end(this, [this, w] { _cancel_click(w); });
    if (_target && std::abs(_velocity) > MIN_SPEED) {
        _coast = _target;
        _ticker->set_active(true);
    }
    return true;
}

bool TouchScroll::_motion(QMouseEvent* e) {
    if (!_pressed || !(e->buttons() & Qt::LeftButton)) return false;
    if (e->device() != _device) return _dragging;
    const QPointF pos = e->position();
    const QPointF step_vec = pos - _last;
    // Updated even below the threshold, so the drag starts with the latest step and does not jump
    // by the whole distance moved so far.
    _last = pos;
    if (!_dragging) {
        const QPointF moved = pos - _start;
        // A move of (10, 10) measures about 14.1 and starts a drag; the equal axes then count as
        // vertical.
        if (std::hypot(moved.x(), moved.y()) < THRESHOLD) return false;
        _vertical = std::abs(moved.y()) >= std::abs(moved.x());
        _target = scroller_for(_hit, _vertical);
        if (!_target) {
            // With nothing to scroll, the rest of the gesture is left to the control as ordinary
            // input.
            _pressed = false;
            return false;
        }
        _dragging = true;
        _last_motion_ms = e->timestamp();
    }
    // The area was destroyed during the drag; the motion is still kept from the control.
    if (!_target) return true;
    const double step = _vertical ? step_vec.y() : step_vec.x();
    _scroll(_target, -step);
    const quint64 now = e->timestamp();
    // The floor of 1 ms avoids dividing by zero when two events share a timestamp.
    const double dt = std::max((double(now) - double(_last_motion_ms)) / 1000.0, 0.001);
    _last_motion_ms = now;
    // Smooths the speed: from 0, steps of -10 pixels every 20 ms (500 per second) give 200, then
    // 320.
    _velocity += 0.4 * (-step / dt - _velocity);
    return true;
}

void TouchScroll::_frame(double dt) {
    if (!_coast || !_coast->isVisible() || std::abs(_velocity) < MIN_SPEED) {
        _coast = nullptr;
        _ticker->set_active(false);
        return;
    }
    _scroll(_coast, _velocity * dt);
    // FRICTION is the share of speed left after one second, so the decay does not depend on the
    // frame rate: 1000 falls to about 63 in half a second.
    _velocity *= std::pow(FRICTION, dt);
}

void TouchScroll::_scroll(QAbstractScrollArea* area, double amount) const {
    QScrollBar* bar = _vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    // The scroll bar clamps the value to its range, so dragging past an end has no effect.
    bar->setValue(int(std::lround(bar->value() + amount)));
}

// The control that took the press sees the pointer leave it and the button go up outside it.
// Both events go through the window, which hands them to that control.
void TouchScroll::_cancel_click(QPointer<QWidget> window) {
    if (!window || !window->windowHandle()) return;
    QWindow* handle = window->windowHandle();
    const QPointF far(FAR, FAR);
    const auto* device = static_cast<const QPointingDevice*>(
        _device ? _device : QPointingDevice::primaryPointingDevice());
    // The button is still down in this move, so the control sees the pointer leave before the
    // release arrives; a release over it would click.
    QMouseEvent move(QEvent::MouseMove, far, far, handle->mapToGlobal(far), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier, device);
    QApplication::sendEvent(handle, &move);
    // Must be false before the release is sent, since that event passes through eventFilter too
    // and _release would otherwise act on it.
    _pressed = false;
    QMouseEvent release(QEvent::MouseButtonRelease, far, far, handle->mapToGlobal(far),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier, device);
    QApplication::sendEvent(handle, &release);
}

QAbstractScrollArea* TouchScroll::scroller_for(QWidget* control, bool vertical) {
    for (QWidget* w = control; w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->isVisible()) continue;
        const Qt::ScrollBarPolicy policy =
            vertical ? area->verticalScrollBarPolicy() : area->horizontalScrollBarPolicy();
        if (policy == Qt::ScrollBarAlwaysOff) continue;
        const QScrollBar* bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        // A range of 0 or 1 does not count as scrollable, so the search climbs on and a short list
        // lets the page around it scroll.
        if (bar->maximum() - bar->minimum() > 1) return area;
    }
    return nullptr;
}

}  // namespace ardanel
