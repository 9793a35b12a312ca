#pragma once
// Text labels of the kit: plain text only, optionally outlined, with smart word wrap.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainterPath>
#include <memory>
#include <vector>

class QPainter;

namespace ardanel {

// The glyph outlines of a text laid out in a width: between words first, inside a word that is
// longer than the line.
struct TextShape {
    QPainterPath path;
    QSizeF size;
    static TextShape layout(const QString& text, const QFont& font, double width, bool wrap,
                            Qt::Alignment align);

    // Drawn pictures of the shape, one per look, made at first use.
    struct Sprite {
        QRgba64 color, outline_color;
        double outline = 0.0;
        double ratio = 1.0;
        QImage image;
        QPointF offset;
    };
    mutable std::vector<Sprite> sprites;
};

// The shape of a text, laid out once and shared while the same text is shown in the same font,
// width and alignment.
std::shared_ptr<const TextShape> shaped_text(const QString& text, const QFont& font, double width,
                                             bool wrap, Qt::Alignment align = Qt::AlignLeft);

// Fills a text shape in `color` over an outline of `outline` px in `outline_color`; the glyphs
// are rasterised once per look and then copied.
void draw_text_shape(QPainter& painter, const TextShape& shape, const QPointF& origin,
                     const QColor& color, double outline, const QColor& outline_color);

// A label whose text is never read as rich text ("<b>x</b>" shows as written); its colour is
// the palette's window text.
class Label : public QLabel {
    Q_OBJECT
  public:
    explicit Label(const QString& text = {}, QWidget* parent = nullptr);

    void set_outline(double size, const QColor& color);
    double outline_size() const { return _outline; }
    const QColor& outline_color() const { return _outline_color; }
    void set_color(const QColor& color);
    QColor color() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wordWrap(); }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    const TextShape& _shape(double width) const;

    double _outline = 0.0;
    QColor _outline_color = Qt::black;
    // The last layout, reused while text, font and width stay the same.
    mutable std::shared_ptr<const TextShape> _cached;
    mutable QString _cached_text;
    mutable QFont _cached_font;
    mutable double _cached_width = -1.0;
    mutable int _cached_align = 0;
    mutable bool _cached_wrap = false;
};

}  // namespace ardanel
