#include "mail.h"

#include <QDateTime>

namespace ardanel {

bool send_mail(Store& store, qint64 account_id, const QString& sender, const QString& text,
               const Record& reward) {
    const Record gift = reward.is_object() ? reward : Record::object();
    const std::optional<Store::Rows> done = store.query(
        "INSERT INTO mail (account_id, sender, text, reward, created, claimed) "
        "VALUES (?, ?, ?, ?, ?, 0)",
        {QVariant(account_id), sender, text, QString::fromStdString(dump_json(gift)),
         QVariant(static_cast<qlonglong>(QDateTime::currentSecsSinceEpoch()))});
    return done && done->affected == 1;
}

}  // namespace ardanel

// The mailbox routes.
#include "game/player_state.h"
#include "net/endpoints.h"
#include "social.h"

namespace ardanel {

using namespace social;

namespace {

constexpr const char* GIFT_KEYS[] = {"gems", "gold", "tickets", "potions", "drops"};
constexpr const char* NO_MAIL = "Ce courrier n'existe pas ou a déjà été récupéré.";
constexpr int HISTORY = 20;

// What a claimed gift gave, as the history shows it.
std::string _result(const Record& reward) {
    static const std::pair<const char*, const char*> names[] = {
        {"gems", "gemmes"}, {"gold", "or"}, {"tickets", "tickets"}, {"potions", "potions"}};
    std::string out;
    for (const auto& [key, name] : names) {
        const int64_t n = get_int(reward, key);
        if (n <= 0) continue;
        out += (out.empty() ? "+" : ", +") + std::to_string(n) + " " + name;
    }
    const std::string title = get_string(reward, "title");
    if (!title.empty()) out += (out.empty() ? "" : ", ") + std::string("titre ") + title;
    return out;
}

Record _entry(const std::vector<QVariant>& row) {
    // id, text, reward, created, claimed
    Record e{{"id", row[0].toLongLong()},
             {"text", text(row[1])},
             {"created", row[3].toLongLong()},
             {"claimed", row[4].toLongLong()}};
    const Record reward = parse_json(text(row[2]), 8);
    if (reward.is_object()) {
        for (const char* key : GIFT_KEYS) {
            const int64_t n = get_int(reward, key);
            if (n > 0) e[key] = n;
        }
        const std::string title = get_string(reward, "title");
        if (!title.empty()) e["title"] = title;
        if (row[4].toLongLong() > 0) {
            const std::string result = _result(reward);
            if (!result.empty()) e["result"] = result;
        }
    }
    return e;
}

}  // namespace

void Social::add_mail_routes(EndpointTable& table) {
    namespace e = endpoints;
    const auto mailbox = [this](int64_t account_id) -> std::optional<Record> {
        const auto pending =
            sql("SELECT id, text, reward, created, claimed FROM mail WHERE account_id = ? AND "
                "claimed = 0 ORDER BY id DESC",
                {v(account_id)});
        const auto history =
            sql("SELECT id, text, reward, created, claimed FROM mail WHERE account_id = ? AND "
                "claimed > 0 ORDER BY claimed DESC, id DESC LIMIT " +
                    QString::number(HISTORY),
                {v(account_id)});
        if (!pending || !history) return std::nullopt;
        Record box{{"pending", Record::array()}, {"history", Record::array()}};
        for (const auto& row : pending->rows) box["pending"].push_back(_entry(row));
        for (const auto& row : history->rows) box["history"].push_back(_entry(row));
        return box;
    };
    table.handle(e::MAIL, [=](RouteCall call) -> QCoro::Task<HttpReply> {
        std::optional<Record> box = mailbox(call.session->account_id);
        if (!box) co_return HttpReply::detail(503, UNAVAILABLE);
        co_return HttpReply::json(Record{{"mailbox", std::move(*box)}});
    });
    table.handle(e::MAIL_CLAIM, [=, this](RouteCall call) -> QCoro::Task<HttpReply> {
        const int64_t me = call.session->account_id;
        const Record& id = get_value(call.body, "id");
        std::optional<Store::Rows> rows =
            id.is_null()
                ? sql("SELECT id, text, reward, created, claimed FROM mail WHERE account_id = ? "
                      "AND claimed = 0 ORDER BY id",
                      {v(me)})
                : sql("SELECT id, text, reward, created, claimed FROM mail WHERE account_id = ? "
                      "AND claimed = 0 AND id = ?",
                      {v(me), v(id.get<int64_t>())});
        if (!rows) co_return HttpReply::detail(503, UNAVAILABLE);
        if (!id.is_null() && rows->rows.empty()) co_return HttpReply::detail(404, NO_MAIL);
        // Each mail is taken by one claim only: the one whose update changed its row.
        const int64_t at = now();
        std::vector<std::vector<QVariant>> taken;
        for (auto& row : rows->rows) {
            const auto done =
                sql("UPDATE mail SET claimed = ? WHERE id = ? AND account_id = ? AND claimed = 0",
                    {v(at), row[0], v(me)});
            if (done && done->affected == 1) {
                row[4] = v(at);
                taken.push_back(row);
            }
        }
        if (!id.is_null() && taken.empty()) co_return HttpReply::detail(404, NO_MAIL);
        Record claimed = Record::array();
        Record total = Record::object();
        std::vector<std::string> titles;
        for (const auto& row : taken) {
            claimed.push_back(_entry(row));
            const Record reward = parse_json(text(row[2]), 8);
            for (const char* key : GIFT_KEYS) {
                total[key] = get_int(total, key) + std::max<int64_t>(0, get_int(reward, key));
            }
            const std::string title = get_string(reward, "title");
            if (!title.empty()) titles.push_back(title);
        }
        std::optional<Record> box = mailbox(me);
        if (!box) box = Record{{"pending", Record::array()}, {"history", Record::array()}};
        HttpReply reply = _players.run(me, [&](PlayerState& s, ActionContext&) {
            s.gems += get_int(total, "gems");
            s.gold += get_int(total, "gold");
            s.tickets += get_int(total, "tickets");
            s.potions += get_int(total, "potions");
            for (const std::string& t : titles) {
                bool owned = false;
                for (const Record& have : s.titles) owned = owned || have == t;
                if (!owned) s.titles.push_back(t);
            }
            PlayerRoutes::Act act =
                PlayerRoutes::Act::wrote(Record{{"mailbox", *box}, {"claimed", claimed}});
            act.write = !taken.empty();
            return act;
        });
        if (reply.status != 200) {
            // The gifts did not reach the state: the mail waits again.
            for (const auto& row : taken) {
                sql("UPDATE mail SET claimed = 0 WHERE id = ? AND account_id = ?", {row[0], v(me)});
            }
        }
        co_return reply;
    });
}

}  // namespace ardanel
