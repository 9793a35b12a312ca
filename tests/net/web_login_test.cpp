/*
 * Checks the bridge between the game and a login form that lives in the page. Building a WebLogin
 * runs the packaged script, looks for the page object and binds one callback to it; show,
 * set_status, hide and destroy then become calls on that object. Answers travel back through the
 * callback and leave as signals, chosen by the number of arguments. LoginPage has to be set up
 * before the WebLogin, since the constructor already talks to the page. The log of p.page tells
 * what the game sent, and p.heard what the signals carried.
 */
#include "net/web_login.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "support/fake_page_host.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::FakePageHost;
using testing::ScopedPackagedOverride;

constexpr const char* SCRIPT_TEXT = "/* formulaire de connexion */";

// A page that has the login form, and the signals the bridge emits as lines.
struct LoginPage {
    // The defaults make a page with a working form. Turning one flag off leaves out either the
    // packaged script or the page object, two of the ways in which the form can be unavailable.
    explicit LoginPage(bool script = true, bool object = true) {
        if (script) files.set(WebLogin::SCRIPT, SCRIPT_TEXT);
        if (object) page.put(WebLogin::OBJECT, "supported", true);
    }
    // The connections have no receiver object, so they last until the WebLogin is destroyed. The
    // lambdas hold a pointer to this LoginPage, which therefore has to outlive the bridge it
    // listens to.
    void listen(WebLogin& login) {
        QObject::connect(
            &login, &WebLogin::submitted,
            [this](const QString& user, const QString& password, bool create, const QString& email,
                   bool age) {
                heard.push_back("submitted " + user.toStdString() + " | " + password.toStdString() +
                                " | " + (create ? "create" : "login") + " | " +
                                email.toStdString() + " | " + (age ? "age" : "no age"));
            });
        QObject::connect(&login, &WebLogin::recovery_requested, [this](bool legacy) {
            heard.push_back(legacy ? "recovery legacy" : "recovery");
        });
    }
    // Plays the part of the page: passes the arguments to the callback that the latest bind call
    // received.
    bool answer(const PageArgs& args) { return page.answer_last(WebLogin::OBJECT, "bind", args); }

    // Starts with no packaged file at all, so the login script exists only if the constructor adds
    // it.
    ScopedPackagedOverride files{std::map<std::string, std::string>{}};
    FakePageHost page;
    std::vector<std::string> heard;
};

TEST(WebLogin, BindsItsCallbackOnceTheScriptHasRun) {
    LoginPage p;
    WebLogin login;
    // The whole log is compared, so the constructor does these three things in this order and
    // nothing more. In particular it does not read "supported", which would show as a get line.
    EXPECT_EQ(p.page.lines(),
              (std::vector<std::string>{std::string("script ") + SCRIPT_TEXT, "has ArdanelLogin",
                                        "call ArdanelLogin.bind(callback)"}));
    EXPECT_TRUE(login.is_supported());
}

TEST(WebLogin, WithoutAWorkingPageFormTheGameKeepsItsOwn) {
    struct Case {
        const char* name;
        bool has_page, script, object;
        // The value is judged by its truth, not its type: the number 1 is enough, while 0 and null
        // are not.
        Record supported;  // the page's "supported" property
        bool expected;
    } cases[] = {
        {"no page", false, true, true, true, false},
        {"script not packaged", true, false, true, true, false},
        {"no page object", true, true, false, true, false},
        {"supported false", true, true, true, false, false},
        {"supported missing", true, true, true, Record(), false},
        {"supported zero", true, true, true, 0, false},
        {"supported as a number", true, true, true, 1, true},
        {"supported", true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginPage p(c.script, c.object);
        // Set before the bridge is built, so that its constructor already finds no page.
        p.page.page = c.has_page;
        if (c.object) p.page.put(WebLogin::OBJECT, "supported", c.supported);
        WebLogin login;
        EXPECT_EQ(login.is_supported(), c.expected);
        // Drops the lines of the constructor and of is_supported, so the counts below come from
        // the next three calls alone.
        p.page.clear_log();
        login.show("lina", true);
        login.set_status("Connexion…", true);
        login.hide();
        const std::vector<std::string> sent = p.page.lines("call");
        // A working form gets one call each from show, set_status and hide, which makes three, and
        // one property write from show. In the other cases the same calls are harmless to make and
        // send nothing.
        EXPECT_EQ(sent.size(), c.expected ? 3u : 0u);
        EXPECT_EQ(p.page.lines("set").size(), c.expected ? 1u : 0u);
    }
}

TEST(WebLogin, ShowTellsWhetherAnEmailIsNeededFirst) {
    LoginPage p;
    WebLogin login;
    // The second pass shows that false is written as well. Otherwise the true of the first opening
    // would stay on the page and the form would go on asking for an e-mail.
    for (const bool email : {true, false}) {
        p.page.clear_log();
        login.show("Lina", email);
        std::vector<std::string> writes;
        for (const std::string& line : p.page.lines()) {
            // Keeps writes and calls together in their order, leaving out reads and lookups. The
            // property has to be written before show, so that a form reading it while it opens
            // finds the right value.
            if (line.rfind("set ", 0) == 0 || line.rfind("call ", 0) == 0) writes.push_back(line);
        }
        EXPECT_EQ(writes,
                  (std::vector<std::string>{
                      std::string("set ArdanelLogin.emailRequired = ") + (email ? "true" : "false"),
                      R"(call ArdanelLogin.show("Lina"))"}));
        EXPECT_EQ(p.page.peek(WebLogin::OBJECT, "emailRequired"), email);
    }
    p.page.clear_log();
    // The last argument may be left out, as in the next call; the page then still receives three
    // values, the third being false.
    login.set_status("Pseudo déjà pris", false, true);
    login.set_status("Connexion…", true);
    login.hide();
    EXPECT_EQ(
        p.page.lines("call"),
        (std::vector<std::string>{R"(call ArdanelLogin.setStatus("Pseudo déjà pris", false, true))",
                                  R"(call ArdanelLogin.setStatus("Connexion…", true, false))",
                                  "call ArdanelLogin.hide()"}));
}

// One callback serves two kinds of answer. A single argument is a recovery request, legacy only if
// it is the text "legacy"; five arguments are a submission; the other counts tried here, 0, 2, 3
// and 6, emit nothing. In a submission the first, second and fourth values are read as text and
// the third and fifth as truth values, so 42 becomes the user "42", null an empty password, and
// "oui" a yes for the age.
TEST(WebLogin, ThePageAnswersByTheirCount) {
    struct Case {
        const char* name;
        PageArgs args;
        // Left empty where the answer must not emit any signal.
        std::vector<std::string> heard;
    } cases[] = {
        {"legacy recovery", {"legacy"}, {"recovery legacy"}},
        {"e-mail recovery", {"email"}, {"recovery"}},
        {"recovery with a number", {7}, {"recovery"}},
        {"recovery with null", {Record()}, {"recovery"}},
        {"recovery with a record", {Record{{"legacy", true}}}, {"recovery"}},
        {"log-in",
         {"lina", "secret", false, "", false},
         {"submitted lina | secret | login |  | no age"}},
        {"sign-up",
         {"lina", "secret", true, "lina@exemple.fr", true},
         {"submitted lina | secret | create | lina@exemple.fr | age"}},
        {"values of other kinds",
         {42, Record(), 1, Record{{"a", 1}}, "oui"},
         {R"(submitted 42 |  | create | {"a":1} | age)"}},
        {"falsy values",
         {Record::array(), 2.5, 0, false, ""},
         {"submitted [] | 2.5 | login | false | no age"}},
        {"no argument", {}, {}},
        {"two arguments", {"lina", "secret"}, {}},
        {"three arguments", {"lina", "secret", true}, {}},
        {"six arguments", {"lina", "secret", true, "", true, "de trop"}, {}},
    };
    LoginPage p;
    WebLogin login;
    p.listen(login);
    // The same bridge takes all the answers in turn, since a player may submit several times: an
    // answer does not use up the callback.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.heard.clear();
        ASSERT_TRUE(p.answer(c.args));
        EXPECT_EQ(p.heard, c.heard);
    }
}

TEST(WebLogin, AnswersAfterDestroyOrItsEndAreIgnored) {
    LoginPage p;
    {
        WebLogin login;
        p.listen(login);
        p.page.clear_log();
        login.destroy();
        EXPECT_EQ(p.page.lines("call"), std::vector<std::string>{"call ArdanelLogin.destroy()"});
        // The page object still says it is supported, so this false comes from the bridge itself
        // having let go.
        EXPECT_FALSE(login.is_supported());
        p.page.clear_log();
        login.show("lina", false);
        login.hide();
        // A second destroy is allowed and sends nothing, like show and hide after the first one.
        login.destroy();
        EXPECT_TRUE(p.page.lines("call").empty());
        // The page still holds the callback it was given.
        ASSERT_TRUE(p.answer({"lina", "secret", false, "", false}));
        EXPECT_TRUE(p.heard.empty());
    }
    // A bridge of a rebuilt main screen: the old one is gone, its callback does nothing.
    {
        auto login = std::make_unique<WebLogin>();
        p.listen(*login);
        // The bridge ends here without a call to destroy, while the page keeps its callback. A
        // callback that still reached for the bridge would touch freed memory.
        login.reset();
        ASSERT_TRUE(p.answer({"legacy"}));
        EXPECT_TRUE(p.heard.empty());
    }
    // Without a page object there is nothing to destroy.
    p.page.remove_object(WebLogin::OBJECT);
    // Built after the object was removed, so it never bound anything and destroy has nobody to
    // tell.
    WebLogin none;
    p.page.clear_log();
    none.destroy();
    EXPECT_TRUE(p.page.lines("call").empty());
}

}  // namespace
}  // namespace ardanel
