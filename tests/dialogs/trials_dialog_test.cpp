// The trials dialog: its pure texts, then the page driven through its real buttons, offline over
// the local rules and online against the scripted server: locked, each best, the fights on the
// dialog's own combat screen and back to the reloaded page, a failed fight, screenshots.
#include "dialogs/trials_dialog.h"

#include <gtest/gtest.h>

#include <QScrollArea>

#include "battle/combat_screen.h"
#include "battle/replay_fixture.h"
#include "core/dates.h"
#include "dialogs/overlay_fixture.h"
#include "rules/cosmetic_config.h"
#include "rules/hero_kits.h"
#include "rules/trial_config.h"

namespace ardanel {
namespace {

using testing::handmade_battle;
using testing::ScriptedAnswer;
using Fixture = testing::OverlayFixture<TrialsDialog>;

// The fixture's manual clock: Monday 2025-12-29 in Zurich.
const std::string WEEK = TrialConfig::week_at(1'767'000'000);

// Follows the week's rotation entry to its "mechanic" and that key to the boss name in the hero
// kits, so the expected preview lines keep up with the configuration instead of repeating names.
QString boss_of(const std::string& week) {
    const Record entry = TrialConfig::rotation(week);
    return QString::fromStdString(get_string(
        get_object(get_object(HeroKits::config(), "bosses"), get_string(entry, "mechanic")),
        "name"));
}

// The status as the server would send it, with only best and unlocked open to the test. The week
// is a Monday, the levels feed the button labels, and completed_weeks 2 and last_best 3 come back
// in the progress line.
Record status(int64_t best, bool unlocked = true) {
    return {{"week", "2026-10-05"},   {"name", "Golem de givre"}, {"desc", "Il gèle."},
            {"best", best},           {"completed_weeks", 2},     {"last_best", 3},
            {"levels", {15, 35, 60}}, {"unlocked", unlocked},     {"title", "Maître des épreuves"}};
}

// ---- Texts ----------------------------------------------------------------------------------

TEST(TrialsTexts, LevelsShorterThanThreeReadZero) {
    // A list too short, a plain text, null, and a text among numbers. An unreadable entry counts
    // as 0 by itself and leaves its neighbours alone: {15, "x", 60.0} still gives 60 for
    // difficulty 3, and 60.0 is accepted as a whole number.
    const struct {
        Record levels;
        int64_t expected[3];
    } rows[] = {
        {Record::array({15, 35, 60}), {15, 35, 60}},
        {Record::array({15}), {15, 0, 0}},
        {Record::array(), {0, 0, 0}},
        {Record("15,35,60"), {0, 0, 0}},
        {Record::array({15, "x", 60.0}), {15, 0, 60}},
        {Record(nullptr), {0, 0, 0}},
    };
    for (const auto& row : rows) {
        const Record s = {{"levels", row.levels}};
        // Difficulties count from 1, the expected values from 0.
        for (int d = 1; d <= 3; ++d)
            EXPECT_EQ(TrialsDialog::level_of(s, d), row.expected[d - 1]) << row.levels.dump();
        // A difficulty outside 1 to 3 gives 0 instead of reading beyond the list.
        EXPECT_EQ(TrialsDialog::level_of(s, 0), 0);
        EXPECT_EQ(TrialsDialog::level_of(s, 4), 0);
    }
}

TEST(TrialsTexts, TheTitleAsARecordAsATextOrFromTheCatalogue) {
    // The fallback rows compare with this name. It must not be empty, or they could not be told
    // apart from the row whose title is an empty text.
    const QString catalogue = QString::fromStdString(CosmeticConfig::title_name("epreuves"));
    ASSERT_FALSE(catalogue.isEmpty());
    // A text is taken as it stands, even an empty one, and a record gives its "name" if that is a
    // text. A number, null, or a record whose name is missing or no text falls back to the
    // catalogue.
    const struct {
        Record title;
        QString expected;
    } rows[] = {
        {Record{{"name", "Maître"}, {"how", "…"}}, QStringLiteral("Maître")},
        {Record("Maîtresse des épreuves"), QStringLiteral("Maîtresse des épreuves")},
        {Record(""), QString()},
        {Record(12), catalogue},
        {Record{{"how", "…"}}, catalogue},
        {Record{{"name", 3}}, catalogue},
        {Record(nullptr), catalogue},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TrialsDialog::title_of({{"title", row.title}}), row.expected) << row.title.dump();
    // A status with no "title" key at all takes the same fallback.
    EXPECT_EQ(TrialsDialog::title_of(Record::object()), catalogue);
}

TEST(TrialsTexts, OutcomePowerAndPreviews) {
    // The answer's best wins over the page's: the record says 2 and the argument 1, and the text
    // reads 2/3.
    EXPECT_EQ(TrialsDialog::outcome_text({{"trials", {{"best", 2}}}, {"new_title", false}}, 1),
              QStringLiteral("Progression hebdomadaire : 2/3. Aucune ressource dépensée ou "
                             "attribuée."));
    // The new_title flag alone adds the second line. This record carries no title of its own, yet
    // the line still names one.
    EXPECT_EQ(TrialsDialog::outcome_text({{"trials", {{"best", 3}}}, {"new_title", true}}, 2),
              QStringLiteral("Progression hebdomadaire : 3/3. Aucune ressource dépensée ou "
                             "attribuée.\nTitre débloqué : Maître des épreuves !"));
    // Without "trials" the page's last best stands in.
    EXPECT_EQ(TrialsDialog::outcome_text({{"battle", Record::object()}}, 1),
              QStringLiteral("Progression hebdomadaire : 1/3. Aucune ressource dépensée ou "
                             "attribuée."));
    // A "trials" that is no record is treated like a missing one, so the argument 2 is used. The
    // first 32 characters run up to and include the space after "2/3.".
    EXPECT_EQ(TrialsDialog::outcome_text({{"trials", "x"}}, 2).left(32),
              QStringLiteral("Progression hebdomadaire : 2/3. "));

    const StageData stages;
    for (int d = 1; d <= 3; ++d) {
        const auto power = TrialsDialog::required_power("2026-10-05", d, stages);
        ASSERT_TRUE(power.has_value()) << d;
        EXPECT_GT(*power, 0);
    }
    // Both values can be read without a check here, because the loop above has already asserted
    // that difficulties 1 and 3 give one.
    EXPECT_LT(*TrialsDialog::required_power("2026-10-05", 1, stages),
              *TrialsDialog::required_power("2026-10-05", 3, stages));
    // A week that is no date and a difficulty above 3 give no value instead of 0, which lets the
    // page leave the line out.
    EXPECT_FALSE(TrialsDialog::required_power("semaine", 1, stages).has_value());
    EXPECT_FALSE(TrialsDialog::required_power("2026-10-05", 4, stages).has_value());

    // The second argument counts weeks from the given Monday: 1 adds 7 days and gives 2026-10-12,
    // 3 adds 21 and gives 2026-10-26.
    const QString second = QStringLiteral("2026-10-12 : %1").arg(boss_of("2026-10-12"));
    EXPECT_EQ(TrialsDialog::preview_line("2026-10-05", 1), second);
    EXPECT_EQ(TrialsDialog::preview_line("2026-10-05", 3),
              QStringLiteral("2026-10-26 : %1").arg(boss_of("2026-10-26")));
    // Across a year's end.
    EXPECT_EQ(TrialsDialog::preview_line("2026-12-28", 1),
              QStringLiteral("2027-01-04 : %1").arg(boss_of("2027-01-04")));
    // Month 13 and an empty week are no dates, so there is no line to show.
    EXPECT_FALSE(TrialsDialog::preview_line("2026-13-05", 1).has_value());
    EXPECT_FALSE(TrialsDialog::preview_line("", 1).has_value());
}

// ---- The page ---------------------------------------------------------------------------------

struct Trials : Fixture {
    // Lets the test hand out the combat screen's frames itself: until_result and the wait for the
    // fade both step through it.
    testing::ManualFrames frames_on;
    explicit Trials(bool online) : Fixture(online) {}
    // For the offline page, where one frame is enough because there is no answer to wait for.
    void open() {
        dialog->open();
        frame();
    }
    // Scripts the status, opens the dialog and returns once that status is on the page. The count
    // is compared with the one before opening, since one test may open the page several times. A
    // failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
    void open_online(const Record& s) {
        session.server.answer_json("GET", "/trials", {{"trials", s}});
        const int before = session.server.count("/trials");
        dialog->open();
        ASSERT_TRUE(wait_until([&] { return session.server.count("/trials") > before; }));
        // The page drawn from this answer, not the one before it.
        ASSERT_TRUE(wait_until([&] { return dialog->status() == s; }));
        frame();
    }
    QStringList tier_labels() const {
        return {text_of(QStringLiteral("tier_1")), text_of(QStringLiteral("tier_2")),
                text_of(QStringLiteral("tier_3"))};
    }
    std::vector<bool> tiers_enabled() const {
        return {enabled(QStringLiteral("tier_1")), enabled(QStringLiteral("tier_2")),
                enabled(QStringLiteral("tier_3"))};
    }
    // The texts of the page's labels with this object name, in the order they are found.
    // findChildren looks through the whole dialog at every depth, so labels outside the list and
    // hidden ones are filtered out. isVisibleTo asks about visibility relative to the window,
    // whatever the state of the window itself.
    QStringList named(const char* name) const {
        QStringList out;
        for (TextLabel* l : dialog->findChildren<TextLabel*>(QString::fromLatin1(name)))
            if (l->isVisibleTo(&window) && dialog->list()->isAncestorOf(l)) out << l->text();
        return out;
    }
    // Steps frames until the result is up, for at most 7200 of them, so a fight that never ends
    // fails the caller's assertion instead of hanging the run.
    bool until_result() {
        return frames_on.until([&] { return dialog->combat()->result_shown(); }, 60 * 120);
    }
};

TEST(TrialsDialog, LockedOfflineShowsTheLineThreePowerLinesAndThreeDisabledButtons) {
    Trials t(false);
    t.open();
    EXPECT_TRUE(t.dialog->isVisible());
    EXPECT_TRUE(t.has_line(QStringLiteral("Épreuves du Voile")));
    EXPECT_TRUE(t.has_line(TrialsDialog::LOCKED));
    // Together with at(0) below this proves one line per difficulty: at(0) needs a label under
    // each name, and a total of three leaves no room for a second.
    EXPECT_EQ(t.named("power_1").size() + t.named("power_2").size() + t.named("power_3").size(), 3);
    for (const char* p : {"power_1", "power_2", "power_3"})
        EXPECT_TRUE(t.named(p).at(0).startsWith(QStringLiteral("Puissance requise : "))) << p;
    EXPECT_EQ(t.tiers_enabled(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(t.tier_labels(), QStringList({QStringLiteral("Difficulté 1 · Niveau 15"),
                                            QStringLiteral("Difficulté 2 · Niveau 35"),
                                            QStringLiteral("Difficulté 3 · Niveau 60")}));
    EXPECT_EQ(t.named("week").at(0),
              QStringLiteral("Semaine du %1 · renouvellement lundi à minuit, heure de Zurich.")
                  .arg(QString::fromStdString(WEEK)));
    // The next three Mondays and their bosses.
    const int64_t monday = *parse_date_key(WEEK);
    QStringList previews;
    for (int k = 1; k <= 3; ++k) {
        const std::string key = date_key(monday + 7 * k);
        previews << QStringLiteral("%1 : %2").arg(QString::fromStdString(key), boss_of(key));
    }
    EXPECT_EQ(t.named("next_week"), previews);
    EXPECT_TRUE(t.enabled(QStringLiteral("close")));
    // The dialog is given the window's new rectangle by hand, so each picture shows the page
    // filling that size, first landscape, then portrait.
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        t.window.resize(size);
        t.dialog->setGeometry(t.window.rect());
        t.screenshot(QStringLiteral("trials_locked_%1x%2")
                         .arg(size.width())
                         .arg(size.height())
                         .toStdString());
    }
    t.click(QStringLiteral("close"));
    EXPECT_FALSE(t.dialog->isVisible());
}

TEST(TrialsDialog, EachBestEnablesItsDifficulties) {
    // A difficulty can be pressed up to best + 1 and is marked "Réussie" up to best. With best 1,
    // difficulties 1 and 2 are open and only the first is marked; a beaten one stays open for
    // another try.
    const struct {
        int64_t best;
        std::vector<bool> enabled;
        QStringList labels;
    } rows[] = {
        {0,
         {true, false, false},
         {QStringLiteral("Difficulté 1 · Niveau 15"), QStringLiteral("Difficulté 2 · Niveau 35"),
          QStringLiteral("Difficulté 3 · Niveau 60")}},
        {1,
         {true, true, false},
         {QStringLiteral("Difficulté 1 · Niveau 15 · Réussie"),
          QStringLiteral("Difficulté 2 · Niveau 35"), QStringLiteral("Difficulté 3 · Niveau 60")}},
        {3,
         {true, true, true},
         {QStringLiteral("Difficulté 1 · Niveau 15 · Réussie"),
          QStringLiteral("Difficulté 2 · Niveau 35 · Réussie"),
          QStringLiteral("Difficulté 3 · Niveau 60 · Réussie")}},
    };
    Trials t(true);
    // The same dialog is opened again for each row, so the labels and buttons of one status must
    // give way to those of the next.
    for (const auto& row : rows) {
        t.open_online(status(row.best));
        EXPECT_EQ(t.tiers_enabled(), row.enabled) << row.best;
        EXPECT_EQ(t.tier_labels(), row.labels) << row.best;
        // Only the first number follows the row; the 2 and the 3/3 are completed_weeks and
        // last_best from status().
        EXPECT_EQ(t.named("progress").at(0),
                  QStringLiteral("Cette semaine : %1/3 · Semaines achevées : 2 · Semaine "
                                 "précédente : 3/3")
                      .arg(row.best));
        EXPECT_FALSE(t.has_line(TrialsDialog::LOCKED));
        if (row.best == 1) t.screenshot("trials_best1_1000");
    }
    // The rules and the previews do not depend on best, so one check after the loop is enough. The
    // title inside the rules is the one the status carries.
    EXPECT_EQ(t.named("rules").at(0),
              QStringLiteral("Trois difficultés à réussir dans l’ordre. Tentatives libres, sans "
                             "renfort ni récompense de ressources. Réussir les trois débloque le "
                             "titre « Maître des épreuves »."));
    EXPECT_EQ(t.named("next_week"),
              QStringList({QStringLiteral("2026-10-12 : %1").arg(boss_of("2026-10-12")),
                           QStringLiteral("2026-10-19 : %1").arg(boss_of("2026-10-19")),
                           QStringLiteral("2026-10-26 : %1").arg(boss_of("2026-10-26"))}));
    t.window.resize(720, 1280);
    t.dialog->setGeometry(t.window.rect());
    t.screenshot("trials_best1_720x1280");
}

TEST(TrialsDialog, AWeekThatIsNoDateLeavesOutThePowerAndPreviewLines) {
    Trials t(true);
    Record s = status(0);
    // With this week neither required_power nor preview_line gives a value. Their lines are then
    // missing altogether, not blank, and the heading above the previews goes with them.
    s["week"] = "bientôt";
    // Only the first level is known, so the third button is still drawn, with level 0.
    s["levels"] = Record::array({15});
    t.open_online(s);
    EXPECT_TRUE(t.named("power_1").isEmpty());
    EXPECT_TRUE(t.named("next_week").isEmpty());
    EXPECT_TRUE(t.named("next_heading").isEmpty());
    EXPECT_EQ(t.tier_labels().at(2), QStringLiteral("Difficulté 3 · Niveau 0"));
    // An empty answer: only the title, "Fermer" and the failure line.
    t.session.server.answer_json("GET", "/trials", {{"detail", "Indisponible."}}, 503);
    t.dialog->open();
    ASSERT_TRUE(t.wait_until([&] { return t.has_line(TrialsDialog::LOAD_FAILED); }));
    // The buttons of the page drawn before are gone, so no fight can be started from a status that
    // failed to load.
    EXPECT_EQ(t.shown(QStringLiteral("tier_1")), nullptr);
    EXPECT_TRUE(t.enabled(QStringLiteral("close")));
}

TEST(TrialsDialog, AFightPlaysOnItsOwnScreenAndComesBackToTheReloadedPage) {
    Trials t(true);
    EXPECT_FALSE(t.dialog->combat()->adopts_series());
    t.open_online(status(2));
    Record battle = handmade_battle().to_record();
    // The answer brings the battle together with the progress after it: best 3 where the page
    // still shows 2, and the title just won.
    ScriptedAnswer held =
        ScriptedAnswer::json({{"battle", battle}, {"trials", status(3)}, {"new_title", true}});
    // A held answer stays back until release(), which gives the test a stretch of time in which
    // the dialog is busy.
    held.held = true;
    t.session.server.answer("POST", "/trials/fight", held);
    t.click(QStringLiteral("tier_3"));
    ASSERT_TRUE(t.wait_until([&] { return t.session.server.count("/trials/fight") == 1; }));
    EXPECT_TRUE(t.dialog->busy());
    // Everything waits: "Fermer" too, and a press on it keeps the page.
    EXPECT_FALSE(t.enabled(QStringLiteral("close")));
    EXPECT_FALSE(t.enabled(QStringLiteral("tier_1")));
    // Pressed directly on the buttons while the answer is still out. The count of 1 below shows
    // that the second press on the difficulty sent nothing.
    t.shown(QStringLiteral("close"))->click();
    t.shown(QStringLiteral("tier_3"))->click();
    t.frame();
    EXPECT_TRUE(t.dialog->isVisible());
    EXPECT_EQ(t.session.server.count("/trials/fight"), 1);
    // The body holds the difficulty and nothing else; neither the week nor a team is sent.
    const Record sent{{"tier", 3}};
    EXPECT_EQ(t.session.server.requests().back().json(), sent);

    // The status for the way back has to be scripted before the player can leave the fight, and
    // loads is the base for counting exactly one more request.
    t.session.server.answer_json("GET", "/trials", {{"trials", status(3)}});
    const int loads = t.session.server.count("/trials");
    t.session.server.release("/trials/fight");
    CombatScreen* combat = t.dialog->combat();
    ASSERT_TRUE(t.wait_until([&] { return combat->isVisible(); }));
    // Busy covers the wait for the answer, not the fight: it is over as soon as the combat screen
    // shows.
    EXPECT_FALSE(t.dialog->busy());
    EXPECT_EQ(combat->mode(), QStringLiteral("external"));
    EXPECT_EQ(combat->external_back, TrialsDialog::BACK);
    EXPECT_EQ(combat->result_back()->text(), TrialsDialog::BACK);
    EXPECT_EQ(combat->findChild<TextLabel*>(QStringLiteral("title_line"))->text(),
              QStringLiteral("Épreuve · difficulté 3"));
    EXPECT_EQ(combat->findChild<TextLabel*>(QStringLiteral("enemy_caption"))->text(),
              QStringLiteral("BOSS"));
    combat->findChild<Button*>(QStringLiteral("skip_button"))->click();
    ASSERT_TRUE(t.until_result());
    // The screen's own line about the win comes first, then an empty line and the text of
    // outcome_text, here with best 3 and the new title from the fight's answer.
    EXPECT_EQ(combat->findChild<TextLabel*>(QStringLiteral("result_text"))->text(),
              QStringLiteral("Gagné en 2 tours.\n\nProgression hebdomadaire : 3/3. Aucune "
                             "ressource dépensée ou attribuée.\nTitre débloqué : Maître des "
                             "épreuves !"));
    EXPECT_EQ(combat->result_back()->text(), TrialsDialog::BACK);
    // The text of a win fades in first.
    for (int i = 0; i < 40; ++i) t.frames_on.frame();
    t.screenshot("trials_result_1000");
    t.window.resize(720, 1280);
    t.dialog->setGeometry(t.window.rect());
    t.screenshot("trials_result_720x1280");

    combat->result_back()->click();
    t.frame();
    EXPECT_FALSE(combat->isVisible());
    // The page is asked for again once, by the return itself; the progress sent with the fight
    // does not replace that request.
    ASSERT_TRUE(t.wait_until([&] { return t.session.server.count("/trials") == loads + 1; }));
    ASSERT_TRUE(t.wait_until([&] {
        return t.tiers_enabled() == std::vector<bool>{true, true, true};
    }));
    EXPECT_EQ(t.tier_labels().at(2), QStringLiteral("Difficulté 3 · Niveau 60 · Réussie"));
    // The combat screen's own lists are never what the player comes back to.
    EXPECT_TRUE(t.dialog->isVisible());
}

TEST(TrialsDialog, AWinWithoutANewTitleHasNoTitleLineAndAFailedFightReloads) {
    Trials t(true);
    t.open_online(status(2));
    t.session.server.answer_json(
        "POST", "/trials/fight",
        {{"battle", handmade_battle().to_record()}, {"trials", status(3)}, {"new_title", false}});
    t.click(QStringLiteral("tier_3"));
    CombatScreen* combat = t.dialog->combat();
    ASSERT_TRUE(t.wait_until([&] { return combat->isVisible(); }));
    combat->findChild<Button*>(QStringLiteral("skip_button"))->click();
    ASSERT_TRUE(t.until_result());
    EXPECT_FALSE(combat->findChild<TextLabel*>(QStringLiteral("result_text"))
                     ->text()
                     .contains(QStringLiteral("Titre débloqué")));
    // Lower than the 3 just reached, on purpose: best 2 and best 3 both open all three
    // difficulties, so only a lower status makes the redrawn page visible in the buttons.
    t.session.server.answer_json("GET", "/trials", {{"trials", status(1)}});
    combat->result_back()->click();
    ASSERT_TRUE(t.wait_until([&] {
        return t.tiers_enabled() == std::vector<bool>{true, true, false};
    }));

    // A refused fight: the red toast, the page reloaded with what the new status allows.
    t.session.server.answer_json("POST", "/trials/fight", {{"detail", "Refusé."}}, 400);
    // The server now allows less than the page did. Difficulty 2, open when it was pressed, must
    // be closed after the reload.
    t.session.server.answer_json("GET", "/trials", {{"trials", status(0)}});
    const int loads = t.session.server.count("/trials");
    t.click(QStringLiteral("tier_2"));
    ASSERT_TRUE(t.wait_until([&] { return t.session.server.count("/trials") == loads + 1; }));
    ASSERT_TRUE(t.wait_until([&] {
        return t.tiers_enabled() == std::vector<bool>{true, false, false};
    }));
    EXPECT_FALSE(t.dialog->busy());
    // A refusal brings no battle, so the combat screen stays away and the page can be used again
    // at once.
    EXPECT_FALSE(combat->isVisible());
    EXPECT_TRUE(t.enabled(QStringLiteral("close")));
    EXPECT_TRUE(t.log_has("error: Refusé."));
}

TEST(TrialsDialog, OfflineFightWithATeamAndTheLocalProgress) {
    Trials t(false);
    // With ten stages cleared the trials are open, unlike for the fixture's untouched player in
    // the locked test.
    t.player().stages_cleared = 10;
    // The progress names the week of the manual clock, so it counts as the current week's and
    // starts at 0.
    t.player().trials =
        Record{{"week", WEEK}, {"best", 0}, {"completed_weeks", 0}, {"last_best", 0}};
    t.open();
    ASSERT_EQ(t.tiers_enabled(), (std::vector<bool>{true, false, false}));
    t.click(QStringLiteral("tier_1"));
    CombatScreen* combat = t.dialog->combat();
    ASSERT_TRUE(t.wait_until([&] { return combat->isVisible(); }));
    combat->findChild<Button*>(QStringLiteral("skip_button"))->click();
    ASSERT_TRUE(t.until_result());
    // The fight is computed by the local rules and may be won or lost, so the test reads the
    // progress it left. A win gives "1/3" and opens difficulty 2, a defeat "0/3" and keeps it
    // closed; the last check accepts exactly these two.
    const int64_t best = get_int(t.player().trials, "best", 0);
    EXPECT_TRUE(combat->findChild<TextLabel*>(QStringLiteral("result_text"))
                    ->text()
                    .contains(QStringLiteral("Progression hebdomadaire : %1/3.").arg(best)));
    combat->result_back()->click();
    ASSERT_TRUE(t.wait_until([&] { return !combat->isVisible(); }));
    t.frame();
    EXPECT_EQ(t.enabled(QStringLiteral("tier_2")), best >= 1);
}

}  // namespace
}  // namespace ardanel
