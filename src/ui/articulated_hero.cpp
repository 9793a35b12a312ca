// Building a rig: the bodies, their bone tables and the part pictures placed on the bones.
#include "articulated_hero.h"

#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/packaged_files.h"
#include "engine/frame_clock.h"
#include "engine/picture_cache.h"

namespace ardanel {

// A bone's number is its index here, so this order must stay in step with the bone constants. The
// same keys look up parts, pivots and contours in a profile, so a renamed key would lose its
// picture.
const std::array<const char*, ArticulatedHero::BONE_COUNT> ArticulatedHero::BONE_KEYS = {
    "cape",  "hair",    "thigh_r", "shin_r",  "thigh_l", "shin_l", "torso",
    "skirt", "upper_l", "lower_l", "upper_r", "lower_r", "weapon", "head"};

namespace {

QString _key(int bone) {
    return QString::fromLatin1(ArticulatedHero::BONE_KEYS[size_t(bone)]);
}

// A part drawn as contours: its picture masked once by the union of its contours, shared by
// every figure of the rig until the packaged files change.
QImage _contour_picture(const QString& id, const QString& key, const QImage& part,
                        const RigProfile& p, QPointF factor) {
    static QHash<QString, QImage> cache;
    static uint64_t generation = ~uint64_t(0);
    if (generation != PackagedFiles::generation()) {
        cache.clear();
        generation = PackagedFiles::generation();
    }
    const QString name = id + QLatin1Char('/') + key;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) return *it;
    // at() throws for an absent key. replace_art gets here only after finding contours for the key
    // and a picture for the part.
    const QRectF region = p.parts.at(key);
    QImage out(part.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The part serves as a texture starting at the image's origin, so each pixel inside a
        // contour lands where it was in the part and the rest stays transparent.
        painter.setBrush(QBrush(part));
        const auto& contours = p.polygons.at(key);
        // The first contour of the list ends on top.
        for (auto c = contours.rbegin(); c != contours.rend(); ++c) {
            QPolygonF poly;
            for (const QPointF& pt : *c)
                poly << QPointF((pt.x() - region.x()) * factor.x(),
                                (pt.y() - region.y()) * factor.y());
            // Contour points are in profile coordinates: with the region starting at x 100 and a
            // factor of 2, a point at 110 lands on pixel 20.
            painter.drawPolygon(poly);
        }
    }
    cache.insert(name, out);
    return out;
}

}  // namespace

ArticulatedHero::ArticulatedHero(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An ordinary ticker: with the motion switch off the rig still gets its frames, to stand at
    // rest instead of freezing mid-pose.
    _ticker = new Ticker(this, [this](double dt) { _tick(dt); });
    // There is nothing to animate until setup has built the bones.
    _ticker->set_active(false);
}

ArticulatedHero::~ArticulatedHero() = default;

bool ArticulatedHero::has_rig(const QString& id) {
    return RigCatalog::find(id) != nullptr;
}

// An unknown rig, a part the profile lacks, a sheet that fails to load and an empty cut all give a
// null image, which callers take as "no picture".
QImage ArticulatedHero::part_texture(const QString& id, const QString& key) {
    const RigProfile* p = RigCatalog::find(id);
    if (!p) return {};
    auto it = p->parts.find(key);
    if (it == p->parts.end()) return {};
    const QImage sheet = RigCatalog::sheet(p->sheet);
    if (sheet.isNull()) return {};
    const QPointF f = RigCatalog::factor(*p, sheet);
    const QRectF r = it->second;
    // Regions are in profile coordinates and the factor brings them to the loaded sheet's pixels:
    // a width of 41 at factor 0.5 rounds to 21.
    const QRect cut(int(std::lround(r.x() * f.x())), int(std::lround(r.y() * f.y())),
                    int(std::lround(r.width() * f.x())), int(std::lround(r.height() * f.y())));
    if (cut.width() <= 0 || cut.height() <= 0) return {};
    // Clipped to the sheet; one shared cut per region, so the rig can tell its own parts.
    return PictureCache::region(sheet, cut);
}

void ArticulatedHero::setup(const QString& id, int side) {
    const RigProfile* found = RigCatalog::find(id);
    if (!found) return;  // every caller asks has_rig first
    // The profile is copied, and _profile points at the copy, so the rig does not depend on the
    // catalog's entry staying in place.
    _own = *found;
    _profile = &_own;
    hero_id = id;
    anatomy = _own.anatomy;
    gesture = !_own.gesture.isEmpty()           ? _own.gesture
              : id == QLatin1String("aurelion") ? QStringLiteral("blade")
                                                : QStringLiteral("staff");
    _side = side;
    // The minimum is set first, because Qt would hold the resize to an earlier, larger minimum.
    setMinimumSize(side, side);
    resize(side, side);

    // Replacing the root drops the former tree, so the node pointers kept in _b, _bones and _wave
    // must be cleared before the new bones are built.
    _root = std::make_unique<Node2D>();
    _b.fill(nullptr);
    _bones.clear();
    _bone_index.clear();
    _wave = nullptr;
    // Zero means no drawing size is known yet, so replace_art skips the resampling while the bones
    // are being built.
    _prepared_side = 0.0;
    _from_rotation.clear();
    if (_own.creature())
        _build_creature(_own.anatomy == QLatin1String("quadruped"));
    else if (_own.anime())
        _build_anime();
    else
        _build_classic();
    apply_pose();
    _ticker->set_active(isVisible());
}

Node2D* ArticulatedHero::_register(const QString& key, Node2D* node, QPointF rest) {
    node->position = rest;
    // The index is taken before the push, so it names the entry added on the next line: after 14
    // bones the next one gets 14.
    _bone_index[key] = _bones.size();
    _bones.push_back({key, node, rest});
    return node;
}

// rest is in the parent's coordinates, and box places the picture around the bone's own origin. An
// empty box makes a bone with no picture, which can still carry children. The bone is registered
// before its art is set because replace_art finds it by key.
Node2D* ArticulatedHero::_make_bone(int bone, Node2D* parent, QPointF rest, const QRectF& box) {
    const QString key = _key(bone);
    Node2D* node = _register(key, parent->add_child(), rest);
    _b[size_t(bone)] = node;
    _rest[size_t(bone)] = rest;
    const QImage art = part_texture(hero_id, key);
    if (!art.isNull() && !box.isEmpty()) replace_art(key, art, box);
    return node;
}

// Lengths are in rig units, 100 to the side, so at a side of 200 one unit is two pixels. Positions
// add up along the parents: with no rotation the weapon rests at (50 + 14, 65 - 20 + 11 + 10) =
// (64, 66).
void ArticulatedHero::_build_classic() {
    const RigProfile& p = _own;
    Node2D* root = _root.get();
    _make_bone(CAPE, root, {50, 45}, {-31, -2, 62, 46});
    _make_bone(
        HAIR, root, {50, 39},
        hero_id == QLatin1String("nyx") ? QRectF(-29, -35, 58, 67) : QRectF(-23, -35, 46, 35));
    Node2D* thigh_r = _make_bone(THIGH_R, root, {56, 65}, {-6, -3, 12, 17});
    _make_bone(SHIN_R, thigh_r, {0, 12}, {-7, -3, 14, 19});
    Node2D* thigh_l = _make_bone(THIGH_L, root, {44, 65}, {-6, -3, 12, 17});
    _make_bone(SHIN_L, thigh_l, {0, 12}, {-7, -3, 14, 19});
    const QRectF torso_box = p.broad         ? QRectF(-23, -27, 46, 37)
                             : p.source_size ? QRectF(-19, -25, 38, 37)
                                             : QRectF(-18, -25, 36, 30);
    Node2D* torso = _make_bone(TORSO, root, {50, 65}, torso_box);
    _make_bone(SKIRT, torso, {0, -1}, {-19, -4, 38, 23});
    Node2D* upper_l = _make_bone(UPPER_L, torso, {-14, -20}, {-7, -3, 14, 16});
    _make_bone(LOWER_L, upper_l, {0, 11}, {-5, -3, 10, 17});
    Node2D* upper_r = _make_bone(UPPER_R, torso, {14, -20}, {-7, -3, 14, 16});
    Node2D* lower_r = _make_bone(LOWER_R, upper_r, {0, 11}, {-5, -3, 10, 17});

    static const QStringList small = {"fist", "book", "lyre", "mask", "puppet", "lantern", "fan"};
    _weapon_box = gesture == QLatin1String("blade") ? QRectF(-8, -43, 16, 51)
                  : small.contains(gesture)         ? QRectF(-12, -18, 24, 28)
                  : gesture == QLatin1String("bow") ? QRectF(-11, -30, 22, 39)
                                                    : QRectF(-9, -48, 18, 57);
    if (p.weapon_grip) {
        // The grip point sits on the bone and the longer side measures 43 units; without a usable
        // weapon picture the gesture's box stays.
        const QImage weapon = part_texture(hero_id, QStringLiteral("weapon"));
        if (!weapon.isNull() && weapon.width() > 0 && weapon.height() > 0) {
            // A picture of 200 x 400 gives k = 0.1075 and a box of 21.5 x 43. With the grip at
            // (0.5, 0.8) the box starts at (-10.75, -34.4), which puts the grip on the bone's
            // origin.
            const double k = 43.0 / std::max(weapon.width(), weapon.height());
            const double ew = weapon.width() * k, eh = weapon.height() * k;
            _weapon_box = QRectF(-p.weapon_grip->x() * ew, -p.weapon_grip->y() * eh, ew, eh);
        }
    }
    _make_bone(WEAPON, lower_r, {0, 10}, _weapon_box);
    _make_bone(HEAD, torso, {0, -23}, {-25, -38, 50, 42});
    // The cape's rest seen from the torso: (50, 45) - (50, 65). The cape hangs on the root here,
    // so the two must be changed together.
    _cape_at = QPointF(0, -20);
}

// Turns a point of the profile into rig units, with the figure's axis at x 50 and its top at y 6.
// For unit 4, axis 200 and top 40, the point (240, 276) becomes (60, 65).
QPointF ArticulatedHero::_rest_map(QPointF pt) const {
    return {50.0 + (pt.x() - _own.axis) / _own.unit, 6.0 + (pt.y() - _own.top) / _own.unit};
}

// The box is shifted so that the part's pivot falls on the bone's origin: a 40 x 80 part with
// pivot (20, 8) and unit 4 gives (-5, -2, 10, 20). Without a pivot the part's corner is used;
// without the part the box is empty and nothing is drawn.
QRectF ArticulatedHero::_anime_box(const QString& key) const {
    auto it = _own.parts.find(key);
    if (it == _own.parts.end()) return {};
    const QPointF pivot = _own.pivots.count(key) ? _own.pivots.at(key) : QPointF();
    const double u = _own.unit;
    return {-pivot.x() / u, -pivot.y() / u, it->second.width() / u, it->second.height() / u};
}

QPointF ArticulatedHero::_anime_end(const QString& key, QPointF fallback) const {
    auto e = _own.ends.find(key);
    if (e == _own.ends.end()) return fallback;
    const QPointF pivot = _own.pivots.count(key) ? _own.pivots.at(key) : QPointF();
    // This is where the next bone hangs, measured from this part's pivot: end (20, 72), pivot (20,
    // 8) and unit 4 give (0, 16).
    return (e->second - pivot) / _own.unit;
}

void ArticulatedHero::_build_anime() {
    const RigProfile& p = _own;
    // The joints named through R and the torso part are required, as at() throws without them.
    // Other parts may be absent: has() or an empty box covers those.
    auto R = [&](const char* joint) { return _rest_map(p.joints.at(QString::fromLatin1(joint))); };
    auto has = [&](const char* part) { return p.parts.count(QString::fromLatin1(part)) > 0; };
    const QPointF hip = (R("hip_l") + R("hip_r")) / 2.0;
    // The torso bone rests on the middle of the hips, so its children, the neck and shoulders, are
    // measured from there. The cape and hair hang on the root and need the hip added back.
    const QPointF neck = R("neck") - hip;
    Node2D* root = _root.get();

    _make_bone(CAPE, root, hip + neck + QPointF(0, 2),
               has("cape") ? _anime_box("cape") : QRectF(-10, -2, 20, 30));
    _make_bone(HAIR, root, hip + neck, {});
    Node2D* thigh_r = _make_bone(THIGH_R, root, R("hip_r"), _anime_box("thigh_r"));
    _make_bone(SHIN_R, thigh_r, R("knee_r") - R("hip_r"), _anime_box("shin_r"));
    Node2D* thigh_l = _make_bone(THIGH_L, root, R("hip_l"), _anime_box("thigh_l"));
    _make_bone(SHIN_L, thigh_l, R("knee_l") - R("hip_l"), _anime_box("shin_l"));
    const QRectF torso_region = p.parts.at(QStringLiteral("torso"));
    // The torso has a placement of its own in the profile, so its box comes from that point less
    // the hip and not from a pivot.
    Node2D* torso = _make_bone(
        TORSO, root, hip, QRectF(_rest_map(p.placed_torso) - hip, torso_region.size() / p.unit));
    _make_bone(SKIRT, torso, {0, -1}, {});
    Node2D* upper_l = _make_bone(UPPER_L, torso, R("shoulder_l") - hip, _anime_box("upper_l"));
    Node2D* lower_l = _make_bone(LOWER_L, upper_l, _anime_end(QStringLiteral("upper_l"), {0, 16}),
                                 _anime_box("lower_l"));
    Node2D* upper_r = _make_bone(UPPER_R, torso, R("shoulder_r") - hip, _anime_box("upper_r"));
    Node2D* lower_r = _make_bone(LOWER_R, upper_r, _anime_end(QStringLiteral("upper_r"), {0, 16}),
                                 _anime_box("lower_r"));
    _weapon_box = has("weapon") ? _anime_box("weapon") : QRectF(-6, -26, 12, 34);
    _make_bone(WEAPON, lower_r, _anime_end(QStringLiteral("lower_r"), {0, 15}), _weapon_box);
    Node2D* head = _make_bone(HEAD, torso, neck, _anime_box("head"));

    // The head goes beneath the torso's picture and the arms; each forearm beneath its upper arm.
    if (has("head")) {
        torso->move_child(head, 0);
        // This counts children from the front of the list, so the head is moved to place 0 first.
        // replace_art sets the count back to 0, so this has to follow the torso's art.
        torso->children_beneath = 1;
    }
    upper_l->move_child(lower_l, 0);
    upper_l->children_beneath = 1;
    upper_r->move_child(lower_r, 0);
    upper_r->children_beneath = 1;
    if (has("wave_l")) {
        // The wave picture is kept out of the bone tables: bone() does not find it, and
        // _prepare_pictures has to handle it separately. It starts hidden, turned by half a
        // circle.
        _wave = lower_l->add_child();
        _wave->angle = M_PI;
        _wave->visible = false;
        const QImage art = part_texture(hero_id, QStringLiteral("wave_l"));
        if (!art.isNull()) _wave->set_picture(art, _anime_box("wave_l"));
    }
    if (has("preview_head")) {
        const QRectF r = p.parts.at(QStringLiteral("preview_head"));
        const QImage art = part_texture(hero_id, QStringLiteral("preview_head"));
        // The usual head goes even when the preview picture is missing. The new box comes from the
        // region's own place less the neck, with no pivot.
        head->clear_picture();
        if (!art.isNull())
            head->set_picture(art, QRectF(_rest_map(r.topLeft()) - R("neck"), r.size() / p.unit));
    }
    _cape_at = neck + QPointF(0, 2);
}

// One table holds two layouts: qpos and qbox for a quadruped, wpos and wbox for other creatures.
// Creatures get no hair or skirt bone, so those two entries of _b stay null.
void ArticulatedHero::_build_creature(bool quadruped) {
    struct Row {
        int bone, parent;
        QPointF qpos;
        QRectF qbox;
        QPointF wpos;
        QRectF wbox;
    };
    static const Row rows[] = {
        {TORSO, -1, {50, 65}, {-27, -25, 54, 32}, {50, 65}, {-16, -28, 32, 33}},
        {CAPE, TORSO, {-22, -12}, {-22, -20, 28, 34}, {-22, -12}, {-12, -3, 24, 30}},
        {UPPER_R, TORSO, {13, 0}, {-6, -3, 12, 17}, {-12, -19}, {-24, -8, 27, 17}},
        {LOWER_R, UPPER_R, {0, 12}, {-7, -3, 14, 19}, {-20, 0}, {-23, -8, 26, 24}},
        {THIGH_R, TORSO, {-18, 0}, {-6, -3, 12, 17}, {-7, 0}, {-6, -3, 12, 17}},
        {SHIN_R, THIGH_R, {0, 12}, {-7, -3, 14, 19}, {0, 12}, {-7, -3, 14, 19}},
        {UPPER_L, TORSO, {17, 0}, {-6, -3, 12, 17}, {12, -19}, {-3, -8, 27, 17}},
        {LOWER_L, UPPER_L, {0, 12}, {-7, -3, 14, 19}, {20, 0}, {-3, -8, 26, 24}},
        {THIGH_L, TORSO, {-14, 0}, {-6, -3, 12, 17}, {7, 0}, {-6, -3, 12, 17}},
        {SHIN_L, THIGH_L, {0, 12}, {-7, -3, 14, 19}, {0, 12}, {-7, -3, 14, 19}},
        {HEAD, TORSO, {23, -13}, {-13, -21, 32, 30}, {4, -26}, {-22, -30, 44, 36}},
        {WEAPON, HEAD, {8, 5}, {-12, -3, 24, 10}, {8, 5}, {-12, -3, 24, 10}},
    };
    for (const Row& r : rows) {
        // A parent is read from _b, so its row must come before the rows of its children.
        Node2D* parent = r.parent < 0 ? _root.get() : _b[size_t(r.parent)];
        _make_bone(r.bone, parent, quadruped ? r.qpos : r.wpos, quadruped ? r.qbox : r.wbox);
    }
    _b[WEAPON]->visible = false;  // a creature's weapon bone stays hidden
    _weapon_box = QRectF(-12, -3, 24, 10);
    _cape_at = QPointF(-22, -12);
}

void ArticulatedHero::replace_art(const QString& key, const QImage& art, const QRectF& bounds,
                                  const Tint& tint) {
    Node2D* node = bone(key);
    if (!node) return;
    // The old picture goes first, so a null image leaves the bone bare, while an unknown key
    // changes nothing.
    node->clear_picture();
    node->children_beneath = 0;  // new art goes beneath every child of the bone
    if (art.isNull()) return;
    if (_profile && _profile->polygons.count(key)) {
        // Contours only while the bone wears the rig's own part.
        const QImage own = part_texture(hero_id, key);
        // The cache key settles the usual case at once; pixels are compared only when the sizes
        // agree. Other art on a bone with contours is drawn whole, since the contours fit just the
        // rig's own part.
        if (!own.isNull() &&
            (own.cacheKey() == art.cacheKey() || (own.size() == art.size() && own == art))) {
            const QImage sheet = RigCatalog::sheet(_profile->sheet);
            const QImage masked = _contour_picture(hero_id, key, own, *_profile,
                                                   RigCatalog::factor(*_profile, sheet));
            // The tint is applied to the masked picture and not before, so the cached mask can be
            // shared by figures with different tints.
            node->set_picture(PictureCache::tinted(masked, tint), bounds);
            if (_prepared_side > 0) node->prepare(_prepared_side / 100.0);
            return;
        }
    }
    node->set_picture(PictureCache::tinted(art, tint), bounds);
    // Art changed after _prepare_pictures must be resampled as well; a side of 300 means 3 pixels
    // to a unit.
    if (_prepared_side > 0) node->prepare(_prepared_side / 100.0);
}

void ArticulatedHero::_prepare_pictures(double side) {
    // Each picture resampled once at the size it is drawn: smooth when shrunk, quick to draw.
    _prepared_side = side;
    for (BoneRef& b : _bones) b.node->prepare(side / 100.0);
    if (_wave) _wave->prepare(side / 100.0);
}

// The face point is measured from the neck, where the head bone rests, so it is in that bone's
// coordinates. A scale of 0 tells the caller that there is no anime rig.
std::pair<QPointF, double> ArticulatedHero::anime_face() const {
    if (!_profile || !_own.anime()) return {QPointF(), 0.0};
    const QPointF neck = _own.joints.at(QStringLiteral("neck"));
    return {(_own.face - neck) / _own.unit, _own.face_scale / _own.unit};
}

Node2D* ArticulatedHero::bone(const QString& key) const {
    auto it = _bone_index.find(key);
    return it == _bone_index.end() ? nullptr : _bones[it->second].node;
}

QPointF ArticulatedHero::rest_position(const QString& key) const {
    auto it = _bone_index.find(key);
    // An unknown key gives (0, 0), the same as a bone that rests at its parent's origin, so use
    // bone() to tell whether it exists.
    return it == _bone_index.end() ? QPointF() : _bones[it->second].rest;
}

Node2D* ArticulatedHero::add_bone(const QString& key, const QString& parent_key) {
    Node2D* parent = bone(parent_key);
    // A key already in use is refused, since registering it again would point the index at the new
    // node and hide the old one.
    if (!parent || _bone_index.count(key)) return nullptr;
    _from_rotation.clear();  // the recorded angles no longer match the bones
    return _register(key, parent->add_child(), QPointF());
}

void ArticulatedHero::set_updating(bool on) {
    _updating = on;
    // Frames need all three: the switch, a built rig and a visible widget. Switched on while
    // hidden, the rig just remembers it, and showEvent starts the ticker.
    _ticker->set_active(on && built() && isVisible());
}

void ArticulatedHero::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _ticker->set_active(_updating && built());
}

void ArticulatedHero::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _ticker->set_active(false);
}

void ArticulatedHero::paint_figure(QPainter& painter) const {
    // Before setup there is no tree, and the widget paints nothing.
    if (!_root) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter's transform at this moment is handed down as the base, so a caller can place or
    // scale the figure before calling.
    _root->paint(painter, painter.transform());
    painter.restore();
}

void ArticulatedHero::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_figure(painter);
}

}  // namespace ardanel
