// The weekly guild war: each guild meets one other for a week; every attack on a defence of the
// other guild scores points, won or lost.

#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/dates.h"
#include "guilds.h"
#include "net/endpoints.h"
#include "social_sql.h"

namespace ardanel {

using namespace social;

// Finds the week's opponent and makes the pair on first need. The result is empty when the guild
// is too small, when no other guild is free or when the database fails.
std::optional<int64_t> SocialRoutes::_opponent_guild(int64_t guild_id, int64_t members) {
    const std::string wk = week();
    if (const auto paired =
            one(_store, "SELECT opponent_id FROM gvg_matches WHERE week = ? AND guild_id = ?",
                {t(wk), i(guild_id)})) {
        return paired;
    }
    // The size only matters for making a new pair. A guild that shrinks after being paired keeps
    // its opponent, as the lookup above has already returned.
    if (members < GVG_MIN_MEMBERS) return std::nullopt;
    // The first look of the week pairs the guild with the oldest guild ready and not yet paired.
    std::optional<int64_t> paired;
    _store.run([&](QSqlDatabase& db) {
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        // Pairing one pair at a time: the own guild's row is held first.
        bool done = Store::exec(q, "UPDATE guilds SET turn = turn + 1 WHERE id = ?", {i(guild_id)});
        // Looks again inside the transaction, since another request may have paired this guild
        // after the first lookup. That pair is then used and no second one is made.
        done = done && Store::exec(q,
                                   "SELECT opponent_id FROM gvg_matches WHERE week = ? AND "
                                   "guild_id = ?",
                                   {t(wk), i(guild_id)});
        if (done && q.next()) {
            paired = num(q, 0);
            db.commit();
            return true;
        }
        // Releases the finished select before the same query object runs another statement.
        q.finish();
        done =
            done && Store::exec(q,
                                "SELECT id FROM guilds WHERE id <> ? AND members >= ? AND id NOT "
                                "IN (SELECT guild_id FROM gvg_matches WHERE week = ?) ORDER BY "
                                "id LIMIT 1",
                                {i(guild_id), i(GVG_MIN_MEMBERS), t(wk)});
        std::optional<int64_t> other;
        if (done && q.next()) other = num(q, 0);
        q.finish();
        // The pair is stored from both sides, so each guild finds its opponent by its own id:
        // guilds 3 and 8 give the rows (3, 8) and (8, 3).
        if (done && other) {
            done = Store::exec(q,
                               "INSERT INTO gvg_matches (week, guild_id, opponent_id) VALUES (?, "
                               "?, ?), (?, ?, ?)",
                               {t(wk), i(guild_id), i(*other), t(wk), i(*other), i(guild_id)});
        }
        // A pair taken meanwhile by another process breaks the primary key: no pair this time.
        if (done && db.commit()) {
            // Finding no free guild is not an error: the transaction commits without a pair, the
            // result stays empty and a later look can try again.
            if (other) paired = other;
            return true;
        }
        db.rollback();
        return false;
    });
    return paired;
}

// Fills the reply in stages and returns it as it stands at the first thing missing. The rules are
// there for everybody, in_guild turns true for a member, and match stays empty until both guilds
// have been read.
Record SocialRoutes::_gvg(int64_t me) {
    const std::string wk = week();
    // The week's key is itself a date, and the war ends seven days after it: a week keyed on the
    // 3rd ends on the 10th. A key that cannot be parsed gives an empty end.
    const auto monday = parse_date_key(wk);
    Record out{{"in_guild", false},
               {"attacks_per_day", GVG_ATTACKS},
               {"points_win", GVG_POINTS_WIN},
               {"points_loss", GVG_POINTS_LOSS},
               {"rewards", Record{{"win", GVG_REWARD_WIN}, {"loss", GVG_REWARD_LOSS}}},
               {"min_members", GVG_MIN_MEMBERS},
               {"ends", monday ? date_key(*monday + 7) : std::string()},
               {"match", Record()}};
    _settle();
    const auto guild_id = guild_of(_store, me);
    if (!guild_id) return out;
    out["in_guild"] = true;
    const auto own = _guild_row(*guild_id);
    if (!own) return out;
    const auto other_id = _opponent_guild(*guild_id, own->members);
    if (!other_id) return out;
    const auto other = _guild_row(*other_id);
    if (!other) return out;
    // SUM over no rows is NULL in SQL, so COALESCE turns a guild without attacks into a score of
    // 0.
    const auto score = [&](int64_t g) {
        return one(_store,
                   "SELECT COALESCE(SUM(points), 0) FROM gvg_attacks WHERE week = ? AND guild_id = "
                   "?",
                   {t(wk), i(g)})
            .value_or(0);
    };
    // The count goes by account and not by guild, so changing guild during the day does not bring
    // new attacks.
    const int64_t used = one(_store,
                             "SELECT COUNT(*) FROM gvg_attacks WHERE week = ? AND day = ? AND "
                             "account_id = ?",
                             {t(wk), t(day()), i(me)})
                             .value_or(0);
    // The other guild's members with a card, in the order they joined, each read with the
    // times it was beaten this week in one statement (the defence itself is not needed here).
    Record defenders = Record::array();
    const auto members = rows(
        _store,
        "SELECT m.account_id, a.username, c.defense_power, c.heroes, (SELECT COUNT(*) FROM "
        "gvg_attacks x WHERE x.week = ? AND x.defender = m.account_id AND x.win = 1) FROM "
        "guild_members m JOIN player_cards c ON c.account_id = m.account_id JOIN accounts a ON "
        "a.id = m.account_id WHERE m.guild_id = ? ORDER BY m.n",
        {t(wk), i(*other_id)});
    // The column numbers follow the order of the select: id, pseudo, power, heroes, times beaten.
    // A failed query shows as an empty list and the rest of the match is still answered.
    for (const Row& row : members ? *members : std::vector<Row>{}) {
        Record heroes = Record::array();
        for (const Record& h : record(row, 3, Record::array())) {
            heroes.push_back(Record{{"rarity", get_int(h, "rarity", 3)},
                                    {"name", get_string(h, "name")},
                                    {"level", get_int(h, "level", 1)}});
        }
        defenders.push_back(Record{{"user_id", num(row, 0)},
                                   {"username", text(row, 1)},
                                   {"power", num(row, 2)},
                                   {"heroes", std::move(heroes)},
                                   {"beaten", num(row, 4)}});
    }
    Record contributions = Record::array();
    // Filters on the guild stored with each attack, so the points of a player who has since left
    // still appear under the guild that earned them.
    const auto found = rows(_store,
                            "SELECT a.username, COUNT(*), SUM(g.win), SUM(g.points) FROM "
                            "gvg_attacks g JOIN accounts a ON a.id = g.account_id WHERE g.week = ? "
                            "AND g.guild_id = ? GROUP BY a.username ORDER BY SUM(g.points) DESC, "
                            "a.username",
                            {t(wk), i(*guild_id)});
    for (const Row& row : found ? *found : std::vector<Row>{}) {
        contributions.push_back(Record{{"username", text(row, 0)},
                                       {"attacks", num(row, 1)},
                                       {"wins", num(row, 2)},
                                       {"points", num(row, 3)}});
    }
    Record opponent{{"name", other->name}, {"tag", other->tag}};
    if (!other->emblem.empty()) opponent["emblem"] = other->emblem;
    // Attacks left stops at zero even if more attacks are on record than the daily number.
    out["match"] = Record{{"opponent", std::move(opponent)},
                          {"my_score", score(*guild_id)},
                          {"their_score", score(*other_id)},
                          {"attacks_left", std::max<int64_t>(0, GVG_ATTACKS - used)},
                          {"defenders", std::move(defenders)},
                          {"contributions", std::move(contributions)}};
    return out;
}

// Everything that can refuse the attack without a fight is checked first, then one daily use is
// taken, the fight is played and the points are stored.
HttpReply SocialRoutes::_gvg_attack(int64_t me, int64_t defender) {
    const std::string wk = week();
    const auto guild_id = guild_of(_store, me);
    if (!guild_id) return HttpReply::detail(409, NO_GUILD);
    const auto own = _guild_row(*guild_id);
    const auto other_id = own ? _opponent_guild(*guild_id, own->members) : std::nullopt;
    if (!other_id) return HttpReply::detail(409, NO_MATCH);
    // A defender without a guild gives an empty optional, which never equals other_id because that
    // one is known to be set here.
    if (guild_of(_store, defender) != other_id) return HttpReply::detail(409, UNKNOWN_DEFENDER);
    const int64_t used = one(_store,
                             "SELECT COUNT(*) FROM gvg_attacks WHERE week = ? AND day = ? AND "
                             "account_id = ?",
                             {t(wk), t(day()), i(me)})
                             .value_or(0);
    // Read before a daily use is taken, so a defender without a card costs the attacker nothing.
    const auto card = _card(defender);
    if (!card) return HttpReply::detail(409, UNKNOWN_DEFENDER);
    // Held in a variable so that taking the use, giving it back and the stored attack all name the
    // same day, even if midnight passes during the fight.
    const std::string today = day();
    if (!take_daily_use(_store, me, "war", today, GVG_ATTACKS, used)) {
        if (_store.failed()) return HttpReply::detail(503, Router::UNAVAILABLE);
        return HttpReply::detail(409, NO_ATTACKS);
    }

    bool won = false;
    PlayerRoutes::Applied applied = _players.apply(me, [&](PlayerState& s, ActionContext& ctx) {
        const Record team = s.team_units();
        if (team.empty()) return PlayerRoutes::Act::refused(NO_TEAM);
        const BattleResult result = _fight(ctx, team, card->defense, false);
        // Carried out of the lambda for the points below. Only a victory of the player's side
        // counts as won; any other result scores as a loss.
        won = result.winner == BattleWinner::Player;
        return PlayerRoutes::Act::kept(Record{{"battle", result.to_record()}});
    });
    // No battle was kept, for example for want of a team, so the daily use goes back and the
    // player gets the refusal as it is.
    if (!applied.act || applied.act->status != 200) {
        give_back_daily_use(_store, me, "war", today);
        return _players.answer(me, std::move(applied));
    }
    const int64_t points = won ? GVG_POINTS_WIN : GVG_POINTS_LOSS;
    // The attack and the guild's running total are written in one transaction, so neither can be
    // stored without the other.
    const bool stored = _store.run([&](QSqlDatabase& db) {
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        const bool done =
            Store::exec(
                q,
                "INSERT INTO gvg_attacks (week, day, guild_id, account_id, defender, win, "
                "points) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {t(wk), t(today), i(*guild_id), i(me), i(defender), i(won ? 1 : 0), i(points)}) &&
            Store::exec(q, "UPDATE guilds SET gvg_points = gvg_points + ? WHERE id = ?",
                        {i(points), i(*guild_id)});
        if (done && db.commit()) return true;
        db.rollback();
        return false;
    });
    if (!stored) return HttpReply::detail(503, Router::UNAVAILABLE);
    // Added once the score is stored, so the reply never announces points that were not recorded.
    applied.act->answer["points"] = points;
    applied.act->answer["defender"] = card->username;
    return _players.answer(me, std::move(applied));
}

void SocialRoutes::_add_war_routes(EndpointTable& table) {
    namespace e = endpoints;
    table.handle(e::GVG, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return answer("gvg", _gvg(c.session->account_id));
    });
    table.handle(e::GVG_ATTACK, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        // The defender comes from the request body; _gvg_attack checks that this player belongs to
        // the guild met this week.
        co_return _gvg_attack(c.session->account_id, get_int(c.body, "defender_id"));
    });
}

}  // namespace ardanel
