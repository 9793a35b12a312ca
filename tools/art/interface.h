#pragma once
// The interface art: icons, room interiors and the avatar's pieces on shared sheets described
// by the interface atlas, the outfits' looks, the landscapes and chapter maps, and the event
// pictures.

#include <QImage>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "look.h"

namespace art {

struct Catalogues {
    nlohmann::ordered_json cosmetics, gear, events;
};

// The look of an avatar outfit's rig ("avatar_outfit_" + outfit).
Look outfit_look(const std::string& outfit);
// The outfits of the cosmetics catalogue.
std::vector<std::string> outfits(const Catalogues& c);

// Paints every interface sheet, landscape, map and event picture below assets and answers the
// interface atlas description (art id -> sheet and region).
nlohmann::ordered_json paint_interface(const Catalogues& c, const QString& assets);

// Packs pictures on a named sheet below assets/chibi and adds their regions to the atlas.
void pack_sheet(const std::vector<std::pair<std::string, QImage>>& pictures, const std::string& name,
                int width, const QString& assets, nlohmann::ordered_json& atlas);

// Paints the frame pictures of every framed piece below assets/ui/frames and answers the frame
// description (piece -> size, slices, inner area and mode).
nlohmann::ordered_json paint_frames(const QString& assets);

}  // namespace art
