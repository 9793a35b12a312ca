#pragma once
// Team synergies of data/synergies.json: bonuses that a team earns from its heroes' elements,
// roles and camp.

#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "rules/combat_config.h"

namespace ardanel {

struct Synergy {
    std::string name;
    std::vector<int> members;  // positions in the unit list given
    Record bonus = Record::object();
    // {"name", "members", "bonus"}, as the screens read it.
    Record to_record() const;
};

class SynergyConfig {
  public:
    static constexpr auto ROLES = CombatConfig::ROLES;

    static const Record& cfg();
    // The synergies of a list of battle units; only hero units (with "allegiance") count.
    static std::vector<Synergy> active(const Record& units);
    // active(units), after writing every bonus into the units themselves (once per built team).
    static std::vector<Synergy> apply(Record& units);
    static std::string bonus_text(const Record& bonus);
};

}  // namespace ardanel
