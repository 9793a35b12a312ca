/*
 * Keeps the server's data in SQLite or PostgreSQL through one named Qt connection per Store. open
 * connects and creates the tables; after that the reads and writes pass through _run, which tells
 * a refused statement from a lost connection and, after a loss, connects again and runs the work a
 * second time. query adds a cache of prepared statements on top of it, and transaction groups
 * several calls into one unit. The cached statements belong to the connection, so they are dropped
 * whenever it is closed or replaced. Qt ties a connection to the thread that made it, so a Store
 * is opened and used on one thread.
 */
#include "store.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <initializer_list>

namespace ardanel {

namespace {

// Numbers the connections: the first Store gets "ardanel-store-1", the next "ardanel-store-2". Qt
// replaces a connection when a name is used again, so two Stores must not share one; the atomic
// keeps the numbers apart across threads.
std::atomic<int> s_connections{0};

QString _q(const std::string& s) {
    return QString::fromStdString(s);
}

// A statement with its values bound in order; false (logged without the values) when it fails.
template <class Values>
bool _bind_exec(QSqlQuery& q, const QString& sql, const Values& values) {
    // prepare drops the values of the statement before, so one QSqlQuery can pass through here
    // several times in a row, as in create_account.
    if (!q.prepare(sql)) {
        qWarning().noquote() << "store: cannot prepare a statement:"
                             << q.lastError().databaseText();
        return false;
    }
    // Values are matched to the placeholders by position alone, so their order must follow the
    // question marks in the SQL.
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        qWarning().noquote() << "store: a statement failed:" << q.lastError().databaseText();
        return false;
    }
    return true;
}

bool _exec(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values) {
    return _bind_exec(q, sql, values);
}

// The count a COUNT(*) query gives, 0 on a failure.
int64_t _count(const std::optional<Store::Rows>& found) {
    return found && !found->rows.empty() ? found->rows.front()[0].toLongLong() : 0;
}

// QVariant has a constructor for qlonglong but none for long, which int64_t is on 64-bit Linux;
// the cast picks one without ambiguity.
QVariant _i(int64_t n) {
    return QVariant(static_cast<qlonglong>(n));
}

}  // namespace

// Runs on the caller's own query object: it uses no cached statement and does not connect again,
// unlike query.
bool Store::exec(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values) {
    return _exec(q, sql, values);
}

Store::Store(StoreConfig config)
    : _config(std::move(config)),
      _connection(QStringLiteral("ardanel-store-%1").arg(++s_connections)) {}

Store::~Store() {
    close();
}

QSqlDatabase Store::_db() const {
    // The false keeps Qt from opening a closed connection by itself. That would skip _connect, and
    // with it the settings each new connection needs.
    return QSqlDatabase::database(_connection, false);
}

// Tells only what the local handle knows: a server that dropped the link can still look open here.
// _alive asks the database itself.
bool Store::is_open() const {
    return QSqlDatabase::contains(_connection) && _db().isOpen();
}

void Store::close() {
    // The cached queries refer to the connection, so they go before it is removed.
    _forget_statements();
    if (!QSqlDatabase::contains(_connection)) return;
    {
        // The handle lives in its own block because removeDatabase needs every QSqlDatabase copy
        // of that name to be gone; otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = _db();
        db.close();
    }
    QSqlDatabase::removeDatabase(_connection);
    // A store opened again must read the players' states from the database, not from copies kept
    // from before.
    _states.entries.clear();
}

// Can be called on an open store, which it closes first. A failure at any step leaves no
// connection behind, and error may be null when the caller wants no text.
bool Store::open(std::string* error) {
    close();
    const QString driver = _q(_config.driver);
    // A driver is a plug-in: whether it is there shows only now, never at build time.
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        if (error) {
            *error = "the Qt database driver " + _config.driver + " is not installed";
            if (driver == "QSQLITE") *error += " (Debian: libqt6sql6-sqlite)";
            if (driver == "QPSQL") *error += " (Debian: libqt6sql6-psql)";
        }
        return false;
    }
    // Another Qt driver may well be installed, but the connection settings and the id column are
    // written for these two only.
    if (driver != "QSQLITE" && driver != "QPSQL") {
        if (error) *error = "unsupported database driver " + _config.driver + " (QSQLITE or QPSQL)";
        return false;
    }
    {
        // The block ends the local handle before close can remove the connection further down.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, _connection);
        if (_postgres()) {
            db.setHostName(_q(_config.host));
            db.setPort(_config.port);
            db.setDatabaseName(_q(_config.name));
            db.setUserName(_q(_config.user));
            db.setPassword(_q(_config.password));
            // Limits the wait for an unreachable host to 5 seconds. It counts while the server
            // runs too, because _run connects again on the thread of its caller.
            db.setConnectOptions("connect_timeout=5");
        } else {
            db.setDatabaseName(_q(_config.file));
        }
    }
    // The schema needs a connection, so _connect comes first; when only the schema fails, close
    // still undoes the connection.
    if (!_connect(error) || !_create_schema(error)) {
        close();
        return false;
    }
    return true;
}

// Shared by open and by the reconnection in _run, so that whatever must be set anew on each
// connection is set in both cases. It expects the connection to be registered already by open.
bool Store::_connect(std::string* error) {
    _forget_statements();
    QSqlDatabase db = _db();
    if (!db.open()) {
        if (error) *error = "cannot open the database: " + db.lastError().text().toStdString();
        return false;
    }
    if (_postgres()) {
        // "Already exists, skipping" notices of the schema are no news.
        QSqlQuery q(db);
        // The result is not looked at: if this fails, the only effect is a noisier log.
        q.exec("SET client_min_messages TO warning");
    } else {
        QSqlQuery q(db);
        // WAL lets readers go on beside a writer, and busy_timeout waits up to 5000 ms for a lock
        // held by another connection. SQLite leaves foreign keys off on a new connection, and
        // without them the ON DELETE CASCADE clauses below would do nothing.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA busy_timeout=5000",
                                   "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
            if (!q.exec(pragma)) {
                if (error)
                    *error = "cannot set up the database: " + q.lastError().text().toStdString();
                return false;
            }
        }
    }
    return true;
}

// Runs at each open: IF NOT EXISTS makes it harmless on a database that already has the tables. It
// also means that a column changed in a text below does not reach a table that exists.
bool Store::_create_schema(std::string* error) {
    const QString id = id_column();
    // The order counts: PostgreSQL refuses a REFERENCES to a table not made yet, so accounts comes
    // before the tables that point to it, and guilds before guild_members.
    const QString statements[] = {
        "CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS accounts (id " + id +
            ", username TEXT NOT NULL, username_key TEXT NOT NULL UNIQUE,"
            " password_hash TEXT NOT NULL, recovery_hash TEXT NOT NULL DEFAULT '',"
            " admin INTEGER NOT NULL DEFAULT 0, age_confirmed INTEGER NOT NULL DEFAULT 0,"
            " created BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY,"
        " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
        " expires BIGINT NOT NULL, created BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS sessions_account ON sessions (account_id)",
        "CREATE INDEX IF NOT EXISTS sessions_expires ON sessions (expires)",
        "CREATE TABLE IF NOT EXISTS players (account_id BIGINT PRIMARY KEY"
        " REFERENCES accounts(id) ON DELETE CASCADE, state TEXT NOT NULL,"
        " version BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS push_subscriptions (id " + id +
            ", account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
            " endpoint TEXT NOT NULL, subscription TEXT NOT NULL, created BIGINT NOT NULL,"
            " UNIQUE (account_id, endpoint))",
        "CREATE TABLE IF NOT EXISTS client_reports (id " + id +
            ", account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
            " platform TEXT NOT NULL, day TEXT NOT NULL, created BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS login_attempts (id " + id +
            ", kind TEXT NOT NULL, subject TEXT NOT NULL, happened BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS login_attempts_subject ON login_attempts (kind, subject,"
        " happened)",
        "CREATE INDEX IF NOT EXISTS login_attempts_happened ON login_attempts (happened)",
        "CREATE TABLE IF NOT EXISTS series_replies (account_id BIGINT NOT NULL"
        " REFERENCES accounts(id) ON DELETE CASCADE, series TEXT NOT NULL, step BIGINT NOT NULL,"
        " reply TEXT NOT NULL, PRIMARY KEY (account_id, series, step))",
        // Mail: claimed is 0 while it waits; reward is the gift's JSON record.
        "CREATE TABLE IF NOT EXISTS mail (id " + id +
            ", account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
            " sender TEXT NOT NULL, text TEXT NOT NULL, reward TEXT NOT NULL,"
            " created BIGINT NOT NULL, claimed BIGINT NOT NULL DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS mail_account ON mail (account_id, claimed)",
        // Chat: id grows over every channel ("world", "guild:ID"); a deleted line keeps it.
        "CREATE TABLE IF NOT EXISTS chat_messages (id BIGINT PRIMARY KEY, channel TEXT NOT NULL,"
        " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
        " username TEXT NOT NULL, camp TEXT NOT NULL, title TEXT NOT NULL,"
        " admin INTEGER NOT NULL, t BIGINT NOT NULL, text TEXT NOT NULL,"
        " deleted INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS chat_channel ON chat_messages (channel, id)",
        "CREATE INDEX IF NOT EXISTS chat_author ON chat_messages (account_id, t)",
        "CREATE TABLE IF NOT EXISTS chat_blocks (account_id BIGINT NOT NULL"
        " REFERENCES accounts(id) ON DELETE CASCADE, blocked_id BIGINT NOT NULL"
        " REFERENCES accounts(id) ON DELETE CASCADE, PRIMARY KEY (account_id, blocked_id))",
        // Friends: a request from one to another, a friendship once accepted.
        "CREATE TABLE IF NOT EXISTS friend_links (from_id BIGINT NOT NULL"
        " REFERENCES accounts(id) ON DELETE CASCADE, to_id BIGINT NOT NULL"
        " REFERENCES accounts(id) ON DELETE CASCADE, accepted INTEGER NOT NULL,"
        " created BIGINT NOT NULL, PRIMARY KEY (from_id, to_id))",
        "CREATE INDEX IF NOT EXISTS friend_links_to ON friend_links (to_id)",
        "CREATE TABLE IF NOT EXISTS friend_gifts (sender BIGINT NOT NULL"
        " REFERENCES accounts(id) ON DELETE CASCADE, receiver BIGINT NOT NULL,"
        " day TEXT NOT NULL, PRIMARY KEY (sender, receiver, day))",
        "CREATE TABLE IF NOT EXISTS supports_used (account_id BIGINT NOT NULL"
        " REFERENCES accounts(id) ON DELETE CASCADE, day TEXT NOT NULL, used BIGINT NOT NULL,"
        " PRIMARY KEY (account_id, day))",
        // Support requests; message_id names a reported chat line.
        "CREATE TABLE IF NOT EXISTS support_tickets (id " + id +
            ", account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
            " kind TEXT NOT NULL, status TEXT NOT NULL, message TEXT NOT NULL,"
            " reply TEXT NOT NULL, context TEXT NOT NULL, message_id BIGINT,"
            " created BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS support_account ON support_tickets (account_id)",
        // Guilds and their members (the order of joining is the row number), the players'
        // public cards, the arena, the guild war, the raid and the objectives' claims.
        "CREATE TABLE IF NOT EXISTS player_cards (account_id BIGINT PRIMARY KEY"
        " REFERENCES accounts(id) ON DELETE CASCADE, power BIGINT NOT NULL DEFAULT 0,"
        " stages_cleared BIGINT NOT NULL DEFAULT 0, avatar TEXT NOT NULL DEFAULT '{}',"
        " title TEXT NOT NULL DEFAULT '', camp TEXT NOT NULL DEFAULT '',"
        " defense TEXT NOT NULL DEFAULT '[]', defense_power BIGINT NOT NULL DEFAULT 0,"
        " heroes TEXT NOT NULL DEFAULT '[]', last_seen BIGINT NOT NULL DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS player_cards_power ON player_cards (power)",
        "CREATE TABLE IF NOT EXISTS guilds (id " + id +
            ", name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE, tag TEXT NOT NULL,"
            " tag_key TEXT NOT NULL UNIQUE, description TEXT NOT NULL DEFAULT '',"
            " emblem TEXT NOT NULL DEFAULT '{}', members BIGINT NOT NULL DEFAULT 0,"
            " gvg_points BIGINT NOT NULL DEFAULT 0, gvg_wins BIGINT NOT NULL DEFAULT 0,"
            " turn BIGINT NOT NULL DEFAULT 0, created BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS guild_members (n " + id +
            ", account_id BIGINT NOT NULL UNIQUE REFERENCES accounts(id) ON DELETE CASCADE,"
            " guild_id BIGINT NOT NULL REFERENCES guilds(id) ON DELETE CASCADE,"
            " role TEXT NOT NULL, joined BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS guild_members_guild ON guild_members (guild_id)",
        "CREATE TABLE IF NOT EXISTS arena (account_id BIGINT PRIMARY KEY"
        " REFERENCES accounts(id) ON DELETE CASCADE, season TEXT NOT NULL,"
        " rating BIGINT NOT NULL, wins BIGINT NOT NULL DEFAULT 0,"
        " losses BIGINT NOT NULL DEFAULT 0, opponents TEXT NOT NULL DEFAULT '[]')",
        "CREATE INDEX IF NOT EXISTS arena_season ON arena (season, rating)",
        "CREATE TABLE IF NOT EXISTS arena_fights (n " + id +
            ", season TEXT NOT NULL, day TEXT NOT NULL, attacker BIGINT NOT NULL,"
            " defender BIGINT NOT NULL, win INTEGER NOT NULL, delta BIGINT NOT NULL,"
            " heroes TEXT NOT NULL DEFAULT '[]', happened BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS arena_fights_attacker ON arena_fights (attacker, day)",
        "CREATE INDEX IF NOT EXISTS arena_fights_defender ON arena_fights (defender)",
        "CREATE TABLE IF NOT EXISTS gvg_matches (week TEXT NOT NULL, guild_id BIGINT NOT NULL,"
        " opponent_id BIGINT NOT NULL, PRIMARY KEY (week, guild_id))",
        "CREATE TABLE IF NOT EXISTS gvg_attacks (n " + id +
            ", week TEXT NOT NULL, day TEXT NOT NULL, guild_id BIGINT NOT NULL,"
            " account_id BIGINT NOT NULL, defender BIGINT NOT NULL, win INTEGER NOT NULL,"
            " points BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS gvg_attacks_guild ON gvg_attacks (week, guild_id)",
        "CREATE TABLE IF NOT EXISTS raid_bosses (guild_id BIGINT NOT NULL, week TEXT NOT NULL,"
        " level BIGINT NOT NULL, hp_max BIGINT NOT NULL, hp_left BIGINT NOT NULL,"
        " kills BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (guild_id, week))",
        "CREATE TABLE IF NOT EXISTS raid_attacks (n " + id +
            ", guild_id BIGINT NOT NULL, week TEXT NOT NULL, day TEXT NOT NULL,"
            " account_id BIGINT NOT NULL, damage BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS raid_attacks_guild ON raid_attacks (guild_id, week)",
        "CREATE TABLE IF NOT EXISTS guild_claims (guild_id BIGINT NOT NULL, week TEXT NOT NULL,"
        " objective TEXT NOT NULL, account_id BIGINT NOT NULL,"
        " PRIMARY KEY (guild_id, week, objective, account_id))",
        "CREATE TABLE IF NOT EXISTS daily_uses (account_id BIGINT NOT NULL, kind TEXT NOT NULL,"
        " day TEXT NOT NULL, used BIGINT NOT NULL, PRIMARY KEY (account_id, kind, day))",
        "CREATE TABLE IF NOT EXISTS weekly_payouts (kind TEXT NOT NULL, week TEXT NOT NULL,"
        " paid BIGINT NOT NULL, PRIMARY KEY (kind, week))",
    };
    QSqlDatabase db = _db();
    // Both databases can roll back table creation, so a failure midway leaves no half-made schema.
    if (!db.transaction()) {
        if (error) *error = "cannot start a transaction: " + db.lastError().text().toStdString();
        return false;
    }
    QSqlQuery q(db);
    bool ok = true;
    // Two processes starting on one new PostgreSQL database create the tables one after the
    // other.
    if (_postgres()) ok = _exec(q, "SELECT pg_advisory_xact_lock(?)", {_i(711020)});
    // After the first failure the rest is skipped, since PostgreSQL refuses every further
    // statement of a failed transaction.
    for (const QString& sql : statements) {
        if (!ok) break;
        ok = q.exec(sql);
        if (!ok) qWarning().noquote() << "store:" << q.lastError().databaseText();
    }
    // -1 stands for a database without a version row, that is, one just created.
    int64_t version = -1;
    if (ok && (ok = q.exec("SELECT version FROM schema_version"))) {
        if (q.next()) version = q.value(0).toLongLong();
    }
    // The number is written once, for a new database. A lower number found in an existing one is
    // accepted and left as it is.
    if (ok && version < 0) {
        ok = _exec(q, "INSERT INTO schema_version (version) VALUES (?)", {_i(SCHEMA_VERSION)});
        version = SCHEMA_VERSION;
    }
    // A higher number means tables this server does not know, so it rolls back and refuses to
    // open. Here ok tells the two errors apart: true with a newer schema, false when a statement
    // failed.
    if (!ok || version > SCHEMA_VERSION) {
        db.rollback();
        if (error) {
            *error = ok ? "the database was made by a newer server (schema " +
                              std::to_string(version) + ")"
                        : "cannot create the database tables";
        }
        return false;
    }
    // The end of the transaction also releases the PostgreSQL advisory lock, so a second process
    // waiting on it goes on with the tables already there.
    if (!db.commit()) {
        if (error)
            *error = "cannot create the database tables: " + db.lastError().text().toStdString();
        return false;
    }
    return true;
}

// The column type differs by database, but neither form hands the id of a deleted row to a new
// one: AUTOINCREMENT and the sequence behind BIGSERIAL both only go up.
QString Store::id_column() const {
    return _postgres() ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
}

// Destroys the queries, so a reference obtained from _statement must not be used after this.
void Store::_forget_statements() {
    _statements.clear();
}

// Gives the cached query for this exact text, or adds a new one that is not prepared yet and sets
// prepared to false. The caller then prepares it and must erase the entry if that fails; otherwise
// the next call would take it for a prepared one.
QSqlQuery& Store::_statement(QSqlDatabase& db, const QString& sql, bool* prepared) {
    auto found = _statements.find(sql);
    *prepared = found != _statements.end();
    if (*prepared) return *found->second;
    // Past this many texts it starts again: the server's own are far fewer.
    if (_statements.size() >= 512) _forget_statements();
    auto q = std::make_unique<QSqlQuery>(db);
    // Rows are read once from first to last, so the driver need not keep those already passed.
    // This has to be set before the statement is prepared.
    q->setForwardOnly(true);
    return *_statements.emplace(sql, std::move(q)).first->second;
}

// An empty optional means the statement failed, while a result with no rows means it ran and found
// nothing; callers that need the difference must test both.
std::optional<Store::Rows> Store::query(const QString& sql, const std::vector<QVariant>& values) {
    Rows out;
    const bool ok = _run([&](QSqlDatabase& db) {
        bool prepared = false;
        // Looked up inside the body, not before it: a reconnection clears the cache, and the
        // second run needs a statement of the new connection.
        QSqlQuery& q = _statement(db, sql, &prepared);
        if (!prepared && !q.prepare(sql)) {
            qWarning().noquote() << "store: cannot prepare a statement:"
                                 << q.lastError().databaseText();
            // The message above reads the error from q, so the erase, which destroys q, comes
            // last.
            _statements.erase(sql);
            return false;
        }
        for (size_t n = 0; n < values.size(); ++n) q.bindValue(static_cast<int>(n), values[n]);
        if (!q.exec()) {
            qWarning().noquote() << "store: a statement failed:" << q.lastError().databaseText();
            // A failed statement is not kept, so its next use prepares it afresh.
            _statements.erase(sql);
            return false;
        }
        // _run may call this body twice, so each run starts without rows.
        out.rows.clear();
        out.affected = q.numRowsAffected();
        // An UPDATE or DELETE without RETURNING has no columns: the loop is skipped and affected
        // alone carries the outcome.
        const int columns = q.record().count();
        while (columns > 0 && q.next()) {
            std::vector<QVariant> row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) row.push_back(q.value(c));
            out.rows.push_back(std::move(row));
        }
        // Done with its rows: the statement holds no lock while it waits for its next run.
        q.finish();
        return true;
    });
    if (!ok) return std::nullopt;
    return out;
}

// A call inside another transaction joins it: its body runs at once, and a false undoes nothing
// unless the outer body returns false too. The outermost call commits when its body returns true.
// After a lost connection the whole body runs again, so it must not rely on what its first run
// left in captured variables.
bool Store::transaction(const std::function<bool()>& body) {
    if (_in_transaction) return body();
    return _run([&](QSqlDatabase& db) {
        if (!db.transaction()) return false;
        // While this is set, _run passes the statements of the body straight to the connection and
        // never connects again in the middle.
        _in_transaction = true;
        const bool done = body();
        _in_transaction = false;
        if (done && db.commit()) return true;
        // Also ends an aborted PostgreSQL transaction, in which the SELECT 1 of _alive would be
        // refused and a plain refusal would pass for a lost connection.
        db.rollback();
        return false;
    });
}

// A real round trip to the database, made only after something failed, so the normal path does not
// pay for it.
bool Store::_alive() {
    QSqlDatabase db = _db();
    QSqlQuery q(db);
    return db.isOpen() && q.exec("SELECT 1");
}

// Runs the body once, or twice when the connection turns out to be lost. A false result has two
// meanings, told apart by _failed: false when the database answered and refused, true when it
// could not be reached. For a duplicate username the INSERT fails, SELECT 1 succeeds, and the call
// returns false with _failed false and no second run.
bool Store::_run(const std::function<bool(QSqlDatabase&)>& body) {
    // Assumed until the database answers, so every early return below reports a failure.
    _failed = true;
    if (!QSqlDatabase::contains(_connection)) return false;
    if (_in_transaction) {
        // A statement alone must not be run again on a new connection: the transaction it
        // belonged to is gone. The transaction's own run decides.
        QSqlDatabase db = _db();
        // The assignment clears the flag and yields false, so the negation returns true.
        if (db.isOpen() && body(db)) return !(_failed = false);
        return false;
    }
    {
        QSqlDatabase db = _db();
        if (db.isOpen() && body(db)) return !(_failed = false);
        if (db.isOpen() && _alive()) {
            // A refused statement (a key already taken): the database itself answers.
            _failed = false;
            return false;
        }
        // The old connection is given up in order: its open transaction, then the statements tied
        // to it, then the connection itself. The block ends the local handle before _connect opens
        // it again.
        if (db.isOpen()) db.rollback();
        _forget_statements();
        db.close();
    }
    qWarning().noquote() << "store: the database connection was lost, connecting again";
    if (!_connect(nullptr)) return false;
    QSqlDatabase db = _db();
    // The second run is the last one. If it fails too, _alive decides whether the database refused
    // the work or is out of reach again.
    if (body(db)) return !(_failed = false);
    _failed = !_alive();
    return false;
}

// A column name cannot be bound as a value, so it is put into the text and must be a fixed name
// from the code, never input. Both columns used are unique, so at most one row comes back. The
// indexes below follow the order of the SELECT list.
std::optional<AccountRow> Store::_account_where(const char* column, const QVariant& value) {
    const QString sql = QStringLiteral(
                            "SELECT id, username, username_key, password_hash, recovery_hash, "
                            "admin, age_confirmed, created FROM accounts WHERE %1 = ?")
                            .arg(column);
    const std::optional<Rows> found = query(sql, {value});
    if (!found || found->rows.empty()) return std::nullopt;
    const std::vector<QVariant>& r = found->rows.front();
    AccountRow a;
    a.id = r[0].toLongLong();
    a.username = r[1].toString().toStdString();
    a.username_key = r[2].toString().toStdString();
    a.password_hash = r[3].toString().toStdString();
    a.recovery_hash = r[4].toString().toStdString();
    a.admin = r[5].toLongLong() != 0;
    a.age_confirmed = r[6].toLongLong() != 0;
    a.created = r[7].toLongLong();
    return a;
}

std::optional<AccountRow> Store::account(int64_t id) {
    return _account_where("id", _i(id));
}

std::optional<AccountRow> Store::account_by_key(const std::string& key) {
    return _account_where("username_key", _q(key));
}

// Returns the new id, 0 when the username key is taken, or -1 on another failure. The account and
// its player row are written in one transaction, so neither exists without the other. It begins
// that transaction itself and so must not be called from within transaction.
int64_t Store::create_account(const AccountRow& a, const std::string& state_text, int64_t now) {
    int64_t id = -1;
    const bool ok = _run([&](QSqlDatabase& db) {
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        bool done =
            _exec(q,
                  "INSERT INTO accounts (username, username_key, password_hash, "
                  "recovery_hash, admin, age_confirmed, created) VALUES (?, ?, ?, ?, ?, ?, "
                  "?) RETURNING id",
                  {_q(a.username), _q(a.username_key), _q(a.password_hash), _q(a.recovery_hash),
                   _i(a.admin ? 1 : 0), _i(a.age_confirmed ? 1 : 0), _i(now)}) &&
            q.next();
        if (done) {
            // The id is read before finish, which discards the returned row.
            id = q.value(0).toLongLong();
            q.finish();
            // The state starts at version 1, the number the first write_state must expect.
            done = _exec(q, "INSERT INTO players (account_id, state, version) VALUES (?, ?, 1)",
                         {_i(id), _q(state_text)});
        }
        if (done && db.commit()) return true;
        // Rolled back before _run calls _alive, which a PostgreSQL transaction in error would
        // refuse to answer.
        db.rollback();
        return false;
    });
    // id may be filled although the commit failed, so ok decides and not id.
    if (ok) return id;
    // Taken meanwhile (by this process or another): the unique key refused it.
    if (account_by_key(a.username_key)) return 0;
    return -1;
}

// Changes the password and ends every session of the account together, so no log-in made with the
// old password outlives it. An unknown id updates no row and makes the whole call fail. Like
// create_account, it begins its own transaction.
bool Store::set_password(int64_t id, const std::string& hash) {
    return _run([&](QSqlDatabase& db) {
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        const bool done =
            _exec(q, "UPDATE accounts SET password_hash = ? WHERE id = ?", {_q(hash), _i(id)}) &&
            q.numRowsAffected() == 1 &&
            _exec(q, "DELETE FROM sessions WHERE account_id = ?", {_i(id)});
        if (done && db.commit()) return true;
        db.rollback();
        return false;
    });
}

// True means that the statement ran, even when no account has this id; the same holds for
// set_age_confirmed.
bool Store::set_recovery(int64_t id, const std::string& hash) {
    return query("UPDATE accounts SET recovery_hash = ? WHERE id = ?", {_q(hash), _i(id)})
        .has_value();
}

bool Store::set_age_confirmed(int64_t id, bool confirmed) {
    return query("UPDATE accounts SET age_confirmed = ? WHERE id = ?",
                 {_i(confirmed ? 1 : 0), _i(id)})
        .has_value();
}

bool Store::set_admin(int64_t id, bool admin) {
    const std::optional<Rows> done =
        query("UPDATE accounts SET admin = ? WHERE id = ?", {_i(admin ? 1 : 0), _i(id)});
    // Both databases count the rows matched, not the values changed: setting the same right again
    // is still true, and an unknown id gives 0 and so false.
    return done && done->affected == 1;
}

bool Store::add_session(const std::string& token_hash, int64_t account_id, int64_t expires,
                        int64_t now) {
    return query(
               "INSERT INTO sessions (token_hash, account_id, expires, created) VALUES (?, ?, ?, "
               "?)",
               {_q(token_hash), _i(account_id), _i(expires), _i(now)})
        .has_value();
}

std::optional<int64_t> Store::session_account(const std::string& token_hash, int64_t now) {
    const std::optional<SessionOwner> owner = session_owner(token_hash, now);
    if (!owner) return std::nullopt;
    return owner->account_id;
}

// The admin right is read from the account at each call, not stored in the session, so a change by
// set_admin takes effect without a new log-in. None can also mean that the query failed.
std::optional<Store::SessionOwner> Store::session_owner(const std::string& token_hash,
                                                        int64_t now) {
    const std::optional<Rows> found = query(
        "SELECT s.account_id, s.expires, a.admin FROM sessions s JOIN accounts a ON a.id = "
        "s.account_id WHERE s.token_hash = ?",
        {_q(token_hash)});
    if (!found || found->rows.empty()) return std::nullopt;
    const std::vector<QVariant>& r = found->rows.front();
    // A session that expires at 1000 is good at 999 and over at 1000, the same limit as in
    // forget_sessions. An expired row is removed as soon as it is met.
    if (r[1].toLongLong() > now) return SessionOwner{r[0].toLongLong(), r[2].toLongLong() != 0};
    delete_session(token_hash);
    return std::nullopt;
}

bool Store::delete_session(const std::string& token_hash) {
    return query("DELETE FROM sessions WHERE token_hash = ?", {_q(token_hash)}).has_value();
}

// Expired sessions not yet removed are counted as well.
int64_t Store::session_count(int64_t account_id) {
    return _count(query("SELECT COUNT(*) FROM sessions WHERE account_id = ?", {_i(account_id)}));
}

// The result is not needed: rows left by a failure go at a later call, and session_owner refuses
// them meanwhile.
void Store::forget_sessions(int64_t now) {
    query("DELETE FROM sessions WHERE expires <= ?", {_i(now)});
}

// An attempt at exactly since is not counted: with since at 1000, one at 1000 is out and one at
// 1001 is in. forget_attempts deletes up to and including its own limit, so the same time given to
// both removes nothing that still counts.
int64_t Store::count_attempts(const std::string& kind, const std::string& subject, int64_t since) {
    return _count(
        query("SELECT COUNT(*) FROM login_attempts WHERE kind = ? AND subject = ? AND "
              "happened > ?",
              {_q(kind), _q(subject), _i(since)}));
}

// The table has no unique key on these values, so two attempts in the same second count as two.
bool Store::add_attempt(const std::string& kind, const std::string& subject, int64_t at) {
    return query("INSERT INTO login_attempts (kind, subject, happened) VALUES (?, ?, ?)",
                 {_q(kind), _q(subject), _i(at)})
        .has_value();
}

void Store::forget_attempts(int64_t before) {
    query("DELETE FROM login_attempts WHERE happened <= ?", {_i(before)});
}

// The conflict clause relies on the UNIQUE (account_id, endpoint) of the table. Saving an endpoint
// again replaces its subscription but keeps the first created time, so push_count does not grow.
bool Store::save_push(int64_t account_id, const std::string& endpoint,
                      const std::string& subscription, int64_t now) {
    return query(
               "INSERT INTO push_subscriptions (account_id, endpoint, subscription, created) "
               "VALUES (?, ?, ?, ?) ON CONFLICT (account_id, endpoint) DO UPDATE SET "
               "subscription = excluded.subscription",
               {_i(account_id), _q(endpoint), _q(subscription), _i(now)})
        .has_value();
}

bool Store::delete_push(int64_t account_id, const std::string& endpoint) {
    return query("DELETE FROM push_subscriptions WHERE account_id = ? AND endpoint = ?",
                 {_i(account_id), _q(endpoint)})
        .has_value();
}

int64_t Store::push_count(int64_t account_id) {
    return _count(
        query("SELECT COUNT(*) FROM push_subscriptions WHERE account_id = ?", {_i(account_id)}));
}

// Each call adds a row, even for the same account, platform and day.
bool Store::add_client_report(int64_t account_id, const std::string& platform,
                              const std::string& day, int64_t now) {
    return query(
               "INSERT INTO client_reports (account_id, platform, day, created) VALUES (?, ?, ?, "
               "?)",
               {_i(account_id), _q(platform), _q(day), _i(now)})
        .has_value();
}

// A step saved twice keeps the later reply, by way of the primary key over account, series and
// step.
bool Store::save_series_reply(int64_t account_id, const std::string& series, int64_t step,
                              const std::string& reply) {
    return query(
               "INSERT INTO series_replies (account_id, series, step, reply) VALUES (?, ?, ?, ?) "
               "ON CONFLICT (account_id, series, step) DO UPDATE SET reply = excluded.reply",
               {_i(account_id), _q(series), _i(step), _q(reply)})
        .has_value();
}

// Keeps the replies of one series and deletes those of the account's others.
bool Store::forget_series_replies(int64_t account_id, const std::string& kept_series) {
    return query("DELETE FROM series_replies WHERE account_id = ? AND series <> ?",
                 {_i(account_id), _q(kept_series)})
        .has_value();
}

std::optional<std::string> Store::series_reply(int64_t account_id, const std::string& series,
                                               int64_t step) {
    const std::optional<Rows> found =
        query("SELECT reply FROM series_replies WHERE account_id = ? AND series = ? AND step = ?",
              {_i(account_id), _q(series), _i(step)});
    if (!found || found->rows.empty()) return std::nullopt;
    return found->rows.front()[0].toString().toStdString();
}

// Text and version come from one row in one read, so they belong together; the version is what
// write_state expects back.
std::optional<StoredState> Store::load_state(int64_t account_id) {
    const std::optional<Rows> found =
        query("SELECT state, version FROM players WHERE account_id = ?", {_i(account_id)});
    if (!found || found->rows.empty()) return std::nullopt;
    const std::vector<QVariant>& r = found->rows.front();
    return StoredState{r[0].toString().toStdString(), r[1].toLongLong()};
}

// Reads the number without the state text, enough to see whether a copy held in memory is still
// current.
std::optional<int64_t> Store::state_version(int64_t account_id) {
    const std::optional<Rows> found =
        query("SELECT version FROM players WHERE account_id = ?", {_i(account_id)});
    if (!found || found->rows.empty()) return std::nullopt;
    return found->rows.front()[0].toLongLong();
}

// Writes only if nobody else did since the state was read. If two writers both read version 7, the
// first makes it 8; the second then matches no row, gets false and must read again before it
// edits.
bool Store::write_state(int64_t account_id, const std::string& text, int64_t expected_version) {
    const std::optional<Rows> done = query(
        "UPDATE players SET state = ?, version = version + 1 WHERE account_id = ? AND version = ?",
        {_q(text), _i(account_id), _i(expected_version)});
    return done && done->affected == 1;
}

// Explains a row that was not found: missing only if the database answers right now, failed
// otherwise, so an outage is not taken for an absent player.
EditOutcome Store::_absent() {
    return is_open() && _alive() ? EditOutcome::missing : EditOutcome::failed;
}

// Supplies edit_cached with the JSON form of a state: how to read the stored text and how to turn
// an edited record back into text. The cache in _states is the one that close empties.
EditOutcome Store::edit_state(int64_t account_id, const std::function<StateEdit(Record&)>& edit) {
    StateForm<Record> form;
    form.parse = [](const std::string& text) -> std::optional<Record> {
        Record state = parse_json(text);
        // Text that does not parse, or parses to something other than an object, is reported as
        // none, so edit is not handed such a value.
        if (state.is_discarded() || !state.is_object()) return std::nullopt;
        return state;
    };
    form.edit = [&edit](Record& state, std::string& text) {
        const StateEdit done = edit(state);
        // The text is produced only when the edit asks for a write; with any other outcome it
        // stays untouched and the cost of dumping the record is saved.
        if (done == StateEdit::write) text = dump_json(state);
        return done;
    };
    return edit_cached(account_id, _states, form);
}

}  // namespace ardanel
