// The profile pop-up opened as the chat and the friends page open it, against the scripted
// server and offline.

#include <gtest/gtest.h>

#include "dialogs/chat_panel.h"
#include "dialogs/profile_dialog.h"
#include "engine/frame_clock.h"
#include "overlay_fixture.h"
#include "rules/cosmetic_config.h"
#include "ui/avatar_sprite.h"
#include "ui/guild_emblem.h"

namespace ardanel {
namespace {

using testing::OverlayFixture;
using testing::ScriptedAnswer;

// Opens the profile pop-up directly or through the chat and checks that it first draws the
// caller's fallback record, then the server's answer. Answers are often held back so that the
// loading state can be examined before release() lets them through. While a request is pending the
// dialog is busy and ignores another open_profile(), so the tests wait for busy() to end before
// they go on. The last-seen texts need the fixture's clock to stand at NOW, from which the ages
// are counted back.
constexpr int64_t NOW = 1'767'000'000;

// The two titles tell the sources apart: the fallback uses "t_bold" and the server "t_plain". The
// markup in the first must come out as plain characters.
const char* TITLES = R"({"achievements": [], "titles": {
  "t_bold": {"name": "<b>moi</b>", "how": "-"}, "t_plain": {"name": "Veilleur", "how": "-"}}})";

using ProfileFixture = OverlayFixture<ProfileDialog>;

// A complete server answer with two entries the game cannot resolve: an emblem shape and the hero
// "inconnu". It is built anew at each call, so a test may alter its copy.
Record _profile() {
    return Record{{"username", "Lina"},
                  {"avatar", {{"outfit", "robe_aube"}}},
                  {"title", "t_plain"},
                  {"camp", "Ombre"},
                  {"guild", {{"tag", "ARD"}, {"name", "Les Ardents"}, {"role", "officier"},
                             {"emblem", {{"shape", "n'existe pas"}}}}},
                  {"power", 12345},
                  {"stages_cleared", 14},
                  {"pvp", {{"rating", 1320}, {"league", "Argent"}}},
                  {"last_seen", NOW - 10 * 60},
                  {"team", Record::array({Record{{"id", "brann"}, {"name", "Brann"}, {"rarity", 4}, {"level", 12}},
                                          Record{{"id", "inconnu"}, {"name", "Inconnu"}, {"rarity", 5}, {"level", 3}}})},
                  {"titles", Record::array({"t_plain", "t_bold"})}};
}

// Looks only inside the pop-up's content and, unlike the fixture's lines(), does not ask whether
// the label is visible. "<absent>" keeps a missing label apart from an empty one.
QString _text(ProfileFixture& f, const char* name) {
    auto* l = f.dialog->content()->findChild<TextLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<absent>");
}

TEST(ProfileDialog, FromTheChatFallbackThenTheFullView) {
    ProfileFixture f(true, {{"data/achievements.json", TITLES}});
    ScriptedAnswer held = ScriptedAnswer::json(_profile());
    // The flag must be set before the answer is handed to the server; the request then arrives and
    // is logged, but stays unanswered until release().
    held.held = true;
    f.session.server.answer("GET", "/profile/7", held);
    const Record fallback{{"username", "Lina"}, {"title", "t_bold"}, {"camp", "Ombre"}};
    f.dialog->open_profile(7, fallback);
    // Waits for the logged request, not for the end of the work: the dialog is still busy here and
    // shows the fallback.
    ASSERT_TRUE(f.wait_until([&] { return f.requests("/profile/7").size() == 1; }));
    EXPECT_EQ(_text(f, "pseudo"), QStringLiteral("Lina"));
    EXPECT_EQ(_text(f, "title"), QStringLiteral("<b>moi</b>"));
    EXPECT_TRUE(f.has_line(QStringLiteral("Chargement du profil…")));
    auto* figure = f.dialog->content()->findChild<AvatarSprite*>();
    ASSERT_NE(figure, nullptr);
    // The fallback has no avatar, so the figure wears the default one.
    EXPECT_EQ(figure->avatar, CosmeticConfig::default_avatar());
    f.screenshot("profile_fallback");
    // A second request while the first waits is ignored.
    f.dialog->open_profile(8, Record{{"username", "Tom"}});
    // The name stays "Lina": the call for "Tom" changed neither the shown record nor the pending
    // request.
    EXPECT_EQ(_text(f, "pseudo"), QStringLiteral("Lina"));

    f.session.server.release("/profile/7");
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    // The title changes from the fallback's to the server's, which shows that the full view has
    // replaced the first one.
    EXPECT_EQ(_text(f, "title"), QStringLiteral("Veilleur"));
    EXPECT_EQ(_text(f, "camp"), QStringLiteral("Camp : OMBRE"));
    EXPECT_EQ(_text(f, "guild_line"), QStringLiteral("[ARD] Les Ardents · Officier"));
    // An emblem that does not clean: the crest the tag gives.
    auto* crest = f.dialog->content()->findChild<GuildCrest*>(QStringLiteral("crest"));
    ASSERT_NE(crest, nullptr);
    // The crest is derived from the guild's tag alone, so the expected value can be computed with
    // the same function.
    EXPECT_EQ(crest->emblem(), GuildEmblem::default_for(QStringLiteral("ARD")));
    EXPECT_EQ(_text(f, "figures"), QStringLiteral("Puissance 12 345 · Étapes 14 · Arène : 1320 points (Argent)"));
    // 10 * 60 seconds before NOW gives ten minutes. At nine minutes, in the next test, the player
    // still counts as online.
    EXPECT_EQ(_text(f, "seen"), QStringLiteral("Vu il y a 10 min"));
    EXPECT_TRUE(f.has_line(QStringLiteral("2 titres gagnés")));
    // The unknown hero gets a card too, under the name the server sent; only its portrait is
    // missing, hence two cards and one "no_portrait".
    EXPECT_EQ(f.dialog->content()->findChildren<QWidget*>(QStringLiteral("hero_card")).size(), 2);
    EXPECT_EQ(f.dialog->content()->findChildren<QWidget*>(QStringLiteral("no_portrait")).size(), 1);
    EXPECT_TRUE(f.has_line(QStringLiteral("Inconnu")));
    EXPECT_NE(f.shown("close"), nullptr);
    f.screenshot("profile_full");
}

TEST(ProfileDialog, OddProfiles) {
    ProfileFixture f(true, {{"data/achievements.json", TITLES}});
    Record p = _profile();
    // A string where a list is expected must give an empty team: the heading stays and no card is
    // drawn.
    p["team"] = "pas une liste";
    p["guild"]["role"] = "recrue";
    p["titles"] = Record::array({"t_plain"});
    p["username"] = "<img src=a.png>";
    p["last_seen"] = NOW - 9 * 60;
    f.session.server.answer_json("GET", "/profile/7", p);
    f.dialog->open_profile(7, Record::object());
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    EXPECT_EQ(_text(f, "pseudo"), QStringLiteral("<img src=a.png>"));
    // The role "recrue" has no label, so the line ends right after the separator, trailing space
    // included.
    EXPECT_EQ(_text(f, "guild_line"), QStringLiteral("[ARD] Les Ardents · "));
    EXPECT_EQ(_text(f, "seen"), QStringLiteral("En ligne"));
    EXPECT_TRUE(f.has_line(QStringLiteral("ÉQUIPE DU JOUEUR")));
    EXPECT_TRUE(f.dialog->content()->findChildren<QWidget*>(QStringLiteral("hero_card")).isEmpty());
    // With a single title the line that counts them is left out; two titles gave "2 titres gagnés"
    // above.
    for (const QString& l : f.lines()) EXPECT_FALSE(l.endsWith(QStringLiteral("titres gagnés")));
    f.screenshot("profile_odd");
}

TEST(ProfileDialog, AFailureOrOfflineKeepsTheFallback) {
    // A 404 and no connection must end alike: the fallback stays, the loading line goes and the
    // close button is there.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        ProfileFixture f(online);
        f.session.server.answer_json("GET", "/profile/7", {{"detail", "Introuvable."}}, 404);
        f.dialog->open_profile(7, Record{{"username", "Tom"}});
        ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy() && f.shown("close"); }));
        EXPECT_EQ(_text(f, "pseudo"), QStringLiteral("Tom"));
        EXPECT_FALSE(f.has_line(QStringLiteral("Chargement du profil…")));
        if (!online) f.screenshot("profile_offline");
    }
    // An empty fallback: only "Fermer".
    ProfileFixture f(false);
    f.dialog->open_profile(7, Record::object());
    ASSERT_TRUE(f.wait_until([&] { return f.shown("close") != nullptr; }));
    // lines() collects text labels only, so the close button, which is no label, does not count
    // against the empty list.
    EXPECT_TRUE(f.lines().isEmpty());
}

TEST(ProfileDialog, ClosedWhileLoadingDropsTheAnswer) {
    ProfileFixture f(true);
    ScriptedAnswer held = ScriptedAnswer::json(_profile());
    held.held = true;
    f.session.server.answer("GET", "/profile/7", held);
    f.dialog->open_profile(7, Record{{"username", "Lina"}});
    ASSERT_TRUE(f.wait_until([&] { return f.requests("/profile/7").size() == 1; }));
    // The dialog covers the whole window, so its corner at (2, 2) lies outside the pop-up's panel,
    // and a press there closes it.
    QTest::mouseClick(f.dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(f.dialog->isVisible());
    // Closing does not end the request: the dialog stays busy until the held answer arrives, so
    // this opening is ignored.
    f.dialog->open_profile(8, Record{{"username", "Tom"}});
    EXPECT_FALSE(f.dialog->isVisible());
    f.session.server.release("/profile/7");
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    // The late answer ends the busy state but must not bring the closed pop-up back.
    EXPECT_FALSE(f.dialog->isVisible());
    f.session.server.answer_json("GET", "/profile/8", _profile());
    f.dialog->open_profile(8, Record{{"username", "Tom"}});
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    EXPECT_TRUE(f.dialog->isVisible());
    // The answer for 8 is the same record, so "Lina" replacing "Tom" shows that the dialog works
    // normally again and takes the server's data.
    EXPECT_EQ(_text(f, "pseudo"), QStringLiteral("Lina"));
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

// The chat's "Profil" reaches the profile as the main screen wires it.
TEST(ProfileDialog, OpenedFromTheChat) {
    ProfileFixture f(true, {{"data/achievements.json", TITLES}});
    auto* chat = new ChatPanel(f.player(), &f.window);
    chat->setGeometry(f.window.rect());
    QObject::connect(&f.player(), &PlayerData::open_profile_requested, f.dialog,
                     [&f](qint64 id, const Record& fb) {
                         // The chat is created after the dialog under the same parent and so lies
                         // above it; without raise() the profile would open behind the chat.
                         f.dialog->raise();
                         f.dialog->open_profile(id, fb);
                     });
    f.session.server.answer_json(
        "GET", "/chat",
        {{"messages", Record::array({Record{{"id", 1}, {"user", "Lina"}, {"user_id", 7},
                                            {"camp", "Ombre"}, {"title", "t_bold"}, {"text", "Salut"}}})}});
    // Held so that the title taken from the chat message, "t_bold", can be seen before the
    // server's record replaces it.
    ScriptedAnswer held = ScriptedAnswer::json(_profile());
    held.held = true;
    f.session.server.answer("GET", "/profile/7", held);
    chat->open_channel(QStringLiteral("world"));
    // Looked up again at each use, because the message list does not exist until the channel's
    // answer has come in.
    const auto messages = [&] {
        return chat->list()->findChild<ChatMessageList*>(QStringLiteral("messages"));
    };
    ASSERT_TRUE(f.wait_until([&] { return messages() != nullptr; }));
    // The list paints the message's buttons: the click lands on "Profil".
    const QRect profile = messages()->action_rect(1, ChatAction::Profile);
    ASSERT_FALSE(profile.isEmpty());
    // The rectangle is in the list's own coordinates, so the press must go to the list and not to
    // the window or the panel.
    QTest::mouseClick(messages(), Qt::LeftButton, {}, profile.center());
    ASSERT_TRUE(f.wait_until([&] { return f.requests("/profile/7").size() == 1; }));
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(_text(f, "pseudo"), QStringLiteral("Lina"));
    EXPECT_EQ(_text(f, "title"), QStringLiteral("<b>moi</b>"));
    f.session.server.release("/profile/7");
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    EXPECT_EQ(_text(f, "camp"), QStringLiteral("Camp : OMBRE"));
    f.screenshot("profile_from_chat");
    // The window owns the chat as its child. Deleting it here takes it off the parent, so it is
    // not deleted a second time, and it goes while the player and the dialog still exist.
    delete chat;
}

}  // namespace
}  // namespace ardanel
