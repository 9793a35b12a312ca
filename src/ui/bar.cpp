/*
 * Paints a progress bar in two layers: the background style over the whole widget, then the fill
 * style over the share of its content area that the value has reached.
 */
#include "bar.h"

#include <QPainter>

namespace ardanel {

Bar::Bar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}

QRectF Bar::fill_rect(const QRectF& rect) const {
    const QRectF area = background ? background->content_rect(rect) : rect;
    // Subtracting as double keeps a very wide range from overflowing int. With a range of 0 to 200
    // and a value of 50, a 120 wide area gives a fill of 30.
    const double span = static_cast<double>(maximum()) - minimum();
    const double ratio =
        span > 0 ? std::clamp((static_cast<double>(value()) - minimum()) / span, 0.0, 1.0) : 0.0;
    if (ratio <= 0.0) return {};
    QRectF out(area.left(), area.top(), area.width() * ratio, area.height());
    return out.adjusted(fill_inset, fill_inset, -fill_inset, -fill_inset);
}

void Bar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = rect();
    if (background) background->paint(painter, r);
    const QRectF f = fill_rect(r);
    // The inset can exceed a short fill: 4 wide with an inset of 3 becomes -2, and nothing is
    // drawn.
    if (fill && f.width() > 0 && f.height() > 0) fill->paint(painter, f);
}

}  // namespace ardanel
