/*
 * Keeps a fight on screen as fighters and timed effects, and paints the field from their ages.
 * build() fills the slots, after which a unit's index addresses both _actors and _fades, so the
 * two vectors are sized and cleared together. Replay calls then start a motion on one index or add
 * an effect. advance() moves the ages on and drops what has run out, and paint_field() turns ages
 * into positions and opacities. Fighter calls for an index without a fighter are ignored, so they
 * do no harm before build().
 */
#include "fight_view.h"

#include <QEasingCurve>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "core/rng.h"
#include "engine/audio.h"
#include "engine/colors.h"
#include "engine/frame_clock.h"
#include "engine/outlined_text.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

constexpr double SHAKE_JUMP = 0.035;
constexpr double SHAKE_REST = 0.04;
constexpr int SHAKE_JUMPS = 4;
constexpr int SPARKS = 6;

double uniform(Rng& rng, double lo, double hi) {
    return lo + (hi - lo) * rng.randf();
}

}  // namespace

QPointF FightView::Bolt::position() const {
    // The curve starts slowly and speeds up: at half its life a bolt has covered 1 - cos(45
    // degrees), about 0.29 of the way. A life of zero counts as arrived, which also avoids the
    // division.
    static const QEasingCurve ease(QEasingCurve::InSine);
    const double t = life > 0 ? std::clamp(age / life, 0.0, 1.0) : 1.0;
    return from + (to - from) * ease.valueForProgress(t);
}

// The generator is held by reference and its address goes to the fighters in build(), so it must
// outlive the view.
FightView::FightView(Rng& rng, QWidget* parent) : QWidget(parent), _rng(rng) {
    // The field takes no input: presses go to what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Promises Qt that painting covers the whole widget, so nothing is erased beforehand. The full
    // fill at the start of paint_field() keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // An ordinary ticker: the replay's motions and texts run with the motion switch off too.
    _ticker = shown_ticker(this, [this](double dt) { advance(dt); });
    // Painting reads the visual switches, so a change needs a repaint even when nothing on the
    // field moves.
    connect(&Visuals::instance(), &Visuals::changed, this, [this] { update(); });
}

// Defined here because the header only forward-declares OutlinedText, and its unique_ptr needs the
// complete type to delete it.
FightView::~FightView() = default;

int FightView::pixel_scale(QSizeF field) {
    // The tighter dimension decides: 1280 by 720 gives min(3.43, 9.48), which rounds up to 4.
    const double ratio = std::min(field.height() / 210.0, field.width() / 135.0);
    const double px = std::ceil(std::max(0.0, ratio));
    return static_cast<int>(std::clamp(px, 3.0, 5.0));
}

QPointF FightView::formation(int k, int n) {
    static const QPointF FOUR[4] = {{0.31, 0.43}, {0.16, 0.57}, {0.31, 0.72}, {0.16, 0.86}};
    if (n <= 1) return {0.26, 0.68};
    if (n <= 4) {
        // Centres a small group in the table: two units take spots 1 and 2, while three take 0 to
        // 2, because (4 - 3) / 2 is 0 in whole numbers.
        const int i = std::clamp(k + (4 - n) / 2, 0, 3);
        return FOUR[i];
    }
    // Larger groups alternate between two columns while y runs evenly from 0.25 to 0.85: of five
    // units, k = 1 stands at (0.30, 0.40).
    return {0.14 + 0.16 * (k % 2), 0.25 + 0.6 * k / (n - 1)};
}

BattleActor* FightView::actor(int i) const {
    // The sign is tested first, since a negative index would turn into a huge size_t. Null stands
    // for an index out of range as well as for a slot that build() left empty.
    if (i < 0 || static_cast<size_t>(i) >= _actors.size()) return nullptr;
    return _actors[static_cast<size_t>(i)].get();
}

std::vector<BattleActor*> FightView::drawing_order() const {
    std::vector<BattleActor*> out;
    for (const auto& a : _actors) {
        if (a) out.push_back(a.get());
    }
    // The sort is stable so that fighters of equal depth keep their unit order and do not swap
    // places from frame to frame.
    std::stable_sort(out.begin(), out.end(), [](const BattleActor* a, const BattleActor* b) {
        return a->depth < b->depth;
    });
    return out;
}

// Destroys the fighters, so pointers obtained from actor() or drawing_order() must not be used
// afterwards. The cached bolt pictures and the laid-out banner text stay, as they can serve the
// next fight.
void FightView::clear() {
    _actors.clear();
    _fades.clear();
    _bolts.clear();
    _sparks.clear();
    _flashes.clear();
    _banner = {};
    _shake_steps.clear();
    // A negative age means that no shake is running.
    _shake_age = -1.0;
    _shake_offset = {};
    update();
}

void FightView::build(const Record& units, int player_count, double speed) {
    clear();
    _speed = speed;
    const int n = units.is_array() ? static_cast<int>(std::min<size_t>(units.size(), 4096)) : 0;
    _player_count = std::clamp(player_count, 0, n);
    const int enemies = n - _player_count;
    _px = pixel_scale(QSizeF(size()));
    _actors.resize(static_cast<size_t>(n));
    _fades.assign(static_cast<size_t>(n), Fade{});
    for (int i = 0; i < n; ++i) {
        const bool player = i < _player_count;
        const int k = player ? i : i - _player_count;
        const Record& unit = units[static_cast<size_t>(i)];
        // A skipped unit keeps its null slot, so later indexes still match the record. With 20
        // player units and 2 enemies, slots 16 to 19 stay empty and the enemies sit at 20 and 21.
        if (k >= MAX_SIDE || !unit.is_object()) continue;
        // A lone enemy is drawn as large as a boss; player units never are.
        const bool big = !player && (enemies == 1 || get_bool(unit, "boss", false));
        auto a = std::make_unique<BattleActor>(&_rng);
        a->setup(unit, player, big ? _px + 3 : _px);
        a->speed = speed;
        _actors[static_cast<size_t>(i)] = std::move(a);
    }
    layout_actors();
}

void FightView::layout_actors() {
    if (_actors.empty() || width() <= 0) return;
    const int n = static_cast<int>(_actors.size());
    // Capped like the fighters in build(), so the spots are spread over those that can appear and
    // not over the ignored ones.
    const int sides[2] = {std::min(_player_count, MAX_SIDE), std::min(n - _player_count, MAX_SIDE)};
    for (int i = 0; i < n; ++i) {
        BattleActor* a = actor(i);
        if (!a) continue;
        const bool player = i < _player_count;
        const int k = player ? i : i - _player_count;
        QPointF spot = formation(k, sides[player ? 0 : 1]);
        if (!player) spot.setX(1.0 - spot.x());
        // Depth is the height on the field, so a fighter standing lower is painted later and
        // covers those behind.
        a->depth = spot.y();
        a->place_feet_at(QPointF(spot.x() * width(), spot.y() * height()));
    }
    update();
}

void FightView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layout_actors();
}

void FightView::advance(double dt) {
    bool redraw = _arena.advance(dt);
    for (const auto& a : _actors) {
        if (!a) continue;
        a->advance(dt);
        redraw = redraw || a->animating();
    }
    for (Fade& f : _fades) {
        // A default Fade has age and life both 0, so it is skipped here and fade_of() reports it
        // as fully visible.
        if (f.age < f.life) {
            f.age += dt;
            redraw = true;
        }
    }
    for (Bolt& b : _bolts) b.age += dt;
    std::erase_if(_bolts, [](const Bolt& b) { return b.age >= b.life; });
    for (Spark& s : _sparks) s.age += dt;
    std::erase_if(_sparks, [](const Spark& s) { return s.age >= s.life; });
    for (SkillEffect& e : _flashes) e.advance(dt);
    std::erase_if(_flashes, [](const SkillEffect& e) { return e.finished(); });
    redraw = redraw || !_bolts.empty() || !_sparks.empty() || !_flashes.empty();
    if (_banner.active) {
        _banner.age += dt;
        // Only the flag drops; the text remains readable through banner_text() until the next
        // banner or clear().
        if (_banner.age >= _banner.in + _banner.hold + _banner.out) _banner.active = false;
        redraw = true;
    }
    if (_shake_age >= 0.0) {
        _shake_age += dt;
        const double jumps = SHAKE_JUMPS * SHAKE_JUMP;
        if (_shake_age < jumps) {
            // At age 0.08 the quotient is 2.28, so the third offset applies. The cap guards the
            // last index against rounding just below the end of the jumps. _shake_steps is filled
            // whenever the age is not negative, so size() - 1 cannot wrap.
            const auto step = std::min<size_t>(static_cast<size_t>(_shake_age / SHAKE_JUMP),
                                               _shake_steps.size() - 1);
            _shake_offset = _shake_steps[step];
        } else if (_shake_age < jumps + SHAKE_REST) {
            // Glides from the last jump to rest: at age 0.16, which is 0.02 past the 0.14 of
            // jumps, half of the offset is left.
            _shake_offset = _shake_steps.back() * (1.0 - (_shake_age - jumps) / SHAKE_REST);
        } else {
            _shake_offset = {};
            _shake_age = -1.0;
        }
        redraw = true;
    }
    if (redraw) update();
}

QPointF FightView::center(int i) const {
    const BattleActor* a = actor(i);
    return a ? a->center() : QPointF();
}

double FightView::attack_impact_delay(int i) const {
    const BattleActor* a = actor(i);
    return a ? a->attack_impact_delay() : 0.0;
}

// Reaches the fighters only. Effects already running keep the durations they were created with.
void FightView::set_speed(double speed) {
    _speed = speed;
    for (const auto& a : _actors) {
        if (a) a->speed = speed;
    }
}

void FightView::apply_state(int i, const UnitSnapshot& s) {
    if (BattleActor* a = actor(i)) a->apply_state(s);
    update();
}

void FightView::play_attack(int i, QPointF target, bool strong) {
    if (BattleActor* a = actor(i)) a->play_attack(target, strong);
}

void FightView::play_cast(int i, const QColor& color) {
    if (BattleActor* a = actor(i)) a->play_cast(color);
}

void FightView::play_hurt(int i) {
    if (BattleActor* a = actor(i)) a->play_hurt();
}

void FightView::flash(int i, const QColor& color) {
    if (BattleActor* a = actor(i)) a->flash(color);
}

void FightView::float_text(int i, const QString& text, const QColor& color, bool big) {
    if (BattleActor* a = actor(i)) a->float_text(text, color, big);
}

void FightView::die(int i, bool animated) {
    if (BattleActor* a = actor(i)) a->die(animated);
    update();
}

void FightView::fade_in(int i, double seconds) {
    if (!actor(i)) return;
    // The tiny minimum keeps life above zero, since fade_of() takes a zero life as fully visible.
    // Even a fade of 0 seconds thus starts unseen and ends with the next tick. Replacing the entry
    // restarts a fade in progress.
    _fades[static_cast<size_t>(i)] = Fade{0.0, std::max(seconds, 1e-6)};
    update();
}

double FightView::fade_of(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= _fades.size()) return 1.0;
    const Fade& f = _fades[static_cast<size_t>(i)];
    return f.life > 0 ? std::clamp(f.age / f.life, 0.0, 1.0) : 1.0;
}

void FightView::bolt(QPointF from, QPointF to, const QColor& color, bool big, double seconds) {
    _bolts.push_back(Bolt{from, to, color, big, 0.0, seconds});
    update();
}

void FightView::sparkles(QPointF at, const QColor& color, double speed) {
    if (!Visuals::instance().particles()) return;
    // A speed of zero or less counts as 1. At speed 2 a spark lives 0.225 to 0.35 seconds, while
    // its total rise stays the same and so looks faster.
    const double spd = speed > 0 ? speed : 1.0;
    for (int k = 0; k < SPARKS; ++k) {
        Spark s;
        s.at = at + QPointF(uniform(_rng, -30, 30), uniform(_rng, -10, 30));
        s.color = color;
        s.radius = uniform(_rng, 2.5, 4.5);
        s.rise = uniform(_rng, 40, 70);
        s.life = uniform(_rng, 0.45, 0.7) / spd;
        _sparks.push_back(s);
    }
    update();
}

void FightView::shake(double amount) {
    // The shake keeps real time whatever the speed.
    if (!Visuals::instance().motion()) return;
    // A new shake replaces one still running. An amount of 8 gives jumps of up to 8 sideways and 4
    // up or down.
    _shake_steps.clear();
    for (int k = 0; k < SHAKE_JUMPS; ++k) {
        _shake_steps.emplace_back(uniform(_rng, -amount, amount),
                                  uniform(_rng, -amount / 2, amount / 2));
    }
    _shake_age = 0.0;
    // Set at once, so a paint before the next tick already shows the first jump.
    _shake_offset = _shake_steps.front();
    update();
}

void FightView::banner(const QString& text, double speed) {
    const double spd = speed > 0 ? speed : 1.0;
    // The phases add up to 0.82 seconds at speed 1 and 0.41 at speed 2.
    _banner = Banner{text, 0.0, 0.12 / spd, 0.45 / spd, 0.25 / spd, true};
    update();
}

double FightView::banner_opacity() const {
    if (!_banner.active) return 0.0;
    const double t = _banner.age;
    // Rises, holds, then falls. At speed 1 the opacity is 0.5 at age 0.06, 1 from 0.12 to 0.57,
    // and 0.5 again at 0.695.
    if (t < _banner.in) return t / _banner.in;
    if (t < _banner.in + _banner.hold) return 1.0;
    return std::clamp(1.0 - (t - _banner.in - _banner.hold) / _banner.out, 0.0, 1.0);
}

void FightView::skill_flash(const QString& hero_id, QPointF at, const QColor& color,
                            double lifetime) {
    if (!Visuals::instance().particles()) return;
    SkillEffect e;
    e.hero_id = hero_id;
    e.color = color;
    e.lifetime = lifetime;
    e.position = at;
    _flashes.push_back(e);
    update();
}

void FightView::round_line(const QString& text) {
    Q_EMIT round_changed(text);
}

void FightView::log_line(const QString& html) {
    Q_EMIT log_added(html);
}

void FightView::sound(const QString& name, double gain_db, double pitch) {
    Audio::instance().sfx(name, gain_db, pitch);
}

void FightView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_field(p);
}

void FightView::paint_field(QPainter& p) {
    const QRectF area(0, 0, width(), height());
    p.save();
    // The clip keeps shaken or oversized drawings within the field when the painter belongs to a
    // larger surface.
    p.setClipRect(area);
    p.fillRect(area, UIKit::COL_BG);
    _arena.paint(p, area);

    p.save();
    // Only the bodies and their floating texts shake. The backdrop is already painted, and the
    // restore after the texts takes the shift off before the effects and the banner.
    p.translate(_shake_offset);
    const std::vector<BattleActor*> order = drawing_order();
    for (BattleActor* a : order) {
        // Sorting loses the unit index that fade_of() needs, so it is found again by pointer. The
        // search succeeds because the order was built from this same vector.
        const auto i =
            static_cast<size_t>(std::find_if(_actors.begin(), _actors.end(),
                                             [a](const auto& x) { return x.get() == a; }) -
                                _actors.begin());
        const double fade = fade_of(static_cast<int>(i));
        if (fade <= 0.0) continue;
        if (fade >= 1.0) {
            a->paint_body(p);
            continue;
        }
        p.save();
        p.setOpacity(fade);
        a->paint_body(p);
        p.restore();
    }
    // A second pass, so that no body covers a text. The fade opacity does not apply to the texts.
    for (BattleActor* a : order) a->paint_floats(p);
    p.restore();

    for (const SkillEffect& e : _flashes) e.paint(p);

    p.setRenderHint(QPainter::Antialiasing);

    const bool halos = Visuals::instance().flashes();
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    for (const Bolt& b : _bolts) {
        const QImage& picture = _bolt_picture(b.color, b.big, halos, ratio);
        // The picture is sized in device pixels; dividing by the ratio gives the logical size to
        // centre on the bolt.
        const QSizeF size = QSizeF(picture.size()) / ratio;
        p.drawImage(QRectF(b.position() - QPointF(size.width(), size.height()) / 2, size), picture);
    }
    p.setPen(Qt::NoPen);
    for (const Spark& s : _sparks) {
        const double t = s.life > 0 ? std::clamp(s.age / s.life, 0.0, 1.0) : 1.0;
        // At half its life a spark is half transparent and has climbed half its rise; y grows
        // downwards, hence the subtraction.
        p.setBrush(at_alpha(s.color, 1.0 - t));
        p.drawEllipse(s.at - QPointF(0, s.rise * t), s.radius, s.radius);
    }
    _paint_banner(p);
    p.restore();
}

// The key holds all that shapes the picture, so a new colour, switch or screen ratio gets its own
// entry. The returned reference stays valid because later inserts do not move the entries of a
// std::map.
const QImage& FightView::_bolt_picture(const QColor& color, bool big, bool halos, qreal ratio) {
    const auto key = std::make_tuple(color.rgba(), big, halos, ratio);
    auto it = _bolt_pictures.find(key);
    if (it != _bolt_pictures.end()) return it->second;
    const double r = big ? 11.0 : 7.0;
    const double outer = halos ? r * 2.2 : r;
    // Two extra units leave a margin for smooth edges. A big bolt with halos at ratio 2 has outer
    // = 24.2, so the side is ceil(50.4 * 2) = 101 pixels.
    const int side = static_cast<int>(std::ceil((2 * outer + 2) * ratio));
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    const QPointF at(side / ratio / 2, side / ratio / 2);
    // The discs go from largest to smallest, so the bright core ends on top of its halos.
    if (halos) {
        g.setBrush(at_alpha(color, 0.18));
        g.drawEllipse(at, r * 2.2, r * 2.2);
        g.setBrush(at_alpha(color, 0.40));
        g.drawEllipse(at, r * 1.4, r * 1.4);
        g.setBrush(at_alpha(lightened(color, 0.5), 0.95));
    } else {
        g.setBrush(at_alpha(color, 0.95));
    }
    g.drawEllipse(at, r, r);
    // The painter must let go of the image before it is moved into the cache.
    g.end();
    return _bolt_pictures.emplace(key, std::move(picture)).first->second;
}

void FightView::_paint_banner(QPainter& p) {
    const double opacity = banner_opacity();
    if (opacity <= 0.0 || _banner.text.isEmpty()) return;
    if (!_banner_text || _banner_text->text() != _banner.text) {
        _banner_text =
            std::make_unique<OutlinedText>(_banner.text, UIKit::sized(UIKit::title_font(), 40));
        _banner_text->set_color(UIKit::ACCENT);
        _banner_text->set_outline(Qt::black, 4);
        _banner_text->set_alignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    p.save();
    p.setOpacity(opacity);
    _banner_text->paint(p, QRectF(0, 12, width(), 70));
    p.restore();
}

}  // namespace ardanel
