/*
 * Works out a unit's skill in layers: the role's default skill, then the unit's kit over it, with
 * any awakened overrides folded into the kit first. The one-argument kit and skill read the
 * catalogue file on each call, so a caller with many units can load config once and pass it to
 * kit, then use skill_of.
 */
#include "hero_kits.h"

#include "awakening_config.h"
#include "combat_config.h"
#include "core/packaged_files.h"

namespace ardanel {

Record HeroKits::config() {
    // Read again at every call: the kit catalogue is small and a pack may replace it.
    Record file = PackagedFiles::data("combat_kits");
    Record out = Record::object();
    out["heroes"] = get_object(file, "heroes");
    out["bosses"] = get_object(file, "bosses");
    return out;
}

Record HeroKits::kit(const Record& unit) { return kit(unit, config()); }

Record HeroKits::kit(const Record& unit, const Record& catalogue) {
    const std::string mechanic = get_string(unit, "boss_mechanic");
    if (!mechanic.empty()) {
        // A boss mechanic replaces the hero entry altogether, so awakened overrides are not
        // applied on this path.
        return get_object(get_object(catalogue, "bosses"), mechanic);
    }
    Record k = get_object(get_object(catalogue, "heroes"), get_string(unit, "id"));
    const Record& awakened = get_object(k, "awakened");
    if (!awakened.empty() &&
        get_int(unit, "awakening", 0) >= AwakeningConfig::max_awakening()) {
        const Record overrides = awakened;  // copy: writing into k may move the original
        for (const auto& [key, value] : overrides.items()) k[key] = value;
    }
    return k;
}

Record HeroKits::skill(const Record& unit) { return skill_of(unit, kit(unit)); }

Record HeroKits::skill_of(const Record& unit, const Record& kit) {
    Record s = CombatConfig::skill(get_string(unit, "role"));
    if (kit.is_object()) {
        // Values are replaced whole, not merged: a nested object in the kit displaces the role's
        // one entirely.
        for (const auto& [key, value] : kit.items()) s[key] = value;
    }
    return s;
}

}  // namespace ardanel
