/*
 * Drives PlayerData against a scripted server, or offline, and compares the requests sent, the
 * values returned and the lines logged. Online calls are described as rows of endpoint, body,
 * answer and result, which one loop plays through a shared helper; the later tests cover what rows
 * cannot show, such as refusals, mistyped answers, polling, news marks, the daily quest check and
 * offline saves. A PlayerSession holds the player, the server and the log, and the log gathers
 * lines until a test clears it, so the place of each clear decides what the next log check covers.
 * Calling start() again on a session plays the part of the next run, which is how saved values are
 * checked.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/dates.h"
#include "core/text.h"
#include "player_data_fixture.h"
#include "rules/event_config.h"

namespace ardanel {
namespace {

using testing::OnlineRow;
using testing::PlayerSession;
using testing::ScriptedAnswer;
using testing::wait_value;

// The administrator flag has to be set here: without it admin_gift answers 0 and sends nothing, so
// its row in _rows() would fail. The four tower keys are the number the tower test reads back.
Record _state() {
    return parse_json(R"({"collection": {"brann": 1}, "team": ["brann"], "stages_cleared": 12,
        "admin": true, "tower_keys_left": 4})");
}

// Stands in for the answer of a row that gives none, as the tower row does.
const Record FIGHT = parse_json(R"({"battle": {"winner": "player", "rounds": 3},
    "reward": {"first": true, "gems": 30}})");

// Each row starts with the endpoint, the expected body as JSON text and the scripted answer, where
// nullptr means FIGHT. A last field gives the request path when it carries an id, an action or a
// query. The search rows pin the escaping of that query: "é t" becomes %C3%A9%20t, so UTF-8 bytes
// are escaped one by one and a space is %20, while &, =, #, % and + in the typed text are escaped
// so that they cannot split or end the query.
std::vector<OnlineRow> _rows() {
    using P = PlayerData;
    // Generic because the calls give tasks of different result types. The row lambdas capture it
    // by copy, since they are run after _rows() has returned and a reference to this local would
    // dangle by then.
    const auto w = [](auto task) { return wait_value(std::move(task)); };
    return {
        // Tower, raid and trials.
        {&endpoints::TOWER_FIGHT, R"({"floor":3})", nullptr,
         [w](P& p) { return w(p.fight_tower(3)); }, nullptr, "{}"},
        {&endpoints::RAID, "null", R"({"raid":{"in_guild":true,"attacks_left":2}})",
         [w](P& p) { return w(p.raid_status()); }, R"({"in_guild":true,"attacks_left":2})", "{}"},
        {&endpoints::RAID_ATTACK, "null",
         R"({"damage":120,"killed":false,"boss_level":3,"battle":{"winner":"enemy"}})",
         [w](P& p) { return w(p.raid_attack()); }, nullptr, "{}"},
        {&endpoints::TRIALS, "null", R"({"trials":{"week":"2026-10-05","best":1}})",
         [w](P& p) { return w(p.trials_status()); }, R"({"week":"2026-10-05","best":1})", "{}"},
        {&endpoints::TRIALS_FIGHT, R"({"tier":2})",
         R"({"battle":{"winner":"player"},"trials":{"best":2},"new_title":false})",
         [w](P& p) { return w(p.fight_trial(2)); }, nullptr, "{}"},
        // Quests, chest and achievements.
        {&endpoints::QUEST_CLAIM, R"({"id":"d_combats"})", R"({"reward":{"gems":10}})",
         [w](P& p) { return w(p.claim_quest("d_combats")); }, R"({"gems":10})", "{}"},
        {&endpoints::LOGIN_REWARD, "null", R"({"reward":{"gold":5000}})",
         [w](P& p) { return w(p.claim_login()); }, R"({"gold":5000})", "{}"},
        {&endpoints::QUEST_CLAIM_ALL, "null", R"({"reward":{"gems":40,"tickets":1}})",
         [w](P& p) { return w(p.claim_all_quests()); }, R"({"gems":40,"tickets":1})", "{}"},
        {&endpoints::AFK_CLAIM, "null", R"({"reward":{"gold":300,"potions":4,"shards":1}})",
         [w](P& p) { return w(p.claim_afk()); }, R"({"gold":300,"potions":4,"shards":1})", "{}"},
        {&endpoints::AFK_QUICK, "null", R"({"reward":{"gold":50}})",
         [w](P& p) { return w(p.quick_afk()); }, R"({"gold":50})", "{}"},
        {&endpoints::ACHIEVEMENT_CLAIM, R"({"id":"a_etapes_10"})", R"({"ok":true})",
         [w](P& p) { return w(p.claim_achievement("a_etapes_10")); }, "true", "false"},
        {&endpoints::ACHIEVEMENT_CLAIM_ALL, "null",
         R"({"reward":{"count":2,"gems":150,"titles":["liberateur"]}})",
         [w](P& p) { return w(p.claim_all_achievements()); },
         R"({"count":2,"gems":150,"titles":["liberateur"]})", "{}"},
        // Wardrobe, shops, test tools and the account.
        {&endpoints::AVATAR, R"({"avatar":{"outfit":"eclaireur"}})", R"({"ok":true})",
         [w](P& p) {
             // The caller passes the avatar's parts alone; the expected body has them wrapped
             // under an "avatar" key.
             return w(p.set_avatar(Record{{"outfit", "eclaireur"}}));
         },
         "true", "false"},
        {&endpoints::COSMETICS_BUY, R"({"slot":"outfit","id":"armure_solaire"})", R"({"ok":true})",
         [w](P& p) { return w(p.buy_cosmetic("outfit", "armure_solaire")); }, "true", "false"},
        {&endpoints::TITLE, R"({"id":""})", R"({"ok":true})",
         [w](P& p) { return w(p.set_title("")); }, "true", "false"},
        {&endpoints::SHARDS_SHOP, "null",
         R"({"shop":{"week":"2026-06-01","ends":"2026-06-08","offers":[{"id":"rune_5","left":0}]}})",
         [w](P& p) { return w(p.shard_shop_status()); },
         R"({"week":"2026-06-01","ends":"2026-06-08","offers":[{"id":"rune_5","left":0}]})", "{}"},
        {&endpoints::SHARDS_BUY, R"({"offer":"hero:nyx"})",
         R"({"got":{"kind":"hero","hero":"nyx","new":true},"shop":{"week":"2026-06-01"}})",
         [w](P& p) { return w(p.shard_buy("hero:nyx")); }, nullptr, "{}"},
        {&endpoints::SHOP_GEMS, R"({"pack":"poignee"})", R"({"gems_added":300})",
         [w](P& p) { return w(p.buy_gems("poignee")); }, "300", "0"},
        {&endpoints::ADMIN_GIFT,
         R"({"target":"*","message":"Bonne année","tickets":2,"gems":0,"gold":100,"potions":0})",
         R"({"sent":3})",
         [w](P& p) {
             // Only tickets and gold are named, yet the expected body holds all four amounts: gems
             // and potions are filled in as 0. The gold goes in as the double 100.0 and is
             // expected as the integer 100.
             return w(p.admin_gift("*", Record{{"tickets", 2}, {"gold", 100.0}}, "Bonne année"));
         },
         "3", "0"},
        {&endpoints::TEST, R"({"action":"next_day"})", R"({"ok":true})",
         [w](P& p) { return w(p.test_next_day()); }, "null", "null"},
        {&endpoints::TEST, R"({"action":"gems"})", R"({"ok":true})",
         [w](P& p) { return w(p.add_test_gems()); }, "null", "null"},
        {&endpoints::TEST, R"({"action":"resources"})", R"({"ok":true})",
         [w](P& p) { return w(p.add_test_resources()); }, "null", "null"},
        {&endpoints::TEST, R"({"action":"reset"})", R"({"ok":true})",
         [w](P& p) { return w(p.reset()); }, "null", "null"},
        {&endpoints::ACCOUNT_RESET, R"({"confirm":true,"leave_guild":true})", R"({"ok":true})",
         [w](P& p) { return w(p.reset_account(true)); }, "true", "false"},
        // Profiles, mail, chat, friends and the arena.
        {&endpoints::PROFILE, "null", R"({"username":"Léa","power":1200})",
         [w](P& p) { return w(p.fetch_profile(42)); }, nullptr, "{}", "/profile/42"},
        {&endpoints::MAIL, "null", R"({"mailbox":{"pending":[{"id":3,"gems":5}],"history":[]}})",
         [w](P& p) { return w(p.mail_list()); }, R"({"pending":[{"id":3,"gems":5}],"history":[]})",
         "{}"},
        {&endpoints::MAIL_CLAIM, R"({"id":null})",
         R"({"mailbox":{"pending":[],"history":[]},"claimed":[{"id":3}]})",
         [w](P& p) { return w(p.mail_claim()); }, nullptr, "{}"},
        {&endpoints::MAIL_CLAIM, R"({"id":3})", R"({"claimed":[{"id":3}]})",
         [w](P& p) { return w(p.mail_claim(3)); }, nullptr, "{}"},
        {&endpoints::META, "null", R"({"games":12,"days":7})", [w](P& p) { return w(p.meta()); },
         nullptr, "{}"},
        {&endpoints::PVP, "null", R"({"pvp":{"rating":1010,"rank":0}})",
         [w](P& p) { return w(p.pvp_status()); }, R"({"rating":1010,"rank":0})", "{}"},
        {&endpoints::PVP_REFRESH, "null", R"({"pvp":{"opponents":[]}})",
         [w](P& p) { return w(p.pvp_refresh()); }, R"({"opponents":[]})", "{}"},
        {&endpoints::PVP_ATTACK, R"({"key":"k7"})",
         R"({"battle":{"winner":"player"},"rating":1020,"delta":10,"opponent":"Bob"})",
         [w](P& p) { return w(p.pvp_attack("k7")); }, nullptr, "{}"},
        {&endpoints::CHAT_SEND, R"({"channel":"world","text":"Salut à tous"})",
         R"({"message":{"id":8,"user":"Léa","text":"Salut à tous"}})",
         [w](P& p) { return w(p.chat_send("world", "  Salut à tous \n")); },
         R"({"id":8,"user":"Léa","text":"Salut à tous"})", "{}"},
        {&endpoints::FRIENDS, "null",
         R"({"friends":{"friends":[{"user_id":4}],"incoming":[],"outgoing":[]}})",
         [w](P& p) { return w(p.friends_status()); }, nullptr, "{}"},
        {&endpoints::FRIENDS_SEARCH, "null", R"({"results":[{"user_id":4,"relation":"none"}]})",
         [w](P& p) { return w(p.friends_search("é t")); }, nullptr, "{}",
         "/friends/search?q=%C3%A9%20t"},
        {&endpoints::FRIENDS_SEARCH, "null", R"({"results":[]})",
         [w](P& p) { return w(p.friends_search("a&b=c#d%+e")); }, nullptr, "{}",
         "/friends/search?q=a%26b%3Dc%23d%25%2Be"},
        {&endpoints::FRIEND_ACTION, R"({"user_id":9})", R"({"friends":{"friends":[]}})",
         [w](P& p) { return w(p.friend_action("gift", 9)); }, nullptr, "{}", "/friends/gift"},
        {&endpoints::FRIENDS_GIFT_ALL, "null", R"({"friends":{"friends":[]},"sent":2})",
         [w](P& p) { return w(p.gift_all_friends()); }, nullptr, "{}"},
    };
}

// Rows are checked with non-fatal expectations here, so one wrong answer is reported with its
// endpoint path and the remaining rows still run.
TEST(PlayerDataSocial, EveryOnlineCallSpeaksItsRoute) {
    for (const OnlineRow& row : _rows()) {
        // The scripted answers are of the described kinds, as the stand-in server's must be.
        EXPECT_EQ(check_answer(*row.endpoint, row.answer ? parse_json(row.answer) : FIGHT), "")
            << row.endpoint->path;
        // The same starting state is handed over for each row, so a row does not depend on what an
        // earlier one changed.
        testing::expect_online_row(row, _state(), FIGHT);
    }
}

// Offline, a call that needs the server gives back an empty value of its own kind and sends
// nothing. Two of them, friends_status and admin_gift, also log an error, so they come after the
// check that the others were silent.
TEST(PlayerDataSocial, OfflineTheServerCallsAnswerEmptyUnsent) {
    PlayerSession s(false);
    auto& p = *s.player;
    // Drops anything logged while the session was set up, so that the empty log expected below
    // speaks for these calls alone.
    s.log.clear();
    EXPECT_EQ(wait_value(p.raid_status()), Record::object());
    EXPECT_EQ(wait_value(p.raid_attack()), Record::object());
    EXPECT_EQ(wait_value(p.fetch_profile(3)), Record::object());
    // The offline mailbox is not a bare {}: it keeps its two empty lists, unlike the other records
    // here.
    EXPECT_EQ(wait_value(p.mail_list()), parse_json(R"({"pending": [], "history": []})"));
    EXPECT_EQ(wait_value(p.mail_claim()), Record::object());
    EXPECT_EQ(wait_value(p.meta()), Record::object());
    EXPECT_EQ(wait_value(p.pvp_status()), Record::object());
    EXPECT_EQ(wait_value(p.pvp_refresh()), Record::object());
    EXPECT_EQ(wait_value(p.pvp_attack("k")), Record::object());
    EXPECT_EQ(wait_value(p.chat_fetch("world", 0)), Record::object());
    EXPECT_EQ(wait_value(p.chat_send("world", "Salut")), Record::object());
    EXPECT_EQ(wait_value(p.friends_search("Léa")), Record::object());
    EXPECT_EQ(wait_value(p.friend_action("request", 4)), Record::object());
    EXPECT_EQ(wait_value(p.gift_all_friends()), Record::object());
    // One check covers the fourteen calls above, because the log has not been cleared in between.
    // A new call that logs an error belongs below this line.
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(wait_value(p.friends_status()), Record::object());
    // The whole log is compared, so a second message or an extra "changed" would fail as well.
    EXPECT_EQ(s.log,
              std::vector<std::string>{"error: " + std::string(PlayerData::FRIENDS_OFFLINE)});
    s.log.clear();
    EXPECT_EQ(wait_value(p.admin_gift("*", Record::object(), "x")), 0);
    EXPECT_EQ(s.log,
              std::vector<std::string>{"error: " + std::string(PlayerRules::ADMIN_GIFT_ONLY)});
    // Requests are never cleared in this test, so this covers the calls from the start, including
    // the two that logged an error.
    EXPECT_TRUE(s.server.requests().empty());
}

// Refusals made on the client before any request exists. The session is online and logged in with
// the administrator state, so an empty request list cannot be put down to being offline.
TEST(PlayerDataSocial, NothingIsSentThatTheRouteDoesNotTake) {
    PlayerSession s;
    s.player->apply_state(_state());
    // Chat text is trimmed before it is sent: the chat row in _rows() turns "  Salut à tous \n"
    // into "Salut à tous". Here trimming leaves nothing, which is treated like the empty text
    // below.
    EXPECT_EQ(wait_value(s.player->chat_send("world", "  \t \n ")), Record::object());
    EXPECT_EQ(wait_value(s.player->chat_send("world", "")), Record::object());
    // A channel name that is not accepted stops the poll before it is sent, and the answer is the
    // same {} as for a failed one.
    EXPECT_EQ(wait_value(s.player->chat_fetch("commerce", 0)), Record::object());
    // The action becomes part of the path, as "gift" gives /friends/gift in _rows(). An action
    // outside the accepted ones would therefore reach a different route, so both of these are
    // refused instead of being sent.
    EXPECT_EQ(wait_value(s.player->friend_action("../admin", 4)), Record::object());
    EXPECT_EQ(wait_value(s.player->friend_action("gift-all", 4)), Record::object());
    EXPECT_TRUE(s.server.requests().empty());
    // Without the administrator flag the gift form sends nothing either.
    s.player->apply_state(parse_json(R"({"admin": false})"));
    // The form is filled in properly, so the flag just withdrawn is the one thing that differs
    // from the gift sent in _rows(). The result is 0, the number of gifts sent.
    EXPECT_EQ(wait_value(s.player->admin_gift("*", Record{{"gems", 5}}, "x")), 0);
    EXPECT_TRUE(s.server.requests().empty());
}

// A field of the wrong kind is left out rather than converted or passed on, and the fields around
// it survive. Callers can then read what is left without checking kinds again.
TEST(PlayerDataSocial, ServerRecordsOfTheWrongKind) {
    PlayerSession s;
    s.player->apply_state(_state());
    // The method and path say where the answer is scripted, and value is the expected result as
    // JSON text. The call returns a Record even for buy_gems, whose number is converted, so one
    // comparison serves all rows.
    struct Row {
        const char* method;
        const char* path;
        const char* answer;
        std::function<Record(PlayerData&)> call;
        const char* value;
    };
    // In the second /mail row the entry 1 goes, "gems" goes from the other entry because "cinq" is
    // no number, and "history" goes because 3 is no list, which leaves {"pending": [{"id": 2}]}.
    // Numbers written as text are not parsed: "300" gems give 0. A tower fight without a usable
    // battle gives {} as a whole, whereas the raid attack loses just its damage and keeps its
    // battle.
    const Row rows[] = {
        {"GET", "/pvp", R"({"pvp": [1, 2]})",
         [](PlayerData& p) { return wait_value(p.pvp_status()); }, "{}"},
        {"GET", "/mail", R"({"mailbox": "vide"})",
         [](PlayerData& p) { return wait_value(p.mail_list()); }, "{}"},
        {"GET", "/mail",
         R"({"mailbox": {"pending": [1, {"id": 2, "gems": "cinq"}], "history": 3}})",
         [](PlayerData& p) { return wait_value(p.mail_list()); }, R"({"pending": [{"id": 2}]})"},
        {"POST", "/quests/claim", R"({"reward": {"gems": "dix", "gold": 5}})",
         [](PlayerData& p) { return wait_value(p.claim_quest("q")); }, R"({"gold": 5})"},
        {"POST", "/quests/claim-all", R"({"reward": [10]})",
         [](PlayerData& p) { return wait_value(p.claim_all_quests()); }, "{}"},
        {"POST", "/achievements/claim-all", R"({"reward": {"count": "2", "titles": [3]}})",
         [](PlayerData& p) { return wait_value(p.claim_all_achievements()); }, "{}"},
        {"POST", "/shop/gems", R"({"gems_added": "300"})",
         [](PlayerData& p) { return wait_value(p.buy_gems("p")); }, "0"},
        {"POST", "/shards/buy", R"({"got": "un héros"})",
         [](PlayerData& p) { return wait_value(p.shard_buy("o")); }, "{}"},
        {"POST", "/tower/fight", R"({"battle": "gagné", "reward": {}})",
         [](PlayerData& p) { return wait_value(p.fight_tower(1)); }, "{}"},
        {"POST", "/raid/attack", R"({"damage": "beaucoup", "battle": {"winner": "player"}})",
         [](PlayerData& p) { return wait_value(p.raid_attack()); },
         R"({"battle": {"winner": "player"}})"},
        {"GET", "/raid", R"({"raid": {"boss": "golem", "attacks_left": 2}})",
         [](PlayerData& p) { return wait_value(p.raid_status()); }, R"({"attacks_left": 2})"},
        {"POST", "/chat", R"({"message": "Salut"})",
         [](PlayerData& p) { return wait_value(p.chat_send("world", "Salut")); }, "{}"},
        {"GET", "/profile/5", R"({"username": 5, "pvp": "aucun", "team": [{"id": "pip"}, "x"]})",
         [](PlayerData& p) { return wait_value(p.fetch_profile(5)); },
         R"({"team": [{"id": "pip"}]})"},
        {"GET", "/friends/search", R"({"results": {"user_id": 3}})",
         [](PlayerData& p) { return wait_value(p.friends_search("ab")); }, "{}"},
    };
    for (const Row& row : rows) {
        // Adds the scripted answer to a failure message; without it a failing row could not be
        // told from the others, as they share one expectation.
        SCOPED_TRACE(row.answer);
        // Scripted just before the call, because rows share one session and some share a route:
        // the two /mail rows each need their own answer in place.
        s.server.answer_json(row.method, row.path, parse_json(row.answer));
        EXPECT_EQ(row.call(*s.player), parse_json(row.value));
    }
}

// Chat is fetched by polling, so a failed poll must not put an error before the player or end the
// session, not even on a 401. Compare the news feed, where a 503 is logged as an error.
TEST(PlayerDataSocial, ChatPollsAreSilentAndKeepTheSession) {
    PlayerSession s;
    s.player->apply_state(_state());
    ASSERT_TRUE(s.player->logged_in);
    // Messages with whole floats come back as integers; entries of another kind are dropped.
    s.server.answer_json("GET", "/chat",
                         parse_json(R"({"available": true, "messages": [{"id": 4.0, "user": "Léa",
                             "text": "Salut"}, 12, {"id": "cinq", "text": 7}]})"));
    // The entry 12 disappears, but the third one is an object and stays as {} once its two
    // mistyped fields are gone. Code that reads messages must therefore cope with one that has no
    // id or text.
    EXPECT_EQ(wait_value(s.player->chat_fetch("guild", 3)),
              parse_json(R"({"available": true, "messages": [{"id": 4, "user": "Léa",
                  "text": "Salut"}, {}]})"));
    EXPECT_EQ(s.server.requests().back().path, "/chat?channel=guild&after=3");

    // Cleared once for the three failures that follow, so the empty log checked after them covers
    // the 401, the 503 and the 500 together.
    s.log.clear();
    s.server.answer_json("GET", "/chat", Record{{"detail", "Session expirée."}}, 401);
    EXPECT_EQ(wait_value(s.player->chat_fetch("world", 0)), Record::object());
    s.server.answer_json("GET", "/chat", Record{{"detail", "Panne."}}, 503);
    EXPECT_EQ(wait_value(s.player->chat_fetch("world", 0)), Record::object());
    // An error answer that carries a state: it must not be applied, which the gems check below
    // would show by finding 999.
    s.server.answer_json("GET", "/chat", Record{{"state", parse_json(R"({"gems": 999})")}}, 500);
    EXPECT_EQ(wait_value(s.player->chat_fetch("world", 0)), Record::object());
    EXPECT_TRUE(s.log.empty());
    EXPECT_TRUE(s.player->logged_in);
    EXPECT_NE(s.player->gems, 999);

    // A server that does not answer: nothing shown either, and the next poll tries again.
    s.api->set_timeout_ms(200);
    ScriptedAnswer silent;
    silent.silent = true;
    s.server.answer("GET", "/chat", silent);
    // Earlier polls in this test are already counted, so the check works on the difference. Two
    // more requests prove that the first timeout did not hold back the second poll.
    const int before = s.server.count("/chat");
    EXPECT_EQ(wait_value(s.player->chat_fetch("world", 0)), Record::object());
    EXPECT_EQ(wait_value(s.player->chat_fetch("world", 0)), Record::object());
    EXPECT_EQ(s.server.count("/chat"), before + 2);
    EXPECT_TRUE(s.log.empty());
    EXPECT_TRUE(s.player->logged_in);
}

// The packaged news with ids 1, 2 and 5.
const char* NEWS = R"({"news": [{"id": 2, "title": "Deux"}, {"id": 5, "title": "Cinq"},
    {"id": 1, "title": "Un"}]})";

// The mark is the highest id in the file, not the first or last listed: from ids 2, 5 and 1 it
// moves from 2 to 5. Until then 5 > 2 makes the news unseen.
TEST(PlayerDataNews, TheSeenMarkFollowsThePackagedFile) {
    PlayerSession s(false, {{"data/news.json", NEWS}});
    s.player->news_seen = 2;
    EXPECT_TRUE(s.player->has_unseen_news());
    s.log.clear();
    s.player->mark_news_seen();
    EXPECT_EQ(s.player->news_seen, 5);
    EXPECT_FALSE(s.player->has_unseen_news());
    EXPECT_EQ(s.log, std::vector<std::string>{"changed"});
    // Stored for the next run.
    s.start();
    EXPECT_EQ(s.player->news_seen, 5);
    const Record feed = wait_value(s.player->news());
    ASSERT_EQ(get_array(feed, "news").size(), 3u);
    // The file lists id 2 first, so finding 5 here shows that the feed is reordered with the
    // highest id in front.
    EXPECT_EQ(get_int(get_array(feed, "news")[0], "id"), 5);
    EXPECT_EQ(get_array(feed, "events"), EventConfig::upcoming(s.player->today()));
}

// Marking keeps the larger of the stored mark and the file's highest id, here 12 over 5. Taking
// the file's value blindly would lower the mark to 5, and notes already read would count as unseen
// under a later pack.
TEST(PlayerDataNews, TheSeenMarkNeverGoesBack) {
    // A content pack whose notes carry lower ids than those already seen.
    PlayerSession s(false, {{"data/news.json", NEWS}});
    s.player->news_seen = 12;
    EXPECT_FALSE(s.player->has_unseen_news());
    s.player->mark_news_seen();
    EXPECT_EQ(s.player->news_seen, 12);
    s.start();
    EXPECT_EQ(s.player->news_seen, 12);
    EXPECT_FALSE(s.player->has_unseen_news());
}

TEST(PlayerDataNews, OnlineTheServersFeedOrTheLocalOne) {
    PlayerSession s(true, {{"data/news.json", NEWS}});
    s.player->apply_state(_state());
    const Record feed = parse_json(R"({"news": [{"id": 9}], "events": []})");
    s.server.answer_json("GET", "/news", feed);
    EXPECT_EQ(wait_value(s.player->news()), feed);
    // An answer that succeeds but holds no feed falls back to the local news, as a failure does.
    s.server.answer_json("GET", "/news", Record::object());
    EXPECT_EQ(wait_value(s.player->news()), s.player->local_news());
    // Cleared so that the single error expected below can come only from the 503, which is shown
    // to the player although local news is returned.
    s.log.clear();
    s.server.answer_json("GET", "/news", Record{{"detail", "Panne."}}, 503);
    EXPECT_EQ(wait_value(s.player->news()), s.player->local_news());
    EXPECT_EQ(s.log, std::vector<std::string>{"error: Panne."});
    // The seen mark stays the packaged file's.
    s.player->mark_news_seen();
    // Id 9 in the server's feed has no effect: the mark reaches 5, the highest packaged id.
    EXPECT_EQ(s.player->news_seen, 5);
}

TEST(PlayerDataTower, OnlineKeysComeFromTheState) {
    PlayerSession s;
    s.player->apply_state(_state());
    EXPECT_EQ(s.player->tower_keys_left(), 4);
    EXPECT_TRUE(s.server.requests().empty());
}

// The device one day ahead of the server's quest day, over five minutes of activity.
TEST(PlayerDataQuests, TheDayCheckAsksAtMostOnceAMinute) {
    // Declared before the session so that the controlled clock is in place when the session is
    // built and is still there when it is destroyed, as locals go in reverse order.
    testing::ScopedClock clock;
    PlayerSession s;
    Record server = _state();
    const std::string device_day = s.player->today();
    const auto day = parse_date_key(device_day);
    ASSERT_TRUE(day);
    server["quests"] = Record{{"day_key", date_key(*day - 1)}};
    s.player->apply_state(server);
    // The server keeps answering with the same earlier day, so the disagreement never resolves and
    // only the time limit holds back further requests.
    s.server.answer_json("GET", "/me", Record{{"state", server}});
    std::vector<int> per_minute;
    for (int second = 0; second < 300; second += 5) {
        s.player->refresh_quests();
        // Lets the event loop run so that a request started by refresh_quests can reach the server
        // before it is counted.
        QTest::qWait(5);
        // Samples on the last step of each simulated minute, at seconds 55, 115, 175, 235 and 295.
        // With a request allowed once per full minute, the totals there are 0, 1, 2, 3 and 4.
        if (second % 60 == 55) per_minute.push_back(s.server.count("/me"));
        clock.clock.advance(5);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.server.count("/me") >= 4; }, 5000));
    // None in the first minute, then one a minute.
    EXPECT_EQ(per_minute, (std::vector<int>{0, 1, 2, 3, 4}));

    // Once the server's day agrees, none.
    server["quests"] = Record{{"day_key", device_day}};
    s.server.answer_json("GET", "/me", Record{{"state", server}});
    // Moves well past the one-minute limit, so the next refresh is free to ask. That fifth request
    // brings back the agreeing day.
    clock.clock.advance(120);
    s.player->refresh_quests();
    // Waits for the day itself and not just for the request, because the count below is final only
    // once the answer has been applied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.player->quests->day_key() == device_day; }, 5000));
    const int settled = s.server.count("/me");
    EXPECT_EQ(settled, 5);
    for (int k = 0; k < 10; ++k) {
        // Each step exceeds a minute, so the time limit would allow a request every time; what
        // prevents it is that the days now agree.
        clock.clock.advance(61);
        s.player->refresh_quests();
        QTest::qWait(5);
    }
    EXPECT_EQ(s.server.count("/me"), settled);
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

using testing::PlayerSession;
using testing::wait_value;

// Walks one offline player through refusals, a purchase and two test days. The steps build on each
// other: the 300 gems bought early are looked for again after the restart.
TEST(PlayerDataProgressOffline, RefusalsNoticesAndTheSave) {
    testing::ScopedClock clock;
    PlayerSession s(false);
    PlayerData& p = *s.player;
    s.log.clear();
    // Floor 0 is no floor.
    EXPECT_EQ(wait_value(p.fight_tower(0)), Record::object());
    EXPECT_EQ(s.log, std::vector<std::string>{"error: " + std::string(PlayerRules::TOWER_FLOOR)});
    s.log.clear();
    // An unknown item is refused with false and no message, unlike the floor above, which logs an
    // error.
    EXPECT_FALSE(wait_value(p.buy_cosmetic("outfit", "inconnue")));
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(wait_value(p.buy_gems("poignee")), 300);
    // The order matters: "changed" comes before the notice, so the new total is already in place
    // when the notice appears.
    EXPECT_EQ(s.log, (std::vector<std::string>{"changed", "notice: +300 gemmes"}));
    EXPECT_EQ(p.gems, 300);
    s.log.clear();
    EXPECT_EQ(wait_value(p.claim_afk()), Record::object());
    EXPECT_EQ(s.log, std::vector<std::string>{"error: " + std::string(PlayerRules::AFK_LOCKED)});
    s.log.clear();
    // With nothing to claim, the offline result still has its count, gems and titles, all zero or
    // empty, and nothing is logged.
    EXPECT_EQ(wait_value(p.claim_all_achievements()),
              parse_json(R"({"count": 0, "gems": 0, "titles": []})"));
    EXPECT_TRUE(s.log.empty());

    // Two test days: the game day and the quests move on, and the next run keeps them.
    const std::string day = p.today();
    wait_value(p.test_next_day());
    wait_value(p.test_next_day());
    const auto first = parse_date_key(day);
    ASSERT_TRUE(first);
    // Two test days move the game day by exactly two from the key saved before them, and the
    // quests must follow to the same day.
    EXPECT_EQ(p.today(), date_key(*first + 2));
    EXPECT_EQ(p.quests->day_key(), p.today());
    // From here on the checks go through s.player again rather than p, which was bound before this
    // restart. The offset of 2 and the gems must come from the save.
    s.start();
    EXPECT_EQ(s.player->day_offset, 2);
    EXPECT_EQ(s.player->gems, 300);

    // The trials of a new player are locked; the status is still answered.
    const Record trials = wait_value(s.player->trials_status());
    EXPECT_FALSE(get_bool(trials, "unlocked"));
    s.log.clear();
    EXPECT_EQ(wait_value(s.player->fight_trial(1)), Record::object());
    EXPECT_EQ(s.log,
              std::vector<std::string>{"error: " + std::string(PlayerRules::TRIAL_LOCKED)});
}

// Sets up progress that a reset must erase and an owned outfit that it must keep, then checks both
// in memory and after a restart.
TEST(PlayerDataProgressOffline, AResetGivesANewGameAndKeepsTheWardrobe) {
    PlayerSession s(false);
    PlayerData& p = *s.player;
    // Set directly so that the purchase below can be paid for; the test stops there if it fails,
    // since the wardrobe checks would mean nothing without it.
    p.gems = 300;
    ASSERT_TRUE(wait_value(p.buy_cosmetic("outfit", "armure_solaire")));
    p.stages_cleared = 8;
    s.log.clear();
    // The argument matches the "leave_guild" field that the online call sends. Offline the reset
    // succeeds with a single "changed" and no notice.
    EXPECT_TRUE(wait_value(p.reset_account(false)));
    EXPECT_EQ(s.log, std::vector<std::string>{"changed"});
    EXPECT_TRUE(p.owns_cosmetic("outfit", "armure_solaire"));
    EXPECT_EQ(p.stages_cleared, 0);
    EXPECT_EQ(p.team.size(), PlayerState::STARTERS.size());
    s.start();
    EXPECT_TRUE(s.player->owns_cosmetic("outfit", "armure_solaire"));
    EXPECT_EQ(s.player->stages_cleared, 0);
}

}  // namespace
}  // namespace ardanel
