// Quests, the login calendar, the idle chest and achievements: claims and what they grant.

#include <algorithm>
#include <limits>

#include "core/text.h"
#include "game/player_rules.h"
#include "game/rule_books.h"
#include "rules/afk_config.h"
#include "rules/event_config.h"

namespace ardanel {

namespace {

// An amount of a reward as a whole number, 0 for a text or another kind.
int64_t _amount(const Record& v) {
    // Negative numbers count as 0 too, so a reward cannot take anything away: -5 gives 0 and the
    // text "12" gives 0.
    return v.is_number() ? std::max<int64_t>(0, to_int(v, 0)) : 0;
}

// Claims every claimable quest of a list in file order, summing the rewards into total.
int _claim_list(PlayerState& s, const Record& list, Record& total) {
    int claimed = 0;
    for (const Record& quest : list) {
        const std::string id = get_string(quest, "id");
        if (id.empty() || !s.quests->can_claim(quest)) continue;
        // The claim marks the quest and hands back its reward, but no currency moves here. The
        // caller pays the summed total once through give_reward, so two quests of 100 and 50 gold
        // arrive as a single 150.
        const Record reward = s.quests->claim(id);
        ++claimed;
        for (const auto& [key, value] : reward.items()) {
            if (!value.is_number()) continue;
            int64_t sum = get_int(total, key, 0);
            PlayerRules::add_amount(sum, _amount(value));
            total[key] = sum;
        }
    }
    return claimed;
}

// A finished row of the achievements, claimed: its id noted, its gems and its title granted.
void _claim_row(PlayerState& s, const Record& row) {
    // The migration comes first because the next line appends to the "claimed" list and needs the
    // current layout.
    s.achievements = AchievementConfig::migrate(s.achievements);
    s.achievements["claimed"].push_back(get_string(row, "id"));
    PlayerRules::add_amount(s.gems, get_int(row, "gems", 0));
    const std::string title = get_string(row, "title");
    if (!title.empty()) PlayerRules::grant_title(s, title);
}

// Reaching the target exactly is enough: 10 of 10 is finished, 9 of 10 is not. A claimed row is no
// longer finished, which is what stops a second payment.
bool _finished(const Record& row) {
    return !get_bool(row, "claimed") && get_int(row, "progress", 0) >= get_int(row, "target", 0);
}

// The claim's reward granted and its value; refused (saving when the periods changed) when
// there was nothing to claim.
Action<Record> _granted(PlayerState& s, const Record& reward, bool refreshed) {
    Action<Record> out;
    out.value = PlayerRules::give_reward(s, reward);
    // Emptiness is about keys, not amounts: {"gems": 0} passes as a grant, and claim_all_quests
    // relies on that.
    if (out.value.empty()) {
        out.refuse();
        out.save = refreshed;
        out.value = Record::object();
        return out;
    }
    out.done();
    return out;
}

// The chest's refusals: locked first, then the action's own (empty or used up).
Action<Record> _chest_refusal(const Record& status, bool none_left, const char* none_text) {
    // When neither case applies the action comes back not refused and not done either, which
    // callers read as leave to go on.
    Action<Record> out;
    out.value = Record::object();
    if (!get_bool(status, "unlocked")) {
        out.refuse(PlayerRules::AFK_LOCKED);
    } else if (none_left) {
        out.refuse(none_text);
    }
    return out;
}

}  // namespace

void PlayerRules::add_amount(int64_t& field, int64_t amount) {
    // Zero and negative amounts are ignored, so this helper can only raise a balance; spending is
    // written out where it happens.
    if (amount <= 0) return;
    // The room left is compared instead of the sum, because the sum itself could overflow, which
    // is undefined for signed integers. With 5 left below the maximum and an amount of 10, the
    // field stops at the maximum.
    if (field > std::numeric_limits<int64_t>::max() - amount) {
        field = std::numeric_limits<int64_t>::max();
    } else {
        field += amount;
    }
}

Record PlayerRules::give_reward(PlayerState& s, const Record& reward) {
    if (!reward.is_object() || reward.empty()) return Record::object();
    // The answer starts as a copy, so keys that are no currency pass through unpaid, while the
    // currency keys are overwritten with what was really granted: {"gold": -5, "note": "x"}
    // becomes {"gold": 0, "note": "x"}.
    Record out = reward;
    // The order has to match REWARD_KEYS position by position; a key moved in one place only would
    // pay into the wrong balance. A new key also needs a field here, or the index runs past the
    // array.
    int64_t* const fields[] = {&s.gems, &s.gold, &s.potions, &s.tickets, &s.shards};
    for (size_t k = 0; k < REWARD_KEYS.size(); ++k) {
        const auto it = reward.find(REWARD_KEYS[k]);
        if (it == reward.end()) continue;
        const int64_t amount = _amount(*it);
        add_amount(*fields[k], amount);
        out[std::string(REWARD_KEYS[k])] = amount;
    }
    return out;
}

Action<Record> PlayerRules::claim_quest(PlayerState& s, ActionContext& ctx, const std::string& id) {
    // The periods are brought up to date before anything is looked up, so the claim is judged by
    // the current day and week.
    const bool refreshed = refresh_quests(s, ctx);
    // A quest whose reward is empty is still claimed, and that is saved.
    const Record& quest = s.quests->find(id);
    // This has to be read before the claim, which changes the answer.
    const bool claimable = !quest.empty() && s.quests->can_claim(quest);
    // A copy: the catalogue's entry stays as it is.
    const Record reward = s.quests->claim(id);
    // A claimed quest with an empty reward comes back refused, yet with its save flag set; the
    // event step below is then skipped.
    Action<Record> out = _granted(s, reward, refreshed || claimable);
    if (!out.refused) event_quests(s, ctx, out.value);
    return out;
}

Action<Record> PlayerRules::claim_login(PlayerState& s, ActionContext& ctx) {
    const bool refreshed = refresh_quests(s, ctx);
    return _granted(s, s.quests->claim_login(), refreshed);
}

Action<Record> PlayerRules::claim_all_quests(PlayerState& s, ActionContext& ctx) {
    const bool refreshed = refresh_quests(s, ctx);
    Record total = Record::object();
    int claimed = 0;
    // A second pass takes the quests that a later claim of the first pass finished.
    for (int pass = 0; pass < 2; ++pass) {
        claimed += _claim_list(s, s.quests->daily(), total);
        claimed += _claim_list(s, s.quests->weekly(), total);
    }
    // Nothing was claimed in either pass, so the empty record leads _granted to refuse and to save
    // only a period change.
    if (claimed == 0) return _granted(s, Record::object(), refreshed);
    // Quests that give nothing still count as claimed.
    if (total.empty()) total["gems"] = 0;
    Action<Record> out = _granted(s, total, refreshed);
    event_quests(s, ctx, out.value);
    return out;
}

void PlayerRules::event_quests(PlayerState& s, ActionContext& ctx, Record& reward) {
    // The event is told how many daily quests are claimed in total, not how many this call added:
    // with three claimed earlier and one now it receives 4. Weekly quests are not counted.
    int64_t daily_claimed = 0;
    for (const Record& quest : s.quests->daily()) {
        if (s.quests->is_claimed(quest)) ++daily_claimed;
    }
    if (!s.event_progress.is_object()) s.event_progress = Record::object();
    apply_event(s, reward,
                EventConfig::track_mission(s.event_progress, s.today(ctx.clock), "quetes", 0,
                                           daily_claimed));
}

std::vector<std::string> PlayerRules::event_notices(const Record& progress) {
    std::vector<std::string> out;
    if (!progress.is_array()) return out;
    for (const Record& report : progress) {
        if (!report.is_object()) continue;
        for (const Record& mission : get_array(report, "missions")) {
            std::string text = MISSION_DONE;
            // The first "%s" takes the mission; only after that does the next search find the
            // second one, for the name of the points. The template needs all its placeholders,
            // since replace throws std::out_of_range when find comes up empty.
            text.replace(text.find("%s"), 2, to_text(mission));
            text.replace(text.find("%d"), 2, std::to_string(get_int(report, "gained", 0)));
            text.replace(text.find("%s"), 2, get_string(report, "points_name"));
            out.push_back(std::move(text));
        }
        for (const Record& unlocked : get_array(report, "unlocked")) {
            std::string text = EVENT_REWARD;
            text.replace(text.find("%s"), 2, to_text(unlocked));
            out.push_back(std::move(text));
        }
    }
    return out;
}

const Record& PlayerRules::afk_state(PlayerState& s, ActionContext& ctx) {
    // A missing or malformed chest starts filling now. Even a plain status query can therefore
    // write to the player state.
    if (!s.afk.is_object() || !has_key(s.afk, "since")) {
        s.afk = AfkConfig::new_state(ctx.clock.unix_seconds());
    }
    return s.afk;
}

Record PlayerRules::afk_status(PlayerState& s, ActionContext& ctx) {
    const Record& state = afk_state(s, ctx);
    const std::string day = s.today(ctx.clock);
    // Waiting time sets only "pending"; "quick" below is the loot of a fixed span and does not
    // depend on how long the chest has filled.
    const int64_t seconds = AfkConfig::elapsed(state, ctx.clock.unix_seconds());
    Record out = Record::object();
    out["unlocked"] = AfkConfig::unlocked(s.stages_cleared);
    out["seconds"] = seconds;
    out["cap"] = AfkConfig::cap_seconds();
    out["pending"] = AfkConfig::loot(s.stages_cleared, seconds, day);
    out["rate"] = AfkConfig::rate(s.stages_cleared);
    out["quick_left"] = AfkConfig::quick_left(state, day);
    out["quick"] = AfkConfig::loot(s.stages_cleared, AfkConfig::quick_seconds(), day);
    return out;
}

Action<Record> PlayerRules::claim_afk(PlayerState& s, ActionContext& ctx) {
    // The status is a copy taken before the chest's start time is reset, so the loot paid below is
    // still that of the time waited. Building it also makes sure s.afk is an object to write to.
    const Record status = afk_status(s, ctx);
    const Record& pending = get_object(status, "pending");
    Action<Record> out = _chest_refusal(status, AfkConfig::is_empty(pending), AFK_EMPTY);
    if (out.refused) return out;
    // Filling beyond the cap, and what the loot's divisions leave over, is lost.
    s.afk["since"] = ctx.clock.unix_seconds();
    return _granted(s, pending, false);
}

Action<Record> PlayerRules::quick_afk(PlayerState& s, ActionContext& ctx) {
    const Record status = afk_status(s, ctx);
    Action<Record> out =
        _chest_refusal(status, get_int(status, "quick_left", 0) <= 0, AFK_QUICK_USED);
    if (out.refused) return out;
    const std::string day = s.today(ctx.clock);
    // The count belongs to a day: with two uses noted yesterday, the first use today stores 1 and
    // the next 2. "since" is left alone, so a quick claim does not disturb the chest that is
    // filling.
    s.afk["quick_used"] =
        get_string(s.afk, "quick_day") != day ? 1 : get_int(s.afk, "quick_used", 0) + 1;
    s.afk["quick_day"] = day;
    return _granted(s, get_object(status, "quick"), false);
}

AchievementCounters PlayerRules::achievement_counters(const PlayerState& s) {
    AchievementCounters c;
    c.stages_cleared = s.stages_cleared;
    c.total_pulls = s.gacha->total_pulls();
    c.tower_best = get_int(s.tower, "best", 0);
    for (const Record& hero : s.heroes) {
        const Record& id = get_value(hero, "id");
        // Only heroes on the current list count, so a collection entry with no hero behind it adds
        // nothing, nor does one with a count of 0.
        if (id.is_string() && get_int(s.collection, id.get_ref<const std::string&>(), 0) > 0) {
            ++c.heroes_owned;
        }
    }
    // This is a pointer into the player state, not a copy; the counters must not outlive it.
    c.achievements = &s.achievements;
    return c;
}

Record PlayerRules::achievement_state(const PlayerState& s) {
    return Record{{"stages_cleared", s.stages_cleared},
                  {"gacha", s.gacha->to_dict()},
                  {"collection", s.collection},
                  {"tower", s.tower},
                  {"achievements", s.achievements}};
}

Record PlayerRules::achievement_status(const PlayerState& s) {
    return AchievementConfig::status(achievement_counters(s));
}

Action<bool> PlayerRules::claim_achievement(PlayerState& s, const std::string& id) {
    Action<bool> out;
    // The rows are a separate record, so the chosen row stays valid while _claim_row replaces
    // s.achievements.
    const Record rows = achievement_status(s);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const Record& r) { return get_string(r, "id") == id; });
    if (id.empty() || row == rows.end()) {
        out.refuse(ACHIEVEMENT_UNKNOWN);
        return out;
    }
    // A row claimed earlier ends here as well, with the same text as an unfinished one.
    if (!_finished(*row)) {
        out.refuse(ACHIEVEMENT_NOT_DONE);
        return out;
    }
    _claim_row(s, *row);
    out.value = true;
    out.done();
    return out;
}

Action<Record> PlayerRules::claim_all_achievements(PlayerState& s) {
    Action<Record> out;
    int64_t count = 0;
    int64_t gems = 0;
    Record titles = Record::array();
    // The rows are read once: a claim only adds to the claimed list.
    for (const Record& row : achievement_status(s)) {
        if (!_finished(row)) continue;
        _claim_row(s, row);
        ++count;
        add_amount(gems, get_int(row, "gems", 0));
        const std::string title = get_string(row, "title");
        if (!title.empty()) titles.push_back(title);
    }
    out.value = Record{{"count", count}, {"gems", gems}, {"titles", std::move(titles)}};
    // With nothing to claim the action is neither done nor refused; the value then holds zeros and
    // an empty title list.
    if (count > 0) out.done();
    return out;
}

}  // namespace ardanel
