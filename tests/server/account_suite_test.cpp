// The account routes end to end, with the real client on loopback, on SQLite and on a
// throw-away PostgreSQL cluster.

#include <gtest/gtest.h>

#include "server_support.h"
#include "support/user_folder_support.h"

namespace ardanel {
namespace {

using testing::Client;
using testing::PgCluster;
using testing::TempDir;

// Builds a JSON object for a request body or an expected answer. Values may be objects themselves,
// and a repeated key keeps its last value.
Record _body(std::initializer_list<std::pair<const char*, Record>> pairs) {
    Record r = Record::object();
    for (const auto& [k, v] : pairs) r[k] = v;
    return r;
}

// Each test runs once per database, with its own folder, clock and server. SetUp picks the store's
// configuration, then starts the server on it.
class ServerSuite : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        StoreConfig store = testing::sqlite_config(dir);
        if (GetParam() == "postgres") {
            // Skipping leaves SetUp at once, and the test body does not run. TearDown still does,
            // with server and cluster null, where reset does nothing.
            if (!PgCluster::available()) {
                GTEST_SKIP() << "PostgreSQL 15 is not installed (" << PgCluster::BIN << ")";
            }
            cluster = std::make_unique<PgCluster>();
            ASSERT_TRUE(cluster->ok()) << cluster->error();
            store = cluster->store_config();
        }
        store_config = store;
        server = std::make_unique<GameServer>(testing::test_config(store), clock);
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
        // Read after the start, when the server has its port.
        url = "http://127.0.0.1:" + std::to_string(server->port());
    }
    void TearDown() override {
        // The server goes first because its store may still be connected to the cluster.
        server.reset();
        cluster.reset();
    }

    TempDir dir;
    testing::ScopedUserFolder folder;
    // The server reads this same clock, so advancing it in a test ages sessions and attempt
    // windows without waiting. It is declared before the server and thus outlives it.
    ManualClock clock{1767225600.0};  // 2026-01-01
    std::unique_ptr<PgCluster> cluster;
    // Kept so that OptimisticStateWrites can open stores of its own on the server's database.
    StoreConfig store_config;
    std::unique_ptr<GameServer> server;
    std::string url;
};

// One account taken through its whole life. The steps build on each other: later ones rely on the
// sessions, the password and the recovery code left by earlier ones, so moving a step changes what
// follows.
TEST_P(ServerSuite, AccountFlow) {
    Client a(url);
    ApiResult r = a.sign_up("Lina", "Abcdefg1");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string token = get_string(r.data, "token");
    EXPECT_EQ(token.size(), 43u);
    const Record& state = r.data["state"];
    EXPECT_EQ(state["username"], "Lina");
    EXPECT_EQ(state["admin"], false);
    EXPECT_EQ(state["age_confirmed"], true);
    EXPECT_EQ(state["email_enabled"], false);
    EXPECT_EQ(state["recovery_ready"], false);
    EXPECT_EQ(state["push_devices"], 0);
    EXPECT_EQ(r.data["mail"], Record::array());
    const int64_t id = get_int(state, "user_id");
    EXPECT_GT(id, 0);
    // The database keeps the token's hash, never the token.
    EXPECT_EQ(server->store().session_count(id), 1);
    // The lookup takes the hash. Passing the token itself finds nothing, which shows that it is
    // not what is stored.
    EXPECT_TRUE(server->store().session_account(sha256_hex(token), clock.unix_seconds()));
    EXPECT_FALSE(server->store().session_account(token, clock.unix_seconds()));

    // A new link resumes from the stored session.
    Client b(url);
    ASSERT_TRUE(b.api().has_session());
    r = b.call("GET", "/me");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data["state"]["username"], "Lina");

    // A log-in elsewhere, the pseudo typed in another case.
    Client c(url);
    r = c.log_in("  lina ", "Abcdefg1");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data["state"]["user_id"], id);
    EXPECT_EQ(r.data["state"]["username"], "Lina");
    const ApiResult wrong =
        c.call("POST", "/auth/login", _body({{"username", "Lina"}, {"password", "Faux1234"}}));
    const ApiResult nobody =
        c.call("POST", "/auth/login", _body({{"username", "Personne"}, {"password", "Faux1234"}}));
    EXPECT_EQ(wrong.code, 401);
    EXPECT_EQ(wrong.error, Accounts::WRONG_LOGIN);
    // A wrong password and an unknown pseudo get the same status and body, so the answer does not
    // tell which pseudos exist.
    EXPECT_EQ(nobody.code, wrong.code);
    EXPECT_EQ(nobody.data, wrong.data);

    // Log-out: that token is over, the other session lives.
    EXPECT_TRUE(a.call("POST", "/auth/logout").ok);
    r = a.call("GET", "/me");
    EXPECT_EQ(r.code, 401);
    EXPECT_EQ(r.error, Router::NO_SESSION);
    EXPECT_TRUE(c.call("GET", "/me").ok);

    // The age notice.
    EXPECT_EQ(c.call("POST", "/account/notice", _body({{"age_confirmed", false}})).code, 400);
    r = c.call("POST", "/account/notice", _body({{"age_confirmed", true}}));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data["state"]["age_confirmed"], true);

    // Without mail, the e-mail routes refuse, alike for any address.
    Client anonymous(url);
    // A new client picks up the session stored in the user folder, as seen above, so it must be
    // dropped to act as someone who is not logged in.
    anonymous.api().clear_session();
    EXPECT_EQ(anonymous.call("GET", "/auth/options").data, _body({{"email_enabled", false}}));
    const ApiResult known =
        anonymous.call("POST", "/auth/password/forgot", _body({{"email", "lina@example.org"}}));
    const ApiResult unknown =
        anonymous.call("POST", "/auth/password/forgot", _body({{"email", "x@example.org"}}));
    EXPECT_FALSE(known.ok);
    EXPECT_EQ(known.code, unknown.code);
    EXPECT_EQ(known.data, unknown.data);
    // The password is right, so the refusal can only come from mail being off.
    r = c.call("POST", "/account/email",
               _body({{"email", "lina@example.org"}, {"password", "Abcdefg1"}}));
    EXPECT_EQ(r.code, 400);
    EXPECT_EQ(r.error, Accounts::NO_EMAIL);

    // Push: no key by default; one subscription per endpoint.
    r = c.call("GET", "/push/key");
    EXPECT_EQ(r.data, _body({{"key", ""}}));
    const Record sub =
        _body({{"subscription", _body({{"endpoint", "https://push.example/abc"},
                                       {"keys", _body({{"p256dh", "k"}, {"auth", "a"}})}})}});
    // The endpoint identifies a device: sending the same subscription again leaves the count at 1,
    // so a client may repeat it.
    EXPECT_EQ(c.call("POST", "/push/subscribe", sub).data["state"]["push_devices"], 1);
    EXPECT_EQ(c.call("POST", "/push/subscribe", sub).data["state"]["push_devices"], 1);
    EXPECT_EQ(c.call("POST", "/push/subscribe",
                     _body({{"subscription", _body({{"endpoint", "http://push.example/abc"}})}}))
                  .code,
              400);
    r = c.call("POST", "/push/unsubscribe", _body({{"endpoint", "https://push.example/abc"}}));
    EXPECT_EQ(r.data["state"]["push_devices"], 0);

    // Client reports.
    EXPECT_TRUE(c.call("POST", "/activity/client", _body({{"platform", "ordinateur"}})).ok);
    EXPECT_EQ(c.call("POST", "/activity/client", _body({{"platform", "console"}})).code, 400);

    // A recovery code, shown once, then an account recovery with it.
    r = c.call("POST", "/account/recovery-code", _body({{"password", "Faux1234"}}));
    // The session is still good, so a wrong password here answers 400 and not the 401 of a session
    // that is over.
    EXPECT_EQ(r.code, 400);
    EXPECT_EQ(r.error, Accounts::WRONG_PASSWORD);
    r = c.call("POST", "/account/recovery-code", _body({{"password", "Abcdefg1"}}));
    ASSERT_TRUE(r.ok) << r.error;
    const std::string code = get_string(r.data, "code");
    EXPECT_EQ(code.size(), 19u);
    EXPECT_EQ(r.data["state"]["recovery_ready"], true);
    EXPECT_NE(server->store().account(id)->recovery_hash, code);

    // The code is sent back in small letters, as someone might type it from paper. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    std::string typed = code;
    for (char& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto recover = [&](const std::string& with, const std::string& fresh) {
        return anonymous.call(
            "POST", "/auth/recover",
            _body({{"username", "LINA"}, {"code", with}, {"new_password", fresh}}));
    };
    // The weak password is tried with the right code and refused without using the code up, since
    // the next call succeeds with the same one.
    EXPECT_EQ(recover("AAAA-BBBB-CCCC-DDDD", "Nouveau2").error, Accounts::WRONG_CODE);
    EXPECT_EQ(recover(typed, "faible").error, Accounts::PASSWORD_RULE);
    ASSERT_TRUE(recover(typed, "Nouveau2").ok);
    // The new password ended every session; the code served once.
    EXPECT_EQ(c.call("GET", "/me").code, 401);
    EXPECT_EQ(b.call("GET", "/me").code, 401);
    // The new password meets the rule, so the error comes from the spent code alone.
    EXPECT_EQ(recover(typed, "Encore3x").error, Accounts::WRONG_CODE);
    EXPECT_EQ(c.log_in("Lina", "Abcdefg1").code, 401);
    r = c.log_in("Lina", "Nouveau2");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data["state"]["recovery_ready"], false);

    // A password change ends every session, its own included.
    Client d(url);
    ASSERT_TRUE(d.log_in("Lina", "Nouveau2").ok);
    // Neither refusal may end the session, because the same client goes on to make the change that
    // succeeds.
    EXPECT_EQ(c.call("POST", "/account/password",
                     _body({{"password", "Nouveau2"}, {"new_password", "court"}}))
                  .error,
              Accounts::PASSWORD_RULE);
    EXPECT_EQ(c.call("POST", "/account/password",
                     _body({{"password", "Faux1234"}, {"new_password", "Troisieme3"}}))
                  .error,
              Accounts::WRONG_PASSWORD);
    ASSERT_TRUE(c.call("POST", "/account/password",
                       _body({{"password", "Nouveau2"}, {"new_password", "Troisieme3"}}))
                    .ok);
    EXPECT_EQ(c.call("GET", "/me").code, 401);
    EXPECT_EQ(d.call("GET", "/me").code, 401);
    // The store agrees with the two 401 answers: no session row is left, not even that of the
    // client that made the change.
    EXPECT_EQ(server->store().session_count(id), 0);
    EXPECT_TRUE(d.log_in("Lina", "Troisieme3").ok);
}

TEST_P(ServerSuite, SecurityTable) {
    Client player(url);
    ASSERT_TRUE(player.sign_up("Joueur", "Abcdefg1").ok);
    Client chief(url);
    ASSERT_TRUE(chief.sign_up("Chef", "Abcdefg1").ok);
    EXPECT_FALSE(server->accounts().grant_admin("Personne"));
    // The name is found without regard to case. The right reaches the session that is already
    // open: the next call reports it without a new log-in.
    ASSERT_TRUE(server->accounts().grant_admin("chef"));
    EXPECT_EQ(chief.call("GET", "/me").data["state"]["admin"], true);

    // Tokens: none, made up, too long, of a player on an administrator route.
    Client stranger(url);
    stranger.api().clear_session();
    // Serves as the body of the POST cases in the table and then for the administrator's real
    // reset.
    const Record reset = _body({{"username", "joueur"}});
    // An unknown or absent token gives 401, and a known one without the right gives 403. The hash
    // row shows that a value copied from the sessions in the database does not work as a token.
    struct Case {
        const char* name;
        std::string token;
        std::string method, path;
        int status;
    } cases[] = {
        {"no token", "", "GET", "/me", 401},
        {"made-up token", "abc", "GET", "/me", 401},
        {"long token", std::string(300, 'a'), "GET", "/me", 401},
        {"another's hash as a token", sha256_hex(chief.api().token()), "GET", "/me", 401},
        {"player on an administrator route", player.api().token(), "POST", "/admin/password", 403},
        {"no token on an administrator route", "", "POST", "/admin/password", 401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty token stands for no session at all. Every case sets or clears the session
        // itself, so none inherits the token of the one before.
        if (c.token.empty()) {
            stranger.api().clear_session();
        } else {
            stranger.api().save_session(c.token);
        }
        const std::optional<Record> body =
            c.method == "POST" ? std::optional<Record>(reset) : std::nullopt;
        EXPECT_EQ(stranger.call(c.method, c.path, body).code, c.status);
    }

    // An administrator gives the player a new password: the player's sessions end.
    ApiResult r = chief.call("POST", "/admin/password", _body({{"username", "Personne"}}));
    EXPECT_EQ(r.code, 404);
    r = chief.call("POST", "/admin/password", reset);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data["username"], "Joueur");
    const std::string given = get_string(r.data, "password");
    // The server makes up this password, and it has to pass the same rule as a typed one.
    EXPECT_EQ(Accounts::password_problem(given), "");
    EXPECT_EQ(player.call("GET", "/me").code, 401);
    ASSERT_TRUE(player.log_in("joueur", given).ok);

    // A session ends with its time.
    Client late(url);
    ASSERT_TRUE(late.sign_up("Tardif", "Abcdefg1").ok);
    const int64_t late_id = get_int(late.call("GET", "/me").data["state"], "user_id");
    // Sessions last 30 days. The call 10 s before the end succeeds, and 20 s later, 10 s past it,
    // the session is over, so using it did not prolong it. The clock also ages every session
    // opened earlier in this test, so the steps below log in anew or sign up.
    clock.advance(30 * 86400.0 - 10);
    EXPECT_TRUE(late.call("GET", "/me").ok);
    clock.advance(20);
    EXPECT_EQ(late.call("GET", "/me").code, 401);
    // The expired session is gone from the store and not merely refused.
    EXPECT_EQ(server->store().session_count(late_id), 0);

    // Ten wrong passwords are allowed in the window, the eleventh is not, even a right one.
    Client guesser(url);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(guesser.log_in("Joueur", "Faux1234").code, 401) << i;
    // Another spelling of the same pseudo counts towards the same limit, so changing the case
    // gives no further tries. The right password is refused as well until the window has passed.
    r = guesser.log_in("JOUEUR", "Faux1234");
    EXPECT_EQ(r.code, 429);
    EXPECT_EQ(r.error, Accounts::TOO_MANY);
    EXPECT_EQ(guesser.log_in("Joueur", given).code, 429);
    EXPECT_TRUE(guesser.log_in("Chef", "Abcdefg1").ok);  // counted per pseudo
    // One second more than the window, so that all ten failures lie outside it.
    clock.advance(server->config().attempt_window + 1.0);
    EXPECT_TRUE(guesser.log_in("Joueur", given).ok);

    // Pseudos: unique without case, quotes and accents kept as typed.
    Client someone(url);
    struct Pseudo {
        const char* typed;
        int status;
        const char* detail;
    } pseudos[] = {
        {"Lina", 200, ""},
        {"lina", 409, Accounts::PSEUDO_TAKEN},
        {" LINA ", 409, Accounts::PSEUDO_TAKEN},
        {"Straße", 200, ""},
        {"STRASSE", 409, Accounts::PSEUDO_TAKEN},
        {"O'Brien \"2e\"", 200, ""},
        {"a';DROP TABLE--", 200, ""},
        {"x'); DROP TABLE accounts;--", 400, Accounts::PSEUDO_LENGTH},
        {"Élodie", 200, ""},
        {"E\u0301LODIE", 409, Accounts::PSEUDO_TAKEN},
        {"Li*na", 400, Accounts::PSEUDO_CHARACTERS},
        {"", 400, Accounts::PSEUDO_EMPTY},
    };
    for (const auto& p : pseudos) {
        SCOPED_TRACE(p.typed);
        r = someone.sign_up(p.typed, "Abcdefg1");
        EXPECT_EQ(r.ok ? 200 : r.code, p.status);
        if (p.status != 200) {
            EXPECT_EQ(r.error, p.detail);
        }
    }
    // Each account opens under a spelling other than the one it was created with, and the answers
    // below still carry the original spelling.
    for (const char* typed : {"LINA", "o'brien \"2E\"", "A';drop table--", "e\u0301lodie"}) {
        SCOPED_TRACE(typed);
        r = someone.log_in(typed, "Abcdefg1");
        ASSERT_TRUE(r.ok) << r.error;
    }
    EXPECT_EQ(someone.log_in("o'brien \"2E\"", "Abcdefg1").data["state"]["username"],
              "O'Brien \"2e\"");
    EXPECT_EQ(someone.log_in("élodie", "Abcdefg1").data["state"]["username"], "Élodie");

    // The sign-up checks, in their order.
    auto sign_up = [&](Record body) {
        return someone.call("POST", "/auth/register", std::move(body));
    };
    // All three fields are wrong here and the pseudo is the one reported, so it is checked first.
    EXPECT_EQ(
        sign_up(_body({{"username", "  "}, {"password", "x"}, {"age_confirmed", false}})).error,
        Accounts::PSEUDO_EMPTY);
    EXPECT_EQ(
        sign_up(_body({{"username", "Nina"}, {"password", "abcdefgh"}, {"age_confirmed", true}}))
            .error,
        Accounts::PASSWORD_RULE);
    EXPECT_EQ(sign_up(_body({{"username", "Nina"}, {"password", "Abcdefg1"}})).error,
              "Champ manquant : age_confirmed.");
    EXPECT_EQ(
        sign_up(_body({{"username", "Nina"}, {"password", "Abcdefg1"}, {"age_confirmed", false}}))
            .error,
        Accounts::AGE_REQUIRED);
    EXPECT_EQ(
        sign_up(_body({{"username", "Nina"}, {"password", "Abcdefg1"}, {"age_confirmed", "oui"}}))
            .error,
        "Le champ age_confirmed doit être vrai ou faux.");
}

// Two stores on one database play the part of two processes. A write goes through only if the
// state's version is still the one that was read; otherwise the edit is run again on the newer
// state. An edit function can therefore be called several times and must work only from the state
// it is given.
TEST_P(ServerSuite, OptimisticStateWrites) {
    Store a(store_config);
    Store b(store_config);
    std::string error;
    ASSERT_TRUE(a.open(&error)) << error;
    ASSERT_TRUE(b.open(&error)) << error;
    AccountRow row;
    row.username = "Etat";
    row.username_key = "etat";
    row.password_hash = "x";
    const int64_t id = a.create_account(row, R"({"n":0})", 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(a.create_account(row, "{}", 1), 0);  // the key is taken

    // Adds one to the state it receives, so n counts the edits that really landed.
    auto add = [](Record& s) {
        s["n"] = get_int(s, "n") + 1;
        return StateEdit::write;
    };
    // Another process writes between this one's read and write: the edit runs again on its
    // state, and neither change is lost.
    int calls = 0;
    EXPECT_EQ(a.edit_state(id,
                           [&](Record& s) {
                               // Only the first call lets the other store in. It has read n = 0 at
                               // version 1; the other store then writes n = 1 as version 2, so
                               // this write fails. The second call reads 1 and writes n = 2 as
                               // version 3.
                               if (++calls == 1) {
                                   EXPECT_EQ(b.edit_state(id, add), EditOutcome::written);
                               }
                               return add(s);
                           }),
              EditOutcome::written);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(parse_json(a.load_state(id)->text)["n"], 2);
    EXPECT_EQ(a.load_state(id)->version, 3);

    // Interleaved writers, each keeping its parsed copy: 2 x 200 additions all land.
    for (int i = 0; i < 200; ++i) {
        // Taking turns makes each store's parsed copy out of date every time it writes again. A
        // copy used without checking its version would lose additions; instead 2 + 400 = 402.
        ASSERT_EQ(a.edit_state(id, add), EditOutcome::written);
        ASSERT_EQ(b.edit_state(id, add), EditOutcome::written);
    }
    EXPECT_EQ(parse_json(b.load_state(id)->text)["n"], 402);

    // A writer that always comes first: the edit gives up after its tries.
    calls = 0;
    EXPECT_EQ(a.edit_state(id,
                           [&](Record& s) {
                               ++calls;
                               // Runs on every call, so each try finds a newer version when it
                               // comes to write. The edit ends in a conflict after WRITE_TRIES
                               // calls, and only the other store's additions are in the total.
                               b.edit_state(id, add);
                               return add(s);
                           }),
              EditOutcome::conflict);
    EXPECT_EQ(calls, Store::WRITE_TRIES);
    EXPECT_EQ(parse_json(a.load_state(id)->text)["n"], 402 + Store::WRITE_TRIES);

    // An edit that keeps the state writes nothing.
    const int64_t version = a.load_state(id)->version;
    // Keeping the state also leaves the version alone, which is why the version read above still
    // fits the direct write below.
    EXPECT_EQ(a.edit_state(id, [](Record&) { return StateEdit::keep; }), EditOutcome::kept);
    EXPECT_EQ(a.load_state(id)->version, version);

    // A stored state that does not parse stays as it is.
    ASSERT_TRUE(b.write_state(id, "{\"n\": 3", version));
    EXPECT_EQ(a.edit_state(id, add), EditOutcome::unreadable);
    EXPECT_EQ(a.load_state(id)->text, "{\"n\": 3");
    EXPECT_EQ(a.edit_state(999999, add), EditOutcome::missing);
}

// The last argument names each run after its database, so a failure shows which one it was. Such
// names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, ServerSuite, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ardanel
