#pragma once
// Store: the game server's database, one code for SQLite (a file, the default) and PostgreSQL
// (several server processes on one database): accounts, sessions, player states with their
// version, push subscriptions, client reports, log-in attempts, series replies and the schema
// version. Every value reaches SQL as a bound parameter. A lost connection (a database
// restarted) is opened again once and the statement run again.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/record.h"

class QSqlDatabase;
class QSqlQuery;

namespace ardanel {

struct StoreConfig {
    std::string driver = "QSQLITE";  // or "QPSQL"
    std::string file;                // SQLite: the database file
    std::string host;                // PostgreSQL: a host name, or the folder of its socket
    int port = 5432;
    std::string name = "ardanel";
    std::string user;
    std::string password;
};

struct AccountRow {
    int64_t id = 0;
    std::string username;      // as the player wrote it (trimmed)
    std::string username_key;  // the unique, case-folded form
    std::string password_hash;
    std::string recovery_hash;  // empty while no recovery code was made
    bool admin = false;
    bool age_confirmed = false;
    int64_t created = 0;
};

struct StoredState {
    std::string text;
    int64_t version = 0;
};

// What a state edit asks for.
enum class StateEdit { write, keep };
enum class EditOutcome { written, kept, missing, unreadable, conflict, failed };

class Store {
  public:
    static constexpr int SCHEMA_VERSION = 1;
    // Optimistic writes lost to another writer are tried again this many times in all.
    static constexpr int WRITE_TRIES = 5;

    explicit Store(StoreConfig config);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Connects and creates or checks the schema; false with a reason (a driver that is not
    // installed, a database that cannot be reached, a schema newer than this program).
    bool open(std::string* error);
    void close();
    bool is_open() const;
    const StoreConfig& config() const { return _config; }
    // True when the last operation could not reach the database (an empty answer is then no
    // answer, not "nothing found").
    bool failed() const { return _failed; }

    // Accounts.
    std::optional<AccountRow> account(int64_t id);
    std::optional<AccountRow> account_by_key(const std::string& key);
    // Creates the account and its player state in one transaction: its id, 0 when the key is
    // already taken, -1 on a failure.
    int64_t create_account(const AccountRow& a, const std::string& state_text, int64_t now);
    // A new password hash; every session of the account ends in the same transaction.
    bool set_password(int64_t id, const std::string& hash);
    bool set_recovery(int64_t id, const std::string& hash);
    bool set_age_confirmed(int64_t id, bool confirmed);
    bool set_admin(int64_t id, bool admin);

    // Sessions, by the stored form of their token.
    bool add_session(const std::string& token_hash, int64_t account_id, int64_t expires,
                     int64_t now);
    // The account of a live session; an expired one is deleted on the way.
    std::optional<int64_t> session_account(const std::string& token_hash, int64_t now);
    // The same with the account's administrator flag, read in the same statement.
    struct SessionOwner {
        int64_t account_id = 0;
        bool admin = false;
    };
    std::optional<SessionOwner> session_owner(const std::string& token_hash, int64_t now);
    bool delete_session(const std::string& token_hash);
    int64_t session_count(int64_t account_id);
    void forget_sessions(int64_t now);

    // Log-in attempts, counted by kind ("login:pseudo", "register:address", ...) and subject.
    int64_t count_attempts(const std::string& kind, const std::string& subject, int64_t since);
    bool add_attempt(const std::string& kind, const std::string& subject, int64_t at);
    void forget_attempts(int64_t before);

    // Push subscriptions (one per account and endpoint).
    bool save_push(int64_t account_id, const std::string& endpoint, const std::string& subscription,
                   int64_t now);
    bool delete_push(int64_t account_id, const std::string& endpoint);
    int64_t push_count(int64_t account_id);

    bool add_client_report(int64_t account_id, const std::string& platform, const std::string& day,
                           int64_t now);

    // The stored answer of one step of a fight series, to answer a retry again.
    bool save_series_reply(int64_t account_id, const std::string& series, int64_t step,
                           const std::string& reply);
    std::optional<std::string> series_reply(int64_t account_id, const std::string& series,
                                            int64_t step);
    // Drops the stored answers of the account's other series.
    bool forget_series_replies(int64_t account_id, const std::string& kept_series);

    // One statement of a topic's own tables, its values bound in order: the rows it gives
    // (none for a statement without rows) and the rows it changed; none on a failure.
    struct Rows {
        std::vector<std::vector<QVariant>> rows;
        int64_t affected = 0;
    };
    std::optional<Rows> query(const QString& sql, const std::vector<QVariant>& values = {});
    // Runs body as one transaction over query(): its statements all stand or none does. A body
    // that returns false or a statement that fails rolls everything back; a lost connection is
    // opened again once and the whole body run again (so it must start from nothing each time).
    // Inside an open transaction it runs as part of that one.
    bool transaction(const std::function<bool()>& body);
    // The text of an id column's type in a CREATE TABLE for this database.
    QString id_column() const;

    // Player states.
    std::optional<StoredState> load_state(int64_t account_id);
    // The version alone, none when there is no state (or on a failure).
    std::optional<int64_t> state_version(int64_t account_id);
    // Replaces the state only while it still has the expected version (the version then grows
    // by one); false when another writer came first or on a failure.
    bool write_state(int64_t account_id, const std::string& text, int64_t expected_version);
    // Load, edit, write only if nobody wrote in between; a lost race loads and edits again (up
    // to WRITE_TRIES in all), so the edit must depend on the state alone. A stored state that
    // does not parse is left as it is (unreadable). Parsed states are kept per process and
    // reused while their version is unchanged.
    EditOutcome edit_state(int64_t account_id, const std::function<StateEdit(Record&)>& edit);

    // Parsed states of one form kept per process, each with the version it was read or
    // written at; past `limit` players it starts again empty.
    template <class T>
    struct StateCache {
        size_t limit = 2000;
        std::unordered_map<int64_t, std::pair<int64_t, T>> entries;
        void put(int64_t account_id, int64_t version, T value) {
            if (entries.size() >= limit) entries.clear();
            entries.insert_or_assign(account_id, std::pair<int64_t, T>(version, std::move(value)));
        }
    };
    // A caller's own form of a state: how it is read from its text (none: unreadable), and
    // the edit, which writes the new text when it asks for a write.
    template <class T>
    struct StateForm {
        std::function<std::optional<T>(const std::string& text)> parse;
        std::function<StateEdit(T&, std::string& text)> edit;
        bool keep_kept = true;  // a state edited without a write goes back to the cache
    };
    // edit_state over a caller's form: the cached copy is used, without reading the text,
    // while the stored version has not moved.
    template <class T>
    EditOutcome edit_cached(int64_t account_id, StateCache<T>& cache, const StateForm<T>& form);

    // Statements of the server's other parts over their own tables, run as the store runs its
    // own: a lost connection is opened again once and the body run again. exec prepares a
    // statement and binds its values in order (a failure is logged without the values).
    bool run(const std::function<bool(QSqlDatabase&)>& body) { return _run(body); }
    static bool exec(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values);
    bool postgres() const { return _postgres(); }

  private:
    QSqlDatabase _db() const;
    bool _postgres() const { return _config.driver == "QPSQL"; }
    bool _connect(std::string* error);
    bool _create_schema(std::string* error);
    // Runs a body of statements; when it fails because the connection was lost, reconnects
    // and runs it once more.
    bool _run(const std::function<bool(QSqlDatabase&)>& body);
    bool _alive();
    std::optional<AccountRow> _account_where(const char* column, const QVariant& value);
    // Why a state could not be loaded: there is none, or the database is out of reach.
    EditOutcome _absent();

    StoreConfig _config;
    QString _connection;
    bool _failed = false;
    // query()'s statements, each prepared once per connection and run again with new values:
    // compiling a statement costs more than running most of them.
    std::map<QString, std::unique_ptr<QSqlQuery>> _statements;
    QSqlQuery& _statement(QSqlDatabase& db, const QString& sql, bool* prepared);
    void _forget_statements();
    bool _in_transaction = false;  // a statement's failure then fails the whole transaction
    StateCache<Record> _states;
};

template <class T>
EditOutcome Store::edit_cached(int64_t account_id, StateCache<T>& cache, const StateForm<T>& form) {
    for (int attempt = 0; attempt < WRITE_TRIES; ++attempt) {
        std::optional<T> state;
        int64_t version = 0;
        const auto cached = cache.entries.find(account_id);
        const std::optional<int64_t> current =
            cached == cache.entries.end() ? std::nullopt : state_version(account_id);
        if (current && *current == cached->second.first) {
            version = *current;
            // Taken out while it is edited: a lost race must not leave a half-edited copy.
            state.emplace(std::move(cached->second.second));
            cache.entries.erase(cached);
        } else {
            if (cached != cache.entries.end()) cache.entries.erase(cached);
            const std::optional<StoredState> stored = load_state(account_id);
            if (!stored) return _absent();
            version = stored->version;
            state = form.parse(stored->text);
            if (!state) return EditOutcome::unreadable;
        }
        std::string text;
        if (form.edit(*state, text) == StateEdit::keep) {
            if (form.keep_kept) cache.put(account_id, version, std::move(*state));
            return EditOutcome::kept;
        }
        if (write_state(account_id, text, version)) {
            cache.put(account_id, version + 1, std::move(*state));
            return EditOutcome::written;
        }
    }
    return EditOutcome::conflict;
}

}  // namespace ardanel
