// Friends: requests, the list with its limit, the daily gift sent by mail, the search by
// pseudo and the heroes friends lend for a stage fight.
#include "game/player_state.h"
#include "mail.h"
#include "net/endpoints.h"
#include "rules/cosmetic_config.h"
#include "rules/strategy_config.h"
#include "social.h"

namespace ardanel {

using namespace social;

namespace {

// The refusals below go out as the detail of an error reply, so the player reads them as written.
// Each one is paired with its HTTP status where it is used.
constexpr const char* REQUEST_SELF = "Tu ne peux pas t'ajouter toi-même.";
constexpr const char* ALREADY_FRIENDS = "Vous êtes déjà amis.";
constexpr const char* ALREADY_ASKED = "Demande déjà envoyée.";
constexpr const char* NO_REQUEST = "Aucune demande de ce joueur.";
constexpr const char* LIST_FULL = "Liste d'amis pleine.";
constexpr const char* THEIR_LIST_FULL = "La liste d'amis de ce joueur est pleine.";
constexpr const char* NOT_FRIENDS = "Ce joueur n'est pas dans tes amis.";
constexpr const char* GIFT_DONE = "Cadeau déjà envoyé aujourd'hui à cet ami.";
constexpr const char* GIFTS_DONE = "Plus de cadeaux possibles aujourd'hui.";
constexpr const char* SEARCH_LENGTH = "La recherche fait de 2 à 16 caractères.";
constexpr const char* NO_SUPPORT_LEFT = "Plus de renforts aujourd'hui.";
constexpr const char* SUPPORT_IN_TEAM = "Ce héros est déjà dans ton équipe.";
constexpr const char* NO_HERO = "Cet ami n'a aucun héros à prêter.";
// Becomes the LIMIT of the search query, so the search reads at most this many accounts before it
// builds their summaries.
constexpr int SEARCH_RESULTS = 20;

// Reads one friend setting with the caller's fallback. The daily gift cap is read in two places,
// for the gift button and for the gift itself, and both must pass the same fallback or the button
// and the refusal would disagree.
int64_t _cfg(const char* key, int64_t fallback) {
    return get_int(FriendConfig::cfg(), key, fallback);
}

// A LIKE pattern that finds the text anywhere, its own wildcards taken as plain characters.
std::string _contains(const std::string& text) {
    // The backslash is itself escaped, and the query must name it with ESCAPE for this to work.
    // For example a_b% becomes %a\_b\%%, where only the first and last percent signs are
    // wildcards.
    std::string out = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

}  // namespace

// A friendship may be stored in either direction, depending on who asked first, so both orders of
// the pair are tested. A pending request does not count. Callers that must tell a database failure
// from strangers look at _store.failed() after a false.
bool Social::are_friends(int64_t a, int64_t b) {
    return sql_int(
               "SELECT COUNT(*) FROM friend_links WHERE accepted = 1 AND ((from_id = ? AND "
               "to_id = ?) OR (from_id = ? AND to_id = ?))",
               {v(a), v(b), v(b), v(a)}) > 0;
}

// The count is kept per account and day, so a new day starts again from the full allowance. The
// floor at zero matters when the setting is lowered during the day: 5 used against a new limit of
// 3 gives 0, not -2.
int64_t Social::supports_left(int64_t account_id) {
    const int64_t per_day = get_int(StrategyConfig::config(), "supports_per_day");
    const int64_t used = sql_int("SELECT used FROM supports_used WHERE account_id = ? AND day = ?",
                                 {v(account_id), v(day())});
    return std::max<int64_t>(0, per_day - used);
}

// The helpers below are lambdas copied into the route handlers, which run long after this function
// has returned. They must therefore capture each other by value, and the Social object has to
// outlive the table's handlers.
void Social::add_friend_routes(EndpointTable& table) {
    namespace e = endpoints;
    // Counts the player at the other end of each accepted link. DISTINCT makes a pair linked in
    // both directions count as one friend, and pending requests take no place in the list.
    const auto friend_count = [this](int64_t id) {
        return sql_int(
            "SELECT COUNT(DISTINCT CASE WHEN from_id = ? THEN to_id ELSE from_id END) "
            "FROM friend_links WHERE accepted = 1 AND (from_id = ? OR to_id = ?)",
            {v(id), v(id), v(id)});
    };
    const auto gifts_sent = [this](int64_t id) {
        return sql_int("SELECT COUNT(*) FROM friend_gifts WHERE sender = ? AND day = ?",
                       {v(id), v(day())});
    };
    // "friend", "incoming", "outgoing" or "none".
    const auto relation = [this](int64_t me, int64_t other) -> std::string {
        // Up to one row in each direction can exist for a pair. An accepted row settles the answer
        // at once; otherwise the row's sender tells whether the request is outgoing or incoming.
        const auto rows =
            sql("SELECT from_id, accepted FROM friend_links WHERE (from_id = ? AND "
                "to_id = ?) OR (from_id = ? AND to_id = ?)",
                {v(me), v(other), v(other), v(me)});
        std::string out = "none";
        if (!rows) return out;
        for (const auto& row : rows->rows) {
            if (row[1].toLongLong() == 1) return "friend";
            out = row[0].toLongLong() == me ? "outgoing" : "incoming";
        }
        return out;
    };
    // Builds the three lists from one read of the links and one read of the day's gifts. An empty
    // result means that a query failed, which answer turns into a 503.
    const auto lists = [=, this](int64_t me) -> std::optional<Record> {
        const auto rows =
            sql("SELECT from_id, to_id, accepted FROM friend_links WHERE from_id = ? OR to_id = ? "
                "ORDER BY created",
                {v(me), v(me)});
        const auto gifted = sql("SELECT receiver FROM friend_gifts WHERE sender = ? AND day = ?",
                                {v(me), v(day())});
        if (!rows || !gifted) return std::nullopt;
        // Worked out once, as the daily cap applies to the sender as a whole and not to each
        // friend.
        const bool can_gift = gifts_sent(me) < _cfg("daily_gifts_max", 20);
        Record out{{"friends", Record::array()},
                   {"incoming", Record::array()},
                   {"outgoing", Record::array()}};
        // One entry per player: a friendship wins over a request left from a race.
        std::vector<std::pair<int64_t, std::string>> others;
        for (const auto& row : rows->rows) {
            const int64_t from = row[0].toLongLong();
            const int64_t other = from == me ? row[1].toLongLong() : from;
            const std::string list = row[2].toLongLong() == 1 ? "friends"
                                     : from == me             ? "outgoing"
                                                              : "incoming";
            auto known = std::find_if(others.begin(), others.end(),
                                      [other](const auto& o) { return o.first == other; });
            // With a pending row from me to 7 followed by an accepted row from 7 to me, player 7
            // is first noted as outgoing and then moved to friends. If both rows are pending, the
            // older one decides, because the rows come ordered by creation.
            if (known == others.end()) {
                others.emplace_back(other, list);
            } else if (list == "friends") {
                known->second = list;
            }
        }
        for (const auto& [other, list] : others) {
            std::optional<Record> entry = summary(other);
            // A player whose summary cannot be built is left out, and the rest of the list is
            // still answered.
            if (!entry) continue;
            entry->erase("camp");
            bool given = false;
            for (const auto& g : gifted->rows) given = given || g[0].toLongLong() == other;
            (*entry)["gift_available"] = list == "friends" && can_gift && !given;
            // The list names chosen above are also the keys of the reply, so the two sets of words
            // have to stay the same.
            out[list].push_back(std::move(*entry));
        }
        return out;
    };
    // Puts the current lists under the "friends" key of whatever extra fields the caller passes.
    // Actions end here so that the client gets the state after the change.
    const auto answer = [=](int64_t me, Record extra = Record::object()) -> HttpReply {
        std::optional<Record> l = lists(me);
        if (!l) return HttpReply::detail(503, UNAVAILABLE);
        extra["friends"] = std::move(*l);
        return HttpReply::json(std::move(extra));
    };
    // One gift to a friend: empty when sent, else the refusal.
    const auto gift = [=, this](int64_t me, int64_t other) -> std::pair<int, std::string> {
        // The friendship is checked before the daily cap, so a stranger gets 403 even when no
        // gifts are left.
        if (!are_friends(me, other)) return {403, NOT_FRIENDS};
        if (gifts_sent(me) >= _cfg("daily_gifts_max", 20)) return {409, GIFTS_DONE};
        // The row is written before the mail goes out, so that it claims the day's gift: a second
        // attempt for the same friend is stopped by the refused insert instead of sending another
        // mail.
        const auto done = sql("INSERT INTO friend_gifts (sender, receiver, day) VALUES (?, ?, ?)",
                              {v(me), v(other), v(day())});
        // When the insert is refused but the store itself has not failed, the row for this sender,
        // receiver and day is taken to exist already.
        if (!done)
            return _store.failed() ? std::pair{503, std::string(UNAVAILABLE)}
                                   : std::pair{409, std::string(GIFT_DONE)};
        const std::optional<AccountRow> sender = _store.account(me);
        const Record reward = get_value(FriendConfig::cfg(), "daily_gift");
        // Both values go in through a single arg call, which replaces them in one pass. With two
        // chained calls, a pseudo containing %2 would be taken for the second placeholder.
        const QString text = QStringLiteral("Cadeau d'ami : %1 t'envoie %2.")
                                 .arg(QString::fromStdString(sender ? sender->username : ""),
                                      QString::fromStdString(FriendConfig::gift_text()));
        if (!send_mail(_store, other, "ami", text, reward)) {
            // Without the mail the friend got nothing, so the claim is removed and the gift can be
            // tried again the same day.
            sql("DELETE FROM friend_gifts WHERE sender = ? AND receiver = ? AND day = ?",
                {v(me), v(other), v(day())});
            return {503, UNAVAILABLE};
        }
        return {200, ""};
    };

    // The ids of the account's friends.
    const auto friends_of = [this](int64_t me) {
        return sql(
            "SELECT DISTINCT CASE WHEN from_id = ? THEN to_id ELSE from_id END "
            "FROM friend_links WHERE accepted = 1 AND (from_id = ? OR to_id = ?)",
            {v(me), v(me), v(me)});
    };

    table.handle(e::FRIENDS, [=](RouteCall call) -> QCoro::Task<HttpReply> {
        co_return answer(call.session->account_id);
    });

    table.handle(e::FRIENDS_SEARCH, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        const std::string q = Accounts::clean_pseudo(call.request.query_value("q").value_or(""));
        // The length is counted in code points and not in bytes, so an accented letter that takes
        // two bytes in UTF-8 counts as one character.
        const int64_t length = code_points(q);
        if (length < 2 || length > 16) co_return HttpReply::detail(400, SEARCH_LENGTH);
        // The typed text goes through the same pseudo_key form as the stored username_key;
        // comparing raw text with the key column could miss matches. The searcher is left out of
        // the results.
        const auto rows =
            sql("SELECT id FROM accounts WHERE username_key LIKE ? ESCAPE '\\' AND "
                "id <> ? ORDER BY username_key LIMIT " +
                    QString::number(SEARCH_RESULTS),
                {v(_contains(Accounts::pseudo_key(q))), v(me)});
        if (!rows) co_return HttpReply::detail(503, UNAVAILABLE);
        Record results = Record::array();
        for (const auto& row : rows->rows) {
            const int64_t other = row[0].toLongLong();
            std::optional<Record> entry = summary(other);
            if (!entry) continue;
            // A search result carries the relation between the two players and never offers the
            // gift, even for a friend.
            entry->erase("camp");
            (*entry)["relation"] = relation(me, other);
            (*entry)["gift_available"] = false;
            results.push_back(std::move(*entry));
        }
        co_return HttpReply::json(Record{{"results", std::move(results)}});
    });

    table.handle(e::FRIEND_ACTION, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        const std::string action = call.text_param("p0");
        const int64_t other = get_int(call.body, "user_id");
        if (other == me) co_return HttpReply::detail(400, REQUEST_SELF);
        const std::optional<AccountRow> account = _store.account(other);
        // Tested before the empty account, because a failed read also leaves no account and would
        // otherwise be answered as an unknown player.
        if (_store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);
        if (!account) co_return HttpReply::detail(404, UNKNOWN_PLAYER);
        const int64_t most = _cfg("max_friends", 30);
        const std::string rel = relation(me, other);
        // Request and accept share one path, since asking a player who has already asked is the
        // same as accepting. They differ only in their refusals: a request may not repeat an
        // outgoing one, and an accept needs an incoming one.
        if (action == "request" || action == "accept") {
            if (rel == "friend") co_return HttpReply::detail(409, ALREADY_FRIENDS);
            if (action == "request" && rel == "outgoing") {
                co_return HttpReply::detail(409, ALREADY_ASKED);
            }
            if (action == "accept" && rel != "incoming") {
                co_return HttpReply::detail(404, NO_REQUEST);
            }
            if (friend_count(me) >= most) co_return HttpReply::detail(409, LIST_FULL);
            if (rel == "incoming") {
                // A request both ways is a friendship.
                if (friend_count(other) >= most) co_return HttpReply::detail(409, THEIR_LIST_FULL);
                // The row sent by the other player becomes the friendship, so its from_id stays
                // the one who asked.
                const auto done =
                    sql("UPDATE friend_links SET accepted = 1 WHERE from_id = ? AND to_id = ?",
                        {v(other), v(me)});
                // Clears the account's own pending request towards the same player, if there was
                // one, which leaves a single row for the pair.
                sql("DELETE FROM friend_links WHERE from_id = ? AND to_id = ? AND accepted = 0",
                    {v(me), v(other)});
                if (!done) co_return HttpReply::detail(503, UNAVAILABLE);
            } else {
                const auto done = sql(
                    "INSERT INTO friend_links (from_id, to_id, accepted, created) VALUES (?, ?, "
                    "0, ?)",
                    {v(me), v(other), v(now())});
                if (!done && _store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);
                // The relation was read before the insert, so the same request may have been
                // stored in between; the refused insert is then answered like a repeated request.
                if (!done) co_return HttpReply::detail(409, ALREADY_ASKED);
            }
        } else if (action == "remove") {
            // Deletes the link in both directions whatever its state, so the same action ends a
            // friendship, withdraws a sent request and declines a received one. Having nothing to
            // delete is still a success.
            const auto done =
                sql("DELETE FROM friend_links WHERE (from_id = ? AND to_id = ?) OR "
                    "(from_id = ? AND to_id = ?)",
                    {v(me), v(other), v(other), v(me)});
            if (!done) co_return HttpReply::detail(503, UNAVAILABLE);
        } else {
            // Every action other than request, accept and remove is handled as a gift.
            const auto [status, refusal] = gift(me, other);
            if (status != 200) co_return HttpReply::detail(status, refusal);
        }
        co_return answer(me);
    });

    table.handle(e::FRIENDS_GIFT_ALL, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        const auto rows = friends_of(me);
        if (!rows) co_return HttpReply::detail(503, UNAVAILABLE);
        int64_t sent = 0;
        for (const auto& row : rows->rows) {
            // A refusal skips that friend without ending the loop or failing the reply. With a cap
            // of 20, 25 friends and nothing sent yet, 20 gifts leave, the last 5 are refused and
            // sent is 20.
            if (gift(me, row[0].toLongLong()).first == 200) ++sent;
        }
        co_return answer(me, Record{{"sent", sent}});
    });

    // A friend's strongest hero for one stage fight, taken from the day's supports.
    const auto strongest = [this](int64_t id) {
        // Takes the first of the owned units, so the result is the strongest only as long as
        // owned_units puts it first. No units or an unreadable state gives an empty Record, which
        // callers recognise with is_object.
        return _players
            .read(id,
                  [](const PlayerState& s) {
                      const Record units = s.owned_units();
                      return units.is_array() && !units.empty() ? units[0] : Record();
                  })
            .value_or(Record());
    };
    // Gives the player routes two callbacks: the first lends a friend's hero and uses up one of
    // the day's supports, the second gives that support back.
    _players.set_supports(
        [=, this](int64_t me, int64_t other) {
            PlayerRoutes::Lent lent;
            const auto refuse = [&lent](int status, const char* why) {
                lent.status = status;
                lent.detail = why;
                return lent;
            };
            if (!are_friends(me, other)) return refuse(_store.failed() ? 503 : 403, NOT_FRIENDS);
            const std::optional<AccountRow> account = _store.account(other);
            lent.unit = strongest(other);
            if (!account || !lent.unit.is_object()) return refuse(409, NO_HERO);
            // The team check comes before a support is counted, so asking for a hero already in
            // the team costs nothing.
            const Record team =
                _players.read(me, [](const PlayerState& s) { return s.team; }).value_or(Record());
            for (const Record& id : team) {
                if (id == get_value(lent.unit, "id")) return refuse(409, SUPPORT_IN_TEAM);
            }
            const int64_t per_day = get_int(StrategyConfig::config(), "supports_per_day");
            // Makes sure the day has a row, because the update below can only raise one that
            // exists. An existing count is left as it is.
            sql("INSERT INTO supports_used (account_id, day, used) VALUES (?, ?, 0) ON CONFLICT "
                "DO NOTHING",
                {v(me), v(day())});
            // The limit is tested inside the update, so two requests at once cannot both take the
            // last support. With a limit of 3, a count of 2 becomes 3 and one row is affected; the
            // next try affects none and is refused.
            const auto taken =
                sql("UPDATE supports_used SET used = used + 1 WHERE account_id = ? "
                    "AND day = ? AND used < ?",
                    {v(me), v(day()), v(per_day)});
            if (!taken) return refuse(503, UNAVAILABLE);
            if (taken->affected != 1) return refuse(409, NO_SUPPORT_LEFT);
            lent.name = account->username;
            return lent;
        },
        [this](int64_t me) {
            // The condition keeps the count from going below zero if there is nothing to give
            // back.
            sql("UPDATE supports_used SET used = used - 1 WHERE account_id = ? AND day = ? AND "
                "used > 0",
                {v(me), v(day())});
        });

    table.handle(e::FRIEND_SUPPORTS, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        const auto rows = friends_of(me);
        if (!rows) co_return HttpReply::detail(503, UNAVAILABLE);
        const Record team =
            _players.read(me, [](const PlayerState& s) { return s.team; }).value_or(Record());
        const int64_t left = supports_left(me);
        Record entries = Record::array();
        for (const auto& row : rows->rows) {
            const int64_t other = row[0].toLongLong();
            const std::optional<AccountRow> account = _store.account(other);
            const Record hero = strongest(other);
            // Friends with no account row or no hero to lend are left out instead of being shown
            // as unavailable.
            if (!account || !hero.is_object()) continue;
            bool in_team = false;
            // Same test as when the hero is lent, so an entry shown as available is not refused
            // for being in the team unless the team changes in between.
            for (const Record& id : team) in_team = in_team || id == get_value(hero, "id");
            entries.push_back(Record{{"user_id", other},
                                     {"username", account->username},
                                     {"hero", hero},
                                     {"available", left > 0 && !in_team}});
        }
        const int64_t limit = get_int(StrategyConfig::config(), "supports_per_day");
        co_return HttpReply::json(Record{
            {"supports",
             Record{{"entries", std::move(entries)}, {"remaining", left}, {"limit", limit}}}});
    });
}

}  // namespace ardanel
