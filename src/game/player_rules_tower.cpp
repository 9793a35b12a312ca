// The tower and the weekly trials: keys, floors and their pay, the trial week and its tiers.

#include <algorithm>

#include "game/player_rules.h"
#include "game/rule_books.h"
#include "rules/event_config.h"
#include "rules/gear_config.h"
#include "rules/trial_config.h"

namespace ardanel {

namespace {

// Stored in titles and looked up there by this same text; changing it would make owners of the old
// text receive the title again.
constexpr const char* TRIALS_TITLE = "epreuves";

bool _holds(const Record& list, const std::string& id) {
    return list.is_array() && std::find(list.begin(), list.end(), Record(id)) != list.end();
}

}  // namespace

// More than a query: it can replace s.tower with the record for the given day, which is why the
// state is not const. With a daily allowance of zero or less, the record is left as it is.
int64_t PlayerRules::tower_keys_left(PlayerState& s, const std::string& day) {
    // The count of another day starts again; the next save keeps it.
    if (get_int(GearConfig::tower(), "keys_per_day", 0) > 0) {
        s.tower = GearConfig::tower_on_day(s.tower, day);
    }
    return GearConfig::tower_keys_left(s.tower, day);
}

// The floor is checked before the keys, so a closed floor gives its own message even without keys
// left. A loss still counts as done, with an empty reward and no call to tower_after_fight.
Action<Record> PlayerRules::fight_tower(PlayerState& s, ActionContext& ctx, int64_t floor_n) {
    Action<Record> out;
    out.value = Record::object();
    const std::string day = s.today(ctx.clock);
    // Floor 0 or below is no floor: it would be fought against nobody.
    if (!GearConfig::tower_floor_open(s.tower, floor_n)) {
        out.refuse(TOWER_FLOOR);
        return out;
    }
    if (tower_keys_left(s, day) <= 0) {
        out.refuse(TOWER_KEYS);
        return out;
    }
    const BattleResult result =
        run_fight(ctx, s.team_units(), GearConfig::tower_units(floor_n, s.stage_data.monsters()));
    Record battle = result.to_record();
    Record reward = Record::object();
    if (result.winner == BattleWinner::Player) {
        // Read before tower_after_fight replaces the record. Both the reward and the first-clear
        // flag given to event_win need the earlier best.
        const int64_t best = get_int(s.tower, "best", 0);
        reward = GearConfig::tower_reward(floor_n, best, EventConfig::mult(day, "or"));
        for (const char* key : {"gems", "gold", "stones"}) {
            // Written back into the reward, so the amounts shown are never negative and are the
            // same ones credited below.
            reward[key] = std::max<int64_t>(0, get_int(reward, key, 0));
        }
        s.tower = GearConfig::tower_after_fight(s.tower, day, floor_n, true);
        add_amount(s.gems, get_int(reward, "gems"));
        add_amount(s.gold, get_int(reward, "gold"));
        add_amount(s.stones, get_int(reward, "stones"));
        const Record tier = GearConfig::tower_tier(floor_n);
        const Record& weights = get_object(tier, "drop");
        const int64_t rune_chance = get_int(GearConfig::tower(), "rune_chance", 0);
        reward["drop"] = roll_drop(s, ctx, weights, rune_chance);
        // Limited to MAX_BONUS_DROPS. Zero or less leaves out the "bonus_drops" key entirely, and
        // each extra drop is a roll of its own with the same weights.
        const int64_t extra = std::min(EventConfig::extra(day, "butin_tour"), MAX_BONUS_DROPS);
        if (extra > 0) {
            Record drops = Record::array();
            for (int64_t k = 0; k < extra; ++k)
                drops.push_back(roll_drop(s, ctx, weights, rune_chance));
            reward["bonus_drops"] = std::move(drops);
        }
        const std::string names = EventConfig::names(day, {"or", "butin_tour"});
        if (!names.empty()) reward["event"] = names;
        refresh_quests(s, ctx);
        s.quests->track("battle_win", 1);
        // A floor above the earlier best counts as a first clear: with best 7, floor 8 passes true
        // and floor 7 false.
        event_win(s, ctx, reward, battle, floor_n > best, false);
    }
    out.value = Record{{"battle", std::move(battle)}, {"reward", std::move(reward)}};
    out.done();
    return out;
}

Action<Record> PlayerRules::trials_status(PlayerState& s, ActionContext& ctx) {
    Action<Record> out;
    // The stored week is brought up to date before it is read, so merely asking for the status can
    // change the state.
    s.trials = TrialConfig::refresh(s.trials, TrialConfig::week_at(ctx.clock.unix_seconds()));
    out.value = TrialConfig::status(s.trials, s.stages_cleared);
    out.done(false);
    return out;
}

Action<Record> PlayerRules::fight_trial(PlayerState& s, ActionContext& ctx, int64_t tier) {
    // Called for its refresh as much as for its answer: best and the week used below must belong
    // to the current week. The refresh stays even if the fight is then refused.
    Action<Record> out = trials_status(s, ctx);
    const Record status = std::move(out.value);
    out.value = Record::object();
    const int64_t best = get_int(s.trials, "best", 0);
    // Tiers open one at a time: with best 2, tiers 1 to 3 can be fought, so beaten ones may be
    // replayed.
    if (!get_bool(status, "unlocked") || tier < 1 || tier > TrialConfig::TIERS || tier > best + 1) {
        out.refuse(TRIAL_LOCKED);
        return out;
    }
    const Record team = s.team_units();
    if (team.empty()) {
        out.refuse(TRIAL_TEAM);
        return out;
    }
    const BattleResult result = run_fight(
        ctx, team,
        TrialConfig::enemies(get_string(s.trials, "week"), static_cast<int>(tier), s.stage_data));
    bool new_title = false;
    if (result.winner == BattleWinner::Player) {
        // Keeps a replay from lowering the record: beating tier 2 with best 4 leaves 4.
        const int64_t now = std::max(best, tier);
        s.trials["best"] = now;
        // True just once per climb, when best goes from below the last tier to it, so replaying
        // that tier does not add another completed week.
        if (best < TrialConfig::TIERS && now == TrialConfig::TIERS) {
            s.trials["completed_weeks"] = get_int(s.trials, "completed_weeks", 0) + 1;
            if (!_holds(s.titles, TRIALS_TITLE)) {
                // The title is owned from now on; the one shown stays.
                if (!s.titles.is_array()) s.titles = Record::array();
                s.titles.push_back(TRIALS_TITLE);
                // Stays false when the title was already held, even if the week was completed by
                // this win.
                new_title = true;
            }
        }
    }
    // The status is worked out again here, since the one read at the start predates the win.
    out.value = Record{{"battle", result.to_record()},
                       {"trials", TrialConfig::status(s.trials, s.stages_cleared)},
                       {"new_title", new_title}};
    out.done();
    return out;
}

}  // namespace ardanel
