#pragma once
// The social side of the game server: profiles, mail, chat, friends, support requests and the
// administrators' tools. Each topic adds its routes from its own file; they share the store,
// the accounts and the players' states through one Social.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "accounts.h"
#include "core/clock.h"
#include "core/record.h"
#include "endpoint_table.h"
#include "player_routes.h"
#include "store.h"

namespace ardanel {

class Social {
  public:
    static constexpr const char* UNKNOWN_PLAYER = "Joueur introuvable.";
    static constexpr const char* UNAVAILABLE = Router::UNAVAILABLE;

    Social(Store& store, Accounts& accounts, PlayerRoutes& players, const Clock& clock);

    // Every route of the social topics.
    void add_routes(EndpointTable& table);
    // The state keys of the social topics for one account ("mail_count", "friend_requests",
    // "support_remaining").
    void add_state_keys(int64_t account_id, Record& state);

    // The figures of the process's answers for the dashboard: "requests", "errors_5xx",
    // "p95_ms".
    void set_service(std::function<Record()> figures) { _service = std::move(figures); }

    Store& store() { return _store; }
    Accounts& accounts() { return _accounts; }
    PlayerRoutes& players() { return _players; }
    int64_t now() const { return _clock.unix_seconds(); }
    // The server's day key, which counts the daily gifts and supports.
    std::string day() const;

    // A player as the social lists show it: "user_id", "username", "title", "avatar",
    // "last_seen", "power", "camp"; none for an account that does not exist.
    std::optional<Record> summary(int64_t account_id);
    // Unix seconds of the account's last log-in, 0 when none is known.
    int64_t last_seen(int64_t account_id);

    // One statement's rows, none on a failure.
    std::optional<Store::Rows> sql(const QString& text, const std::vector<QVariant>& values = {}) {
        return _store.query(text, values);
    }
    // The first column of the first row as an integer, fallback when there is none.
    int64_t sql_int(const QString& text, const std::vector<QVariant>& values, int64_t fallback = 0);

    // The topics' parts, each in its own file.
    void add_profile_routes(EndpointTable& table);
    void add_mail_routes(EndpointTable& table);
    void add_chat_routes(EndpointTable& table);
    void add_friend_routes(EndpointTable& table);
    void add_support_routes(EndpointTable& table);
    void add_admin_routes(EndpointTable& table);

    // Friends: how many supports the account has left today, and whether two accounts are
    // friends.
    int64_t supports_left(int64_t account_id);
    bool are_friends(int64_t a, int64_t b);

  private:
    Store& _store;
    Accounts& _accounts;
    PlayerRoutes& _players;
    const Clock& _clock;
    std::function<Record()> _service;
};

// Helpers of the social topics.
namespace social {
inline QVariant v(int64_t n) {
    return QVariant(static_cast<qlonglong>(n));
}
inline QVariant v(const std::string& s) {
    return QVariant(QString::fromStdString(s));
}
inline std::string text(const QVariant& value) {
    return value.toString().toStdString();
}
// The number of code points of a UTF-8 text.
int64_t code_points(const std::string& text);
// True when the text holds a control character (C0, DEL or C1), line breaks included.
bool has_control(const std::string& text);
// The text without white space at both ends.
std::string trimmed(const std::string& text);
Record ok();
}  // namespace social

}  // namespace ardanel
