#pragma once
// Text with an optional outline around its glyphs, laid out on one line or wrapped between
// words (a word longer than the line is broken inside), with its height for a given width.
// The text is always plain: nothing in it is read as markup.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QTextLayout;

namespace ardanel {

class OutlinedText {
  public:
    OutlinedText() = default;
    explicit OutlinedText(QString text, QFont font = {}) : _text(std::move(text)), _font(font) {}

    void set_text(const QString& text);
    const QString& text() const { return _text; }
    void set_font(const QFont& font);
    const QFont& font() const { return _font; }
    void set_color(const QColor& color);
    const QColor& color() const { return _color; }
    // Outline of `size` px (the width of the stroke around each glyph); 0 draws none.
    void set_outline(const QColor& color, int size);
    const QColor& outline_color() const { return _outline_color; }
    int outline_size() const { return _outline_size; }
    void set_wrap(bool wrap);
    bool wrap() const { return _wrap; }
    // Horizontal and vertical placement of the text inside the rectangle it is painted in.
    void set_alignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return _alignment; }

    // The room the outline takes beyond the glyphs, on every side.
    double padding() const;
    // The text on its own lines, unwrapped, with the outline's room.
    QSizeF natural_size() const;
    // The size of the text laid out in a rectangle `width` wide (wrapped when wrap is on).
    QSizeF size_for_width(double width) const;
    double height_for_width(double width) const { return size_for_width(width).height(); }
    // The text of each line as laid out in `width` (for checks and hit tests).
    QStringList lines(double width) const;

    void paint(QPainter& painter, const QRectF& rect) const;

  private:
    struct Layout;
    // The text laid out in `width` (wrapped when wrap is on), or unwrapped.
    const Layout& _layout(double width) const;
    const Layout& _natural() const;
    std::shared_ptr<Layout> _make(bool wrap, double inner) const;
    QImage _outline_picture(const QTextLayout& text, QSize pixels, qreal ratio,
                            QPointF origin) const;
    void _invalidate();

    QString _text;
    QFont _font;
    QColor _color = Qt::white;
    QColor _outline_color = Qt::black;
    int _outline_size = 0;
    bool _wrap = false;
    Qt::Alignment _alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The last layouts and the last rendering, kept for the next call at the same width.
    mutable std::shared_ptr<Layout> _cached;
    mutable std::shared_ptr<Layout> _cached_before;  // the width asked for before the last one
    mutable std::shared_ptr<Layout> _unwrapped;
    mutable QImage _picture;
    mutable double _picture_width = -1.0;
};

}  // namespace ardanel
