#pragma once
// Drag-to-scroll for the whole interface on touch screens: the finger drags the scroll area
// under it, a quick release coasts, and a drag never clicks the control it started on.

#include <QObject>
#include <QPointF>
#include <QAbstractScrollArea>
#include <QPointer>


class QInputDevice;
class QMouseEvent;
class QWidget;

namespace ardanel {

class Ticker;

class TouchScroll : public QObject {
    Q_OBJECT
  public:
    static constexpr double THRESHOLD = 14.0;
    static constexpr double FRICTION = 0.004;
    static constexpr double MIN_SPEED = 30.0;
    // Where the made-up motion that cancels a drag's click sends the pointer.
    static constexpr double FAR = -100000.0;

    // Watches every pointer event of the application while it lives.
    explicit TouchScroll(QObject* parent = nullptr);
    ~TouchScroll() override;

    // The display has a touch screen (decided once, when created).
    bool touch_device() const { return _touch_device; }
    bool dragging() const { return _dragging; }
    double velocity() const { return _velocity; }
    QAbstractScrollArea* coasting() const { return _coast; }

    // The scroll area that a drag over `control` moves along an axis, or none.
    static QAbstractScrollArea* scroller_for(QWidget* control, bool vertical);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool _takes(const QMouseEvent* e) const;
    bool _press(QWidget* window, QMouseEvent* e);
    bool _release(QWidget* window);
    bool _motion(QMouseEvent* e);
    void _frame(double dt);
    void _scroll(QAbstractScrollArea* area, double amount) const;
    void _cancel_click(QPointer<QWidget> window);

    bool _touch_device = false;
    bool _pressed = false;
    bool _dragging = false;
    const QInputDevice* _device = nullptr;
    QPointF _start;
    QPointF _last;
    QPointer<QWidget> _hit;
    QPointer<QAbstractScrollArea> _target;
    bool _vertical = true;
    double _velocity = 0.0;
    quint64 _last_motion_ms = 0;
    QPointer<QAbstractScrollArea> _coast;
    Ticker* _ticker = nullptr;
};

}  // namespace ardanel
