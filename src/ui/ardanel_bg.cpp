/*
 * Paints an animated backdrop from cached layers with a few moving shapes on top. _tick advances
 * the clock and asks for a redraw about thirty times a second; paintEvent then goes through
 * render. The still layer is rebuilt only when size, pixel ratio or accent changes, and the fog is
 * laid over a copy of it band by band. Runes and motes are drawn anew in each render, straight
 * from _clock, so the same clock gives the same runes and motes.
 */
#include "ardanel_bg.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "core/rng.h"
#include "engine/frame_clock.h"
#include "engine/picture_cache.h"
#include "ui_kit.h"
#include "visuals.h"

namespace ardanel {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
constexpr int FOG_DIVISOR = 4;  // the fog is drawn at a quarter of the size, then stretched
constexpr int FOG_BANDS = 8;    // the rows of the fog renewed one band a draw

// x and y place the centre as fractions of the width and height; f is the radius as a fraction of
// the width, so the patch stays round whatever the shape of the window.
struct FogPatch {
    double x, y, f;
    QColor color;  // invalid: the accent at opacity 0.025
};

const FogPatch FOG_PATCHES[5] = {
    {0.15, 0.22, 0.95, QColor::fromRgbF(0.22, 0.42, 0.48, 0.07)},
    {0.88, 0.38, 1.1, QColor::fromRgbF(0.16, 0.24, 0.38, 0.08)},
    {0.55, 0.88, 1.25, QColor()},
    {0.05, 0.7, 0.85, QColor::fromRgbF(0.18, 0.32, 0.36, 0.06)},
    {0.78, 0.08, 0.75, QColor()},
};

// Opaque white at the centre fading to transparent white half the side away.
QImage _fog_texture() {
    QImage img(ArdanelBg::FOG_SIDE, ArdanelBg::FOG_SIDE, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const double half = ArdanelBg::FOG_SIDE / 2.0;
    QRadialGradient g(QPointF(half, half), half);
    g.setColorAt(0, QColor(255, 255, 255, 255));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), g);
    return img;
}

// A picture with an alpha channel still counts as opaque when each pixel has alpha 255; the scan
// stops at the first one that has not. It runs once, in the constructor.
bool _is_opaque(const QImage& picture) {
    if (!picture.hasAlphaChannel()) return true;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) return false;
        }
    }
    return true;
}

// A smoothed line drawn as short pieces end to end: the rasterizer's work follows each
// piece's bounding box, so a long slanted line costs many times more in one piece.
void _stroke(QPainter& p, const QPointF& from, const QPointF& to) {
    constexpr double PIECE = 24.0;
    const QPointF step = to - from;
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::hypot(step.x(), step.y()) / PIECE)));
    QPointF at = from;
    for (int i = 1; i <= pieces; ++i) {
        // Each end is measured from the start of the line, not added up, so rounding does not pile
        // up. A line of 100 px makes ceil(100 / 24) = 5 pieces of 20 px.
        const QPointF next = from + step * (double(i) / pieces);
        p.drawLine(at, next);
        at = next;
    }
}

QPointF _unit(double a) {
    return QPointF(std::cos(a), std::sin(a));
}

}  // namespace

std::vector<ArdanelBg::Mote> ArdanelBg::make_motes() {
    // Cosmetic draws of their own: the same motes at every start.
    SeededRng rng(MOTE_SEED);
    std::vector<Mote> out;
    out.reserve(MOTES);
    for (int i = 0; i < MOTES; ++i) {
        Mote m{};
        // The six draws of a mote come from one sequence, so adding, dropping or reordering a draw
        // changes this mote and those after it.
        m.x = rng.randf();
        m.y = rng.randf();
        m.r = 1.2 + 2.2 * rng.randf();
        m.speed = 0.006 + 0.016 * rng.randf();
        m.phase = TAU * rng.randf();
        m.accent = rng.randf() < 0.55;
        out.push_back(m);
    }
    return out;
}

ArdanelBg::ArdanelBg(QWidget* parent) : QWidget(parent), _motes(make_motes()) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    _picture = PictureCache::image(QString::fromLatin1(PICTURE));
    _picture_opaque = !_picture.isNull() && _is_opaque(_picture);
    _fog = _fog_texture();
    // Not a decorative ticker: the redraw clock runs whatever the switches, the motion switch
    // only holds the animation clock.
    _ticker = shown_ticker(this, [this](double dt) { _tick(dt); });
    connect(&Visuals::instance(), &Visuals::changed, this, &ArdanelBg::_redraw);
}

void ArdanelBg::_tick(double dt) {
    const Visuals& v = Visuals::instance();
    if (!v.particles() && !v.motion()) return;  // the last drawing stays
    if (v.motion()) _clock += dt;
    _since_redraw += dt;
    // A little slack, so that two frames of 1/60 s make one redraw.
    if (_since_redraw + 1e-9 >= REDRAW_SECONDS) {
        // Set to zero, not lowered by the interval: after one long frame a single redraw follows,
        // with no burst to catch up.
        _since_redraw = 0.0;
        _redraw();
    }
}

void ArdanelBg::_redraw() {
    // This counts requests; Qt may merge several update() calls into one paint, so paints can be
    // fewer.
    ++_redraws;
    update();
}

const QImage& ArdanelBg::_still_layer(const QSize& size, qreal ratio) {
    const QColor accent = UIKit::ACCENT;
    if (!_still.isNull() && _still_size == size && _still_ratio == ratio && _still_accent == accent)
        return _still;
    _still_size = size;
    _still_ratio = ratio;
    _still_accent = accent;
    // The image is sized in device pixels but painted in logical ones: 400 x 300 at ratio 1.5
    // makes 600 x 450. It starts with undefined pixels, hence the fill below.
    _still = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    _still.setDevicePixelRatio(ratio);
    _still.fill(Qt::transparent);
    QPainter p(&_still);
    const double w = size.width(), h = size.height();

    if (!_picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QImage tinted = PictureCache::tinted(_picture, Tint{0.25, 0.32, 0.38, 1.0});
        p.drawImage(UIKit::art_rect(tinted.size(), QSizeF(w, h), true), tinted);
    }

    // Two gradients meet at half the height in the same middle colour, so no seam shows. They are
    // painted after the picture and so shade it.
    const QColor top = QColor::fromRgbF(0.06, 0.1, 0.14, 0.8);
    const QColor middle = QColor::fromRgbF(0.09, 0.15, 0.18, 0.6);
    const QColor bottom = QColor::fromRgbF(0.04, 0.07, 0.1, 0.82);
    QLinearGradient upper(0, 0, 0, h / 2);
    upper.setColorAt(0, top);
    upper.setColorAt(1, middle);
    p.fillRect(QRectF(0, 0, w, h / 2), upper);
    QLinearGradient lower(0, h / 2, 0, h);
    lower.setColorAt(0, middle);
    lower.setColorAt(1, bottom);
    p.fillRect(QRectF(0, h / 2, w, h - h / 2), lower);

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    // The centre and radius must match those in _draw_runes, or the turning marks would leave
    // these circles. At 1000 px wide the radii are 440, 369.6 and 220.
    const QPointF centre(0.5 * w, 0.34 * h);
    const double radius = 0.44 * w;
    const struct {
        double scale, alpha, width;
    } circles[3] = {{1.0, 0.018, 2.0}, {0.84, 0.012, 1.0}, {0.5, 0.01, 1.0}};
    for (const auto& c : circles) {
        p.setPen(QPen(at_alpha(accent, c.alpha), c.width));
        p.drawEllipse(centre, radius * c.scale, radius * c.scale);
    }
    return _still;
}

void ArdanelBg::_draw_fog_layer(const QSize& size) {
    // Rounded up so that the stretched fog reaches the right and bottom edges: a width of 1001
    // gives 251 columns, which cover 1004.
    const QSize small((size.width() + FOG_DIVISOR - 1) / FOG_DIVISOR,
                      (size.height() + FOG_DIVISOR - 1) / FOG_DIVISOR);
    if (_fog_layer.size() != small) _fog_layer = QImage(small, QImage::Format_ARGB32_Premultiplied);
    _fog_layer.fill(Qt::transparent);
    QPainter p(&_fog_layer);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(1.0 / FOG_DIVISOR, 1.0 / FOG_DIVISOR);
    const double w = size.width(), h = size.height(), t = _clock;
    for (int i = 0; i < 5; ++i) {
        const FogPatch& patch = FOG_PATCHES[i];
        const QColor color = patch.color.isValid() ? patch.color : at_alpha(UIKit::ACCENT, 0.025);
        // Each patch swings round its place by up to 6% of the width and 4% of the height, with i
        // shifting the phase. At 1000 px wide the sideways speed is at most 0.06 * 0.05 * 1000 = 3
        // px a second.
        const QPointF c((patch.x + 0.06 * std::sin(0.05 * t + 1.7 * i)) * w,
                        (patch.y + 0.04 * std::cos(0.04 * t + i)) * h);
        const double rho = patch.f * w;
        p.drawImage(QRectF(c.x() - rho, c.y() - rho, 2 * rho, 2 * rho),
                    PictureCache::tinted(_fog, Tint::of(color)));
    }
}

void ArdanelBg::_compose_band(int band) {
    const QSize size = _still_size;
    // One band's bottom is the next one's top, so no row is left out or done twice: a height of
    // 100 gives edges 0, 12, 25, 37 and so on up to 100.
    const int top = size.height() * band / FOG_BANDS;
    const int bottom = size.height() * (band + 1) / FOG_BANDS;
    const QRect rows(0, top, size.width(), bottom - top);
    QPainter p(&_base);
    p.setClipRect(rows);
    // Source mode overwrites the old pixels of these rows. Blending here would leave the former
    // fog under the new one and thicken it every round.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), _still);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(0, 0, _fog_layer.width() * FOG_DIVISOR, _fog_layer.height() * FOG_DIVISOR),
                _fog_layer);
}

const QImage& ArdanelBg::_base_layer(const QSize& size, qreal ratio) {
    // _still_layer has to run first: it fills _still and _still_size, which _compose_band reads. A
    // rebuilt still layer has a new cache key, and that makes the base start over.
    const bool fresh = _still_layer(size, ratio).cacheKey() != _base_still_key;
    if (fresh) {
        _base_still_key = _still.cacheKey();
        _base = QImage(_still.size(), QImage::Format_ARGB32_Premultiplied);
        _base.setDevicePixelRatio(ratio);
        _draw_fog_layer(size);
        // A new base holds undefined pixels, so all the bands are filled before it is shown.
        for (int band = 0; band < FOG_BANDS; ++band) _compose_band(band);
        _next_band = 0;
        _base_clock = _clock;
    } else if (_clock != _base_clock) {
        // The fog moves a few pixels a second: renewed one band of rows a draw (the whole
        // fog once a round of bands), it follows within a pixel at an eighth of the cost.
        if (_next_band == 0) _draw_fog_layer(size);
        // The fog layer is redrawn only at band 0, so the eight bands of one round show the same
        // moment. A repaint with the clock unchanged renews nothing.
        _compose_band(_next_band);
        _next_band = (_next_band + 1) % FOG_BANDS;
        _base_clock = _clock;
    }
    return _base;
}

void ArdanelBg::_draw_runes(QPainter& p, const QSize& size) const {
    const double w = size.width(), h = size.height(), t = _clock;
    const QColor accent = UIKit::ACCENT;
    const QColor rune = at_alpha(accent, 0.018);
    const QPointF centre(0.5 * w, 0.34 * h);
    const double radius = 0.44 * w;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen tick_pen(rune, 1.5);
    tick_pen.setCapStyle(Qt::FlatCap);
    for (int k = 0; k < 24; ++k) {
        // The 24 directions lie 15 degrees apart and turn by 0.02 radians a second, a full turn in
        // about 314 seconds. Every third one gets a diamond, the others a tick.
        const QPointF d = _unit(k * TAU / 24 + 0.02 * t);
        const QPointF n(-d.y(), d.x());
        if (k % 3 == 0) {
            const QPointF at = centre + 0.92 * radius * d;
            p.setPen(Qt::NoPen);
            p.setBrush(rune);
            p.drawPolygon(QPolygonF({at + 9 * d, at + 5 * n, at - 9 * d, at - 5 * n}));
        } else {
            p.setPen(tick_pen);
            _stroke(p, centre + 0.86 * radius * d, centre + 0.97 * radius * d);
        }
    }
    QPen star_pen(at_alpha(accent, 0.035), 1.0);
    star_pen.setCapStyle(Qt::FlatCap);
    p.setPen(star_pen);
    for (int k = 0; k < 6; ++k) {
        // Each line spans a third of the circle, so even and odd k form two triangles, a
        // six-pointed star. Its points lie on the smallest still circle, and it turns against the
        // ticks.
        const double a = k * TAU / 6 - 0.03 * t;
        _stroke(p, centre + 0.5 * radius * _unit(a), centre + 0.5 * radius * _unit(a + TAU / 3));
    }
    p.restore();
}

std::vector<QPointF> ArdanelBg::mote_points(const QSize& size) const {
    std::vector<QPointF> out;
    if (!Visuals::instance().particles()) return out;
    const double t = _clock;
    for (const Mote& m : _motes) {
        // fmod keeps the sign, so a mote past the top needs 1 added to come back at the bottom:
        // 0.2 - 30 * 0.01 = -0.1 becomes 0.9.
        double y = std::fmod(m.y - t * m.speed, 1.0);
        if (y < 0) y += 1.0;
        const double x = m.x + 0.012 * std::sin(0.6 * t + m.phase);
        out.emplace_back(x * size.width(), y * size.height());
    }
    return out;
}

void ArdanelBg::render(QPainter& painter, const QSize& size) {
    if (size.isEmpty()) return;
    const QImage& base = _base_layer(size, painter.device()->devicePixelRatioF());
    painter.save();
    // Over an opaque picture the layer is opaque: a copy, no blending.
    if (_picture_opaque) painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), base);
    painter.restore();
    _draw_runes(painter, size);

    const std::vector<QPointF> points = mote_points(size);
    if (points.empty()) return;
    const double t = _clock;
    const QColor pale = QColor::fromRgbF(0.75, 0.68, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (size_t i = 0; i < points.size(); ++i) {
        // points holds one entry per mote in the order of _motes, so the same index serves both.
        const Mote& m = _motes[i];
        // The brightness swings between 0.18 and 0.58. The wide halo takes 0.15 of it and goes
        // first, so the core lies on top.
        const double b = 0.18 + 0.4 * (0.5 + 0.5 * std::sin(1.4 * t + m.phase));
        const QColor color = m.accent ? UIKit::ACCENT : pale;
        painter.setBrush(at_alpha(color, 0.15 * b));
        painter.drawEllipse(points[i], 2.6 * m.r, 2.6 * m.r);
        painter.setBrush(at_alpha(color, b));
        painter.drawEllipse(points[i], m.r, m.r);
    }
    painter.restore();
}

void ArdanelBg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    render(painter, size());
}

}  // namespace ardanel
