// The arena tab of the combat screen: its pure texts (French dates, reward tiers, the fight log,
// the result of an attack), then the tab driven through its real buttons against the scripted
// server: statuses of every kind, loading, new opponents, an attack to its result and back, a
// failed attack, statuses of the wrong shapes, and screenshots.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLayout>
#include <QSignalSpy>
#include <memory>

#include "battle/arena_fixture.h"
#include "battle/battle_fixture.h"
#include "battle/combat_screen.h"
#include "battle/replay_fixture.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "ui/avatar_sprite.h"
#include "ui/button.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"
#include "support/widget_screenshot.h"

namespace ardanel {
namespace {

using testing::full_status;
using testing::handmade_battle;
using testing::ladder_entry;
using testing::opponent;
using testing::ScriptedAnswer;
using testing::ShellFixture;

// ---- Texts ----------------------------------------------------------------------------------

TEST(ArenaTexts, FrenchDatesOfRealDatesOnly) {
    // The accepted rows cover missing leading zeros, a leap day and a day before 1970. The refused
    // ones include months and days out of range, too few or too many parts, signs and spaces that
    // a lenient number parser would accept, digits other than 0 to 9, and a year too large for 32
    // bits.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"2026-01-05", "lundi 5 janvier"},
        {"2028-02-29", "mardi 29 février"},
        {"2026-1-5", "lundi 5 janvier"},
        {"2026-08-16", "dimanche 16 août"},
        {"2026-12-31", "jeudi 31 décembre"},
        {"1969-12-31", "mercredi 31 décembre"},
        // Not a real date: as it came.
        {"2026-13-05", "2026-13-05"},
        {"2026-00-05", "2026-00-05"},
        {"2026-02-30", "2026-02-30"},
        {"2027-02-29", "2027-02-29"},
        {"2026-01-00", "2026-01-00"},
        {"abc", "abc"},
        {"", ""},
        {"2026-01", "2026-01"},
        {"2026-01-05-01", "2026-01-05-01"},
        {"2026--05", "2026--05"},
        {"2026-+1-05", "2026-+1-05"},
        {"2026- 1-05", "2026- 1-05"},
        {"99999999999-01-05", "99999999999-01-05"},
        {"2026-٠١-05", "2026-٠١-05"},
    };
    for (const auto& row : rows) {
        // Both columns are UTF-8 in the source and hold accents and other digits, so they are
        // decoded explicitly.
        EXPECT_EQ(CombatScreen::_date_fr(QString::fromUtf8(row.in)), QString::fromUtf8(row.out))
            << row.in;
    }
}

TEST(ArenaTexts, RewardTiersGiveTheirPlacesAndTitles) {
    const Record pvp = {{"rewards",
                         {{{"until", 1}, {"gems", 500}, {"title", "heraut"}},
                          {{"until", 3}, {"gems", 300}, {"title", "champion_arene"}},
                          {{"until", 10}, {"gems", 150}, {"title", ""}},
                          {{"until", 100000}, {"gems", 20}}}},
                        {"win_reward", {{"gems", 5}, {"gold", 12000}}}};
    // Each tier starts one place after the previous tier's `until`: 1, then 2 to 3, then 4 to 10.
    // The tier reaching 100000 is worded as everybody else. The fifth line is the reward of a
    // victory.
    const QStringList lines = CombatScreen::arena_tier_lines(pvp);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("1er : 500 gemmes + titre « Héraut de l'Aube / du "
                                       "Crépuscule » (selon ton camp)"));
    // The title's wording is taken from title_text, so the test follows the catalogue; only
    // "heraut", whose title depends on the camp, is spelled out above.
    EXPECT_EQ(lines[1], QStringLiteral("2e – 3e : 300 gemmes + titre « %1 »")
                            .arg(CombatScreen::title_text("champion_arene")));
    // An empty title adds nothing to the line, and neither does a missing one in the next tier.
    EXPECT_EQ(lines[2], QStringLiteral("4e – 10e : 150 gemmes"));
    EXPECT_EQ(lines[3], QStringLiteral("Les autres participants : 20 gemmes"));
    EXPECT_EQ(lines[4], QStringLiteral("Chaque victoire : +5 gemmes et +12 000 or."));
    // Without tiers only the victory line stays; tiers that are not records are passed over.
    const Record odd = {{"rewards", {1, "x", {{"until", 1}, {"gems", 2}}}}};
    // The two entries passed over don't move the places on: the only record still begins at 1. The
    // missing win_reward reads as zeros.
    EXPECT_EQ(CombatScreen::arena_tier_lines(odd),
              QStringList({QStringLiteral("1er : 2 gemmes"),
                           QStringLiteral("Chaque victoire : +0 gemmes et +0 or.")}));
}

TEST(ArenaTexts, TitlesByNameOrTheirIdAndPseudosWithTheirTag) {
    // A known id must give a text other than itself, without fixing that text here; an unknown id
    // comes back as it is.
    EXPECT_FALSE(CombatScreen::title_text("epreuves").isEmpty());
    EXPECT_NE(CombatScreen::title_text("epreuves"), QStringLiteral("epreuves"));
    EXPECT_EQ(CombatScreen::title_text("titre_inconnu"), QStringLiteral("titre_inconnu"));
    EXPECT_EQ(CombatScreen::arena_pseudo({{"username", "Lina"}, {"guild_tag", "LOUP"}}),
              QStringLiteral("[LOUP] Lina"));
    // Markup in a name is kept character for character by this function, and an empty tag leaves
    // no brackets.
    EXPECT_EQ(CombatScreen::arena_pseudo({{"username", "<b>Lina</b>"}, {"guild_tag", ""}}),
              QStringLiteral("<b>Lina</b>"));
    EXPECT_EQ(CombatScreen::arena_log_text(
                  {{"other", "Mira"}, {"attack", true}, {"win", true}, {"delta", 14}}),
              QStringLiteral("Tu as attaqué Mira : victoire (+14)"));
    // `win` and `delta` are seen from the player's side, also when the other one attacked: a lost
    // defence reads "défaite" with a negative number.
    EXPECT_EQ(CombatScreen::arena_log_text(
                  {{"other", "Mira"}, {"attack", false}, {"win", false}, {"delta", -9}}),
              QStringLiteral("Mira t'a attaqué : défaite (-9)"));
    // Without `attack` the entry counts as a defence, and a delta of zero still has its plus sign.
    EXPECT_EQ(CombatScreen::arena_log_text({{"other", "Mira"}, {"win", true}, {"delta", 0}}),
              QStringLiteral("Mira t'a attaqué : victoire (+0)"));
}

TEST(ArenaTexts, TheResultOfAnAttack) {
    QStringList titles;
    const Record answer = {{"opponent", "Mira"},
                           {"rating", 1200},
                           {"delta", -18},
                           {"reward", {{"gems", 5}, {"gold", 1500}}},
                           {"new_titles", {"epreuves", "titre_inconnu"}}};
    // The answer holds only the new rating; the old one is worked back as rating - delta, here
    // 1200 - (-18) = 1218. Each new title gets a paragraph, an unknown one under its id.
    EXPECT_EQ(CombatScreen::arena_result_text(answer, &titles),
              QStringLiteral("Contre Mira.\n\nCote : 1218 → 1200 (-18)\n+5 gemmes, +1 500 or"
                             "\n\nNouveau titre : « %1 »\n\nNouveau titre : « titre_inconnu »")
                  .arg(CombatScreen::title_text("epreuves")));
    // The same titles, as worded in the text, are handed back through the pointer, so the caller
    // can announce them one by one.
    EXPECT_EQ(titles,
              QStringList({CombatScreen::title_text("epreuves"), QStringLiteral("titre_inconnu")}));
    // A loss with no gains, and an answer that lacks everything.
    EXPECT_EQ(CombatScreen::arena_result_text(
                  {{"opponent", "Mira"}, {"rating", 980}, {"delta", -20}, {"reward", {}}}),
              QStringLiteral("Contre Mira.\n\nCote : 1000 → 980 (-20)"));
    // With no field at all the opponent is "?" and both ratings are 0; the line of gains is left
    // out.
    EXPECT_EQ(CombatScreen::arena_result_text(Record::object()),
              QStringLiteral("Contre ?.\n\nCote : 0 → 0 (+0)"));
    // Event points are the result panel's (below).
    const Record points = {{"opponent", "Mira"},
                           {"rating", 1010},
                           {"delta", 10},
                           {"event_points", {{{"points_name", "Flammes"}, {"points", 40}}}}};
    EXPECT_EQ(CombatScreen::arena_result_text(points),
              QStringLiteral("Contre Mira.\n\nCote : 1000 → 1010 (+10)"));
}

// ---- The tab ----------------------------------------------------------------------------------

struct Arena {
    // The order of the members matters: the screen is built on the shell's player, so the shell is
    // declared before it and destroyed after it.
    ShellFixture shell;
    std::unique_ptr<CombatScreen> screen;
    // Not used by name in the tests: it takes over the frame clock while the fixture lives. As a
    // member it is in place before the constructor's body creates the screen.
    testing::ManualFrames frames_on;
    explicit Arena(bool online = true, QSize size = {1280, 720}) : shell(online) {
        // The camp and the player's identity are set before the screen is built, so that whatever
        // it reads at construction is already theirs.
        UIKit::set_camp(QStringLiteral("Lumière"));
        shell.player().user_id = 7;
        shell.player().username = "Lina";
        screen = std::make_unique<CombatScreen>(shell.player(), 42);
        screen->resize(size);
        screen->show();
        settle();
    }
    testing::TestServer& server() { return shell.session.server; }
    // Sets the answer to the next status requests; nothing is sent until the screen asks. A later
    // call replaces the status for a tab already open.
    void status(const Record& pvp) { server().answer_json("GET", "/pvp", {{"pvp", pvp}}); }
    // Widgets given to deleteLater() stay children of the screen until their DeferredDelete event
    // is delivered. Without this flush the searches below could still find rows that a redraw has
    // dropped, and the counts would be too high.
    void settle() {
        shell.frames(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens the tab and waits for its status.
    void open(const Record& pvp) {
        // The answer must be in place before the press, which sends the request.
        status(pvp);
        // open() is called several times on one screen, so the wait compares with the count before
        // the press. Both conditions are needed: the loading flag is also false before the request
        // starts, and the request is counted before its answer is drawn.
        const int before = server().count("/pvp");
        click(find<Button>("tab_arena"));
        ASSERT_TRUE(
            shell.until([&] { return server().count("/pvp") > before && !screen->pvp_loading(); }));
        settle();
    }
    template <class T = QWidget>
    T* find(const char* name) const {
        // Gives the first child of that name, hidden or not, and null when there is none; use
        // all() to know what is shown.
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    template <class T = QWidget>
    QList<T*> all(const char* name) const {
        // Keeps only the widgets that would be visible with the screen, so parts hidden by another
        // view don't count. The order is that of the children in the widget tree, which the tests
        // take as the order of the rows.
        QList<T*> out;
        for (T* w : screen->findChildren<T*>(QString::fromLatin1(name)))
            if (w->isVisibleTo(screen.get())) out << w;
        return out;
    }
    QStringList texts(const char* name) const {
        QStringList out;
        for (TextLabel* l : all<TextLabel>(name)) out << l->text();
        return out;
    }
    // An absent label gives a marker that no real text equals, which lets a table expect it like
    // any other value. Several labels are joined, so a part drawn twice fails the comparison.
    QString text(const char* name) const {
        const QStringList t = texts(name);
        return t.isEmpty() ? QStringLiteral("<absent>") : t.join(QStringLiteral(" | "));
    }
    void click(QWidget* w) { shell.click(w); }
    bool until_result() {
        // The result comes after the fight has been played, so this wait passes a limit of its
        // own.
        return shell.until([&] { return screen->result_shown(); }, 20000);
    }
    void screenshot(const std::string& name) {
        testing::save_screenshot(*screen, name);
    }
};

TEST(ArenaTab, OfflineShowsOnlyItsTitleAndTheServerNote) {
    // false makes the session offline. The tab must then draw without the player card, without the
    // button for new opponents, and without sending anything.
    Arena a(false);
    a.click(a.find<Button>("tab_arena"));
    a.settle();
    EXPECT_EQ(a.text("list_title"), QStringLiteral("Arène d'Ardanel"));
    EXPECT_EQ(a.text("info_line"), CombatScreen::ARENA_OFFLINE);
    EXPECT_TRUE(a.all<StylePanel>("arena_player").isEmpty());
    EXPECT_TRUE(a.all<Button>("arena_refresh").isEmpty());
    // The whole request list is empty, not just the arena's part of it.
    EXPECT_TRUE(a.server().requests().empty());
    a.screenshot("arena_offline_1280x720");
    a.screen->resize(720, 1280);
    a.settle();
    a.screenshot("arena_offline_720x1280");
    // Back to the wide layout before the next press, so that the change of tab is tested at the
    // size it started with.
    a.screen->resize(1280, 720);
    // Another tab takes its own info line back.
    a.click(a.find<Button>("tab_tower"));
    EXPECT_NE(a.text("info_line"), CombatScreen::ARENA_OFFLINE);
}

TEST(ArenaTab, AFullStatusDrawsEveryPart) {
    Arena a;
    a.open(full_status());
    // The first number is the attacks left, not those already made: the answer to an attack,
    // further down, lowers it to 2 / 5.
    EXPECT_EQ(a.text("info_line"),
              QStringLiteral("Combats aujourd'hui : 3 / 5 · Fin de la saison : lundi 5 janvier"));
    EXPECT_EQ(a.text("arena_pseudo"), QStringLiteral("Lina"));
    EXPECT_EQ(a.text("arena_rating"), QStringLiteral("1218 points · Ligue Argent"));
    // One victory is singular and two defeats plural; the table of statuses below also covers
    // zero, which is singular in French.
    EXPECT_EQ(a.text("arena_rank"), QStringLiteral("Rang 4 · 1 victoire, 2 défaites"));
    EXPECT_EQ(a.text("arena_next"),
              QStringLiteral("Prochaine ligue : Or à 1400 points (titre à la clé)"));
    EXPECT_EQ(a.text("rule_name"), QStringLiteral("Règle de la semaine : Brasier"));
    EXPECT_EQ(
        a.text("rule_desc"),
        QStringLiteral("Les brûlures durent un tour de plus. Elle s'applique aux deux "
                       "équipes. Pas de victoire garantie en Arène : la composition compte."));
    // The second name holds markup and must be shown as typed, not turned into italics.
    EXPECT_EQ(a.texts("opponent_pseudo"),
              QStringList({QStringLiteral("[LOUP] Mira"), QStringLiteral("[LOUP] <i>Zed</i>")}));
    const QList<TextLabel*> power = a.all<TextLabel>("opponent_power");
    ASSERT_EQ(power.size(), 2);
    const int64_t ours = a.shell.player().team_power();
    // The second line compares team powers. The player's own is read from the shell rather than
    // written here, so a change in the starting team doesn't break the test.
    EXPECT_EQ(power[0]->text(),
              QStringLiteral("1100 points\n%1").arg(UIKit::power_compare(ours, 0)));
    EXPECT_EQ(power[0]->color(), UIKit::COL_GOOD);
    EXPECT_EQ(power[1]->color(), UIKit::COL_BAD);
    EXPECT_EQ(a.texts("opponent_heroes")[0], QStringLiteral("Brann 12 · Pip 9"));
    // Bordered by the camp's colour, none for no camp.
    const QList<StylePanel*> rows = a.all<StylePanel>("arena_opponent");
    ASSERT_EQ(rows.size(), 2);
    for (Button* b : a.all<Button>("arena_fight")) EXPECT_TRUE(b->isEnabled());
    // The ladder: the own row highlighted, the first three ranks in gold.
    const QList<StylePanel*> ladder = a.all<StylePanel>("arena_ladder");
    ASSERT_EQ(ladder.size(), 5);
    // The own row is the fourth, in agreement with the rank shown on the player's card.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ladder[i]->property("own").toBool(), i == 3) << i;
    const QList<TextLabel*> ranks = a.all<TextLabel>("ladder_rank");
    ASSERT_EQ(ranks.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ranks[i]->color() == UIKit::RARITY_COLORS.at(5), i < 3) << i;
    EXPECT_EQ(a.texts("ladder_points")[0], QStringLiteral("1490 pts"));
    EXPECT_EQ(a.texts("ladder_record")[0], QStringLiteral("5V · 2D"));
    EXPECT_EQ(a.text("ladder_empty"), QStringLiteral("<absent>"));
    EXPECT_EQ(a.texts("reward_tier").size(), 3);
    EXPECT_EQ(a.text("win_reward"), QStringLiteral("Chaque victoire : +5 gemmes et +1 500 or."));
    const QList<TextLabel*> log = a.all<TextLabel>("log_line");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0]->text(), QStringLiteral("Tu as attaqué Mira : victoire (+14)"));
    EXPECT_EQ(log[0]->color(), UIKit::COL_GOOD);
    EXPECT_EQ(log[1]->text(), QStringLiteral("Zed t'a attaqué : défaite (-9)"));
    EXPECT_EQ(log[1]->color(), UIKit::COL_BAD);
    // Every figure is an avatar: the player's at scale 3, the rows' at scale 2.
    const QList<AvatarSprite*> figures = a.all<AvatarSprite>("arena_avatar");
    // One for the player's card, two opponents and five ladder rows. The player's comes first,
    // which the two scale checks rely on.
    ASSERT_EQ(figures.size(), 1 + 2 + 5);
    EXPECT_EQ(figures[0]->px_scale, 3);
    EXPECT_EQ(figures[1]->px_scale, 2);
    a.screenshot("arena_full_1280x720");
    a.screen->resize(720, 1280);
    // The new size must have gone through the layout before the picture is taken.
    a.settle();
    a.screenshot("arena_full_720x1280");
}

TEST(ArenaTab, StatusesOfEveryKind) {
    // `patch` holds the top-level keys to change in a full status, and `part` the name of the
    // label whose text is then compared.
    struct Row {
        const char* name;
        Record patch;
        const char* part;
        QString expected;
    };
    // A daily limit of zero or less means no limit, and a rank of zero or less means unranked. An
    // empty or null section leaves out its part, while an empty ladder is replaced by a sentence.
    // A season end that isn't text leaves its place blank; text that is no date is shown as it
    // came.
    const Row rows[] = {
        {"unlimited",
         {{"attacks_per_day", 0}},
         "info_line",
         QStringLiteral("Combats illimités · Fin de la saison : lundi 5 janvier")},
        {"negative per day",
         {{"attacks_per_day", -1}},
         "info_line",
         QStringLiteral("Combats illimités · Fin de la saison : lundi 5 janvier")},
        {"unranked",
         {{"rank", 0}, {"wins", 0}, {"losses", 1}},
         "arena_rank",
         QStringLiteral("Pas encore classé (fais un combat) · 0 victoire, 1 défaite")},
        {"negative rank",
         {{"rank", -4}, {"wins", 2}, {"losses", 0}},
         "arena_rank",
         QStringLiteral("Pas encore classé (fais un combat) · 2 victoires, 0 défaite")},
        {"top league",
         {{"league", {{"name", "Diamant"}, {"next_name", ""}}}},
         "arena_next",
         QStringLiteral("<absent>")},
        {"no rule", {{"rule", Record::object()}}, "rule_name", QStringLiteral("<absent>")},
        {"rule absent", {{"rule", nullptr}}, "rule_desc", QStringLiteral("<absent>")},
        {"empty ladder",
         {{"leaderboard", Record::array()}},
         "ladder_empty",
         QStringLiteral("Personne n'a encore combattu cette semaine. Sois le premier !")},
        {"empty log", {{"log", Record::array()}}, "arena_log", QStringLiteral("<absent>")},
        {"season end a number",
         {{"season_end", 20260105}},
         "info_line",
         QStringLiteral("Combats aujourd'hui : 3 / 5 · Fin de la saison : ")},
        {"season end no date",
         {{"season_end", "2026-13-05"}},
         "info_line",
         QStringLiteral("Combats aujourd'hui : 3 / 5 · Fin de la saison : 2026-13-05")},
    };
    // One screen serves all rows, so a part drawn for an earlier status must also disappear when
    // the next one lacks it.
    Arena a;
    for (const Row& row : rows) {
        Record pvp = full_status();
        // A key is replaced whole, not merged: the patched league has only the two fields given.
        // The copy is made anew for each row, so patches don't add up.
        for (const auto& [k, v] : row.patch.items()) pvp[k] = v;
        a.open(pvp);
        EXPECT_EQ(a.text(row.part), row.expected) << row.name;
        // Méta is there in every case.
        EXPECT_EQ(a.all<Button>("arena_meta").size(), 1) << row.name;
    }
}

TEST(ArenaTab, NoAttackLeftDisablesEveryFightAndMetaAsksForItsDialog) {
    Arena a;
    Record pvp = full_status();
    pvp["attacks_left"] = 0;
    a.open(pvp);
    const QList<Button*> fights = a.all<Button>("arena_fight");
    ASSERT_EQ(fights.size(), 2);
    // The opponents stay on show with no attack left; only their buttons are disabled.
    for (Button* b : fights) EXPECT_FALSE(b->isEnabled());
    // The screen doesn't open the dialog itself: it emits a signal on the player object, so that
    // is where the spy listens.
    QSignalSpy meta(&a.shell.player(), &PlayerData::open_meta_requested);
    a.click(a.all<Button>("arena_meta").at(0));
    EXPECT_EQ(meta.count(), 1);
    EXPECT_EQ(a.server().count("/pvp/attack"), 0);
}

TEST(ArenaTab, TwoTabPressesDuringALoadSendOneRequestAndDrawEachRowOnce) {
    Arena a;
    ScriptedAnswer held = ScriptedAnswer::json({{"pvp", full_status()}});
    // A held answer keeps the request pending until release(), which gives the test a loading
    // state of any length to act in.
    held.held = true;
    a.server().answer("GET", "/pvp", held);
    a.click(a.find<Button>("tab_arena"));
    ASSERT_TRUE(a.shell.until([&] { return a.server().count("/pvp") == 1; }));
    EXPECT_TRUE(a.screen->pvp_loading());
    EXPECT_EQ(a.text("info_line"), CombatScreen::ARENA_LOADING);
    a.screenshot("arena_loading_1280x720");
    a.screen->resize(720, 1280);
    a.settle();
    a.screenshot("arena_loading_720x1280");
    a.click(a.find<Button>("tab_arena"));
    // Some frames for a second request to reach the server, if the press had sent one; counting at
    // once would prove nothing.
    a.shell.frames(10);
    EXPECT_EQ(a.server().count("/pvp"), 1);
    a.server().release("/pvp");
    ASSERT_TRUE(a.shell.until([&] { return !a.screen->pvp_loading(); }));
    a.settle();
    // Counted again after the answer, in case the second press had only been put off until the
    // first load was over.
    EXPECT_EQ(a.server().count("/pvp"), 1);
    // The exact counts show that the answer was drawn once, not once per press.
    EXPECT_EQ(a.all<StylePanel>("arena_opponent").size(), 2);
    EXPECT_EQ(a.all<StylePanel>("arena_ladder").size(), 5);
    EXPECT_EQ(a.all<StylePanel>("arena_player").size(), 1);
}

TEST(ArenaTab, ARedrawKeepsTheUnchangedRowsAndShowsTheNewOnesInTheirOrder) {
    Arena a;
    a.open(full_status());
    // The widgets' addresses are what this test compares: the same pointer means that the row was
    // kept, another one that it was built anew.
    const QList<StylePanel*> first = a.all<StylePanel>("arena_ladder");
    ASSERT_EQ(first.size(), 5);
    QWidget* player = a.all<StylePanel>("arena_player").at(0);
    const QList<StylePanel*> opponents = a.all<StylePanel>("arena_opponent");
    // The same status again: every row is the one already drawn.
    a.open(full_status());
    EXPECT_EQ(a.all<StylePanel>("arena_ladder"), first);
    EXPECT_EQ(a.all<StylePanel>("arena_player").at(0), player);
    EXPECT_EQ(a.all<StylePanel>("arena_opponent"), opponents);

    // The first two rows swap places, the third player changes looks, the fifth changes its
    // rating, one fight more in the log, the player's rating moves: the texts and the order
    // are the new status's.
    Record pvp = full_status();
    Record& ladder = pvp["leaderboard"];
    // The ranks travel with their entries, so the list now begins with rank 2. The rows must
    // follow the order received, with no sorting by rank.
    std::swap(ladder[0], ladder[1]);
    // New looks make the row a new widget, whereas the new rating and rank of the fifth entry are
    // written into the existing one.
    ladder[2]["avatar"] = {{"hair", "long"}};
    ladder[4]["rating"] = 1;
    ladder[4]["rank"] = 2;
    pvp["log"].push_back({{"other", "Nox"}, {"attack", true}, {"win", false}, {"delta", -3}});
    pvp["rating"] = 1300;
    // The first opponent changes its rating, the second its key; no attack is left.
    pvp["opponents"][0]["rating"] = 1500;
    // The key is what an attack sends to the server, so an opponent with another key gets another
    // row even if the rest is the same.
    pvp["opponents"][1]["key"] = "k3";
    pvp["attacks_left"] = 0;
    a.open(pvp);
    const QList<StylePanel*> kept = a.all<StylePanel>("arena_opponent");
    ASSERT_EQ(kept.size(), 2);
    // Only the rating changed: the row is the same widget, and the next check sees its text
    // updated.
    EXPECT_EQ(kept[0], opponents[0]);
    EXPECT_NE(kept[1], opponents[1]);
    EXPECT_TRUE(a.texts("opponent_power").at(0).startsWith(QStringLiteral("1500 points\n")));
    // Holds for the kept row too: its button was enabled in the previous status and has to be
    // brought up to date.
    for (Button* b : a.all<Button>("arena_fight")) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(a.all<StylePanel>("arena_player").at(0), player);
    const QList<StylePanel*> second = a.all<StylePanel>("arena_ladder");
    ASSERT_EQ(second.size(), 5);
    // Rows are matched by the entry they show, not by position: the two swapped entries bring
    // their widgets along.
    EXPECT_EQ(second[0], first[1]);
    EXPECT_EQ(second[1], first[0]);
    EXPECT_NE(second[2], first[2]);
    EXPECT_EQ(second[3], first[3]);
    EXPECT_EQ(second[4], first[4]);
    // The labels give the ranks of the data: 2 and 1 after the swap, and a second 2 from the
    // changed fifth entry.
    EXPECT_EQ(a.texts("ladder_rank"),
              QStringList({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("2")}));
    EXPECT_EQ(a.texts("ladder_points").at(4), QStringLiteral("1 pts"));
    // A kept row takes its new rank's colour.
    EXPECT_EQ(a.all<TextLabel>("ladder_rank").at(4)->color(), UIKit::RARITY_COLORS.at(5));
    EXPECT_EQ(a.texts("log_line").size(), 3);
    EXPECT_EQ(a.texts("log_line").at(2), QStringLiteral("Tu as attaqué Nox : défaite (-3)"));
    EXPECT_EQ(a.text("arena_rating"), QStringLiteral("1300 points · Ligue Argent"));
    // Each row drawn once, in the order of the rows.
    QWidget* rows = first[0]->parentWidget();
    QList<QWidget*> in_layout, in_children;
    // Layout items without a widget, such as spacers, give null and are skipped.
    for (int i = 0; i < rows->layout()->count(); ++i)
        if (QWidget* w = rows->layout()->itemAt(i)->widget()) in_layout << w;
    for (QObject* o : rows->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(rows)) in_children << w;
    // A moved row has to move in the layout and among the children alike: the layout decides where
    // it is seen, and the children's order is what all() returns.
    EXPECT_EQ(in_children, in_layout);

    // Another tab frees every row; back on the arena the rows are drawn anew.
    a.click(a.find<Button>("tab_tower"));
    // The rows of the tab just left are freed by deferred deletion, which settle() carries out.
    a.settle();
    EXPECT_TRUE(a.all<StylePanel>("arena_ladder").isEmpty());
    a.open(pvp);
    EXPECT_EQ(a.all<StylePanel>("arena_ladder").size(), 5);
    EXPECT_EQ(a.texts("ladder_rank").at(0), QStringLiteral("2"));
}

TEST(ArenaTab, NewOpponentsAndTheRefreshButtonWhileSomethingWaits) {
    Arena a;
    a.open(full_status());
    Record fresh = full_status();
    // Record::array makes it plain that this is a list with one opponent in it.
    fresh["opponents"] = Record::array({opponent("k9", "Nox", 10)});
    ScriptedAnswer held = ScriptedAnswer::json({{"pvp", fresh}});
    held.held = true;
    a.server().answer("POST", "/pvp/refresh", held);
    Button* refresh = a.all<Button>("arena_refresh").at(0);
    EXPECT_TRUE(refresh->isEnabled());
    a.click(refresh);
    ASSERT_TRUE(a.shell.until([&] { return a.server().count("/pvp/refresh") == 1; }));
    // `refresh` still points to the button pressed: nothing has been redrawn while the answer is
    // held.
    EXPECT_FALSE(refresh->isEnabled());
    // A second press is not sent; the opponents shown stay until the answer.
    refresh->click();
    a.shell.frames(3);
    // click() on a disabled QPushButton-like widget does nothing, so the count stays at one.
    EXPECT_EQ(a.server().count("/pvp/refresh"), 1);
    EXPECT_EQ(a.texts("opponent_pseudo").size(), 2);
    a.server().release("/pvp/refresh");
    // The drop from two opponents to one is the sign that the answer has been drawn.
    ASSERT_TRUE(a.shell.until([&] { return a.texts("opponent_pseudo").size() == 1; }));
    a.settle();
    EXPECT_EQ(a.texts("opponent_pseudo"), QStringList({QStringLiteral("[LOUP] Nox")}));
    // The button is looked up again, since the redraw may have replaced the one held before.
    EXPECT_TRUE(a.all<Button>("arena_refresh").at(0)->isEnabled());

    // A failed refresh keeps the opponents shown, and the button comes back.
    a.server().answer_json("POST", "/pvp/refresh", {{"detail", "Trop tôt."}}, 429);
    a.click(a.all<Button>("arena_refresh").at(0));
    // Waits for the request before looking at the button: it is enabled up to the press, so that
    // check alone could pass before anything had been sent.
    ASSERT_TRUE(a.shell.until([&] { return a.server().count("/pvp/refresh") == 2; }));
    a.shell.frames(5);
    ASSERT_TRUE(a.shell.until([&] { return a.all<Button>("arena_refresh").at(0)->isEnabled(); }));
    EXPECT_EQ(a.texts("opponent_pseudo"), QStringList({QStringLiteral("[LOUP] Nox")}));

    // While a load waits the button is disabled; a press sends nothing.
    ScriptedAnswer slow = ScriptedAnswer::json({{"pvp", full_status()}});
    slow.held = true;
    a.server().answer("GET", "/pvp", slow);
    // Pressing the tab already open loads its status again, this time with the answer held back.
    a.click(a.find<Button>("tab_arena"));
    ASSERT_TRUE(a.shell.until([&] { return a.screen->pvp_loading(); }));
    a.settle();
    Button* during = a.all<Button>("arena_refresh").at(0);
    EXPECT_FALSE(during->isEnabled());
    during->click();
    a.shell.frames(3);
    // Still the two requests from before, the accepted one and the refused one.
    EXPECT_EQ(a.server().count("/pvp/refresh"), 2);
    // The held load is let go and awaited, so that no request is left pending when the fixture is
    // destroyed.
    a.server().release("/pvp");
    ASSERT_TRUE(a.shell.until([&] { return !a.screen->pvp_loading(); }));
}

TEST(ArenaTab, AnAttackPlaysItsResultAndComesBackToTheAnswersStatus) {
    Arena a;
    a.open(full_status());
    // The status sent along with the attack's answer, with two fields unlike those on show, so
    // that the last checks can tell which of the two is drawn.
    Record after = full_status();
    after["rating"] = 1200;
    after["attacks_left"] = 2;
    Record battle = handmade_battle().to_record();
    // The title of the result follows the battle's winner, so the log is turned into a defeat to
    // agree with the loss of 18 points.
    battle["winner"] = "enemy";
    const Record answer = {
        {"battle", battle},
        {"pvp", after},
        {"rating", 1200},
        {"delta", -18},
        {"opponent", "Mira"},
        {"reward", {{"gems", 5}, {"gold", 1500}}},
        {"new_titles", {"epreuves", "titre_inconnu"}},
        {"event_points",
         {{{"points_name", "Flammes"}, {"points", 40}, {"gained", 10}, {"unlocked", {"Coffre"}}}}}};
    ScriptedAnswer held = ScriptedAnswer::json(answer);
    held.held = true;
    a.server().answer("POST", "/pvp/attack", held);
    a.click(a.all<Button>("arena_fight").at(0));
    ASSERT_TRUE(a.shell.until([&] { return a.server().count("/pvp/attack") == 1; }));
    // From the press until the answer the screen is busy, which blocks a change of opponents as
    // well as a second attack.
    EXPECT_TRUE(a.screen->busy());
    EXPECT_FALSE(a.all<Button>("arena_refresh").at(0)->isEnabled());
    // A second attack is not sent while the first waits.
    a.all<Button>("arena_fight").at(1)->click();
    a.shell.frames(2);
    EXPECT_EQ(a.server().count("/pvp/attack"), 1);
    const Record sent{{"key", "k1"}};
    // The body holds the key of the opponent pressed and nothing else; Record values are compared
    // whole, so an extra field would fail.
    EXPECT_EQ(a.server().requests().back().json(), sent);
    a.server().release("/pvp/attack");
    ASSERT_TRUE(a.shell.until([&] { return a.screen->fight_shown(); }));
    EXPECT_EQ(a.screen->mode(), QStringLiteral("arena"));
    // The caption is the name in capitals; the title line above the fight keeps it as it came.
    EXPECT_EQ(a.find<TextLabel>("enemy_caption")->text(), QStringLiteral("MIRA"));
    EXPECT_EQ(a.find<TextLabel>("title_line")->text(), QStringLiteral("Arène · Mira"));
    // Skips the playback: this test is about what comes before and after the fight.
    a.click(a.find<Button>("skip_button"));
    ASSERT_TRUE(a.until_result());
    EXPECT_EQ(a.find<TextLabel>("result_title")->text(), QStringLiteral("Défaite"));
    // Here the panel adds the event part that arena_result_text leaves out: the total of 40, the
    // 10 gained and the reward unlocked.
    EXPECT_EQ(a.find<TextLabel>("result_text")->text(),
              QStringLiteral("Contre Mira.\n\nCote : 1218 → 1200 (-18)\n+5 gemmes, +1 500 or"
                             "\n\nNouveau titre : « %1 »\n\nNouveau titre : « titre_inconnu »"
                             "\n\nFlammes : 40 (+10)\nRécompense d'événement : Coffre !")
                  .arg(CombatScreen::title_text("epreuves")));
    EXPECT_EQ(a.screen->result_back()->text(), QStringLiteral("Retour à l'Arène"));
    // An attack in the arena can't be tried again from its result, so the retry button is hidden.
    EXPECT_FALSE(a.find<Button>("result_retry")->isVisible());
    // Each new title and each unlocked reward is also announced as a notice of its own, besides
    // the text of the panel.
    const auto& log = a.shell.session.log;
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "notice: Nouveau titre : " +
                            CombatScreen::title_text("epreuves").toStdString() + " !"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "notice: Nouveau titre : titre_inconnu !"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "notice: Récompense d'événement : Coffre !"),
              log.end());
    a.screenshot("arena_result_1280x720");
    a.screen->resize(720, 1280);
    a.settle();
    a.screenshot("arena_result_720x1280");
    // Counted just before the way back: the list must be drawn from the status in the attack's
    // answer, with no new load.
    const int loads = a.server().count("/pvp");
    a.click(a.screen->result_back());
    a.settle();
    EXPECT_TRUE(a.find("list_view")->isVisible());
    EXPECT_EQ(a.server().count("/pvp"), loads);
    EXPECT_EQ(a.text("arena_rating"), QStringLiteral("1200 points · Ligue Argent"));
    EXPECT_EQ(a.text("info_line"),
              QStringLiteral("Combats aujourd'hui : 2 / 5 · Fin de la saison : lundi 5 janvier"));
}

TEST(ArenaTab, AFailedAttackReloadsTheStatusOnce) {
    Arena a;
    a.open(full_status());
    // A refused attack may mean that the list on show is out of date, so the screen is expected to
    // fetch the status again.
    a.server().answer_json("POST", "/pvp/attack", {{"detail", "Adversaire introuvable."}}, 404);
    const int loads = a.server().count("/pvp");
    a.click(a.all<Button>("arena_fight").at(1));
    ASSERT_TRUE(a.shell.until([&] { return a.server().count("/pvp") == loads + 1; }));
    ASSERT_TRUE(a.shell.until([&] { return !a.screen->pvp_loading(); }));
    // Time for a further load to show up: the wait above ends at the first one, and the count must
    // stay there.
    a.shell.frames(10);
    EXPECT_EQ(a.server().count("/pvp"), loads + 1);
    // The screen is free again and no fight was opened; the server's own message is what the
    // player reads.
    EXPECT_FALSE(a.screen->busy());
    EXPECT_FALSE(a.screen->fight_shown());
    const auto& log = a.shell.session.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "error: Adversaire introuvable."), log.end());
}

TEST(ArenaTab, StatusesOfTheWrongShapesDrawDefaults) {
    Arena a;
    // The first status has the wrong type for whole sections, such as a text for the league. The
    // second has the right lists with wrong things inside, so the checks on single rows are
    // reached too.
    const Record shapes[] = {
        {{"league", "Or"},
         {"opponents", "x"},
         {"leaderboard", 5},
         {"rewards", {{"a", 1}}},
         {"log", {1, "x", nullptr}},
         {"rule", "Brasier"},
         {"win_reward", 3}},
        {{"opponents",
          {Record::object(), 1, {{"avatar", "bleu"}, {"heroes", {1, {{"level", "x"}}}}}}},
         {"leaderboard", {Record::object(), {{"avatar", {1, 2}}, {"rank", -2}}}},
         {"rewards", {{{"until", 10}}, {{"until", 3}}, {{"until", "x"}}}},
         {"rating", "beaucoup"},
         {"attacks_left", "3"}},
    };
    for (const Record& pvp : shapes) {
        a.open(pvp);
        // The player's card and the button for new opponents are drawn whatever the rest of the
        // status looks like.
        EXPECT_EQ(a.all<StylePanel>("arena_player").size(), 1);
        EXPECT_EQ(a.all<Button>("arena_refresh").size(), 1);
    }
    // The second one: rows without keys draw with the default look; no attack is offered.
    EXPECT_EQ(a.all<StylePanel>("arena_opponent").size(), 2);
    for (Button* b : a.all<Button>("arena_fight")) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(a.all<StylePanel>("arena_ladder").size(), 2);
    // A text or a list in place of the looks ends up as a record, so the sprite can look up its
    // keys.
    for (AvatarSprite* s : a.all<AvatarSprite>("arena_avatar")) EXPECT_TRUE(s->avatar.is_object());
    // The tiers are taken in the order received, each starting after the `until` before it: 10 + 1
    // = 11, then 3 + 1 = 4. An `until` that isn't a number counts as 0, and so do missing gems.
    EXPECT_EQ(a.texts("reward_tier"), QStringList({QStringLiteral("1e – 10e : 0 gemmes"),
                                                   QStringLiteral("11e – 3e : 0 gemmes"),
                                                   QStringLiteral("4e – 0e : 0 gemmes")}));
}

TEST(ArenaTab, ALongLadderDrawsItsFirstHundredRows) {
    Arena a;
    Record pvp = full_status();
    Record ladder = Record::array();
    // Far more entries than the screen draws, in order of rank, so that the last row shown tells
    // where the list was cut.
    for (int64_t r = 1; r <= 10000; ++r) ladder.push_back(ladder_entry(1000 + r, r, "J"));
    pvp["leaderboard"] = ladder;
    a.open(pvp);
    const QList<TextLabel*> ranks = a.all<TextLabel>("ladder_rank");
    // QList sizes are signed, hence the cast to qsizetype for a comparison between like types.
    ASSERT_EQ(ranks.size(), static_cast<qsizetype>(CombatScreen::LADDER_ROWS));
    // The rows kept are the first ones of the list: the last label reads 100, not 10000.
    EXPECT_EQ(ranks.back()->text(), QStringLiteral("100"));
}

}  // namespace
}  // namespace ardanel
