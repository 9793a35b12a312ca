/*
 * Paints the town's ground, its buildings, two cats and four townspeople with code alone, and
 * writes them out as pictures. Each painter hands a size and a lambda to _picture, which sets up
 * the canvas and scale, so coordinates are town units with y growing downward. Shapes go through
 * shade_shape and cover what was painted before them, so the order of calls decides what lies in
 * front. paint_town runs all the painters, saves the ground by itself and packs the rest into one
 * sheet.
 */
#include "town.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "canvas.h"
#include "interface.h"
#include "parts.h"

using nlohmann::ordered_json;

namespace art {
namespace {

// Sizes, positions and pen widths are all given in units, so this one value sets the resolution:
// the 180 x 300 ground becomes 720 x 1200 pixels.
constexpr double PX = 4.0;  // picture pixels per town unit

// Takes six hex digits without the leading #, which is added here.
QColor _hex(const char* h) {
    return QColor(QStringLiteral("#") + QString::fromLatin1(h));
}

// Blends each channel in a straight line, alpha included: t = 0 gives a and t = 1 gives b. t is
// not clamped, so callers must keep it within 0 to 1.
QColor _mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// A small deterministic generator for scattered details.
struct Scatter {
    // The whole state of the generator; the same seed gives the same sequence of numbers.
    uint64_t s;
    double next() {
        // The unsigned product wraps modulo 2^64, which is well defined and part of the method.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the upper 53 bits, as many as a double holds exactly, and divides by 2^53. The
        // result can be 0 but never reaches 1, which the hue of the flowers below relies on.
        return double((s >> 11) & ((1ULL << 53) - 1)) / double(1ULL << 53);
    }
};

// A picture of w x h town units, painted in units.
QImage _picture(double w, double h, const std::function<void(QPainter&)>& paint) {
    // Rounds up, so a size that is not a whole number of pixels loses nothing at the right or
    // bottom edge.
    QImage img = canvas(int(std::ceil(w * PX)), int(std::ceil(h * PX)));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Must come before paint, whose coordinates are in units; without it a drawing would fill a
    // quarter of the width and height.
    p.scale(PX, PX);
    paint(p);
    return img;
}

QPainterPath _box(QRectF r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

// The peak lies midway between x0 and x1; peak must be smaller than base for the roof to point up.
QPainterPath _roof(double x0, double x1, double base, double peak) {
    return poly_path({{x0, base}, {(x0 + x1) / 2, peak}, {x1, base}});
}

// cx is the middle and bottom the lower edge, so a door is placed by where it stands. A radius of
// w / 2.5 is just short of half the width and makes the top nearly a round arch: 4.4 for a width
// of 11.
void _door(QPainter& p, double cx, double bottom, double w, double h) {
    shade_shape(p, rounded_path(QRectF(cx - w / 2, bottom - h, w, h), w / 2.5), _hex("4a3022"),
                0.6);
}

void _window(QPainter& p, QRectF r) {
    shade_shape(p, rounded_path(r, r.width() / 3), _hex("f6e09a"), 0.5);
}

// ---- The ground ------------------------------------------------------------------------------

QImage _ground() {
    return _picture(180, 300, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 300);
        g.setColorAt(0, _hex("5d8a4a"));
        g.setColorAt(1, _hex("4f7d43"));
        p.fillRect(QRectF(0, 0, 180, 300), g);
        // Tufts, trees and flowers all draw from this one sequence, so an added or removed call to
        // next() moves every detail painted after it.
        Scatter r{2026};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 900; ++i) {
            const QPointF at(r.next() * 180, r.next() * 300);
            p.setBrush(_mix(_hex("6f9c55"), _hex("3f6a38"), r.next()));
            p.drawEllipse(at, 0.6 + r.next(), 0.4 + r.next() * 0.6);
        }
        // Dirt roads from the square to every door.
        const QPointF plaza(90, 168);
        // Road ends in ground units. They are fixed here, so a building placed elsewhere needs its
        // point changed too.
        const QPointF doors[] = {{90, 82},   {38, 122}, {142, 122}, {30, 210},
                                 {148, 212}, {56, 266}, {126, 270}};
        // The wide dark stroke goes under the 5 unit light one and leaves a border of 2 units on
        // each side. All dark strokes are drawn before the light ones, so no road's border cuts
        // across another road near the square.
        QPen road(_hex("b69a6c"), 9, Qt::SolidLine, Qt::RoundCap);
        p.setPen(road);
        for (QPointF d : doors) p.drawLine(plaza, d);
        p.setPen(QPen(_hex("c9ae7e"), 5, Qt::SolidLine, Qt::RoundCap));
        for (QPointF d : doors) p.drawLine(plaza, d);
        p.setPen(Qt::NoPen);
        // The cobbled square.
        shade_shape(p, ellipse_path(plaza, 34, 24), _hex("a89c8c"), 0.8);
        // The rings lie at a quarter, a half and three quarters of the square's 34 x 24 radii: 8.5
        // x 6, 17 x 12 and 25.5 x 18. A fourth would fall on its outline.
        for (int ring = 1; ring <= 3; ++ring) {
            p.setPen(QPen(_hex("8c8070"), 0.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(plaza, 34.0 * ring / 4, 24.0 * ring / 4);
        }
        p.setPen(Qt::NoPen);
        shade_shape(p, ellipse_path(plaza, 6, 4), _hex("6fa8d8"), 0.6);
        // Trees along the edges and a pond.
        shade_shape(p, ellipse_path({156, 286}, 16, 8), _hex("5a9ac8"), 0.7);
        // Even trees stand at x 4 to 16 and odd ones at 164 to 176, which leaves the middle free.
        // Both branches draw one number, so the side does not shift the sequence.
        for (int i = 0; i < 26; ++i) {
            const bool left = i % 2 == 0;
            const QPointF at(left ? 4 + r.next() * 12 : 164 + r.next() * 12, 20 + r.next() * 270);
            // The flat shadow lies 2 units lower and has no outline; it is painted first so that
            // the crown covers it.
            shade_shape(p, ellipse_path(at + QPointF(0, 2), 5, 2), _hex("2f4a2a"), 0);
            shade_shape(p, ellipse_path(at, 5 + r.next() * 2, 5 + r.next() * 2), _hex("3c7a3a"),
                        0.6);
        }
        // Lantern posts where the lanterns glow.
        for (QPointF l : {QPointF(64, 140), QPointF(116, 140), QPointF(64, 178), QPointF(116, 178),
                          QPointF(90, 110), QPointF(90, 212)}) {
            // The post starts at the point itself and the lamp reaches 0.8 below it, so the two
            // overlap without a gap.
            shade_shape(p, _box(QRectF(l.x() - 0.6, l.y(), 1.2, 7)), _hex("3a3040"), 0.3);
            shade_shape(p, rounded_path(QRectF(l.x() - 1.6, l.y() - 2.4, 3.2, 3.2), 0.8),
                        _hex("f6e09a"), 0.4);
        }
        for (int i = 0; i < 40; ++i) {
            const QPointF at(20 + r.next() * 140, 20 + r.next() * 270);
            // next() stays below 1, so the hue ends at 359, the highest that QColor accepts; 360
            // would give an invalid colour.
            p.setBrush(QColor::fromHsv(int(r.next() * 360), 90, 250));
            p.drawEllipse(at, 0.8, 0.8);
        }
    });
}

// ---- The buildings ---------------------------------------------------------------------------

QImage _tour() {
    return _picture(54, 76, [](QPainter& p) {
        // Painted from the wide base to the narrow upper storey, then the roofs. The lower roof,
        // from y 24 to 34, covers most of the joint where the storey overlaps the base.
        shade_shape(p, rounded_path(QRectF(8, 32, 38, 44), 2), _hex("8c8aa8"));
        shade_shape(p, rounded_path(QRectF(15, 11, 24, 26), 2), _hex("9e9cba"));
        shade_shape(p, _roof(12, 42, 13, 0), _hex("5a4a9a"));
        shade_shape(p, _roof(4, 50, 34, 24), _hex("5a4a9a"));
        for (int i = 0; i < 5; ++i)
            shade_shape(p, _box(QRectF(8 + i * 8, 30, 5, 4)), _hex("9e9cba"), 0.5);
        // This window overlaps the middle battlement at x 24 to 29, so it has to follow that row.
        _window(p, QRectF(24, 26.5, 6, 9));
        _window(p, QRectF(24, 42.5, 6, 9));
        _window(p, QRectF(13, 50, 5, 7));
        _window(p, QRectF(36, 50, 5, 7));
        _door(p, 27, 76, 11, 14);
        glow(p, {27, 4}, 5, 5, _hex("c48bff"), 0.6);
    });
}

QImage _hall() {
    return _picture(55, 52, [](QPainter& p) {
        shade_shape(p, rounded_path(QRectF(4, 22, 47, 30), 2), _hex("7c6a58"));
        shade_shape(p, _roof(0, 55, 24, 4), _hex("3f5a8a"));
        // The inner columns end at 21.5 and begin again at 33.5, which leaves one unit on each
        // side of the door at 22.5 to 32.5.
        for (double x : {10.0, 20.0, 35.0, 45.0})
            shade_shape(p, _box(QRectF(x - 1.5, 26, 3, 26)), _hex("d8d0c0"), 0.5);
        _door(p, 27.5, 52, 10, 15);
        // Two guild banners on the front.
        for (double x : {14.0, 41.0})
            shade_shape(p, poly_path({{x - 3, 28}, {x + 3, 28}, {x + 3, 40}, {x, 37}, {x - 3, 40}}),
                        _hex("c44a4a"), 0.5);
        shade_shape(p, ellipse_path({27.5, 15}, 4, 4), _hex("f2c45f"), 0.5);
    });
}

QImage _arene() {
    return _picture(55, 44, [](QPainter& p) {
        // The layers run from the foot upward: the base ellipse, the wall over its back half, then
        // the rim and the sand within it. Another order would hide the inside.
        shade_shape(p, ellipse_path({27.5, 30}, 27, 13), _hex("b89a72"));
        shade_shape(p, rounded_path(QRectF(2, 14, 51, 18), 4), _hex("c8aa80"));
        shade_shape(p, ellipse_path({27.5, 14}, 25, 8), _hex("d8c090"));
        shade_shape(p, ellipse_path({27.5, 14}, 18, 5), _hex("c8b070"), 0.5);
        for (int i = 0; i < 7; ++i)
            shade_shape(p, rounded_path(QRectF(6 + i * 6.5, 20, 3.5, 8), 1.5), _hex("5a4030"), 0.4);
        // The base ellipse is lowest at 30 + 13 = 43 in the middle, so the door stands on its
        // edge.
        _door(p, 27.5, 43, 10, 12);
        for (double x : {6.0, 49.0}) {
            p.setPen(QPen(_hex("5a4030"), 0.8));
            p.drawLine(QPointF(x, 14), QPointF(x, 2));
            p.setPen(Qt::NoPen);
            shade_shape(p, poly_path({{x, 2}, {x + 7, 4}, {x, 6}}), _hex("e05a4a"), 0.4);
        }
    });
}

QImage _forge() {
    return _picture(48, 52, [](QPainter& p) {
        // The chimney comes first because its lower end, down to y 32, has to vanish behind the
        // wall and roof.
        shade_shape(p, rounded_path(QRectF(34, 2, 8, 30), 1), _hex("7a7080"));
        shade_shape(p, rounded_path(QRectF(4, 28, 40, 24), 2), _hex("8a6a50"));
        shade_shape(p, _roof(0, 48, 30, 14), _hex("6a3a2a"));
        // Painted before the door, so the door stays solid and the light shows around it.
        glow(p, {24, 44}, 10, 8, _hex("ff9a40"), 0.6);
        _door(p, 24, 52, 12, 13);
        _window(p, QRectF(8, 36, 6, 6));
        _window(p, QRectF(34, 36, 6, 6));
    });
}

QImage _autel() {
    return _picture(48, 56, [](QPainter& p) {
        shade_shape(p, rounded_path(QRectF(2, 44, 44, 12), 3), _hex("a8a0c0"));
        shade_shape(p, rounded_path(QRectF(8, 36, 32, 10), 3), _hex("bcb4d4"));
        // The pillars reach y 38, two units into the upper step at 36, so they stand on it with no
        // gap.
        for (double x : {10.0, 38.0})
            shade_shape(p, rounded_path(QRectF(x - 2.5, 12, 5, 26), 2), _hex("d8d0ec"), 0.6);
        shade_shape(p, poly_path({{24, 3}, {31, 16}, {24, 29}, {17, 16}}), _hex("b585ff"), 0.7);
        // The glow lies over the crystal and tints it; the highlight comes after it and keeps its
        // full brightness.
        glow(p, {24, 16}, 14, 14, _hex("c48bff"), 0.55);
        shine_stroke(p, poly_path({{22, 9}, {20, 17}}));
    });
}

QImage _tableau() {
    return _picture(39, 40, [](QPainter& p) {
        for (double x : {6.0, 33.0})
            shade_shape(p, _box(QRectF(x - 1.5, 10, 3, 30)), _hex("6a4a30"), 0.5);
        shade_shape(p, rounded_path(QRectF(2, 6, 35, 24), 2), _hex("a07850"));
        shade_shape(p, _roof(0, 39, 8, 0), _hex("7a3a2a"), 0.6);
        const char* papers[] = {"f2eee3", "f6e09a", "f2eee3", "e8d8c0", "f2eee3"};
        // The sheets alternate between y 10 and 16. The last begins at 5 + 4 * 6.2 = 29.8 and ends
        // at 34.8, inside the board's right edge at 37.
        for (int i = 0; i < 5; ++i)
            shade_shape(p, _box(QRectF(5 + i * 6.2, 10 + (i % 2) * 6, 5, 8)), _hex(papers[i]), 0.4);
    });
}

QImage _atelier() {
    return _picture(48, 46, [](QPainter& p) {
        shade_shape(p, rounded_path(QRectF(4, 16, 40, 30), 2), _hex("c89ab0"));
        shade_shape(p, _roof(0, 48, 18, 2), _hex("6a3a6a"));
        // A striped awning over the shop window.
        for (int i = 0; i < 6; ++i)
            shade_shape(p, _box(QRectF(6 + i * 6, 22, 6, 5)), _hex(i % 2 ? "f2eee3" : "a84a8a"),
                        0.4);
        _window(p, QRectF(8, 29, 11, 9));
        _door(p, 32, 46, 10, 14);
        shade_shape(p, ellipse_path({24, 11}, 3.5, 3.5), _hex("f2c45f"), 0.5);
    });
}

QImage _market() {
    return _picture(48, 36, [](QPainter& p) {
        for (double x : {4.0, 44.0})
            shade_shape(p, _box(QRectF(x - 1, 8, 2, 24)), _hex("6a4a30"), 0.4);
        // Painted after the posts, so the counter hides their feet.
        shade_shape(p, rounded_path(QRectF(2, 22, 44, 12), 2), _hex("8a5a3a"));
        // Eight panels of 5.5 units span exactly the counter's width, from 2 to 46; each ends in a
        // point at y 13, which gives the scalloped edge.
        for (int i = 0; i < 8; ++i)
            shade_shape(p,
                        poly_path({{2 + i * 5.5, 4},
                                   {7.5 + i * 5.5, 4},
                                   {7.5 + i * 5.5, 11},
                                   {4.75 + i * 5.5, 13},
                                   {2 + i * 5.5, 11}}),
                        _hex(i % 2 ? "f2eee3" : "3c8a6a"), 0.4);
        const char* goods[] = {"e05a4a", "f2c45f", "74d6a4", "b585ff", "f07d5c", "6f9fea"};
        // The goods sit at y 21 with a radius of 2.2, so they overlap the counter's top edge at 22
        // and must be painted after it.
        for (int i = 0; i < 6; ++i)
            shade_shape(p, ellipse_path({7.0 + i * 6.8, 21}, 2.6, 2.2), _hex(goods[i]), 0.4);
    });
}

// Index 0 gets the light fur and any other value the dark one. The cat is seen from the side,
// facing right, hence the single eye.
QImage _cat(int i) {
    const QColor fur = i == 0 ? _hex("e0a060") : _hex("4a4458");
    return _picture(14, 14, [fur](QPainter& p) {
        shade_shape(p, ellipse_path({7, 9.5}, 4.5, 3.2), fur, 0.5);
        shade_shape(p, ellipse_path({10.5, 6}, 2.8, 2.5), fur, 0.5);
        shade_shape(p, poly_path({{8.6, 4.4}, {9.2, 2.2}, {10.2, 4}}), fur, 0.4);
        shade_shape(p, poly_path({{10.8, 4}, {12, 2.2}, {12.4, 4.6}}), fur, 0.4);
        p.setPen(QPen(fur.darker(130), 1.0, Qt::SolidLine, Qt::RoundCap));
        QPainterPath tail;
        tail.moveTo(2.6, 10);
        tail.cubicTo(0.6, 8, 1.2, 5, 2.4, 4.6);
        p.drawPath(tail);
        p.setPen(Qt::NoPen);
        p.setBrush(_hex("1b1426"));
        p.drawEllipse(QPointF(11.3, 5.8), 0.35, 0.45);
    });
}

// A townsperson standing, feet on the picture's bottom edge.
QImage _townsperson(const char* cloth, const char* hair, const char* skin, const char* hat) {
    // The lambda captures only the pointers to the colour strings. That is enough, as _picture
    // runs it before returning.
    return _picture(24, 32, [=](QPainter& p) {
        shade_shape(p, ellipse_path({12, 31}, 6, 1.2), QColor(0, 0, 0, 70), 0);
        for (double x : {9.5, 14.5})
            shade_shape(p, rounded_path(QRectF(x - 1.6, 24, 3.2, 7.5), 1.2), _hex("3a3040"), 0.4);
        // The body follows the legs and covers their tops between y 24 and 26; the arms come later
        // and lie over its sides.
        shade_shape(p, rounded_path(QRectF(6, 14, 12, 12), 4), _hex(cloth));
        for (double x : {5.0, 19.0})
            shade_shape(p, rounded_path(QRectF(x - 1.6, 15, 3.2, 8), 1.5), _hex(cloth), 0.4);
        shade_shape(p, ellipse_path({12, 9}, 6.2, 6), _hex(skin));
        shade_shape(
            p,
            poly_path({{5.6, 8}, {7, 3.4}, {12, 2.2}, {17, 3.4}, {18.4, 8}, {15, 5.6}, {9, 5.6}}),
            _hex(hair), 0.5);
        // hat may be null for a bare head; the other three colours are converted without a test
        // and must be given. The hat is painted over the hair.
        if (hat)
            shade_shape(p, poly_path({{5, 5}, {12, -0.5}, {19, 5}, {16, 4}, {8, 4}}), _hex(hat),
                        0.5);
        p.setBrush(_hex("1b1426"));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10, 9.6), 0.7, 0.9);
        p.drawEllipse(QPointF(14, 9.6), 0.7, 0.9);
    });
}

}  // namespace

void paint_town(const QString& assets, ordered_json& atlas) {
    save_png(_ground(), assets + "/chibi/town_ground.png");
    const std::vector<std::pair<std::string, QImage>> pictures = {
        {"town_tour", _tour()},
        {"town_hall", _hall()},
        {"town_arene", _arene()},
        {"town_forge", _forge()},
        {"town_autel", _autel()},
        {"town_tableau", _tableau()},
        {"town_atelier", _atelier()},
        {"town_market", _market()},
        {"town_cat_0", _cat(0)},
        {"town_cat_1", _cat(1)},
        {"portrait_npc_garde", _townsperson("d8b04a", "f6e09a", "f2c8a0", "c0c4d0")},
        {"portrait_npc_veilleuse", _townsperson("5a4a8a", "eef0ff", "d8c8d0", "3a3060")},
        {"portrait_npc_marchand", _townsperson("3c8a6a", "2a1d1a", "8a5a3a", "6a4a30")},
        {"portrait_npc_artisan", _townsperson("8a6a50", "8a5a2c", "f2c8a0", nullptr)},
    };
    // The first name of each pair is the picture's key, so names must stay unique within the list.
    // The atlas is passed on by reference from the caller.
    pack_sheet(pictures, "interface_town", 1024, assets, atlas);
}

}  // namespace art
