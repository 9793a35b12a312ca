// The end of a week: the raid's shares, the war's gems and the arena's season bands, by mail.
// The first look at a contest in a new week pays the week before; a row of weekly_payouts per
// kind and week makes it once, whichever process comes first.

#include <QSqlDatabase>
#include <QSqlQuery>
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

// The rows of a query, each through a reader.
template <class F>
void _rows(Store& store, const QString& sql, std::initializer_list<QVariant> values, F read) {
    store.run([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!Store::exec(q, sql, values)) return false;
        while (q.next()) read(q);
        return true;
    });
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
    const auto monday = parse_date_key(wk);
    if (!monday) return;
    const std::string before = date_key(*monday - 7);
    _settle_raid(before);
    _settle_war(before);
    _settle_arena(before);
}

void SocialRoutes::_settle_raid(const std::string& wk) {
    if (!_claim(_store, "raid", wk, _now())) return;
    const Record& rule = GearConfig::raid();
    std::map<int64_t, int64_t> kills;
    _rows(_store, "SELECT guild_id, kills FROM raid_bosses WHERE week = ?", {t(wk)},
          [&](const QSqlQuery& q) { kills[num(q, 0)] = num(q, 1); });
    std::vector<Share> shares;
    for (const auto& [guild_id, felled] : kills) {
        bool first = true;
        _rows(_store,
              "SELECT account_id, SUM(damage) FROM raid_attacks WHERE guild_id = ? AND week = ? "
              "GROUP BY account_id ORDER BY SUM(damage) DESC, account_id",
              {i(guild_id), t(wk)}, [&](const QSqlQuery& q) {
                  const int64_t drops = felled * get_int(rule, "weekly_drops_per_kill", 1) +
                                        (first ? get_int(rule, "mvp_bonus_drops", 2) : 0);
                  first = false;
                  shares.push_back(
                      Share{num(q, 0),
                            Record{{"gems", felled * get_int(rule, "weekly_gems_per_level", 40)},
                                   {"gold", num(q, 1) / 10},
                                   {"drops", drops}},
                            QStringLiteral("Raid de la semaine : ta part des récompenses")});
              });
    }
    _send(_store, shares);
}

void SocialRoutes::_settle_war(const std::string& wk) {
    if (!_claim(_store, "gvg", wk, _now())) return;
    std::map<int64_t, int64_t> score;
    std::vector<std::pair<int64_t, int64_t>> matches;
    _rows(_store, "SELECT guild_id, opponent_id FROM gvg_matches WHERE week = ?", {t(wk)},
          [&](const QSqlQuery& q) { matches.emplace_back(num(q, 0), num(q, 1)); });
    _rows(_store, "SELECT guild_id, SUM(points) FROM gvg_attacks WHERE week = ? GROUP BY guild_id",
          {t(wk)}, [&](const QSqlQuery& q) { score[num(q, 0)] = num(q, 1); });
    std::vector<Share> shares;
    for (const auto& [guild_id, opponent] : matches) {
        // A draw pays both as the other guild; the win counts for the guild ahead.
        const bool won = score[guild_id] > score[opponent];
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
        {t(wk)}, [&](const QSqlQuery& q) {
            ++rank;
            for (const Record& band : bands) {
                if (rank <= get_int(band, "until")) {
                    shares.push_back(Share{
                        num(q, 0), Record{{"gems", get_int(band, "gems")}},
                        QStringLiteral("Arène : récompense de fin de saison (rang %1)").arg(rank)});
                    break;
                }
            }
        });
    _send(_store, shares);
}

}  // namespace ardanel
