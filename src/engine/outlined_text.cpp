#include "outlined_text.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ardanel {

struct OutlinedText::Layout {
    double width = -1.0;  // the width asked for (-1: unwrapped)
    QTextLayout text;
    QSizeF size;  // of the glyphs, without the outline's room
    std::shared_ptr<Layout> older;  // the layout of the width asked for before this one
};

namespace {

// The widest line a text without wrapping may take.
constexpr double UNBOUNDED = 1e7;

// The wrapped layouts a text keeps, the latest width first. A wrapped label in a card of a
// scrolled list is asked for four widths in turn at each layout pass (with and without the
// scroll bar, inside and outside the card's margins); each layout shapes the text anew.
constexpr int KEPT_WIDTHS = 4;

// Where the glyphs are copied to make an outline of a given radius: a ring of sixteen at the
// radius, and a ring of eight halfway for the thicker outlines, so that no gap shows.
std::vector<QPointF> _outline_offsets(double radius) {
    std::vector<QPointF> out;
    auto ring = [&](double r, int count) {
        for (int i = 0; i < count; ++i) {
            const double a = 2.0 * std::numbers::pi * i / count;
            out.emplace_back(r * std::cos(a), r * std::sin(a));
        }
    };
    ring(radius, 16);
    if (radius > 1.5) ring(radius / 2.0, 8);
    return out;
}

}  // namespace

// The outline as a picture: the glyphs copied around a circle, then given the outline's
// colour. Stroking the glyph outlines costs several times more for the same look.
QImage OutlinedText::_outline_picture(const QTextLayout& text, QSize pixels, qreal ratio,
                                      QPointF origin) const {
    QImage glyphs(pixels, QImage::Format_ARGB32_Premultiplied);
    glyphs.setDevicePixelRatio(ratio);
    glyphs.fill(Qt::transparent);
    {
        QPainter g(&glyphs);
        g.setPen(Qt::black);
        text.draw(&g, origin);
    }
    QImage ring(pixels, QImage::Format_ARGB32_Premultiplied);
    ring.setDevicePixelRatio(ratio);
    ring.fill(Qt::transparent);
    QPainter r(&ring);
    r.setRenderHint(QPainter::SmoothPixmapTransform, true);  // offsets of a fraction of a pixel
    for (const QPointF& d : _outline_offsets(_outline_size / 2.0)) r.drawImage(d, glyphs);
    r.setCompositionMode(QPainter::CompositionMode_SourceIn);
    r.fillRect(QRectF(QPointF(0, 0), QSizeF(pixels) / ratio), _outline_color);
    return ring;
}

void OutlinedText::_invalidate() {
    _cached.reset();
    _cached_before.reset();
    _unwrapped.reset();
    _picture = QImage();
    _picture_width = -1.0;
}

void OutlinedText::set_text(const QString& text) {
    if (text == _text) return;
    _text = text;
    _invalidate();
}

void OutlinedText::set_font(const QFont& font) {
    if (font == _font) return;
    _font = font;
    _invalidate();
}

void OutlinedText::set_color(const QColor& color) {
    if (color == _color) return;
    _color = color;
    _picture = QImage();
}

void OutlinedText::set_outline(const QColor& color, int size) {
    size = std::max(0, size);
    if (color == _outline_color && size == _outline_size) return;
    const bool resized = size != _outline_size;
    _outline_color = color;
    _outline_size = size;
    if (resized)
        _invalidate();
    else
        _picture = QImage();
}

void OutlinedText::set_wrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    _invalidate();
}

void OutlinedText::set_alignment(Qt::Alignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    _invalidate();
}

double OutlinedText::padding() const {
    return std::ceil(_outline_size / 2.0);
}

const OutlinedText::Layout& OutlinedText::_layout(double width) const {
    if (!_wrap) return _natural();
    const double inner = std::max(1.0, width - 2.0 * padding());
    // A text set from the left that fits its width on the lines it has unwrapped (a pixel to
    // spare against rounding) wraps nowhere: its wrapped layout would be the unwrapped one, line
    // for line, shaped once more for nothing.
    if (!(_alignment & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)) &&
        !_text.isRightToLeft()) {
        const Layout& natural = _natural();
        if (natural.size.width() + 1.0 <= inner) return natural;
    }
    if (_cached && _cached->width == inner) return *_cached;
    // A width asked for lately moves to the front; a new one goes there and the oldest goes.
    std::shared_ptr<Layout>* link = &_cached;
    int depth = 0;
    while (*link && (*link)->width != inner) {
        link = &(*link)->older;
        ++depth;
    }
    std::shared_ptr<Layout> found = std::move(*link);
    if (found) {
        *link = std::move(found->older);
    } else {
        found = _make(true, inner);
        if (depth >= KEPT_WIDTHS) {
            link = &_cached;
            for (int i = 1; i < KEPT_WIDTHS && *link; ++i) link = &(*link)->older;
            link->reset();
        }
    }
    found->older = std::move(_cached);
    _cached = std::move(found);
    return *_cached;
}

const OutlinedText::Layout& OutlinedText::_natural() const {
    if (!_unwrapped) _unwrapped = _make(false, -1.0);
    return *_unwrapped;
}

std::shared_ptr<OutlinedText::Layout> OutlinedText::_make(bool wrap, double inner) const {
    auto l = std::make_shared<Layout>();
    l->width = inner;
    QString text = _text;
    text.replace(u'\n', QChar::LineSeparator);
    l->text.setText(text);
    l->text.setFont(_font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    l->text.setTextOption(option);
    l->text.setCacheEnabled(true);

    l->text.beginLayout();
    double y = 0.0, widest = 0.0;
    while (true) {
        QTextLine line = l->text.createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        line.setLineWidth(wrap ? inner : UNBOUNDED);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    l->text.endLayout();
    // Lines are placed across the block by hand, since the block's width is known only now.
    const double block = wrap ? std::max(inner, widest) : widest;
    for (int i = 0; i < l->text.lineCount(); ++i) {
        QTextLine line = l->text.lineAt(i);
        const double room = block - line.naturalTextWidth();
        double x = 0.0;
        if (_alignment & Qt::AlignHCenter)
            x = room / 2.0;
        else if (_alignment & Qt::AlignRight)
            x = room;
        line.setPosition(QPointF(x, line.position().y()));
    }
    l->size = QSizeF(wrap ? std::min(inner, widest) : widest, y);
    return l;
}

QSizeF OutlinedText::natural_size() const {
    return _natural().size + QSizeF(2.0 * padding(), 2.0 * padding());
}

QSizeF OutlinedText::size_for_width(double width) const {
    const QSizeF s = _layout(width).size;
    return s + QSizeF(2.0 * padding(), 2.0 * padding());
}

QStringList OutlinedText::lines(double width) const {
    const Layout& l = _layout(width);
    QStringList out;
    for (int i = 0; i < l.text.lineCount(); ++i) {
        const QTextLine line = l.text.lineAt(i);
        out << _text.mid(line.textStart(), line.textLength()).trimmed();
    }
    return out;
}

void OutlinedText::paint(QPainter& painter, const QRectF& rect) const {
    if (_text.isEmpty() || rect.width() <= 0.0 || rect.height() <= 0.0) return;
    const Layout& l = _layout(rect.width());
    const double pad = padding();
    // The block spans the rectangle's width (for the horizontal alignment) and its own height.
    const double block_width = _wrap ? std::max(1.0, rect.width() - 2.0 * pad) : l.size.width();
    double left = rect.x() + pad;
    if (!_wrap) {
        const double room = rect.width() - l.size.width() - 2.0 * pad;
        if (_alignment & Qt::AlignHCenter)
            left += room / 2.0;
        else if (_alignment & Qt::AlignRight)
            left += room;
    }
    const double height = l.size.height() + 2.0 * pad;
    double top = rect.y();
    if (_alignment & Qt::AlignVCenter)
        top += (rect.height() - height) / 2.0;
    else if (_alignment & Qt::AlignBottom)
        top += rect.height() - height;

    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (_picture.isNull() || _picture_width != block_width ||
        _picture.devicePixelRatio() != ratio) {
        // Drawn once into a picture of its own: outlines are costly, a copy is cheap.
        const QSize px(int(std::ceil((block_width + 2.0 * pad) * ratio)),
                       int(std::ceil(height * ratio)));
        _picture = QImage(px.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        _picture.setDevicePixelRatio(ratio);
        _picture.fill(Qt::transparent);
        _picture_width = block_width;
        QPainter p(&_picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const QPointF origin(pad, pad);
        if (_outline_size > 0 && _outline_color.alpha() > 0) {
            p.drawImage(0, 0, _outline_picture(l.text, _picture.size(), ratio, origin));
        }
        p.setPen(_color);
        l.text.draw(&p, origin);
    }
    painter.drawImage(QPointF(left - pad, top), _picture);
}

}  // namespace ardanel
