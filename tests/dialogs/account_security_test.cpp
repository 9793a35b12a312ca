// The account security form in its five modes against the scripted server, driven by typing
// and clicks: the bodies sent, the checks that send nothing, and what each success leaves.
#include "dialogs/account_security.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "engine/text_label.h"
#include "net/api.h"
#include "state/player_data_fixture.h"
#include "support/fake_page_host.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "support/widget_waits.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/native_form.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::PlayerSession;

// The form alone in a plain window, without the shell. Members are destroyed in reverse order, so
// the window and the form it owns go before the session whose player and API the form refers to.
struct SecurityFixture {
    PlayerSession session;
    QWidget window;
    AccountSecurity* form = nullptr;

    // extra: packaged files to replace (the page's form script).
    explicit SecurityFixture(std::map<std::string, std::string> extra = {})
        : session(true, std::move(extra)) {
        theme_root(&window);
        window.resize(1100, 900);
        form = new AccountSecurity(*session.player, *session.api, &window);
        window.show();
    }
    PlayerData& player() { return *session.player; }
    // Gives null when the form has no such input, which the tests also use to tell that a form was
    // replaced by its result.
    QLineEdit* line(const char* key) const { return qobject_cast<QLineEdit*>(form->input(key)); }
    // Replaces whatever the field held, then sends key events instead of calling setText, so the
    // field's own input limits apply as they do for a player. A failed ASSERT leaves only this
    // helper; the test itself goes on.
    void type(const char* key, const QString& text) {
        QLineEdit* l = line(key);
        ASSERT_NE(l, nullptr) << key;
        l->clear();
        l->setFocus();
        // One key press per character, accented letters and emoji included (QTest::keyClicks
        // takes ASCII only).
        for (const uint c : text.toUcs4()) {
            // The key code is 0, so the field inserts the event's text. A character outside the
            // BMP travels as one event holding both of its UTF-16 units; sent one by one they
            // would be lone surrogates.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
            QCoreApplication::sendEvent(l, &press);
        }
    }
    // A disabled button ignores clicks, so its state is checked first; otherwise the mistake would
    // only show up later as a timeout.
    void send() {
        ASSERT_TRUE(form->send_button()->isVisible());
        ASSERT_TRUE(form->send_button()->isEnabled());
        QTest::mouseClick(form->send_button(), Qt::LeftButton, {},
                          form->send_button()->rect().center());
    }
    bool until(const std::function<bool()>& pred) {
        return testing::wait_for(pred);
    }
    // For checks that nothing happens: there is no condition to wait for, so the event loop runs
    // for a fixed time in which a wrong request could still arrive.
    void settle(int ms = 150) {
        testing::run_events_for(ms);
    }
    QString status() const { return form->status_line()->text(); }
    void screenshot(const std::string& name) {
        testing::save_screenshot(window, name);
    }
};

// Each mode: what is typed, the route and the exact body it sends, with the session's token
// or without one (the login panel's forms).
TEST(AccountSecurity, EachModeSendsItsBodyAsTyped) {
    struct Row {
        const char* mode;
        std::vector<std::pair<const char*, QString>> typed;
        const char* route;
        Record body;
        bool token;
    };
    // The spaces at both ends must reach the server untouched, and É is the only capital, so the
    // password rule has to accept accented capitals.
    const QString strong = QStringLiteral(" Ébène42x ");
    // The confirmation is typed but is never part of a body. The leading and trailing spaces in
    // the addresses are sent as typed too.
    const std::vector<Row> rows = {
        {"email", {{"email", " moi@exemple.fr"}, {"password", "ancien mot"}}, "/account/email",
         Record{{"email", " moi@exemple.fr"}, {"password", "ancien mot"}}, true},
        {"forgot", {{"email", "moi@exemple.fr "}}, "/auth/password/forgot",
         Record{{"email", "moi@exemple.fr "}}, false},
        {"recover",
         {{"username", "Lina"}, {"code", "ABCD-EFGH"}, {"new_password", strong}, {"confirm", strong}},
         "/auth/recover",
         Record{{"username", "Lina"}, {"code", "ABCD-EFGH"}, {"new_password", strong.toStdString()}},
         false},
        {"code", {{"password", "secret"}}, "/account/recovery-code", Record{{"password", "secret"}},
         true},
        {"password", {{"password", "ancien"}, {"new_password", strong}, {"confirm", strong}},
         "/account/password",
         Record{{"password", "ancien"}, {"new_password", strong.toStdString()}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        SecurityFixture f;
        // Rows without a token run with no saved session, as a player at the login panel would.
        if (row.token) f.session.api->save_session("jeton-1");
        // One answer fits all five modes: the mail forms read the message and the code form reads
        // the code.
        f.session.server.answer_json("POST", row.route, Record{{"message", "ok"}, {"code", "C-1"}});
        f.form->open_mode(QString::fromLatin1(row.mode));
        EXPECT_EQ(f.form->mode(), QString::fromLatin1(row.mode));
        ASSERT_TRUE(f.form->isVisible());
        f.screenshot(std::string("security_") + row.mode);
        for (const auto& [key, text] : row.typed) f.type(key, text);
        f.send();
        // The request has to be on record before requests().back() is read.
        ASSERT_TRUE(f.until([&] { return f.session.server.count(row.route) == 1; }));
        const auto& req = f.session.server.requests().back();
        EXPECT_EQ(req.method, "POST");
        EXPECT_EQ(req.json(), row.body);
        EXPECT_EQ(req.has_header("Authorization"), row.token);
        if (row.token) {
            EXPECT_EQ(req.header("Authorization"), "Bearer jeton-1");
        }
        // Lets the form finish with the answer before the next row destroys this fixture.
        ASSERT_TRUE(f.until([&] { return !f.form->busy(); }));
    }
}

TEST(AccountSecurity, TheNewPasswordChecksSendNothing) {
    struct Row {
        const char* mode;
        QString password;
        QString confirm;
        QString status;
    };
    // Both texts are compared, because the rule is expected for a weak password even when the two
    // fields agree, and the mismatch only for a password that passes the rule.
    const QString rule = UIKit::PASSWORD_RULE;
    const QString mismatch = QString::fromUtf8(AccountSecurity::MISMATCH);
    // Seven code points, one outside the BMP: the rule counts characters, not UTF-16 units.
    const QString seven = QStringLiteral("Ab1cd") + QString::fromUcs4(U"\U0001F600") + "e";
    // "abcdefgh1" lacks a capital and "Abcdefgh" a digit. The seven-character password takes eight
    // UTF-16 units, so a check on QString::size() would count one too many.
    const std::vector<Row> rows = {
        {"password", "abcdefgh1", "abcdefgh1", rule},
        {"password", "Abcdefgh1", "Abcdefgh2", mismatch},
        {"recover", seven, seven, rule},
        {"recover", QString(129, 'a') + "A1", QString(129, 'a') + "A1", rule},
        {"recover", "Abcdefgh", "Abcdefgh", rule},
    };
    for (const Row& row : rows) {
        // Traced by password, since the same mode appears in several rows.
        SCOPED_TRACE(row.password.toStdString());
        SecurityFixture f;
        f.form->open_mode(QString::fromLatin1(row.mode));
        // The other fields are filled in, so that only the new password can be what stops the
        // form.
        if (QString(row.mode) == "recover") {
            f.type("username", "Lina");
            f.type("code", "C");
        } else {
            f.type("password", "ancien");
        }
        f.type("new_password", row.password);
        f.type("confirm", row.confirm);
        f.send();
        // Gives a request sent by mistake the time to reach the server before its list is checked.
        f.settle(100);
        EXPECT_EQ(f.status(), row.status);
        EXPECT_TRUE(f.form->send_button()->isEnabled());
        EXPECT_TRUE(f.session.server.requests().empty());
        // What was typed stays, ready to be corrected.
        EXPECT_EQ(f.line("new_password")->text(), row.password.left(128));
    }
}

TEST(AccountSecurity, ACodeIsShownOnceAndAMissingCodeIsAFailure) {
    SecurityFixture f;
    f.session.api->save_session("jeton");
    // A successful status without a code must not pass as success, or the player would be told
    // they are protected while holding nothing.
    f.session.server.answer_json("POST", "/account/recovery-code", Record{{"ok", true}});
    f.form->open_mode("code");
    f.type("password", "secret");
    f.send();
    // Leaves the checking text behind as well, so that the next line reads the final status.
    ASSERT_TRUE(f.until([&] { return !f.form->busy() && f.status() != AccountSecurity::CHECKING; }));
    EXPECT_EQ(f.status(), QString::fromUtf8(AccountSecurity::NO_CODE));
    EXPECT_FALSE(f.player().recovery_ready);
    // The password stays, so the next two sends need no new typing.
    EXPECT_EQ(f.line("password")->text(), "secret");

    // A code that is a number and not a text counts as missing.
    f.session.server.answer_json("POST", "/account/recovery-code", Record{{"code", 1234}});
    f.send();
    // The status already holds the same message from the first attempt, so only the server's count
    // shows that this second request took place.
    ASSERT_TRUE(f.until([&] { return f.session.server.count("/account/recovery-code") == 2; }));
    ASSERT_TRUE(f.until([&] { return !f.form->busy(); }));
    EXPECT_EQ(f.status(), QString::fromUtf8(AccountSecurity::NO_CODE));
    EXPECT_FALSE(f.player().recovery_ready);

    f.session.server.answer_json("POST", "/account/recovery-code", Record{{"code", "ZX-81-QQ"}});
    f.send();
    // In this mode the form that is filled in has no "code" input; it appears only with the
    // result, so its presence marks success.
    ASSERT_TRUE(f.until([&] { return f.line("code") != nullptr; }));
    EXPECT_TRUE(f.player().recovery_ready);
    EXPECT_EQ(f.line("code")->text(), "ZX-81-QQ");
    EXPECT_TRUE(f.line("code")->isReadOnly());
    EXPECT_FALSE(f.form->send_button()->isVisible());
    EXPECT_EQ(f.line("password"), nullptr);
    f.screenshot("security_code_shown");
    // Kept to look at the field after closing: its text must be wiped at once, not merely hidden,
    // so the code does not linger in a widget.
    QLineEdit* shown = f.line("code");
    QTest::mouseClick(f.form->close_button(), Qt::LeftButton, {}, f.form->close_button()->rect().center());
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_TRUE(shown->text().isEmpty());
    // Opening the mode again starts from an empty password form; the code shown before cannot be
    // brought back.
    f.form->open_mode("code");
    EXPECT_EQ(f.line("code"), nullptr);
    ASSERT_NE(f.line("password"), nullptr);
    EXPECT_TRUE(f.line("password")->text().isEmpty());
}

TEST(AccountSecurity, MailModesShowTheMessageAndKeepThePendingAddress) {
    struct Row {
        const char* mode;
        Record answer;
        QString help;
        std::string pending;
    };
    // A message with markup is expected back character for character. When the message is missing
    // or is not a text, as with 5, the form falls back to its own wording. Only the e-mail mode
    // leaves a pending address on the player.
    const std::vector<Row> rows = {
        {"email", Record{{"message", "<b>Lien envoyé</b>"}}, "<b>Lien envoyé</b>", "neuf@ex.fr"},
        {"email", Record::object(), AccountSecurity::LINK_SENT, "neuf@ex.fr"},
        {"forgot", Record{{"message", 5}}, AccountSecurity::LINK_SENT, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        SecurityFixture f;
        f.player().account_email = "ancien@ex.fr";
        f.session.server.answer_json("POST", QString(row.mode) == "email" ? "/account/email"
                                                                           : "/auth/password/forgot",
                                     row.answer);
        f.form->open_mode(row.mode);
        if (QString(row.mode) == "email") {
            // The form opens with the account's present address; typing the new one clears it
            // first.
            EXPECT_EQ(f.line("email")->text(), "ancien@ex.fr");
            f.type("password", "secret");
        }
        f.type("email", "neuf@ex.fr");
        f.send();
        // The result replaces the inputs, so the loss of the e-mail field tells that the answer
        // was handled.
        ASSERT_TRUE(f.until([&] { return f.form->input("email") == nullptr; }));
        // The answers carry no address, so the pending one has to come from what was typed.
        EXPECT_EQ(f.player().email_pending, row.pending);
        EXPECT_FALSE(f.form->send_button()->isVisible());
        QStringList texts;
        for (TextLabel* l : f.form->findChildren<TextLabel*>()) texts << l->text();
        EXPECT_TRUE(texts.contains("Vérifie ta boîte e-mail"));
        EXPECT_TRUE(texts.contains(row.help)) << texts.join(" | ").toStdString();
        if (QString(row.mode) == "forgot") f.screenshot("security_mail_sent");
    }
}

TEST(AccountSecurity, ANewPasswordEndsTheSessionInOrder) {
    for (const char* mode : {"password", "recover"}) {
        SCOPED_TRACE(mode);
        SecurityFixture f;
        // A session is saved for the recovery mode too, so both modes must end one that exists.
        f.session.api->save_session("jeton");
        f.player().logged_in = true;
        const bool own = QString(mode) == "password";
        f.session.server.answer_json("POST", own ? "/account/password" : "/auth/recover",
                                     Record{{"ok", true}});
        // Both signals write into one list, which makes their relative order testable: the session
        // ends first, then the notice is given.
        std::vector<std::string> order;
        QObject::connect(f.session.player.get(), &PlayerData::session_required, [&] {
            // The visibility is read inside the handler, at the moment of the signal. A form still
            // open would put a different text in the list and fail the comparison below.
            order.push_back(f.form->isVisible() ? "session (form open)" : "session");
            // The token has to be gone before the signal, so that a listener which starts a new
            // login does not find the old session.
            EXPECT_FALSE(f.session.api->has_session());
        });
        QObject::connect(f.session.player.get(), &PlayerData::notice,
                         [&](const QString& t) { order.push_back(t.toStdString()); });
        f.form->open_mode(mode);
        if (own) {
            f.type("password", "ancien");
        } else {
            f.type("username", "Lina");
            f.type("code", "C-1");
        }
        f.type("new_password", "Nouveau77");
        f.type("confirm", "Nouveau77");
        // Taken before sending, so the typed password can be checked as wiped after the form has
        // closed.
        QLineEdit* typed = f.line("new_password");
        f.send();
        ASSERT_TRUE(f.until([&] { return order.size() == 2; }));
        // Compares the whole list, so a repeated or swapped signal fails as well.
        EXPECT_EQ(order, (std::vector<std::string>{"session", AccountSecurity::PASSWORD_SAVED}));
        EXPECT_FALSE(f.player().logged_in);
        EXPECT_TRUE(typed->text().isEmpty());
    }
}

// Refusals show the server's text as plain text; a 401 does not end the session.
TEST(AccountSecurity, RefusalsKeepTheFormAndTheSession) {
    SecurityFixture f;
    f.session.api->save_session("jeton");
    f.player().logged_in = true;
    int sessions = 0;
    QObject::connect(f.session.player.get(), &PlayerData::session_required, [&] { ++sessions; });
    f.form->open_mode("code");
    f.type("password", "faux");
    // Three kinds of refusal: a text detail is shown as it is, a 500 without detail gives the
    // general message with its number, and a detail that is a record and not a text gives the
    // general refusal.
    const std::vector<std::pair<int, Record>> answers = {
        {401, Record{{"detail", "<i>Mot de passe incorrect.</i>"}}},
        {500, Record::object()},
        {400, Record{{"detail", Record{{"x", 1}}}}},
    };
    const std::vector<QString> shown = {"<i>Mot de passe incorrect.</i>",
                                        QString(Api::ERROR_STATUS).replace("%d", "500"),
                                        Api::ERROR_REFUSED};
    for (size_t i = 0; i < answers.size(); ++i) {
        f.session.server.answer_json("POST", "/account/recovery-code", answers[i].second,
                                     answers[i].first);
        // Sends the same field again without retyping, which works only if the refusal left the
        // password and the button in place.
        f.send();
        ASSERT_TRUE(f.until([&] {
            // The count must reach i + 1, since being idle is also true before the request leaves.
            return f.session.server.count("/account/recovery-code") == int(i + 1) && !f.form->busy();
        }));
        EXPECT_EQ(f.status(), shown[i]);
        EXPECT_EQ(f.line("password")->text(), "faux");
        EXPECT_TRUE(f.form->send_button()->isEnabled());
    }
    f.screenshot("security_refused");
    // Covers all three refusals at once, the 401 included: a wrong password here says nothing
    // about the token.
    EXPECT_EQ(sessions, 0);
    EXPECT_TRUE(f.player().logged_in);
    EXPECT_TRUE(f.session.api->has_session());
}

// The web build: the page draws each mode's form. Its answers take the same checks and routes,
// and the status lines and the code shown go back to the page.
TEST(AccountSecurity, ThePageDrawsTheFormsAndItsAnswersTakeTheSameRoad) {
    // The page object and the packaged script are both in place before the fixture builds the
    // form; drawn() being false then confirms that the page, and not the widget, shows the fields.
    testing::FakePageHost page;
    page.add_object(NativeForm::PAGE_OBJECT);
    SecurityFixture f(
        std::map<std::string, std::string>{{NativeForm::PAGE_SCRIPT, "/* formulaires */"}});
    ASSERT_FALSE(f.form->drawn());
    f.session.api->save_session("jeton");
    const std::string object = NativeForm::PAGE_OBJECT;
    // Plays the page's reply to the latest open call, with the typed values as JSON. The same call
    // can be answered more than once, as after a refused password. A failed ASSERT leaves only the
    // lambda.
    auto answer = [&](const char* values) {
        ASSERT_TRUE(page.answer_last(object, "open", {Record(values), Record(false)}));
    };
    auto statuses = [&] { return page.lines("call " + object + ".status"); };
    // Builds the exact line the fake page logs for a status call; the text goes through the JSON
    // writer so that quotes and accents are escaped the same way.
    auto status_call = [](const QString& text, bool busy) {
        return "call ArdanelForms.status(" + dump_json(Record(text.toStdString())) + ", " +
               (busy ? "true" : "false") + ")";
    };

    // The password change: the rule and the mismatch go to the page, nothing is sent.
    f.form->open_mode("password");
    EXPECT_FALSE(f.form->isVisible());
    ASSERT_EQ(page.lines("call " + object + ".open").size(), 1u);
    EXPECT_NE(page.lines("call " + object + ".open")[0].find("new_password"), std::string::npos);
    // Both fields agree on a password that is too weak, so the rule is reported; the next answer
    // passes the rule but differs in its confirmation.
    answer(R"({"password": "ancien", "new_password": "court", "confirm": "court"})");
    answer(R"({"password": "ancien", "new_password": "Nouveau77", "confirm": "Nouveau78"})");
    f.settle(100);
    EXPECT_EQ(statuses(), (std::vector<std::string>{
                              status_call(UIKit::PASSWORD_RULE, false),
                              status_call(QString::fromUtf8(AccountSecurity::MISMATCH), false)}));
    EXPECT_TRUE(f.session.server.requests().empty());

    // The code: sent with the token, shown by the page once, the password never in its log.
    page.clear_log();
    // The log was just cleared, so the counts that follow concern this mode only.
    f.session.server.answer_json("POST", "/account/recovery-code", Record{{"code", "ZX-81-QQ"}});
    f.form->open_mode("code");
    answer(R"({"password": "secret"})");
    ASSERT_TRUE(f.until([&] { return f.session.server.count("/account/recovery-code") == 1; }));
    ASSERT_TRUE(f.until([&] { return !f.form->busy(); }));
    EXPECT_EQ(f.session.server.requests().back().json(), Record({{"password", "secret"}}));
    EXPECT_EQ(f.session.server.requests().back().header("Authorization"), "Bearer jeton");
    EXPECT_TRUE(f.player().recovery_ready);
    // Success sends no further status: the code reaches the page through a second open call,
    // checked below.
    EXPECT_EQ(statuses(), (std::vector<std::string>{
                              status_call(QString::fromUtf8(AccountSecurity::CHECKING), true)}));
    // The first call asks for the password and the second shows the code as display only.
    const std::vector<std::string> opened = page.lines("call " + object + ".open");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[1].find("ZX-81-QQ"), std::string::npos);
    EXPECT_NE(opened[1].find("display_only"), std::string::npos);
    // Looks at every logged line and not just the open calls, since a status could leak the
    // password too.
    for (const std::string& line : page.lines()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }

    // A refusal's text reaches the page as the status line; the form stays for a new try.
    page.clear_log();
    f.session.server.answer_json("POST", "/auth/password/forgot",
                                 Record{{"detail", "<b>Trop de demandes.</b>"}}, 429);
    f.form->open_mode("forgot");
    answer(R"({"email": "moi@exemple.fr"})");
    ASSERT_TRUE(f.until([&] { return f.session.server.count("/auth/password/forgot") == 1; }));
    ASSERT_TRUE(f.until([&] { return !f.form->busy(); }));
    EXPECT_EQ(f.session.server.requests().back().json(), Record({{"email", "moi@exemple.fr"}}));
    // The last status carries the server's text with its markup untouched and the busy flag off,
    // so the page can accept a new try.
    EXPECT_EQ(statuses().back(), status_call(QStringLiteral("<b>Trop de demandes.</b>"), false));
    // One open call since the log was cleared: a refusal does not draw the form again, which would
    // lose what was typed.
    EXPECT_EQ(page.lines("call " + object + ".open").size(), 1u);
}

TEST(AccountSecurity, InstalledAsTheLoginPanelsRecoveryForm) {
    PlayerSession session;
    // A copy, not a reference: the install call overwrites the factory in place.
    const auto before = shell_factories().recovery;
    install_account_security();
    std::unique_ptr<RecoveryForm> made(shell_factories().recovery());
    // Put back before the check, so the shared factory is restored whatever the result.
    shell_factories().recovery = before;
    EXPECT_NE(qobject_cast<AccountSecurity*>(made.get()), nullptr);
}

}  // namespace
}  // namespace ardanel
