// Summoning and hero growth: paying for pulls, owned copies, awakening, levels and the camp.

#include "game/player_rules.h"
#include "game/rule_books.h"
#include "rules/awakening_config.h"
#include "rules/gacha_config.h"

namespace ardanel {

namespace {

// Puts n in place of the first "%d" only; a text without that mark comes back unchanged.
std::string _with_number(std::string text, int64_t n) {
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

// Pays one level of the hero and raises it.
void _pay_level(PlayerState& s, const std::string& id, const Record& cost) {
    // Nothing is checked here, so callers must have passed can_level_up first or the balances
    // could go below zero. level_of gives 1 for a hero without an entry, so the first paid level
    // stores 2.
    s.gold -= get_int(cost, "gold");
    s.potions -= get_int(cost, "potions");
    s.levels[id] = s.level_of(id) + 1;
}

// Reports the whole gain in one call, so three levels count as 3 in "level_up". Both callers
// refuse a gain of zero before coming here.
void _levels_gained(PlayerState& s, ActionContext& ctx, Action<int>& out) {
    PlayerRules::refresh_quests(s, ctx);
    s.quests->track("level_up", out.value);
    out.done();
}

}  // namespace

// The copy count rises even when the copy is surplus. With a maximum awakening of 6, a hero at 4
// with one spare gives 4 + 1 < 6, so the copy is kept as a second spare; the next one meets 4 + 2
// = 6 and is "overflow". Nothing is paid for it here: summon does that.
std::string PlayerRules::add_copy(PlayerState& s, const std::string& id) {
    const int64_t copies = get_int(s.collection, id, 0) + 1;
    s.collection[id] = copies;
    if (copies == 1) return "new";
    const int64_t spare = s.dupes_of(id);
    if (std::max(0, s.awakening_of(id)) + spare < GachaConfig::MAX_AWAKENING) {
        s.dupes[id] = spare + 1;
        return "dupe";
    }
    return "overflow";
}

Action<Record> PlayerRules::summon(PlayerState& s, ActionContext& ctx, int64_t count,
                                   const std::string& banner_key) {
    Action<Record> out;
    out.value = Record::array();
    if (!s.can_pay(count, banner_key)) {
        out.refuse();
        return out;
    }
    // Tickets pay for the whole batch or for none of it: 9 tickets towards 10 pulls stay untouched
    // and gems cover all ten. The gem branch needs no check of its own, because can_pay accepted
    // one of the two.
    if (s.tickets >= count) {
        s.tickets -= count;
    } else {
        s.gems -= s.gem_cost(count, banner_key);
    }
    const auto pulls = s.gacha->pull_many(static_cast<int>(count), banner_key);
    // Copies are added in pull order, so a hero drawn twice in one batch can be "new" first and
    // "dupe" after.
    for (const PullHandle& pull : pulls) {
        PullResult& r = *pull;
        const std::string kind = add_copy(s, r.id);
        int64_t shards = 0;
        int64_t gold = 0;
        if (kind == "overflow") {
            shards = GachaConfig::surplus_shards(r.rarity);
            gold = GachaConfig::surplus_gold(r.rarity);
        }
        r.set_new(kind == "new");
        r.set_shards(shards);
        r.set_gold(gold);
        // Last, as the record has always shown it.
        if (kind == "dupe") r.set_dupe(s.dupes_of(r.id));
        // Both amounts are zero unless the copy was surplus, so other pulls leave the balances
        // alone.
        s.shards += shards;
        s.gold += gold;
        out.value.push_back(r.to_record());
    }
    refresh_quests(s, ctx);
    s.quests->track("summon", count);
    out.done();
    return out;
}

// Checks run from the hero's cap to spare copies to stones, and the first failure picks the
// message. Nothing is spent before all three pass, and value stays -1 on a refusal.
Action<int> PlayerRules::awaken(PlayerState& s, ActionContext&, const std::string& id) {
    Action<int> out;
    out.value = -1;
    const Record info = s.awaken_info(id);
    // Empty info stands for a hero not owned as well as one fully awakened.
    if (info.empty()) {
        out.refuse(AWAKEN_MAX);
        return out;
    }
    if (get_int(info, "dupes") < 1) {
        out.refuse(AWAKEN_DUPE);
        return out;
    }
    const int64_t cost = get_int(info, "cost");
    if (s.stones < cost) {
        out.refuse(_with_number(AWAKEN_STONES, cost));
        return out;
    }
    s.stones -= cost;
    const int64_t spare = s.dupes_of(id) - 1;
    // The last spare removes the key instead of leaving a zero; dupes_of reads 0 either way.
    if (spare > 0) {
        s.dupes[id] = spare;
    } else {
        s.dupes.erase(id);
    }
    out.value = static_cast<int>(get_int(info, "target"));
    s.awakening[id] = out.value;
    out.done();
    return out;
}

Action<int> PlayerRules::level_up(PlayerState& s, ActionContext& ctx, const std::string& id,
                                  int64_t times) {
    Action<int> out;
    // The cost is worked out afresh for each level, since it depends on the level just reached.
    // Asking for 10 with means for 3 raises 3 and succeeds; a times of zero or less ends in the
    // refusal below.
    while (out.value < times && s.can_level_up(id)) {
        _pay_level(s, id, s.next_level_cost(id));
        ++out.value;
    }
    if (out.value == 0) {
        out.refuse();
        return out;
    }
    _levels_gained(s, ctx, out);
    return out;
}

// Searches the team again after each paid level, which evens the heroes out. Levels 3, 1, 2 become
// 3, 2, 2, then 3, 3, 2, then 3, 3, 3, if no cap or cost intervenes.
Action<int> PlayerRules::level_up_team(PlayerState& s, ActionContext& ctx) {
    Action<int> out;
    for (;;) {
        // The lowest level below its cap, the first in team order on equal levels.
        std::string pick;
        int lowest = 0;
        for (const Record& entry : s.team) {
            if (!entry.is_string()) continue;
            const std::string id = entry.get<std::string>();
            if (!s.owns(id) || s.level_of(id) >= s.max_level_of(id)) continue;
            if (pick.empty() || s.level_of(id) < lowest) {
                pick = id;
                lowest = s.level_of(id);
            }
        }
        // Stops when the picked hero can't be paid for; a higher hero is not tried in its place.
        if (pick.empty() || !s.can_level_up(pick)) break;
        _pay_level(s, pick, s.next_level_cost(pick));
        ++out.value;
    }
    if (out.value == 0) {
        out.refuse(TEAM_LEVEL_NONE);
        return out;
    }
    _levels_gained(s, ctx, out);
    return out;
}

std::string PlayerRules::team_levels_text(int64_t gained) {
    if (gained <= 0) return "";
    if (gained == 1) return TEAM_LEVEL_ONE;
    return _with_number(TEAM_LEVEL_MANY, gained);
}

Action<bool> PlayerRules::set_camp(PlayerState& s, ActionContext&, const std::string& new_camp) {
    Action<bool> out;
    if (!CombatConfig::is_camp(new_camp) || new_camp == s.camp) {
        out.refuse();
        return out;
    }
    const int64_t cost = s.camp_change_cost();
    if (s.gems < cost) {
        out.refuse(_with_number(CAMP_GEMS, cost));
        return out;
    }
    s.gems -= cost;
    // Must run before camp is overwritten, as it tells a first choice from a change. The first
    // choice is not counted, so the first change still costs 0; that change sets the count to 1
    // and later ones cost gems.
    if (!s.camp.empty()) ++s.camp_changes;
    s.camp = new_camp;
    if (!s.avatar_custom) {
        const Record look = CosmeticConfig::camp_look(new_camp);
        // Replaces just the slots the camp's look names; other slots of the avatar keep their
        // piece.
        for (const auto& [slot, piece] : look.items()) s.avatar[slot] = piece;
    }
    out.value = true;
    out.done();
    return out;
}

}  // namespace ardanel
