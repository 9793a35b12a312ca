// The chat panel pressed through its tabs, field and message buttons, against the scripted
// server and offline.

#include <gtest/gtest.h>

#include <QLineEdit>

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

// The default author 7 is somebody else; tests pass 3 for the player's own lines. The time is
// 09:20 UTC, the hour expected in the heads checked further down.
Record _msg(int64_t id, const std::string& user, const std::string& text, int64_t user_id = 7) {
    return Record{{"id", id}, {"user", user}, {"user_id", user_id}, {"camp", "Ombre"},
                  {"t", 1'767'000'000}, {"text", text}};
}

Record _batch(Record messages) { return Record{{"messages", std::move(messages)}}; }

// Both ends are included, so 1 to 3 gives three messages. They all come from Lina, which means
// hiding her concerns the whole range.
Record _range(int64_t from, int64_t to) {
    Record out = Record::array();
    for (int64_t id = from; id <= to; ++id) out.push_back(_msg(id, "Lina", "m" + std::to_string(id)));
    return out;
}

// The manual clock is declared before the overlay and so is in place before the panel exists and
// until after it is gone. Polls by the timer then happen only when a test advances the clock.
struct ChatFixture {
    ManualFrameClock frames;
    OverlayFixture<ChatPanel> f;

    // The titles file is replaced by the table above. An empty batch is scripted from the start,
    // so that opening a channel gets a valid answer even in tests that set none.
    explicit ChatFixture(bool online = true) : f(online, {{"data/achievements.json", TITLES}}) {
        f.player().username = "Moi";
        f.player().logged_in = true;
        f.session.api->save_session("jeton");
        answer_poll(_batch(Record::array()));
    }
    ChatPanel& panel() { return *f.dialog; }
    // Stays in force for all later polls until replaced. Sending is a POST on the same path and is
    // scripted separately.
    void answer_poll(const Record& batch) { f.session.server.answer_json("GET", "/chat", batch); }
    // Keeps the path with its query, which shows the channel and the last id asked for. The "?" in
    // the prefix leaves out other requests such as "/chat/blocks".
    std::vector<std::string> polls() const {
        std::vector<std::string> out;
        for (const auto& r : f.session.server.requests())
            if (r.method == "GET" && r.path.rfind("/chat?", 0) == 0) out.push_back(r.path);
        return out;
    }
    // Also true at once when no poll was started, so tests that need a poll check polls() as well.
    bool settled() { return f.wait_until([&] { return !panel().polling(); }); }
    // The drawn message list, none when the list is empty.
    ChatMessageList* view() const {
        return panel_list()->findChild<ChatMessageList*>(QStringLiteral("messages"));
    }
    // The drawn messages' ids, oldest first.
    QList<int64_t> blocks() const {
        // A hidden view counts as showing nothing, even if it still holds lines from before.
        // isVisibleTo() looks at the widgets up to the window, not at the window itself.
        QList<int64_t> out;
        if (ChatMessageList* v = view(); v && v->isVisibleTo(&f.window))
            for (const ChatLine& l : v->lines()) out << l.id;
        return out;
    }
    QWidget* panel_list() const { return f.dialog->list(); }
    // Points into the view's own lines, so fetch it again after anything that may change the list.
    // Unlike blocks(), it does not ask whether the view is shown.
    const ChatLine* block(int64_t id) const {
        if (ChatMessageList* v = view())
            for (const ChatLine& l : v->lines())
                if (l.id == id) return &l;
        return nullptr;
    }
    // A click on a message's painted button, where the list shows it.
    void press_in(int64_t id, ChatAction action) {
        // The buttons are not widgets, so the click goes to the list at the button's place. An
        // empty rectangle means the message has no such button, as with the player's own lines.
        ChatMessageList* v = view();
        ASSERT_NE(v, nullptr);
        const QRect r = v->action_rect(id, action);
        ASSERT_FALSE(r.isEmpty()) << id;
        QTest::mouseClick(v, Qt::LeftButton, {}, r.center());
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

    // Both answers are set before the click: the one for the sending and the one for the poll that
    // brings the line back.
    c.f.session.server.answer_json("POST", "/chat", {{"message", _msg(1, "Moi", "Salut !", 3)}});
    c.answer_poll(_batch(Record::array({_msg(1, "Moi", "Salut !", 3)})));
    QTest::keyClicks(c.panel().field(), QStringLiteral("  Salut !  "));
    c.f.click("send");
    ASSERT_TRUE(c.f.wait_until([&] { return c.block(1) != nullptr; }));
    const auto sent = c.f.requests("/chat");
    // The polls carry a query and are not counted under the bare path, which leaves the one POST.
    ASSERT_EQ(sent.size(), 1u);
    // The spaces typed around the text are cut before sending.
    EXPECT_EQ(sent[0]->json(), Record({{"channel", "world"}, {"text", "Salut !"}}));
    EXPECT_TRUE(c.panel().field()->text().isEmpty());
    EXPECT_EQ(c.polls().back(), "/chat?channel=world&after=0");
    // The own line: no buttons.
    EXPECT_FALSE(c.block(1)->actions);
    EXPECT_TRUE(c.view()->action_rect(1, ChatAction::Profile).isEmpty());
    c.f.screenshot("chat_sent");

    // A refused send keeps the text.
    c.f.session.server.answer_json("POST", "/chat", {{"detail", "Trop rapide."}}, 429);
    QTest::keyClicks(c.panel().field(), QStringLiteral("Encore"));
    c.f.click("send");
    ASSERT_TRUE(c.f.wait_until([&] { return c.f.log_has("error: Trop rapide."); }));
    EXPECT_EQ(c.panel().field()->text(), QStringLiteral("Encore"));
    // The button must come back after a refusal, or the kept text could not be sent again.
    EXPECT_TRUE(c.f.enabled("send"));
}

TEST(ChatPanel, ProfileReportAndHide) {
    ChatFixture c;
    // The guild channel is filled first and then left, so that hiding a player later has a buffer
    // to empty that is not on screen.
    c.answer_poll(_batch(Record::array({_msg(4, "Lina", "Bonjour")})));
    c.panel().open_channel(QStringLiteral("guild"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.block(4) != nullptr; }));
    c.answer_poll(_batch(_range(1, 3)));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.blocks().size() == 3; }));

    std::vector<std::pair<qint64, Record>> asked;
    QObject::connect(&c.f.player(), &PlayerData::open_profile_requested,
                     [&](qint64 id, const Record& fb) { asked.emplace_back(id, fb); });
    c.press_in(2, ChatAction::Profile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 7);
    // The message's own data goes along with the id as a fallback record; a message without a
    // title gives an empty one.
    EXPECT_EQ(asked[0].second, Record({{"username", "Lina"}, {"title", ""}, {"camp", "Ombre"}}));

    // "Signaler": the box first, one request on its confirmation.
    c.f.session.server.answer_json("POST", "/chat/report", {{"ok", true}});
    c.press_in(2, ChatAction::Report);
    ASSERT_NE(c.panel().box(), nullptr);
    EXPECT_TRUE(c.f.has_line(QStringLiteral("Signaler ce message à l’administrateur pour modération ?")));
    EXPECT_TRUE(c.f.requests("/chat/report").empty());
    c.f.screenshot("chat_report_box");
    c.f.click("confirm");
    ASSERT_TRUE(c.f.wait_until([&] { return c.panel().box() == nullptr; }));
    ASSERT_EQ(c.f.requests("/chat/report").size(), 1u);
    // A report names the message, 2, whereas hiding further down names its author, 7.
    EXPECT_EQ(c.f.requests("/chat/report")[0]->json(), Record({{"message_id", 2}}));
    EXPECT_TRUE(c.f.log_has("notice: Message signalé. Suivi dans Aide et support."));
    // Cancelled: no request.
    c.press_in(3, ChatAction::Report);
    c.f.click("cancel");
    EXPECT_EQ(c.panel().box(), nullptr);
    EXPECT_EQ(c.f.requests("/chat/report").size(), 1u);

    // "Masquer": both buffers emptied, the current channel asked again from its start.
    c.f.session.server.answer_json("POST", "/chat/block", {{"ok", true}});
    // Set before the hide, because the panel asks for the channel again on its own once the hide
    // succeeds.
    c.answer_poll(_batch(Record::array({_msg(1, "Tom", "Reste", 9)})));
    // Clearing the log lets the next check prove that exactly one poll followed, and that it
    // started from 0.
    c.f.session.server.clear_log();
    c.press_in(2, ChatAction::Hide);
    ASSERT_TRUE(c.f.wait_until([&] { return c.f.log_has("notice: Joueur masqué dans le chat."); }));
    ASSERT_TRUE(c.settled());
    EXPECT_EQ(c.f.requests("/chat/block")[0]->json(), Record({{"user_id", 7}, {"blocked", true}}));
    EXPECT_EQ(c.polls(), std::vector<std::string>({"/chat?channel=world&after=0"}));
    EXPECT_TRUE(c.panel().buffer(QStringLiteral("guild")).messages().empty());
    // The last id must go back to 0 with the messages; otherwise the next guild poll would ask
    // after 4 and the lines from other players would never return.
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
    // Showing a player again uses the same path as hiding, with the flag turned round, so the
    // newest request is the one to look at.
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
    // One message more than the limit: 151 arrive, the oldest is dropped and ids 2 to 151 remain.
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
    // The request must have left before the tab changes; otherwise it might already be asked for
    // the guild and the test would prove nothing.
    ASSERT_TRUE(c.f.wait_until([&] { return c.polls().size() == 1; }));
    c.f.click("tab_guild");
    EXPECT_EQ(c.polls().size(), 1u);  // skipped while the first waits
    c.f.session.server.release("/chat");
    ASSERT_TRUE(c.settled());
    // The answer belongs to the channel it was asked for, not to the one shown when it arrives.
    EXPECT_EQ(c.panel().buffer(QStringLiteral("world")).messages().size(), 2u);
    EXPECT_TRUE(c.panel().buffer(QStringLiteral("guild")).messages().empty());
    EXPECT_TRUE(c.blocks().isEmpty());
    // Replaces the held answer, so that the next poll can finish. The guild poll skipped during
    // the switch is made up for at the next tick of the timer.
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
    // The hide empties the buffers while a poll asked before it is still on its way with ids 3 and
    // 4, both from the player just hidden.
    c.press_in(1, ChatAction::Hide);
    ASSERT_TRUE(c.f.wait_until([&] { return c.f.log_has("notice: Joueur masqué dans le chat."); }));
    c.f.session.server.release("/chat");
    ASSERT_TRUE(c.settled());
    EXPECT_TRUE(c.panel().buffer(QStringLiteral("world")).messages().empty());
    // Had the late answer been taken, the last id would be 4 and the fresh start after the hide
    // would be lost.
    EXPECT_EQ(c.panel().buffer(QStringLiteral("world")).last(), 0);
}

TEST(ChatPanel, AChannelNotAvailableStaysReadOnlyUntilATab) {
    ChatFixture c;
    // The server refuses the channel inside a normal answer, and its reason takes the place of the
    // usual hint.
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
    // Checked straight after the click, before waiting for a poll: changing the tab is what gives
    // the field back, not the answer.
    EXPECT_FALSE(c.panel().field()->isReadOnly());
    EXPECT_TRUE(c.panel().send_button()->isEnabled());
}

TEST(ChatPanel, OfflineSendsNothing) {
    ChatFixture c(false);
    c.panel().open_channel(QStringLiteral("world"));
    // Three intervals pass to show that the timer does not poll either, not just that opening
    // sends nothing.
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
    // One poll from opening and one from the timer. After closing, four more intervals must leave
    // the count at 2.
    EXPECT_EQ(c.polls().size(), 2u);
    c.f.click("close");
    FrameClock::instance().advance(4 * ChatPanel::POLL);
    c.f.frame();
    EXPECT_EQ(c.polls().size(), 2u);
}

TEST(ChatPanel, PlayerTextIsShownAsTyped) {
    ChatFixture c;
    // Each text is used as message, pseudo and tag, and the title id next to it leads to a title
    // with the same name, so one line tests four places at once.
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
        const ChatLine* line = c.block(++id);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text, QString::fromStdString(text));
        // Tag, pseudo and title exactly as typed, in plain parts that cover the row.
        const QString q = QString::fromStdString(text);
        // The three-argument arg() fills all places in one pass, so a text containing a percent
        // sign and a digit would not be replaced again.
        EXPECT_EQ(line->head, QStringLiteral("[%1] %2  %3  09:20").arg(q, q, q));
        // "[lb]" is an escape for an opening bracket; finding it would mean that the text had been
        // escaped for a markup display and then shown raw.
        EXPECT_FALSE(line->head.contains(QStringLiteral("[lb]")));
        // Each range must begin where the one before ended and the last must end with the text, so
        // there is no gap and no overlap. For "&amp;" the head is 27 characters long, and so must
        // the ranges be in total.
        int covered = 0;
        for (const auto& range : line->head_formats) {
            EXPECT_EQ(range.start, covered);
            covered += range.length;
        }
        EXPECT_EQ(covered, line->head.size());
    }
    c.f.screenshot("chat_escaping");
}

TEST(ChatPanel, BadMessagesAndFailedPolls) {
    ChatFixture c;
    Record batch = Record::array();
    // The id is not a number, so this message is dropped without spoiling the one after it.
    batch.push_back(Record{{"id", "x1"}, {"user", "Lina"}, {"text", "sans numéro"}});
    Record untimed = _msg(2, "Lina", std::string(10000, 'a'));
    untimed.erase("t");
    batch.push_back(untimed);
    c.answer_poll(_batch(batch));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.settled());
    ASSERT_EQ(c.blocks().size(), 1);
    // Without a time, tag or title the head is the bare pseudo, with no empty brackets or trailing
    // spaces.
    EXPECT_EQ(c.block(2)->head, QStringLiteral("Lina"));
    EXPECT_EQ(c.block(2)->text.size(), 10000);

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
    // With the answer held, the lines seen after reopening can only be the kept ones.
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
    // Lets the released poll finish, so that none is in flight when the fixture is torn down.
    ASSERT_TRUE(c.settled());
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

// The buttons are painted by the list: a press acts only on a button's face, on its own
// message, and only when it ends where it began.
TEST(ChatPanel, ThePaintedButtonsActOnTheirOwnMessage) {
    ChatFixture c;
    // Thirty one-line messages, then Tom's long one, the player's own and one from author 0. The
    // last two must have no buttons, which is why the loop below draws the line at id 31.
    Record batch = _range(1, 30);
    Record tom = _msg(31, "Tom", "Une ligne assez longue pour passer sur plusieurs lignes dans le bloc "
                                 "du message, puis encore un peu de texte pour être sûr.\nEt une autre.",
                      9);
    tom["title"] = "t_plain";
    tom["camp"] = "Lumière";
    tom["admin"] = true;
    batch.push_back(tom);
    batch.push_back(_msg(32, "Moi", "Le mien", 3));
    batch.push_back(_msg(33, "Système", "Sans auteur", 0));
    c.answer_poll(_batch(batch));
    c.panel().open_channel(QStringLiteral("world"));
    ASSERT_TRUE(c.f.wait_until([&] { return c.blocks().size() == 33; }));
    ChatMessageList* v = c.view();

    std::vector<std::pair<qint64, Record>> asked;
    QObject::connect(&c.f.player(), &PlayerData::open_profile_requested,
                     [&](qint64 id, const Record& fb) { asked.emplace_back(id, fb); });
    // Covers the traces a button can leave: a profile request, an opened box, or a hide or report
    // sent to the server.
    const auto nothing_happened = [&] {
        return asked.empty() && c.panel().box() == nullptr &&
               c.f.requests("/chat/block").empty() && c.f.requests("/chat/report").empty();
    };

    // Blocks one under the other, each button inside its block under the text.
    for (int64_t id = 1; id <= 33; ++id) {
        SCOPED_TRACE(id);
        const QRect block = v->block_rect(id);
        if (id > 1) {
            EXPECT_GT(block.top(), v->block_rect(id - 1).bottom());
        }
        const QRect profile = v->action_rect(id, ChatAction::Profile);
        const bool buttons = id <= 31;
        EXPECT_EQ(!profile.isEmpty(), buttons);
        if (!buttons) continue;
        EXPECT_TRUE(block.contains(profile) && block.contains(v->action_rect(id, ChatAction::Hide)));
        EXPECT_LT(profile.right(), v->action_rect(id, ChatAction::Report).left());
    }
    // QRect::bottom() is the last row inside the block, so the height is one more. The list must
    // end with its last block, without spare space or a cut.
    EXPECT_EQ(v->height(), v->block_rect(33).bottom() + 1);
    // The wrapped text makes its block taller than a one-line one.
    EXPECT_GT(v->block_rect(31).height(), v->block_rect(30).height() + 30);

    // Presses beside the buttons: on the first row, on the text, between two buttons.
    const QRect block = v->block_rect(31);
    const QRect profile = v->action_rect(31, ChatAction::Profile);
    const QRect report = v->action_rect(31, ChatAction::Report);
    // In order: the first row, the text just above the buttons, the gap between "Profil" and
    // "Signaler", and the far right of the buttons' row.
    for (const QPoint at : {block.topLeft() + QPoint(30, 20), QPoint(block.center().x(), profile.top() - 12),
                            QPoint((profile.right() + report.left()) / 2, profile.center().y()),
                            QPoint(block.right() - 4, profile.center().y())}) {
        SCOPED_TRACE(at.x());
        QTest::mouseClick(v, Qt::LeftButton, {}, at);
        c.f.frame();
        EXPECT_TRUE(nothing_happened());
    }
    // Pressed on "Profil", let go on "Masquer"; the right button.
    QTest::mousePress(v, Qt::LeftButton, {}, profile.center());
    // A press that slides onto another button must trigger neither of the two.
    QTest::mouseRelease(v, Qt::LeftButton, {}, v->action_rect(31, ChatAction::Hide).center());
    QTest::mouseClick(v, Qt::RightButton, {}, profile.center());
    c.f.frame();
    EXPECT_TRUE(nothing_happened());

    // A click through the window where the list, scrolled to its bottom, shows Tom's "Profil".
    const QPoint in_window = v->mapTo(&c.f.window, profile.center());
    // childAt() finds the list only where it is really visible at that point, neither clipped by
    // the scroll area nor covered, so this shows a player could reach the button.
    ASSERT_EQ(c.f.window.childAt(in_window), v);
    QTest::mouseClick(c.f.window.childAt(in_window), Qt::LeftButton, {}, profile.center());
    c.f.frame();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 9);
    EXPECT_EQ(asked[0].second,
              Record({{"username", "Tom"}, {"title", "t_plain"}, {"camp", "Lumière"}}));
    c.f.screenshot("chat_painted_list");

    // "Signaler" on the first message.
    c.press_in(1, ChatAction::Report);
    ASSERT_NE(c.panel().box(), nullptr);
    c.f.session.server.answer_json("POST", "/chat/report", {{"ok", true}});
    c.f.click("confirm");
    ASSERT_TRUE(c.f.wait_until([&] { return c.panel().box() == nullptr; }));
    EXPECT_EQ(c.f.requests("/chat/report")[0]->json(), Record({{"message_id", 1}}));
}

}  // namespace
}  // namespace ardanel
