// The weekly trials end to end, offline: a save with the first chapter cleared, the menu entry,
// the first difficulty fought on the dialog's own combat screen, "Passer", back to the page
// reloaded with the new progress, and the main screen's combat screen left as it was.
#include <gtest/gtest.h>

#include "battle/battle_replay.h"
#include "battle/combat_screen.h"
#include "dialogs/trials_dialog.h"
#include "engine/text_label.h"
#include "rules/trial_config.h"
#include "ui/button.h"
#include "ui/main_menu.h"
#include "ui/main_screen.h"
#include "ui/nav_buttons.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::ShellFixture;

// The real combat screen and trials dialog in the shell for one test.
struct RealFactories {
    ShellFactories saved = shell_factories();
    RealFactories() {
        install_combat_screen();
        install_trials_dialog();
    }
    ~RealFactories() { shell_factories() = saved; }
};

TEST(TrialsEndToEnd, TheMenuEntryAFightAndTheReloadedPage) {
    RealFactories factories;
    ShellFixture f;
    // A save with the first chapter cleared, read by a new run.
    f.player().camp = "Ombre";
    f.player().stages_cleared = get_int(TrialConfig::config(), "unlock_stages", 10);
    f.player().story_seen = Record::array({"bienvenue"});
    for (const ScreenEntry& e : MainScreen::SCREENS)
        f.player().story_seen.push_back(std::string("tuto_") + e.key);
    f.player().save_game();
    f.session.start();
    ASSERT_GE(f.player().stages_cleared, 10);
    MainScreen* m = f.start(1280, 720);

    // The main screen's combat screen on its tower tab at speed x2.
    auto* main_combat = dynamic_cast<CombatScreen*>(m->screen(QStringLiteral("combat")));
    ASSERT_NE(main_combat, nullptr);
    main_combat->open_mode(QStringLiteral("tower"));
    main_combat->replay()->cycle_speed();
    const double speed = main_combat->replay()->speed();

    f.click(m->menu_button());
    f.seconds(0.2);
    f.click(m->menu()->entry(QStringLiteral("Épreuves du Voile")));
    auto* trials = dynamic_cast<TrialsDialog*>(m->overlay(QStringLiteral("trials")));
    ASSERT_NE(trials, nullptr);
    ASSERT_TRUE(f.until([&] { return trials->isVisible() && !trials->status().empty(); }));
    f.frames(2);
    Button* first = trials->findChild<Button*>(QStringLiteral("tier_1"));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isEnabled());
    EXPECT_FALSE(trials->findChild<Button*>(QStringLiteral("tier_2"))->isEnabled());
    f.screenshot("trials_page_1280x720");

    f.click(first);
    CombatScreen* own = trials->combat();
    ASSERT_TRUE(f.until([&] { return own->isVisible(); }));
    f.click(own->findChild<Button*>(QStringLiteral("skip_button")));
    ASSERT_TRUE(f.until([&] { return own->result_shown(); }));
    EXPECT_EQ(own->result_back()->text(), QStringLiteral("Retour aux épreuves"));
    const int64_t best = get_int(f.player().trials, "best", 0);
    EXPECT_TRUE(own->findChild<TextLabel*>(QStringLiteral("result_text"))
                    ->text()
                    .contains(QStringLiteral("Progression hebdomadaire : %1/3.").arg(best)));
    f.seconds(0.6);  // the text of a win fades in first
    f.screenshot("trials_result_1280x720");

    f.click(own->result_back());
    ASSERT_TRUE(f.until([&] { return !own->isVisible(); }));
    f.frames(2);
    EXPECT_TRUE(trials->isVisible());
    EXPECT_EQ(get_int(trials->status(), "best", -1), best);
    EXPECT_EQ(trials->findChild<Button*>(QStringLiteral("tier_2"))->isEnabled(), best >= 1);

    // Nothing of the main instance moved.
    EXPECT_EQ(main_combat->list_mode(), QStringLiteral("tower"));
    EXPECT_EQ(main_combat->replay()->speed(), speed);
    EXPECT_FALSE(main_combat->fight_shown());
    EXPECT_EQ(main_combat->mode(), QStringLiteral("stage"));
}

}  // namespace
}  // namespace ardanel
