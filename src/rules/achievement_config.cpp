/*
 * Measures how far a player has come towards each achievement and builds the rows to show. The
 * goals come from a cached data file, the player's side either as a whole state record or as
 * counters made beforehand. The state form of status fills the counters first, so the heroes are
 * counted once for all rows, then hands over to the counter form.
 */
#include "achievement_config.h"

#include <algorithm>

#include "core/packaged_files.h"
#include "data_cache.h"

namespace ardanel {

namespace {

// Heroes of the catalogue the player holds at least one copy of; ids the catalogue no longer
// knows do not count. The catalogue is read afresh, as a pack may have changed it.
int64_t _heroes_owned(const Record& collection) {
    int64_t count = 0;
    const Record catalogue = PackagedFiles::data("heroes");
    for (const auto& hero : get_array(catalogue, "heroes")) {
        // Copies do not add up: hero a held 3 times, b held 0 times and an id outside the
        // catalogue count as 1.
        const std::string id = get_string(hero, "id");
        if (!id.empty() && get_int(collection, id, 0) > 0) ++count;
    }
    return count;
}

}  // namespace

const Record& AchievementConfig::cfg() {
    static DataCache file("achievements");
    return file.get();
}

Record AchievementConfig::migrate(const Record& data) {
    // Input that is not an object starts as an empty record; in an object, other keys pass through
    // and only fields of the wrong type are reset.
    Record out = data.is_object() ? data : Record::object();
    if (!get_value(out, "claimed").is_array()) out["claimed"] = Record::array();
    for (const char* counter : {"pvp_wins", "raid_attacks"}) {
        if (!get_value(out, counter).is_number()) out[counter] = 0;
    }
    return out;
}

int64_t AchievementConfig::progress(const Record& state, std::string_view metric) {
    if (metric == "stages") return get_int(state, "stages_cleared", 0);
    if (metric == "pulls") return get_int(get_object(state, "gacha"), "total_pulls", 0);
    if (metric == "tower") return get_int(get_object(state, "tower"), "best", 0);
    if (metric == "heroes") return _heroes_owned(get_object(state, "collection"));
    // Any other metric is looked up by its own name, so a counter such as pvp_wins needs no
    // branch, and an absent one gives 0.
    return get_int(get_object(state, "achievements"), metric, 0);
}

Record AchievementConfig::status(const Record& state) {
    AchievementCounters counters;
    counters.stages_cleared = get_int(state, "stages_cleared", 0);
    counters.total_pulls = get_int(get_object(state, "gacha"), "total_pulls", 0);
    counters.tower_best = get_int(get_object(state, "tower"), "best", 0);
    counters.heroes_owned = _heroes_owned(get_object(state, "collection"));
    // Only the address is kept, so state must outlive the counters.
    counters.achievements = &get_object(state, "achievements");
    return status(counters);
}

int64_t AchievementConfig::progress(const AchievementCounters& counters, std::string_view metric) {
    if (metric == "stages") return counters.stages_cleared;
    if (metric == "pulls") return counters.total_pulls;
    if (metric == "tower") return counters.tower_best;
    if (metric == "heroes") return counters.heroes_owned;
    return counters.achievements ? get_int(*counters.achievements, metric, 0) : 0;
}

Record AchievementConfig::status(const AchievementCounters& counters) {
    const Record& claimed =
        counters.achievements ? get_array(*counters.achievements, "claimed") : empty_array();
    Record rows = Record::array();
    for (const auto& a : get_array(cfg(), "achievements")) {
        if (!a.is_object()) continue;
        Record row = a;
        const std::string id = get_string(a, "id");
        // Progress 130 against a target of 100 shows 100; a missing target caps the row at 0.
        row["progress"] =
            std::min(progress(counters, get_string(a, "metric")), get_int(a, "target", 0));
        // The type test must come first, as get_ref fails on a value that is not a string.
        row["claimed"] = std::any_of(claimed.begin(), claimed.end(), [&](const Record& v) {
            return v.is_string() && v.get_ref<const std::string&>() == id;
        });
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace ardanel
