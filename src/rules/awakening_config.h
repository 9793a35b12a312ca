#pragma once
// Awakening rules from data/awakening.json: the highest awakening, level caps, stone prices,
// tower stones and the awakening passives with their stat bonus.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

// The eight keys of a stat bonus, in their order.
inline constexpr std::array<std::string_view, 8> BONUS_KEYS{
    "atk_pct", "hp_pct", "def_pct", "spd", "dmg_pct", "heal_pct", "kill_energy", "start_energy"};

// A bonus record with all eight keys at 0.
Record empty_stat_bonus();

struct AwakeningPassive {
    int at = 0;
    std::string name;
    std::string text;
    Record bonus = Record::object();  // only the bonus keys the entry holds
};

class AwakeningConfig {
public:
    static const Record& cfg();
    static int max_awakening();
    static int max_level(int awakening);
    // Stones to go from target - 1 to target; 0 when the table has no such step.
    static int64_t cost(int rarity, int target);
    static int64_t tower_stones(int floor_n, bool first);
    // hero: a catalogue entry (id, name, role, element, rarity, camp).
    static std::vector<AwakeningPassive> passives(const Record& hero, int awakening);
    static std::vector<AwakeningPassive> all_passives(const Record& hero);
    // All eight keys: the totals of the hero's passives at that awakening.
    static Record bonus(const Record& hero, int awakening);
};

}  // namespace ardanel
