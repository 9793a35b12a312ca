#pragma once
// The part drawings of every body, in the part's own rig units (its bone at the origin): flat
// colours of the character's palette, shaded from the light above, outlined in ink.

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>
#include <string>

#include "look.h"

namespace art {

// Paints one part of a character; parts a body does not have paint nothing and answer false.
bool paint_part(QPainter& p, const Look& look, const std::string& key);

// Whether the character wears a part at all (a cape, a skirt).
bool has_part(const Look& look, const std::string& key);

// The outline of a character's cape in its own rig units (empty without a cape).
QPainterPath cape_outline(const Look& look);

// The avatar pieces worn over a bare head: a fringe by its cut, a hat by its piece id.
void paint_fringe(QPainter& p, const Look& look, const std::string& cut);
void paint_hat(QPainter& p, const Look& look, const std::string& piece);

// The shading of every drawing, for the other pictures of the generator: a shape filled from
// light to shadow and outlined in ink, a highlight stroke, a soft glow.
void shade_shape(QPainter& p, const QPainterPath& path, const QColor& base, double outline = 1.1);
void shine_stroke(QPainter& p, const QPainterPath& path, double width = 0.9);
void glow(QPainter& p, QPointF c, double rx, double ry, const QColor& color, double alpha);
QPainterPath ellipse_path(QPointF c, double rx, double ry);
QPainterPath rounded_path(QRectF r, double radius);
QPainterPath poly_path(std::initializer_list<QPointF> pts);

// Outline width of the drawings, in rig units.
inline constexpr double OUTLINE = 1.1;

}  // namespace art
