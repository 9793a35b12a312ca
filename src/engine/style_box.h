#pragma once
// Style boxes: the backgrounds of panels, buttons, line edits, bars and tabs. Each is a value
// that paints itself into a rectangle and carries the content margins of what it frames.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace ardanel {

class StyleBox;
// A style as the toolkit holds it: shared, so that two states can be the same style object.
using StylePtr = std::shared_ptr<StyleBox>;

// The base of the flat and framed boxes.
class StyleBox {
  public:
    virtual ~StyleBox() = default;

    virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
    // A new shared copy of the same box.
    virtual StylePtr clone() const = 0;
    // The size the box asks for by itself, without its content.
    virtual QSizeF own_minimum_size() const { return QSizeF(0, 0); }

    // The space between the box's edge and its content, per side.
    QMarginsF content_margins;

    void set_content_margins(double left, double top, double right, double bottom) {
        content_margins = QMarginsF(left, top, right, bottom);
    }
    void set_content_margins_all(double m) { content_margins = QMarginsF(m, m, m, m); }
    QRectF content_rect(const QRectF& rect) const { return rect.marginsRemoved(content_margins); }
    // On each axis the larger of the box's own minimum and its margins around the content.
    QSizeF size_for_content(const QSizeF& content = QSizeF(0, 0)) const;
    QSizeF minimum_size() const { return size_for_content(QSizeF(0, 0)); }

  protected:
    // Paints through a picture of the box kept for the next frames: a screen's panels and
    // buttons come back every frame with the same look and size. `look` holds every field
    // that changes the drawing, `room` the pixels drawn beyond the rectangle on each side.
    // Under a rotation or a scale, or for a huge box, draw paints directly.
    static void paint_cached(QPainter& painter, const QRectF& rect, double room,
                             std::vector<double> look,
                             const std::function<void(QPainter&, const QRectF&)>& draw);
};

// A shared copy of a box value: share(FlatBox{...}).
template <class Box>
std::shared_ptr<Box> share(Box box) {
    return std::make_shared<Box>(std::move(box));
}

}  // namespace ardanel
