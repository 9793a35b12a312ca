/*
 * Draws the moving lights and small creatures over the town picture: chimney smoke and embers,
 * glows, fireflies and crows. A ticker calls advance, which moves everything in the town's own
 * coordinates, and then requests a repaint; painting changes no state and converts positions
 * through the shared fit. The particle and motion settings gate both halves, and night shifts the
 * scene from crows towards fireflies and stronger lights.
 */
#include "town_fx.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/rng.h"
#include "engine/animation.h"
#include "engine/colors.h"
#include "engine/frame_clock.h"
#include "ui/visuals.h"

namespace ardanel {

// Neither home nor a passed generator is owned, so both must outlive the widget. Without a
// generator it creates and keeps a randomly seeded one.
TownFx::TownFx(const TownFit* home, QWidget* parent, Rng* rng)
    : QWidget(parent), _home(home), _rng(rng) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!_rng) {
        _own_rng = std::make_unique<SeededRng>(random_seed());
        _rng = _own_rng.get();
    }
    _ticker = shown_ticker(this, [this](double dt) {
        const Visuals& v = Visuals::instance();
        // With both settings off, neither the clock nor the picture changes, so the repaint is
        // skipped too.
        if (!v.particles() && !v.motion()) return;
        advance(dt, v.particles(), v.motion());
        area.isEmpty() ? update() : update(area);
    });
}

TownFx::~TownFx() = default;

void TownFx::seed_fireflies() {
    // Runs on each show, so the swarm is created once and keeps its positions when the widget is
    // hidden and shown again.
    if (!fireflies.empty()) return;
    for (int i = 0; i < FIREFLIES; ++i) {
        Firefly f;
        f.pos = QPointF(rand_between(*_rng, 10, 170), rand_between(*_rng, 60, 290));
        f.phase = rand_between(*_rng, 0, 2 * M_PI);
        f.vel = QPointF(rand_between(*_rng, -4, 4), rand_between(*_rng, -3, 3));
        fireflies.push_back(f);
    }
}

void TownFx::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    seed_fireflies();
}

void TownFx::advance(double dt, bool particles, bool motion) {
    if (!particles && !motion) return;
    t += dt;
    Rng& r = *_rng;
    if (particles) {
        // Chance per step scaled by its length, giving about three puffs a second at short steps:
        // at dt 0.02 it is 0.06. One call adds at most one.
        if (r.randf() < 3.0 * dt) {
            Puff p;
            p.pos = CHIMNEY + QPointF(rand_between(r, -1, 1), 0);
            p.ember = r.randf() < 0.3;
            p.drift = rand_between(r, 2, 6);
            puffs.push_back(p);
        }
    }
    for (Puff& p : puffs) {
        p.age += dt;
        p.pos += QPointF(p.drift, -9.0) * dt;
    }
    // The same 3.2 seconds is the divisor of the smoke's fade in paint_effects, so a puff is
    // removed just as it becomes invisible.
    std::erase_if(puffs, [](const Puff& p) { return p.age >= 3.2; });
    for (Firefly& f : fireflies) {
        f.pos += f.vel * dt;
        f.vel += QPointF(rand_between(r, -6, 6), rand_between(r, -6, 6)) * dt;
        const double len = std::hypot(f.vel.x(), f.vel.y());
        // Keeps the direction and limits the speed to 5 units a second: (6, 8) has length 10 and
        // becomes (3, 4).
        if (len > 5.0) f.vel *= 5.0 / len;
        if (f.pos.x() < 5 || f.pos.x() > 175 || f.pos.y() < 50 || f.pos.y() > 295) f.vel = -f.vel;
    }
    // Counts down even at night or with motion off, so an overdue flock starts on the first step
    // that allows it.
    next_flock -= dt;
    if (next_flock <= 0.0 && motion && night < 0.5) {
        next_flock = rand_between(r, 18, 40);
        const double y0 = rand_between(r, 20, 70);
        crows.push_back({QPointF(-10, y0), rand_between(r, 0, 2 * M_PI)});
        crows.push_back({QPointF(-19, y0), rand_between(r, 0, 2 * M_PI)});
        crows.push_back({QPointF(-28, y0 + 8), rand_between(r, 0, 2 * M_PI)});
    }
    if (motion) {
        for (Crow& c : crows) c.pos.rx() += 22.0 * dt;
        // The last crow starts at -28 and needs about 10 seconds at 22 units a second to pass 195,
        // well within the shortest wait of 18.
        std::erase_if(crows, [](const Crow& c) { return c.pos.x() > 195; });
    }
}

void TownFx::_glow(QPainter& p, QPointF at, double radius, const QColor& c, double strength) const {
    const double s = _home->scale;
    const QPointF centre = _home->to_screen(at);
    // Four discs from large to small, each more opaque, build a soft glow: a radius of 10 gives
    // 10, 7.8, 5.6 and 3.4 before scaling.
    for (int k = 0; k < 4; ++k) {
        const double r = radius * s * (1.0 - 0.22 * k);
        p.setBrush(at_alpha(c, std::clamp(strength * (0.25 + 0.2 * k), 0.0, 1.0)));
        p.drawEllipse(centre, r, r);
    }
}

void TownFx::paint_effects(QPainter& p, bool particles, bool motion) const {
    // _glow uses the fit without checking it, so this test has to come first.
    if (!_home || !_home->valid) return;
    const double s = _home->scale;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (particles) {
        for (const Puff& puff : puffs) {
            const QPointF at = _home->to_screen(puff.pos);
            if (puff.ember) {
                // Embers fade out after 1.2 seconds, though they stay in the list as long as smoke
                // does. Beyond that age the alpha would be negative.
                if (puff.age >= 1.2) continue;
                p.setBrush(QColor::fromRgbF(1.0, 0.55, 0.2, 1.0 - puff.age / 1.2));
                p.drawRect(QRectF(at, QSizeF(s, s)));
            } else {
                const double r = (1.5 + 1.6 * puff.age) * s;
                p.setBrush(QColor::fromRgbF(0.55, 0.52, 0.62, 0.35 * (1.0 - puff.age / 3.2)));
                p.drawEllipse(at, r, r);
            }
        }
    }
    const double pulse = 0.5 + 0.5 * std::sin(2.2 * t);
    const QColor crystal =
        lerp(hex_color(u"f2c45f"), hex_color(u"a874ff"), 0.5 + 0.5 * std::sin(0.7 * t));
    _glow(p, CRYSTAL, 9 + 3 * pulse, crystal, 0.18 + 0.12 * pulse);
    static const QColor lantern = hex_color(u"fff1b0");
    for (size_t i = 0; i < LANTERNS.size(); ++i) {
        // Flickers between 0.7 and 1.0. The index shifts the phases so that the lanterns do not
        // pulse together.
        const double f = 0.85 + 0.15 * std::sin(9 * t + 1.7 * i) * std::sin(3.1 * t + i);
        _glow(p, LANTERNS[i], (3 + 3 * night) * f, lantern, (0.1 + 0.18 * night) * f);
    }
    static const QColor window = hex_color(u"c48bff");
    for (const QPointF& w : WINDOWS) _glow(p, w, 4 + 3 * night, window, 0.1 + 0.35 * night);
    if (night > 0.2) {
        static const QColor door = hex_color(u"ffb060");
        for (const QPointF& d : DOOR_LIGHTS) _glow(p, d, 5, door, 0.25 * night);
    }
    if (night > 0.15 && particles) {
        for (const Firefly& f : fireflies) {
            // The negative half of the sine is cut to zero, so a firefly is dark for half of each
            // cycle.
            const double blink = std::max(0.0, std::sin(2.5 * t + f.phase));
            if (blink <= 0.0) continue;
            const QPointF at = _home->to_screen(f.pos);
            p.setBrush(QColor::fromRgbF(0.85, 1.0, 0.5, std::min(1.0, 0.18 * blink * night)));
            p.drawEllipse(at, 1.6 * s, 1.6 * s);
            p.setBrush(QColor::fromRgbF(0.95, 1.0, 0.7, std::min(1.0, 0.9 * blink * night)));
            p.drawEllipse(at, 0.6 * s, 0.6 * s);
        }
    }
    if (motion && !crows.empty()) {
        p.setBrush(Qt::NoBrush);
        // Crows are strokes without fill, the reverse of the other effects, so the pen is switched
        // off again afterwards.
        p.setPen(
            QPen(QColor::fromRgbF(0.08, 0.06, 0.12, 0.9), 0.8 * s, Qt::SolidLine, Qt::RoundCap));
        for (const Crow& c : crows) {
            // Ranges from -1.5 to 1.5, which moves the wing tips between level with the body and 3
            // units above it.
            const double flap = 1.5 * std::sin(10 * t + c.wing);
            const QPointF at = _home->to_screen(c.pos);
            p.drawLine(at, at + QPointF(-3, -1.5 - flap) * s);
            p.drawLine(at, at + QPointF(3, -1.5 - flap) * s);
        }
        p.setPen(Qt::NoPen);
    }
}

void TownFx::paintEvent(QPaintEvent*) {
    if (!_home) return;
    QPainter p(this);
    const Visuals& v = Visuals::instance();
    paint_effects(p, v.particles(), v.motion());
}

}  // namespace ardanel
