#pragma once
// Day and week keys, and the quest machine built on them: daily and weekly quests with their
// progress and claims, and the login calendar of welcome gifts (data/quests.json).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/record.h"

namespace ardanel {

// The game day ("2026-10-07") and the Monday of its week.
struct PeriodKeys {
    std::string day;
    std::string week;
};

class QuestSystem {
  public:
    QuestSystem();                             // reads data/quests.json
    explicit QuestSystem(const Record& file);  // from a record already read

    // The device's local date shifted by whole days, and its Monday.
    static PeriodKeys period_keys(const Clock& clock, int day_offset = 0);
    // Seconds until the next local midnight (1 and up; a day of a clock change is shorter or
    // longer than 86400 seconds). Ignores the day offset.
    static int64_t seconds_to_midnight(const Clock& clock);
    // Days until the next Monday of the game day: 1 on a Sunday, 7 on a Monday.
    static int days_to_monday(const Clock& clock, int day_offset = 0);
    // The same on the application's clock.
    static PeriodKeys period_keys(int day_offset = 0);
    static int64_t seconds_to_midnight();
    static int days_to_monday(int day_offset = 0);

    // Starts a new day or week when the keys moved; true when either changed.
    bool refresh(const std::string& today, const std::string& this_week);
    void track(std::string_view event, int64_t amount = 1);

    int64_t get_progress(const Record& quest) const;
    bool is_complete(const Record& quest) const;
    bool is_claimed(const Record& quest) const;
    bool can_claim(const Record& quest) const;
    // The first quest of that id, dailies first; an empty object when unknown.
    const Record& find(std::string_view id) const;
    // The quest's reward, or an empty object when it cannot be claimed.
    Record claim(std::string_view id);

    bool login_done() const;
    bool can_claim_login() const;
    Record claim_login();
    int claimable_count() const;

    // The saved form: "day_key", "week_key", "progress", "claimed", "login_claimed",
    // "login_last_day".
    Record to_dict() const;
    void from_dict(const Record& d);

    const Record& daily() const { return _daily; }
    const Record& weekly() const { return _weekly; }
    const Record& login() const { return _login; }
    int64_t login_claimed() const { return _login_claimed; }
    const std::string& login_last_day() const { return _login_last_day; }
    const std::string& day_key() const { return _day_key; }
    const std::string& week_key() const { return _week_key; }
    const Record& progress() const { return _progress; }
    const Record& claimed() const { return _claimed; }

  private:
    void _forget(const Record& quests);
    int64_t _stored(const Record& quest) const;

    Record _daily = Record::array();
    Record _weekly = Record::array();
    Record _login = Record::array();
    int64_t _login_claimed = 0;
    std::string _login_last_day;
    std::string _day_key;
    std::string _week_key;
    Record _progress = Record::object();
    Record _claimed = Record::object();
};

}  // namespace ardanel
