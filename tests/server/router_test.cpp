/*
 * Checks the router without a socket: requests are built by hand, dispatched, and the coroutine's
 * reply is waited for on the spot. The tests use one table of routes, built afresh by each of
 * them, whose handlers mostly echo the typed parameters, the account and the body, so that a reply
 * shows what the dispatch handed over. Sessions come from a small function that knows three
 * tokens, and no database is involved. Refusals are checked by status and, where a text is given,
 * by the exact detail sent back.
 */
#include "router.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <stdexcept>

#include "net/endpoints.h"

namespace ardanel {
namespace {

// The call is taken by value, so the coroutine's own frame holds it for as long as the task lives.
// Integers and texts keep their type in the reply, which lets a test tell the number -3 from the
// text "-3".
QCoro::Task<HttpReply> _echo(RouteCall call) {
    Record r = Record::object();
    for (const auto& [k, v] : call.params) {
        if (const auto* n = std::get_if<int64_t>(&v)) r[k] = *n;
        if (const auto* s = std::get_if<std::string>(&v)) r[k] = *s;
    }
    // Account 0 means that no session was handed over; the two sessions made below are accounts 7
    // and 1.
    r["account"] = call.session ? call.session->account_id : 0;
    r["body"] = call.body;
    co_return HttpReply::json(std::move(r));
}

QCoro::Task<HttpReply> _throws(RouteCall) {
    throw std::runtime_error("boom");
    // Never reached, but a co_return is what makes this function a coroutine. Without it the
    // exception would leave at the call itself, instead of being kept in the task and thrown where
    // the task is awaited.
    co_return HttpReply{};
}

// A router with one route of each kind; token "player" is account 7, "admin" account 1.
Router _router() {
    Router router;
    // An empty answer means that the token opens no session, which ends in a 401 on a protected
    // route. The second member set to true means that sessions could not be looked up at all,
    // which ends in a 503.
    router.set_authenticator([](const HttpRequest& r) -> Router::Authentication {
        const std::string t = Router::bearer_token(r);
        if (t == "player") return {Session{7, false, "h"}};
        if (t == "admin") return {Session{1, true, "h"}};
        if (t == "down") return {std::nullopt, true};
        return {};
    });
    const RouteHandler echo = [](RouteCall c) { return _echo(std::move(c)); };
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a Router cannot do.
    EXPECT_TRUE(router.add({"GET", "/open", Access::none, {}, echo}));
    EXPECT_TRUE(router.add({"GET", "/profile/{id:int}", Access::player, {}, echo}));
    EXPECT_TRUE(router.add({"GET", "/guild/{tag}/members", Access::player, {}, echo}));
    // The one route here with a body check. The others leave that member empty, which is why
    // /admin/gift takes an empty object and /summon refuses it.
    EXPECT_TRUE(
        router.add({"POST", "/summon", Access::player,
                    [](const Record& b) { return check_body(endpoints::SUMMON, b); }, echo}));
    EXPECT_TRUE(router.add({"POST", "/admin/gift", Access::admin, {}, echo}));
    // The parameter route goes in before the fixed one: a router that kept the first match would
    // answer /guild/top here with the tag "top".
    EXPECT_TRUE(router.add({"GET", "/guild/{tag}", Access::none, {}, echo}));
    EXPECT_TRUE(router.add({"GET", "/guild/top", Access::none, {}, echo}));
    EXPECT_TRUE(router.add(
        {"POST", "/broken", Access::none, {}, [](RouteCall c) { return _throws(std::move(c)); }}));
    // A second route for the same method and pattern, and a pattern that does not parse.
    EXPECT_FALSE(router.add({"GET", "/open", Access::none, {}, echo}));
    EXPECT_FALSE(router.add({"GET", "/x/{id:real}", Access::none, {}, echo}));
    return router;
}

// An empty token adds no header at all, which is how the cases without a session are made.
HttpRequest _request(std::string method, std::string path, std::string body = {},
                     std::string token = {}) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    if (!token.empty()) r.headers.emplace_back("authorization", "Bearer " + token);
    return r;
}

// The expected statuses also tell close cases apart: a known path with another method is 405 and
// not 404, a parameter that does not convert is 404 and not 400, and an administrator route gives
// 401 without a session but 403 to a player.
TEST(Router, AnswersByPathMethodSessionAndBody) {
    Router router = _router();
    // The reply must be an ordinary 400, where a parser that recursed once per bracket could
    // exhaust the stack.
    const std::string deep(10000, '[');
    std::string nested_ok;
    // Sixty-three objects, one inside the other, around the number 1 make the 64 levels of the
    // case below. Its expected detail is the missing count and not NOT_JSON, so the text must get
    // through the parser and fail only at the body check.
    for (int i = 0; i < 63; ++i) nested_ok += "{\"a\":";
    nested_ok += "1" + std::string(63, '}');
    struct Case {
        const char* name;
        HttpRequest request;
        int status;
        std::string detail;  // empty: not checked
    } cases[] = {
        {"unknown path", _request("GET", "/nothing"), 404, Router::UNKNOWN_ROUTE},
        {"trailing slash is another path", _request("GET", "/open/"), 404, Router::UNKNOWN_ROUTE},
        {"wrong method", _request("POST", "/open"), 405, Router::WRONG_METHOD},
        {"open route without a session", _request("GET", "/open"), 200, ""},
        {"integer parameter", _request("GET", "/profile/12", {}, "player"), 200, ""},
        {"negative integer parameter", _request("GET", "/profile/-3", {}, "player"), 200, ""},
        {"text where an integer goes", _request("GET", "/profile/abc", {}, "player"), 404, ""},
        {"integer past int64", _request("GET", "/profile/99999999999999999999", {}, "player"), 404,
         ""},
        {"real where an integer goes", _request("GET", "/profile/2.5", {}, "player"), 404, ""},
        {"text parameter", _request("GET", "/guild/AB%20C/members", {}, "player"), 200, ""},
        {"no session", _request("GET", "/profile/12"), 401, Router::NO_SESSION},
        {"unknown token", _request("GET", "/profile/12", {}, "nobody"), 401, Router::NO_SESSION},
        {"sessions out of reach", _request("GET", "/profile/12", {}, "down"), 503,
         Router::UNAVAILABLE},
        {"administrator route as a player", _request("POST", "/admin/gift", "{}", "player"), 403,
         Router::ADMIN_ONLY},
        {"administrator route without a session", _request("POST", "/admin/gift", "{}"), 401,
         Router::NO_SESSION},
        {"administrator route as an administrator", _request("POST", "/admin/gift", "{}", "admin"),
         200, ""},
        {"not JSON", _request("POST", "/summon", "count=1", "player"), 400, Router::NOT_JSON},
        {"a list", _request("POST", "/summon", "[1]", "player"), 400, Router::NOT_OBJECT},
        {"a number", _request("POST", "/summon", "5", "player"), 400, Router::NOT_OBJECT},
        {"10 000 nested brackets", _request("POST", "/summon", deep, "player"), 400,
         Router::NOT_JSON},
        {"64 levels read", _request("POST", "/summon", nested_ok, "player"), 400,
         "Champ manquant : count."},
        {"missing key", _request("POST", "/summon", "{}", "player"), 400,
         "Champ manquant : count."},
        {"real count", _request("POST", "/summon", R"({"count": 2.5, "banner": "b"})", "player"),
         400, "Le champ count doit être un nombre entier."},
        {"text count", _request("POST", "/summon", R"({"count": "1", "banner": "b"})", "player"),
         400, "Le champ count doit être un nombre entier."},
        {"key of the wrong kind",
         _request("POST", "/summon", R"({"count": 1, "banner": 3})", "player"), 400,
         "Le champ banner doit être un texte."},
        {"unknown key",
         _request("POST", "/summon", R"({"count": 1, "banner": "b", "x": 1})", "player"), 400,
         "Champ inconnu : x."},
        {"whole real count",
         _request("POST", "/summon", R"({"count": 10.0, "banner": "b"})", "player"), 200, ""},
        {"an empty body is an empty object", _request("POST", "/admin/gift", "", "admin"), 200, ""},
        {"a handler that throws", _request("POST", "/broken"), 500, Router::INTERNAL},
    };
    for (auto& c : cases) {
        // All the cases fail on the same lines, so the name is what tells which one did.
        SCOPED_TRACE(c.name);
        const HttpReply reply = QCoro::waitFor(router.dispatch(c.request));
        EXPECT_EQ(reply.status, c.status);
        if (!c.detail.empty()) {
            EXPECT_EQ(get_string(reply.body, "detail"), c.detail);
        }
    }
}

// The echoed values are compared with their types: -3 must arrive as an integer, and AB%20C as the
// decoded text "AB C". The administrator's token is used on a player route, so that access must
// include it.
TEST(Router, HandsTypedParametersAndSession) {
    Router router = _router();
    HttpReply r = QCoro::waitFor(router.dispatch(_request("GET", "/profile/-3", {}, "player")));
    EXPECT_EQ(r.body["id"], -3);
    EXPECT_EQ(r.body["account"], 7);
    r = QCoro::waitFor(router.dispatch(_request("GET", "/guild/AB%20C/members", {}, "admin")));
    EXPECT_EQ(r.body["tag"], "AB C");
    EXPECT_EQ(r.body["account"], 1);
    r = QCoro::waitFor(
        router.dispatch(_request("POST", "/summon", R"({"count": 3, "banner": "b"})", "player")));
    EXPECT_EQ(r.body["body"]["count"], 3);
    // A fixed segment wins over a parameter, whatever the order the routes were added in.
    r = QCoro::waitFor(router.dispatch(_request("GET", "/guild/top")));
    // Both routes share the echo handler, so the absent tag is the only sign that the fixed route
    // answered.
    EXPECT_FALSE(r.body.contains("tag"));
    r = QCoro::waitFor(router.dispatch(_request("GET", "/guild/AB")));
    EXPECT_EQ(r.body["tag"], "AB");
}

TEST(Router, ListsEveryRoute) {
    Router router = _router();
    const auto routes = router.routes();
    // Ten routes were offered and two refused; a refused one must leave nothing in the list.
    ASSERT_EQ(routes.size(), 8u);
    // Index 4 is the fifth route added: the list keeps the order of adding, even though matching
    // prefers fixed segments.
    EXPECT_EQ(routes[4].pattern, "/admin/gift");
    EXPECT_EQ(routes[4].access, Access::admin);
}

}  // namespace
}  // namespace ardanel
