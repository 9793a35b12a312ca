/*
 * Drives a player session's push calls and client reports between two scripted ends: a page that
 * holds or answers the push object's callbacks, and a server that records its requests. Enabling
 * fetches a key, passes it to the page and posts the subscription the page hands back; the silent
 * renewal takes the same road without a notice, and switching off posts an endpoint instead.
 * Results are read from the session's log, the recorded bodies and the local settings file. The
 * closing tests derive the kind of client from a page's traits and count its reports.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/settings_file.h"
#include "net/web_push.h"
#include "player_data_fixture.h"
#include "support/fake_page_host.h"

namespace ardanel {
namespace {

using testing::FakePageHost;
using testing::PlayerSession;
using testing::ScopedClock;
using testing::ScriptedAnswer;

constexpr const char* PUSH = WebPush::OBJECT;
constexpr const char* KEY = "CLE-PUBLIQUE";
// The page hands this over as text, while the server must receive it as a parsed record. Expected
// bodies therefore go through parse_json instead of comparing the string.
constexpr const char* SUBSCRIPTION =
    R"({"endpoint":"https://push.example/abc","keys":{"p256dh":"P","auth":"A"}})";
constexpr const char* ON = "notice: Notifications activées sur cet appareil.";
constexpr const char* OFF = "notice: Notifications désactivées sur cet appareil.";

std::string _read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A run in a page whose push object answers its status as scripted, against the scripted
// server's push routes. The page keeps the callbacks of ask, sync and disable until a test
// answers them, or answers at once once `answer_at_once` scripts it.
struct PushRun {
    // The handler reads status through this at the moment of the call, so a test can change it on
    // a running PushRun; the captured pointer also means the object must stay where it was built.
    // The routes answer with success until a test overrides one.
    explicit PushRun(bool online = true) : s(online, {{WebPush::SCRIPT, "/* push */"}}) {
        page.on(PUSH, "status", [this](const PageArgs&, const PageCallback&) { return status; });
        s.server.answer_json("GET", "/push/key", {{"key", KEY}});
        s.server.answer_json("POST", "/push/subscribe", {{"state", {{"push_devices", 1}}}});
        s.server.answer_json("POST", "/push/unsubscribe", {{"ok", true}});
    }
    // The arguments are copied into the handler and passed to the callback inside the page call
    // itself, before that call returns. A call answered this way is still counted by page_calls.
    void answer_at_once(const std::string& method, PageArgs args) {
        page.on(PUSH, method, [args](const PageArgs&, const PageCallback& callback) {
            callback(args);
            return Record();
        });
    }
    // The local settings file as a new run finds it.
    void local_settings(const std::string& text) {
        // The temporary stream closes at the end of this statement, which puts the text on disk
        // before start reads it. With a named stream the new run could find an empty file.
        std::ofstream(s.folder.file(PlayerData::LOCAL_SETTINGS)) << text;
        s.start();
    }
    // finish blocks until the task ends, so the page's answer has to be scripted first. A test
    // that wants two calls in flight keeps the tasks itself.
    std::string enable() { return testing::finish(s.player->push_enable()); }
    void disable() { testing::finish(s.player->push_disable()); }
    void auto_sync() { testing::finish(s.player->push_auto_sync()); }
    std::vector<Record> bodies(const std::string& path) const {
        std::vector<Record> out;
        for (const auto& r : s.server.requests()) {
            if (r.path == path) out.push_back(r.json());
        }
        return out;
    }
    int page_calls(const std::string& method) const {
        return static_cast<int>(page.callbacks(PUSH, method).size());
    }

    // Members are destroyed in reverse order, so page has to stay declared above s to still be
    // there when the session goes.
    FakePageHost page;  // outlives the run's push bridge
    Record status = "granted";
    PlayerSession s;
};

// All steps share one run, because what is tested is what the run remembers. An unusable key is
// not kept, so each failure leads to a new request; once a usable one has come, the server is not
// asked again, even though it would now answer AUTRE.
TEST(PlayerDataPush, TheServersKeyIsAskedUntilItGivesOne) {
    PushRun r;
    r.answer_at_once("ask", {"ok", SUBSCRIPTION});
    struct Step {
        const char* name;
        std::optional<Record> answer;  // the next answer of "/push/key", nullopt: unchanged
        std::string result;
        int key_requests;
        std::vector<std::string> log;
    } steps[] = {
        {"an empty key", Record{{"key", ""}}, "error", 1, {}},
        {"asked again", std::nullopt, "error", 2, {}},
        {"a number for a key", Record{{"key", 42}}, "error", 3, {}},
        {"no key at all", Record{{"other", "x"}}, "error", 4, {}},
        {"refused", std::nullopt, "error", 5, {"error: Erreur du serveur (500)."}},
        {"a key", Record{{"key", KEY}}, "ok", 6, {"changed", "changed", ON}},
        {"kept for the run", Record{{"key", "AUTRE"}}, "ok", 6, {"changed", "changed", ON}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.answer) r.s.server.answer_json("GET", "/push/key", *step.answer);
        // The table can carry a new body but no status code, so the 500 is set up here by name.
        // Renaming that step without changing this line would leave the previous answer in force.
        if (std::string(step.name) == "refused") {
            r.s.server.answer_json("GET", "/push/key", {}, 500);
        }
        r.s.log.clear();
        EXPECT_EQ(r.enable(), step.result);
        // The count is never reset between steps: five requests without a usable key and a sixth
        // that gives one make 6, and the last step stays at 6. The log, by contrast, is cleared
        // for each step.
        EXPECT_EQ(r.s.server.count("/push/key"), step.key_requests);
        EXPECT_EQ(r.s.log, step.log);
    }
    // The page was asked only once a key was known, always with the first key given.
    EXPECT_EQ(r.page.lines("call ardanelPush.ask"),
              (std::vector<std::string>{R"(call ardanelPush.ask("CLE-PUBLIQUE", callback))",
                                        R"(call ardanelPush.ask("CLE-PUBLIQUE", callback))"}));
}

TEST(PlayerDataPush, AnAcceptedSubscriptionSwitchesPushOnHere) {
    PushRun r;
    r.local_settings("[actualites]\nvu=7\n[notifications]\ncoupees=true\n");
    ASSERT_TRUE(r.s.player->push_off);
    r.answer_at_once("ask", {"ok", SUBSCRIPTION});
    EXPECT_EQ(r.enable(), "ok");
    const std::vector<Record> sent{Record{{"subscription", parse_json(SUBSCRIPTION)}}};
    EXPECT_EQ(r.bodies("/push/subscribe"), sent);
    EXPECT_FALSE(r.s.player->push_off);
    EXPECT_EQ(r.s.player->push_devices, 1);
    EXPECT_EQ(r.s.log, (std::vector<std::string>{"changed", "changed", ON}));
    SettingsFile cfg;
    ASSERT_TRUE(cfg.load(r.s.folder.file(PlayerData::LOCAL_SETTINGS)));
    EXPECT_EQ(cfg.get_int("actualites", "vu"), 7);
    EXPECT_EQ(cfg.value("notifications", "coupees"), "false");
}

TEST(PlayerDataPush, ARefusedSubscriptionStillAnswersOk) {
    // The dialog adds nothing of its own beside the server's error and goes on showing push
    // off until the server counts a device.
    PushRun r;
    const std::string settings = "[actualites]\nvu=7\n[notifications]\ncoupees=true\n";
    r.local_settings(settings);
    r.answer_at_once("ask", {"ok", SUBSCRIPTION});
    r.s.server.answer_json("POST", "/push/subscribe", {{"detail", "Abonnement refusé."}}, 400);
    // The result is the page's word, not the server's: the page said ok, so the call answers ok
    // although the registration came back with 400. Whether push is on here has to be read from
    // push_off.
    EXPECT_EQ(r.enable(), "ok");
    EXPECT_EQ(r.s.server.count("/push/subscribe"), 1);
    EXPECT_EQ(r.s.log, std::vector<std::string>{"error: Abonnement refusé."});
    EXPECT_TRUE(r.s.player->push_off);
    EXPECT_EQ(_read(r.s.folder.file(PlayerData::LOCAL_SETTINGS)), settings);
}

TEST(PlayerDataPush, WhatThePageAnswersDecidesTheRegistration) {
    // Builds 200 records nested in one another around the number 1. The braces balance, so the
    // text is well-formed JSON, which sets it apart from the case with plain words.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "{\"a\":";
    deep += "1" + std::string(200, '}');
    struct Case {
        const char* name;
        PageArgs answer;
        std::string result;
        bool registered;
    } cases[] = {
        {"denied", {"denied"}, "denied", false},
        {"error", {"error"}, "error", false},
        {"no answer at all", {}, "error", false},
        {"a number", {7}, "7", false},
        {"a subscription that is a list", {"ok", "[1,2]"}, "ok", false},
        {"a subscription that is no JSON", {"ok", "pas du json"}, "ok", false},
        {"a subscription that is a number", {"ok", 5}, "ok", false},
        {"no subscription", {"ok"}, "ok", false},
        {"a subscription nested too deep", {"ok", deep}, "ok", false},
        {"a subscription as a record", {"ok", parse_json(SUBSCRIPTION)}, "ok", true},
    };
    // The first answered value becomes the result, as text when it is a number, so 7 gives "7"; an
    // empty answer gives error. Registering takes more: ok followed by a record, or by text that
    // parses to one. Hence the cases that return ok without any request.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushRun r;
        r.local_settings("[notifications]\ncoupees=true\n");
        r.answer_at_once("ask", c.answer);
        EXPECT_EQ(r.enable(), c.result);
        EXPECT_EQ(r.s.server.count("/push/subscribe"), c.registered ? 1 : 0);
        EXPECT_EQ(r.s.player->push_off, !c.registered);
        if (!c.registered) {
            EXPECT_TRUE(r.s.log.empty());
        }
    }
}

// In each case below the device ends up off, also when the server refuses. Only a non-empty
// endpoint is worth a request, so an empty one, a page error and a missing page expect no body at
// all.
TEST(PlayerDataPush, SwitchingOffAlwaysEndsOffWithItsNotice) {
    struct Case {
        const char* name;
        bool page;
        PageArgs answer;
        int unsubscribe_status;
        std::vector<Record> sent;
        std::vector<std::string> log;
    } cases[] = {
        {"an endpoint",
         true,
         {"ok", "https://push.example/abc"},
         200,
         {Record{{"endpoint", "https://push.example/abc"}}},
         {"changed", OFF}},
        {"an empty endpoint", true, {"ok", ""}, 200, {}, {"changed", OFF}},
        {"the page failed", true, {"error"}, 200, {}, {"changed", OFF}},
        {"the server refused",
         true,
         {"ok", "https://push.example/abc"},
         500,
         {Record{{"endpoint", "https://push.example/abc"}}},
         {"error: Erreur du serveur (500).", "changed", OFF}},
        {"no page", false, {}, 200, {}, {"changed", OFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushRun r;
        r.page.page = c.page;
        r.local_settings("[actualites]\nvu=3\n");
        r.answer_at_once("disable", c.answer);
        if (c.unsubscribe_status != 200) {
            r.s.server.answer_json("POST", "/push/unsubscribe", {}, c.unsubscribe_status);
        }
        r.disable();
        EXPECT_EQ(r.bodies("/push/unsubscribe"), c.sent);
        EXPECT_TRUE(r.s.player->push_off);
        EXPECT_EQ(r.s.log, c.log);
        SettingsFile cfg;
        ASSERT_TRUE(cfg.load(r.s.folder.file(PlayerData::LOCAL_SETTINGS)));
        EXPECT_EQ(cfg.get_int("actualites", "vu"), 3);
        EXPECT_EQ(cfg.value("notifications", "coupees"), "true");
    }
}

// The first case meets all conditions: online, a page, push on for this device and the status
// granted as text. Each case that expects no renewal breaks exactly one of them, so a failure
// points at the condition that was lost.
TEST(PlayerDataPush, TheSilentRenewalOnlyWhenPushIsOnHere) {
    struct Case {
        const char* name;
        bool online, page, push_off;
        Record status;
        PageArgs answer;
        bool renewed;     // the page was asked to renew
        bool registered;  // the renewal went to the server
    } cases[] = {
        {"on here", true, true, false, "granted", {"ok", SUBSCRIPTION}, true, true},
        {"the page could not renew", true, true, false, "granted", {"error"}, true, false},
        {"offline", false, true, false, "granted", {"ok", SUBSCRIPTION}, false, false},
        {"no page", true, false, false, "granted", {"ok", SUBSCRIPTION}, false, false},
        {"off on this device", true, true, true, "granted", {"ok", SUBSCRIPTION}, false, false},
        {"permission not asked", true, true, false, "default", {"ok", SUBSCRIPTION}, false, false},
        {"denied", true, true, false, "denied", {"ok", SUBSCRIPTION}, false, false},
        {"a status of another kind", true, true, false, 1, {"ok", SUBSCRIPTION}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushRun r(c.online);
        r.page.page = c.page;
        r.status = c.status;
        r.s.player->push_off = c.push_off;
        r.answer_at_once("sync", c.answer);
        r.auto_sync();
        EXPECT_EQ(r.page_calls("sync"), c.renewed ? 1 : 0);
        EXPECT_EQ(r.s.server.count("/push/key"), c.renewed ? 1 : 0);
        std::vector<Record> sent;
        if (c.registered) sent.push_back(Record{{"subscription", parse_json(SUBSCRIPTION)}});
        EXPECT_EQ(r.bodies("/push/subscribe"), sent);
        // No notice in any case, and push stays as it was on this device.
        EXPECT_EQ(r.s.log,
                  c.registered ? std::vector<std::string>{"changed"} : std::vector<std::string>{});
        EXPECT_EQ(r.s.player->push_off, c.push_off);
    }
}

// Interleaves two calls that both want the page. The renewal is held at its page call while the
// enabling starts, then both are let through one after the other, and each must go by its own
// answer, not by the other's.
TEST(PlayerDataPush, OverlappingRenewalAndEnablingEachGetTheirOwnAnswer) {
    struct Case {
        const char* name;
        PageArgs enable_answer;
        std::string result;
        std::vector<std::string> registered;
    } cases[] = {
        {"both subscribe", {"ok", R"({"endpoint":"deux"})"}, "ok", {"deux", "un"}},
        {"enabling denied", {"denied"}, "denied", {"un"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushRun r;
        auto renewal = r.s.player->push_auto_sync();
        // Runs the event loop, since the key has to come back from the scripted server before the
        // page is called. Five seconds is only the limit; the wait ends as soon as the call is
        // seen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.page_calls("sync") == 1; }, 5000));
        auto enabling = r.s.player->push_enable();
        // The page has one request at a time: the enabling waits for the renewal's answer.
        EXPECT_EQ(r.page_calls("ask"), 0);
        ASSERT_TRUE(r.page.answer_last(PUSH, "sync", {"ok", R"({"endpoint":"un"})"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.page_calls("ask") == 1; }, 5000));
        ASSERT_TRUE(r.page.answer_last(PUSH, "ask", c.enable_answer));
        EXPECT_EQ(testing::finish(enabling), c.result);
        testing::finish(renewal);

        std::vector<std::string> registered;
        for (const Record& body : r.bodies("/push/subscribe")) {
            registered.push_back(get_string(get_object(body, "subscription"), "endpoint"));
        }
        // The test does not fix which registration reaches the server first, so the paths are
        // compared sorted: deux comes before un.
        std::sort(registered.begin(), registered.end());
        EXPECT_EQ(registered, c.registered);
        // The enabling reuses the key the renewal fetched. The notice below belongs to the
        // enabling alone, so a denied one leaves none, even though the renewal registered.
        EXPECT_EQ(r.s.server.count("/push/key"), 1);
        EXPECT_EQ(std::count(r.s.log.begin(), r.s.log.end(), ON), c.result == "ok" ? 1 : 0);
    }
}

TEST(PlayerDataPush, OfflineThereIsNoPushAndNothingIsSent) {
    PushRun r(false);
    // The renewal is scripted to succeed, so the empty page and server records below can only come
    // from being offline.
    r.answer_at_once("sync", {"ok", SUBSCRIPTION});
    EXPECT_EQ(r.s.player->push_status(), "unsupported");
    r.auto_sync();
    QCoro::waitFor(r.s.player->report_client());
    EXPECT_TRUE(r.s.server.requests().empty());
    EXPECT_TRUE(r.page.lines().empty());
    EXPECT_TRUE(r.s.log.empty());
}

TEST(PlayerDataPush, OnlineTheStatusIsThePages) {
    PushRun r;
    for (const char* status : {"granted", "default", "denied", "install", "unsupported"}) {
        r.status = status;
        EXPECT_EQ(r.s.player->push_status(), status);
    }
}

TEST(PlayerDataPush, WithoutThePushObjectPushIsUnsupported) {
    PushRun r;
    r.page.remove_object(PUSH);
    EXPECT_EQ(r.s.player->push_status(), "unsupported");
    EXPECT_EQ(r.enable(), "unsupported");
    EXPECT_EQ(r.s.server.count("/push/subscribe"), 0);
    EXPECT_TRUE(r.page.lines("call").empty());
}

// The decision goes by rank. The build comes first, so an Android or desktop build ignores its
// page; then the signs of an installed page, which win even on a phone; then the words in the
// agent. What remains is a desktop unless a Mac reports several touch points: 5 gives mobile, 1
// gives ordinateur, and 10 on Win32 stays ordinateur.
TEST(PlayerDataClient, TheKindOfClient) {
    const auto traits = [](std::string mode, bool standalone, std::string agent, int touch,
                           std::string platform) {
        return PageTraits{std::move(mode), standalone, std::move(agent), touch,
                          std::move(platform)};
    };
    const std::string desktop_agent =
        "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0";
    struct Case {
        const char* name;
        BuildKind build;
        PageTraits page;
        std::string kind;
    } cases[] = {
        {"the Android build", BuildKind::android, traits("", false, desktop_agent, 0, "Linux"),
         "android"},
        {"the Android build, whatever the page says", BuildKind::android,
         traits("standalone", true, "iPhone", 5, "MacIntel"), "android"},
        {"the desktop build", BuildKind::desktop, traits("", false, "", 0, ""), "ordinateur"},
        {"the desktop build, whatever the page says", BuildKind::desktop,
         traits("standalone", true, "Android Mobile", 5, "MacIntel"), "ordinateur"},
        {"installed: standalone display", BuildKind::web,
         traits("standalone", false, desktop_agent, 0, "Linux x86_64"), "installe"},
        {"installed: the browser's flag", BuildKind::web,
         traits("browser", true, desktop_agent, 0, "Linux x86_64"), "installe"},
        {"installed on a phone", BuildKind::web,
         traits("standalone", false, "Mozilla/5.0 (Linux; Android 14) Mobile", 5, "Linux"),
         "installe"},
        {"Android", BuildKind::web,
         traits("browser", false, "Mozilla/5.0 (Linux; Android 14)", 0, "Linux armv8l"), "mobile"},
        {"iPhone", BuildKind::web,
         traits("browser", false, "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)", 5, "iPhone"),
         "mobile"},
        {"iPad", BuildKind::web, traits("", false, "Mozilla/5.0 (iPad; CPU OS 12_0)", 5, "iPad"),
         "mobile"},
        {"iPod", BuildKind::web, traits("", false, "Mozilla/5.0 (iPod touch)", 5, "iPod"),
         "mobile"},
        {"Mobile", BuildKind::web,
         traits("", false, "Mozilla/5.0 (Mobile; rv:120.0) Firefox", 0, ""), "mobile"},
        {"a tablet that says Mac", BuildKind::web,
         traits("browser", false, "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15) Safari", 5,
                "MacIntel"),
         "mobile"},
        {"a Mac with one touch point", BuildKind::web,
         traits("browser", false, "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15) Safari", 1,
                "MacIntel"),
         "ordinateur"},
        {"a touch screen that is no Mac", BuildKind::web,
         traits("browser", false, desktop_agent, 10, "Win32"), "ordinateur"},
        {"words are matched as written", BuildKind::web,
         traits("browser", false, "mozilla (android; iphone; mobile)", 0, "Linux"), "ordinateur"},
        {"a plain desktop browser", BuildKind::web,
         traits("browser", false, desktop_agent, 0, "Linux x86_64"), "ordinateur"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerData::client_kind(c.build, c.page), c.kind);
    }

    // The run's own kind comes from its page host.
    PlayerSession s(false);
    EXPECT_EQ(s.player->client_kind(), "ordinateur");
    // Created after the session and found by it all the same, so the host is looked up when the
    // kind is asked for. Clearing its page flag gives the desktop answer again although the iPhone
    // traits are still set.
    FakePageHost page;
    page.page_traits = traits("browser", false, "Mozilla/5.0 (iPhone)", 5, "iPhone");
    EXPECT_EQ(s.player->client_kind(), "mobile");
    page.page = false;
    EXPECT_EQ(s.player->client_kind(), "ordinateur");
}

TEST(PlayerDataClient, OneReportADayPerRun) {
    ScopedClock time;
    PlayerSession s;
    // Gives the 401 further down something it could end: a request made through remote would drop
    // the session, a report must not.
    s.api->save_session("jeton");
    s.server.answer_json("POST", "/activity/client", Record::object());
    const auto report = [&] { QCoro::waitFor(s.player->report_client()); };
    report();
    report();
    EXPECT_EQ(s.server.count("/activity/client"), 1);
    EXPECT_EQ(s.server.requests().back().json(), (Record{{"platform", "ordinateur"}}));

    // A failed report is not sent again that day, shows nothing and ends no session.
    time.clock.set_unix_time(1'767'139'190.0);  // 2025-12-30 23:59:50
    // The clock now stands on a later day than the first report, so one more request is due; it
    // fails, and the second call still sends nothing, which makes 2. The step of 20 seconds
    // further down lands at 00:00:10 of the next day.
    s.server.answer_json("POST", "/activity/client", {{"detail", "Session expirée."}}, 401);
    report();
    report();
    EXPECT_EQ(s.server.count("/activity/client"), 2);
    EXPECT_TRUE(s.log.empty());
    EXPECT_TRUE(s.api->has_session());

    // Past midnight the next arrival reports again, and a new run reports on its own.
    time.clock.advance(20);
    report();
    EXPECT_EQ(s.server.count("/activity/client"), 3);
    // The day of the last report does not survive a restart: a new run on the same day reports
    // again and takes the count from 3 to 4.
    s.start();
    report();
    EXPECT_EQ(s.server.count("/activity/client"), 4);
    EXPECT_TRUE(s.log.empty());
}

TEST(PlayerDataClient, OfflineNoReport) {
    ScopedClock time;
    PlayerSession s(false);
    QCoro::waitFor(s.player->report_client());
    time.clock.advance(86'400);
    QCoro::waitFor(s.player->report_client());
    EXPECT_TRUE(s.server.requests().empty());
}

}  // namespace
}  // namespace ardanel
