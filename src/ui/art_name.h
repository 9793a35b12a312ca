#pragma once
// Names that may reach a packaged path (character ids, sheet names): lower-case letters, digits
// and underscores only, so that no name can leave its folder.

#include <QStringView>

namespace ardanel {

inline bool is_art_name(QStringView name) {
    if (name.isEmpty()) return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_')) return false;
    }
    return true;
}

}  // namespace ardanel
