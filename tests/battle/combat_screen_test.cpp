// The combat screen driven through its real buttons, offline: the list view and its tabs, an
// external playback to its result and back, the speed and skip buttons, focus loss, a hidden
// web page, and screenshots at both window shapes with each visual switch off.
#include "battle/combat_screen.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextEdit>
#include <memory>

#include "battle/battle_fixture.h"
#include "battle/battle_replay.h"
#include "battle/fight_view.h"
#include "battle/replay_fixture.h"
#include "engine/text_label.h"
#include "rules/gear_config.h"
#include "support/fake_page_host.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::handmade_battle;
using testing::ScopedVisuals;
using testing::ShellFixture;
using testing::stored_battle;

// A CombatScreen on a shell whose frames are run by hand. The order of the members matters: they
// are destroyed from last to first, so the screen goes before the shell that owns the player it
// was built with.
struct Screen {
    ShellFixture shell;
    std::unique_ptr<CombatScreen> screen;
    testing::ManualFrames switches;  // every visual switch on
    // The screen is made in the body, when all members including the visual switches already
    // exist. The two frames let it settle after it is shown, before a test reads it.
    explicit Screen(QSize size = {1280, 720}) {
        screen = std::make_unique<CombatScreen>(shell.player(), 42);
        screen->resize(size);
        screen->show();
        shell.frames(2);
    }
    // Gives null when no child has that name and type. The helpers below use the result directly,
    // so they must be called with names that exist.
    template <class T = QWidget>
    T* find(const char* name) const {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const { return find<TextLabel>(name)->text(); }
    void click(const char* name) { shell.click(find<Button>(name)); }
    // Also false when the widget itself is not hidden but one of its parents is, so a button on a
    // hidden panel counts as not shown.
    bool shown(const char* name) const { return find(name)->isVisible(); }
    // Plays a battle that belongs to another screen. An empty result_title leaves title and
    // summary to the combat screen. A given one replaces the title, and the text is then the
    // owner's line alone.
    void external(const BattleResult& battle, const QString& title = QStringLiteral("Raid"),
                  const QString& result_title = {}) {
        screen->play_external(title, battle.to_record(), QStringLiteral("BOSS DE RAID"),
                              QStringLiteral("1 200 dégâts infligés."), result_title);
    }
    // The limit counts frames, not seconds: 60 * 90 is 5400 frames, or 90 seconds at 60 frames a
    // second. It returns at once if the result is already shown, and false when the limit runs
    // out.
    bool until_result(int limit = 60 * 90) {
        for (int i = 0; i < limit && !screen->result_shown(); ++i) shell.frames(1);
        return screen->result_shown();
    }
    void screenshot(const std::string& name) {
        testing::save_screenshot(*screen, name);
    }
};

// Goes through the three tabs and checks that the lines they share stay visible under each one.
// The story tab comes last in the loop because the title check after it expects the first chapter.
TEST(CombatScreen, ListViewShowsItsTabsAndCommonLinesUnderEveryTab) {
    Screen s;
    EXPECT_TRUE(s.shown("list_view"));
    EXPECT_FALSE(s.shown("fight_view"));
    EXPECT_FALSE(s.shown("result_panel"));
    // Created after the screen, so signals sent while it was being built are not counted.
    QSignalSpy battle(s.screen.get(), &BattleScreen::in_battle_changed);
    for (const char* tab : {"tab_tower", "tab_arena", "tab_story"}) {
        s.click(tab);
        // Skips the four characters of "tab_": "tab_tower" + 4 is "tower", the name of the mode.
        EXPECT_EQ(s.screen->list_mode(), QString::fromLatin1(tab + 4));
        EXPECT_TRUE(s.find<Button>(tab)->property("active").toBool());
        for (const char* line : {"series_hint", "last_series", "power_line", "power_rule"}) {
            EXPECT_TRUE(s.shown(line)) << tab << " " << line;
        }
        EXPECT_EQ(s.text("series_hint"), CombatScreen::SERIES_HINT);
        EXPECT_EQ(s.text("power_rule"), CombatScreen::POWER_RULE);
        EXPECT_TRUE(s.text("power_line").startsWith(QStringLiteral("Puissance de ton équipe : ")));
    }
    EXPECT_EQ(s.text("list_title").toStdString(),
              get_string(s.shell.player().stage_data.chapters()[0], "name"));
    s.click("tab_tower");
    EXPECT_EQ(s.text("list_title").toStdString(), get_string(GearConfig::tower(), "name"));
    s.click("tab_arena");
    EXPECT_EQ(s.text("list_title"), QStringLiteral("Arène d'Ardanel"));
    // Every open_mode while no fight is shown says false again.
    ASSERT_EQ(battle.count(), 5);
    // The five are the three tabs of the loop and the two clicks after it.
    for (const auto& args : battle) EXPECT_FALSE(args.at(0).toBool());
    // An unknown mode is ignored and the list keeps the tab it had, here the arena.
    s.screen->open_mode(QStringLiteral("nowhere"));
    EXPECT_EQ(s.screen->list_mode(), QStringLiteral("arena"));
    s.screenshot("combat_list_1280x720");
}

// Follows one playback from start to end: the signal that a battle began, the captions, the log,
// the result and the way back to the owner.
TEST(CombatScreen, ExternalPlaybackEndsOnItsResultAndGoesBack) {
    Screen s;
    QSignalSpy battle(s.screen.get(), &BattleScreen::in_battle_changed);
    bool list_before_finished = false;
    int finished = 0;
    // The list must be visible when external_finished is sent, not just after the click. The value
    // is therefore taken inside the handler, where a change of order between the two would show.
    QObject::connect(s.screen.get(), &BattleScreen::external_finished, [&] {
        ++finished;
        list_before_finished =
            s.screen->findChild<QWidget*>(QStringLiteral("list_view"))->isVisible();
    });
    s.external(handmade_battle());
    // An assertion, because the next line reads the first signal and needs it to exist.
    ASSERT_EQ(battle.count(), 1);
    EXPECT_TRUE(battle.at(0).at(0).toBool());
    EXPECT_TRUE(s.shown("fight_view"));
    EXPECT_FALSE(s.shown("list_view"));
    EXPECT_EQ(s.text("title_line"), QStringLiteral("Raid"));
    EXPECT_EQ(s.text("enemy_caption"), QStringLiteral("BOSS DE RAID"));
    EXPECT_EQ(s.text("player_caption"), QStringLiteral("TON ÉQUIPE"));
    // An external title without "GvG" is fought in the void, as DecorByMode below lists.
    EXPECT_EQ(s.screen->field()->arena().environment, QStringLiteral("void"));
    // Without a camp the enemy ring is red.
    EXPECT_EQ(s.screen->field()->arena().right_color, UIKit::COL_BAD);
    // Half a second of playback, enough for the first round to be announced.
    s.shell.frames(30);
    EXPECT_EQ(s.text("round_line"), QStringLiteral("Tour 1"));
    s.screenshot("combat_fight_1280x720");
    ASSERT_TRUE(s.until_result());
    EXPECT_EQ(s.text("result_title"), QStringLiteral("Victoire · seuil atteint !"));
    // No result title was given, so the screen puts its own summary first and the owner's line
    // after a blank line.
    EXPECT_EQ(s.text("result_text"), QStringLiteral("Gagné en 2 tours.\n\n1 200 dégâts infligés."));
    // The label used when the owner has set no external_back.
    EXPECT_EQ(s.screen->result_back()->text(), QStringLiteral("Retour à la guilde"));
    const QString log = s.find<QTextEdit>("battle_log")->toPlainText();
    EXPECT_TRUE(
        log.startsWith(QStringLiteral("Victoire garantie · puissance 12 500 / 9 800 requise.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Loup → Aurelion : 120 (élément favorable)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Aurelion utilise Ascendant de puissance")));
    s.screenshot("combat_result_1280x720");
    s.click("result_back");
    // Exactly one: leaving the result reports the end a single time.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(list_before_finished);
    // The last signal and not the second, so the test does not fix how many are sent on the way
    // back.
    EXPECT_FALSE(battle.last().at(0).toBool());
}

// The title has to fit the width of the window. It is far too long for 1280 pixels, and its tags
// must remain readable text and not be taken as formatting.
TEST(CombatScreen, ALongTitleIsCutWithAnEllipsis) {
    Screen s;
    const QString title = QStringLiteral("<b>GvG</b> ") + QString(300, QChar(u'é'));
    s.external(handmade_battle(), title);
    const QString shown = s.text("title_line");
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<b>GvG</b> ")));
    // A single ellipsis character and not three dots.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LT(shown.size(), title.size());
    // A wider window shows more of it.
    s.screen->resize(1800, 720);
    // Read right after the resize with no frame in between, so the title must be cut anew from its
    // full text by the resize itself. Cutting the shortened text again could not make it longer.
    EXPECT_GT(s.text("title_line").size(), shown.size());
}

// The owner of the battle can set both the title of the result and the label of the way back. With
// its own title, the "Gagné en 2 tours." line is gone from the text.
TEST(CombatScreen, ResultTitleAndBackLabelOfTheOwner) {
    Screen s;
    s.screen->external_back = QStringLiteral("Retour aux épreuves");
    s.external(handmade_battle(), QStringLiteral("Épreuves du Voile"),
               QStringLiteral("Boss vaincu !"));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    EXPECT_EQ(s.text("result_title"), QStringLiteral("Boss vaincu !"));
    EXPECT_EQ(s.text("result_text"), QStringLiteral("1 200 dégâts infligés."));
    EXPECT_EQ(s.screen->result_back()->text(), QStringLiteral("Retour aux épreuves"));
}

// A change of mode during a fight is remembered but must not interrupt it: the fight stays visible
// and running, and the new tab appears once the player goes back.
TEST(CombatScreen, OpenModeDuringAFightChangesTheTabBehindIt) {
    Screen s;
    QSignalSpy battle(s.screen.get(), &BattleScreen::in_battle_changed);
    s.external(stored_battle(), QStringLiteral("GvG · Les Loups"));
    // The title contains "GvG", which selects the arena.
    EXPECT_EQ(s.screen->field()->arena().environment, QStringLiteral("arena"));
    s.shell.frames(20);
    s.screen->open_mode(QStringLiteral("tower"));
    EXPECT_TRUE(s.shown("fight_view"));
    EXPECT_FALSE(s.shown("list_view"));
    // Still the one signal from the start. On the list, open_mode sends false, but here that would
    // announce the end of a battle that is going on.
    EXPECT_EQ(battle.count(), 1);
    EXPECT_TRUE(s.screen->replay()->running());
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    s.click("result_back");
    EXPECT_TRUE(s.shown("list_view"));
    EXPECT_EQ(s.screen->list_mode(), QStringLiteral("tower"));
    EXPECT_TRUE(s.find<Button>("tab_tower")->property("active").toBool());
}

// At 60 frames a second, 0.6 s is 36 frames. After 33 the result must not be there yet, and after
// 33 + 4 = 37 it must be, which leaves a few frames of tolerance on either side.
TEST(CombatScreen, PasserShowsTheResultSixTenthsOfASecondLater) {
    Screen s;
    s.external(stored_battle());
    // Skips from a point well inside the fight, 1.5 s after its start.
    s.shell.frames(90);
    s.click("skip_button");
    EXPECT_TRUE(s.screen->replay()->skipping());
    EXPECT_TRUE(s.find<QTextEdit>("battle_log")
                    ->toPlainText()
                    .endsWith(QStringLiteral("… combat passé jusqu'à la fin.")));
    // The round line jumps to the last round at once, without waiting for the result.
    EXPECT_EQ(s.text("round_line"), QStringLiteral("Tour 6"));
    s.shell.frames(33);
    EXPECT_FALSE(s.screen->result_shown());
    s.shell.frames(4);
    EXPECT_TRUE(s.screen->result_shown());
}

TEST(CombatScreen, FocusLossSkipsTheFight) {
    Screen s;
    // Losing the focus on the list does nothing.
    QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Qt::DirectConnection,
                              Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
    // The focus was lost before this fight began. The check two lines down shows that the loss was
    // not kept and applied to it.
    s.external(stored_battle());
    s.shell.frames(30);
    EXPECT_FALSE(s.screen->replay()->skipping());
    QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Qt::DirectConnection,
                              Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
    // The direct connection runs the handlers before the call returns, so the skip is visible here
    // without another frame.
    EXPECT_TRUE(s.screen->replay()->skipping());
    // One second is enough for the 0.6 s delay of a skip but much shorter than the fight, so a
    // playback that went on would fail here.
    ASSERT_TRUE(s.until_result(60));
    // The next playback starts afresh.
    s.external(handmade_battle());
    s.shell.frames(2);
    // The skip belongs to the fight it was asked for and is cleared for the next one.
    EXPECT_FALSE(s.screen->replay()->skipping());
}

// In a browser the page may already be hidden when a fight arrives, and no loss of focus would
// follow. The screen therefore has to ask the page when the playback starts.
TEST(CombatScreen, AHiddenPageSkipsFromTheStart) {
    // Declared before the screen, so it is there when the screen asks and is destroyed after it.
    testing::FakePageHost page;
    // Says true to the question about the hidden page only. Another script would get an empty
    // record, and the exact list below would show it.
    page.on_script([](const std::string& source) {
        return source == "document.hidden" ? Record(true) : Record();
    });
    Screen s;
    s.external(stored_battle());
    EXPECT_TRUE(s.screen->replay()->skipping());
    // One question for one playback, asked at its start and not on each frame.
    EXPECT_EQ(page.lines("script"), std::vector<std::string>{"script document.hidden"});
    // A skip from the first frame needs 36 frames, so 45 leave a small margin.
    ASSERT_TRUE(s.until_result(45));
    // A visible page plays the next fight.
    page.on_script([](const std::string&) { return Record(false); });
    s.external(handmade_battle());
    EXPECT_FALSE(s.screen->replay()->skipping());
}

// The button goes x1, x2, x4 and back to x1. The chosen speed belongs to the screen and not to the
// fight, so a later playback starts with it.
TEST(CombatScreen, SpeedCyclesAndCarriesToLaterFights) {
    Screen s;
    s.external(handmade_battle());
    EXPECT_EQ(s.find<Button>("speed_button")->text(), QStringLiteral("Vitesse x1"));
    s.click("speed_button");
    EXPECT_EQ(s.find<Button>("speed_button")->text(), QStringLiteral("Vitesse x2"));
    s.click("speed_button");
    EXPECT_EQ(s.find<Button>("speed_button")->text(), QStringLiteral("Vitesse x4"));
    // The actors keep a speed of their own beside that of the replay. Both must follow the button,
    // or the figures would fall out of step with the events.
    EXPECT_EQ(s.screen->field()->actor(0)->speed, 4.0);
    ASSERT_TRUE(s.until_result());
    s.click("result_back");
    s.external(handmade_battle());
    // Lets the new fight begin before its speed is read.
    s.shell.frames(2);
    EXPECT_EQ(s.screen->replay()->speed(), 4.0);
    EXPECT_EQ(s.screen->field()->actor(0)->speed, 4.0);
    s.click("speed_button");
    // After x4 comes x1, now in the second fight, so the cycle goes on from the carried speed.
    EXPECT_EQ(s.find<Button>("speed_button")->text(), QStringLiteral("Vitesse x1"));
}

// Tests the choice of the background alone, without building a screen. Stages use the decor of
// their chapter, with "_boss" added on its last stage, and the tower has one decor. External
// fights are told apart by their title.
TEST(CombatScreen, DecorByMode) {
    ShellFixture shell;
    const StageData& stages = shell.player().stage_data;
    // The end of a chapter is one past its last stage, hence the minus one.
    const int last = stages.chapter_end(0) - 1;
    const QString forest = QString::fromStdString(stages.chapter_decor(0));
    struct Row {
        const char* mode;
        const char* title;
        // -1 for the modes that have no stage.
        int stage;
        QString decor;
    };
    const Row rows[] = {
        {"stage", "", 0, forest},
        {"stage", "", last, forest + QStringLiteral("_boss")},
        {"tower", "", 3, QStringLiteral("tower")},
        {"arena", "", -1, QStringLiteral("arena")},
        {"external", "GvG contre [LUX]", -1, QStringLiteral("arena")},
        {"external", "Raid du Néant", -1, QStringLiteral("void")},
        {"external", "Épreuves du Voile", -1, QStringLiteral("void")},
    };
    for (const Row& r : rows) {
        // The titles hold accents and must be read as UTF-8, while the names of the modes are
        // plain ASCII.
        EXPECT_EQ(CombatScreen::decor_for(QString::fromLatin1(r.mode), QString::fromUtf8(r.title),
                                          r.stage, stages),
                  r.decor)
            << r.mode << " " << r.title;
    }
}

// Checks that after install_combat_screen the main window holds a CombatScreen.
TEST(CombatScreen, TheShellBuildsItAsItsCombatScreen) {
    ShellFixture shell;
    // The factories are shared by the whole program, so the old one is kept and put back at the
    // end. Otherwise later tests in the same run would get this one.
    const auto saved = shell_factories().combat;
    install_combat_screen();
    MainScreen* main = shell.start(1280, 720);
    EXPECT_NE(main->findChild<CombatScreen*>(), nullptr);
    // The window goes first, while the factory it was built with is still installed.
    shell.window.reset();
    shell_factories().combat = saved;
}

// Moments of a fight at both window shapes, and with each visual switch off.
void shoot_fight(const std::string& suffix, QSize size, const char* off = nullptr) {
    Screen s(size);
    // A pointer because the switch is optional: without a name nothing is built and the visuals
    // stay as the fixture set them.
    std::unique_ptr<ScopedVisuals> off_switch;
    if (off) {
        // Copied into a string so that the comparisons below compare text and not addresses.
        const std::string key = off;
        // Turns off the named switch and leaves the other two on: "flashes" gives true, false,
        // true.
        off_switch =
            std::make_unique<ScopedVisuals>(key != "particles", key != "flashes", key != "motion");
    }
    s.external(stored_battle(), QStringLiteral("Raid du Néant"));
    // The waits add up: the pictures are taken 12, 62 and 262 frames after the start, about 0.2 s,
    // 1 s and 4.4 s.
    s.shell.frames(12);
    s.screenshot("combat_boss_entrance_" + suffix);
    s.shell.frames(50);
    s.screenshot("combat_lunge_" + suffix);
    s.shell.frames(200);
    s.screenshot("combat_midfight_" + suffix);
    s.click("skip_button");
    // In a helper an assertion leaves the helper only. The failure is still recorded for the test
    // that called it.
    ASSERT_TRUE(s.until_result());
    s.shell.frames(30);
    s.screenshot("combat_deaths_result_" + suffix);
}

// The hand-made log's moments: the stun wave's bolts and flashes, the golem's shield and the
// statuses, the finish's falls.
void shoot_moments(const std::string& suffix, QSize size) {
    Screen s(size);
    s.external(handmade_battle(), QStringLiteral("Épreuves du Voile"));
    // Runs frames until the replay's own clock reaches the given second, so the picture follows
    // the events of the fight and not a count of frames. The clock only moves forward, so the
    // calls must be in rising order. The limit of 600 frames ends the loop if the replay stops
    // before that.
    const auto at = [&](double seconds, const std::string& name) {
        for (int i = 0; i < 600 && s.screen->replay()->now() < seconds; ++i) s.shell.frames(1);
        s.screenshot(name + "_" + suffix);
    };
    // The times lie just after round seconds or just before them, to catch effects that last a few
    // frames. They belong to the hand-made battle and have to move with it.
    at(1.02, "combat_skill_bolts_flashes");
    at(3.05, "combat_shields_statuses");
    at(4.95, "combat_finish_deaths");
    ASSERT_TRUE(s.until_result());
    s.screenshot("combat_external_result_" + suffix);
}

// The suffix ends each file name and must differ between the tests, or their pictures would
// overwrite each other.
TEST(CombatScreenPictures, MomentsLandscape) {
    shoot_moments("1280x720", {1280, 720});
}

TEST(CombatScreenPictures, MomentsPortrait) {
    shoot_moments("720x1280", {720, 1280});
}

TEST(CombatScreenPictures, FightLandscape) {
    shoot_fight("1280x720", {1280, 720});
}

TEST(CombatScreenPictures, FightPortrait) {
    shoot_fight("720x1280", {720, 1280});
}

// The same moments as FightLandscape with one effect missing, so the pictures can be compared side
// by side.
TEST(CombatScreenPictures, ParticlesOff) {
    shoot_fight("particles_off_1280x720", {1280, 720}, "particles");
}

TEST(CombatScreenPictures, FlashesOff) {
    shoot_fight("flashes_off_1280x720", {1280, 720}, "flashes");
}

TEST(CombatScreenPictures, MotionOff) {
    shoot_fight("motion_off_1280x720", {1280, 720}, "motion");
}

}  // namespace
}  // namespace ardanel
