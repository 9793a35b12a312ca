/*
 * Reads news and timed events from their data files, works out the bonuses of a day and keeps a
 * player's event points. Bonuses come from the events running that day: mult multiplies them,
 * extra adds them up. Progress lives in a record owned by the caller; track_win and track_mission
 * ready its entry with _prepare, then pass a _Step through _advance and _add_points and turn it
 * into a report. reward_text and unlocked_of later read such reports from a reward's
 * "event_points" list. Nothing here pays a reward, it is only listed in the report.
 */
#include "event_config.h"

#include <algorithm>

#include "core/dates.h"
#include "core/text.h"
#include "cosmetic_config.h"
#include "data_cache.h"

namespace ardanel {

namespace {

const Record& _news_file() {
    static DataCache file("news");
    return file.get();
}

const Record& _events() {
    return get_array(EventConfig::cfg(), "events");
}

// The end day is exclusive: an event runs on its start day and no longer on its end day. Days are
// compared as texts, so their written form must sort in date order.
bool _running(const Record& e, std::string_view day) {
    return e.is_object() && get_string(e, "start") <= day && day < get_string(e, "end");
}

// Marks the events that collect points. Those without a points object can still give bonuses, but
// the tracking methods pass them by.
bool _has_points(const Record& e) {
    return get_value(e, "points").is_object();
}

// Milestone marks are whole numbers, whether stored as 10 or 10.0.
bool _same_mark(const Record& v, int64_t at) {
    if (v.is_number_integer()) return to_int(v, 0) == at;
    return v.is_number_float() && to_double(v) == static_cast<double>(at);
}

bool _holds_text(const Record& list, std::string_view text) {
    return std::any_of(list.begin(), list.end(), [&](const Record& v) {
        return v.is_string() && v.get_ref<const std::string&>() == text;
    });
}

// What one step did for one event.
struct _Step {
    int64_t gained = 0;
    std::string reason;
    Record missions = Record::array();
    Record unlocked = Record::array();
    Record rewards = Record::array();
};

// The event's entry in the progress map, made ready for the day: the daily part starts over on
// a new day, points and granted milestones stay. Broken parts of a stored entry are rebuilt.
Record& _prepare(Record& progress, const std::string& id, std::string_view day) {
    if (!progress.is_object()) progress = Record::object();
    // Creates the entry when the event has none yet; the next line then gives it zero points and
    // an empty claimed list.
    Record& p = progress[id];
    if (!p.is_object()) p = Record{{"points", 0}, {"claimed", Record::array()}};
    if (!get_value(p, "claimed").is_array()) p["claimed"] = Record::array();
    // An entry created just now has no day either, so it takes this path and gets its daily fields
    // here.
    if (get_string(p, "day") != day) {
        p["day"] = day;
        p["combat_today"] = 0;
        p["missions"] = Record::object();
        p["missions_done"] = Record::array();
    }
    if (!get_value(p, "missions").is_object()) p["missions"] = Record::object();
    if (!get_value(p, "missions_done").is_array()) p["missions_done"] = Record::array();
    return p;
}

// One gain can pass several milestones: 8 points plus 5 make 13, which grants the marks 10 and 12
// and leaves 20 for later. An amount of 0 still runs the check, so a mark that the total already
// covers but that was not claimed is granted then.
void _add_points(Record& p, const Record& event, int64_t amount, _Step& step) {
    const int64_t total = clamp_count(sat_add(get_count(p, "points", 0), amount));
    p["points"] = total;
    for (const auto& m : get_array(event, "milestones")) {
        if (!m.is_object()) continue;
        const int64_t at = get_int(m, "at", 0);
        // Looked up on each turn, so it includes marks added by this very loop. Of two milestones
        // with the same mark, only the first is granted.
        const Record& claimed = p["claimed"];
        if (at > total || std::any_of(claimed.begin(), claimed.end(),
                                      [&](const Record& v) { return _same_mark(v, at); })) {
            continue;
        }
        // The mark is stored as claimed at once, so the milestone is reported a single time. The
        // caller gets it through step.rewards.
        p["claimed"].push_back(at);
        step.unlocked.push_back(EventConfig::milestone_text(m));
        step.rewards.push_back(m);
    }
}

// One step of a mission kind. The new counter is worked out once, so a list holding two
// missions of one kind still counts the step once.
void _advance(Record& p, const Record& event, std::string_view kind, int64_t amount, int64_t value,
              _Step& step) {
    // A kind that is done stays closed until _prepare empties the list on a new day.
    if (_holds_text(p["missions_done"], kind)) return;
    const std::string key(kind);
    const int64_t old = get_count(p["missions"], key, 0);
    // A value of 0 or more is a level reached and can only raise the counter; a negative one means
    // that amount is added. From a counter of 2, value 5 gives 5, value 1 leaves 2, and value -1
    // with amount 1 gives 3.
    const int64_t counted = value >= 0 ? std::max(old, value) : sat_add(old, amount);
    for (const auto& m : get_array(event, "missions")) {
        if (!m.is_object() || get_string(m, "id") != kind) continue;
        // The done list holds kinds, not single missions, so the first one to reach its goal
        // closes the kind for the day, for the others in the list as well.
        if (_holds_text(p["missions_done"], kind)) break;
        const int64_t goal = get_int(m, "goal", 0);
        // The stored counter stops at the goal: 7 counted against a goal of 3 is kept as 3.
        const int64_t counter = std::min(counted, goal);
        p["missions"][key] = counter;
        if (counter < goal) continue;
        p["missions_done"].push_back(key);
        step.missions.push_back(get_string(m, "text"));
        const int64_t points = get_int(m, "points", 0);
        // Mission points go into the gain and the total without touching combat_today, so the
        // daily cap on wins does not hold them back.
        step.gained = sat_add(step.gained, points);
        _add_points(p, event, points, step);
    }
}

// Moves the lists out of step, so call it last for that step. The points shown are the total after
// the gain.
Record _report(const Record& event, const Record& p, _Step& step) {
    return Record{{"event", get_string(event, "name")},
                  {"points_name", get_string(get_object(event, "points"), "name")},
                  {"points", get_int(p, "points", 0)},
                  {"gained", step.gained},
                  {"reason", step.reason},
                  {"missions", std::move(step.missions)},
                  {"unlocked", std::move(step.unlocked)},
                  {"rewards", std::move(step.rewards)}};
}

std::string _join(const std::vector<std::string>& parts, std::string_view glue) {
    std::string out;
    for (const auto& part : parts) {
        // The glue depends on the text so far being non-empty, so empty parts at the front leave
        // no separator behind.
        if (!out.empty()) out += glue;
        out += part;
    }
    return out;
}

}  // namespace

const Record& EventConfig::cfg() {
    static DataCache file("events");
    return file.get();
}

Record EventConfig::local_news() {
    Record out = Record::array();
    for (const auto& n : get_array(_news_file(), "news")) {
        if (n.is_object()) out.push_back(n);
    }
    // Highest id first; the stable sort keeps entries with equal ids in file order.
    std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
        return get_int(a, "id", 0) > get_int(b, "id", 0);
    });
    return out;
}

// Starts at 0, which is also the answer when there is no news.
int64_t EventConfig::latest_news_id() {
    int64_t best = 0;
    for (const auto& n : get_array(_news_file(), "news")) {
        best = std::max(best, get_int(n, "id", 0));
    }
    return best;
}

Record EventConfig::active(std::string_view day) {
    Record out = Record::array();
    for (const auto& e : _events()) {
        if (_running(e, day)) out.push_back(e);
    }
    return out;
}

// Bonuses of overlapping events multiply: 1.5 and 2.0 give 3.0. An event without the key counts as
// 1, so a day without events gives 1.0.
double EventConfig::mult(std::string_view day, std::string_view key) {
    double product = 1.0;
    for (const auto& e : _events()) {
        if (_running(e, day)) product *= get_double(get_object(e, "bonus"), key, 1.0);
    }
    return product;
}

// Here overlapping events add up, 1 and 2 giving 3, and an event without the key adds 0.
int64_t EventConfig::extra(std::string_view day, std::string_view key) {
    int64_t sum = 0;
    for (const auto& e : _events()) {
        if (_running(e, day)) sum = sat_add(sum, get_int(get_object(e, "bonus"), key, 0));
    }
    return sum;
}

std::string EventConfig::names(std::string_view day, const std::vector<std::string>& keys) {
    std::vector<std::string> found;
    for (const auto& e : _events()) {
        if (!_running(e, day)) continue;
        const Record& bonus = get_object(e, "bonus");
        const bool any = std::any_of(keys.begin(), keys.end(),
                                     [&](const std::string& k) { return has_key(bonus, k); });
        const std::string name = get_string(e, "name");
        // Two running events with the same name are listed once, at the place of the first.
        if (any && std::find(found.begin(), found.end(), name) == found.end()) {
            found.push_back(name);
        }
    }
    return _join(found, ", ");
}

// Running events are included along with those to come; only the ones that have ended drop out.
// The flag is set on a copy, so the cached file stays untouched.
Record EventConfig::upcoming(std::string_view day) {
    Record out = Record::array();
    for (const auto& e : _events()) {
        if (!e.is_object() || !(get_string(e, "end") > day)) continue;
        Record copy = e;
        // The start alone decides, since ended events were skipped above.
        copy["active"] = get_string(e, "start") <= day;
        out.push_back(std::move(copy));
    }
    std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
        return get_string(a, "start") < get_string(b, "start");
    });
    return out;
}

const Record& EventConfig::by_id(std::string_view id) {
    for (const auto& e : _events()) {
        if (e.is_object() && get_string(e, "id") == id) return e;
    }
    return empty_object();
}

// With several such events on one day, the first in file order is returned, whereas track_win and
// track_mission serve all of them.
const Record& EventConfig::active_with_points(std::string_view day) {
    for (const auto& e : _events()) {
        if (_running(e, day) && _has_points(e)) return e;
    }
    return empty_object();
}

Record EventConfig::track_win(Record& progress, std::string_view day, const Record& /*result*/,
                              bool first_clear, bool series) {
    Record reports = Record::array();
    for (const auto& e : _events()) {
        if (!_running(e, day) || !_has_points(e)) continue;
        Record& p = _prepare(progress, get_string(e, "id"), day);
        _Step step;
        // A series brings no points and moves no mission, but is still reported so that the text
        // can give the reason.
        if (series) {
            step.reason = "serie";
        } else {
            const Record& points = get_object(e, "points");
            const int64_t wanted =
                first_clear ? get_int(points, "first_clear", 3) : get_int(points, "win", 1);
            const int64_t today = get_count(p, "combat_today", 0);
            const int64_t room =
                std::max<int64_t>(0, sat_sub(get_int(points, "daily_cap", 8), today));
            // With a cap of 8 and 7 points already earned today, a first clear worth 3 gives 1.
            // combat_today is then 8, and the next win gives 0 with the reason "limite".
            const int64_t gained = std::min(wanted, room);
            p["combat_today"] = today + gained;
            if (gained == 0) step.reason = "limite";
            // Set before _advance, which adds mission points on top; assigned afterwards, it would
            // erase them.
            step.gained = gained;
            _add_points(p, e, gained, step);
            // Runs even when the cap left no points, so the mission goes on counting wins.
            _advance(p, e, "difficiles", 1, -1, step);
        }
        reports.push_back(_report(e, p, step));
    }
    return reports;
}

Record EventConfig::track_mission(Record& progress, std::string_view day, std::string_view kind,
                                  int64_t amount, int64_t value) {
    Record reports = Record::array();
    for (const auto& e : _events()) {
        if (!_running(e, day) || !_has_points(e)) continue;
        Record& p = _prepare(progress, get_string(e, "id"), day);
        _Step step;
        _advance(p, e, kind, amount, value, step);
        // Progress that completes no mission is saved in the entry but not reported.
        if (!step.missions.empty()) reports.push_back(_report(e, p, step));
    }
    return reports;
}

// Exactly one kind of reward is named, gems before a title before a cosmetic, even if the
// milestone holds more than one.
std::string EventConfig::milestone_text(const Record& milestone) {
    if (has_key(milestone, "gems"))
        return std::to_string(get_int(milestone, "gems", 0)) + " gemmes";
    if (has_key(milestone, "title")) {
        return "Titre « " + CosmeticConfig::title_name(get_string(milestone, "title")) + " »";
    }
    return CosmeticConfig::item_name(get_string(milestone, "cosmetic"));
}

std::string EventConfig::reward_text(const Record& reward) {
    std::string out;
    for (const auto& r : get_array(reward, "event_points")) {
        if (!r.is_object()) continue;
        const std::string reason = get_string(r, "reason");
        // A total of 12 with 3 gained reads " : 12 (+3)" after the name of the points.
        out += "\n\n" + get_string(r, "points_name") + " : " +
               std::to_string(get_int(r, "points", 0)) + " (+" +
               std::to_string(get_int(r, "gained", 0)) + ")";
        if (reason == "serie") out += " · les séries ne rapportent pas de flammes";
        if (reason == "limite") out += " · limite de flammes de combat atteinte aujourd'hui";
        for (const auto& m : get_array(r, "missions")) out += "\nMission accomplie : " + to_text(m);
        std::vector<std::string> unlocked;
        for (const auto& u : get_array(r, "unlocked")) unlocked.push_back(to_text(u));
        if (!unlocked.empty()) out += "\nRécompense d'événement : " + _join(unlocked, ", ") + " !";
    }
    return out;
}

std::vector<std::string> EventConfig::unlocked_of(const Record& reward) {
    std::vector<std::string> out;
    for (const auto& r : get_array(reward, "event_points")) {
        for (const auto& u : get_array(r, "unlocked")) out.push_back(to_text(u));
    }
    return out;
}

int64_t EventConfig::points_of(const Record& progress, std::string_view id) {
    return get_int(get_object(progress, id), "points", 0);
}

// The reading counterpart of _prepare: an entry from another day yields fresh zeros, and progress
// is not changed. On the same day the whole stored entry comes back, points and claimed marks
// included.
Record EventConfig::today_of(const Record& progress, std::string_view id, std::string_view day) {
    const Record& p = get_object(progress, id);
    if (!p.empty() && get_string(p, "day") == day) return p;
    return Record{
        {"combat_today", 0}, {"missions", Record::object()}, {"missions_done", Record::array()}};
}

// Compares marks the same way as _add_points, so a mark stored as 10.0 counts as claimed here as
// well.
bool EventConfig::is_claimed(const Record& progress, std::string_view id, int64_t at) {
    const Record& claimed = get_array(get_object(progress, id), "claimed");
    return std::any_of(claimed.begin(), claimed.end(),
                       [&](const Record& v) { return _same_mark(v, at); });
}

// Each bonus is mentioned only if its key is present, so an event with neither bonus nor points
// gives an empty text.
std::string EventConfig::bonus_text(const Record& event) {
    std::vector<std::string> parts;
    const Record& bonus = get_object(event, "bonus");
    if (has_key(bonus, "or")) {
        parts.push_back("Or ×" + format_decimal(get_double(bonus, "or", 1.0)) +
                        " (étapes et Tour)");
    }
    if (has_key(bonus, "potions")) {
        parts.push_back("Potions d'XP ×" + format_decimal(get_double(bonus, "potions", 1.0)));
    }
    if (has_key(bonus, "butin_tour")) {
        const int64_t n = get_int(bonus, "butin_tour", 0);
        // The plural starts at 2: "+1 butin", "+2 butins".
        parts.push_back("+" + std::to_string(n) + " butin" + (n > 1 ? "s" : "") +
                        " par victoire dans la Tour");
    }
    if (_has_points(event)) {
        parts.push_back(get_string(get_object(event, "points"), "name") +
                        " : victoires en histoire ou Tour, nouvelles étapes et missions du jour");
    }
    return _join(parts, " · ");
}

// Signed: negative when to_day is the earlier one. An unreadable day gives 0 as well, the same
// answer as for two equal days.
int64_t EventConfig::days_between(std::string_view from_day, std::string_view to_day) {
    const auto from = parse_date_key(from_day);
    const auto to = parse_date_key(to_day);
    if (!from || !to) return 0;
    return *to - *from;
}

}  // namespace ardanel
