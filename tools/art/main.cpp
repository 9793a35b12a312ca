// The art generator: reads the hero and stage catalogues and paints, for every character, its
// rig's part sheet and description, its painted figure in the shared atlas and its nine-frame
// pixel strip; from the cosmetics, gear and event catalogues it paints the avatar outfits and
// pieces, the interface icons and rooms, the landscapes, the chapter maps and event pictures.
// Deterministic: everything is drawn from the ids, nothing from the clock.
//
//   ardanel_art <data folder> <assets folder>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "canvas.h"
#include "emblems.h"
#include "figure.h"
#include "interface.h"
#include "look.h"
#include "parts.h"
#include "skeleton.h"
#include "town.h"

using nlohmann::ordered_json;
using namespace art;

namespace {

constexpr double RIG_PX = 4.0;    // sheet pixels per rig unit of the part sheets
constexpr double PAINT_PX = 2.6;  // pixels per rig unit of the painted figures
constexpr int STRIP_SCALE = 128;  // a strip frame is painted at 128 px, then reduced to 32

// A missing key, a value that is not a string and an entry that is not an object all give an empty
// string, so a gap in a catalogue never stops the run.
std::string _text(const ordered_json& v, const char* key) {
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ordered_json _pt(QPointF p) {
    return ordered_json::array({p.x(), p.y()});
}

// Rounds to three decimals, so 1.23456 is written as 1.235. It keeps tiny floating-point
// remainders out of the descriptions.
double _r(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// The part sheet and description of one rig.
ordered_json _rig(const Look& l, const QString& assets) {
    const auto bones = skeleton(l);
    struct Cell {
        // Points into the bones vector above, which is const and lives as long as the cells; a
        // copy or a resize of that vector would leave the cells pointing elsewhere.
        const BoneSpec* bone;
        QRect rect;
    };
    std::vector<Cell> cells;
    Shelf shelf(520, 4);
    for (const BoneSpec& b : bones) {
        // A bone with no box or no part for this look gets neither a cell nor an entry under
        // "parts", so the loops below need no further test.
        if (b.box.isEmpty() || !has_part(l, b.key)) continue;
        // Cells on even pixels, so that a sheet measured at half size cuts the same regions.
        auto even = [](double v) { return int(std::ceil(v / 2.0)) * 2; };
        // A box 9.3 units wide measures 37.2 sheet pixels and gets a cell of 38, which is a whole
        // 19 once halved for a "sized" rig. Rounding goes upward so that no drawing is cut short.
        const QSize size(even(b.box.width() * RIG_PX), even(b.box.height() * RIG_PX));
        cells.push_back({&b, QRect(shelf.place(size), size)});
    }
    // The height is known only after the last cell has been placed, so placing and painting are
    // two passes. The width must stay the one given to the shelf.
    QImage sheet = canvas(520, shelf.height());
    {
        QPainter p(&sheet);
        for (const Cell& c : cells) {
            p.save();
            // The clip is set while the painter still counts in sheet pixels; it keeps outlines
            // and halos from spilling into the neighbouring cell.
            p.setClipRect(c.rect);
            // Brings the box's top-left corner onto the cell's corner. With a box starting at x =
            // -5 and a cell at x = 40, the shift is 60, so -5 units land on 60 - 20 = 40 and the
            // bone's origin on 60.
            p.translate(c.rect.x() - c.bone->box.x() * RIG_PX,
                        c.rect.y() - c.bone->box.y() * RIG_PX);
            p.scale(RIG_PX, RIG_PX);
            // Qt applies the left factor first: the bone's own drawing transform acts in rig
            // units, then the scale and shift carry the result to the cell. Swapping the factors
            // would transform the sheet position as well.
            p.setTransform(c.bone->drawing * p.transform());
            paint_part(p, l, c.bone->key);
            p.restore();
        }
    }
    const std::string sheet_name = "rig_" + l.id;
    save_png(sheet, assets + "/chibi/" + QString::fromStdString(sheet_name) + ".png");

    // Measures in source pixels: half the sheet's for rigs drawn "sized".
    const double m = l.sized ? 0.5 : 1.0;
    ordered_json rig = ordered_json::object();
    rig["sheet"] = sheet_name;
    if (l.sized) rig["source_size"] = ordered_json::array({sheet.width() * m, sheet.height() * m});
    if (l.body == Body::Quadruped) rig["anatomy"] = "quadruped";
    if (l.body == Body::Winged) rig["anatomy"] = "winged";
    if (l.body == Body::Anime) rig["skeleton"] = "anime";
    // Creatures have no gesture entry, and neither does a humanoid whose look leaves the choice to
    // the rig's default.
    if ((l.body == Body::Classic || l.body == Body::Anime) && l.write_gesture)
        rig["gesture"] = l.gesture;
    if (l.broad && l.body == Body::Classic) rig["broad"] = true;
    ordered_json parts = ordered_json::object();
    for (const Cell& c : cells) {
        // The same 9.3-unit box is described as 37.2 pixels wide for an anime body and as 38 for
        // the others, although the painted cell is 38 in both cases.
        const bool anime = l.body == Body::Anime;
        // Anime regions keep the box's exact size; the classic cells are the regions.
        const double w = anime ? c.bone->box.width() * RIG_PX : c.rect.width();
        const double h = anime ? c.bone->box.height() * RIG_PX : c.rect.height();
        parts[c.bone->key] =
            ordered_json::array({c.rect.x() * m, c.rect.y() * m, _r(w * m), _r(h * m)});
    }
    rig["parts"] = parts;

    // The cape is cut by its own outline.
    const QPainterPath cape = cape_outline(l);
    auto cape_cell = std::find_if(cells.begin(), cells.end(),
                                  [](const Cell& c) { return c.bone->key == "cape"; });
    if (!cape.isEmpty() && cape_cell != cells.end()) {
        QPainterPathStroker stroker;
        // A stroke lies half on each side of its path, so this one reaches OUTLINE + 0.5 beyond
        // the cape. The ink drawn by the painter reaches OUTLINE / 2, which leaves the whole line
        // inside the cut.
        stroker.setWidth(OUTLINE * 2.0 + 1.0);
        stroker.setJoinStyle(Qt::RoundJoin);
        const QPainterPath outline = cape.united(stroker.createStroke(cape)).simplified();
        ordered_json contour = ordered_json::array();
        const QPolygonF poly = outline.toFillPolygon();
        // Curves have been flattened into many short segments, so every second point is enough:
        // 101 points give a contour of 51.
        for (int i = 0; i < poly.size(); i += 2) {
            // Same mapping as for the painting: distance from the box's corner, times the scale,
            // plus the cell's corner.
            const QPointF s = QPointF(cape_cell->rect.topLeft()) +
                              (poly[i] - cape_cell->bone->box.topLeft()) * RIG_PX;
            contour.push_back(_pt(QPointF(_r(s.x() * m), _r(s.y() * m))));
        }
        rig["polygons"] = {{"cape", ordered_json::array({contour})}};
    }
    if (l.grip) {
        auto w = std::find_if(bones.begin(), bones.end(),
                              [](const BoneSpec& b) { return b.key == "weapon"; });
        // The grip is the bone's origin as a fraction of its box. A box from x = -7 with a width
        // of 14 gives 7 / 14 = 0.5, the middle. A look with grip set needs a weapon bone with a
        // box that is not empty.
        rig["weapon_grip"] = ordered_json::array(
            {_r(-w->box.x() / w->box.width()), _r(-w->box.y() / w->box.height())});
    }
    if (l.body == Body::Anime) {
        const AnimeJoints j;
        rig["unit"] = ANIME_UNIT;
        ordered_json joints = {{"hip_l", _pt(anime_source(j.hip_l))},
                               {"hip_r", _pt(anime_source(j.hip_r))},
                               {"knee_l", _pt(anime_source(j.knee_l))},
                               {"knee_r", _pt(anime_source(j.knee_r))},
                               {"neck", _pt(anime_source(j.neck))},
                               {"shoulder_l", _pt(anime_source(j.shoulder_l))},
                               {"shoulder_r", _pt(anime_source(j.shoulder_r))}};
        const QPointF hip = (j.hip_l + j.hip_r) / 2.0;
        auto torso = std::find_if(bones.begin(), bones.end(),
                                  [](const BoneSpec& b) { return b.key == "torso"; });
        rig["rest"] = {{"axis", ANIME_AXIS},
                       {"top", ANIME_TOP},
                       {"joints", joints},
                       {"placed", {{"torso", _pt(anime_source(hip + torso->box.topLeft()))}}},
                       {"arm_angle", 0.06}};
        ordered_json pivots = ordered_json::object(), ends = ordered_json::object();
        for (const Cell& c : cells) {
            // The bone's origin measured from its region's corner: a box starting at (-4.5, -2.5)
            // has its pivot at (18, 10) pixels.
            const QPointF pivot = -c.bone->box.topLeft() * RIG_PX;
            pivots[c.bone->key] = _pt(QPointF(_r(pivot.x()), _r(pivot.y())));
        }
        for (const char* key : {"upper_l", "upper_r", "lower_r"}) {
            auto child = std::find_if(bones.begin(), bones.end(), [&](const BoneSpec& b) {
                return b.parent == key && b.key != "";
            });
            auto self = std::find_if(bones.begin(), bones.end(),
                                     [&](const BoneSpec& b) { return b.key == key; });
            // The far end of a limb is where its child is attached: the limb's own pivot plus the
            // child's rest offset. With a pivot of (18, 10) and a rest of (0, 11), the end is (18,
            // 54).
            const QPointF end = -self->box.topLeft() * RIG_PX + child->rest * RIG_PX;
            ends[key] = _pt(QPointF(_r(end.x()), _r(end.y())));
        }
        rig["pivots"] = pivots;
        rig["ends"] = ends;
    }
    return rig;
}

QImage _painting(const Look& l) {
    const int side = int(100 * PAINT_PX);
    QImage img = canvas(side, side);
    {
        // The inner block ends the painter before the image is read below; the same holds for the
        // sheet and the strip frames.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(PAINT_PX, PAINT_PX);
        paint_figure(p, l, portrait_pose(l));
    }
    // The square of 260 pixels is only working room; the atlas receives the painting cut to its
    // opaque bounds.
    return img.copy(opaque_bounds(img));
}

QImage _strip(const Look& look) {
    // Works on a copy, so the bolder eyes stay in the strip and the same look can still be painted
    // normally for the atlas.
    Look l = look;
    l.tiny = true;
    QImage strip = canvas(32 * 9, 32);
    QPainter out(&strip);
    for (int code = 0; code < 9; ++code) {
        QImage big = canvas(STRIP_SCALE, STRIP_SCALE);
        {
            QPainter p(&big);
            p.setRenderHint(QPainter::Antialiasing);
            // The figure's 100 units fill 128 pixels, a factor of 1.28. After the reduction to 32
            // pixels one unit is worth 0.32 of a pixel.
            p.scale(STRIP_SCALE / 100.0, STRIP_SCALE / 100.0);
            paint_figure(p, l, strip_pose(l, code));
        }
        out.drawImage(32 * code, 0, pixelate(big));
    }
    return strip;
}

// Paintings packed on a named sheet; their regions go to the atlas.
void _atlas_sheet(const std::vector<Look>& looks, const std::string& name, const QString& assets,
                  ordered_json& atlas) {
    std::vector<QImage> paintings;
    Shelf shelf(2048, 6);
    std::vector<QPoint> at;
    // Looks, paintings and positions share one index, so nothing may be skipped in this loop
    // alone. Drawing has to wait until all sizes are placed and the sheet's height is known.
    for (const Look& l : looks) {
        paintings.push_back(_painting(l));
        at.push_back(shelf.place(paintings.back().size()));
    }
    QImage sheet = canvas(2048, shelf.height());
    QPainter p(&sheet);
    for (size_t i = 0; i < looks.size(); ++i) {
        p.drawImage(at[i], paintings[i]);
        // Both sheets write into the same atlas, keyed by id: an id met a second time replaces the
        // earlier region.
        atlas[looks[i].id] = {
            {"sheet", name},
            {"region", ordered_json::array(
                           {at[i].x(), at[i].y(), paintings[i].width(), paintings[i].height()})}};
    }
    // The painter is ended by hand because it lives in the same scope as the save that follows.
    p.end();
    save_png(sheet, assets + "/chibi/" + QString::fromStdString(name) + ".png");
}

// Creates the missing folders first and returns false when the file can't be opened or the stream
// has failed. Binary mode keeps line ends the same on every platform.
bool _write(const ordered_json& j, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << j.dump(1) << "\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ardanel_art <data folder> <assets folder>\n");
        return 2;
    }
    const std::string data = argv[1];
    const QString assets = QString::fromLocal8Bit(argv[2]);
    const ordered_json heroes = read_json(data + "/heroes.json");
    const ordered_json stages = read_json(data + "/stages.json");
    Catalogues catalogues{read_json(data + "/cosmetics.json"), read_json(data + "/gear.json"),
                          read_json(data + "/events.json")};

    std::vector<Look> hero_looks, monster_looks;
    // A missing or misshapen section leaves its list empty, and the rest of the art is still
    // painted.
    if (heroes.contains("heroes") && heroes["heroes"].is_array())
        for (const auto& h : heroes["heroes"]) {
            const std::string id = _text(h, "id");
            if (!plain_name(id)) continue;  // ids name files: only plain ones get art
            hero_looks.push_back(
                describe(id, _text(h, "role"), _text(h, "element"), _text(h, "camp"), true));
        }
    if (stages.contains("monsters") && stages["monsters"].is_object())
        for (auto it = stages["monsters"].begin(); it != stages["monsters"].end(); ++it) {
            if (!plain_name(it.key()) || !it.value().is_object()) continue;
            monster_looks.push_back(describe(it.key(), _text(it.value(), "role"),
                                             _text(it.value(), "element"), "", false));
        }

    ordered_json rigs = ordered_json::object();
    for (const auto* list : {&hero_looks, &monster_looks})
        for (const Look& l : *list) {
            rigs[l.id] = _rig(l, assets);
            save_png(_strip(l), assets + "/sprites/" + QString::fromStdString(l.id) + ".png");
        }
    // The avatar outfits: classic bodies without head pieces, hair, cape or weapon of their own.
    for (const std::string& outfit : outfits(catalogues)) {
        const Look l = outfit_look(outfit);
        rigs[l.id] = _rig(l, assets);
    }
    ordered_json interface = paint_interface(catalogues, assets);
    paint_town(assets, interface);
    ordered_json atlas = ordered_json::object();
    _atlas_sheet(hero_looks, "painted_heroes", assets, atlas);
    // The extra characters join a copy of the monsters only now, after the rig and strip loop, so
    // they end up in the atlas and nowhere else.
    std::vector<Look> others = monster_looks;
    for (const Look& l : extra_characters()) others.push_back(l);
    _atlas_sheet(others, "painted_monsters", assets, atlas);

    // Stops at the first failure: if the rigs can't be written, neither the later descriptions nor
    // the frames and emblems are produced, and the exit code is 1. Wrong usage gives 2.
    if (!_write(rigs, assets + "/chibi/rigs.json") ||
        !_write(atlas, assets + "/chibi/atlas.json") ||
        !_write(interface, assets + "/chibi/interface.json") ||
        !_write(paint_frames(assets), assets + "/ui/frames.json") ||
        !paint_emblems(read_json(data + "/guild_emblems.json"), assets))
        return 1;
    return 0;
}
