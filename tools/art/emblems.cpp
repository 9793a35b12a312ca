// The guild crest atlas, painted in a 100-unit square per cell.
#include "emblems.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "canvas.h"

namespace art {

namespace {

// Paints the guild shapes and symbols of a catalogue into one sheet of square cells and saves it
// as guild/emblems.png under the assets folder. Four shapes come first with three cells each: the
// inside, the border, then light and outlines. The symbols follow from cell 12 with two cells
// each: the fill, then light and outline. Every drawing is a path in a 100-unit square, which
// CellPainter maps onto its cell. An entry without a known id gets a drawing chosen by its
// position in the list.
const QColor INK(0x1b, 0x14, 0x26);

// The corners are given once around; closing the path adds the last edge, so a stroked outline has
// no gap.
QPainterPath _poly(std::initializer_list<QPointF> pts) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(pts)));
    p.closeSubpath();
    return p;
}

// An unknown or empty id takes the shape at position modulo 4, so position 2 gives losange. The
// last branch draws ecu.
QPainterPath _shape(const std::string& id, int position) {
    QPainterPath p;
    const std::string known[] = {"ecu", "rond", "losange", "banniere"};
    const std::string& which = id == "rond" || id == "losange" || id == "banniere" || id == "ecu"
                                   ? id
                                   : known[position % 4];
    if (which == "rond") {
        p.addEllipse(QPointF(50, 50), 44, 44);
    } else if (which == "losange") {
        p = _poly({{50, 4}, {95, 50}, {50, 96}, {5, 50}});
    } else if (which == "banniere") {
        p = _poly({{12, 6}, {88, 6}, {88, 94}, {50, 76}, {12, 94}});
    } else {
        p.moveTo(10, 8);
        p.lineTo(90, 8);
        p.lineTo(90, 46);
        p.cubicTo(90, 72, 70, 88, 50, 96);
        p.cubicTo(30, 88, 10, 72, 10, 46);
        p.closeSubpath();
    }
    return p;
}

QPainterPath _star(QPointF c, int n, double outer, double inner) {
    QPainterPath p;
    for (int i = 0; i < 2 * n; ++i) {
        // Starts straight up, since y grows downwards, and turns by half a point at each step,
        // with outer and inner radius in turn. For n = 5 that makes ten corners 36 degrees apart.
        const double a = -M_PI / 2 + i * M_PI / n;
        const double r = i % 2 ? inner : outer;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? p.moveTo(pt) : p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

using SymbolPainter = std::function<QPainterPath()>;

// The table is built on the first call and kept. Its order is part of the result, because _symbol
// picks from it by position when an id is unknown; a new entry in the middle or at the end changes
// those picks.
const std::vector<std::pair<std::string, SymbolPainter>>& _symbols() {
    static const std::vector<std::pair<std::string, SymbolPainter>> table = {
        {"epee",
         [] {
             QPainterPath p = _poly({{46, 8}, {54, 8}, {55, 66}, {45, 66}});
             p.addRect(28, 64, 44, 8);
             p.addRect(46, 72, 8, 16);
             p.addEllipse(QPointF(50, 92), 6, 6);
             // The guard starts at 64 while the blade ends at 66. Merging the parts keeps such
             // overlaps from becoming holes under the default odd-even fill, and the outline from
             // crossing the figure.
             return p.simplified();
         }},
        {"lion",
         [] {
             QPainterPath p = _star({50, 50}, 12, 44, 34);
             QPainterPath face;
             face.addEllipse(QPointF(50, 52), 24, 26);
             // The face is cut out of the twelve-pointed star, then a triangle is put back in the
             // opening.
             return p.subtracted(face).united(_poly({{38, 46}, {62, 46}, {50, 74}}));
         }},
        {"etoile",
         [] {
             return _star({50, 52}, 5, 46, 19);
         }},
        {"lune",
         [] {
             QPainterPath a, b;
             a.addEllipse(QPointF(50, 50), 42, 42);
             b.addEllipse(QPointF(66, 40), 36, 36);
             // The second circle is smaller and shifted right and up, so what is left is a
             // crescent open to the upper right.
             return a.subtracted(b);
         }},
        {"flamme",
         [] {
             QPainterPath p;
             p.moveTo(50, 4);
             p.cubicTo(70, 30, 88, 48, 82, 70);
             p.cubicTo(76, 92, 24, 96, 18, 70);
             p.cubicTo(14, 52, 34, 44, 36, 24);
             p.cubicTo(46, 34, 44, 14, 50, 4);
             p.closeSubpath();
             return p;
         }},
        {"arbre",
         [] {
             QPainterPath p;
             p.addEllipse(QPointF(50, 36), 34, 30);
             p.addRect(43, 56, 14, 38);
             return p.simplified();
         }},
        {"couronne",
         [] {
             return _poly({{8, 82}, {8, 26}, {30, 52}, {50, 14}, {70, 52}, {92, 26}, {92, 82}});
         }},
        {"dragon",
         [] {
             QPainterPath p;
             p.moveTo(20, 86);
             p.cubicTo(10, 50, 40, 40, 48, 22);
             p.lineTo(60, 8);
             p.lineTo(62, 22);
             p.lineTo(84, 26);
             p.lineTo(66, 36);
             p.cubicTo(58, 56, 82, 60, 90, 88);
             p.cubicTo(70, 70, 50, 72, 20, 86);
             p.closeSubpath();
             return p;
         }},
        {"bouclier",
         [] {
             QPainterPath p;
             p.moveTo(20, 10);
             p.lineTo(80, 10);
             p.cubicTo(82, 56, 70, 80, 50, 92);
             p.cubicTo(30, 80, 18, 56, 20, 10);
             p.closeSubpath();
             return p;
         }},
        {"tour",
         [] {
             return _poly({{22, 92},
                           {26, 30},
                           {18, 30},
                           {18, 10},
                           {32, 10},
                           {32, 18},
                           {43, 18},
                           {43, 10},
                           {57, 10},
                           {57, 18},
                           {68, 18},
                           {68, 10},
                           {82, 10},
                           {82, 30},
                           {74, 30},
                           {78, 92}});
         }},
    };
    return table;
}

// The fallback wraps around the ten entries: an unknown id at position 12 gives index 2, etoile.
QPainterPath _symbol(const std::string& id, int position) {
    const auto& table = _symbols();
    for (const auto& [name, paint] : table)
        if (name == id) return paint();
    return table[size_t(position) % table.size()].second();
}

// A painter over one cell, in 100 units.
struct CellPainter {
    QPainter& p;
    // Index 9 with 8 columns and cells of 128 pixels moves the origin to (128, 128). The clip is
    // set before the scaling, in pixels, and keeps strokes out of the neighbouring cells.
    CellPainter(QPainter& painter, int index, int cell, int cols) : p(painter) {
        p.save();
        p.translate((index % cols) * cell, (index / cols) * cell);
        p.setClipRect(0, 0, cell, cell);
        p.scale(cell / 100.0, cell / 100.0);
    }
    // Undoes the move, clip and scale. Each CellPainter must end before the next one starts, or
    // the second would be placed relative to the first, which is why the callers use their own
    // blocks.
    ~CellPainter() { p.restore(); }
};

// An entry that is no object, or whose id is missing or not a string, gives an empty id and so a
// drawing by position.
std::string _id(const nlohmann::ordered_json& e) {
    auto it = e.find("id");
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool paint_emblems(const nlohmann::ordered_json& catalogue, const QString& assets) {
    // A missing key or a value that is no array counts as an empty list: the four shapes are still
    // painted by position, with no symbols after them.
    auto list = [&](const char* key) {
        auto it = catalogue.find(key);
        return it != catalogue.end() && it->is_array() ? *it : nlohmann::ordered_json::array();
    };
    const auto shapes = list("shapes");
    const auto symbols = list("symbols");
    int cell = 128, cols = 8;
    if (auto it = catalogue.find("atlas"); it != catalogue.end() && it->is_object()) {
        // Only whole numbers are taken; 128.0 or a string leaves the default. The clamps below
        // then keep cols at 1 or more, so the divisions by it hold.
        auto whole = [&](const char* key, int def) {
            auto v = it->find(key);
            return v != it->end() && v->is_number_integer() ? v->get<int>() : def;
        };
        cell = std::clamp(whole("cell", 128), 8, 512);
        cols = std::clamp(whole("cols", 8), 1, 64);
    }
    const int cells = 12 + 2 * int(symbols.size());
    // Rounds up to full rows. Ten symbols make 32 cells, so 4 rows of 8; an eleventh makes 34
    // cells and a fifth row.
    const int rows = (cells + cols - 1) / cols;
    QImage sheet = canvas(cols * cell, rows * cell);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);

    // Always four rounds, whatever the catalogue holds: missing shapes are filled in and further
    // ones ignored, so the symbols can count on starting at cell 12.
    for (int k = 0; k < 4; ++k) {
        const std::string id = k < int(shapes.size()) ? _id(shapes[size_t(k)]) : std::string();
        const QPainterPath outer = _shape(id, k);
        QTransform shrink;
        // The calls apply to a point in reverse order: centre to the origin, shrink, move back.
        // The right corner of losange goes from x = 95 to 50 + 45 * 0.84 = 87.8.
        shrink.translate(50, 50);
        shrink.scale(0.84, 0.84);
        shrink.translate(-50, -50);
        const QPainterPath inner = shrink.map(outer);
        {
            CellPainter c(p, 3 * k, cell, cols);
            p.fillPath(inner, Qt::white);
        }
        {
            CellPainter c(p, 3 * k + 1, cell, cols);
            p.fillPath(outer.subtracted(inner), Qt::white);
        }
        {
            // A soft light from the top and the two outlines.
            CellPainter c(p, 3 * k + 2, cell, cols);
            // The inner save limits the clip to the light. Without the restore, the outer outline
            // would be cut away by the inner path.
            p.save();
            p.setClipPath(inner);
            QLinearGradient light(0, 0, 0, 100);
            light.setColorAt(0.0, QColor(255, 255, 255, 70));
            light.setColorAt(0.5, QColor(255, 255, 255, 0));
            light.setColorAt(1.0, QColor(0, 0, 0, 60));
            p.fillRect(QRectF(0, 0, 100, 100), light);
            p.restore();
            p.setPen(QPen(INK, 2.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(outer);
            p.setPen(QPen(QColor(0x1b, 0x14, 0x26, 150), 1.2));
            p.drawPath(inner);
        }
    }
    for (int j = 0; j < int(symbols.size()); ++j) {
        // One path serves both cells, so the outline fits the fill exactly. Symbol 3 goes to cells
        // 18 and 19.
        const QPainterPath path = _symbol(_id(symbols[size_t(j)]), j);
        {
            CellPainter c(p, 12 + 2 * j, cell, cols);
            p.fillPath(path, Qt::white);
        }
        {
            CellPainter c(p, 13 + 2 * j, cell, cols);
            p.save();
            p.setClipPath(path);
            QLinearGradient light(0, 0, 0, 100);
            light.setColorAt(0.0, QColor(255, 255, 255, 90));
            light.setColorAt(0.6, QColor(255, 255, 255, 0));
            p.fillRect(QRectF(0, 0, 100, 100), light);
            // Drops the clip before the stroke, because half of the 3-unit line lies outside the
            // path.
            p.restore();
            p.setPen(QPen(INK, 3.0));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    }
    // Painting must be finished before the image is read for saving. The result tells only whether
    // the file was written.
    p.end();
    return save_png(sheet, assets + "/guild/emblems.png");
}

}  // namespace art
