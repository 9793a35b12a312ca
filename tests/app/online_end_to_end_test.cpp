// The online start end to end: the main screen and its login panel against the stand-in game
// server in this process (SQLite): a sign-up, a logout and a login, a wrong password, the stored
// session taken again by a new run, and a session the server revokes during play.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "app/sign_up.h"
#include "core/clock.h"
#include "engine/text_label.h"
#include "server/server_support.h"
#include "ui/button.h"
#include "ui/login_panel.h"
#include "ui/native_form.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::LocalServer;
using testing::ShellFixture;

std::map<std::string, std::string> pointed_at(const std::string& url) {
    Record config = Record::object();
    config["url"] = url;
    return {{Api::SERVER_CONFIG, dump_json(config)}};
}

void sign_in(ShellFixture& f, LoginPanel* login, const QString& user, const QString& password) {
    ShellFixture::type(login->user_edit(), user);
    ShellFixture::type(login->pass_edit(), password);
    f.click(login->signin_button());
}

TEST(OnlineEndToEnd, SignUpLogOutLogInResumeAndARevokedSession) {
    ManualClock server_clock{1767225600.0 + 12 * 3600};
    LocalServer local("sqlite", server_clock);
    ASSERT_TRUE(local.ok()) << local.error();
    ShellFixture f(true, pointed_at(local.url()));

    // The first start: no session, the form.
    MainScreen* m = f.start();
    LoginPanel* login = m->login_panel();
    ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
    EXPECT_FALSE(f.player().email_enabled);
    EXPECT_FALSE(login->email_edit()->isVisible());

    // Sign-up through the game's own form.
    testing::sign_up(f, login, QStringLiteral(" Lina "), QStringLiteral("Secret123"));
    ASSERT_TRUE(f.until([&] { return !login->isVisible(); }))
        << login->status_line()->text().toStdString();
    EXPECT_TRUE(f.player().logged_in);
    EXPECT_TRUE(f.player().age_confirmed);  // confirmed with the sign-up
    EXPECT_FALSE(m->age_notice()->isVisible());
    EXPECT_EQ(m->current(), "home");
    EXPECT_EQ(login->user_edit()->text(), "Lina");
    EXPECT_TRUE(f.session.api->has_session());

    // Logging out brings the form back; a wrong password shows the server's text.
    QCoro::waitFor(f.player().logout());
    ASSERT_TRUE(f.until([&] { return login->isVisible() && login->form()->isVisible(); }));
    EXPECT_FALSE(f.session.api->has_session());
    sign_in(f, login, QStringLiteral("Lina"), QStringLiteral("Mauvais123"));
    ASSERT_TRUE(f.until([&] { return !login->busy(); }));
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(login->status_line()->text().isEmpty());
    EXPECT_NE(login->status_line()->text(), LoginPanel::SIGNIN_HINT);
    EXPECT_EQ(login->status_line()->color(), UIKit::COL_BAD);
    EXPECT_EQ(login->pass_edit()->text(), "Mauvais123");
    f.screenshot("end_to_end_wrong_password");
    sign_in(f, login, QStringLiteral("Lina"), QStringLiteral("Secret123"));
    ASSERT_TRUE(f.until([&] { return !login->isVisible(); }))
        << login->status_line()->text().toStdString();
    EXPECT_TRUE(login->pass_edit()->text().isEmpty());
    const std::string token = f.session.api->token();
    ASSERT_FALSE(token.empty());

    // A new run on the same user folder takes the stored session again: home, no form.
    f.window.reset();
    f.session.player.reset();
    f.session.api.reset();  // the run's link is the first one made that still lives
    f.session.api = std::make_unique<Api>();
    f.session.start();
    EXPECT_EQ(f.session.api->token(), token);
    m = f.start();
    login = m->login_panel();
    ASSERT_TRUE(f.until([&] { return f.player().logged_in && !login->isVisible(); }))
        << login->status_line()->text().toStdString();
    EXPECT_FALSE(login->form()->isVisible());
    EXPECT_EQ(m->current(), "home");

    // The server forgets the token during play: the next request brings the form back above
    // the open overlay.
    Q_EMIT f.player().open_mail_requested();
    f.frames(1);
    const testing::RawAnswer out = testing::raw_exchange(
        local.server().port(), testing::raw_post("/auth/logout", "{}", token));
    ASSERT_EQ(out.status, 200) << out.body;
    QCoro::waitFor(f.player().refresh_remote());
    ASSERT_TRUE(f.until([&] { return login->isVisible() && login->form()->isVisible(); }));
    EXPECT_FALSE(f.session.api->has_session());
    EXPECT_TRUE(m->overlay(QStringLiteral("mailbox"))->isVisible());
    f.screenshot("end_to_end_revoked");
}

TEST(OnlineEndToEnd, AnAccountOfACampRebuildsOnceAndTheLoginLimitSpeaks) {
    ManualClock server_clock{1767225600.0 + 12 * 3600};
    LocalServer local("sqlite", server_clock);
    ASSERT_TRUE(local.ok()) << local.error();
    ShellFixture f(true, pointed_at(local.url()));
    {
        // An account made elsewhere, already of the Shadow camp; its session is not ours.
        testing::Client other(local.url());
        ASSERT_TRUE(other.sign_up("Mira", "Secret123").ok);
        const ApiResult camp = other.call("POST", "/camp", Record{{"camp", "Ombre"}});
        ASSERT_TRUE(camp.ok) << camp.error;
        other.api().clear_session();
    }
    MainScreen* m = f.start();
    LoginPanel* login = m->login_panel();
    ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
    sign_in(f, login, QStringLiteral("Mira"), QStringLiteral("Secret123"));
    // Home finds the camp the interface was not built for: one rebuild, home without the form.
    ASSERT_TRUE(f.until([&] { return f.window->builds() == 2; }));
    f.frames(5);
    EXPECT_EQ(f.window->builds(), 2);
    m = f.screen();
    EXPECT_EQ(UIKit::camp, "Ombre");
    EXPECT_FALSE(m->login_panel()->isVisible());
    EXPECT_EQ(m->current(), "home");
    f.screenshot("end_to_end_camp_rebuilt");

    // Wrong passwords until the server's limit answers with its own text.
    QCoro::waitFor(f.player().logout());
    login = m->login_panel();
    ASSERT_TRUE(f.until([&] { return login->form()->isVisible(); }));
    QString first;
    QString last;
    for (int i = 0; i < 15; ++i) {
        sign_in(f, login, QStringLiteral("Mira"), QStringLiteral("Mauvais123"));
        ASSERT_TRUE(f.until([&] { return !login->busy(); }));
        last = login->status_line()->text();
        if (first.isEmpty()) first = last;
        if (last != first) break;
    }
    EXPECT_NE(last, first) << "no limit after 15 wrong passwords";
    EXPECT_FALSE(last.isEmpty());
    EXPECT_EQ(login->status_line()->color(), UIKit::COL_BAD);
    EXPECT_FALSE(f.session.api->has_session());
    f.screenshot("end_to_end_login_limit");
}

}  // namespace
}  // namespace ardanel
