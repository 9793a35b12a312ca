#pragma once
// The part drawings of every body, in the part's own rig units (its bone at the origin): flat
// colours of the character's palette, shaded from the light above, outlined in ink.

#include <QPainter>
#include <QPainterPath>
#include <string>

#include "look.h"

namespace art {

// Paints one part of a character; parts a body does not have paint nothing and answer false.
bool paint_part(QPainter& p, const Look& look, const std::string& key);

// Whether the character wears a part at all (a cape, a skirt).
bool has_part(const Look& look, const std::string& key);

// The outline of a character's cape in its own rig units (empty without a cape).
QPainterPath cape_outline(const Look& look);

// Outline width of the drawings, in rig units.
inline constexpr double OUTLINE = 1.1;

}  // namespace art
