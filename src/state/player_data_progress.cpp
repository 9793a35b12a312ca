// The progress side of the player state: the quest periods and the shared step that grants
// titles.

#include "state/player_data.h"

namespace ardanel {

void PlayerData::_grant_title(const std::string& id) {
    if (PlayerRules::grant_title(*this, id)) save_game();
}

void PlayerData::refresh_quests() {
    if (online) {
        // The server's day moved on: a fresh state, asked in the background.
        if (remote_refresh_due() && today() != quests->day_key()) {
            [[maybe_unused]] auto started = refresh_remote();
        }
        return;
    }
    ActionContext ctx = action_context();
    if (PlayerRules::refresh_quests(*this, ctx)) save_game();
}

}  // namespace ardanel
