/*
 * Shows one fighter of a battle, from the choice of its art to its bars, motions and floating
 * texts. setup resets everything and picks a painted picture (with a rig or a painted motion),
 * else a strip of frames, else a plain disc; it must run before the first painting, since it
 * builds the name and status labels. apply_state feeds the bars and status from a snapshot, while
 * the play calls queue timed steps in _motions that write the shared _offset, _scale and _tint.
 * advance moves the clock, runs those steps and then settles the pose, which _idle_pose leaves
 * alone while _busy or dead is set. paint_body and paint_floats draw whatever state the last
 * advance left.
 */
#include "battle_actor.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "core/packaged_files.h"
#include "core/rng.h"
#include "engine/animation.h"
#include "engine/picture_cache.h"
#include "rules/combat_config.h"
#include "ui/art_name.h"
#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"
#include "ui/illustrated_art.h"
#include "ui/painted_motion.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

constexpr int MAX_ART_ID = 64;
// Seconds at speed 1; play_attack divides them by the speed. A plain attack of a player's unit
// without a rig lasts 0.03 + 0.14 + 0.08 + 0.2 = 0.45 s.
constexpr double LUNGE = 0.14, HOLD = 0.08, RECOVER = 0.2;
// A text climbs for 0.75 s but lives 0.3 + 0.5 = 0.8 s. At age 0.55 it has risen 56 * 0.55 / 0.75,
// about 41 units, and its opacity is 1 - 0.25 / 0.5 = 0.5.
constexpr double FLOAT_RISE = 0.75, FLOAT_FADE_AFTER = 0.3, FLOAT_FADE = 0.5, FLOAT_HEIGHT = 56;
// In degrees, as _topple is, whereas _tilt is kept in radians and converted when painted.
constexpr double TOPPLE_DEGREES = 80.0;

// One generator shared by the actors that were given none, seeded at its first use.
Rng& _fallback_rng() {
    static SeededRng figures(random_seed());  // cosmetic draws only
    return figures;
}

bool _one_of(const QString& id, std::initializer_list<const char16_t*> ids) {
    for (const char16_t* s : ids)
        if (id == QStringView(s)) return true;
    return false;
}

// A bar's fill as a fraction of its range, in double so that any whole numbers fit; an empty
// or reversed range shows an empty bar.
double _fraction(double value, double range) {
    // The negated test also turns away a range that is not a number. 50 of 200 gives 0.25, 250 of
    // 200 is held at 1, and a negative value at 0.
    if (!(range > 0.0) || !std::isfinite(value)) return 0.0;
    return std::clamp(value / range, 0.0, 1.0);
}

QFont _font(int size, bool bold = true) {
    return UIKit::sized(bold ? UIKit::bold_font() : UIKit::body_font(), size);
}

// An easing that overshoots past 1 stops at b, but a t below 0 still runs backwards beyond a; die
// clamps its own t for that reason.
QPointF _lerp(QPointF a, QPointF b, double t) {
    return t >= 1.0 ? b : a + (b - a) * t;
}

Tint _lerp(const Tint& a, const Tint& b, double t) {
    if (t >= 1.0) return b;  // exactly the end value, so that white is the identity again
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Channels may go above 1, which is how a tint brightens: 0.8 times 1.5 gives 1.2. Alpha stays at
// 1, so the colour's own transparency is ignored and the figure does not turn see-through.
Tint _times(const QColor& c, double f) {
    return {c.redF() * f, c.greenF() * f, c.blueF() * f, 1.0};
}

// Antialiased shapes cost a good share of a frame when eight fighters draw them: the shadow, the
// shield ring (its pulse in whole units) and the bars are drawn once per size and blitted.
struct SpriteKey {
    // kind separates the drawings: 0 the shadow, 1 the shield ring, 2 a bar's rail, 3 a bar's
    // fill. a and b hold whole sizes, and color is set for the fill alone.
    int kind, a, b;
    qreal ratio;
    QRgb color = 0;
    bool operator<(const SpriteKey& o) const {
        return std::tie(kind, a, b, ratio, color) < std::tie(o.kind, o.a, o.b, o.ratio, o.color);
    }
};

// Returns the kept picture for the key and calls draw only when there is none. Neither size nor
// what draw does is compared, so whatever changes the drawing must show in the key, or an older
// picture comes back.
const QImage& _sprite(const SpriteKey& key, QSizeF size,
                      const std::function<void(QPainter&)>& draw) {
    static std::map<SpriteKey, QImage> sprites;
    auto it = sprites.find(key);
    if (it != sprites.end()) return it->second;
    if (sprites.size() > 256) sprites.clear();  // sizes of fights long gone
    // The picture is made in device pixels, rounded up so that no edge is cut: 10.5 units at a
    // ratio of 1.5 take 16 pixels. With the ratio set on the image, draw works in plain units.
    QImage img(
        QSize(int(std::ceil(size.width() * key.ratio)), int(std::ceil(size.height() * key.ratio))),
        QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(key.ratio);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved into the map.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    return sprites.emplace(key, std::move(img)).first->second;
}

qreal _ratio(const QPainter& p) {
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

}  // namespace

BattleActor::BattleActor(Rng* rng) : _rng(rng) {}
// Defined here, where articulated_hero.h is included, because deleting the rig held by _rig needs
// its full type.
BattleActor::~BattleActor() = default;

// Roles are compared exactly, accents included; an unlisted or empty role gets the last strip.
QString BattleActor::fallback_strip(const QString& role) {
    if (role == u"Attaquant") return QStringLiteral("elwin");
    if (role == u"Tank") return QStringLiteral("garrok");
    if (role == u"Contrôle") return QStringLiteral("ilo");
    return QStringLiteral("pip");
}

QString BattleActor::boss_sprite(const QString& name) {
    if (name == u"Séraphin déchu") return QStringLiteral("seraphin");
    if (name == u"Avatar du Néant") return QStringLiteral("neant");
    return {};
}

// A boss is recognised by its name, which wins over its id. The id found here also decides the
// family of a foe: "Avatar du Néant" becomes "neant", which _ghost() lists.
QString BattleActor::art_id_of(const Record& u) {
    const QString boss = boss_sprite(QString::fromStdString(get_string(u, "name")));
    return boss.isEmpty() ? QString::fromStdString(get_string(u, "id")) : boss;
}

// The id becomes part of a file path in _choose_art, so an id that fails here is dropped and the
// unit falls back to its role's strip.
bool BattleActor::valid_art_id(const QString& id) {
    return id.size() <= MAX_ART_ID && is_art_name(id);
}

// ---- building ----

void BattleActor::setup(const Record& u, bool is_player, int scale_px) {
    unit = u;
    player_side = is_player;
    px_scale = std::max(1, scale_px);
    dead = false;
    Rng& rng = _rng ? *_rng : _fallback_rng();
    // Shifts the idle cycle, so that fighters set up together do not breathe in step.
    _phase = 2.0 * rng.randf();
    _name = QString::fromStdString(get_string(u, "name"));
    _awakening = int(std::clamp<int64_t>(get_int(u, "awakening"), 0, 6));
    const auto element =
        UIKit::ELEMENT_COLORS.find(QString::fromStdString(get_string(u, "element")));
    _element_color = element == UIKit::ELEMENT_COLORS.end() ? UIKit::ACCENT : element->second;
    _choose_art();
    _initial.reset();
    if (shows_disc()) {
        // A character outside the basic plane takes two QChars; cutting after the first would
        // leave half a character on the disc.
        const bool pair = !_name.isEmpty() && _name.at(0).isHighSurrogate();
        const QString initial = _name.left(pair ? 2 : 1).toUpper();
        _initial =
            std::make_shared<OutlinedText>(initial, _font(int(std::max(10.0, 0.35 * side()))));
        _initial->set_outline(UIKit::INK, 3);
        _initial->set_alignment(Qt::AlignCenter);
    }

    _name_text = std::make_shared<OutlinedText>(_name, _font(15));
    _name_text->set_outline(UIKit::INK, 3);
    _name_text->set_alignment(Qt::AlignHCenter | Qt::AlignTop);
    _status_label = std::make_shared<OutlinedText>(QString(), _font(14));
    _status_label->set_color(UIKit::ACCENT);
    _status_label->set_outline(UIKit::INK, 3);
    _status_label->set_alignment(Qt::AlignHCenter | Qt::AlignTop);

    const int64_t hp = get_int(get_object(u, "stats"), "hp");
    // Full for a positive hp, empty for zero or less, since _fraction refuses a range that is not
    // above 0.
    _hp_frac = _fraction(double(hp), double(hp));
    _energy_frac = 0.0;
    _shield = 0;
    _stunned = _taunting = _ready = false;
    _icons.clear();
    _clock = 0.0;
    _busy = _celebrating = false;
    _offset = {};
    _scale = 1.0;
    _tilt = _topple = 0.0;
    _tint = {};
    _opacity = _bars_opacity = 1.0;
    _motions.clear();
    _floats.clear();
    // No pose has the code -1, so the next call counts as a change and a new rig is given its idle
    // pose.
    _pose = -1;
    _set_pose(F_IDLE);
}

// Settles on one look, in this order: a painted picture, the unit's own strip, the strip of its
// role, nothing. Old art is dropped first, so a second setup cannot mix two units.
void BattleActor::_choose_art() {
    const QString id = art_id_of(unit);
    const bool valid = valid_art_id(id);
    _art_id = valid ? id : QString();
    // Left empty for the player's side, so the family tests below fail there: a player's unit with
    // the id of a flyer neither flaps nor hovers.
    _creature = player_side ? QString() : _art_id;
    _painted = valid ? ChibiArt::texture(id) : QImage();
    _illustrated = !_painted.isNull();
    _strip = {};
    _strip_path.clear();
    _rig.reset();
    _motion.reset();
    if (!_illustrated) {
        // The unit's own strip, else its role's; a picture smaller than one frame is none.
        const QString role = QString::fromStdString(get_string(unit, "role"));
        QStringList names;
        if (valid) names << id;
        names << fallback_strip(role);
        for (const QString& name : names) {
            const QString path = QStringLiteral("assets/sprites/%1.png").arg(name);
            const QImage strip = PictureCache::image(path);
            if (strip.width() >= FRAME && strip.height() >= FRAME) {
                _strip = strip;
                _strip_path = path;
                break;
            }
        }
        return;
    }
    if (ArticulatedHero::has_rig(id)) {
        // Never shown: the actor drives its pose and paints it inside the figure square.
        _rig = std::make_unique<ArticulatedHero>();
        _rig->setAttribute(Qt::WA_DontShowOnScreen);
        _rig->setup(id, side());
        _rig->resize(side(), side());
        // A rig turns itself toward the foes; _paint_picture therefore returns before its
        // mirroring when there is one.
        _rig->facing_left = !player_side;
        _rig->set_updating(false);
    } else {
        _motion = PaintedMotion::attach(_painted, _creature);
    }
}

// ---- families and geometry ----

bool BattleActor::_flyer() const {
    return _one_of(_creature, {u"faucon", u"harpie", u"chauve_souris"});
}
bool BattleActor::_ghost() const {
    return _one_of(_creature, {u"spectre", u"heraut_neant", u"neant"});
}
bool BattleActor::_heavy() const {
    return _one_of(_creature, {u"golem", u"golem_givre", u"gardien", u"tortue"});
}
bool BattleActor::_wolf() const {
    return _creature == u"loup";
}

// The width is at least 140, so that name and bars have room under a small figure. With a side of
// 100 the area is 140 by 146, home() is (20, 0) and the feet are at (70, 93).
QSizeF BattleActor::area_size() const {
    return QSizeF(std::max(side(), 140), side() + 46);
}

QPointF BattleActor::home() const {
    return QPointF((area_size().width() - side()) / 2.0, 0.0);
}

QPointF BattleActor::foot_offset() const {
    return QPointF(area_size().width() / 2.0, 0.93 * side());
}

// With a side of 100, feet at (300, 400) put the area's corner at (230, 307).
void BattleActor::place_feet_at(QPointF spot) {
    _pos = spot - foot_offset();
}

// Includes _offset, so it moves with a lunge; play_attack measures its distance from here and the
// shield ring is centred on it.
QPointF BattleActor::center() const {
    return _pos + home() + _offset + QPointF(0.5 * side(), 0.55 * side());
}

QRectF BattleActor::paint_bounds() const {
    // 100 units are added above and 40 below, as the illustrated look writes its status text from
    // 58 units over the area.
    const QSizeF area = area_size();
    return QRectF(_pos.x() - 20, _pos.y() - 100, area.width() + 40, area.height() + 140);
}

// ---- poses ----

int BattleActor::strip_frame() const {
    return frame_for(_pose, _strip.width());
}

int BattleActor::frame_for(int pose, int strip_width) {
    // Whole division ignores a partial frame at the end: a strip two and a half frames wide counts
    // as two.
    const int frames = strip_width / FRAME;
    if (frames <= 0) return 0;
    const int code = std::max(0, pose);
    if (code < frames) return code;
    // A pose the strip is too short for borrows a related frame: the cast for charge and victory,
    // the attack for the others.
    const int alt = (code == F_CHARGE || code == F_VICTORY) ? F_CAST : F_ATTACK;
    return alt < frames ? alt : frames - 1;  // the last whole frame of a short strip
}

// Passes a pose to whichever art is in use. _idle_pose calls it on each advance, so the rig is
// told only of a change, while the painted motion gets the new clock each time.
void BattleActor::_set_pose(int code) {
    const bool motion_on = Visuals::instance().motion();
    const bool moving = _busy && (code == F_ATTACK || code == F_WINDUP || code == F_RECOVER);
    if (_rig && code != _pose) _rig->set_pose(code, moving);
    _pose = code;
    PaintedMotion::pose(_motion.get(), _clock + _phase, code, moving, motion_on && !dead,
                        player_side ? 1.0 : -1.0);
    // A dead figure's lean is left alone here; die sets it to 0 itself.
    if (dead) return;
    // Radians, given as for a unit facing right: negative leans back, positive leans into the
    // blow, 0.12 being about 7 degrees. The sign is turned for the foes. Rigs and strips get no
    // lean.
    double tilt = 0.0;
    if (motion_on && !_rig && _illustrated) {
        switch (code) {
            case F_WINDUP:
                tilt = -0.1;
                break;
            case F_ATTACK:
                tilt = 0.12;
                break;
            case F_RECOVER:
                tilt = 0.06;
                break;
            case F_CAST:
            case F_CHARGE:
                tilt = -0.06;
                break;
            default:
                break;
        }
    }
    _tilt = player_side ? tilt : -tilt;
}

// Chooses the resting pose from the clock. A dead or busy actor keeps its pose and, above all, its
// _offset and _scale, which the steps under way are writing; resetting them here would undo each
// frame of a lunge.
void BattleActor::_idle_pose() {
    const bool motion_on = Visuals::instance().motion();
    if (_celebrating) {
        _set_pose(F_VICTORY);
        return;
    }
    if (dead || _busy) {
        _set_pose(_pose);
        return;
    }
    const double t = _clock + _phase;
    _offset = {};
    _scale = 1.0;
    // The absolute sine makes a hover of 0 to 3 units upward, never below the ground line.
    if (motion_on && (_flyer() || _ghost())) _offset.setY(-std::abs(std::sin(2.8 * t)) * 3.0);
    int code = F_IDLE;
    if (!motion_on) {
        code = F_IDLE;
    } else if (_flyer()) {
        static constexpr int WING[3] = {F_IDLE, F_BREATH, F_VICTORY};
        // Five wing frames a second, a full beat in 0.6 s: t = 0.5 gives index 2, t = 0.7 gives 3
        // mod 3 = 0.
        code = WING[int(std::fmod(std::floor(t * 5.0), 3.0))];
    } else if (_ghost()) {
        code = std::fmod(t, 1.6) >= 0.8 ? F_VICTORY : F_IDLE;
    } else {
        // Half a cycle per pose, so heavy creatures change each second and others each half
        // second. At t = 1.25 a heavy one is at F_BREATH (1.25 >= 1), another at F_IDLE (0.25 <
        // 0.5).
        const double cycle = _heavy() ? 2.0 : 1.0;
        code = std::fmod(t, cycle) >= cycle / 2.0 ? F_BREATH : F_IDLE;
    }
    _set_pose(code);
}

// ---- the frame ----

void BattleActor::advance(double dt) {
    // Written this way round so that a dt that is not a number also counts as 0.
    if (!(dt > 0.0)) dt = 0.0;
    _clock += dt;
    // Motions and texts were timed at their start, so they follow real time from then on.
    for (auto& m : _motions) m->advance(dt);
    std::erase_if(_motions, [](const std::unique_ptr<Step>& m) { return m->done(); });
    for (FloatingText& f : _floats) {
        f.age += dt;
        f.rise = FLOAT_HEIGHT * std::min(1.0, f.age / f.rise_time);
        f.opacity = std::clamp(1.0 - (f.age - f.fade_after) / f.fade_time, 0.0, 1.0);
    }
    // The small allowance lets a text go when summed steps of dt fall a hair short of its life.
    std::erase_if(_floats, [](const FloatingText& f) { return f.age >= f.life - 1e-9; });
    if (_rig && !dead) {
        _rig->playback_speed = speed;
        // The rig's clock runs at the chosen speed, while _clock stays in real seconds. With
        // motion off it stands still and drive gets a step of 0.
        if (Visuals::instance().motion()) _rig_clock += dt * speed;
        _rig->drive(_rig_clock, Visuals::instance().motion() ? dt * speed : 0.0);
    }
    // Last, so that a motion which has just ended and cleared _busy gives way to the idle pose in
    // the same frame.
    _idle_pose();
}

// Tells whether the picture still changes. A dead fighter comes to rest once its fall and texts
// are over; a living one does so only with motion off and no shield.
bool BattleActor::animating() const {
    return !_motions.empty() || !_floats.empty() ||
           (!dead && (Visuals::instance().motion() || _shield > 0));
}

// ---- the snapshot ----

void BattleActor::apply_state(const UnitSnapshot& s) {
    _hp_frac = _fraction(double(s.hp), double(s.max_hp));
    _energy_frac = dead ? 0.0 : _fraction(double(s.energy), double(CombatConfig::ENERGY_MAX));
    _shield = s.shield;
    _stunned = s.stun > 0;
    _taunting = s.taunt > 0;
    // Full energy is not enough: a unit at 0 hp is never announced as ready.
    _ready = s.energy >= CombatConfig::ENERGY_MAX && s.hp > 0;
    _icons.clear();
    if (_stunned) _icons << QStringLiteral("stun");
    if (_shield > 0) _icons << QStringLiteral("shield");
    if (_taunting) _icons << QStringLiteral("Tank");
    // A death that has not been played yet is applied at once, without the fall. Where die(true)
    // ran before, dead is already set and the fall goes on undisturbed.
    if (s.hp <= 0 && !dead) die(false);
}

QString BattleActor::status_text() const {
    if (dead) return {};
    QStringList parts;
    if (_stunned) parts << QStringLiteral("zZ");
    if (_taunting) parts << QStringLiteral("Provoque");
    if (_ready) parts << QStringLiteral("Prêt !");
    return parts.join(QStringLiteral(" · "));
}

double BattleActor::shield_radius() const {
    if (_shield <= 0 || dead) return 0.0;
    // The pulse runs from 0.70 to 1.00. With a side of 100 the radius goes from 29.4 to 42, which
    // paint_body rounds to 29 through 42, so at most 14 ring pictures are kept for that side.
    const double pulse = Visuals::instance().motion() ? 0.85 + 0.15 * std::sin(6.0 * _clock) : 1.0;
    return side() * 0.42 * pulse;
}

int BattleActor::awakening_marks() const {
    // Awakening 0 to 2 shows no mark, 3 to 5 one, 6 three.
    if (dead) return 0;
    if (_awakening >= 6) return 3;
    return _awakening >= 3 ? 1 : 0;
}

// ---- motions ----

void BattleActor::_play(std::unique_ptr<Step> step) {
    step->advance(0.0);  // calls at its head happen now
    if (!step->done()) _motions.push_back(std::move(step));
}

double BattleActor::_windup() const {
    if (_rig) return 0.16;
    if (player_side) return 0.03;
    return _heavy() ? 0.11 : 0.05;
}

// Seconds at speed 1 from play_attack to the end of the lunge: 0.30 with a rig, 0.17 for a
// player's other units, 0.25 for a heavy foe, 0.19 for the remaining foes. It shares _windup() and
// LUNGE with play_attack so that the two agree.
double BattleActor::attack_impact_delay() const {
    return _windup() + LUNGE;
}

// Wind-up, lunge, hold and return as one sequence. _busy is held from the first line to the last
// call, which hands the pose back to _idle_pose.
void BattleActor::play_attack(QPointF target, bool strong) {
    if (dead) return;
    // Keeps a speed of 0 or less from dividing by zero.
    const double k = std::max(speed, 1e-9);
    _busy = true;
    _set_pose(F_WINDUP);
    // The fighter covers part of the way only: a target 200 units off gives a lunge of 80, or 110
    // when strong.
    const QPointF vec = (target - center()) * (strong ? 0.55 : 0.4);
    const QPointF up(0, -1);
    auto move_to = [this](QPointF to, double seconds, QEasingCurve easing) {
        // The start is read when the step begins, not when it is built, because it is not known
        // earlier: the wolf's second half starts at the top of its leap. Both lambdas share the
        // one point.
        auto from = std::make_shared<QPointF>();
        return tween(
            seconds, [this, from, to](double t) { _offset = _lerp(*from, to, t); }, easing,
            [this, from] { *from = _offset; });
    };
    std::vector<StepPtr> lunge;
    if (_wolf()) {
        // Two halves of 0.07 s add up to LUNGE, so the leap lands at the moment
        // attack_impact_delay gives.
        lunge.push_back(sequence(steps(move_to(vec / 2 + up * 26, 0.07 / k, QEasingCurve::OutQuad),
                                       move_to(vec, 0.07 / k, QEasingCurve::InQuad))));
    } else if (_flyer()) {
        lunge.push_back(move_to(vec + up * 12, LUNGE / k, QEasingCurve::InOutSine));
    } else {
        lunge.push_back(move_to(vec, LUNGE / k, QEasingCurve::InQuad));
    }
    if (strong && !_rig)
        lunge.push_back(tween(LUNGE / k, [this](double t) { _scale = 1.0 + 0.2 * t; }));
    // Filled as the return starts, so it picks up wherever the lunge ended, including a strong
    // attack's scale of 1.2, and brings both back to rest.
    auto back_from = std::make_shared<std::pair<QPointF, double>>();
    _play(sequence(steps(wait_step(_windup() / k), call([this] {
                             _offset = {};  // the lunge starts from home
                             _set_pose(F_ATTACK);
                         }),
                         parallel(std::move(lunge)), wait_step(HOLD / k),
                         call([this] { _set_pose(F_RECOVER); }),
                         tween(
                             RECOVER / k,
                             [this, back_from](double t) {
                                 _offset = _lerp(back_from->first, QPointF(), t);
                                 _scale = back_from->second + (1.0 - back_from->second) * t;
                             },
                             QEasingCurve::OutQuad,
                             [this, back_from] {
                                 *back_from = {_offset, _scale};
                             }),
                         call([this] { _busy = false; }))));
}

void BattleActor::play_cast(const QColor& color) {
    if (dead) return;
    const double k = std::max(speed, 1e-9);
    _busy = true;
    _set_pose(F_CHARGE);
    // With flashes off the peak is the identity, so the same steps run and leave the colours
    // unchanged.
    const Tint bright = Visuals::instance().flashes() ? _times(color, 1.6) : Tint{};
    // A rig is not lifted; other figures rise 10 units and come down in the second half. The whole
    // cast takes 0.12 + 0.18 + 0.2 = 0.5 s at speed 1, with F_CAST from 0.3 s.
    const double rise = _rig ? 0.0 : -10.0;
    _play(sequence(steps(tween(0.12 / k,
                               [this, bright, rise](double t) {
                                   _tint = _lerp(Tint{}, bright, t);
                                   _offset = QPointF(0, rise * t);
                               }),
                         wait_step(0.18 / k), call([this] { _set_pose(F_CAST); }),
                         tween(0.2 / k,
                               [this, bright, rise](double t) {
                                   _tint = _lerp(bright, Tint{}, t);
                                   _offset = QPointF(0, rise * (1.0 - t));
                               }),
                         call([this] { _busy = false; }))));
}

void BattleActor::play_hurt() {
    if (dead) return;
    const double k = std::max(speed, 1e-9);
    _busy = true;
    _set_pose(F_HURT);
    const Tint red{1.0, 0.35, 0.35, 1.0};
    if (Visuals::instance().flashes()) _tint = red;
    // Read after the line above, so with flashes off a tint left by an earlier motion still fades
    // to the identity.
    const Tint from = _tint;
    const double toward = player_side ? 1.0 : -1.0;  // the foes' direction
    auto move = [this](QPointF a, QPointF b, double seconds) {
        return tween(seconds, [this, a, b](double t) { _offset = _lerp(a, b, t); });
    };
    // Thrown back 8 units, then 4 toward the foes, then home. The red fades during the last move
    // and for longer (0.18 s against 0.06 s), so the whole lasts 0.30 s at speed 1.
    const QPointF away(-8 * toward, 0), near(4 * toward, 0);
    std::vector<StepPtr> last;
    last.push_back(move(near, {}, 0.06 / k));
    last.push_back(tween(0.18 / k, [this, from](double t) { _tint = _lerp(from, Tint{}, t); }));
    _play(sequence(steps(move({}, away, 0.06 / k), move(away, near, 0.06 / k),
                         parallel(std::move(last)), call([this] { _busy = false; }))));
}

// Leaves _busy alone, so the idle pose or a motion goes on under the colour.
void BattleActor::flash(const QColor& color) {
    if (dead || !Visuals::instance().flashes()) return;
    const Tint from = _times(color, 1.5);
    _tint = from;
    _play(tween(0.35 / std::max(speed, 1e-9),
                [this, from](double t) { _tint = _lerp(from, Tint{}, t); }));
}

void BattleActor::die(bool animated) {
    if (dead) return;
    // Set before _set_pose, which then skips the lean. _busy stays true from here on, since
    // clearing the motions also drops the calls that would have reset it.
    dead = true;
    _busy = true;
    _motions.clear();  // the fall replaces whatever motion was under way
    _set_pose(F_HURT);
    _tilt = 0.0;
    if (_rig) _rig->set_updating(false);
    _energy_frac = 0.0;
    _stunned = _taunting = _ready = false;
    _bars_opacity = 0.35;
    // Toward the foes: clockwise on screen for the player's side.
    const double to = player_side ? TOPPLE_DEGREES : -TOPPLE_DEGREES;
    const Tint dim{0.5, 0.45, 0.6, 1.0};
    const Tint tint_from = _tint;
    const QPointF offset_from = _offset;
    const double scale_from = _scale;
    // Starts from the tint, place and size of the moment of death, so a fighter killed in
    // mid-lunge slides home as it falls. InBack first dips below 0: the unclamped _topple swings
    // slightly the other way before the fall, while the clamped values wait.
    auto fall = [this, to, dim, tint_from, offset_from, scale_from](double t) {
        _topple = to * t;
        _tint = _lerp(tint_from, dim, std::clamp(t, 0.0, 1.0));
        _opacity = 1.0 + (0.45 - 1.0) * std::clamp(t, 0.0, 1.0);
        _offset = _lerp(offset_from, QPointF(), std::clamp(t, 0.0, 1.0));
        _scale = scale_from + (1.0 - scale_from) * std::clamp(t, 0.0, 1.0);
    };
    if (animated)
        _play(tween(0.35 / std::max(speed, 1e-9), fall, QEasingCurve::InBack));
    else
        fall(1.0);
}

// Has no test of dead, so the figure of the killing blow can still appear.
void BattleActor::float_text(const QString& text, const QColor& color, bool big) {
    Rng& rng = _rng ? *_rng : _fallback_rng();
    // The speed is fixed into the times here; at speed 2 the text lives 0.4 s, even if the speed
    // changes afterwards.
    const double k = std::max(speed, 1e-9);
    FloatingText f;
    f.text = text;
    f.color = color;
    f.big = big;
    f.x_offset = -12.0 + 24.0 * rng.randf();
    f.rise_time = FLOAT_RISE / k;
    f.fade_after = FLOAT_FADE_AFTER / k;
    f.fade_time = FLOAT_FADE / k;
    f.life = f.fade_after + f.fade_time;
    // Built once and kept with the text, so painting a frame only moves and fades it.
    f.label = std::make_shared<OutlinedText>(text, _font(big ? 30 : 24));
    f.label->set_color(color);
    f.label->set_outline(Qt::black, big ? 5 : 4);
    f.label->set_alignment(Qt::AlignHCenter | Qt::AlignTop);
    _floats.push_back(std::move(f));
}

void BattleActor::celebrate() {
    // With motion off nothing is set and the fighter keeps its idle pose. Once set, _celebrating
    // is tested first in _idle_pose and holds until the next setup.
    if (dead || !Visuals::instance().motion()) return;
    _celebrating = true;
    _set_pose(F_VICTORY);
}

// ---- painting ----

void BattleActor::_paint_picture(QPainter& p, const QRectF& square) const {
    if (_rig) {
        p.save();
        p.translate(square.topLeft());
        _rig->paint_figure(p);
        p.restore();
        return;
    }
    p.save();
    if (shows_disc()) {
        // No art at all: a disc in the element colour with the name's initial, never mirrored.
        const double d = 0.7 * square.width();
        const QRectF disc(square.center().x() - d / 2, square.top() + 0.93 * square.height() - d, d,
                          d);
        // The disc's foot lies at 0.93 of the side, the same height as foot_offset().
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(UIKit::INK, 3));
        p.setBrush(_element_color);
        p.drawEllipse(disc);
        if (_initial) _initial->paint(p, disc);
        p.restore();
        return;
    }
    if (!player_side) {  // enemies face left
        // Mirrors about the square's own middle, so the figure stays in place: with the middle at
        // 70, x = 20 lands on 120.
        p.translate(square.center().x(), 0);
        p.scale(-1, 1);
        p.translate(-square.center().x(), 0);
    }
    if (_motion) {
        PaintedMotion::paint(p, square, *_motion);
    } else if (_illustrated) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(square, _painted);
    } else {
        // Strip frames are enlarged without smoothing, which keeps their pixels sharp; painted
        // pictures are smoothed.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(square, _strip, QRect(strip_frame() * FRAME, 0, FRAME, FRAME));
    }
    p.restore();
}

void BattleActor::_paint_figure(QPainter& p) const {
    const double s = side();
    const QPointF sq = home() + _offset;
    p.save();
    p.setOpacity(p.opacity() * _opacity);
    // Turns and growth about the square's middle, 0.9 of a side down; the fall about the feet.
    const QPointF pivot = sq + QPointF(s / 2, 0.9 * s);
    const QPointF feet = sq + QPointF(s / 2, 0.93 * s);
    // Painter transforms act on the figure in reverse order: it is scaled and leaned about the
    // pivot first, and the result is then toppled about the feet. Swapping them would shift the
    // feet during the fall.
    p.translate(feet);
    p.rotate(_topple);
    p.translate(pivot - feet);
    p.rotate(_tilt * 180.0 / M_PI);
    p.scale(_scale, _scale);
    p.translate(-pivot);
    const QRectF square(sq, QSizeF(s, s));
    if (_tint.is_identity()) {
        _paint_picture(p, square);
    } else {
        // An animated tint changes every frame: the figure is drawn once into the actor's own
        // scratch picture at its drawn size and tinted there, never into the shared tint cache.
        const double margin = s / 4;
        const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const QSize pixels(int(std::ceil((s + 2 * margin) * ratio)),
                           int(std::ceil((s + 2 * margin) * ratio)));
        // Once the fall is over the fallen figure no longer changes: its tinted picture is kept.
        const bool settled = dead && _motions.empty();
        if (!(settled && _tinted_settled && _tinted.size() == pixels)) {
            if (_scratch.size() != pixels) {
                _scratch = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                _scratch.setDevicePixelRatio(ratio);
            }
            _scratch.fill(Qt::transparent);
            {
                QPainter sp(&_scratch);
                _paint_picture(sp, QRectF(margin, margin, s, s));
            }
            _tinted = PictureCache::tint_image(_scratch, _tint);
            // Notes whether the kept picture was drawn after the fall, so the last falling frame
            // is not taken for the final one.
            _tinted_settled = settled;
        }
        p.drawImage(QPointF(sq.x() - margin, sq.y() - margin), _tinted);
    }
    p.restore();
}

// Draws from back to front: shadow, marks, ring, figure, then name, bars and icons. Coordinates
// are relative to _pos, so the figure's _offset moves the figure and the ring but leaves shadow,
// name and bars in place.
void BattleActor::paint_body(QPainter& painter) const {
    const double s = side();
    const QSizeF area = area_size();
    const double w = area.width();
    painter.save();
    painter.translate(_pos);
    painter.setRenderHint(QPainter::Antialiasing);

    // The shadow under the feet.
    const double rx = 0.3 * s, ry = 0.09 * s;
    // One spare unit on each side holds the soft edge of the ellipse; the drawing position takes
    // it off again.
    const QImage& shadow =
        _sprite({0, side(), 0, _ratio(painter)}, QSizeF(2 * rx + 2, 2 * ry + 2), [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 128));
            p.drawEllipse(QPointF(rx + 1, ry + 1), rx, ry);
        });
    painter.drawImage(QPointF(w / 2 - rx - 1, 0.93 * s - ry - 1), shadow);

    // Awakening marks.
    const int marks = awakening_marks();
    if (marks > 0) {
        const QColor c = UIKit::RARITY_COLORS.at(marks == 3 ? 5 : 4);
        painter.setBrush(c);
        painter.setPen(QPen(UIKit::INK, 1));
        for (int i = 0; i < marks; ++i) {
            const double cx = w / 2 + (i - (marks - 1) / 2.0) * 10.0;
            painter.drawPolygon(QPolygonF(
                {QPointF(cx, 2), QPointF(cx + 3, 6), QPointF(cx, 10), QPointF(cx - 3, 6)}));
        }
    }

    // The shield ring under the figure.
    const double ring = shield_radius();
    if (ring > 0) {
        const int r = int(std::lround(ring));
        // The pen of width 3 reaches 1.5 beyond the radius, so 3 spare units keep the ring whole.
        const double half = r + 3;
        const QImage& sprite =
            _sprite({1, r, 0, _ratio(painter)}, QSizeF(2 * half, 2 * half), [&](QPainter& p) {
                p.setBrush(at_alpha(UIKit::COL_SHIELD, 0.08));
                p.setPen(QPen(at_alpha(UIKit::COL_SHIELD, 0.55), 3));
                p.drawEllipse(QPointF(half, half), r, r);
            });
        painter.drawImage(center() - _pos - QPointF(half, half), sprite);
    }

    // The figure's pictures are smoothly sampled; their edges fade out inside their own
    // transparent margins, so the costly antialiased image path is not needed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    _paint_figure(painter);
    painter.setRenderHint(QPainter::Antialiasing);

    // Name, bars, status text and icons, placed by the look.
    const bool above = _illustrated;
    const double name_y = above ? -34 : s + 2;
    const double hp_y = above ? -12 : s + 22;
    const double energy_y = above ? 0 : s + 34;
    const double status_y = above ? -58 : -6;
    const double icons_y = above ? 12 : s - 20;
    painter.save();
    // A name wider than the area is cut there instead of running over the neighbour.
    painter.setClipRect(QRectF(0, name_y - 4, w, 26), Qt::IntersectClip);
    _name_text->paint(painter, QRectF(0, name_y, w, 22));
    painter.restore();

    const double bar_w = std::min(w - 20, 130.0);
    const double bar_x = (w - bar_w) / 2;
    // The rail and the full fill are drawn once per size and colour; the fill shows its left part.
    auto bar = [&](double y, double h, double frac, const QColor& fill) {
        const qreal ratio = _ratio(painter);
        const QSizeF size(bar_w, h);
        const int wide = int(std::lround(bar_w));
        const QImage& rail = _sprite({2, wide, int(h), ratio}, size, [&](QPainter& p) {
            p.setPen(QPen(UIKit::INK, 1.5));
            p.setBrush(at_alpha(UIKit::INK, 0.85));
            p.drawRoundedRect(QRectF(0.75, 0.75, bar_w - 1.5, h - 1.5), h / 2, h / 2);
        });
        const QImage& full = _sprite({3, wide, int(h), ratio, fill.rgba()}, size, [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            const double inner = h - 2;
            p.drawRoundedRect(QRectF(1, 1, bar_w - 2, inner), inner / 2, inner / 2);
        });
        painter.save();
        painter.setOpacity(painter.opacity() * _bars_opacity);
        painter.drawImage(QPointF(bar_x, y), rail);
        if (frac > 0) {
            // The source rectangle counts image pixels, the target units, hence the ratio. A bar
            // 120 wide at a quarter shows 1 + 118 * 0.25 = 30.5 units, or 61 pixels at a ratio of
            // 2. Cutting the full picture, not squeezing it, keeps the rounded left end.
            const double shown = 1 + (bar_w - 2) * frac;
            painter.drawImage(QRectF(bar_x, y, shown, h), full,
                              QRectF(0, 0, shown * ratio, h * ratio));
        }
        painter.restore();
    };
    bar(hp_y, 9, _hp_frac, player_side ? UIKit::COL_GOOD : UIKit::COL_BAD);
    bar(energy_y, 5, _energy_frac, UIKit::COL_ENERGY);

    const QString status = status_text();
    if (!status.isEmpty()) {
        _status_label->set_text(status);
        _status_label->paint(painter, QRectF(0, status_y, w, 24));
    }
    for (int i = 0; i < _icons.size(); ++i) {
        const QImage icon = IllustratedArt::texture(QStringLiteral("icon_") + _icons[i]);
        const QRectF box(8 + 20 * i, icons_y, 20, 20);
        if (icon.isNull()) {  // the flat look: a small tag
            painter.setPen(QPen(UIKit::INK, 1));
            painter.setBrush(_icons[i] == u"stun"     ? UIKit::COL_ENERGY
                             : _icons[i] == u"shield" ? UIKit::COL_SHIELD
                                                      : UIKit::ACCENT);
            painter.drawEllipse(box.adjusted(3, 3, -3, -3));
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(UIKit::art_rect(icon.size(), box.size()).translated(box.topLeft()),
                              icon);
        }
    }
    painter.restore();
}

// Kept apart from paint_body, so that a caller can paint the texts over all the fighters.
void BattleActor::paint_floats(QPainter& painter) const {
    if (_floats.empty()) return;
    const double w = area_size().width();
    painter.save();
    painter.translate(_pos);
    for (const FloatingText& f : _floats) {
        if (f.opacity <= 0) continue;
        painter.save();
        painter.setOpacity(painter.opacity() * f.opacity);
        // Starts a quarter of the way down the figure and climbs as rise grows.
        const double y = side() / 4.0 - f.rise;
        f.label->paint(painter, QRectF(f.x_offset, y, w, f.big ? 40 : 34));
        painter.restore();
    }
    painter.restore();
}

}  // namespace ardanel
