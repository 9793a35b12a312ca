/*
 * Turns plain text into glyph outlines and paints them as labels, with an optional outline around
 * the letters. Text passes through shaped_text, which keeps finished layouts in one program-wide
 * cache, then through draw_text_shape, which keeps rasterised pictures inside the shape itself.
 * Labels showing the same text in the same font and layout therefore share both. Label measures
 * its size hints and paints with the same layout code, so the space it asks for fits what it
 * draws. Neither cache has a lock, so calls must stay on one thread.
 */
#include "label.h"

#include <QEvent>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace ardanel {

// Works in two passes: the first breaks the lines and finds the widest, the second shifts each
// line for the alignment and gathers its glyphs into one path. The shift has to wait, since the
// box of unwrapped text depends on the widest line.
TextShape TextShape::layout(const QString& text, const QFont& font, double width, bool wrap,
                            Qt::Alignment align) {
    // Line breaks of the text itself start new lines.
    QString lines = text;
    // QTextLayout handles a single paragraph and does not break at a newline character, but it
    // does break at a line separator.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    TextShape out;
    double y = 0.0;
    double widest = 0.0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A wrap width of zero or less is raised to 1, so a very narrow label still gets a valid
        // layout.
        line.setLineWidth(wrap ? std::max(1.0, width) : 1e6);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    const double box = wrap ? std::max(1.0, width) : std::max(widest, width);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        double dx = 0.0;
        // Centring moves by whole pixels: a 121 px line in a 200 px box is off by 39.5 and moves
        // 40.
        if (align & Qt::AlignHCenter) dx = std::round((box - line.naturalTextWidth()) / 2.0);
        if (align & Qt::AlignRight) dx = box - line.naturalTextWidth();
        // One line can hold several runs, for instance when a fallback font supplies some
        // characters, and a glyph index has meaning only in the raw font of its own run.
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const auto glyphs = run.glyphIndexes();
            const auto positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                QPainterPath glyph = raw.pathForGlyph(glyphs[g]);
                // The run's positions already include the line's y from the first pass, so only
                // the alignment shift is added.
                glyph.translate(positions[g] + QPointF(dx, 0.0));
                out.path.addPath(glyph);
            }
        }
    }
    // This measures the text and not the box: centred lines of 80 and 120.4 px in a 300 px box
    // give a width of 121.
    out.size = QSizeF(std::ceil(widest), std::ceil(y));
    return out;
}

std::shared_ptr<const TextShape> shaped_text(const QString& text, const QFont& font, double width,
                                             bool wrap, Qt::Alignment align) {
    static QHash<QString, std::shared_ptr<const TextShape>> cache;
    // The text goes in last, so a "%1" inside it is not taken for a place marker by a later arg.
    const QString key = QStringLiteral("%1\x1f%2\x1f%3\x1f%4\x1f%5")
                            .arg(font.key())
                            .arg(wrap ? width : 0.0)
                            .arg(wrap)
                            .arg(static_cast<int>(align))
                            .arg(text);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    // Clearing drops only the cache's own references; a label still holding a shape keeps it
    // alive.
    if (cache.size() > 4000) cache.clear();  // texts come and go: keep the cache bounded
    auto shape =
        std::make_shared<const TextShape>(TextShape::layout(text, font, width, wrap, align));
    cache.insert(key, shape);
    return shape;
}

// Changes the sprites of a const shape, which is why they are mutable. A new colour, outline or
// screen ratio adds a sprite; a new position does not.
void draw_text_shape(QPainter& painter, const TextShape& shape, const QPointF& origin,
                     const QColor& color, double outline, const QColor& outline_color) {
    if (shape.path.isEmpty()) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRgba64 fill = color.rgba64();
    // Without an outline its colour is ignored, so looks that differ only there share one sprite.
    const QRgba64 edge = outline > 0.0 ? outline_color.rgba64() : QRgba64();
    const TextShape::Sprite* sprite = nullptr;
    for (const auto& s : shape.sprites) {
        if (s.color == fill && s.outline_color == edge && s.outline == outline &&
            s.ratio == ratio) {
            sprite = &s;
            break;
        }
    }
    if (!sprite) {
        if (shape.sprites.size() >= 8) shape.sprites.clear();
        // The stroke is centred on the contour, so half of it lies outside; one more pixel leaves
        // room for soft edges. An outline of 4 gives a margin of 3 on each side.
        const QRectF bounds = shape.path.boundingRect().adjusted(-outline / 2 - 1, -outline / 2 - 1,
                                                                 outline / 2 + 1, outline / 2 + 1);
        const QRect pixels = bounds.toAlignedRect();
        TextShape::Sprite made{fill, edge, outline, ratio, {}, pixels.topLeft()};
        made.image = QImage(pixels.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        made.image.setDevicePixelRatio(ratio);
        made.image.fill(Qt::transparent);
        QPainter p(&made.image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(-pixels.topLeft());
        // The stroke comes first and the fill covers its inner half, so the letters keep their
        // full weight.
        if (outline > 0.0) {
            p.strokePath(shape.path,
                         QPen(outline_color, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        p.fillPath(shape.path, color);
        // The painter must let go of the image before the sprite is moved into the vector.
        p.end();
        shape.sprites.push_back(std::move(made));
        sprite = &shape.sprites.back();
    }
    // Whole pixels keep the copy sharp.
    const QPointF at(std::round(origin.x()), std::round(origin.y()));
    painter.drawImage(at + sprite->offset, sprite->image);
}

Label::Label(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

void Label::set_outline(double size, const QColor& color) {
    _outline = std::max(0.0, size);
    _outline_color = color;
    updateGeometry();
    update();
}

void Label::set_color(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor Label::color() const {
    return palette().color(QPalette::WindowText);
}

// The reference points into _cached and holds only until a call with other inputs replaces it.
const TextShape& Label::_shape(double width) const {
    const bool wrap = wordWrap();
    const int align = static_cast<int>(alignment());
    if (!wrap) width = 0.0;  // one line: the layout does not depend on the width
    if (_cached_width != width || _cached_wrap != wrap || _cached_align != align ||
        _cached_text != text() || _cached_font != font()) {
        // Unwrapped text is laid out from the left and placed by paintEvent; wrapped lines are
        // aligned inside the layout.
        _cached = shaped_text(text(), font(), width, wrap,
                              wrap ? alignment() : Qt::Alignment(Qt::AlignLeft));
        _cached_width = width;
        _cached_wrap = wrap;
        _cached_align = align;
        _cached_text = text();
        _cached_font = font();
    }
    return *_cached;
}

QSize Label::sizeHint() const {
    const auto m = contentsMargins();
    const double pad = std::ceil(_outline);
    if (wordWrap()) {
        // Wrapped text asks for a comfortable width; the layout gives the height for it.
        const double free =
            TextShape::layout(text(), font(), 0.0, false, Qt::AlignLeft).size.width();
        const int w = static_cast<int>(std::min(free, 400.0) + pad);
        return QSize(w + m.left() + m.right(), heightForWidth(w + m.left() + m.right()));
    }
    const QSizeF s = _shape(0.0).size;
    const int h = std::max(s.height(), QFontMetricsF(font()).height());
    return QSize(static_cast<int>(s.width() + pad) + m.left() + m.right(),
                 static_cast<int>(h + pad) + m.top() + m.bottom());
}

QSize Label::minimumSizeHint() const {
    if (!wordWrap()) return sizeHint();
    const auto m = contentsMargins();
    return QSize(
        static_cast<int>(QFontMetricsF(font()).averageCharWidth() * 2) + m.left() + m.right(),
        static_cast<int>(QFontMetricsF(font()).height()) + m.top() + m.bottom());
}

int Label::heightForWidth(int width) const {
    const auto m = contentsMargins();
    // Matches the width paintEvent wraps to: 200 px with side margins of 10 and an outline of 3
    // leaves 177 in both.
    const double inner = std::max(1, width - m.left() - m.right()) - std::ceil(_outline);
    const double h = std::max(_shape(inner).size.height(), QFontMetricsF(font()).height());
    return static_cast<int>(h + std::ceil(_outline)) + m.top() + m.bottom();
}

void Label::paintEvent(QPaintEvent*) {
    const QRectF area =
        QRectF(contentsRect()).adjusted(_outline / 2, _outline / 2, -_outline / 2, -_outline / 2);
    const TextShape& shape = _shape(area.width());
    const Qt::Alignment a = alignment();
    double x = area.left();
    if (!wordWrap()) {
        if (a & Qt::AlignHCenter)
            x = area.left() + std::round((area.width() - shape.size.width()) / 2);
        if (a & Qt::AlignRight) x = area.right() - shape.size.width();
    }
    // The same one-line minimum as in the size hints, so short or empty text is placed as it was
    // measured.
    const double h = std::max(shape.size.height(), QFontMetricsF(font()).height());
    double y = area.top();
    if (a & Qt::AlignVCenter) y = area.top() + std::round((area.height() - h) / 2);
    if (a & Qt::AlignBottom) y = area.bottom() - h;
    QPainter painter(this);
    draw_text_shape(painter, shape, QPointF(x, y), color(), _outline, _outline_color);
}

void Label::changeEvent(QEvent* event) {
    // Only the size hints need a nudge here; _shape compares fonts itself and lays out again.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QLabel::changeEvent(event);
}

}  // namespace ardanel
