/*
 * Cleans saved team presets, their names and their gear, puts saved gear back on heroes, and
 * decides which challenges a won stage fight meets and pays. The cleaners build a fresh list with
 * one entry per configured slot, so index k means the same slot in presets, gear and names. Gear
 * flows from gear_snapshot through clean_preset_gear to restore_gear, whose counts become the
 * notice of gear_text. Awarding first asks completed what the battle met, then leaves out what the
 * stage has already paid. Progress lives in the records the caller passes in.
 */
#include "strategy_config.h"

#include <algorithm>
#include <map>

#include "core/packaged_files.h"
#include "core/text.h"

namespace ardanel {

namespace {

// Ids and uids compared as texts: a text as it is, a whole number written out, else "".
std::string _as_text(const Record& v) {
    if (v.is_string()) return v.get<std::string>();
    // The integer 7 and the text "7" give the same key, so an id stored in either form still
    // matches. Null, fractions and objects fall through to the empty text.
    if (v.is_number_integer()) return std::to_string(to_int(v, 0));
    return {};
}

int64_t _slots() {
    // A missing or negative count gives 0 slots, and the cleaners then return empty lists.
    return std::max<int64_t>(0, get_int(StrategyConfig::config(), "team_presets", 0));
}

std::string _plural(int64_t n) {
    // Zero stays singular, as in French.
    return n > 1 ? "s" : "";
}

}  // namespace

Record GearRestore::to_record() const {
    Record r = Record::object();
    r["moved"] = moved;
    r["missing"] = missing;
    return r;
}

Record ChallengeAward::to_record() const {
    Record r = Record::object();
    r["ids"] = ids;
    r["gems"] = gems;
    return r;
}

Record StrategyConfig::config() {
    return PackagedFiles::data("strategy");
}

Record StrategyConfig::clean_presets(const Record& raw, const Record& collection) {
    Record out = Record::array();
    const int64_t slots = _slots();
    for (int64_t k = 0; k < slots; ++k) {
        // A slot that is absent or malformed in raw still yields an empty team, which keeps later
        // slots at their own positions.
        Record kept = Record::array();
        const auto at = static_cast<size_t>(k);
        if (raw.is_array() && at < raw.size() && raw[at].is_array()) {
            for (const Record& id_value : raw[at]) {
                // Entries are dropped one by one and the order of the rest is kept. With a and b
                // owned, ["a", "a", 7, "x", "b"] becomes ["a", "b"]: the repeat, the number and
                // the unowned x go.
                if (kept.size() >= 4 || !id_value.is_string()) continue;
                const std::string id = id_value.get<std::string>();
                if (!has_key(collection, id)) continue;
                if (std::find(kept.begin(), kept.end(), id_value) != kept.end()) continue;
                kept.push_back(id);
            }
        }
        out.push_back(std::move(kept));
    }
    return out;
}

Record StrategyConfig::gear_snapshot(const Record& items, const Record& team) {
    Record out = Record::object();
    for (const Record& hero_value : team.is_array() ? team : empty_array()) {
        const std::string hero = _as_text(hero_value);
        // A hero who wears nothing still gets an empty object in the snapshot.
        Record worn = Record::object();
        for (const Record& item : items.is_array() ? items : empty_array()) {
            if (_as_text(get_value(item, "hero")) == hero) {
                // If two items claim the same hero and slot, the later one in the list overwrites
                // the earlier.
                worn[_as_text(get_value(item, "slot"))] = _as_text(get_value(item, "uid"));
            }
        }
        out[hero] = std::move(worn);
    }
    return out;
}

Record StrategyConfig::clean_preset_gear(const Record& raw, const Record& presets) {
    Record out = Record::array();
    const int64_t slots = _slots();
    for (int64_t k = 0; k < slots; ++k) {
        const auto at = static_cast<size_t>(k);
        const Record& entry =
            raw.is_array() && at < raw.size() && raw[at].is_object() ? raw[at] : empty_object();
        const Record& preset =
            presets.is_array() && at < presets.size() ? presets[at] : empty_array();
        Record gear = Record::object();
        // Walks the heroes of the preset rather than the keys of the saved gear, so gear saved for
        // a hero who has left the team is dropped. A hero without saved gear gets no key at all.
        for (const Record& hero_value : preset.is_array() ? preset : empty_array()) {
            const std::string hero = _as_text(hero_value);
            const Record& saved = get_value(entry, hero);
            if (!saved.is_object()) continue;
            Record pairs = Record::object();
            for (const auto& [slot, uid] : saved.items()) {
                if (uid.is_string()) pairs[slot] = uid;
            }
            gear[hero] = std::move(pairs);
        }
        out.push_back(std::move(gear));
    }
    return out;
}

GearRestore StrategyConfig::restore_gear(Record& items, Record& saved) {
    GearRestore r;
    if (!items.is_array() || !saved.is_object()) return r;
    // Maps each uid to its position, the first one winning on a duplicate. The positions stay
    // valid during the restore because items are only edited, never added or removed.
    std::map<std::string, size_t> by_uid;
    for (size_t i = 0; i < items.size(); ++i) {
        by_uid.emplace(_as_text(get_value(items[i], "uid")), i);
    }
    for (auto& [hero, slots] : saved.items()) {
        if (!slots.is_object()) continue;
        Record kept = Record::object();
        for (const auto& [slot, uid_value] : slots.items()) {
            const auto found = by_uid.find(_as_text(uid_value));
            // A saved item counts as missing when its uid is gone, its entry is not an object, or
            // its slot is no longer the one it was saved under.
            if (found == by_uid.end() || !items[found->second].is_object() ||
                _as_text(get_value(items[found->second], "slot")) != slot) {
                ++r.missing;
                continue;
            }
            // Kept before the check for an item already worn, so such an item stays in the preset
            // without counting as moved.
            kept[slot] = uid_value;
            Record& item = items[found->second];
            if (_as_text(get_value(item, "hero")) == hero) continue;
            // Frees the hero's slot before the item goes on, so that two items never share it. Run
            // after the assignment below, this loop would take the new item off again. Slots the
            // preset does not mention keep what they hold.
            for (Record& other : items) {
                if (other.is_object() && _as_text(get_value(other, "hero")) == hero &&
                    _as_text(get_value(other, "slot")) == slot) {
                    other["hero"] = "";
                }
            }
            item["hero"] = hero;
            ++r.moved;
        }
        // Missing uids leave the saved gear here, so the next load does not report them again.
        slots = std::move(kept);
    }
    return r;
}

std::string StrategyConfig::gear_text(const Record& gear) {
    std::string text = "Équipe chargée";
    const int64_t moved = get_int(gear, "moved");
    const int64_t missing = get_int(gear, "missing");
    // Each part appears only when its count is positive: 2 moved and 0 missing give "Équipe
    // chargée · 2 pièces rééquipées."
    if (moved > 0) {
        const std::string s = _plural(moved);
        text += " · " + std::to_string(moved) + " pièce" + s + " rééquipée" + s;
    }
    if (missing > 0) {
        const std::string s = _plural(missing);
        text += " · " + std::to_string(missing) + " pièce" + s + " introuvable" + s + " (recyclée" +
                s + " ?)";
    }
    return text + ".";
}

std::string StrategyConfig::clean_name(const Record& value, int slot) {
    std::string text = to_text(value);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    std::string joined;
    size_t start = 0;
    // Collects the words between spaces and joins them with single ones, so "  Les   Loups "
    // becomes "Les Loups". When no space is left, end is the text size, and start then passes it
    // and ends the loop.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            if (!joined.empty()) joined += ' ';
            joined.append(text, start, end - start);
        }
        start = end + 1;
    }
    // Cut after the spaces are collapsed, so padding does not use up the 24.
    joined = utf8_left(joined, 24);
    // A name made only of blanks falls back to the slot's own, counted from 1: slot 0 gives
    // "Équipe 1".
    return joined.empty() ? "Équipe " + std::to_string(slot + 1) : joined;
}

Record StrategyConfig::clean_names(const Record& raw) {
    Record out = Record::array();
    const int64_t slots = _slots();
    for (int64_t k = 0; k < slots; ++k) {
        const auto at = static_cast<size_t>(k);
        const Record& value = raw.is_array() && at < raw.size() ? raw[at] : Record();
        // Anything but a text is passed on as empty, so that clean_name supplies the default of
        // the slot.
        out.push_back(clean_name(value.is_string() ? value : Record(""), static_cast<int>(k)));
    }
    return out;
}

std::string StrategyConfig::element(int stage) {
    const Record file = config();
    const Record& list = get_array(file, "elements");
    if (list.empty()) return {};
    const auto n = static_cast<int64_t>(list.size());
    // The second modulo keeps the index in range for a negative stage. With 4 elements, stage 5
    // picks index 1, and stage -1 gives -1, then 3.
    return to_text(list[static_cast<size_t>(((stage % n) + n) % n)]);
}

std::vector<std::string> StrategyConfig::completed(int stage, const BattleResult& result) {
    std::vector<std::string> met;
    // A defeat or a draw meets no challenge, whatever the rounds or survivors.
    if (result.winner != BattleWinner::Player) return met;
    const Record file = config();
    const Record& challenges = get_array(file, "challenges");
    // Limits are read by position, the rounds at index 1 and the element count at index 2, while
    // ids are matched by text further down. Reordering the challenges in the data file therefore
    // changes which limits apply.
    const auto entry = [&challenges](size_t i) -> const Record& {
        return i < challenges.size() ? challenges[i] : empty_object();
    };
    const int64_t count = std::max<int64_t>(0, result.player_count());
    const auto last = result.last_snapshot();
    // Every player unit needs a row; a count beyond the rows fails at once rather than counting.
    bool survival = count <= static_cast<int64_t>(last.size());
    // Stops at the first fallen unit: with 4 units at 120, 30, 0 and 55 hp, the third ends the
    // loop and survival is false.
    for (int64_t i = 0; survival && i < count; ++i) {
        survival = last[static_cast<size_t>(i)].hp > 0;
    }
    const bool speed = result.rounds <= get_int(entry(1), "rounds");
    const std::string wanted = element(stage);
    int64_t of_element = 0;
    const Record& units = result.units.is_array() ? result.units : empty_array();
    // The player's units are taken to be the first count entries, so enemies of the wanted element
    // behind them do not help.
    for (size_t i = 0; i < units.size() && static_cast<int64_t>(i) < count; ++i) {
        of_element += get_string(units[i], "element") == wanted ? 1 : 0;
    }
    const bool element_met = of_element >= get_int(entry(2), "count");
    for (const Record& c : challenges) {
        const std::string id = get_string(c, "id");
        if ((id == "survival" && survival) || (id == "speed" && speed) ||
            (id == "element" && element_met)) {
            met.push_back(id);
        }
    }
    return met;
}

std::vector<std::string> StrategyConfig::completed(int stage, const Record& result) {
    return completed(stage, BattleResult::from_record(result));
}

ChallengeAward StrategyConfig::award(Record& done, int stage, const BattleResult& result) {
    ChallengeAward award;
    if (!done.is_object()) done = Record::object();
    const std::string key = std::to_string(stage);
    // A working copy, written back to done after the loop.
    Record paid = get_array(done, key);
    const std::vector<std::string> met = completed(stage, result);
    const Record file = config();
    for (const Record& c : get_array(file, "challenges")) {
        const std::string id = get_string(c, "id");
        if (std::find(met.begin(), met.end(), id) == met.end()) continue;
        // Each id pays once per stage. With survival already paid and both survival and speed met,
        // only speed is awarded. Recording the id at once also stops a repeated challenge entry
        // from paying twice.
        if (std::find(paid.begin(), paid.end(), Record(id)) != paid.end()) continue;
        paid.push_back(id);
        award.ids.push_back(id);
        award.gems += get_int(c, "gems");
    }
    // Stored even when nothing new was met, so a lost first fight leaves an empty list under the
    // stage.
    done[key] = std::move(paid);
    return award;
}

ChallengeAward StrategyConfig::award(Record& done, int stage, const Record& result) {
    return award(done, stage, BattleResult::from_record(result));
}

}  // namespace ardanel
