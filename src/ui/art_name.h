#pragma once
// Names that may reach a packaged path (character ids, sheet names): the art-id alphabet of
// core's safe_art_id (lower-case letters, digits and underscores), so that no name can leave its
// folder.

#include <QString>
#include <QStringView>

#include "core/text.h"

namespace ardanel {

inline bool is_art_name(QStringView name) {
    // Any character past ASCII becomes bytes the alphabet refuses.
    return safe_art_id(name.toUtf8().toStdString());
}

}  // namespace ardanel
