/*
 * Runs the weekly boss trial, with the week key tying the steps together. An instant becomes the
 * key of its Monday, refresh stores that key in the progress and rolls the scores over, and the
 * rotation turns it into a boss. Since status reads the week from the progress it is given,
 * refresh has to come first for the dialog to show the current boss.
 */
#include "trial_config.h"

#include "core/dates.h"
#include "core/packaged_files.h"
#include "rules/combat_config.h"
#include "rules/data_cache.h"
#include "rules/hero_kits.h"
#include "rules/stage_data.h"

namespace ardanel {

Record TrialConfig::config() {
    return PackagedFiles::data("trials");
}

std::string TrialConfig::week_at(int64_t unix_seconds) {
    // Shifted to local time before the division into days, so the week turns at midnight in
    // Zurich. In winter, Sunday 23:30 UTC is already Monday 00:30 there and belongs to the new
    // week.
    const int64_t local = unix_seconds + zurich_offset_seconds(unix_seconds);
    return date_key(monday_of(floor_div(local, 86400)));
}

Record TrialConfig::refresh(const Record& progress, const std::string& week) {
    Record out = Record::object();
    out["week"] = "";
    out["best"] = 0;
    out["completed_weeks"] = 0;
    out["last_best"] = 0;
    if (progress.is_object()) {
        // Stored fields override the defaults above, and keys unknown here are carried along.
        for (const auto& [key, value] : progress.items()) out[key] = value;
    }
    if (get_string(out, "week") != week) {
        // Must precede the reset of best: a best of 2 becomes last_best 2 and best 0. The count of
        // completed weeks is not touched.
        out["last_best"] = get_value(out, "best");
        out["week"] = week;
        out["best"] = 0;
    }
    return out;
}

namespace {

Record _rotation(const Record& cfg, const std::string& week) {
    const Record& list = get_array(cfg, "rotation");
    const auto day = parse_date_key(week);
    const auto start = parse_date_key(TrialConfig::ROTATION_START);
    if (list.empty() || !day || !start) return Record::object();
    // Rounding down and the positive modulo keep weeks before the start in range: one week earlier
    // gives -1, which picks index 2 in a rotation of 3.
    const int64_t weeks = floor_div(*day - *start, 7);
    const Record& entry =
        list[static_cast<size_t>(pos_mod(weeks, static_cast<int64_t>(list.size())))];
    return entry.is_object() ? entry : Record::object();
}

}  // namespace

Record TrialConfig::rotation(const std::string& week) {
    return _rotation(config(), week);
}

Record TrialConfig::enemies(const std::string& week, int tier, const StageData& stage_data) {
    return enemies(week, tier, stage_data.monsters());
}

Record TrialConfig::enemies(const std::string& week, int tier, const Record& monsters) {
    const Record cfg = config();
    const Record entry = _rotation(cfg, week);
    const Record& levels = get_array(cfg, "levels");
    const std::string id = get_string(entry, "monster");
    const Record& m = get_object(monsters, id);
    if (tier < 1 || static_cast<size_t>(tier) > levels.size() || m.empty()) {
        return Record::array();
    }
    // Tiers count from 1 and the list from 0, so tier 1 reads levels[0].
    const int level = static_cast<int>(to_int(levels[static_cast<size_t>(tier - 1)], 0));
    const std::string role = get_string(m, "role");
    UnitStats stats = CombatConfig::stats(role, 5, 0, level);
    // Only the hit points are scaled; without hp_mult they keep their normal value.
    stats.hp = trunc_to_int(static_cast<double>(stats.hp) * get_double(cfg, "hp_mult", 1.0));
    Record out = Record::array();
    out.push_back(
        StageData::enemy_unit(id, m, 5, true, level, stats, get_string(entry, "mechanic")));
    return out;
}

Record TrialConfig::status(const Record& progress, int64_t cleared) {
    const Record cfg = config();
    const std::string week = get_string(progress, "week");
    const Record entry = _rotation(cfg, week);
    const Record kits = HeroKits::config();
    // The name and description come from the boss kit, found by the same mechanic that enemies
    // gives to the unit, not from the monster record.
    const Record& kit = get_object(get_object(kits, "bosses"), get_string(entry, "mechanic"));
    Record out = Record::object();
    out["week"] = week;
    out["best"] = get_int(progress, "best", 0);
    out["completed_weeks"] = get_int(progress, "completed_weeks", 0);
    out["last_best"] = get_int(progress, "last_best", 0);
    out["name"] = get_string(kit, "name");
    out["desc"] = get_string(kit, "desc");
    out["levels"] = get_array(cfg, "levels");
    // Without unlock_stages the threshold is 0, which opens the trials to a player with no stage
    // cleared.
    out["unlocked"] = cleared >= get_int(cfg, "unlock_stages", 0);
    out["title"] = get_string(get_object(get_object(cfg, "titles"), "epreuves"), "name");
    return out;
}

}  // namespace ardanel
