// The online start of the main screen against the scripted server: the server's options, the
// login form, and the age notice.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "engine/text_label.h"
#include "shell_fixture.h"
#include "support/test_server.h"
#include "ui/button.h"
#include "ui/login_panel.h"
#include "ui/native_form.h"

namespace ardanel {
namespace {

using testing::ScriptedAnswer;
using testing::ShellFixture;

TEST(OnlineStart, TheFormWaitsForTheServersOptions) {
    struct Row {
        ScriptedAnswer options;
        bool email;
    };
    const std::vector<Row> rows = {
        {ScriptedAnswer::json(Record{{"email_enabled", true}}), true},
        {ScriptedAnswer::json(Record{{"email_enabled", "true"}}), false},
        {ScriptedAnswer::text("<html>502</html>", 502), false},
    };
    for (const Row& row : rows) {
        ShellFixture f(true);
        ScriptedAnswer held = row.options;
        held.held = true;
        f.session.server.answer("GET", "/auth/options", held);
        MainScreen* m = f.start();
        LoginPanel* login = m->login_panel();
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

TEST(OnlineStart, TheAgeNoticeIsSentOrLogsOut) {
    {
        ShellFixture f(true);
        f.player().logged_in = true;
        f.player().age_confirmed = false;
        f.session.server.answer_json("POST", "/account/notice", Record{{"ok", true}});
        MainScreen* m = f.start();
        NativeForm* notice = m->age_notice();
        ASSERT_TRUE(notice->isVisible());
        f.screenshot("online_age_notice");
        f.click(notice->send_button());
        ASSERT_TRUE(f.until([&] { return !notice->isVisible(); }));
        const auto& log = f.session.server.requests();
        ASSERT_FALSE(log.empty());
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
        ASSERT_TRUE(f.until([&] { return f.session.server.count("/account/notice") == 1; }));
        ASSERT_TRUE(f.until([&] { return notice->status_line()->text() == "Service indisponible."; }));
        EXPECT_TRUE(notice->isVisible());
        f.click(notice->close_button());
        ASSERT_TRUE(f.until([&] { return m->login_panel()->form()->isVisible(); }));
        EXPECT_TRUE(m->login_panel()->signin_box()->isVisible());
    }
}

}  // namespace
}  // namespace ardanel
