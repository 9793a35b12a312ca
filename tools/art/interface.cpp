/*
 * Paints the interface artwork with QPainter: icons, rooms, avatar pieces, frames, landscapes,
 * maps and banners. Small glyph functions draw in a 100-unit box and _icon() scales them to
 * pixels; scenes and frames draw directly in pixels, and avatar pieces in rig units.
 * paint_interface() gathers icons, rooms and pieces into three packed sheets, whose regions make
 * up the atlas it returns, and saves the larger pictures as files of their own. paint_frames()
 * works apart from it and returns a description of the frames instead. Variety comes from
 * seed_of() on a name rather than from a random generator, so positions and hues follow from the
 * names.
 */
#include "interface.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>

#include "canvas.h"
#include "figure.h"
#include "parts.h"

using nlohmann::ordered_json;

namespace art {

namespace {

// The glyphs keep to 100 units and _icon() scales by 0.96, so this size can change without
// touching their coordinates.
constexpr int ICON_PX = 96;       // an icon is painted at 96 x 96 from a 100-unit box
// Shared by _piece() and _trimmed(), so pieces cut either way have the same scale. A head box of
// 44 x 49 units becomes 176 x 196 pixels.
constexpr double PIECE_PX = 4.0;  // pixels per rig unit of the avatar pieces
constexpr double LINE = 4.0;      // icon outline, in icon units

QColor _hex(const char* h) {
    return QColor(QString("#") + h);
}
// Blends channel by channel: t = 0 gives a, t = 1 gives b, and t should stay between them. The
// alpha of both inputs is dropped, so the result is opaque. With t = 0.45 and white as b, each
// channel moves 45 percent of the way to full.
QColor _mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QPainterPath _ell(QPointF c, double rx, double ry) {
    return ellipse_path(c, rx, ry);
}
QPainterPath _rect(QRectF r, double radius) {
    return rounded_path(r, radius);
}
QPainterPath _poly(std::initializer_list<QPointF> pts) {
    return poly_path(pts);
}
// A regular star or polygon of n points about c.
QPainterPath _star(QPointF c, int n, double outer, double inner, double turn = -M_PI / 2) {
    QPainterPath p;
    // With an inner radius, corners alternate between the two radii, so n = 5 gives 10 corners 36
    // degrees apart. An inner radius of 0 gives a plain polygon of n corners. The default turn
    // puts the first corner at the top, since y runs downwards; a turn of 0 puts it on the right.
    const int k = inner > 0 ? 2 * n : n;
    for (int i = 0; i < k; ++i) {
        const double r = (inner > 0 && i % 2) ? inner : outer;
        const double a = turn + i * 2 * M_PI / k;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

// Used by the glyphs for their filled shapes, so that they share one outline width. Shapes that
// need a thinner line, such as the inner disc of _coin(), call shade_shape() themselves.
void _fill(QPainter& p, const QPainterPath& path, const QColor& c) {
    shade_shape(p, path, c, LINE);
}

// --- Icon glyphs, in a 100 x 100 box ---------------------------------------------------

using Glyph = std::function<void(QPainter&, const QColor&)>;

// Glyphs share this signature so that they can be stored as a Glyph. The colour passed in is that
// of the main body; secondary tones are derived from it with lighter() and darker(), or fixed
// where a material should not follow it, such as wood or skin.
void _gem(QPainter& p, const QColor& c) {
    _fill(p, _poly({{50, 12}, {84, 38}, {50, 90}, {16, 38}}), c);
    shine_stroke(p, _poly({{50, 20}, {28, 38}, {50, 38}}), 3);
}
void _coin(QPainter& p, const QColor& c) {
    _fill(p, _ell({50, 52}, 36, 36), c);
    shade_shape(p, _ell({50, 52}, 24, 24), c.lighter(115), 2.5);
}
void _ticket(QPainter& p, const QColor& c) {
    // The notches are circles centred on the left and right edges (x = 12 and 88) at mid height,
    // 28 + 46 / 2 = 51, so half of each circle bites into the ticket.
    QPainterPath t = _rect(QRectF(12, 28, 76, 46), 8).subtracted(_ell({12, 51}, 8, 8));
    t = t.subtracted(_ell({88, 51}, 8, 8));
    _fill(p, t, c);
    p.setPen(QPen(ink(), 2.5, Qt::DashLine));
    p.drawLine(QPointF(62, 32), QPointF(62, 70));
}
// The stopper is painted after the body because it overlaps the neck: the neck starts at y = 14
// and the stopper reaches down to 18.
void _flask(QPainter& p, const QColor& c) {
    QPainterPath f;
    f.moveTo(40, 14);
    f.lineTo(60, 14);
    f.lineTo(60, 40);
    f.cubicTo(82, 50, 84, 88, 50, 90);
    f.cubicTo(16, 88, 18, 50, 40, 40);
    f.closeSubpath();
    _fill(p, f, c);
    _fill(p, _rect(QRectF(36, 8, 28, 10), 3), _hex("b08a5a"));
}
void _crystal(QPainter& p, const QColor& c) {
    _fill(p, _poly({{50, 8}, {70, 34}, {62, 90}, {38, 90}, {30, 34}}), c);
    _fill(p, _poly({{24, 48}, {34, 60}, {30, 88}, {16, 84}}), c.darker(115));
    _fill(p, _poly({{76, 48}, {84, 84}, {70, 88}, {66, 60}}), c.darker(115));
}
void _key(QPainter& p, const QColor& c) {
    QPainterPath k = _ell({32, 34}, 20, 20).subtracted(_ell({32, 34}, 8, 8));
    k.addRect(QRectF(44, 40, 44, 10));
    k.addRect(QRectF(72, 48, 8, 16));
    k.addRect(QRectF(58, 48, 8, 12));
    _fill(p, k.simplified(), c);
}
// An inner radius of 0 makes _star() return a plain hexagon, and the turn of 0 sets corners at the
// far left and right. The glow goes on last so that it lies on the face.
void _stone(QPainter& p, const QColor& c) {
    _fill(p, _star({50, 52}, 6, 38, 0, 0), c);
    glow(p, {50, 52}, 18, 18, Qt::white, 0.6);
}
void _drop(QPainter& p, const QColor& c) {
    QPainterPath d;
    d.moveTo(50, 8);
    d.cubicTo(64, 34, 82, 50, 82, 66);
    d.cubicTo(82, 84, 66, 94, 50, 94);
    d.cubicTo(34, 94, 18, 84, 18, 66);
    d.cubicTo(18, 50, 36, 34, 50, 8);
    _fill(p, d, c);
}
void _flame(QPainter& p, const QColor& c) {
    QPainterPath f;
    f.moveTo(50, 6);
    f.cubicTo(60, 30, 86, 44, 80, 70);
    f.cubicTo(76, 88, 62, 94, 50, 94);
    f.cubicTo(30, 94, 18, 80, 20, 62);
    f.cubicTo(22, 46, 34, 42, 36, 26);
    f.cubicTo(44, 36, 44, 22, 50, 6);
    _fill(p, f, c);
    _fill(p, _ell({50, 74}, 12, 16), c.lighter(140));
}
// The stalk line runs inside the outline along the leaf's diagonal, so it has to follow the fill
// that would otherwise cover it.
void _leaf(QPainter& p, const QColor& c) {
    QPainterPath l;
    l.moveTo(16, 86);
    l.cubicTo(14, 40, 40, 14, 86, 12);
    l.cubicTo(86, 58, 60, 86, 16, 86);
    _fill(p, l, c);
    p.setPen(QPen(ink(), 3));
    p.drawLine(QPointF(20, 82), QPointF(70, 28));
}
void _mountain(QPainter& p, const QColor& c) {
    _fill(p, _poly({{6, 88}, {38, 22}, {56, 52}, {68, 36}, {94, 88}}), c);
    _fill(p, _poly({{38, 22}, {48, 42}, {40, 38}, {30, 40}}), _hex("f2eee3"));
}
void _sun(QPainter& p, const QColor& c) {
    _fill(p, _star({50, 50}, 12, 46, 30), c);
    _fill(p, _ell({50, 50}, 24, 24), c.lighter(125));
}
// Taking a circle shifted up and to the right out of the disc leaves a crescent open to the upper
// right. The small star sits at the lower right and is painted over the crescent's end.
void _moon(QPainter& p, const QColor& c) {
    _fill(p, _ell({48, 50}, 38, 38).subtracted(_ell({66, 38}, 32, 32)), c);
    _fill(p, _star({72, 68}, 4, 9, 3.5), c.lighter(130));
}
void _sword(QPainter& p, const QColor& c) {
    // The sword is drawn upright about the origin and then turned 45 degrees clockwise, which
    // takes its tip from (0, -46) to about (82.5, 17.5) in the box. The restore matters to
    // _swords() and _room(), which go on painting with the same painter.
    p.save();
    p.translate(50, 50);
    p.rotate(45);
    _fill(p, _poly({{-6, 20}, {-6, -34}, {0, -46}, {6, -34}, {6, 20}}), c);
    _fill(p, _rect(QRectF(-20, 16, 40, 8), 3), _hex("d9a84a"));
    _fill(p, _rect(QRectF(-5, 24, 10, 20), 3), _hex("7a4a2a"));
    p.restore();
}
void _shield(QPainter& p, const QColor& c) {
    QPainterPath s;
    s.moveTo(50, 8);
    s.lineTo(86, 20);
    s.cubicTo(86, 56, 72, 80, 50, 94);
    s.cubicTo(28, 80, 14, 56, 14, 20);
    s.closeSubpath();
    _fill(p, s, c);
    _fill(p, _star({50, 46}, 4, 16, 6), c.lighter(140));
}
void _cross(QPainter& p, const QColor& c) {
    QPainterPath x = _rect(QRectF(38, 12, 24, 76), 6);
    x.addPath(_rect(QRectF(12, 38, 76, 24), 6));
    _fill(p, x.simplified(), c);
}
void _swirl(QPainter& p, const QColor& c) {
    _fill(p, _ell({50, 50}, 38, 38), c.darker(130));
    p.setBrush(Qt::NoBrush);
    QPen pen(c.lighter(150), 6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    QPainterPath s;
    // The 61 points turn through 13.2 radians, a little over two turns, while the radius grows
    // from 4 to 34. With half the 6-unit pen added the line reaches 37, just within the disc of
    // 38.
    for (int i = 0; i <= 60; ++i) {
        const double a = i * 0.22, r = 4 + i * 0.5;
        const QPointF q(50 + r * std::cos(a), 50 + r * std::sin(a));
        if (i == 0)
            s.moveTo(q);
        else
            s.lineTo(q);
    }
    p.drawPath(s);
}
void _stars(QPainter& p, const QColor& c) {
    for (QPointF s : {QPointF(30, 36), QPointF(68, 30), QPointF(52, 70)})
        _fill(p, _star(s, 5, 20, 8), c);
}
// Painting order gives the depth: the roof covers the top of the walls, which start at y = 46
// while the roof ends at 50, and the door goes on last.
void _house(QPainter& p, const QColor& c) {
    _fill(p, _rect(QRectF(22, 46, 56, 44), 4), c);
    _fill(p, _poly({{10, 50}, {50, 12}, {90, 50}}), c.darker(140));
    _fill(p, _rect(QRectF(42, 62, 16, 28), 3), _hex("7a4a2a"));
}
void _swords(QPainter& p, const QColor& c) {
    _sword(p, c);
    p.save();
    // Mirrors the second sword about the middle of the box: x becomes 100 - x, so its tip lands
    // near 17.5 and the blades cross.
    p.translate(100, 0);
    p.scale(-1, 1);
    _sword(p, c);
    p.restore();
}
void _people(QPainter& p, const QColor& c) {
    // The two bodies span x 16 to 52 and 48 to 84, so the right one, painted second, overlaps the
    // left by 4 units. The left body is darkened to read as standing behind. Heads keep a fixed
    // skin tone whatever colour is passed.
    for (double x : {34.0, 66.0}) {
        _fill(p, _rect(QRectF(x - 18, 52, 36, 40), 16), x < 50 ? c.darker(120) : c);
        _fill(p, _ell({x, 36}, 14, 14), _hex("f0c8a0"));
    }
}
void _flag(QPainter& p, const QColor& c) {
    _fill(p, _rect(QRectF(20, 8, 8, 86), 3), _hex("7a4a2a"));
    QPainterPath f;
    f.moveTo(28, 14);
    f.cubicTo(50, 4, 62, 24, 86, 14);
    f.lineTo(86, 54);
    f.cubicTo(62, 64, 50, 44, 28, 54);
    f.closeSubpath();
    _fill(p, f, c);
}
void _scroll(QPainter& p, const QColor& c) {
    _fill(p, _rect(QRectF(22, 14, 56, 72), 6), c);
    _fill(p, _rect(QRectF(14, 8, 72, 14), 7), c.darker(120));
    _fill(p, _rect(QRectF(14, 78, 72, 14), 7), c.darker(120));
    p.setPen(QPen(ink(), 3));
    for (double y : {36.0, 50.0, 64.0}) p.drawLine(QPointF(32, y), QPointF(68, y));
}
// The glow comes first so that it shows through the hole of the ring as well as around it.
void _portal(QPainter& p, const QColor& c) {
    glow(p, {50, 50}, 44, 44, c.lighter(150), 0.9);
    _fill(p, _ell({50, 50}, 38, 38).subtracted(_ell({50, 50}, 24, 24)), c);
    _fill(p, _star({50, 50}, 4, 14, 5), Qt::white);
}
void _lines(QPainter& p, const QColor& c) {
    for (double y : {24.0, 46.0, 68.0}) _fill(p, _rect(QRectF(16, y, 68, 12), 6), c);
}
void _envelope(QPainter& p, const QColor& c) {
    _fill(p, _rect(QRectF(10, 24, 80, 56), 6), c);
    p.setPen(QPen(ink(), 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(12, 28), QPointF(50, 56), QPointF(88, 28)}));
}
void _bubble(QPainter& p, const QColor& c) {
    QPainterPath b = _rect(QRectF(10, 14, 80, 56), 20);
    b.addPath(_poly({{26, 62}, {22, 88}, {46, 66}}));
    _fill(p, b.simplified(), c);
    for (double x : {32.0, 50.0, 68.0}) _fill(p, _ell({x, 42}, 5, 5), ink().lighter(200));
}
void _ring(QPainter& p, const QColor& c) {
    _fill(p, _ell({50, 50}, 40, 40).subtracted(_ell({50, 50}, 20, 20)), Qt::white);
    // Four bands stand on the diagonals at 45, 135, 225 and 315 degrees. In the turned frame each
    // runs from y = -40 to -20, exactly the ring's outer and inner radius. The ring itself stays
    // white, and the passed colour goes to the bands.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(50, 50);
        p.rotate(45 + 90 * i);
        _fill(p, QPainterPath(_rect(QRectF(-9, -40, 18, 20), 3)), c);
        p.restore();
    }
}
void _shirt(QPainter& p, const QColor& c) {
    _fill(p,
          _poly({{30, 14},
                 {42, 20},
                 {58, 20},
                 {70, 14},
                 {92, 32},
                 {80, 46},
                 {72, 40},
                 {72, 90},
                 {28, 90},
                 {28, 40},
                 {20, 46},
                 {8, 32}}),
          c);
}
void _trophy(QPainter& p, const QColor& c) {
    QPainterPath cup;
    cup.moveTo(24, 12);
    cup.lineTo(76, 12);
    cup.cubicTo(76, 50, 64, 62, 50, 62);
    cup.cubicTo(36, 62, 24, 50, 24, 12);
    _fill(p, cup, c);
    _fill(p, _rect(QRectF(44, 60, 12, 16), 2), c.darker(120));
    _fill(p, _rect(QRectF(28, 76, 44, 12), 4), c.darker(140));
}
void _cog(QPainter& p, const QColor& c) {
    _fill(p, _star({50, 50}, 8, 42, 32, 0).subtracted(_ell({50, 50}, 12, 12)), c);
}
void _bag(QPainter& p, const QColor& c) {
    _fill(p, _rect(QRectF(16, 34, 68, 56), 10), c);
    p.setPen(QPen(ink(), 5));
    p.setBrush(Qt::NoBrush);
    // drawArc() counts in sixteenths of a degree, from the right and counterclockwise, so 0 to 180
    // * 16 is the upper half. The arc's ends lie at y = 34, the top edge of the bag.
    p.drawArc(QRectF(32, 14, 36, 40), 0, 180 * 16);
}
void _arrow(QPainter& p, const QColor& c) {
    _fill(p, _poly({{40, 10}, {60, 10}, {60, 46}, {78, 46}, {50, 78}, {22, 46}, {40, 46}}), c);
    _fill(p, _rect(QRectF(14, 82, 72, 10), 4), c.darker(130));
}
void _speaker(QPainter& p, const QColor& c) {
    _fill(p, _poly({{14, 38}, {34, 38}, {58, 16}, {58, 84}, {34, 62}, {14, 62}}), c);
    p.setPen(QPen(ink(), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Starting at -50 degrees and spanning 100 centres both waves on the speaker's axis. The brush
    // is irrelevant to drawArc(), which strokes the curve alone.
    p.drawArc(QRectF(50, 30, 30, 40), -50 * 16, 100 * 16);
    p.drawArc(QRectF(50, 18, 44, 64), -50 * 16, 100 * 16);
}
void _picture(QPainter& p, const QColor& c) {
    _fill(p, _rect(QRectF(10, 18, 80, 64), 6), _hex("f2eee3"));
    _fill(p, _poly({{16, 76}, {40, 40}, {56, 62}, {66, 50}, {84, 76}}), c);
    _fill(p, _ell({70, 34}, 7, 7), _hex("f3d27e"));
}
void _person(QPainter& p, const QColor& c) {
    _fill(p, _rect(QRectF(22, 56, 56, 36), 18), c);
    _fill(p, _ell({50, 34}, 18, 18), _hex("f0c8a0"));
}
// The extra flag keeps this from being a Glyph by itself, so paint_interface() wraps it in
// lambdas. A closed lid spans y 30 to 50 and overlaps the body, which starts at 46; a full chest
// raises it to 22 to 42, which opens a gap of 4 units.
void _chest(QPainter& p, const QColor& c, bool full) {
    if (full) {
        glow(p, {50, 36}, 40, 26, _hex("f3d27e"), 0.9);
        for (QPointF g : {QPointF(38, 38), QPointF(56, 32), QPointF(66, 42)})
            _fill(p, _ell(g, 9, 9), _hex("f2c45f"));
    }
    _fill(p, _rect(QRectF(12, 46, 76, 42), 6), c);
    _fill(p, _rect(QRectF(12, full ? 22 : 30, 76, 20), 8), c.lighter(115));
    _fill(p, _rect(QRectF(44, 50, 12, 14), 2), _hex("f2c45f"));
}
// The 16-pointed rim is the same for both seals; points sets the corners of the inner star, and
// paint_interface() passes 4 or 5.
void _seal(QPainter& p, const QColor& c, int points) {
    _fill(p, _star({50, 50}, 16, 44, 38), c.darker(130));
    _fill(p, _star({50, 50}, points, 30, 13), c);
}
// The two ribbons slant across each other, and the disc comes after them to cover their lower
// ends: they reach y = 46 and the disc starts at 40.
void _medal(QPainter& p, const QColor& c) {
    _fill(p, _poly({{30, 6}, {44, 6}, {56, 46}, {42, 46}}), _hex("ee6b80"));
    _fill(p, _poly({{70, 6}, {56, 6}, {44, 46}, {58, 46}}), _hex("5cb6f0"));
    _fill(p, _ell({50, 66}, 26, 26), c);
    _fill(p, _star({50, 66}, 5, 13, 6), c.lighter(130));
}
void _armour(QPainter& p, const QColor& c) {
    _fill(p,
          _poly({{26, 12},
                 {40, 18},
                 {60, 18},
                 {74, 12},
                 {90, 30},
                 {76, 44},
                 {72, 90},
                 {28, 90},
                 {24, 44},
                 {10, 30}}),
          c);
    _fill(p, _rect(QRectF(38, 36, 24, 30), 4), c.lighter(125));
}
// The cord is the arc from 20 to 160 degrees, and it is drawn first so that the charm lies over
// whatever it meets.
void _talisman(QPainter& p, const QColor& c) {
    p.setPen(QPen(ink(), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(26, 6, 48, 50), 20 * 16, 140 * 16);
    _fill(p, _star({50, 62}, 4, 30, 14, -M_PI / 2), c);
    _fill(p, _ell({50, 62}, 8, 8), c.lighter(150));
}
// The stone keeps one fixed colour and c tints the carved sign alone, so the rarities of a rune
// differ by their sign's colour.
void _rune(QPainter& p, const QColor& c, int mark) {
    _fill(p, _poly({{50, 8}, {86, 30}, {80, 80}, {50, 94}, {20, 80}, {14, 30}}), _hex("8a8fa8"));
    QPen pen(c, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Four signs serve a catalogue of any length: a fifth rune, with mark 4, gets the sign of the
    // first. As mark is the rune's position, moving runes about in the catalogue changes their
    // signs.
    switch (mark % 4) {
        case 0:  // dawn: a rising arc
            p.drawArc(QRectF(30, 34, 40, 40), 0, 180 * 16);
            p.drawLine(QPointF(26, 60), QPointF(74, 60));
            break;
        case 1:  // rock: a triangle
            p.drawPolygon(QPolygonF({QPointF(50, 28), QPointF(72, 70), QPointF(28, 70)}));
            break;
        case 2:  // sap: a branching line
            p.drawLine(QPointF(50, 74), QPointF(50, 26));
            p.drawLine(QPointF(50, 48), QPointF(32, 32));
            p.drawLine(QPointF(50, 56), QPointF(68, 40));
            break;
        default:  // zephyr: two waves
            for (double y : {40.0, 60.0}) {
                QPainterPath w(QPointF(28, y));
                w.cubicTo(38, y - 10, 48, y + 10, 58, y);
                w.cubicTo(64, y - 6, 70, y - 4, 74, y);
                p.drawPath(w);
            }
    }
}

// Disc is optional: a default QColor is invalid and paints no backdrop. The backdrop must come
// before the glyph, and its radius of 47 with a 3-unit line stays inside the 100-unit box.
QImage _icon(const Glyph& glyph, const QColor& color, const QColor& disc = QColor()) {
    QImage img = canvas(ICON_PX, ICON_PX);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(ICON_PX / 100.0, ICON_PX / 100.0);
    if (disc.isValid()) shade_shape(p, _ell({50, 50}, 47, 47), disc, 3);
    glyph(p, color);
    return img;
}

// --- Rooms -----------------------------------------------------------------------------

QImage _room(const std::string& key, uint64_t seed) {
    // An unlisted key does not fail: it gets the fallback wall colour and, through the last branch
    // further down, the wardrobe's furniture. The seed changes hues alone, so a room's layout is
    // fixed by its key.
    const int W = 640, H = 360;
    QImage img = canvas(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    static const std::map<std::string, const char*> walls = {
        {"gacha", "3a2f6e"},  {"quests", "5a4030"}, {"shop", "40304a"},
        {"social", "2f3f5e"}, {"team", "4a3a2e"},   {"wardrobe", "5a3050"}};
    const auto w = walls.find(key);
    const QColor wall = _hex(w == walls.end() ? "3a3050" : w->second);
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, wall.darker(160));
    g.setColorAt(0.7, wall);
    g.setColorAt(1, wall.darker(130));
    p.fillRect(img.rect(), g);
    // Floor boards and a back wall with two arched windows.
    p.fillRect(QRectF(0, H * 0.72, W, H * 0.28), _mix(wall, _hex("7a5a3a"), 0.6));
    p.setPen(QPen(ink(), 2));
    // The boards are 80 pixels apart at the wall and their lower ends lie 40 pixels to the left,
    // giving the floor a slant. The ninth line starts at x = 640 and ends at 600, which fills the
    // right corner.
    for (int i = 0; i < 9; ++i) p.drawLine(QPointF(i * 80, H * 0.72), QPointF(i * 80 - 40, H));
    for (double x : {110.0, 470.0}) {
        QPainterPath arch = _rect(QRectF(x, 40, 70, 120), 34);
        shade_shape(p, arch, _hex("9ac8f0"), 4);
        glow(p, {x + 35, 100}, 70, 80, _hex("f6e09a"), 0.25);
    }
    // The room's own piece of furniture in the middle.
    const QPointF c(W / 2.0, H * 0.55);
    if (key == "gacha") {
        glow(p, c, 120, 120, _hex("b585ff"), 0.6);
        shade_shape(p, _ell(c, 90, 110).subtracted(_ell(c, 66, 86)), _hex("8a6ad8"), 4);
    } else if (key == "quests") {
        shade_shape(p, _rect(QRectF(c.x() - 110, 70, 220, 150), 8), _hex("a07850"), 4);
        // Five notes 40 pixels apart, with every second one hung 30 pixels lower.
        for (int i = 0; i < 5; ++i)
            shade_shape(p, _rect(QRectF(c.x() - 96 + i * 40, 88 + (i % 2) * 30, 32, 44), 2),
                        _hex("f2eee3"), 2);
    } else if (key == "shop") {
        for (int row = 0; row < 3; ++row) {
            shade_shape(p, _rect(QRectF(c.x() - 130, 90 + row * 55, 260, 10), 3), _hex("8a5a3a"),
                        3);
            // The goods rest on the board: their centres are 10 pixels above its top edge and
            // their radius is 12, so they dip slightly into it. Their hues step by 47 degrees so
            // that neighbours are easy to tell apart.
            for (int i = 0; i < 6; ++i)
                shade_shape(p, _ell({c.x() - 110 + i * 44.0, 80.0 + row * 55}, 12, 12),
                            QColor::fromHsv(int((seed + row * 6 + i) * 47 % 360), 150, 230), 2);
        }
    } else if (key == "social") {
        for (int i = 0; i < 3; ++i) {
            const double x = c.x() - 120 + i * 120;
            shade_shape(p,
                        _poly({{x - 30, 50}, {x + 30, 50}, {x + 30, 180}, {x, 160}, {x - 30, 180}}),
                        QColor::fromHsv(int((seed + i * 97) % 360), 140, 200), 4);
        }
    } else if (key == "team") {
        shade_shape(p, _rect(QRectF(c.x() - 140, 200, 280, 16), 4), _hex("8a5a3a"), 3);
        for (int i = 0; i < 4; ++i) {
            p.save();
            // Read from the last step up: the glyph's middle (50, 50) goes to the origin, is
            // scaled by 1.2 and is then moved to its hook, so scaling does not displace it. The
            // hooks are at x = 215, 285, 355 and 425, with swords and shields taking turns.
            p.translate(c.x() - 105 + i * 70, 120);
            p.scale(1.2, 1.2);
            p.translate(-50, -50);
            (i % 2 ? _shield : _sword)(p, _hex("d8dde8"));
            p.restore();
        }
    } else {  // wardrobe
        shade_shape(p, _rect(QRectF(c.x() - 50, 50, 100, 170), 48), _hex("d9d3f2"), 4);
        glow(p, {c.x(), 130}, 50, 80, Qt::white, 0.5);
        for (int i = 0; i < 4; ++i)
            shade_shape(p, _rect(QRectF(c.x() + 90 + i * 30, 80, 24, 90), 6),
                        QColor::fromHsv(int((seed + i * 61) % 360), 120, 210), 3);
    }
    return img;
}

// --- Summoning banners -----------------------------------------------------------------

// A wide banner picture: a sky, a glowing sign on the right and rolling ground; its left side
// stays calm for the texts laid over it.
QImage _banner(const std::string& name) {
    const int W = 1200, H = 420;
    QImage img = canvas(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    struct Theme {
        const char* top;
        const char* bottom;
        const char* glow;
        const char* ground;
    };
    // An unknown name takes the aube colours, and the chain of branches below sends it to the
    // rising sun as well, so colours and sign still match.
    static const std::map<std::string, Theme> themes = {
        {"aube", {"2a1c4a", "e8a05a", "f6e09a", "5a3a4a"}},
        {"voile", {"0e0a24", "4a3488", "b48cf0", "1e1638"}},
        {"debutant", {"16324a", "6ab8a0", "d8f0b0", "2e5a40"}}};
    const auto t = themes.find(name);
    const Theme th = t == themes.end() ? themes.at("aube") : t->second;
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, _hex(th.top));
    sky.setColorAt(1, _hex(th.bottom));
    p.fillRect(img.rect(), sky);
    // At (912, 193) the sign sits well to the right, leaving the left side free for text. The
    // shapes of the three themes are placed relative to it, apart from the veils.
    const QPointF sign(W * 0.76, H * 0.46);
    glow(p, sign, 260, 220, _hex(th.glow), 0.55);
    p.setPen(QPen(_mix(_hex(th.glow), Qt::white, 0.3), 5, Qt::SolidLine, Qt::RoundCap));
    if (name == "voile") {
        // A crescent in drifting veils.
        shade_shape(p, _ell(sign, 90, 90).subtracted(_ell(sign + QPointF(38, -22), 80, 80)),
                    _hex("d9c8ff"), 3);
        // Without this the 5-pixel pen set above would outline the veils. They overlap and their
        // alpha is only 0.12, so the tint deepens softly where several meet.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            QColor veil = _hex("b48cf0");
            veil.setAlphaF(0.12f);
            p.setBrush(veil);
            p.drawEllipse(QPointF(W * (0.1 + 0.17 * i), H * (0.55 + 0.06 * (i % 3))), 260, 46);
        }
    } else if (name == "debutant") {
        // A young tree under a soft sun.
        shade_shape(p, _ell(sign + QPointF(0, -40), 70, 70), _hex("f6f0c0"), 3);
        for (int i = 0; i < 14; ++i) {
            const double a = i * 3.14159 / 7;
            // Both ends share a centre 54 pixels above the sign, since 0.6 * 90 = 54. The rays
            // therefore run from radius 90 to 130 around that point, clear of the disc of radius
            // 70 centred 40 above the sign.
            p.drawLine(sign + QPointF(std::cos(a), std::sin(a) - 0.6) * 90,
                       sign + QPointF(std::cos(a) * 130, std::sin(a) * 130 - 54));
        }
    } else {
        // A rising sun with its rays.
        shade_shape(p, _ell(sign, 88, 88), _hex("f6d07a"), 3);
        // Sixteen rays, 22.5 degrees apart, run from radius 112 to 170, which leaves a gap of 24
        // pixels around the sun's disc of 88.
        for (int i = 0; i < 16; ++i) {
            const double a = i * 3.14159 / 8;
            p.drawLine(sign + QPointF(std::cos(a), std::sin(a)) * 112,
                       sign + QPointF(std::cos(a), std::sin(a)) * 170);
        }
    }
    // Rolling hills in two layers.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hills;
        // The farther layer starts at y = 310.8 and the nearer at 352.8. The nearer must be
        // painted second, and it takes a quarter of ink to set it apart.
        const double base = H * (0.74 + 0.1 * layer);
        hills.moveTo(0, H);
        hills.lineTo(0, base);
        // The last arc begins at x = 1200 and ends at 1350, past the right edge, so the ridge
        // spans the full width before the path closes along the bottom. A quadratic curve rises
        // half as far as its control point: 40 gives 20 pixels and 20 gives 10, and adding the
        // layer number swaps the pattern between layers.
        for (int x = 0; x <= W; x += 150) {
            hills.quadTo(QPointF(x + 75, base - 40 + 20 * ((x / 150 + layer) % 2)),
                         QPointF(x + 150, base));
        }
        hills.lineTo(W, H);
        hills.closeSubpath();
        shade_shape(p, hills, _mix(_hex(th.ground), ink(), 0.25 * layer), 2);
    }
    return img;
}

// --- Avatar pieces ---------------------------------------------------------------------

QColor _skin(const std::string& id) {
    if (id == "ash") return _hex("e8d6c8");
    if (id == "dark") return _hex("8a5a3c");
    return _hex("f0c8a0");  // warm, and any other
}

// A common starting look for the avatar pieces. Callers overwrite the fields their part depends on
// before painting; the cape and weapon loops also set avatar back to false.
Look _piece_look(const std::string& id) {
    Look l = describe("avatar_" + id, "Soutien", "Lumière", "", false);
    l.avatar = true;
    l.headwear = 0;
    return l;
}

// A piece painted in its box: rig units of the piece's bone map onto the picture.
QImage _piece(const QRectF& box, const std::function<void(QPainter&)>& paint) {
    // The box decides both the size and the cut, so whatever the part paints beyond it is lost.
    // Fractional sizes are rounded up rather than losing a last row or column.
    QImage img =
        canvas(int(std::ceil(box.width() * PIECE_PX)), int(std::ceil(box.height() * PIECE_PX)));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(PIECE_PX, PIECE_PX);
    // Moves the box's top left corner to the picture's origin: for the head box, rig point (-22,
    // -38) lands on pixel (0, 0).
    p.translate(-box.topLeft());
    paint(p);
    return img;
}

// A piece drawn about its own origin, then cut to what it covers: its box stretches it.
QImage _trimmed(const std::function<void(QPainter&)>& paint) {
    // The canvas of 480 x 480 pixels covers -60 to 60 units both ways from the piece's origin; a
    // part reaching further is cut at its edge.
    QImage img = canvas(int(120 * PIECE_PX), int(120 * PIECE_PX));
    {
        // The inner scope ends the painter before the pixels are read back.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(PIECE_PX, PIECE_PX);
        p.translate(60, 60);
        paint(p);
    }
    // A null rectangle makes QImage::copy() return the whole picture, so a piece that painted
    // nothing comes out as an empty 480 x 480 image rather than as a null one.
    return img.copy(opaque_bounds(img));
}

QRectF _hair_box(const std::string& cut) {
    // Boxes are x, y, width and height in rig units, with negative y above the bone's origin. A
    // new cut needs a box that holds it entirely: tresse, the tallest, takes 56 x 77 units, or 224
    // x 308 pixels. An unlisted cut uses the court box.
    static const std::map<std::string, QRectF> b = {
        {"court", {-28, -42, 56, 53}},  {"long", {-28, -42, 56, 70}},
        {"piques", {-31, -44, 62, 59}}, {"queue", {-28, -42, 56, 57}},
        {"tresse", {-28, -42, 56, 77}}, {"rase", {-26, -42, 52, 23}}};
    auto it = b.find(cut);
    return it == b.end() ? QRectF(-28, -42, 56, 53) : it->second;
}

QRectF _hat_box(const std::string& head) {
    // Works as _hair_box() does, and an unlisted hat gets the same box as heaume. A wide or tall
    // hat therefore needs its own entry, or its brim or tip is cut off.
    static const std::map<std::string, QRectF> b = {
        {"capuche", {-27, -43, 54, 55}},         {"chapeau", {-34, -54, 68, 34}},
        {"heaume", {-27, -45, 54, 54}},          {"aureole", {-25, -52, 50, 18}},
        {"cornes", {-28, -54, 56, 32}},          {"masque", {-21, -18, 42, 20}},
        {"couronne_soleil", {-23, -52, 46, 27}}, {"couronne_neant", {-23, -52, 46, 27}},
        {"chapeau_nuit", {-34, -54, 68, 34}}};
    auto it = b.find(head);
    return it == b.end() ? QRectF(-27, -45, 54, 54) : it->second;
}

// The camp or theme colour a piece id suggests.
QColor _piece_color(const std::string& id) {
    // Looks for words inside the id, and the first match wins, so couronne_soleil turns gold and
    // chapeau_nuit violet. Ids with none of the words take a hue from their seed at fixed
    // saturation and brightness.
    if (id.find("aube") != std::string::npos || id.find("solaire") != std::string::npos ||
        id.find("soleil") != std::string::npos)
        return _hex("f3d27e");
    if (id.find("voile") != std::string::npos || id.find("nuit") != std::string::npos ||
        id.find("neant") != std::string::npos || id.find("crepuscule") != std::string::npos)
        return _hex("a874ff");
    if (id.find("lanterne") != std::string::npos) return _hex("f09a4a");
    return QColor::fromHsv(int(seed_of(id) % 360), 110, 200);
}

// Reads cosmetics.items[slot] and returns the ids in catalogue order. A missing or wrongly typed
// level gives an empty list instead of an error, so the caller's loop simply does not run.
std::vector<std::string> _pieces(const Catalogues& c, const char* slot) {
    std::vector<std::string> out;
    auto items = c.cosmetics.find("items");
    if (items == c.cosmetics.end() || !items->is_object()) return out;
    auto list = items->find(slot);
    if (list == items->end() || !list->is_array()) return out;
    for (const auto& item : *list) {
        auto id = item.find("id");
        // The order of these tests matters: the iterator may be dereferenced only once it is known
        // not to be the end, and get() needs a string or it would throw. Ids refused by
        // plain_name() are skipped without notice.
        if (item.is_object() && id != item.end() && id->is_string()) {
            const std::string s = id->get<std::string>();
            if (plain_name(s)) out.push_back(s);
        }
    }
    return out;
}

// --- Landscapes and maps ---------------------------------------------------------------

double _noise(uint64_t seed, double x) {
    // The three weights add up to 1, so the result stays within -1 and 1 and a caller can use its
    // amplitude as a firm limit. The waves are about 570, 230 and 100 pixels long, and the seed
    // shifts their phases.
    return 0.5 * std::sin(x * 0.011 + double(seed % 97)) +
           0.3 * std::sin(x * 0.027 + double(seed % 13)) +
           0.2 * std::sin(x * 0.061 + double(seed % 7));
}

void _hills(QPainter& p, int W, int H, double base, double amp, const QColor& c, uint64_t seed) {
    QPainterPath h(QPointF(0, H));
    // The ridge is sampled every 8 pixels. A width divisible by 8, such as 960, puts the last
    // sample exactly on the right edge.
    for (int x = 0; x <= W; x += 8) h.lineTo(x, base + amp * _noise(seed, x));
    h.lineTo(W, H);
    h.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(h);
}

// Words inside the name choose the scenery, and the same name gives the same picture. Tower and
// arena match none of the three sky flags, so they share the last set of colours and differ by
// what is added at the end.
QImage _landscape(const std::string& name, int W, int H) {
    const uint64_t seed = seed_of(name);
    QImage img = canvas(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool forest = name.find("forest") != std::string::npos;
    const bool peaks = name.find("peaks") != std::string::npos;
    const bool voidy = name.find("void") != std::string::npos;
    QColor sky_top = forest  ? _hex("5a8ac8")
                     : peaks ? _hex("8aa8d8")
                     : voidy ? _hex("1a1030")
                             : _hex("3a3060");
    QColor sky_low = forest  ? _hex("c8e0b0")
                     : peaks ? _hex("f0e0d0")
                     : voidy ? _hex("5a3080")
                             : _hex("c08060");
    QColor ground = forest  ? _hex("4a8a4a")
                    : peaks ? _hex("8a8aa0")
                    : voidy ? _hex("3a2058")
                            : _hex("a07850");
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, sky_top);
    g.setColorAt(1, sky_low);
    p.fillRect(img.rect(), g);
    // The star positions are products in unsigned 64-bit arithmetic, which wraps instead of
    // overflowing, and the remainder then lies from 0 to W - 1 or H - 1.
    if (voidy)
        for (int i = 0; i < 60; ++i)
            glow(
                p,
                {double((seed * (i + 3) * 2654435761u) % W), double((seed * (i + 7) * 40503u) % H)},
                3, 3, Qt::white, 0.8);
    // The mountains must come before the hills, which hide their feet: at H = 540 the feet are at
    // y = 378, while the far ridge dips no lower than 334.8 + 32.4 = 367.2.
    if (peaks)
        for (int i = 0; i < 5; ++i) {
            const double x = W * (0.1 + 0.2 * i), top = H * (0.18 + 0.08 * (i % 2));
            shade_shape(p, _poly({{x - W * 0.16, H * 0.7}, {x, top}, {x + W * 0.16, H * 0.7}}),
                        _hex("9aa0c8"), 3);
            shade_shape(
                p, _poly({{x - W * 0.04, top + H * 0.1}, {x, top}, {x + W * 0.04, top + H * 0.1}}),
                Qt::white, 2);
        }
    // The far ridge takes 45 percent of the low sky's colour, which makes it look hazy, and the
    // near one uses seed + 1 so that the two outlines do not run in parallel.
    _hills(p, W, H, H * 0.62, H * 0.06, _mix(ground, sky_low, 0.45), seed);
    _hills(p, W, H, H * 0.74, H * 0.05, ground, seed + 1);
    if (forest)
        for (int i = 0; i < 14; ++i) {
            // The trees stand at three depths, 2 percent of the height apart, and are painted
            // after the hills so that they stay in front of them.
            const double x = (seed * (i + 1) * 7919) % W, y = H * (0.66 + 0.02 * (i % 3));
            shade_shape(p, _poly({{x - 22, y}, {x, y - 70}, {x + 22, y}}), _hex("2f6a3a"), 3);
        }
    if (name.find("tower") != std::string::npos) {
        // The shaft comes before the roof, whose base at 0.14 of the height overlaps the shaft's
        // top at 0.12 and is wider on both sides.
        shade_shape(p, _rect(QRectF(W * 0.42, H * 0.12, W * 0.16, H * 0.66), 6), _hex("8a7a9a"), 4);
        shade_shape(p, _poly({{W * 0.4, H * 0.14}, {W * 0.5, H * 0.02}, {W * 0.6, H * 0.14}}),
                    _hex("6a4a8a"), 4);
    }
    if (name.find("arena") != std::string::npos)
        shade_shape(p, _ell({W * 0.5, H * 0.86}, W * 0.42, H * 0.1), _hex("c8a070"), 4);
    // The same flag is tested a second time because the stars belong behind the hills and these
    // shards in front. They are triangles with the point downwards, spaced 0.22 of the width
    // apart.
    if (voidy)
        for (int i = 0; i < 4; ++i)
            shade_shape(p,
                        _poly({{W * (0.15 + 0.22 * i) - 30, H * 0.4},
                               {W * (0.15 + 0.22 * i) + 30, H * 0.4},
                               {W * (0.15 + 0.22 * i), H * 0.52}}),
                        _hex("5a4070"), 3);
    return img;
}

// A chapter map: the land seen from above (grass, snow or the void's stone), scattered with its
// trees, rocks or floating shards, and the road through the ten stage places.
QImage _map(const std::string& name) {
    const int W = 720, H = 1080;
    const uint64_t seed = seed_of(name);
    QImage img = canvas(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool peaks = name.find("peaks") != std::string::npos;
    const bool voidy = name.find("void") != std::string::npos;
    // Peaks is tested before void, and a name with neither is treated as grassland.
    const QColor land = peaks ? _hex("c8d0e0") : voidy ? _hex("3a2a58") : _hex("5a9a4a");
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, land.darker(115));
    g.setColorAt(1, land.lighter(110));
    p.fillRect(img.rect(), g);
    // The scatter takes no account of the road, so it has to be painted first: the road and the
    // stage places then cover whatever falls under them.
    for (int i = 0; i < 40; ++i) {
        const QPointF c(double((seed * (i + 3) * 2654435761u) % W),
                        double((seed * (i + 11) * 40503u) % H));
        if (voidy) {
            glow(p, c, 16, 16, _hex("b585ff"), 0.5);
            shade_shape(p, _star(c, 4, 12, 5), _hex("8a6ad8"), 2);
        } else if (peaks) {
            shade_shape(
                p, _poly({{c.x() - 26, c.y() + 14}, {c.x(), c.y() - 24}, {c.x() + 26, c.y() + 14}}),
                _hex("9aa0c8"), 3);
        } else {
            shade_shape(p, _ell(c, 20, 20), _hex("2f6a3a"), 3);
        }
    }
    // Places are fractions of the width and height, from the first stage at the bottom to the
    // tenth at the top, each 0.089 of the height above the last. The first falls at about (101,
    // 929) pixels.
    static const double places[10][2] = {{0.14, 0.86},  {0.23, 0.771}, {0.31, 0.682}, {0.5, 0.593},
                                         {0.64, 0.504}, {0.73, 0.415}, {0.68, 0.326}, {0.73, 0.237},
                                         {0.79, 0.148}, {0.88, 0.059}};
    // The road enters at the bottom edge straight below the first place, so it does not begin in
    // the middle of the land.
    QPainterPath road(QPointF(places[0][0] * W, H));
    for (const auto& pl : places) road.lineTo(pl[0] * W, pl[1] * H);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice: 38 pixels of ink, then 30 of sand on top, which leaves a
    // 4-pixel ink edge on both sides. Swapping the two would hide the sand.
    p.setPen(QPen(ink(), 38, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(road);
    p.setPen(QPen(_hex("d8c090"), 30, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(road);
    for (const auto& pl : places)
        shade_shape(p, _ell({pl[0] * W, pl[1] * H}, 26, 14), _hex("b09060"), 3);
    return img;
}

// An event's banner: its own colours, lanterns or stars, and a glow.
QImage _event(const std::string& id) {
    // Both hues come from the one seed, and dividing by 7 first makes the second differ from the
    // first in most cases.
    const uint64_t seed = seed_of(id);
    const int W = 640, H = 320;
    QImage img = canvas(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor a = QColor::fromHsv(int(seed % 360), 140, 120),
                 b = QColor::fromHsv(int((seed / 7) % 360), 120, 220);
    QLinearGradient g(0, 0, W, H);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(img.rect(), g);
    glow(p, {W * 0.5, H * 0.5}, W * 0.4, H * 0.5, Qt::white, 0.35);
    const bool lanterns = id.find("lanterne") != std::string::npos;
    // The centres keep 40 pixels from the top and bottom, y running from 40 to 279, so a lantern
    // 32 pixels tall is not cut there. Sideways they may lie on the very edge.
    for (int i = 0; i < 9; ++i) {
        const QPointF c((seed * (i + 1) * 2654435761u) % W,
                        40 + (seed * (i + 5) * 40503u) % (H - 80));
        if (lanterns) {
            glow(p, c, 28, 28, _hex("f6b04a"), 0.7);
            shade_shape(p, _rect(QRectF(c.x() - 12, c.y() - 16, 24, 32), 8), _hex("f07d5c"), 3);
        } else {
            shade_shape(p, _star(c, 5, 16, 7), b.lighter(140), 3);
        }
    }
    return img;
}

// Pictures packed on a named sheet; their regions go to the atlas.
void _sheet(const std::vector<std::pair<std::string, QImage>>& pictures, const std::string& name,
            int width, const QString& assets, ordered_json& atlas) {
    Shelf shelf(width, 4);
    std::vector<QPoint> at;
    // Placing comes before painting because the sheet's height is known only when the last picture
    // has its place. Index i then ties a picture to its corner.
    for (const auto& [id, img] : pictures) at.push_back(shelf.place(img.size()));
    // An empty list would give a height of 0; one row keeps the sheet a valid picture.
    QImage sheet = canvas(width, std::max(1, shelf.height()));
    QPainter p(&sheet);
    for (size_t i = 0; i < pictures.size(); ++i) {
        p.drawImage(at[i], pictures[i].second);
        // The region is x, y, width and height in sheet pixels. The atlas is shared between
        // sheets, so ids must be unique across them: a repeated id overwrites the earlier entry,
        // although both pictures are on the sheets.
        atlas[pictures[i].first] = {
            {"sheet", name},
            {"region", ordered_json::array({at[i].x(), at[i].y(), pictures[i].second.width(),
                                            pictures[i].second.height()})}};
    }
    // The painter has to let go of the sheet before it is saved.
    p.end();
    save_png(sheet, assets + "/chibi/" + QString::fromStdString(name) + ".png");
}

// --- Frames --------------------------------------------------------------------------------

struct FramePiece {
    // Serves both as the file name and as the key in the description that paint_frames() returns.
    const char* name;
    int w, h;
    const char* mode;
    // The painting does not use these two: they are copied to the description as they stand.
    // Changing the radius or the size of a frame therefore does not adapt them, and they must be
    // edited by hand to match.
    int slices[4], inner[4];
    QColor face, rim;
    double radius;
    // Last and defaulted, so that the one hollow frame, panel_hollow, is the only entry that has
    // to spell it out.
    bool hollow = false;
};

// A framed plate: an ink edge, a rim of its own colour with a highlight, and its face (none for
// a hollow frame).
QImage _frame_picture(const FramePiece& f) {
    QImage img = canvas(f.w, f.h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 pixels leaves room for the ink line, which is 3 wide and reaches 1.5 beyond
    // the path.
    const QRectF outer(2, 2, f.w - 4, f.h - 4);
    QPainterPath edge = _rect(outer, f.radius);
    // The rim is 9 percent of the shorter side but at least 4 pixels: a button of 96 gets 8.64,
    // and a bar of 40 would get 3.6 and is raised to 4. The inner corners lose the same amount so
    // that both outlines stay parallel.
    const double rim = std::max(4.0, std::min(f.w, f.h) * 0.09);
    const QRectF in = outer.adjusted(rim, rim, -rim, -rim);
    QPainterPath hole = _rect(in, std::max(2.0, f.radius - rim));
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, 0, 0, f.h);
    g.setColorAt(0, f.rim.lighter(135));
    g.setColorAt(0.5, f.rim);
    g.setColorAt(1, f.rim.darker(140));
    p.setBrush(g);
    // A solid frame fills the entire plate with the rim's gradient and lets the face cover its
    // middle; a hollow one leaves the middle out, so it stays transparent.
    p.drawPath(f.hollow ? edge.subtracted(hole) : edge);
    if (!f.hollow) {
        QLinearGradient face(0, in.top(), 0, in.bottom());
        face.setColorAt(0, f.face.lighter(118));
        face.setColorAt(1, f.face.darker(112));
        p.setBrush(face);
        p.drawPath(hole);
    }
    p.setBrush(Qt::NoBrush);
    // The outlines follow the fills, which would otherwise cover the inner half of their strokes.
    p.setPen(QPen(ink(), 3));
    p.drawPath(edge);
    p.setPen(QPen(ink(), 2));
    p.drawPath(hole);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    // The shine spans the straight part of the top edge, between the rounded corners. On a round
    // frame hardly any is left: menu_medallion, 160 wide with radius 80, gets a line from x = 82
    // to 78.
    p.drawLine(QPointF(outer.left() + f.radius, outer.top() + rim * 0.45),
               QPointF(outer.right() - f.radius, outer.top() + rim * 0.45));
    return img;
}

}  // namespace

// Saves one picture per frame and returns size, slices, inner and mode under the frame's name, in
// the order of the table below.
ordered_json paint_frames(const QString& assets) {
    const QColor gold = _hex("e0b45a"), panel = _hex("2a2348"), light = _hex("41386c");
    const QColor rim = _hex("8a78c8"), grey = _hex("e8e8e8");
    // Columns follow FramePiece: name, width, height, mode, slices, inner, face, rim, radius,
    // hollow. A pressed button differs from a plain one in its darker colours and in inner, where
    // the second value gains the 2 that the fourth loses, so their sum stays 36.
    const std::vector<FramePiece> pieces = {
        {"button", 240, 96, "row", {44, 24, 44, 24}, {26, 18, 26, 18}, gold, _hex("a07830"), 30},
        {"button_pressed",
         240,
         96,
         "row",
         {44, 24, 44, 24},
         {26, 20, 26, 16},
         gold.darker(120),
         _hex("7a5a20"),
         30},
        {"button_alt", 240, 96, "row", {44, 24, 44, 24}, {26, 18, 26, 18}, light, rim, 30},
        {"input", 240, 80, "row", {36, 20, 36, 20}, {22, 16, 22, 16}, _hex("1b1430"), rim, 22},
        {"tab", 200, 80, "row", {36, 20, 36, 20}, {22, 14, 22, 14}, light, rim, 24},
        {"bar_rail",
         200,
         40,
         "row",
         {20, 10, 20, 10},
         {6, 6, 6, 6},
         _hex("120e22"),
         _hex("3a3060"),
         18},
        {"bar_fill", 200, 40, "row", {20, 10, 20, 10}, {6, 6, 6, 6}, grey, grey.darker(125), 18},
        {"nav_bar", 400, 120, "row", {60, 30, 60, 30}, {30, 20, 30, 20}, panel, rim, 34},
        {"nav_slot", 160, 120, "row", {40, 30, 40, 30}, {20, 16, 20, 16}, light, rim, 30},
        {"nav_slot_active",
         160,
         120,
         "row",
         {40, 30, 40, 30},
         {20, 16, 20, 16},
         gold.darker(150),
         gold,
         30},
        {"menu_line", 300, 72, "row", {40, 18, 40, 18}, {24, 12, 24, 12}, panel, rim, 22},
        {"menu_line_active", 300, 72, "row", {40, 18, 40, 18}, {24, 12, 24, 12}, light, gold, 22},
        {"header_bar", 300, 100, "row", {50, 26, 50, 26}, {30, 18, 30, 18}, panel, gold, 26},
        {"resource_pill",
         160,
         56,
         "row",
         {28, 14, 28, 14},
         {18, 8, 18, 8},
         _hex("1b1430"),
         rim,
         26},
        {"panel", 128, 128, "nine", {40, 40, 40, 40}, {22, 22, 22, 22}, panel, rim, 26},
        {"panel_light", 128, 128, "nine", {40, 40, 40, 40}, {22, 22, 22, 22}, light, rim, 26},
        {"panel_hollow",
         128,
         128,
         "nine",
         {40, 40, 40, 40},
         {22, 22, 22, 22},
         panel,
         gold,
         26,
         true},
        {"menu_panel", 128, 128, "nine", {40, 40, 40, 40}, {22, 22, 22, 22}, panel, gold, 26},
        {"card_3", 128, 160, "nine", {40, 40, 40, 40}, {18, 18, 18, 18}, light, _hex("6f9fea"), 24},
        {"card_4", 128, 160, "nine", {40, 40, 40, 40}, {18, 18, 18, 18}, light, _hex("b585ff"), 24},
        {"card_5", 128, 160, "nine", {40, 40, 40, 40}, {18, 18, 18, 18}, light, _hex("f2c45f"), 24},
        {"menu_medallion", 160, 160, "fit", {0, 0, 0, 0}, {24, 24, 24, 24}, panel, gold, 80},
        {"badge", 64, 64, "fit", {0, 0, 0, 0}, {8, 8, 8, 8}, _hex("ee6b80"), _hex("a03048"), 32},
    };
    ordered_json description = ordered_json::object();
    for (const FramePiece& f : pieces) {
        save_png(_frame_picture(f), assets + "/ui/frames/" + f.name + ".png");
        ordered_json e = {{"size", {f.w, f.h}},
                          {"slices", {f.slices[0], f.slices[1], f.slices[2], f.slices[3]}},
                          {"inner", {f.inner[0], f.inner[1], f.inner[2], f.inner[3]}},
                          {"mode", f.mode}};
        // The name is a char pointer, so it is made a string first; comparing it directly would
        // compare addresses. This frame alone carries a center entry, whose bounds lie 20 to each
        // side of the middle of its 300 pixels.
        if (std::string(f.name) == "header_bar") e["center"] = {130, 170};
        description[f.name] = e;
    }
    return description;
}

// Gives other painters the outfit ids under the same checks as the slots painted here; outfits
// themselves are not among the pieces that paint_interface() packs.
std::vector<std::string> outfits(const Catalogues& c) {
    return _pieces(c, "outfit");
}

// Builds on describe() with a fixed role and element, then replaces the colours, so that an
// outfit's look follows from its id. The cloth's dark and light tones are mixed from a single
// colour to keep them in tune.
Look outfit_look(const std::string& outfit) {
    Look l = describe("avatar_outfit_" + outfit, "Soutien", "Lumière", "", false);
    l.avatar = true;
    l.headwear = 0;
    l.gesture = "staff";
    l.write_gesture = false;
    const QColor c = _piece_color(outfit);
    l.cloth = c;
    l.cloth_dark = _mix(c, ink(), 0.45);
    l.trim = _mix(c, Qt::white, 0.45);
    l.metal = _hex("d8dde8");
    l.skin = _hex("f0c8a0");
    // This outfit has its own palette, so the block must come after the derived colours it
    // replaces. Metal and skin are left as set above.
    if (outfit == "eclaireur") {
        l.cloth = _hex("6a9a5a");
        l.cloth_dark = _hex("5a4030");
        l.trim = _hex("c8a060");
    }
    l.broad = outfit.find("armure") != std::string::npos;
    return l;
}

// Opens _sheet() to other painters, which can add their pictures to an atlas already begun. The
// ids they pass must not repeat those already in it.
void pack_sheet(const std::vector<std::pair<std::string, QImage>>& pictures, const std::string& name,
                int width, const QString& assets, ordered_json& atlas) {
    _sheet(pictures, name, width, assets, atlas);
}

ordered_json paint_interface(const Catalogues& c, const QString& assets) {
    ordered_json atlas = ordered_json::object();

    // Icons.
    std::vector<std::pair<std::string, QImage>> icons;
    // Paints the icon at once and queues it for the sheet. Leaving out disc passes an invalid
    // colour, which _icon() takes as no backdrop.
    auto icon = [&](const std::string& id, const Glyph& g, const QColor& col, QColor disc = {}) {
        icons.push_back({"icon_" + id, _icon(g, col, disc)});
    };
    icon("gemmes", _gem, _hex("5cd0f0"));
    icon("tickets", _ticket, _hex("f2c45f"));
    icon("or", _coin, _hex("f2c45f"));
    icon("potions", _flask, _hex("74d6a4"));
    icon("eclats", _crystal, _hex("b585ff"));
    icon("cles", _key, _hex("d9a84a"));
    icon("pierres", _stone, _hex("ee6b80"));
    const QColor disc_dark = _hex("2a2348");
    icon("Eau", _drop, _hex("5cb6f0"), disc_dark);
    icon("Feu", _flame, _hex("f07d5c"), disc_dark);
    icon("Vent", _leaf, _hex("82d6a0"), disc_dark);
    icon("Terre", _mountain, _hex("c49a5e"), disc_dark);
    icon("Lumière", _sun, _hex("f4dd8a"), disc_dark);
    icon("Ombre", _moon, _hex("b48cf0"), disc_dark);
    icon("Attaquant", _sword, _hex("d8dde8"), _hex("8a3040"));
    icon("Tank", _shield, _hex("6f9fea"), _hex("2a3a6a"));
    icon("Soutien", _cross, _hex("74d6a4"), _hex("2a5a40"));
    icon("Contrôle", _swirl, _hex("b585ff"), _hex("3a2a60"));
    icon("stun", _stars, _hex("f2c45f"));
    icon("shield", _shield, _hex("d9d3f2"));
    // A std::map is walked in key order, so the icons reach the sheet alphabetically and not as
    // listed here.
    const std::map<std::string, Glyph> nav = {
        {"home", _house},    {"combat", _swords}, {"team", _people}, {"social", _flag},
        {"quests", _scroll}, {"gacha", _portal},  {"menu", _lines}};
    for (const auto& [key, g] : nav) icon("nav_" + key, g, _hex("f3d27e"));
    const std::map<std::string, Glyph> menu = {
        {"mail", _envelope}, {"news", _scroll},         {"chat", _bubble},
        {"support", _ring},  {"friends", _people},      {"wardrobe", _shirt},
        {"trials", _portal}, {"achievements", _trophy}, {"settings", _cog},
        {"shop", _bag},      {"shards", _crystal},      {"install", _arrow},
        {"sound", _speaker}, {"graphics", _picture},    {"account", _person}};
    for (const auto& [key, g] : menu) icon("menu_" + key, g, _hex("c4b6f4"));
    icon(
        "coffre", [](QPainter& p, const QColor& col) { _chest(p, col, false); }, _hex("a07040"));
    icon(
        "coffre_plein", [](QPainter& p, const QColor& col) { _chest(p, col, true); },
        _hex("a07040"));
    icon("sun", _sun, _hex("f3d27e"));
    icon("moon", _moon, _hex("a874ff"));
    icon(
        "eveil_4", [](QPainter& p, const QColor& col) { _seal(p, col, 4); }, _hex("b585ff"));
    icon(
        "eveil_5", [](QPainter& p, const QColor& col) { _seal(p, col, 5); }, _hex("f2c45f"));
    const char* medals[] = {"f2c45f", "d8dde8", "c88a5a"};
    for (int i = 0; i < 3; ++i) icon("medal_" + std::to_string(i + 1), _medal, _hex(medals[i]));
    // The rarities used for both gear and runes: an arme slot becomes icon_arme_3, icon_arme_4 and
    // icon_arme_5. Adding a rarity here adds one icon per slot and per rune.
    const std::map<int, QColor> rarity = {
        {3, _hex("6f9fea")}, {4, _hex("b585ff")}, {5, _hex("f2c45f")}};
    auto slots = c.gear.find("slots");
    if (slots != c.gear.end() && slots->is_object())
        for (auto it = slots->begin(); it != slots->end(); ++it)
            for (const auto& [r, col] : rarity) {
                const std::string& k = it.key();
                // Slots other than arme and armure fall back to the talisman, so a new slot in the
                // catalogue still gets an icon.
                const Glyph g = k == "arme"     ? Glyph(_sword)
                                : k == "armure" ? Glyph(_armour)
                                                : Glyph(_talisman);
                // The backdrop is the rarity colour taken 70 percent towards ink, dark enough for
                // the glyph in the full colour to stand out.
                icon(k + "_" + std::to_string(r), g, col, _mix(col, ink(), 0.7));
            }
    auto runes = c.gear.find("runes");
    if (runes != c.gear.end() && runes->is_object()) {
        // Counts runes, not icons: it advances in the outer loop, so the three rarities of a rune
        // share a sign. The lambda takes it by value.
        int mark = 0;
        for (auto it = runes->begin(); it != runes->end(); ++it, ++mark)
            for (const auto& [r, col] : rarity)
                icon(
                    it.key() + "_" + std::to_string(r),
                    [mark](QPainter& p, const QColor& cc) { _rune(p, cc, mark); }, col);
    }
    _sheet(icons, "interface_icons", 1024, assets, atlas);

    // Rooms.
    std::vector<std::pair<std::string, QImage>> rooms;
    for (const char* key : {"gacha", "quests", "shop", "social", "team", "wardrobe"})
        rooms.push_back({std::string("interior_") + key, _room(key, seed_of(key))});
    // Two rooms of 640 pixels come to 1280, which fits the sheet's width of 1300.
    _sheet(rooms, "interface_rooms", 1300, assets, atlas);

    // Avatar pieces, drawn in greys where the look tints them (the fringe).
    std::vector<std::pair<std::string, QImage>> pieces;
    for (const std::string& skin : _pieces(c, "skin")) {
        Look l = _piece_look(skin);
        // The look must be complete before _piece() is called, as the painting happens inside that
        // call. That also makes it fine for the lambda to hold l by reference.
        l.skin = _skin(skin);
        pieces.push_back({"avatar_head_" + skin, _piece(QRectF(-22, -38, 44, 49), [&](QPainter& p) {
                              paint_part(p, l, "head");
                          })});
    }
    for (const std::string& cut : _pieces(c, "hair")) {
        Look l = _piece_look(cut);
        // A light grey, so that the hair colour chosen later can be laid over it as a tint.
        l.hair = _hex("e8e8e8");
        pieces.push_back({"avatar_fringe_" + cut,
                          _piece(_hair_box(cut), [&](QPainter& p) { paint_fringe(p, l, cut); })});
    }
    for (const std::string& head : _pieces(c, "head")) {
        Look l = _piece_look(head);
        // Hats are painted in their final colours, derived from the id, unlike the fringes.
        l.cloth = _piece_color(head);
        l.cloth_dark = _mix(l.cloth, ink(), 0.4);
        l.trim = _mix(l.cloth, Qt::white, 0.4);
        l.hair = _hex("c8b090");
        pieces.push_back({"avatar_hat_" + head,
                          _piece(_hat_box(head), [&](QPainter& p) { paint_hat(p, l, head); })});
    }
    for (const std::string& cape : _pieces(c, "cape")) {
        Look l = _piece_look(cape);
        // Undoes what _piece_look() set, since the cape is painted as part of a full character and
        // not of an avatar.
        l.avatar = false;
        l.hero = true;
        l.role = "Contrôle";  // a humanoid that wears a cape
        l.trim = _piece_color(cape);
        pieces.push_back(
            {"avatar_cape_" + cape, _trimmed([&](QPainter& p) { paint_part(p, l, "cape"); })});
    }
    for (const std::string& weapon : _pieces(c, "weapon")) {
        Look l = _piece_look(weapon);
        l.avatar = false;
        // Three drawings cover the whole slot: epee is a blade, lanterne a lantern, and other ids
        // are staffs that differ by their colours.
        l.gesture = weapon == "epee" ? "blade" : weapon == "lanterne" ? "lantern" : "staff";
        l.trim = _piece_color(weapon);
        l.glow = _mix(l.trim, Qt::white, 0.4);
        l.metal = _hex("d8dde8");
        pieces.push_back({"avatar_weapon_" + weapon,
                          _trimmed([&](QPainter& p) { paint_part(p, l, "weapon"); })});
    }
    // The prefixes keep the kinds apart on this shared sheet, so an id used in two slots still
    // gets two atlas entries.
    _sheet(pieces, "avatar_pieces", 1024, assets, atlas);

    // Landscapes, chapter maps and event pictures.
    for (const char* name : {"forest", "peaks", "void", "tower", "arena"})
        save_png(_landscape(name, 960, 540), assets + "/chibi/" + name + ".png");
    // The words peaks and void inside these names choose the land in _map(); map_forest matches
    // neither and gets the grass.
    for (const char* name : {"map_forest", "map_peaks", "map_void"})
        save_png(_map(name), assets + "/chibi/" + name + ".png");
    for (const char* name : {"aube", "voile", "debutant"})
        save_png(_banner(name), assets + "/ui/banners/banniere_" + name + ".png");
    // The list starts with a default picture, so there is one event banner even when the catalogue
    // has no usable events. Its id has no lanterne in it, so it shows stars.
    std::vector<std::string> events = {"event_default"};
    auto list = c.events.find("events");
    if (list != c.events.end() && list->is_array())
        for (const auto& e : *list) {
            // An entry that is not an object yields its end iterator here, and the test below then
            // skips it.
            auto id = e.is_object() ? e.find("id") : e.end();
            if (e.is_object() && id != e.end() && id->is_string()) {
                const std::string s = id->get<std::string>();
                // The id becomes part of a file name under ui/events, so it has to pass
                // plain_name() first.
                if (plain_name(s)) events.push_back("event_" + s);
            }
        }
    for (const std::string& id : events)
        save_png(_event(id), assets + "/ui/events/" + QString::fromStdString(id) + ".png");
    return atlas;
}

}  // namespace art
