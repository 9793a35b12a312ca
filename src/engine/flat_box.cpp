/*
 * Paints a box as up to three layers: shadow, border and centre fill. paint() works out how far
 * the shadow reaches past the rectangle, then gives paint_cached that margin, every field the
 * drawing reads and a callback to _paint_direct, which does the drawing. A new field that changes
 * the look therefore has to be added to that list as well as to the drawing.
 */
#include "flat_box.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ardanel {

namespace {

// Sets only the brush, so the caller must have switched the pen off or the shape gains an outline.
// The changed brush is undone by the restore() in _paint_direct.
void _fill_rounded(QPainter& p, const QRectF& r, double radius, const QColor& color) {
    if (r.width() <= 0.0 || r.height() <= 0.0 || color.alpha() == 0) return;
    if (radius <= 0.0) {
        p.fillRect(r, color);
        return;
    }
    p.setBrush(color);
    p.drawRoundedRect(r, radius, radius);
}

// A 40 by 20 box asked for a radius of 15 gets 10. Neither side may be negative, because
// std::clamp needs an upper bound of at least zero; paint() turns such rectangles away first.
double _fit_radius(const QRectF& r, double radius) {
    return std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2.0);
}

}  // namespace

bool FlatBox::has_border() const {
    return border_color.alpha() > 0 && (border.left() > 0.0 || border.top() > 0.0 ||
                                        border.right() > 0.0 || border.bottom() > 0.0);
}

// With neither spread nor offset the shadow would lie exactly under the box, so it counts as none.
bool FlatBox::has_shadow() const {
    return shadow_color.alpha() > 0 && (shadow_size > 0.0 || !shadow_offset.isNull());
}

// The margin is the shadow size plus the larger offset component, rounded up: size 6 with offset
// (2, -3.5) gives 10.
void FlatBox::paint(QPainter& p, const QRectF& rect) const {
    if (rect.width() <= 0.0 || rect.height() <= 0.0) return;
    // Room around the box for its shadow.
    const double room = has_shadow()
                            ? std::ceil(shadow_size + std::max(std::fabs(shadow_offset.x()),
                                                               std::fabs(shadow_offset.y())))
                            : 0.0;
    auto rgba = [](const QColor& c) { return double(c.rgba64()); };
    paint_cached(p, rect, room,
                 {rgba(fill), double(draw_center), corner_radius, rgba(shadow_color), shadow_size,
                  shadow_offset.x(), shadow_offset.y(), rgba(border_color), border.left(),
                  border.top(), border.right(), border.bottom(), double(anti_aliased)},
                 [this](QPainter& ip, const QRectF& r) { _paint_direct(ip, r); });
}

void FlatBox::_paint_direct(QPainter& p, const QRectF& rect) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, anti_aliased);
    p.setPen(Qt::NoPen);
    const double radius = _fit_radius(rect, corner_radius);

    if (has_shadow()) {
        // Two layers make the soft edge: the spread at half strength, then the box's own shape
        // at the strength that brings the overlap back to the shadow's colour.
        const QRectF base = rect.translated(shadow_offset);
        const double a = shadow_color.alphaF();
        if (shadow_size > 0.0) {
            QColor outer = shadow_color;
            outer.setAlphaF(a / 2.0);
            const QRectF spread =
                base.adjusted(-shadow_size, -shadow_size, shadow_size, shadow_size);
            _fill_rounded(p, spread, radius + shadow_size, outer);
            QColor inner = shadow_color;
            // Solves 1 - (1 - a/2)(1 - x) = a for x. With a = 0.6 the spread has 0.3 and this
            // layer 0.3 / 0.7, about 0.43, and together they cover 0.6 again.
            inner.setAlphaF(std::clamp((a / 2.0) / (1.0 - a / 2.0), 0.0, 1.0));
            _fill_rounded(p, base, radius, inner);
        } else {
            _fill_rounded(p, base, radius, shadow_color);
        }
    }

    const QRectF inner =
        rect.adjusted(border.left(), border.top(), -border.right(), -border.bottom());
    const double widest =
        std::max({border.left(), border.top(), border.right(), border.bottom(), 0.0});
    // All inner corners share one radius, reduced by the widest side: radius 10 with sides 2, 2, 2
    // and 4 gives 6.
    const double inner_radius = radius > 0.0 ? std::max(0.0, radius - widest) : 0.0;
    if (has_border()) {
        if (draw_center && fill.alpha() == 255) {
            // An opaque fill covers the border colour underneath: two plain fills.
            _fill_rounded(p, rect, radius, border_color);
            _fill_rounded(p, inner, inner_radius, fill);
        } else {
            // Here the border colour would show through the centre, so only a ring is filled: the
            // odd-even rule leaves out the area covered by both rectangles. If the borders use up
            // the whole box, the ring is a solid shape.
            QPainterPath ring;
            ring.setFillRule(Qt::OddEvenFill);
            ring.addRoundedRect(rect, radius, radius);
            if (inner.width() > 0.0 && inner.height() > 0.0)
                ring.addRoundedRect(inner, inner_radius, inner_radius);
            p.fillPath(ring, border_color);
            if (draw_center) _fill_rounded(p, inner, inner_radius, fill);
        }
    } else if (draw_center) {
        _fill_rounded(p, rect, radius, fill);
    }
    p.restore();
}

}  // namespace ardanel
