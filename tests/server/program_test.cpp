// The server program itself: its first line, the administrator command, two processes on one
// PostgreSQL database and a database restarted under them.

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QCoro/QCoroTask>
#include <QProcess>
#include <csignal>
#include <fstream>
#include <set>

#include "server_support.h"
#include "support/user_folder_support.h"

namespace ardanel {
namespace {

using testing::Client;
using testing::PgCluster;
using testing::TempDir;

// One ardanel-serveur process on a port of its own.
class ServerProcess {
  public:
    ServerProcess(const std::filesystem::path& data, const std::string& config_text) {
        std::filesystem::create_directories(data);
        const auto config = data / "serveur.cfg";
        std::ofstream(config) << config_text;
        // Its complaints show in the test's output; it dies with the test, so that a killed
        // test leaves no server behind (nor the database, which waits for its clients).
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        _process.setProgram(ARDANEL_SERVER_PROGRAM);
        _process.setArguments({"--config", QString::fromStdString(config.string()), "--data",
                               QString::fromStdString(data.string()), "--port", "0"});
        _process.start();
        _process.waitForStarted(10000);
        testing::spin_until(
            [&] { return _process.canReadLine() || _process.state() == QProcess::NotRunning; },
            20000);
        first_line = _process.readLine().trimmed().toStdString();
        const size_t colon = first_line.rfind(':');
        if (first_line.rfind("listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos) {
            url = "http://127.0.0.1:" + first_line.substr(colon + 1);
        }
    }
    ~ServerProcess() {
        _process.terminate();
        if (!_process.waitForFinished(10000)) _process.kill();
        _process.waitForFinished(5000);
    }
    std::string first_line;
    std::string url;

  private:
    QProcess _process;
};

int _run(const QStringList& args, std::string* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ARDANEL_SERVER_PROGRAM, args);
    p.waitForFinished(30000);
    if (output) *output = p.readAll().toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

const char* TEST_SECURITY = "[security]\nhash_cost=minimum\nattempts_per_address=100000\n";

TEST(ServerProgram, ListensAndGrantsTheAdministratorFlag) {
    testing::ScopedUserFolder folder;
    TempDir dir;
    const auto data = dir.path() / "donnees";
    {
        ServerProcess server(data, TEST_SECURITY);
        ASSERT_FALSE(server.url.empty()) << server.first_line;
        Client c(server.url);
        ASSERT_TRUE(c.sign_up("Maître", "Abcdefg1").ok);
        EXPECT_EQ(c.call("GET", "/me").data["state"]["admin"], false);
    }
    EXPECT_TRUE(std::filesystem::exists(data / "ardanel.sqlite"));
    const QString data_arg = QString::fromStdString(data.string());
    std::string out;
    EXPECT_EQ(_run({"--data", data_arg, "admin", "maître"}, &out), 0) << out;
    EXPECT_EQ(_run({"--data", data_arg, "admin", "Personne"}, &out), 1);
    EXPECT_EQ(_run({"--data", data_arg, "admin"}, &out), 2);
    EXPECT_EQ(_run({"--data", data_arg, "--port", "http"}, &out), 2);
    {
        ServerProcess server(data, TEST_SECURITY);
        Client c(server.url);
        const ApiResult r = c.log_in("MAÎTRE", "Abcdefg1");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.data["state"]["admin"], true);
    }

    // Off the machine itself without a certificate, it does not start.
    const auto open_data = dir.path() / "ouvert";
    std::filesystem::create_directories(open_data);
    std::ofstream(open_data / "serveur.cfg") << "[server]\naddress=0.0.0.0\n";
    EXPECT_EQ(_run({"--data", QString::fromStdString(open_data.string()), "--port", "0"}, &out), 1);
    EXPECT_NE(out.find("certificate"), std::string::npos) << out;

    // A driver that is not there fails when it starts, with its name.
    std::ofstream(open_data / "serveur.cfg") << "[database]\ndriver=QMYSQL\n";
    EXPECT_EQ(_run({"--data", QString::fromStdString(open_data.string()), "--port", "0"}, &out), 1);
    EXPECT_NE(out.find("QMYSQL"), std::string::npos) << out;
}

// Two server processes on one throw-away PostgreSQL cluster, a client of each.
class TwoProcesses : public ::testing::Test {
  protected:
    static std::string config(const StoreConfig& pg) {
        return std::string(TEST_SECURITY) + "[database]\ndriver=QPSQL\nhost=" + pg.host +
               "\nport=5432\nname=postgres\nuser=postgres\n";
    }
    void SetUp() override {
        if (!PgCluster::available()) {
            GTEST_SKIP() << "PostgreSQL 15 is not installed (" << PgCluster::BIN << ")";
        }
        cluster = std::make_unique<PgCluster>();
        ASSERT_TRUE(cluster->ok()) << cluster->error();
        one = std::make_unique<ServerProcess>(dir.path() / "un", config(cluster->store_config()));
        two = std::make_unique<ServerProcess>(dir.path() / "deux", config(cluster->store_config()));
        ASSERT_FALSE(one->url.empty()) << one->first_line;
        ASSERT_FALSE(two->url.empty()) << two->first_line;
        at_one = std::make_unique<Client>(one->url);
        at_two = std::make_unique<Client>(two->url);
    }
    void TearDown() override {
        at_one.reset();
        at_two.reset();
        one.reset();
        two.reset();
        cluster.reset();
    }
    testing::ScopedUserFolder folder;
    TempDir dir;
    std::unique_ptr<PgCluster> cluster;
    std::unique_ptr<ServerProcess> one, two;
    std::unique_ptr<Client> at_one, at_two;
};

TEST_F(TwoProcesses, OnOnePostgresDatabase) {
    // Sign-ups and log-ins from both, interleaved: every account and every session lands.
    std::set<int64_t> ids;
    std::vector<std::string> tokens;
    for (int i = 0; i < 20; ++i) {
        Client& c = i % 2 ? *at_two : *at_one;
        const ApiResult r = c.sign_up("joueur" + std::to_string(i), "Abcdefg1");
        ASSERT_TRUE(r.ok) << r.error;
        ids.insert(get_int(r.data["state"], "user_id"));
    }
    EXPECT_EQ(ids.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        Client& c = i % 2 ? *at_one : *at_two;
        const ApiResult r = c.log_in("Joueur" + std::to_string(i), "Abcdefg1");
        ASSERT_TRUE(r.ok) << r.error;
        tokens.push_back(get_string(r.data, "token"));
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        Client& c = i % 2 ? *at_two : *at_one;  // the other process than the one that made it
        c.api().save_session(tokens[i]);
        const ApiResult r = c.call("GET", "/me");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.data["state"]["username"], "joueur" + std::to_string(i));
    }

    // The same pseudo asked of both at once: exactly one gets it.
    Record body = Record::object();
    body["username"] = "Double";
    body["password"] = "Abcdefg1";
    body["age_confirmed"] = true;
    auto first = at_one->api().call_api("POST", "/auth/register", body);
    auto second = at_two->api().call_api("POST", "/auth/register", body);
    const ApiResult r1 = QCoro::waitFor(first);
    const ApiResult r2 = QCoro::waitFor(second);
    EXPECT_NE(r1.ok, r2.ok);
    EXPECT_EQ((r1.ok ? r2 : r1).code, 409);

    // Wrong passwords are counted in the database: the two processes share the limit.
    for (int i = 0; i < 10; ++i) {
        Client& c = i % 2 ? *at_two : *at_one;
        EXPECT_EQ(c.log_in("joueur0", "Faux1234").code, 401) << i;
    }
    EXPECT_EQ(at_one->log_in("joueur0", "Faux1234").code, 429);
    EXPECT_EQ(at_two->log_in("joueur0", "Abcdefg1").code, 429);

    // The database stops: the sessions are not lost for it, the servers are unavailable.
    cluster->stop();
    at_one->api().save_session(tokens[1]);
    ApiResult down = at_one->call("GET", "/me");
    EXPECT_EQ(down.code, 503);
    EXPECT_EQ(down.error, Router::UNAVAILABLE);
    EXPECT_EQ(at_two->log_in("joueur3", "Abcdefg1").code, 503);
    // It restarts under both: the first request after it succeeds.
    ASSERT_TRUE(cluster->start()) << cluster->error();
    at_one->api().save_session(tokens[1]);
    ApiResult r = at_one->call("GET", "/me");
    EXPECT_TRUE(r.ok) << r.error;
    r = at_two->log_in("joueur3", "Abcdefg1");
    EXPECT_TRUE(r.ok) << r.error;
}

// Two processes act for one player at once, 2 x 200 pulls, the database restarted half-way:
// every pull that was answered is in the state, none twice.
TEST_F(TwoProcesses, ActForOnePlayerWithoutLostUpdates) {
    const ApiResult signed_up = at_one->sign_up("Joueuse", "Abcdefg1");
    ASSERT_TRUE(signed_up.ok) << signed_up.error;
    const int64_t id = get_int(signed_up.data["state"], "user_id");
    at_two->api().save_session(at_one->api().token());

    constexpr int ROUNDS = 200;
    Store direct(cluster->store_config());
    std::string error;
    ASSERT_TRUE(direct.open(&error)) << error;
    ASSERT_EQ(direct.edit_state(id,
                                [](Record& s) {
                                    s["tickets"] = 2 * ROUNDS;
                                    return StateEdit::write;
                                }),
              EditOutcome::written);

    Record body = Record::object();
    body["count"] = 1;
    body["banner"] = "featured";
    int answered = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        if (round == ROUNDS / 2) {
            cluster->stop();
            ASSERT_TRUE(cluster->start()) << cluster->error();
        }
        auto first = at_one->api().call_api("POST", "/summon", body);
        auto second = at_two->api().call_api("POST", "/summon", body);
        const ApiResult r1 = QCoro::waitFor(first);
        const ApiResult r2 = QCoro::waitFor(second);
        // The first requests after the restart succeed.
        if (round == ROUNDS / 2) {
            EXPECT_TRUE(r1.ok) << r1.error;
            EXPECT_TRUE(r2.ok) << r2.error;
        }
        for (const ApiResult* r : {&r1, &r2}) {
            if (r->ok) {
                ++answered;
            } else {
                // Only a lost race after every retry may refuse, and it changes nothing.
                EXPECT_EQ(r->code, 503) << r->error;
            }
        }
    }
    EXPECT_GE(answered, 2 * ROUNDS - 10);
    const auto stored = direct.load_state(id);
    ASSERT_TRUE(stored);
    const Record state = parse_json(stored->text);
    EXPECT_EQ(get_int(state["gacha"], "total_pulls"), answered);
    EXPECT_EQ(get_int(state, "tickets"), 2 * ROUNDS - answered);
}

}  // namespace
}  // namespace ardanel
