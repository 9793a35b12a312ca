/*
 * Keeps a tree of nodes, each with a position, angle, scale and optional picture, and paints it by
 * multiplying transforms on the way down. A picture can be drawn straight from its source, or
 * prepare() can first make a copy at the drawn size, trimmed to its visible pixels. These copies
 * live in one cache shared by all nodes. Setting or clearing a picture drops the prepared copy, so
 * prepare() has to be called again afterwards.
 */
#include "node_2d.h"

#include <QCache>
#include <QHashFunctions>
#include <algorithm>
#include <cmath>

namespace ardanel {

namespace {

// One resampled copy: the picture's part at a drawn size, cut to its opaque pixels (`used`, in
// the resampled square; empty when none shows).
struct Resampled {
    QImage drawn;
    QRect used;
};

struct ResampleKey {
    qint64 picture;  // the picture's cache key: the same key is the same pixels
    QRect source;
    QSize size;
    bool operator==(const ResampleKey&) const = default;
};

// Hashes the same fields that equality compares, so equal keys always get equal hashes.
size_t qHash(const ResampleKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.picture, k.source.x(), k.source.y(), k.source.width(),
                      k.source.height(), k.size.width(), k.size.height());
}

// The copies of every node's pictures: figures of one look at one size resample each part once.
// Kept within a byte budget, the least recently used given up first.
QCache<ResampleKey, Resampled>& resampled_copies() {
    static QCache<ResampleKey, Resampled> cache(Node2D::RESAMPLE_BUDGET);
    return cache;
}

// Answers by value because a cached entry may be given up at a later insert; the image data itself
// is shared, not copied.
Resampled resample(const QImage& picture, const QRect& source, const QSize& size) {
    const ResampleKey key{picture.cacheKey(), source, size};
    auto& cache = resampled_copies();
    if (const Resampled* kept = cache.object(key)) return *kept;
    // An area-averaged copy at the drawn size: smooth when shrunk, and cheap to draw.
    const QImage scaled = picture.copy(source)
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Resampled made;
    made.used = opaque_bounds(scaled);
    if (!made.used.isEmpty()) made.drawn = scaled.copy(made.used);
    // The floor of 64 makes wholly transparent results count towards the budget too, as their
    // image has no bytes.
    const qint64 bytes = std::max<qint64>(64, made.drawn.sizeInBytes());
    // Copied before the insert: the cache takes ownership and deletes an object at once if its
    // cost exceeds the whole budget.
    const Resampled out = made;
    cache.insert(key, new Resampled(std::move(made)), bytes);
    return out;
}

}  // namespace

// Any alpha above zero counts as opaque here. Other formats are converted first, because the loop
// reads each line as 32-bit pixels.
QRect opaque_bounds(const QImage& image) {
    const QImage img = image.format() == QImage::Format_ARGB32_Premultiplied ||
                               image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x])) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    // x1 is still -1 if no pixel was found. Both corners are inclusive, so a single pixel at (3,
    // 5) gives a rectangle of 1 by 1.
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void Node2D::clear_resampled() {
    resampled_copies().clear();
}

qint64 Node2D::resampled_bytes() {
    return resampled_copies().totalCost();
}

void Node2D::set_picture(const QImage& picture, const QRectF& box, const QRectF& source) {
    _prepared = false;
    _drawn = QImage();
    _picture = picture;
    _box = box;
    _source = source.isEmpty() ? QRectF(picture.rect()) : source;
}

void Node2D::clear_picture() {
    _picture = QImage();
    _box = {};
    _source = {};
    _prepared = false;
    _drawn = QImage();
}

void Node2D::prepare(double scale) {
    _prepared = false;
    _drawn = QImage();
    if (_picture.isNull() || _box.isEmpty() || scale <= 0) return;
    // Set before the transparent case returns: paint() takes a prepared node without a copy as
    // nothing to draw, and does not fall back to the full picture.
    _prepared = true;
    const QSize size(std::max(1, int(std::ceil(std::abs(_box.width()) * scale))),
                     std::max(1, int(std::ceil(std::abs(_box.height()) * scale))));
    const Resampled copy = resample(_picture, _source.toAlignedRect(), size);
    const QRect& used = copy.used;
    if (used.isEmpty()) return;  // wholly transparent: nothing to draw
    // Box units per copied pixel, used to put the trimmed part back in its place: a box 50 wide
    // copied at 100 px gives 0.5, so a part starting at pixel 10 lies 5 units in.
    const double kx = _box.width() / size.width(), ky = _box.height() / size.height();
    _drawn = copy.drawn;
    _drawn_box = QRectF(_box.x() + used.x() * kx, _box.y() + used.y() * ky, used.width() * kx,
                        used.height() * ky);
}

// The parent owns the child. The returned pointer stays valid when more children are added, since
// the vector moves only the owning pointers.
Node2D* Node2D::add_child() {
    _children.push_back(std::make_unique<Node2D>());
    _children.back()->_parent = this;
    return _children.back().get();
}

int Node2D::index_of(const Node2D* child) const {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return int(i);
    return -1;
}

// The index counts after the removal: moving A to 2 in A, B, C, D gives B, C, A, D. A node that is
// not a child is ignored.
void Node2D::move_child(Node2D* child, int index) {
    const int from = index_of(child);
    if (from < 0) return;
    auto node = std::move(_children[size_t(from)]);
    _children.erase(_children.begin() + from);
    index = std::clamp(index, 0, int(_children.size()));
    _children.insert(_children.begin() + index, std::move(node));
}

QTransform Node2D::local_transform() const {
    // Scale first, then turn, then place: a child's point p lands at position + R(angle) S p.
    const double c = std::cos(angle), s = std::sin(angle);
    // Qt multiplies points as row vectors, so the first two arguments are the image of the x axis.
    // At 90 degrees with scale (2, 1), the point (1, 0) lands at position + (0, 2).
    return QTransform(c * scale.x(), s * scale.x(), -s * scale.y(), c * scale.y(), position.x(),
                      position.y());
}

QTransform Node2D::tree_transform() const {
    QTransform t = local_transform();
    // Qt applies the left factor first, so each parent is multiplied on the right.
    for (const Node2D* p = _parent; p; p = p->_parent) t = t * p->local_transform();
    return t;
}

// Adds up angles only; a mirroring or uneven scale on the way up is not reflected in the result.
double Node2D::tree_angle() const {
    double a = 0.0;
    for (const Node2D* n = this; n; n = n->_parent) a += n->angle;
    return a;
}

// An invisible node hides its whole subtree, while picture_visible hides only its own picture. The
// first children_beneath children are painted before the picture and the others after it; a
// negative count means none and too large a count means all. setTransform replaces the painter's
// transform, so base must already contain any outer one.
void Node2D::paint(QPainter& painter, const QTransform& base) const {
    if (!visible) return;
    const QTransform t = local_transform() * base;
    const size_t beneath = std::min(_children.size(), size_t(std::max(0, children_beneath)));
    for (size_t i = 0; i < beneath; ++i) _children[i]->paint(painter, t);
    if (!picture_visible) {
    } else if (_prepared) {
        if (!_drawn.isNull()) {
            painter.setTransform(t);
            painter.drawImage(_drawn_box, _drawn);
        }
    } else if (!_picture.isNull() && !_box.isEmpty()) {
        painter.setTransform(t);
        painter.drawImage(_box, _picture, _source);
    }
    for (size_t i = beneath; i < _children.size(); ++i) _children[i]->paint(painter, t);
}

}  // namespace ardanel
