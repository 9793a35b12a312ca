#pragma once
// SaveData: the offline save's record (its keys in file order), the repairs that turn whatever a
// stored save holds into the best valid state, and the save file itself (atomic writes, an
// unreadable file set aside).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/record.h"

namespace ardanel {

// What a stored save is checked against.
struct SaveContext {
    const Record& heroes_by_id;  // hero id -> catalogue entry
    int64_t now = 0;             // Unix seconds: a new idle chest starts then, trials renew then
};

// What reading the save file found.
struct SaveFileRead {
    enum class Kind { none, save, unreadable };
    Kind kind = Kind::none;
    Record stored = Record::object();  // the file's object, for Kind::save
    // Kind::unreadable: where the file now lies, or empty when it could not be moved.
    std::string set_aside;
};

class SaveData {
  public:
    static constexpr std::array<std::string_view, 39> KEYS{"gems",
                                                           "tickets",
                                                           "gold",
                                                           "shards",
                                                           "potions",
                                                           "collection",
                                                           "levels",
                                                           "stones",
                                                           "awakening",
                                                           "dupes",
                                                           "team",
                                                           "stages_cleared",
                                                           "team_presets",
                                                           "team_preset_gear",
                                                           "team_preset_names",
                                                           "stage_challenges",
                                                           "battle_repeat",
                                                           "battle_repeat_last",
                                                           "trials",
                                                           "gacha",
                                                           "quests",
                                                           "day_offset",
                                                           "camp",
                                                           "camp_changes",
                                                           "items",
                                                           "runes",
                                                           "next_uid",
                                                           "gear_starter",
                                                           "tower",
                                                           "avatar",
                                                           "avatar_custom",
                                                           "cosmetics",
                                                           "titles",
                                                           "title",
                                                           "shard_shop",
                                                           "story",
                                                           "achievements",
                                                           "event_progress",
                                                           "afk"};

    // An unreadable save is renamed to its path followed by this and a time stamp.
    static constexpr const char* SET_ASIDE_MARK = ".illisible-";

    // Every key of KEYS, in that order, read from a stored save the way the load reads it: the
    // steps run in their order (levels need the awakening, the team and presets the collection).
    static Record repair(const Record& stored, const SaveContext& ctx);

    // The hero's spare copies and awakening kept within the growth rules (their sum at most the
    // highest awakening): spare copies give way first.
    static void keep_growth_bounds(Record& awakening, Record& dupes);

    // Reads the file at path. One that exists but does not hold a JSON object is renamed aside
    // (byte for byte) before anything can write over it; stamp names the set-aside copy.
    static SaveFileRead read_file(const std::string& path, const std::string& stamp);
    // Replaces the file whole with the record's compact text; a failed write leaves the old
    // file as it was.
    static bool write_file(const std::string& path, const Record& save);
};

}  // namespace ardanel
