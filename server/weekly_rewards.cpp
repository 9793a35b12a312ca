// The end of a week: the raid's shares, the war's gems and the arena's season bands, by mail.
// The first look at a contest in a new week pays every week before it that was played and not
// yet paid (a server nobody visited for a week still pays the week played); a row of
// weekly_payouts per kind and week makes each once, whichever process comes first. The row and
// the week's mails are written in one transaction: a week is paid whole or stays unpaid.

#include <map>
#include <optional>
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

// The rows of a query, each through a reader; false (and no row read) on a failure.
template <class F>
bool _rows(Store& store, const QString& sql, const std::vector<QVariant>& values, F read) {
    const auto found = rows(store, sql, values);
    if (!found) return false;
    for (const Row& row : *found) read(row);
    return true;
}

// The weeks before `current` in which a kind was played and that are not paid yet, oldest
// first: `played` selects the week column of the kind's own rows. None on a failure.
std::optional<std::vector<std::string>> _unpaid(Store& store, const char* kind,
                                                const QString& played, const std::string& current) {
    std::vector<std::string> weeks;
    if (!_rows(store,
               "SELECT DISTINCT w FROM (" + played +
                   ") p WHERE w < ? AND w NOT IN (SELECT week FROM weekly_payouts WHERE kind = ?) "
                   "ORDER BY w",
               {t(current), t(kind)}, [&](const Row& row) { weeks.push_back(text(row, 0)); })) {
        return std::nullopt;
    }
    return weeks;
}

// What claiming a week's payout found: this caller is to pay it, another already did, or the
// database failed.
enum class Claim { mine, paid, failed };
Claim _claim(Store& store, const char* kind, const std::string& wk, int64_t now) {
    const auto done = store.query(
        "INSERT INTO weekly_payouts (kind, week, paid) VALUES (?, ?, ?) ON CONFLICT (kind, week) "
        "DO NOTHING",
        {t(kind), t(wk), i(now)});
    if (!done) return Claim::failed;
    return done->affected == 1 ? Claim::mine : Claim::paid;
}

bool _send(Store& store, const std::vector<Share>& shares) {
    for (const Share& s : shares) {
        if (!send_mail(store, s.account_id, "Guilde", s.text, s.gift)) return false;
    }
    return true;
}

// Pays one kind's week: the payout row, what `pay` writes (its mails and counts) in one
// transaction, so that a failure part-way leaves the week unpaid and nothing sent. True when
// the week is paid, by this call or before it.
template <class F>
bool _pay_week(Store& store, const char* kind, const std::string& wk, int64_t now, F pay) {
    return store.transaction([&] {
        switch (_claim(store, kind, wk, now)) {
            case Claim::failed:
                return false;
            case Claim::paid:
                return true;
            case Claim::mine:
                break;
        }
        return pay();
    });
}

}  // namespace

void SocialRoutes::_settle() {
    const std::string wk = week();
    if (_settled == wk) return;
    // A week that could not be paid (the database failed) is tried again at the next look.
    bool all = true;
    const auto pay = [&](const char* kind, const QString& played, auto settle) {
        const auto weeks = _unpaid(_store, kind, played, wk);
        if (!weeks) {
            all = false;
            return;
        }
        for (const std::string& w : *weeks) all = (this->*settle)(w) && all;
    };
    pay("raid", "SELECT week AS w FROM raid_attacks", &SocialRoutes::_settle_raid);
    pay("gvg", "SELECT week AS w FROM gvg_matches", &SocialRoutes::_settle_war);
    pay("arena", "SELECT season AS w FROM arena WHERE wins + losses > 0",
        &SocialRoutes::_settle_arena);
    if (all) _settled = wk;
}

bool SocialRoutes::_settle_raid(const std::string& wk) {
    return _pay_week(_store, "raid", wk, _now(), [&] {
        const Record& rule = GearConfig::raid();
        std::map<int64_t, int64_t> kills;
        if (!_rows(_store, "SELECT guild_id, kills FROM raid_bosses WHERE week = ?", {t(wk)},
                   [&](const Row& row) { kills[num(row, 0)] = num(row, 1); })) {
            return false;
        }
        std::vector<Share> shares;
        for (const auto& [guild_id, felled] : kills) {
            bool first = true;
            const bool read = _rows(
                _store,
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
            if (!read) return false;
        }
        return _send(_store, shares);
    });
}

bool SocialRoutes::_settle_war(const std::string& wk) {
    return _pay_week(_store, "gvg", wk, _now(), [&] {
        struct Match {
            int64_t guild_id, opponent;
            bool opponent_left;  // the other guild dissolved during the week
        };
        std::map<int64_t, int64_t> score;
        std::vector<Match> matches;
        const bool read =
            _rows(_store,
                  "SELECT m.guild_id, m.opponent_id, (SELECT COUNT(*) FROM guilds g WHERE g.id = "
                  "m.opponent_id) FROM gvg_matches m WHERE m.week = ?",
                  {t(wk)},
                  [&](const Row& row) {
                      matches.push_back(Match{num(row, 0), num(row, 1), num(row, 2) == 0});
                  }) &&
            _rows(_store,
                  "SELECT guild_id, SUM(points) FROM gvg_attacks WHERE week = ? GROUP BY guild_id",
                  {t(wk)}, [&](const Row& row) { score[num(row, 0)] = num(row, 1); });
        if (!read) return false;
        std::vector<Share> shares;
        for (const auto& [guild_id, opponent, opponent_left] : matches) {
            // The win counts for the guild ahead, a draw for neither; a guild whose opponent
            // dissolved wins by forfeit, whatever the points it had scored before.
            const bool won = opponent_left || score[guild_id] > score[opponent];
            if (won && !run(_store, "UPDATE guilds SET gvg_wins = gvg_wins + 1 WHERE id = ?",
                            {i(guild_id)})) {
                return false;
            }
            const bool members =
                _rows(_store, "SELECT account_id FROM guild_members WHERE guild_id = ? ORDER BY n",
                      {i(guild_id)}, [&](const Row& row) {
                          shares.push_back(Share{
                              num(row, 0), Record{{"gems", won ? GVG_REWARD_WIN : GVG_REWARD_LOSS}},
                              won ? QStringLiteral("GvG : victoire de ta guilde")
                                  : QStringLiteral("GvG : fin de la manche")});
                      });
            if (!members) return false;
        }
        return _send(_store, shares);
    });
}

bool SocialRoutes::_settle_arena(const std::string& wk) {
    return _pay_week(_store, "arena", wk, _now(), [&] {
        const Record bands = _bands();
        std::vector<Share> shares;
        int64_t rank = 0;
        const bool read = _rows(
            _store,
            "SELECT account_id FROM arena WHERE season = ? AND wins + losses > 0 ORDER BY rating "
            "DESC, account_id",
            {t(wk)}, [&](const Row& row) {
                ++rank;
                for (const Record& band : bands) {
                    if (rank <= get_int(band, "until")) {
                        shares.push_back(
                            Share{num(row, 0), Record{{"gems", get_int(band, "gems")}},
                                  QStringLiteral("Arène : récompense de fin de saison (rang %1)")
                                      .arg(rank)});
                        break;
                    }
                }
            });
        return read && _send(_store, shares);
    });
}

}  // namespace ardanel
