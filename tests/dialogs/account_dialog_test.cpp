// The account dialog over the shell window, offline and online against the scripted server:
// the lines and buttons shown, the reset with its confirmation pane and the rebuilt interface,
// logging out with the server down, and the one address the dialog opens.
#include "dialogs/account_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>

#include "dialogs/account_security.h"
#include "engine/text_label.h"
#include "net/api.h"
#include "support/test_server.h"
#include "ui/button.h"
#include "ui/login_panel.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::ShellFixture;
using testing::TestServer;

// Catches what the dialog hands to the system's browser.
class OpenedUrls : public QObject {
    Q_OBJECT
  public:
    // Qt looks the handler up by name when a URL is opened, so "open" must stay a slot of that
    // exact name. Schemes outside this list would still reach the real browser.
    OpenedUrls() {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handler table belongs to the whole process, so each scheme is unset before this object
    // dies; otherwise Qt would keep a handler that points to a destroyed receiver.
    ~OpenedUrls() override {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

  public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url); }
};

// The shell with the account dialog in place of its stand-in.
struct AccountRig {
    // Copied while the members are initialised, before the constructor's body installs the real
    // dialog, so the destructor can put back the factories that other tests in this process
    // expect.
    ShellFactories saved = shell_factories();
    ShellFixture f;

    // Sets up the player without starting the window, so a test can still change the account
    // before the interface is built. Online, it also stores a session token, since the logged-in
    // flag and the API's session are separate states.
    explicit AccountRig(bool online, std::map<std::string, std::string> extra = {})
        : f(online, std::move(extra)) {
        install_account_dialog();
        f.player().camp = "Lumière";
        f.player().age_confirmed = true;
        if (online) {
            f.player().logged_in = true;
            f.player().username = "Lina";
            f.session.api->save_session("jeton");
        }
    }
    ~AccountRig() { shell_factories() = saved; }

    // Opens the dialog the way the game does, through the player's signal, and starts the window
    // first if the test has not. A second call reuses that window and asks for the dialog again,
    // which is how the reset test checks a new opening.
    AccountDialog* open() {
        if (!f.window) f.start(1200, 900);
        Q_EMIT f.player().open_account_requested();
        f.frames(2);
        return dialog();
    }
    AccountDialog* dialog() const { return f.screen()->findChild<AccountDialog*>(); }
    // Gives null both when no button has this text and when it is hidden. Visibility is taken
    // relative to the dialog, so a button on a hidden pane counts as not shown even if it was
    // never hidden itself.
    Button* shown(const QString& text) const {
        Button* b = dialog()->button(text);
        return b && b->isVisibleTo(dialog()) ? b : nullptr;
    }
};

TEST(AccountDialog, LinesAndButtonsFollowTheAccount) {
    struct Row {
        const char* name;
        bool online;
        bool email_enabled;
        std::string email, pending;
        bool recovery_ready;
        std::string camp;
        QStringList extra_lines;
        std::vector<const char*> hidden;
    };
    // The offline row carries an address yet expects no account lines. With e-mail enabled, a
    // missing address brings the reminder even if a recovery code is ready; with e-mail disabled,
    // recovery_ready alone decides whether the code reminder appears.
    const std::vector<Row> rows = {
        {"offline", false, true, "a@b.fr", "", false, "Lumière", {},
         {"Ajouter / confirmer mon e-mail", "Créer / renouveler mon code de secours",
          "Changer mon mot de passe", "Déconnexion"}},
        {"online_email", true, true, "a@b.fr", "c@d.fr", false, "Ombre",
         {"E-mail confirmé : a@b.fr", "Confirmation en attente : c@d.fr"},
         {"Créer / renouveler mon code de secours"}},
        {"online_no_address", true, true, "", "", true, "", 
         {"Ajoute et confirme ton e-mail pour récupérer ton compte."},
         {"Créer / renouveler mon code de secours"}},
        {"online_code", true, false, "", "", false, "Lumière",
         {"Protège ton compte : crée et conserve un code de secours."},
         {"Ajouter / confirmer mon e-mail"}},
        {"online_code_kept", true, false, "", "", true, "Lumière", {},
         {"Ajouter / confirmer mon e-mail"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AccountRig rig(row.online);
        PlayerData& p = rig.f.player();
        p.email_enabled = row.email_enabled;
        p.account_email = row.email;
        p.email_pending = row.pending;
        p.recovery_ready = row.recovery_ready;
        rig.f.start(1200, 900);
        // Replaces the camp the window was started with, so the dialog has to read the current
        // value when it opens.
        p.camp = row.camp;
        AccountDialog* d = rig.open();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->name_line()->text(), row.online ? "Lina" : "Partie hors ligne");
        const QString camp = row.camp == "Ombre" ? "OMBRE" : row.camp.empty() ? "aucun" : "LUMIÈRE";
        // The power comes from the same player object as the dialog's, so this checks the line's
        // wording and number format, not how the power is computed.
        QStringList lines = {QStringLiteral("Camp : %1 · Puissance : %2")
                                 .arg(camp, UIKit::fmt(p.team_power()))};
        lines += row.extra_lines;
        EXPECT_EQ(d->info_lines()->text(), lines.join('\n'));
        for (const char* hidden : row.hidden) EXPECT_EQ(rig.shown(hidden), nullptr) << hidden;
        for (const char* always : {"Apparence et titre", "Mes données et confidentialité",
                                   "Réinitialiser mon compte", "Fermer"})
            EXPECT_NE(rig.shown(always), nullptr) << always;
        if (row.online) {
            EXPECT_NE(rig.shown("Déconnexion"), nullptr);
            EXPECT_NE(rig.shown("Changer mon mot de passe"), nullptr);
            // An online account is offered one way of recovery: the e-mail button when
            // email_enabled is set, the code button otherwise. The other one is in the row's
            // hidden list.
            EXPECT_NE(rig.shown(row.email_enabled ? "Ajouter / confirmer mon e-mail"
                                                  : "Créer / renouveler mon code de secours"),
                      nullptr);
        }
        if (std::string(row.name) == "offline" || std::string(row.name) == "online_email")
            rig.f.screenshot(std::string("account_") + row.name);
    }
}

TEST(AccountDialog, TheSecurityButtonsOpenTheirModes) {
    AccountRig rig(true);
    // Must be set before the dialog opens, because it decides which recovery button is there to
    // click.
    rig.f.player().email_enabled = true;
    AccountDialog* d = rig.open();
    rig.f.click(rig.shown("Ajouter / confirmer mon e-mail"));
    ASSERT_TRUE(d->security()->isVisible());
    EXPECT_EQ(d->security()->mode(), "email");
    rig.f.screenshot("account_security_email");
    // Closing the form has to leave the dialog underneath usable, since the next click goes to one
    // of its buttons.
    rig.f.click(d->security()->close_button());
    EXPECT_FALSE(d->security()->isVisible());
    rig.f.click(rig.shown("Changer mon mot de passe"));
    EXPECT_EQ(d->security()->mode(), "password");
    EXPECT_TRUE(d->security()->isVisible());
}

TEST(AccountDialog, OnlyTheSitesDataPageIsOpened) {
    OpenedUrls urls;
    AccountRig rig(false);
    rig.open();
    rig.f.click(rig.shown("Mes données et confidentialité"));
    // Exactly one URL: a second handler call or a click that opened nothing would both fail here,
    // before the list is indexed.
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl("https://ardanel.example/donnees/"));
    EXPECT_EQ(urls.opened[0].scheme(), "https");
}

TEST(AccountDialog, AnOfflineResetRestartsTheInterfaceWithTheStarters) {
    AccountRig rig(false);
    rig.f.start(1200, 900);
    PlayerData& p = rig.f.player();
    // Marker values a fresh account does not have: this amount of gold and a character outside the
    // starters. Their absence later shows that the state was replaced.
    p.gold = 987654;
    p.collection["nyx"] = 1;
    AccountDialog* d = rig.open();
    rig.f.click(rig.shown("Réinitialiser mon compte"));
    ASSERT_TRUE(d->confirm_pane()->isVisible());
    EXPECT_FALSE(d->main_pane()->isVisible());
    // Offline there is no guild to leave, so the confirmation does not offer the choice.
    EXPECT_FALSE(d->leave_guild_box()->isVisible());
    rig.f.screenshot("account_reset_pane");
    // "Annuler" and a new opening both come back to the main pane.
    rig.f.click(rig.shown("Annuler"));
    EXPECT_TRUE(d->main_pane()->isVisible());
    rig.f.click(rig.shown("Réinitialiser mon compte"));
    d = rig.open();
    EXPECT_TRUE(d->main_pane()->isVisible());
    EXPECT_FALSE(d->confirm_pane()->isVisible());

    // Read before the click, so that waiting for builds + 1 proves the rebuild came from this
    // reset. Afterwards only the player is examined, not the dialog pointer d, whose window
    // contents have been rebuilt.
    const int builds = rig.f.window->builds();
    rig.f.click(rig.shown("Réinitialiser mon compte"));
    rig.f.click(rig.shown(AccountDialog::RESET_GO));
    ASSERT_TRUE(rig.f.until([&] { return rig.f.window->builds() == builds + 1; }));
    EXPECT_NE(p.gold, 987654);
    EXPECT_FALSE(p.collection.contains("nyx"));
    for (const auto& id : PlayerState::STARTERS) EXPECT_TRUE(p.collection.contains(std::string(id)));
    // The rig had set "Lumière", so an empty camp shows that the choice is cleared too.
    EXPECT_TRUE(p.camp.empty());
}

TEST(AccountDialog, AnOnlineResetSendsTheGuildBoxAndAFailureStays) {
    AccountRig rig(true);
    rig.f.session.server.answer_json("POST", "/account/reset",
                                     Record{{"detail", "Réinitialisation impossible."}}, 400);
    AccountDialog* d = rig.open();
    rig.f.click(rig.shown("Réinitialiser mon compte"));
    ASSERT_TRUE(d->leave_guild_box()->isVisible());
    EXPECT_FALSE(d->leave_guild_box()->isChecked());
    // A check box reacts to clicks on its indicator and label only, so the click aims near the
    // left edge; the centre of a wide box could miss both.
    QTest::mouseClick(d->leave_guild_box(), Qt::LeftButton, {}, QPoint(12, d->leave_guild_box()->height() / 2));
    ASSERT_TRUE(d->leave_guild_box()->isChecked());
    rig.f.click(rig.shown(AccountDialog::RESET_GO));
    // The server counts a request before the client has handled the answer, so the wait also needs
    // the dialog to be idle again before its state is read.
    ASSERT_TRUE(rig.f.until([&] { return rig.f.session.server.count("/account/reset") == 1 && !d->busy(); }));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->confirm_pane()->isVisible());
    Button* go = rig.shown(AccountDialog::RESET_GO);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->isEnabled());
    EXPECT_EQ(go->text(), AccountDialog::RESET_GO);
    EXPECT_EQ(rig.f.session.server.requests().back().json(),
              Record({{"confirm", true}, {"leave_guild", true}}));

    // The same record serves as collection and levels: each starter owned, at level 1.
    Record owned = Record::object();
    for (const auto& id : PlayerState::STARTERS) owned[std::string(id)] = 1;
    // Scripts a new answer for the same route, so the second click succeeds where the first was
    // refused.
    rig.f.session.server.answer_json(
        "POST", "/account/reset",
        Record{{"ok", true}, {"state", {{"gold", 5}, {"camp", "Lumière"}, {"collection", owned}, {"levels", owned}}}});
    const int builds = rig.f.window->builds();
    rig.f.click(go);
    ASSERT_TRUE(rig.f.until([&] { return rig.f.window->builds() == builds + 1; }));
    EXPECT_EQ(rig.f.session.server.count("/account/reset"), 2);
    // The box was not touched between the two attempts: its tick survives the refusal and is sent
    // again.
    EXPECT_EQ(rig.f.session.server.requests().back().json(),
              Record({{"confirm", true}, {"leave_guild", true}}));
    // The gold comes from the state in the server's answer, not from a reset computed locally.
    EXPECT_EQ(rig.f.player().gold, 5);
}

TEST(AccountDialog, LoggingOutEndsTheSessionWithTheServerDown) {
    // A local port that refuses connections, given to the client through its server configuration
    // file in place of the scripted server's address.
    const std::string down = "http://127.0.0.1:" + std::to_string(TestServer::refused_port());
    AccountRig rig(true, {{Api::SERVER_CONFIG, dump_json(Record{{"url", down}})}});
    rig.f.session.api->set_timeout_ms(2000);
    AccountDialog* d = rig.open();
    int sessions = 0;
    QObject::connect(rig.f.session.player.get(), &PlayerData::session_required, [&] { ++sessions; });
    rig.f.click(rig.shown("Déconnexion"));
    // Checked right after the click, before any wait: the dialog closes without waiting for the
    // network.
    EXPECT_FALSE(d->isVisible());
    // The session must end even though the logout request cannot succeed: the token is dropped,
    // the player is logged out and the login panel comes back.
    ASSERT_TRUE(rig.f.until([&] { return sessions == 1; }));
    EXPECT_FALSE(rig.f.session.api->has_session());
    EXPECT_FALSE(rig.f.player().logged_in);
    EXPECT_TRUE(rig.f.screen()->login_panel()->isVisible());
}

}  // namespace
}  // namespace ardanel

#include "account_dialog_test.moc"
