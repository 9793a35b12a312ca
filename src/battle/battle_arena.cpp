/*
 * Paints the battle backdrop in two layers: a still ground of landscape, veil and rings kept in a
 * cached image, and motes drawn over it straight from the clock. set_environment loads the
 * landscape and empties the cache key; paint redraws the ground when the key no longer matches,
 * then copies it. advance moves the clock and tells the caller when a repaint is due, so it has to
 * run for the motes to move.
 */
#include "battle_arena.h"

#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/colors.h"
#include "engine/picture_cache.h"
#include "rules/stage_data.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

struct Decor {
    const char16_t* id;
    const char16_t* picture;
};
constexpr std::array<Decor, 8> DECORS = {{
    {u"forest", u"forest"},
    {u"forest_boss", u"forest"},
    {u"peaks", u"peaks"},
    {u"peaks_boss", u"peaks"},
    {u"void", u"void"},
    {u"void_boss", u"void"},
    {u"tower", u"tower"},
    {u"arena", u"arena"},
}};

const Decor* _decor(const QString& id) {
    for (const Decor& d : DECORS)
        if (id == QStringView(d.id)) return &d;
    return nullptr;
}

const QColor VEIL = QColor::fromRgbF(0.025f, 0.02f, 0.05f, 0.2f);
const QColor PEAKS_MOTE = QColor::fromRgbF(0.84f, 0.93f, 1.0f, 0.55f);
// The centre height is a fraction of the area's height, but both radii are fractions of its width,
// so a ring keeps its shape at any aspect: an area 1000 wide gets radii of 160 and 56.
constexpr double RING_Y = 0.72, RING_RX = 0.16, RING_RY = 0.056, RING_OPACITY = 0.25;
constexpr double MOTE = 3.0;

}  // namespace

BattleArena::BattleArena() : left_color(hex_color(u"f3d27e")), right_color(hex_color(u"a874ff")) {
    set_environment(environment);
}

void BattleArena::set_environment(const QString& id) {
    environment = _decor(id) ? id : QStringLiteral("forest");
    _picture = PictureCache::image(QStringLiteral("assets/chibi/%1.png").arg(picture_name()));
    _ground_key.clear();
}

void BattleArena::set_story_stage(int index, const StageData& stages) {
    if (index < 0 || index >= stages.stage_count()) return;
    const int chapter = stages.chapter_index(index);
    QString decor = QString::fromStdString(stages.chapter_decor(chapter));
    // chapter_end is taken as one past the last stage: with an end of 10, index 9 gets the suffix.
    // A suffixed id that DECORS lacks ends up as forest.
    if (index + 1 == stages.chapter_end(chapter)) decor += QStringLiteral("_boss");
    set_environment(decor);
}

QString BattleArena::picture_name() const {
    const Decor* d = _decor(environment);
    return QString::fromUtf16(d ? d->picture : u"forest");
}

bool BattleArena::motes_fall() const {
    return picture_name() == u"peaks";
}

bool BattleArena::advance(double dt) {
    const Visuals& v = Visuals::instance();
    if (!v.particles() && !v.motion()) return false;
    if (dt > 0.0) {
        _clock += dt;
        _since_redraw += dt;
    }
    // The tolerance lets two frames of 1/60 s count as 1/30 despite rounding. The surplus is
    // dropped, not carried over, so frames of 0.02 s give a redraw every 0.04 s.
    if (_since_redraw + 1e-9 < REDRAW_SECONDS) return false;
    _since_redraw = 0.0;
    return true;
}

double BattleArena::frac(double x) {
    if (!std::isfinite(x)) return 0.0;
    const double f = x - std::floor(x);
    return f >= 1.0 ? 0.0 : f;  // a tiny negative number rounds to 1
}

QPointF BattleArena::mote_position(int i, double t, QSizeF area, bool falling) {
    const double v = falling ? 0.04 : -0.025;
    // y grows downward, so a negative v rises. Mote 3 rising at t = 10 has x = frac(0.519 + 0.07)
    // = 0.589 of the width and y = frac(0.651 - 0.25) = 0.401 of the height.
    return {frac(0.173 * i + 0.007 * t) * area.width(), frac(0.217 * i + v * t) * area.height()};
}

void BattleArena::paint(QPainter& painter, const QRectF& rect) const {
    const double w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0 || _picture.isNull()) return;
    // The landscape smooth-scaled, the veil and the rings change only with the size, the decor
    // and the side colours: they are drawn once into a picture of the area.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The side colours are public and can be written without a call, so they have to be part of
    // the key for a change to show.
    const QString key =
        QStringLiteral("%1x%2@%3 %4 %5 %6")
            .arg(w)
            .arg(h)
            .arg(ratio)
            .arg(environment, left_color.name(QColor::HexArgb), right_color.name(QColor::HexArgb));
    if (key != _ground_key || _ground.isNull()) {
        const QSize pixels(int(std::ceil(w * ratio)), int(std::ceil(h * ratio)));
        // Opaque, so that each frame copies it instead of blending it.
        _ground = QImage(pixels, QImage::Format_RGB32);
        _ground.setDevicePixelRatio(ratio);
        _ground.fill(Qt::black);
        QPainter g(&_ground);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.setRenderHint(QPainter::Antialiasing);
        g.drawImage(UIKit::art_rect(_picture.size(), QSizeF(w, h), true), _picture);
        g.fillRect(QRectF(0, 0, w, h), VEIL);
        for (const auto& [cx, color] : {std::pair{0.25, left_color}, {0.75, right_color}}) {
            g.setPen(QPen(at_alpha(color, RING_OPACITY * color.alphaF()), 2));
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(QPointF(cx * w, RING_Y * h), RING_RX * w, RING_RY * w);
        }
        g.end();
        _ground_key = key;
    }
    painter.save();
    // A mote is placed by its top-left corner, so one at the right or bottom edge would otherwise
    // reach up to 3 units outside the area.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(rect.topLeft(), _ground);
    if (Visuals::instance().particles()) {
        const bool falling = motes_fall();
        for (int i = 0; i < MOTES; ++i) {
            const QPointF at = rect.topLeft() + mote_position(i, _clock, rect.size(), falling);
            const QColor c =
                falling ? PEAKS_MOTE : at_alpha(i % 2 == 0 ? left_color : right_color, 0.25);
            painter.fillRect(QRectF(at, QSizeF(MOTE, MOTE)), c);
        }
    }
    painter.restore();
}

}  // namespace ardanel
