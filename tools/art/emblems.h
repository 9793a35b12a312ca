#pragma once
// The guild crest atlas: three cells for each of the catalogue's four shapes (background and
// metal layers in white, to be tinted, and a top layer in its own colours), then two cells for
// each symbol (metal layer in white, top layer).

#include <QString>
#include <nlohmann/json.hpp>

namespace art {

// Paints assets/guild/emblems.png from the crest catalogue; false when it cannot be written.
bool paint_emblems(const nlohmann::ordered_json& catalogue, const QString& assets);

}  // namespace art
