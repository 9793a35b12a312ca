/*
 * Finds the bonuses that the heroes of a team earn together and writes them into the units. The
 * function active only reads: it groups heroes by element, then tests roles and camp. The function
 * apply takes that list, sums the bonuses per unit and edits stats and starting energy in place.
 * Members are positions in the unit list, so a result fits only the list it was computed from, in
 * the same order.
 */
#include "synergy_config.h"

#include <algorithm>
#include <map>

#include "core/text.h"
#include "data_cache.h"

namespace ardanel {

namespace {

// The entry's keys other than "name", as integers.
Record _bonus_of(const Record& entry) {
    Record bonus = Record::object();
    for (const auto& [key, value] : entry.items()) {
        // Every key but the name is carried over, though apply and bonus_text use only atk_pct,
        // hp_pct and start_energy.
        if (key != "name") bonus[key] = to_int(value, 0);
    }
    return bonus;
}

// A named team-wide synergy, when the file has its entry.
void _team_synergy(std::vector<Synergy>& out, const Record& entry, const std::vector<int>& heroes) {
    if (!entry.is_object() || entry.empty()) return;
    out.push_back({get_string(entry, "name"), heroes, _bonus_of(entry)});
}

}  // namespace

Record Synergy::to_record() const {
    Record r = Record::object();
    r["name"] = name;
    r["members"] = members;
    r["bonus"] = bonus;
    return r;
}

const Record& SynergyConfig::cfg() {
    // One cache, built on the first call and shared by all later ones.
    static DataCache file("synergies");
    return file.get();
}

std::vector<Synergy> SynergyConfig::active(const Record& units) {
    std::vector<Synergy> out;
    if (!units.is_array()) return out;
    const Record& file = cfg();
    std::vector<int> heroes;
    std::map<std::string, std::vector<int>> by_element;  // element names in ascending order
    for (size_t i = 0; i < units.size(); ++i) {
        if (!has_key(units[i], "allegiance")) continue;
        // Stores the position in units, not the rank among heroes, so members stay right when
        // units without allegiance are skipped.
        heroes.push_back(static_cast<int>(i));
        by_element[get_string(units[i], "element")].push_back(static_cast<int>(i));
    }
    for (const auto& [element, members] : by_element) {
        const auto n = static_cast<int>(members.size());
        // The tier is capped at 4 but the label is not: five heroes of one element take the "4"
        // entry and show ×5. A lone hero earns nothing, even if the file had a "1" entry.
        const Record& tier =
            get_object(get_object(file, "element"), std::to_string(std::min(n, 4)));
        if (n < 2 || tier.empty()) continue;
        out.push_back({element + " ×" + std::to_string(n), members, _bonus_of(tier)});
    }
    // This size check also guarantees that heroes[0] exists for the camp test below.
    if (heroes.size() >= 4) {
        const bool all_roles = std::all_of(ROLES.begin(), ROLES.end(), [&](std::string_view role) {
            return std::any_of(heroes.begin(), heroes.end(), [&](int i) {
                return get_string(units[static_cast<size_t>(i)], "role") == role;
            });
        });
        if (all_roles) _team_synergy(out, get_value(file, "roles"), heroes);
        const std::string camp = get_string(units[static_cast<size_t>(heroes[0])], "camp");
        // Heroes without a camp do not count as sharing one.
        const bool one_camp =
            !camp.empty() && std::all_of(heroes.begin(), heroes.end(), [&](int i) {
                return get_string(units[static_cast<size_t>(i)], "camp") == camp;
            });
        if (one_camp) _team_synergy(out, get_value(file, "camp"), heroes);
    }
    return out;
}

std::vector<Synergy> SynergyConfig::apply(Record& units) {
    std::vector<Synergy> list = active(units);
    if (list.empty()) return list;
    struct Totals {
        int64_t atk = 0, hp = 0, energy = 0;
    };
    // Percentages are summed before they are applied, so they add up rather than compound: +10 and
    // +15 on an atk of 200 give 200 × 1.25 = 250, not 253.
    std::vector<Totals> totals(units.size());
    for (const Synergy& s : list) {
        for (const int m : s.members) {
            Totals& t = totals[static_cast<size_t>(m)];
            t.atk += get_int(s.bonus, "atk_pct");
            t.hp += get_int(s.bonus, "hp_pct");
            t.energy += get_int(s.bonus, "start_energy");
        }
    }
    for (size_t i = 0; i < units.size(); ++i) {
        const Totals& t = totals[i];
        Record& unit = units[i];
        const auto grow = [&unit](const char* key, int64_t pct) {
            // A zero total leaves the unit as it is and does not create a stats object.
            if (pct == 0) return;
            Record& stats = unit["stats"];
            if (!stats.is_object()) stats = Record::object();
            stats[key] = round_half_away(static_cast<double>(get_int(stats, key)) *
                                         (1.0 + static_cast<double>(pct) / 100.0));
        };
        grow("hp", t.hp);
        grow("atk", t.atk);
        if (t.energy != 0) {
            // Works on a copy so that the other bonus keys survive, and adds to any starting
            // energy the unit already has.
            Record bonus = get_object(unit, "bonus");
            bonus["start_energy"] = get_int(bonus, "start_energy") + t.energy;
            unit["bonus"] = std::move(bonus);
        }
    }
    return list;
}

std::string SynergyConfig::bonus_text(const Record& bonus) {
    std::string out;
    const auto part = [&out](const std::string& text) {
        if (!out.empty()) out += ", ";
        out += text;
    };
    // Zero or absent values are left out: atk_pct 10 with start_energy 20 reads "ATK +10 %, +20
    // énergie au départ".
    if (const int64_t v = get_int(bonus, "atk_pct")) part("ATK +" + std::to_string(v) + " %");
    if (const int64_t v = get_int(bonus, "hp_pct")) part("PV +" + std::to_string(v) + " %");
    if (const int64_t v = get_int(bonus, "start_energy")) {
        part("+" + std::to_string(v) + " énergie au départ");
    }
    return out;
}

}  // namespace ardanel
