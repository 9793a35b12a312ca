#pragma once
// The rule book of equipment and runes over data/gear.json: item and rune figures, sockets, rune
// sets, upgrade and recycling gold, texts, tower loot, and the tower and raid sections.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "core/rng.h"
#include "rules/awakening_config.h"

namespace ardanel {

// One tower drop as drawn, before the player state makes the item or rune: kind "item" (slot,
// rarity), "rune" (rune_type, rarity), "gold" (gold paid instead because the bag is full), or ""
// when nothing could be drawn (no weights, no slot or no rune type).
struct LootRoll {
    std::string kind;
    int rarity = 0;
    std::string slot;
    std::string rune_type;
    int64_t gold = 0;
};

class GearConfig {
  public:
    // The eight stat keys in their text order, and their labels (one whole number each).
    static constexpr std::array<std::string_view, 8> STAT_KEYS = BONUS_KEYS;
    static constexpr std::array<std::string_view, 8> STAT_LABELS{"ATK +%d %%",
                                                                 "PV +%d %%",
                                                                 "DEF +%d %%",
                                                                 "Vitesse +%d",
                                                                 "Dégâts +%d %%",
                                                                 "Soins +%d %%",
                                                                 "+%d énergie par ennemi achevé",
                                                                 "+%d énergie au départ"};
    // The tower's enemy roles in team order.
    static constexpr std::array<std::string_view, 4> TOWER_ROLES{"Tank", "Attaquant", "Contrôle",
                                                                 "Soutien"};
    // The key count answered while tower keys are unlimited.
    static constexpr int64_t UNLIMITED_KEYS = 9999;

    // The whole parsed gear.json, read once per packaged generation.
    static const Record& data();
    // The entry of a by-rarity table under the rarity's text key; 0 when it has none.
    static int64_t by_rarity(const Record& table, int64_t rarity);
    static int64_t max_level();
    static int64_t inventory_max();
    static int64_t runes_max();
    static const Record& slots();
    static const Record& runes();
    // Slot ids and rune types sorted by their text (the loot and shard shop draw from these).
    static std::vector<std::string> slot_ids();
    static std::vector<std::string> rune_types();

    static std::string item_name(const Record& item);
    static std::string rune_name(const Record& rune);
    // Partial stat bonuses; {} for a slot, rune type or stat the file does not know.
    static Record item_stats(const Record& item);
    static Record rune_stats(const Record& rune);
    static int64_t sockets(int64_t rarity);
    static int64_t upgrade_cost(const Record& item);
    static int64_t salvage_value(const Record& item);
    static int64_t rune_salvage_value(const Record& rune);
    static std::string stats_text(const Record& stats);
    // items: the items a hero wears; runes_by_uid: rune uid -> rune. All eight keys.
    static Record hero_bonus(const Record& items, const Record& runes_by_uid);
    // The rune types with a completed pair, once per pair, in sorted order.
    static std::vector<std::string> active_sets(const Record& items, const Record& runes_by_uid);
    static std::string drop_text(const Record& drop);

    // Draws one piece of loot: rarity from the weights ("3"/"4"/"5"), then the kind with
    // rune_chance percent, then the rune type or slot unless that bag is full.
    static LootRoll roll_drop(const Record& weights, int64_t rune_chance, int64_t items_held,
                              int64_t runes_held, Rng& rng);

    // Tower.
    static const Record& tower();
    static Record tower_tier(int64_t floor_n);
    // The four enemies of a floor; [] when a role has no monster, the tiers are empty or the
    // tier's rarity is not one of 3 to 5.
    static Record tower_units(int64_t floor_n, const Record& monsters);
    // Whether a floor may be fought: at most one above the best cleared and within "floors".
    static bool tower_floor_open(const Record& progress, int64_t floor_n);
    // The tower progress {best, keys_day, keys_used, bonus} on a day: a new day key starts the
    // daily count again, bonus keys stay.
    static Record tower_on_day(const Record& progress, const std::string& day_key);
    // max(0, keys_per_day - keys_used) + bonus on that day, or UNLIMITED_KEYS.
    static int64_t tower_keys_left(const Record& progress, const std::string& day_key);
    // The progress after a fight on floor_n: a win spends a daily key while any is left, else
    // a bonus key, and raises best; a loss changes nothing.
    static Record tower_after_fight(const Record& progress, const std::string& day_key,
                                    int64_t floor_n, bool won);
    // The figures of a win on floor_n with the player's best floor so far and the day's gold
    // factor: {"first", "gems", "gold", "stones"}.
    static Record tower_reward(int64_t floor_n, int64_t best, double gold_mult);

    // The raid section, read for the guild hall's texts.
    static const Record& raid();
};

}  // namespace ardanel
