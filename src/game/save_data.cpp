/*
 * Turns whatever a stored save holds into a record with a usable value under each key, and moves
 * saves to and from disk. read_file only parses the file and sets aside one it cannot use; the
 * repair is a separate step that builds a new record, so top-level keys it does not read are
 * dropped. Within the repair the owned collection is the filter for most hero data: levels, spare
 * copies, team, presets and worn gear are all checked against it. Steps that depend on it must
 * therefore stay behind the one that reads the heroes.
 */
#include "game/save_data.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/settings_file.h"
#include "game/player_state.h"
#include "game/rule_books.h"
#include "rules/afk_config.h"
#include "rules/awakening_config.h"
#include "rules/combat_config.h"
#include "rules/gear_config.h"
#include "rules/trial_config.h"

namespace ardanel {

namespace {

// A list of texts: anything else in it is dropped.
Record _texts(const Record& s, std::string_view key) {
    Record out = Record::array();
    for (const Record& v : get_array(s, key)) {
        if (v.is_string()) out.push_back(v);
    }
    return out;
}

// Entries of a stored hero map kept for owned heroes only, each value through `value`.
template <typename F>
Record _owned_only(const Record& stored, const Record& collection, F value) {
    // Works as a filter: heroes outside the collection are dropped, and owned heroes without a
    // stored entry do not gain one. Readers of the result must supply their own default.
    Record out = Record::object();
    if (!stored.is_object()) return out;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (collection.contains(it.key())) out[it.key()] = value(it.key(), it.value());
    }
    return out;
}

int64_t _clamp(int64_t v, int64_t lo, int64_t hi) {
    // std::clamp is undefined when the upper bound is below the lower one, so the upper bound is
    // raised first: 5 held between 1 and 0 gives 1.
    return std::clamp(v, lo, std::max(lo, hi));
}

// Starts from a copy, so fields not repaired here, such as uid, slot and hero, stay as they were
// stored.
Record _item(const Record& stored) {
    Record item = stored;
    item["locked"] = get_bool(stored, "locked", false);
    item["rarity"] = get_count(stored, "rarity", 3);
    item["level"] = get_count(stored, "level", 0);
    // One entry per socket, a rune uid or "" for an empty one.
    Record sockets = Record::array();
    // An entry that is not text becomes an empty socket instead of being removed, so the runes
    // after it keep their places: "r1", 7, "r2" is read as "r1", "", "r2".
    for (const Record& v : get_array(stored, "runes")) sockets.push_back(v.is_string() ? v : "");
    // The socket count follows the repaired rarity, not the stored one, so the rarity must be set
    // before this point. The list is only ever lengthened here.
    const int64_t wanted = GearConfig::sockets(item["rarity"].get<int64_t>());
    while (static_cast<int64_t>(sockets.size()) < wanted) sockets.push_back("");
    item["runes"] = std::move(sockets);
    return item;
}

Record _rune(const Record& stored) {
    Record rune = stored;
    rune["locked"] = get_bool(stored, "locked", false);
    rune["rarity"] = get_count(stored, "rarity", 3);
    return rune;
}

// The number behind an offline uid ("i12", "r7"), or 0 for any other uid.
int64_t _uid_number(const Record& v, char prefix) {
    if (!v.is_string()) return 0;
    const std::string& uid = v.get_ref<const std::string&>();
    // Eighteen characters leave at most 17 digits after the prefix. Such a number fits in 64 bits,
    // so the sum below cannot overflow, nor can the 1 that _read_gear adds.
    if (uid.size() < 2 || uid.size() > 18 || uid[0] != prefix) return 0;
    int64_t n = 0;
    for (size_t i = 1; i < uid.size(); ++i) {
        if (uid[i] < '0' || uid[i] > '9') return 0;
        n = n * 10 + (uid[i] - '0');
    }
    return n;
}

void _read_gear(const Record& s, Record& out) {
    Record items = Record::array(), runes = Record::array();
    // Items and runes draw their uids from one counter, so the highest number is taken over both
    // lists. With "i12" and "r7" held and a stored next_uid of 5, the counter resumes at 13.
    int64_t highest = 0;
    for (const Record& v : get_array(s, "items")) {
        if (!v.is_object()) continue;
        items.push_back(_item(v));
        highest = std::max(highest, _uid_number(get_value(v, "uid"), 'i'));
    }
    for (const Record& v : get_array(s, "runes")) {
        if (!v.is_object()) continue;
        runes.push_back(_rune(v));
        highest = std::max(highest, _uid_number(get_value(v, "uid"), 'r'));
    }
    out["items"] = std::move(items);
    out["runes"] = std::move(runes);
    // The counter never hands out a uid already held, even from an edited save.
    out["next_uid"] = std::max(get_int(s, "next_uid", 1), highest + 1);
    out["gear_starter"] = get_bool(s, "gear_starter", false);
}

// The steps build on each other: the collection first, then awakening and spare copies, then
// levels, then the team and presets. Results stay in locals until the end because later steps
// still read them.
void _read_heroes(const Record& s, const SaveContext& ctx, Record& out) {
    Record collection = Record::object();
    const Record& stored = get_object(s, "collection");
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // A hero the catalogue does not know is dropped here, and with it everything the later
        // steps hold under its id.
        if (ctx.heroes_by_id.contains(it.key())) collection[it.key()] = clamp_count(to_int(it.value(), 1));
    }
    const int64_t top = AwakeningConfig::max_awakening();
    Record awakening = Record::object(), dupes = Record::object();
    // The presence of the key decides, not its content. A repaired save has an "awakening" entry
    // even when it is empty, so the conversion in the other branch cannot run again on it.
    if (has_key(s, "awakening")) {
        const auto bounded = [top](const std::string&, const Record& v) {
            return _clamp(to_int(v, 0), 0, top);
        };
        awakening = _owned_only(get_value(s, "awakening"), collection, bounded);
        dupes = _owned_only(get_value(s, "dupes"), collection, bounded);
    } else {
        // A save from before awakening: extra copies become spare copies, once.
        for (auto it = collection.begin(); it != collection.end(); ++it) {
            const int64_t copies = it.value().get<int64_t>();
            // The first copy is the hero itself. With a top of 5, 4 copies give 3 spares and 10
            // copies give 5. The collection keeps its count.
            if (copies > 1) dupes[it.key()] = std::min(copies - 1, top);
        }
    }
    // So far each value was bounded by itself; this bounds the two together.
    SaveData::keep_growth_bounds(awakening, dupes);
    Record levels = _owned_only(
        get_value(s, "levels"), collection, [&awakening](const std::string& id, const Record& v) {
            // The level cap depends on the hero's awakening, which must be final by now. A hero
            // without an awakening entry is capped as awakening 0.
            const int64_t a = get_int(awakening, id, 0);
            return _clamp(to_int(v, 1), 1, AwakeningConfig::max_level(static_cast<int>(a)));
        });
    Record team = Record::array();
    for (const Record& id : get_array(s, "team")) {
        // Stops once the team is full. Heroes not owned and repeats are skipped without using a
        // place, so "a", "a", "b" gives a team of "a" and "b".
        if (static_cast<int>(team.size()) >= PlayerState::TEAM_SIZE) break;
        if (!id.is_string() || !collection.contains(id.get_ref<const std::string&>())) continue;
        if (std::find(team.begin(), team.end(), id) == team.end()) team.push_back(id);
    }
    // Preset gear is cleaned against the cleaned presets, so these come first and are moved into
    // the result only afterwards.
    Record presets = StrategyConfig::clean_presets(get_value(s, "team_presets"), collection);
    out["team_preset_gear"] =
        StrategyConfig::clean_preset_gear(get_value(s, "team_preset_gear"), presets);
    out["team_preset_names"] = StrategyConfig::clean_names(get_value(s, "team_preset_names"));
    out["team_presets"] = std::move(presets);
    out["collection"] = std::move(collection);
    out["stones"] = get_count(s, "stones", 0);
    out["awakening"] = std::move(awakening);
    out["dupes"] = std::move(dupes);
    out["levels"] = std::move(levels);
    out["team"] = std::move(team);
    out["stages_cleared"] = get_count(s, "stages_cleared", 0);
}

Record _afk(const Record& stored, int64_t now) {
    // Without a numeric start time nothing can be counted from it, so the chest starts afresh at
    // now and the quick fields are reset with it.
    if (!get_value(stored, "since").is_number()) return AfkConfig::new_state(now);
    return Record{{"since", get_amount(stored, "since", now)},
                  {"quick_day", get_string(stored, "quick_day")},
                  {"quick_used", get_count(stored, "quick_used", 0)}};
}

}  // namespace

void SaveData::keep_growth_bounds(Record& awakening, Record& dupes) {
    const int64_t top = AwakeningConfig::max_awakening();
    for (auto it = dupes.begin(); it != dupes.end(); ++it) {
        // With a top of 5 and an awakening of 4 there is room for 1 spare copy, so 3 are cut to 1.
        // Awakening itself is never lowered.
        const int64_t room = std::max<int64_t>(0, top - get_int(awakening, it.key(), 0));
        if (to_int(it.value(), 0) > room) it.value() = room;
    }
}

Record SaveData::repair(const Record& raw, const SaveContext& ctx) {
    // Anything but an object is treated as an empty save, and the steps below then fill in their
    // fallbacks.
    const Record s = normalized(raw.is_object() ? raw : Record::object());
    Record out = Record::object();
    // The keys are laid down first, in their fixed order, so the steps below are free to fill them
    // in the order they depend on one another.
    for (const std::string_view key : KEYS) out[std::string(key)] = nullptr;

    for (const char* key : {"gems", "tickets", "gold", "shards", "potions"}) {
        out[key] = get_count(s, key, 0);
    }
    const std::string camp = get_string(s, "camp");
    out["camp"] = CombatConfig::is_camp(camp) ? camp : "";
    out["camp_changes"] = get_count(s, "camp_changes", 0);
    _read_gear(s, out);
    out["story"] = _texts(s, "story");
    const Record& tower = get_object(s, "tower");
    out["tower"] = Record{{"best", get_count(tower, "best", 0)},
                          {"keys_day", get_string(tower, "keys_day")},
                          {"keys_used", get_count(tower, "keys_used", 0)},
                          {"bonus", get_count(tower, "bonus", 0)}};
    _read_heroes(s, ctx, out);
    // Gear worn by a hero the save no longer holds goes back to the bag, where it can be seen.
    for (Record& item : out["items"]) {
        // Needs both the repaired items and the final collection, so this loop cannot run before
        // _read_gear and _read_heroes.
        const std::string hero = get_string(item, "hero");
        if (!hero.empty() && !out["collection"].contains(hero)) item["hero"] = "";
    }
    out["trials"] = TrialConfig::refresh(get_object(s, "trials"), TrialConfig::week_at(ctx.now));
    out["battle_repeat"] = get_object(s, "battle_repeat");
    out["battle_repeat_last"] = get_object(s, "battle_repeat_last");
    out["stage_challenges"] = get_object(s, "stage_challenges");
    out["achievements"] = AchievementConfig::migrate(get_value(s, "achievements"));
    out["event_progress"] = get_object(s, "event_progress");
    out["afk"] = _afk(get_value(s, "afk"), ctx.now);
    out["gacha"] = get_object(s, "gacha");
    out["quests"] = get_object(s, "quests");
    // The rules count the shifted day in an int.
    out["day_offset"] = std::clamp<int64_t>(get_int(s, "day_offset", 0), INT32_MIN, INT32_MAX);
    out["avatar"] = CosmeticConfig::clean(get_object(s, "avatar"));
    out["avatar_custom"] = get_bool(s, "avatar_custom", false);
    out["cosmetics"] = _texts(s, "cosmetics");
    out["titles"] = _texts(s, "titles");
    out["title"] = get_string(s, "title");
    const Record& shop = get_object(s, "shard_shop");
    out["shard_shop"] =
        Record{{"week", get_string(shop, "week")}, {"bought", get_object(shop, "bought")}};
    return out;
}

SaveFileRead SaveData::read_file(const std::string& path, const std::string& stamp) {
    namespace fs = std::filesystem;
    SaveFileRead result;
    std::error_code ec;
    // symlink_status looks at the path itself and does not follow it. A link whose target is gone
    // thus still counts as an existing file and is not mistaken for a player without a save.
    if (!fs::exists(fs::symlink_status(path, ec))) return result;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // A read that broke off midway is not parsed; the file is handled as unreadable instead.
        if (!in.bad()) {
            Record stored = parse_json(text);
            if (stored.is_object()) {
                result.kind = SaveFileRead::Kind::save;
                result.stored = std::move(stored);
                return result;
            }
        }
    }
    // Kept under a name of its own, never overwritten by the new game's first save.
    result.kind = SaveFileRead::Kind::unreadable;
    const std::string base = path + SET_ASIDE_MARK + stamp;
    for (int n = 1; n <= 100; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        // A rename can silently replace an existing file, so a free name is looked for first: the
        // base name, then "-2" up to "-100". The rename is tried once, and if it fails or no name
        // is free, set_aside stays empty.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (std::rename(path.c_str(), target.c_str()) == 0) result.set_aside = target;
        break;
    }
    return result;
}

bool SaveData::write_file(const std::string& path, const Record& save) {
    return write_file_atomic(path, dump_json(save));
}

}  // namespace ardanel
