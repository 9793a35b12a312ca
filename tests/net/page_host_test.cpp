/*
 * Checks how values from the page become text and truth values, and how the game reaches the page
 * through the host that page_host() returns. A FakePageHost is that host for as long as it lives,
 * so the tests script the fake, act on it directly or through page_host(), and then read back the
 * lines it logged. Packaged scripts come from a ScopedPackagedOverride, which has to be alive when
 * the script is run. Cases without a page use NullPageHost or a fake whose page flag is false, and
 * expect null, false or desktop.
 */
#include "net/page_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/fake_page_host.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::FakePageHost;
using testing::ScopedPackagedOverride;

// Truth follows JavaScript: empty text, null, zero and NaN are false, while the text "false" and
// empty lists or records are true. Text does not: null becomes empty text, NaN becomes "null", and
// lists and records become JSON.
TEST(PageHost, ValuesFromThePageAsTextsAndTruthValues) {
    struct Case {
        const char* name;
        Record value;
        // Whole floats lose their fraction, at the top level (5.0 gives "5") and inside a record
        // (1.0 gives 1), so a number reads the same whether it arrived as an integer or a float.
        std::string text;
        bool truth;
    } cases[] = {
        {"text", "legacy", "legacy", true},
        {"empty text", "", "", false},
        {"text false", "false", "false", true},
        {"null", Record(), "", false},
        {"true", true, "true", true},
        {"false", false, "false", false},
        {"integer", 42, "42", true},
        {"zero", 0, "0", false},
        {"negative", -3, "-3", true},
        {"whole float", 5.0, "5", true},
        {"fraction", 2.5, "2.5", true},
        {"float zero", 0.0, "0", false},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "null", false},
        {"list", Record::array({1, "a"}), R"([1,"a"])", true},
        {"empty list", Record::array(), "[]", true},
        {"record", Record{{"a", 1.0}}, R"({"a":1})", true},
        {"empty record", Record::object(), "{}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page_text(c.value), c.text);
        EXPECT_EQ(page_truth(c.value), c.truth);
    }
}

TEST(PageHost, TheNullHostHasNoPage) {
    NullPageHost none;
    EXPECT_FALSE(none.has_page());
    EXPECT_FALSE(none.has_object("ArdanelLogin"));
    EXPECT_TRUE(none.get_property("ArdanelLogin", "supported").is_null());
    // The callback would set this flag. It stays false because the null host drops the callback,
    // so a caller must not count on an answer there.
    bool called = false;
    EXPECT_TRUE(none.call("ardanelPush", "ask", {"cle"}, [&](const PageArgs&) { called = true; })
                    .is_null());
    EXPECT_FALSE(called);
    EXPECT_EQ(build_kind(none), BuildKind::desktop);
    // A packaged script does not run where there is no page.
    ScopedPackagedOverride files(
        std::map<std::string, std::string>{{"scripts/net/push.js", "/* push */"}});
    // The text is packaged at this point, so the false result can only come from the lack of a
    // page.
    EXPECT_FALSE(run_packaged_script(none, "scripts/net/push.js"));
    // Until the run chooses its host, the null host is the run's.
    EXPECT_FALSE(page_host().has_page());
}

TEST(PageHost, TheRunsHostIsTheOneSet) {
    {
        FakePageHost page;
        // Addresses are compared: page_host() has to hand out this very object, because the tests
        // change the fake after it is set.
        EXPECT_EQ(&page_host(), &page);
        EXPECT_EQ(build_kind(page_host()), BuildKind::web);
        // The kind is worked out at each call, so the same host turns from web to desktop as soon
        // as it loses its page.
        page.page = false;
        EXPECT_EQ(build_kind(page_host()), BuildKind::desktop);
    }
    EXPECT_FALSE(page_host().has_page());
}

TEST(PageHost, PackagedScriptsRunOnlyWhenPackaged) {
    FakePageHost page;
    // There is a page but no packaged text yet, so nothing runs. The single line in the log at the
    // end shows that this try left no trace.
    EXPECT_FALSE(run_packaged_script(page, "scripts/net/web_login.js"));
    ScopedPackagedOverride files(
        std::map<std::string, std::string>{{"scripts/net/web_login.js", "/* login */"}});
    EXPECT_TRUE(run_packaged_script(page, "scripts/net/web_login.js"));
    // The host receives the text of the script, not its path.
    EXPECT_EQ(page.lines("script"), std::vector<std::string>{"script /* login */"});
}

TEST(PageHost, AWeakCallbackEndsWithItsHandler) {
    int calls = 0;
    // This shared pointer is the handler's only owner; the weak callback made from it does not
    // keep it alive.
    auto handler = std::make_shared<PageCallback>(
        [&](const PageArgs& args) { calls += static_cast<int>(args.size()); });
    const PageCallback handed = weak_callback(handler);
    handed({1, 2});
    EXPECT_EQ(calls, 2);
    // From here the handed callback can still be called but does nothing. Were the handler still
    // reached, the total would go from 2 to 5.
    handler.reset();
    handed({1, 2, 3});
    EXPECT_EQ(calls, 2);
}

TEST(PageHost, TheScriptedPageServesEveryKindOfPageObject) {
    // The shapes the game's page objects take: a query script, window properties the page
    // writes and the game reads or clears, and a form opened with a text and a callback.
    FakePageHost page;
    page.on_script([](const std::string& source) { return Record(source == "document.hidden"); });
    page.put("window", "ardanelOnline", "20261231-101500");
    // An object exists for has_object once something has been put on it, even if its one property
    // is null.
    page.put("window.ardanelInstall", "outcome", Record());
    std::vector<std::string> answers;
    page.on("ArdanelForms", "open", [&](const PageArgs& args, const PageCallback& callback) {
        // The callback runs inside the call to open, before it returns, so the answer is there
        // without any waiting. The second argument is passed on, and the receiver ignores it.
        callback({page_text(args[0]), false});
        return Record();
    });

    EXPECT_EQ(page_host().run_script("document.hidden"), true);
    EXPECT_EQ(page_host().get_property("window", "ardanelOnline"), "20261231-101500");
    EXPECT_TRUE(page_host().has_object("window.ardanelInstall"));
    page_host().set_property("window", "ardanelInstall", Record());
    page_host().call("ArdanelForms", "open", {R"({"title":"Compte"})"},
                     [&](const PageArgs& args) { answers.push_back(page_text(args[0])); });
    EXPECT_EQ(answers, std::vector<std::string>{R"({"title":"Compte"})"});
    // What the game does through the host is logged in call order. The test's own put calls leave
    // no line, and text arguments are quoted and escaped.
    EXPECT_EQ(page.lines(), (std::vector<std::string>{
                                "script document.hidden", "get window.ardanelOnline",
                                "has window.ardanelInstall", "set window.ardanelInstall = null",
                                R"(call ArdanelForms.open("{\"title\":\"Compte\"}", callback))"}));
    // Without a page nothing answers.
    page.page = false;
    // The script handler is still registered, so the null comes from the page flag alone.
    EXPECT_TRUE(page_host().run_script("document.hidden").is_null());
    EXPECT_TRUE(page_host().get_property("window", "ardanelOnline").is_null());
    EXPECT_EQ(page_host().traits().user_agent, "");
}

}  // namespace
}  // namespace ardanel
