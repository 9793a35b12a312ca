// The online start of the main screen against the scripted server: the server's options, the
// login form, and the age notice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "engine/text_label.h"
#include "net/web_login.h"
#include "shell_fixture.h"
#include "support/fake_page_host.h"
#include "support/test_server.h"
#include "ui/button.h"
#include "ui/login_panel.h"
#include "ui/native_form.h"
#include "ui/shell_services.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::FakePageHost;
using testing::ScriptedAnswer;
using testing::ShellFixture;

// Each row keeps the reply to /auth/options back, checks what the panel shows meanwhile, then
// releases the reply and checks the form that opens. A new fixture for every row keeps the player
// and the request counts of one case out of the next.
TEST(OnlineStart, TheFormWaitsForTheServersOptions) {
    struct Row {
        ScriptedAnswer options;
        // Expected twice over: as the visibility of the legacy button and as the player's
        // email_enabled.
        bool email;
    };
    // Only a JSON boolean switches e-mail on: the string "true" counts as off. A 502 page does not
    // block the start either; the form opens as it does with e-mail off.
    const std::vector<Row> rows = {
        {ScriptedAnswer::json(Record{{"email_enabled", true}}), true},
        {ScriptedAnswer::json(Record{{"email_enabled", "true"}}), false},
        {ScriptedAnswer::text("<html>502</html>", 502), false},
    };
    for (const Row& row : rows) {
        ShellFixture f(true);
        // The row is const, so the held flag goes on a copy. Without it the reply could arrive
        // before the connecting state has been looked at.
        ScriptedAnswer held = row.options;
        held.held = true;
        f.session.server.answer("GET", "/auth/options", held);
        MainScreen* m = f.start();
        LoginPanel* login = m->login_panel();
        // Once the server has counted the request and still holds the reply, the panel is surely
        // in its waiting state, and the three checks below can't race with the answer.
        ASSERT_TRUE(f.until([&] { return f.session.server.count("/auth/options") == 1; }));
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(login->status_line()->text(), "Connexion au serveur…");
        EXPECT_FALSE(login->form()->isVisible());
        if (row.email) f.screenshot("online_connecting");
        f.session.server.release("/auth/options");
        ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
        EXPECT_EQ(login->status_line()->text(), "Connecte-toi ou crée ton compte.");
        EXPECT_EQ(login->legacy_button()->isVisible(), row.email);
        EXPECT_EQ(f.player().email_enabled, row.email);
        if (row.email) f.screenshot("online_signin");
    }
}

// Two separate starts of an account that is logged in but has not confirmed its age. In the first
// the server accepts, so the notice closes and home is current; in the second it refuses, the
// notice stays open with the server's text, and closing it leads back to the sign-in box.
TEST(OnlineStart, TheAgeNoticeIsSentOrLogsOut) {
    {
        ShellFixture f(true);
        f.player().logged_in = true;
        // Both flags must be set before start(): the notice is expected to be visible as soon as
        // start() returns, with no wait.
        f.player().age_confirmed = false;
        f.session.server.answer_json("POST", "/account/notice", Record{{"ok", true}});
        MainScreen* m = f.start();
        NativeForm* notice = m->age_notice();
        ASSERT_TRUE(notice->isVisible());
        f.screenshot("online_age_notice");
        f.click(notice->send_button());
        ASSERT_TRUE(f.until([&] { return !notice->isVisible(); }));
        const auto& log = f.session.server.requests();
        // back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(log.empty());
        // Being the last entry also shows that no other request followed the notice up to this
        // point.
        EXPECT_EQ(log.back().path, "/account/notice");
        EXPECT_EQ(log.back().json(), Record({{"age_confirmed", true}}));
        EXPECT_TRUE(f.player().age_confirmed);
        EXPECT_EQ(m->current(), "home");
    }
    {
        ShellFixture f(true);
        f.player().logged_in = true;
        f.player().age_confirmed = false;
        f.session.server.answer_json("POST", "/account/notice",
                                     Record{{"detail", "Service indisponible."}}, 400);
        MainScreen* m = f.start();
        NativeForm* notice = m->age_notice();
        f.click(notice->send_button());
        // The count rises when the request reaches the server, before the panel has handled the
        // reply. The text therefore needs a wait of its own on the next line.
        ASSERT_TRUE(f.until([&] { return f.session.server.count("/account/notice") == 1; }));
        ASSERT_TRUE(f.until([&] { return notice->status_line()->text() == "Service indisponible."; }));
        EXPECT_TRUE(notice->isVisible());
        // Closing without a confirmation is the way out: the player lands on the login form, not
        // on home.
        f.click(notice->close_button());
        ASSERT_TRUE(f.until([&] { return m->login_panel()->form()->isVisible(); }));
        EXPECT_TRUE(m->login_panel()->signin_box()->isVisible());
    }
}

// The state of a logged-in account that has seen the age notice and chosen no camp yet.
Record account_state(bool email = false) {
    // email_enabled appears here as well as in /auth/options. A test that turns the option on can
    // pass true so that both answers agree.
    return Record{{"age_confirmed", true}, {"email_enabled", email}, {"gems", 10}};
}

// What the server sends for an accepted login or sign-up. Token and state are both needed:
// BadLoginAnswersAreRefusalsThatStoreNothing drops one or the other and expects a refusal.
ScriptedAnswer logged_in(bool email = false) {
    return ScriptedAnswer::json(Record{{"token", "jeton-1"}, {"state", account_state(email)}});
}

// Starts with a session already saved and varies the reply to /me. Acceptance opens home, a 401
// forgets the session, and a 502 keeps it although the form is shown, since a server that is down
// has said nothing about the session itself.
TEST(OnlineStart, AStoredSessionAcceptedRefusedOrUnreachable) {
    struct Row {
        const char* name;
        ScriptedAnswer me;
        bool home;
        bool session_kept;
        // Whether the session log must hold a line that begins with "error: ".
        bool error_toast;
    };
    const std::vector<Row> rows = {
        {"accepted", ScriptedAnswer::json(Record{{"state", account_state()}}), true, true, false},
        // The refusal is told like any other, then the form comes back once.
        {"refused", ScriptedAnswer::json(Record{{"detail", "Session expirée."}}, 401), false, false,
         true},
        {"server down", ScriptedAnswer::text("<html>Bad gateway</html>", 502), false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShellFixture f(true);
        // The two failing rows end on the login form, which waits for the options, so they need
        // this answer too.
        f.session.server.answer_json("GET", "/auth/options", Record{{"email_enabled", false}});
        f.session.server.answer("GET", "/me", row.me);
        // Must come before start(), which is what leads to the /me request for a stored session.
        f.session.api->save_session("jeton-garde");
        MainScreen* m = f.start();
        LoginPanel* login = m->login_panel();
        ASSERT_TRUE(f.until([&] { return f.session.server.count("/me") == 1; }));
        // The end state to wait for depends on the row: the panel gone when the session is
        // accepted, the form visible otherwise.
        ASSERT_TRUE(f.until([&] { return row.home ? !login->isVisible() : login->form()->isVisible(); }));
        // Leaves time for a second /me request or a panel that comes back, so that the count of 1
        // below also rules out a retry in these frames.
        f.frames(3);
        EXPECT_EQ(f.session.server.count("/me"), 1);
        EXPECT_EQ(login->isVisible(), !row.home);
        EXPECT_EQ(f.session.api->has_session(), row.session_kept);
        if (row.home) {
            EXPECT_EQ(m->current(), "home");
            EXPECT_TRUE(f.player().logged_in);
        } else {
            EXPECT_EQ(login->status_line()->text(), "Connecte-toi ou crée ton compte.");
            EXPECT_TRUE(login->signin_box()->isVisible());
        }
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test: "error: x" counts, "an error: x" does not.
        const bool toasted = std::any_of(f.session.log.begin(), f.session.log.end(),
                                         [](const std::string& l) { return l.rfind("error: ", 0) == 0; });
        EXPECT_EQ(toasted, row.error_toast);
        // True for the "refused" row alone; the condition after it picks "server down" alone.
        if (row.error_toast && !row.session_kept) {
            EXPECT_EQ(m->toast_label()->text(), "Session expirée.");
        }
        if (row.error_toast && row.session_kept) {
            EXPECT_TRUE(m->toast()->isVisible());
            EXPECT_EQ(m->toast_label()->color(), UIKit::COL_BAD);
            f.screenshot("online_resume_server_down");
        }
    }
}

// Walks through a sign-up as a player would, from the name typed in the sign-in box to the toast
// on home. Along the way it checks the layout of the tall box, the exact body sent and what the
// fields hold afterwards.
TEST(OnlineStart, ASignUpSendsItsBodyAndAsksToConfirmTheEmail) {
    ShellFixture f(true);
    f.session.server.answer_json("GET", "/auth/options", Record{{"email_enabled", true}});
    f.session.server.answer("POST", "/auth/register", logged_in(true));
    MainScreen* m = f.start();
    LoginPanel* login = m->login_panel();
    ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
    // The name goes into the sign-in box with its spaces. Switching to sign-up copies it
    // untouched, and the trimming shows only in the body sent and in the sign-in field afterwards.
    ShellFixture::type(login->user_edit(), QStringLiteral("  Lina  "));
    f.click(login->to_signup_button());
    EXPECT_EQ(login->new_user_edit()->text(), "  Lina  ");
    ShellFixture::type(login->new_pass_edit(), QStringLiteral("Secret123"));
    ShellFixture::type(login->new_pass2_edit(), QStringLiteral("Secret123"));
    ShellFixture::type(login->email_edit(), QStringLiteral(" lina@example.org "));
    // A QCheckBox reacts to clicks on its indicator and label, not on its whole width. A click at
    // the centre of a wide box could miss, so this one lands 10 pixels from the left edge.
    QTest::mouseClick(login->age_check(), Qt::LeftButton, {},
                      QPoint(10, login->age_check()->height() / 2));
    ASSERT_TRUE(login->age_check()->isChecked());
    // Delivers the pending layout requests now, so that the heights measured below are not those
    // of an outdated layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The sign-up box is taller than the window: it scrolls, each field keeps its height.
    for (QLineEdit* field : {login->new_user_edit(), login->new_pass_edit(),
                             login->new_pass2_edit(), login->email_edit()}) {
        EXPECT_GE(field->height(), 68);
    }
    EXPECT_EQ(login->signup_button()->height(), 80);
    f.screenshot("online_signup_filled");
    f.click(login->signup_button());
    ASSERT_TRUE(f.until([&] { return !login->isVisible(); }));
    const auto& log = f.session.server.requests();
    ASSERT_EQ(f.session.server.count("/auth/register"), 1);
    // Searched by path rather than taken from the end, as other requests may come after the
    // sign-up. The count checked above ensures the search finds one, so reading through the
    // iterator is valid.
    const auto sent = std::find_if(log.begin(), log.end(),
                                   [](const auto& r) { return r.path == "/auth/register"; });
    // Name and e-mail are trimmed, and the repeated password is not part of the body.
    EXPECT_EQ(sent->json(), Record({{"username", "Lina"}, {"password", "Secret123"},
                                   {"email", "lina@example.org"}, {"age_confirmed", true}}));
    EXPECT_EQ(m->current(), "home");
    // After success the sign-in box holds the trimmed name for a later login, while both new
    // password fields are emptied.
    EXPECT_EQ(login->user_edit()->text(), "Lina");
    EXPECT_TRUE(login->new_pass_edit()->text().isEmpty());
    EXPECT_TRUE(login->new_pass2_edit()->text().isEmpty());
    EXPECT_EQ(m->toast_label()->text(),
              "Confirme ton e-mail avec le lien reçu pour pouvoir récupérer ton compte.");
    EXPECT_EQ(m->toast_label()->color(), UIKit::COL_GOOD);
    f.screenshot("online_signup_email_notice");
}

// Compares the whole body for each state of the e-mail option. Since the records are compared in
// full, a missing key and an extra key both fail.
TEST(OnlineStart, SignUpBodiesFollowTheEmailOption) {
    struct Row {
        const char* name;
        bool email_enabled;
        QString email;  // what the e-mail field holds
        Record body;
    };
    const Record base = Record{{"username", "Lina"}, {"password", "Secret 123"}};
    // Copies the base and adds or replaces keys, leaving the base unchanged for the next row. With
    // e-mail and age added, the two base keys become a body of four.
    auto with = [&](Record extra) {
        Record out = base;
        for (auto& [k, v] : extra.items()) out[k] = v;
        return out;
    };
    // Trimming covers tabs as well as spaces. An empty field leaves the email key out of the body
    // altogether instead of sending an empty string.
    const std::vector<Row> rows = {
        {"e-mail on", true, QStringLiteral("  lina@example.org\t"),
         with(Record{{"email", "lina@example.org"}, {"age_confirmed", true}})},
        // Hidden, the field is not checked, and what it holds is still sent.
        {"e-mail off, a stale field", false, QStringLiteral("pas-une-adresse"),
         with(Record{{"email", "pas-une-adresse"}, {"age_confirmed", true}})},
        {"e-mail off, empty", false, QString(), with(Record{{"age_confirmed", true}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShellFixture f(true);
        f.session.server.answer_json("GET", "/auth/options",
                                     Record{{"email_enabled", row.email_enabled}});
        f.session.server.answer("POST", "/auth/register", logged_in(row.email_enabled));
        MainScreen* m = f.start();
        LoginPanel* login = m->login_panel();
        ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
        f.click(login->to_signup_button());
        ShellFixture::type(login->new_user_edit(), QStringLiteral("  Lina "));
        // The password is sent as typed, spaces included.
        ShellFixture::type(login->new_pass_edit(), QStringLiteral("Secret 123"));
        ShellFixture::type(login->new_pass2_edit(), QStringLiteral("Secret 123"));
        // Set directly rather than typed, because the field is hidden in the rows with e-mail off
        // and could not be typed into there.
        login->email_edit()->setText(row.email);
        login->age_check()->setChecked(true);
        f.click(login->signup_button());
        ASSERT_TRUE(f.until([&] { return f.session.server.count("/auth/register") == 1; }));
        ASSERT_TRUE(f.until([&] { return !login->isVisible(); }));
        const auto& log = f.session.server.requests();
        const auto sent = std::find_if(log.begin(), log.end(),
                                       [](const auto& r) { return r.path == "/auth/register"; });
        EXPECT_EQ(sent->json(), row.body);
        // The confirmation notice is expected with e-mail on and must be absent with it off, even
        // in the row that still sends an address.
        const bool told = std::any_of(f.session.log.begin(), f.session.log.end(),
                                      [](const std::string& l) { return l.rfind("notice: ", 0) == 0; });
        EXPECT_EQ(told, row.email_enabled);
    }
}

// The server takes the login request and never replies, so only the client's own timeout can end
// the wait. The panel must then show the fixed text, accept input again and keep what was typed.
TEST(OnlineStart, ASilentServerGivesTheFixedTextAndFreesTheButtons) {
    ShellFixture f(true);
    // Shortens the wait to 300 ms for this test. It is set before the login is sent so that it
    // applies to that request.
    f.session.api->set_timeout_ms(300);
    f.session.server.answer_json("GET", "/auth/options", Record{{"email_enabled", false}});
    ScriptedAnswer silent;
    silent.silent = true;
    f.session.server.answer("POST", "/auth/login", silent);
    MainScreen* m = f.start();
    LoginPanel* login = m->login_panel();
    ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
    ShellFixture::type(login->user_edit(), QStringLiteral("lina"));
    ShellFixture::type(login->pass_edit(), QStringLiteral("mauvais"));
    f.click(login->signin_button());
    // Checked with no wait after the click: the panel must already be busy, which is what the
    // later wait relies on. If it were not, that wait could end at once, before the timeout.
    EXPECT_TRUE(login->busy());
    EXPECT_EQ(login->status_line()->text(), "Connexion…");
    ASSERT_TRUE(f.until([&] { return !login->busy(); }));
    EXPECT_EQ(login->status_line()->text(), Api::ERROR_NO_ANSWER);
    EXPECT_EQ(login->status_line()->color(), UIKit::COL_BAD);
    // The password stays, so the player can try again without retyping it.
    EXPECT_EQ(login->pass_edit()->text(), "mauvais");
    EXPECT_FALSE(f.session.api->has_session());
}

// Loses the session while two overlays are open. The panel has to cover them without closing them,
// and a new login must bring the player back to the same overlays on home.
TEST(OnlineStart, TheSessionLostDuringPlayBringsThePanelAboveTheOverlays) {
    ShellFixture f(true);
    f.player().logged_in = true;
    // With both flags set, start() goes straight to home, with neither the panel nor the age
    // notice in the way.
    f.player().age_confirmed = true;
    f.session.server.answer("POST", "/auth/login", logged_in());
    MainScreen* m = f.start();
    ASSERT_EQ(m->current(), "home");
    Q_EMIT f.player().open_mail_requested();
    Q_EMIT f.player().open_chat_requested(QStringLiteral("world"));
    f.frames(2);
    QWidget* mail = m->overlay(QStringLiteral("mailbox"));
    QWidget* chat = m->overlay(QStringLiteral("chat"));
    ASSERT_TRUE(mail->isVisible() && chat->isVisible());
    Q_EMIT f.player().session_required();
    f.frames(1);
    LoginPanel* login = m->login_panel();
    ASSERT_TRUE(login->isVisible());
    EXPECT_TRUE(login->signin_box()->isVisible());
    // The panel is above both; they stay open beneath it.
    QWidget* hit = m->childAt(chat->geometry().center());
    // childAt gives the innermost child at the point, which may be a label or field inside the
    // panel, so an ancestor check is needed beside the plain comparison.
    EXPECT_TRUE(hit == login || login->isAncestorOf(hit));
    EXPECT_TRUE(mail->isVisible() && chat->isVisible());
    // Qt keeps sibling widgets in stacking order in this list, the last one on top, and raise()
    // moves a widget to the end. A greater index therefore means nearer the front.
    const QObjectList& order = m->children();
    EXPECT_GT(order.indexOf(login), order.indexOf(chat));
    EXPECT_GT(order.indexOf(login), order.indexOf(mail));
    f.screenshot("online_session_lost");
    ShellFixture::type(login->user_edit(), QStringLiteral("lina"));
    ShellFixture::type(login->pass_edit(), QStringLiteral("Secret123"));
    // Return in the password field must submit the login, with no click on the button.
    QTest::keyClick(login->pass_edit(), Qt::Key_Return);
    ASSERT_TRUE(f.until([&] { return !login->isVisible(); }));
    EXPECT_EQ(m->current(), "home");
    EXPECT_TRUE(mail->isVisible() && chat->isVisible());
}

// "Forgot" depends on the server's option: it opens the e-mail mode when that is on and the code
// mode when it is off. The legacy button opens the code mode. Closing the form uncovers the login
// panel, which has stayed visible beneath.
TEST(OnlineStart, RecoveryOpensTheModeOfTheServersChoice) {
    struct Row {
        const char* name;
        bool email;
        // Takes the fixture and panel as arguments because both are created anew for each row,
        // after this table is built.
        std::function<void(ShellFixture&, LoginPanel*)> ask;
        const char* mode;
        bool in_front;
    };
    const auto forgot = [](ShellFixture& f, LoginPanel* l) { f.click(l->forgot_button()); };
    const auto legacy = [](ShellFixture& f, LoginPanel* l) { f.click(l->legacy_button()); };
    const std::vector<Row> rows = {
        {"forgot, e-mail on", true, forgot, "forgot", true},
        {"forgot, e-mail off", false, forgot, "recover", true},
        {"the old code", true, legacy, "recover", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShellFixture f(true);
        f.session.server.answer_json("GET", "/auth/options", Record{{"email_enabled", row.email}});
        MainScreen* m = f.start();
        LoginPanel* login = m->login_panel();
        ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
        row.ask(f, login);
        RecoveryForm* recovery = m->recovery_form();
        EXPECT_EQ(recovery->mode(), row.mode);
        EXPECT_TRUE(recovery->isVisible());
        const QObjectList& order = m->children();
        // The recovery form must stand in front of the login panel, or the panel would cover it.
        EXPECT_GT(order.indexOf(recovery), order.indexOf(login));
        // The QString is needed for a comparison of the text: two plain char pointers would
        // compare addresses.
        if (row.email && QString(row.mode) == "forgot") f.screenshot("online_recovery_forgot");
        f.click(recovery->close_button());
        EXPECT_FALSE(recovery->isVisible());
        EXPECT_TRUE(login->isVisible());
    }
}

// Whatever is wrong with the reply, the outcome must be the same: text in the error colour,
// password kept, no session stored and the player not logged in. The rows differ in the text
// shown.
TEST(OnlineStart, BadLoginAnswersAreRefusalsThatStoreNothing) {
    // Builds 300 times 6 characters plus 3, so 1803 in all. The different ending makes a cut text
    // fail the comparison.
    std::string long_detail;
    for (int i = 0; i < 300; ++i) long_detail += "refus ";
    long_detail += "fin";
    struct Row {
        const char* name;
        ScriptedAnswer answer;
        std::string shown;
    };
    // The text follows from the body. If it is not JSON, the message carries the status code, as
    // in "Erreur du serveur (502)."; if its detail is a string, that is shown word for word, angle
    // brackets included; the remaining rows, with a detail of the wrong type or a token or state
    // missing or mistyped, give the fixed refusal.
    const std::vector<Row> rows = {
        {"an HTML 502 page", ScriptedAnswer::text("<html><b>502</b></html>", 502),
         "Erreur du serveur (502)."},
        {"a body that is not JSON", ScriptedAnswer::text("pas du json {", 400),
         "Erreur du serveur (400)."},
        {"a detail that is a list", ScriptedAnswer::json(Record{{"detail", Record::array({"a", "b"})}}, 422),
         Api::ERROR_REFUSED},
        {"a detail that looks like HTML", ScriptedAnswer::json(Record{{"detail", "<b>Non</b> <img src=x>"}}, 400),
         "<b>Non</b> <img src=x>"},
        {"a very long detail", ScriptedAnswer::json(Record{{"detail", long_detail}}, 400), long_detail},
        {"no token", ScriptedAnswer::json(Record{{"state", account_state()}}), Api::ERROR_REFUSED},
        {"no state", ScriptedAnswer::json(Record{{"token", "jeton-1"}}), Api::ERROR_REFUSED},
        {"a token that is a number", ScriptedAnswer::json(Record{{"token", 12}, {"state", account_state()}}),
         Api::ERROR_REFUSED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShellFixture f(true);
        f.session.server.answer_json("GET", "/auth/options", Record{{"email_enabled", false}});
        f.session.server.answer("POST", "/auth/login", row.answer);
        // The window width is given here because the status line is measured against 1280 below.
        MainScreen* m = f.start(1280, 720);
        LoginPanel* login = m->login_panel();
        ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
        ShellFixture::type(login->user_edit(), QStringLiteral("lina"));
        ShellFixture::type(login->pass_edit(), QStringLiteral("Secret123"));
        f.click(login->signin_button());
        ASSERT_TRUE(f.until([&] { return !login->busy(); }));
        EXPECT_EQ(login->status_line()->text().toStdString(), row.shown);
        EXPECT_EQ(login->status_line()->color(), UIKit::COL_BAD);
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(login->pass_edit()->text(), "Secret123");
        EXPECT_FALSE(f.session.api->has_session());
        EXPECT_FALSE(f.player().logged_in);
        // The wrapped status line asks for a second layout pass (the scrolled column then
        // resizes): let both run before measuring.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            f.frames(1);
        }
        // A long text wraps inside the window; the column scrolls rather than squeeze the
        // fields and buttons over one another.
        EXPECT_LE(login->status_line()->width(), 1280);
        EXPECT_GE(login->pass_edit()->height(), 68);
        EXPECT_EQ(login->signin_button()->height(), 80);
        // Both points are mapped into the panel, so they compare even if the widgets have
        // different parents. The top of the button must not lie above the bottom edge of the
        // password field, which means the two don't overlap.
        EXPECT_GE(login->signin_button()->mapTo(login, QPoint(0, 0)).y(),
                  login->pass_edit()->mapTo(login, QPoint(0, login->pass_edit()->height())).y());
        if (row.shown == long_detail) f.screenshot("online_long_refusal");
    }
}

// ---- The page's own form ----------------------------------------------------------------

// A web build whose page draws the login form.
struct WebStart {
    // Declared before the fixture on purpose: members are built in this order and destroyed in
    // reverse, so the page is there before the shell starts using it and outlives it.
    FakePageHost page;
    ShellFixture f;
    // Prepares the page and the options answer but does not start the screen. Each test can script
    // more answers first and then calls f.start() itself.
    explicit WebStart(bool email)
        : f(true, {{WebLogin::SCRIPT, "/* formulaire */"},
                   {NativeForm::PAGE_SCRIPT, "/* formulaires */"}}) {
        page.put(WebLogin::OBJECT, "supported", true);
        page.add_object(NativeForm::PAGE_OBJECT);
        f.session.server.answer_json("GET", "/auth/options", Record{{"email_enabled", email}});
    }
    std::vector<std::string> calls() const { return page.lines("call ArdanelLogin"); }
    // Plays the page calling back through the callback last given to bind. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void answer(const PageArgs& args) {
        ASSERT_TRUE(page.answer_last(WebLogin::OBJECT, "bind", args));
    }
};

// Follows one page form through a refused sign-in, a sign-up stopped by a local check and an
// accepted sign-up. The page only passes on values: the game's panel does the checks, sends the
// requests and reports the status back.
TEST(OnlineStartWeb, ThePageDrawsTheFormAndItsAnswersTakeTheGamesRoad) {
    WebStart w(true);
    w.f.session.server.answer_json("POST", "/auth/login",
                                   Record{{"detail", "Pseudo ou mot de passe incorrect."}}, 401);
    MainScreen* m = w.f.start();
    LoginPanel* login = m->login_panel();
    ASSERT_TRUE(w.f.until([&] { return !w.page.lines("call ArdanelLogin.show").empty(); }));
    // The game's form stays hidden behind the page's; the title and the status line stay.
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(login->form()->isVisible());
    EXPECT_EQ(login->status_line()->text(), "Connecte-toi ou crée ton compte.");
    // The whole list is compared, so order and number matter: the callback is bound first, the
    // form is hidden while the options are awaited, then shown once.
    EXPECT_EQ(w.calls(), (std::vector<std::string>{"call ArdanelLogin.bind(callback)",
                                                   "call ArdanelLogin.hide()",
                                                   "call ArdanelLogin.show(\"\")"}));
    EXPECT_EQ(w.page.lines("set ArdanelLogin"),
              (std::vector<std::string>{"set ArdanelLogin.emailRequired = true"}));
    w.f.screenshot("online_web_form");

    // A sign-in from the page: sent once the frame is done, refused with the server's text.
    w.answer({"lina", "Secret123", false, "", false});
    // Nothing may have reached the server when the callback returns; the request is expected only
    // in the wait that follows.
    EXPECT_EQ(w.f.session.server.count("/auth/login"), 0);
    ASSERT_TRUE(w.f.until([&] { return w.f.session.server.count("/auth/login") == 1; }));
    ASSERT_TRUE(w.f.until([&] { return !login->busy(); }));
    EXPECT_EQ(login->status_line()->text(), "Pseudo ou mot de passe incorrect.");
    const std::vector<std::string> status = w.page.lines("call ArdanelLogin.setStatus");
    // In these calls the first flag is true while the request runs and the second is true with the
    // refusal.
    EXPECT_EQ(status, (std::vector<std::string>{
                          "call ArdanelLogin.setStatus(\"Connexion…\", true, false)",
                          "call ArdanelLogin.setStatus(\"Pseudo ou mot de passe incorrect.\", "
                          "false, true)"}));

    // A sign-up from the page that fails a check tells the page nothing and sends nothing.
    w.page.clear_log();
    // "court" has five letters, no capital and no digit, so it breaks each part of the password
    // rule.
    w.answer({"lina", "court", true, "lina@example.org", true});
    w.f.frames(2);
    EXPECT_EQ(login->status_line()->text(),
              "Le mot de passe doit contenir au moins 8 caractères, dont une majuscule et un "
              "chiffre.");
    EXPECT_TRUE(w.page.lines("call ArdanelLogin.setStatus").empty());
    EXPECT_EQ(w.f.session.server.count("/auth/register"), 0);

    // Accepted: the page's form goes, home opens.
    w.f.session.server.answer("POST", "/auth/register", logged_in());
    // The same binding serves a third time: the page is not bound again after a refusal or a
    // failed check.
    w.answer({"lina", "Secret123", true, "lina@example.org", true});
    ASSERT_TRUE(w.f.until([&] { return !login->isVisible(); }));
    EXPECT_EQ(m->current(), "home");
    // The log was cleared after the hide made during the start, so a hide found here belongs to
    // this sign-up.
    EXPECT_FALSE(w.page.lines("call ArdanelLogin.hide").empty());
    // The name entered in the page ends up in the game's own sign-in field too.
    EXPECT_EQ(login->user_edit()->text(), "lina");
}

// The page's requests must lead to the same modes as the game's own buttons: "forgot" follows the
// e-mail option, "legacy" opens the code mode.
TEST(OnlineStartWeb, ThePageAsksForRecovery) {
    struct Row {
        bool email;
        const char* asked;  // what the page's callback carries
        const char* mode;
    };
    const std::vector<Row> rows = {
        {true, "forgot", "forgot"},
        {true, "legacy", "recover"},
        {false, "forgot", "recover"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.asked) + (row.email ? " e-mail on" : " e-mail off"));
        WebStart w(row.email);
        MainScreen* m = w.f.start();
        ASSERT_TRUE(w.f.until([&] { return !w.page.lines("call ArdanelLogin.show").empty(); }));
        // Noted before the request, to show afterwards that the panel has kept its place among its
        // siblings.
        const int login_at = m->children().indexOf(m->login_panel());
        // A recovery request carries a single value, whereas a sign-in or sign-up carries five.
        w.answer({row.asked});
        EXPECT_EQ(m->recovery_form()->mode(), row.mode);
        // The page draws that form too: the game's stacking is left alone.
        EXPECT_EQ(w.page.lines("call ArdanelForms.open").size(), 1u);
        EXPECT_EQ(m->children().indexOf(m->login_panel()), login_at);
    }
}

// The page's form lives outside the widget tree, so discarding the screen has to remove it
// explicitly.
TEST(OnlineStartWeb, TheDiscardedScreenRemovesThePagesForm) {
    WebStart w(false);
    MainScreen* m = w.f.start();
    ASSERT_TRUE(w.f.until([&] { return !w.page.lines("call ArdanelLogin.show").empty(); }));
    // From here the log holds only what the rebuild causes.
    w.page.clear_log();
    // The screen may be gone after this signal, so m is not used again; the checks go through the
    // page's log.
    Q_EMIT m->rebuild_requested();
    w.f.frames(2);
    // Exactly one call is expected; a second destroy would fail as well as none.
    EXPECT_EQ(w.page.lines("call ArdanelLogin.destroy"),
              (std::vector<std::string>{"call ArdanelLogin.destroy()"}));
}

}  // namespace
}  // namespace ardanel
