/*
 * Checks the bridge that passes ask, sync and disable requests to a push object in the page and
 * turns the page's answers into PushReply values. A request returns a task at once, and its answer
 * both completes that task and emits finished. Requests queue up: the next one reaches the page
 * only when the one before it has been answered. Most of the work in a test is to start a request,
 * play the page's answer through the callback last given to that method, and then finish the task
 * to read its reply.
 */
#include "net/web_push.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <memory>

#include "support/fake_page_host.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::FakePageHost;
using testing::ScopedPackagedOverride;

// A page with the push object whose status is scripted, and the bridge's `finished` as lines.
struct PushPage {
    // Registering the status handler is what makes the push object exist. The other methods get no
    // handler, so a request stays unanswered until a test calls answer.
    explicit PushPage(bool script = true, bool object = true) {
        if (script) files.set(WebPush::SCRIPT, "/* push */");
        if (object) {
            page.on(WebPush::OBJECT, "status",
                    [this](const PageArgs&, const PageCallback&) { return status; });
        }
    }
    void listen(WebPush& push) {
        QObject::connect(&push, &WebPush::finished, [this](const QString& r, const QString& d) {
            heard.push_back(r.toStdString() + " " + d.toStdString());
        });
    }
    // The method name picks the callback to use, so a test can answer a request only after it has
    // reached the page.
    bool answer(const std::string& method, const PageArgs& args) {
        return page.answer_last(WebPush::OBJECT, method, args);
    }

    ScopedPackagedOverride files{std::map<std::string, std::string>{}};
    FakePageHost page;
    // Read by the status handler at the time of the call, so a test can change it between two
    // calls.
    Record status = "granted";
    std::vector<std::string> heard;
};

// The task stays with the test, which may finish several in any order. Where the page is played by
// hand, answer has to come first, or nothing would complete the task.
PushReply _wait(QCoro::Task<PushReply>& task) {
    return testing::finish(task);
}

TEST(WebPush, WithoutThePagesPushObjectNothingReachesThePage) {
    struct Case {
        const char* name;
        bool has_page, script, object;
    } cases[] = {
        {"no page", false, true, true},
        {"script not packaged", true, false, true},
        {"no push object", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushPage p(c.script, c.object);
        p.page.page = c.has_page;
        WebPush push;
        p.listen(push);
        EXPECT_EQ(push.status(), "unsupported");
        // None of the three is ever answered by the page: the bridge completes them by itself, and
        // nothing stays pending.
        auto ask = push.ask("cle");
        auto sync = push.sync("cle");
        auto off = push.disable();
        EXPECT_EQ(_wait(ask), (PushReply{"unsupported", ""}));
        EXPECT_EQ(_wait(sync), (PushReply{"unsupported", ""}));
        // Turning push off counts as done where there is nothing to turn off, so disable says "ok"
        // where ask and sync say "unsupported".
        EXPECT_EQ(_wait(off), (PushReply{"ok", ""}));
        EXPECT_TRUE(p.page.lines("call").empty());
        EXPECT_EQ(push.pending(), 0);
    }
}

TEST(WebPush, StatusIsThePagesText) {
    PushPage p;
    WebPush push;
    // The status is asked of the page again at each call. A null status gives empty text, which is
    // not the same as the "unsupported" given when there is no push object.
    for (const auto& [status, text] : std::vector<std::pair<Record, std::string>>{
             {"default", "default"}, {"install", "install"}, {3, "3"}, {Record(), ""}}) {
        p.status = status;
        EXPECT_EQ(push.status(), text);
    }
}

TEST(WebPush, EachRequestReachesThePageWithTheCallbackLast) {
    PushPage p;
    WebPush push;
    p.page.clear_log();
    auto ask = push.ask("CLE-1");
    EXPECT_EQ(p.page.lines("call"),
              std::vector<std::string>{R"(call ardanelPush.ask("CLE-1", callback))"});
    ASSERT_TRUE(p.answer("ask", {"ok", R"({"endpoint":"https://push.example/1"})"}));
    // The data is handed on as the text the page sent; the bridge does not parse it.
    EXPECT_EQ(_wait(ask), (PushReply{"ok", R"({"endpoint":"https://push.example/1"})"}));

    auto sync = push.sync("CLE-1");
    ASSERT_TRUE(p.answer("sync", {"ok", "{}"}));
    EXPECT_EQ(_wait(sync), (PushReply{"ok", "{}"}));
    auto off = push.disable();
    ASSERT_TRUE(p.answer("disable", {"ok", "https://push.example/1"}));
    EXPECT_EQ(_wait(off), (PushReply{"ok", "https://push.example/1"}));
    EXPECT_EQ(p.page.lines("call"),
              (std::vector<std::string>{R"(call ardanelPush.ask("CLE-1", callback))",
                                        R"(call ardanelPush.sync("CLE-1", callback))",
                                        "call ardanelPush.disable(callback)"}));
}

// A missing result and a null one differ: no argument at all gives "error", while a null result
// gives empty text. Missing data is empty, arguments after the second are dropped, and values of
// other kinds become text, so 5 gives "5" and a record gives its JSON.
TEST(WebPush, AnswersOfEveryShape) {
    struct Case {
        const char* name;
        PageArgs args;
        PushReply reply;
    } cases[] = {
        {"no argument", {}, {"error", ""}},
        {"result only", {"denied"}, {"denied", ""}},
        {"result and data", {"ok", "{\"a\":1}"}, {"ok", "{\"a\":1}"}},
        {"more than two", {"ok", "x", "y"}, {"ok", "x"}},
        {"a number result", {5}, {"5", ""}},
        {"null result and data", {Record(), Record()}, {"", ""}},
        {"a record as data", {"ok", Record{{"endpoint", "e"}}}, {"ok", R"({"endpoint":"e"})"}},
        {"a truth value as data", {"ok", true}, {"ok", "true"}},
    };
    PushPage p;
    WebPush push;
    p.listen(push);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.heard.clear();
        // One bridge serves all the cases, so even an answer without arguments has to end its
        // request. If it did not, the next ask would stay in the queue and never reach the page.
        auto ask = push.ask("cle");
        ASSERT_TRUE(p.answer("ask", c.args));
        EXPECT_EQ(_wait(ask), c.reply);
        // The signal carries the same two texts as the task. With empty data the line ends in a
        // space.
        EXPECT_EQ(p.heard, std::vector<std::string>{c.reply.result + " " + c.reply.data});
    }
}

TEST(WebPush, OneRequestAtATimeEachWithItsOwnAnswer) {
    PushPage p;
    WebPush push;
    p.listen(push);
    p.page.clear_log();
    // The request goes out as soon as it is made; the call is in the log before the task is waited
    // for.
    auto sync = push.sync("cle");
    auto ask = push.ask("cle");
    auto off = push.disable();
    // Only the first reaches the page until it has answered.
    EXPECT_EQ(p.page.lines("call"),
              std::vector<std::string>{R"(call ardanelPush.sync("cle", callback))"});
    // Counts the request the page is working on as well as the two behind it.
    EXPECT_EQ(push.pending(), 3);
    ASSERT_TRUE(p.answer("sync", {"ok", "abonnement-1"}));
    // The next request is sent while the answer is being handled, with no turn of the event loop
    // in between.
    EXPECT_EQ(p.page.lines("call").back(), R"(call ardanelPush.ask("cle", callback))");
    ASSERT_TRUE(p.answer("ask", {"denied"}));
    EXPECT_EQ(p.page.lines("call").back(), "call ardanelPush.disable(callback)");
    ASSERT_TRUE(p.answer("disable", {"ok", "fin"}));
    // The tasks are finished in the reverse of their order, which shows that a reply stays with
    // its own request and not with whoever waits first.
    EXPECT_EQ(_wait(off), (PushReply{"ok", "fin"}));
    EXPECT_EQ(_wait(ask), (PushReply{"denied", ""}));
    EXPECT_EQ(_wait(sync), (PushReply{"ok", "abonnement-1"}));
    EXPECT_EQ(p.heard, (std::vector<std::string>{"ok abonnement-1", "denied ", "ok fin"}));
    EXPECT_EQ(push.pending(), 0);
}

TEST(WebPush, APageAnsweringAtOnceIsHeard) {
    PushPage p;
    p.page.on(WebPush::OBJECT, "ask", [](const PageArgs& args, const PageCallback& callback) {
        // The answer arrives while the bridge is still inside its call to the page. The bridge
        // must be ready for it before calling, or the reply would be lost and the second request
        // would stay stuck behind the first.
        callback({"ok", "tout de suite " + page_text(args[0])});
        return Record();
    });
    WebPush push;
    auto first = push.ask("a");
    auto second = push.ask("b");
    EXPECT_EQ(_wait(first), (PushReply{"ok", "tout de suite a"}));
    EXPECT_EQ(_wait(second), (PushReply{"ok", "tout de suite b"}));
}

TEST(WebPush, StrayAndLateAnswersAreIgnored) {
    PushPage p;
    auto push = std::make_unique<WebPush>();
    p.listen(*push);
    auto ask = push->ask("cle");
    ASSERT_TRUE(p.answer("ask", {"ok", "1"}));
    EXPECT_EQ(_wait(ask).data, "1");
    // A second answer to a request already answered goes nowhere.
    ASSERT_TRUE(p.answer("ask", {"ok", "2"}));
    EXPECT_EQ(p.heard, std::vector<std::string>{"ok 1"});
    // Kept but not waited for, since its bridge goes away before the answer.
    auto next = push->sync("cle");
    // The bridge is gone before the page answers: the answer reaches nothing.
    push.reset();
    ASSERT_TRUE(p.answer("sync", {"ok", "3"}));
    // Lets the event loop run for a moment, so that a signal delivered late would be heard before
    // the check.
    QTest::qWait(5);
    EXPECT_EQ(p.heard, std::vector<std::string>{"ok 1"});
}

}  // namespace
}  // namespace ardanel
