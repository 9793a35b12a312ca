/*
 * Draws a frame picture into a rectangle of any size by cutting it into a grid of three by three
 * parts and stretching each by its own amount. data() turns the packaged description into a table
 * of geometry, and make() joins an entry with its picture and a tint. plan() then does pure
 * arithmetic, from a rectangle to a list of source and target pairs, and _paint_direct carries
 * that list out. Sources are cut from the picture as they stand, so the geometry must be given in
 * that picture's pixels.
 */
#include "frame_box.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/packaged_files.h"
#include "picture_cache.h"

namespace ardanel {

namespace {

// Whole pixels, halves away from zero.
double _snap(double x) {
    return std::round(x);
}

QString _picture_path(const QString& name) {
    return QStringLiteral("assets/ui/frames/") + name + QStringLiteral(".png");
}

// A length of the picture: what is not a number from 0 to the largest picture reads as 0, so
// that a damaged description cannot make a cut outside every picture.
constexpr double LONGEST_SIDE = 16384.0;
double _length(const Record& v) {
    const double x = to_double(v);
    return std::isfinite(x) && x >= 0.0 && x <= LONGEST_SIDE ? x : 0.0;
}

// Four lengths [left, top, right, bottom]; anything else reads as zeros.
QMarginsF _sides(const Record& v) {
    if (!v.is_array() || v.size() != 4) return {};
    return {_length(v[0]), _length(v[1]), _length(v[2]), _length(v[3])};
}

// Any text not known here reads as Nine.
FrameMode _mode(const std::string& text) {
    if (text == "row") return FrameMode::Row;
    if (text == "column") return FrameMode::Column;
    if (text == "fit") return FrameMode::Fit;
    return FrameMode::Nine;
}

// Bad fields fall back one by one instead of rejecting the entry. A size that is not a pair stays
// invalid, and make() then puts the picture's size in its place.
FrameGeometry _geometry(const Record& entry) {
    FrameGeometry g;
    const Record& size = get_value(entry, "size");
    if (size.is_array() && size.size() == 2) g.size = QSizeF(_length(size[0]), _length(size[1]));
    g.slices = _sides(get_value(entry, "slices"));
    g.inner = _sides(get_value(entry, "inner"));
    g.mode = _mode(get_string(entry, "mode", "nine"));
    const Record& center = get_value(entry, "center");
    // An ornament range that is empty or reversed is no ornament.
    if (center.is_array() && center.size() == 2 && _length(center[1]) > _length(center[0]))
        g.center = std::make_pair(_length(center[0]), _length(center[1]));
    return g;
}

struct Description {
    // Starts at the largest 64-bit value, so that the first lookup does not take the empty table
    // for a loaded one.
    uint64_t generation = ~uint64_t(0);
    std::map<QString, FrameGeometry> table;
};

}  // namespace

// The reference leads to the one shared table, which is cleared and refilled when the generation
// changes. Pointers to its entries must not be kept across such a change; make() copies the entry
// it needs.
const std::map<QString, FrameGeometry>& FrameBox::data() {
    static Description d;
    const uint64_t g = PackagedFiles::generation();
    // Read once per generation of packaged files: a missing or broken description is an empty
    // table until the packaged files change, not a file read at every lookup.
    if (d.generation == g) return d.table;
    // Recorded before the early returns below; otherwise a failed read would be repeated at each
    // call.
    d.generation = g;
    d.table.clear();
    const auto text = PackagedFiles::read(DESCRIPTION_PATH);
    if (!text) return d.table;
    const Record rec = normalized(parse_json(*text));
    if (!rec.is_object()) return d.table;
    for (const auto& [key, entry] : rec.items()) {
        if (entry.is_object()) d.table.emplace(QString::fromStdString(key), _geometry(entry));
    }
    return d.table;
}

bool FrameBox::available(const QString& name) {
    return data().count(name) && PictureCache::exists(_picture_path(name));
}

QImage FrameBox::texture_of(const QString& name) {
    if (!available(name)) return {};
    return PictureCache::image(_picture_path(name));
}

std::optional<FrameBox> FrameBox::make(const QString& name, const Tint& tint) {
    const QImage picture = texture_of(name);
    if (picture.isNull()) return std::nullopt;
    FrameBox f;
    f.piece = name;
    f.texture = picture;
    // at() relies on texture_of having gone through available(), which requires the entry to be in
    // the table.
    f.geo = data().at(name);
    // An entry without its size is taken at the size of its picture.
    if (f.geo.size.width() <= 0.0 || f.geo.size.height() <= 0.0) f.geo.size = picture.size();
    f.modulate = tint;
    return f;
}

// A Row picture 80 high drawn at height 30 gets 0.375; at height 200 the ratio 2.5 is cut to
// max_scale. Fit also ends at fixed_scale here, but plan() works out its own factor for that mode.
double FrameBox::scale_for(const QSizeF& size) const {
    if (geo.mode == FrameMode::Row && geo.size.height() > 0.0)
        return std::min(size.height() / geo.size.height(), max_scale);
    if (geo.mode == FrameMode::Column && geo.size.width() > 0.0)
        return std::min(size.width() / geo.size.width(), max_scale);
    return fixed_scale;
}

double FrameBox::nominal_scale() const {
    // The nominal length stands for both sides, since scale_for reads only the one its mode
    // follows.
    if (nominal > 0.0) return scale_for(QSizeF(nominal, nominal));
    return fixed_scale;
}

// An inner edge of 24 at scale 0.5 with pad 4 gives 16, or 20 if the minimum is 20. The margins
// are set once from the nominal scale and do not follow the size drawn later.
FrameBox& FrameBox::fit_content(double pad, double minimum) {
    const double s = nominal_scale();
    auto side = [&](double inner) { return std::max(minimum, inner * s + pad); };
    content_margins = QMarginsF(side(geo.inner.left()), side(geo.inner.top()),
                                side(geo.inner.right()), side(geo.inner.bottom()));
    return *this;
}

// Only a Row with a nominal height asks for room: enough width for both end bands at that scale,
// so that they need not shrink.
QSizeF FrameBox::own_minimum_size() const {
    if (nominal <= 0.0 || geo.mode != FrameMode::Row) return QSizeF(0, 0);
    return {(geo.slices.left() + geo.slices.right()) * nominal_scale(), 0.0};
}

// An empty plan means there is nothing to draw: no picture, no usable size, or a rectangle under 2
// units on a side.
FramePlan FrameBox::plan(const QRectF& rect) const {
    FramePlan out;
    if (texture.isNull() || rect.width() < 2.0 || rect.height() < 2.0) return out;
    const double wt = geo.size.width(), ht = geo.size.height();
    if (wt <= 0.0 || ht <= 0.0) return out;

    if (geo.mode == FrameMode::Fit) {
        // The smaller ratio keeps the whole picture inside, and the rest is split evenly: a 200 by
        // 100 picture in a 100 by 100 rectangle is drawn 100 by 50, 25 down. This mode returns
        // before the fill is planned.
        const double k = std::min(rect.width() / wt, rect.height() / ht);
        const QSizeF drawn(wt * k, ht * k);
        const QPointF at(rect.x() + (rect.width() - drawn.width()) / 2.0,
                         rect.y() + (rect.height() - drawn.height()) / 2.0);
        out.sx = out.sy = k;
        out.patches.push_back({QRectF(0, 0, wt, ht), QRectF(at, drawn)});
        return out;
    }

    const double l = geo.slices.left(), t = geo.slices.top();
    const double r = geo.slices.right(), b = geo.slices.bottom();
    const double s = scale_for(rect.size());
    double sx = s, sy = s;
    // Bands shrink, each axis by itself, when the rectangle is too small for them.
    if ((l + r) * sx > rect.width()) sx = rect.width() / (l + r);
    if ((t + b) * sy > rect.height()) sy = rect.height() / (t + b);
    out.sx = sx;
    out.sy = sy;

    const QPointF p(_snap(rect.x()), _snap(rect.y()));
    const double W = _snap(rect.width()), H = _snap(rect.height());

    if (fill.alpha() > 0) {
        const QMarginsF& in = geo.inner;
        // Reaches 3 units under the bands, which are painted over it, so no seam shows at the
        // inner edge. The margin given to paint_cached in paint() has to match this number.
        out.fill = QRectF(p.x() + in.left() * sx, p.y() + in.top() * sy,
                          W - (in.left() + in.right()) * sx, H - (in.top() + in.bottom()) * sy)
                       .adjusted(-3, -3, 3, 3);
    }

    const double src_x[4] = {0, l, wt - r, wt};
    // Neighbouring parts share the same rounded cut, so they neither overlap nor leave a gap. With
    // W = 100 and bands of 20 at scale 0.5 the cuts are 0, 10, 90 and 100.
    const double dst_x[4] = {0, _snap(l * sx), _snap(W - r * sx), W};
    const double src_y[4] = {0, t, ht - b, ht};
    const double dst_y[4] = {0, _snap(t * sy), _snap(H - b * sy), H};

    // Spans of each column: source x range onto destination x range.
    struct Span {
        double s0, s1, d0, d1;
    };
    std::vector<Span> columns[3];
    for (int c = 0; c < 3; ++c)
        columns[c].push_back({src_x[c], src_x[c + 1], dst_x[c], dst_x[c + 1]});
    if (geo.center) {
        const auto [c0, c1] = *geo.center;
        const double cw = _snap((c1 - c0) * sx);
        const double start = dst_x[1];
        const double room = (dst_x[2] - dst_x[1]) - cw;
        // Without room for the ornament the middle column stays a single span, and the ornament is
        // squeezed along with it.
        if (room >= 0.0) {
            // Shares the spare width in the proportion the picture has on either side of the
            // ornament. With 60 px to its left, 80 to its right and 170 to share, the left part
            // gets round(170 × 60 / 140) = 73 and the right one 97. The lower bound of 1 prevents
            // a division by zero when the ornament fills the whole column.
            const double lw = _snap(room * (c0 - l) / std::max(1.0, (c0 - l) + (wt - r - c1)));
            columns[1] = {{l, c0, start, start + lw},
                          {c0, c1, start + lw, start + lw + cw},
                          {c1, wt - r, start + lw + cw, dst_x[2]}};
        }
    }

    for (int row = 0; row < 3; ++row) {
        const double dh = dst_y[row + 1] - dst_y[row];
        if (dh <= 0.0) continue;
        for (int c = 0; c < 3; ++c) {
            // Leaves out the middle cell in all its spans, the ornament's part included; the top
            // and bottom bands keep theirs.
            if (c == 1 && row == 1 && !draw_center) continue;
            for (const Span& span : columns[c]) {
                if (span.d1 - span.d0 <= 0.0 || span.s1 - span.s0 <= 0.0) continue;
                out.patches.push_back(
                    {QRectF(span.s0, src_y[row], span.s1 - span.s0, src_y[row + 1] - src_y[row]),
                     QRectF(p.x() + span.d0, p.y() + dst_y[row], span.d1 - span.d0, dh)});
            }
        }
    }
    return out;
}

void FrameBox::paint(QPainter& painter, const QRectF& rect) const {
    if (texture.isNull() || rect.width() < 2.0 || rect.height() < 2.0) return;
    const auto& c = geo.center;
    // The picture's key is passed as two 32-bit halves because a double holds whole numbers
    // exactly only up to 53 bits. An absent ornament is passed as -1, a value _length never
    // yields. Any new field that plan() or _paint_direct reads belongs in this list too.
    paint_cached(painter, rect, 3.0,  // the fill reaches 3 px beyond the inner hole
                 {double(quint64(texture.cacheKey()) >> 32),
                  double(texture.cacheKey() & 0xffffffff),
                  modulate.r,
                  modulate.g,
                  modulate.b,
                  modulate.a,
                  double(fill.rgba64()),
                  double(draw_center),
                  nominal,
                  max_scale,
                  fixed_scale,
                  geo.size.width(),
                  geo.size.height(),
                  geo.slices.left(),
                  geo.slices.top(),
                  geo.slices.right(),
                  geo.slices.bottom(),
                  geo.inner.left(),
                  geo.inner.top(),
                  geo.inner.right(),
                  geo.inner.bottom(),
                  double(int(geo.mode)),
                  c ? c->first : -1.0,
                  c ? c->second : -1.0},
                 [this](QPainter& p, const QRectF& r) { _paint_direct(p, r); });
}

void FrameBox::_paint_direct(QPainter& painter, const QRectF& rect) const {
    const FramePlan plan = this->plan(rect);
    if (plan.patches.empty() && plan.fill.isEmpty()) return;
    painter.save();
    // The fill goes first because the bands must cover its edges.
    if (!plan.fill.isEmpty()) painter.fillRect(plan.fill, fill);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QImage tinted = PictureCache::tinted(texture, modulate);
    for (const FramePatch& patch : plan.patches) {
        // Each part is its own cut of the picture, so that smooth sampling never reaches the
        // neighbouring parts.
        const QImage part = PictureCache::region(tinted, patch.source.toRect());
        if (!part.isNull()) painter.drawImage(patch.target, part);
    }
    painter.restore();
}

}  // namespace ardanel
