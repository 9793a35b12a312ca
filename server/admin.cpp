// The administrators' tools: a gift by mail to one player or to all, and the dashboard. (The
// new password of a player is the accounts' route.)
#include <QDateTime>

#include "core/dates.h"
#include "mail.h"
#include "net/endpoints.h"
#include "social.h"

namespace ardanel {

using namespace social;

namespace {

// Registers two handlers: one turns a request into a reward record and mails it to one account or
// to all of them, the other builds a JSON picture of activity out of SQL counts. The gift handler
// checks the amounts, then the message, then the target, and sends once all three have passed, so
// a refused request has mailed nothing. The dashboard's queries only read, and its one piece of
// kept state is the start time captured when the routes are added. Its figures come from separate
// queries, so sessions opened meanwhile can make two of them differ slightly.
constexpr const char* AMOUNT = "Chaque montant est un nombre entier de 0 à 100000.";
constexpr const char* MESSAGE_LENGTH = "Le message fait au plus 200 caractères.";
constexpr int64_t MOST_GIFT = 100000;
constexpr const char* EVERYONE = "*";

}  // namespace

void Social::add_admin_routes(EndpointTable& table) {
    namespace e = endpoints;
    // Read once, when the routes are added, and copied into the dashboard's handler, which runs
    // long after this function has returned; uptime is counted from here.
    const int64_t started = now();

    table.handle(e::ADMIN_GIFT, [this](RouteCall call) -> QCoro::Task<HttpReply> {
        Record reward = Record::object();
        for (const char* key : {"gems", "gold", "tickets", "potions"}) {
            const Record& amount = get_value(call.body, key);
            // A whole number only: a fraction would be cut, a negative one would take.
            if (!amount.is_number_integer() || amount.get<int64_t>() < 0 ||
                amount.get<int64_t>() > MOST_GIFT) {
                co_return HttpReply::detail(400, std::string(key) + " : " + AMOUNT);
            }
            // A zero passes the check but stays out of the reward: gems 50 with the three others
            // at 0 gives a reward holding gems alone.
            if (amount.get<int64_t>() > 0) reward[key] = amount.get<int64_t>();
        }
        const std::string message = trimmed(get_string(call.body, "message"));
        // The limit is in code points, not bytes, so an accented letter that takes two bytes in
        // UTF-8 counts once.
        if (code_points(message) > 200 || has_control(message)) {
            co_return HttpReply::detail(400, MESSAGE_LENGTH);
        }
        const QString text = message.empty()
                                 ? QStringLiteral("Cadeau de l'équipe")
                                 : "Cadeau de l'équipe : " + QString::fromStdString(message);
        const std::string target = get_string(call.body, "target");
        std::vector<int64_t> to;
        if (target == EVERYONE) {
            const auto rows = sql("SELECT id FROM accounts ORDER BY id");
            if (!rows) co_return HttpReply::detail(503, UNAVAILABLE);
            for (const auto& row : rows->rows) to.push_back(row[0].toLongLong());
        } else {
            // The typed name goes through the same cleaning and key as at sign-up, so spaces
            // around it or another letter case still find the account.
            const auto account =
                _store.account_by_key(Accounts::pseudo_key(Accounts::clean_pseudo(target)));
            // The store's failure is looked at before the missing account; in the other order an
            // outage could be answered as an unknown player.
            if (_store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);
            if (!account) co_return HttpReply::detail(404, UNKNOWN_PLAYER);
            to.push_back(account->id);
        }
        int64_t sent = 0;
        // Each mail stands by itself: one that is not sent is left out of the count and the loop
        // goes on to the next account.
        for (const int64_t id : to) sent += send_mail(_store, id, "admin", text, reward) ? 1 : 0;
        co_return HttpReply::json(Record{{"sent", sent}});
    });

    table.handle(e::ADMIN_DASHBOARD, [this, started](RouteCall) -> QCoro::Task<HttpReply> {
        const int64_t at = now();
        // Midnight UTC of the current day: at 200000 the remainder is 27200, so today is 172800,
        // the start of day number 2.
        const int64_t today = at - at % 86400;
        // Given today this counts from midnight, while the week and month figures reach back 7 and
        // 30 times 24 hours from the present second.
        const auto active_since = [&](int64_t since) {
            return sql_int("SELECT COUNT(DISTINCT account_id) FROM sessions WHERE created >= ?",
                           {v(since)});
        };
        Record days = Record::array();
        for (int back = 6; back >= 0; --back) {
            const int64_t from = today - back * 86400;
            // The start is included and the end is not, so a session opened exactly at midnight
            // belongs to one day only. The last entry is today, still incomplete.
            days.push_back(Record{
                {"day", date_key(from / 86400)},
                {"active", sql_int("SELECT COUNT(DISTINCT account_id) FROM sessions WHERE "
                                   "created >= ? AND created < ?",
                                   {v(from), v(from + 86400)})},
                {"new", sql_int("SELECT COUNT(*) FROM accounts WHERE created >= ? AND created < ?",
                                {v(from), v(from + 86400)})}});
        }
        Record retention = Record::object();
        for (const int n : {1, 3, 7}) {
            // The accounts made n days ago, and those of them seen again since.
            const int64_t from = today - n * 86400;
            // Adding n days to from gives today again, so returned means a session opened since
            // this midnight. With today at 864000 and n = 3, the cohort was created from 604800 up
            // to 691200 and must have a session from 864000 on.
            retention["J" + std::to_string(n)] =
                Record{{"cohort", sql_int("SELECT COUNT(*) FROM accounts WHERE created >= ? AND "
                                          "created < ?",
                                          {v(from), v(from + 86400)})},
                       {"returned",
                        sql_int("SELECT COUNT(DISTINCT a.id) FROM accounts a JOIN sessions s ON "
                                "s.account_id = a.id WHERE a.created >= ? AND a.created < ? AND "
                                "s.created >= ?",
                                {v(from), v(from + 86400), v(from + n * 86400)})}};
        }
        Record counts = Record::object();
        for (const char* kind : {"android", "installe", "mobile", "ordinateur"}) {
            // An account that reported from two platforms counts under both, so these four can add
            // up to more than the active figure below.
            counts[kind] = sql_int(
                "SELECT COUNT(DISTINCT account_id) FROM client_reports WHERE "
                "platform = ? AND created >= ?",
                {QString(kind), v(at - 7 * 86400)});
        }
        Record r{{"generated",
                  QDateTime::fromSecsSinceEpoch(at, Qt::UTC).toString(Qt::ISODate).toStdString()},
                 {"accounts", sql_int("SELECT COUNT(*) FROM accounts", {})},
                 {"players", sql_int("SELECT COUNT(*) FROM players", {})},
                 {"active", Record{{"today", active_since(today)},
                                   {"week", active_since(at - 7 * 86400)},
                                   {"month", active_since(at - 30 * 86400)}}},
                 {"days", std::move(days)},
                 {"retention", std::move(retention)},
                 {"story", Record{{"tutorial", 0},
                                  {"chapters", Record::array()},
                                  {"gone", Record::array()},
                                  {"gone_after_days", 7}}},
                 {"event", Record::object()},
                 {"platforms",
                  Record{{"days", 7},
                         {"active", sql_int("SELECT COUNT(DISTINCT account_id) FROM client_reports "
                                            "WHERE created >= ?",
                                            {v(at - 7 * 86400)})},
                         {"counts", std::move(counts)}}},
                 {"notifications",
                  Record{{"players", sql_int("SELECT COUNT(DISTINCT account_id) FROM "
                                             "push_subscriptions",
                                             {})},
                         {"devices", sql_int("SELECT COUNT(*) FROM push_subscriptions", {})}}},
                 {"service", Record::object()}};
        Record service = _service ? _service() : Record::object();
        // Set after the callback's answer is taken, so it replaces an uptime given there; 5400
        // seconds make 1.5. The loop below fills in 0 just for the keys the callback left out.
        service["uptime_hours"] = static_cast<double>(at - started) / 3600.0;
        for (const char* key : {"requests", "errors_5xx", "p95_ms"}) {
            if (!service.contains(key)) service[key] = 0;
        }
        r["service"] = std::move(service);
        co_return HttpReply::json(std::move(r));
    });
}

}  // namespace ardanel
