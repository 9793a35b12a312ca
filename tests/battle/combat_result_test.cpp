// The result panel of story stages and tower floors, one table over the mode and the outcome
// (win, loss, timeout, guaranteed): title, text, the next and retry buttons, the back label,
// the tower's last key and the scene after a first win; then screenshots at both shapes.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/combat_result_fixture.h"
#include "rules/event_config.h"
#include "rules/gear_config.h"
#include "ui/hero_sprite.h"

namespace ardanel {
namespace {

using testing::fight_answer;
using testing::PanelFixture;

// A first win with no event, challenge or support. The table expects it as "+20 gemmes, +1 200 or,
// +6 potions d'XP", so amounts of a thousand and more are grouped with a space.
const Record FIRST = {{"first", true}, {"gems", 20}, {"gold", 1200}, {"potions", 6}};
// A replay that carries the optional parts together. Gems of 0 add nothing to the gold line, while
// the two challenge ids and their own 20 gems give "+20 gemmes (2 nouveau(x) défi(s))". The tags
// in the support name must come out in the text unchanged.
const Record REPLAY = {
    {"first", false},
    {"gems", 0},
    {"gold", 90},
    {"potions", 3},
    {"event", "Fête des lanternes"},
    {"challenges", {{"ids", {"sans_perte", "rapide"}}, {"gems", 20}}},
    {"support", "<b>Mira</b>"},
};
// The points come as a list, here with a single event, and "unlocked" names what its 10 gained
// points opened. That name is shown by a notice, which the table test compares for the row with
// this reward.
const Record EVENT_POINTS = {{"first", false},
                             {"gold", 60},
                             {"potions", 3},
                             {"event_points",
                              {{{"points_name", "Lanternes"},
                                {"points", 40},
                                {"gained", 10},
                                {"unlocked", {"Coffre de lanternes"}}}}}};

// The same drop serves as the drop and as the only bonus drop, so the "Butin" and "Butin bonus"
// lines must read alike. Gold is 0 beside a first win, and the expected text then has no gold line
// of its own.
Record tower_reward() {
    const Record drop = {{"kind", "gold"}, {"gold", 300}};
    return Record{{"first", true},  {"gems", 50},   {"gold", 0},
                  {"stones", 2},    {"drop", drop}, {"bonus_drops", {drop}},
                  {"event", "Fête"}};
}

// Starts with a blank line because it is appended to the sentence that tells how the stage was
// lost, the round of the defeat or the time limit.
const QString LOSS_TIP = QStringLiteral(
    "\n\nMonte tes héros de niveau dans l'écran Équipe (or et potions en rejouant les étapes "
    "précédentes), invoque de nouveaux héros ou change ta composition.");
// The whole text of a lost floor, not an ending like LOSS_TIP. Defeat and timeout share it, so it
// names neither a round nor a time limit.
const QString TOWER_LOSS = QStringLiteral(
    "Ton équipe est tombée. Aucune clé n'a été utilisée.\n\nRenforce tes héros : niveaux, "
    "équipements et runes (écran Équipe).");

// One case of the table. The fields from mode to keys set up the fight, and those from title on
// are what the panel must show. Rows are filled by position, so a field added in the middle shifts
// the values in each row.
struct Row {
    const char* name;
    const char* mode;
    // For a stage this counts from zero, so index 0 is stage 1-1 and its next fight is 1-2. For
    // the tower it is the floor number itself: 1 leads to "étage 2".
    int index;
    BattleWinner winner;
    // Changes the title of a win to "Victoire · seuil atteint !". The rows that lose with it set
    // still expect a plain "Défaite".
    bool guaranteed;
    Record reward;
    int64_t keys;  // tower keys left after the fight
    QString title;
    // Empty means the text is not compared, as in the row about the locked next stage, which is
    // only about the buttons.
    QString text;
    QString next;  // empty: hidden
    QString retry;
    // The retry button is expected to be visible in each row, so a refused retry shows as a
    // disabled button and not as a hidden one.
    bool retry_enabled;
    QString back;
};

// Plays each row on a fresh panel and compares the whole panel with it. Title, text and buttons
// are checked together because they depend on the same few inputs: mode, outcome, reward and what
// the player has left.
TEST(CombatResult, PanelPerModeAndOutcome) {
    const QString next_stage = QStringLiteral("Combat suivant : 1-2 · Sentier des ronces");
    // Taken from the rules and not written out, so a new wording of drops does not break this
    // table. Only its place after "Butin : " is tested.
    const QString drop = QString::fromStdString(GearConfig::drop_text(tower_reward()["drop"]));
    const QString stages = QStringLiteral("Retour aux étapes");
    const QString tower = QStringLiteral("Retour à la Tour");
    // With one stage cleared, a win on index 0 offers index 1, but a win on index 1 would need
    // index 2, which is still locked, so next is hidden. On the tower, best 1 opens floor 2. A win
    // with 0 keys left hides next and disables retry, while unlimited keys drop the line about
    // keys. An empty reward leaves just "Gagné en 2 tours.", without keys or loot, whereas a
    // reward with gold but no drop still prints an empty "Butin : ".
    const std::vector<Row> rows = {
        {"stage first win, guaranteed", "stage", 0, BattleWinner::Player, true, FIRST, 5,
         QStringLiteral("Victoire · seuil atteint !"),
         QStringLiteral("Gagné en 2 tours.\n\nPremière victoire : +20 gemmes, +1 200 or, +6 "
                        "potions d'XP"),
         next_stage, QStringLiteral("Rejouer"), true, stages},
        {"stage replay win with challenges, support and event", "stage", 0, BattleWinner::Player,
         false, REPLAY, 5, QStringLiteral("Victoire !"),
         QStringLiteral("Gagné en 2 tours.\n\nDéfis accomplis : +20 gemmes (2 nouveau(x) "
                        "défi(s)).\n\nRenfort : <b>Mira</b>. Les défis ne sont pas validés avec "
                        "un renfort.\n\n+90 or, +3 potions d'XP\n\nÉvénement : Fête des lanternes "
                        "(bonus compris)"),
         next_stage, QStringLiteral("Rejouer"), true, stages},
        {"stage win with event points", "stage", 0, BattleWinner::Player, false, EVENT_POINTS, 5,
         QStringLiteral("Victoire !"),
         QStringLiteral("Gagné en 2 tours.\n\n+60 or, +3 potions d'XP") +
             QString::fromStdString(EventConfig::reward_text(EVENT_POINTS)),
         next_stage, QStringLiteral("Rejouer"), true, stages},
        {"stage win with an empty reward", "stage", 0, BattleWinner::Player, false,
         Record::object(), 5, QStringLiteral("Victoire !"), QStringLiteral("Gagné en 2 tours."),
         next_stage, QStringLiteral("Rejouer"), true, stages},
        {"stage win, next stage locked",
         "stage",
         1,
         BattleWinner::Player,
         false,
         REPLAY,
         5,
         QStringLiteral("Victoire !"),
         {},
         {},
         QStringLiteral("Rejouer"),
         true,
         stages},
        {"stage loss",
         "stage",
         0,
         BattleWinner::Enemy,
         false,
         Record::object(),
         5,
         QStringLiteral("Défaite"),
         QStringLiteral("Ton équipe est tombée au tour 2.") + LOSS_TIP,
         {},
         QStringLiteral("Recommencer"),
         true,
         stages},
        {"stage loss with guaranteed power",
         "stage",
         0,
         BattleWinner::Enemy,
         true,
         Record::object(),
         5,
         QStringLiteral("Défaite"),
         QStringLiteral("Ton équipe est tombée au tour 2.") + LOSS_TIP,
         {},
         QStringLiteral("Recommencer"),
         true,
         stages},
        {"stage timeout",
         "stage",
         0,
         BattleWinner::Timeout,
         false,
         Record::object(),
         5,
         QStringLiteral("Défaite"),
         QStringLiteral("Le temps est écoulé (25 tours).") + LOSS_TIP,
         {},
         QStringLiteral("Recommencer"),
         true,
         stages},
        {"tower first win, guaranteed", "tower", 1, BattleWinner::Player, true, tower_reward(), 3,
         QStringLiteral("Victoire · seuil atteint !"),
         QStringLiteral("Gagné en 2 tours.\n\nÉtage réussi pour la première fois : +50 gemmes\n"
                        "+2 Pierres d'éveil\nButin : ") +
             drop + QStringLiteral("\nButin bonus : ") + drop +
             QStringLiteral("\n\nÉvénement : Fête\n\nClés restantes aujourd'hui : 3"),
         QStringLiteral("Combat suivant : étage 2"), QStringLiteral("Rejouer"), true, tower},
        {"tower replay win, one stone",
         "tower",
         1,
         BattleWinner::Player,
         false,
         {{"first", false}, {"gold", 80}, {"stones", 1}, {"drop", Record::object()}},
         3,
         QStringLiteral("Victoire !"),
         QStringLiteral("Gagné en 2 tours.\n\n+80 or\n+1 Pierre d'éveil\nButin : \n\nClés "
                        "restantes aujourd'hui : 3"),
         QStringLiteral("Combat suivant : étage 2"),
         QStringLiteral("Rejouer"),
         true,
         tower},
        {"tower win on the last key",
         "tower",
         1,
         BattleWinner::Player,
         false,
         {{"first", false}, {"gold", 80}},
         0,
         QStringLiteral("Victoire !"),
         QStringLiteral("Gagné en 2 tours.\n\n+80 or\nButin : \n\nClés restantes aujourd'hui : 0"),
         {},
         QStringLiteral("Rejouer"),
         false,
         tower},
        {"tower win with unlimited keys",
         "tower",
         1,
         BattleWinner::Player,
         false,
         {{"first", false}, {"gold", 80}},
         PlayerData::UNLIMITED,
         QStringLiteral("Victoire !"),
         QStringLiteral("Gagné en 2 tours.\n\n+80 or\nButin : "),
         QStringLiteral("Combat suivant : étage 2"),
         QStringLiteral("Rejouer"),
         true,
         tower},
        {"tower win with an empty reward", "tower", 1, BattleWinner::Player, false,
         Record::object(), 3, QStringLiteral("Victoire !"), QStringLiteral("Gagné en 2 tours."),
         QStringLiteral("Combat suivant : étage 2"), QStringLiteral("Rejouer"), true, tower},
        {"tower loss",
         "tower",
         1,
         BattleWinner::Enemy,
         false,
         Record::object(),
         3,
         QStringLiteral("Défaite"),
         TOWER_LOSS,
         {},
         QStringLiteral("Recommencer"),
         true,
         tower},
        {"tower timeout on the last key",
         "tower",
         1,
         BattleWinner::Timeout,
         true,
         Record::object(),
         0,
         QStringLiteral("Défaite"),
         TOWER_LOSS,
         {},
         QStringLiteral("Recommencer"),
         true,
         tower},
    };
    for (const Row& row : rows) {
        // Names the row in each failure message, since the checks below are the same lines for the
        // whole table.
        SCOPED_TRACE(row.name);
        // A new fixture for each row, so that the state, the open panel and the notices of one
        // case cannot reach the next.
        PanelFixture s(true);
        // One stage and one floor cleared; the keys as the server counts them.
        s.player().apply_state(
            Record{{"stages_cleared", 1}, {"tower", {{"best", 1}}}, {"tower_keys_left", row.keys}});
        // Filled from the moment of the connection on. It is connected before the fight is played,
        // so a notice raised while the reward is handled is not missed.
        std::vector<std::string> notices;
        QObject::connect(&s.player(), &PlayerData::notice,
                         [&](const QString& t) { notices.push_back(t.toStdString()); });
        CombatScreenProbe::play(*s.screen, QString::fromLatin1(row.mode), row.index,
                                fight_answer(row.winner, row.guaranteed, row.reward));
        // Passes the playback, so the row does not wait for the whole fight to be shown.
        s.click("skip_button");
        // An assertion ends the whole test here, so the rows after a panel that fails to open are
        // not run.
        ASSERT_TRUE(s.until_result());
        EXPECT_EQ(s.text("result_title"), row.title);
        if (!row.text.isEmpty()) {
            EXPECT_EQ(s.text("result_text"), row.text);
        }
        // Compared in both directions: an empty string in the row demands a hidden button, and a
        // filled one demands a visible button with that label.
        EXPECT_EQ(s.shown("result_next"), !row.next.isEmpty());
        if (!row.next.isEmpty()) {
            EXPECT_EQ(s.label("result_next"), row.next);
        }
        EXPECT_TRUE(s.shown("result_retry"));
        EXPECT_EQ(s.label("result_retry"), row.retry);
        EXPECT_EQ(s.enabled("result_retry"), row.retry_enabled);
        EXPECT_EQ(s.screen->result_back()->text(), row.back);
        // No series is running in these fights, so the button that stops one must stay away.
        EXPECT_FALSE(s.shown("result_series_stop"));
        // The heroes cheer after a win only.
        EXPECT_EQ(s.shown("result_heroes"), row.winner == BattleWinner::Player);
        // Compares the reward by value, which singles out the event points row. The comparison is
        // with the full list, so a second notice would fail too.
        if (row.reward == EVENT_POINTS) {
            EXPECT_EQ(notices,
                      std::vector<std::string>{"Récompense d'événement : Coffre de lanternes !"});
        }
    }
}

// Plays the same stage twice on one screen, first as a replay and then as a first win. The stage
// and outcome are equal, so what decides about the scene is the "first" flag of the reward.
TEST(CombatResult, AFirstWinAsksForItsSceneOnceAndAReplayDoesNot) {
    PanelFixture s;
    const int stage = 9;  // the chapter's last stage has a scene after its first win
    // Looks the scene up in the story data, so the test does not depend on its name.
    const std::string scene = s.player().story_trigger("after_first_win", stage);
    // Without a scene on this stage the replay half would pass whatever the screen does, so the
    // test stops here.
    ASSERT_FALSE(scene.empty());
    const Record replay = {{"first", false}, {"gold", 90}, {"potions", 3}};
    CombatScreenProbe::play(*s.screen, QStringLiteral("stage"), stage,
                            fight_answer(BattleWinner::Player, true, replay));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    // A few frames after the panel opened, so that a scene asked for a little later would be seen
    // as well.
    s.shell.frames(3);
    EXPECT_TRUE(s.scenes.empty());
    // Counts the hero sprites at any depth under the cheering row.
    const auto cheering = [&] {
        return s.find("result_heroes")->findChildren<HeroSprite*>().size();
    };
    // Kept for the second fight, which has the same survivors. If the row were not emptied between
    // two results, the second count would be larger.
    const auto survivors = cheering();
    EXPECT_GT(survivors, 0);

    // Starts from the open result panel of the first fight, without going back to the list.
    CombatScreenProbe::play(*s.screen, QStringLiteral("stage"), stage,
                            fight_answer(BattleWinner::Player, true, FIRST));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    s.shell.frames(3);
    // The list is compared whole: the right scene and exactly one request for it.
    EXPECT_EQ(s.scenes, std::vector<QString>{QString::fromStdString(scene)});
    // Asking for the scene does not close the result.
    EXPECT_TRUE(s.screen->result_shown());
    // The row holds this fight's survivors only.
    EXPECT_EQ(cheering(), survivors);
}

// A lost tower fight is enough here, since back must work whatever the outcome. The panel has to
// close as the list appears.
TEST(CombatResult, BackShowsTheListOfTheMode) {
    PanelFixture s;
    CombatScreenProbe::play(*s.screen, QStringLiteral("tower"), 1,
                            fight_answer(BattleWinner::Enemy, false, Record::object()));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    s.click("result_back");
    EXPECT_TRUE(s.shown("list_view"));
    EXPECT_FALSE(s.screen->result_shown());
}

// The bodies the scripted server received on a path.
std::vector<Record> bodies(PanelFixture& s, const std::string& path) {
    std::vector<Record> out;
    // Requests are kept in their order of arrival, so the result can be compared with the order of
    // the clicks.
    for (const auto& r : s.server().requests()) {
        // The path must match exactly, and requests to other paths are left out without failing.
        if (r.path == path) out.push_back(r.json());
    }
    return out;
}

// For each mode the first fight is handed to the screen by the probe and sends no request. Next
// and retry must then fetch theirs from the server, so the bodies counted here come from the two
// buttons alone.
TEST(CombatResult, NextAndRetryStartTheirFights) {
    PanelFixture s(true);
    // Stage index 1 and floor 2 are the furthest ones open with this state. The keys stay above 0
    // because a tower win on the last key disables both buttons.
    s.player().apply_state(
        Record{{"stages_cleared", 1}, {"tower", {{"best", 1}}}, {"tower_keys_left", 3}});
    s.server().answer_json("POST", "/battle/stage",
                           fight_answer(BattleWinner::Player, false, FIRST));
    s.server().answer_json("POST", "/tower/fight",
                           fight_answer(BattleWinner::Player, false, tower_reward()));
    // Waits for three things: the n-th request, its answer taken in, and the old panel closed.
    // With the count alone, the skip click that follows could come before the new fight is on
    // screen.
    const auto answered = [&](const char* path, size_t n) {
        return s.settle([&] {
            return bodies(s, path).size() >= n && !CombatScreenProbe::busy(*s.screen) &&
                   !s.screen->result_shown();
        });
    };
    CombatScreenProbe::play(*s.screen, QStringLiteral("stage"), 0,
                            fight_answer(BattleWinner::Player, false, REPLAY));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    s.click("result_next");
    ASSERT_TRUE(answered("/battle/stage", 1));
    // Next moved from index 0 to index 1, which the title writes as 1-2.
    EXPECT_EQ(s.text("title_line"), QStringLiteral("1-2 · Sentier des ronces"));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    s.click("result_retry");
    ASSERT_TRUE(answered("/battle/stage", 2));
    // Both bodies name stage 1: retry repeats the fight that next opened, not the one played
    // first. No friend was chosen, which is sent as support_user 0.
    EXPECT_EQ(bodies(s, "/battle/stage"),
              (std::vector<Record>{{{"stage", 1}, {"support_user", 0}},
                                   {{"stage", 1}, {"support_user", 0}}}));

    // The tower part starts from the result panel of a stage, so the mode must follow the new
    // fight for the buttons to reach the tower's path.
    CombatScreenProbe::play(*s.screen, QStringLiteral("tower"), 1,
                            fight_answer(BattleWinner::Player, false, tower_reward()));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    s.click("result_next");
    ASSERT_TRUE(answered("/tower/fight", 1));
    EXPECT_EQ(s.text("title_line"), QStringLiteral("Tour · Étage 2"));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    s.click("result_retry");
    ASSERT_TRUE(answered("/tower/fight", 2));
    // The same rule as for stages: next goes from floor 1 to 2, and retry stays on 2. The tower
    // sends the floor only.
    EXPECT_EQ(bodies(s, "/tower/fight"), (std::vector<Record>{{{"floor", 2}}, {{"floor", 2}}}));
}

// The server refuses the retry with a 400. The panel may only give way once a new fight is there
// to show, otherwise the player would lose sight of the result.
TEST(CombatResult, AFailedRetryLeavesThePanelAsItWas) {
    PanelFixture s(true);
    s.player().apply_state(Record{{"stages_cleared", 1}});
    s.server().answer_json("POST", "/battle/stage", Record{{"detail", "Pas maintenant."}}, 400);
    CombatScreenProbe::play(*s.screen, QStringLiteral("stage"), 0,
                            fight_answer(BattleWinner::Enemy, false, Record::object()));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    // Read before the click, so that the check below compares the panel with itself and not with a
    // fixed wording.
    const QString text = s.text("result_text");
    s.click("result_retry");
    // Waits until the refusal has been handled. Before that, the panel being open would prove
    // nothing.
    ASSERT_TRUE(s.settle([&] { return !CombatScreenProbe::busy(*s.screen); }));
    s.shell.frames(2);
    EXPECT_TRUE(s.screen->result_shown());
    EXPECT_EQ(s.text("result_text"), text);
    // One click sends one request: a refused retry is not repeated by itself.
    EXPECT_EQ(s.server().count("/battle/stage"), 1);
}

// Writes one picture for each outcome and window shape and compares no pixels. It fails only if a
// result does not open.
TEST(CombatResult, Screenshots) {
    struct Shot {
        const char* name;
        const char* mode;
        BattleWinner winner;
        Record reward;
    };
    const std::vector<Shot> shots = {
        {"win", "stage", BattleWinner::Player, FIRST},
        {"loss", "stage", BattleWinner::Enemy, Record::object()},
        {"tower", "tower", BattleWinner::Player, tower_reward()},
    };
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        for (const Shot& shot : shots) {
            PanelFixture s(true, size);
            s.player().apply_state(
                Record{{"stages_cleared", 1}, {"tower", {{"best", 1}}}, {"tower_keys_left", 3}});
            // Index 1 is the second stage but the first floor. With one stage cleared the stage
            // after it is locked, so the stage win is drawn without a next button and the tower
            // win with one.
            CombatScreenProbe::play(*s.screen, QString::fromLatin1(shot.mode), 1,
                                    fight_answer(shot.winner, true, shot.reward));
            s.click("skip_button");
            ASSERT_TRUE(s.until_result());
            s.shell.frames(30);  // the text has faded in
            // The name joins shot and size, for example combat_result_win_1280x720, so the six
            // pictures do not overwrite each other.
            s.screenshot("combat_result_" + std::string(shot.name) + "_" +
                         std::to_string(size.width()) + "x" + std::to_string(size.height()));
        }
    }
}

}  // namespace
}  // namespace ardanel
