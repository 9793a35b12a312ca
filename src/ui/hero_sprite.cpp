/*
 * Runs one hero figure from a per-frame tick. setup() picks the picture sources and restarts the
 * idle timing, _tick() turns elapsed time into a frame, a pose code and a hop lift, and
 * paintEvent() only reads those results. A bone rig is a child widget that draws itself, so the
 * tick moves it and paintEvent() leaves the area alone. Until setup() gives a non-empty id,
 * cheering, ticking and painting do nothing.
 */
#include "hero_sprite.h"

#include <QPainter>
#include <cmath>
#include <map>

#include "core/packaged_files.h"
#include "core/rng.h"
#include "engine/frame_clock.h"
#include "engine/picture_cache.h"
#include "ui/art_name.h"
#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

constexpr double CHEER_SECONDS = 0.6;
constexpr double IDLE_FLOURISH_SECONDS = 0.5;
constexpr double HOP_UP = 0.12, HOP_DOWN = 0.18, HOP_HEIGHT = 0.08;

// Borrowed, not owned, and shared by all figures: the generator must outlive its use here or be
// taken back with use_rng(nullptr).
Rng* _rng_override = nullptr;

Rng& _rng() {
    if (_rng_override) return *_rng_override;
    static SeededRng figures(random_seed());  // cosmetic draws only
    return figures;
}

// Scales a draw linearly into the range: 0.5 between 3 and 9 gives 6.
double _uniform(double lo, double hi) {
    return lo + (hi - lo) * _rng().randf();
}

QString _strip_path(const QString& id) {
    return QStringLiteral("assets/sprites/%1.png").arg(id);
}

}  // namespace

HeroSprite::HeroSprite(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Made before any rig of the figure, so the owner's frame comes before its rig's.
    _ticker = new Ticker(this, [this](double dt) { _tick(dt); });
    _ticker->set_active(false);
}

HeroSprite::~HeroSprite() = default;

void HeroSprite::use_rng(Rng* rng) {
    _rng_override = rng;
}

QString HeroSprite::id_for_name(const QString& hero_name) {
    static std::map<QString, QString> by_name;
    static uint64_t generation = ~uint64_t(0);
    // An empty table is also rebuilt, so a catalogue that gave no heroes is asked for again at the
    // next call.
    if (generation != PackagedFiles::generation() || by_name.empty()) {
        by_name.clear();
        generation = PackagedFiles::generation();
        const auto heroes = PackagedFiles::cached_data("heroes");
        const Record list = heroes ? heroes->value("heroes", Record()) : Record();
        if (list.is_array()) {
            for (const Record& h : list) {  // the later of two entries with one name wins
                // The type checks come first because get<std::string>() throws on any other type;
                // a bad entry is skipped and the rest still count.
                if (!h.is_object() || !h.value("name", Record()).is_string() ||
                    !h.value("id", Record()).is_string())
                    continue;
                by_name[QString::fromStdString(h["name"].get<std::string>())] =
                    QString::fromStdString(h["id"].get<std::string>());
            }
        }
    }
    auto it = by_name.find(hero_name);
    return it == by_name.end() ? QString() : it->second;
}

bool HeroSprite::has_sheet(const QString& id) {
    return is_art_name(id) && PictureCache::exists(_strip_path(id));
}

void HeroSprite::setup(const QString& id, int side) {
    _id = id;
    _side = side;
    setMinimumSize(side, side);
    resize(side, side);
    // The phase shifts the breathing, so figures set up together do not move in step. It is drawn
    // before the countdown, which matters to a caller that passes a seeded generator.
    _phase = _uniform(0.0, 2.0);
    _next_flourish = _uniform(3.0, 9.0);
    _painted = ChibiArt::texture(id);
    _illustrated = !_painted.isNull();
    _strip = is_art_name(id) ? PictureCache::image(_strip_path(id)) : QImage();
    _frame = 0;
    // The previous rig and motion go first, since the branches below set at most one of the two
    // and a repeated setup would otherwise keep the old one.
    delete _rig;
    _rig = nullptr;
    _motion.reset();
    if (ArticulatedHero::has_rig(id)) {
        _rig = new ArticulatedHero(this);
        _rig->setup(id, side);
        _rig->show();
    } else if (_illustrated) {
        _motion = PaintedMotion::attach(_painted);
    }
    // A widget that is already on screen gets no further show event, so the ticker has to be
    // started here as well.
    _ticker->set_active(isVisible());
    update();
}

void HeroSprite::cheer() {
    if (!Visuals::instance().motion() || !is_setup()) return;
    _flourish = CHEER_SECONDS;
    _victory_pose = true;
    // Restarts the hop from the ground, even when one is still running.
    _hop_time = 0.0;
}

void HeroSprite::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _ticker->set_active(is_setup());
}

void HeroSprite::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _ticker->set_active(false);
}

void HeroSprite::_place_rig() {
    if (_rig) _rig->move(0, -int(std::lround(_lift)));
}

void HeroSprite::_tick(double dt) {
    if (!is_setup() || !isVisible()) return;
    const bool motion = Visuals::instance().motion();
    // The hop: up in 0.12 s easing out, back in 0.18 s easing in.
    if (_hop_time >= 0.0) {
        _hop_time += dt;
        const double top = HOP_HEIGHT * height();
        // For a height of 100 the top is 8 pixels. At 0.06 s u is 0.5 and the lift is 8 * (1 -
        // 0.25) = 6; at 0.21 s, on the way down, u is again 0.5 and the lift 6. Both curves give
        // the full top at 0.12 s, so there is no jump between them.
        if (_hop_time < HOP_UP) {
            const double u = _hop_time / HOP_UP;
            _lift = top * (1.0 - (1.0 - u) * (1.0 - u));
        } else if (_hop_time < HOP_UP + HOP_DOWN) {
            const double u = (_hop_time - HOP_UP) / HOP_DOWN;
            _lift = top * (1.0 - u * u);
        } else {
            // Set to exactly 0 before the rig is placed, so a long frame that oversteps the end
            // still lands the figure.
            _lift = 0.0;
            _hop_time = -1.0;
        }
        _place_rig();
    }
    if (_illustrated) {
        // A painted figure's time grows whatever the switch; it makes no idle flourish.
        _t += dt;
        _flourish = std::max(0.0, _flourish - dt);
        _code = _flourish > 0.0 ? POSE_VICTORY : POSE_IDLE;
        if (_rig) _rig->set_pose(_code);
        PaintedMotion::pose(_motion.get(), _t + _phase, _code, false, motion);
    } else if (!motion) {
        // With motion off the strip rests on frame 0 and its clocks stand still, so a flourish
        // under way resumes when motion returns.
        _frame = 0;
    } else {
        _t += dt;
        if (_flourish > 0.0) {
            _flourish -= dt;
            // The victory frame needs a strip of at least nine frames, 288 pixels. On a shorter
            // one a cheer shows the attack frame while more than 0.3 s remain, then the cast
            // frame.
            if (_victory_pose && _frames_in_strip() >= 9)
                _frame = POSE_VICTORY;
            else
                _frame = _flourish > 0.3 ? POSE_ATTACK : POSE_CAST;
        } else {
            _victory_pose = false;
            // One breath lasts 1.2 s, half of it per frame: a sum of 2.0 leaves 0.8 and shows the
            // breath frame, 2.5 leaves 0.1 and shows the idle one.
            _frame = std::fmod(_t + _phase, 1.2) > 0.6 ? POSE_BREATH : POSE_IDLE;
            if (lively) {
                // Counts down only between flourishes, so the 6 to 14 s drawn below start after
                // the flourish has ended.
                _next_flourish -= dt;
                if (_next_flourish <= 0.0) {
                    _flourish = IDLE_FLOURISH_SECONDS;
                    _next_flourish = _uniform(6.0, 14.0);
                }
            }
        }
    }
    update();
}

void HeroSprite::paintEvent(QPaintEvent*) {
    if (!is_setup() || _rig) return;
    QPainter p(this);
    const QRectF target(0, -_lift, width(), height());
    if (_motion) {
        PaintedMotion::paint(p, target, *_motion);
    } else if (_illustrated) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, _painted);
    } else if (!_strip.isNull()) {
        // A strip too narrow for the frame shows frame 0; strips keep their sharp pixels.
        const int f = _strip.width() >= FRAME * (_frame + 1) ? _frame : 0;
        // Frame 2 starts at x = 64 and needs a strip 96 pixels wide. The clipping keeps the source
        // inside a strip smaller than one frame.
        const QRect source = QRect(f * FRAME, 0, FRAME, FRAME).intersected(_strip.rect());
        p.drawImage(target, _strip, source);
    }
}

}  // namespace ardanel
