/*
 * Poses a character's bones by angle, paints the figure part by part through the rig, and reduces
 * a painted figure to a small outlined sprite. strip_pose() starts from portrait_pose() and
 * overwrites what a frame changes; paint_figure() chains the bone transforms of that Pose and
 * paints the parts in the order draw_order() gives. Angles are radians, and as y runs downwards, a
 * negative root y lifts the figure. pixelate() and opaque_bounds() work on finished pictures and
 * know nothing of the rig.
 */
#include "figure.h"

#include <algorithm>
#include <cmath>

#include "parts.h"
#include "skeleton.h"

namespace art {

namespace {

bool _blade(const Look& l) {
    return l.gesture == "blade";
}

// The right arm's upper and lower angles and the weapon's angle in rig space.
void _arm(Pose& p, double U, double E, double A) {
    p.angle["upper_r"] = U;
    p.angle["lower_r"] = E;
    const double torso = p.angle.count("torso") ? p.angle["torso"] : 0.0;
    // Angles add up along the bone chain, so the weapon gets what is left of A after torso and
    // arm. With torso 0.15, U -1.65, E 0.45 and A 1.4 it gets 2.45, and the four sum to 1.4 again.
    // A leaning pose must set its torso angle before calling this.
    p.angle["weapon"] = A - U - E - torso;
}

}  // namespace

Pose portrait_pose(const Look& l) {
    Pose p;
    if (l.body == Body::Quadruped || l.body == Body::Winged) {
        if (l.body == Body::Winged) {
            p.angle["upper_l"] = 0.4;
            p.angle["upper_r"] = -0.4;
            p.angle["lower_l"] = 0.2;
            p.angle["lower_r"] = -0.2;
            p.angle["shin_l"] = p.angle["shin_r"] = 0.3;
        }
        // A quadruped leaves with empty maps, which paint_figure() reads as no turn and no shift.
        return p;
    }
    p.angle["upper_l"] = -0.13;
    p.angle["lower_l"] = -0.18;
    _arm(p, -0.2, -0.25, 0.1);
    return p;
}

Pose strip_pose(const Look& l, int code) {
    Pose p = portrait_pose(l);
    if (l.body == Body::Quadruped || l.body == Body::Winged) {
        const bool q = l.body == Body::Quadruped;
        // Wing swing by code, indexed directly, so a winged body needs a code from 0 to 8. Code 2
        // gives upper_l 0.25 + 0.3 * 0.9 = 0.52 and upper_r -0.52, replacing the portrait's
        // angles; the shins keep their 0.3.
        const double flap[] = {0.0, -0.6, 0.9, -0.4, 1.0, -0.8, 0.5, 1.0, 0.8};
        if (!q) {
            const double f = flap[code];
            p.angle["upper_l"] = 0.25 + 0.3 * f;
            p.angle["upper_r"] = -(0.25 + 0.3 * f);
            p.angle["lower_l"] = 0.15 + 0.15 * f;
            p.angle["lower_r"] = -(0.15 + 0.15 * f);
        }
        switch (code) {
            case 1:
                p.root = {0, 0.9};
                break;
            case 2:
                p.angle["torso"] = 0.14;
                p.angle["head"] = 0.22;
                p.root = {4, 0};
                // Quadrupeds only: on a winged body these two keys hold the wing angles set above.
                if (q) p.angle["upper_l"] = p.angle["upper_r"] = -0.4;
                break;
            case 3:
                p.angle["torso"] = -0.2;
                p.root = {-3, 0};
                break;
            case 4:
            case 7:
                p.angle["head"] = -0.3;
                p.root = {0.0, code == 4 ? -3.0 : 1.0};
                break;
            case 5:
                p.angle["torso"] = -0.13;
                p.angle["head"] = -0.15;
                p.root = {-2, 0};
                break;
            case 6:
                p.angle["torso"] = 0.08;
                p.root = {2, 0};
                break;
            case 8:
                p.angle["head"] = -0.15;
                p.angle["cape"] = 0.3;
                p.root = {0, -4};
                break;
            default:
                break;
        }
        return p;
    }
    const bool blade = _blade(l);
    switch (code) {
        // Shifts three bones and leaves the root alone, so bones that do not hang from them stay
        // put.
        case 1:
            p.shift["torso"] = {0, 0.9};
            p.shift["cape"] = {0, 0.9};
            p.shift["hair"] = {0, 0.9};
            break;
        case 2:
            p.angle["torso"] = 0.15;
            _arm(p, blade ? -1.65 : -0.9, 0.45, blade ? 1.4 : 0.1);
            p.root = {3, 0};
            break;
        case 3:
            p.angle["torso"] = -0.16;
            p.angle["thigh_l"] = 0.12;
            p.angle["shin_l"] = 0.2;
            _arm(p, -0.5, -0.9, blade ? -0.35 : 0.1);
            p.root = {-3, 0};
            break;
        case 4:
        case 7: {
            // Codes 4 and 7 are one gesture at two strengths: upper_l reaches 0.8 at full weight
            // and about 0.38 at 0.55.
            const double w = code == 4 ? 1.0 : 0.55;
            p.angle["upper_l"] = -0.13 + (0.93 * w);
            p.angle["lower_l"] = -0.18 + 1.68 * w;
            p.angle["head"] = -0.08 * w;
            _arm(p, -0.85, -1.25, 0.1);
            p.root = {0, code == 4 ? -2.0 : 1.0};
            break;
        }
        case 5:
            p.angle["torso"] = -0.12;
            _arm(p, -1.15, -1.05, blade ? -0.55 : 0.1);
            p.root = {-2, 0};
            break;
        case 6:
            _arm(p, -1.0, 0.15, blade ? 1.7 : 0.1);
            p.root = {1.5, 0};
            break;
        case 8:
            p.angle["head"] = 0.06;
            _arm(p, -0.65, -1.7, 0.1);
            p.root = {0, -4};
            break;
        default:
            break;
    }
    return p;
}

void paint_figure(QPainter& painter, const Look& l, const Pose& pose) {
    const auto bones = skeleton(l);
    std::map<std::string, QTransform> world;
    // Parents must come before their children in the skeleton: looking up a parent not yet placed
    // would silently give the identity transform.
    for (const BoneSpec& b : bones) {
        const double a = pose.angle.count(b.key) ? pose.angle.at(b.key) : 0.0;
        const QPointF shift = pose.shift.count(b.key) ? pose.shift.at(b.key) : QPointF();
        QTransform local;
        local.translate(b.rest.x() + shift.x(), b.rest.y() + shift.y());
        // QTransform applies the latest step first, so the bone turns about its own origin and is
        // then moved to its rest place.
        local.rotateRadians(a);
        QTransform parent = b.parent.empty()
                                ? QTransform::fromTranslate(pose.root.x(), pose.root.y())
                                : world[b.parent];
        world[b.key] = local * parent;
    }
    const QTransform base = painter.transform();
    for (const std::string& key : draw_order(l)) {
        auto spec = std::find_if(bones.begin(), bones.end(),
                                 [&](const BoneSpec& b) { return b.key == key; });
        if (spec == bones.end() || spec->box.isEmpty() || !has_part(l, key)) continue;
        painter.save();
        // setTransform() replaces the painter's transform, so the caller's mapping is multiplied
        // back in last. The clip below is then in the part's own drawing units.
        painter.setTransform(spec->drawing * world[key] * base);
        painter.setClipRect(classic_box(l, key));
        paint_part(painter, l, key);
        painter.restore();
    }
}

QImage pixelate(const QImage& big) {
    // Straight alpha is needed, as the loop weights colours by alpha itself. The picture should be
    // square and at least 32 wide; 128 gives blocks of n = 4.
    const QImage src = big.convertToFormat(QImage::Format_ARGB32);
    const int n = src.width() / 32;
    QImage out(32, 32, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < n; ++dy) {
                const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y * n + dy));
                for (int dx = 0; dx < n; ++dx) {
                    const QRgb px = line[x * n + dx];
                    const double al = qAlpha(px) / 255.0;
                    r += qRed(px) * al, g += qGreen(px) * al, b += qBlue(px) * al, a += al;
                }
            }
            // Of 16 pixels in a block, 8 opaque ones (0.5) keep it and 7 (0.44) drop it; kept
            // blocks become fully opaque.
            if (a / (n * n) < 0.45) continue;
            // Sixteen levels a channel: flat areas of colour as pixel art has them.
            auto level = [](double v) { return std::clamp(int(v) / 16 * 16 + 8, 0, 255); };
            out.setPixel(x, y, qRgba(level(r / a), level(g / a), level(b / a), 255));
        }
    }
    // A one-pixel ink outline round the figure.
    const QRgb inkc = ink().rgba();
    // Written to a copy while out is read, otherwise fresh ink would count as figure and the
    // outline would spread.
    QImage outlined = out;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(out.pixel(x, y))) continue;
            bool edge = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < 32 && ny < 32 && qAlpha(out.pixel(nx, ny)))
                    edge = true;
            }
            if (edge) outlined.setPixel(x, y, inkc);
        }
    return outlined;
}

// Alpha up to 8 counts as empty, so faint fringes do not widen the box. Both corners are
// inclusive: columns 3 to 7 give a width of 5. An empty picture gives a null QRect.
QRect opaque_bounds(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

}  // namespace art
