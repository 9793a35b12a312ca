// The queries that read the player's gear, build its battle units and read the campaign.

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/player_state.h"
#include "rules/data_cache.h"
#include "rules/event_config.h"
#include "rules/gear_config.h"
#include "rules/synergy_config.h"

namespace ardanel {

namespace {

// Returns a reference into the list, or to the shared empty object when nothing matches, so
// callers test the result with empty(). The reference holds only while the list is left unchanged.
// If a value occurs twice, the first entry wins.
const Record& _first_with(const Record& list, std::string_view key, const std::string& value) {
    if (value.empty() || !list.is_array()) return empty_object();
    for (const Record& entry : list) {
        if (!entry.is_object()) continue;
        const auto it = entry.find(key);
        if (it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == value) {
            return entry;
        }
    }
    return empty_object();
}

// The view points into the record's own text and must not outlive it. A missing key, a value that
// is not text and an empty text all give an empty view, so callers need a single test.
std::string_view _text_of(const Record& rec, std::string_view key) {
    if (!rec.is_object()) return {};
    const auto it = rec.find(key);
    if (it == rec.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}

Record _four_stats(const Record& unit) {
    const Record& s = get_object(unit, "stats");
    return Record{{"hp", get_int(s, "hp")},
                  {"atk", get_int(s, "atk")},
                  {"def", get_int(s, "def")},
                  {"spd", get_int(s, "spd")}};
}

int64_t _power(const Record& unit) {
    return CombatConfig::power(CombatConfig::stats_from(get_object(unit, "stats")));
}

}  // namespace

// The early return for an empty id matters: unworn items also read as an empty hero, so without it
// the whole bag would be returned as worn gear. The items returned are copies.
Record PlayerState::gear_of(const std::string& hero_id) const {
    Record out = Record::array();
    if (hero_id.empty() || !items.is_array()) return out;
    for (const Record& item : items) {
        if (_text_of(item, "hero") == hero_id) out.push_back(item);
    }
    return out;
}

const Record& PlayerState::find_item(const std::string& uid) const {
    return _first_with(items, "uid", uid);
}

const Record& PlayerState::find_rune(const std::string& uid) const {
    return _first_with(runes, "uid", uid);
}

// When two runes share a uid the first is kept, which agrees with find_rune.
Record PlayerState::runes_by_uid() const {
    Record out = Record::object();
    if (!runes.is_array()) return out;
    for (const Record& rune : runes) {
        const std::string_view uid = _text_of(rune, "uid");
        if (!uid.empty() && !out.contains(uid)) out[std::string(uid)] = rune;
    }
    return out;
}

// The worn gear is passed in rather than looked up, so that compare_item can build the hero with a
// set it does not actually wear.
Record PlayerState::_unit_with(const std::string& id, const Record& worn,
                               const Record& runes_map) const {
    return StageData::hero_unit(catalogue->hero(id), std::max(0, awakening_of(id)), level_of(id),
                                camp, GearConfig::hero_bonus(worn, runes_map));
}

// A caller building several heroes passes one map from runes_by_uid. Without it the map is rebuilt
// on each call. A hero who is not owned or not in the catalogue gives an empty object.
Record PlayerState::hero_unit(const std::string& id, const Record* runes_map) const {
    if (!owns(id) || catalogue->hero(id).empty()) return Record::object();
    if (runes_map) return _unit_with(id, gear_of(id), *runes_map);
    return _unit_with(id, gear_of(id), runes_by_uid());
}

// Builds each owned hero with its gear, strongest first. The two indexes hold views and pointers
// into items and runes, so neither list may change until the units are built.
Record PlayerState::owned_units() const {
    // One pass over the runes and one over the items: each hero then gets only its own pieces
    // and the runes they hold, never a search through the whole bag.
    std::unordered_map<std::string_view, const Record*> rune_index;
    if (runes.is_array()) {
        rune_index.reserve(runes.size());
        for (const Record& rune : runes) {
            const std::string_view uid = _text_of(rune, "uid");
            // emplace ignores a uid already present, so the first rune wins here as it does in
            // runes_by_uid.
            if (!uid.empty()) rune_index.emplace(uid, &rune);
        }
    }
    std::unordered_map<std::string_view, std::vector<const Record*>> worn_by;
    if (items.is_array()) {
        for (const Record& item : items) {
            const std::string_view hero = _text_of(item, "hero");
            if (!hero.empty()) worn_by[hero].push_back(&item);
        }
    }
    struct Built {
        int64_t power;
        Record unit;
    };
    std::vector<Built> built;
    for (const Record& hero : heroes) {
        const std::string id = get_string(hero, "id");
        if (!owns(id)) continue;
        Record worn = Record::array();
        Record runes_map = Record::object();
        if (const auto it = worn_by.find(id); it != worn_by.end()) {
            for (const Record* item : it->second) {
                worn.push_back(*item);
                for (const Record& socket : get_array(*item, "runes")) {
                    if (!socket.is_string()) continue;
                    const std::string& uid = socket.get_ref<const std::string&>();
                    const auto r = rune_index.find(uid);
                    // A socket may be empty or name a rune the player does not hold. Such a socket
                    // adds nothing to the map.
                    if (r != rune_index.end() && !runes_map.contains(uid)) {
                        runes_map[uid] = *r->second;
                    }
                }
            }
        }
        Record unit = _unit_with(id, worn, runes_map);
        // The power is worked out once per unit and kept beside it, so the sort does not recompute
        // it at each comparison.
        const int64_t power = _power(unit);
        built.push_back({power, std::move(unit)});
    }
    // Equal powers keep the catalogue order, so every holder of the state builds the same team.
    std::stable_sort(built.begin(), built.end(),
                     [](const Built& a, const Built& b) { return a.power > b.power; });
    Record out = Record::array();
    for (Built& b : built) out.push_back(std::move(b.unit));
    return out;
}

// Units come out in the order of the ids, but an id that is skipped leaves no gap: if the second
// of three is not owned, the third becomes the second unit. Positions in the result therefore need
// not match positions in ids.
Record PlayerState::units_of(const Record& ids) const {
    Record units = Record::array();
    if (!ids.is_array()) return units;
    const Record map = runes_by_uid();
    for (const Record& id : ids) {
        if (!id.is_string()) continue;
        const std::string& key = id.get_ref<const std::string&>();
        if (!owns(key) || catalogue->hero(key).empty()) continue;
        units.push_back(hero_unit(key, &map));
    }
    // Synergies are applied last because they are given the whole group. A unit from hero_unit
    // alone does not have them.
    SynergyConfig::apply(units);
    return units;
}

Record PlayerState::team_units() const {
    return units_of(team);
}

// Goes through team_units, so the power is measured on units that synergies have already been
// applied to.
int64_t PlayerState::team_power() const {
    return StageData::team_power(team_units());
}

// Both sides are built for the hero alone, without team synergies, and the player's items are left
// as they are. The result is empty when the item is not found, or the hero is not owned or not in
// the catalogue.
Record PlayerState::compare_item(const std::string& uid, const std::string& hero) const {
    const Record& candidate = find_item(uid);
    if (candidate.empty() || !owns(hero) || catalogue->hero(hero).empty()) return Record::object();
    const Record map = runes_by_uid();
    const Record before = hero_unit(hero, &map);
    // What the hero wears, the candidate's slot swapped for the candidate.
    const std::string slot = get_string(candidate, "slot");
    Record worn = Record::array();
    for (const Record& item : gear_of(hero)) {
        // Dropping whatever fills the slot also drops the candidate itself when this hero already
        // wears it, so it is never counted twice.
        if (get_string(item, "slot") != slot) worn.push_back(item);
    }
    worn.push_back(candidate);
    const Record after = _unit_with(hero, worn, map);
    return Record{{"before", _four_stats(before)}, {"after", _four_stats(after)}};
}

bool PlayerState::is_stage_unlocked(int64_t i) const {
    // An index outside the campaign is no stage at all, whatever has been cleared.
    return i >= 0 && i < stage_data.stage_count() && i <= stages_cleared;
}

// Repeat runs pay half the gold, the plain potions and no gems. For a stage worth 101 gold and 4
// potions, a first clear gives 101 and 8, and a repeat gives 50 and 4, before any event.
Record PlayerState::stage_reward(int64_t i, bool first, const std::string& day) const {
    const Record& stage = i >= 0 && i < stage_data.stage_count()
                              ? stage_data.stage(static_cast<int>(i))
                              : empty_object();
    const int64_t stage_gold = get_int(stage, "gold");
    const int64_t stage_potions = get_int(stage, "potions");
    const int64_t gems = first ? get_int(stage, "gems") : 0;
    int64_t gold = first ? stage_gold : stage_gold / 2;
    int64_t potions = first ? stage_potions * 2 : stage_potions;
    // The event multiplier is applied after the halving, and the order shows in the result: a
    // repeat of 101 gold under a multiplier of 2 gives 50 and then 100, not 101.
    gold = trunc_to_int(static_cast<double>(gold) * EventConfig::mult(day, "or"));
    potions = trunc_to_int(static_cast<double>(potions) * EventConfig::mult(day, "potions"));
    Record reward{{"first", first}, {"gems", gems}, {"gold", gold}, {"potions", potions}};
    const std::string names = EventConfig::names(day, {"or", "potions"});
    // The "event" key exists only when an event has a name to show, so readers must allow for its
    // absence.
    if (!names.empty()) reward["event"] = names;
    return reward;
}

std::string PlayerState::story_trigger(const std::string& kind, int64_t stage_index) const {
    // Triggers are grouped by kind and then keyed by the stage index written as text, so index 3
    // is looked up as "3".
    const Record& triggers = get_object(get_object(catalogue->story, "chapter_triggers"), kind);
    return get_string(triggers, std::to_string(stage_index));
}

bool PlayerState::has_scene(const std::string& id) const {
    return !id.empty() && get_object(catalogue->story, "scenes").contains(id);
}

bool PlayerState::story_was_seen(const std::string& id) const {
    if (!story_seen.is_array()) return false;
    for (const Record& seen : story_seen) {
        // Entries that are not text are passed over rather than compared.
        if (seen.is_string() && seen.get_ref<const std::string&>() == id) return true;
    }
    return false;
}

}  // namespace ardanel
