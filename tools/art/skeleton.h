#pragma once
// The bodies the generator draws: each bone's parent, rest place and picture box in rig units
// (a 100 x 100 square, feet on y 93), and the order in which the game draws them.

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <string>
#include <vector>

#include "look.h"

namespace art {

struct BoneSpec {
    std::string key;
    std::string parent;  // empty: the root
    QPointF rest;        // relative to the parent
    QRectF box;          // the part's picture box; empty: no picture
    // Maps the part's drawing units onto its box (anime parts are the classic drawings stretched).
    QTransform drawing;
};

// The bones of a character's body in order of creation.
std::vector<BoneSpec> skeleton(const Look& look);
// Bone keys from back to front as the game draws them.
std::vector<std::string> draw_order(const Look& look);
// The classic drawing box of a part, before any stretch.
QRectF classic_box(const Look& look, const std::string& key);

// The anime rest drawing: source pixels per rig unit and where the drawing's axis and top lie.
inline constexpr double ANIME_UNIT = 4.0;
inline constexpr double ANIME_AXIS = 200.0;
inline constexpr double ANIME_TOP = 24.0;
// A point of rig space as a point of the anime rest drawing.
inline QPointF anime_source(QPointF rig) {
    return {ANIME_AXIS + (rig.x() - 50.0) * ANIME_UNIT, ANIME_TOP + (rig.y() - 6.0) * ANIME_UNIT};
}

// The anime joints in rig space.
struct AnimeJoints {
    QPointF hip_l{47, 60}, hip_r{53, 60}, knee_l{47, 75}, knee_r{53, 75}, neck{50, 30},
        shoulder_l{44, 33}, shoulder_r{56, 33};
};

}  // namespace art
