/*
 * Answers questions about the combat model by lookups in the constant tables and plain arithmetic,
 * keeping no state between calls. A unit's figures start from its role's base, found by role_base,
 * and stats scales them by rarity, awakening and level. element_mod asks beats in both directions
 * to get a damage factor, while power condenses finished figures into one number. stats_record and
 * stats_from carry those figures to and from records, the way back being the one that limits what
 * it reads.
 */
#include "combat_config.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "data_cache.h"

namespace ardanel {

double CombatConfig::rarity_mult(int rarity) {
    switch (rarity) {
        case 3:
            return 1.0;
        case 4:
            return 1.2;
        case 5:
            return 1.4;
        default:
            return 0.0;
    }
}

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// frees nothing.
const RoleBase* CombatConfig::role_base(std::string_view role) {
    for (const auto& base : ROLE_BASE) {
        if (base.role == role) return &base;
    }
    return nullptr;
}

bool CombatConfig::is_element(std::string_view element) {
    for (const auto e : ELEMENTS) {
        if (e == element) return true;
    }
    return false;
}

const CampPassive* CombatConfig::camp(std::string_view name) {
    for (const auto& c : CAMPS) {
        if (c.camp == name) return &c;
    }
    return nullptr;
}

// The first four form a cycle, Eau, Feu, Vent, Terre and back to Eau, while Lumière and Ombre beat
// each other.
std::string_view CombatConfig::beats(std::string_view element) {
    if (element == "Eau") return "Feu";
    if (element == "Feu") return "Vent";
    if (element == "Vent") return "Terre";
    if (element == "Terre") return "Eau";
    if (element == "Lumière") return "Ombre";
    if (element == "Ombre") return "Lumière";
    return {};
}

// The figures stand twice, in the text and as numbers: 2.6 is also "260 %" in desc. Change both
// together, or players read something else than the record holds.
Record CombatConfig::skill(std::string_view role) {
    Record s = Record::object();
    if (role == "Attaquant") {
        s["name"] = "Frappe décisive";
        s["desc"] = "Inflige 260 % de son attaque à l'ennemi qui a le moins de PV.";
        s["mult"] = 2.6;
    } else if (role == "Tank") {
        s["name"] = "Rempart";
        s["desc"] =
            "Gagne un bouclier de 30 % de ses PV max et provoque les ennemis pendant 2 tours.";
        s["shield"] = 0.3;
        s["taunt"] = 2;
    } else if (role == "Soutien") {
        s["name"] = "Soin de groupe";
        s["desc"] = "Soigne chaque allié de 110 % de son attaque.";
        s["heal"] = 1.1;
    } else if (role == "Contrôle") {
        s["name"] = "Onde paralysante";
        s["desc"] =
            "Inflige 90 % de son attaque à tous les ennemis, avec 35 % de chance d'étourdir "
            "chacun.";
        s["mult"] = 0.9;
        s["stun_chance"] = 0.35;
    }
    return s;
}

// A level 10 Attaquant of rarity 4 and awakening 2 has m = 1.2 * 1.08 = 1.296 and lv = 1.36, so hp
// is 620 * 1.296 * 1.36 = 1092.8, rounded to 1093. Defence grows at its own slower step: lv_def =
// 1.18 gives 54.
UnitStats CombatConfig::stats(std::string_view role, int rarity, int awakening, int level) {
    const RoleBase* b = role_base(role);
    const double r = rarity_mult(rarity);
    if (!b || r == 0.0) return {};
    // A negative awakening counts as 0. The level is not limited here; level 1 makes both level
    // factors 1.
    const double m = r * (1.0 + AWAKENING_BONUS * (awakening > 0 ? awakening : 0));
    const double lv = 1.0 + LEVEL_STEP * (static_cast<double>(level) - 1);
    const double lv_def = 1.0 + LEVEL_STEP_DEF * (static_cast<double>(level) - 1);
    UnitStats s;
    // Each product left to right in double precision, then rounded half away from zero.
    s.hp = round_half_away(b->hp * m * lv);
    s.atk = round_half_away(b->atk * m * lv);
    s.def = round_half_away(b->def * m * lv_def);
    // Speed depends on rarity alone, 3 points per step above 3; awakening and level leave it as it
    // is.
    s.spd = b->spd + (rarity - 3) * 3;
    return s;
}

double CombatConfig::element_mod(std::string_view attacker, std::string_view defender) {
    const auto a_beats = beats(attacker);
    // The advantage is tested first, which decides the pair that beats each other: Lumière against
    // Ombre gives 1.3 both ways, never 0.8. In the cycle, Feu hits Vent at 1.3 and Vent hits Feu
    // at 0.8.
    if (!a_beats.empty() && a_beats == defender) return ADVANTAGE;
    const auto d_beats = beats(defender);
    if (!d_beats.empty() && d_beats == attacker) return DISADVANTAGE;
    return 1.0;
}

// Speed has no part in it. With hp 620, atk 175 and def 35 the sum is 155 + 437.5 + 70 = 662.5,
// cut to 662.
int64_t CombatConfig::power(const UnitStats& s) {
    const double p = static_cast<double>(s.hp) / 4.0 + static_cast<double>(s.atk) * 2.5 +
                     static_cast<double>(s.def) * 2.0;
    return trunc_to_int(p);
}

LevelCost CombatConfig::level_cost(int level) {
    // Widened first, so the gold product is worked out in 64 bits. Level 7 costs 140 gold and 4
    // potions.
    const int64_t l = level;
    // ceil(L / 2) for whole L, also right for L <= 0.
    return {LEVEL_GOLD * l, l > 0 ? (l + 1) / 2 : -((-l) / 2)};
}

Record CombatConfig::stats_record(const UnitStats& s) {
    Record r = Record::object();
    r["hp"] = s.hp;
    r["atk"] = s.atk;
    r["def"] = s.def;
    r["spd"] = s.spd;
    return r;
}

// Starts from zeros: a record that is not an object gives all zeros, and keys other than the four
// are passed over.
UnitStats CombatConfig::stats_from(const Record& rec) {
    UnitStats s;
    if (!rec.is_object()) return s;
    // One pass over the keys rather than a search per stat: every battle reads every unit's.
    // A stat from outside is clamped, so that the battle's sums cannot overflow.
    const auto stat = [](const Record& v) {
        return std::clamp<int64_t>(to_int(v), -OUTSIDE_MAX, OUTSIDE_MAX);
    };
    for (const auto& [key, value] : rec.get_ref<const Record::object_t&>()) {
        const std::string_view k = key;
        if (k == "hp") {
            s.hp = stat(value);
        } else if (k == "atk") {
            s.atk = stat(value);
        } else if (k == "def") {
            s.def = stat(value);
        } else if (k == "spd") {
            s.spd = stat(value);
        }
    }
    return s;
}

}  // namespace ardanel
