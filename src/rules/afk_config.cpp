/*
 * Works out what the heroes gather while the player is away, from the last cleared stage and the
 * afk data. rate gives whole amounts per hour, and loot scales them by a span of seconds and the
 * day's event multipliers. elapsed and quick_seconds give such spans. The player's record is
 * passed in and never written here.
 */
#include "afk_config.h"

#include <algorithm>
#include <cmath>

#include "core/dates.h"
#include "core/text.h"
#include "data_cache.h"
#include "event_config.h"

namespace ardanel {

namespace {

const Record& _stages_file() {
    static DataCache file("stages");
    return file.get();
}

// The stage the heroes guard: the last one cleared, or the last of the list past its end.
const Record& _guarded_stage(int64_t stages_cleared) {
    const Record& stages = get_array(_stages_file(), "stages");
    // An empty list must leave here: the upper bound below would be -1, under the lower one, which
    // std::clamp does not allow.
    if (stages.empty()) return empty_object();
    // With nothing cleared (a chest that opens at 0) the first stage sets the rate.
    const auto index = static_cast<size_t>(
        std::clamp<int64_t>(stages_cleared - 1, 0, static_cast<int64_t>(stages.size()) - 1));
    // With 40 stages, 7 cleared picks index 6 and 45 cleared picks index 39.
    const Record& s = stages[index];
    return s.is_object() ? s : empty_object();
}

}  // namespace

const Record& AfkConfig::cfg() {
    static DataCache file("afk");
    return file.get();
}

Record AfkConfig::new_state(int64_t at) {
    return Record{{"since", at}, {"quick_day", ""}, {"quick_used", 0}};
}

bool AfkConfig::unlocked(int64_t stages_cleared) {
    return stages_cleared >= get_int(cfg(), "unlock_stage", 0);
}

Record AfkConfig::rate(int64_t stages_cleared) {
    Record r{{"gold", 0}, {"potions", 0}};
    if (!unlocked(stages_cleared)) return r;
    const Record& stage = _guarded_stage(stages_cleared);
    const double replays = get_double(cfg(), "replays_per_hour", 0.0);
    // Gold is halved and rounded down before the replays apply: 25 gold at 2 replays gives 24, not
    // 25. Potions are not halved.
    r["gold"] =
        trunc_to_int(static_cast<double>(floor_div(get_int(stage, "gold", 0), 2)) * replays);
    r["potions"] = trunc_to_int(static_cast<double>(get_int(stage, "potions", 0)) * replays);
    return r;
}

Record AfkConfig::loot(int64_t stages_cleared, int64_t seconds, std::string_view day) {
    seconds = std::max<int64_t>(0, seconds);
    const Record per_hour = rate(stages_cleared);
    // Multiplying before dividing keeps part hours: 100 gold an hour over 5400 seconds gives 150.
    const int64_t gold = floor_div(sat_mul(get_int(per_hour, "gold", 0), seconds), HOUR);
    const int64_t potions = floor_div(sat_mul(get_int(per_hour, "potions", 0), seconds), HOUR);
    int64_t shards = 0;
    const int64_t every = get_int(cfg(), "shard_every_hours", 0);
    if (every > 0 && stages_cleared >= get_int(cfg(), "shards_from_stage", 0)) {
        // Only whole spans count, and no event multiplier applies: at one shard every 8 hours, 20
        // hours give 2.
        shards = seconds / sat_mul(every, HOUR);
    }
    return Record{
        {"gold", trunc_to_int(static_cast<double>(gold) * EventConfig::mult(day, "or"))},
        {"potions", trunc_to_int(static_cast<double>(potions) * EventConfig::mult(day, "potions"))},
        {"shards", shards}};
}

int64_t AfkConfig::cap_seconds() {
    // A negative cap_hours becomes 0, which keeps the clamp bounds in elapsed in order.
    return sat_mul(std::max<int64_t>(0, get_int(cfg(), "cap_hours", 0)), HOUR);
}

int64_t AfkConfig::elapsed(const Record& state, int64_t at) {
    const Record& since = get_value(state, "since");
    const int64_t start = since.is_number() ? floor_to_int(to_double(since)) : 0;
    // A start later than at gives 0, and a long absence stops at the cap.
    return std::clamp<int64_t>(sat_sub(at, start), 0, cap_seconds());
}

int64_t AfkConfig::quick_left(const Record& state, std::string_view day) {
    // The used count holds only for its stored day; on another day it reads as 0, so no reset is
    // needed.
    const int64_t used =
        get_string(state, "quick_day") == day ? get_count(state, "quick_used", 0) : 0;
    return std::max<int64_t>(0, sat_sub(get_int(cfg(), "quick_per_day", 0), used));
}

int64_t AfkConfig::quick_seconds() {
    return sat_mul(get_int(cfg(), "quick_hours", 0), HOUR);
}

bool AfkConfig::is_empty(const Record& reward) {
    return get_int(reward, "gold", 0) == 0 && get_int(reward, "potions", 0) == 0 &&
           get_int(reward, "shards", 0) == 0;
}

std::string AfkConfig::duration(int64_t seconds) {
    const int64_t minutes = std::max<int64_t>(0, seconds) / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    const int64_t rest = minutes % 60;
    std::string out = std::to_string(minutes / 60) + " h";
    if (rest == 0) return out;
    // Minutes are padded to two digits: 3900 seconds read 1 h 05.
    return out + (rest < 10 ? " 0" : " ") + std::to_string(rest);
}

}  // namespace ardanel
