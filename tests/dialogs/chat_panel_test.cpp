// The chat panel pressed through its tabs, field and message buttons, against the scripted
// server and offline.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

#include "dialogs/chat_panel.h"
#include "engine/frame_clock.h"
#include "overlay_fixture.h"

namespace ardanel {
namespace {

using testing::OverlayFixture;
using testing::ScriptedAnswer;

// Titles whose names a player could not write, for the escaping table.
const char* TITLES = R"({"achievements": [], "titles": {
  "t_markup": {"name": "[b]x[/b]", "how": "-"}, "t_img": {"name": "<img src=a.png>", "how": "-"},
  "t_amp": {"name": "&amp;", "how": "-"}, "t_bold": {"name": "<b>moi</b>", "how": "-"},
  "t_plain": {"name": "Veilleur", "how": "-"}}})";

using testing::ManualFrameClock;

Record _msg(int64_t id, const std::string& user, const std::string& text, int64_t user_id = 7) {
    return Record{{"id", id}, {"user", user}, {"user_id", user_id}, {"camp", "Ombre"},
                  {"t", 1'767'000'000}, {"text", text}};
}

Record _batch(Record messages) { return Record{{"messages", std::move(messages)}}; }

Record _range(int64_t from, int64_t to) {
    Record out = Record::array();
    for (int64_t id = from; id <= to; ++id) out.push_back(_msg(id, "Lina", "m" + std::to_string(id)));
    return out;
}

struct ChatFixture {
    ManualFrameClock frames;
    OverlayFixture<ChatPanel> f;

    explicit ChatFixture(bool online = true) : f(online, {{"data/achievements.json", TITLES}}) {
        f.player().username = "Moi";
        f.player().logged_in = true;
        f.session.api->save_session("jeton");
        answer_poll(_batch(Record::array()));
    }
    ChatPanel& panel() { return *f.dialog; }
    void answer_poll(const Record& batch) { f.session.server.answer_json("GET", "/chat", batch); }
    std::vector<std::string> polls() const {
        std::vector<std::string> out;
        for (const auto& r : f.session.server.requests())
            if (r.method == "GET" && r.path.rfind("/chat?", 0) == 0) out.push_back(r.path);
        return out;
    }
    bool settled() { return f.wait_until([&] { return !panel().polling(); }); }
    // The drawn blocks, oldest first.
    QList<QWidget*> blocks() const {
        QList<QWidget*> out;
        for (QWidget* w : panel_list()->findChildren<QWidget*>()) {
            if (w->objectName().startsWith(QStringLiteral("msg_")) && w->isVisibleTo(&f.window))
                out << w;
        }
        return out;
    }
    QWidget* panel_list() const { return f.dialog->list(); }
    QWidget* block(int64_t id) const {
        return panel_list()->findChild<QWidget*>(QStringLiteral("msg_%1").arg(id));
    }
    void press_in(QWidget* w, const QString& name) {
        ASSERT_NE(w, nullptr);
        auto* b = w->findChild<Button*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        f.frame();
    }
};

TEST(ChatPanel, SendClearsTheFieldAndThePollDrawsTheLine) {
    ChatFixture c;
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.polls(), std::vector<std::string>({"/chat?channel=world&after=0"}));
    EXPECT_TRUE(c.f.has_line(QStringLiteral("Aucun message pour l'instant. Lance la discussion !")));
    EXPECT_EQ(c.panel().hint()->text(),
              QStringLiteral("Sois sympa : 200 caractères maximum. Les messages sont visibles par "
                             "tous les joueurs."));

    c.f.session.server.answer_json("POST", "/chat", {{"message", _msg(1, "Moi", "Salut !", 3)}});
    c.answer_poll(_batch(Record::array({_msg(1, "Moi", "Salut !", 3)})));
    QTest::keyClicks(c.panel().field(), QStringLiteral("  Salut !  "));
    c.f.click("send");
    ASSERT_TRUE(c.f.wait_until([&] { return c.block(1) != nullptr; }));
    const auto sent = c.f.requests("/chat");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->json(), Record({{"channel", "world"}, {"text", "Salut !"}}));
    EXPECT_TRUE(c.panel().field()->text().isEmpty());
    EXPECT_EQ(c.polls().back(), "/chat?channel=world&after=0");
    // The own line: no buttons.
    EXPECT_EQ(c.block(1)->findChild<Button*>(QStringLiteral("profile")), nullptr);
    c.f.screenshot("chat_sent");

    // A refused send keeps the text.
    c.f.session.server.answer_json("POST", "/chat", {{"detail", "Trop rapide."}}, 429);
    QTest::keyClicks(c.panel().field(), QStringLiteral("Encore"));
    c.f.click("send");
    ASSERT_TRUE(c.f.wait_until([&] { return c.f.log_has("error: Trop rapide."); }));
    EXPECT_EQ(c.panel().field()->text(), QStringLiteral("Encore"));
    EXPECT_TRUE(c.f.enabled("send"));
}

TEST(ChatPanel, ProfileReportAndHide) {
    ChatFixture c;
    c.answer_poll(_batch(Record::array({_msg(4, "Lina", "Bonjour")})));
    c.panel().open_channel(QStringLiteral("guild"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.block(4) != nullptr; }));
    c.answer_poll(_batch(_range(1, 3)));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.blocks().size() == 3; }));

    std::vector<std::pair<qint64, Record>> asked;
    QObject::connect(&c.f.player(), &PlayerData::open_profile_requested,
                     [&](qint64 id, const Record& fb) { asked.emplace_back(id, fb); });
    c.press_in(c.block(2), QStringLiteral("profile"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 7);
    EXPECT_EQ(asked[0].second, Record({{"username", "Lina"}, {"title", ""}, {"camp", "Ombre"}}));

    // "Signaler": the box first, one request on its confirmation.
    c.f.session.server.answer_json("POST", "/chat/report", {{"ok", true}});
    c.press_in(c.block(2), QStringLiteral("report"));
    ASSERT_NE(c.panel().box(), nullptr);
    EXPECT_TRUE(c.f.has_line(QStringLiteral("Signaler ce message à l’administrateur pour modération ?")));
    EXPECT_TRUE(c.f.requests("/chat/report").empty());
    c.f.screenshot("chat_report_box");
    c.f.click("confirm");
    ASSERT_TRUE(c.f.wait_until([&] { return c.panel().box() == nullptr; }));
    ASSERT_EQ(c.f.requests("/chat/report").size(), 1u);
    EXPECT_EQ(c.f.requests("/chat/report")[0]->json(), Record({{"message_id", 2}}));
    EXPECT_TRUE(c.f.log_has("notice: Message signalé. Suivi dans Aide et support."));
    // Cancelled: no request.
    c.press_in(c.block(3), QStringLiteral("report"));
    c.f.click("cancel");
    EXPECT_EQ(c.panel().box(), nullptr);
    EXPECT_EQ(c.f.requests("/chat/report").size(), 1u);

    // "Masquer": both buffers emptied, the current channel asked again from its start.
    c.f.session.server.answer_json("POST", "/chat/block", {{"ok", true}});
    c.answer_poll(_batch(Record::array({_msg(1, "Tom", "Reste", 9)})));
    c.f.session.server.clear_log();
    c.press_in(c.block(2), QStringLiteral("hide"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.f.log_has("notice: Joueur masqué dans le chat."); }));
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.f.requests("/chat/block")[0]->json(), Record({{"user_id", 7}, {"blocked", true}}));
    EXPECT_EQ(c.polls(), std::vector<std::string>({"/chat?channel=world&after=0"}));
    EXPECT_TRUE(c.panel().buffer(QStringLiteral("guild")).messages().empty());
    EXPECT_EQ(c.panel().buffer(QStringLiteral("guild")).last(), 0);
    EXPECT_EQ(c.blocks().size(), 1);
    EXPECT_TRUE(c.f.log_has("notice: Joueur masqué dans le chat."));

    // "Masqués" lists them; showing one again closes the box.
    c.f.session.server.answer_json("GET", "/chat/blocks",
                                   {{"blocks", Record::array({{{"id", 7}, {"username", "Lina"}}})}});
    c.f.click("blocks");
    ASSERT_TRUE(c.f.wait_until([&] { return c.panel().box() != nullptr; }));
    EXPECT_EQ(c.f.text_of("unblock_7"), QStringLiteral("Afficher à nouveau Lina"));
    c.f.screenshot("chat_blocks_box");
    c.f.click("unblock_7");
    ASSERT_TRUE(c.f.wait_until([&] { return c.panel().box() == nullptr; }));
    EXPECT_EQ(c.f.requests("/chat/block").back()->json(), Record({{"user_id", 7}, {"blocked", false}}));
    EXPECT_TRUE(c.f.log_has("notice: Joueur à nouveau visible."));
    // A failed list: the toast, then the box with nobody.
    c.f.session.server.answer_json("GET", "/chat/blocks", {{"detail", "Non."}}, 500);
    c.f.click("blocks");
    ASSERT_TRUE(c.f.wait_until([&] { return c.panel().box() != nullptr; }));
    EXPECT_TRUE(c.f.has_line(QStringLiteral("Aucun joueur masqué.")));
}

TEST(ChatPanel, KeepsTheNewest150AndNothingTwice) {
    ChatFixture c;
    c.answer_poll(_batch(_range(1, 151)));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.blocks().size(), 150);
    EXPECT_EQ(c.block(1), nullptr);
    ASSERT_NE(c.block(151), nullptr);
    // The timer asks after the last kept id; an answer repeated after a lost reply adds nothing.
    c.answer_poll(_batch(_range(149, 151)));
    FrameClock::instance().advance(ChatPanel::POLL);
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.polls().back(), "/chat?channel=world&after=151");
    EXPECT_EQ(c.blocks().size(), 150);
    c.f.screenshot("chat_full");
}

TEST(ChatPanel, APollAnsweredAfterASwitchFillsItsOwnChannel) {
    ChatFixture c;
    ScriptedAnswer held = ScriptedAnswer::json(_batch(_range(1, 2)));
    held.held = true;
    c.f.session.server.answer("GET", "/chat", held);
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.polls().size() == 1; }));
    c.f.click("tab_guild");
    EXPECT_EQ(c.polls().size(), 1u);  // skipped while the first waits
    c.f.session.server.release("/chat");
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.panel().buffer(QStringLiteral("world")).messages().size(), 2u);
    EXPECT_TRUE(c.panel().buffer(QStringLiteral("guild")).messages().empty());
    EXPECT_TRUE(c.blocks().isEmpty());
    c.answer_poll(_batch(Record::array()));
    FrameClock::instance().advance(ChatPanel::POLL);
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.polls().back(), "/chat?channel=guild&after=0");
}

TEST(ChatPanel, AnAnswerFromBeforeAHideDoesNotRefillTheBuffer) {
    ChatFixture c;
    c.answer_poll(_batch(_range(1, 2)));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.blocks().size() == 2; }));
    // The next poll is held; the hide answers first.
    ScriptedAnswer held = ScriptedAnswer::json(_batch(_range(3, 4)));
    held.held = true;
    c.f.session.server.answer("GET", "/chat", held);
    FrameClock::instance().advance(ChatPanel::POLL);
    ASSERT_TRUE(c.f.wait_until([&] { return c.polls().size() == 2; }));
    c.f.session.server.answer_json("POST", "/chat/block", {{"ok", true}});
    c.press_in(c.block(1), QStringLiteral("hide"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.f.log_has("notice: Joueur masqué dans le chat."); }));
    c.f.session.server.release("/chat");
    ASSERT_TRUE(c.settled());
    EXPECT_TRUE(c.panel().buffer(QStringLiteral("world")).messages().empty());
    EXPECT_EQ(c.panel().buffer(QStringLiteral("world")).last(), 0);
}

TEST(ChatPanel, AChannelNotAvailableStaysReadOnlyUntilATab) {
    ChatFixture c;
    c.answer_poll({{"available", false}, {"reason", "Rejoins une guilde pour discuter ici."}});
    c.panel().open_channel(QStringLiteral("guild"));
    ASSERT_TRUE(c.settled());
    EXPECT_TRUE(c.panel().field()->isReadOnly());
    EXPECT_FALSE(c.panel().send_button()->isEnabled());
    EXPECT_EQ(c.panel().hint()->text(), QStringLiteral("Rejoins une guilde pour discuter ici."));
    EXPECT_TRUE(c.f.has_line(QStringLiteral("Aucun message pour l'instant. Lance la discussion !")));
    c.f.screenshot("chat_not_available");
    // A later poll bringing messages does not open the field.
    c.answer_poll(_batch(_range(1, 1)));
    FrameClock::instance().advance(ChatPanel::POLL);
    ASSERT_TRUE(c.settled());
    EXPECT_TRUE(c.panel().field()->isReadOnly());
    c.f.click("tab_world");
    EXPECT_FALSE(c.panel().field()->isReadOnly());
    EXPECT_TRUE(c.panel().send_button()->isEnabled());
}

TEST(ChatPanel, OfflineSendsNothing) {
    ChatFixture c(false);
    c.panel().open_channel(QStringLiteral("world"));
    FrameClock::instance().advance(3 * ChatPanel::POLL);
    c.f.frame();
    EXPECT_TRUE(c.f.session.server.requests().empty());
    EXPECT_EQ(c.panel().hint()->text(), QStringLiteral("Le chat a besoin du serveur (version hors ligne)."));
    EXPECT_TRUE(c.panel().field()->isReadOnly());
    EXPECT_FALSE(c.panel().send_button()->isEnabled());
    EXPECT_TRUE(c.f.has_line(QStringLiteral("Aucun message pour l'instant. Lance la discussion !")));
    c.f.screenshot("chat_offline");
}

TEST(ChatPanel, TheTimerRunsOnlyWhileShown) {
    ChatFixture c;
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.settled());
    FrameClock::instance().advance(ChatPanel::POLL);
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.polls().size(), 2u);
    c.f.click("close");
    FrameClock::instance().advance(4 * ChatPanel::POLL);
    c.f.frame();
    EXPECT_EQ(c.polls().size(), 2u);
}

TEST(ChatPanel, PlayerTextIsShownAsTyped) {
    ChatFixture c;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[b]x[/b]", "t_markup"}, {"<img src=a.png>", "t_img"}, {"&amp;", "t_amp"},
        {"<b>moi</b>", "t_bold"}};
    Record batch = Record::array();
    int64_t id = 0;
    for (const auto& [text, title] : cases) {
        Record m = _msg(++id, text, text);
        m["tag"] = text;
        m["title"] = title;
        batch.push_back(m);
    }
    c.answer_poll(_batch(batch));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.blocks().size() == 4; }));
    id = 0;
    for (const auto& [text, title] : cases) {
        SCOPED_TRACE(text);
        QWidget* b = c.block(++id);
        auto* head = b->findChild<QLabel*>(QStringLiteral("head"));
        auto* body = b->findChild<QLabel*>(QStringLiteral("text"));
        ASSERT_TRUE(head && body);
        EXPECT_EQ(body->textFormat(), Qt::PlainText);
        EXPECT_EQ(body->text(), QString::fromStdString(text));
        EXPECT_EQ(head->textFormat(), Qt::RichText);
        // Read back as the document shows it: tag, pseudo and title exactly as typed.
        QTextDocument doc;
        doc.setHtml(head->text());
        const QString q = QString::fromStdString(text);
        QString shown = doc.toPlainText();
        shown.replace(QChar(0xA0), QLatin1Char(' '));
        EXPECT_EQ(shown, QStringLiteral("[%1] %2  %3  09:20").arg(q, q, q));
        EXPECT_FALSE(head->text().contains(QStringLiteral("[lb]")));
        EXPECT_FALSE(head->text().contains(QStringLiteral("<img")));
    }
    c.f.screenshot("chat_escaping");
}

TEST(ChatPanel, BadMessagesAndFailedPolls) {
    ChatFixture c;
    Record batch = Record::array();
    batch.push_back(Record{{"id", "x1"}, {"user", "Lina"}, {"text", "sans numéro"}});
    Record untimed = _msg(2, "Lina", std::string(10000, 'a'));
    untimed.erase("t");
    batch.push_back(untimed);
    c.answer_poll(_batch(batch));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.settled());
    ASSERT_EQ(c.blocks().size(), 1);
    auto* head = c.block(2)->findChild<QLabel*>(QStringLiteral("head"));
    QTextDocument doc;
    doc.setHtml(head->text());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Lina"));
    EXPECT_EQ(c.block(2)->findChild<QLabel*>(QStringLiteral("text"))->text().size(), 10000);

    // A failure or a 401 shows nothing and keeps the session.
    for (int status : {500, 401}) {
        c.f.session.log.clear();
        c.f.session.server.answer_json("GET", "/chat", {{"detail", "Non."}}, status);
        FrameClock::instance().advance(ChatPanel::POLL);
        ASSERT_TRUE(c.settled());
        EXPECT_TRUE(c.f.session.log.empty()) << status;
        EXPECT_TRUE(c.f.player().logged_in);
        EXPECT_EQ(c.blocks().size(), 1);
    }
    // The list stays capped with very long lines.
    c.answer_poll(_batch(_range(3, 160)));
    FrameClock::instance().advance(ChatPanel::POLL);
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.blocks().size(), 150);
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

TEST(ChatPanel, ReopeningShowsTheKeptLinesThenAsksForNewerOnes) {
    ChatFixture c;
    c.answer_poll(_batch(_range(1, 3)));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.blocks().size() == 3; }));
    c.f.click("close");
    ScriptedAnswer held = ScriptedAnswer::json(_batch(Record::array()));
    held.held = true;
    c.f.session.server.answer("GET", "/chat", held);
    c.panel().open_channel(QStringLiteral("world"));
    c.f.frame();
    // Drawn at once, before the poll answers.
    EXPECT_EQ(c.blocks().size(), 3);
    ASSERT_TRUE(c.f.wait_until([&] { return c.polls().size() == 2; }));
    EXPECT_EQ(c.polls().back(), "/chat?channel=world&after=3");
    c.f.session.server.release("/chat");
    ASSERT_TRUE(c.settled());
}

}  // namespace
}  // namespace ardanel
