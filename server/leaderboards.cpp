// The rankings: players by the power of their four best heroes, players by the campaign stages
// cleared, guilds by their war points of every week; each with the caller's own row.

#include "guilds.h"
#include "net/endpoints.h"
#include "social_sql.h"

namespace ardanel {

using namespace social;

// A kind other than "guilds" or "power" is ranked as progress, so the route must filter it first.
// "mine" stays null when the caller has no row to show or a read of it fails.
Record SocialRoutes::_board(int64_t me, const std::string& kind) {
    Record out{{"entries", Record::array()}, {"mine", Record()}};
    const bool guilds = kind == "guilds";
    if (guilds) {
        const auto found = rows(_store,
                                "SELECT id, tag, name, emblem, gvg_points, gvg_wins FROM guilds "
                                "ORDER BY gvg_points DESC, gvg_wins DESC, id LIMIT ?",
                                {i(BOARD_ROWS)});
        // A failed query gives an empty list, not an error.
        for (const Row& r : found ? *found : std::vector<Row>{}) {
            Record row{{"tag", text(r, 1)},
                       {"name", text(r, 2)},
                       {"gvg_points", num(r, 4)},
                       {"gvg_wins", num(r, 5)}};
            const Record emblem = record(r, 3);
            if (!emblem.empty()) row["emblem"] = emblem;
            out["entries"].push_back(std::move(row));
        }
        const auto guild_id = guild_of(_store, me);
        const auto g = guild_id ? _guild_row(*guild_id) : std::nullopt;
        if (g) {
            // One plus the guilds ahead, under the same order as the list, so it also holds beyond
            // the listed rows. With 30 points, 2 wins and id 7, a guild at 30 points and 3 wins is
            // ahead, as is id 4 with equal figures, but id 9 is not: rank 3. A failed count shows
            // as 0.
            const int64_t rank =
                one(_store,
                    "SELECT COUNT(*) + 1 FROM guilds WHERE gvg_points > ? OR "
                    "(gvg_points = ? AND (gvg_wins > ? OR (gvg_wins = ? AND id "
                    "< ?)))",
                    {i(g->gvg_points), i(g->gvg_points), i(g->gvg_wins), i(g->gvg_wins), i(g->id)})
                    .value_or(0);
            Record mine{{"rank", rank},
                        {"tag", g->tag},
                        {"name", g->name},
                        {"gvg_points", g->gvg_points},
                        {"gvg_wins", g->gvg_wins}};
            if (!g->emblem.empty()) mine["emblem"] = g->emblem;
            out["mine"] = std::move(mine);
        }
        return out;
    }
    // Comes before the reads, so that what it writes to player_cards is already in the list and in
    // the caller's row.
    _ensure_card(me);
    // Ties fall to the other measure, then to the older account.
    const bool by_power = kind == "power";
    const QString order = by_power ? "c.power DESC, c.stages_cleared DESC, c.account_id"
                                   : "c.stages_cleared DESC, c.power DESC, c.account_id";
    // Reads columns by position: it must change together with the select below.
    const auto row_of = [](const Row& r) {
        Record row{{"username", text(r, 1)},
                   {"guild_tag", r[2].isNull() ? Record() : Record(text(r, 2))},
                   {"power", num(r, 3)},
                   {"stages_cleared", num(r, 4)},
                   {"avatar", record(r, 5)}};
        return row;
    };
    // The LEFT JOINs keep players without a guild, whose tag is then null.
    const QString select =
        "SELECT c.account_id, a.username, g.tag, c.power, c.stages_cleared, c.avatar FROM "
        "player_cards c JOIN accounts a ON a.id = c.account_id LEFT JOIN guild_members m ON "
        "m.account_id = c.account_id LEFT JOIN guilds g ON g.id = m.guild_id ";
    const auto entries = rows(_store, select + "ORDER BY " + order + " LIMIT ?", {i(BOARD_ROWS)});
    if (!entries) return out;
    for (const Row& r : *entries) out["entries"].push_back(row_of(r));
    const auto own = rows(_store, select + "WHERE c.account_id = ?", {i(me)});
    if (!own || own->empty()) return out;
    Record mine = row_of(own->front());
    const int64_t power = num(own->front(), 3);
    const int64_t stages = num(own->front(), 4);
    // Must mirror the ORDER BY above, or the caller's rank would disagree with the list. By power,
    // a caller with 500 power, 12 stages and account 8 is behind 500 with 15 stages and behind
    // account 3 with equal figures, but ahead of account 9.
    const QString ahead = by_power ? "c.power > ? OR (c.power = ? AND (c.stages_cleared > ? OR "
                                     "(c.stages_cleared = ? AND c.account_id < ?)))"
                                   : "c.stages_cleared > ? OR (c.stages_cleared = ? AND (c.power "
                                     "> ? OR (c.power = ? AND c.account_id < ?)))";
    // The board's main measure comes first, so one list of bound values fits both conditions.
    const int64_t first = by_power ? power : stages;
    const int64_t second = by_power ? stages : power;
    const auto rank = one(_store, "SELECT COUNT(*) + 1 FROM player_cards c WHERE " + ahead,
                          {i(first), i(first), i(second), i(second), i(me)});
    // Without a rank the row is left out whole, and the entries are still returned.
    if (!rank) return out;
    mine["rank"] = *rank;
    out["mine"] = std::move(mine);
    return out;
}

void SocialRoutes::_add_board_routes(EndpointTable& table) {
    table.handle(endpoints::LEADERBOARD, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        const std::string kind = c.text_param("p0");
        // Unknown kinds stop here, since _board would answer them with the progress ranking.
        if (kind != "power" && kind != "progress" && kind != "guilds") {
            co_return HttpReply::detail(404, UNKNOWN_BOARD);
        }
        co_return HttpReply::json(_board(c.session->account_id, kind));
    });
}

}  // namespace ardanel
