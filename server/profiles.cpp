// Profiles: another player's public card, and what the social topics share.
#include <QString>

#include "core/dates.h"
#include "game/player_state.h"
#include "net/endpoints.h"
#include "guilds.h"
#include "social.h"

namespace ardanel {

using namespace social;

namespace social {

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so each character
// counts once, at its lead byte. "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does
// not, giving 1 where size() gives 2.
int64_t code_points(const std::string& text) {
    int64_t n = 0;
    for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Tab and newline count as control characters here, and so do DEL and the line and paragraph
// separators. The test runs on UTF-16 units; surrogates lie outside these ranges, so an emoji is
// not mistaken for one.
bool has_control(const std::string& text) {
    const QString s = QString::fromStdString(text);
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029) return true;
    }
    return false;
}

// Going through QString strips Unicode spaces at both ends, not just the ASCII ones; spaces inside
// the text stay.
std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

Record ok() {
    Record r = Record::object();
    r["ok"] = true;
    return r;
}

}  // namespace social

Social::Social(Store& store, Accounts& accounts, PlayerRoutes& players, const Clock& clock)
    : _store(store), _accounts(accounts), _players(players), _clock(clock) {}

// The key follows the clock's local date, so the counts in add_state_keys start again at local
// midnight.
std::string Social::day() const {
    return date_key(_clock.local_now().date);
}

// Reads the first column of the first row. A failed query, an empty result and a NULL all give the
// fallback, so the caller cannot tell them apart from the return value.
int64_t Social::sql_int(const QString& text, const std::vector<QVariant>& values,
                        int64_t fallback) {
    const std::optional<Store::Rows> r = _store.query(text, values);
    if (!r || r->rows.empty() || r->rows[0].empty() || r->rows[0][0].isNull()) return fallback;
    return r->rows[0][0].toLongLong();
}

// This is when the newest session was created, not the last request. MAX over no session yields
// one row holding NULL, which sql_int turns into its fallback.
int64_t Social::last_seen(int64_t account_id) {
    return sql_int("SELECT MAX(created) FROM sessions WHERE account_id = ?", {v(account_id)});
}

// None means that the account was not found. An account whose state cannot be read still gets a
// summary, with an empty title, avatar and camp and zero power; both records must keep the same
// keys.
std::optional<Record> Social::summary(int64_t account_id) {
    const std::optional<AccountRow> account = _store.account(account_id);
    if (!account) return std::nullopt;
    Record r =
        _players
            .read(account_id,
                  [](const PlayerState& s) {
                      return Record{{"title", s.title},
                                    {"avatar", s.avatar.is_object() ? s.avatar : Record::object()},
                                    {"power", s.team_power()},
                                    {"camp", s.camp}};
                  })
            .value_or(
                Record{{"title", ""}, {"avatar", Record::object()}, {"power", 0}, {"camp", ""}});
    r["user_id"] = account->id;
    r["username"] = account->username;
    r["last_seen"] = last_seen(account_id);
    return r;
}

void Social::add_routes(EndpointTable& table) {
    add_profile_routes(table);
    add_mail_routes(table);
    add_chat_routes(table);
    add_friend_routes(table);
    add_support_routes(table);
    add_admin_routes(table);
}

void Social::add_state_keys(int64_t account_id, Record& state) {
    state["mail_count"] =
        sql_int("SELECT COUNT(*) FROM mail WHERE account_id = ? AND claimed = 0", {v(account_id)});
    // A pending request is left out once the two players are linked by an accepted row in either
    // direction: if B asked A and was accepted, A's older request to B no longer counts for B.
    state["friend_requests"] = sql_int(
        "SELECT COUNT(*) FROM friend_links l WHERE l.to_id = ? AND l.accepted = 0 AND NOT EXISTS "
        "(SELECT 1 FROM friend_links f WHERE f.accepted = 1 AND ((f.from_id = l.from_id AND "
        "f.to_id = l.to_id) OR (f.from_id = l.to_id AND f.to_id = l.from_id)))",
        {v(account_id)});
    state["support_remaining"] = supports_left(account_id);
    state["today"] = Record{
        {"pvp", sql_int("SELECT COUNT(*) FROM arena_fights WHERE attacker = ? AND day = ?",
                        {v(account_id), v(day())})},
        {"raid", sql_int("SELECT COUNT(*) FROM raid_attacks WHERE account_id = ? AND day = ?",
                         {v(account_id), v(day())})}};
}

void Social::add_profile_routes(EndpointTable& table) {
    table.handle(endpoints::PROFILE, [this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t id = call.int_param("p0");
        const std::optional<AccountRow> account = _store.account(id);
        // Tested before the missing account, so that a store failure answers 503 and not that the
        // player does not exist.
        if (_store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);
        if (!account) co_return HttpReply::detail(404, UNKNOWN_PLAYER);
        std::optional<Record> card = _players.read(id, [](const PlayerState& s) {
            Record team = Record::array();
            for (const Record& hero : s.team) {
                // Entries that are not strings are skipped, so the card's team can be shorter than
                // the stored one.
                if (!hero.is_string()) continue;
                const std::string hid = hero.get<std::string>();
                const Record& info = get_value(s.heroes_by_id, hid);
                // A hero without a known name shows its id, and one without a stored level shows
                // level 1.
                team.push_back(Record{{"id", hid},
                                      {"name", get_string(info, "name", hid)},
                                      {"rarity", get_int(info, "rarity")},
                                      {"level", get_int(s.levels, hid, 1)}});
            }
            return Record{{"avatar", s.avatar.is_object() ? s.avatar : Record::object()},
                          {"title", s.title},
                          {"camp", s.camp},
                          {"power", s.team_power()},
                          {"stages_cleared", s.stages_cleared},
                          {"team", std::move(team)},
                          {"titles", s.titles.is_array() ? s.titles : Record::array()}};
        });
        // Unlike summary, the full card has no blank substitute for an unreadable state.
        if (!card) co_return HttpReply::detail(503, UNAVAILABLE);
        Record& r = *card;
        r["username"] = account->username;
        r["guild"] = guild_summary(_store, id);
        // The arena's rating of this season; a player who has not fought yet starts it.
        const std::string season =
            date_key(monday_of(days_from_civil(_clock.local_now().date)));
        // The season key is the Monday of the current local week, so on a Thursday it is the date
        // three days earlier.
        const int64_t rating = sql_int("SELECT rating FROM arena WHERE account_id = ? AND season = ?",
                                       {v(id), v(season)}, SocialRoutes::START_RATING);
        r["pvp"] = Record{{"rating", rating},
                          {"league", SocialRoutes::LEAGUES[SocialRoutes::league_of(rating)].name}};
        r["last_seen"] = last_seen(id);
        co_return HttpReply::json(std::move(r));
    });
}

}  // namespace ardanel
