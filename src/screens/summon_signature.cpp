// The signature emblem: geometry at a time, and the widget that draws it on the frame clock.

#include "screens/summon_signature.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/colors.h"
#include "engine/frame_clock.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

constexpr double PI = std::numbers::pi;

// A point at angle a (clockwise on screen) and distance d from c.
QPointF polar(const QPointF& c, double a, double d) {
    // Screen y grows downwards, so a positive angle turns clockwise: a = PI / 2 with d = 10 lands
    // 10 straight below c.
    return c + QPointF(std::cos(a) * d, std::sin(a) * d);
}

// An arc as a polyline from angle `from` to `to` (clockwise on screen).
QPolygonF arc(const QPointF& c, double radius, double from, double to) {
    // A full turn gets 64 segments and a shorter arc its share, but never under 8, so short arcs
    // still look curved. A span of 2 * PI - 1 gives 53.8, rounded up to 54.
    const int n = std::max(8, int(std::ceil(std::abs(to - from) / (2 * PI) * 64)));
    QPolygonF out;
    out.reserve(n + 1);
    // The loop runs to n inclusive because n segments need n + 1 points; stopping earlier would
    // cut the arc short of `to`.
    for (int i = 0; i <= n; ++i) out << polar(c, from + (to - from) * i / n, radius);
    return out;
}

}  // namespace

// This table also decides who has a signature: signature_shapes() returns empty shapes for an id
// that is missing here, so a new hero needs an entry before its branch there can run.
const std::map<QString, QColor>& SummonSignature::colors() {
    static const std::map<QString, QColor> table = {
        {QStringLiteral("aurelion"), hex_color(u"e9c982")},
        {QStringLiteral("nyx"), hex_color(u"ae8dcb")},
        {QStringLiteral("valkor"), hex_color(u"d59163")},
        {QStringLiteral("sylene"), hex_color(u"87c9cf")},
        {QStringLiteral("vesper"), hex_color(u"a0c5ba")}};
    return table;
}

const std::map<QString, QString>& SummonSignature::titles() {
    static const std::map<QString, QString> table = {
        {QStringLiteral("aurelion"), QStringLiteral("L’Aube répond à votre appel")},
        {QStringLiteral("nyx"), QStringLiteral("Une présence au cœur de la nuit")},
        {QStringLiteral("valkor"), QStringLiteral("Le rempart de braise")},
        {QStringLiteral("sylene"), QStringLiteral("La grâce des marées")},
        {QStringLiteral("vesper"), QStringLiteral("La lanterne traverse le Voile")}};
    return table;
}

SignatureShapes signature_shapes(const QString& id, QSizeF size, double t, bool motion,
                                 bool flashes, bool particles) {
    // The result depends only on the arguments, which is what lets paint_signature() compare
    // coordinates between frames and reuse its pictures when nothing moved.
    SignatureShapes s;
    const auto found = SummonSignature::colors().find(id);
    // An unknown id leaves `glow` empty. That makes empty() true, and paint_signature() then
    // returns before it reads the first glow disc.
    if (found == SummonSignature::colors().end()) return s;
    s.color = found->second;
    // Both the scale and the centre follow the widget's size: 400 by 300 gives r = 96 around (200,
    // 126), a little above the middle.
    const double r = 0.32 * std::min(size.width(), size.height());
    const QPointF c(size.width() / 2.0, size.height() * 0.42);
    s.r = r;
    s.centre = c;
    // The pulse swings between 0.6 and 1.0, and rests at 0.8 when either motion or flashes is off.
    s.pulse = motion && flashes ? 0.8 + 0.2 * std::sin(2 * t) : 0.8;
    // The radii fall from 1.2 r to 0.55 r. All six discs share one opacity, and paint_signature()
    // relies on that when it reads only the first one.
    for (int i = 0; i < 6; ++i) s.glow.push_back({c, r * (1.2 - 0.13 * i), 0.035 * s.pulse});

    auto stroke = [&s](QPolygonF points, double width, double opacity, bool closed = false) {
        s.strokes.push_back({std::move(points), width, opacity, closed});
    };
    if (id == QLatin1String("aurelion")) {
        const double turn = motion ? 0.06 * t : 0.0;
        for (int i = 0; i < 12; ++i) {
            const double a = i * PI / 6 + turn;
            stroke(QPolygonF{polar(c, a, 0.6 * r), polar(c, a, 1.15 * r)}, 4, 0.4);
            // Without motion the rays are not marked as turning, so they join the ring in a single
            // still run and share its held picture.
            s.strokes.back().turning = motion;
        }
        stroke(arc(c, 0.85 * r, 0, 2 * PI), 3, 0.6, true);
    } else if (id == QLatin1String("nyx")) {
        for (const QPointF& o : {QPointF(-0.55, 0.2), QPointF(0, -0.45), QPointF(0.55, 0.2)}) {
            // The arc stops 0.6 short of a full turn and starts at 0.4, which leaves a gap of 1
            // radian facing right in each of the three rings.
            stroke(arc(c + o * r, 0.34 * r, 0.4, 2 * PI - 0.6), 6, 0.55);
        }
    } else if (id == QLatin1String("valkor")) {
        QPolygonF shield;
        for (const QPointF& p : {QPointF(-0.72, -0.8), QPointF(0.72, -0.8), QPointF(0.6, 0.55),
                                 QPointF(0, 1), QPointF(-0.6, 0.55)}) {
            shield << c + p * r;
        }
        stroke(shield, 6, 0.65, true);
        stroke(QPolygonF{c + QPointF(0, -0.55 * r), c + QPointF(0, 0.65 * r)}, 3, 0.3);
    } else if (id == QLatin1String("sylene")) {
        for (int i = 0; i < 4; ++i) {
            // Angles between PI and 2 * PI lie above the centre, so these are four arches, each
            // lower, wider and more opaque than the one before (opacity 0.25 up to 0.49).
            stroke(arc(c + QPointF(0, r * (0.1 + 0.24 * i)), r * (0.8 + 0.08 * i), PI + 0.3,
                       2 * PI - 0.3),
                   3, 0.25 + 0.08 * i);
        }
    } else if (id == QLatin1String("vesper")) {
        QPolygonF zigzag;
        for (int i = 0; i < 7; ++i) {
            // The points start at the top and alternate between two distances. With seven of them
            // the first and the last are both far ones, and the line is left open between them.
            const QPointF p = polar(c, -PI / 2 + i * 2 * PI / 7, (i % 2 == 0 ? 0.88 : 0.65) * r);
            zigzag << p;
            s.dots.push_back({p, 5, 0.8});
        }
        stroke(zigzag, 2, 0.4);
    }
    if (particles) {
        for (int i = 0; i < 14; ++i) {
            // Sparks read t whatever `motion` says; they come to rest without motion because
            // _frame() stops advancing the clock. Their distance from the centre sways between
            // 0.72 r and 1.08 r.
            const QPointF p = polar(c, 2.4 * i + 0.18 * t, r * (0.9 + 0.18 * std::sin(i + t)));
            if (id == QLatin1String("valkor")) {
                s.sparks.push_back({QRectF(p.x() - 2, p.y() - 3.5, 4, 7), false, 0.55});
            } else {
                const double radius = id == QLatin1String("sylene") ? 4 : 2;
                s.sparks.push_back({QRectF(p.x() - radius, p.y() - radius, 2 * radius, 2 * radius),
                                    true, id == QLatin1String("sylene") ? 0.4 : 0.55});
            }
        }
    }
    return s;
}

void paint_stacked_discs(QPainter& p, QPointF centre, std::vector<double> radii,
                         const QColor& color, double alpha) {
    // Written as a negated comparison so that NaN is dropped along with zero and negative radii.
    // NaN would break the sort's ordering, and an outer radius of zero would be a divisor below.
    std::erase_if(radii, [](double r) { return !(r > 0.0); });
    if (radii.empty() || alpha <= 0.0) return;
    std::sort(radii.begin(), radii.end());
    const double outer = radii.back();
    const double a = std::clamp(alpha, 0.0, 1.0);
    QRadialGradient g(centre, outer);
    const size_t n = radii.size();
    double inner = 0.0;
    for (size_t i = 0; i < n; ++i) {
        // Between radii[i-1] and radii[i], n - i discs lie over each other.
        QColor c = color;
        // Stacked layers multiply what they let through. For radii 50 and 100 at a = 0.5, the
        // inner part lies under two discs and gets 1 - 0.25 = 0.75, the outer ring 0.5.
        c.setAlphaF(float(color.alphaF() * (1.0 - std::pow(1.0 - a, double(n - i)))));
        // inner and the ring's outer edge, as fractions of the outer radius.
        g.setColorAt(inner, c);
        // Ending each ring 1e-4 before the next one starts makes a hard step instead of a blend:
        // radii 50 and 100 give stops at 0, 0.4999, 0.5 and 0.9999. With equal radii the end would
        // fall before the start, so max() holds it at `inner`.
        g.setColorAt(std::max(inner, radii[i] / outer - 1e-4), c);
        inner = radii[i] / outer;
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, outer, outer);
    p.restore();
}

void HeldLayer::paint(QPainter& p, const QRectF& bounds, const QRect& area, Key key,
                      double opacity, const std::function<void(QPainter&)>& draw,
                      Changed changed) {
    const QTransform t = p.deviceTransform();
    // A picture can be copied pixel for pixel only under a shift by whole pixels; scaling,
    // rotation or a fractional shift would resample and blur it.
    const bool whole = t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) &&
                       t.dy() == std::round(t.dy());
    // The margin of 3 leaves room for antialiased edges, and the intersection keeps the picture
    // from growing beyond the visible area.
    const QRect box = bounds.toAlignedRect().adjusted(-3, -3, 3, 3) & area;
    // The box and the antialiasing hint change the pixels, so they belong to the key. The opacity
    // does not: it is applied at the blit, so a fade or a pulse can reuse the picture.
    key.insert(key.end(), {double(box.x()), double(box.y()), double(box.width()),
                           double(box.height()), double(p.testRenderHint(QPainter::Antialiasing))});
    const bool held = key == _key;
    // With Changed::direct, a new key is painted straight through once, the next frame with the
    // same key makes the picture, and later frames only blit it.
    if (!whole || box.isEmpty() || (!held && changed == Changed::direct)) {
        // Changed since the last frame: likely to change again, so no picture yet.
        _key = std::move(key);
        _image = QImage();
        p.save();
        p.setOpacity(opacity);
        draw(p);
        p.restore();
        return;
    }
    if (!held || _image.isNull()) {
        _key = std::move(key);
        if (_image.size() != box.size()) {
            _image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        }
        _image.fill(Qt::transparent);
        // This painter must end before the picture is drawn below, which the enclosing block
        // ensures.
        QPainter ip(&_image);
        ip.setRenderHints(p.renderHints());
        ip.translate(-box.topLeft());
        draw(ip);
    }
    p.save();
    p.setOpacity(opacity);
    p.drawImage(box.topLeft(), _image);
    p.restore();
}

void DotSprites::paint(QPainter& p, const QPointF& centre, double radius, const QColor& color) {
    const QTransform t = p.deviceTransform();
    // The radius limit keeps the sprites small; larger dots and transformed painters take the
    // plain ellipse.
    if (t.type() > QTransform::TxTranslate || radius <= 0.0 || radius > 16.0) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(centre, radius, radius);
        p.restore();
        return;
    }
    if (color.rgba() != _color) {
        _color = color.rgba();
        _sprites.clear();
    }
    // The dot's place to a quarter pixel, its radius to an eighth.
    const QPointF device = t.map(centre);
    const QPoint cell(int(std::floor(device.x())), int(std::floor(device.y())));
    // Rounding can reach 4 as well as 0 to 3 (a fraction of 0.9 gives 3.6, so 4), which is why the
    // key below counts in fives.
    const int qx = int(std::lround((device.x() - cell.x()) * 4));
    const int qy = int(std::lround((device.y() - cell.y()) * 4));
    const int qr = int(std::lround(radius * 8));
    const int half = (qr + 7) / 8 + 2;
    // Radius 2 at device position (10.3, 20.9) gives qr = 16, qx = 1, qy = 4 and the key 409. Its
    // sprite is 10 pixels wide, with the dot centred at (4.25, 5).
    QImage& sprite = _sprites[(qr * 5 + qx) * 5 + qy];
    if (sprite.isNull()) {
        sprite = QImage(2 * half + 2, 2 * half + 2, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter sp(&sprite);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.setPen(Qt::NoPen);
        sp.setBrush(color);
        sp.drawEllipse(QPointF(half + qx / 4.0, half + qy / 4.0), qr / 8.0, qr / 8.0);
    }
    p.save();
    p.resetTransform();
    p.drawImage(cell - QPoint(half, half), sprite);
    p.restore();
}

namespace {

QRectF stroke_bounds(const SignatureShapes::Stroke& st) {
    return st.points.boundingRect().adjusted(-st.width, -st.width, st.width, st.width);
}

void draw_stroke(QPainter& p, const QColor& color, const SignatureShapes::Stroke& st,
                 double opacity) {
    p.setPen(QPen(color, st.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.setOpacity(opacity * st.opacity);
    if (st.closed) {
        p.drawPolygon(st.points);
    } else {
        p.drawPolyline(st.points);
    }
}

void draw_dots(QPainter& p, const SignatureShapes& s, double opacity) {
    p.setPen(Qt::NoPen);
    p.setBrush(s.color);
    for (const SignatureShapes::Disc& d : s.dots) {
        p.setOpacity(opacity * d.opacity);
        p.drawEllipse(d.centre, d.radius, d.radius);
    }
}

}  // namespace

void paint_signature(QPainter& p, const SignatureShapes& s, double opacity,
                     SignatureLayers* layers) {
    if (s.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    std::vector<double> radii;
    for (const SignatureShapes::Disc& d : s.glow) radii.push_back(d.radius);
    const double glow = opacity * s.glow.front().opacity;
    if (!layers) {
        paint_stacked_discs(p, s.centre, radii, s.color, glow);
        for (const SignatureShapes::Stroke& st : s.strokes) draw_stroke(p, s.color, st, opacity);
        draw_dots(p, s, opacity);
    } else {
        // The still shapes come from pictures; the glow's at full pulse.
        const QRect area = p.window();
        // This has to equal the factor used for the glow in signature_shapes(), so that glow /
        // full leaves opacity times pulse: 0.5 and 0.8 give 0.014 / 0.035 = 0.4.
        const double full = 0.035;
        const double outer = *std::max_element(radii.begin(), radii.end());
        layers->glow.paint(p, QRectF(s.centre - QPointF(outer, outer), QSizeF(2 * outer, 2 * outer)),
                           area, {double(s.color.rgba()), s.centre.x(), s.centre.y(), outer},
                           glow / full, [&](QPainter& q) {
                               paint_stacked_discs(q, s.centre, radii, s.color, full);
                           });
        size_t run = 0;
        // Strokes are taken in runs of equal `turning`, which preserves their painting order. A
        // moving aurelion has two runs: twelve rays, then the ring.
        for (size_t i = 0; i < s.strokes.size();) {
            size_t end = i + 1;
            while (end < s.strokes.size() && s.strokes[end].turning == s.strokes[i].turning) ++end;
            // The dots go with the last run so that they are painted over all strokes.
            const bool last = end == s.strokes.size();
            if (s.strokes[i].turning) {
                // Turning strokes of one opacity (the rays) are painted opaque into a picture
                // again at each frame, which is blitted at their opacity.
                bool one_opacity = true;
                QRectF bounds;
                for (size_t k = i; k < end; ++k) {
                    one_opacity = one_opacity && s.strokes[k].opacity == s.strokes[i].opacity;
                    bounds |= stroke_bounds(s.strokes[k]);
                }
                if (one_opacity) {
                    HeldLayer::Key key{double(s.color.rgba())};
                    for (size_t k = i; k < end; ++k) {
                        const SignatureShapes::Stroke& st = s.strokes[k];
                        key.insert(key.end(), {st.width, double(st.closed)});
                        for (const QPointF& pt : st.points) key.insert(key.end(), {pt.x(), pt.y()});
                    }
                    layers->turning.paint(
                        p, bounds, area, std::move(key), opacity * s.strokes[i].opacity,
                        [&](QPainter& q) {
                            for (size_t k = i; k < end; ++k) {
                                SignatureShapes::Stroke st = s.strokes[k];
                                st.opacity = 1.0;
                                draw_stroke(q, s.color, st, 1.0);
                            }
                        },
                        HeldLayer::Changed::repaint);
                } else {
                    for (size_t k = i; k < end; ++k) draw_stroke(p, s.color, s.strokes[k], opacity);
                }
                if (last) draw_dots(p, s, opacity);
            } else {
                if (layers->still.size() <= run) layers->still.resize(run + 1);
                QRectF bounds;
                // The opacity is in this key because the strokes and dots are drawn with it
                // already applied; a fade therefore changes the key at each step.
                HeldLayer::Key key{double(s.color.rgba()), opacity};
                for (size_t k = i; k < end; ++k) {
                    const SignatureShapes::Stroke& st = s.strokes[k];
                    bounds |= stroke_bounds(st);
                    key.insert(key.end(), {st.width, st.opacity, double(st.closed)});
                    for (const QPointF& pt : st.points) key.insert(key.end(), {pt.x(), pt.y()});
                }
                if (last) {
                    for (const SignatureShapes::Disc& d : s.dots) {
                        bounds |= QRectF(d.centre - QPointF(d.radius, d.radius),
                                         QSizeF(2 * d.radius, 2 * d.radius));
                        key.insert(key.end(), {d.centre.x(), d.centre.y(), d.radius, d.opacity});
                    }
                }
                // paint() calls the lambda before it returns, so capturing the loop's locals by
                // reference holds. `run` counts still runs only, so a run finds the same layer
                // again in the next frame.
                layers->still[run++].paint(p, bounds, area, std::move(key), 1.0, [&](QPainter& q) {
                    for (size_t k = i; k < end; ++k) draw_stroke(q, s.color, s.strokes[k], opacity);
                    if (last) draw_dots(q, s, opacity);
                });
            }
            i = end;
        }
        // Without strokes the loop above never ran, so the dots have not been painted yet.
        if (s.strokes.empty()) draw_dots(p, s, opacity);
    }
    // Strokes painted directly leave their own pen and an empty brush behind, so both are set
    // again for the sparks.
    p.setPen(Qt::NoPen);
    p.setBrush(s.color);
    for (const SignatureShapes::Spark& sp : s.sparks) {
        p.setOpacity(opacity * sp.opacity);
        if (sp.round && layers) {
            layers->sparks.paint(p, sp.rect.center(), sp.rect.width() / 2, s.color);
        } else if (sp.round) {
            p.drawEllipse(sp.rect);
        } else {
            p.drawRect(sp.rect);
        }
    }
    p.restore();
}

SummonSignature::SummonSignature(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _ticker = shown_ticker(this, [this](double dt) { _frame(dt); });
    connect(&Visuals::instance(), &Visuals::changed, this, [this] { update(); });
}

void SummonSignature::configure(const QString& id) {
    _hero_id = id;
    // The held pictures need no clearing here: their keys contain the colour and the geometry, so
    // another hero's shapes do not match them.
    _t = 0.0;
    _since_redraw = 0.0;
    update();
}

void SummonSignature::set_opacity(double opacity) {
    _opacity = opacity;
    update();
}

void SummonSignature::_frame(double dt) {
    // Without motion the clock stands still, so the emblem resumes from the same pose when motion
    // returns.
    if (!Visuals::instance().motion()) return;
    _t += dt;
    _since_redraw += dt;
    // The small tolerance absorbs rounding: two ticks of 1/60 should count as 1/30 even if their
    // sum falls a hair short. Ticks at that rate thus redraw every second time.
    if (_since_redraw + 1e-9 >= REDRAW_SECONDS) {
        _since_redraw = 0.0;
        update();
    }
}

void SummonSignature::paintEvent(QPaintEvent*) {
    ++_redraws;
    const Visuals& v = Visuals::instance();
    QPainter p(this);
    paint_signature(p, signature_shapes(_hero_id, size(), _t, v.motion(), v.flashes(),
                                        v.particles()),
                    _opacity, &_layers);
}

}  // namespace ardanel
