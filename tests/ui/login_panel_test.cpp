// The login panel driven by typing and clicks, against a recorded stand-in for the request.
#include "ui/login_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoro/QCoroTimer>
#include <QLineEdit>
#include <QTest>
#include <chrono>

#include "engine/text_label.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// The fields are in the order of the request's arguments, because the fixture fills them by
// position with {u, p, c, e, a}. The flag create is true for a sign-up and false for a sign-in.
struct Sent {
    QString user, password;
    bool create;
    QString email;
    bool age;
};

struct PanelFixture;
// Declared ahead because the fixture's constructor calls it, and defined after the fixture because
// it reads its members.
QCoro::Task<QString> answer_later(PanelFixture* f, Sent request);

// Hosts a real panel in a shown window and records each request, login signal and recovery signal.
// The lambdas keep a pointer to the fixture, so it has to stay where it was built. The window is
// the panel's parent and deletes it.
struct PanelFixture {
    QWidget window;
    LoginPanel* panel = nullptr;
    std::vector<Sent> sent;
    QString answer;            // the refusal the next request gets, empty for success
    int delay_ms = 0;          // how long the request takes
    std::vector<bool> logins;  // the logged_in signals
    std::vector<QString> recoveries;

    PanelFixture() {
        theme_root(&window);
        window.resize(1100, 1500);
        panel = new LoginPanel(&window, [this](QString u, QString p, bool c, QString e, bool a) {
            return answer_later(this, {u, p, c, e, a});
        });
        QObject::connect(panel, &LoginPanel::logged_in, [this](bool c) { logins.push_back(c); });
        QObject::connect(panel, &LoginPanel::recovery_requested,
                         [this](const QString& m) { recoveries.push_back(m); });
        // isVisible() is true only when the parents are shown too, so the visibility checks need
        // the window on screen.
        window.show();
    }
    QString status() const { return panel->status_line()->text(); }
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // A check box takes presses on its box and text only, at its left.
    void check(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
        // ASSERT in a helper leaves only the helper; the calling test records the failure and goes
        // on.
        ASSERT_TRUE(box->isChecked());
    }
    // Runs the event loop briefly, so that work the panel queued for later, such as sending a page
    // form, is done before a test looks at the result.
    void settle() {
        QTest::qWait(1);
        QCoreApplication::processEvents();
    }
    void screenshot(const std::string& name) {
        testing::save_screenshot(window, name);
    }
};

// The request is recorded before any wait, so a test can count it at once. It is taken by value
// because a coroutine can outlive the caller's variables, and the answer is copied first, so
// changing f->answer during the delay does not alter a request already under way.
QCoro::Task<QString> answer_later(PanelFixture* f, Sent request) {
    f->sent.push_back(std::move(request));
    const QString answer = f->answer;
    if (f->delay_ms > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(f->delay_ms));
    co_return answer;
}

TEST(LoginPanel, ConnectingHidesTheFormThenTheSignInBoxShows) {
    PanelFixture f;
    f.panel->show_connecting();
    EXPECT_EQ(f.status(), "Connexion au serveur…");
    EXPECT_FALSE(f.panel->form()->isVisible());
    f.screenshot("login_connecting");
    f.panel->show_form(false);
    EXPECT_EQ(f.status(), "Connecte-toi ou crée ton compte.");
    EXPECT_TRUE(f.panel->signin_box()->isVisible());
    EXPECT_FALSE(f.panel->signup_box()->isVisible());
    EXPECT_FALSE(f.panel->legacy_button()->isVisible());
    EXPECT_EQ(f.panel->pass_edit()->echoMode(), QLineEdit::Password);
    f.screenshot("login_signin");
}

TEST(LoginPanel, EmailFollowsTheServerAndRecoveryPicksItsForm) {
    for (bool email : {false, true}) {
        PanelFixture f;
        f.panel->show_form(email);
        f.click(f.panel->to_signup_button());
        EXPECT_EQ(f.panel->email_edit()->isVisible(), email);
        f.click(f.panel->to_signin_button());
        EXPECT_EQ(f.panel->legacy_button()->isVisible(), email);
        f.click(f.panel->forgot_button());
        // With e-mail on, the first button asks for "forgot" and the separate legacy button for
        // "recover". With it off the legacy button is hidden and the first button itself asks for
        // "recover".
        if (email) f.click(f.panel->legacy_button());
        std::vector<QString> expected = email ? std::vector<QString>{"forgot", "recover"}
                                              : std::vector<QString>{"recover"};
        EXPECT_EQ(f.recoveries, expected) << "email " << email;
    }
}

// Each row fills the sign-up box; the first failing check is the only text shown and nothing
// is sent.
TEST(LoginPanel, SignUpChecksRunInOrderAndSendNothing) {
    struct Case {
        const char* user;
        const char* password;
        const char* confirmation;
        bool email_enabled;
        const char* email;
        bool age;
        QString expected;
    };
    const QString rule = UIKit::PASSWORD_RULE;
    // The order is pseudo, password rule, confirmation, e-mail if enabled, then age. Most rows
    // also break later checks: the first has a short password, a mismatch, no e-mail and no age,
    // yet must show only the pseudo message. The "lina.example" pair shows that the address is
    // checked only when e-mail is on, and the last row that spaces around an address are accepted.
    const std::vector<Case> cases = {
        {"   ", "court", "autre", true, "", false, "Choisis un pseudo."},
        {"Lina", "court", "autre", true, "", false, rule},
        {"Lina", "sansmajuscule1", "sansmajuscule1", false, "", true, rule},
        {"Lina", "Secret123", "Secret124", true, "", false,
         "Les deux mots de passe ne sont pas identiques."},
        {"Lina", "Secret123", "Secret123", true, "lina.example", false,
         "Renseigne ton e-mail : il sert à récupérer ton compte."},
        {"Lina", "Secret123", "Secret123", false, "lina.example", false,
         "Pour créer un compte, confirme que tu as au moins 16 ans."},
        {"Lina", "Secret123", "Secret123", true, " lina@example.org ", false,
         "Pour créer un compte, confirme que tu as au moins 16 ans."},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        f.panel->show_form(c.email_enabled);
        f.click(f.panel->to_signup_button());
        f.type(f.panel->new_user_edit(), c.user);
        f.type(f.panel->new_pass_edit(), c.password);
        f.type(f.panel->new_pass2_edit(), c.confirmation);
        // Set directly rather than typed, because the field is hidden in the rows with e-mail off.
        f.panel->email_edit()->setText(c.email);
        if (c.age) f.check(f.panel->age_check());
        f.click(f.panel->signup_button());
        // Waiting first matters: a request queued by mistake would otherwise go unseen by the
        // empty check below.
        f.settle();
        EXPECT_EQ(f.status(), c.expected) << c.user << " / " << c.password;
        EXPECT_EQ(f.panel->status_line()->color(), UIKit::COL_BAD);
        EXPECT_TRUE(f.sent.empty()) << c.expected.toStdString();
        EXPECT_EQ(f.panel->new_pass_edit()->text(), c.password) << "the fields are kept";
    }
    // The same input passes once e-mail is off: the hidden field's text is still sent.
    PanelFixture f;
    f.panel->show_form(false);
    f.click(f.panel->to_signup_button());
    f.type(f.panel->new_user_edit(), "  Lina ");
    f.type(f.panel->new_pass_edit(), "Secret123 ");
    f.type(f.panel->new_pass2_edit(), "Secret123 ");
    f.panel->email_edit()->setText("lina.example");
    f.check(f.panel->age_check());
    f.screenshot("login_signup_filled");
    f.click(f.panel->signup_button());
    f.settle();
    // ASSERT stops here if nothing was sent, since the next lines read the first element. The
    // pseudo is trimmed from "  Lina " to "Lina", while the password keeps its trailing space.
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.sent[0].user, "Lina");
    EXPECT_EQ(f.sent[0].password, "Secret123 ") << "the password is sent as typed";
    EXPECT_TRUE(f.sent[0].create);
    EXPECT_EQ(f.sent[0].email, "lina.example");
    EXPECT_TRUE(f.sent[0].age);
}

TEST(LoginPanel, SignInSendsWhateverIsTypedAndARefusalKeepsTheFields) {
    PanelFixture f;
    f.panel->show_form(true);
    // A refusal of 3000 characters must reach the status line whole.
    f.answer = QString(3000, u'x');
    f.type(f.panel->user_edit(), " Lina ");
    // One letter breaks the sign-up password rule, but signing in does not apply that rule.
    f.type(f.panel->pass_edit(), "a");
    QTest::keyClick(f.panel->pass_edit(), Qt::Key_Return);
    f.settle();
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.sent[0].user, "Lina");
    EXPECT_FALSE(f.sent[0].create);
    EXPECT_EQ(f.status(), f.answer);
    EXPECT_EQ(f.panel->status_line()->color(), UIKit::COL_BAD);
    EXPECT_EQ(f.panel->pass_edit()->text(), "a");
    EXPECT_FALSE(f.panel->busy());
    EXPECT_TRUE(f.logins.empty());
    EXPECT_TRUE(f.panel->isVisible());
    f.answer = "Pseudo ou mot de passe incorrect.";
    // The fields were kept, so the same input can be sent again with the button.
    f.click(f.panel->signin_button());
    f.settle();
    f.screenshot("login_refused");
}

TEST(LoginPanel, ASecondPressWhileARequestRunsIsIgnored) {
    PanelFixture f;
    f.panel->show_form(false);
    // Long enough for the presses below to arrive while the first request is still running.
    f.delay_ms = 200;
    f.type(f.panel->user_edit(), "Lina");
    f.type(f.panel->pass_edit(), "Secret123");
    f.click(f.panel->signin_button());
    // Checked without running the event loop: the panel must be busy as soon as the click returns,
    // or a quick second press could get through.
    EXPECT_TRUE(f.panel->busy());
    EXPECT_EQ(f.status(), "Connexion…");
    for (int i = 0; i < 5; ++i) QTest::keyClick(f.panel->pass_edit(), Qt::Key_Return);
    f.click(f.panel->signin_button());
    // The page's form is a third way in, next to the Return key and the button. It must not
    // overwrite the fields either, which the last check on "Lina" confirms.
    f.panel->submit_from_page("Autre", "Secret123", false, "", false);
    f.settle();
    EXPECT_EQ(f.sent.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.panel->busy(); }, 3000));
    EXPECT_EQ(f.sent.size(), 1u);
    // One signal, with false for a sign-in.
    EXPECT_EQ(f.logins, std::vector<bool>{false});
    EXPECT_EQ(f.panel->user_edit()->text(), "Lina");
}

TEST(LoginPanel, SuccessEmptiesThePasswordsAndCarriesThePseudo) {
    PanelFixture f;
    f.panel->show_form(false);
    f.type(f.panel->user_edit(), "Lina");
    // Left in the sign-in field on purpose, so that the success further down has to empty this
    // password as well as the two sign-up ones.
    f.type(f.panel->pass_edit(), "mauvais");
    f.click(f.panel->to_signup_button());
    EXPECT_EQ(f.panel->new_user_edit()->text(), "Lina") << "carried to an empty sign-up pseudo";
    f.panel->new_user_edit()->clear();
    f.type(f.panel->new_user_edit(), " Nox ");
    // Going back and forth would carry "Lina" over again if the sign-up field were not already
    // filled.
    f.click(f.panel->to_signin_button());
    f.click(f.panel->to_signup_button());
    EXPECT_EQ(f.panel->new_user_edit()->text(), " Nox ") << "a typed sign-up pseudo stays";
    EXPECT_EQ(f.status(), "Crée ton compte d’Invocateur.");
    f.type(f.panel->new_pass_edit(), "Secret123");
    f.type(f.panel->new_pass2_edit(), "Secret123");
    f.check(f.panel->age_check());
    f.click(f.panel->signup_button());
    f.settle();
    EXPECT_EQ(f.logins, std::vector<bool>{true});
    EXPECT_FALSE(f.panel->isVisible());
    // The new pseudo replaces "Lina" in the sign-in field, trimmed from " Nox ".
    EXPECT_EQ(f.panel->user_edit()->text(), "Nox");
    for (QLineEdit* e : {f.panel->pass_edit(), f.panel->new_pass_edit(),
                         f.panel->new_pass2_edit()})
        EXPECT_TRUE(e->text().isEmpty());
}

TEST(LoginPanel, ThePageFormFillsTheFieldsAndPassesTheConfirmation) {
    PanelFixture f;
    f.panel->show_form(true);
    // The page passes one password and no confirmation, so the panel has to fill both password
    // fields itself for its own comparison to pass.
    f.panel->submit_from_page("Lina", "Secret123", true, "lina@example.org", true);
    EXPECT_TRUE(f.sent.empty()) << "sent once the current event is done";
    EXPECT_TRUE(f.panel->signup_box()->isVisible());
    f.settle();
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.sent[0].email, "lina@example.org");
    EXPECT_TRUE(f.sent[0].create);
}

TEST(LoginPanel, FieldsAreCutByCodePoints) {
    PanelFixture f;
    f.panel->show_form(true);
    f.click(f.panel->to_signup_button());
    const QString emoji = QString::fromUtf8("🐉");
    struct Row {
        QLineEdit* edit;
        int max;
    };
    for (Row r : {Row{f.panel->user_edit(), 64}, Row{f.panel->pass_edit(), 256},
                  Row{f.panel->email_edit(), 254}}) {
        // The emoji is one code point but two UTF-16 units, which is what QString counts. A pseudo
        // of 64 of them is therefore 128 units long, and a cut by units would keep only 32.
        r.edit->setText(emoji.repeated(10000));
        EXPECT_EQ(r.edit->text().toUcs4().size(), r.max);
        EXPECT_EQ(r.edit->text(), emoji.repeated(r.max)) << "no half of a pair is left";
    }
}

TEST(LoginPanel, TheAgeNoticeQuotesTheSiteAndTheContact) {
    // Both arguments are made-up values, so finding them in the help text and in the second link
    // shows that the notice uses what it is given.
    const Record config =
        LoginPanel::age_notice_config("https://site.example", "aide@site.example");
    EXPECT_EQ(get_string(config, "title"), "Ardanel : 16 ans et plus");
    EXPECT_NE(get_string(config, "help").find("contacte aide@site.example pour ton compte."),
              std::string::npos);
    EXPECT_EQ(get_array(config, "links")[1]["url"], "https://site.example/conditions/");
    EXPECT_TRUE(get_array(config, "fields").empty());
}

}  // namespace
}  // namespace ardanel
