/*
 * Runs the daily and weekly quests and the login calendar from two kinds of data: the quest lists
 * copied from the file, and the player's state, held in records keyed by quest id. Play reaches it
 * through track, get_progress caps what was stored, and claim marks the quest and returns its
 * reward for the caller to credit. refresh supplies the day and week keys that date this state.
 * After from_dict it must run again, so that progress saved under an older key is dropped.
 */
#include "quest_system.h"

#include <algorithm>
#include <cmath>

#include "core/dates.h"
#include "core/text.h"
#include "data_cache.h"

namespace ardanel {

namespace {

const Record& _quests_file() {
    static DataCache file("quests");
    return file.get();
}

constexpr std::string_view DAILY_QUESTS = "daily_quests";

// Only object entries make quests; anything else in a replaced file is skipped.
Record _quest_list(const Record& file, std::string_view key) {
    Record out = Record::array();
    for (const auto& q : get_array(file, key)) {
        if (q.is_object()) out.push_back(q);
    }
    return out;
}

int64_t _game_day(const Clock& clock, int day_offset) {
    return days_from_civil(clock.local_date()) + day_offset;
}

}  // namespace

QuestSystem::QuestSystem() : QuestSystem(_quests_file()) {}

QuestSystem::QuestSystem(const Record& file) {
    _daily = _quest_list(file, "daily");
    _weekly = _quest_list(file, "weekly");
    // Each entry is one calendar day: a malformed day still counts, with nothing in it.
    for (const auto& r : get_array(file, "login")) {
        _login.push_back(r.is_object() ? r : Record::object());
    }
}

// Both keys come from the same shifted day, so an offset that crosses into a new week moves the
// Monday too.
PeriodKeys QuestSystem::period_keys(const Clock& clock, int day_offset) {
    const int64_t day = _game_day(clock, day_offset);
    return {date_key(day), date_key(monday_of(day))};
}

int64_t QuestSystem::seconds_to_midnight(const Clock& clock) {
    const int64_t now = clock.unix_seconds();
    LocalDateTime midnight;
    // Adding 1 to the day count rolls over month and year ends: 31 December gives 1 January.
    midnight.date = civil_from_days(days_from_civil(clock.local_at(now).date) + 1);
    return std::max<int64_t>(1, clock.unix_of_local(midnight) - now);
}

int QuestSystem::days_to_monday(const Clock& clock, int day_offset) {
    // ISO weekdays run from Monday 1 to Sunday 7, so a Thursday gives 8 - 4 = 4.
    return 8 - iso_weekday(_game_day(clock, day_offset));
}

PeriodKeys QuestSystem::period_keys(int day_offset) {
    return period_keys(app_clock(), day_offset);
}

int64_t QuestSystem::seconds_to_midnight() {
    return seconds_to_midnight(app_clock());
}

int QuestSystem::days_to_monday(int day_offset) {
    return days_to_monday(app_clock(), day_offset);
}

// State is found by id alone, so a daily and a weekly quest sharing an id would also share, and
// lose, their progress and claim.
void QuestSystem::_forget(const Record& quests) {
    for (const auto& q : quests) {
        const std::string id = get_string(q, "id");
        _progress.erase(id);
        _claimed.erase(id);
    }
}

// The keys are compared for difference, not order, so a day that moves backwards also starts
// afresh. Both keys begin empty, which makes the first call with real keys report a change. The
// login calendar needs no reset here: can_claim_login compares against the new day key.
bool QuestSystem::refresh(const std::string& today, const std::string& this_week) {
    bool changed = false;
    if (today != _day_key) {
        _day_key = today;
        _forget(_daily);
        changed = true;
    }
    if (this_week != _week_key) {
        _week_key = this_week;
        _forget(_weekly);
        changed = true;
    }
    return changed;
}

void QuestSystem::track(std::string_view event, int64_t amount) {
    for (const Record* list : {&_daily, &_weekly}) {
        for (const auto& q : *list) {
            if (get_string(q, "event") != event || is_claimed(q)) continue;
            // Progress stops at the goal: 8 stored with a goal of 10 and an amount of 5 stores 10.
            // A claimed quest is skipped above and stays as it was until its period ends.
            _progress[get_string(q, "id")] =
                std::min(sat_add(_stored(q), amount), get_int(q, "goal", 0));
        }
    }
}

int64_t QuestSystem::_stored(const Record& quest) const {
    return get_int(_progress, get_string(quest, "id"), 0);
}

int64_t QuestSystem::get_progress(const Record& quest) const {
    const int64_t goal = get_int(quest, "goal", 0);
    // A quest on this event has its progress counted live from the completed dailies, claimed or
    // not, and ignores any stored number. Quests of the same event are left out of the count:
    // is_complete calls back into this method, so including them would recurse without end.
    if (get_string(quest, "event") == DAILY_QUESTS) {
        int64_t done = 0;
        for (const auto& q : _daily) {
            if (get_string(q, "event") != DAILY_QUESTS && is_complete(q)) ++done;
        }
        return std::min(done, goal);
    }
    // A loaded record may hold more than the goal; it never shows past it.
    return std::min(_stored(quest), goal);
}

bool QuestSystem::is_complete(const Record& quest) const {
    // A quest whose goal is missing or 0 is complete from the start.
    return get_progress(quest) >= get_int(quest, "goal", 0);
}

bool QuestSystem::is_claimed(const Record& quest) const {
    // Only the presence of the id counts; the value stored under it is not read.
    return has_key(_claimed, get_string(quest, "id"));
}

bool QuestSystem::can_claim(const Record& quest) const {
    return is_complete(quest) && !is_claimed(quest);
}

const Record& QuestSystem::find(std::string_view id) const {
    for (const Record* list : {&_daily, &_weekly}) {
        for (const auto& q : *list) {
            if (get_string(q, "id") == id) return q;
        }
    }
    return empty_object();
}

Record QuestSystem::claim(std::string_view id) {
    const Record& quest = find(id);
    if (quest.empty() || !can_claim(quest)) return Record::object();
    // The mark is set before the reward is handed out, so a second call for the same id gets the
    // empty object. Claiming a quest on the daily_quests event in turn advances those that listen
    // for "daily_all".
    _claimed[std::string(id)] = true;
    if (get_string(quest, "event") == DAILY_QUESTS) track("daily_all", 1);
    return get_object(quest, "reward");
}

bool QuestSystem::login_done() const {
    // A saved count beyond the end of a shortened calendar also reads as done, which keeps
    // claim_login inside the array.
    return _login_claimed >= static_cast<int64_t>(_login.size());
}

bool QuestSystem::can_claim_login() const {
    // Days need not be consecutive: a missed day only delays the next gift. Before the first
    // refresh both keys are empty and equal, so nothing can be claimed.
    return !login_done() && _login_last_day != _day_key;
}

Record QuestSystem::claim_login() {
    if (!can_claim_login()) return Record::object();
    // The count of gifts taken doubles as the index of the next one: after two claims it is 2, the
    // third entry.
    Record reward = _login[static_cast<size_t>(_login_claimed)];
    ++_login_claimed;
    _login_last_day = _day_key;
    return reward;
}

int QuestSystem::claimable_count() const {
    int count = can_claim_login() ? 1 : 0;
    for (const Record* list : {&_daily, &_weekly}) {
        for (const auto& q : *list) {
            if (can_claim(q)) ++count;
        }
    }
    return count;
}

Record QuestSystem::to_dict() const {
    Record d = Record::object();
    d["day_key"] = _day_key;
    d["week_key"] = _week_key;
    d["progress"] = _progress;
    d["claimed"] = _claimed;
    d["login_claimed"] = _login_claimed;
    d["login_last_day"] = _login_last_day;
    return d;
}

void QuestSystem::from_dict(const Record& d) {
    _day_key = get_string(d, "day_key");
    _week_key = get_string(d, "week_key");
    _progress = Record::object();
    // Ids are not checked against the quest lists, so progress of a quest that left the file is
    // carried along into the next save.
    for (const auto& [id, value] : get_object(d, "progress").items()) {
        // Whole numbers only: a fractional count keeps its whole part, anything else is 0.
        _progress[id] = clamp_count(value.is_number_float() ? trunc_to_int(to_double(value))
                                                            : to_int(value, 0));
    }
    _claimed = get_object(d, "claimed");
    // A negative count from a broken record would index before the calendar.
    _login_claimed = get_count(d, "login_claimed", 0);
    _login_last_day = get_string(d, "login_last_day");
}

}  // namespace ardanel
