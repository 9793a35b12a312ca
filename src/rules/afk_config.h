#pragma once
// The idle chest ("Coffre de veille") from data/afk.json and the stage rewards of
// data/stages.json: opening, rate per hour, loot with the event bonuses, cap and quick harvests.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/record.h"

namespace ardanel {

class AfkConfig {
  public:
    static constexpr int64_t HOUR = 3600;

    static const Record& cfg();
    // {"since": at, "quick_day": "", "quick_used": 0}
    static Record new_state(int64_t at);
    static bool unlocked(int64_t stages_cleared);
    // {"gold", "potions"} per hour, without event bonus.
    static Record rate(int64_t stages_cleared);
    // {"gold", "potions", "shards"} for that many seconds on that game day.
    static Record loot(int64_t stages_cleared, int64_t seconds, std::string_view day);
    static int64_t cap_seconds();
    // Seconds the chest has filled at `at`, between 0 (a clock set back) and the cap.
    static int64_t elapsed(const Record& state, int64_t at);
    static int64_t quick_left(const Record& state, std::string_view day);
    static int64_t quick_seconds();
    static bool is_empty(const Record& reward);
    // "0 min", "1 h", "1 h 01".
    static std::string duration(int64_t seconds);
};

}  // namespace ardanel
