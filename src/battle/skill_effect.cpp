/*
 * Draws a short-lived shape whose size, turn and opacity all follow from one clock. advance() adds
 * to the clock, progress() turns it into a fraction of the lifetime, and radius(), opacity() and
 * paint() derive the rest from that fraction. The hero id picks the shape, and painting changes
 * nothing in the effect, so it can be repeated within a frame.
 */
#include "skill_effect.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "engine/colors.h"

namespace ardanel {

namespace {

// The point at angle a (radians, turning clockwise on screen from the right) and distance r.
QPointF _polar(double a, double r) {
    return {std::cos(a) * r, std::sin(a) * r};
}

// An arc of radius r from angle `from` through `span` further, in the game's clockwise angles.
void _arc(QPainter& p, double r, double from, double span) {
    // Qt turns counter-clockwise in sixteenths of a degree.
    const double deg = 180.0 / M_PI;
    // Both angles are negated to reverse the direction: a start of pi / 2, straight down in the
    // game's angles, becomes -1440, which is -90 degrees for Qt.
    p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), int(std::lround(-from * deg * 16)),
              int(std::lround(-span * deg * 16)));
}

}  // namespace

void SkillEffect::advance(double dt) {
    // Zero, negative and NaN steps are ignored, so the clock never runs back.
    if (dt > 0.0) _clock += dt;
}

double SkillEffect::progress() const {
    // Written as a negation so that a NaN lifetime also counts as complete, like zero or less.
    if (!(lifetime > 0.0)) return 1.0;
    return std::clamp(_clock / lifetime, 0.0, 1.0);
}

double SkillEffect::radius() const {
    // Grows from 22 through 46 at half life to 70.
    return 22.0 + 48.0 * progress();
}

double SkillEffect::opacity() const {
    // Half a sine wave: it starts at 0, peaks at 0.8 halfway and sinks back towards 0.
    return 0.8 * std::sin(M_PI * progress());
}

void SkillEffect::paint(QPainter& painter) const {
    const double p = progress();
    const double r = radius();
    const double alpha = opacity();
    // Before the first tick the opacity is exactly 0, and leaving ahead of save() keeps the
    // painter's stack balanced.
    if (alpha <= 0.0) return;
    const QColor c = at_alpha(color, alpha);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(position);
    // pen() and fill() each set both pen and brush, so a shape that mixes outline and area must
    // call the right one before each part.
    auto pen = [&](double width) {
        painter.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
    };
    auto fill = [&] {
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
    };
    if (hero_id == u"aurelion") {
        fill();
        // The tip sinks from -90 to -30 and the side corners rise from 35 to 15, while the inner
        // point stays at 20. The radius plays no part.
        painter.drawPolygon(QPolygonF({QPointF(-12, 35 - 20 * p), QPointF(0, -90 + 60 * p),
                                       QPointF(12, 35 - 20 * p), QPointF(0, 20)}));
        pen(4);
        painter.drawLine(QPointF(-32, 0), QPointF(32, 0));
    } else if (hero_id == u"nyx") {
        pen(7);
        // The outer arc spans 288 degrees and makes half a turn clockwise over its life; the inner
        // half circle turns the other way.
        _arc(painter, r, M_PI * p, 1.6 * M_PI);
        pen(3);
        _arc(painter, 0.65 * r, -M_PI * p, M_PI);
    } else if (hero_id == u"valkor") {
        pen(5);
        // Only the width follows the radius, from 13.2 to 42 on either side; the height stays
        // fixed.
        painter.drawPolygon(
            QPolygonF({QPointF(-0.6 * r, -35), QPointF(0, -50), QPointF(0.6 * r, -35),
                       QPointF(0.5 * r, 22), QPointF(0, 45), QPointF(-0.5 * r, 22)}));
    } else if (hero_id == u"sylene") {
        fill();
        for (int k = 0; k < 7; ++k) {
            // Adding p turns the ring by one radian, about 57 degrees, as it grows.
            const QPointF q = _polar(2 * M_PI * k / 7 + p, r);
            painter.drawPolygon(
                QPolygonF({q, q + QPointF(5, -17), q + QPointF(13, -9), q + QPointF(7, 3)}));
        }
    } else if (hero_id == u"vesper") {
        pen(3);
        painter.drawEllipse(QPointF(0, 0), r, r);
        for (int k = 0; k < 6; ++k) {
            const QPointF q = _polar(2 * M_PI * k / 6 - p, r);
            painter.drawLine(q + QPointF(0, -8), q + QPointF(0, 8));
            painter.drawLine(q + QPointF(-8, 0), q + QPointF(8, 0));
        }
    } else {
        pen(3);
        painter.drawEllipse(QPointF(0, 0), r, r);
    }
    painter.restore();
}

}  // namespace ardanel
