/*
 * Builds a body as a flat list of bones in which a parent stands before its children, each with a
 * rest point relative to that parent and a picture box around the bone. classic_box holds the base
 * boxes; skeleton takes them unchanged for most bodies and scales them through _stretched for the
 * anime one. draw_order names bones by the same keys, so a key renamed in one place must be
 * renamed in the others.
 */
#include "skeleton.h"

#include <map>

namespace art {

namespace {

// A gesture that is not listed gets the last box, 18 x 57, which reaches 48 units above the bone
// and 9 below it.
QRectF _weapon_box(const std::string& gesture) {
    if (gesture == "blade") return {-8, -43, 16, 51};
    if (gesture == "fist" || gesture == "book" || gesture == "lyre" || gesture == "mask" ||
        gesture == "puppet" || gesture == "lantern" || gesture == "fan")
        return {-12, -18, 24, 28};
    if (gesture == "bow") return {-11, -30, 22, 39};
    return {-9, -48, 18, 57};
}

// A stretch of the classic drawing by (kx, ky) about the bone.
BoneSpec _stretched(const Look& l, const std::string& key, const std::string& parent, QPointF rest,
                    double kx, double ky) {
    // Box and transform take the same factors about the bone at (0, 0), so the scaled drawing
    // still fits its box. The classic head {-25, -38, 50, 42} at 0.68 becomes {-17, -25.84, 34,
    // 28.56}.
    const QRectF c = classic_box(l, key);
    BoneSpec b{key, parent, rest, QRectF(c.x() * kx, c.y() * ky, c.width() * kx, c.height() * ky),
               QTransform::fromScale(kx, ky)};
    return b;
}

}  // namespace

// An unknown key gives an empty box, and so do hair, skirt and weapon on the two creatures. Anime
// looks pass the creature branch and read the humanoid boxes.
QRectF classic_box(const Look& l, const std::string& key) {
    static const std::map<std::string, QRectF> humanoid = {
        {"cape", {-31, -2, 62, 46}},   {"thigh_r", {-6, -3, 12, 17}}, {"shin_r", {-7, -3, 14, 19}},
        {"thigh_l", {-6, -3, 12, 17}}, {"shin_l", {-7, -3, 14, 19}},  {"skirt", {-19, -4, 38, 23}},
        {"upper_l", {-7, -3, 14, 16}}, {"lower_l", {-5, -3, 10, 17}}, {"upper_r", {-7, -3, 14, 16}},
        {"lower_r", {-5, -3, 10, 17}}, {"head", {-25, -38, 50, 42}}};
    if (l.body == Body::Quadruped || l.body == Body::Winged) {
        const bool q = l.body == Body::Quadruped;
        // Each pair holds the quadruped box first and the winged box second; the choice by q below
        // relies on that order.
        static const std::map<std::string, std::pair<QRectF, QRectF>> creature = {
            {"torso", {{-27, -25, 54, 32}, {-16, -28, 32, 33}}},
            {"cape", {{-22, -20, 28, 34}, {-12, -3, 24, 30}}},
            {"upper_r", {{-6, -3, 12, 17}, {-24, -8, 27, 17}}},
            {"lower_r", {{-7, -3, 14, 19}, {-23, -8, 26, 24}}},
            {"thigh_r", {{-6, -3, 12, 17}, {-6, -3, 12, 17}}},
            {"shin_r", {{-7, -3, 14, 19}, {-7, -3, 14, 19}}},
            {"upper_l", {{-6, -3, 12, 17}, {-3, -8, 27, 17}}},
            {"lower_l", {{-7, -3, 14, 19}, {-3, -8, 26, 24}}},
            {"thigh_l", {{-6, -3, 12, 17}, {-6, -3, 12, 17}}},
            {"shin_l", {{-7, -3, 14, 19}, {-7, -3, 14, 19}}},
            {"head", {{-13, -21, 32, 30}, {-22, -30, 44, 36}}}};
        auto it = creature.find(key);
        if (it == creature.end()) return {};
        return q ? it->second.first : it->second.second;
    }
    if (key == "hair") return l.long_hair ? QRectF(-29, -35, 58, 67) : QRectF(-23, -35, 46, 35);
    // broad is tested before sized, so a look with both flags gets the 46 unit wide torso.
    if (key == "torso")
        return l.broad   ? QRectF(-23, -27, 46, 37)
               : l.sized ? QRectF(-19, -25, 38, 37)
                         : QRectF(-18, -25, 36, 30);
    if (key == "weapon") return _weapon_box(l.gesture);
    auto it = humanoid.find(key);
    return it == humanoid.end() ? QRectF() : it->second;
}

std::vector<BoneSpec> skeleton(const Look& l) {
    auto plain = [&](const std::string& key, const std::string& parent, QPointF rest) {
        return BoneSpec{key, parent, rest, classic_box(l, key), QTransform()};
    };
    if (l.body == Body::Classic) {
        std::vector<BoneSpec> b = {
            plain("cape", "", {50, 45}),           plain("hair", "", {50, 39}),
            plain("thigh_r", "", {56, 65}),        plain("shin_r", "thigh_r", {0, 12}),
            plain("thigh_l", "", {44, 65}),        plain("shin_l", "thigh_l", {0, 12}),
            plain("torso", "", {50, 65}),          plain("skirt", "torso", {0, -1}),
            plain("upper_l", "torso", {-14, -20}), plain("lower_l", "upper_l", {0, 11}),
            plain("upper_r", "torso", {14, -20}),  plain("lower_r", "upper_r", {0, 11}),
            plain("weapon", "lower_r", {0, 10}),   plain("head", "torso", {0, -23})};
        // Index 12 is the weapon in the list above; a bone inserted before it would make this
        // block scale another part.
        if (l.grip) {
            // Drawn by its grip point: the weapon's longer side measures 43 units.
            BoneSpec& w = b[12];
            // The 18 x 57 box gives k = 43 / 57, about 0.75, and shrinks to about 13.6 x 43. The
            // bow's 22 x 39 grows instead, with k about 1.10.
            const double k = 43.0 / std::max(w.box.width(), w.box.height());
            w.box = QRectF(w.box.x() * k, w.box.y() * k, w.box.width() * k, w.box.height() * k);
            w.drawing = QTransform::fromScale(k, k);
        }
        return b;
    }
    if (l.body == Body::Anime) {
        const AnimeJoints j;
        // Joints are points of rig space but rests are relative, so each has its parent's joint
        // subtracted: neck (50, 30) less hip centre (50, 60) is (0, -30).
        const QPointF hip = (j.hip_l + j.hip_r) / 2.0;
        const QPointF neck = j.neck - hip;
        // Rests must follow the stretch of the parent: the forearm hangs at 11 * 1.2 = 13.2 and
        // the weapon at 10 * 1.2 = 12. The shin box ends at 75 + 16 * 1.125 = 93, the ground line.
        // Hair and skirt remain as bones without a picture.
        return {_stretched(l, "cape", "", hip + neck + QPointF(0, 2), 0.55, 1.0),
                BoneSpec{"hair", "", hip + neck, {}, {}},
                _stretched(l, "thigh_r", "", j.hip_r, 0.8, 1.25),
                _stretched(l, "shin_r", "thigh_r", j.knee_r - j.hip_r, 0.8, 1.125),
                _stretched(l, "thigh_l", "", j.hip_l, 0.8, 1.25),
                _stretched(l, "shin_l", "thigh_l", j.knee_l - j.hip_l, 0.8, 1.125),
                _stretched(l, "torso", "", hip, 0.5, 1.12),
                BoneSpec{"skirt", "torso", {0, -1}, {}, {}},
                _stretched(l, "upper_l", "torso", j.shoulder_l - hip, 0.75, 1.2),
                _stretched(l, "lower_l", "upper_l", {0, 13.2}, 0.75, 1.2),
                _stretched(l, "upper_r", "torso", j.shoulder_r - hip, 0.75, 1.2),
                _stretched(l, "lower_r", "upper_r", {0, 13.2}, 0.75, 1.2),
                _stretched(l, "weapon", "lower_r", {0, 12}, 0.9, 0.9),
                _stretched(l, "head", "torso", neck, 0.68, 0.68)};
    }
    const bool q = l.body == Body::Quadruped;
    // The first point serves the quadruped, the second the winged body: lower_r hangs 12 below its
    // parent on one and 20 to the side on the other.
    auto at = [&](QPointF qp, QPointF wp) { return q ? qp : wp; };
    return {plain("torso", "", {50, 65}),
            plain("cape", "torso", {-22, -12}),
            plain("upper_r", "torso", at({13, 0}, {-12, -19})),
            plain("lower_r", "upper_r", at({0, 12}, {-20, 0})),
            plain("thigh_r", "torso", at({-18, 0}, {-7, 0})),
            plain("shin_r", "thigh_r", {0, 12}),
            plain("upper_l", "torso", at({17, 0}, {12, -19})),
            plain("lower_l", "upper_l", at({0, 12}, {20, 0})),
            plain("thigh_l", "torso", at({-14, 0}, {7, 0})),
            plain("shin_l", "thigh_l", {0, 12}),
            plain("head", "torso", at({23, -13}, {4, -26}))};
}

std::vector<std::string> draw_order(const Look& l) {
    switch (l.body) {
        case Body::Classic:
            return {"cape",  "hair",    "thigh_r", "shin_r",  "thigh_l", "shin_l", "torso",
                    "skirt", "upper_l", "lower_l", "upper_r", "lower_r", "weapon", "head"};
        // Hair and skirt are absent because their anime bones have empty boxes.
        case Body::Anime:
            // The head beneath the torso, each forearm beneath its upper arm.
            return {"cape",  "thigh_r", "shin_r",  "thigh_l", "shin_l", "head",
                    "torso", "lower_l", "upper_l", "lower_r", "weapon", "upper_r"};
        // Quadruped and winged bodies share this order, which names each of their eleven bones
        // once.
        default:
            return {"torso",   "cape",    "upper_r", "lower_r", "thigh_r", "shin_r",
                    "upper_l", "lower_l", "thigh_l", "shin_l",  "head"};
    }
}

}  // namespace art
