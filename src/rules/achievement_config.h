#pragma once
// Lifelong goals of data/achievements.json: what each measures on a summary of the player's
// state, the rows the achievements dialog shows, and the upgrade of a stored record.

#include <cstdint>
#include <string_view>

#include "core/record.h"

namespace ardanel {

// What the achievements measure, counted by the caller from the player's state.
struct AchievementCounters {
    int64_t stages_cleared = 0;
    int64_t total_pulls = 0;
    int64_t tower_best = 0;
    int64_t heroes_owned = 0;              // catalogue heroes held at least once
    const Record* achievements = nullptr;  // the player's record: "claimed" and the counters
};

class AchievementConfig {
  public:
    static const Record& cfg();
    // A copy of the player's record with "claimed", "pvp_wins" and "raid_attacks" made present.
    static Record migrate(const Record& data);
    // state: {"stages_cleared", "gacha", "collection", "tower", "achievements"}.
    static int64_t progress(const Record& state, std::string_view metric);
    // Each achievement in file order with "progress" (at most "target") and "claimed".
    static Record status(const Record& state);
    // The same from counters already made.
    static int64_t progress(const AchievementCounters& counters, std::string_view metric);
    static Record status(const AchievementCounters& counters);
};

}  // namespace ardanel
