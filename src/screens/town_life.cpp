/*
 * Keeps the decorations as one ready-made image, so that a repaint only copies pixels. A tick adds
 * to the clocks in advance, which calls redraw when enough time has passed; redraw rebuilds the
 * image through paint_details, and paintEvent copies it to the screen. Changes of the switches,
 * the player or the size call redraw directly. Positions come from the shared TownFit, which is
 * read again at each redraw and must be valid for anything to appear.
 */
#include "town_life.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "engine/colors.h"
#include "engine/frame_clock.h"
#include "state/player_data.h"
#include "ui/illustrated_art.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

// The fit and the player are borrowed, so both must outlive this widget.
TownLife::TownLife(const TownFit* home, PlayerData& player, QWidget* parent)
    : QWidget(parent), _home(home), _player(player) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&Visuals::instance(), &Visuals::changed, this, &TownLife::redraw);
    connect(&_player, &PlayerData::changed, this, &TownLife::redraw);
    shown_ticker(this, [this](double dt) { advance(dt, Visuals::instance().motion()); });
}

void TownLife::advance(double dt, bool motion) {
    if (!motion) return;
    t += dt;
    redraw_clock += dt;
    // The clock restarts at zero and drops the excess, so 1/20 s is a minimum gap: with frames of
    // 0.03 s a redraw comes every 0.06 s.
    if (redraw_clock > REDRAW) {
        redraw_clock = 0.0;
        redraw();
    }
}

void TownLife::redraw() {
    ++redraws;
    _picture = QImage();
    if (_home && _home->valid && width() > 0 && height() > 0) {
        // Only this part of the plan holds details.
        const QRectF units(QPointF(48, 84), QPointF(152, 254));
        // Cat 1 at full stride spans x 138 to 152 and ends at y 254, exactly on this area's edge;
        // a detail moved past it would be cut off.
        const QRect area =
            QRectF(_home->to_screen(units.topLeft()), _home->to_screen(units.bottomRight()))
                .toAlignedRect()
                .intersected(rect());
        if (!area.isEmpty()) {
            _picture = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it must be cleared first.
            _picture.fill(Qt::transparent);
            _picture_at = area.topLeft();
            QPainter p(&_picture);
            p.translate(-_picture_at);
            const Visuals& v = Visuals::instance();
            paint_details(p, v.particles(), v.motion());
        }
    }
    // Called even when no image was made, so that the old details disappear from the screen.
    update();
}

void TownLife::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

// The stroll follows the positive half of a slow sine and is back at the resting place when it
// reaches zero, so the change to sitting makes no jump. Cat 0 moves between x 70 and 79, cat 1
// between 135 and 144.
QPointF TownLife::cat_point(int i, bool motion) const {
    const double phase = std::sin(0.35 * t + i);
    const bool walks = motion && phase > 0.0;
    return QPointF(70 + 65 * i + (walks ? 9 * phase : 0.0), 238 + 12 * i);
}

QColor TownLife::banner_color() const {
    const QString camp = QString::fromStdString(_player.camp);
    if (camp.isEmpty()) return UIKit::ACCENT;
    const auto it = UIKit::CAMP_COLORS.find(camp);
    return it == UIKit::CAMP_COLORS.end() ? UIKit::ACCENT : it->second;
}

void TownLife::paint_details(QPainter& p, bool particles, bool motion) const {
    if (!_home || !_home->valid) return;
    const double s = _home->scale;
    auto at = [&](QPointF u) { return _home->to_screen(u); };
    auto rect = [&](QPointF u, double w, double h) { return QRectF(at(u), QSizeF(w * s, h * s)); };
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    // The market stall.
    const QImage market = IllustratedArt::texture(QStringLiteral("town_market"));
    if (!market.isNull()) p.drawImage(rect(MARKET, 48, 36), market);
    // The anvil, its hammer and the sparks of a stroke.
    p.fillRect(rect(ANVIL, 8, 3), hex_color(u"8c8da2"));
    p.fillRect(rect(ANVIL + QPointF(3, 3), 3, 3), hex_color(u"4c4b64"));
    // Zero during half of each cycle: the hammer then rests low and the sparks show. With motion
    // off it stays zero, so the sparks, if switched on, stay lit.
    const double stroke = motion ? std::max(0.0, std::sin(3 * t)) : 0.0;
    const QPointF head = ANVIL + QPointF(-2, -3 - 5 * stroke);
    p.setPen(QPen(hex_color(u"a48261"), s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(head + QPointF(0, 1)), at(head + QPointF(-3, 5)));
    p.setPen(Qt::NoPen);
    p.fillRect(rect(head - QPointF(2, 1), 4, 2), hex_color(u"a4b4c5"));
    if (particles && stroke < 0.12) {
        for (int i = 0; i < 3; ++i)
            p.fillRect(rect(ANVIL + QPointF(3 + 2 * i, -2 - i), 1, 1), hex_color(u"f1bd72"));
    }
    // Two banners in the camp's colours.
    const QColor cloth = darkened(banner_color(), 0.25);
    const bool shadow = QString::fromStdString(_player.camp) == QStringLiteral("Ombre");
    for (const QPointF& foot : BANNERS) {
        // The foot's x shifts the phase, so the two banners swing out of step.
        const double wave = motion ? std::sin(2 * t + foot.x()) : 0.0;
        p.setPen(QPen(hex_color(u"ba9b74"), s));
        p.drawLine(at(foot), at(foot + QPointF(0, 20)));
        p.setPen(Qt::NoPen);
        p.setBrush(cloth);
        QPolygonF poly;
        for (QPointF q : {QPointF(1, 0), QPointF(8, wave), QPointF(8, 12 + wave), QPointF(1, 9)})
            poly << at(foot + q);
        p.drawPolygon(poly);
        const QPointF emblem = at(foot + QPointF(5, 5));
        if (shadow) {
            QPainterPath arc;
            for (int k = 0; k <= 12; ++k) {
                // Runs from 0.7 to about 5.65 radians, some 284 degrees, which leaves the ring
                // open on the right.
                const double a = 0.7 + (1.8 * M_PI - 0.7) * k / 12.0;
                const QPointF q = emblem + QPointF(std::cos(a), std::sin(a)) * 2 * s;
                k == 0 ? arc.moveTo(q) : arc.lineTo(q);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(hex_color(u"eee5ff"), s));
            p.drawPath(arc);
            p.setPen(Qt::NoPen);
        } else {
            p.setBrush(hex_color(u"fff0be"));
            p.drawEllipse(emblem, 2 * s, 2 * s);
        }
    }
    // Two cats, strolling or sitting.
    for (int i = 0; i < 2; ++i) {
        const QImage cat = IllustratedArt::texture(QStringLiteral("town_cat_%1").arg(i));
        if (cat.isNull()) continue;
        p.drawImage(rect(cat_point(i, motion) - QPointF(6, 10), 14, 14), cat);
    }
}

void TownLife::paintEvent(QPaintEvent*) {
    if (_picture.isNull()) return;
    QPainter p(this);
    p.drawImage(_picture_at, _picture);
}

}  // namespace ardanel
