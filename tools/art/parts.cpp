/*
 * Draws the parts of a character as vector shapes around the origin of their bone, in rig units
 * with y growing downward. paint_part protects the painter's state, sends the key to the humanoid
 * or the creature branch according to the body, and tells whether the key was drawn; has_part
 * answers beforehand which keys a look owns. Most shapes go through _shape, which gives the common
 * shading and ink outline. Later shapes cover earlier ones, so the order of calls is part of the
 * picture. Fringes and hats for avatars use the head's own coordinates and fit over it without a
 * shift.
 */
#include "parts.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "skeleton.h"

namespace art {

namespace {

// Moves each channel the fraction f of the way to white and keeps the alpha: a channel of 0.2 with
// f = 0.5 becomes 0.6. Keep f between 0 and 1, or the channels leave the range Qt accepts.
QColor _light(const QColor& c, double f) {
    return QColor::fromRgbF(c.redF() + (1 - c.redF()) * f, c.greenF() + (1 - c.greenF()) * f,
                            c.blueF() + (1 - c.blueF()) * f, c.alphaF());
}
// The counterpart towards black: a channel of 0.8 with f = 0.25 becomes 0.6. The alpha is kept
// here too, so a translucent cloth stays translucent in its shadow.
QColor _dark(const QColor& c, double f) {
    return QColor::fromRgbF(c.redF() * (1 - f), c.greenF() * (1 - f), c.blueF() * (1 - f),
                            c.alphaF());
}
// Replaces the alpha instead of multiplying it, so a colour that was already translucent takes
// exactly the value given.
QColor _alpha(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}

// A shape filled with its colour shaded from light (top) to shadow (bottom), outlined in ink.
void _shape(QPainter& p, const QPainterPath& path, const QColor& base, double outline = OUTLINE) {
    // The gradient is tied to the bounding box, so a small gem and a whole torso both run through
    // the full range from light to shadow. Its axis leans, from 30% of the width at the top to the
    // bottom-left corner.
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.topLeft() + QPointF(r.width() * 0.3, 0), r.bottomLeft());
    g.setColorAt(0.0, _light(base, 0.28));
    g.setColorAt(0.45, base);
    g.setColorAt(1.0, _dark(base, 0.3));
    p.setBrush(g);
    QPen pen(ink(), outline);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    // An outline of 0 has to become "no pen": Qt draws a pen of width 0 as a hairline of one pixel
    // at any scale. The belly patches of the creatures rely on this.
    p.setPen(outline > 0 ? pen : QPen(Qt::NoPen));
    p.drawPath(path);
}

// A soft highlight stroke along the lit side of a shape.
void _shine(QPainter& p, const QPainterPath& path, double width = 0.9) {
    // The brush must be cleared, since the painter still holds the gradient of the last shape and
    // would fill a curved path with it.
    p.setBrush(Qt::NoBrush);
    QPen pen(_alpha(Qt::white, 0.45), width);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawPath(path);
}

// A soft halo of light fading out from its centre.
void _halo(QPainter& p, QPointF c, double rx, double ry, const QColor& color, double alpha) {
    // The fade is round and sized by the larger radius, while the ellipse cuts it. With radii 8.5
    // and 6.5 the light is at 6.5 / 8.5, or 76% of its fade, when it meets the top edge, so a
    // faint rim remains there.
    QRadialGradient glow(c, std::max(rx, ry));
    glow.setColorAt(0, _alpha(color, alpha));
    glow.setColorAt(1, _alpha(color, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, rx, ry);
}

QPainterPath _ellipse(QPointF c, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

QPainterPath _rounded(QRectF r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The closing edge is added here, so callers list each corner once and don't repeat the first.
QPainterPath _poly(std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (QPointF pt : pts) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// An open path of one segment, meant for strokes such as _shine; it has no area to fill.
QPainterPath _line(QPointF a, QPointF b) {
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

// --- Humanoids --------------------------------------------------------------------------

void _back_hair(QPainter& p, const Look& l) {
    const QColor c = l.hair;
    // Long hair wins over hair_style: the style is read only for short hair.
    if (l.long_hair) {
        QPainterPath path;
        path.moveTo(-20, -26);
        path.cubicTo(-30, -4, -26, 18, -16, 30);
        path.cubicTo(-8, 25, -2, 31, 6, 27);
        path.cubicTo(16, 30, 22, 20, 20, 6);
        path.cubicTo(24, -10, 18, -30, 0, -33);
        path.cubicTo(-10, -33, -17, -30, -20, -26);
        _shape(p, path, c);
        _shine(p, _line({-18, -12}, {-16, 14}));
        return;
    }
    QPainterPath mass = _ellipse({-2, -15}, 20.5, 16.5);
    // Styles add to the round mass; 0 and any number without a case leave it as it is.
    switch (l.hair_style) {
        case 1: {  // spikes at the back
            // The shapes are united before they are painted. Drawn one by one, each would get its
            // own ink line and the seams would show across the hair.
            mass = mass.united(_poly({{-16, -26},
                                      {-22, -30},
                                      {-19, -20},
                                      {-22, -13},
                                      {-17, -10},
                                      {-21, -4},
                                      {-12, -6}}));
            break;
        }
        case 2:  // a ponytail
            mass = mass.united(_ellipse({-17, -9}, 5.5, 8.5));
            break;
        case 3:  // a low bun
            mass = mass.united(_ellipse({-16, -22}, 6, 6));
            break;
        default:
            break;
    }
    _shape(p, mass.simplified(), c);
    _shine(p, _line({-14, -24}, {-18, -12}));
}

void _face(QPainter& p, const Look& l) {
    // The small version stops after the eyes: brows, blush and mouth are left out. At 0.32 pixel
    // per unit, the eye of radii 3.3 and 4.6 covers about 2 by 3 pixels in the strip.
    if (l.tiny) {
        // At 32 pixels an eye is a dark pixel pair with one bright spot.
        for (double ex : {3.0, 12.0}) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink());
            p.drawEllipse(QPointF(ex, -12.5), 3.3, 4.6);
            p.setBrush(l.spectral ? l.glow : _light(l.eye, 0.2));
            p.drawEllipse(QPointF(ex + 0.5, -11), 1.8, 2.2);
        }
        return;
    }
    // Eyes: large, dark, with a coloured iris and two highlights; the figure looks to the right.
    for (double ex : {2.5, 11.5}) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink());
        p.drawEllipse(QPointF(ex, -13.5), 2.7, 3.7);
        // The layers go from large to small: ink, iris, a lighter spot, then white. For a spectral
        // look only the iris changes to the glow; the spot still comes from the eye colour.
        p.setBrush(l.spectral ? l.glow : l.eye);
        p.drawEllipse(QPointF(ex + 0.2, -12.8), 1.9, 2.6);
        p.setBrush(_light(l.eye, 0.5));
        p.drawEllipse(QPointF(ex + 0.3, -11.8), 1.1, 1.1);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(ex - 0.9, -14.8), 1.0, 1.1);
    }
    // Brows, blush and a small mouth.
    QPen brow(ink(), 0.8);
    brow.setCapStyle(Qt::RoundCap);
    p.setPen(brow);
    p.drawLine(QPointF(0.3, -18.6), QPointF(4.6, -18.9));
    p.drawLine(QPointF(9.6, -18.9), QPointF(13.6, -18.4));
    p.setPen(Qt::NoPen);
    p.setBrush(_alpha(QColor("#ff8fa0"), 0.45));
    p.drawEllipse(QPointF(0.0, -8.6), 2.4, 1.3);
    p.drawEllipse(QPointF(14.2, -8.6), 2.0, 1.2);
    QPen mouth(_dark(l.skin, 0.55), 0.8);
    mouth.setCapStyle(Qt::RoundCap);
    p.setPen(mouth);
    // The blush left a filling brush behind; without this line the curve of the mouth would be
    // filled as a pink crescent.
    p.setBrush(Qt::NoBrush);
    QPainterPath m(QPointF(6.2, -7.2));
    // The control point is lower on the screen than both ends, since y grows downward, which makes
    // the curve a smile.
    m.quadTo(QPointF(7.8, -5.9), QPointF(9.4, -7.2));
    p.drawPath(m);
}

void _headwear(QPainter& p, const Look& l) {
    // Numbers without a case, 0 included, draw nothing. The shapes cover what is already painted,
    // so this has to come after the fringe.
    switch (l.headwear) {
        case 1: {  // hood
            QPainterPath hood;
            hood.moveTo(-21, -2);
            hood.cubicTo(-26, -22, -14, -37, 2, -36);
            hood.cubicTo(16, -35, 22, -26, 20, -16);
            hood.cubicTo(14, -25, 4, -28, -4, -26);
            hood.cubicTo(-12, -22, -14, -12, -13, -2);
            hood.closeSubpath();
            _shape(p, hood, l.cloth_dark);
            _shine(p, _line({-16, -26}, {-6, -33}));
            break;
        }
        case 2: {  // horns
            // The side turns the outer curves away from the middle, but the foot of each horn has
            // the same form. The tips end at x = -8 - 9 = -17 and 9 + 9 = 18.
            for (double side : {-1.0, 1.0}) {
                const double x = side < 0 ? -8 : 9;
                QPainterPath horn;
                horn.moveTo(x - 3, -29);
                horn.cubicTo(x - 4 + side * 2, -36, x + side * 6, -38, x + side * 9, -37);
                horn.cubicTo(x + side * 5, -34, x + 3, -32, x + 3, -28);
                horn.closeSubpath();
                _shape(p, horn, _light(l.hair, 0.55));
            }
            break;
        }
        case 3: {  // helm
            QPainterPath helm;
            helm.moveTo(-19, -12);
            helm.cubicTo(-21, -30, -8, -37, 2, -37);
            helm.cubicTo(14, -37, 21, -28, 19, -18);
            helm.lineTo(17, -18);
            helm.cubicTo(10, -22, -2, -22, -8, -18);
            helm.lineTo(-10, -10);
            helm.closeSubpath();
            _shape(p, helm, l.metal);
            _shape(p, _rounded(QRectF(-9, -21.5, 28, 3.2), 1.5), l.trim, 0.8);
            _shine(p, _line({-12, -28}, {-2, -34}));
            QPainterPath crest;
            crest.moveTo(-2, -37);
            crest.cubicTo(-10, -42, -18, -38, -22, -30);
            crest.cubicTo(-14, -33, -8, -34, -4, -33);
            crest.closeSubpath();
            // The crest comes last and takes the cloth colour, so it lies over the shell and shows
            // the character's own colour on a helm of metal.
            _shape(p, crest, l.cloth, 0.9);
            break;
        }
        case 4: {  // a crown, or a halo for the lit camp
            // The camp alone decides between the two forms, which is why paint_hat overwrites it
            // on its copy to obtain the one it wants.
            if (l.camp == "Lumière") {
                p.setPen(QPen(_light(l.trim, 0.3), 1.6));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPointF(1, -36), 11, 2.6);
            } else {
                _shape(
                    p,
                    _poly(
                        {{-8, -30}, {-9, -38}, {-4, -33}, {1, -40}, {5, -33}, {10, -38}, {9, -30}}),
                    l.trim, 0.9);
            }
            break;
        }
        case 5: {  // mushroom cap
            QPainterPath cap;
            cap.moveTo(-24, -16);
            cap.cubicTo(-26, -34, -8, -39, 2, -38);
            cap.cubicTo(16, -38, 28, -30, 25, -16);
            cap.cubicTo(12, -20, -10, -20, -24, -16);
            _shape(p, cap, l.cloth);
            p.setPen(Qt::NoPen);
            p.setBrush(_light(l.cloth, 0.8));
            for (QPointF s :
                 {QPointF(-12, -28), QPointF(2, -33), QPointF(14, -27), QPointF(-3, -24)})
                p.drawEllipse(s, 2.6, 2.0);
            break;
        }
        default:
            break;
    }
}

// A golem's head: a block of rock with glowing slits and cracks.
void _stone_head(QPainter& p, const Look& l) {
    QPainterPath rock = _poly(
        {{-15, -4}, {-17, -20}, {-10, -31}, {6, -33}, {17, -25}, {19, -10}, {13, 1}, {-6, 2}});
    _shape(p, rock, l.skin);
    p.setPen(QPen(_dark(l.skin, 0.45), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(-8, -29), QPointF(-5, -22), QPointF(-9, -16)}));
    p.drawPolyline(QPolygonF({QPointF(14, -4), QPointF(9, -2), QPointF(7, 1)}));
    // The light goes down before the slits; the other way round it would veil their ink and soften
    // them.
    _halo(p, {7, -14}, 11, 6, l.glow, 0.5);
    for (double ex : {2.5, 12.0})
        _shape(p, _rounded(QRectF(ex - 3, -15.5, 6, 2.6), 1.2), l.glow, 0.7);
    _shine(p, _line({-12, -24}, {-4, -30}), 1.1);
}

// Shared by _head and paint_fringe, so a fringe worn by an avatar sits on the brow exactly as a
// painted one does. A change here alters both.
QPainterPath _fringe_path() {
    QPainterPath fringe;
    fringe.moveTo(-16, -14);
    fringe.cubicTo(-18, -30, -6, -36, 3, -35);
    fringe.cubicTo(14, -35, 21, -28, 20, -17);
    // From here the lower edge runs back from right to left in a zigzag, each pair of points
    // forming the tip of a lock and the gap beside it.
    fringe.lineTo(17, -20);
    fringe.lineTo(15, -16);
    fringe.lineTo(12, -22);
    fringe.lineTo(8, -18);
    fringe.lineTo(5, -23);
    fringe.lineTo(1, -19);
    fringe.lineTo(-2, -24);
    fringe.cubicTo(-6, -22, -9, -18, -10, -12);
    fringe.cubicTo(-12, -8, -14, -6, -16, -14);
    fringe.closeSubpath();
    return fringe;
}

void _head(QPainter& p, const Look& l, bool with_back_hair) {
    // Rock replaces the whole head: no face, hair or headwear is painted for such a look, whatever
    // its other fields say.
    if (l.stone) {
        _stone_head(p, l);
        return;
    }
    // Anime bodies have no hair part of their own, so their head brings the back hair along, and
    // it must come first to lie behind the face. Classic bodies get it from the separate "hair"
    // key, and painting it here too would double it.
    if (with_back_hair) {
        p.save();
        p.translate(0, -3);  // where the hair bone sits on a classic body
        _back_hair(p, l);
        p.restore();
    }
    // Ear on the back side, then the face.
    _shape(p, _ellipse({-10, -12}, 2.6, 3.6), l.skin, 0.9);
    QPainterPath face;
    face.moveTo(-14, -20);
    face.cubicTo(-15, -8, -9, 1.5, 4, 1.5);
    face.cubicTo(14, 1.5, 19, -6, 18, -16);
    face.cubicTo(17, -27, 8, -31, 1, -31);
    face.cubicTo(-8, -31, -14, -27, -14, -20);
    _shape(p, face, l.skin);
    _face(p, l);
    if (l.avatar) return;  // the look's fringe and hat are pieces of their own
    // Fringe: the hair's front over the brow, a lock along the cheek.
    if (l.headwear != 3 && l.headwear != 5) {
        // The helm (3) and the mushroom cap (5) take the place of the fringe. The hood, the horns
        // and the crown are painted over it by the call below.
        _shape(p, _fringe_path(), l.hair);
        _shine(p, _line({-8, -31}, {4, -33.5}), 1.1);
    }
    _headwear(p, l);
}

void _torso(QPainter& p, const Look& l) {
    // The broad torso is complete in itself and returns early; collar, sash and gem below belong
    // to the slim one.
    if (l.broad) {
        // Armour plates with round pauldrons.
        _shape(p, _poly({{-15, -24}, {15, -24}, {17, 6}, {-17, 6}}), l.cloth);
        _shape(p, _rounded(QRectF(-12, -20, 24, 15), 4), l.metal);
        _shape(p, _rounded(QRectF(-16, 0, 32, 5), 1.5), l.trim, 0.9);
        for (double x : {-15.5, 15.5}) _shape(p, _ellipse({x, -20}, 7, 6), l.metal);
        _shape(p, _poly({{0, -17}, {4, -12}, {0, -7}, {-4, -12}}), l.glow, 0.8);
        _shine(p, _line({-9, -18}, {-3, -18}));
        return;
    }
    QPainterPath body;
    body.moveTo(-12, -24);
    body.cubicTo(-4, -26, 4, -26, 12, -24);
    body.lineTo(13, 4);
    body.lineTo(-13, 4);
    body.closeSubpath();
    _shape(p, body, l.cloth);
    // A collar, a sash or belt in the camp's trim, and the element's gem.
    _shape(p, _poly({{-6, -25}, {0, -18}, {6, -25}}), _light(l.cloth, 0.4), 0.8);
    // The sash reaches half a unit past the body at x = 13 on each side, so it reads as wrapped
    // around the cloth. The gem follows so that it lies on top.
    _shape(p, _rounded(QRectF(-13.5, -4.5, 27, 4.5), 1.5), l.trim, 0.9);
    _shape(p, _ellipse({1, -2.2}, 2.2, 2.2), l.glow, 0.7);
    _shine(p, _line({-9, -21}, {-10, -8}));
}

void _skirt(QPainter& p, const Look& l) {
    // Two roles and all spectral looks wear a robe with its edge at 16, the others a short skirt
    // at 9. The role is compared as text, accents included, so its spelling must match the
    // catalogue's.
    const bool robe = l.role == "Soutien" || l.role == "Contrôle" || l.spectral;
    const double hem = robe ? 16 : 9;
    QPainterPath skirt;
    skirt.moveTo(-12.5, -2);
    skirt.lineTo(12.5, -2);
    skirt.lineTo(16.5, hem);
    // The control point lies 3 below the corners, and a quadratic curve reaches half of that: a
    // short skirt ends at 9 on the sides and at 10.5 in the middle.
    skirt.quadTo(0, hem + 3, -16.5, hem);
    skirt.closeSubpath();
    _shape(p, skirt, l.spectral ? _alpha(l.cloth, 0.85) : l.cloth_dark);
    // The hem's band of trim.
    QPainterPath band;
    // The band's lower edge repeats the skirt's hem curve, and its upper edge is that curve raised
    // by 2.5. If the hem's form changes, both paths must change together.
    band.moveTo(-16, hem - 2.5);
    band.quadTo(0, hem + 0.5, 16, hem - 2.5);
    band.lineTo(16.5, hem);
    band.quadTo(0, hem + 3, -16.5, hem);
    band.closeSubpath();
    _shape(p, band, l.trim, 0.8);
}

QPainterPath _cape_path() {
    // Used for the painting and for the polygon that cuts the cape out of the sheet, so the two
    // can't drift apart. The cloth hangs from the bone's origin and sweeps to x = -26 on one side
    // but only to about 12 on the other, trailing behind a figure that looks right.
    QPainterPath cape;
    cape.moveTo(-9, 0);
    cape.lineTo(9, 0);
    cape.cubicTo(14, 14, 16, 28, 12, 42);
    cape.quadTo(-6, 45, -26, 41);
    cape.cubicTo(-24, 26, -18, 10, -9, 0);
    cape.closeSubpath();
    return cape;
}

void _cape(QPainter& p, const Look& l) {
    _shape(p, _cape_path(), _dark(l.trim, 0.2));
    QPainterPath fold;
    fold.moveTo(-4, 6);
    fold.cubicTo(-8, 18, -12, 30, -14, 40);
    p.setPen(QPen(_dark(l.trim, 0.45), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(fold);
}

void _limb(QPainter& p, QRectF r, const QColor& c) {
    // The radius is a little less than half the shorter side, which leaves a short flat at the
    // ends: a limb 9 wide gets corners of about 4.1 instead of 4.5.
    _shape(p, _rounded(r, std::min(r.width(), r.height()) / 2.2), c);
}

void _weapon(QPainter& p, const Look& l) {
    // Each gesture draws its object around the origin, the point that _rig writes out as the grip,
    // and returns. A name that matches none, the empty one included, falls through to the staff at
    // the end.
    const std::string& g = l.gesture;
    const QColor wood("#8a5a3a");
    if (g == "blade") {
        // The hand is at y = 0: the blade rises to -41.5 while the handle and its knob go below.
        // Guard and handle are painted after the blade and hide its lower end.
        _shape(p, _poly({{-2.6, -4}, {-2.6, -35}, {0, -41.5}, {2.6, -35}, {2.6, -4}}), l.metal);
        p.setPen(QPen(_dark(l.metal, 0.25), 0.6));
        p.drawLine(QPointF(0, -6), QPointF(0, -36));
        _shine(p, _line({-1.4, -8}, {-1.4, -33}), 0.7);
        _shape(p, _rounded(QRectF(-1.6, -1.5, 3.2, 7.5), 1), _dark(wood, 0.1), 0.8);
        _shape(p, _rounded(QRectF(-7, -5, 14, 3.2), 1.5), l.trim, 0.8);
        _shape(p, _ellipse({0, 6.5}, 1.9, 1.9), l.trim, 0.7);
        return;
    }
    if (g == "bow") {
        QPainterPath limb;
        limb.moveTo(-1, -28);
        limb.cubicTo(9, -22, 9, 0, -1, 7);
        limb.cubicTo(5, 0, 5, -22, -1, -28);
        _shape(p, limb, wood, 0.9);
        p.setPen(QPen(_light(l.trim, 0.5), 0.5));
        p.drawLine(QPointF(-1, -28), QPointF(-1, 7));
        _shape(p, _rounded(QRectF(2.6, -3.5, 3.4, 6), 1), l.trim, 0.7);
        return;
    }
    if (g == "fist") {
        _shape(p, _ellipse({0, -4}, 10.5, 10.5), l.metal);
        _shape(p, _ellipse({0, -4}, 7.5, 7.5), l.cloth, 0.8);
        _shape(p, _ellipse({0, -4}, 3, 3), l.glow, 0.8);
        _shine(p, _line({-6, -10}, {-2, -12.5}));
        return;
    }
    if (g == "book") {
        _shape(p, _rounded(QRectF(-9, -15, 17, 20), 1.5), l.cloth_dark);
        _shape(p, QPainterPath(_rounded(QRectF(7, -14, 2.5, 18), 0.5)), QColor("#f4ecd8"), 0.6);
        _shape(p, _poly({{-0.5, -9}, {3, -5}, {-0.5, -1}, {-4, -5}}), l.glow, 0.7);
        return;
    }
    if (g == "lyre") {
        QPainterPath frame;
        frame.moveTo(-7, -16);
        frame.cubicTo(-10, -6, -6, 2, 0, 3);
        frame.cubicTo(6, 2, 10, -6, 7, -16);
        p.setBrush(Qt::NoBrush);
        // The same curve is stroked twice, 3.6 wide in ink and then 2.0 in trim, which leaves 0.8
        // of ink on each side. An open curve can't go through _shape, which would fill it.
        QPen pen(ink(), 3.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawPath(frame);
        pen.setColor(l.trim);
        pen.setWidthF(2.0);
        p.setPen(pen);
        p.drawPath(frame);
        p.setPen(QPen(_light(l.glow, 0.5), 0.45));
        // The strings draw together towards the bottom: the outer ones start at 3 from the middle
        // and end at 1.8. The bar that follows covers their tops' end of the frame.
        for (double x : {-3.0, 0.0, 3.0}) p.drawLine(QPointF(x, -12), QPointF(x * 0.6, 0));
        _shape(p, _rounded(QRectF(-8, -17.5, 16, 2.6), 1.2), l.trim, 0.7);
        return;
    }
    if (g == "lantern") {
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so this is a half turn from the right
        // over the top: the lantern's handle.
        p.drawArc(QRectF(-3, -2, 6, 5), 0, 180 * 16);
        _halo(p, {0, -8}, 9, 9, l.glow, 0.7);
        _shape(p, _rounded(QRectF(-4.5, -14, 9, 12), 2.5), _light(l.glow, 0.3));
        _shape(p, _rounded(QRectF(-5.5, -15.5, 11, 2.6), 1), l.metal, 0.8);
        _shape(p, _rounded(QRectF(-5.5, -3, 11, 2.6), 1), l.metal, 0.8);
        return;
    }
    if (g == "mask") {
        _shape(p, _ellipse({0, -6}, 8, 9.5), QColor("#f1ede6"));
        p.setPen(Qt::NoPen);
        p.setBrush(ink());
        p.drawEllipse(QPointF(-3, -8), 2, 1.4);
        p.drawEllipse(QPointF(3, -8), 2, 1.4);
        p.setBrush(l.glow);
        p.drawEllipse(QPointF(0, -13), 1.6, 1.6);
        QPainterPath smile(QPointF(-3, -2.5));
        smile.quadTo(QPointF(0, 0), QPointF(3, -2.5));
        p.setPen(QPen(ink(), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smile);
        return;
    }
    if (g == "puppet") {
        p.setPen(QPen(_light(l.trim, 0.4), 0.5));
        for (double x : {-5.0, 0.0, 5.0}) p.drawLine(QPointF(x * 0.3, -1), QPointF(x, -10));
        _shape(p, _rounded(QRectF(-6, -3, 12, 2.4), 1), wood, 0.7);
        _shape(p, _ellipse({0, -12.5}, 3.4, 3.4), l.skin, 0.8);
        _shape(p, _poly({{-4, -9}, {4, -9}, {5.5, -2}, {-5.5, -2}}), l.cloth, 0.8);
        return;
    }
    if (g == "fan") {
        QPainterPath fan;
        fan.moveTo(0, 2);
        // The arc runs counterclockwise from 20 to 160 degrees on a circle centred at (0, -4).
        // arcTo first draws a straight edge from the current point, so the two sides of the fan
        // meet at (0, 2).
        fan.arcTo(QRectF(-12, -16, 24, 24), 20, 140);
        fan.closeSubpath();
        _shape(p, fan, _light(l.cloth, 0.25));
        p.setPen(QPen(_dark(l.cloth, 0.35), 0.5));
        for (int i = 0; i < 7; ++i) {
            // Seven ribs from 25 to 25 + 6 * 21.5 = 154 degrees, just within the arc. The sine is
            // subtracted because y grows downward.
            const double a = (25 + i * 21.5) * M_PI / 180.0;
            p.drawLine(QPointF(0, 2), QPointF(11 * std::cos(a), 2 - 15 * std::sin(a) * 0.98));
        }
        _shape(p, _ellipse({0, 2}, 1.6, 1.6), l.trim, 0.6);
        return;
    }
    // The staff: a long shaft and an orb of the element between two prongs.
    _shape(p, _rounded(QRectF(-1.4, -38, 2.8, 45), 1.2), wood, 0.9);
    // The halo lies beneath prongs and orb so that their outlines stay crisp.
    _halo(p, {0, -42}, 8.5, 6.5, l.glow, 0.75);
    _shape(p, _poly({{-1.5, -37}, {-6, -42}, {-4.5, -47}, {-3, -42}}), l.trim, 0.7);
    _shape(p, _poly({{1.5, -37}, {6, -42}, {4.5, -47}, {3, -42}}), l.trim, 0.7);
    _shape(p, _ellipse({0, -42}, 3.8, 3.8), l.glow, 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(_alpha(Qt::white, 0.8));
    p.drawEllipse(QPointF(-1.2, -43.3), 1.1, 1.1);
}

bool _humanoid(QPainter& p, const Look& l, const std::string& key) {
    const bool anime = l.body == Body::Anime;
    const QColor legs = _dark(l.cloth_dark, 0.15);
    const QColor boots = l.broad ? l.metal : QColor("#6b4a3a");
    if (key == "head") {
        // For an anime body the flag makes the head bring its own back hair, matching the refusal
        // of the "hair" key below.
        _head(p, l, anime);
    } else if (key == "hair") {
        if (anime || l.stone) return false;
        _back_hair(p, l);
    } else if (key == "torso") {
        _torso(p, l);
    } else if (key == "skirt") {
        if (anime) return false;
        _skirt(p, l);
    } else if (key == "cape") {
        // Asks has_part again, so a caller that tries all keys without testing them first gets no
        // cape on a look that has none.
        if (!has_part(l, "cape")) return false;
        _cape(p, l);
    } else if (key == "thigh_l" || key == "thigh_r") {
        _limb(p, QRectF(-4.5, -2.5, 9, 15), legs);
    } else if (key == "shin_l" || key == "shin_r") {
        _limb(p, QRectF(-3.8, -2.5, 7.6, 12), legs);
        QPainterPath boot;
        boot.moveTo(-4.5, 6);
        boot.lineTo(4, 6);
        boot.lineTo(4.5, 11);
        boot.cubicTo(7.5, 11.5, 7.5, 15.6, 5.5, 15.6);
        boot.lineTo(-4.8, 15.6);
        boot.closeSubpath();
        _shape(p, boot, boots);
    } else if (key == "upper_l" || key == "upper_r") {
        _limb(p, QRectF(-4, -2.5, 8, 14), key == "upper_l" ? _dark(l.cloth, 0.12) : l.cloth);
        _shape(p, _rounded(QRectF(-4.3, 8.5, 8.6, 3.2), 1.2), l.trim, 0.8);
    } else if (key == "lower_l" || key == "lower_r") {
        _limb(p, QRectF(-3.2, -2.5, 6.4, 12), l.broad ? l.metal : l.skin);
        // The hand overlaps the end of the forearm and stays in the skin colour, even where a
        // broad look has metal sleeves.
        _shape(p, _ellipse({0, 11}, 3.6, 3.4), l.skin);
    } else if (key == "weapon") {
        _weapon(p, l);
    } else {
        return false;
    }
    return true;
}

// --- Creatures --------------------------------------------------------------------------

void _quad_head(QPainter& p, const Look& l) {
    const QColor c = l.cloth;
    // The form is chosen by id. A quadruped with any other id gets the wolf's head, and the body,
    // tail and legs fall back in the same way, so a new one is complete without a case of its own.
    if (l.id == "tortue") {
        _shape(p, _ellipse({4, -8}, 11, 9), _light(l.skin, 0.1));
        _shape(p, _poly({{13, -9}, {18, -6}, {13, -3}}), QColor("#e0c070"), 0.8);
    } else if (l.id == "salamandre") {
        QPainterPath h;
        h.moveTo(-10, -12);
        h.cubicTo(-4, -20, 12, -18, 17, -8);
        h.cubicTo(14, -2, 0, 0, -10, -3);
        h.closeSubpath();
        _shape(p, h, c);
        _shape(p, _poly({{-6, -16}, {-2, -21}, {1, -16}, {4, -20}, {6, -15}}), l.glow, 0.8);
    } else {
        // A wolf: pointed ears, a long snout, a pale muzzle.
        for (double x : {-6.0, 2.0})
            _shape(p, _poly({{x, -12}, {x + 2.5, -20.5}, {x + 6, -11}}), c);
        QPainterPath h;
        h.moveTo(-11, -6);
        h.cubicTo(-11, -16, 2, -17, 7, -11);
        h.lineTo(17, -7);
        h.cubicTo(19, -5, 17, -1, 14, -1);
        h.cubicTo(6, 2, -8, 4, -11, -6);
        _shape(p, h, c);
        _shape(p, _ellipse({11, -3}, 5.5, 2.6), _light(c, 0.6), 0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(ink());
        p.drawEllipse(QPointF(17, -6.3), 1.4, 1.2);
    }
    // One large eye with a highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(ink());
    // The eye is common to all three heads and painted last, so each head shape must cover the
    // area around (5, -10).
    p.drawEllipse(QPointF(5, -10), 2.2, 2.6);
    p.setBrush(l.glow);
    p.drawEllipse(QPointF(5.3, -9.6), 1.3, 1.6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(4.4, -11), 0.8, 0.8);
}

void _quad_body(QPainter& p, const Look& l) {
    if (l.id == "tortue") {
        _shape(p, _ellipse({0, -4}, 22, 7), _light(l.skin, 0.1));
        QPainterPath shell;
        shell.moveTo(-24, -4);
        shell.cubicTo(-22, -28, 22, -28, 24, -4);
        shell.closeSubpath();
        _shape(p, shell, l.cloth_dark);
        p.setPen(QPen(_light(l.cloth_dark, 0.35), 0.9));
        p.setBrush(Qt::NoBrush);
        for (double x : {-12.0, 0.0, 12.0})
            p.drawPolygon(QPolygonF({QPointF(x - 5, -8), QPointF(x - 3, -15), QPointF(x + 3, -15),
                                     QPointF(x + 5, -8), QPointF(x, -5)}));
        _shine(p, _line({-14, -19}, {-4, -22}));
        return;
    }
    QPainterPath body;
    body.moveTo(-25, -9);
    body.cubicTo(-25, -24, 20, -25, 25, -11);
    body.cubicTo(27, 0, 14, 5, 0, 4.5);
    body.cubicTo(-15, 5, -25, 3, -25, -9);
    _shape(p, body, l.cloth);
    // The paler belly passes an outline of 0, so it blends into the body without an ink line.
    _shape(p, _ellipse({2, -3}, 14, 3.5), _light(l.cloth, 0.5), 0.0);
    if (l.id == "salamandre") {
        p.setPen(Qt::NoPen);
        p.setBrush(l.glow);
        for (QPointF s : {QPointF(-12, -14), QPointF(0, -17), QPointF(12, -14)})
            p.drawEllipse(s, 2.6, 2);
    } else {
        // Fur tufts along the back.
        _shape(p, _poly({{-10, -19}, {-6, -24}, {-4, -19}, {0, -23}, {2, -19}, {6, -22}, {8, -18}}),
               _dark(l.cloth, 0.15), 0.8);
    }
    _shine(p, _line({-16, -16}, {4, -19.5}));
}

void _quad_tail(QPainter& p, const Look& l) {
    QPainterPath tail;
    if (l.id == "tortue") {
        tail = _poly({{2, 2}, {-6, 6}, {2, 8}});
    } else if (l.id == "salamandre") {
        tail.moveTo(4, -2);
        tail.cubicTo(-8, 0, -16, 8, -19, 12);
        tail.cubicTo(-12, 9, -4, 6, 5, 4);
        tail.closeSubpath();
    } else {
        tail.moveTo(4, -4);
        tail.cubicTo(-6, -8, -16, -16, -18, -6);
        tail.cubicTo(-14, -6, -8, 0, 5, 3);
        tail.closeSubpath();
    }
    // The tail follows the material of the legs: skin for "tortue", whose cloth colour is not used
    // here, and cloth for the others.
    _shape(p, tail, l.id == "tortue" ? l.skin : l.cloth);
}

void _quad_leg(QPainter& p, const Look& l, bool lower, bool far_side) {
    // A leg on the far side is 20% darker, which separates it from the near one in a side view.
    // The foot is darkened by 20% again, so a far foot keeps 0.8 * 0.8 = 64% of the brightness.
    const QColor c = far_side ? _dark(l.id == "tortue" ? l.skin : l.cloth, 0.2)
                              : (l.id == "tortue" ? l.skin : l.cloth);
    const bool stout = l.id == "tortue";
    if (!lower) {
        _limb(p, stout ? QRectF(-5.8, -3, 11.6, 16) : QRectF(-5.2, -3, 10.4, 16), c);
        return;
    }
    _limb(p, stout ? QRectF(-5.5, -3, 11, 15) : QRectF(-4.2, -3, 8.4, 15), c);
    _shape(p, _rounded(QRectF(-5.5, 10.5, 12, 5.2), 2.4), _dark(c, 0.2));
}

void _wing_head(QPainter& p, const Look& l) {
    const QColor c = l.cloth;
    if (l.id == "harpie") {
        // A fierce face under a crest of feathers.
        _shape(
            p,
            _poly({{-16, -14}, {-20, -26}, {-8, -20}, {-4, -30}, {2, -20}, {10, -28}, {12, -16}}),
            _dark(c, 0.1));
        // A changed copy of the look lets the human head be reused with another skin and hair. The
        // caller's look is untouched, and the early return skips the round head and eyes below.
        Look face = l;
        face.skin = QColor("#e8c8b0");
        face.hair = _dark(c, 0.2);
        p.save();
        p.translate(0, 4);
        // Scaling comes after the shift, so only the head shrinks: the top of the face at y = -31
        // lands on 4 - 21.7 = -17.7. Back hair is refused because the crest already stands behind
        // the face.
        p.scale(0.7, 0.7);
        _head(p, face, false);
        p.restore();
        return;
    }
    if (l.id == "chauve_souris") {
        // Ears, horns and feelers are painted before the round head, which hides where they begin;
        // beak, snout and fang come after it and lie on top.
        for (double x : {-12.0, 4.0}) _shape(p, _poly({{x, -12}, {x + 2, -27}, {x + 9, -12}}), c);
    }
    if (l.id == "wyverne") {
        for (double x : {-10.0, 2.0})
            _shape(p, _poly({{x, -16}, {x - 5, -28}, {x + 4, -16}}), _light(c, 0.5));
    }
    if (l.id == "luciole") {
        p.setPen(QPen(ink(), 0.9));
        p.drawLine(QPointF(-2, -18), QPointF(-6, -28));
        p.drawLine(QPointF(4, -18), QPointF(8, -28));
        _shape(p, _ellipse({-6, -28}, 1.8, 1.8), l.glow, 0.6);
        _shape(p, _ellipse({8, -28}, 1.8, 1.8), l.glow, 0.6);
    }
    _shape(p, _ellipse({0, -9}, 13, 11.5), c);
    if (l.id == "faucon") {
        _shape(p, _poly({{9, -12}, {18, -8}, {11, -3}}), QColor("#f0c050"), 0.8);
    } else if (l.id == "wyverne") {
        _shape(p, _poly({{6, -14}, {20, -8}, {18, -3}, {6, -3}}), c);
    } else if (l.id == "chauve_souris") {
        _shape(p, _poly({{4, -4}, {5.5, -1}, {7, -4}}), Qt::white, 0.5);
    }
    for (double ex : {-2.0, 6.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink());
        p.drawEllipse(QPointF(ex, -11), 2.3, 2.8);
        p.setBrush(l.glow);
        p.drawEllipse(QPointF(ex + 0.3, -10.6), 1.4, 1.7);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(ex - 0.6, -12), 0.8, 0.8);
    }
    _shine(p, _line({-8, -17}, {-2, -19.5}));
}

void _wing(QPainter& p, const Look& l, bool outer, bool right) {
    // Drawn for the left wing, spreading toward +x; the right wing is its mirror.
    p.save();
    // Mirrors the whole drawing, so a tip at x = 22 lands on -22. The save and restore around it
    // keep the mirroring from reaching the next part.
    if (right) p.scale(-1, 1);
    const QColor c = right ? _dark(l.cloth, 0.18) : l.cloth;
    QPainterPath wing;
    if (!outer) {
        wing.moveTo(-2, -6);
        wing.cubicTo(8, -9, 18, -8, 23, -3);
        wing.lineTo(22, 7);
        wing.cubicTo(14, 5, 6, 7, -2, 6);
        wing.closeSubpath();
    } else {
        wing.moveTo(-2, -6);
        wing.cubicTo(8, -8, 18, -6, 22, 0);
        wing.lineTo(20, 14);
        wing.lineTo(14, 10);
        wing.lineTo(8, 15);
        wing.lineTo(2, 10);
        wing.lineTo(-2, 6);
        wing.closeSubpath();
    }
    if (l.id == "luciole") {
        // These wings are translucent and return no vein lines; the other ids get an opaque wing
        // with two veins in the branch below.
        _shape(p, wing, _alpha(_light(l.glow, 0.4), 0.75), 0.8);
    } else {
        _shape(p, wing, c);
        p.setPen(QPen(_dark(c, 0.35), 0.7));
        p.setBrush(Qt::NoBrush);
        // The inner piece has the longer veins, to x = 20, since its edge is nearly straight; the
        // outer piece is notched and stops them at 18.
        for (double y : {-1.0, 3.0}) p.drawLine(QPointF(1, y), QPointF(outer ? 18 : 20, y + 2));
    }
    p.restore();
}

bool _creature(QPainter& p, const Look& l, const std::string& key) {
    const bool q = l.body == Body::Quadruped;
    if (key == "torso") {
        if (q) {
            _quad_body(p, l);
        } else {
            _shape(p, _ellipse({0, -11}, 13, 15), l.cloth);
            _shape(p, _ellipse({2, -7}, 8, 9), _light(l.cloth, 0.5), 0.0);
            _shine(p, _line({-8, -20}, {-4, -24}));
        }
    } else if (key == "cape") {
        if (q) {
            // Creatures have no cape, and the key holds their tail instead. has_part therefore
            // answers true for it on these bodies.
            _quad_tail(p, l);
        } else if (l.id == "luciole") {
            // The light is painted first and wider than the body, 12 against 6 by 8, so it shows
            // as a ring around the solid shape.
            _halo(p, {0, 10}, 12, 12, l.glow, 0.8);
            _shape(p, _ellipse({0, 10}, 6, 8), _light(l.glow, 0.3));
        } else {
            _shape(p, _poly({{-6, 0}, {6, 0}, {9, 24}, {3, 20}, {0, 26}, {-3, 20}, {-9, 24}}),
                   _dark(l.cloth, 0.2));
        }
    } else if (key == "head") {
        if (q)
            _quad_head(p, l);
        else
            _wing_head(p, l);
    } else if (key == "upper_l" || key == "upper_r" || key == "lower_l" || key == "lower_r") {
        // The names are read by letter: the first tells "lower" from "upper", the last gives the
        // side. For a winged body, upper is the inner half of the wing and lower the outer.
        const bool lower = key[0] == 'l';
        if (q)
            _quad_leg(p, l, lower, key.back() == 'r');
        else
            _wing(p, l, lower, key.back() == 'r');
    } else if (key == "thigh_l" || key == "thigh_r" || key == "shin_l" || key == "shin_r") {
        if (q) {
            // The first letter tells "shin" from "thigh". Here the side ending in l is shaded as
            // the far one, while the upper and lower keys above shade the side ending in r.
            _quad_leg(p, l, key[0] == 's', key.back() == 'l');
        } else {
            // Small legs ending in talons.
            const QColor c = QColor("#e0b060");
            if (key[0] == 't')
                _limb(p, QRectF(-2.2, -2, 4.4, 13), _dark(l.cloth, 0.1));
            else {
                _limb(p, QRectF(-1.6, -2, 3.2, 12), c);
                _shape(p, _poly({{-4, 14}, {0, 10}, {5, 14}, {2, 15.5}, {0, 13.5}, {-2, 15.5}}), c,
                       0.7);
            }
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

QPainterPath cape_outline(const Look& l) {
    // An empty path tells _rig to write no polygon. An anime cape is painted but keeps its
    // rectangular region, and a creature's tail under the same key is never cut by this outline.
    if (l.body != Body::Classic || !has_part(l, "cape")) return {};
    return _cape_path();
}

bool has_part(const Look& l, const std::string& key) {
    // Comes first, so an avatar loses these parts whatever the tests below would say about its
    // body, role or seed.
    if (l.avatar && (key == "hair" || key == "cape" || key == "weapon")) return false;
    // A hero wears a cape unless the seed is a multiple of 3: seed 10 has one, seed 9 has none.
    // The role "Contrôle" has it in both cases. Other humanoids need to be in the list of ids. The
    // seed comes from the id, so the answer is the same in each run.
    if (key == "cape" && (l.body == Body::Classic || l.body == Body::Anime))
        return l.hero ? (l.seed % 3 != 0 || l.role == "Contrôle")
                      : (l.id == "chevalier_dechu" || l.id == "liche" || l.id == "sentinelle" ||
                         l.id == "pretresse_voile" || l.id == "neant");
    if (key == "skirt") return l.body == Body::Classic;
    if (key == "hair") return l.body == Body::Classic && !l.stone;
    // Unknown keys are also answered with true; paint_part is the one that refuses them, by
    // returning false.
    return true;
}

bool paint_part(QPainter& p, const Look& l, const std::string& key) {
    // The painters below leave pens, brushes and hints changed; the caller gets its painter back
    // as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool drawn = (l.body == Body::Classic || l.body == Body::Anime) ? _humanoid(p, l, key)
                                                                          : _creature(p, l, key);
    p.restore();
    return drawn;
}

QPainterPath ellipse_path(QPointF c, double rx, double ry) {
    return _ellipse(c, rx, ry);
}

QPainterPath rounded_path(QRectF r, double radius) {
    return _rounded(r, radius);
}

QPainterPath poly_path(std::initializer_list<QPointF> pts) {
    return _poly(pts);
}

// The drawing helpers are local to the unit, and these thin wrappers lend them to other painters,
// so that icons and rooms can share the characters' shading.
void shade_shape(QPainter& p, const QPainterPath& path, const QColor& base, double outline) {
    _shape(p, path, base, outline);
}

void shine_stroke(QPainter& p, const QPainterPath& path, double width) {
    _shine(p, path, width);
}

void glow(QPainter& p, QPointF c, double rx, double ry, const QColor& color, double alpha) {
    _halo(p, c, rx, ry, color, alpha);
}

void paint_fringe(QPainter& p, const Look& l, const std::string& cut) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = l.hair;
    // The crop replaces the usual fringe altogether, so it returns early and has to restore the
    // painter itself.
    if (cut == "rase") {
        // A close crop: a thin cap over the crown.
        QPainterPath cap;
        cap.moveTo(-15, -20);
        cap.cubicTo(-16, -32, -6, -36, 2, -36);
        cap.cubicTo(13, -36, 20, -30, 19, -20);
        cap.cubicTo(10, -27, -6, -28, -15, -20);
        _shape(p, cap, c, 0.9);
        p.restore();
        return;
    }
    if (cut == "long" || cut == "tresse" || cut == "queue") {
        // Locks down the back of the head, and for a braid or a tail their length.
        QPainterPath lock;
        lock.moveTo(-16, -24);
        // Only "long" lets the lock fall to y = 24. For a braid or a tail it stops at 4, and the
        // shapes below continue it.
        lock.cubicTo(-24, -10, -22, 8, -16, cut == "long" ? 24 : 4);
        lock.cubicTo(-12, 10, -12, -6, -9, -14);
        lock.closeSubpath();
        _shape(p, lock, c);
        // Four beads at y = 8, 15, 22 and 29. Each is 8.4 tall and they stand 7 apart, so every
        // bead overlaps the last and the braid has no gaps.
        if (cut == "tresse")
            for (int i = 0; i < 4; ++i)
                _shape(p, _ellipse({-17, 8.0 + i * 7.0}, 3.6, 4.2), c, 0.9);
        if (cut == "queue") _shape(p, _ellipse({-22, -10}, 5, 9), c);
    }
    // The spikes go down before the fringe, which covers their lower edge and makes them seem to
    // grow out of it.
    if (cut == "piques")
        _shape(p,
               _poly({{-14, -26}, {-12, -42}, {-5, -31}, {1, -44}, {6, -32}, {13, -41}, {15, -27}}),
               c);
    // Every cut except the crop ends with the common fringe, and a name that matches none of the
    // tests gets this fringe alone.
    _shape(p, _fringe_path(), c);
    _shine(p, _line({-8, -31}, {4, -33.5}), 1.1);
    p.restore();
}

void paint_hat(QPainter& p, const Look& look, const std::string& piece) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The copy is there to be altered: headwear and camp are set on it below so that _headwear
    // draws the wanted piece, and the caller's look keeps its own.
    Look l = look;
    if (piece == "chapeau" || piece == "chapeau_nuit") {
        // A wide brim and a pointed crown.
        QPainterPath crown;
        crown.moveTo(-14, -30);
        crown.cubicTo(-10, -44, -2, -52, 8, -53);
        crown.cubicTo(4, -46, 10, -38, 15, -30);
        crown.closeSubpath();
        _shape(p, crown, l.cloth);
        // The brim is painted over the foot of the crown, and the ribbon over both, which hides
        // the joint.
        _shape(p, _ellipse({1, -29}, 31, 5), l.cloth_dark);
        _shape(p, _rounded(QRectF(-13, -34, 28, 4), 1.5), l.trim, 0.8);
    } else if (piece == "masque") {
        _shape(p, _rounded(QRectF(-17, -16, 36, 9), 4), l.cloth_dark);
        for (double ex : {2.5, 11.5}) _shape(p, _ellipse({ex, -12}, 2.6, 2.2), l.glow, 0.6);
    } else {
        // Any name not listed here becomes 4, the crown or halo; the next two lines then settle
        // which of the two by setting the camp. A name that fits neither line keeps the camp of
        // the look.
        l.headwear = piece == "capuche" ? 1 : piece == "cornes" ? 2 : piece == "heaume" ? 3 : 4;
        if (piece == "aureole") l.camp = "Lumière";
        // rfind with position 0 tests the beginning of the name, so every variant that starts with
        // this word gets the pointed crown.
        if (piece.rfind("couronne", 0) == 0) l.camp = "Ombre";  // the pointed crown
        _headwear(p, l);
    }
    p.restore();
}

}  // namespace art
