// The social routes end to end: three players in one process (SQLite and a throw-away
// PostgreSQL cluster) through friends, gifts, supports, mail, chat, support requests and the
// administrators' tools; each answer checked against what the client reads; bad input; and
// one table of who may call each route.

#include <gtest/gtest.h>

#include <QUrl>

#include "mail.h"
#include "net/endpoints.h"
#include "rules/cosmetic_config.h"
#include "server_support.h"
#include "support/user_folder_support.h"

namespace ardanel {
namespace {

using testing::Client;
using testing::LocalServer;

// The answer fits the record the client reads, every key of it present.
void _expect_answer(const Endpoint& e, const ApiResult& r) {
    // gtest's ASSERT macros return from the enclosing void function, which is why this check
    // stands apart from `call`, which returns a Record. A failure here leaves only this helper:
    // the test that called it goes on.
    ASSERT_TRUE(r.ok) << e.method << " " << e.path << ": " << r.code << " " << r.error;
    // An empty string is the passing result; anything else is printed as the mismatch, with the
    // route beside it.
    EXPECT_EQ(check_answer(e, r.data), "") << e.path;
    for (const AnswerKey& key : e.answer) {
        EXPECT_TRUE(r.data.contains(std::string(key.name))) << e.path << " " << key.name;
    }
}

// Repeats whole strings, not single chars, so a letter of several bytes can be repeated. "é" 201
// times gives 201 code points but 402 bytes in UTF-8. Zero times gives an empty string.
std::string _repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Percent-encodes a search text so that it arrives as typed: "%%" travels as "%25%25" and "\%" as
// "%5C%25", while "__" goes unchanged because the underscore needs no encoding.
std::string _q(const std::string& text) {
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

// Adds to the database fixture the three ways the tests talk to the server: `call` for an answer
// that must succeed and fit its endpoint, `refused` for one that must fail with a reason, and a
// plain `Client::call` where the test judges the result itself. Their checks do not stop the test,
// so a wrong answer early on can cause further failures below it; read the first one first.
class SocialSuite : public testing::DatabaseSuite {
  protected:
    // Uses one password for every account and returns the id the server gave. EXPECT is used
    // because an ASSERT cannot stand in a function that returns a value.
    int64_t sign_up(Client& c, const std::string& pseudo) {
        const ApiResult r = c.sign_up(pseudo, "Abcdefg1");
        EXPECT_TRUE(r.ok) << r.error;
        return get_int(r.data["state"], "user_id");
    }
    // A route's answer, its record checked.
    Record call(Client& c, const Endpoint& e, const std::string& path,
                std::optional<Record> body = std::nullopt) {
        // The endpoint gives the method and the expected answer, while the caller spells out the
        // real path with its id or query. One endpoint can thus serve several paths: FRIEND_ACTION
        // covers request, accept, gift and remove.
        const ApiResult r = c.call(std::string(e.method), path, std::move(body));
        _expect_answer(e, r);
        return r.data;
    }
    // The status of a call expected to be refused, its "detail" present.
    int refused(Client& c, const std::string& method, const std::string& path,
                std::optional<Record> body = std::nullopt) {
        // Returns the status instead of checking it, so that each caller compares the exact code.
        // The reason must not be empty either, since it is what a player would be shown.
        const ApiResult r = c.call(method, path, std::move(body));
        EXPECT_FALSE(r.ok) << method << " " << path;
        EXPECT_FALSE(r.error.empty()) << method << " " << path;
        return r.code;
    }
    // Asks the server again at each call, so two calls around an action show what that action
    // changed. The answer itself is not checked here; a failed request shows up in the caller's
    // comparison.
    Record me(Client& c) { return c.call("GET", "/me").data["state"]; }
};

// Every TEST_P below runs once per database. The last argument names the runs "sqlite" and
// "postgres" in place of 0 and 1, so a value added here must hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Databases, SocialSuite, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// One long story whose steps build on each other: the two mails claimed halfway are the friend's
// gift and the administrator's, and the counts near the end include everything before. The manual
// clock is never advanced, so all of it falls on a single day, which the daily limits on gifts and
// supports rely on. Moving or adding a step can shift the counts further down.
TEST_P(SocialSuite, ThreePlayersEndToEnd) {
    namespace e = endpoints;
    Client lina(local->url()), marc(local->url()), admin(local->url());
    const int64_t lina_id = sign_up(lina, "Lina");
    const int64_t marc_id = sign_up(marc, "Marc");
    sign_up(admin, "Gardien");
    // The rights are granted straight on the server object, after the sign-up. The session opened
    // before the grant gains them too: admin does not log in again before calling the
    // administrators' routes.
    ASSERT_TRUE(local->server().accounts().grant_admin("Gardien"));
    const auto uid = [](int64_t id) { return Record{{"user_id", id}}; };

    // Search, request, accept.
    Record found = call(lina, e::FRIENDS_SEARCH, "/friends/search?q=" + _q("mar"));
    // Fatal because the next lines index the first result, as with the other size checks followed
    // by an index. "mar" in lower case finds "Marc".
    ASSERT_EQ(found["results"].size(), 1u);
    EXPECT_EQ(found["results"][0]["username"], "Marc");
    EXPECT_EQ(found["results"][0]["relation"], "none");
    // A friend action answers with the caller's own lists, so Lina sees the request as outgoing.
    // Marc's side is then read twice, as a counter in his state and as his incoming list, and the
    // two must agree.
    Record lists = call(lina, e::FRIEND_ACTION, "/friends/request", uid(marc_id));
    EXPECT_EQ(lists["friends"]["outgoing"].size(), 1u);
    EXPECT_EQ(get_int(me(marc), "friend_requests"), 1);
    EXPECT_EQ(call(marc, e::FRIENDS, "/friends")["friends"]["incoming"].size(), 1u);
    // Accepting names the player who asked, not a request number: Marc sends Lina's id.
    lists = call(marc, e::FRIEND_ACTION, "/friends/accept", uid(lina_id));
    ASSERT_EQ(lists["friends"]["friends"].size(), 1u);
    EXPECT_EQ(lists["friends"]["friends"][0]["username"], "Lina");
    EXPECT_TRUE(get_bool(lists["friends"]["friends"][0], "gift_available"));
    EXPECT_EQ(get_int(me(marc), "friend_requests"), 0);

    // A gift, then the gift to all finds nobody left today.
    lists = call(lina, e::FRIEND_ACTION, "/friends/gift", uid(marc_id));
    // The day's gift is counted per direction. Lina has used hers towards Marc, yet Marc can still
    // send his to Lina, as his gift to all shows below.
    EXPECT_FALSE(get_bool(lists["friends"]["friends"][0], "gift_available"));
    EXPECT_EQ(refused(lina, "POST", "/friends/gift", uid(marc_id)), 409);
    // With nobody left to give to, the gift to all succeeds with 0 sent, whereas the single gift
    // just above is refused with 409.
    EXPECT_EQ(get_int(call(lina, e::FRIENDS_GIFT_ALL, "/friends/gift-all"), "sent"), 0);
    EXPECT_EQ(get_int(call(marc, e::FRIENDS_GIFT_ALL, "/friends/gift-all"), "sent"), 1);
    // The one mail is Lina's gift: friends' gifts wait in the mailbox until claimed, which the gem
    // count further down depends on.
    EXPECT_EQ(get_int(me(marc), "mail_count"), 1);

    // Supports: the friend's strongest hero (one Marc does not have), the day's count.
    ASSERT_TRUE(local->edit_player(lina_id, [](PlayerState& s) {
        // Walks the heroes and skips the starters; the first other one gets a copy and level 60,
        // then the loop ends. The high level makes it the strongest hero Lina can lend.
        for (const auto& [id, hero] : s.heroes_by_id.items()) {
            if (std::find(PlayerState::STARTERS.begin(), PlayerState::STARTERS.end(), id) !=
                PlayerState::STARTERS.end()) {
                continue;
            }
            s.collection[id] = 1;
            s.levels[id] = 60;
            break;
        }
    }));
    Record supports = call(marc, e::FRIEND_SUPPORTS, "/friends/supports")["supports"];
    ASSERT_EQ(supports["entries"].size(), 1u);
    EXPECT_EQ(supports["entries"][0]["user_id"], lina_id);
    EXPECT_TRUE(supports["entries"][0]["hero"].contains("stats"));
    EXPECT_EQ(get_int(supports, "remaining"), get_int(supports, "limit"));
    EXPECT_EQ(get_int(me(marc), "support_remaining"), get_int(supports, "limit"));
    // Fights with Lina's hero until none is left today.
    const int64_t limit = get_int(supports, "limit");
    // A limit of 0 would skip the loop, and the fights would go untested without any failure.
    ASSERT_GT(limit, 0);
    // Each fight uses one support. With a limit of 3, the rounds i = 0, 1 and 2 must leave 2, 1
    // and 0.
    for (int64_t i = 0; i < limit; ++i) {
        Record fight = call(marc, e::BATTLE_STAGE, "/battle/stage",
                            Record{{"stage", 0}, {"support_user", lina_id}});
        EXPECT_EQ(fight["reward"]["support"], "Lina");
        EXPECT_EQ(get_int(fight["state"], "support_remaining"), limit - i - 1);
    }
    supports = call(marc, e::FRIEND_SUPPORTS, "/friends/supports")["supports"];
    EXPECT_EQ(get_int(supports, "remaining"), 0);
    // A friend whose support is used up stays in the list and is only marked unavailable, so the
    // entry can still be indexed.
    EXPECT_FALSE(get_bool(supports["entries"][0], "available"));
    // 409 means that the day's supports are spent. Asking for the hero of someone who is not a
    // friend gives 403 instead, as the table of rights shows.
    EXPECT_EQ(
        refused(marc, "POST", "/battle/stage", Record{{"stage", 0}, {"support_user", lina_id}}),
        409);

    // The administrator's gift to every player, claimed with a null id.
    const int64_t gems_before = get_int(me(marc), "gems");
    Record gift{{"target", "*"}, {"message", "Bonne année : un cadeau"},
                {"tickets", 1},  {"gems", 50},
                {"gold", 0},     {"potions", 2}};
    // The target "*" reaches the administrator as well: Lina, Marc and Gardien make 3.
    EXPECT_EQ(get_int(call(admin, e::ADMIN_GIFT, "/admin/gift", gift), "sent"), 3);
    Record box = call(marc, e::MAIL, "/mail")["mailbox"];
    ASSERT_EQ(box["pending"].size(), 2u);
    // A null id claims every pending mail at once; a number claims that one alone.
    Record claimed = call(marc, e::MAIL_CLAIM, "/mail/claim", Record{{"id", Record()}});
    EXPECT_EQ(claimed["claimed"].size(), 2u);
    EXPECT_EQ(claimed["mailbox"]["pending"].size(), 0u);
    EXPECT_EQ(claimed["mailbox"]["history"].size(), 2u);
    // 50 gems come from the administrator and 5 from Lina's gift. The same total of 55 is then
    // looked for in the stored record, so the claim must have been saved and not merely answered.
    EXPECT_EQ(get_int(claimed["state"], "gems"), gems_before + 50 + 5);
    EXPECT_EQ(get_int(claimed["state"], "mail_count"), 0);
    EXPECT_EQ(local->stored(marc_id)["gems"], gems_before + 55);
    // Claimed once only.
    const int64_t mail_id = get_int(claimed["claimed"][0], "id");
    // A claimed mail is no longer found among the pending ones, so the second claim gives 404 and
    // pays nothing more.
    EXPECT_EQ(refused(marc, "POST", "/mail/claim", Record{{"id", mail_id}}), 404);
    // One by id.
    box = call(lina, e::MAIL, "/mail")["mailbox"];
    ASSERT_EQ(box["pending"].size(), 2u);  // Marc's gift and the administrator's, newest first
    // The first entry is the newest, the administrator's, and its 50 gems prove that the id picked
    // the right one.
    claimed = call(lina, e::MAIL_CLAIM, "/mail/claim", Record{{"id", box["pending"][0]["id"]}});
    EXPECT_EQ(get_int(claimed["claimed"][0], "gems"), 50);

    // Chat on the world channel with "after", a hidden player, a report and its deletion.
    Record sent = call(lina, e::CHAT_SEND, "/chat",
                       Record{{"channel", "world"}, {"text", "  Salut <b>tous</b>  "}});
    // The blanks around the line are removed, but the tags inside come back as typed: the server
    // does not escape them, so whatever displays a line must treat it as plain text.
    EXPECT_EQ(sent["message"]["text"], "Salut <b>tous</b>");
    const int64_t first = get_int(sent["message"], "id");
    call(marc, e::CHAT_SEND, "/chat", Record{{"channel", "world"}, {"text", "Bonjour Lina"}});
    Record batch = call(lina, e::CHAT_POLL, "/chat?channel=world&after=0");
    ASSERT_EQ(batch["messages"].size(), 2u);
    EXPECT_TRUE(get_bool(batch, "available"));
    // "after" is exclusive: passing the id of Lina's line returns Marc's alone. A client can
    // therefore send the last id it has seen and get no line twice.
    batch = call(lina, e::CHAT_POLL, "/chat?channel=world&after=" + std::to_string(first));
    ASSERT_EQ(batch["messages"].size(), 1u);
    EXPECT_EQ(batch["messages"][0]["user"], "Marc");
    const int64_t marc_line = get_int(batch["messages"][0], "id");
    // Blocking hides Marc's lines from Lina's polls without deleting them, so of the two lines she
    // sees only her own.
    call(lina, e::CHAT_BLOCK, "/chat/block", Record{{"user_id", marc_id}, {"blocked", true}});
    EXPECT_EQ(call(lina, e::CHAT_BLOCKS, "/chat/blocks")["blocks"][0]["username"], "Marc");
    EXPECT_EQ(call(lina, e::CHAT_POLL, "/chat?channel=world&after=0")["messages"].size(), 1u);
    // The block has to be lifted before the deletion is tested: with Marc still hidden, the last
    // poll would return one line whether or not his was deleted.
    call(lina, e::CHAT_BLOCK, "/chat/block", Record{{"user_id", marc_id}, {"blocked", false}});
    // A report becomes a ticket in the administrators' list, tied to the line by its message_id.
    // It stays open, which the count of deleted tickets further down relies on.
    call(lina, e::CHAT_REPORT, "/chat/report", Record{{"message_id", marc_line}});
    Record tickets = call(admin, e::ADMIN_SUPPORT, "/admin/support")["tickets"];
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0]["message_id"], marc_line);
    call(admin, e::CHAT_DELETE, "/chat/delete", Record{{"id", marc_line}});
    EXPECT_EQ(call(lina, e::CHAT_POLL, "/chat?channel=world&after=0")["messages"].size(), 1u);
    // The guild channel without a guild.
    batch = call(lina, e::CHAT_POLL, "/chat?channel=guild&after=0");
    EXPECT_FALSE(get_bool(batch, "available"));
    EXPECT_FALSE(get_string(batch, "reason").empty());
    EXPECT_EQ(refused(lina, "POST", "/chat", Record{{"channel", "guild"}, {"text", "Salut"}}), 403);

    // A support request, its reply, then a delete of every closed one.
    Record ticket{{"kind", "bug"}, {"message", "L'écran reste noir."}, {"context", "1.0 · Linux"}};
    EXPECT_TRUE(marc.call("POST", "/support", ticket).ok);
    tickets = call(marc, e::SUPPORT, "/support")["tickets"];
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0]["status"], "ouvert");
    EXPECT_TRUE(admin
                    .call("POST", "/admin/support/reply",
                          Record{{"id", tickets[0]["id"]}, {"reply", "Corrigé."}, {"close", true}})
                    .ok);
    tickets = call(marc, e::SUPPORT, "/support")["tickets"];
    EXPECT_EQ(tickets[0]["reply"], "Corrigé.");
    // Only the open status is spelled out. The test asks that the ticket has left it, whatever the
    // closed status is called.
    EXPECT_NE(tickets[0]["status"], "ouvert");
    // Id 0 stands for every closed ticket in the caller's reach. Marc has one, just closed by the
    // reply, so 1 is removed.
    EXPECT_EQ(
        get_int(call(marc, e::SUPPORT_DELETE, "/support/delete", Record{{"id", 0}}), "removed"), 1);
    EXPECT_EQ(call(marc, e::SUPPORT, "/support")["tickets"].size(), 0u);
    // The chat report is still open: the administrator's delete of closed ones leaves it.
    EXPECT_EQ(
        get_int(call(admin, e::ADMIN_SUPPORT_DELETE, "/admin/support/delete", Record{{"id", 0}}),
                "removed"),
        0);

    // Profile, dashboard, new password.
    Record profile = call(marc, e::PROFILE, "/profile/" + std::to_string(lina_id));
    EXPECT_EQ(profile["username"], "Lina");
    EXPECT_FALSE(profile["team"].empty());
    Record dash = call(admin, e::ADMIN_DASHBOARD, "/admin/dashboard");
    // The administrator's account counts as a player's in both figures.
    EXPECT_EQ(get_int(dash, "accounts"), 3);
    EXPECT_EQ(get_int(dash["active"], "today"), 3);
    EXPECT_GE(get_int(dash["service"], "requests"), 40);
    // The refusals provoked above, such as 403, 404 and 409, are not server errors, so this must
    // stay at 0. It also catches a failure on the server that no earlier check noticed.
    EXPECT_EQ(get_int(dash["service"], "errors_5xx"), 0);
    EXPECT_GT(dash["service"]["p95_ms"].get<double>(), 0.0);
    // The pseudo is given in lower case and still finds "Marc".
    Record fresh = call(admin, e::ADMIN_PASSWORD, "/admin/password", Record{{"username", "marc"}});
    const std::string password = get_string(fresh, "password");
    // Guards the search in the hash below: an empty password would be found at position 0 of any
    // string.
    ASSERT_FALSE(password.empty());
    EXPECT_EQ(marc.call("GET", "/me").code, 401);  // the old sessions ended
    EXPECT_TRUE(marc.log_in("Marc", password).ok);
    const auto row = local->server().store().account(marc_id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->password_hash.find(password), std::string::npos);

    // Remove.
    lists = call(lina, e::FRIEND_ACTION, "/friends/remove", uid(marc_id));
    EXPECT_EQ(lists["friends"]["friends"].size(), 0u);
    // The same gift got 409 while they were friends and gets 403 now: the friendship is checked
    // before the day's gift.
    EXPECT_EQ(refused(lina, "POST", "/friends/gift", uid(marc_id)), 403);
}

// The table of refusals runs first, while Lina and Marc are strangers and no chat line exists; the
// steps after it create both. A row that succeeded by mistake could therefore upset the later
// counts too.
TEST_P(SocialSuite, BadInputIsRefusedWithAReason) {
    Client lina(local->url()), marc(local->url()), admin(local->url());
    const int64_t lina_id = sign_up(lina, "Lina");
    const int64_t marc_id = sign_up(marc, "Marc");
    sign_up(admin, "Gardien");
    ASSERT_TRUE(local->server().accounts().grant_admin("Gardien"));
    const auto line = [](std::string text) {
        return Record{{"channel", "world"}, {"text", std::move(text)}};
    };
    struct Case {
        const char* what;
        std::string method, path;
        std::optional<Record> body;
        int status;
    };
    // Lina sends every row. The control character is built with an explicit length of 4: three
    // letters and the byte 7. The odd profile ids must give 404 as a whole, so "1e3" may not be
    // read as 1000, nor "07x" as 7.
    const std::vector<Case> cases = {
        {"10 000 characters", "POST", "/chat", line(std::string(10000, 'a')), 400},
        {"201 code points", "POST", "/chat", line(_repeat("é", 201)), 400},
        {"only blanks", "POST", "/chat", line("   "), 400},
        {"a line break", "POST", "/chat", line("un\ndeux"), 400},
        {"a control character", "POST", "/chat", line(std::string("bip\x07", 4)), 400},
        {"after negative", "GET", "/chat?channel=world&after=-1", std::nullopt, 400},
        {"friend request to oneself", "POST", "/friends/request", Record{{"user_id", lina_id}},
         400},
        {"friend request to nobody", "POST", "/friends/request", Record{{"user_id", 99999}}, 404},
        {"accept without request", "POST", "/friends/accept", Record{{"user_id", marc_id}}, 404},
        {"gift to a stranger", "POST", "/friends/gift", Record{{"user_id", marc_id}}, 403},
        {"search of one letter", "GET", "/friends/search?q=a", std::nullopt, 400},
        {"search of 17 letters", "GET", "/friends/search?q=" + std::string(17, 'a'), std::nullopt,
         400},
        {"claim of another's mail", "POST", "/mail/claim", Record{{"id", 1}}, 404},
        {"profile id 1e3", "GET", "/profile/1e3", std::nullopt, 404},
        {"profile id -1", "GET", "/profile/-1", std::nullopt, 404},
        {"profile id 07x", "GET", "/profile/07x", std::nullopt, 404},
        {"profile of nobody", "GET", "/profile/99999", std::nullopt, 404},
        {"support too short", "POST", "/support",
         Record{{"kind", "bug"}, {"message", "court"}, {"context", ""}}, 400},
        {"support of no kind", "POST", "/support",
         Record{{"kind", "avis"}, {"message", "un message assez long"}, {"context", ""}}, 400},
        {"block oneself", "POST", "/chat/block", Record{{"user_id", lina_id}, {"blocked", true}},
         400},
        {"report of no line", "POST", "/chat/report", Record{{"message_id", 12345}}, 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // `refused` also demands a reason, and the check does not stop the loop, so one run
        // reports every failing row under its name.
        EXPECT_EQ(refused(lina, c.method, c.path, c.body), c.status);
    }
    // A request twice.
    ASSERT_TRUE(lina.call("POST", "/friends/request", Record{{"user_id", marc_id}}).ok);
    EXPECT_EQ(refused(lina, "POST", "/friends/request", Record{{"user_id", marc_id}}), 409);
    // A request back is an acceptance.
    const ApiResult back = marc.call("POST", "/friends/request", Record{{"user_id", lina_id}});
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.data["friends"]["friends"].size(), 1u);
    // Refused for another reason than the 409 above: the request has been accepted in the meantime
    // and the two are already friends.
    EXPECT_EQ(refused(lina, "POST", "/friends/request", Record{{"user_id", marc_id}}), 409);

    // "after" far past the last line starts again from the latest lines.
    ASSERT_TRUE(lina.call("POST", "/chat", line("Bonjour")).ok);
    // The number is 2 to the power 62, which still fits a signed 64-bit integer. The single line
    // returned is "Bonjour", so none of the refused lines of the table was stored.
    const ApiResult far = lina.call("GET", "/chat?channel=world&after=4611686018427387904");
    ASSERT_TRUE(far.ok);
    EXPECT_EQ(far.data["messages"].size(), 1u);
    // A few lines a minute.
    int accepted = 1;
    // Each success adds 1 and each refusal 0. The count starts at 1 for "Bonjour", so 4 of these
    // 10 pass to make 5. The lines refused in the table did not use up the allowance.
    for (int i = 0; i < 10; ++i) accepted += lina.call("POST", "/chat", line("encore")).ok;
    EXPECT_EQ(accepted, 5);
    EXPECT_EQ(lina.call("POST", "/chat", line("encore")).code, 429);
    // Just over a minute, enough for lines to be accepted again without any real waiting.
    clock.advance(61);
    EXPECT_TRUE(lina.call("POST", "/chat", line("plus tard")).ok);

    // The search takes wildcards as letters, and never lists every player.
    EXPECT_EQ(lina.call("GET", "/friends/search?q=" + _q("%%")).data["results"].size(), 0u);
    // In an SQL LIKE pattern two underscores would match any text of two characters. The backslash
    // below tests the usual escape character in the same way.
    EXPECT_EQ(lina.call("GET", "/friends/search?q=" + _q("__")).data["results"].size(), 0u);
    EXPECT_EQ(lina.call("GET", "/friends/search?q=" + _q("\\%")).data["results"].size(), 0u);
    // Shows that the empty results above are not due to a search that finds nothing: capitals from
    // the middle of "Marc" still match.
    EXPECT_EQ(lina.call("GET", "/friends/search?q=" + _q("ARC")).data["results"].size(), 1u);

    // Gifts: whole amounts from 0 to the cap; a pseudo that does not exist reaches nobody.
    const auto gift = [](Record gems, const char* target = "Marc") {
        // The gems come in as a Record so that one helper can send a negative, a too large or a
        // fractional amount. The other amounts stay at 0, leaving the gems as the only possible
        // cause of a refusal.
        return Record{{"target", target},        {"message", "x"}, {"tickets", 0},
                      {"gems", std::move(gems)}, {"gold", 0},      {"potions", 0}};
    };
    EXPECT_EQ(refused(admin, "POST", "/admin/gift", gift(-5)), 400);
    EXPECT_EQ(refused(admin, "POST", "/admin/gift", gift(100001)), 400);
    EXPECT_EQ(refused(admin, "POST", "/admin/gift", gift(2.5)), 400);
    EXPECT_EQ(refused(admin, "POST", "/admin/gift", gift(10, "Personne")), 404);
    EXPECT_EQ(get_int(admin.call("POST", "/admin/gift", gift(10)).data, "sent"), 1);
    EXPECT_EQ(refused(admin, "POST", "/admin/password", Record{{"username", "Personne"}}), 404);
}

// Puts a mail in the box directly through the store, as another topic of the server would, then
// claims it through the route. A gift can carry a title as well as amounts, and both must reach
// the saved player.
TEST_P(SocialSuite, TheMailOfAnotherTopicArrivesWithItsGift) {
    Client lina(local->url());
    const int64_t id = sign_up(lina, "Lina");
    const int64_t before = get_int(me(lina), "gold");
    // Calling front() on an empty list is undefined behaviour, so the test stops here if no title
    // is configured.
    ASSERT_FALSE(CosmeticConfig::all_titles().empty());
    const std::string title = CosmeticConfig::all_titles().front();
    ASSERT_TRUE(send_mail(local->server().store(), id, "guilde", "Objectif : bravo",
                          Record{{"gold", 300}, {"title", title}}));
    const ApiResult r = lina.call("POST", "/mail/claim", Record{{"id", Record()}});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(get_int(r.data["state"], "gold"), before + 300);
    const Record stored = local->stored(id);
    EXPECT_EQ(stored["gold"], before + 300);
    // The saved titles are Records, so the text is wrapped in one before it is compared.
    EXPECT_NE(std::find(stored["titles"].begin(), stored["titles"].end(), Record(title)),
              stored["titles"].end());
    EXPECT_FALSE(get_string(r.data["mailbox"]["history"][0], "result").empty());
}

// Who may call each route of the social topics: without a session (401), a player, a player
// who is not the friend the route names (403), an administrator. "ok" is any answer that is not
// a refusal of rights (the route's own refusals included).
TEST_P(SocialSuite, RightsOfEveryRoute) {
    // `nobody` never signs up, so its calls carry no session. The four others match the columns of
    // the table: marc is the player, zoe the stranger, admin the administrator, and lina the
    // friend that some routes name.
    Client nobody(local->url()), lina(local->url()), marc(local->url()), zoe(local->url()),
        admin(local->url());
    const int64_t lina_id = sign_up(lina, "Lina");
    sign_up(marc, "Marc");
    const int64_t zoe_id = sign_up(zoe, "Zoe");
    sign_up(admin, "Gardien");
    ASSERT_TRUE(local->server().accounts().grant_admin("Gardien"));
    // Marc is Lina's friend; Zoe is nobody's.
    ASSERT_TRUE(
        lina.call("POST", "/friends/request", Record{{"user_id", get_int(me(marc), "user_id")}})
            .ok);
    ASSERT_TRUE(marc.call("POST", "/friends/accept", Record{{"user_id", lina_id}}).ok);
    // The order matters: these values index `names` below, so a new one needs its text at the same
    // place there.
    enum Is { ok, no_session, forbidden };
    struct Row {
        std::string method, path;
        std::optional<Record> body;
        Is none, player, stranger, administrator;
    };
    const Record to_lina{{"user_id", lina_id}};
    const Record gift{{"target", "Marc"}, {"message", ""}, {"tickets", 0},
                      {"gems", 1},        {"gold", 0},     {"potions", 0}};
    // The rows run in order on one database, so what one changes the next ones meet. The new
    // password for Zoe comes last because it ends her sessions; in any later row her calls would
    // give 401.
    const std::vector<Row> rows = {
        {"GET", "/profile/" + std::to_string(zoe_id), {}, no_session, ok, ok, ok},
        {"GET", "/mail", {}, no_session, ok, ok, ok},
        {"POST", "/mail/claim", Record{{"id", Record()}}, no_session, ok, ok, ok},
        {"GET", "/chat?channel=world&after=0", {}, no_session, ok, ok, ok},
        {"POST", "/chat", Record{{"channel", "world"}, {"text", "salut"}}, no_session, ok, ok, ok},
        {"POST", "/chat", Record{{"channel", "guild"}, {"text", "salut"}}, no_session, forbidden,
         forbidden, forbidden},
        {"POST", "/chat/report", Record{{"message_id", 1}}, no_session, ok, ok, ok},
        {"POST", "/chat/block", Record{{"user_id", zoe_id}, {"blocked", true}}, no_session, ok, ok,
         ok},
        {"GET", "/chat/blocks", {}, no_session, ok, ok, ok},
        {"POST", "/chat/delete", Record{{"id", 1}}, no_session, forbidden, forbidden, ok},
        {"GET", "/friends", {}, no_session, ok, ok, ok},
        {"GET", "/friends/search?q=li", {}, no_session, ok, ok, ok},
        {"GET", "/friends/supports", {}, no_session, ok, ok, ok},
        {"POST", "/friends/gift", to_lina, no_session, ok, forbidden, forbidden},
        {"POST", "/friends/gift-all", {}, no_session, ok, ok, ok},
        {"POST", "/battle/stage", Record{{"stage", 0}, {"support_user", lina_id}}, no_session, ok,
         forbidden, forbidden},
        {"POST", "/friends/request", Record{{"user_id", zoe_id}}, no_session, ok, ok, ok},
        {"GET", "/support", {}, no_session, ok, ok, ok},
        {"POST", "/support",
         Record{{"kind", "question"}, {"message", "Une question ici ?"}, {"context", ""}},
         no_session, ok, ok, ok},
        {"POST", "/support/delete", Record{{"id", 0}}, no_session, ok, ok, ok},
        {"GET", "/admin/support", {}, no_session, forbidden, forbidden, ok},
        {"POST", "/admin/support/reply", Record{{"id", 1}, {"reply", "Oui."}, {"close", true}},
         no_session, forbidden, forbidden, ok},
        {"POST", "/admin/support/delete", Record{{"id", 0}}, no_session, forbidden, forbidden, ok},
        {"POST", "/admin/gift", gift, no_session, forbidden, forbidden, ok},
        {"GET", "/admin/dashboard", {}, no_session, forbidden, forbidden, ok},
        {"POST", "/admin/password", Record{{"username", "Zoe"}}, no_session, forbidden, forbidden,
         ok},
    };
    // Only 401 and 403 count as refusals of rights. A route that answers 404 for a line that does
    // not exist, or 400 for a friend request to oneself, has let the caller through and reads as
    // ok.
    const auto is = [](const ApiResult& r) {
        if (r.code == 401) return no_session;
        if (r.code == 403) return forbidden;
        return ok;
    };
    // Gives readable failures, "403" against "ok" instead of two numbers. EXPECT_EQ compares these
    // as pointers, which works because both sides are taken from this one array.
    const char* names[] = {"ok", "401", "403"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method + " " + row.path);
        // The four callers go in the order of the columns. The administrator comes last, so a
        // deletion or a reply happens after the others have been tried on the same row.
        EXPECT_EQ(names[is(nobody.call(row.method, row.path, row.body))], names[row.none]);
        EXPECT_EQ(names[is(marc.call(row.method, row.path, row.body))], names[row.player]);
        EXPECT_EQ(names[is(zoe.call(row.method, row.path, row.body))], names[row.stranger]);
        EXPECT_EQ(names[is(admin.call(row.method, row.path, row.body))], names[row.administrator]);
        clock.advance(20);  // under the chat's pace
    }
}

}  // namespace
}  // namespace ardanel
