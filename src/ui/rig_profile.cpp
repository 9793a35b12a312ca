/*
 * Turns the packaged rig descriptions into checked RigProfile values and keeps them, with their
 * sheet pictures, in one static Catalog. find and sheet both go through _catalog, which first
 * drops everything if the generation of the packaged files has changed and then loads the rigs if
 * none are held. RigProfile::read separates what an entry cannot do without, which rejects it,
 * from optional fields, which fall back to defaults. The catalogue has no lock, so calls must not
 * overlap.
 */
#include "rig_profile.h"

#include <QHash>
#include <cmath>

#include "core/packaged_files.h"
#include "engine/picture_cache.h"
#include "ui/art_name.h"

namespace ardanel {

namespace {

bool _number(const Record& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// Values beyond the second are ignored: [3, 4, 9] reads as (3, 4).
std::optional<QPointF> _point(const Record& v) {
    if (!v.is_array() || v.size() < 2 || !_number(v[0]) || !_number(v[1])) return std::nullopt;
    return QPointF(v[0].get<double>(), v[1].get<double>());
}

std::optional<QRectF> _rect(const Record& v) {
    if (!v.is_array() || v.size() < 4) return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (!_number(v[i])) return std::nullopt;
    return QRectF(v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>());
}

QString _text(const Record& v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

std::map<QString, QPointF> _points(const Record& v) {
    std::map<QString, QPointF> out;
    if (!v.is_object()) return out;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (auto p = _point(it.value())) out[QString::fromStdString(it.key())] = *p;
    return out;
}

// Contours with fewer than three points, or any point that is not two numbers, are dropped.
std::vector<QPolygonF> _contours(const Record& v) {
    std::vector<QPolygonF> out;
    if (!v.is_array()) return out;
    for (const auto& contour : v) {
        if (!contour.is_array() || contour.size() < 3) continue;
        QPolygonF poly;
        bool ok = true;
        for (const auto& pt : contour) {
            auto p = _point(pt);
            if (!p) {
                // One bad point drops the whole contour: leaving out just the point would change
                // the outline.
                ok = false;
                break;
            }
            poly << *p;
        }
        if (ok) out.push_back(poly);
    }
    return out;
}

struct Catalog {
    uint64_t generation = ~uint64_t(0);
    bool loaded = false;
    std::map<QString, RigProfile> rigs;
    QHash<QString, QImage> sheets;
};

Catalog& _catalog() {
    static Catalog c;
    const uint64_t g = PackagedFiles::generation();
    if (c.generation != g) {
        // Clears rigs and sheets together, which ends the life of pointers handed out by find. The
        // new Catalog starts with an all-ones generation, so g has to be stored after the reset.
        c = Catalog();
        c.generation = g;
    }
    if (!c.loaded) {
        const Record file = PackagedFiles::read_record("assets/chibi/rigs.json");
        if (file.is_object()) {
            for (auto it = file.begin(); it != file.end(); ++it)
                if (auto p = RigProfile::read(it.value()))
                    c.rigs[QString::fromStdString(it.key())] = std::move(*p);
        }
        // A file that holds no entry is read again at the next call.
        c.loaded = !c.rigs.empty();
    }
    return c;
}

}  // namespace

std::optional<RigProfile> RigProfile::read(const Record& e) {
    if (!e.is_object()) return std::nullopt;
    RigProfile p;
    p.sheet = _text(e.value("sheet", Record()));
    const Record parts = e.value("parts", Record());
    if (p.sheet.isEmpty() || !parts.is_object()) return std::nullopt;
    // A part without four finite numbers is left out and the entry goes on; a missing torso still
    // rejects an anime rig further down.
    for (auto it = parts.begin(); it != parts.end(); ++it)
        if (auto r = _rect(it.value())) p.parts[QString::fromStdString(it.key())] = *r;
    if (e.contains("source_size")) {
        auto s = _point(e["source_size"]);
        if (!s || s->x() <= 0 || s->y() <= 0) return std::nullopt;
        p.source_size = QSizeF(s->x(), s->y());
    }
    // Without a text here the default "humanoid" stays; an empty text replaces it, and the rig
    // then counts as a creature.
    if (e.contains("anatomy") && e["anatomy"].is_string()) p.anatomy = _text(e["anatomy"]);
    p.skeleton = _text(e.value("skeleton", Record()));
    p.gesture = _text(e.value("gesture", Record()));
    p.broad = e.value("broad", Record()).is_boolean() && e["broad"].get<bool>();
    if (e.contains("polygons") && e["polygons"].is_object()) {
        for (auto it = e["polygons"].begin(); it != e["polygons"].end(); ++it) {
            auto list = _contours(it.value());
            if (!list.empty()) p.polygons[QString::fromStdString(it.key())] = std::move(list);
        }
    }
    if (e.contains("weapon_grip")) p.weapon_grip = _point(e["weapon_grip"]);
    if (e.contains("weapon_angle") && _number(e["weapon_angle"]))
        p.weapon_angle = e["weapon_angle"].get<double>();
    // Other rigs are complete here; unit, rest and pivots keep their defaults even when the entry
    // lists them.
    if (!p.anime()) return p;

    // The anime humanoid is laid out from its rest drawing: every piece of it must be there.
    const Record unit = e.value("unit", Record());
    if (!_number(unit) || unit.get<double>() <= 0) return std::nullopt;
    p.unit = unit.get<double>();
    const Record rest = e.value("rest", Record());
    if (!rest.is_object() || !_number(rest.value("axis", Record())) ||
        !_number(rest.value("top", Record())))
        return std::nullopt;
    p.axis = rest["axis"].get<double>();
    p.top = rest["top"].get<double>();
    p.joints = _points(rest.value("joints", Record()));
    for (const char* j : ANIME_JOINTS)
        if (!p.joints.count(QString::fromLatin1(j))) return std::nullopt;
    const Record placed = rest.value("placed", Record());
    auto torso = placed.is_object() ? _point(placed.value("torso", Record())) : std::nullopt;
    if (!torso || !p.parts.count(QStringLiteral("torso"))) return std::nullopt;
    p.placed_torso = *torso;
    if (_number(rest.value("arm_angle", Record()))) p.arm_angle = rest["arm_angle"].get<double>();
    const Record face = rest.value("face", Record());
    // Centre and scale are taken together or not at all, so a half-valid face keeps both defaults.
    if (face.is_array() && face.size() >= 3 && _number(face[0]) && _number(face[1]) &&
        _number(face[2])) {
        p.face = QPointF(face[0].get<double>(), face[1].get<double>());
        p.face_scale = face[2].get<double>();
    }
    p.pivots = _points(e.value("pivots", Record()));
    p.ends = _points(e.value("ends", Record()));
    // Checks the parts that were kept, so one dropped for a bad rectangle needs no pivot. ends is
    // not checked, so code using it has to expect missing keys.
    for (const auto& [key, region] : p.parts)
        if (!p.pivots.count(key)) return std::nullopt;
    return p;
}

// The pointer leads into the shared map and is good until a later call finds a new generation;
// don't keep it across a content change.
const RigProfile* RigCatalog::find(const QString& id) {
    Catalog& c = _catalog();
    auto it = c.rigs.find(id);
    return it == c.rigs.end() ? nullptr : &it->second;
}

QImage RigCatalog::sheet(const QString& name) {
    Catalog& c = _catalog();
    auto it = c.sheets.constFind(name);
    if (it != c.sheets.constEnd()) return *it;
    QImage img;
    if (is_art_name(name))
        img = PictureCache::image(QStringLiteral("assets/chibi/%1.png").arg(name));
    // A null picture is stored as well, so a refused name or failed load isn't tried again until
    // the catalogue is cleared.
    c.sheets.insert(name, img);
    return img;
}

// A source 1024 wide with a sheet 512 wide gives 0.5. read accepts only sizes above 0, so its
// profiles can't cause a division by zero.
QPointF RigCatalog::factor(const RigProfile& p, const QImage& sheet) {
    if (!p.source_size || sheet.isNull()) return {1.0, 1.0};
    return {sheet.width() / p.source_size->width(), sheet.height() / p.source_size->height()};
}

}  // namespace ardanel
