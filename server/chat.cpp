// Chat: the world channel and each guild's, hidden players, reports and the administrators'
// delete. Lines are stored as typed (the client shows plain text), numbered in the order they
// were written, and a deleted line keeps its number so that no later line can take it.
#include "game/player_state.h"
#include "guilds.h"
#include "net/endpoints.h"
#include "social.h"

namespace ardanel {

using namespace social;

namespace {

constexpr const char* TEXT_LENGTH = "Un message fait de 1 à 200 caractères.";
constexpr const char* TEXT_CONTROL = "Un message tient sur une ligne, sans caractère de contrôle.";
constexpr const char* TOO_FAST = "Tu écris trop vite : attends un peu avant le prochain message.";
constexpr const char* NOT_MEMBER = "Rejoins une guilde pour discuter avec ses membres.";
constexpr const char* AFTER_NEGATIVE = "after : un numéro de message, 0 ou plus.";
constexpr const char* NO_MESSAGE = "Message introuvable.";
constexpr const char* BLOCK_SELF = "Tu ne peux pas te masquer toi-même.";
constexpr const char* REPORTED = "Message signalé depuis le chat.";
// Compared with the code points of the trimmed line, not with its bytes.
constexpr int64_t MOST_CHARACTERS = 200;
// Counted per account over both kinds of channel together, so changing channel gives no fresh
// allowance.
constexpr int64_t LINES_PER_MINUTE = 5;
// The most lines one poll returns; a client further behind polls again from the last number it
// received.
constexpr int BATCH = 50;

// Reads the columns by position, so the SELECT list in add_chat_routes and the row that CHAT_SEND
// builds by hand must both keep the order below.
Record _message(const std::vector<QVariant>& row) {
    // id, account_id, username, camp, title, admin, t, text
    return Record{{"id", row[0].toLongLong()},
                  {"user_id", row[1].toLongLong()},
                  {"user", text(row[2])},
                  {"camp", text(row[3])},
                  {"tag", ""},
                  {"title", text(row[4])},
                  {"admin", row[5].toLongLong() != 0},
                  {"t", row[6].toLongLong()},
                  {"text", text(row[7])}};
}

}  // namespace

// The handlers capture this object's pointer, and copies of channel_of and columns, so the Social
// object must outlive the table's handlers and the routes made from them.
void Social::add_chat_routes(EndpointTable& table) {
    namespace e = endpoints;
    // The stored channel of a request: "world", or the player's guild's; none when the player
    // may not use it.
    const auto channel_of = [this](int64_t account_id,
                                   const std::string& channel) -> std::optional<std::string> {
        if (channel == "world") return channel;
        if (channel != "guild") return std::nullopt;
        // The guild is looked up again on each request and never taken from the client, which can
        // only ask for "guild". A player of guild 12 gets "guild:12", and after leaving it can no
        // longer reach that channel.
        const std::optional<qint64> guild = guild_of(_store, account_id);
        if (!guild) return std::nullopt;
        return "guild:" + std::to_string(*guild);
    };
    const QString columns =
        "SELECT id, account_id, username, camp, title, admin, t, text FROM chat_messages ";

    table.handle(e::CHAT_POLL, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        const std::string asked = call.request.query_value("channel").value_or("world");
        const std::string after_text = call.request.query_value("after").value_or("0");
        int64_t after = 0;
        try {
            size_t used = 0;
            after = std::stoll(after_text, &used);
            // stoll stops at the first character it cannot use: "12abc" gives 12 with 2 characters
            // used out of 8 bytes or fewer, so comparing the count with the size refuses trailing
            // text.
            if (used != after_text.size()) after = -1;
        } catch (...) {
            // stoll throws on text without a leading number, such as an empty value, and on one
            // too large for its type; both get the same refusal as a negative number.
            after = -1;
        }
        if (after < 0) co_return HttpReply::detail(400, AFTER_NEGATIVE);
        const std::optional<std::string> channel = channel_of(me, asked);
        if (!channel) {
            // A channel the player may not use is an ordinary answer here, with a reason and an
            // empty list, while CHAT_SEND refuses it with 403.
            co_return HttpReply::json(Record{
                {"available", false}, {"reason", NOT_MEMBER}, {"messages", Record::array()}});
        }
        const int64_t last =
            sql_int("SELECT MAX(id) FROM chat_messages WHERE channel = ?", {v(*channel)}, 0);
        // A number past the channel's last line (a client of another database) starts again
        // from the latest lines.
        if (after > last) after = 0;
        // Adds one placeholder, for the reader's own id, after those of the WHERE clause it
        // follows; the value lists below keep that order.
        const QString hidden =
            "AND deleted = 0 AND account_id NOT IN (SELECT blocked_id FROM chat_blocks WHERE "
            "account_id = ?) ";
        // From 0 the newest lines are wanted, hence the descending order. From a known number the
        // oldest unseen ones come first, so a client 120 lines behind gets 50, 50 and 20 with no
        // gap.
        const auto rows = after == 0 ? sql(columns + "WHERE channel = ? " + hidden +
                                               "ORDER BY id DESC LIMIT " + QString::number(BATCH),
                                           {v(*channel), v(me)})
                                     : sql(columns + "WHERE channel = ? AND id > ? " + hidden +
                                               "ORDER BY id LIMIT " + QString::number(BATCH),
                                           {v(*channel), v(after), v(me)});
        if (!rows) co_return HttpReply::detail(503, UNAVAILABLE);
        Record messages = Record::array();
        for (const auto& row : rows->rows) messages.push_back(_message(row));
        // The newest lines were read backwards; turning them round gives the client ascending
        // numbers in both cases.
        if (after == 0) std::reverse(messages.begin(), messages.end());
        co_return HttpReply::json(
            Record{{"available", true}, {"reason", ""}, {"messages", std::move(messages)}});
    });

    table.handle(e::CHAT_SEND, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        // Trimmed before it is measured, so a line of blanks alone has length 0 and is refused.
        const std::string line = trimmed(get_string(call.body, "text"));
        const int64_t length = code_points(line);
        if (length < 1 || length > MOST_CHARACTERS) co_return HttpReply::detail(400, TEXT_LENGTH);
        if (has_control(line)) co_return HttpReply::detail(400, TEXT_CONTROL);
        const std::optional<std::string> channel = channel_of(me, get_string(call.body, "channel"));
        if (!channel) co_return HttpReply::detail(403, NOT_MEMBER);
        const int64_t at = now();
        // The window is the last 60 seconds: with at = 1000, a line written at 941 counts and one
        // at 940 does not. Deleted lines count too, so a deletion does not free a place. The
        // fallback of -1 tells a failed query from a count of zero.
        const int64_t recent =
            sql_int("SELECT COUNT(*) FROM chat_messages WHERE account_id = ? AND t > ?",
                    {v(me), v(at - 60)}, -1);
        if (recent < 0) co_return HttpReply::detail(503, UNAVAILABLE);
        if (recent >= LINES_PER_MINUTE) co_return HttpReply::detail(429, TOO_FAST);
        // Camp and title come from the summary, name and admin flag from the account. They are
        // stored with the line, so a later change of any of them leaves older lines as they were.
        const std::optional<Record> author = summary(me);
        const std::optional<AccountRow> account = _store.account(me);
        if (!author || !account) co_return HttpReply::detail(503, UNAVAILABLE);
        // The next number is taken by the insert itself: two writers at once collide on the
        // key and the later one takes the number after, so the numbers follow the order in
        // which lines become visible.
        for (int attempt = 0; attempt < 8; ++attempt) {
            // The maximum runs over the whole table, so the channels share one sequence and a
            // reader of one channel sees gaps. COALESCE gives the first line number 1. Deletion
            // only sets a flag, which keeps the row in the maximum.
            const auto done = sql(
                "INSERT INTO chat_messages (id, channel, account_id, username, camp, title, "
                "admin, t, text, deleted) SELECT COALESCE(MAX(id), 0) + 1, ?, ?, ?, ?, ?, ?, ?, "
                "?, 0 FROM chat_messages RETURNING id",
                {v(*channel), v(me), v(account->username), v(get_string(*author, "camp")),
                 v(get_string(*author, "title")), v(account->admin ? 1 : 0), v(at), v(line)});
            if (done && !done->rows.empty()) {
                // Same values as the insert, with the number it returned, so the sender gets the
                // message in the form a poll gives it without a second read.
                const std::vector<QVariant> row{done->rows[0][0],
                                                v(me),
                                                v(account->username),
                                                v(get_string(*author, "camp")),
                                                v(get_string(*author, "title")),
                                                v(account->admin ? 1 : 0),
                                                v(at),
                                                v(line)};
                co_return HttpReply::json(Record{{"message", _message(row)}});
            }
            // A failure of the store ends the retries at once. Otherwise the insert is tried
            // again, eight times at most, before the same 503.
            if (_store.failed()) break;
        }
        co_return HttpReply::detail(503, UNAVAILABLE);
    });

    table.handle(e::CHAT_REPORT, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        const int64_t id = get_int(call.body, "message_id");
        const auto rows =
            sql("SELECT channel, username, text FROM chat_messages WHERE id = ? "
                "AND deleted = 0",
                {v(id)});
        if (!rows) co_return HttpReply::detail(503, UNAVAILABLE);
        // A line of a channel the player cannot read is no line of theirs to report.
        const bool readable =
            !rows->rows.empty() &&
            channel_of(me, text(rows->rows[0][0]).starts_with("guild:") ? "guild" : "world") ==
                text(rows->rows[0][0]);
        if (!readable) co_return HttpReply::detail(404, NO_MESSAGE);
        // A second report of the same line by the same player opens no new ticket but is still
        // answered as a success.
        const int64_t already =
            sql_int("SELECT COUNT(*) FROM support_tickets WHERE account_id = ? AND message_id = ?",
                    {v(me), v(id)}, -1);
        if (already < 0) co_return HttpReply::detail(503, UNAVAILABLE);
        if (already == 0) {
            // The ticket carries the author's name and the text itself, so it can be read without
            // looking up the line.
            const std::string message = std::string(REPORTED) + " " + text(rows->rows[0][1]) +
                                        " : " + text(rows->rows[0][2]);
            const auto done = sql(
                "INSERT INTO support_tickets (account_id, kind, status, message, reply, context, "
                "message_id, created) VALUES (?, 'bug', 'ouvert', ?, '', 'chat', ?, ?)",
                {v(me), v(message), v(id), v(now())});
            if (!done) co_return HttpReply::detail(503, UNAVAILABLE);
        }
        co_return HttpReply::json(ok());
    });

    table.handle(e::CHAT_BLOCK, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        const int64_t other = get_int(call.body, "user_id");
        if (other == me) co_return HttpReply::detail(400, BLOCK_SELF);
        const std::optional<AccountRow> account = _store.account(other);
        // Must precede the test for a missing account, or a failed read would be answered as an
        // unknown player.
        if (_store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);
        if (!account) co_return HttpReply::detail(404, UNKNOWN_PLAYER);
        // Either request can be repeated: a block already there is left alone, and removing one
        // that does not exist succeeds with no row touched. The poll reads this table, so a change
        // also applies to older lines.
        const auto done =
            get_bool(call.body, "blocked")
                ? sql("INSERT INTO chat_blocks (account_id, blocked_id) VALUES (?, ?) ON "
                      "CONFLICT DO NOTHING",
                      {v(me), v(other)})
                : sql("DELETE FROM chat_blocks WHERE account_id = ? AND blocked_id = ?",
                      {v(me), v(other)});
        if (!done) co_return HttpReply::detail(503, UNAVAILABLE);
        co_return HttpReply::json(ok());
    });

    table.handle(e::CHAT_BLOCKS, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        // The join gives the current username, unlike chat lines, which keep the one they were
        // written under.
        const auto rows =
            sql("SELECT a.id, a.username FROM chat_blocks b JOIN accounts a ON a.id = b.blocked_id "
                "WHERE b.account_id = ? ORDER BY a.username_key",
                {v(call.session->account_id)});
        if (!rows) co_return HttpReply::detail(503, UNAVAILABLE);
        Record blocks = Record::array();
        for (const auto& row : rows->rows) {
            blocks.push_back(Record{{"id", row[0].toLongLong()}, {"username", text(row[1])}});
        }
        co_return HttpReply::json(Record{{"blocks", std::move(blocks)}});
    });

    // The access is given outright here, not derived from the path by access_of.
    table.handle(e::CHAT_DELETE, Access::admin,
                 [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
                     const auto done =
                         sql("UPDATE chat_messages SET deleted = 1 WHERE id = ? AND deleted = 0",
                             {v(get_int(call.body, "id"))});
                     if (!done) co_return HttpReply::detail(503, UNAVAILABLE);
                     // No row changes for an unknown number or for a line already deleted, so a
                     // second delete gets 404.
                     if (done->affected == 0) co_return HttpReply::detail(404, NO_MESSAGE);
                     co_return HttpReply::json(ok());
                 });
}

}  // namespace ardanel
