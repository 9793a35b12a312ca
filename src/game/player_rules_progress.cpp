// The shared steps of progress that the actions call: the quest periods, event points of a won
// fight with their milestone rewards, and titles.

#include "core/packaged_files.h"
#include "game/player_rules.h"
#include "game/rule_books.h"
#include "game/save_data.h"
#include "rules/event_config.h"

namespace ardanel {

// Can run again on the same save: the starters, the gear and the title each check what was already
// given.
void PlayerRules::start_run(PlayerState& s, const Clock& clock) {
    const PeriodKeys keys = QuestSystem::period_keys(clock, static_cast<int>(s.day_offset));
    s.quests->refresh(keys.day, keys.week);
    give_starters(s);
    give_starter_gear(s);
    // Players of the free beta shop get the pioneer title.
    if (get_bool(PackagedFiles::data("shop"), "beta_free", false)) grant_title(s, "pionnier");
}

void PlayerRules::new_game(PlayerState& s, const Clock& clock) {
    // A new game takes the same repair and load path as a save, beginning with an empty record.
    // start_run has to follow, because it adds to the state just loaded.
    s.load_save(
        SaveData::repair(Record::object(), SaveContext{s.heroes_by_id, clock.unix_seconds()}));
    start_run(s, clock);
}

bool PlayerRules::refresh_quests(PlayerState& s, ActionContext& ctx) {
    const PeriodKeys keys = QuestSystem::period_keys(ctx.clock, static_cast<int>(s.day_offset));
    // The result tells the claims whether the periods changed, so that they can ask for a save
    // even when they pay nothing.
    return s.quests->refresh(keys.day, keys.week);
}

void PlayerRules::event_win(PlayerState& s, ActionContext& ctx, Record& reward,
                            const Record& battle, bool first_clear, bool series) {
    if (!s.event_progress.is_object()) s.event_progress = Record::object();
    Record progress =
        EventConfig::track_win(s.event_progress, s.today(ctx.clock), battle, first_clear, series);
    apply_event(s, reward, std::move(progress));
}

void PlayerRules::apply_event(PlayerState& s, Record& reward, Record progress) {
    // Without reports the reward gets no "event_points" key at all.
    if (!progress.is_array() || progress.empty()) return;
    for (Record& report : progress) {
        if (!report.is_object()) continue;
        for (const Record& milestone : get_array(report, "rewards")) {
            // Each milestone grants one thing, by the first key that matches: one holding both
            // gems and a title pays only the gems.
            if (has_key(milestone, "gems")) {
                add_amount(s.gems, get_int(milestone, "gems"));
            } else if (has_key(milestone, "title")) {
                grant_title(s, get_string(milestone, "title"));
            } else {
                const std::string cosmetic = get_string(milestone, "cosmetic");
                if (cosmetic.empty()) continue;
                if (!s.cosmetics.is_array()) s.cosmetics = Record::array();
                const Record key(cosmetic);
                if (std::find(s.cosmetics.begin(), s.cosmetics.end(), key) == s.cosmetics.end()) {
                    s.cosmetics.push_back(key);
                }
            }
        }
        // Once paid, the list is dropped from the report; its other keys stay, among them those
        // event_notices reads.
        report.erase("rewards");
    }
    reward["event_points"] = std::move(progress);
}

bool PlayerRules::grant_title(PlayerState& s, const std::string& id) {
    if (CosmeticConfig::title_name(id).empty()) return false;
    if (!s.titles.is_array()) s.titles = Record::array();
    for (const Record& owned : s.titles) {
        if (owned.is_string() && owned.get<std::string>() == id) return false;
    }
    s.titles.push_back(id);
    // The new title is worn at once when none is, which includes a player who took theirs off
    // through set_title with an empty id.
    if (s.title.empty()) s.title = id;
    return true;
}

}  // namespace ardanel
