#pragma once
// What the server tests share: a throw-away PostgreSQL 15 cluster run as the postgres user, a
// game server in this process on 127.0.0.1 with a port of its own, a real client (`Api`)
// pointed at it, and raw HTTP requests for what a client never sends.

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/clock.h"
#include "game_server.h"
#include "net/api.h"
#include "support/test_support.h"
#include "support/user_folder_support.h"

namespace ardanel::testing {

// A PostgreSQL cluster in a fresh folder, its socket in a short folder, its server killed when
// this process dies. initdb and postgres refuse root, so both run as the postgres user.
class PgCluster {
  public:
    static constexpr const char* BIN = "/usr/lib/postgresql/15/bin";
    // The binaries, the postgres user and setpriv are present.
    static bool available();

    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }
    bool start();
    void stop();
    StoreConfig store_config() const;

  private:
    bool _run_as_postgres(const QStringList& args, int timeout_ms);
    std::string _dir;
    QProcess _postgres;
    bool _ok = false;
    std::string _error;
};

// The settings of a test server: loopback, any port, the smallest hashing cost, attempts
// limited per pseudo only (the tests sign up many accounts from one address).
ServerConfig test_config(const StoreConfig& store);
StoreConfig sqlite_config(const TempDir& dir);

// A game server in this process on 127.0.0.1, its database SQLite ("sqlite") or a throw-away
// PostgreSQL cluster ("postgres"). ok() false with error() when it could not start.
class LocalServer {
  public:
    // PostgreSQL is asked for and not installed: the test is to be skipped.
    static bool missing(const std::string& kind);

    LocalServer(const std::string& kind, Clock& clock);
    ~LocalServer();
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }
    GameServer& server() { return *_server; }
    const std::string& url() const { return _url; }
    StoreConfig store_config() const { return _store; }

    // Changes a player's stored state through the game's own fields.
    bool edit_player(int64_t account_id, const std::function<void(PlayerState&)>& edit);
    // The player's stored record, {} when none.
    Record stored(int64_t account_id);

  private:
    TempDir _dir;
    std::unique_ptr<PgCluster> _cluster;
    StoreConfig _store;
    std::unique_ptr<GameServer> _server;
    std::string _url;
    std::string _error;
};

// The security settings of a test server program: the smallest hashing cost, attempts
// limited per pseudo only.
inline constexpr const char* TEST_SECURITY =
    "[security]\nhash_cost=minimum\nattempts_per_address=100000\n";

// One ardanel-serveur process on a port of its own, its data in a folder; it dies with the
// test. url is empty when it did not start (first_line then says why).
class ServerProcess {
  public:
    ServerProcess(const std::filesystem::path& data, const std::string& config_text);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    // The program's peak resident memory in megabytes.
    double peak_mb() const;
    std::string first_line;
    std::string url;

  private:
    QProcess _process;
};

// A test run once on each database ("sqlite", "postgres": the suite's parameter), with a game
// server of its own in this process on a manual clock at noon UTC on 2026-01-01; skipped when
// PostgreSQL is asked for and not installed.
class DatabaseSuite : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override;
    void TearDown() override { local.reset(); }

    ScopedUserFolder folder;
    ManualClock clock{1767225600.0 + 12 * 3600};
    std::unique_ptr<LocalServer> local;
};

// A real client of one server: an `Api` reading that server's address.
class Client {
  public:
    explicit Client(const std::string& url);
    Api& api() { return *_api; }
    ApiResult call(const std::string& method, const std::string& path,
                   std::optional<Record> body = std::nullopt);
    // Signs up (or logs in) and keeps the session.
    ApiResult sign_up(const std::string& pseudo, const std::string& password);
    ApiResult log_in(const std::string& pseudo, const std::string& password);

  private:
    std::unique_ptr<Api> _api;
};

// One raw exchange: the answer's status (-1 when the connection ended without one), body, and
// whether the server closed the connection.
struct RawAnswer {
    int status = -1;
    std::string body;
    bool closed = false;
    Record json() const { return parse_json(body); }
};
// Sends bytes as they are and waits (at most timeout_ms) for one answer or the end.
RawAnswer raw_exchange(quint16 port, const std::string& bytes, int timeout_ms = 5000);
// A POST with the given body text.
std::string raw_post(const std::string& path, const std::string& body,
                     const std::string& token = {});

// Awaits a condition while the event loop runs (bounded).
bool spin_until(const std::function<bool()>& done, int timeout_ms = 5000);

}  // namespace ardanel::testing
