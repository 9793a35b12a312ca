/*
 * Drives the Api client with packaged address files, saved session files and a scripted local
 * server. The address tests install their config first and then build an Api, which takes its
 * address and any matching session from those files. The server tests go through make_api, which
 * swaps the packaged address, and call, which waits for the coroutine to end. Answers are scripted
 * before a call and the server's log is read after it. Errors come back inside ApiResult, with
 * code 0 when no usable answer arrived.
 */
#include "net/api.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoro/QCoroTask>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_server.h"
#include "support/test_support.h"
#include "support/user_folder_support.h"

namespace ardanel {
namespace {

using testing::ScopedPackagedOverride;
using testing::ScopedUserFolder;
using testing::ScriptedAnswer;
using testing::TestServer;

// Built as a Record and dumped, so quotes or backslashes in an address are escaped properly.
std::string _config(const std::string& url) {
    Record r = Record::object();
    r["url"] = url;
    return dump_json(r);
}

// Binary mode keeps the bytes as they are for the exact comparisons below. A file that cannot be
// opened reads as an empty string.
std::string _read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Api, AddressFileRules) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file at all
        std::string base_url;
    } cases[] = {
        {"spaces and one slash", R"({"url": "  https://jeu.example/  "})", "https://jeu.example"},
        {"two slashes keep one", R"({"url": "https://jeu.example//"})", "https://jeu.example/"},
        {"tab and newline", "{\"url\": \"\\thttps://jeu.example/api\\n\"}",
         "https://jeu.example/api"},
        {"empty url", R"({"url": ""})", ""},
        {"spaces only", R"({"url": "   "})", ""},
        {"no url key", R"({"other": "https://jeu.example"})", ""},
        {"url not a text", R"({"url": 42})", ""},
        {"a list", R"(["https://jeu.example"])", ""},
        {"not JSON", "url=https://jeu.example", ""},
        {"missing file", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedUserFolder folder;
        std::map<std::string, std::string> files;
        // Left out for the missing file case, so the map stays empty and the override has nothing
        // to offer.
        if (c.file) files[Api::SERVER_CONFIG] = *c.file;
        // A missing file: the override hides nothing, so point the packaged root at nothing.
        testing::TempDir empty_root;
        testing::ScopedPackagedRoot root(empty_root.path());
        ScopedPackagedOverride packaged(files);
        Api api;
        EXPECT_EQ(api.base_url(), c.base_url);
        // The client is enabled exactly when it has an address; no second switch is involved.
        EXPECT_EQ(api.enabled(), !c.base_url.empty());
    }
}

TEST(Api, PackagedAddressFileIsOffline) {
    ScopedUserFolder folder;
    // No override is installed here, so this reads the address file as packaged. Putting an
    // address in that file makes this test fail.
    Api api;
    EXPECT_FALSE(api.enabled());
    EXPECT_EQ(api.base_url(), "");
}

TEST(Api, AddressesAllowed) {
    struct Case {
        std::string url;
        bool allowed;
    } cases[] = {
        {"https://jeu.example", true},
        {"http://127.0.0.1:8000", true},
        {"http://localhost:8000", true},
        {"http://[::1]:8000", true},
        {"http://127.9.9.9", true},
        {"http://jeu.example", false},
        {"http://192.168.1.2:8000", false},
        {"ftp://jeu.example", false},
        {"jeu.example", false},
        {"https://", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Api::address_allowed(c.url), c.allowed) << c.url;
    }
}

TEST(Api, SessionFileBelongsToItsAddress) {
    // Shared by all the blocks below, so the session file outlives each Api and the next one finds
    // it.
    ScopedUserFolder folder;
    {
        ScopedPackagedOverride packaged({{Api::SERVER_CONFIG, _config("https://un.example/")}});
        Api api;
        EXPECT_FALSE(api.has_session());
        api.save_session("jeton-1");
        EXPECT_TRUE(api.has_session());
    }
    const auto path = folder.file("session.json");
    ASSERT_TRUE(std::filesystem::exists(path));
    // The address was configured with a closing slash but is saved without it. The next block
    // relies on this: its address has no slash and must still match.
    EXPECT_EQ(_read(path), R"({"server":"https://un.example","token":"jeton-1"})");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The token is a secret, so only the owner may read or write the file. The mask removes the
    // file type bits that stat also reports.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        ScopedPackagedOverride packaged({{Api::SERVER_CONFIG, _config("https://un.example")}});
        Api api;
        // The token comes from the file, since this Api has saved nothing itself.
        EXPECT_EQ(api.token(), "jeton-1");
    }
    {
        // Another address: no session, and the file stays as it was.
        ScopedPackagedOverride packaged({{Api::SERVER_CONFIG, _config("https://deux.example")}});
        Api api;
        EXPECT_FALSE(api.has_session());
        EXPECT_EQ(api.token(), "");
        // Building an Api for another address must not wipe the session, or going back to the
        // first server would need a new login.
        EXPECT_EQ(_read(path), R"({"server":"https://un.example","token":"jeton-1"})");
        // An explicit clear is stronger than the address check: it deletes the file even though
        // the session belongs to the other server.
        api.clear_session();
        EXPECT_FALSE(std::filesystem::exists(path));
        // Without a file, clearing only empties the token.
        api.save_session("x");
        // Removed behind the client's back, so the clear that follows meets a missing file and
        // must still empty the token.
        std::filesystem::remove(path);
        api.clear_session();
        EXPECT_FALSE(api.has_session());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(Api, UnreadableSessionFilesGiveNoSession) {
    // A session needs both server and token as texts. The last entry names the right server, so
    // the number given as token is the only thing wrong with it.
    for (const std::string text :
         {"", "not json", "[1,2]", R"({"token":"t"})", R"({"server":5,"token":"t"})",
          R"({"server":"https://un.example","token":7})"}) {
        SCOPED_TRACE(text);
        ScopedUserFolder folder;
        // The stream is a temporary, so it is closed and its text written out by the end of this
        // statement, before the Api reads the file.
        std::ofstream(folder.file("session.json")) << text;
        ScopedPackagedOverride packaged({{Api::SERVER_CONFIG, _config("https://un.example")}});
        Api api;
        EXPECT_FALSE(api.has_session());
    }
}

// Fixture for calls that go over a real local connection. The packaged override is held here
// because it has to last longer than the make_api call that installs it.
class ApiServerTest : public ::testing::Test {
  protected:
    std::unique_ptr<Api> make_api(const std::string& url) {
        // Assigning alone would build the new override while the old one is alive and destroy the
        // old one afterwards, so the two lifetimes would overlap.
        _packaged.reset();  // before the next one is installed
        _packaged = std::make_unique<ScopedPackagedOverride>(
            std::map<std::string, std::string>{{Api::SERVER_CONFIG, _config(url + "/")}});
        auto api = std::make_unique<Api>();
        // Keeps a call that hangs from blocking the run for long. A test that needs another limit
        // sets it after make_api.
        api->set_timeout_ms(2000);
        return api;
    }
    // No body at all is nullopt, which is not the same as sending an empty object.
    ApiResult call(Api& api, const std::string& method, const std::string& path,
                   std::optional<Record> body = std::nullopt) {
        // Runs the event loop until the task has finished, so a test can read as plain steps.
        return QCoro::waitFor(api.call_api(method, path, std::move(body)));
    }

    ScopedUserFolder _folder;
    std::unique_ptr<ScopedPackagedOverride> _packaged;
    TestServer server;
};

TEST_F(ApiServerTest, ResultsOfEveryKindOfAnswer) {
    ASSERT_NE(server.port(), 0);
    ScriptedAnswer silent;
    silent.silent = true;
    // The padding makes the body long enough for the trickle to outlast the 300 ms its case
    // allows.
    ScriptedAnswer trickle = ScriptedAnswer::json({{"gems", 5}, {"pad", std::string(80, 'x')}});
    trickle.trickle_ms = 40;  // never silent for long, but far longer than the limit in all
    ScriptedAnswer short_trickle = ScriptedAnswer::json({{"n", 1}});
    short_trickle.trickle_ms = 10;
    ScriptedAnswer late = ScriptedAnswer::json({{"late", true}});
    late.delay_ms = 30;
    // nested(2) gives {"a": [[]]}. The outer object counts as a level too, so nested(63) is 64
    // levels deep.
    const auto nested = [](int depth) {
        return QByteArray("{\"a\": ") + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
    };
    // 20 MiB of valid JSON, with its length announced and without.
    const QByteArray huge = "{\"pad\": \"" + QByteArray(20 * 1024 * 1024, 'x') + "\"}";
    ScriptedAnswer huge_unannounced = ScriptedAnswer::text(huge, 200, "application/json");
    // With no length in the headers, the client can only notice the size while the bytes come in.
    // The announced case can be judged before that.
    huge_unannounced.announce_length = false;

    // What each kind of answer turns into. A 2xx is ok even when its body is no JSON object, and
    // data is then an empty object. For other codes, a text in detail becomes the error, an object
    // with some other detail gives the general refusal, and a body without an object gives the
    // message with the code. Code 0 stands for no usable answer: refused, too slow, too large or
    // too deeply nested.
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        // When set, the call goes to a port that refuses connections and the scripted answer is
        // never fetched.
        bool refused_port = false;
        int limit_ms = 2000;
        bool ok;
        int code;
        Record data;
        std::string error;
    } cases[] = {
        {"2xx, empty body", ScriptedAnswer::text("", 200, "application/json"), false, 2000, true,
         200, Record::object(), ""},
        {"2xx, a list", ScriptedAnswer::text("[1, 2, 3]", 200, "application/json"), false, 2000,
         true, 200, Record::object(), ""},
        {"201, an object, numbers as read", ScriptedAnswer::text(R"({"gems": 5.0, "n": 2})", 201),
         false, 2000, true, 201, Record::parse(R"({"gems": 5.0, "n": 2})"), ""},
        {"2xx, not JSON", ScriptedAnswer::text("ok!", 200, "text/plain"), false, 2000, true, 200,
         Record::object(), ""},
        {"404, an HTML page", ScriptedAnswer::text("<html><body>Not found</body></html>", 404),
         false, 2000, false, 404, Record::object(), "Erreur du serveur (404)."},
        {"422, detail a list",
         ScriptedAnswer::json({{"detail", Record::array({Record{{"loc", "body"}}})}}, 422), false,
         2000, false, 422, Record{{"detail", Record::array({Record{{"loc", "body"}}})}},
         "Requête refusée par le serveur."},
        {"400, detail a text",
         ScriptedAnswer::json({{"detail", "Pseudo déjà pris."}, {"x", 1}}, 400), false, 2000, false,
         400, Record{{"detail", "Pseudo déjà pris."}, {"x", 1}}, "Pseudo déjà pris."},
        {"401", ScriptedAnswer::json({{"detail", "Session expirée."}}, 401), false, 2000, false,
         401, Record{{"detail", "Session expirée."}}, "Session expirée."},
        {"401 without body", ScriptedAnswer::text("", 401, "application/json"), false, 2000, false,
         401, Record::object(), "Erreur du serveur (401)."},
        {"500, detail null", ScriptedAnswer::text(R"({"detail": null})", 500), false, 2000, false,
         500, Record{{"detail", nullptr}}, "Requête refusée par le serveur."},
        {"302 is an answer, not followed", ScriptedAnswer::text("", 302, "text/html"), false, 2000,
         false, 302, Record::object(), "Erreur du serveur (302)."},
        {"nested 100 000 deep", ScriptedAnswer::text(nested(100000), 200, "application/json"),
         false, 2000, false, 0, Record::object(), "Serveur injoignable. Vérifie ta connexion."},
        {"an error nested 100 000 deep", ScriptedAnswer::text(nested(100000), 400), false, 2000,
         false, 0, Record::object(), "Serveur injoignable. Vérifie ta connexion."},
        {"nested within the limit", ScriptedAnswer::text(nested(63), 200, "application/json"),
         false, 2000, true, 200, parse_json(nested(63).toStdString()), ""},
        {"20 MiB announced", ScriptedAnswer::text(huge, 200, "application/json"), false, 5000,
         false, 0, Record::object(), "Serveur injoignable. Vérifie ta connexion."},
        {"20 MiB unannounced", huge_unannounced, false, 5000, false, 0, Record::object(),
         "Serveur injoignable. Vérifie ta connexion."},
        {"a late answer within the limit", late, false, 2000, true, 200, Record{{"late", true}},
         ""},
        {"a trickle that ends within the limit", short_trickle, false, 2000, true, 200,
         Record{{"n", 1}}, ""},
        {"connection refused",
         {},
         true,
         2000,
         false,
         0,
         Record::object(),
         "Serveur injoignable. Vérifie ta connexion."},
        {"silent server", silent, false, 300, false, 0, Record::object(),
         "Serveur injoignable. Vérifie ta connexion."},
        {"trickling answer", trickle, false, 300, false, 0, Record::object(),
         "Serveur injoignable. Vérifie ta connexion."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is scripted again on each pass, so the new answer takes the place of the
        // previous case's.
        server.answer("GET", "/case", c.answer);
        const std::string url =
            c.refused_port ? "http://127.0.0.1:" + std::to_string(TestServer::refused_port())
                           : server.url();
        auto api = make_api(url);
        // Comes after make_api, which has just set 2000 ms. The silent and trickling cases use 300
        // ms so that they end quickly, the 20 MiB ones get 5000 ms so that size and not time
        // decides.
        api->set_timeout_ms(c.limit_ms);
        const ApiResult r = call(*api, "GET", "/case");
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(dump_json(r.data), dump_json(c.data));
        EXPECT_EQ(r.error, c.error);
        // The record form has to carry the error as well, including the empty one of a successful
        // call.
        EXPECT_EQ(r.to_record()["error"], c.error);
    }
}

TEST_F(ApiServerTest, HeadersMethodAndBody) {
    // Scripted for any method, so a wrong one still gets an answer and shows up in the log checks.
    server.answer_json("*", "/auth/login", {{"token", "t"}});
    server.answer_json("*", "/summon", {{"results", Record::array()}});
    server.answer_json("*", "/me", Record::object());
    auto api = make_api(server.url());

    // Without a session no Authorization header goes out.
    call(*api, "GET", "/me");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(server.requests()[0].has_header("Authorization"));
    EXPECT_EQ(server.requests()[0].header("Content-Type"), "application/json");

    api->save_session("abc123");
    // Drops the first request, so that the indexes 0 to 3 below match the four calls in order.
    server.clear_log();
    call(*api, "POST", "/auth/login", Record{{"username", "Lya"}, {"password", "secret"}});
    call(*api, "post", "/summon", Record{{"count", 10}, {"banner", "featured"}});
    call(*api, "GET", "/me?x=1");
    call(*api, "PATCH", "/summon");
    // A reference to the server's own log, read only after the last call has been made.
    const auto& log = server.requests();
    ASSERT_EQ(log.size(), 4u);
    for (const auto& r : log) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(r.header("Authorization"), "Bearer abc123");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
    }
    EXPECT_EQ(log[0].method, "POST");
    // The extra brackets are needed: without them the macro would take the commas between the
    // braces as separators of its own arguments.
    EXPECT_EQ(log[0].json(), (Record{{"username", "Lya"}, {"password", "secret"}}));
    EXPECT_EQ(log[1].method, "POST");  // any method but "GET" is a POST
    EXPECT_EQ(log[1].json(), (Record{{"count", 10}, {"banner", "featured"}}));
    EXPECT_EQ(log[2].method, "GET");
    EXPECT_EQ(log[2].path, "/me?x=1");
    EXPECT_EQ(log[2].body, "");
    EXPECT_EQ(log[3].method, "POST");
    EXPECT_EQ(log[3].body, "");
}

TEST_F(ApiServerTest, RequestsThatCannotStart) {
    // Plain http to another machine, or a path that would change the server, never goes out.
    for (const std::string base : {"http://10.1.2.3:8000", "ftp://127.0.0.1"}) {
        auto api = make_api(base);
        const ApiResult r = call(*api, "GET", "/me");
        EXPECT_FALSE(r.ok);
        // No request was made, so there is no code, and the message differs from the one for a
        // server that was tried and did not respond.
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.error, "Impossible de contacter le serveur.") << base;
    }
    auto api = make_api(server.url());
    for (const std::string path : {"@10.1.2.3/me", ".evil.example/me"}) {
        const ApiResult r = call(*api, "GET", path);
        EXPECT_EQ(r.error, "Impossible de contacter le serveur.") << path;
    }
    // The local server saw nothing, so both paths were stopped before a request went out.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ApiServerTest, ConcurrentCallsEachGetTheirOwnAnswer) {
    ScriptedAnswer slow = ScriptedAnswer::json({{"which", "slow"}});
    slow.delay_ms = 60;
    server.answer("GET", "/slow", slow);
    server.answer_json("GET", "/fast", {{"which", "fast"}});
    auto api = make_api(server.url());
    // Both tasks are started before either is waited for, so the two requests are under way at the
    // same time.
    auto a = api->call_api("GET", "/slow");
    auto b = api->call_api("GET", "/fast");
    // The fast call is awaited first although it was started second. If answers were matched by
    // order and not by request, the two texts below would be swapped.
    const ApiResult rb = QCoro::waitFor(b);
    const ApiResult ra = QCoro::waitFor(a);
    EXPECT_EQ(get_string(ra.data, "which"), "slow");
    EXPECT_EQ(get_string(rb.data, "which"), "fast");
}

}  // namespace
}  // namespace ardanel
