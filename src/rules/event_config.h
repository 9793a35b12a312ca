#pragma once
// Timed events of data/events.json (bonuses, points with a daily cap, daily missions and
// milestone rewards) and the packaged news feed of data/news.json. Every day given here is the
// game day key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

class EventConfig {
  public:
    static const Record& cfg();
    // The news, a copy sorted newest (highest id) first.
    static Record local_news();
    static int64_t latest_news_id();

    // Events running on that day (start <= day < end), in file order.
    static Record active(std::string_view day);
    // Product of a multiplier bonus ("or", "potions") over the running events, 1 when none.
    static double mult(std::string_view day, std::string_view key);
    // Sum of a count bonus ("butin_tour") over the running events.
    static int64_t extra(std::string_view day, std::string_view key);
    // Names of the running events with any of those bonuses, joined by ", ".
    static std::string names(std::string_view day, const std::vector<std::string>& keys);
    // Copies of the events not yet over, each with "active", by start date.
    static Record upcoming(std::string_view day);
    static const Record& by_id(std::string_view id);
    static const Record& active_with_points(std::string_view day);

    // A won fight: points (none for a step of a series, none past the daily cap), the
    // "difficiles" mission and the milestones reached, for every running event with points.
    // The result of the fight itself is not read. Answers one report per such event.
    static Record track_win(Record& progress, std::string_view day, const Record& result,
                            bool first_clear, bool series);
    // A mission step: value >= 0 sets the counter to at least value, otherwise amount is added.
    // Answers a report only for the events where a mission was completed.
    static Record track_mission(Record& progress, std::string_view day, std::string_view kind,
                                int64_t amount, int64_t value);

    static std::string milestone_text(const Record& milestone);
    // The event lines under a fight's result, empty without "event_points".
    static std::string reward_text(const Record& reward);
    static std::vector<std::string> unlocked_of(const Record& reward);

    static int64_t points_of(const Record& progress, std::string_view id);
    // The event's progress when it belongs to that day, else a blank day.
    static Record today_of(const Record& progress, std::string_view id, std::string_view day);
    static bool is_claimed(const Record& progress, std::string_view id, int64_t at);
    static std::string bonus_text(const Record& event);
    // Whole days from one day key to another (negative backwards, 0 for a broken key).
    static int64_t days_between(std::string_view from_day, std::string_view to_day);
};

}  // namespace ardanel
