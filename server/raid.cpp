// The weekly raid: one boss per guild and week with a shared pool of hit points; a boss felled
// comes back one level higher.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

#include "core/dates.h"
#include "guilds.h"
#include "net/endpoints.h"
#include "rules/combat_config.h"
#include "rules/gear_config.h"
#include "rules/stage_data.h"
#include "social_sql.h"

namespace ardanel {

using namespace social;

namespace {

// Odd levels bring the fallen seraph, even ones the guardian of the void.
const char* _boss_name(int64_t level) {
    return level % 2 == 1 ? "Séraphin déchu" : "Gardien du Néant";
}
// Uses the same parity as _boss_name; both must change together or a boss would carry the other
// one's element.
const char* _boss_element(int64_t level) {
    return level % 2 == 1 ? "Lumière" : "Ombre";
}

// Zero or less means no daily limit: _raid then shows one attack left, and _raid_attack takes no
// daily use. Three applies when the setting is absent.
int64_t _per_day() {
    return get_int(GearConfig::raid(), "attacks_per_day", 3);
}

}  // namespace

Record SocialRoutes::_boss_unit(int64_t level) {
    // Level 1 fights with stats of level 10, level 2 with 18, and level 11 reaches 10 + 8 * 10 =
    // 90. The cap holds from there on, so later bosses change name and element but not stat level.
    const int stat_level = static_cast<int>(std::min<int64_t>(90, 10 + 8 * (level - 1)));
    const Record monster{
        {"name", _boss_name(level)}, {"role", "Tank"}, {"element", _boss_element(level)}};
    return StageData::enemy_unit("raid_boss", monster, 5, true, stat_level,
                                 CombatConfig::stats("Tank", 5, 0, stat_level));
}

// Creates the guild's boss for the week on first request, then reads the row back. The read is
// needed because the insert leaves an existing row alone, and that row may already hold a higher
// level or fewer hit points.
SocialRoutes::Boss SocialRoutes::_boss(int64_t guild_id) {
    const std::string wk = week();
    const int64_t hp =
        CombatConfig::stats_from(get_object(_boss_unit(1), "stats")).hp * RAID_HP_FIGHTS;
    run(_store,
        "INSERT INTO raid_bosses (guild_id, week, level, hp_max, hp_left) VALUES (?, ?, 1, ?, ?) "
        "ON CONFLICT (guild_id, week) DO NOTHING",
        {i(guild_id), t(wk), i(hp), i(hp)});
    Boss boss;
    const auto found = rows(_store,
                            "SELECT level, hp_max, hp_left, kills FROM raid_bosses WHERE guild_id "
                            "= ? AND week = ?",
                            {i(guild_id), t(wk)});
    // When the read fails or finds nothing, the boss keeps the default values of its type.
    if (found && !found->empty()) {
        const Row& r = found->front();
        boss = Boss{num(r, 0), num(r, 1), num(r, 2), num(r, 3)};
    }
    return boss;
}

// Builds the raid panel for one player. It is not a pure read: it calls _settle, and for a guild
// member _boss may insert the week's row.
Record SocialRoutes::_raid(int64_t me) {
    const std::string wk = week();
    const auto monday = parse_date_key(wk);
    const int64_t per_day = _per_day();
    // These values are the whole answer for a player without a guild, so each key the panel needs
    // in that case is set here.
    Record out{{"in_guild", false},
               {"attacks_left", 0},
               {"attacks_per_day", per_day},
               {"ranking", Record::array()},
               {"week_end", monday ? date_key(*monday + 7) : std::string()}};
    _settle();
    const auto guild_id = guild_of(_store, me);
    if (!guild_id) return out;
    out["in_guild"] = true;
    const Boss boss = _boss(*guild_id);
    out["boss"] = Record{{"name", _boss_name(boss.level)},
                         {"element", _boss_element(boss.level)},
                         {"level", boss.level},
                         {"hp_max", boss.hp_max},
                         {"hp_left", boss.hp_left}};
    const int64_t used =
        one(_store, "SELECT COUNT(*) FROM raid_attacks WHERE account_id = ? AND day = ?",
            {i(me), t(day())})
            .value_or(0);
    // With 3 a day and 1 used, 2 remain; the floor at 0 covers a count above the limit, for
    // example after the limit was lowered.
    out["attacks_left"] = per_day <= 0 ? 1 : std::max<int64_t>(0, per_day - used);
    Record ranking = Record::array();
    // -1 means no attack this week. A player whose attacks all did 0 damage gets 0 instead, and so
    // still sees a reward.
    int64_t my_damage = -1;
    int64_t best = -1;
    std::string best_name;
    const auto found = rows(_store,
                            "SELECT r.account_id, a.username, SUM(r.damage), COUNT(*) FROM "
                            "raid_attacks r JOIN accounts a ON a.id = r.account_id WHERE "
                            "r.guild_id = ? AND r.week = ? GROUP BY r.account_id, a.username "
                            "ORDER BY SUM(r.damage) DESC, r.account_id",
                            {i(*guild_id), t(wk)});
    // The query sorts by total damage, then by account id, so the first row is the guild's best
    // and a tie goes to the lower id. A failed read gives an empty ranking.
    for (const Row& r : found ? *found : std::vector<Row>{}) {
        if (num(r, 0) == me) my_damage = num(r, 2);
        if (best < 0) best = num(r, 0);
        ranking.push_back(
            Record{{"username", text(r, 1)}, {"damage", num(r, 2)}, {"attacks", num(r, 3)}});
    }
    out["ranking"] = std::move(ranking);
    if (my_damage >= 0) {
        // The week's share if it ended now: per boss felled, gems and loot for everybody; gold
        // by damage; extra loot for the guild's best.
        const Record& rule = GearConfig::raid();
        // With the default settings, 2 kills give the best player 2 * 1 + 2 = 4 drops and 80 gems;
        // 1234 damage gives 123 gold, the division dropping the rest.
        const int64_t drops = boss.kills * get_int(rule, "weekly_drops_per_kill", 1) +
                              (best == me ? get_int(rule, "mvp_bonus_drops", 2) : 0);
        out["my_reward"] = Record{{"gems", boss.kills * get_int(rule, "weekly_gems_per_level", 40)},
                                  {"gold", my_damage / 10},
                                  {"drops", drops}};
    } else {
        out["my_reward"] = Record();
    }
    return out;
}

// Takes a daily use, fights inside the player's state edit, then books the damage on the guild's
// boss under _locked. The use comes first so that no fight runs without one, and it is handed back
// if the rule does not go through.
HttpReply SocialRoutes::_raid_attack(int64_t me) {
    const std::string wk = week();
    const auto guild_id = guild_of(_store, me);
    if (!guild_id) return HttpReply::detail(409, NO_GUILD);
    const int64_t per_day = _per_day();
    const int64_t used =
        one(_store, "SELECT COUNT(*) FROM raid_attacks WHERE account_id = ? AND day = ?",
            {i(me), t(day())})
            .value_or(0);
    // Kept for the whole attack, so the use taken, the use handed back and the stored attack row
    // share one day even if midnight passes meanwhile.
    const std::string today = day();
    if (per_day > 0 && !take_daily_use(_store, me, "raid", today, per_day, used)) {
        // A false return can also come from a store failure, which must not be answered as a day
        // without attacks left.
        if (_store.failed()) return HttpReply::detail(503, Router::UNAVAILABLE);
        return HttpReply::detail(409, NO_ATTACKS);
    }
    // The fight runs against the boss as read here, outside the lock. Other members may strike
    // before the damage is booked, so level and hit points are read again below.
    const Boss boss = _boss(*guild_id);
    const Record unit = _boss_unit(boss.level);
    const int rounds = static_cast<int>(get_int(GearConfig::raid(), "rounds", 10));

    int64_t dealt = 0;
    PlayerRoutes::Applied applied = _players.apply(me, [&](PlayerState& s, ActionContext& ctx) {
        const Record team = s.team_units();
        if (team.empty()) return PlayerRoutes::Act::refused(NO_TEAM);
        const BattleResult result = _fight(ctx, team, Record::array({unit}), true, rounds);
        const auto last = result.last_snapshot();
        const size_t at = team.size();
        // The boss stands right after the team in the snapshot: index 4 for a team of 4. With 5000
        // maximum and 3800 left, dealt is 1200. It is assigned, not added, so a repeated run of
        // the rule would not count twice.
        dealt = last.size() > at ? std::max<int64_t>(0, last[at].max_hp - last[at].hp) : 0;
        s.achievements["raid_attacks"] = get_int(s.achievements, "raid_attacks") + 1;
        return PlayerRoutes::Act::wrote(Record{{"battle", result.to_record()}});
    });
    if (!applied.act || applied.act->status != 200) {
        if (per_day > 0) give_back_daily_use(_store, me, "raid", today);
        return _players.answer(me, std::move(applied));
    }

    bool killed = false;
    int64_t level = boss.level;
    int64_t damage = 0;
    const bool stored = _locked(*guild_id, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!Store::exec(q,
                         "SELECT level, hp_left FROM raid_bosses WHERE guild_id = ? AND week = ?",
                         {i(*guild_id), t(wk)}) ||
            !q.next()) {
            return false;
        }
        // From here level is that of the boss actually struck, which the answer reports even when
        // this blow brings the next one.
        level = num(q, 0);
        const int64_t left = num(q, 1);
        // Releases the result of the select before the same query object runs the update.
        q.finish();
        // The damage of a fight against a weaker boss of the last level counts up to what is left.
        damage = std::min(dealt, left);
        // Damage is already capped at left, so this is true just when the pool is emptied: with
        // 500 left, 800 dealt books 500 and kills, while 300 leaves 200.
        killed = damage >= left;
        bool done = true;
        if (killed) {
            // The next boss starts with a full pool for its own level; damage beyond the old pool
            // is not carried over.
            const int64_t hp =
                CombatConfig::stats_from(get_object(_boss_unit(level + 1), "stats")).hp *
                RAID_HP_FIGHTS;
            done = Store::exec(q,
                               "UPDATE raid_bosses SET level = level + 1, kills = kills + 1, "
                               "hp_max = ?, hp_left = ? WHERE guild_id = ? AND week = ?",
                               {i(hp), i(hp), i(*guild_id), t(wk)});
        } else {
            done = Store::exec(q,
                               "UPDATE raid_bosses SET hp_left = hp_left - ? WHERE guild_id = ? "
                               "AND week = ?",
                               {i(damage), i(*guild_id), t(wk)});
        }
        // The attack row is written only after the boss update succeeded, and holds the capped
        // damage that the ranking sums up.
        return done && Store::exec(q,
                                   "INSERT INTO raid_attacks (guild_id, week, day, account_id, "
                                   "damage) VALUES (?, ?, ?, ?, ?)",
                                   {i(*guild_id), t(wk), t(today), i(me), i(damage)});
    });
    if (!stored) return HttpReply::detail(503, Router::UNAVAILABLE);
    Record& answer = applied.act->answer;
    answer["damage"] = damage;
    answer["killed"] = killed;
    answer["boss_level"] = level;
    // Built after the damage is stored, so the panel shows the new hit points. The answer
    // reference points into applied, so the keys must be set before applied is moved.
    answer["raid"] = _raid(me);
    return _players.answer(me, std::move(applied));
}

void SocialRoutes::_add_raid_routes(EndpointTable& table) {
    namespace e = endpoints;
    table.handle(e::RAID, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return answer("raid", _raid(c.session->account_id));
    });
    table.handle(e::RAID_ATTACK, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return _raid_attack(c.session->account_id);
    });
}

}  // namespace ardanel
