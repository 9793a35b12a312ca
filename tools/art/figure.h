#pragma once
// Whole figures of a character: the rig's bones posed and painted together, the pose of each
// code of a frame strip, and the reduction of a figure to pixel art.

#include <QImage>
#include <QPainter>
#include <map>
#include <string>

#include "look.h"

namespace art {

struct Pose {
    std::map<std::string, double> angle;   // bone key -> radians, clockwise
    std::map<std::string, QPointF> shift;  // bone key -> offset from its rest place
    QPointF root;                          // offset of the whole figure
};

// The figure standing at ease, as the painted portrait shows it.
Pose portrait_pose(const Look& look);
// The pose of a strip frame (0 idle ... 8 victory).
Pose strip_pose(const Look& look, int code);

// Paints the posed figure; the painter's transform maps rig units (the 100 x 100 square).
void paint_figure(QPainter& p, const Look& look, const Pose& pose);

// A 32 x 32 pixel-art frame from a figure painted at 128 x 128: quarter size, hard edges, a
// reduced palette and a one-pixel ink outline.
QImage pixelate(const QImage& figure128);

// The smallest rectangle holding every pixel that is not transparent.
QRect opaque_bounds(const QImage& image);

}  // namespace art
