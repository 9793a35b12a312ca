/*
 * Shows an avatar with its shadow, either as a rig dressed from a cosmetic record or as an
 * illustration laid over the same square. AvatarSprite owns the time: each tick it counts down the
 * wave, hands time, walking and waving to the ChibiAvatar body, which passes them to its rig, and
 * poses the painted motion of an illustration. setup has to come first, as it makes the holder
 * widget without which ticks, painting and set_illustration do nothing. The body builds its rig
 * when first shown, from anime parts if the outfit has them and otherwise from classic art.
 */
#include "avatar_sprite.h"

#include <QHash>
#include <QPainter>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/packaged_files.h"
#include "core/rng.h"
#include "engine/frame_clock.h"
#include "engine/picture_cache.h"
#include "rules/cosmetic_config.h"
#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"
#include "ui/illustrated_art.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

// Borrowed, not owned: it must live as long as it is set. Passing null to use_rng goes back to the
// local generator.
Rng* _rng_override = nullptr;

// Drawn once per figure and added to the time of its painted motion, so that several figures on
// screen do not move in step.
double _random_phase() {
    static SeededRng figures(random_seed());  // cosmetic draws only
    Rng& r = _rng_override ? *_rng_override : figures;
    return 2.0 * r.randf();
}

// A look that is no object, a missing key and a value that is no string all give an empty string,
// which the dressing code treats as nothing worn.
QString _slot(const Record& av, const char* key) {
    const Record v = av.is_object() ? av.value(key, Record()) : Record();
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

// The anime avatar parts description, read once per generation of packaged files.
struct AnimePart {
    // Pixels of the parts sheet.
    QRect region;
    // For hair and hats this is in face-layer pixels and goes through face_box; for capes it is
    // used unscaled on the cape bone.
    QRectF rect;
    // Only the value "back" matters, and only for hats: it puts the piece behind the face.
    QString layer;
};
struct AnimeData {
    // While false, _build falls back to the classic outfit even if an anime rig exists.
    bool usable = false;  // an object with "hair"
    QHash<QString, QSizeF> faces;
    QHash<QString, AnimePart> hair, head, cape;
    QImage parts;
};

// Takes the first four entries and ignores further ones. One that is no finite number rejects the
// whole rectangle, which keeps NaN out of the later conversion to whole pixels.
std::optional<QRectF> _four(const Record& v) {
    if (!v.is_array() || v.size() < 4) return std::nullopt;
    double n[4];
    for (int i = 0; i < 4; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return std::nullopt;
        n[i] = v[i].get<double>();
    }
    return QRectF(n[0], n[1], n[2], n[3]);
}

QHash<QString, AnimePart> _parts(const Record& table) {
    QHash<QString, AnimePart> out;
    if (!table.is_object()) return out;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const Record& e = it.value();
        // A malformed entry is dropped by itself; the rest of the table still loads.
        if (!e.is_object()) continue;
        const auto region = _four(e.value("region", Record()));
        const auto rect = _four(e.value("rect", Record()));
        if (!region || !rect) continue;
        const Record layer = e.value("layer", Record());
        // The region is rounded outwards so that no edge pixel is lost: a left edge of 10.4 and a
        // width of 9.8 become 10 and 11.
        out.insert(
            QString::fromStdString(it.key()),
            {region->toAlignedRect(), *rect,
             layer.is_string() ? QString::fromStdString(layer.get<std::string>()) : QString()});
    }
    return out;
}

// Returns a static that is refilled when the packaged files change generation, so iterators into
// its tables must not be kept from one call to the next.
const AnimeData& _anime_data() {
    static AnimeData d;
    static uint64_t generation = ~uint64_t(0);
    if (generation == PackagedFiles::generation()) return d;
    // Noted before reading, so a missing or unusable file is not read again on every call but only
    // with the next generation.
    generation = PackagedFiles::generation();
    // Starting from an empty record keeps parts of the previous generation from surviving.
    d = AnimeData();
    const Record file = PackagedFiles::read_record("assets/chibi/anime_avatar.json");
    if (!file.is_object() || !file.contains("hair")) return d;
    d.usable = true;
    // Only the size of each face is kept: an entry of [5, 5, 80, 90] is stored as 80 by 90, and
    // the face is placed at the layer's origin.
    const Record faces = file.value("faces", Record());
    if (faces.is_object())
        for (auto it = faces.begin(); it != faces.end(); ++it)
            if (const auto r = _four(it.value()))
                d.faces.insert(QString::fromStdString(it.key()), r->size());
    d.hair = _parts(file["hair"]);
    d.head = _parts(file.value("head", Record()));
    d.cape = _parts(file.value("cape", Record()));
    d.parts = PictureCache::image(QStringLiteral("assets/chibi/avatar_anime_parts.png"));
    return d;
}

// Clips the region to the sheet. A region outside it, or a sheet that failed to load, gives a null
// image, which leaves the bone bare.
QImage _cut(const AnimeData& d, const AnimePart& part) {
    const QRect r = part.region.intersected(d.parts.rect());
    return r.isEmpty() ? QImage() : PictureCache::region(d.parts, r);
}

// The picture of an illustration, mirrored and moved by the painted motion when it has one.
class Illustration : public QWidget {
  public:
    explicit Illustration(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QImage picture;
    // Borrowed from the sprite's _motion, so this widget has to be deleted before that is reset.
    const PaintedMaterial* motion = nullptr;
    bool mirrored = false;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (picture.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Flipping the painter instead of the picture mirrors both ways of drawing below: in a
        // width of 100, x = 10 is drawn at 90.
        if (mirrored) {
            p.translate(width(), 0);
            p.scale(-1, 1);
        }
        const QRectF target = UIKit::art_rect(picture.size(), size());
        if (motion)
            PaintedMotion::paint(p, target, *motion);
        else
            p.drawImage(target, picture);
    }
};

}  // namespace

// --- Body --------------------------------------------------------------------------------

QRectF ChibiAvatar::head_box() {
    // Boxes are in rig units around the bone's origin, here from 38 above to 11 below. Fringe and
    // hat bones rest at the head's origin, so their boxes share this frame.
    return {-22, -38, 44, 49};
}

QRectF ChibiAvatar::hair_box(const QString& cut) {
    // Longer cuts keep the top edge and grow downwards: "long" ends at y = 28, "tresse" at 35. Art
    // is stretched over its box, so a changed box also changes the proportions of the hair.
    static const QHash<QString, QRectF> boxes = {
        {QStringLiteral("court"), {-28, -42, 56, 53}},
        {QStringLiteral("long"), {-28, -42, 56, 70}},
        {QStringLiteral("piques"), {-31, -44, 62, 59}},
        {QStringLiteral("queue"), {-28, -42, 56, 57}},
        {QStringLiteral("tresse"), {-28, -42, 56, 77}},
        {QStringLiteral("rase"), {-26, -42, 52, 23}},
    };
    return boxes.value(cut, QRectF(-28, -42, 56, 53));  // another cut: the short one's box
}

QRectF ChibiAvatar::hat_box(const QString& head) {
    static const QHash<QString, QRectF> boxes = {
        {QStringLiteral("capuche"), {-27, -43, 54, 55}},
        {QStringLiteral("chapeau"), {-34, -54, 68, 34}},
        {QStringLiteral("heaume"), {-27, -45, 54, 54}},
        {QStringLiteral("aureole"), {-25, -52, 50, 18}},
        {QStringLiteral("cornes"), {-28, -54, 56, 32}},
        {QStringLiteral("masque"), {-21, -18, 42, 20}},
        {QStringLiteral("couronne_soleil"), {-23, -52, 46, 27}},
        {QStringLiteral("couronne_neant"), {-23, -52, 46, 27}},
        {QStringLiteral("chapeau_nuit"), {-34, -54, 68, 34}},
    };
    // A head piece not listed gets the same box as "heaume".
    return boxes.value(head, QRectF(-27, -45, 54, 54));
}

QRectF ChibiAvatar::cape_box(const QString& cape) {
    // Every cape whose name starts with "ailes" gets the wider box, so a new one of that kind
    // needs no entry here.
    return cape.startsWith(QLatin1String("ailes")) ? QRectF(-45, -15, 90, 62)
                                                   : QRectF(-35, -5, 70, 54);
}

QRectF ChibiAvatar::weapon_box(const QString& weapon) {
    if (weapon == QLatin1String("faux")) return {-18, -40, 36, 66};
    if (weapon == QLatin1String("orbe")) return {-10, -12, 25, 27};
    if (weapon == QLatin1String("lanterne") || weapon == QLatin1String("lanterne_citrouille"))
        return {-10, -14, 26, 36};
    // The origin lies inside the box, with 30 units above and 26 below, because the weapon turns
    // about that point.
    return {-10, -30, 24, 56};
}

// Groups the weapons like weapon_box but in smaller boxes, 35 units high instead of 56 for the
// common case. A weapon with a shape of its own needs an entry in both.
QRectF ChibiAvatar::anime_weapon_box(const QString& weapon) {
    if (weapon == QLatin1String("faux")) return {-11, -25, 22, 41};
    if (weapon == QLatin1String("orbe")) return {-6, -8, 16, 17};
    if (weapon == QLatin1String("lanterne") || weapon == QLatin1String("lanterne_citrouille"))
        return {-6, -6, 16, 22};
    return {-6, -19, 15, 35};
}

Tint ChibiAvatar::hair_tint(const QString& code) {
    // Expects six hex digits without a leading sign: "a0522d" passes, while "fff" and "#a0522"
    // give the empty tint that replace_art also uses by default.
    if (code.size() != 6) return {};
    for (QChar c : code)
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 127)
            return {};
    return Tint::of(hex_color(code));
}

ChibiAvatar::ChibiAvatar(const Record& look, QWidget* parent) : QWidget(parent), avatar(look) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChibiAvatar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Waiting for the first show lets the rig be built at the width the widget has by then. Later
    // shows keep the same rig.
    if (!_built) _build();
}

void ChibiAvatar::_build() {
    // Set before the early returns, so a look that yields no rig is not tried again; a new look
    // takes a new ChibiAvatar.
    _built = true;
    if (!avatar.is_object() || avatar.empty()) return;  // an empty look draws nothing
    const QString outfit = _slot(avatar, "outfit");
    const QString anime_id = QStringLiteral("avatar_anime_") + outfit;
    _anime = ArticulatedHero::has_rig(anime_id) && _anime_data().usable;
    const QString id = _anime ? anime_id : QStringLiteral("avatar_outfit_") + outfit;
    // Without any rig for the outfit the body stays empty, and drive has nothing to move.
    if (!ArticulatedHero::has_rig(id)) return;
    _rig = new ArticulatedHero(this);
    // The dressing below addresses bones by name, so the rig has to be built first.
    _rig->setup(id, width());
    // This gesture makes the victory code a wave of the left arm.
    _rig->gesture = QStringLiteral("avatar");
    _rig->set_updating(false);  // the body drives it
    _rig->facing_left = _facing_left;
    if (_anime)
        _dress_anime();
    else
        _dress_classic();
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    _rig->show();
    // Gives the first paint a proper pose without waiting for a tick.
    _rig->apply_pose();
}

void ChibiAvatar::_dress_classic() {
    // Joins part and piece into the art's name: "hat" and "capuche" give "avatar_hat_capuche".
    auto art = [](const QString& part, const QString& piece) {
        return IllustratedArt::texture(QStringLiteral("avatar_%1_%2").arg(part, piece));
    };
    const QString hair = _slot(avatar, "hair"), head = _slot(avatar, "head");
    const QString cape = _slot(avatar, "cape"), weapon = _slot(avatar, "weapon");
    _rig->replace_art(QStringLiteral("head"), art("head", _slot(avatar, "skin")), head_box());
    // Fringe and hat over the head, the hat over the fringe.
    if (_rig->add_bone(QStringLiteral("fringe"), QStringLiteral("head")))
        _rig->replace_art(QStringLiteral("fringe"), art("fringe", hair), hair_box(hair),
                          hair_tint(_slot(avatar, "hair_color")));
    if (!head.isEmpty() && _rig->add_bone(QStringLiteral("hat"), QStringLiteral("head")))
        _rig->replace_art(QStringLiteral("hat"), art("hat", head), hat_box(head));
    // Without a cape or a weapon of the look, the outfit's own (if any) stays.
    if (!cape.isEmpty())
        _rig->replace_art(QStringLiteral("cape"), art("cape", cape), cape_box(cape));
    if (!weapon.isEmpty())
        _rig->replace_art(QStringLiteral("weapon"), art("weapon", weapon), weapon_box(weapon));
}

// Splits the head into a back layer on the hair bone and a front layer on the head bone. Unlike
// the classic body, it clears the outfit's own cape and weapon when the look has none.
bool ChibiAvatar::_dress_anime() {
    const AnimeData& d = _anime_data();
    const auto [origin, k] = _rig->anime_face();
    // The init captures are needed because a C++17 lambda cannot capture structured bindings by
    // name. With origin (-20, -30) and k = 0.5, a rect at (10, 20) of 40 by 60 becomes (-15, -20)
    // of 20 by 30.
    auto face_box = [origin = origin, k = k](const QRectF& r) {
        return QRectF(origin + r.topLeft() * k, r.size() * k);
    };
    const QString skin = _slot(avatar, "skin"), hair = _slot(avatar, "hair");
    const QString head = _slot(avatar, "head"), cape = _slot(avatar, "cape");
    const QString weapon = _slot(avatar, "weapon");
    // The head bone goes bare because the face is drawn on the back layer; it only carries the
    // front layer from here on.
    _rig->replace_art(QStringLiteral("head"), QImage(), {});

    const auto hat = d.head.constFind(head);
    // A hat without an entry in the description counts as no hat.
    const bool has_hat = !head.isEmpty() && hat != d.head.constEnd();
    const bool hat_behind = has_hat && hat->layer == QLatin1String("back");
    // Back layer, on the hair bone: a hood behind the face, then the face.
    if (_rig->add_bone(QStringLiteral("avatar_back"), QStringLiteral("hair"))) {
        // Added before the face bone so that the hood ends up behind it.
        if (hat_behind &&
            _rig->add_bone(QStringLiteral("avatar_hat_back"), QStringLiteral("avatar_back")))
            _rig->replace_art(QStringLiteral("avatar_hat_back"), _cut(d, *hat),
                              face_box(hat->rect));
        // A skin without a size of its own borrows that of "warm"; its picture is still looked up
        // under its own name.
        const QSizeF face = d.faces.value(skin, d.faces.value(QStringLiteral("warm")));
        if (_rig->add_bone(QStringLiteral("avatar_face"), QStringLiteral("avatar_back")))
            _rig->replace_art(QStringLiteral("avatar_face"),
                              IllustratedArt::texture(QStringLiteral("avatar_anime_head_") + skin),
                              face_box(QRectF(QPointF(), face)));
    }
    // Front layer, on the head bone: the hair (none under a helm), then a hat worn in front.
    if (_rig->add_bone(QStringLiteral("avatar_front"), QStringLiteral("head"))) {
        // A cut missing from the description leaves the head without hair.
        const auto cut = d.hair.constFind(hair);
        if (cut != d.hair.constEnd() && head != QLatin1String("heaume") &&
            _rig->add_bone(QStringLiteral("avatar_hair"), QStringLiteral("avatar_front")))
            _rig->replace_art(QStringLiteral("avatar_hair"), _cut(d, *cut), face_box(cut->rect),
                              hair_tint(_slot(avatar, "hair_color")));
        if (has_hat && !hat_behind &&
            _rig->add_bone(QStringLiteral("avatar_hat"), QStringLiteral("avatar_front")))
            _rig->replace_art(QStringLiteral("avatar_hat"), _cut(d, *hat), face_box(hat->rect));
    }
    // An unknown cape is treated like none. A known one is shifted up by 2 units.
    const auto c = d.cape.constFind(cape);
    if (!cape.isEmpty() && c != d.cape.constEnd())
        _rig->replace_art(QStringLiteral("cape"), _cut(d, *c), c->rect.translated(0, -2));
    else
        _rig->replace_art(QStringLiteral("cape"), QImage(), {});
    _rig->replace_art(QStringLiteral("weapon"),
                      weapon.isEmpty()
                          ? QImage()
                          : IllustratedArt::texture(QStringLiteral("avatar_weapon_") + weapon),
                      anime_weapon_box(weapon));
    return true;
}

// The side is remembered even before the rig exists, and _build copies it then.
void ChibiAvatar::set_facing_left(bool left) {
    _facing_left = left;
    if (_rig) {
        _rig->facing_left = left;
        _rig->apply_pose();
        _rig->update();
    }
}

void ChibiAvatar::drive(double dt) {
    if (!_rig) return;
    // The rig is in no layout, so it has to be resized by hand to follow the body.
    if (_rig->size() != size()) _rig->resize(size());
    // Must come before the rig's drive: on a change of code it stores the angles on screen, which
    // drive then overwrites. Both the start and the end of a wave are blended this way.
    _rig->set_pose(waving ? POSE_VICTORY : POSE_IDLE, walking);
    _rig->drive(phase, dt);
}

// --- Figure ------------------------------------------------------------------------------

AvatarSprite::AvatarSprite(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _phase = _random_phase();
    _ticker = new Ticker(this, [this](double dt) { _tick(dt); });
    // The ticker waits until there is a body and the figure is visible; setup and showEvent turn
    // it on.
    _ticker->set_active(false);
}

AvatarSprite::~AvatarSprite() = default;

void AvatarSprite::use_rng(Rng* rng) {
    _rng_override = rng;
}

QRectF AvatarSprite::shadow_rect() const {
    const double s = side();
    const QPointF c = feet();
    // The same proportions as the ellipse in shadow_picture: a side of 100 gives 44 by 13.2,
    // centred on the feet.
    return {c.x() - 0.22 * s, c.y() - 0.066 * s, 0.44 * s, 0.132 * s};
}

QImage AvatarSprite::shadow_picture(int side) {
    // One picture per side length, kept until the program ends. The table has no lock, so it
    // belongs to the GUI thread.
    static QHash<int, QImage> made;
    auto it = made.constFind(side);
    if (it != made.constEnd()) return *it;
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is shared with the cache.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.35));
        const QPointF c(side / 2.0, FOOT_LINE * side);
        p.drawEllipse(c, 0.22 * side, 0.066 * side);
    }
    made.insert(side, img);
    return img;
}

void AvatarSprite::setup(const Record& av, int scale_px) {
    avatar = CosmeticConfig::clean(av);
    // Has to run before the holder is deleted: the illustration is its child and would go with it,
    // leaving a dangling pointer to delete a second time.
    _drop_illustration();
    // A scale of zero or less counts as 1.
    px_scale = std::max(1, scale_px);
    const int s = side();
    setMinimumSize(s, s);
    resize(s, s);
    // Takes the old body with it, since that is a child of the holder; _chibi is set anew below.
    delete _holder;
    _holder = new QWidget(this);
    _holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    _holder->setGeometry(0, 0, s, s);
    _chibi = new ChibiAvatar(avatar, _holder);
    _chibi->setGeometry(0, 0, s, s);
    _chibi->set_facing_left(_facing_left);
    _holder->show();  // the body builds once it is on screen (at once when the figure is)
    _ticker->set_active(isVisible());
    update();
}

void AvatarSprite::_drop_illustration() {
    // The widget goes first because it holds a plain pointer into _motion.
    delete _illustration;
    _illustration = nullptr;
    _motion.reset();
}

void AvatarSprite::set_illustration(const QString& id) {
    if (!_holder) return;
    _drop_illustration();
    // The body is only hidden and still driven by _tick; a new setup replaces the illustration
    // with a body again.
    if (_chibi) _chibi->hide();
    auto* shown = new Illustration(_holder);
    shown->setGeometry(_holder->rect());
    shown->mirrored = _facing_left;
    // A sheet region moves by the painted motion, padded by the painted figures' rule; any
    // other picture stands still.
    if (const auto cut = IllustratedArt::sheet_region(id)) {
        shown->picture = ChibiArt::pad(cut->sheet, cut->region);
    } else {
        shown->picture = IllustratedArt::texture(id);
        // A picture without a painted layout keeps _motion empty and is drawn as it is.
        if (!ChibiArt::layout_of(shown->picture)) {
            _illustration = shown;
            shown->show();
            return;
        }
    }
    _motion = PaintedMotion::attach(shown->picture);
    // The sprite keeps ownership; the widget only reads the motion while painting.
    shown->motion = _motion.get();
    _illustration = shown;
    shown->show();
}

void AvatarSprite::set_facing_left(bool left) {
    _facing_left = left;
    if (_chibi) _chibi->set_facing_left(left);
    // The cast holds because set_illustration stores nothing but an Illustration here.
    if (auto* shown = static_cast<Illustration*>(_illustration)) {
        shown->mirrored = left;
        shown->update();
    }
}

void AvatarSprite::wave(double duration) {
    // Waves do not add up: with 2 s left, a call for 1.5 changes nothing and one for 3 makes it 3.
    _wave_left = std::max(_wave_left, duration);
}

void AvatarSprite::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown before setup, the figure has nothing to move, and the ticker stays off.
    _ticker->set_active(_holder != nullptr);
}

void AvatarSprite::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _ticker->set_active(false);
}

void AvatarSprite::_tick(double dt) {
    if (!_holder || !isVisible()) return;
    const bool motion = Visuals::instance().motion();
    _waving = false;
    // With motion off the time and the rest of a wave are held, and the wave goes on once motion
    // returns.
    if (motion) {
        _t += dt;
        if (_wave_left > 0.0) {
            // The tick that uses up the remainder still waves: with 0.01 s left and a dt of 0.016
            // the count drops to 0 and the pose ends on the next tick.
            _wave_left = std::max(0.0, _wave_left - dt);
            _waving = true;
        }
    }
    if (_chibi) {
        _chibi->walking = walking && motion;
        _chibi->waving = _waving;
        _chibi->phase = _t;
        // Called with 0 when motion is off, so the rig still gets to take its rest pose.
        _chibi->drive(motion ? dt : 0.0);
    }
    // Posed before the update below, so the repaint shows this tick. The random phase is added
    // here only; the body runs on _t alone.
    PaintedMotion::pose(_motion.get(), _t + _phase, _waving ? POSE_VICTORY : POSE_IDLE, walking,
                        motion);
    if (_illustration) _illustration->update();
}

void AvatarSprite::paintEvent(QPaintEvent*) {
    if (!shadow || !_holder) return;
    // Qt paints a parent before its children, so the shadow lies under the figure.
    QPainter(this).drawImage(0, 0, shadow_picture(side()));
}

}  // namespace ardanel
