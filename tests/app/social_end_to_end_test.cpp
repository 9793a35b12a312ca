// The social dialogs end to end against the stand-in game server in this process (SQLite): a
// second player asks for friendship, the first accepts in the friends page, receives the gift in
// the mailbox and claims it, and the two meet in the chat.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "core/clock.h"
#include "dialogs/chat_panel.h"
#include "dialogs/friends_dialog.h"
#include "dialogs/mailbox_dialog.h"
#include "dialogs/overlay_fixture.h"
#include "server/server_support.h"
#include "support/widget_screenshot.h"

namespace ardanel {
namespace {

using testing::Client;
using testing::LocalServer;
using testing::OverlayFixture;

std::map<std::string, std::string> pointed_at(const std::string& url) {
    Record config = Record::object();
    config["url"] = url;
    return {{Api::SERVER_CONFIG, dump_json(config)}};
}

TEST(SocialEndToEnd, FriendshipGiftAndChatBetweenTwoPlayers) {
    ManualClock server_clock{1767225600.0 + 12 * 3600};
    LocalServer local("sqlite", server_clock);
    ASSERT_TRUE(local.ok()) << local.error();
    Client tom(local.url());
    ASSERT_TRUE(tom.sign_up("Tom", "Secret123").ok);

    OverlayFixture<FriendsDialog> f(true, pointed_at(local.url()));
    ASSERT_EQ(f.session.login("Lina", "Secret123", true, {}, true), "");
    const int64_t lina = f.player().user_id;
    ASSERT_GT(lina, 0);

    // Tom asks; Lina accepts on the "Reçues" tab.
    ASSERT_TRUE(tom.call("POST", "/friends/request", Record{{"user_id", lina}}).ok);
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    EXPECT_EQ(f.text_of("tab_incoming"), QStringLiteral("Reçues (1)"));
    f.click("tab_incoming");
    Button* accept = f.dialog->list()->findChild<Button*>(QStringLiteral("accept"));
    ASSERT_NE(accept, nullptr);
    QTest::mouseClick(accept, Qt::LeftButton);
    ASSERT_TRUE(f.wait_until([&] { return f.log_has("notice: Amitié acceptée !"); }));
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    f.click("tab_friends");
    EXPECT_TRUE(f.has_line(QStringLiteral("Tom")));
    f.screenshot("social_e2e_friends");

    // Tom's gift arrives by mail.
    ASSERT_TRUE(tom.call("POST", "/friends/gift", Record{{"user_id", lina}}).ok);
    auto* mail = new MailboxDialog(f.player(), &f.window);
    mail->setGeometry(f.window.rect());
    mail->open();
    ASSERT_TRUE(f.wait_until([&] {
        return mail->list()->findChild<Button*>(QStringLiteral("claim")) != nullptr;
    }));
    const int64_t gems = f.player().gems;
    QTest::mouseClick(mail->list()->findChild<Button*>(QStringLiteral("claim")), Qt::LeftButton);
    ASSERT_TRUE(f.wait_until([&] { return mail->recap_shown() && !mail->busy(); }));
    EXPECT_TRUE(mail->recap()->text().startsWith(QStringLiteral("Récupéré !")));
    EXPECT_GT(f.player().gems, gems);
    f.frame();
    testing::save_screenshot(f.window, "social_e2e_mail");
    delete mail;

    // The chat: Tom's line comes through the poll, Lina's through her own send.
    ASSERT_TRUE(tom.call("POST", "/chat", Record{{"channel", "world"}, {"text", "Salut [b]Lina[/b] !"}}).ok);
    auto* chat = new ChatPanel(f.player(), &f.window);
    chat->setGeometry(f.window.rect());
    chat->open_channel(QStringLiteral("world"));
    ASSERT_TRUE(f.wait_until([&] { return chat->buffer(QStringLiteral("world")).messages().size() == 1; }));
    chat->field()->setText(QStringLiteral("Bonjour Tom"));
    QTest::mouseClick(chat->send_button(), Qt::LeftButton);
    ASSERT_TRUE(f.wait_until([&] { return chat->buffer(QStringLiteral("world")).messages().size() == 2; }));
    EXPECT_TRUE(chat->field()->text().isEmpty());
    EXPECT_EQ(get_string(chat->buffer(QStringLiteral("world")).messages().front(), "text"),
              "Salut [b]Lina[/b] !");
    f.frame();
    testing::save_screenshot(f.window, "social_e2e_chat");
    delete chat;
}

}  // namespace
}  // namespace ardanel
