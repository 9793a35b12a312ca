// The idle chest and the achievements, pressed through their buttons offline and online.

#include <gtest/gtest.h>

#include "dialogs/achievements_dialog.h"
#include "dialogs/afk_dialog.h"
#include "overlay_fixture.h"
#include "rules/afk_config.h"
#include "rules/overlay_texts.h"
#include "ui/bar.h"

namespace ardanel {
namespace {

using testing::OverlayFixture;

using AfkFixture = OverlayFixture<AfkDialog>;

// The chest opened (twelve stages cleared) and filling for that many seconds.
void _filling(AfkFixture& f, int64_t seconds, int64_t stages = 12) {
    // Both fields are written straight into the player without any signal, so a dialog that is
    // already open shows the change only after the test emits changed() itself.
    f.player().stages_cleared = stages;
    // The start time is put back from the fixture's clock, not the machine's. With seconds = 2 *
    // 3600 the chest has been filling for exactly 2 hours, however slowly the test runs.
    f.player().afk = AfkConfig::new_state(f.clock.clock.unix_seconds() - seconds);
}

// Also expected for an open chest while no stage is cleared, because there is then no stage to
// name.
const QString LOCKED_AWAY = QStringLiteral(
    "Pendant ton absence, tes héros montent la garde et remplissent ce coffre d'or et de potions.");

TEST(AfkDialog, ALockedChestShowsOnlyItsLines) {
    AfkFixture f;
    f.dialog->open();
    f.frame();
    // The whole list is compared, so an extra line fails the test as much as a missing one. Button
    // captions are not part of lines(), which is why "Fermer" is read through text_of.
    EXPECT_EQ(f.lines(), QStringList({QStringLiteral("Coffre de veille"), LOCKED_AWAY,
                                      QStringLiteral("Réussis l'étape 1-1 pour l'ouvrir.")}));
    EXPECT_EQ(f.text_of("close"), QStringLiteral("Fermer"));
    EXPECT_EQ(f.shown("claim"), nullptr);
    f.screenshot("afk_locked");
}

TEST(AfkDialog, FillingThenFull) {
    AfkFixture f;
    // Twelve stages are above the 10 needed for shards, and 2 hours are below the 12 hour cap. The
    // chest is therefore open, earning shards and not full: 12 - 2 leaves the 10 h in the first
    // line.
    _filling(f, 2 * 3600);
    f.dialog->open();
    f.frame();
    EXPECT_TRUE(f.has_line(QStringLiteral("2 h amassées · plein dans 10 h")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Et 1 éclat toutes les 4 heures.")));
    // Index 1 is the line below the title. Only its start and end are compared, because the stage
    // label in the middle comes from the content.
    const QString away = f.lines()[1];
    EXPECT_TRUE(away.startsWith(QStringLiteral("Pendant ton absence, tes héros gardent l'étape ")));
    EXPECT_TRUE(away.endsWith(QStringLiteral("jusqu'à 12 heures.")));
    EXPECT_TRUE(f.enabled("claim"));
    EXPECT_EQ(f.text_of("quick"), QStringLiteral("Récolter"));
    f.screenshot("afk_filling");

    // 20 hours are past the 12 hour cap, so the chest is full. Three stages are under the 10
    // required, so the shard line turns from a rate into a condition.
    _filling(f, 20 * 3600, 3);
    Q_EMIT f.player().changed();
    f.frame();
    EXPECT_TRUE(f.has_line(QStringLiteral("Coffre plein : récupère-le pour que tes héros continuent.")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Éclats à gagner dès 10 étapes réussies.")));
    // The drawing before is gone, nested rows included.
    EXPECT_EQ(f.lines().filter(QStringLiteral("Pendant ton absence")).size(), 1);
    // filter() keeps every line that contains the text. Exactly one match means the second drawing
    // replaced the first instead of being added below it.
    EXPECT_EQ(f.lines().filter(QStringLiteral("Coffre de veille")).size(), 1);
    Bar* bar = f.dialog->template findChild<Bar*>(QStringLiteral("fill"));
    ASSERT_NE(bar, nullptr);
    // Compared with the bar's own maximum, so the test does not depend on the unit the bar counts
    // in.
    EXPECT_EQ(bar->value(), bar->maximum());
    f.screenshot("afk_full");
}

TEST(AfkDialog, HarvestThenQuickHarvestOffline) {
    AfkFixture f;
    _filling(f, 3 * 3600);
    f.dialog->open();
    f.frame();
    // Read before the press, since the claim empties the chest and the pending reward could not be
    // looked up afterwards.
    const Record pending = get_object(f.player().afk_status(), "pending");
    const int64_t gold = f.player().gold;
    f.click("claim");
    // The second argument of afk_notice picks the wording: false for the normal harvest, true for
    // the quick one.
    EXPECT_TRUE(f.log_has("notice: " + afk_notice(pending, false)));
    EXPECT_EQ(f.player().gold, gold + get_int(pending, "gold"));
    // The fixture's clock has not moved since the claim, so nothing new has gathered and the
    // button must stay disabled.
    EXPECT_TRUE(f.has_line(QStringLiteral("Rien pour l'instant : reviens un peu plus tard.")));
    EXPECT_FALSE(f.enabled("claim"));
    // Read after the first claim and before the press, so the expected notice is built from the
    // same status the press will use.
    const Record quick = get_object(f.player().afk_status(), "quick");
    f.click("quick");
    EXPECT_TRUE(f.log_has("notice: " + afk_notice(quick, true)));
    // Both rewards are added to the gold held at the start, so a quick harvest that paid the
    // emptied chest again or replaced the first gain would be noticed.
    EXPECT_EQ(f.player().gold, gold + get_int(pending, "gold") + get_int(quick, "gold"));
}

TEST(AfkDialog, TheMinuteMovesOnWithTheFrameClock) {
    // Two clocks are at work here: f.clock tells how long the chest has filled, and the frame
    // clock makes the dialog look at it. In manual mode the dialog ticks only when the test
    // advances it.
    FrameClock::instance().set_manual(true);
    AfkFixture f;
    // 3630 seconds are 60 minutes and a half, which leaves room to move the time without reaching
    // the next minute.
    _filling(f, 3600 + 30);
    f.dialog->open();
    f.frame();
    EXPECT_EQ(f.dialog->minute_shown(), 60);
    const int renders = f.dialog->renders();
    // 3650 seconds are still minute 60, so the tick must not cause a redraw.
    f.clock.clock.advance(20);
    FrameClock::instance().advance(1.0);
    EXPECT_EQ(f.dialog->renders(), renders);
    // 3690 seconds are minute 61, so the same tick now redraws exactly once.
    f.clock.clock.advance(40);
    FrameClock::instance().advance(1.0);
    EXPECT_EQ(f.dialog->renders(), renders + 1);
    EXPECT_EQ(f.dialog->minute_shown(), 61);
    f.frame();
    // Both figures are rounded down: 61.5 minutes read 1 h 01, and the 638.5 minutes left until 12
    // hours read 10 h 58.
    EXPECT_TRUE(f.has_line(QStringLiteral("1 h 01 amassées · plein dans 10 h 58")));
    // Hidden, it draws nothing.
    f.dialog->hide();
    // Two more minutes would change the shown minute, so an unchanged count of renders can only
    // come from the dialog being hidden.
    f.clock.clock.advance(120);
    FrameClock::instance().advance(2.0);
    EXPECT_EQ(f.dialog->renders(), renders + 1);
    // The frame clock is one shared instance, so it has to be set running again for the tests that
    // follow.
    FrameClock::instance().set_manual(false);
}

TEST(AfkDialog, AChestOpenBeforeAnyStageNamesNoStage) {
    // A content pack that opens the chest from the start: no stage is guarded yet.
    AfkFixture f(false, {{"data/afk.json", R"({"unlock_stage": 0, "cap_hours": 0,
        "quick_hours": 2, "quick_per_day": 1, "shard_every_hours": 4, "shards_from_stage": 10})"}});
    // Zero stages meet the pack's unlock_stage of 0, so the chest is open although nothing has
    // been cleared.
    _filling(f, 0, 0);
    f.dialog->open();
    f.frame();
    EXPECT_TRUE(f.has_line(LOCKED_AWAY));
    // A cap of 0: the chest counts as full, the bar full.
    EXPECT_TRUE(f.has_line(QStringLiteral("Coffre plein : récupère-le pour que tes héros continuent.")));
    Bar* bar = f.dialog->template findChild<Bar*>(QStringLiteral("fill"));
    ASSERT_NE(bar, nullptr);
    // With a range of 0 to 0 the next comparison would hold without showing a full bar, so the
    // maximum has to be at least 1.
    EXPECT_GE(bar->maximum(), 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_NE(f.shown("quick"), nullptr);
}

TEST(AfkDialog, OnlineTheClaimsAreRequests) {
    AfkFixture f(true);
    // Online the filling time comes from the server's afk_view rather than from a start time: 7200
    // seconds are 2 hours.
    f.player().apply_state({{"stages_cleared", 12}, {"afk_view", {{"seconds", 7200}}}});
    // The reward feeds the notice, and the state carries the player's new totals with the chest
    // back at 0 seconds.
    f.session.server.answer_json(
        "POST", "/afk/claim",
        {{"reward", {{"gold", 1500}, {"potions", 12}, {"shards", 1}}},
         {"state", {{"stages_cleared", 12}, {"gold", 1500}, {"afk_view", {{"seconds", 0}}}}}});
    // This reward holds shards alone, so the notice must leave out gold and potions instead of
    // listing them as zero.
    f.session.server.answer_json("POST", "/afk/quick", {{"reward", {{"shards", 3}}}});
    f.dialog->open();
    f.frame();
    f.click("claim");
    // Idle alone is not enough, as it would also be true before the request went out. The request
    // count makes sure the claim was really sent.
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy() && f.requests("/afk/claim").size() == 1; }));
    // One shard takes the singular here. The quick harvest below has three and takes the plural.
    EXPECT_TRUE(f.log_has("notice: Coffre récupéré : +1 500 or, +12 potions, +1 éclat"));
    EXPECT_EQ(f.player().gold, 1500);
    f.click("quick");
    ASSERT_TRUE(f.wait_until([&] { return f.log_has("notice: Récolte rapide : +3 éclats"); }));
    EXPECT_EQ(f.requests("/afk/quick").size(), 1u);
}

// ---- Achievements -----------------------------------------------------------------------------

const char* THREE_GOALS = R"({"achievements": [
  {"id": "a1", "name": "Un", "description": "Une étape", "metric": "stages", "target": 1, "gems": 50},
  {"id": "a2", "name": "Deux", "description": "Deux étapes", "metric": "stages", "target": 2, "gems": 50},
  {"id": "a3", "name": "Trois", "description": "Trois étapes", "metric": "stages", "target": 3, "gems": 100,
   "title": "eclaireur"},
  {"id": "a4", "name": "Loin", "description": "Cent étapes", "metric": "stages", "target": 100, "gems": 10}],
  "titles": {"eclaireur": {"name": "Éclaireur", "how": "Trois étapes"}}})";

using AchievementsFixture = OverlayFixture<AchievementsDialog>;

TEST(AchievementsDialog, CollectAllOverThreeReadyRows) {
    AchievementsFixture f(false, {{"data/achievements.json", THREE_GOALS}});
    // Five stages reach the targets 1, 2 and 3 but not 100, so three rows are ready and the fourth
    // must stay closed to claims.
    f.player().stages_cleared = 5;
    f.dialog->open();
    f.frame();
    EXPECT_TRUE(f.enabled("claim_all"));
    // Progress is cut at the target: 5 cleared stages show as 3 / 3 here, while the row with a
    // target of 100 shows the real 5.
    EXPECT_TRUE(f.has_line(QStringLiteral("3 / 3 · 100 gemmes · titre « Éclaireur »")));
    EXPECT_TRUE(f.has_line(QStringLiteral("5 / 100 · 10 gemmes")));
    EXPECT_FALSE(f.enabled("claim_a4"));
    f.screenshot("achievements_ready");
    const int64_t gems = f.player().gems;
    f.click("claim_all");
    // 50 + 50 + 100 from the three ready rows. The 10 gems of the fourth must not be counted.
    EXPECT_TRUE(f.log_has("notice: 3 succès récupérés : +200 gemmes !"));
    EXPECT_EQ(f.player().gems, gems + 200);
    for (const char* id : {"claim_a1", "claim_a2", "claim_a3"}) {
        // Claimed rows keep their button, relabelled and disabled, so it can still be looked up by
        // its id.
        EXPECT_EQ(f.text_of(id), QStringLiteral("Récupéré")) << id;
        EXPECT_FALSE(f.enabled(id)) << id;
    }
    EXPECT_FALSE(f.enabled("claim_all"));
    f.screenshot("achievements_claimed");
}

TEST(AchievementsDialog, OneRowThenNothingLeft) {
    AchievementsFixture f(false, {{"data/achievements.json", THREE_GOALS}});
    // One stage makes a1 the only ready row, so its own button must leave nothing for the
    // collect-all button.
    f.player().stages_cleared = 1;
    f.dialog->open();
    f.frame();
    f.click("claim_a1");
    EXPECT_TRUE(f.log_has("notice: Récompense de succès récupérée !"));
    EXPECT_FALSE(f.enabled("claim_all"));
}

TEST(AchievementsDialog, OnlineOpeningAsksTheServerAndClaimsAreRequests) {
    AchievementsFixture f(true, {{"data/achievements.json", THREE_GOALS}});
    // Starting from 0 stages, no row is ready until the server's answer brings 3. Collect-all
    // becoming enabled therefore proves that the answer was applied.
    f.player().apply_state({{"stages_cleared", 0}});
    f.session.server.answer_json("GET", "/achievements", {{"state", {{"stages_cleared", 3}}}});
    f.session.server.answer_json("POST", "/achievements/claim-all",
                                 {{"reward", {{"count", 3}, {"gems", 200}, {"titles", {"eclaireur"}}}},
                                  {"state", {{"stages_cleared", 3}, {"gems", 200}}}});
    f.dialog->open();
    f.frame();
    // The answer has not been taken in yet, so the rows still follow the 0 stages set above.
    EXPECT_FALSE(f.enabled("claim_all"));
    ASSERT_TRUE(f.wait_until([&] { return f.enabled("claim_all"); }));
    f.click("claim_all");
    ASSERT_TRUE(f.wait_until([&] { return f.log_has("notice: 3 succès récupérés : +200 gemmes !"); }));
    // One load for the opening. Claiming takes its new state from its own answer and does not ask
    // for the list again.
    EXPECT_EQ(f.requests("/achievements").size(), 1u);
    EXPECT_EQ(f.requests("/achievements/claim-all").size(), 1u);
}

}  // namespace
}  // namespace ardanel
