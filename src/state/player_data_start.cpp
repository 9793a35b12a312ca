// The offline start of a run: the save (or a new game), the quest periods and the starters.

#include "core/clock.h"
#include "core/packaged_files.h"
#include "game/rule_books.h"
#include "state/player_data.h"

namespace ardanel {

void PlayerData::_start_offline() {
    load_game();
    const PeriodKeys keys = QuestSystem::period_keys(app_clock(), static_cast<int>(day_offset));
    quests->refresh(keys.day, keys.week);
    _give_starters();
    _give_starter_gear();
    // Players of the free beta shop get the pioneer title.
    if (get_bool(PackagedFiles::data("shop"), "beta_free", false)) _grant_title("pionnier");
}

void PlayerData::_give_starters() {
    // Runs at every offline start, so a starter missing from a save comes back with one copy.
    PlayerRules::give_starters(*this);
    save_game();
}

}  // namespace ardanel
