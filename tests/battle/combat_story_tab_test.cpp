// The "Histoire" tab driven through its real widgets: the tab's edge cases as one table, a first
// fight from "Combattre" to "Rejouer", the friend supports online, stage packs a content pack
// may bring, answers the server should not send, and screenshots of each decor.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <algorithm>

#include "battle/chapter_map.h"
#include "battle/combat_fixture.h"
#include "engine/flat_box.h"
#include "engine/style_panel.h"
#include "rules/strategy_config.h"
#include "state/player_data_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::CombatFixture;
using testing::edited_data;

// Unix time in seconds, given to the test clock. At this moment no event is running, so a reward
// line must carry no "event" property.
constexpr double OUTSIDE_EVENTS = 1'767'000'000.0;  // 2025-12-29
constexpr double LANTERNS = 1'798'675'200.0;        // 2026-12-31, gold x 1.5

// The tooltips of the amounts a reward line shows ("Gemmes", "Or", ...).
QStringList amounts(QWidget* line) {
    QStringList out;
    for (QWidget* w : line->findChildren<QWidget*>()) {
        // findChildren searches at every depth, so nested amounts are found too. Widgets without a
        // tooltip are left out, which makes the tooltip the mark of an amount.
        if (!w->toolTip().isEmpty()) out << w->toolTip();
    }
    return out;
}

// Texts in the order of the box. Tests compare the whole list, so an extra, missing or moved entry
// fails as well as a wrong text.
QStringList combo_texts(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Relies on the QStandardItemModel that a QComboBox has by default. With another model the cast
// gives null, and with an index past the end item() does, so tests check the count before asking.
bool item_enabled(QComboBox* box, int i) {
    return qobject_cast<QStandardItemModel*>(box->model())->item(i)->isEnabled();
}

// One row of the EdgeCases table: the state to set up, then the checks to run on the opened
// screen.
struct StoryCase {
    const char* name;
    // Number of stages cleared, which is also the zero-based index of the next stage: with 13
    // cleared, stages 0 to 12 are done and 13 is next.
    int64_t cleared;
    int chapter;  // chosen in the selector; -1: the one the screen opens on
    double time;
    // Runs once the screen is open and the chapter chosen. An ASSERT that fails inside leaves only
    // this function, so the cases after it still run.
    std::function<void(CombatFixture&)> check;
};

TEST(StoryTab, EdgeCases) {
    const std::vector<StoryCase> cases = {
        {"a chapter not yet reached", 0, 1, OUTSIDE_EVENTS,
         [](CombatFixture& f) {
             EXPECT_TRUE(f.find("info_line")->isVisible());
             EXPECT_EQ(f.text("info_line"),
                       QStringLiteral("Termine le chapitre précédent pour accéder à ces combats."));
             EXPECT_EQ(f.text("list_title"), QStringLiteral("Cimes de Givrecroc"));
             // With nothing cleared, stage 0 is next and lies in another chapter. The map then
             // falls back on the first stage of the chapter shown, index 10, even though it is
             // locked.
             EXPECT_EQ(f.screen->map_stage(), 10);
             ChapterMap* map = f.row<ChapterMap>(QStringLiteral("chapter_map"));
             ASSERT_NE(map, nullptr);
             EXPECT_EQ(map->chosen, 10);
             Button* fight = f.row<Button>(QStringLiteral("stage_fight"));
             EXPECT_EQ(fight->text(), QStringLiteral("Verrouillée"));
             EXPECT_FALSE(fight->isEnabled());
             EXPECT_TRUE(f.row(QStringLiteral("stage_panel"))->property("locked").toBool());
         }},
        {"the chapter of the next stage opens, unlocked", 13, -1, OUTSIDE_EVENTS,
         [](CombatFixture& f) {
             // Chapter 0 holds stages 0 to 9 and chapter 1 starts at 10, so next stage 13 lies in
             // chapter 1. The selector must agree with the screen, since nobody touched it.
             EXPECT_EQ(f.screen->chapter_shown(), 1);
             EXPECT_EQ(f.find<QComboBox>("chapter_select")->currentIndex(), 1);
             EXPECT_FALSE(f.find("info_line")->isVisible());
             EXPECT_EQ(f.screen->map_stage(), 13);
             EXPECT_EQ(f.row<Button>(QStringLiteral("stage_fight"))->text(),
                       QStringLiteral("Combattre"));
         }},
        {"a chapter fully cleared chooses its last stage", 25, 0, OUTSIDE_EVENTS,
         [](CombatFixture& f) {
             // 25 stages cleared puts the next one outside chapter 0, so there is nothing left to
             // fight here and the choice goes to its last stage, index 9.
             EXPECT_EQ(f.screen->map_stage(), 9);
             EXPECT_EQ(f.row<Button>(QStringLiteral("stage_fight"))->text(),
                       QStringLiteral("Rejouer"));
             // The boss stage's panel carries the accent border.
             auto* panel = f.row<StylePanel>(QStringLiteral("stage_panel"));
             // The cast to a reference throws if the panel's style is no FlatBox, so a change of
             // style type fails the test instead of reading a wrong border.
             EXPECT_EQ(dynamic_cast<const FlatBox&>(*panel->style()).border_color, UIKit::ACCENT);
         }},
        {"a first fight", 0, -1, OUTSIDE_EVENTS,
         [](CombatFixture& f) {
             Button* fight = f.row<Button>(QStringLiteral("stage_fight"));
             EXPECT_EQ(fight->text(), QStringLiteral("Combattre"));
             EXPECT_TRUE(fight->property("primary").toBool());
             // The replay line belongs to a cleared stage. It must not exist at all here, not
             // merely be hidden.
             EXPECT_EQ(f.row(QStringLiteral("stage_replay")), nullptr);
             QWidget* reward = f.row(QStringLiteral("stage_reward"));
             EXPECT_EQ(amounts(reward),
                       (QStringList{QStringLiteral("Gemmes"), QStringLiteral("Or"),
                                    QStringLiteral("Potions d'XP")}));
             EXPECT_FALSE(reward->property("event").toBool());
             EXPECT_EQ(f.row<TextLabel>(QStringLiteral("stage_name"))->text(),
                       QStringLiteral("Lisière embrumée"));
             EXPECT_TRUE(f.row<TextLabel>(QStringLiteral("stage_power"))
                             ->text()
                             .startsWith(QStringLiteral("Ennemis niv. 1\nPuissance requise : ")));
             // The number comes from the player's own data, so a change in hero balance does not
             // break this check; only the wording and the format are fixed.
             EXPECT_EQ(f.text("power_line"),
                       QStringLiteral("Puissance de ton équipe : ") +
                           UIKit::fmt(f.player().team_power()));
         }},
        {"the event bonus turns the reward gold", 0, -1, LANTERNS,
         [](CombatFixture& f) {
             // Checked first so that a calendar without an event at this date stops the case here,
             // and is not mistaken for a fault in how the reward is drawn.
             ASSERT_TRUE(has_key(f.player().stage_reward(0, true), "event"));
             QWidget* reward = f.row(QStringLiteral("stage_reward"));
             EXPECT_TRUE(reward->property("event").toBool());
             for (TextLabel* l : reward->findChildren<TextLabel*>()) {
                 EXPECT_EQ(l->color(), UIKit::RARITY_COLORS.at(5))
                     << l->text().toStdString();
             }
         }},
        {"challenges met, counted once each", 3, 0, OUTSIDE_EVENTS,
         [](CombatFixture& f) {
             // The key is the stage index as text. "survival" appears twice and "bogus" is no
             // known challenge, so the three entries must count as one: "1/3".
             f.player().stage_challenges =
                 parse_json(R"({"3": ["survival", "bogus", "survival"]})");
             // The field was written directly while the screen was already open, so the change has
             // to be announced before the rows are read.
             f.changed();
             EXPECT_EQ(f.screen->map_stage(), 3);
             // The packaged challenges pay 10, 10 and 15.
             EXPECT_EQ(f.row<TextLabel>(QStringLiteral("challenge_header"))->text(),
                       QStringLiteral("Défis 1/3 · +10 à 15 gemmes par défi, une seule fois"));
             EXPECT_TRUE(f.row(QStringLiteral("challenge_0"))->property("met").toBool());
             EXPECT_FALSE(f.row(QStringLiteral("challenge_1"))->property("met").toBool());
             EXPECT_EQ(f.row<TextLabel>(QStringLiteral("challenge_1"))->text(),
                       QStringLiteral("Gagner en 12 tours ou moins"));
             // The element asked for is looked up with the stage index, 3, so the expected text
             // follows the rules instead of repeating an element's name.
             EXPECT_EQ(f.row<TextLabel>(QStringLiteral("challenge_2"))->text(),
                       QStringLiteral("Gagner avec 2 héros ") +
                           QString::fromStdString(StrategyConfig::element(3)));
         }},
        {"pressing a stage on the map shows its detail", 5, 0, OUTSIDE_EVENTS,
         [](CombatFixture& f) {
             ChapterMap* map = f.row<ChapterMap>(QStringLiteral("chapter_map"));
             // The screen opened on stage 5, the next one, so moving to 2 can only come from this
             // press. The third button is stage 2, shown as "1-3" because chapter and stage are
             // counted from 1 in the label.
             f.click(map->buttons()[2]);
             f.shell.frames(2);
             EXPECT_EQ(f.screen->map_stage(), 2);
             // The map is looked up again instead of using the pointer from before the press, so
             // the check holds even if the rows were built anew.
             EXPECT_EQ(f.row<ChapterMap>(QStringLiteral("chapter_map"))->chosen, 2);
             EXPECT_EQ(f.row<TextLabel>(QStringLiteral("stage_id"))->text(), QStringLiteral("1-3"));
             // A value above 0 means the list scrolled down to the detail panel. The back button
             // must bring it to the top again.
             EXPECT_GT(f.find<QScrollArea>("list_area")->verticalScrollBar()->value(), 0);
             f.click(f.row<Button>(QStringLiteral("map_back")));
             EXPECT_EQ(f.find<QScrollArea>("list_area")->verticalScrollBar()->value(), 0);
             // Another chapter forgets the stage chosen.
             f.choose("chapter_select", 1);
             // Chapter 1 is still locked with 5 stages cleared, so its first stage is chosen and
             // the earlier choice of stage 2 leaves no trace.
             EXPECT_EQ(f.screen->map_stage(), 10);
         }},
        {"the series selector", 0, -1, OUTSIDE_EVENTS,
         [](CombatFixture& f) {
             EXPECT_EQ(combo_texts(f.find<QComboBox>("series_select")),
                       (QStringList{QStringLiteral("Un combat"),
                                    QStringLiteral("Série de 3 combats · étape réussie, sans renfort"),
                                    QStringLiteral("Série de 5 combats · étape réussie, sans renfort"),
                                    QStringLiteral("Série de 10 combats · étape réussie, sans renfort")}));
             // The first entry, "Un combat", stands for a count of 1, not 0.
             EXPECT_EQ(f.screen->series_count(), 1);
             // Offline there is no support row; nothing of the story shows under the tower.
             EXPECT_FALSE(f.find("support_row")->isVisible());
             f.click("tab_tower");
             EXPECT_FALSE(f.find("chapter_select")->isVisible());
             EXPECT_FALSE(f.find("series_select")->isVisible());
         }},
    };
    // Order matters in this loop. The clock is set before the fixture exists, and the cleared
    // count before open(), because the screen picks its chapter and stage while opening. A clock
    // and a fixture made anew for each case keep one case's state out of the next.
    for (const StoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScopedClock clock;
        clock.clock.set_unix_time(c.time);
        CombatFixture f;
        f.player().stages_cleared = c.cleared;
        f.open();
        // With -1 the selector is left alone, so the check sees the chapter the screen chose by
        // itself.
        if (c.chapter >= 0) f.choose("chapter_select", c.chapter);
        c.check(f);
    }
}

TEST(StoryTab, FirstWinTurnsCombattreIntoRejouer) {
    testing::ScopedClock clock;
    CombatFixture f;
    f.open();
    // Attached before the click, or the signal sent at the start of the fight would be missed.
    QSignalSpy battle(f.screen.get(), &BattleScreen::in_battle_changed);
    f.click(f.row<Button>(QStringLiteral("stage_fight")));
    // The first fight of the chapter asks for its opening scene, exactly once. The fixture answers
    // it, so the fight is already on screen when the next line looks.
    EXPECT_EQ(f.scenes, std::vector<QString>{QStringLiteral("ch1_debut")});
    EXPECT_TRUE(f.screen->fight_shown());
    EXPECT_FALSE(f.screen->busy());
    EXPECT_EQ(f.screen->mode(), QStringLiteral("stage"));
    EXPECT_EQ(f.text("title_line"), QStringLiteral("1-1 · Lisière embrumée"));
    EXPECT_EQ(f.text("enemy_caption"), QStringLiteral("ENNEMIS"));
    // One signal in all, with true as its argument. The ASSERT protects at(0), which would be out
    // of range on an empty list.
    ASSERT_EQ(battle.count(), 1);
    EXPECT_TRUE(battle.at(0).at(0).toBool());
    f.click("skip_button");
    ASSERT_TRUE(f.until_result());
    EXPECT_EQ(f.player().stages_cleared, 1);
    EXPECT_EQ(f.screen->result_back()->text(), QStringLiteral("Retour aux étapes"));
    f.click("result_back");
    EXPECT_TRUE(f.screen->findChild<QWidget*>(QStringLiteral("list_view"))->isVisible());
    // The win makes stage 1 the next one, yet the map stays on stage 0, the stage just fought.
    // That is why the button below reads "Rejouer" and not "Combattre".
    EXPECT_EQ(f.screen->map_stage(), 0);
    EXPECT_EQ(f.row<Button>(QStringLiteral("stage_fight"))->text(), QStringLiteral("Rejouer"));
    EXPECT_EQ(f.row<TextLabel>(QStringLiteral("stage_replay"))->text(),
              QStringLiteral("Réussie · rejouer :"));
    // Gems are paid for the first win only, so the reward of a replay no longer lists them.
    EXPECT_FALSE(amounts(f.row(QStringLiteral("stage_reward"))).contains(QStringLiteral("Gemmes")));
    // A fight again shows no scene: the first one counts as seen.
    f.click(f.row<Button>(QStringLiteral("stage_fight")));
    EXPECT_EQ(f.scenes.size(), 1u);
    EXPECT_TRUE(f.screen->fight_shown());
}

// A start goes through a busy phase while its scene is playing. The test holds it there by hand to
// show that a second press neither starts a fight nor queues one.
TEST(StoryTab, AStartWhileBusyIsDropped) {
    CombatFixture f;
    f.open();
    // The scene stays unanswered: the first start waits on it.
    QObject::disconnect(&f.player(), &PlayerData::story_requested, nullptr, nullptr);
    Button* fight = f.row<Button>(QStringLiteral("stage_fight"));
    f.click(fight);
    EXPECT_TRUE(f.screen->busy());
    f.click(fight);
    EXPECT_FALSE(f.screen->fight_shown());
    // Stands in for the end of the scene. The waiting start resumes from this signal, and the busy
    // flag must be gone once the fight shows.
    Q_EMIT f.player().story_done();
    f.shell.frames(2);
    EXPECT_TRUE(f.screen->fight_shown());
    EXPECT_FALSE(f.screen->busy());
}

TEST(StoryTab, TheSeriesSelectorChoosesTheRoadOfAStart) {
    CombatFixture f;
    // Set directly, so stages 0 and 1 count as cleared without their scenes ever having been
    // shown. The last check of this test depends on that.
    f.player().stages_cleared = 2;
    f.open();
    f.choose("series_select", 1);  // 3 fights
    // A stage not yet cleared: a single fight, with no series.
    EXPECT_EQ(f.screen->map_stage(), 2);
    f.click(f.row<Button>(QStringLiteral("stage_fight")));
    ASSERT_TRUE(f.shell.until([&] { return f.screen->fight_shown(); }));
    // An empty repeat id is the sign of a single fight: the series of 3 is still selected but does
    // not apply to stage 2, which is not cleared yet.
    EXPECT_TRUE(f.screen->repeat_id().isEmpty());
    EXPECT_EQ(f.text("title_line"),
              QStringLiteral("1-3 · ") +
                  QString::fromStdString(get_string(f.player().stage_data.stage(2), "name")));
    f.click("skip_button");
    ASSERT_TRUE(f.until_result());
    f.click("result_back");
    // A cleared stage: a series of three, without the stage's scene (1-1's, never seen).
    f.click(f.row<ChapterMap>(QStringLiteral("chapter_map"))->buttons()[0]);
    // The selector is not touched again: its choice of 3 fights has to survive the fight and the
    // return to the list.
    f.click(f.row<Button>(QStringLiteral("stage_fight")));
    ASSERT_TRUE(f.shell.until([&] { return f.screen->fight_shown(); }));
    EXPECT_FALSE(f.screen->repeat_id().isEmpty());
    EXPECT_EQ(f.screen->repeat_total(), 3);
    EXPECT_TRUE(f.scenes.empty());
}

// ---- Online: supports and answers ----------------------------------------------------------

Record online_state(int64_t user_id = 7) {
    Record state = parse_json(R"({"collection": {"brann": 1, "pip": 1, "elwin": 1, "ilo": 1},
        "levels": {"brann": 10, "pip": 10, "elwin": 10, "ilo": 10},
        "team": ["brann", "pip", "elwin", "ilo"], "stages_cleared": 3, "support_remaining": 2})");
    state["user_id"] = user_id;
    return state;
}

// Used both in the server's listing and in the expected team power, so the two sides of that
// comparison cannot drift apart.
const Record FRIEND_HERO = parse_json(
    R"({"name": "Lyra", "level": 40, "stats": {"hp": 9000, "atk": 900, "def": 400, "spd": 120}})");

// Three friends, one per rule: a name holding markup that must show as plain text, a friend
// without a hero who must be left out, and one who is listed but not available. With "Sans
// renfort" the box ends up with 3 entries.
Record supports(int64_t remaining) {
    Record entries = Record::array();
    entries.push_back({{"user_id", 21}, {"username", "<b>x</b>"}, {"hero", FRIEND_HERO},
                       {"available", true}});
    entries.push_back({{"user_id", 22}, {"username", "Nox"}, {"available", true}});  // no hero
    entries.push_back(
        {{"user_id", 23}, {"username", "Mira"}, {"hero", FRIEND_HERO}, {"available", false}});
    return Record{{"supports", {{"entries", entries}, {"remaining", remaining}, {"limit", 3}}}};
}

// An online screen with its account already applied. The state goes in before open(), so the tab
// is built for that account from the start.
struct Online {
    CombatFixture f{true};
    Online() {
        f.player().apply_state(online_state());
        f.open();
    }
    void load(int64_t remaining) {
        // The answer is set before the click, as the request leaves on the click. The wait then
        // looks for more than one entry, because "Sans renfort" is there from the beginning.
        f.shell.session.server.answer_json("GET", "/friends/supports", supports(remaining));
        f.click("support_load");
        ASSERT_TRUE(f.shell.until([&] { return f.find<QComboBox>("support_select")->count() > 1; }));
    }
};

TEST(StoryTab, ASupportReplacesTheFourthHeroInThePower) {
    Online o;
    CombatFixture& f = o.f;
    EXPECT_TRUE(f.find("support_row")->isVisible());
    EXPECT_EQ(f.text("support_info"),
              QStringLiteral("2/3 renforts restants aujourd’hui. Complète l’équipe ou remplace le "
                             "dernier héros. Les défis demandent de combattre sans renfort."));
    o.load(2);
    QComboBox* box = f.find<QComboBox>("support_select");
    // Plain text, and the friend without a hero left out.
    EXPECT_EQ(combo_texts(box), (QStringList{QStringLiteral("Sans renfort"),
                                             QStringLiteral("<b>x</b> : Lyra niv. 40"),
                                             QStringLiteral("Mira : Lyra niv. 40")}));
    EXPECT_TRUE(item_enabled(box, 1));
    // Mira's hero is the same as the first friend's, so only "available": false can have disabled
    // this entry.
    EXPECT_FALSE(item_enabled(box, 2));
    EXPECT_TRUE(f.text("support_info").startsWith(QStringLiteral("2/3 renforts restants aujourd’hui. Le plus puissant")));
    f.choose("support_select", 1);
    // The screen gives the friend's user id, not the row in the box, and this id is what the fight
    // request carries.
    EXPECT_EQ(f.screen->support_user(), 21);
    // Builds the expected team by hand: the fourth hero, index 3, goes out and the friend takes
    // the place at the end. The power is then worked out by the same function for all four.
    Record units = f.player().team_units();
    units.erase(3);
    units.push_back(FRIEND_HERO);
    EXPECT_EQ(f.text("power_line"), QStringLiteral("Puissance de ton équipe : %1 · renfort inclus")
                                        .arg(UIKit::fmt(StageData::team_power(units))));
    // The choice goes with the fight.
    f.shell.session.server.answer_json("POST", "/battle/stage",
                                       Record{{"battle", testing::stored_battle().to_record()},
                                              {"reward", Record::array()}});
    f.click(f.row<Button>(QStringLiteral("stage_fight")));
    ASSERT_TRUE(f.shell.until([&] { return f.screen->fight_shown(); }));
    // The last request must be the start of the fight. Comparing parsed JSON ignores key order and
    // spacing but still fails on an extra field.
    EXPECT_EQ(f.shell.session.server.requests().back().json(),
              parse_json(R"({"stage": 3, "support_user": 21})"));
    // Under the tower the friend counts no more.
    f.click("skip_button");
    ASSERT_TRUE(f.until_result());
    f.click("result_back");
    f.click("tab_tower");
    EXPECT_EQ(f.text("power_line"),
              QStringLiteral("Puissance de ton équipe : ") + UIKit::fmt(f.player().team_power()));
}

TEST(StoryTab, ASeriesWithASupportSendsNothing) {
    Online o;
    CombatFixture& f = o.f;
    o.load(2);
    f.choose("support_select", 1);
    f.choose("series_select", 1);
    // Stage 0 is cleared, which a series needs. On the stage the tab opened on, 3, the selector
    // would be ignored and a single fight would start with the friend.
    f.click(f.row<ChapterMap>(QStringLiteral("chapter_map"))->buttons()[0]);
    // Counted after load(), which sends a request of its own. An equal count after the click shows
    // that the refusal is made on the client, before anything is sent.
    const size_t sent = f.shell.session.server.requests().size();
    // Emptied so that the message found below can only come from this start.
    f.shell.session.log.clear();
    f.click(f.row<Button>(QStringLiteral("stage_fight")));
    f.shell.frames(2);
    EXPECT_EQ(f.shell.session.server.requests().size(), sent);
    EXPECT_FALSE(f.screen->busy());
    EXPECT_FALSE(f.screen->fight_shown());
    const auto& log = f.shell.session.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "error: Les séries se jouent sans renfort d'ami."),
              log.end());
}

// With 0 supports remaining, even the friend marked available is disabled, while "Sans renfort"
// stays open to choice. The friends are still listed, so the box has its 3 entries.
TEST(StoryTab, NoSupportLeftOffersEveryFriendDisabled) {
    Online o;
    o.load(0);
    QComboBox* box = o.f.find<QComboBox>("support_select");
    ASSERT_EQ(box->count(), 3);
    EXPECT_TRUE(item_enabled(box, 0));
    EXPECT_FALSE(item_enabled(box, 1));
    EXPECT_FALSE(item_enabled(box, 2));
}

TEST(StoryTab, AnotherAccountStartsWithoutSupport) {
    Online o;
    o.load(2);
    o.f.choose("support_select", 1);
    // The same state under user id 8 instead of 7. The id alone must drop the chosen friend, the
    // loaded listing and the bonus in the power line, as they belong to the previous account.
    o.f.player().apply_state(online_state(8));
    o.f.shell.frames(1);
    EXPECT_EQ(o.f.screen->support_user(), 0);
    EXPECT_EQ(combo_texts(o.f.find<QComboBox>("support_select")),
              QStringList{QStringLiteral("Sans renfort")});
    EXPECT_FALSE(o.f.text("power_line").endsWith(QStringLiteral(" · renfort inclus")));
}

// The three bad answers reach one and the same screen in turn, so each step also proves that the
// one before left it usable.
TEST(StoryTab, BadAnswersLeaveTheTabOrPlayWithDefaults) {
    Online o;
    CombatFixture& f = o.f;
    testing::TestServer& server = f.shell.session.server;
    // A fight without "battle": the tab stays as it was, free for the next start.
    server.answer_json("POST", "/battle/stage", Record{{"reward", {{"gems", 5}}}});
    f.click(f.row<Button>(QStringLiteral("stage_fight")));
    // Both conditions are needed: the count shows that the request arrived, and the busy flag that
    // its answer was handled. Counts add up over the test, so the second start waits for 2.
    ASSERT_TRUE(f.shell.until([&] { return server.count("/battle/stage") == 1 && !f.screen->busy(); }));
    f.shell.frames(2);
    EXPECT_FALSE(f.screen->fight_shown());
    EXPECT_TRUE(f.row(QStringLiteral("stage_panel")) != nullptr);
    // A refused one too.
    server.answer_json("POST", "/battle/stage", Record{{"detail", "Étape verrouillée."}}, 400);
    f.click(f.row<Button>(QStringLiteral("stage_fight")));
    ASSERT_TRUE(f.shell.until([&] { return server.count("/battle/stage") == 2 && !f.screen->busy(); }));
    EXPECT_FALSE(f.screen->fight_shown());
    // Supports that are no listing leave the list as it was.
    server.answer_json("GET", "/friends/supports", Record{{"supports", Record::array()}});
    f.click("support_load");
    ASSERT_TRUE(f.shell.until([&] { return server.count("/friends/supports") == 1; }));
    // The count only says that the server was asked. These frames give the screen time to take in
    // the answer before the list is checked.
    f.shell.frames(3);
    EXPECT_EQ(f.find<QComboBox>("support_select")->count(), 1);
}

// ---- Packs ---------------------------------------------------------------------------------

struct PackCase {
    const char* name;
    std::map<std::string, std::string> files;
    int chapter;
    std::function<void(CombatFixture&)> check;
};

// Gives the stage data as text after the edit, ready to serve as a pack file. Each case then
// states only what differs from the packaged data.
std::string stages_with(const std::function<void(Record&)>& edit) {
    return edited_data("stages", edit);
}
std::string strategy_with(const std::function<void(Record&)>& edit) {
    return edited_data("strategy", edit);
}

// A chapter's stages run from its first_index up to that of the next chapter, or to the end of the
// stage list. Most stage cases here bend those bounds; the tab must still open and show what is
// left.
TEST(StoryTab, PacksTheTabMustSurvive) {
    const std::vector<PackCase> cases = {
        {"a chapter of 12 stages",
         {{"data/stages.json", stages_with([](Record& f) {
               Record& s = f["stages"];
               s.insert(s.begin() + 10, s[0]);
               s.insert(s.begin() + 10, s[1]);
               // Two stages were put in at index 10, so the later chapters move up by 2: chapter 1
               // now starts at 12 and chapter 0 spans 0 to 11, which makes 12 buttons.
               for (size_t c = 1; c < f["chapters"].size(); ++c)
                   f["chapters"][c]["first_index"] = get_int(f["chapters"][c], "first_index") + 2;
           })}},
         0,
         [](CombatFixture& f) {
             EXPECT_EQ(f.row<ChapterMap>(QStringLiteral("chapter_map"))->buttons().size(), 12u);
             EXPECT_NE(f.row(QStringLiteral("stage_panel")), nullptr);
         }},
        {"two chapters on the same first index",
         {{"data/stages.json", stages_with([](Record& f) { f["chapters"][2]["first_index"] = 10; })}},
         1,
         [](CombatFixture& f) {
             // Chapters 1 and 2 both start at 10, so chapter 1 runs from 10 to 10 and is empty.
             // The tab shows its info line in place of a map and a panel.
             EXPECT_EQ(f.row(QStringLiteral("chapter_map")), nullptr);
             EXPECT_EQ(f.row(QStringLiteral("stage_panel")), nullptr);
             EXPECT_TRUE(f.find("info_line")->isVisible());
         }},
        {"first_index out of order",
         {{"data/stages.json", stages_with([](Record& f) {
               f["chapters"][1]["first_index"] = 30;
               f["chapters"][3]["first_index"] = 10;
           })}},
         1,
         [](CombatFixture& f) {
             // Chapter 1 starts at 30, beyond the start of chapter 2, so its range runs backwards
             // and counts as empty. Chapter 0 now reaches up to 30 and takes 30 buttons.
             EXPECT_EQ(f.row(QStringLiteral("chapter_map")), nullptr);
             EXPECT_EQ(f.row(QStringLiteral("stage_panel")), nullptr);
             f.choose("chapter_select", 0);
             EXPECT_EQ(f.row<ChapterMap>(QStringLiteral("chapter_map"))->buttons().size(), 30u);
         }},
        {"first_index past the end",
         {{"data/stages.json", stages_with([](Record& f) { f["chapters"][3]["first_index"] = 4000; })}},
         3,
         [](CombatFixture& f) {
             EXPECT_EQ(f.row(QStringLiteral("chapter_map")), nullptr);
             f.choose("chapter_select", 2);
             // Chapter 2 would run up to 4000, but it is cut at the number of stages that exist,
             // which leaves 20 buttons.
             EXPECT_EQ(f.row<ChapterMap>(QStringLiteral("chapter_map"))->buttons().size(), 20u);
         }},
        {"no decor",
         {{"data/stages.json", stages_with([](Record& f) { f["chapters"][0].erase("decor"); })}},
         0,
         [](CombatFixture& f) {
             // A chapter that names no decor still gets a picture for its map.
             EXPECT_FALSE(f.row<ChapterMap>(QStringLiteral("chapter_map"))->picture().isNull());
         }},
        {"no challenges",
         {{"data/strategy.json", strategy_with([](Record& f) { f["challenges"] = Record::array(); })}},
         0,
         [](CombatFixture& f) {
             EXPECT_EQ(f.row(QStringLiteral("challenge_header")), nullptr);
             EXPECT_EQ(f.row(QStringLiteral("challenge_0")), nullptr);
             EXPECT_NE(f.row(QStringLiteral("stage_panel")), nullptr);
         }},
        {"five challenges paying 20 each",
         {{"data/strategy.json", strategy_with([](Record& f) {
               Record& list = f["challenges"];
               list.push_back({{"id", "extra_a"}, {"name", "Défi A"}});
               list.push_back({{"id", "extra_b"}, {"name", "Défi B"}});
               // Gives all five the same amount, including the two added without any. With lowest
               // and highest equal, the header reads "+20" instead of a range such as "+10 à 15".
               for (Record& c : list) c["gems"] = 20;
           })}},
         0,
         [](CombatFixture& f) {
             EXPECT_EQ(f.row<TextLabel>(QStringLiteral("challenge_header"))->text(),
                       QStringLiteral("Défis 0/5 · +20 gemmes par défi, une seule fois"));
             EXPECT_EQ(f.row<TextLabel>(QStringLiteral("challenge_4"))->text(),
                       QStringLiteral("Défi B"));
         }},
        {"an element challenge asking three",
         {{"data/strategy.json", strategy_with([](Record& f) { f["challenges"][2]["count"] = 3; })}},
         0,
         [](CombatFixture& f) {
             // Only the beginning is compared: the count from the pack is what matters here, and
             // the element's name follows it.
             EXPECT_TRUE(f.row<TextLabel>(QStringLiteral("challenge_2"))
                             ->text()
                             .startsWith(QStringLiteral("Gagner avec 3 héros ")));
         }},
        {"repeat_max 0",
         {{"data/strategy.json", strategy_with([](Record& f) { f["repeat_max"] = 0; })}},
         0,
         [](CombatFixture& f) {
             // A limit of 0 removes the series but never the single fight, so the box is not left
             // empty.
             EXPECT_EQ(combo_texts(f.find<QComboBox>("series_select")),
                       QStringList{QStringLiteral("Un combat")});
         }},
        {"repeat_max 5",
         {{"data/strategy.json", strategy_with([](Record& f) { f["repeat_max"] = 5; })}},
         0,
         [](CombatFixture& f) {
             QComboBox* box = f.find<QComboBox>("series_select");
             ASSERT_EQ(box->count(), 3);
             // The item data holds the number of fights. A limit of 5 drops the series of 10 and
             // keeps 5 itself, listed once.
             EXPECT_EQ(box->itemData(1).toInt(), 3);
             EXPECT_EQ(box->itemData(2).toInt(), 5);
         }},
        {"repeat_max 4",
         {{"data/strategy.json", strategy_with([](Record& f) { f["repeat_max"] = 4; })}},
         0,
         [](CombatFixture& f) {
             QComboBox* box = f.find<QComboBox>("series_select");
             ASSERT_EQ(box->count(), 3);
             EXPECT_EQ(box->itemData(1).toInt(), 3);
             // 4 is not one of the usual sizes 3, 5 and 10. The sizes above it go and the limit
             // itself becomes the last choice, giving 3 and 4.
             EXPECT_EQ(box->itemData(2).toInt(), 4);
         }},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Offline, with the pack's files handed over at construction, so the data is in place
        // before open() builds the tab.
        CombatFixture f(false, c.files);
        f.open();
        f.choose("chapter_select", c.chapter);
        c.check(f);
    }
}

// ---- Screenshots ---------------------------------------------------------------------------

TEST(StoryTab, Screenshots) {
    // Landscape and portrait, each on a new fixture opened at that size. The size goes into the
    // file name so the two sets do not overwrite each other.
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        const std::string shape =
            std::to_string(size.width()) + "x" + std::to_string(size.height());
        CombatFixture f;
        // Leaves chapters 0 and 1 cleared, chapter 2 under way and chapter 3 locked, so one state
        // covers the four pictures of the loop.
        f.player().stages_cleared = 24;
        f.open(size);
        // One chapter per decor, then one still locked.
        const char* names[] = {"forest", "peaks", "void", "locked"};
        for (int chapter = 0; chapter < 4; ++chapter) {
            f.choose("chapter_select", chapter);
            f.screenshot("story_" + std::string(names[chapter]) + "_" + shape);
        }
        // The detail panel scrolled into view.
        f.choose("chapter_select", 2);
        f.click(f.row<ChapterMap>(QStringLiteral("chapter_map"))->buttons()[4]);
        // The press scrolls the list down to the panel; the frames let this finish before the
        // picture is taken.
        f.shell.frames(3);
        f.screenshot("story_detail_" + shape);
    }
}

}  // namespace
}  // namespace ardanel
