#pragma once
// The flat style box: a filled rectangle with rounded corners, a soft shadow and a border of its
// own width on each side.

#include <QColor>
#include <QPointF>

#include "style_box.h"

namespace ardanel {

class FlatBox final : public StyleBox {
  public:
    QColor fill = Qt::transparent;
    bool draw_center = true;
    // One radius for the four corners; it never exceeds half the smaller side.
    double corner_radius = 0.0;
    QColor shadow_color = QColor(0, 0, 0, 153);
    // How far the shadow spreads beyond the box, softening outward.
    double shadow_size = 0.0;
    QPointF shadow_offset;
    QColor border_color = Qt::black;
    // Border width per side, drawn inside the box's rectangle.
    QMarginsF border;
    bool anti_aliased = true;

    FlatBox() = default;
    explicit FlatBox(const QColor& fill_color) : fill(fill_color) {}

    void set_border_all(double width) { border = QMarginsF(width, width, width, width); }
    bool has_border() const;
    bool has_shadow() const;

    void paint(QPainter& painter, const QRectF& rect) const override;
    StylePtr clone() const override { return share(*this); }

  private:
    void _paint_direct(QPainter& painter, const QRectF& rect) const;
};

}  // namespace ardanel
