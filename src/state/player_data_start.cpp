// The offline start of a run: the save (or a new game), the quest periods and the starters.

#include "core/clock.h"
#include "state/player_data.h"

namespace ardanel {

void PlayerData::_start_offline() {
    // The same new game as a new account's on the server.
    if (load_game()) {
        PlayerRules::start_run(*this, app_clock());
    } else {
        PlayerRules::new_game(*this, app_clock());
    }
    save_game();
}

void PlayerData::_give_starters() {
    // A starter missing from a save comes back with one copy.
    PlayerRules::give_starters(*this);
    save_game();
}

}  // namespace ardanel
