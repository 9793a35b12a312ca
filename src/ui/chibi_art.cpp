/*
 * Turns sheet regions into padded square pictures, all looked up through one function-local atlas
 * that is emptied whenever the packaged files' generation moves on. `texture` goes from id to
 * entry to sheet to `pad`, and `pad` files the layout under the finished picture's cache key, so
 * that `layout_of` can find it from the picture alone. Pictures, layouts and entries share that
 * atlas, so a new generation drops all three together.
 */
#include "chibi_art.h"

#include <QHash>
#include <QPainter>
#include <cmath>
#include <map>

#include "core/packaged_files.h"
#include "engine/picture_cache.h"
#include "ui/art_name.h"

namespace ardanel {

namespace {

struct Entry {
    QString sheet;
    QRect region;
};

struct Atlas {
    uint64_t generation = ~uint64_t(0);
    std::map<QString, Entry> entries;
    QHash<QString, QImage> textures;
    QHash<qint64, ChibiArt::Layout> layouts;
};

Atlas& _atlas() {
    static Atlas a;
    const uint64_t g = PackagedFiles::generation();
    if (a.generation != g) {
        a = Atlas();
        a.generation = g;
    }
    // A file that holds no entry is read again at the next call.
    if (a.entries.empty()) {
        const Record file = PackagedFiles::read_record("assets/chibi/atlas.json");
        if (!file.is_object()) return a;
        for (auto it = file.begin(); it != file.end(); ++it) {
            const Record& e = it.value();
            if (!e.is_object() || !e.value("sheet", Record()).is_string()) continue;
            const Record r = e.value("region", Record());
            if (!r.is_array() || r.size() < 4) continue;
            bool ok = true;
            for (int i = 0; i < 4; ++i) ok = ok && r[i].is_number();
            if (!ok) continue;
            a.entries[QString::fromStdString(it.key())] = {
                QString::fromStdString(e["sheet"].get<std::string>()),
                QRect(int(std::lround(r[0].get<double>())), int(std::lround(r[1].get<double>())),
                      int(std::lround(r[2].get<double>())), int(std::lround(r[3].get<double>())))};
        }
    }
    return a;
}

}  // namespace

// The subtracted 1e-9 keeps floating-point noise from adding a pixel to an exact quotient. A
// 300x430 painting gives 430 / 0.86 = 500 for the side, a left padding of 100, and a top padding
// of 0.93 * 500 - 430 = 35.
ChibiArt::Layout ChibiArt::layout_for(QSize painting) {
    const int w = painting.width(), h = painting.height();
    const int side = int(std::ceil(std::max(w, h) / FILL - 1e-9));
    Layout l;
    l.padding = QPointF((side - w) / 2.0, FOOT_LINE * side - h);
    l.logical_size = QSize(side, side);
    return l;
}

QImage ChibiArt::pad(const QImage& sheet, const QRect& region) {
    const QRect r = region.intersected(sheet.rect());
    if (r.isEmpty()) return {};
    const QImage painting = PictureCache::region(sheet, r);
    Layout l = layout_for(r.size());
    l.sheet_size = sheet.size();
    l.region = r;
    QImage out(l.logical_size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(l.padding, painting);
    }
    // Unmodified copies of a QImage share its cache key, while editing one gives it a new key and
    // so no layout.
    _atlas().layouts.insert(out.cacheKey(), l);
    return out;
}

std::optional<ChibiArt::Layout> ChibiArt::layout_of(const QImage& padded) {
    const Atlas& a = _atlas();
    auto it = a.layouts.constFind(padded.cacheKey());
    if (it == a.layouts.constEnd()) return std::nullopt;
    return *it;
}

QImage ChibiArt::texture(const QString& id) {
    Atlas& a = _atlas();
    auto cached = a.textures.constFind(id);
    if (cached != a.textures.constEnd()) return *cached;
    auto it = a.entries.find(id);
    if (it == a.entries.end()) return {};
    QImage sheet;
    if (is_art_name(it->second.sheet))
        sheet = PictureCache::image(QStringLiteral("assets/chibi/%1.png").arg(it->second.sheet));
    QImage out = sheet.isNull() ? QImage() : pad(sheet, it->second.region);
    // A null picture is kept too, so a failed sheet is not tried again within this generation.
    a.textures.insert(id, out);
    return out;
}

}  // namespace ardanel
