/*
 * Turns a style box into a widget's background, contents margins and size hints. set_style copies
 * the margins into the widget, where the layout finds them; both hints then pass through _around,
 * which raises them to the box's own minimum.
 */
#include "style_panel.h"

#include <QLayout>
#include <QPainter>
#include <cmath>

namespace ardanel {

StylePanel::StylePanel(StylePtr style, QWidget* parent) : QWidget(parent) {
    set_style(std::move(style));
}

void StylePanel::set_style(StylePtr style) {
    _style = std::move(style);
    // Without a style the margins return to zero. Fractions round up, 7.2 to 8, to keep content
    // off the border.
    const QMarginsF m = _style ? _style->content_margins : QMarginsF();
    setContentsMargins(int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())),
                       int(std::ceil(m.bottom())));
    // The box's own minimum can change while the margins stay equal, so the parent layout is told
    // here too.
    updateGeometry();
    update();
}

QSize StylePanel::_around(const QSize& content) const {
    if (!_style) return content;
    // The layout's hint already holds the content margins: only the box's own minimum adds.
    const QSizeF own = _style->own_minimum_size();
    return content.expandedTo(QSize(int(std::ceil(own.width())), int(std::ceil(own.height()))));
}

QSize StylePanel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    return _around(layout() ? layout()->totalMinimumSize() : margins);
}

QSize StylePanel::sizeHint() const {
    const QMargins m = contentsMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    return _around(layout() ? layout()->totalSizeHint() : margins);
}

void StylePanel::paintEvent(QPaintEvent*) {
    if (!_style) return;
    QPainter p(this);
    _style->paint(p, QRectF(rect()));
}

}  // namespace ardanel
