// Card bursts and the pop-in effect.

#include "screens/card_burst.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "engine/animation.h"
#include "engine/colors.h"
#include "engine/frame_clock.h"

namespace ardanel {

// Simulates short particle bursts and draws them on a layer above the cards, next to an effect
// that fades and scales a widget. A burst draws its random values once, in its constructor;
// advance() then moves the particles by elapsed time and paint() derives colour and opacity from
// their age. BurstLayer advances its bursts each frame and drops the finished ones.
CardBurst::CardBurst(const QColor& c, int count, Rng& rng) : color(c) {
    particles.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        Particle p;
        const double at = rng.randf() * 2 * std::numbers::pi;
        // The square root spreads the starts evenly over a disc of radius 30; a plain random
        // radius would crowd the centre.
        const double from = std::sqrt(rng.randf()) * 30.0;
        p.pos = QPointF(std::cos(at), std::sin(at)) * from;
        // Every direction around the upward one.
        const double dir = -std::numbers::pi / 2 + (rng.randf() * 2 - 1) * std::numbers::pi;
        const double speed = 90.0 + 130.0 * rng.randf();
        p.vel = QPointF(std::cos(dir), std::sin(dir)) * speed;
        p.damping = 40.0 + 40.0 * rng.randf();
        p.radius = 2.0 + 2.5 * rng.randf();
        p.born = rng.randf() * LIFETIME / 10.0;
        particles.push_back(p);
    }
}

void CardBurst::advance(double dt) {
    const double before = age;
    age += dt;
    for (Particle& p : particles) {
        // The part of this frame in which the particle existed: with age going from 0 to 0.05 and
        // a birth at 0.03, it moves for 0.02 s.
        const double live = std::min(dt, age - std::max(before, p.born));
        if (live <= 0.0 || before - p.born >= LIFETIME) continue;
        const double speed = std::hypot(p.vel.x(), p.vel.y());
        if (speed > 0.0) {
            // Damping takes speed off along the path and stops at 0, so it cannot turn a particle
            // back.
            const double slowed = std::max(0.0, speed - p.damping * live);
            p.vel *= slowed / speed;
        }
        p.vel.ry() += GRAVITY * live;
        p.pos += p.vel * live;
    }
}

void CardBurst::paint(QPainter& painter, QPointF centre) const {
    painter.setPen(Qt::NoPen);
    const QColor start = lightened(color, 0.4);
    for (const Particle& p : particles) {
        const double t = (age - p.born) / LIFETIME;
        if (t < 0.0 || t >= 1.0) continue;
        QColor c = lerp(start, color, t);
        c.setAlphaF(float(1.0 - t));
        painter.setBrush(c);
        painter.drawEllipse(centre + p.pos, p.radius, p.radius);
    }
}

BurstLayer::BurstLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    new Ticker(this, [this](double dt) { _frame(dt); });
}

void BurstLayer::add(QWidget* card, const QColor& color, int count) {
    _bursts.push_back({card, CardBurst(color, count, _rng)});
}

void BurstLayer::_frame(double dt) {
    if (_bursts.empty()) return;
    for (Attached& a : _bursts) a.burst.advance(dt);
    // The pointer reads null once the card is deleted, which ends its burst early.
    std::erase_if(_bursts, [](const Attached& a) { return !a.card || a.burst.over(); });
    update();
}

void BurstLayer::paintEvent(QPaintEvent*) {
    if (_bursts.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Attached& a : _bursts) {
        if (!a.card || !a.card->isVisible()) continue;
        // mapTo() needs the layer's parent to be an ancestor of the card; subtracting pos() then
        // gives the layer's own coordinates.
        const QPointF centre = a.card->mapTo(parentWidget(), a.card->rect().center()) - pos();
        a.burst.paint(p, centre);
    }
}

QRectF PopEffect::boundingRectFor(const QRectF& rect) const {
    // A shrunken widget keeps its full bounds, a grown one gets more: 100 wide at scale 1.2
    // reserves 120.
    const double grow = std::max(1.0, _scale);
    return QRectF(rect.center() - QPointF(rect.width(), rect.height()) * grow / 2,
                  rect.size() * grow);
}

void PopEffect::draw(QPainter* painter) {
    if (_opacity <= 0.0) return;
    if (_opacity >= 1.0 && _scale == 1.0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset);
    painter->save();
    painter->setOpacity(painter->opacity() * _opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap's size is in device pixels; dividing by the ratio gives the logical centre.
    const QPointF centre = QRectF(offset, pm.size() / pm.devicePixelRatio()).center();
    painter->translate(centre);
    painter->scale(_scale, _scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pm);
    painter->restore();
}

}  // namespace ardanel
