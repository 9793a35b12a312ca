#pragma once
// Kits of data/combat_kits.json: what sets a hero, a monster or a boss mechanic apart from its
// role's defaults, and the effective skill of a battle unit.

#include "core/record.h"

namespace ardanel {

class HeroKits {
public:
    // The whole kit catalogue {"heroes": {...}, "bosses": {...}}.
    static Record config();
    // The unit's kit (boss mechanic first, then its id; awakened overrides at max awakening).
    static Record kit(const Record& unit);
    static Record kit(const Record& unit, const Record& catalogue);
    // The role's default skill with every key of the unit's kit written over it.
    static Record skill(const Record& unit);
    static Record skill_of(const Record& unit, const Record& kit);
};

}  // namespace ardanel
