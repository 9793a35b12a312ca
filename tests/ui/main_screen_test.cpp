// The main screen driven through its nav items, the player state's signals and the stand-in
// pages: start-up, rebuilds, scenes, badges, layout, toasts and the screen-to-screen wiring.
#include "ui/main_screen.h"

#include <gtest/gtest.h>

#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/quest_system.h"
#include "ui/button.h"
#include "ui/camp_screen.h"
#include "ui/dialogue_box.h"
#include "ui/main_menu.h"
#include "ui/nav_buttons.h"
#include "ui/shell_services.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::ShellFixture;

// The cast is unchecked and relies on the fixture's story player being a DialogueBox.
QString _scene(MainScreen* m) {
    return static_cast<DialogueBox*>(m->story_player())->scene_id();
}

// Finds the button by its object name, so it works on any overlay that has a child button called
// "close".
void _close(ShellFixture& f, QWidget* overlay) {
    f.click(overlay->findChild<QPushButton*>(QStringLiteral("close")));
}

// Leaves the scene the story player shows.
void _skip(ShellFixture& f, StoryPlayer* story) {
    f.click(static_cast<DialogueBox*>(story)->skip_button());
}

// The index of a child in the main screen's drawing order.
int _order(MainScreen* m, QWidget* w) { return int(m->children().indexOf(w)); }

// A player with a camp who has seen the welcome scene and every tutorial.
void _veteran(ShellFixture& f) {
    // An empty camp would open the camp choice at an offline start, and any scene missing from
    // story_seen would be played over the screen under test.
    f.player().camp = "Ombre";
    f.player().story_seen = Record::array({"bienvenue"});
    for (const ScreenEntry& e : MainScreen::SCREENS) {
        // The tutorial id is the screen key behind a prefix, so "home" gives "tuto_home".
        f.player().story_seen.push_back(std::string("tuto_") + e.key);
    }
}

// Follows a new player through the whole chain: camp choice, rebuild, welcome scene, home tutorial
// and, when a login gift waits, the quest page with its own tutorial.
TEST(MainScreenStart, OfflineFirstRunChoosesACampThenWelcomesOnce) {
    ShellFixture f;
    ASSERT_TRUE(f.player().camp.empty());
    std::vector<QString> scenes;
    // Connected before start(), because scenes can be asked for during start-up. The connection is
    // to the player, which survives the rebuild, so the list goes on collecting from the second
    // screen.
    QObject::connect(&f.player(), &PlayerData::story_requested,
                     [&](const QString& id) { scenes.push_back(id); });
    MainScreen* m = f.start();
    EXPECT_EQ(m->current(), "home");
    EXPECT_TRUE(m->screen("home")->isVisible());
    EXPECT_TRUE(m->nav_item("home")->active);
    EXPECT_EQ(m->nav_item("quests")->badge, f.player().quests->claimable_count());
    ASSERT_TRUE(m->camp_screen()->isVisible());
    EXPECT_TRUE(m->camp_screen()->cancel_button()->isHidden());  // the first choice
    // The camp choice must cover even the menu, and the toast must cover the camp choice, so that
    // a message stays readable at any time.
    EXPECT_GT(_order(m, m->camp_screen()), _order(m, m->overlay("menu")));
    EXPECT_GT(_order(m, m->toast()), _order(m, m->camp_screen()));
    f.frames(3);
    // No scene may be requested while the camp choice is open; the welcome comes only after it.
    EXPECT_TRUE(scenes.empty());
    f.screenshot("main_first_run_camp_1400");

    // Read before the camp is chosen, because it decides the expected path: with a gift the
    // welcome scene leads to "quests", without one the player stays on "home".
    const bool gift = f.player().quests->can_claim_login();
    f.click(m->camp_screen()->camp_button(QStringLiteral("Lumière")));
    f.frames(2);
    // The first build came from start(), the second from the choice of camp. The old screen is
    // replaced, so m has to be fetched again before any further use.
    EXPECT_EQ(f.window->builds(), 2);
    m = f.screen();
    EXPECT_EQ(f.player().camp, "Lumière");
    EXPECT_FALSE(m->camp_screen()->isVisible());
    ASSERT_EQ(scenes.size(), 2u);  // the tutorial of home waits behind the welcome scene
    EXPECT_EQ(scenes[0], "bienvenue");
    EXPECT_EQ(scenes[1], "tuto_home");
    EXPECT_TRUE(m->story_player()->isVisible());
    EXPECT_EQ(_scene(m), "bienvenue");
    f.screenshot("main_welcome_scene_1400");
    // Requests are played one at a time: both ids were requested above, but the second shows only
    // once the first is left.
    _skip(f, m->story_player());
    f.frames(2);
    EXPECT_EQ(m->current(), gift ? "quests" : "home");
    ASSERT_TRUE(m->story_player()->isVisible());
    EXPECT_EQ(_scene(m), "tuto_home");
    _skip(f, m->story_player());
    f.frames(2);
    // Moving to the quest page asked for its tutorial as well, and that one had to queue behind
    // the tutorial of home.
    if (gift) {
        EXPECT_EQ(_scene(m), "tuto_quests");
        _skip(f, m->story_player());
    }
    // Back to a screen already seen: no second tutorial.
    const size_t before = scenes.size();
    f.click(m->nav_item("home"));
    f.click(m->nav_item("home"));
    f.frames(2);
    // The count is compared rather than the last id, so a repeated "tuto_home" would be noticed
    // too.
    EXPECT_EQ(scenes.size(), before);
    f.click(m->nav_item("team"));
    f.frames(2);
    EXPECT_EQ(scenes.back(), "tuto_team");
}

// With a camp but an empty story list, start-up skips the camp choice and goes straight to the
// welcome scene. Nothing was chosen, so there is no rebuild and the build count stays at 1.
TEST(MainScreenStart, NoTutorialBeforeTheWelcomeScene) {
    ShellFixture f;
    f.player().camp = "Ombre";
    f.player().story_seen = Record::array();
    // The welcome scene is waited for; switching screens meanwhile plays nothing else.
    std::vector<QString> scenes;
    QObject::connect(&f.player(), &PlayerData::story_requested,
                     [&](const QString& id) { scenes.push_back(id); });
    MainScreen* m = f.start();
    // Guards front() on the next line, which is undefined on an empty vector.
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "bienvenue");
    EXPECT_EQ(f.window->builds(), 1);
    EXPECT_FALSE(m->camp_screen()->isVisible());
}

TEST(MainScreenStart, ARefusedCampLeavesTheChoiceOpen) {
    ShellFixture f;
    MainScreen* m = f.start();
    ASSERT_TRUE(m->camp_screen()->isVisible());
    // The signal is emitted directly, so that a name of the test's own making reaches the handler
    // without going through a button. The refusal must cause no rebuild and must not hide the
    // choice.
    Q_EMIT m->camp_screen()->camp_chosen("Inconnu");
    f.frames(2);
    EXPECT_EQ(f.window->builds(), 1);
    EXPECT_TRUE(m->camp_screen()->isVisible());
    // Not busy any more: another choice goes through.
    Q_EMIT m->camp_screen()->camp_chosen("Ombre");
    f.frames(2);
    EXPECT_EQ(f.window->builds(), 2);
    // The accepted camp also has to reach the shared UIKit theme, not just the player state.
    EXPECT_EQ(UIKit::camp, "Ombre");
}

// Neither a session nor a camp is set here. The screen must start on combat and keep both the camp
// choice and all scenes back, as even two frames later nothing was requested.
TEST(MainScreenStart, OnlineWithoutASessionShowsCombatAndNoTutorial) {
    ShellFixture f(true);
    std::vector<QString> scenes;
    QObject::connect(&f.player(), &PlayerData::story_requested,
                     [&](const QString& id) { scenes.push_back(id); });
    MainScreen* m = f.start(800, 700);
    f.frames(2);
    EXPECT_EQ(m->current(), "combat");
    EXPECT_TRUE(scenes.empty());
    EXPECT_FALSE(m->camp_screen()->isVisible());
    EXPECT_EQ(f.window->builds(), 1);
}

TEST(MainScreenBadges, ANarrowNavItemShrinksItsCaptionTo11AtMost) {
    ShellFixture f;
    _veteran(f);
    MainScreen* m = f.start(1400, 800);
    NavItem* item = m->nav_item("gacha");
    EXPECT_EQ(item->caption_size(), 15);
    // The caption size is read with no frame run in between, so it has to follow the item's width
    // directly: 15 at its normal width, 11 at 40 px.
    item->setFixedWidth(40);
    EXPECT_EQ(item->caption_size(), 11);
}

// The fault: scenes asked for of a screen that is then discarded left PlayerData.story waiting
// for ever. The discarded screen finishes what it owes, in order.
TEST(MainScreenScenes, ARebuildFinishesTheScenesTheOldScreenOwed) {
    ShellFixture f;
    f.player().camp = "Ombre";
    MainScreen* m = f.start();
    ASSERT_TRUE(m->story_player()->isVisible());  // "bienvenue" plays, "tuto_home" waits
    // story() returns a future that becomes ready when its scene has been dealt with. Anything
    // awaiting it would hang if a discarded screen dropped the request.
    auto extra = f.player().story("ch1_debut");
    f.frames(1);
    // Three are owed: "bienvenue" on show, "tuto_home" waiting and "ch1_debut" just added. The
    // scene being played counts until it is left.
    EXPECT_EQ(m->scenes_owed(), 3);
    EXPECT_FALSE(extra.isReady());
    // Both requests fall in the same frame and must merge, taking the count from 1 to 2 and not to
    // 3.
    Q_EMIT m->rebuild_requested();
    Q_EMIT m->rebuild_requested();  // one rebuild per frame
    f.frames(2);
    EXPECT_EQ(f.window->builds(), 2);
    // Nobody skipped anything, so it is the rebuild that completed the future. The scene must also
    // be recorded as seen, or it could be asked for again.
    EXPECT_TRUE(extra.isReady());
    EXPECT_TRUE(f.player().story_was_seen("ch1_debut"));
    // The rebuilt screen plays only its own requests (the quest tutorial, when a gift waits).
    MainScreen* again = f.screen();
    auto next = f.player().story("ch1_fin");
    f.frames(1);
    EXPECT_FALSE(next.isReady());
    // Skips whatever the new screen queued for itself before "ch1_fin". The limit of three keeps
    // the loop finite if that scene never comes up; the checks below then fail instead of the test
    // hanging.
    for (int i = 0; i < 3 && _scene(again) != "ch1_fin"; ++i) {
        _skip(f, again->story_player());
        f.frames(1);
    }
    EXPECT_FALSE(next.isReady());  // still its own scene on show
    _skip(f, again->story_player());
    f.frames(1);
    EXPECT_TRUE(next.isReady());
    // Zero is reached only after the last scene is left, so nothing from the old screen was
    // carried over and played twice.
    EXPECT_EQ(again->scenes_owed(), 0);
}

TEST(MainScreenBadges, CountsOfTheBarAndTheMenuButton) {
    // Zero and negative counts give no text at all. Above nine, the flag chooses between "9+" and
    // a plain "9", so 12 becomes either one.
    EXPECT_EQ(badge_text(0, true), "");
    EXPECT_EQ(badge_text(-3, true), "");
    EXPECT_EQ(badge_text(9, true), "9");
    EXPECT_EQ(badge_text(10, true), "9+");
    EXPECT_EQ(badge_text(12, true), "9+");
    EXPECT_EQ(badge_text(12, false), "9");

    struct Row {
        bool online;
        int64_t mail, requests;
        bool news;
        int64_t badge;
    };
    // Online the badge adds mail, requests and one for unseen news: 2 + 1 + 1 = 4, or 3 without
    // news. Offline the same input gives only 1. Negative counts must not pull the sum below 0,
    // and the last row exceeds 32 bits to show that the sum is not cut short.
    for (const Row& row : {Row{true, 2, 1, true, 4}, Row{false, 2, 1, true, 1},
                           Row{true, 2, 1, false, 3}, Row{true, -5, -7, false, 0},
                           Row{true, 4'000'000'000'000, 0, false, 4'000'000'000'000}}) {
        SCOPED_TRACE(row.badge);
        ShellFixture f(row.online);
        f.player().camp = "Ombre";
        // Logged in for every row, the offline one included, so the different result there comes
        // from the fixture's online flag alone.
        f.player().logged_in = true;
        f.player().age_confirmed = true;
        f.player().mail_count = row.mail;
        f.player().friend_requests = row.requests;
        f.player().news_seen = row.news ? 0 : std::numeric_limits<int64_t>::max();
        // Confirms that the news_seen values really produce the state the row describes; otherwise
        // the badge below would be checked against the wrong premise.
        ASSERT_EQ(f.player().has_unseen_news(), row.news);
        MainScreen* m = f.start();
        EXPECT_EQ(m->menu_button()->badge, row.badge);
    }
}

TEST(MainScreenLayout, ColumnOverlaysAndToastFollowTheWidth) {
    ShellFixture f;
    _veteran(f);
    MainScreen* m = f.start(1400, 800);
    // The column stops growing at 1100 px and is centred: (1400 - 1100) / 2 = 150 on each side.
    EXPECT_EQ(m->content_column()->geometry(), QRect(150, 0, 1100, 800));
    // Covers hidden overlays as well, so one that is opened later already has the right place.
    for (QWidget* o : m->overlays()) EXPECT_EQ(o->geometry(), QRect(150, 0, 1100, 800));
    EXPECT_EQ(m->overlays().size(), 18u);
    // The toast keeps 24 px free on both sides of the column: 150 + 24 = 174 and 1100 - 48 = 1052.
    EXPECT_EQ(m->toast()->geometry().left(), 174);
    EXPECT_EQ(m->toast()->width(), 1052);
    EXPECT_EQ(m->backdrop()->geometry(), QRect(0, 0, 1400, 800));
    f.screenshot("main_home_1400");
    Q_EMIT f.player().open_chat_requested("guild");
    f.frames(1);
    QWidget* chat = m->overlay("chat");
    ASSERT_TRUE(chat->isVisible());
    // The channel named in the signal has to arrive at the page, not just open it.
    EXPECT_EQ(chat->property("channel").toString(), "guild");
    f.window->resize(800, 700);
    f.frames(1);
    // Below 1100 px the column takes the full width and its side margins vanish. The chat opened
    // before the resize must follow, and the toast becomes 800 - 48 = 752 wide.
    EXPECT_EQ(m->content_column()->geometry(), QRect(0, 0, 800, 700));
    EXPECT_EQ(chat->geometry(), QRect(0, 0, 800, 700));
    EXPECT_EQ(m->toast()->width(), 752);
    EXPECT_EQ(m->toast()->geometry().left(), 24);
    f.screenshot("main_chat_800");
    _close(f, chat);
    f.screenshot("main_home_800");
}

// ---- Toasts ---------------------------------------------------------------------------------

struct ToastWatch {
    std::vector<std::pair<double, QString>> shown;  // time each text came up
    // The text noted last, so that calling look() on every frame records each toast once and not
    // once per frame.
    QString last;
    void look(MainScreen* m) {
        if (m->toast()->isVisible() && m->toast_label()->text() != last) {
            last = m->toast_label()->text();
            shown.emplace_back(FrameClock::instance().time(), last);
        }
        // Forgetting the text when the toast hides lets the same words count as a new toast if
        // they appear again.
        if (!m->toast()->isVisible()) last.clear();
    }
};

// Three notices arrive together and must be shown one after the other. The run is repeated with
// motion off, which must leave the timing unchanged.
TEST(MainScreenToasts, ThreeNoticesInOneFrameShowInOrderWithOneSound) {
    for (bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        ShellFixture f;
        _veteran(f);
        MainScreen* m = f.start();
        FrameClock::instance().set_motion(motion);  // the waits are not decoration
        // Drops the sounds of start-up, so that the effects counted below belong to the notices.
        f.out->log.clear();
        const double t0 = FrameClock::instance().time();
        Q_EMIT f.player().notice("un");
        Q_EMIT f.player().notice("deux");
        Q_EMIT f.player().notice("trois");
        EXPECT_EQ(f.effects("recompense").size(), 1u);
        char line[64];  // -4 dB under the effects volume
        // Builds the log line the audio output should have written, gain included, so a wrong
        // volume fails as well as a wrong sound.
        std::snprintf(line, sizeof line, "effect 0 recompense %.1f x1.00",
                      MainScreen::NOTICE_DB + Audio::volume_db(Audio::DEFAULT_SFX_VOLUME));
        EXPECT_EQ(f.effects("recompense").front(), line);
        ToastWatch w;
        // Looks before any frame has run: the first notice must be up as soon as its signal is
        // emitted.
        w.look(m);
        EXPECT_EQ(m->toast_label()->color(), UIKit::COL_GOOD);
        double end = 0;
        // Ends when the toast hides, or after 700 frames if it never does. In that case end stays
        // 0 and the time check below fails.
        for (int i = 0; i < 700 && !end; ++i) {
            f.frames(1);
            w.look(m);
            if (!m->toast()->isVisible()) end = FrameClock::instance().time() - t0;
        }
        ASSERT_EQ(w.shown.size(), 3u);
        EXPECT_EQ(w.shown[0].second, "un");
        EXPECT_EQ(w.shown[1].second, "deux");
        EXPECT_EQ(w.shown[2].second, "trois");
        // Each text holds the toast for 3.3 s, so three in a row end at 3 x 3.3 = 9.9 s.
        EXPECT_NEAR(w.shown[1].first - w.shown[0].first, 3.3, 0.05);
        EXPECT_NEAR(end, 9.9, 0.1);
    }
}

TEST(MainScreenToasts, AnErrorWaitsAndOverlaysStayBelow) {
    ShellFixture f;
    _veteran(f);
    MainScreen* m = f.start();
    Q_EMIT f.player().notice("Récompense reçue");
    f.seconds(1.0);
    // Server text that looks like markup is shown as it is written.
    const QString detail = QStringLiteral("<b>Refusé</b> <img src=\"/etc/passwd\">");
    Q_EMIT f.player().error(detail);
    EXPECT_EQ(m->toast_label()->text(), "Récompense reçue");
    // The error arrived one second into the notice. It must neither replace the text on show nor
    // be lost, so it waits in the queue.
    EXPECT_EQ(m->toasts_waiting(), 1u);
    Q_EMIT f.player().open_shop_requested();
    f.frames(1);
    QWidget* shop = m->overlay("shop");
    ASSERT_TRUE(shop->isVisible());
    // The shop was raised while the toast was up, and opening an overlay must not bury the
    // message.
    EXPECT_GT(_order(m, m->toast()), _order(m, shop));
    f.screenshot("main_toast_over_shop_1400");
    // With the first second this makes about 3.5 s, just past the notice's 3.3 s, so the error is
    // now on show.
    f.seconds(2.5);
    EXPECT_EQ(m->toast_label()->text(), detail);
    EXPECT_EQ(m->toast_label()->color(), UIKit::COL_BAD);
    f.screenshot("main_toast_markup_as_text_1400");
    // Still only the notice's sound: the error must not play the reward effect.
    EXPECT_TRUE(f.effects("recompense").size() == 1u);
}

// ---- Screen to screen -----------------------------------------------------------------------

TEST(MainScreenWiring, AGuildBattleRoundTrip) {
    ShellFixture f;
    _veteran(f);
    MainScreen* m = f.start();
    // Only a part of the music name is matched, so the rest of the log entry is free to change.
    EXPECT_NE(f.last_music().find("ville"), std::string::npos);
    f.click(m->nav_item("social"));
    auto* social = static_cast<SocialScreen*>(m->screen("social"));
    // Names the tab the social page must show again after the battle; the check on its "tab"
    // property below reads the result.
    social->return_tab = "gvg";
    Q_EMIT social->battle_requested("GvG · contre Ombreuse", Record::object(), "Ombreuse", "", "");
    f.frames(1);
    EXPECT_EQ(m->current(), "combat");
    // The bar is hidden during the battle, which leaves the page's own back button as the way out
    // used here. It has to bring back the bar, the tab and the town music together.
    EXPECT_FALSE(m->nav_bar()->isVisible());
    EXPECT_NE(f.last_music().find("combat"), std::string::npos);
    f.screenshot("main_guild_battle_1400");
    f.click(m->screen("combat")->findChild<QPushButton*>(QStringLiteral("external_back")));
    EXPECT_EQ(m->current(), "social");
    EXPECT_EQ(social->property("tab").toString(), "gvg");
    EXPECT_TRUE(m->nav_bar()->isVisible());
    EXPECT_NE(f.last_music().find("ville"), std::string::npos);
}

TEST(MainScreenWiring, TheTownNavigates) {
    struct Row {
        const char* key;
        const char* mode;
        const char* mode_after;
    };
    ShellFixture f;
    _veteran(f);
    MainScreen* m = f.start();
    auto* home = static_cast<HomeScreen*>(m->screen("home"));
    // The rows share one screen and depend on their order. An empty mode must leave the combat
    // page's mode alone, so "arena" from the second row still holds in the third, fourth and
    // fifth, even when another page is opened.
    for (const Row& row : {Row{"combat", "story", "story"}, Row{"combat", "arena", "arena"},
                           Row{"team", "", "arena"}, Row{"combat", "", "arena"},
                           Row{"social", "", "arena"}}) {
        SCOPED_TRACE(row.key);
        Q_EMIT home->navigate(row.key, row.mode);
        EXPECT_EQ(m->current(), row.key);
        EXPECT_EQ(m->screen("combat")->property("mode").toString(), row.mode_after);
    }
}

}  // namespace
}  // namespace ardanel
