#pragma once
// The fixed combat model: role figures and their scaling, the element wheel, the energy economy,
// the role skills, the camp passives, a unit's power and the price of a hero level.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/record.h"

namespace ardanel {

struct UnitStats {
    int64_t hp = 0;
    int64_t atk = 0;
    int64_t def = 0;
    int64_t spd = 0;
    bool operator==(const UnitStats&) const = default;
};

struct LevelCost {
    int64_t gold = 0;
    int64_t potions = 0;
    bool operator==(const LevelCost&) const = default;
};

struct RoleBase {
    std::string_view role;
    int hp, atk, def, spd;
};

struct CampPassive {
    std::string_view camp;
    std::string_view name;
    double heal_mult;
    int start_energy;
    double dmg_mult;
    int kill_energy;
    std::string_view desc;
};

class CombatConfig {
public:
    static constexpr std::array<RoleBase, 4> ROLE_BASE{{
        {"Attaquant", 620, 175, 35, 105},
        {"Tank", 1050, 95, 80, 95},
        {"Soutien", 720, 110, 45, 110},
        {"Contrôle", 720, 130, 45, 115},
    }};
    static constexpr std::array<std::string_view, 4> ROLES{"Attaquant", "Tank", "Soutien",
                                                          "Contrôle"};
    static constexpr std::array<std::string_view, 6> ELEMENTS{"Eau",  "Feu",     "Vent",
                                                             "Terre", "Lumière", "Ombre"};
    static constexpr double AWAKENING_BONUS = 0.04;
    static constexpr double LEVEL_STEP = 0.04;
    static constexpr double LEVEL_STEP_DEF = 0.02;
    static constexpr double BOSS_HP_MULT = 1.3;
    static constexpr double ALLEGIANCE_BONUS = 0.08;
    static constexpr int MAX_LEVEL = 90;
    static constexpr int LEVEL_GOLD = 20;
    static constexpr int CAMP_CHANGE_GEMS = 500;

    static constexpr double ADVANTAGE = 1.3;
    static constexpr double DISADVANTAGE = 0.8;

    static constexpr int MAX_ROUNDS = 25;
    static constexpr double DEF_SCALE = 100.0;
    static constexpr int ENERGY_MAX = 100;
    static constexpr int ENERGY_PER_ACTION = 25;
    static constexpr int ENERGY_WHEN_HIT = 5;
    static constexpr int TANK_TARGET_WEIGHT = 3;

    static constexpr std::array<CampPassive, 2> CAMPS{{
        {"Lumière", "Grâce de l'Aube", 1.25, 20, 1.0, 0,
         "Soins et boucliers +25 %. Tes héros commencent le combat avec 20 d'énergie."},
        {"Ombre", "Voile d'Ardanel", 1.0, 0, 1.08, 15,
         "Dégâts +8 %. Un héros qui achève un ennemi gagne 15 d'énergie."},
    }};

    // The factor of a rarity (3, 4, 5), 0 for any other.
    static double rarity_mult(int rarity);
    // The role's base figures, nullptr for an unknown role.
    static const RoleBase* role_base(std::string_view role);
    static bool is_role(std::string_view role) { return role_base(role) != nullptr; }
    static bool is_element(std::string_view element);
    // The camp's passive, nullptr for "" or an unknown camp.
    static const CampPassive* camp(std::string_view camp);
    static bool is_camp(std::string_view name) { return camp(name) != nullptr; }
    // The element an element beats, "" when it beats none.
    static std::string_view beats(std::string_view element);

    // A role's default skill as a record: "name", "desc" and its numbers; {} for an unknown role.
    static Record skill(std::string_view role);

    // Figures of a role at a rarity, awakening and level; all zero for an unknown role or rarity.
    static UnitStats stats(std::string_view role, int rarity, int awakening = 0, int level = 1);
    static double element_mod(std::string_view attacker, std::string_view defender);
    static int64_t power(const UnitStats& stats);
    static LevelCost level_cost(int level);

    // UnitStats as its record {"hp", "atk", "def", "spd"} and back (missing keys read 0).
    static Record stats_record(const UnitStats& stats);
    static UnitStats stats_from(const Record& rec);
};

}  // namespace ardanel
