#include "painted_motion.h"

#include <cmath>

#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"

namespace ardanel {

bool PaintedMotion::is_creature(const QString& id) {
    static const QStringList beasts = {"loup",   "tortue", "chauve_souris",
                                       "faucon", "golem",  "golem_givre"};
    return beasts.contains(id);
}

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

QTransform PaintedMotion::motion(const PaintedMaterial& m, QSizeF target) {
    if (!m.enabled) return {};
    const double t = m.clock, L = target.height(), dir = m.direction < 0 ? -1.0 : 1.0;
    // Everything turns and stretches about the middle of the foot line.
    const QPointF foot(target.width() / 2.0, target.height() * ChibiArt::FOOT_LINE);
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
    QTransform tr;
    tr.translate(foot.x() + dx * dir, foot.y() + dy);
    tr.rotateRadians(lean * dir);
    tr.scale(sx, sy);
    tr.translate(-foot.x(), -foot.y());
    return tr;
}

void PaintedMotion::paint(QPainter& painter, const QRectF& target, const PaintedMaterial& m) {
    if (m.art.isNull() || target.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = target.size().toSize();
    if (!m.enabled && QSizeF(size) == target.size() && size == m.art.size()) {
        // The still picture, pixel for pixel.
        painter.drawImage(target.topLeft(), m.art);
    } else {
        if (m.scaled.size() != size)
            m.scaled = size == m.art.size()
                           ? m.art
                           : m.art.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.translate(target.topLeft());
        painter.setTransform(motion(m, target.size()), true);
        painter.drawImage(QRectF(QPointF(), target.size()), m.scaled);
    }
    painter.restore();
}

}  // namespace ardanel
