// Support requests: a player's bug reports and questions (chat reports among them), the
// administrators' replies and the deletes of closed requests.
#include "net/endpoints.h"
#include "social.h"

namespace ardanel {

using namespace social;

namespace {

// Sent as the detail of a 400 reply. The bounds quoted in these texts (10 to 2000, 200, 1 to 2000)
// are written again as numbers in the handlers below, so the two must change together.
constexpr const char* KIND = "Le type de demande est « bug » ou « question ».";
constexpr const char* MESSAGE_LENGTH = "Décris ta demande en 10 à 2000 caractères.";
constexpr const char* CONTEXT_LENGTH = "Le contexte fait au plus 200 caractères.";
constexpr const char* REPLY_LENGTH = "La réponse fait de 1 à 2000 caractères.";
constexpr const char* NO_TICKET = "Demande introuvable.";
// Both words are stored as they stand in the status column. Rewording OPEN would make the rows
// already stored differ from it, and the delete for id 0 would then take requests that are still
// open.
constexpr const char* OPEN = "ouvert";
constexpr const char* CLOSED = "fermé";

// Reads the columns by position, so the order must stay that of the SELECT in add_support_routes.
Record _ticket(const std::vector<QVariant>& row) {
    // id, kind, status, message, reply, username, context, message_id
    Record t{{"id", row[0].toLongLong()}, {"kind", text(row[1])},  {"status", text(row[2])},
             {"message", text(row[3])},   {"reply", text(row[4])}, {"username", text(row[5])},
             {"context", text(row[6])},   {"message_id", Record()}};
    // A request without a message keeps the empty Record set above.
    if (!row[7].isNull()) t["message_id"] = row[7].toLongLong();
    return t;
}

}  // namespace

void Social::add_support_routes(EndpointTable& table) {
    namespace e = endpoints;
    // The inner join leaves out a request whose account row is gone. The final space matters, as
    // WHERE or ORDER BY is appended directly.
    const QString columns =
        "SELECT t.id, t.kind, t.status, t.message, t.reply, a.username, t.context, t.message_id "
        "FROM support_tickets t JOIN accounts a ON a.id = t.account_id ";
    // With an account, only that player's requests; with none, everybody's. The captures are
    // copies because the handlers run after this function has returned.
    const auto tickets = [=, this](std::optional<int64_t> of) -> HttpReply {
        const auto rows = of ? sql(columns + "WHERE t.account_id = ? ORDER BY t.id DESC", {v(*of)})
                             : sql(columns + "ORDER BY t.id DESC");
        // No result means the statement failed; a player without requests gets an empty list
        // instead.
        if (!rows) return HttpReply::detail(503, UNAVAILABLE);
        Record list = Record::array();
        for (const auto& row : rows->rows) list.push_back(_ticket(row));
        return HttpReply::json(Record{{"tickets", std::move(list)}});
    };
    // Deletes one request (of the player, unless an administrator's) or, for id 0, every
    // closed one.
    const auto remove = [=, this](std::optional<int64_t> of, int64_t id) -> HttpReply {
        // With this condition, another player's id matches no row and answers 404 like an unknown
        // one.
        const QString mine = of ? " AND account_id = ?" : "";
        std::vector<QVariant> values;
        QString statement;
        if (id == 0) {
            // Any status other than OPEN counts as closed here.
            statement = "DELETE FROM support_tickets WHERE status <> ?" + mine;
            values.push_back(QString(OPEN));
        } else {
            statement = "DELETE FROM support_tickets WHERE id = ?" + mine;
            values.push_back(v(id));
        }
        // Bound last because its placeholder ends the statement: player 7 deleting request 42
        // binds 42, then 7.
        if (of) values.push_back(v(*of));
        const auto done = sql(statement, values);
        if (!done) return HttpReply::detail(503, UNAVAILABLE);
        // Clearing closed requests when there are none is a success with removed at 0; only a
        // named request can be missing.
        if (id != 0 && done->affected == 0) return HttpReply::detail(404, NO_TICKET);
        return HttpReply::json(Record{{"removed", done->affected}});
    };

    table.handle(e::SUPPORT, [=](RouteCall call) -> QCoro::Task<HttpReply> {
        co_return tickets(call.session->account_id);
    });
    table.handle(e::ADMIN_SUPPORT,
                 [=](RouteCall) -> QCoro::Task<HttpReply> { co_return tickets(std::nullopt); });
    table.handle(e::SUPPORT_SEND, [this](RouteCall call) -> QCoro::Task<HttpReply> {
        const std::string kind = get_string(call.body, "kind");
        // Trimmed before it is measured, so spaces around a short message don't help it reach 10.
        const std::string message = trimmed(get_string(call.body, "message"));
        const std::string context = trimmed(get_string(call.body, "context"));
        if (kind != "bug" && kind != "question") co_return HttpReply::detail(400, KIND);
        const int64_t length = code_points(message);
        if (length < 10 || length > 2000) co_return HttpReply::detail(400, MESSAGE_LENGTH);
        if (code_points(context) > 200) co_return HttpReply::detail(400, CONTEXT_LENGTH);
        // Six placeholders for six values: reply starts empty and message_id NULL inside the
        // statement itself.
        const auto done =
            sql("INSERT INTO support_tickets (account_id, kind, status, message, reply, context, "
                "message_id, created) VALUES (?, ?, ?, ?, '', ?, NULL, ?)",
                {v(call.session->account_id), v(kind), QString(OPEN), v(message), v(context),
                 v(now())});
        if (!done) co_return HttpReply::detail(503, UNAVAILABLE);
        co_return HttpReply::json(ok());
    });
    table.handle(e::ADMIN_SUPPORT_REPLY, [this](RouteCall call) -> QCoro::Task<HttpReply> {
        const std::string reply = trimmed(get_string(call.body, "reply"));
        const int64_t length = code_points(reply);
        if (length < 1 || length > 2000) co_return HttpReply::detail(400, REPLY_LENGTH);
        // A new reply replaces the previous one. Without "close" the status stays as it was, so
        // answering a closed request does not open it again.
        const auto done =
            sql("UPDATE support_tickets SET reply = ?, status = CASE WHEN ? = 1 THEN ? ELSE status "
                "END WHERE id = ?",
                {v(reply), v(get_bool(call.body, "close") ? 1 : 0), QString(CLOSED),
                 v(get_int(call.body, "id"))});
        if (!done) co_return HttpReply::detail(503, UNAVAILABLE);
        if (done->affected == 0) co_return HttpReply::detail(404, NO_TICKET);
        co_return HttpReply::json(ok());
    });
    table.handle(e::SUPPORT_DELETE, [=](RouteCall call) -> QCoro::Task<HttpReply> {
        co_return remove(call.session->account_id, get_int(call.body, "id"));
    });
    // No account is passed, so id 0 clears the closed requests of all players.
    table.handle(e::ADMIN_SUPPORT_DELETE, [=](RouteCall call) -> QCoro::Task<HttpReply> {
        co_return remove(std::nullopt, get_int(call.body, "id"));
    });
}

}  // namespace ardanel
