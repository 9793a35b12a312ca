/*
 * Loads packaged pictures and derives tinted copies and cut parts from them, keeping the results
 * in one static store. Cached lookups go through _cache(), which first empties the store if the
 * packaged generation has changed; a miss builds the picture and inserts it. Derived pictures are
 * keyed by the source image's cacheKey() rather than by path, so pictures from elsewhere work too.
 * Only tinted copies have a byte budget; the rest stays until a generation change or clear().
 */
#include "picture_cache.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <list>

#include "core/packaged_files.h"

namespace ardanel {

namespace {

// Tinted copies and cut parts are looked up at every paint: their keys are plain numbers, the
// picture's key and four figures (the tint, or the rectangle).
struct PartKey {
    qint64 picture;
    double a, b, c, d;
    bool operator==(const PartKey&) const = default;
};
size_t qHash(const PartKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.picture, k.a, k.b, k.c, k.d);
}

// Tinted copies, the most recently used first, with their total size: a fade makes a new tint
// at every frame, and each would otherwise stay for the run.
struct TintCache {
    struct Entry {
        QImage image;
        // The key's place in `order`. List iterators survive splicing, so a hit moves the key to
        // the front without a search.
        std::list<PartKey>::iterator use;
    };
    QHash<PartKey, Entry> entries;
    std::list<PartKey> order;
    qint64 bytes = 0;
    qint64 budget = PictureCache::TINT_BUDGET;

    // The pointer leads into the hash, so copy the image before the next insert or trim.
    const QImage* find(const PartKey& key) {
        const auto it = entries.find(key);
        if (it == entries.end()) return nullptr;
        order.splice(order.begin(), order, it->use);
        return &it->image;
    }
    // The key must be absent, as after a failed find(): a second insert would leave its old place
    // in `order` and count its bytes twice.
    void insert(const PartKey& key, const QImage& image) {
        const qint64 size = image.sizeInBytes();
        // A copy larger than the whole budget would push out everything, itself included. At 16
        // MiB, a 2048x2048 copy of 4 bytes per pixel fits exactly and leaves room for no other.
        if (size > budget) return;
        order.push_front(key);
        entries.insert(key, Entry{image, order.begin()});
        bytes += size;
        trim();
    }
    void trim() {
        while (bytes > budget && !order.empty()) {
            const auto it = entries.find(order.back());
            bytes -= it->image.sizeInBytes();
            entries.erase(it);
            order.pop_back();
        }
    }
    void clear() {
        entries.clear();
        order.clear();
        bytes = 0;
    }
};

struct Cache {
    uint64_t generation = 0;
    QHash<QString, QImage> images;
    TintCache tinted;
    QHash<PartKey, QImage> regions;
};

Cache& _cache() {
    static Cache cache;
    const uint64_t g = PackagedFiles::generation();
    if (cache.generation != g) {
        cache.images.clear();
        cache.tinted.clear();
        cache.regions.clear();
        cache.generation = g;
    }
    return cache;
}

// Above 1 the multiply composition cannot reach: each pixel is worked by hand.
QImage _brighten(const QImage& src, const Tint& t) {
    // Straight alpha, so that colours are scaled and clamped independently of alpha.
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Rounds to nearest and caps: at a factor of 1.5, 100 gives 150 and 200 gives 255.
            auto mul = [](int c, double f) { return std::clamp(int(c * f + 0.5), 0, 255); };
            line[x] = qRgba(mul(qRed(p), t.r), mul(qGreen(p), t.g), mul(qBlue(p), t.b),
                            mul(qAlpha(p), t.a));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QImage PictureCache::image(const QString& path) {
    Cache& c = _cache();
    auto it = c.images.constFind(path);
    if (it != c.images.constEnd()) return *it;
    QImage img;
    if (const auto bytes = PackagedFiles::read(path.toStdString())) {
        img.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()));
        if (!img.isNull()) img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // A null image is stored as well, so a missing or undecodable file is not read again at each
    // call.
    c.images.insert(path, img);
    return img;
}

// For example, red 200 at alpha 128 with a tint of r 0.5 and a 0.5 becomes red 100 at alpha 128,
// then alpha 64.
QImage PictureCache::tint_image(const QImage& picture, const Tint& t) {
    if (picture.isNull() || t.is_identity()) return picture;
    if (t.brightens()) return _brighten(picture, t);
    // Multiply on the opaque colours, then DestinationIn with the picture gives back its own
    // alpha; a last DestinationIn applies the tint's alpha.
    QImage out =
        picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
    out = out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(out.rect(), QColor::fromRgbF(std::clamp(t.r, 0.0, 1.0), std::clamp(t.g, 0.0, 1.0),
                                            std::clamp(t.b, 0.0, 1.0)));
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, picture);
    if (t.a < 1.0) p.fillRect(out.rect(), QColor::fromRgbF(0, 0, 0, std::clamp(t.a, 0.0, 1.0)));
    p.end();
    return out;
}

QImage PictureCache::tinted(const QImage& picture, const Tint& tint) {
    if (picture.isNull() || tint.is_identity()) return picture;
    Cache& c = _cache();
    const PartKey key{picture.cacheKey(), tint.r, tint.g, tint.b, tint.a};
    if (const QImage* kept = c.tinted.find(key)) return *kept;
    QImage out = tint_image(picture, tint);
    c.tinted.insert(key, out);
    return out;
}

void PictureCache::set_tint_budget(qint64 bytes) {
    TintCache& t = _cache().tinted;
    // A negative budget counts as 0, and a lowered one takes effect at once.
    t.budget = std::max<qint64>(0, bytes);
    t.trim();
}

qint64 PictureCache::tinted_bytes() {
    return _cache().tinted.bytes;
}

QImage PictureCache::region(const QImage& picture, const QRect& rect) {
    // Clipping comes before the key is made, so rectangles that clip alike share one copy: (48,
    // 48, 32, 32) on a 64x64 picture becomes (48, 48, 16, 16).
    const QRect r = rect.intersected(picture.rect());
    if (r.isEmpty()) return {};
    if (r == picture.rect()) return picture;
    Cache& c = _cache();
    const PartKey key{picture.cacheKey(), double(r.x()), double(r.y()), double(r.width()),
                      double(r.height())};
    auto it = c.regions.constFind(key);
    if (it != c.regions.constEnd()) return *it;
    QImage out = picture.copy(r);
    c.regions.insert(key, out);
    return out;
}

void PictureCache::clear() {
    Cache& c = _cache();
    c.images.clear();
    c.tinted.clear();
    c.regions.clear();
}

}  // namespace ardanel
