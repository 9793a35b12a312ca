// The end of a week: the raid's shares, the war's gems and the arena's season bands, by mail.
// The first look at a contest in a new week pays every week before it that was played and not
// yet paid (a server nobody visited for a week still pays the week played); a row of
// weekly_payouts per kind and week makes each once, whichever process comes first.

#include <map>
#include <vector>

#include "core/dates.h"
#include "guilds.h"
#include "mail.h"
#include "rules/gear_config.h"
#include "social_sql.h"

namespace ardanel {

using namespace social;

namespace {

struct Share {
    int64_t account_id;
    Record gift;
    QString text;
};

// The rows of a query, each through a reader (none on a failure).
template <class F>
void _rows(Store& store, const QString& sql, const std::vector<QVariant>& values, F read) {
    if (const auto found = rows(store, sql, values)) {
        for (const Row& row : *found) read(row);
    }
}

// The weeks before `current` in which a kind was played and that are not paid yet, oldest
// first: `played` selects the week column of the kind's own rows.
std::vector<std::string> _unpaid(Store& store, const char* kind, const QString& played,
                                 const std::string& current) {
    std::vector<std::string> weeks;
    _rows(store,
          "SELECT DISTINCT w FROM (" + played +
              ") p WHERE w < ? AND w NOT IN (SELECT week FROM weekly_payouts WHERE kind = ?) "
              "ORDER BY w",
          {t(current), t(kind)}, [&](const Row& row) { weeks.push_back(text(row, 0)); });
    return weeks;
}

// Claims the payout of a kind for a week: true for the one caller that is to pay it.
bool _claim(Store& store, const char* kind, const std::string& wk, int64_t now) {
    const auto done = store.query(
        "INSERT INTO weekly_payouts (kind, week, paid) VALUES (?, ?, ?) ON CONFLICT (kind, week) "
        "DO NOTHING",
        {t(kind), t(wk), i(now)});
    return done && done->affected == 1;
}

void _send(Store& store, const std::vector<Share>& shares) {
    for (const Share& s : shares) send_mail(store, s.account_id, "Guilde", s.text, s.gift);
}

}  // namespace

void SocialRoutes::_settle() {
    const std::string wk = week();
    if (_settled == wk) return;
    _settled = wk;
    for (const std::string& w : _unpaid(_store, "raid", "SELECT week AS w FROM raid_attacks", wk)) {
        _settle_raid(w);
    }
    for (const std::string& w : _unpaid(_store, "gvg", "SELECT week AS w FROM gvg_matches", wk)) {
        _settle_war(w);
    }
    for (const std::string& w :
         _unpaid(_store, "arena", "SELECT season AS w FROM arena WHERE wins + losses > 0", wk)) {
        _settle_arena(w);
    }
}

void SocialRoutes::_settle_raid(const std::string& wk) {
    if (!_claim(_store, "raid", wk, _now())) return;
    const Record& rule = GearConfig::raid();
    std::map<int64_t, int64_t> kills;
    _rows(_store, "SELECT guild_id, kills FROM raid_bosses WHERE week = ?", {t(wk)},
          [&](const Row& row) { kills[num(row, 0)] = num(row, 1); });
    std::vector<Share> shares;
    for (const auto& [guild_id, felled] : kills) {
        bool first = true;
        _rows(_store,
              "SELECT account_id, SUM(damage) FROM raid_attacks WHERE guild_id = ? AND week = ? "
              "GROUP BY account_id ORDER BY SUM(damage) DESC, account_id",
              {i(guild_id), t(wk)}, [&](const Row& row) {
                  const int64_t drops = felled * get_int(rule, "weekly_drops_per_kill", 1) +
                                        (first ? get_int(rule, "mvp_bonus_drops", 2) : 0);
                  first = false;
                  shares.push_back(
                      Share{num(row, 0),
                            Record{{"gems", felled * get_int(rule, "weekly_gems_per_level", 40)},
                                   {"gold", num(row, 1) / 10},
                                   {"drops", drops}},
                            QStringLiteral("Raid de la semaine : ta part des récompenses")});
              });
    }
    _send(_store, shares);
}

void SocialRoutes::_settle_war(const std::string& wk) {
    if (!_claim(_store, "gvg", wk, _now())) return;
    struct Match {
        int64_t guild_id, opponent;
        bool opponent_left;  // the other guild dissolved during the week
    };
    std::map<int64_t, int64_t> score;
    std::vector<Match> matches;
    _rows(_store,
          "SELECT m.guild_id, m.opponent_id, (SELECT COUNT(*) FROM guilds g WHERE g.id = "
          "m.opponent_id) FROM gvg_matches m WHERE m.week = ?",
          {t(wk)}, [&](const Row& row) {
              matches.push_back(Match{num(row, 0), num(row, 1), num(row, 2) == 0});
          });
    _rows(_store, "SELECT guild_id, SUM(points) FROM gvg_attacks WHERE week = ? GROUP BY guild_id",
          {t(wk)}, [&](const Row& row) { score[num(row, 0)] = num(row, 1); });
    std::vector<Share> shares;
    for (const auto& [guild_id, opponent, opponent_left] : matches) {
        // The win counts for the guild ahead, a draw for neither; a guild whose opponent
        // dissolved wins by forfeit, whatever the points it had scored before.
        const bool won = opponent_left || score[guild_id] > score[opponent];
        if (won)
            run(_store, "UPDATE guilds SET gvg_wins = gvg_wins + 1 WHERE id = ?", {i(guild_id)});
        for (const Member& m : _members(guild_id)) {
            shares.push_back(Share{m.account_id,
                                   Record{{"gems", won ? GVG_REWARD_WIN : GVG_REWARD_LOSS}},
                                   won ? QStringLiteral("GvG : victoire de ta guilde")
                                       : QStringLiteral("GvG : fin de la manche")});
        }
    }
    _send(_store, shares);
}

void SocialRoutes::_settle_arena(const std::string& wk) {
    if (!_claim(_store, "arena", wk, _now())) return;
    const Record bands = _bands();
    std::vector<Share> shares;
    int64_t rank = 0;
    _rows(
        _store,
        "SELECT account_id FROM arena WHERE season = ? AND wins + losses > 0 ORDER BY rating "
        "DESC, account_id",
        {t(wk)}, [&](const Row& row) {
            ++rank;
            for (const Record& band : bands) {
                if (rank <= get_int(band, "until")) {
                    shares.push_back(Share{
                        num(row, 0), Record{{"gems", get_int(band, "gems")}},
                        QStringLiteral("Arène : récompense de fin de saison (rang %1)").arg(rank)});
                    break;
                }
            }
        });
    _send(_store, shares);
}

}  // namespace ardanel
