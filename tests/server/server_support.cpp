/*
 * Gives the server tests something real to talk to: a throw-away PostgreSQL cluster, a game server
 * inside the test's own process, the server program as a child process, and clients that reach
 * either over HTTP on the loopback address. Waits on a condition go through one helper that keeps
 * Qt's event loop turning, since sockets and child processes report through it. Failures while
 * setting up are kept as text for the test to assert on. Order matters at the end: whatever is
 * connected to a cluster goes before the cluster does.
 */
#include "server_support.h"

#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/user_folder_support.h"

namespace ardanel::testing {

namespace {

// PostgreSQL refuses to run as root, so its programs are started through setpriv under the
// postgres account.
constexpr const char* SETPRIV = "/usr/bin/setpriv";

// Changing user and group needs root's rights. The last two arguments have the kernel send SIGTERM
// to the child when the test dies, so that a killed test leaves no database running.
QStringList _as_postgres() {
    return {"--reuid=postgres", "--regid=postgres", "--init-groups", "--pdeathsig", "TERM"};
}

}  // namespace

// The condition is tested before the clock, so it is looked at even with a timeout of 0. Slots may
// run during the wait, and the condition usually reads what they change.
bool spin_until(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeout_ms) return false;
        // Returns as soon as nothing is pending, with 20 ms as its budget, so the condition is
        // polled without a real sleep.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Looks for everything the constructor relies on, so that a suite can skip itself on a machine
// without PostgreSQL instead of failing.
bool PgCluster::available() {
    const std::string bin = BIN;
    return std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/postgres") &&
           std::filesystem::exists(SETPRIV) && getpwnam("postgres") != nullptr;
}

// Each step needs the one before it: the folder, its owner, the data files, then the server. A
// failed step leaves its reason in _error and returns before _ok is set.
PgCluster::PgCluster() {
    // A short folder: the socket's path must stay under the 107 bytes of a Unix address.
    char name[] = "/tmp/ardpg-XXXXXX";
    // mkdtemp writes the final name over the six X. The path is 17 bytes long, and 31 with
    // "/.s.PGSQL.5432" after it.
    if (!mkdtemp(name)) {
        _error = "cannot make a folder";
        return;
    }
    // Kept before the next steps can fail, so that the destructor removes the folder in those
    // cases too.
    _dir = name;
    const passwd* pg = getpwnam("postgres");
    // mkdtemp opens the folder to its owner alone; without the change of owner, initdb could not
    // enter it as postgres.
    if (!pg || chown(name, pg->pw_uid, pg->pw_gid) != 0) {
        _error = "cannot give the folder to postgres";
        return;
    }
    // With "trust" no password is asked, which is why store_config() gives none. The C locale
    // sorts by byte value, whatever the machine's own language.
    if (!_run_as_postgres(
            {QString(BIN) + "/initdb", "--no-sync", "-D", QString::fromStdString(_dir + "/data"),
             "-A", "trust", "-U", "postgres", "-E", "UTF8", "--locale=C"},
            60000)) {
        return;
    }
    _ok = start();
}

PgCluster::~PgCluster() {
    // The server goes first, since it still writes in the folder about to be removed.
    stop();
    if (!_dir.empty()) {
        std::error_code ec;
        // The form with an error code does not throw on a file system error, which a destructor
        // must not let out.
        std::filesystem::remove_all(_dir, ec);
    }
}

bool PgCluster::_run_as_postgres(const QStringList& args, int timeout_ms) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(SETPRIV, _as_postgres() + args);
    // The exit code means something only after a normal exit, hence the order. After a timeout the
    // program still runs, and p's destructor kills it.
    if (!p.waitForFinished(timeout_ms) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        _error = "initdb failed: " + p.readAll().toStdString();
        return false;
    }
    return true;
}

// Also restarts a stopped cluster on the same data folder, so what was stored before stop() is
// found again. Does nothing when postgres already runs.
bool PgCluster::start() {
    if (_postgres.state() != QProcess::NotRunning) return true;
    const std::string pid_file = _dir + "/data/postmaster.pid";
    _postgres.setProcessChannelMode(QProcess::MergedChannels);
    // No TCP address is listened on: the only way in is the socket in _dir, so several clusters
    // can all use port 5432. Without fsync a crash of the machine may lose data, but stopping the
    // process does not.
    _postgres.start(SETPRIV, _as_postgres() + QStringList{QString(BIN) + "/postgres", "-D",
                                                          QString::fromStdString(_dir + "/data"),
                                                          "-k", QString::fromStdString(_dir), "-c",
                                                          "listen_addresses=", "-c", "fsync=off",
                                                          "-c", "full_page_writes=off"});
    if (!_postgres.waitForStarted(10000)) {
        _error = "postgres did not start";
        return false;
    }
    // Ready once the pid file's last line says so.
    const bool ready = spin_until(
        [&] {
            // Opened afresh at each turn. While the file does not exist no line is read, last
            // stays empty and the wait goes on.
            std::ifstream in(pid_file);
            std::string line, last;
            while (std::getline(in, line)) {
                if (!line.empty()) last = line;
            }
            // The status is padded with blanks, so it is searched for and not compared. An early
            // exit of postgres ends the wait too, which is why the state is tested again below.
            return last.find("ready") != std::string::npos ||
                   _postgres.state() == QProcess::NotRunning;
        },
        20000);
    if (!ready || _postgres.state() == QProcess::NotRunning) {
        _error = "postgres is not ready: " + _postgres.readAll().toStdString();
        return false;
    }
    return true;
}

// setpriv replaces itself with postgres, so the process id kept here is the database's own.
// SIGTERM would instead wait for the clients to leave, and a test that holds connections open
// would wait with it.
void PgCluster::stop() {
    if (_postgres.state() == QProcess::NotRunning) return;
    // A fast shutdown: open connections are cut, as in a crash of the database host.
    ::kill(static_cast<pid_t>(_postgres.processId()), SIGINT);
    if (!_postgres.waitForFinished(20000)) {
        _postgres.kill();
        _postgres.waitForFinished(5000);
    }
}

// A host that starts with a slash is taken by the PostgreSQL client library as the folder of a
// Unix socket; the port then only completes the socket's file name.
StoreConfig PgCluster::store_config() const {
    StoreConfig c;
    c.driver = "QPSQL";
    c.host = _dir;
    c.port = 5432;
    c.name = "postgres";
    c.user = "postgres";
    return c;
}

ServerConfig test_config(const StoreConfig& store) {
    ServerConfig c;
    c.address = "127.0.0.1";
    c.port = 0;
    c.store = store;
    c.hash_cost = "minimum";
    c.attempts_per_address = 100000;
    return c;
}

StoreConfig sqlite_config(const TempDir& dir) {
    StoreConfig c;
    c.file = (dir.path() / "ardanel.sqlite").string();
    return c;
}

// Only "postgres" can be missing: the constructor runs any other kind on an SQLite file.
bool LocalServer::missing(const std::string& kind) {
    return kind == "postgres" && !PgCluster::available();
}

LocalServer::LocalServer(const std::string& kind, Clock& clock) {
    _store = sqlite_config(_dir);
    if (kind == "postgres") {
        _cluster = std::make_unique<PgCluster>();
        if (!_cluster->ok()) {
            _error = _cluster->error();
            return;
        }
        _store = _cluster->store_config();
    }
    _server = std::make_unique<GameServer>(test_config(_store), clock);
    // A failed start must leave some text, even when the server gave no reason.
    if (!_server->start(&_error) && _error.empty()) _error = "the server did not start";
    // The real port is known only once the server has started, as the configuration asks for 0.
    _url = "http://127.0.0.1:" + std::to_string(_server->port());
}

// The server closes its connections before the database under them stops.
LocalServer::~LocalServer() {
    _server.reset();
    _cluster.reset();
}

// Reading, editing and writing happen inside one edit_state call. The stored record is loaded over
// a fresh state, then replaced whole by what the edited state gives. The fixed seed makes that
// fresh state start from the same draws each time. Needs a server that was made, so check ok()
// first.
bool LocalServer::edit_player(int64_t account_id, const std::function<void(PlayerState&)>& edit) {
    PlayerRoutes& routes = _server->players();
    const EditOutcome done = _server->store().edit_state(account_id, [&](Record& stored) {
        SeededRng rng(1);
        const auto s = routes.fresh_state(rng);
        routes.load(*s, stored);
        edit(*s);
        stored = PlayerRoutes::stored_record(*s);
        return StateEdit::write;
    });
    return done == EditOutcome::written;
}

// An account without a state gives an empty object, not an error.
Record LocalServer::stored(int64_t account_id) {
    const auto state = _server->store().load_state(account_id);
    return state ? parse_json(state->text) : Record::object();
}

// The override lasts only as long as this constructor, so clients of different servers can live
// side by side.
Client::Client(const std::string& url) {
    Record config = Record::object();
    config["url"] = url;
    // The address is read once, while the link is made.
    ScopedPackagedOverride packaged({{Api::SERVER_CONFIG, dump_json(config)}});
    _api = std::make_unique<Api>();
}

// A skip or a failed assertion returns from here and the test's body is not run, so the body can
// count on a started server.
void DatabaseSuite::SetUp() {
    if (LocalServer::missing(GetParam())) {
        GTEST_SKIP() << "PostgreSQL 15 is not installed (" << PgCluster::BIN << ")";
    }
    local = std::make_unique<LocalServer>(GetParam(), clock);
    ASSERT_TRUE(local->ok()) << local->error();
}

ServerProcess::ServerProcess(const std::filesystem::path& data, const std::string& config_text) {
    std::filesystem::create_directories(data);
    const auto config = data / "serveur.cfg";
    std::ofstream(config) << config_text;
    // Its complaints show in the test's output; it dies with the test, so that a killed test
    // leaves no server behind (nor the database, which waits for its clients).
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child between fork and exec, where only simple system calls are allowed; the
    // setting survives the exec.
    _process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    _process.setProgram(ARDANEL_SERVER_PROGRAM);
    _process.setArguments({"--config", QString::fromStdString(config.string()), "--data",
                           QString::fromStdString(data.string()), "--port", "0"});
    _process.start();
    _process.waitForStarted(10000);
    // An exit ends the wait as well, so a server that refuses to start does not cost the full 20
    // seconds. Its first_line is then whatever it printed, possibly nothing.
    spin_until([&] { return _process.canReadLine() || _process.state() == QProcess::NotRunning; },
               20000);
    first_line = _process.readLine().trimmed().toStdString();
    const size_t colon = first_line.rfind(':');
    if (first_line.rfind("listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos) {
        url = "http://127.0.0.1:" + first_line.substr(colon + 1);
    }
}

// Asks first and forces only after 10 seconds. The last wait collects a killed process and returns
// at once if it had already ended.
ServerProcess::~ServerProcess() {
    _process.terminate();
    if (!_process.waitForFinished(10000)) _process.kill();
    _process.waitForFinished(5000);
}

// Call it while the server runs: without a status file to read the result is 0. The kernel gives
// the peak resident memory in kB, so "VmHWM: 20480 kB" becomes 20.0, stod skipping the blanks and
// stopping before the unit.
double ServerProcess::peak_mb() const {
    std::ifstream in("/proc/" + std::to_string(_process.processId()) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

ApiResult Client::call(const std::string& method, const std::string& path,
                       std::optional<Record> body) {
    return QCoro::waitFor(_api->call_api(method, path, std::move(body)));
}

ApiResult Client::sign_up(const std::string& pseudo, const std::string& password) {
    Record body = Record::object();
    body["username"] = pseudo;
    body["password"] = password;
    body["age_confirmed"] = true;
    ApiResult r = call("POST", "/auth/register", body);
    // Only a success replaces the session; after a refusal the client keeps the token it had.
    if (r.ok) _api->save_session(get_string(r.data, "token"));
    return r;
}

ApiResult Client::log_in(const std::string& pseudo, const std::string& password) {
    Record body = Record::object();
    body["username"] = pseudo;
    body["password"] = password;
    ApiResult r = call("POST", "/auth/login", body);
    if (r.ok) _api->save_session(get_string(r.data, "token"));
    return r;
}

// The length counts bytes, not characters: an "é" in UTF-8 adds two. No Connection header is sent,
// so under HTTP/1.1 the connection stays open unless the server chooses to end it.
std::string raw_post(const std::string& path, const std::string& body, const std::string& token) {
    std::string head = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) head += "Authorization: Bearer " + token + "\r\n";
    head += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n";
    return head + body;
}

RawAnswer raw_exchange(quint16 port, const std::string& bytes, int timeout_ms) {
    RawAnswer answer;
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
    // An error counts as an end, so a refused connection does not wait for the timeout.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { closed = true; });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!spin_until([&] { return socket.state() == QAbstractSocket::ConnectedState || closed; },
                    timeout_ms)) {
        return answer;
    }
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // One whole answer: its headers, then as many body bytes as it announces.
    auto complete = [&] {
        // Lower case, because header names may come in any case. Without a Content-Length this
        // never becomes true, and the wait lasts until the server closes or the time is up.
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0) return false;
        const QByteArray head = received.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        if (at < 0) return false;
        // No line end is found when the length is the last header, as head was cut before the
        // blank line; the rest of head is then taken. The 15 is the size of "content-length:".
        const qsizetype eol = head.indexOf("\r\n", at);
        const qsizetype length =
            head.mid(at + 15, eol < 0 ? -1 : eol - at - 15).trimmed().toLongLong();
        return received.size() >= end + 4 + length;
    };
    spin_until([&] { return closed || complete(); }, timeout_ms);
    if (received.startsWith("HTTP/1.1 ")) {
        // "HTTP/1.1 " takes 9 characters, so "HTTP/1.1 404 Not Found" gives 404.
        answer.status = received.mid(9, 3).toInt();
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end >= 0) answer.body = received.mid(end + 4).toStdString();
    }
    // Did the server end the connection after its answer?
    spin_until([&] { return closed; }, answer.status < 0 ? 0 : 200);
    // An answered connection had up to 200 ms more to close; without an answer, the earlier wait
    // had already run its course.
    answer.closed = closed;
    return answer;
}

}  // namespace ardanel::testing
