/*
 * Checks the route descriptions and the functions that hold requests and answers to them.
 * check_body and check_answer return a message for the player, empty when all is well, while
 * fit_answer removes what does not fit and keeps the rest. Path arguments are judged by
 * endpoint_args_fit and turned into text by endpoint_path, which fills gaps without complaint, so
 * the check belongs before the building.
 */
#include "net/endpoints.h"

#include <gtest/gtest.h>

#include <set>

namespace ardanel {
namespace {

TEST(Endpoints, CheckBodyTable) {
    struct Row {
        const Endpoint* endpoint;
        const char* body;
        std::string fault;  // empty: accepted
    };
    // A whole number may be written as 10.0, but 2.5, the text "10" and 1e300, which no 64-bit
    // integer can hold, are refused. Booleans are as strict: 1 is not true. Unknown fields are
    // faults just like missing ones. A route without a body accepts null and {}, and refuses even
    // an empty list under a key.
    const Row rows[] = {
        {&endpoints::SUMMON, R"({"count": 10, "banner": "featured"})", ""},
        {&endpoints::SUMMON, R"({"count": 10.0, "banner": "beginner"})", ""},
        {&endpoints::SUMMON, R"({"count": 2.5, "banner": "featured"})",
         "Le champ count doit être un nombre entier."},
        {&endpoints::SUMMON, R"({"count": "10", "banner": "featured"})",
         "Le champ count doit être un nombre entier."},
        {&endpoints::SUMMON, R"({"banner": "featured"})", "Champ manquant : count."},
        {&endpoints::SUMMON, R"({"count": 1, "banner": "featured", "gems": 9})",
         "Champ inconnu : gems."},
        {&endpoints::SUMMON, R"([1, 2])", "Le contenu de la requête doit être un objet."},
        {&endpoints::TEAM, R"({"ids": ["brann", "pip"]})", ""},
        {&endpoints::TEAM, R"({"ids": ["brann", 3]})",
         "Le champ ids doit être une liste de textes."},
        {&endpoints::GEAR_EQUIP, R"({"item": "i1", "hero": ""})", ""},
        {&endpoints::GEAR_LOCK, R"({"uid": "r2", "locked": 1})",
         "Le champ locked doit être vrai ou faux."},
        {&endpoints::AUTH_REGISTER,
         R"({"username": "lina", "password": "x", "age_confirmed": true})", ""},
        {&endpoints::PUSH_SUBSCRIBE, R"({"subscription": "x"})",
         "Le champ subscription doit être un objet."},
        {&endpoints::TEAM_AUTO, "null", ""},
        {&endpoints::TEAM_AUTO, "{}", ""},
        {&endpoints::TEAM_AUTO, R"({"ids": []})", "Cette requête ne prend pas de contenu."},
        {&endpoints::BATTLE_STAGE, R"({"stage": 3, "support_user": 0})", ""},
        {&endpoints::BATTLE_STAGE, R"({"stage": 1e300, "support_user": 0})",
         "Le champ stage doit être un nombre entier."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(check_body(*row.endpoint, parse_json(row.body)), row.fault)
            << row.endpoint->path << " " << row.body;
    }
}

TEST(Endpoints, EveryRouteOnceWithItsShape) {
    // Method and path together form the key, so one path may serve both GET and POST. A repeated
    // pair makes insert return false.
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const Endpoint* e : endpoints::ALL) {
        // Stops the test here, since the lines below read through the pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(seen.insert({e->method, e->path}).second) << e->path;
        EXPECT_TRUE(e->method == "GET" || e->method == "POST") << e->path;
        EXPECT_EQ(e->path.front(), '/');
        if (e->method == "GET") {
            EXPECT_FALSE(e->has_body()) << e->path;
        }
    }
    EXPECT_EQ(seen.size(), endpoints::ALL.size());
    EXPECT_TRUE(endpoints::SUMMON.state);
    EXPECT_FALSE(endpoints::AUTH_OPTIONS.session);
    EXPECT_EQ(endpoints::AUTH_LOGIN.road, Road::direct);
}

TEST(Endpoints, PathParameters) {
    const WireKind one_int[] = {WireKind::integer};
    const WireKind one_text[] = {WireKind::text};
    // Made by hand, so the path rules are tested without depending on the real routes.
    const Endpoint profile{"GET", "/profile/%d", Road::remote, {}, {}, true, false, one_int};
    const Endpoint search{"GET",   "/friends/search?q=%s", Road::remote, {}, {}, true, false,
                          one_text};
    EXPECT_EQ(endpoint_path(profile, {Record(42)}), "/profile/42");
    // A missing number becomes 0 when the path is built.
    EXPECT_EQ(endpoint_path(profile, {}), "/profile/0");
    // The é is two bytes in UTF-8, C3 and A9, and each is escaped on its own. The space turns into
    // %20 and not a plus sign, and the & is escaped so that it cannot start a second parameter.
    EXPECT_EQ(endpoint_path(search, {Record("Léa & co")}), "/friends/search?q=L%C3%A9a%20%26%20co");
    EXPECT_EQ(endpoint_path(endpoints::SUMMON), "/summon");
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

TEST(Endpoints, KindsOfValues) {
    struct Row {
        WireKind kind;
        const char* value;
        bool fits;
    };
    // -0.0 counts as a whole number, while 1e19 is above the 64-bit limit of about 9.2e18. Lists
    // are checked entry by entry, so an empty one fits and a single wrong entry spoils the whole
    // list.
    const Row rows[] = {
        {WireKind::integer, "3", true},        {WireKind::integer, "-0.0", true},
        {WireKind::integer, "1e19", false},    {WireKind::integer, "true", false},
        {WireKind::text, "\"x\"", true},       {WireKind::text, "3", false},
        {WireKind::boolean, "false", true},    {WireKind::boolean, "0", false},
        {WireKind::text_list, "[]", true},     {WireKind::text_list, "[\"a\", {}]", false},
        {WireKind::record_list, "[{}]", true}, {WireKind::record_list, "[{}, 1]", false},
        {WireKind::record_list, "{}", false},  {WireKind::record, "{}", true},
        {WireKind::record, "[]", false},       {WireKind::any, "null", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(wire_kind_fits(row.kind, parse_json(row.value)), row.fits) << row.value;
    }
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

TEST(Endpoints, TypedPathWordsAndQueries) {
    using endpoints::CHAT_POLL;
    using endpoints::FRIEND_ACTION;
    using endpoints::FRIENDS_SEARCH;
    using endpoints::GUILD_JOIN;
    using endpoints::LEADERBOARD;
    using endpoints::PROFILE;
    struct Row {
        const Endpoint* endpoint;
        std::vector<Record> args;
        bool fits;
        // Null in the rows that do not fit, so it may only be read after checking fits.
        const char* path;  // when it fits
    };
    // Arguments are checked by kind before they reach a path: "7/../../admin" is no integer, and
    // "richesse" is a text but not a word this route accepts. Search takes free text and relies on
    // escaping, so "a&q=b#c%+" stays one value. Passing no argument does not fit, even though
    // endpoint_path could fill the gap.
    const Row rows[] = {
        {&PROFILE, {Record(42)}, true, "/profile/42"},
        {&PROFILE, {Record(42.0)}, true, "/profile/42"},
        {&PROFILE, {Record("42")}, false, nullptr},
        {&PROFILE, {Record(4.5)}, false, nullptr},
        {&PROFILE, {}, false, nullptr},
        {&GUILD_JOIN, {Record(7)}, true, "/guilds/7/join"},
        {&GUILD_JOIN, {Record("7/../../admin")}, false, nullptr},
        {&LEADERBOARD, {Record("guilds")}, true, "/leaderboard/guilds"},
        {&LEADERBOARD, {Record("richesse")}, false, nullptr},
        {&FRIEND_ACTION, {Record("accept")}, true, "/friends/accept"},
        {&FRIEND_ACTION, {Record("gift-all")}, false, nullptr},
        {&CHAT_POLL, {Record("guild"), Record(12)}, true, "/chat?channel=guild&after=12"},
        {&CHAT_POLL, {Record("world&after=0"), Record(0)}, false, nullptr},
        {&CHAT_POLL, {Record("world"), Record("3")}, false, nullptr},
        {&FRIENDS_SEARCH, {Record("é t")}, true, "/friends/search?q=%C3%A9%20t"},
        {&FRIENDS_SEARCH, {Record("a&q=b#c%+")}, true, "/friends/search?q=a%26q%3Db%23c%25%2B"},
        {&FRIENDS_SEARCH, {Record(3)}, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.endpoint->path) + " " + dump_json(Record(row.args)));
        EXPECT_EQ(endpoint_args_fit(*row.endpoint, row.args), row.fits);
        if (row.fits) {
            EXPECT_EQ(endpoint_path(*row.endpoint, row.args), row.path);
        }
    }
}

TEST(Endpoints, AnswersCheckedAndFittedAtEveryDepth) {
    // Three things do not fit here: next_min is a text, 4 stands among the heroes and 5 among the
    // opponents.
    const Record pvp = parse_json(R"({"pvp": {"league": {"name": "Or", "next_min": "1200"},
        "opponents": [{"key": "k", "heroes": [{"name": "Pip", "level": 3}, 4]}, 5],
        "rating": 1100.0}})");
    // Only one fault is reported, with the road to it written as dotted names.
    EXPECT_EQ(check_answer(endpoints::PVP, pvp), "pvp.league.next_min doit être un nombre entier.");
    // The wrong field and the two stray entries are dropped at their own level, so Pip, the league
    // name and the rating survive.
    EXPECT_EQ(fit_answer(endpoints::PVP, pvp), parse_json(R"({"pvp": {"league": {"name": "Or"},
                  "opponents": [{"key": "k", "heroes": [{"name": "Pip", "level": 3}]}],
                  "rating": 1100.0}})"));
    // Null passes where an object is expected, as for a player without a guild.
    EXPECT_EQ(check_answer(endpoints::GUILD, parse_json(R"({"guild": null})")), "");
    EXPECT_EQ(check_answer(endpoints::MAIL, parse_json(R"({"mailbox": "vide"})")),
              "mailbox doit être un objet.");
    EXPECT_EQ(fit_answer(endpoints::MAIL, parse_json(R"({"mailbox": "vide"})")), Record::object());
    // An answer that is not an object at all is fitted to an empty one, so the caller still gets
    // an object to read.
    EXPECT_EQ(fit_answer(endpoints::MAIL, parse_json("[1]")), Record::object());
    // An entry of a list is named by its position, counted from 0.
    EXPECT_EQ(check_answer(endpoints::CHAT_POLL, parse_json(R"({"messages": [{"id": "x"}]})")),
              "messages[0].id doit être un nombre entier.");
    // The id may be null but not a text, even one made of digits.
    EXPECT_EQ(check_body(endpoints::MAIL_CLAIM, parse_json(R"({"id": null})")), "");
    EXPECT_EQ(check_body(endpoints::MAIL_CLAIM, parse_json(R"({"id": "3"})")),
              "Le champ id doit être un nombre entier.");
}

}  // namespace
}  // namespace ardanel
