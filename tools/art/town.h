#pragma once
// The home town's pictures: the ground of the plan, the seven buildings, the market stall, two
// cats and the four townsfolk, on a sheet of the interface atlas.

#include <QString>
#include <nlohmann/json.hpp>

namespace art {

// Paints the town below assets and adds its art ids to the interface atlas description.
void paint_town(const QString& assets, nlohmann::ordered_json& atlas);

}  // namespace art
