// The listener in front of the routes: size limits, keep-alive, bodies that are not JSON
// objects, refused framing.

#include <gtest/gtest.h>

#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>
#include <filesystem>

#include "server_support.h"
#include "support/user_folder_support.h"

namespace ardanel {
namespace {

using testing::raw_exchange;
using testing::raw_post;
using testing::TempDir;

// Sends requests over loopback TCP to a GameServer running in the test process and checks how its
// HTTP layer answers, drops or closes them. The fixture starts one server on a fresh SQLite store
// per test, and most tests pass literal bytes to raw_exchange, then look at the status, the JSON
// detail and whether the connection ended. The tests named HttpServerStart build their own
// servers, because they change the configuration before starting or need no listener at all.
class HttpFixture : public ::testing::Test {
  protected:
    // The port is read only after a successful start; until then it is 0, and a test would have
    // nothing to connect to.
    void SetUp() override {
        server = std::make_unique<GameServer>(testing::test_config(testing::sqlite_config(dir)));
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
        port = server->port();
        ASSERT_GT(port, 0);
    }
    // Declared before server so that it is destroyed after it: the server goes first, while the
    // directory holding its database still exists.
    TempDir dir;
    std::unique_ptr<GameServer> server;
    quint16 port = 0;
};

TEST_F(HttpFixture, BadBodiesGetADetail) {
    struct Case {
        const char* name;
        std::string body;
        const char* detail;
    } cases[] = {
        {"not JSON", "username=Lina", Router::NOT_JSON},
        {"broken JSON", R"({"username": "Lina")", Router::NOT_JSON},
        {"a list", R"(["Lina", "Abcdefg1"])", Router::NOT_OBJECT},
        {"a text", R"("Lina")", Router::NOT_OBJECT},
        {"10 000 nested brackets", std::string(10000, '['), Router::NOT_JSON},
        {"10 000 nested objects",
         [] {
             // 10000 openings of 5 bytes, the 1 and 10000 closings make 60001 bytes. The text is
             // balanced, valid JSON and below the 64 KiB body limit, so only its depth can get it
             // refused.
             std::string s;
             for (int i = 0; i < 10000; ++i) s += "{\"a\":";
             return s + "1" + std::string(10000, '}');
         }(),
         Router::NOT_JSON},
        {"missing password", R"({"username": "Lina"})", "Champ manquant : password."},
        {"password not a text", R"({"username": "Lina", "password": 12345678})",
         "Le champ password doit être un texte."},
        {"invalid UTF-8", "{\"username\": \"Li\xff\", \"password\": \"x\"}", Router::NOT_JSON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = raw_exchange(port, raw_post("/auth/login", c.body));
        EXPECT_EQ(answer.status, 400);
        // The status is the same for all rows, so the exact detail is what tells which check
        // refused the body.
        EXPECT_EQ(get_string(answer.json(), "detail"), c.detail);
    }
}

TEST_F(HttpFixture, RequestsPastTheLimitAreDropped) {
    // A body announced past 64 KiB: the connection ends at once, no answer, nothing buffered.
    std::string big = "POST /auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n";
    // 1024 * 1024 is the 1048576 announced in Content-Length: the framing is correct and size is
    // the only reason for the drop.
    big += std::string(1024 * 1024, 'a');
    auto answer = raw_exchange(port, big);
    EXPECT_EQ(answer.status, -1);
    EXPECT_TRUE(answer.closed);

    // Headers that never end.
    std::string endless = "GET /auth/options HTTP/1.1\r\n";
    while (endless.size() < 70 * 1024) endless += "X-Filler: " + std::string(100, 'b') + "\r\n";
    // Each filler line is 112 bytes, so the loop stops at 71708 bytes, just past 70 KiB. No blank
    // line is ever sent, so the server can't see the end of the headers and has to give up on
    // size.
    answer = raw_exchange(port, endless);
    EXPECT_EQ(answer.status, -1);
    EXPECT_TRUE(answer.closed);

    // Just under the limit, the request is read and refused for what it is.
    answer = raw_exchange(port, raw_post("/auth/login", std::string(60 * 1024, 'x')));
    // A 400 instead of -1 shows that the 61440 bytes of body reached the JSON check.
    EXPECT_EQ(answer.status, 400);

    // The server still serves.
    answer = raw_exchange(port, "GET /auth/options HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json()["email_enabled"], false);
    // Waits for the count to fall, since connections are torn down by the event loop after the
    // answer. A dropped connection that stayed registered would keep it above 0.
    EXPECT_TRUE(testing::spin_until([&] { return server->http().open_connections() == 0; }));
}

TEST_F(HttpFixture, KeepAliveAnswersInOrder) {
    // Both requests go out in one write. The second asks for an unknown path, so that its 404 can
    // be told from the first answer's 200.
    const std::string two =
        "GET /auth/options HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n";
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(
        testing::spin_until([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(two.data(), static_cast<qint64>(two.size()));
    QByteArray received;
    // Done once two status lines are in and the last byte closes a JSON object. The result is not
    // checked here; if the wait runs out, the assertions below fail on the incomplete bytes.
    testing::spin_until([&] {
        received += socket.readAll();
        return received.count("HTTP/1.1 ") == 2 && received.endsWith("}");
    });
    // The search starts at 1 to step over the first status line at position 0.
    const qsizetype second = received.indexOf("HTTP/1.1 ", 1);
    ASSERT_GT(second, 0);
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200"));
    EXPECT_EQ(received.mid(second, 12), "HTTP/1.1 404");
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);

    // "Connection: close" ends it after the answer.
    const auto answer =
        raw_exchange(port, "GET /auth/options HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.closed);
}

TEST_F(HttpFixture, RefusedFraming) {
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    } cases[] = {
        {"chunked body", "POST /auth/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         400},
        {"two lengths",
         "POST /auth/login HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400},
        {"length not a number", "POST /auth/login HTTP/1.1\r\nContent-Length: -2\r\n\r\n", 400},
        {"not HTTP", "HELLO\r\n\r\n", 400},
        {"absolute target", "GET http://x/auth/options HTTP/1.1\r\n\r\n", 400},
        {"header without a colon", "GET /auth/options HTTP/1.1\r\nBroken\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = raw_exchange(port, c.bytes);
        EXPECT_EQ(answer.status, c.status);
        // After broken framing there is no telling where a next request would begin, so the
        // connection can't be kept for another one.
        EXPECT_TRUE(answer.closed);
        EXPECT_TRUE(get_value(answer.json(), "detail").is_string());
    }
}

// The list comes from the router itself, so a route added later is covered without touching this
// test.
TEST_F(HttpFixture, EveryRouteAnswers) {
    testing::ScopedUserFolder folder;
    testing::Client chief("http://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(chief.sign_up("Chef", "Abcdefg1").ok);
    // Lets the administrators' rows get past their access check.
    ASSERT_TRUE(server->accounts().grant_admin("Chef"));
    const auto routes = server->router().routes();
    EXPECT_GE(routes.size(), 16u);
    for (const auto& route : routes) {
        SCOPED_TRACE(route.method + " " + route.pattern);
        // The rows with path parameters are asked elsewhere with parameters of their kind.
        if (route.pattern.find('{') != std::string::npos) continue;
        // The empty object lacks whatever keys a row requires. A refusal such as 400 is fine here,
        // as long as the path and method are known.
        const ApiResult r = chief.call(route.method, route.pattern, Record::object());
        EXPECT_NE(r.code, 404);
        EXPECT_NE(r.code, 405);
        // A row that nothing serves yet says so.
        EXPECT_TRUE(r.code < 500 || r.error == EndpointTable::NOT_YET) << r.code << " " << r.error;
        if (!r.ok) {
            EXPECT_TRUE(get_value(r.data, "detail").is_string());
        }
        // The log-out ends the session, and the rows after it would otherwise be asked without
        // one.
        if (route.pattern == "/auth/logout") {
            ASSERT_TRUE(chief.log_in("Chef", "Abcdefg1").ok);
        }
    }
}

TEST(HttpServerStart, EachActionDrawsFromAFreshGenerator) {
    TempDir dir;
    GameServer server(testing::test_config(testing::sqlite_config(dir)));
    // Two independent draws from a range of INT64_MAX values practically never meet, so equal
    // numbers would mean the same generator state was used twice.
    EXPECT_NE(server.fresh_rng()->randi_range(0, INT64_MAX - 1),
              server.fresh_rng()->randi_range(0, INT64_MAX - 1));
    // Each scripted generator holds a single value. The second 0.25 can only come from calling the
    // source again, not from going on with the first generator.
    server.set_rng_source(
        [] { return std::make_unique<ScriptedRng>(std::initializer_list<double>{0.25}); });
    EXPECT_EQ(server.fresh_rng()->randf(), 0.25);
    EXPECT_EQ(server.fresh_rng()->randf(), 0.25);
}

TEST(HttpServerStart, OffLoopbackNeedsACertificate) {
    TempDir dir;
    ServerConfig config = testing::test_config(testing::sqlite_config(dir));
    config.address = "0.0.0.0";
    GameServer server(config);
    std::string error;
    EXPECT_FALSE(server.start(&error));
    EXPECT_NE(error.find("certificate"), std::string::npos);
    // The port stays 0 because a refused start never gets as far as listening.
    EXPECT_EQ(server.port(), 0);

    // Naming a certificate is not enough: these paths point at files that were never created, and
    // start has to fail on them as well.
    config.certificate = (dir.path() / "missing.pem").string();
    config.private_key = (dir.path() / "missing.key").string();
    GameServer with_missing_files(config);
    EXPECT_FALSE(with_missing_files.start(&error));
}

TEST(HttpServerStart, ListensWithACertificate) {
    if (!std::filesystem::exists("/usr/bin/openssl")) GTEST_SKIP() << "openssl is not installed";
    TempDir dir;
    const std::string cert = (dir.path() / "cert.pem").string();
    const std::string key = (dir.path() / "key.pem").string();
    QProcess openssl;
    // Makes a self-signed certificate valid for one day, with an unencrypted key (-nodes), so the
    // server can load it without a passphrase.
    openssl.start("/usr/bin/openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-subj", "/CN=127.0.0.1", "-days", "1", "-keyout",
                   QString::fromStdString(key), "-out", QString::fromStdString(cert)});
    // Also false when the program could not be started, so the exit code below is read only from a
    // run that ended.
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

    ServerConfig config = testing::test_config(testing::sqlite_config(dir));
    config.certificate = cert;
    config.private_key = key;
    GameServer server(config);
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;

    QSslSocket socket;
    // The certificate is signed by its own key, so peer verification would fail the handshake.
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.connectToHostEncrypted("127.0.0.1", server.port());
    // Becomes true only once the TLS handshake is over, which shows that the certificate and key
    // were loaded and match.
    ASSERT_TRUE(testing::spin_until([&] { return socket.isEncrypted(); }));
    socket.write("GET /auth/options HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray received;
    testing::spin_until([&] {
        received += socket.readAll();
        return received.endsWith("}");
    });
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200")) << received.toStdString();

    // Plain HTTP gets no answer from it.
    EXPECT_EQ(raw_exchange(server.port(), "GET /auth/options HTTP/1.1\r\n\r\n", 2000).status, -1);
}

}  // namespace
}  // namespace ardanel
