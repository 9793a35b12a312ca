#pragma once
// Painting into a plain picture and comparing its pixels, for the style and text tests.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <ostream>

namespace ardanel::testing {

inline QImage painted(QSize size, QColor background, const std::function<void(QPainter&)>& draw) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QPainter p(&img);
    draw(p);
    return img;
}

// Every component within `tolerance` (8-bit steps), alpha included.
inline bool near_color(QColor a, QColor b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance &&
           std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline QColor pixel(const QImage& img, int x, int y) {
    return img.pixelColor(x, y);
}

}  // namespace ardanel::testing

// Failure messages show colours as numbers.
inline std::ostream& operator<<(std::ostream& os, const QColor& c) {
    return os << "rgba(" << c.red() << "," << c.green() << "," << c.blue() << "," << c.alpha()
              << ")";
}
