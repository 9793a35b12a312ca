// The friends page and the mailbox pressed through their tabs, rows and buttons, against the
// scripted server and offline.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "dialogs/friends_dialog.h"
#include "dialogs/mailbox_dialog.h"
#include "engine/frame_clock.h"
#include "overlay_fixture.h"
#include "rules/cosmetic_config.h"
#include "ui/avatar_sprite.h"

namespace ardanel {
namespace {

using testing::OverlayFixture;
using testing::ScriptedAnswer;

using testing::ManualFrameClock;

// Checks what the two pages display, log and send to the server. An online test scripts an answer
// before the action that requests it, acts, waits for the load to finish, then compares the list's
// lines, the session log and the recorded requests. _entry, _lists and _mail build well-formed
// records, which some tests then spoil field by field. The end of a load is read from busy() on
// the friends page and from the vanished loading line in the mailbox. Times in the records are
// offsets from NOW, so the ages shown stay the same from run to run.
constexpr int64_t NOW = 1'767'000'000;  // the fixture's manual clock

// The last visit is 150 minutes before NOW, which the page shows as "2 h": the half hour is
// dropped, not rounded up. The relation key is left out when empty, as in the entries of the plain
// friends list; search results carry it.
Record _entry(int64_t id, const std::string& name, const std::string& relation = {}) {
    Record e{{"user_id", id}, {"username", name}, {"power", 12345}, {"last_seen", NOW - 150 * 60},
             {"gift_available", true}};
    if (!relation.empty()) e["relation"] = relation;
    return e;
}

// The three lists sit in a "friends" object that itself has a "friends" key. Extra fields of an
// answer, such as "sent" for gifts, go beside the outer object.
Record _lists(Record friends, Record incoming = Record::array(), Record outgoing = Record::array()) {
    return Record{{"friends", Record{{"friends", std::move(friends)},
                                     {"incoming", std::move(incoming)},
                                     {"outgoing", std::move(outgoing)}}}};
}

struct FriendsFixture {
    // Declared before f, so the manual clock is built before the dialog and destroyed after it.
    // Swapping the two members would reverse that order.
    ManualFrameClock frames;
    OverlayFixture<FriendsDialog> f;
    explicit FriendsFixture(bool online = true) : f(online) {
        // An empty answer is scripted before any test can open the dialog. A test that needs rows
        // scripts GET /friends again before calling open().
        f.session.server.answer_json("GET", "/friends", _lists(Record::array()));
    }
    FriendsDialog& dialog() { return *f.dialog; }
    // False means the wait ran out while the dialog was still busy, so callers assert on it before
    // reading rows.
    bool settled() { return f.wait_until([&] { return !dialog().busy(); }); }
    QWidget* row(int64_t id) const {
        return f.dialog->list()->findChild<QWidget*>(QStringLiteral("row_%1").arg(id));
    }
    // Gives null both when the row is missing and when the row lacks that button. A check for null
    // alone therefore doesn't prove that the row is there.
    Button* in_row(int64_t id, const char* name) const {
        QWidget* r = row(id);
        return r ? r->findChild<Button*>(QString::fromLatin1(name)) : nullptr;
    }
};

TEST(FriendsDialog, SearchAcceptThenAlreadyFriends) {
    FriendsFixture x;
    x.dialog().open();
    ASSERT_TRUE(x.settled());
    EXPECT_EQ(x.f.text_of("tab_incoming"), QStringLiteral("Reçues (0)"));
    EXPECT_EQ(x.f.text_of("tab_outgoing"), QStringLiteral("Envoyées (0)"));
    EXPECT_TRUE(x.f.has_line(
        QStringLiteral("Aucun ami pour l'instant. Recherche un pseudo pour envoyer une demande.")));
    EXPECT_FALSE(x.f.enabled("gift_all"));

    x.f.click("tab_search");
    EXPECT_TRUE(x.f.has_line(QStringLiteral("Recherche un pseudo pour découvrir des joueurs.")));
    x.f.session.server.answer_json("GET", "/friends/search",
                                   {{"results", Record::array({_entry(8, "Élise", "incoming")})}});
    // The outer spaces must be trimmed and the inner one kept: "  é t " becomes "é t", sent as
    // %C3%A9%20t, the UTF-8 bytes of é followed by an encoded space.
    x.dialog().search_field()->setText(QStringLiteral("  é t "));
    x.f.click("search");
    ASSERT_TRUE(x.settled());
    std::vector<std::string> searches;
    // rfind with position 0 is a starts-with test, so the path matches whatever its query string
    // is. Comparing the whole vector afterwards also proves that a single search was sent.
    for (const auto& r : x.f.session.server.requests())
        if (r.path.rfind("/friends/search", 0) == 0) searches.push_back(r.path);
    EXPECT_EQ(searches, std::vector<std::string>({"/friends/search?q=%C3%A9%20t"}));
    ASSERT_NE(x.in_row(8, "accept"), nullptr);
    ASSERT_NE(x.in_row(8, "refuse"), nullptr);
    x.f.screenshot("friends_search");

    x.f.session.server.answer_json("POST", "/friends/accept",
                                   _lists(Record::array({_entry(8, "Élise")})));
    // Accepting runs the search again, so this second answer has to be in place before the click.
    // It gives the same player as a friend, which turns the row into "Déjà ami".
    x.f.session.server.answer_json("GET", "/friends/search",
                                   {{"results", Record::array({_entry(8, "Élise", "friend")})}});
    QTest::mouseClick(x.in_row(8, "accept"), Qt::LeftButton);
    ASSERT_TRUE(x.f.wait_until([&] { return x.f.has_line(QStringLiteral("Déjà ami")); }));
    ASSERT_TRUE(x.settled());
    EXPECT_EQ(x.f.requests("/friends/accept")[0]->json(), Record({{"user_id", 8}}));
    EXPECT_TRUE(x.f.log_has("notice: Amitié acceptée !"));
    // searches still holds the count from before the accept, which is 1. The lambda counts again
    // over all requests and must find 2: the typed search and the one repeated after accepting.
    EXPECT_EQ(searches.size() + 1, [&] {
        size_t n = 0;
        for (const auto& r : x.f.session.server.requests()) n += r.path.rfind("/friends/search", 0) == 0;
        return n;
    }());
    EXPECT_EQ(x.in_row(8, "accept"), nullptr);

    x.f.click("tab_friends");
    EXPECT_EQ(x.f.text_of("tab_search"), QStringLiteral("Recherche"));
    // GET /friends still answers with an empty list here, so this row can only come from the lists
    // returned by the accept request.
    ASSERT_NE(x.in_row(8, "gift"), nullptr);
    EXPECT_EQ(x.in_row(8, "gift")->text(), QStringLiteral("Cadeau : 5 gemmes"));
    EXPECT_TRUE(x.f.has_line(QStringLiteral("Vu il y a 2 h · puissance 12 345")));
    EXPECT_TRUE(x.f.enabled("gift_all"));
    x.f.screenshot("friends_list");
}

TEST(FriendsDialog, ShortQueriesAreRefusedBeforeAnyRequest) {
    FriendsFixture x;
    x.dialog().open();
    ASSERT_TRUE(x.settled());
    x.f.click("tab_search");
    // "  b  " is five characters long but one once trimmed, so the minimum of two applies to the
    // trimmed text.
    for (const char* q : {"a", "  b  ", ""}) {
        x.dialog().search_field()->setText(QString::fromUtf8(q));
        // Cleared on each pass, otherwise the error logged for the previous query would satisfy
        // the check for this one.
        x.f.session.log.clear();
        x.f.click("search");
        EXPECT_TRUE(x.f.log_has("error: Recherche : saisis au moins deux caractères du pseudo.")) << q;
    }
    for (const auto& r : x.f.session.server.requests()) EXPECT_NE(r.path.rfind("/friends/search", 0), 0u);
}

TEST(FriendsDialog, GiftsAndTheirButtons) {
    FriendsFixture x;
    Record without = _entry(5, "Tom");
    without["gift_available"] = false;
    x.f.session.server.answer_json("GET", "/friends", _lists(Record::array({without})));
    x.dialog().open();
    ASSERT_TRUE(x.settled());
    ASSERT_NE(x.in_row(5, "gift"), nullptr);
    EXPECT_EQ(x.in_row(5, "gift")->text(), QStringLiteral("Cadeau indisponible aujourd'hui"));
    EXPECT_FALSE(x.in_row(5, "gift")->isEnabled());
    // With Tom as the only friend and his gift already used, nobody is left to receive one, so the
    // button for all is disabled too.
    EXPECT_FALSE(x.f.enabled("gift_all"));

    x.f.session.server.answer_json("GET", "/friends", _lists(Record::array({_entry(5, "Tom")})));
    x.f.click("refresh");
    ASSERT_TRUE(x.settled());
    // The answer to the gift carries the new lists, with Tom's gift now unavailable. His button
    // must go disabled from that answer, since GET /friends still says the gift is available.
    Record gifted = _lists(Record::array({without}));
    gifted["sent"] = 1;
    x.f.session.server.answer_json("POST", "/friends/gift-all", gifted);
    x.f.click("gift_all");
    ASSERT_TRUE(x.settled());
    EXPECT_TRUE(x.f.log_has("notice: 1 cadeau(x) envoyé(s) !"));
    EXPECT_FALSE(x.in_row(5, "gift")->isEnabled());
}

TEST(FriendsDialog, OneLoadAtATimeAndTheTimerFromCreation) {
    FriendsFixture x;
    ScriptedAnswer held = ScriptedAnswer::json(_lists(Record::array({_entry(5, "Tom")})));
    // The answer is held back so that the first load stays in flight while the dialog is opened a
    // second time.
    held.held = true;
    x.f.session.server.answer("GET", "/friends", held);
    x.dialog().open();
    ASSERT_TRUE(x.f.wait_until([&] { return x.f.requests("/friends").size() == 1; }));
    EXPECT_TRUE(x.f.has_line(QStringLiteral("Chargement…")));
    // Opening again during a load must not send a second request; the count checked below stays at
    // 1.
    x.dialog().open();
    x.f.frame();
    EXPECT_EQ(x.f.requests("/friends").size(), 1u);
    x.f.session.server.release("/friends");
    ASSERT_TRUE(x.settled());
    ASSERT_NE(x.row(5), nullptr);

    // This answer isn't held, so the load started by the timer can finish.
    x.f.session.server.answer_json("GET", "/friends", _lists(Record::array({_entry(5, "Tom")})));
    // The two advances add up to exactly REFRESH. One unit short of it nothing may be requested,
    // and the last unit must trigger the second load.
    FrameClock::instance().advance(FriendsDialog::REFRESH - 1);
    x.f.frame();
    EXPECT_EQ(x.f.requests("/friends").size(), 1u);
    FrameClock::instance().advance(1);
    ASSERT_TRUE(x.f.wait_until([&] { return x.f.requests("/friends").size() == 2; }));
    ASSERT_TRUE(x.settled());
    // Hidden, a tick loads nothing.
    x.f.click("close");
    FrameClock::instance().advance(2 * FriendsDialog::REFRESH);
    x.f.frame();
    EXPECT_EQ(x.f.requests("/friends").size(), 2u);
}

TEST(FriendsDialog, OfflineShowsItsNoteOnly) {
    FriendsFixture x(false);
    x.dialog().open();
    ASSERT_TRUE(x.settled());
    EXPECT_TRUE(x.f.log_has("error: La liste d'amis nécessite une connexion au serveur."));
    EXPECT_TRUE(x.f.has_line(QStringLiteral("Les amis nécessitent une connexion au serveur.")));
    // Two full refresh periods pass, to show that the timer sends nothing either when offline.
    FrameClock::instance().advance(2 * FriendsDialog::REFRESH);
    x.f.frame();
    EXPECT_TRUE(x.f.session.server.requests().empty());
    x.f.screenshot("friends_offline");
}

TEST(FriendsDialog, BadRowsAndPlayerText) {
    FriendsFixture x;
    // Three unusable values in one row, each with its fallback: a power of -40 shows as 0, a text
    // in place of the avatar gives the default one, and a last visit of 0 reads as unknown.
    Record odd = _entry(6, "<b>moi</b>");
    odd["power"] = -40;
    odd["avatar"] = "robe";
    odd["last_seen"] = 0;
    Record plain = _entry(7, "[b]x[/b]");
    Record img = _entry(9, "<img src=a.png>");
    Record amp = _entry(10, "&amp;");
    x.f.session.server.answer_json("GET", "/friends", _lists(Record::array({odd, plain, img, amp})));
    x.dialog().open();
    ASSERT_TRUE(x.settled());
    for (const auto& [id, name] : std::vector<std::pair<int64_t, const char*>>{
             {6, "<b>moi</b>"}, {7, "[b]x[/b]"}, {9, "<img src=a.png>"}, {10, "&amp;"}}) {
        ASSERT_NE(x.row(id), nullptr);
        auto* label = x.row(id)->findChild<TextLabel*>(QStringLiteral("name"));
        ASSERT_NE(label, nullptr);
        // Names must stay exactly as typed: HTML tags, bracket tags and entities are plain
        // characters here, so "&amp;" must not turn into "&".
        EXPECT_EQ(label->text(), QString::fromUtf8(name));
    }
    EXPECT_TRUE(x.f.has_line(QStringLiteral("Dernière connexion inconnue · puissance 0")));
    auto* figure = x.row(6)->findChild<AvatarSprite*>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->avatar, CosmeticConfig::default_avatar());
    x.f.screenshot("friends_bad_rows");
}

// ---- Mailbox ----------------------------------------------------------------------------------

struct MailFixture {
    OverlayFixture<MailboxDialog> f;
    explicit MailFixture(bool online = true) : f(online) {}
    MailboxDialog& dialog() { return *f.dialog; }
    // Call it before open(), as this fixture's constructor scripts no answer for /mail.
    void serve(Record pending, Record history = Record::array()) {
        f.session.server.answer_json(
            "GET", "/mail",
            {{"mailbox", Record{{"pending", std::move(pending)}, {"history", std::move(history)}}}});
    }
    // Relies on the loading line going away. A failed load keeps that line, so a test of failure
    // has to wait on something else, such as the log.
    bool loaded() {
        return f.wait_until([&] { return !f.has_line(QStringLiteral("Chargement…")); });
    }
};

Record _mail(int64_t id, const std::string& text, Record gains = Record::object()) {
    Record m{{"id", id}, {"text", text}, {"created", NOW - 3600}};
    // Gains become top-level fields of the mail, next to its text: {{"gems", 50}} adds "gems": 50.
    // A key already present, such as "text", would be overwritten.
    for (auto& [k, v] : gains.items()) m[k] = v;
    return m;
}

TEST(MailboxDialog, ClaimEverythingShowsTheRecap) {
    MailFixture m;
    m.serve(Record::array({_mail(1, "Raid : +50 gemmes", {{"gems", 50}}),
                           _mail(2, "Arène : ta ligue", {{"tickets", 1}, {"drops", 2}})}));
    m.dialog().open();
    ASSERT_TRUE(m.loaded());
    EXPECT_EQ(m.f.text_of("tab_pending"), QStringLiteral("À récupérer (2)"));
    EXPECT_TRUE(m.f.has_line(QStringLiteral("+1 ticket · 2 butins")));
    // The text is split at " : " into a heading and a body, so "Arène : ta ligue" yields "ta
    // ligue" as a line of its own.
    EXPECT_TRUE(m.f.has_line(QStringLiteral("ta ligue")));
    // A body that lists gains is left out: the gains line alone shows them.
    EXPECT_EQ(m.f.lines().count(QStringLiteral("+50 gemmes")), 1);
    m.f.screenshot("mailbox_pending");

    // The claim answer lists what each mail really gave: the second mail announced drops, and here
    // comes back with the name of the item obtained.
    Record claimed = Record::array({Record{{"id", 1}, {"gems", 50}},
                                    Record{{"id", 2}, {"result", "Épée de bronze"}}});
    Record history = Record::array({_mail(1, "Raid : +50 gemmes", {{"gems", 50}}),
                                    _mail(2, "Arène : ta ligue", {{"result", "Épée de bronze"}})});
    m.f.session.server.answer_json(
        "POST", "/mail/claim",
        {{"mailbox", Record{{"pending", Record::array()}, {"history", history}}}, {"claimed", claimed}});
    m.f.click("claim_all");
    ASSERT_TRUE(m.f.wait_until([&] { return m.dialog().recap_shown(); }));
    // A null id asks for every pending mail; claiming a single one sends its number instead.
    EXPECT_EQ(m.f.requests("/mail/claim")[0]->json(), Record({{"id", nullptr}}));
    // The recap opens with the number of claimed mails, then the currency, then the loot, one per
    // line.
    EXPECT_EQ(m.dialog().recap()->text(),
              QStringLiteral("2 courriers récupérés !\n+50 gemmes\nButin : Épée de bronze"));
    EXPECT_EQ(m.f.text_of("tab_pending"), QStringLiteral("À récupérer"));
    EXPECT_EQ(m.f.shown("claim_all"), nullptr);
    m.f.click("tab_history");
    EXPECT_TRUE(m.f.has_line(QStringLiteral("Butin : Épée de bronze")));
    EXPECT_TRUE(m.dialog().recap_shown());
    m.f.screenshot("mailbox_recap");
    // The next opening hides the recap.
    m.dialog().open();
    EXPECT_FALSE(m.dialog().recap_shown());
}

TEST(MailboxDialog, OneMailAndClaimingIt) {
    MailFixture m;
    m.serve(Record::array({_mail(4, "Cadeau de Lina", {{"gems", 5}})}));
    m.dialog().open();
    ASSERT_TRUE(m.loaded());
    EXPECT_EQ(m.f.text_of("tab_pending"), QStringLiteral("À récupérer (1)"));
    // With a single pending mail the button for claiming everything isn't offered, only the mail's
    // own.
    EXPECT_EQ(m.f.shown("claim_all"), nullptr);
    m.f.session.server.answer_json(
        "POST", "/mail/claim",
        {{"mailbox", Record{{"pending", Record::array()}, {"history", Record::array()}}},
         {"claimed", Record::array({Record{{"id", 4}, {"gems", 5}}})}});
    m.f.click("claim");
    ASSERT_TRUE(m.f.wait_until([&] { return m.dialog().recap_shown(); }));
    EXPECT_EQ(m.f.requests("/mail/claim")[0]->json(), Record({{"id", 4}}));
    EXPECT_EQ(m.dialog().recap()->text(), QStringLiteral("Récupéré !\n+5 gemmes"));
    EXPECT_TRUE(m.f.has_line(QStringLiteral("Aucun courrier pour l'instant.")));
}

TEST(MailboxDialog, OfflineShowsTheEmptyTabs) {
    MailFixture m(false);
    m.dialog().open();
    ASSERT_TRUE(m.loaded());
    EXPECT_TRUE(m.f.has_line(QStringLiteral("Aucun courrier pour l'instant.")));
    EXPECT_TRUE(m.f.has_line(
        QStringLiteral("Les récompenses du raid, de la GvG et de l'Arène arrivent ici chaque lundi.")));
    m.f.click("tab_history");
    EXPECT_TRUE(m.f.has_line(QStringLiteral("Tu n'as encore rien récupéré.")));
    EXPECT_TRUE(m.f.session.server.requests().empty());
    m.f.screenshot("mailbox_offline");
}

TEST(MailboxDialog, BadMailsAndPlayerText) {
    MailFixture m;
    // The markup stands on both sides of the " : " separator, so heading and body are each checked
    // for plain display.
    Record bad = _mail(1, "<b>moi</b> : [b]x[/b]");
    // A negative amount and a text amount are left out of the gains line, while the valid tickets
    // beside them still show. An unknown title isn't dropped: its raw id is displayed.
    bad["gems"] = -10;
    bad["gold"] = "beaucoup";
    bad["tickets"] = 2;
    bad["title"] = "titre_inconnu";
    bad["created"] = 0;
    // Without a " : " in it, the whole text has to appear as one line.
    Record img = _mail(2, "<img src=a.png>");
    Record amp = _mail(3, "&amp;");
    m.serve(Record::array({bad, img, amp}));
    m.dialog().open();
    ASSERT_TRUE(m.loaded());
    EXPECT_TRUE(m.f.has_line(QStringLiteral("+2 tickets · Titre « titre_inconnu »")));
    for (const char* text : {"<b>moi</b>", "[b]x[/b]", "<img src=a.png>", "&amp;"})
        EXPECT_TRUE(m.f.has_line(QString::fromUtf8(text))) << text;
    auto* date = m.f.dialog->list()->findChild<QWidget*>(QStringLiteral("mail_1"))
                     ->findChild<TextLabel*>(QStringLiteral("date"));
    ASSERT_NE(date, nullptr);
    // A creation time of 0 leaves the date label in place but empty, rather than showing a date in
    // 1970.
    EXPECT_TRUE(date->text().isEmpty());
    m.f.screenshot("mailbox_bad");
}

TEST(MailboxDialog, AFailedLoadStaysLoading) {
    MailFixture m;
    m.f.session.server.answer_json("GET", "/mail", {{"detail", "Non."}}, 500);
    m.dialog().open();
    // Waiting for the logged error comes first: the loading line is also there before the answer
    // arrives, so checking it straight away would prove nothing about the failure.
    ASSERT_TRUE(m.f.wait_until([&] { return m.f.log_has("error: Non."); }));
    EXPECT_TRUE(m.f.has_line(QStringLiteral("Chargement…")));
}

}  // namespace
}  // namespace ardanel
