// Teams, presets and campaign fights: the team, its saved presets, a stage fight and its reward,
// and series of repeated fights.

#include <algorithm>

#include "game/player_rules.h"
#include "game/rule_books.h"
#include "rules/afk_config.h"
#include "rules/battle_sim.h"

namespace ardanel {

namespace {

// Anything that is not an array counts as holding nothing.
bool _in(const Record& list, const std::string& id) {
    if (!list.is_array()) return false;
    return std::find(list.begin(), list.end(), Record(id)) != list.end();
}

// Joins two draws into one 64-bit seed, so each fight moves the generator on by two draws.
uint64_t _seed(Rng& rng) {
    return (static_cast<uint64_t>(rng.randi()) << 32) | rng.randi();
}

// The team replaced by next; refused when next is null.
Action<bool> _replace_team(PlayerState& s, Record next) {
    Action<bool> out;
    // Null is how toggled_team and checked_team say that a change is not allowed. An empty array
    // is not null and would be stored.
    if (next.is_null()) {
        out.refuse();
        return out;
    }
    s.team = std::move(next);
    out.value = true;
    out.done();
    return out;
}

}  // namespace

// Runs one simulation on a fresh seed and attaches the fighters to the result. It touches no
// player state: rewards and progress are left to the caller.
BattleResult PlayerRules::run_fight(ActionContext& ctx, const Record& team, const Record& enemies,
                                    int rounds, bool guarantee) {
    BattleSim sim(team, enemies, _seed(ctx.rng), rounds, guarantee);
    BattleResult result = sim.run();
    Record units = team;
    // Enemies follow the team, so the attackers count is also the index of the first enemy in
    // units.
    for (const Record& e : enemies) units.push_back(e);
    result.units = std::move(units);
    result.attackers = static_cast<int64_t>(team.size());
    return result;
}

// Works out the next team without storing it. A listed hero is taken out, an unlisted one is added
// at the end, and null means the hero is not owned or the team is full. Toggling the sole member
// returns the team unchanged, which toggle_team still reports as done.
Record PlayerRules::toggled_team(const PlayerState& s, const std::string& id) {
    Record next = s.team.is_array() ? s.team : Record::array();
    const auto at = std::find(next.begin(), next.end(), Record(id));
    if (at != next.end()) {
        // The last hero of a team stays.
        if (next.size() > 1) next.erase(at);
        return next;
    }
    if (!s.owns(id) || static_cast<int>(next.size()) >= PlayerState::TEAM_SIZE) return Record();
    next.push_back(id);
    return next;
}

Action<bool> PlayerRules::toggle_team(PlayerState& s, const std::string& id) {
    return _replace_team(s, toggled_team(s, id));
}

// Accepts or rejects the list as a whole: one bad entry gives null instead of a shorter team. A
// valid list has 1 to TEAM_SIZE different owned heroes, and their order is kept.
Record PlayerRules::checked_team(const PlayerState& s, const Record& ids) {
    if (!ids.is_array() || ids.empty() || static_cast<int>(ids.size()) > PlayerState::TEAM_SIZE)
        return Record();
    Record team = Record::array();
    for (const Record& id : ids) {
        // The type test comes first because get<std::string> needs a string. Repeats are found by
        // looking in the part of the team already built.
        if (!id.is_string() || !s.owns(id.get<std::string>()) || _in(team, id.get<std::string>()))
            return Record();
        team.push_back(id);
    }
    return team;
}

Action<bool> PlayerRules::set_team(PlayerState& s, const Record& ids) {
    return _replace_team(s, checked_team(s, ids));
}

// Same rules as set_team, but the result goes to defense and the campaign team stays as it was.
Action<bool> PlayerRules::set_defense(PlayerState& s, const Record& ids) {
    Action<bool> out;
    Record next = checked_team(s, ids);
    if (next.is_null()) {
        out.refuse();
        return out;
    }
    s.defense = std::move(next);
    out.value = true;
    out.done();
    return out;
}

// Relies on owned_units being sorted strongest first, so the first match of a role is its
// strongest hero. With A, B (Tank), C, D (Soutien), E in that order, the team becomes B, D, A, C.
Action<bool> PlayerRules::auto_team(PlayerState& s) {
    const Record units = s.owned_units();
    Record chosen = Record::array();
    // Adds one hero at most, and none when nobody owned has the role; the loop below then fills
    // the place by strength.
    const auto take_role = [&](const char* role) {
        for (const Record& u : units) {
            if (get_string(u, "role") == role && !_in(chosen, get_string(u, "id"))) {
                chosen.push_back(get_string(u, "id"));
                return;
            }
        }
    };
    take_role("Tank");
    take_role("Soutien");
    for (const Record& u : units) {
        if (static_cast<int>(chosen.size()) >= PlayerState::TEAM_SIZE) break;
        const std::string id = get_string(u, "id");
        if (!_in(chosen, id)) chosen.push_back(id);
    }
    // Without any owned hero the choice is empty and turned into null, so the current team is kept
    // and the action refused.
    return _replace_team(s, chosen.empty() ? Record() : std::move(chosen));
}

// A slot must lie within both the configured number and the stored list: with 5 configured and 3
// stored, slot 3 is refused. A negative setting counts as no slots.
bool PlayerRules::preset_slot_ok(const PlayerState& s, int64_t slot) {
    const int64_t slots = std::max<int64_t>(0, get_int(StrategyConfig::config(), "team_presets"));
    return slot >= 0 && slot < slots && s.team_presets.is_array() &&
           slot < static_cast<int64_t>(s.team_presets.size());
}

Action<bool> PlayerRules::save_team_preset(PlayerState& s, int64_t slot) {
    Action<bool> out;
    if (!preset_slot_ok(s, slot)) {
        out.refuse();
        return out;
    }
    const auto at = static_cast<size_t>(slot);
    s.team_presets[at] = s.team;
    // The gear list can be shorter than the preset list, so it is filled with empty objects up to
    // this slot before the write. Slot 2 on an empty list makes three entries.
    if (!s.team_preset_gear.is_array()) s.team_preset_gear = Record::array();
    while (s.team_preset_gear.size() <= at) s.team_preset_gear.push_back(Record::object());
    s.team_preset_gear[at] = StrategyConfig::gear_snapshot(s.items, s.team);
    out.value = true;
    out.done();
    return out;
}

// The slot is checked against the list of names alone, not against the configured number as in
// save_team_preset.
Action<bool> PlayerRules::rename_team_preset(PlayerState& s, int64_t slot, const Record& value) {
    Action<bool> out;
    if (slot < 0 || !s.team_preset_names.is_array() ||
        slot >= static_cast<int64_t>(s.team_preset_names.size())) {
        out.refuse();
        return out;
    }
    s.team_preset_names[static_cast<size_t>(slot)] =
        StrategyConfig::clean_name(value, static_cast<int>(slot));
    out.value = true;
    out.done();
    return out;
}

Action<Record> PlayerRules::load_team_preset(PlayerState& s, int64_t slot) {
    Action<Record> out;
    if (slot < 0 || !s.team_presets.is_array() ||
        slot >= static_cast<int64_t>(s.team_presets.size())) {
        out.refuse();
        return out;
    }
    const auto at = static_cast<size_t>(slot);
    const Record& preset = s.team_presets[at];
    // An empty preset is refused, since loading it would leave the player without a team.
    if (!preset.is_array() || preset.empty()) {
        out.refuse();
        return out;
    }
    s.team = preset;
    if (!s.team_preset_gear.is_array()) s.team_preset_gear = Record::array();
    while (s.team_preset_gear.size() <= at) s.team_preset_gear.push_back(Record::object());
    // The gear entry shares the preset's index. A slot that had no entry was given an empty object
    // just above, so the index is valid.
    const GearRestore restore = StrategyConfig::restore_gear(s.items, s.team_preset_gear[at]);
    out.value = restore.to_record();
    out.done();
    return out;
}

// Callers can tell three endings apart: a locked stage leaves value empty, a loss gives a battle
// with an empty reward, and a win fills both. next_stage_repeat depends on this difference.
Action<Record> PlayerRules::fight_stage(PlayerState& s, ActionContext& ctx, int64_t i,
                                        bool series) {
    Action<Record> out;
    out.value = Record::object();
    if (!s.is_stage_unlocked(i)) {
        out.refuse();
        return out;
    }
    const BattleResult result =
        run_fight(ctx, s.team_units(), s.stage_data.enemy_units(static_cast<int>(i)));
    Record battle = result.to_record();
    Record reward = Record::object();
    if (result.winner == BattleWinner::Player) {
        // Must come before the challenges are added, because complete_stage assigns a whole new
        // reward and would wipe them.
        complete_stage(s, ctx, i, reward, battle, series);
        const ChallengeAward award =
            StrategyConfig::award(s.stage_challenges, static_cast<int>(i), result);
        // Challenge gems are credited apart from the stage's own gems, which complete_stage has
        // already paid.
        s.gems += award.gems;
        reward["challenges"] = award.to_record();
        out.done();
    }
    out.value = Record{{"battle", std::move(battle)}, {"reward", std::move(reward)}};
    return out;
}

Action<Record> PlayerRules::fight_stage_supported(PlayerState& s, ActionContext& ctx, int64_t i,
                                                  const Record& support_unit,
                                                  const std::string& friend_name) {
    Action<Record> out;
    out.value = Record::object();
    if (!s.is_stage_unlocked(i)) {
        out.refuse();
        return out;
    }
    Record units = s.team_units();
    if (!units.is_array()) units = Record::array();
    // The borrowed unit takes the last place of a full team; a team of three or fewer keeps all
    // its heroes.
    if (units.size() >= 4) units.erase(units.size() - 1);
    units.push_back(support_unit);
    const BattleResult result = run_fight(ctx, units, s.stage_data.enemy_units(static_cast<int>(i)));
    Record battle = result.to_record();
    Record reward = Record::object();
    if (result.winner == BattleWinner::Player) {
        // Pays the normal stage reward but, unlike fight_stage, awards no stage challenges.
        complete_stage(s, ctx, i, reward, battle, false);
        out.done();
    }
    // Set after a loss too, so here an empty reward can't be used to recognise a defeat.
    reward["support"] = friend_name;
    out.value = Record{{"battle", std::move(battle)}, {"reward", std::move(reward)}};
    return out;
}

void PlayerRules::complete_stage(PlayerState& s, ActionContext& ctx, int64_t i, Record& reward,
                                 const Record& battle, bool series) {
    // Stages count from 0 and stages_cleared is the next one to win. At 5, winning stage 5 is a
    // first win and moves it to 6, while replaying stage 3 leaves it at 5. This has to be read
    // before the counter moves.
    const bool first = i >= s.stages_cleared;
    reward = s.stage_reward(i, first, s.today(ctx.clock));
    if (first) {
        // The idle state starts at the very first win, so the test for zero must precede the raise
        // below.
        if (s.stages_cleared == 0) s.afk = AfkConfig::new_state(ctx.clock.unix_seconds());
        s.stages_cleared = i + 1;
    }
    s.gems += get_int(reward, "gems");
    s.gold += get_int(reward, "gold");
    s.potions += get_int(reward, "potions");
    refresh_quests(s, ctx);
    s.quests->track("battle_win", 1);
    event_win(s, ctx, reward, battle, first, series);
}

bool PlayerRules::repeat_allowed(const PlayerState& s, int64_t stage, int64_t count) {
    // Capped at the number of stages, so a cleared count beyond the campaign can't open a stage
    // that does not exist.
    const int64_t cleared = std::min<int64_t>(s.stages_cleared, s.stage_data.stage_count());
    const int64_t most = get_int(StrategyConfig::config(), "repeat_max");
    return stage >= 0 && stage < cleared && count >= 2 && count <= most;
}

Action<Record> PlayerRules::start_stage_repeat(PlayerState& s, ActionContext& ctx, int64_t stage,
                                               int64_t count) {
    Action<Record> out;
    out.value = Record::object();
    if (!repeat_allowed(s, stage, count)) {
        out.refuse(REPEAT_START);
        return out;
    }
    // Records the series without fighting; each fight comes from next_stage_repeat. A series
    // already under way is replaced, and its id then stops matching.
    s.battle_repeat = Record{{"id", std::to_string(ctx.clock.ticks_usec())},
                             {"stage", stage},
                             {"total", count},
                             {"done", 0}};
    out.value = Record{{"repeat", s.battle_repeat}};
    out.done(false);
    return out;
}

Action<Record> PlayerRules::next_stage_repeat(PlayerState& s, ActionContext& ctx,
                                              const std::string& run_id, int64_t step) {
    Action<Record> out;
    out.value = Record::object();
    const Record& run = s.battle_repeat;
    const bool running = run.is_object() && !run.empty();
    // The step must be exactly one past the last done, so a repeated or skipped request is
    // refused. With 1 of 3 done, step 2 alone passes.
    if (!running || get_string(run, "id") != run_id || step != get_int(run, "done") + 1 ||
        step > get_int(run, "total")) {
        out.refuse(REPEAT_STEP);
        return out;
    }
    Action<Record> fight = fight_stage(s, ctx, get_int(run, "stage"), true);
    // An empty value means the stage was refused, not lost. The series is not advanced, so the
    // same step can be asked for again.
    if (fight.value.empty()) {
        out.refuse();
        return out;
    }
    // fight_stage leaves the reward empty on a loss. This must be read before fight.value is moved
    // away below.
    const bool won = !get_object(fight.value, "reward").empty();
    s.battle_repeat["done"] = step;
    // A loss ends the series whatever is left; winning step 2 of 5 leaves 3.
    const int64_t remaining = won ? get_int(s.battle_repeat, "total") - step : 0;
    // Copied before the stored record is cleared, so the caller still sees the final step and a
    // remaining of 0.
    Record copy = s.battle_repeat;
    copy["remaining"] = remaining;
    if (remaining <= 0) s.battle_repeat = Record::object();
    out.value = std::move(fight.value);
    out.value["repeat"] = std::move(copy);
    out.changed = fight.changed;
    out.done(false);
    return out;
}

// The id must match, so a late request from an older series can't stop the current one.
ActionOutcome PlayerRules::stop_stage_repeat(PlayerState& s, const std::string& run_id) {
    ActionOutcome out;
    if (s.battle_repeat.is_object() && !s.battle_repeat.empty() &&
        get_string(s.battle_repeat, "id") == run_id) {
        s.battle_repeat = Record::object();
        out.done(false);
    } else {
        out.refuse();
    }
    return out;
}

}  // namespace ardanel
