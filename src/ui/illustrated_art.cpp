/*
 * Finds the picture of an art id by trying its sources in a fixed order, from an event's own
 * picture and the atlas down to the visuals folder. The atlas table, the loaded sheets and the
 * pictures cut from them sit in one shared cache, which is dropped as a whole when the packaged
 * files change. has_entry() and sheet_region() repeat the first steps of texture(), so a change to
 * the order there has to be made in them too. The cache has no lock, so calls belong on one
 * thread.
 */
#include "illustrated_art.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/packaged_files.h"
#include "engine/picture_cache.h"
#include "ui/art_name.h"
#include "ui/chibi_art.h"

namespace ardanel {

namespace {

// The region is kept as the description gives it; whoever cuts from the sheet clips it first.
struct Entry {
    QString sheet;
    QRect region;
};

// The atlas description and the pictures made from it, for one generation of packaged files.
// A missing or broken description is an empty table until the packaged files change.
struct Cache {
    // Starting at the largest value instead of 0 makes a first generation of 0 count as new.
    uint64_t generation = ~uint64_t(0);
    QHash<QString, Entry> entries;
    QHash<QString, QImage> made;    // atlas regions and event pictures, by art id
    QHash<QString, QImage> sheets;  // by sheet name
};

// Iterators into the tables last only until the next call that finds a new generation, because the
// whole cache is then replaced.
Cache& _cache() {
    static Cache c;
    const uint64_t g = PackagedFiles::generation();
    if (c.generation == g) return c;
    c = Cache();
    // Stored before the early return below, so a broken description is not read again at every
    // lookup.
    c.generation = g;
    const Record file = PackagedFiles::read_record(IllustratedArt::ATLAS_PATH);
    if (!file.is_object()) return c;
    for (auto it = file.begin(); it != file.end(); ++it) {
        const Record& e = it.value();
        if (!e.is_object()) continue;
        const Record sheet = e.value("sheet", Record());
        const Record r = e.value("region", Record());
        // A malformed entry is dropped alone and the others stay. Values after the fourth are
        // ignored.
        if (!sheet.is_string() || !r.is_array() || r.size() < 4) continue;
        bool numbers = true;
        for (int i = 0; i < 4; ++i) numbers = numbers && r[i].is_number();
        if (!numbers) continue;
        auto px = [&](int i) {  // far outside any sheet stays far outside, without overflow
            const double v = r[i].get<double>();
            // Fractions are rounded, so 12.5 becomes 13, and 1e12 is held at 1000000, where
            // position plus size still fits an int.
            return std::isfinite(v) ? int(std::lround(std::clamp(v, -1e6, 1e6))) : 0;
        };
        c.entries.insert(
            QString::fromStdString(it.key()),
            {QString::fromStdString(sheet.get<std::string>()), QRect(px(0), px(1), px(2), px(3))});
    }
    return c;
}

QImage _sheet(Cache& c, const QString& name) {
    auto it = c.sheets.constFind(name);
    if (it != c.sheets.constEnd()) return *it;
    // Sheet names come from a description a pack can replace: only plain names make a path.
    const QImage img = is_art_name(name)
                           ? PictureCache::image(QStringLiteral("assets/chibi/%1.png").arg(name))
                           : QImage();
    // A null picture is stored too, so a missing sheet is asked for once per generation.
    c.sheets.insert(name, img);
    return img;
}

QString _event_path(const QString& id) {
    return QStringLiteral("assets/ui/events/%1.png").arg(id);
}

bool _is_event(const QString& id) {
    return id.startsWith(QLatin1String("event_"));
}

}  // namespace

QString IllustratedArt::hero_art_id(const QString& id) {
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("raid_seraphin"), QStringLiteral("seraphin")},
        {QStringLiteral("raid_neant"), QStringLiteral("neant")},
        {QStringLiteral("story_gardien"), QStringLiteral("gardien")},
        {QStringLiteral("story_chevalier"), QStringLiteral("chevalier_dechu")},
        {QStringLiteral("story_heraut"), QStringLiteral("heraut_neant")},
    };
    QString name = id;
    // The prefix goes before the alias lookup: "portrait_raid_neant" becomes "raid_neant" and then
    // "neant". A name without an alias comes back as it is, less the prefix.
    if (name.startsWith(QLatin1String("portrait_"))) name = name.mid(9);
    return aliases.value(name, name);
}

QString IllustratedArt::landscape_of(const QString& id) {
    static const QHash<QString, QString> landscapes = {
        {QStringLiteral("raid_hall"), QStringLiteral("void")},
        {QStringLiteral("story_forest_start"), QStringLiteral("forest")},
        {QStringLiteral("story_forest_end"), QStringLiteral("forest")},
        {QStringLiteral("story_peaks_start"), QStringLiteral("peaks")},
        {QStringLiteral("story_peaks_end"), QStringLiteral("peaks")},
        {QStringLiteral("story_void_start"), QStringLiteral("map_void")},
        {QStringLiteral("story_void_end"), QStringLiteral("void")},
        {QStringLiteral("news_update"), QStringLiteral("forest")},
        {QStringLiteral("news_event"), QStringLiteral("peaks")},
        {QStringLiteral("news_graphics"), QStringLiteral("forest")},
        {QStringLiteral("news_trials"), QStringLiteral("tower")},
        {QStringLiteral("event_weekend"), QStringLiteral("peaks")},
    };
    // An unlisted id gives an empty text, which texture() reads as "no landscape" and goes on.
    return landscapes.value(id);
}

QImage IllustratedArt::texture(const QString& id) {
    if (id.isEmpty()) return {};
    Cache& c = _cache();
    auto made = c.made.constFind(id);
    // Holds only event pictures and atlas cuts; what the later steps find is looked up anew at
    // each call.
    if (made != c.made.constEnd()) return *made;
    // Atlas ids are table keys and may hold any character; only the steps that build a path
    // from the id ask for a plain name.
    const bool plain = is_art_name(id);
    // An event without a picture of its own falls through to the atlas.
    if (plain && _is_event(id)) {
        const QImage event = PictureCache::image(_event_path(id));
        if (!event.isNull()) {
            c.made.insert(id, event);
            return event;
        }
    }
    auto entry = c.entries.constFind(id);
    if (entry != c.entries.constEnd()) {
        const QImage sheet = _sheet(c, entry->sheet);
        // A region at 100,100 of 64 x 64 in a 128 x 128 sheet is clipped to 28 x 28. A sheet that
        // failed to load has an empty rectangle, so the search moves on to the painted art.
        const QRect r = entry->region.intersected(sheet.rect());
        if (!r.isEmpty()) {
            // A picture of its own, so that smooth sampling never reaches the neighbours.
            const QImage cut = PictureCache::region(sheet, r);
            c.made.insert(id, cut);
            return cut;
        }
    }
    const QImage painted = ChibiArt::texture(hero_art_id(id));
    if (!painted.isNull()) return painted;
    // Looks up the id as given, not the name from hero_art_id(). From here on the first rule that
    // matches ends the search, whatever picture its path yields.
    const QString landscape = landscape_of(id);
    if (!landscape.isEmpty())
        return PictureCache::image(QStringLiteral("assets/chibi/%1.png").arg(landscape));
    // The path is fixed, so this also serves event ids that are no plain names.
    if (_is_event(id)) return PictureCache::image(QStringLiteral("assets/chibi/peaks.png"));
    if (plain) return PictureCache::image(QStringLiteral("assets/visuals/%1.png").arg(id));
    return {};
}

bool IllustratedArt::has_event_picture(const QString& id) {
    // The name check stands before the file check, so that no path is built from an id that is not
    // plain.
    return _is_event(id) && is_art_name(id) && PictureCache::exists(_event_path(id));
}

bool IllustratedArt::has_entry(const QString& id) {
    // Looks at the table alone and loads no sheet: an entry counts here even when its region lies
    // wholly off the sheet and texture() would pass it over.
    return has_event_picture(id) || _cache().entries.contains(id);
}

std::optional<IllustratedArt::SheetRegion> IllustratedArt::sheet_region(const QString& id) {
    Cache& c = _cache();
    if (has_event_picture(id)) return std::nullopt;  // the event picture wins over the atlas
    auto entry = c.entries.constFind(id);
    if (entry == c.entries.constEnd()) return std::nullopt;
    const QImage sheet = _sheet(c, entry->sheet);
    // Clipped just as in texture(), so both describe the same pixels. The returned QImage shares
    // the sheet's data instead of copying it.
    const QRect r = entry->region.intersected(sheet.rect());
    if (r.isEmpty()) return std::nullopt;
    return SheetRegion{sheet, r};
}

}  // namespace ardanel
