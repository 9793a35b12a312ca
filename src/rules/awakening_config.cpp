/*
 * Answers questions about awakening by reading the cached "awakening" record on each call, with 0
 * as the default for numbers. The passives come from one filter over the record's steps: the full
 * list is that filter run at the highest awakening, and the stat bonus is the sum of what it
 * returns.
 */
#include "awakening_config.h"

#include <algorithm>

#include "data_cache.h"

namespace ardanel {

Record empty_stat_bonus() {
    Record b = Record::object();
    for (const auto key : BONUS_KEYS) b[std::string(key)] = 0;
    return b;
}

const Record& AwakeningConfig::cfg() {
    static DataCache file("awakening");
    return file.get();
}

int AwakeningConfig::max_awakening() { return static_cast<int>(get_int(cfg(), "max", 0)); }

int AwakeningConfig::max_level(int awakening) {
    // std::clamp needs its low bound not above its high one, so a negative maximum counts as 0.
    // With base 20, 10 per awakening and a maximum of 5, awakening 7 gives 20 + 10 * 5 = 70.
    const int top = std::max(0, max_awakening());
    const int a = std::clamp(awakening, 0, top);
    return static_cast<int>(get_int(cfg(), "base_level", 0) +
                            get_int(cfg(), "levels_per_awakening", 0) * a);
}

int64_t AwakeningConfig::cost(int rarity, int target) {
    const Record& list = get_array(get_object(cfg(), "cost"), std::to_string(rarity));
    // Prices start at target 1, so target 3 reads list[2]; target 0 must stop here, or its index
    // would wrap.
    if (target < 1 || static_cast<size_t>(target) > list.size()) return 0;
    return to_int(list[static_cast<size_t>(target - 1)], 0);
}

int64_t AwakeningConfig::tower_stones(int floor_n, bool first) {
    const Record& t = get_object(cfg(), "tower");
    const int64_t base = get_int(t, first ? "first_clear_base" : "replay_base", 0);
    // Whole steps only: base 5 with a step of 10 gives 5 + 2 = 7 on floor 27.
    const int64_t per = get_int(t, first ? "first_clear_per_floors" : "replay_per_floors", 0);
    // A zero step in a replaced file adds nothing rather than dividing by zero.
    return base + (per > 0 ? floor_n / per : 0);
}

std::vector<AwakeningPassive> AwakeningConfig::passives(const Record& hero, int awakening) {
    std::vector<AwakeningPassive> out;
    for (const auto& step : get_array(cfg(), "passives")) {
        const int at = static_cast<int>(get_int(step, "at", 0));
        // Skips rather than stops, so the steps need no order by "at".
        if (awakening < at) continue;
        const std::string by = get_string(step, "by");
        const std::string entry_key = by == "role"      ? get_string(hero, "role")
                                      : by == "element" ? get_string(hero, "element")
                                                        : std::string("all");
        const Record& entry = get_object(get_object(step, "values"), entry_key);
        // A step without values for this hero's role or element yields no passive.
        if (entry.empty()) continue;
        AwakeningPassive p;
        p.at = at;
        p.name = get_string(step, "name");
        p.text = get_string(entry, "text");
        for (const auto key : BONUS_KEYS) {
            if (has_key(entry, key)) p.bonus[std::string(key)] = get_int(entry, key, 0);
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<AwakeningPassive> AwakeningConfig::all_passives(const Record& hero) {
    return passives(hero, max_awakening());
}

Record AwakeningConfig::bonus(const Record& hero, int awakening) {
    Record total = empty_stat_bonus();
    for (const auto& p : passives(hero, awakening)) {
        for (const auto& [key, value] : p.bonus.items()) {
            // Passives add up per key: 5 and 10 give 15.
            total[key] = get_int(total, key, 0) + to_int(value, 0);
        }
    }
    return total;
}

}  // namespace ardanel
