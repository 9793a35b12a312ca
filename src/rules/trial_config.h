#pragma once
// The weekly trials over data/trials.json: the week in Zurich time, the boss rotation, the boss
// of each tier, the player's progress and the status the trials dialog shows.

#include <cstdint>
#include <string>

#include "core/record.h"
#include "rules/stage_data.h"

namespace ardanel {

class TrialConfig {
  public:
    // The Monday from which the rotation is counted.
    static constexpr const char* ROTATION_START = "2026-10-05";
    static constexpr int TIERS = 3;

    // The parsed file, read anew at each call.
    static Record config();
    // The week key (the Monday, in Zurich time) of an instant in Unix seconds.
    static std::string week_at(int64_t unix_seconds);
    // The progress {week, best, completed_weeks, last_best} brought to that week.
    static Record refresh(const Record& progress, const std::string& week);
    // The week's {monster, mechanic}; {} for a key that is not a date or an empty rotation.
    static Record rotation(const std::string& week);
    // The boss of a tier (1 to 3) in that week, as a list of one enemy unit; [] when the tier,
    // its level or the week's monster is missing.
    static Record enemies(const std::string& week, int tier, const StageData& stage_data);
    static Record enemies(const std::string& week, int tier, const Record& monsters);
    // The progress with the week's boss name and desc, the levels, unlocked and the title.
    static Record status(const Record& progress, int64_t cleared);
};

}  // namespace ardanel
