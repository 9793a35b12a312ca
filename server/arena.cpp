// The arena and its statistics, and the players' public cards they read.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>

#include "guilds.h"
#include "net/endpoints.h"
#include "rules/stage_data.h"
#include "social_sql.h"

namespace ardanel {

using namespace social;

// Keeps a public card for each player and runs the arena on top of it: an attacker fights the
// defence stored on the opponent's card, not the opponent's live state. A status request makes
// sure the card and this season's arena row exist, draws opponents when none are stored, then
// gathers rank, ladder and log. An attack accepts only an opponent from that stored list, spends a
// daily use, fights inside the player's action, then writes both ratings and the log in one
// transaction. The statistics are computed from the fight log, and the ladder's best defences from
// the cards.
Record SocialRoutes::_hero_list(const Record& units) {
    Record out = Record::array();
    if (!units.is_array()) return out;
    for (const Record& u : units) {
        out.push_back(Record{{"id", get_string(u, "id")},
                             {"name", get_string(u, "name")},
                             {"rarity", get_int(u, "rarity", 3)},
                             {"level", get_int(u, "level", 1)}});
    }
    return out;
}

void SocialRoutes::write_card(int64_t account_id, const PlayerState& s) {
    // The card's power comes from the first TEAM_SIZE units in the order owned_units gives them,
    // so that order decides the figure.
    Record best = s.owned_units();
    if (best.size() > static_cast<size_t>(PlayerState::TEAM_SIZE)) {
        best.erase(best.begin() + PlayerState::TEAM_SIZE, best.end());
    }
    // A player who has set no defence is defended by the current team, so others can still be
    // offered a fight against them.
    const Record& ids = s.defense.is_array() && !s.defense.empty() ? s.defense : s.team;
    const Record defense = s.units_of(ids);
    // One statement both creates and refreshes the card. The defence, its power and the short hero
    // list all come from the same units and have to be written together, or the list shown to
    // others would not match the team they fight.
    run(_store,
        "INSERT INTO player_cards (account_id, power, stages_cleared, avatar, title, camp, "
        "defense, defense_power, heroes, last_seen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (account_id) DO UPDATE SET power = excluded.power, stages_cleared = "
        "excluded.stages_cleared, avatar = excluded.avatar, title = excluded.title, camp = "
        "excluded.camp, defense = excluded.defense, defense_power = excluded.defense_power, "
        "heroes = excluded.heroes, last_seen = excluded.last_seen",
        {i(account_id), i(StageData::team_power(best)), i(s.stages_cleared),
         t(dump_json(s.avatar.is_object() ? s.avatar : Record::object())), t(s.title), t(s.camp),
         t(dump_json(defense)), i(StageData::team_power(defense)),
         t(dump_json(_hero_list(defense))), i(_now())});
}

void SocialRoutes::_ensure_card(int64_t account_id) {
    if (one(_store, "SELECT 1 FROM player_cards WHERE account_id = ?", {i(account_id)})) return;
    // Reached only when no card was found, so an old card is not refreshed here. The state is just
    // read, hence an action that ends as kept.
    _players.apply(account_id, [&](PlayerState& s, ActionContext&) {
        write_card(account_id, s);
        return PlayerRoutes::Act::kept();
    });
}

void SocialRoutes::_seen(int64_t account_id) {
    // The update below changes no row when there is no card, so the card has to come first. As for
    // the minute: a last_seen of 1000 stays as it is at 1060 and is rewritten from 1061 on.
    _ensure_card(account_id);
    // Once a minute at most: the town asks for the guild every 30 seconds.
    run(_store, "UPDATE player_cards SET last_seen = ? WHERE account_id = ? AND last_seen < ?",
        {i(_now()), i(account_id), i(_now() - 60)});
}

// Joins the card with the account's name and the guild's tag, which is empty for a player without
// a guild. None means either no card or a failed read. The values are passed by position, so a
// column added to the query shifts the indexes after it.
std::optional<SocialRoutes::Card> SocialRoutes::_card(int64_t account_id) {
    std::optional<Card> card;
    const auto found =
        rows(_store,
             "SELECT a.username, c.title, c.camp, COALESCE(g.tag, ''), c.avatar, c.defense, "
             "c.heroes, c.power, c.stages_cleared, c.defense_power, c.last_seen FROM player_cards "
             "c JOIN accounts a ON a.id = c.account_id LEFT JOIN guild_members m ON m.account_id "
             "= c.account_id LEFT JOIN guilds g ON g.id = m.guild_id WHERE c.account_id = ?",
             {i(account_id)});
    if (found && !found->empty()) {
        const Row& r = found->front();
        card = Card{account_id,
                    text(r, 0),
                    text(r, 1),
                    text(r, 2),
                    text(r, 3),
                    record(r, 4),
                    record(r, 5, Record::array()),
                    record(r, 6, Record::array()),
                    num(r, 7),
                    num(r, 8),
                    num(r, 9),
                    num(r, 10)};
    }
    return card;
}

BattleResult SocialRoutes::_fight(ActionContext& ctx, const Record& team, const Record& enemies,
                                  bool guarantee, int rounds) {
    // The rules take the rounds before the guarantee, the reverse of this method's own order;
    // swapped, a bool and an int would convert silently.
    return PlayerRules::run_fight(ctx, team, enemies, rounds, guarantee);
}

// Gives the index of the last league whose minimum the rating reaches, so LEAGUES has to be sorted
// by rising minimum. Were the minimums 0, 1000 and 1200, a rating of 1100 would give 1. A rating
// below them all gives 0, so the result is a valid index.
int64_t SocialRoutes::league_of(int64_t rating) {
    int64_t at = 0;
    for (size_t n = 0; n < std::size(LEAGUES); ++n) {
        if (rating >= LEAGUES[n].min) at = static_cast<int64_t>(n);
    }
    return at;
}

// The change in the attacker's rating; the defender's is its opposite. Equal ratings expect 0.5,
// so a win brings half of ELO_K. At 1000 against 1400 the expectation is 1/11: a win brings about
// 0.91 of ELO_K and a loss costs about 0.09 of it.
int64_t SocialRoutes::elo_delta(int64_t attacker, int64_t defender, bool win) {
    const double expected =
        1.0 / (1.0 + std::pow(10.0, static_cast<double>(defender - attacker) / 400.0));
    const double delta = static_cast<double>(ELO_K) * ((win ? 1.0 : 0.0) - expected);
    // A fight always moves the ratings by a point at least.
    const int64_t whole = static_cast<int64_t>(std::round(delta));
    // For a strong favourite the expected score is close to 1 and the rounded gain could be 0; the
    // bound makes it 1, and the line below does the same for an underdog's loss.
    if (win) return std::max<int64_t>(1, whole);
    return std::min<int64_t>(-1, whole);
}

// Returns the player's row for the current week, opening it when needed, so a call can write. A
// player whose row cannot be read gets the default ArenaRow.
SocialRoutes::ArenaRow SocialRoutes::_arena_row(int64_t account_id) {
    // The season before is paid before any rating starts again.
    _settle();
    const std::string season = week();
    ArenaRow row;
    bool current = false;
    const auto read = [&] {
        const auto found = rows(_store,
                                "SELECT rating, wins, losses, opponents, season FROM arena WHERE "
                                "account_id = ?",
                                {i(account_id)});
        current = false;
        if (found && !found->empty()) {
            const Row& r = found->front();
            row = ArenaRow{num(r, 0), num(r, 1), num(r, 2), record(r, 3, Record::array())};
            current = text(r, 4) == season;
        }
    };
    // Most reads find this season's row: written only for a player's first fight or a new
    // season, which starts everybody again at the start rating.
    read();
    if (current) return row;
    // The condition on the season matters when another request has opened the row since the read:
    // the seasons are then equal, nothing is updated, and results already recorded for this week
    // are kept.
    run(_store,
        "INSERT INTO arena (account_id, season, rating) VALUES (?, ?, ?) ON CONFLICT "
        "(account_id) DO UPDATE SET season = excluded.season, rating = excluded.rating, wins = 0, "
        "losses = 0, opponents = '[]' WHERE arena.season <> excluded.season",
        {i(account_id), t(season), i(START_RATING)});
    // The first read may have filled row with last season's figures. Clearing it keeps them from
    // being returned should the second read find nothing.
    row = ArenaRow{};
    read();
    return row;
}

int64_t SocialRoutes::_arena_attacks_today(int64_t me) {
    // Counts the logged fights, won or lost. An attack the player was refused leaves no log row
    // and so does not count.
    return one(_store, "SELECT COUNT(*) FROM arena_fights WHERE attacker = ? AND day = ?",
               {i(me), t(day())})
        .value_or(0);
}

Record SocialRoutes::_draw_opponents(int64_t me, int64_t rating, Rng& rng) {
    // The players with a defence whose season rating lies nearest, drawn among the nearest few.
    std::vector<int64_t> pool;
    // A player without a row this season is placed at START_RATING. For a rating of 1000, players
    // at 990, 1050 and 1300 come in that order, with distances 10, 50 and 300. The account id
    // settles equal distances, so the pool does not depend on the database's row order.
    const auto found = rows(_store,
                            "SELECT c.account_id FROM player_cards c LEFT JOIN arena r ON "
                            "r.account_id = c.account_id AND r.season = ? WHERE c.account_id <> ? "
                            "AND c.defense <> '[]' ORDER BY ABS(COALESCE(r.rating, ?) - ?), "
                            "c.account_id LIMIT ?",
                            {t(week()), i(me), i(START_RATING), i(rating), i(OPPONENT_POOL)});
    for (const Row& r : found ? *found : std::vector<Row>{}) pool.push_back(num(r, 0));
    Record out = Record::array();
    // Each id drawn leaves the pool, so nobody is offered twice. With fewer candidates than
    // OPPONENTS the list is simply shorter, and with none it is empty.
    while (!pool.empty() && static_cast<int64_t>(out.size()) < OPPONENTS) {
        const auto at =
            static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(pool.size()) - 1));
        out.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

Record SocialRoutes::_bands() {
    Record bands = Record::array();
    // Each until is the last rank of its band, and the bands rise: rank 1 has 500 gems, ranks 2
    // and 3 have 300, ranks 4 to 10 have 150 and those after them 50.
    for (const auto& [until, gems] :
         {std::pair{1, 500}, std::pair{3, 300}, std::pair{10, 150}, std::pair{100000, 50}}) {
        bands.push_back(Record{{"until", until}, {"gems", gems}, {"title", ""}});
    }
    return bands;
}

// Builds the whole arena screen, but is more than a read: it can create the card, open the
// season's row and draw opponents.
Record SocialRoutes::_pvp_status(int64_t me) {
    _seen(me);
    const std::string season = week();
    ArenaRow row = _arena_row(me);
    // An empty list is the sign that a draw is due; a new season and the refresh route both leave
    // one. The draw is stored because an attack is later checked against the stored list.
    if (row.opponents.empty()) {
        const std::unique_ptr<Rng> rng = _rng();
        row.opponents = _draw_opponents(me, row.rating, *rng);
        run(_store, "UPDATE arena SET opponents = ? WHERE account_id = ?",
            {t(dump_json(row.opponents)), i(me)});
    }
    const int64_t league = league_of(row.rating);
    // In the last league there is no next entry, so top keeps the answer below from reading past
    // the end of LEAGUES.
    const bool top = league + 1 >= static_cast<int64_t>(std::size(LEAGUES));
    const bool played = row.wins + row.losses > 0;
    // One more than the number of players rated strictly higher, so ties share a rank: 1200, 1100,
    // 1100 and 1000 give 1, 2, 2 and 4. The ladder numbers its rows instead. Before the first
    // fight of the season the rank is 0.
    const int64_t rank =
        played ? one(_store,
                     "SELECT COUNT(*) + 1 FROM arena WHERE season = ? AND wins + losses > 0 AND "
                     "rating > ?",
                     {t(season), i(row.rating)})
                     .value_or(0)
               : 0;
    // The offered opponents' cards and ratings, read with the ladder and the log.
    std::vector<int64_t> offered;
    // The query below has three placeholders and reads offered[0] to offered[2], so OPPONENTS and
    // the query have to change together. Missing opponents are filled up with 0, and the answer is
    // built from the drawn ids, so a filler adds no one.
    for (const Record& id : row.opponents) {
        if (id.is_number_integer() && offered.size() < static_cast<size_t>(OPPONENTS))
            offered.push_back(id.get<int64_t>());
    }
    while (offered.size() < static_cast<size_t>(OPPONENTS)) offered.push_back(0);
    Record opponents = Record::array();
    Record ladder = Record::array();
    Record log = Record::array();
    const auto cards = rows(
        _store,
        "SELECT c.account_id, a.username, COALESCE(g.tag, ''), c.title, c.camp, c.avatar, "
        "COALESCE(r.rating, ?), c.defense_power, c.heroes FROM player_cards c JOIN accounts a ON "
        "a.id = c.account_id LEFT JOIN arena r ON r.account_id = c.account_id AND r.season = ? "
        "LEFT JOIN guild_members m ON m.account_id = c.account_id LEFT JOIN guilds g ON g.id = "
        "m.guild_id WHERE c.account_id IN (?, ?, ?)",
        {i(START_RATING), t(season), i(offered[0]), i(offered[1]), i(offered[2])});
    std::map<int64_t, Record> by_id;
    for (const Row& r : cards ? *cards : std::vector<Row>{}) {
        Record heroes = Record::array();
        for (const Record& h : record(r, 8, Record::array())) {
            heroes.push_back(
                Record{{"name", get_string(h, "name")}, {"level", get_int(h, "level")}});
        }
        // The key is the account id as decimal text, the form _pvp_attack takes back. The map is
        // needed because the query returns its rows in no set order.
        by_id[num(r, 0)] = Record{{"key", std::to_string(num(r, 0))},
                                  {"username", text(r, 1)},
                                  {"guild_tag", text(r, 2)},
                                  {"title", text(r, 3)},
                                  {"camp", text(r, 4)},
                                  {"avatar", record(r, 5)},
                                  {"rating", num(r, 6)},
                                  {"power", num(r, 7)},
                                  {"heroes", std::move(heroes)}};
    }
    // In the order they were drawn.
    for (const Record& id : row.opponents) {
        if (!id.is_number_integer()) continue;
        const auto found = by_id.find(id.get<int64_t>());
        // A drawn opponent whose card was not found is left out, so the answer can hold fewer than
        // were drawn.
        if (found != by_id.end()) opponents.push_back(found->second);
    }
    const auto leaders =
        rows(_store,
             "SELECT r.account_id, a.username, COALESCE(c.avatar, '{}'), "
             "COALESCE(c.title, ''), COALESCE(g.tag, ''), r.rating, r.wins, "
             "r.losses FROM arena r JOIN accounts a ON a.id = r.account_id LEFT "
             "JOIN player_cards c ON c.account_id = r.account_id LEFT JOIN "
             "guild_members m ON m.account_id = r.account_id LEFT JOIN guilds g ON "
             "g.id = m.guild_id WHERE r.season = ? AND r.wins + r.losses > 0 ORDER "
             "BY r.rating DESC, r.account_id LIMIT ?",
             {t(season), i(LADDER_ROWS)});
    int64_t n = 0;
    for (const Row& r : leaders ? *leaders : std::vector<Row>{}) {
        ladder.push_back(Record{{"user_id", num(r, 0)},
                                {"rank", ++n},
                                {"avatar", record(r, 2)},
                                {"username", text(r, 1)},
                                {"guild_tag", text(r, 4)},
                                {"title", text(r, 3)},
                                {"rating", num(r, 5)},
                                {"wins", num(r, 6)},
                                {"losses", num(r, 7)}});
    }
    const auto fights = rows(_store,
                             "SELECT f.attacker, f.win, f.delta, aa.username, da.username FROM "
                             "arena_fights f JOIN accounts aa ON aa.id = f.attacker JOIN accounts "
                             "da ON da.id = f.defender WHERE f.attacker = ? OR f.defender = ? "
                             "ORDER BY f.n DESC LIMIT ?",
                             {i(me), i(me), i(LOG_ROWS)});
    for (const Row& r : fights ? *fights : std::vector<Row>{}) {
        // The log stores each fight from the attacker's side. When an attack on this player failed
        // with a delta of -12, it is shown here as a win with +12.
        const bool attack = num(r, 0) == me;
        const bool attacker_won = num(r, 1) != 0;
        log.push_back(Record{{"other", attack ? text(r, 4) : text(r, 3)},
                             {"attack", attack},
                             {"win", attack ? attacker_won : !attacker_won},
                             {"delta", attack ? num(r, 2) : -num(r, 2)}});
    }
    const auto monday = parse_date_key(season);
    // The season's key is the date of its first day, so seven days later the next one starts. A
    // key that does not parse gives an empty season_end.
    Record rewards = _bands();
    return Record{{"league", Record{{"name", LEAGUES[league].name},
                                    {"next_name", top ? "" : LEAGUES[league + 1].name},
                                    {"next_min", top ? 0 : LEAGUES[league + 1].min}}},
                  {"attacks_left", std::max<int64_t>(0, ARENA_ATTACKS - _arena_attacks_today(me))},
                  {"attacks_per_day", ARENA_ATTACKS},
                  {"season_end", monday ? date_key(*monday + 7) : std::string()},
                  {"rating", row.rating},
                  {"rank", rank},
                  {"wins", row.wins},
                  {"losses", row.losses},
                  {"rule", Record::object()},
                  {"opponents", std::move(opponents)},
                  {"leaderboard", std::move(ladder)},
                  {"rewards", std::move(rewards)},
                  {"win_reward", Record{{"gems", WIN_GEMS}, {"gold", WIN_GOLD}}},
                  {"log", std::move(log)}};
}

// The order of the steps matters: everything that can refuse the request comes before the daily
// use is taken, a fight that does not take place gives that use back, and ratings move only after
// the player's action has succeeded.
HttpReply SocialRoutes::_pvp_attack(int64_t me, const std::string& key) {
    // Keys are the decimal ids of the opponents offered.
    int64_t defender = 0;
    // At most 18 digits always fit in an int64_t, so stoll cannot throw here. Signs, spaces and an
    // empty key fail the test too.
    const bool digits =
        !key.empty() && key.size() < 19 &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) defender = std::stoll(key);
    ArenaRow row = _arena_row(me);
    // Anything but a number leaves defender at 0, hence the separate test of digits. Comparing
    // with the stored list keeps a player from choosing any account as a target.
    if (!digits || std::find(row.opponents.begin(), row.opponents.end(), Record(defender)) ==
                       row.opponents.end()) {
        return HttpReply::detail(409, UNKNOWN_OPPONENT);
    }
    const auto card = _card(defender);
    if (!card) return HttpReply::detail(409, UNKNOWN_OPPONENT);
    // Read once, so that the use taken, the use given back and the logged fight name the same day
    // even when midnight passes in between.
    const std::string today = day();
    if (!take_daily_use(_store, me, "arena", today, ARENA_ATTACKS, _arena_attacks_today(me))) {
        // Two causes share the refusal: a store failure is a 503, and otherwise the day's attacks
        // are used up.
        if (_store.failed()) return HttpReply::detail(503, Router::UNAVAILABLE);
        return HttpReply::detail(409, NO_ATTACKS);
    }
    // Besides the rating, this call opens the defender's row for the current season. The update
    // further down sets no season and inserts nothing, so without it the result could land on an
    // old row or on none.
    const ArenaRow other = _arena_row(defender);

    Record team_ids = Record::array();
    bool won = false;
    int64_t delta = 0;
    PlayerRoutes::Applied applied = _players.apply(me, [&](PlayerState& s, ActionContext& ctx) {
        const Record team = s.team_units();
        if (team.empty()) return PlayerRoutes::Act::refused(NO_TEAM);
        // Player against player: no power guarantee, the composition decides.
        const BattleResult result = _fight(ctx, team, card->defense, false);
        won = result.winner == BattleWinner::Player;
        // Worked out from the two ratings read before the fight, and kept outside the action
        // because the transaction below needs it, as it does won and team_ids.
        delta = elo_delta(row.rating, other.rating, won);
        team_ids = s.team;
        Record battle = result.to_record();
        Record reward{{"gems", 0}, {"gold", 0}};
        Record titles = Record::array();
        // The fight's record goes into the answer once its reader below is done: no copy.
        Record answer{{"battle", Record()}};
        if (won) {
            s.gems += WIN_GEMS;
            s.gold += WIN_GOLD;
            reward = Record{{"gems", WIN_GEMS}, {"gold", WIN_GOLD}};
            s.achievements["pvp_wins"] = get_int(s.achievements, "pvp_wins") + 1;
            Record points = Record::object();
            PlayerRules::event_win(s, ctx, points, battle, false, false);
            answer["event_points"] = get_array(points, "event_points");
            // Each league reached gives its title once.
            for (int64_t n = 0; n <= league_of(row.rating + delta); ++n) {
                const std::string title = LEAGUES[n].title;
                if (!title.empty() && PlayerRules::grant_title(s, title)) titles.push_back(title);
            }
        } else {
            answer["event_points"] = Record::array();
        }
        // Moved last, since event_win above still reads the battle.
        answer["battle"] = std::move(battle);
        answer["reward"] = std::move(reward);
        answer["new_titles"] = std::move(titles);
        // A win changes gems, gold and achievements, so the state has to be written. A defeat
        // changes none of these; its effect is on the arena rows alone.
        return won ? PlayerRoutes::Act::wrote(std::move(answer))
                   : PlayerRoutes::Act::kept(std::move(answer));
    });
    if (!applied.act || applied.act->status != 200) {
        give_back_daily_use(_store, me, "arena", today);
        return _players.answer(me, std::move(applied));
    }

    const std::string season = week();
    // The next opponents are drawn for the new rating and written with it.
    const std::unique_ptr<Rng> rng = _rng();
    const Record next = _draw_opponents(me, row.rating + delta, *rng);
    // Both ratings and the log row are stored together or not at all; otherwise one player could
    // gain points the other never lost, or a fight could count without appearing in the log.
    const bool stored = _store.run([&](QSqlDatabase& db) {
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        // The sums are made in SQL on the stored rating, so a fight recorded since the read is not
        // overwritten. The defender's rating stops at 0: with a delta of 12, 100 becomes 88 and 5
        // becomes 0. After a failed attack at -12, 100 becomes 112.
        bool done =
            Store::exec(q,
                        "UPDATE arena SET rating = rating + ?, wins = wins + ?, losses = losses + "
                        "?, opponents = ? WHERE account_id = ?",
                        {i(delta), i(won ? 1 : 0), i(won ? 0 : 1), t(dump_json(next)), i(me)}) &&
            Store::exec(q,
                        "UPDATE arena SET rating = CASE WHEN rating - ? < 0 THEN 0 ELSE rating - "
                        "? END, wins = wins + ?, losses = losses + ? WHERE account_id = ?",
                        {i(delta), i(delta), i(won ? 0 : 1), i(won ? 1 : 0), i(defender)}) &&
            Store::exec(q,
                        "INSERT INTO arena_fights (season, day, attacker, defender, win, delta, "
                        "heroes, happened) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                        {t(season), t(today), i(me), i(defender), i(won ? 1 : 0), i(delta),
                         t(dump_json(team_ids)), i(_now())});
        if (done && db.commit()) return true;
        // The statements are chained with &&, so the first failure skips the rest and ends up
        // here, where the earlier updates are undone.
        db.rollback();
        return false;
    });
    if (!stored) return HttpReply::detail(503, Router::UNAVAILABLE);
    Record& answer = applied.act->answer;
    answer["delta"] = delta;
    answer["rating"] = row.rating + delta;
    answer["opponent"] = card->username;
    // Asked for after the commit, so it shows the new rating, the new log row and the opponents
    // just drawn.
    answer["pvp"] = _pvp_status(me);
    return _players.answer(me, std::move(applied));
}

Record SocialRoutes::_meta() {
    // The + 1 makes today one of the days: with a window of 7 on day 100, it starts at day 94. The
    // query compares days as text, so date keys have to sort in date order.
    const std::string since_day =
        date_key(days_from_civil(_clock.local_now().date) - META_DAYS + 1);
    Record out{{"games", 0},
               {"days", META_DAYS},
               {"rule", Record{{"name", ""}, {"desc", ""}}},
               {"top_defenses", Record::array()},
               {"popular", Record::array()},
               {"heroes", Record::array()}};
    std::map<std::string, std::pair<int64_t, int64_t>> by_hero;  // games, wins
    if (const auto fights =
            rows(_store, "SELECT heroes, win FROM arena_fights WHERE day >= ?", {t(since_day)})) {
        for (const Row& r : *fights) {
            for (const Record& h : record(r, 0, Record::array())) {
                if (!h.is_string()) continue;
                // The log holds the attacker's team, so picks and wins are the attackers'. If A
                // and B win one fight and A alone loses another, games is 2, A has 2 picks and 1
                // win, and B has 1 and 1.
                auto& [played, won] = by_hero[h.get<std::string>()];
                ++played;
                won += num(r, 1);
            }
        }
        out["games"] = static_cast<int64_t>(fights->size());
    }
    // Needs a card as well as a fight this season. The heroes shown are the defence on the card
    // today, whatever was fielded in the fights that made the rating.
    if (const auto best = rows(_store,
                               "SELECT a.username, r.rating, c.heroes FROM arena r JOIN accounts "
                               "a ON a.id = r.account_id JOIN player_cards c ON c.account_id = "
                               "r.account_id WHERE r.season = ? AND r.wins + r.losses > 0 ORDER "
                               "BY r.rating DESC LIMIT 5",
                               {t(week())})) {
        for (const Row& r : *best) {
            Record ids = Record::array();
            for (const Record& h : record(r, 2, Record::array()))
                ids.push_back(get_string(h, "id"));
            out["top_defenses"].push_back(Record{{"username", text(r, 0)},
                                                 {"rating", num(r, 1)},
                                                 {"heroes", std::move(ids)},
                                                 {"synergies", Record::array()}});
        }
    }
    std::vector<std::pair<std::string, std::pair<int64_t, int64_t>>> heroes(by_hero.begin(),
                                                                            by_hero.end());
    // The map gave the heroes sorted by id, and a stable sort keeps that order among those with
    // equal picks, so the same data gives the same list.
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    for (const auto& [hero, counts] : heroes) {
        out["popular"].push_back(Record{{"hero", hero}, {"picks", counts.first}});
        out["heroes"].push_back(
            Record{{"hero", hero}, {"games", counts.first}, {"wins", counts.second}});
    }
    return out;
}

// Three of these handlers read c.session without testing it, so their endpoints have to be ones
// that require a session; the statistics need none.
void SocialRoutes::_add_arena_routes(EndpointTable& table) {
    namespace e = endpoints;
    table.handle(e::PVP, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return answer("pvp", _pvp_status(c.session->account_id));
    });
    table.handle(e::PVP_REFRESH, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        const int64_t me = c.session->account_id;
        // Called first so that the season's row exists: the update after it would otherwise have
        // nothing to empty, or would touch a row about to be reset.
        _arena_row(me);
        run(_store, "UPDATE arena SET opponents = '[]' WHERE account_id = ?", {i(me)});
        // The emptied list makes this call draw again. It is done before the player's action
        // starts, because it may run an action of its own to create the card.
        Record pvp = _pvp_status(me);
        co_return _players.run(me, [&](PlayerState&, ActionContext&) {
            return PlayerRoutes::Act::kept(Record{{"pvp", pvp}});
        });
    });
    table.handle(e::PVP_ATTACK, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return _pvp_attack(c.session->account_id, get_string(c.body, "key"));
    });
    table.handle(e::META, [this](RouteCall) -> QCoro::Task<HttpReply> {
        co_return HttpReply::json(_meta());
    });
}

}  // namespace ardanel
