// The progress side of the player state: the shared step that grants titles.

#include "state/player_data.h"
#include "state/rule_books.h"

namespace ardanel {

void PlayerData::_grant_title(const std::string& id) {
    if (CosmeticConfig::title_name(id).empty()) return;
    for (const Record& owned : titles) {
        if (owned.is_string() && owned.get<std::string>() == id) return;
    }
    titles.push_back(id);
    if (title.empty()) title = id;
    save_game();
}

}  // namespace ardanel
