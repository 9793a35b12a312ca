// The account, security, support and administration pages end to end: the main screen with its
// real dialogs against the stand-in game server in this process (SQLite), driven by clicks and
// typing, and checked against what the server then holds or answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "core/clock.h"
#include "dialogs/account_dialog.h"
#include "dialogs/account_security.h"
#include "dialogs/admin_dashboard.h"
#include "dialogs/admin_gift_form.h"
#include "dialogs/support_dialog.h"
#include "engine/text_label.h"
#include "screens/gacha_screen.h"
#include "server/server_support.h"
#include "ui/button.h"
#include "ui/login_panel.h"
#include "ui/main_menu.h"
#include "ui/nav_buttons.h"
#include "ui/native_form.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::LocalServer;
using testing::ShellFixture;

// The shell with the real dialogs, pointed at a server of its own, the player "Lina" (account
// 1, of the Light camp) signed up there and her session taken by the shell's link.
struct ServerRig {
    // Members are built in the order declared: local takes server_clock, so the clock has to stand
    // first. The clock starts 12 * 3600 = 43200 seconds after the base value.
    ManualClock server_clock{1767225600.0 + 12 * 3600};
    LocalServer local{"sqlite", server_clock};
    // Member initialisers run before the constructor's body, so this copy is taken before the
    // install calls below replace the factories.
    ShellFactories saved = shell_factories();
    std::unique_ptr<ShellFixture> f;
    MainScreen* m = nullptr;

    explicit ServerRig(bool admin = false) {
        // Without a server, f stays null and start() would dereference it. That is why each test
        // asserts local.ok() before it starts the shell.
        if (!local.ok()) return;
        install_account_security();
        install_account_dialog();
        install_support_dialog();
        install_admin_dashboard();
        install_gacha_screen();
        // The address comes from the running server, so the fixture can only be built once local
        // is up.
        f = std::make_unique<ShellFixture>(
            true, std::map<std::string, std::string>{
                      {Api::SERVER_CONFIG, dump_json(Record{{"url", local.url()}})}});
        // The account is made through a client apart from the shell. The checks are EXPECT because
        // the fatal ASSERT macros return from the function, which a constructor does not allow.
        testing::Client lina(local.url());
        EXPECT_TRUE(lina.sign_up("Lina", "Secret123").ok);
        if (admin) {
            EXPECT_TRUE(local.server().accounts().grant_admin("Lina"));
        }
        // A camp chosen already: no camp choice over the pages.
        EXPECT_TRUE(local.edit_player(1, [](PlayerState& s) { s.camp = "Lumière"; }));
        // The token is handed to the shell's api first and cleared from the helper client
        // afterwards; the other way round there would be nothing left to hand over.
        f->session.api->save_session(lina.api().token());
        lina.api().clear_session();
    }
    // The shell is destroyed before the factories are put back and, as local is a member, while
    // the server still exists. After a failed server start f is null and the reset does nothing.
    ~ServerRig() {
        f.reset();
        shell_factories() = saved;
    }
    // Starts the shell and waits for the server's state, and for the interface built again
    // for the camp it brings.
    bool start() {
        f->start(1200, 900);
        // The player's camp comes with the state, while UIKit::camp tells that the interface has
        // taken it over. Waiting for both keeps the tests from clicking on widgets about to be
        // replaced.
        const bool in = f->until([&] {
            return f->player().logged_in && f->player().camp == "Lumière" &&
                   UIKit::camp == "Lumière";
        });
        f->frames(2);
        // Fetched only now, because a screen pointer taken before the rebuild could be stale.
        m = f->screen();
        return in && !m->login_panel()->isVisible();
    }
    PlayerData& player() { return f->player(); }
    // Finds the first button whose text matches exactly. isVisibleTo(in) asks whether the button
    // would show if `in` did, so hidden parents above `in` do not matter. Without a match the
    // result is nullptr.
    Button* shown(QWidget* in, const QString& text) const {
        for (Button* b : in->findChildren<Button*>())
            if (b->text() == text && b->isVisibleTo(in)) return b;
        return nullptr;
    }
    // Raises the same signal the interface listens to, then gives the shell two frames to build
    // the dialog. The result is nullptr when none was made.
    AccountDialog* account() {
        Q_EMIT player().open_account_requested();
        f->frames(2);
        return m->findChild<AccountDialog*>();
    }
    // The cast gives nullptr for a missing field as well as for one that is not a line edit. The
    // ASSERT then leaves only this helper, and the calling test goes on with the failure recorded.
    void type(QWidget* input, const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(input);
        ASSERT_NE(line, nullptr);
        ShellFixture::type(line, text);
    }
    void send(NativeForm* form) { f->click(form->send_button()); }
};

// The status of a request without a session (the old token must be refused).
int status_with(const LocalServer& local, const std::string& token) {
    LocalServer& server = const_cast<LocalServer&>(local);
    // The raw request goes round the Api class, so a token the shell has already dropped can still
    // be tried.
    const testing::RawAnswer me = testing::raw_exchange(
        server.server().port(),
        "GET /me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
            "\r\nConnection: close\r\n\r\n");
    return me.status;
}

TEST(AccountEndToEnd, AResetStartsTheAccountAgainAndLoggingOutEndsTheServersSession) {
    ServerRig rig;
    ASSERT_TRUE(rig.local.ok()) << rig.local.error();
    // Edited before the shell starts, so the first state it receives carries these values. The odd
    // amount of gold serves as a marker: any other amount later shows that the reset took place.
    ASSERT_TRUE(rig.local.edit_player(1, [](PlayerState& s) {
        s.gold = 987654;
        s.collection["nyx"] = 1;
    }));
    ASSERT_TRUE(rig.start());
    ASSERT_EQ(rig.player().gold, 987654);

    AccountDialog* d = rig.account();
    ASSERT_NE(d, nullptr);
    rig.f->click(rig.shown(d, QStringLiteral("Réinitialiser mon compte")));
    ASSERT_TRUE(d->leave_guild_box()->isVisible());
    // Counted before the press, since the reset is recognised by exactly one more build of the
    // interface: with 1 build now, the wait ends at 2.
    const int builds = rig.f->window->builds();
    rig.f->click(rig.shown(d, QString::fromUtf8(AccountDialog::RESET_GO)));
    ASSERT_TRUE(rig.f->until([&] { return rig.f->window->builds() == builds + 1; }));
    EXPECT_NE(rig.player().gold, 987654);
    EXPECT_FALSE(rig.player().collection.contains("nyx"));
    for (const auto& id : PlayerState::STARTERS) {
        EXPECT_TRUE(rig.player().collection.contains(std::string(id))) << id;
    }
    EXPECT_NE(get_int(rig.local.stored(1), "gold", 0), 987654);

    // "Déconnexion": the session ends here and on the server.
    rig.m = rig.f->screen();
    // Copied before the logout, because the shell's api holds no session afterwards. The 200 here
    // proves that the 401 below comes from the logout and not from a token that never worked.
    const std::string token = rig.f->session.api->token();
    ASSERT_EQ(status_with(rig.local, token), 200);
    // The dialog is looked up again, as the one used before the reset belonged to the earlier
    // interface.
    d = rig.account();
    ASSERT_NE(d, nullptr);
    rig.f->click(rig.shown(d, QStringLiteral("Déconnexion")));
    ASSERT_TRUE(rig.f->until([&] { return rig.m->login_panel()->isVisible(); }));
    EXPECT_FALSE(rig.f->session.api->has_session());
    // The login panel says nothing about the server's progress, so the refusal is polled for and
    // not checked once.
    ASSERT_TRUE(rig.f->until([&] { return status_with(rig.local, token) == 401; }));
}

TEST(AccountEndToEnd, ARecoveryCodeOpensTheAccountAgainAndAPasswordChangeEndsTheSession) {
    ServerRig rig;
    ASSERT_TRUE(rig.local.ok()) << rig.local.error();
    ASSERT_TRUE(rig.start());
    // Without e-mail the forgotten password goes through the saved code, which the last part of
    // this test relies on.
    ASSERT_FALSE(rig.player().email_enabled);

    // The code, made by the server and shown once.
    AccountDialog* d = rig.account();
    rig.f->click(rig.shown(d, QStringLiteral("Créer / renouveler mon code de secours")));
    AccountSecurity* form = d->security();
    ASSERT_EQ(form->mode(), "code");
    rig.type(form->input("password"), QStringLiteral("Secret123"));
    rig.send(form);
    // The code field exists only after the request has succeeded, so its appearance is the signal.
    // On a failure the form's status line goes into the test's message.
    ASSERT_TRUE(rig.f->until([&] { return form->input("code") != nullptr; }))
        << form->status_line()->text().toStdString();
    // Kept as a copy, because it is typed again after the form is closed and the password changed;
    // the code has to survive both.
    const QString code = qobject_cast<QLineEdit*>(form->input("code"))->text();
    EXPECT_FALSE(code.isEmpty());
    EXPECT_TRUE(rig.player().recovery_ready);
    rig.f->screenshot("end_to_end_recovery_code");
    rig.f->click(form->close_button());

    // A changed password: the session ends, the login form comes back, the old one is refused.
    rig.f->click(rig.shown(d, QStringLiteral("Changer mon mot de passe")));
    // The same form object serves both tasks and only its mode differs, so the pointer taken above
    // is used again.
    ASSERT_EQ(form->mode(), "password");
    rig.type(form->input("password"), QStringLiteral("Secret123"));
    rig.type(form->input("new_password"), QStringLiteral("Nouveau77"));
    rig.type(form->input("confirm"), QStringLiteral("Nouveau77"));
    rig.send(form);
    LoginPanel* login = rig.m->login_panel();
    ASSERT_TRUE(rig.f->until([&] { return login->isVisible() && login->form()->isVisible(); }))
        << form->status_line()->text().toStdString();
    EXPECT_FALSE(rig.f->session.api->has_session());
    // A separate client tries the passwords without touching the shell's state, which must stay
    // logged out for the recovery that follows.
    testing::Client check(rig.local.url());
    EXPECT_FALSE(check.log_in("Lina", "Secret123").ok);
    EXPECT_TRUE(check.log_in("Lina", "Nouveau77").ok);
    check.api().clear_session();

    // The saved code through "Mot de passe oublié" (no e-mail on this server), with a new
    // password.
    rig.f->click(login->forgot_button());
    RecoveryForm* recovery = rig.m->recovery_form();
    ASSERT_TRUE(recovery->isVisible());
    ASSERT_EQ(recovery->mode(), "recover");
    rig.type(recovery->input("username"), QStringLiteral("Lina"));
    rig.type(recovery->input("code"), code);
    rig.type(recovery->input("new_password"), QStringLiteral("Encore88x"));
    rig.type(recovery->input("confirm"), QStringLiteral("Encore88x"));
    rig.send(recovery);
    ASSERT_TRUE(rig.f->until([&] { return !recovery->isVisible(); }))
        << recovery->status_line()->text().toStdString();
    // Each change is checked from both sides: the password before it must be refused and the new
    // one accepted, or a change that merely adds a password would pass.
    EXPECT_FALSE(check.log_in("Lina", "Nouveau77").ok);
    EXPECT_TRUE(check.log_in("Lina", "Encore88x").ok);
}

TEST(AccountEndToEnd, ASupportRequestIsAnsweredThenDeleted) {
    // The administrator's right lets one account play both parts, the player who asks and the one
    // who answers.
    ServerRig rig(true);
    ASSERT_TRUE(rig.local.ok()) << rig.local.error();
    ASSERT_TRUE(rig.start());
    Q_EMIT rig.player().open_support_requested();
    rig.f->frames(2);
    auto* support = rig.m->findChild<SupportDialog*>();
    ASSERT_NE(support, nullptr);
    // Searches afresh at every call, so no button pointer is kept while the list changes. The
    // waits below check for the next button too, because a click needs one that exists.
    auto button = [&](const char* text) {
        return rig.shown(support->list(), QString::fromUtf8(text));
    };
    // The empty list has to be shown first; the same text at the end then means that the request
    // was deleted.
    ASSERT_TRUE(rig.f->until([&] { return support->texts().contains("Aucune demande."); }));

    rig.f->click(button("Signaler un problème"));
    auto* box = qobject_cast<QPlainTextEdit*>(support->form()->input("message"));
    ASSERT_NE(box, nullptr);
    // The spaces at both ends are deliberate: the list must show the message without them.
    box->setPlainText(QStringLiteral("  Le jeu se fige au combat.  "));
    rig.send(support->form());
    ASSERT_TRUE(rig.f->until([&] {
        return support->texts().contains("#1 · bug · ouvert") &&
               button("Administration du support") != nullptr;
    })) << support->form()->status_line()->text().toStdString();
    EXPECT_TRUE(support->texts().contains("Le jeu se fige au combat."));

    // The administrators' view: the pseudo and the context, the reply closes the request.
    // (Each step waits for what the page shows, not for a quiet moment between requests.)
    rig.f->click(button("Administration du support"));
    // The administrators' row ends with the pseudo, so the player's row still on the page cannot
    // satisfy this wait.
    ASSERT_TRUE(rig.f->until([&] {
        return support->texts().contains("#1 · bug · ouvert · Lina") &&
               button("Répondre et fermer") != nullptr;
    }));
    EXPECT_TRUE(support->texts().contains(SupportDialog::context()));
    rig.f->click(button("Répondre et fermer"));
    auto* reply = qobject_cast<QPlainTextEdit*>(support->form()->input("reply"));
    ASSERT_NE(reply, nullptr);
    reply->setPlainText(QStringLiteral("Corrigé dans la prochaine version."));
    rig.send(support->form());
    ASSERT_TRUE(rig.f->until([&] {
        return support->texts().contains("#1 · bug · fermé · Lina") &&
               button("Mes demandes") != nullptr;
    }));
    rig.f->screenshot("end_to_end_support_admin");

    // Back in the player's view: the answer, then a delete in two presses.
    rig.f->click(button("Mes demandes"));
    ASSERT_TRUE(rig.f->until([&] {
        return !support->admin_view() &&
               support->texts().contains("Réponse : Corrigé dans la prochaine version.") &&
               button(SupportDialog::DELETE_ONE) != nullptr;
    }));
    rig.f->click(button(SupportDialog::DELETE_ONE));
    // The first press only changes the button into its confirming form; the request goes with the
    // press on that one.
    ASSERT_TRUE(rig.f->until([&] { return button(SupportDialog::CONFIRM_TEXT) != nullptr; }));
    rig.f->click(button(SupportDialog::CONFIRM_TEXT));
    ASSERT_TRUE(rig.f->until([&] { return support->texts().contains("Aucune demande."); }));
}

TEST(AccountEndToEnd, TheMenusDashboardEntryMakesAndFreesTheDashboard) {
    ServerRig rig(true);
    ASSERT_TRUE(rig.local.ok()) << rig.local.error();
    {
        // The block ends this client before the shell starts, while the account stays on the
        // server for the password step below.
        testing::Client mira(rig.local.url());
        ASSERT_TRUE(mira.sign_up("Mira", "Secret123").ok);
    }
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.player().admin);
    // With no dashboard beforehand, the one found later must have been made by the menu entry.
    ASSERT_EQ(rig.m->findChild<AdminDashboard*>(), nullptr);

    rig.f->click(rig.m->menu_button());
    rig.f->seconds(0.2);
    MenuEntry* entry = rig.m->menu()->entry(QStringLiteral("Tableau de bord"));
    ASSERT_NE(entry, nullptr);
    rig.f->click(entry);
    // A QPointer turns null when its object is destroyed, which the end of this test checks; a
    // plain pointer would dangle there.
    QPointer<AdminDashboard> dashboard = rig.m->findChild<AdminDashboard*>();
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(dashboard->isVisible());
    ASSERT_TRUE(rig.f->until([&] { return !dashboard->busy() && dashboard->chart() != nullptr; }))
        << dashboard->status_line()->text().toStdString();
    EXPECT_EQ(dashboard->chart()->count(), 7);
    rig.f->screenshot("end_to_end_dashboard");

    // A temporary password for Mira, which opens her account.
    QTest::keyClicks(dashboard->pseudo_field(), "Mira");
    rig.f->click(dashboard->password_button());
    rig.f->click(dashboard->password_button());
    ASSERT_TRUE(rig.f->until([&] { return dashboard->password_box() != nullptr; }));
    rig.f->click(dashboard->password_box()->copy_button());
    // Read back through the clipboard, as an administrator would paste it. It must not be empty,
    // or the comparison after closing would prove nothing about the clipboard.
    const QString password = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    ASSERT_FALSE(password.isEmpty());
    testing::Client mira(rig.local.url());
    EXPECT_FALSE(mira.log_in("Mira", "Secret123").ok);
    EXPECT_TRUE(mira.log_in("Mira", password.toStdString()).ok);

    // Closed, it is freed, and the clipboard no longer holds the password.
    dashboard->hide();
    rig.f->frames(2);
    // Qt holds deferred deletions back until control returns to the event loop, so they are sent
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dashboard.isNull());
    EXPECT_NE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), password);
}

TEST(AccountEndToEnd, AGiftReachesOnePlayerOrEveryone) {
    ServerRig rig(true);
    ASSERT_TRUE(rig.local.ok()) << rig.local.error();
    // This client keeps its session for the whole test, because mail_count reads the mailbox of
    // Mira's own account through it.
    testing::Client mira(rig.local.url());
    ASSERT_TRUE(mira.sign_up("Mira", "Secret123").ok);
    ASSERT_TRUE(rig.start());
    auto* form = new AdminGiftForm(rig.player(), rig.m);
    form->setGeometry(rig.m->rect());
    form->open();
    rig.f->frames(1);
    std::vector<QString> notices;
    QObject::connect(&rig.player(), &PlayerData::notice,
                     [&](const QString& t) { notices.push_back(t); });
    auto mail_count = [&] {
        // A failed request gives -1, which sets it apart from an empty mailbox with its 0.
        const ApiResult mail = mira.call("GET", "/mail");
        return mail.ok ? int(get_array(get_object(mail.data, "mailbox"), "pending").size()) : -1;
    };

    // The name has spaces around it and the amount a grouping space, as people type them; the gift
    // must still reach exactly one player.
    ShellFixture::type(form->target(), QStringLiteral(" Mira "));
    ShellFixture::type(form->amount_field(1), QStringLiteral("1 000"));
    rig.f->click(form->send_button());
    ASSERT_TRUE(rig.f->until([&] { return !notices.empty(); }));
    EXPECT_EQ(notices.back(), "Cadeau envoyé à 1 joueur.");
    EXPECT_EQ(mail_count(), 1);
    rig.f->screenshot("end_to_end_gift");

    // Everyone: both accounts.
    form->open();
    // Clicks 12 pixels from the left edge at mid-height, where a check box has its indicator; the
    // middle of a wide one may lie beyond its text and not react.
    QTest::mouseClick(form->everyone(), Qt::LeftButton, {},
                      QPoint(12, form->everyone()->height() / 2));
    ShellFixture::type(form->amount_field(0), QStringLiteral("2"));
    rig.f->click(form->send_button());
    // The first gift left one notice, so the second notice belongs to this one. Mira's mailbox
    // goes from 1 to 2 in the same way.
    ASSERT_TRUE(rig.f->until([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices.back(), "Cadeau envoyé à 2 joueurs.");
    EXPECT_EQ(mail_count(), 2);
}

TEST(AccountEndToEnd, AnAdministratorsResetButtonOnTheSummoningScreen) {
    ServerRig rig(true);
    ASSERT_TRUE(rig.local.ok()) << rig.local.error();
    ASSERT_TRUE(rig.start());
    rig.m->show_screen(QStringLiteral("gacha"));
    rig.f->frames(2);
    auto* gacha = rig.m->findChild<GachaScreen*>();
    ASSERT_NE(gacha, nullptr);
    Button* gems = rig.m->findChild<Button*>(QStringLiteral("test_gems"));
    Button* reset = rig.m->findChild<Button*>(QStringLiteral("test_reset"));
    ASSERT_NE(gems, nullptr);
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(reset->isVisible());
    // The amount before any test gems is the reference: the gift must lift the count above it and
    // the reset must bring it back to exactly this value.
    const int64_t start_gems = rig.player().gems;
    rig.f->click(gems);
    ASSERT_TRUE(rig.f->until([&] { return rig.player().gems > start_gems; }));

    // One press arms the button and sends nothing; the second resets the server's state.
    rig.f->click(reset);
    // A few frames give a request sent by mistake the chance to show. Both the shell's count and
    // the stored one must still lie above the start.
    rig.f->frames(5);
    EXPECT_GT(rig.player().gems, start_gems);
    EXPECT_GT(get_int(rig.local.stored(1), "gems", 0), start_gems);
    rig.f->click(reset);
    ASSERT_TRUE(rig.f->until([&] { return rig.player().gems == start_gems; }));
    EXPECT_EQ(get_int(rig.local.stored(1), "gems", 0), start_gems);
}

}  // namespace
}  // namespace ardanel
