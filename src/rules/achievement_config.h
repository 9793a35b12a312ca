#pragma once
// Lifelong goals of data/achievements.json: what each measures on a summary of the player's
// state, the rows the achievements dialog shows, and the upgrade of a stored record.

#include <cstdint>
#include <string_view>

#include "core/record.h"

namespace ardanel {

class AchievementConfig {
  public:
    static const Record& cfg();
    // A copy of the player's record with "claimed", "pvp_wins" and "raid_attacks" made present.
    static Record migrate(const Record& data);
    // state: {"stages_cleared", "gacha", "collection", "tower", "achievements"}.
    static int64_t progress(const Record& state, std::string_view metric);
    // Each achievement in file order with "progress" (at most "target") and "claimed".
    static Record status(const Record& state);
};

}  // namespace ardanel
