/*
 * Works out item and rune stats, gold values, loot, and the tower's enemies, keys and rewards from
 * the tables of the gear data. No player state is kept here: inventories and progress come in as
 * records, and the answers are new values or changed copies. Item stats, rune stats and set
 * bonuses meet in the hero bonus, where all amounts pass through one adding helper. The tower
 * methods share the tier lookup and the day rollover, and a fight's reward needs the best floor
 * from before that fight is recorded.
 */
#include "gear_config.h"

#include <algorithm>
#include <map>

#include "core/dates.h"
#include "rules/combat_config.h"
#include "rules/data_cache.h"
#include "rules/stage_data.h"

namespace ardanel {

namespace {

// Levels beyond any real item are cut, so that the gold sums stay within range.
constexpr int64_t LEVEL_CAP = 1 << 20;
// More rune sockets than any item could show is a broken file.
constexpr int64_t SOCKETS_CAP = 64;

// Gate for stat names taken from the data: a name outside STAT_KEYS never enters a total.
bool _is_stat_key(std::string_view key) {
    return std::find(GearConfig::STAT_KEYS.begin(), GearConfig::STAT_KEYS.end(), key) !=
           GearConfig::STAT_KEYS.end();
}

int64_t _level(const Record& item) {
    return std::clamp<int64_t>(get_int(item, "level", 0), 0, LEVEL_CAP);
}

bool _known_rarity(int64_t rarity) {
    return rarity >= 3 && rarity <= 5;
}

// Adds one star per step without a limit, so callers check the rarity first.
std::string _stars(int64_t rarity) {
    std::string out;
    for (int64_t i = 0; i < rarity; ++i) out += "★";
    return out;
}

// A label with "%d" filled and "%%" printed as "%".
std::string _fill(std::string_view label, int64_t value) {
    // For example "+%d%%" with 5 becomes "+5%". A "%" before any other character, or at the end,
    // is copied as it stands.
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '%' && i + 1 < label.size()) {
            if (label[i + 1] == 'd') {
                out += std::to_string(value);
                ++i;
                continue;
            }
            if (label[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += label[i];
    }
    return out;
}

// Visits every socketed rune that the player still holds and whose type the file knows, with
// that type, in item then socket order.
template <typename Visit>
void _each_socketed(const Record& items, const Record& runes_by_uid, Visit visit) {
    // With no item list or no rune table there is nothing to visit, so the callers get empty
    // counts and no rune bonus.
    if (!items.is_array() || !runes_by_uid.is_object()) return;
    const Record& types = GearConfig::runes();
    for (const auto& item : items) {
        for (const auto& uid : get_array(item, "runes")) {
            if (!uid.is_string()) continue;
            const auto it = runes_by_uid.find(uid.get<std::string>());
            if (it == runes_by_uid.end() || !it->is_object()) continue;
            const std::string type = get_string(*it, "type");
            // A rune of a type the file does not know adds nothing and completes no set.
            if (!has_key(types, type)) continue;
            visit(*it, type);
        }
    }
}

// Counts over all the items together, so two runes of a type form a pair even when they sit in
// different items. The ordered map makes the types come out by id.
std::map<std::string, int64_t> _rune_counts(const Record& items, const Record& runes_by_uid) {
    std::map<std::string, int64_t> counts;
    _each_socketed(items, runes_by_uid,
                   [&](const Record&, const std::string& type) { ++counts[type]; });
    return counts;
}

// Adds part to total, multiplied by times, which hero_bonus uses for repeated set bonuses. Sums
// and products saturate instead of overflowing, and keys that are not stats are skipped.
void _add_into(Record& total, const Record& part, int64_t times = 1) {
    for (const auto& [key, value] : part.items()) {
        if (!_is_stat_key(key)) continue;
        total[key] = sat_add(get_int(total, key, 0), sat_mul(to_int(value, 0), times));
    }
}

// Sorted, so that an index drawn by roll_drop means the same choice whatever the order of the keys
// in the record.
std::vector<std::string> _sorted_keys(const Record& map) {
    std::vector<std::string> keys;
    if (map.is_object()) {
        for (const auto& [key, value] : map.items()) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The whole number from 1 to total that the loot rarity draw takes, mapped to its rarity.
int _rarity_of_roll(int64_t roll, const Record& weights) {
    // With weights 70, 25 and 5, a roll of 72 leaves 2 after rarity 3, then drops below 0 at
    // rarity 4, which is the answer. Rolls 1 to 70 give 3 and 96 to 100 give 5.
    for (const int r : {3, 4, 5}) {
        roll -= GearConfig::by_rarity(weights, r);
        if (roll <= 0) return r;
    }
    // A roll from 1 to the sum of the weights has already returned above; this covers a larger
    // one.
    return 5;
}

}  // namespace

const Record& GearConfig::data() {
    static DataCache cache("gear");
    return cache.get();
}

// The tables are keyed by the rarity as text, such as "4". A missing entry counts as 0.
int64_t GearConfig::by_rarity(const Record& table, int64_t rarity) {
    return get_int(table, std::to_string(rarity), 0);
}

int64_t GearConfig::max_level() {
    return get_int(data(), "max_level", 0);
}
int64_t GearConfig::inventory_max() {
    return get_int(data(), "inventory_max", 0);
}
int64_t GearConfig::runes_max() {
    return get_int(data(), "runes_max", 0);
}
const Record& GearConfig::slots() {
    return get_object(data(), "slots");
}
const Record& GearConfig::runes() {
    return get_object(data(), "runes");
}
std::vector<std::string> GearConfig::slot_ids() {
    return _sorted_keys(slots());
}
std::vector<std::string> GearConfig::rune_types() {
    return _sorted_keys(runes());
}

std::string GearConfig::item_name(const Record& item) {
    const Record& slot = get_object(slots(), get_string(item, "slot"));
    return get_string(get_object(slot, "names"), std::to_string(get_int(item, "rarity", 0)));
}

std::string GearConfig::rune_name(const Record& rune) {
    const Record& type = get_object(runes(), get_string(rune, "type"));
    if (type.empty()) return "";
    return "Rune " + get_string(type, "name");
}

// Speed items gain 1 point per two levels, so level 7 adds 3, and they have no second stat. Other
// items grow by a fixed amount per level, and half of the main value, rounded down, goes to the
// slot's second stat. An unknown slot, stat or rarity gives an empty record.
Record GearConfig::item_stats(const Record& item) {
    Record out = Record::object();
    const Record& slot = get_object(slots(), get_string(item, "slot"));
    const int64_t r = get_int(item, "rarity", 0);
    const std::string stat = get_string(slot, "stat");
    if (!_known_rarity(r) || !_is_stat_key(stat)) return out;
    const int64_t level = _level(item);
    if (stat == "spd") {
        out["spd"] = by_rarity(get_object(data(), "spd_base"), r) + level / 2;
        return out;
    }
    const int64_t value = by_rarity(get_object(data(), "main_base"), r) +
                          sat_mul(by_rarity(get_object(data(), "main_per_level"), r), level);
    out[stat] = value;
    const std::string sub = get_string(slot, "sub_stat");
    // Added to what is already there, so a second stat equal to the main one raises it: 25 becomes
    // 25 + 12 = 37.
    if (_is_stat_key(sub)) out[sub] = get_int(out, sub, 0) + floor_div(value, 2);
    return out;
}

Record GearConfig::rune_stats(const Record& rune) {
    Record out = Record::object();
    const Record& type = get_object(runes(), get_string(rune, "type"));
    const int64_t r = get_int(rune, "rarity", 0);
    const std::string stat = get_string(type, "stat");
    if (!_known_rarity(r) || !_is_stat_key(stat)) return out;
    out[stat] = by_rarity(get_object(type, "values"), r);
    return out;
}

int64_t GearConfig::sockets(int64_t rarity) {
    return std::clamp<int64_t>(by_rarity(get_object(data(), "sockets"), rarity), 0, SOCKETS_CAP);
}

// The price of the next level, which rises by one unit per level: one unit at level 0, five at
// level 4. The maximum level is not looked at here, so callers must compare it themselves.
int64_t GearConfig::upgrade_cost(const Record& item) {
    const int64_t unit = by_rarity(get_object(data(), "upgrade_gold"), get_int(item, "rarity", 0));
    return sat_mul(unit, _level(item) + 1);
}

// Gives the base value plus half of what the upgrades cost. With a unit of 15, level 2 took 15 +
// 30 = 45 gold, so 22 comes back on top of the base.
int64_t GearConfig::salvage_value(const Record& item) {
    const int64_t r = get_int(item, "rarity", 0);
    const int64_t level = _level(item);
    // Half of upgrade_gold x (1 + 2 + ... + level), rounded down once.
    const int64_t spent =
        sat_mul(by_rarity(get_object(data(), "upgrade_gold"), r), level * (level + 1) / 2);
    return sat_add(by_rarity(get_object(data(), "salvage_gold"), r), floor_div(spent, 2));
}

int64_t GearConfig::rune_salvage_value(const Record& rune) {
    return by_rarity(get_object(data(), "rune_salvage_gold"), get_int(rune, "rarity", 0));
}

// STAT_LABELS is read by the index of STAT_KEYS, so both must keep the same order. Fractions are
// dropped before the zero test, which means that 0.9 is left out like 0.
std::string GearConfig::stats_text(const Record& stats) {
    std::string out;
    for (size_t i = 0; i < STAT_KEYS.size(); ++i) {
        const int64_t v = trunc_to_int(get_double(stats, STAT_KEYS[i], 0.0));
        if (v == 0) continue;
        if (!out.empty()) out += " · ";
        out += _fill(STAT_LABELS[i], v);
    }
    return out;
}

// Adds the items' own stats, then those of their runes, then the set bonuses, on top of a blank
// bonus.
Record GearConfig::hero_bonus(const Record& items, const Record& runes_by_uid) {
    Record total = empty_stat_bonus();
    if (items.is_array()) {
        for (const auto& item : items) _add_into(total, item_stats(item));
    }
    _each_socketed(items, runes_by_uid, [&](const Record& rune, const std::string&) {
        _add_into(total, rune_stats(rune));
    });
    for (const auto& [type, count] : _rune_counts(items, runes_by_uid)) {
        // Each full pair of a type gives its set bonus once: five runes count as two pairs, and a
        // single rune adds nothing here.
        _add_into(total, get_object(get_object(runes(), type), "set"), count / 2);
    }
    return total;
}

// A type is listed once per full pair, so four runes of one type give it twice. This is the same
// count that hero_bonus uses.
std::vector<std::string> GearConfig::active_sets(const Record& items, const Record& runes_by_uid) {
    std::vector<std::string> out;
    for (const auto& [type, count] : _rune_counts(items, runes_by_uid)) {
        for (int64_t i = 0; i < count / 2; ++i) out.push_back(type);
    }
    return out;
}

std::string GearConfig::drop_text(const Record& drop) {
    const std::string kind = get_string(drop, "kind");
    if (kind == "item") {
        const Record& item = get_object(drop, "item");
        const int64_t r = get_int(item, "rarity", 0);
        if (!_known_rarity(r)) return "";
        const Record& slot = get_object(slots(), get_string(item, "slot"));
        return item_name(item) + " " + _stars(r) + " (" + get_string(slot, "name") + ")";
    }
    if (kind == "rune") {
        const Record& rune = get_object(drop, "rune");
        const int64_t r = get_int(rune, "rarity", 0);
        if (!_known_rarity(r)) return "";
        return rune_name(rune) + " " + _stars(r);
    }
    if (kind == "gold")
        return "+" + std::to_string(get_int(drop, "gold", 0)) + " or (inventaire plein)";
    return "";
}

// Draws the rarity first, then rune or item, then which one. The order matters: with a seeded
// generator, moving a draw changes the loot that follows.
LootRoll GearConfig::roll_drop(const Record& weights, int64_t rune_chance, int64_t items_held,
                               int64_t runes_held, Rng& rng) {
    LootRoll out;
    const int64_t total = by_rarity(weights, 3) + by_rarity(weights, 4) + by_rarity(weights, 5);
    // Without any weight the roll is returned in its initial state and the generator is not used.
    if (total <= 0) return out;
    const int rarity = _rarity_of_roll(rng.randi_range(1, total), weights);
    // The chance is a percentage: at 0 a rune never drops, and from 100 it always does.
    const bool rune = rng.randi_range(1, 100) <= rune_chance;
    const Record& d = data();
    // Only the limit of the drawn kind counts, so a full rune bag does not stop an item. The gold
    // is the salvage value for the drawn rarity, and no third draw is made.
    if (rune && runes_held >= runes_max()) {
        out.kind = "gold";
        out.gold = by_rarity(get_object(d, "rune_salvage_gold"), rarity);
    } else if (!rune && items_held >= inventory_max()) {
        out.kind = "gold";
        out.gold = by_rarity(get_object(d, "salvage_gold"), rarity);
    } else {
        const auto choices = rune ? rune_types() : slot_ids();
        if (choices.empty()) return out;
        const std::string& pick =
            choices[static_cast<size_t>(rng.pick(static_cast<int64_t>(choices.size())))];
        out.kind = rune ? "rune" : "item";
        (rune ? out.rune_type : out.slot) = pick;
    }
    out.rarity = rarity;
    return out;
}

const Record& GearConfig::tower() {
    return get_object(data(), "tower");
}

// Takes the first tier whose "until" reaches the floor, so the file must list them in rising
// order. With tiers until 10 and 20, floor 11 gets the second one. Floors past the end keep the
// last tier.
Record GearConfig::tower_tier(int64_t floor_n) {
    const Record& tiers = get_array(tower(), "tiers");
    if (tiers.empty()) return Record::object();
    for (const auto& tier : tiers) {
        if (get_int(tier, "until", 0) >= floor_n) return tier;
    }
    return tiers.back();
}

// Builds one enemy per entry of TOWER_ROLES, in that order. If a role has no monster or the rarity
// is out of range, the whole answer is empty rather than a partial team.
Record GearConfig::tower_units(int64_t floor_n, const Record& monsters) {
    Record units = Record::array();
    const Record& t = tower();
    const Record tier = tower_tier(floor_n);
    if (floor_n < 1 || tier.empty() || !monsters.is_object()) return units;
    const int64_t boss_every = get_int(t, "boss_every", 0);
    // Without a positive step no floor is a boss floor.
    const bool boss_floor = boss_every > 0 && floor_n % boss_every == 0;
    // Enemies are one level above the floor number, so floor 1 has level 2. The cut keeps the
    // value within an int.
    const int level = static_cast<int>(std::min<int64_t>(floor_n + 1, INT32_MAX));
    for (size_t k = 0; k < TOWER_ROLES.size(); ++k) {
        const std::string role(TOWER_ROLES[k]);
        std::vector<std::string> ids;
        for (const auto& [id, m] : monsters.items()) {
            if (get_string(m, "role") == role) ids.push_back(id);
        }
        if (ids.empty()) return Record::array();
        // The ids are sorted so that a floor always meets the same monsters from the same data.
        // The index moves on by one per floor and per role: floor 5, second role, four candidates
        // gives 6 mod 4 = 2.
        std::sort(ids.begin(), ids.end());
        const std::string& id = ids[static_cast<size_t>(
            pos_mod(floor_n + static_cast<int64_t>(k), static_cast<int64_t>(ids.size())))];
        const Record& m = monsters[id];
        // Only the first role's enemy becomes the boss. It gets one more rarity, at most 5, and
        // its health is multiplied after the stats are worked out.
        const bool boss = boss_floor && k == 0;
        const int64_t rarity =
            std::min<int64_t>(get_int(tier, "enemy_rarity", 0) + (boss ? 1 : 0), 5);
        if (!_known_rarity(rarity)) return Record::array();
        UnitStats stats = CombatConfig::stats(role, static_cast<int>(rarity), 0, level);
        if (boss) {
            stats.hp =
                trunc_to_int(static_cast<double>(stats.hp) * get_double(t, "boss_hp_mult", 1.0));
        }
        units.push_back(StageData::enemy_unit(id, m, rarity, boss, level, stats));
    }
    return units;
}

// The next floor after the best one is the furthest open: with a best of 7, floors 1 to 8 can be
// entered, as long as the tower has that many.
bool GearConfig::tower_floor_open(const Record& progress, int64_t floor_n) {
    return floor_n >= 1 && floor_n <= get_count(progress, "best", 0) + 1 &&
           floor_n <= get_int(tower(), "floors", 0);
}

// Works on a copy. On another day only the used keys go back to 0; the best floor and the bonus
// keys stay.
Record GearConfig::tower_on_day(const Record& progress, const std::string& day_key) {
    Record out = progress.is_object() ? progress : Record::object();
    if (get_string(out, "keys_day") != day_key) {
        out["keys_day"] = day_key;
        out["keys_used"] = 0;
    }
    return out;
}

// Bonus keys come on top of the day's own: with 3 per day, 2 used and 4 bonus, 5 are left. A daily
// count of 0 or less means no limit.
int64_t GearConfig::tower_keys_left(const Record& progress, const std::string& day_key) {
    const int64_t per_day = get_int(tower(), "keys_per_day", 0);
    if (per_day <= 0) return UNLIMITED_KEYS;
    const Record today = tower_on_day(progress, day_key);
    return sat_add(std::max<int64_t>(0, sat_sub(per_day, get_count(today, "keys_used", 0))),
                   get_count(today, "bonus", 0));
}

Record GearConfig::tower_after_fight(const Record& progress, const std::string& day_key,
                                     int64_t floor_n, bool won) {
    // A lost fight costs no key and leaves the progress as it was, without even moving it to the
    // new day.
    if (!won) return progress;
    const int64_t per_day = get_int(tower(), "keys_per_day", 0);
    Record out = tower_on_day(progress, day_key);
    const int64_t used = get_count(out, "keys_used", 0);
    // The day's keys go first, and bonus keys are touched only when those are used up. With 3 per
    // day, 3 used and 4 bonus, the win leaves 3 bonus keys.
    if (per_day <= 0 || used < per_day) {
        out["keys_used"] = used + 1;
    } else {
        out["bonus"] = std::max<int64_t>(0, get_count(out, "bonus", 0) - 1);
    }
    if (floor_n > get_count(out, "best", 0)) out["best"] = floor_n;
    return out;
}

// Here best must be the value from before tower_after_fight; afterwards the floor no longer counts
// as a first clear. A first clear pays gems and no gold, a replay gold and no gems, and only the
// gold is multiplied.
Record GearConfig::tower_reward(int64_t floor_n, int64_t best, double gold_mult) {
    const Record& t = tower();
    const bool first = floor_n > best;
    Record out = Record::object();
    out["first"] = first;
    out["gems"] = first ? get_int(t, "first_clear_gems", 0) : 0;
    out["gold"] =
        first ? 0 : floor_to_int(static_cast<double>(get_int(t, "replay_gold", 0)) * gold_mult);
    out["stones"] = AwakeningConfig::tower_stones(static_cast<int>(floor_n), first);
    return out;
}

const Record& GearConfig::raid() {
    return get_object(data(), "raid");
}

}  // namespace ardanel
