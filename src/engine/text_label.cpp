/*
 * Wraps an OutlinedText in a widget: setters pass values to the text object, which measures and
 * paints, while the widget adds its contents margins and tells Qt what to refresh. Changes that
 * can alter the size go through _changed, which asks for a new layout and a repaint; colour and
 * alignment ask for a repaint only.
 */
#include "text_label.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace ardanel {

namespace {

QSize _ceil(const QSizeF& s) {
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

}  // namespace

TextLabel::TextLabel(const QString& text, QWidget* parent) : QWidget(parent) {
    _text.set_text(text);
    _sync_style();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setSizePolicy(policy);
}

void TextLabel::_changed() {
    updateGeometry();
    update();
}

void TextLabel::set_text(const QString& text) {
    if (text == _text.text()) return;
    _text.set_text(text);
    _changed();
}

void TextLabel::set_color(const QColor& color) {
    if (_own_color == color) return;
    _own_color = color;
    _sync_style();
    update();
}

void TextLabel::clear_color() {
    _own_color.reset();
    _sync_style();
    update();
}

QColor TextLabel::color() const {
    return _text.color();
}

void TextLabel::set_outline(const QColor& color, int size) {
    _text.set_outline(color, size);
    _changed();
}

void TextLabel::set_wrap(bool wrap) {
    _text.set_wrap(wrap);
    QSizePolicy policy = sizePolicy();
    // Keeps the policy's flag in step with hasHeightForWidth(). The policy is read, altered and
    // set back, so the rest of what a caller chose survives.
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    _changed();
}

void TextLabel::set_alignment(Qt::Alignment alignment) {
    _text.set_alignment(alignment);
    update();
}

void TextLabel::_sync_style() {
    _text.set_font(font());
    // An own colour wins over the palette, so it also survives a later palette change.
    _text.set_color(_own_color ? *_own_color : palette().color(QPalette::WindowText));
}

QSize TextLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    return _ceil(_text.natural_size()) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TextLabel::minimumSizeHint() const {
    if (!_text.wrap()) return sizeHint();
    // A wrapped label may be as narrow as its container wants; its height then follows. At
    // its natural width no line wraps, so that height is the natural one: no second layout.
    const QMargins m = contentsMargins();
    // Padding counts on both sides before rounding up: 1.2 gives 2.4, then 3.
    const int pad = int(std::ceil(2.0 * _text.padding()));
    return QSize(pad + m.left() + m.right(), sizeHint().height());
}

int TextLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // Margins come off before measuring and go back on after: a width of 200 with 10 on each side
    // is measured at 180.
    const double inner = width - m.left() - m.right();
    return int(std::ceil(_text.height_for_width(inner))) + m.top() + m.bottom();
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    _text.paint(p, QRectF(contentsRect()));
}

void TextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        // The text object is given its font and colour rather than reading them from the widget,
        // so they are passed again before the new layout is requested.
        _sync_style();
        _changed();
    }
    QWidget::changeEvent(event);
}

}  // namespace ardanel
