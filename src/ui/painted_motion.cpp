/*
 * Makes a still picture move by working out one turn, stretch and shift per frame from a clock
 * value and a pose code. A PaintedMaterial carries the state: attach fills in the picture, pose
 * stores the frame's parameters, and paint reads them. Painting changes even a const material,
 * since the resized picture and its turned copies are cached in mutable members without a lock, so
 * two threads must not paint the same material at once. motion gives the same movement as a
 * transform, without the pixel rounding of paint's cached path.
 */
#include "painted_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/node_2d.h"
#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"

namespace ardanel {

bool PaintedMotion::is_creature(const QString& id) {
    static const QStringList beasts = {"loup",   "tortue", "chauve_souris",
                                       "faucon", "golem",  "golem_givre"};
    return beasts.contains(id);
}

// Gives nullptr for a null picture; pose accepts that result, but paint and motion take a
// reference, so the caller has to check before drawing.
std::unique_ptr<PaintedMaterial> PaintedMotion::attach(const QImage& art, const QString& creature) {
    if (art.isNull()) return nullptr;
    auto mat = std::make_unique<PaintedMaterial>();
    mat->art = art;
    if (const auto layout = ChibiArt::layout_of(art)) {
        mat->sheet_size = layout->sheet_size;
        mat->region = layout->region;
        mat->padding = layout->padding;
        mat->logical_size = layout->logical_size;
    } else {
        // A picture made elsewhere: the whole of it is the painting.
        mat->sheet_size = art.size();
        mat->region = QRectF(art.rect());
        mat->logical_size = art.size();
    }
    mat->humanoid = creature.isEmpty() || !is_creature(creature);
    return mat;
}

void PaintedMotion::pose(PaintedMaterial* mat, double time, int action, bool moving, bool enabled,
                         double direction) {
    if (!mat) return;
    mat->clock = time;
    mat->action = action;
    mat->moving = moving;
    mat->enabled = enabled;
    mat->direction = direction;
}

namespace {

// One frame's movement: a turn and a stretch about the middle of the foot line, then a shift.
struct Move {
    double lean = 0.0, sx = 1.0, sy = 1.0, dx = 0.0, dy = 0.0;
};

// Shifts are fractions of the target's height, so the movement keeps its proportions at other
// sizes. Example: a moving humanoid in POSE_ATTACK, height 200, direction -1 gets dx 0.1 * 200 =
// 20, returned as -20, and lean 0.16, returned as -0.16. A direction of 0 counts as positive.
Move _move(const PaintedMaterial& m, QSizeF target) {
    const double t = m.clock, L = target.height(), dir = m.direction < 0 ? -1.0 : 1.0;
    double sx = 1.0, sy = 1.0, lean = 0.0, dx = 0.0, dy = 0.0;
    if (m.humanoid) {
        const double b = std::sin(2.8 * t);
        sy = 1.0 + 0.016 * b;
        sx = 1.0 - 0.006 * b;
    } else {
        const double q = std::sin(3.4 * t);
        sy = 1.0 + 0.035 * q;
        sx = 1.0 - 0.035 * q;
    }
    switch (m.action) {
        case POSE_WINDUP:
            lean = -0.12;
            dx = -0.03 * L;
            break;
        case POSE_ATTACK:
            lean = 0.16;
            dx = (m.moving ? 0.1 : 0.05) * L;
            break;
        case POSE_RECOVER:
            lean = 0.06;
            dx = 0.02 * L;
            break;
        case POSE_HURT:
            lean = -0.09;
            dx = -0.02 * L + 0.02 * L * std::sin(55.0 * t);
            break;
        case POSE_CHARGE:
            dy = -0.03 * L;
            dx = 0.006 * L * std::sin(40.0 * t);
            break;
        case POSE_CAST:
            dy = -0.06 * L;
            sy *= 1.03;
            sx *= 1.03;
            break;
        case POSE_VICTORY:
            // y grows downwards and the absolute value drops the sine's sign, so the hop goes up
            // from the foot line and not below it.
            dy = -0.07 * L * std::abs(std::sin(6.0 * t));
            break;
        default:
            break;
    }
    if (m.moving) dy -= 0.025 * L * std::abs(std::sin(10.0 * t));
    if (!m.humanoid) {
        // Beasts lean less and squash more as they strike or recoil.
        lean *= 0.5;
        if (m.action == POSE_ATTACK || m.action == POSE_HURT) {
            sx *= 1.06;
            sy *= 0.94;
        }
    }
    return {lean * dir, sx, sy, dx * dir, dy};
}

// The turn and stretch of a move (no shift) inside a square of that size.
QTransform _shape(const Move& mv, QSizeF target) {
    // QTransform puts a new step in front of the earlier ones, so points go through these calls
    // from last to first: foot to the origin, stretch, turn, foot back. The foot point therefore
    // stays in place, and a positive lean tips the top to the right.
    const QPointF foot(target.width() / 2.0, target.height() * ChibiArt::FOOT_LINE);
    QTransform tr;
    tr.translate(foot.x(), foot.y());
    tr.rotateRadians(mv.lean);
    tr.scale(mv.sx, mv.sy);
    tr.translate(-foot.x(), -foot.y());
    return tr;
}

}  // namespace

QTransform PaintedMotion::motion(const PaintedMaterial& m, QSizeF target) {
    if (!m.enabled) return {};
    const Move mv = _move(m, target);
    return _shape(mv, target) * QTransform::fromTranslate(mv.dx, mv.dy);
}

// Expects m.scaled to be ready for the current size. The reference points into m.variants and
// holds until the next call, which may grow the vector or replace that entry. Comparing doubles
// exactly finds matches because paint rounds the stretches to whole pixels and the lean is a fixed
// value per pose, direction and kind of figure.
const PaintedMaterial::Variant& PaintedMotion::_variant(const PaintedMaterial& m, double lean,
                                                        double sx, double sy) {
    ++m.uses;
    for (PaintedMaterial::Variant& v : m.variants)
        if (v.lean == lean && v.sx == sx && v.sy == sy) {
            v.used = m.uses;
            return v;
        }
    // A canvas with room for the turn, trimmed to what the figure covers.
    const QSize size = m.scaled_for;
    const int margin = size.height() / 4;
    QImage canvas(size + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The block ends the painter before the canvas is read.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(margin, margin);
        p.setTransform(_shape({lean, sx, sy, 0.0, 0.0}, QSizeF(size)), true);
        p.drawImage(m.scaled_at, m.scaled);
    }
    const QRect used = opaque_bounds(canvas);
    // Back from canvas to square coordinates: with margin 50, a figure found at (62, 48) gets the
    // offset (12, -2).
    PaintedMaterial::Variant fresh{
        lean, sx, sy, canvas.copy(used), used.topLeft() - QPoint(margin, margin), m.uses};
    if (m.variants.size() < PaintedMaterial::VARIANTS) {
        m.variants.push_back(std::move(fresh));
        return m.variants.back();
    }
    auto oldest = std::min_element(m.variants.begin(), m.variants.end(),
                                   [](const auto& a, const auto& b) { return a.used < b.used; });
    *oldest = std::move(fresh);
    return *oldest;
}

void PaintedMotion::paint(QPainter& painter, const QRectF& target, const PaintedMaterial& m) {
    if (m.art.isNull() || target.isEmpty()) return;
    painter.save();
    const QSize size = target.size().toSize();
    if (!m.enabled && QSizeF(size) == target.size() && size == m.art.size()) {
        // The still picture, pixel for pixel.
        painter.drawImage(target.topLeft(), m.art);
    } else {
        // The size is the cache's whole key, so a material's art must stay the same once it has
        // been painted. The turned copies come from the old scaled picture and have to go with it.
        if (m.scaled_for != size) {
            const QImage whole =
                size == m.art.size()
                    ? m.art
                    : m.art.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QRect used = opaque_bounds(whole);
            m.scaled = whole.copy(used);
            m.scaled_at = used.topLeft();
            m.scaled_for = size;
            m.variants.clear();
        }
        if (m.enabled && painter.transform().type() <= QTransform::TxTranslate &&
            QSizeF(size) == target.size()) {
            // Each turn and stretch is resampled once (stretches in whole pixels) and then only
            // placed, in whole pixels: a moving figure costs a plain copy per frame (without the
            // smoothing hint, which would take the raster engine off its direct blend).
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            Move mv = _move(m, target.size());
            // Without the rounding nearly every frame would need a new copy. At height 200 a
            // humanoid's breath of 0.016 is 3.2 pixels, so an idle figure's height takes 7 values,
            // from -3 to +3 pixels, well within VARIANTS.
            mv.sx = 1.0 + std::round((mv.sx - 1.0) * size.width()) / size.width();
            mv.sy = 1.0 + std::round((mv.sy - 1.0) * size.height()) / size.height();
            const PaintedMaterial::Variant& v = _variant(m, mv.lean, mv.sx, mv.sy);
            painter.drawImage(QPoint(int(std::lround(target.x() + mv.dx)) + v.offset.x(),
                                     int(std::lround(target.y() + mv.dy)) + v.offset.y()),
                              v.image);
        } else {
            // The square's pixels map onto the target (a fractional target stretches a little).
            const double kx = target.width() / size.width(), ky = target.height() / size.height();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(target.topLeft());
            painter.setTransform(motion(m, target.size()), true);
            // Applied to the points before the motion: a target 100.4 wide has 100 square pixels,
            // so kx is 1.004.
            painter.scale(kx, ky);
            painter.drawImage(m.scaled_at, m.scaled);
        }
    }
    painter.restore();
}

}  // namespace ardanel
