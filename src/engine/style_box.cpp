/*
 * Draws style boxes through one table of rendered pictures, and measures a box around its content.
 * paint_cached turns the caller's look values, the size and the sub-pixel position into a key,
 * renders the box into an image on a miss, then puts that image at a whole pixel. Nothing locks
 * the table, so painting belongs on one thread.
 */
#include "style_box.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ardanel {

namespace {

// Holds numbers only, with nothing to tell one kind of box from another: two kinds passing equal
// values would share a picture.
struct LookKey {
    std::vector<double> v;
    bool operator==(const LookKey&) const = default;
};
size_t qHash(const LookKey& k, size_t seed = 0) {
    return qHashBits(k.v.data(), k.v.size() * sizeof(double), seed);
}

// The pictures are dropped together once they hold more than this many bytes.
constexpr qint64 PICTURE_BUDGET = 64ll << 20;
constexpr double LARGEST_PICTURE = 2048.0 * 2048.0;

struct Pictures {
    QHash<LookKey, QImage> images;
    qint64 bytes = 0;
};

Pictures& _pictures() {
    static Pictures pictures;
    return pictures;
}

}  // namespace

void StyleBox::paint_cached(QPainter& p, const QRectF& rect, double room, std::vector<double> look,
                            const std::function<void(QPainter&, const QRectF&)>& draw) {
    const QTransform& t = p.worldTransform();
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    room += 1.0;  // anti-aliased edges may spill a fraction of a pixel
    // The last 1.0 leaves space for the fraction of the position, which is below 1 on each axis.
    const QSizeF size(rect.width() + 2.0 * room + 1.0, rect.height() + 2.0 * room + 1.0);
    if (t.type() > QTransform::TxTranslate ||
        size.width() * size.height() * ratio * ratio > LARGEST_PICTURE) {
        draw(p, rect);
        return;
    }
    // The picture is drawn at a whole pixel; the fraction of the position is inside it.
    const QPointF at = t.map(rect.topLeft());
    // floor, unlike a cast, keeps the fraction in 0 to 1 for negative positions: -0.25 gives -1
    // and 0.75.
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF part = at - whole;
    look.insert(look.end(), {rect.width(), rect.height(), part.x(), part.y(), ratio, room});
    LookKey key{std::move(look)};
    Pictures& pictures = _pictures();
    auto it = pictures.images.constFind(key);
    if (it == pictures.images.constEnd()) {
        QImage img(
            QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
            QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::transparent);
        {
            QPainter ip(&img);
            draw(ip, QRectF(QPointF(room, room) + part, rect.size()));
        }
        if (pictures.bytes + img.sizeInBytes() > PICTURE_BUDGET) {
            pictures.images.clear();
            pictures.bytes = 0;
        }
        pictures.bytes += img.sizeInBytes();
        // Takes a new iterator, since clear() invalidates the old one.
        it = pictures.images.insert(std::move(key), img);
    }
    p.save();
    // whole is already mapped, so the translation must not apply twice. With x = 10.25 and room =
    // 3, the picture goes to 7 and the box starts 3.25 inside it.
    p.resetTransform();
    p.drawImage(whole - QPointF(room, room), *it);
    p.restore();
}

QSizeF StyleBox::size_for_content(const QSizeF& content) const {
    const QSizeF own = own_minimum_size();
    const double w = content.width() + content_margins.left() + content_margins.right();
    const double h = content.height() + content_margins.top() + content_margins.bottom();
    return {std::max(own.width(), w), std::max(own.height(), h)};
}

}  // namespace ardanel
