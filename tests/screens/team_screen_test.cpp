// The team screen and its hero sheet driven like a player: cards, levels, awakening, the gear
// dialog over the sheet, the team toggle, the presets offline and online against the scripted
// server, the rename through the field or the page's editor, and spoiled states and files.
#include "screens/team_screen.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "rules/strategy_config.h"
#include "screens/team_fixture.h"
#include "support/fake_page_host.h"
#include "ui/camp_screen.h"
#include "ui/main_screen.h"
#include "ui/shell_fixture.h"

namespace ardanel {
namespace {

using testing::TeamFixture;

// ---- The screen in the shell -------------------------------------------------------------------

TEST(TeamScreenShell, MainScreenBuildsTheTeamScreen) {
    testing::ShellFixture f;
    // Comes before start(), so that the main screen finds the team screen's factory when it is
    // asked for "team"; the cast below checks that it did.
    install_team_screen();
    f.player().story_seen = Record::array({"bienvenue"});
    // Marks the welcome and the tutorial of each screen as seen, so that none is left to play over
    // the team screen.
    for (const ScreenEntry& e : MainScreen::SCREENS) f.player().story_seen.push_back(std::string("tuto_") + e.key);
    f.player().camp = "Lumière";
    MainScreen* m = f.start(1280, 720);
    m->show_screen(QStringLiteral("team"));
    f.frames(2);
    auto* team = qobject_cast<TeamScreen*>(m->screen(QStringLiteral("team")));
    ASSERT_NE(team, nullptr);
    EXPECT_TRUE(team->isVisible());
    // The dialog covers the sheet, which covers the page.
    const QObjectList& kids = team->children();
    // Qt paints siblings in the order of children(), later ones on top, so comparing indices
    // compares what covers what.
    const auto at = [&](QObject* o) { return kids.indexOf(o); };
    EXPECT_LT(at(team->sheet()), at(team->gear_dialog()));
    EXPECT_TRUE(team->sheet()->isHidden());
    EXPECT_TRUE(team->gear_dialog()->isHidden());
    // "Changer de camp" opens the paid camp choice of the main screen.
    f.click(team->findChild<Button*>(QStringLiteral("change_camp")));
    EXPECT_TRUE(m->camp_screen()->isVisible());
}

// ---- The screen's lines ------------------------------------------------------------------------

TEST(TeamScreenLines, FreshTeamCampResourcesAndPresets) {
    TeamFixture f;
    f.player().gold = 12500;
    f.open();
    EXPECT_EQ(f.screen_text("power_line"),
              QStringLiteral("Puissance de l'équipe : %1").arg(UIKit::fmt(f.player().team_power())));
    // Only the heroes of the team who belong to the chosen camp count, here two of the four.
    EXPECT_EQ(f.screen_text("camp_line"), QStringLiteral("Lumière · 2 héros avec allégeance"));
    EXPECT_EQ(f.find<TextLabel>(f.team->page(), QStringLiteral("camp_line"))->toolTip(),
              QStringLiteral("Grâce de l'Aube"));
    EXPECT_TRUE(f.screen_button("test_resources")->isVisible());
    EXPECT_EQ(f.team->preset_list()->count(), 3);
    EXPECT_EQ(f.screen_text("preset_info"), QStringLiteral("Emplacement vide"));
    // Nothing has been saved in the selected slot yet, so there is nothing to load.
    EXPECT_FALSE(f.screen_button("preset_load")->isEnabled());
    // A fresh offline player owns four heroes and has them all in the team, hence four cards in
    // the grid and no free slot in the formation.
    EXPECT_EQ(f.team->grid_ids().size(), 4u);
    EXPECT_EQ(f.team->formation()->findChildren<QWidget*>(QStringLiteral("free_slot")).size(), 0);
    f.screenshot("team_full_team_1280x720");

    f.player().camp = "";
    f.player().team = Record::array({"brann"});
    // The fields above are written directly, so the screen has to be told before it shows them.
    f.changed();
    EXPECT_EQ(f.screen_text("camp_line"), QStringLiteral("Aucun camp choisi"));
    // The formation has four places: one hero leaves three of them free.
    EXPECT_EQ(f.team->formation()->findChildren<QWidget*>(QStringLiteral("free_slot")).size(), 3);
    f.screenshot("team_empty_slots_1280x720");
}

TEST(TeamScreenLines, PortraitLayoutShots) {
    TeamFixture f;
    f.open(720, 1280);
    f.screenshot("team_full_team_720x1280");
    f.own("nyx", 20, 3);
    f.own("margot", 5);
    f.changed();
    auto* scroll = f.team->findChild<QScrollArea*>(QStringLiteral("team_scroll"));
    ASSERT_NE(scroll, nullptr);
    // The maximum is read only after changed() has laid out the two added cards; read earlier, it
    // could stop short of the end of the grown collection.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    f.screenshot("team_collection_720x1280");
    scroll->verticalScrollBar()->setValue(0);
    f.player().team = Record::array({"pip"});
    f.changed();
    f.screenshot("team_empty_slots_720x1280");
}

TEST(TeamScreenLines, SortButtonsSearchAndClearingTheFilters) {
    TeamFixture f;
    f.own("nyx", 1);
    // The two added heroes pull the orders apart: margot leads by level with 40, nyx by rarity at
    // level 1. A sort button without effect would fail one of the two checks.
    f.own("margot", 40, 1);
    f.open();
    EXPECT_EQ(f.team->sort_mode(), "power");
    f.click(f.screen_button("sort_level"));
    EXPECT_EQ(f.team->sort_mode(), "level");
    EXPECT_EQ(f.team->grid_ids().front(), "margot");
    f.click(f.screen_button("sort_rarity"));
    EXPECT_EQ(f.team->grid_ids().front(), "nyx");
    // Capitals must find "margot", so the search ignores case.
    QTest::keyClicks(f.team->search_field(), QStringLiteral("MAR"));
    f.frame();
    EXPECT_EQ(f.team->grid_ids(), std::vector<std::string>{"margot"});
    f.team->filter("camp")->setCurrentIndex(1);  // Lumière: Margot is Ombre
    f.frame();
    // Search and filter both have to match: "MAR" leaves margot alone and the camp filter then
    // removes her.
    EXPECT_TRUE(f.team->grid_ids().empty());
    f.click(f.screen_button("clear_filters"));
    EXPECT_TRUE(f.team->search_field()->text().isEmpty());
    EXPECT_EQ(f.team->filter("camp")->currentIndex(), 0);
    // The four starting heroes plus nyx and margot; all come back once text and filters are
    // cleared.
    EXPECT_EQ(f.team->grid_ids().size(), 6u);
    // Entry 0, the one the filters return to when cleared, is part of this count. In the rarity
    // list it shifts the stars: entry 3 is 5 stars.
    EXPECT_EQ(f.team->filter("element")->count(), 7);
    EXPECT_EQ(f.team->filter("rarity")->itemText(3), QStringLiteral("★★★★★"));
}

TEST(TeamScreenLines, TeamActionsAndPresetsOffline) {
    TeamFixture f;
    f.own("margot");
    f.open();
    f.click(f.screen_button("test_resources"));
    EXPECT_EQ(f.player().gold, 20000);
    f.click(f.screen_button("team_up"));
    EXPECT_GT(f.player().level_of("brann"), 1);
    // Raising the team is paid from the 20000 gold just received, so the levels must go up and the
    // gold down.
    EXPECT_LT(f.player().gold, 20000);
    f.click(f.screen_button("inventory"));
    EXPECT_TRUE(f.team->gear_dialog()->isVisible());
    EXPECT_EQ(f.team->gear_dialog()->view().mode, "inventory");
    EXPECT_EQ(f.team->gear_dialog()->view().tab, "items");
    f.click(f.team->gear_dialog()->close_button());

    // The item names its wearer in "hero". Saving the team notes the gear its members wear, which
    // is the one piece counted in the text below.
    f.player().items = parse_json(
        R"([{"uid": "i1", "slot": "arme", "rarity": 3, "level": 0, "runes": [""], "hero": "brann"}])");
    f.click(f.screen_button("preset_save"));
    EXPECT_TRUE(f.log_has(std::string("notice: ") + TeamScreen::SAVED));
    EXPECT_EQ(f.screen_text("preset_info"),
              QStringLiteral("Enregistrée : Brann, Pip, Elwin, Ilo\nÉquipement mémorisé : 1 pièce (runes "
                             "comprises), remis en place en utilisant l'équipe."));
    ASSERT_TRUE(f.screen_button("preset_load")->isEnabled());
    // Puts a different team in place, so that loading has something to undo; the four heroes must
    // come back in the saved order.
    f.player().team = Record::array({"margot"});
    f.changed();
    f.click(f.screen_button("preset_load"));
    EXPECT_EQ(f.player().team, Record::array({"brann", "pip", "elwin", "ilo"}));
    f.click(f.screen_button("best_team"));
    // Five heroes are owned by now, but a team never takes more than four.
    EXPECT_EQ(f.player().team.size(), 4u);
}

// ---- Cards -------------------------------------------------------------------------------------

TEST(TeamScreenCards, ATapUnder24PixelsOpensTheSheetADragDoesNot) {
    // The limit is checked on both sides: a release 24 pixels away, across or down, is a drag and
    // 23 still a tap. This lets a finger scroll the grid without opening a sheet.
    TeamFixture f;
    f.open();
    f.tap(f.grid_card("pip"), 24, 0);
    EXPECT_TRUE(f.team->sheet()->isHidden());
    f.tap(f.grid_card("pip"), 0, 24);
    EXPECT_TRUE(f.team->sheet()->isHidden());
    f.tap(f.grid_card("pip"), 23, 0);
    EXPECT_TRUE(f.team->sheet()->isVisible());
    EXPECT_EQ(f.team->sheet()->hero(), QStringLiteral("pip"));
    // A press on the dark layer around the panel does nothing.
    QTest::mouseClick(f.team->sheet(), Qt::LeftButton, {}, QPoint(4, 4));
    f.frame();
    EXPECT_TRUE(f.team->sheet()->isVisible());
    f.click(f.sheet_button("sheet_close"));
    EXPECT_TRUE(f.team->sheet()->isHidden());
    // The formation's cards open it too.
    f.tap(f.find<QWidget>(f.team->formation(), QStringLiteral("card_brann")));
    EXPECT_EQ(f.team->sheet()->hero(), QStringLiteral("brann"));
}

// ---- The hero sheet ----------------------------------------------------------------------------

TEST(HeroSheetDriven, PlusOneLevelFromACard) {
    TeamFixture f;
    // Plenty of gold and potions, so that only the level cap can stop the climb.
    f.player().gold = 100000;
    f.player().potions = 500;
    f.open();
    f.tap(f.grid_card("brann"));
    ASSERT_TRUE(f.team->sheet()->isVisible());
    // Read rather than assumed, so the test does not depend on the level a new player's heroes
    // start with.
    const int before = f.player().level_of("brann");
    EXPECT_EQ(f.caption(f.sheet_button("level_1")), QStringLiteral("+1 niveau"));
    EXPECT_EQ(f.caption(f.sheet_button("level_5")), QStringLiteral("+5 niveaux"));
    EXPECT_EQ(f.caption(f.sheet_button("level_90")), QStringLiteral("Niveau max"));
    f.click(f.sheet_button("level_1"));
    EXPECT_EQ(f.player().level_of("brann"), before + 1);
    EXPECT_EQ(f.sheet_text("level_line"), QStringLiteral("Niveau %1 / 30").arg(before + 1));
    f.click(f.sheet_button("level_90"));
    // The button named level_90 goes as far as the present cap and not to 90. The cap is 30 plus
    // 10 for each awakening: 30 at E0, 40 at E1, 90 at E6.
    EXPECT_EQ(f.player().level_of("brann"), 30);
    EXPECT_EQ(f.sheet_text("level_section"),
              QStringLiteral("Niveau maximum (30) : éveille ce héros pour monter jusqu'au niveau 40."));
}

TEST(HeroSheetDriven, AwakeningWithADuplicateAndStones) {
    TeamFixture f;
    // At the cap for E0 and with exactly the one duplicate needed, so a single awakening is
    // possible.
    f.own("brann", 30, 0, 1);
    f.player().stones = 100;
    f.open();
    f.team->open_detail(QStringLiteral("brann"));
    f.frame();
    EXPECT_EQ(f.sheet_text("awaken_dupes"), QStringLiteral("Doublons : 1 / 1"));
    Button* awaken = f.sheet_button("awaken");
    ASSERT_NE(awaken, nullptr);
    EXPECT_EQ(f.caption(awaken), QStringLiteral("Éveiller (E1)"));
    ASSERT_TRUE(awaken->isEnabled());
    f.click(awaken);
    EXPECT_EQ(f.player().awakening_of("brann"), 1);
    EXPECT_TRUE(f.log_has("notice: Brann s'éveille : E1 ! Niveau maximum 40."));
    // Exactly one sound for one awakening; a handler connected twice would give two.
    EXPECT_EQ(f.effects(HeroSheet::AWAKEN_SOUND), 1u);
    EXPECT_EQ(f.sheet_text("awaken_title"), QStringLiteral("Éveil E1 / 6"));
    EXPECT_EQ(f.sheet_text("awaken_dupes"), QStringLiteral("Doublons : 0 / 1"));
    // The duplicate has been spent, 1 / 1 became 0 / 1, so the next awakening is out of reach. The
    // button is looked up again because the sheet has been refilled since the pointer was taken.
    EXPECT_FALSE(f.sheet_button("awaken")->isEnabled());
}

TEST(HeroSheetDriven, EquipOpensThePickOverTheSheetAndClosingShowsItRefilled) {
    TeamFixture f;
    f.player().items = parse_json(
        R"([{"uid": "i1", "slot": "arme", "rarity": 4, "level": 2, "runes": ["", ""], "hero": "", "locked": false}])");
    // The item belongs to nobody yet: "hero" is empty, so the sheet offers equip_arme and the
    // bonus reads "aucun".
    f.open();
    f.team->open_detail(QStringLiteral("brann"));
    f.frame();
    EXPECT_EQ(f.sheet_text("gear_total"), QStringLiteral("Bonus total : aucun"));
    // The name of the slot's button tells its state: equip_arme while the slot is empty, view_arme
    // once something is worn.
    f.click(f.sheet_button("equip_arme"));
    GearDialog* gear = f.team->gear_dialog();
    EXPECT_TRUE(gear->isVisible());
    EXPECT_EQ(gear->view().mode, "pick");
    EXPECT_EQ(gear->view().hero, "brann");
    EXPECT_EQ(gear->view().slot, "arme");
    EXPECT_TRUE(f.team->sheet()->isVisible());
    // The item goes on while the dialog is open; the sheet below follows.
    QCoro::waitFor(f.player().equip_item("i1", "brann"));
    f.frame();
    f.click(gear->close_button());
    EXPECT_FALSE(gear->isVisible());
    EXPECT_TRUE(f.team->sheet()->isVisible());
    EXPECT_NE(f.find(f.team->sheet()->content(), QStringLiteral("view_arme")), nullptr);
    EXPECT_NE(f.sheet_text("gear_total"), QStringLiteral("Bonus total : aucun"));
    // The same dialog opens again, this time on the worn item instead of the choice for a slot, so
    // the pointer taken above still serves.
    f.click(f.sheet_button("view_arme"));
    EXPECT_EQ(gear->view().mode, "item");
    EXPECT_EQ(gear->view().item, "i1");
}

TEST(HeroSheetDriven, ARefusedToggleSetsTheHintAndClosesTheSheet) {
    TeamFixture f;
    f.own("margot");
    // Three members leave a place free, so the button is enabled when the sheet is filled.
    f.player().team = Record::array({"brann", "pip", "elwin"});
    f.open();
    f.team->open_detail(QStringLiteral("margot"));
    f.frame();
    Button* toggle = f.sheet_button("team_toggle");
    EXPECT_EQ(f.caption(toggle), QStringLiteral("Ajouter à l'équipe"));
    ASSERT_TRUE(toggle->isEnabled());
    // The team fills up behind the sheet's back.
    f.player().team = Record::array({"brann", "pip", "elwin", "ilo"});
    f.click(toggle);
    EXPECT_TRUE(f.team->sheet()->isHidden());
    EXPECT_EQ(f.screen_text("collection_hint"), QString::fromUtf8(TeamScreen::HINT_FULL));
    // The hint has to outlive a redraw, or the player could lose it before reading it.
    f.changed();
    EXPECT_EQ(f.screen_text("collection_hint"), QString::fromUtf8(TeamScreen::HINT_FULL));
}

// One table of heroes from a small save: what the sheet shows for each.
TEST(HeroSheetDriven, TableOfHeroes) {
    // setup writes the state before the screen exists, so it needs no signal; check then looks at
    // the open sheet of the hero.
    struct Row {
        const char* name;
        std::function<void(TeamFixture&)> setup;
        const char* hero;
        std::function<void(TeamFixture&)> check;
    };
    const Row rows[] = {
        {"below cap, one potion", [](TeamFixture& f) { f.player().gold = 5000; f.player().potions = 5; }, "brann",
         [](TeamFixture& f) {
             // The line states the price of the next level, 1 potion, and not the 5 potions owned.
             EXPECT_TRUE(f.sheet_text("level_section").endsWith(QStringLiteral(" · 1 potion d'XP")))
                 << f.sheet_text("level_section").toStdString();
             for (const char* b : {"level_1", "level_5", "level_90"}) EXPECT_TRUE(f.sheet_button(b)->isEnabled()) << b;
             EXPECT_NE(f.sheet_text("gain_hp"), QStringLiteral("<absent>"));
             // A level adds health but no speed, and a value that would not grow gets no line at
             // all.
             EXPECT_EQ(f.sheet_text("gain_spd"), QStringLiteral("<absent>"));
             EXPECT_EQ(f.sheet_text("level_hint"), QStringLiteral("<absent>"));
             f.screenshot("hero_sheet_below_cap_1280x720");
         }},
        {"below cap without gold", [](TeamFixture& f) { f.player().gold = 0; f.player().potions = 5; }, "brann",
         [](TeamFixture& f) {
             // Fetched as a widget because the colour matters: the price turns to the warning
             // colour when it cannot be paid.
             auto* line = f.find<TextLabel>(f.team->sheet()->content(), QStringLiteral("level_section"));
             EXPECT_EQ(line->color(), UIKit::COL_BAD);
             for (const char* b : {"level_1", "level_5", "level_90"}) EXPECT_FALSE(f.sheet_button(b)->isEnabled()) << b;
             EXPECT_EQ(f.sheet_text("level_hint"), QStringLiteral("Gagne de l'or et des potions en rejouant des étapes."));
         }},
        {"at cap E2", [](TeamFixture& f) { f.own("brann", 50, 2); }, "brann",
         [](TeamFixture& f) {
             // Two awakenings give 30 + 2 x 10 = 50, and the next one 60. The level buttons and
             // the gain lines are gone at the cap, not merely disabled.
             EXPECT_EQ(f.sheet_text("level_section"),
                       QStringLiteral("Niveau maximum (50) : éveille ce héros pour monter jusqu'au niveau 60."));
             EXPECT_EQ(f.sheet_button("level_1"), nullptr);
             EXPECT_EQ(f.sheet_text("gain_hp"), QStringLiteral("<absent>"));
             EXPECT_EQ(f.sheet_text("level_line"), QStringLiteral("Niveau 50 / 50 · Éveil E2"));
             EXPECT_EQ(f.sheet_text("seal"), QStringLiteral("<absent>"));
         }},
        {"at cap E6", [](TeamFixture& f) { f.own("pip", 90, 6); }, "pip",
         [](TeamFixture& f) {
             // Level 90 at E6 is the end of both paths: no further cap is announced and the
             // awakening button no longer exists.
             EXPECT_EQ(f.sheet_text("level_section"), QStringLiteral("Niveau maximum atteint."));
             EXPECT_EQ(f.sheet_text("awaken_line"),
                       QStringLiteral("Éveil maximum : niveau 90 débloqué et tous les passifs actifs."));
             EXPECT_EQ(f.sheet_text("seal"), QStringLiteral("Sceau accompli · E6"));
             EXPECT_EQ(f.sheet_button("awaken"), nullptr);
             f.screenshot("hero_sheet_cap_e6_1280x720");
         }},
        {"E4 seal, no duplicate", [](TeamFixture& f) { f.own("ilo", 10, 4); f.player().stones = 999; }, "ilo",
         [](TeamFixture& f) {
             // The seal has two steps: it appears at E3, so E4 still shows "E3", and it is
             // complete at E6. The E2 row above expects none.
             EXPECT_EQ(f.sheet_text("seal"), QStringLiteral("Sceau éveillé · E3"));
             EXPECT_EQ(f.find<TextLabel>(f.team->sheet()->content(), QStringLiteral("awaken_dupes"))->color(),
                       UIKit::COL_BAD);
             // With 999 stones in hand, it is the missing duplicate that blocks the button, and
             // its line carries the warning colour.
             EXPECT_FALSE(f.sheet_button("awaken")->isEnabled());
             EXPECT_NE(f.sheet_text("awaken_hint"), QStringLiteral("<absent>"));
         }},
        {"no gear", [](TeamFixture&) {}, "elwin",
         [](TeamFixture& f) {
             const QStringList lines = f.sheet_lines();
             // Each empty slot still gets its line, so the sheet always lists the three slots.
             for (const char* l : {"Arme : aucune", "Armure : aucune", "Talisman : aucune", "Bonus total : aucun"})
                 EXPECT_TRUE(lines.contains(QString::fromUtf8(l))) << l;
             EXPECT_EQ(f.sheet_text("rune_sets"), QStringLiteral("<absent>"));
             EXPECT_EQ(f.sheet_text("targeting"),
                       QStringLiteral("Cible de la compétence : l’ennemi avec le moins de PV."));
         }},
        {"four runes of one type", [](TeamFixture& f) {
             // Items and runes refer to each other: the item lists the rune's uid and the rune
             // names its item. The test data has to keep both sides in agreement.
             f.player().items = parse_json(R"([
               {"uid": "a", "slot": "arme", "rarity": 4, "level": 0, "runes": ["r1", "r2"], "hero": "pip"},
               {"uid": "b", "slot": "armure", "rarity": 4, "level": 3, "runes": ["r3", "r4"], "hero": "pip"}])");
             f.player().runes = parse_json(R"([
               {"uid": "r1", "type": "aube", "rarity": 3, "item": "a"}, {"uid": "r2", "type": "aube", "rarity": 3, "item": "a"},
               {"uid": "r3", "type": "aube", "rarity": 3, "item": "b"}, {"uid": "r4", "type": "aube", "rarity": 3, "item": "b"}])");
         }, "pip",
         [](TeamFixture& f) {
             // Two runes of a type make a set, so four give the same set twice, each time with its
             // own +8 %, and not one larger set.
             EXPECT_EQ(f.sheet_text("rune_sets"), QStringLiteral("Sets de runes : Aube (Dégâts +8 %), Aube (Dégâts +8 %)"));
             // The item's level follows its name as " +3".
             EXPECT_TRUE(f.sheet_lines().filter(QStringLiteral("Armure : ")).first().endsWith(QStringLiteral(" +3")));
         }},
        {"only member", [](TeamFixture& f) { f.player().team = Record::array({"brann"}); }, "brann",
         [](TeamFixture& f) {
             EXPECT_EQ(f.caption(f.sheet_button("team_toggle")), QStringLiteral("Retirer de l'équipe"));
             // The last member cannot be taken out, so a team never becomes empty this way.
             EXPECT_FALSE(f.sheet_button("team_toggle")->isEnabled());
         }},
        {"full team", [](TeamFixture& f) { f.own("margot"); }, "margot",
         [](TeamFixture& f) {
             // Four starting heroes already fill the team, so margot is owned but cannot join.
             // Unlike the refused toggle above, the sheet knows it from the start and says why.
             EXPECT_FALSE(f.sheet_button("team_toggle")->isEnabled());
             EXPECT_EQ(f.sheet_text("team_full"),
                       QStringLiteral("L'équipe est complète : retire d'abord un héros pour ajouter celui-ci."));
         }},
    };
    // Every row gets its own fixture, so no state carries over from one to the next. A failed
    // ASSERT in this loop ends the whole test, and the trace names the row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TeamFixture f;
        row.setup(f);
        f.open();
        f.team->open_detail(QString::fromUtf8(row.hero));
        f.frame();
        ASSERT_TRUE(f.team->sheet()->isVisible());
        row.check(f);
    }
}

TEST(HeroSheetDriven, PortraitShots) {
    TeamFixture f;
    f.player().gold = 5000;
    f.player().potions = 5;
    f.own("pip", 90, 6);
    f.open(720, 1280);
    f.team->open_detail(QStringLiteral("brann"));
    f.screenshot("hero_sheet_below_cap_720x1280");
    // Opening another hero while the sheet is up replaces its content; screenshot() settles the
    // widgets before it takes the picture.
    f.team->open_detail(QStringLiteral("pip"));
    f.screenshot("hero_sheet_cap_e6_720x1280");
}

TEST(HeroSheetDriven, KitsWithoutPassiveOrWithAnOddAwakenedText) {
    // Stands in for the kit file: brann has no "passive" at all, and pip's "passive_awakened" is a
    // number where a text belongs.
    Record kits = parse_json(R"({"heroes": {
        "brann": {"name": "Enclume levée", "desc": "Protège."},
        "pip": {"name": "Tisane", "desc": "Soigne.", "passive": "Soigne un peu.", "passive_awakened": 5}},
      "bosses": {}})");
    TeamFixture f(false, {{"data/combat_kits.json", dump_json(kits)}});
    // At E6 the awakened passive is due, so its wrong type really comes into play.
    f.own("pip", 90, 6);
    f.open();
    f.team->open_detail(QStringLiteral("brann"));
    f.frame();
    EXPECT_EQ(f.sheet_text("own_passive"), QStringLiteral("<absent>"));
    EXPECT_TRUE(f.sheet_lines().contains(QStringLiteral("Compétence : Enclume levée")));
    f.team->open_detail(QStringLiteral("pip"));
    f.frame();
    EXPECT_EQ(f.sheet_text("own_passive"), QStringLiteral("Passif du héros : Soigne un peu."));
    // The 5 must be dropped, not turned into text at the end of the E6 line.
    for (const QString& l : f.sheet_lines().filter(QStringLiteral("E6 · "))) EXPECT_FALSE(l.endsWith(QStringLiteral(" 5")));
}

// ---- Busy flags --------------------------------------------------------------------------------

TEST(TeamScreenBusy, TwoFastSavesSendOneRequestOnline) {
    TeamFixture f(true);
    Record state = parse_json(R"({"collection": {"brann": 1, "pip": 1}, "levels": {"brann": 1, "pip": 1},
        "team": ["brann", "pip"], "team_presets": [[], [], []], "team_preset_names": ["A", "B", "C"]})");
    // Online the state arrives whole, as from the server, instead of being written field by field.
    f.player().apply_state(state);
    f.session.server.answer("POST", "/team/preset/save",
                            {200, QByteArray(R"({"ok": true})"), "application/json", 300});
    f.open();
    Button* save = f.screen_button("preset_save");
    // Presses directly instead of using f.click(), which would settle the widgets afterwards: the
    // checks below need the moment when the request is still open.
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    EXPECT_TRUE(f.team->busy());
    for (const char* b : {"team_up", "best_team", "preset_save", "preset_rename"})
        EXPECT_FALSE(f.screen_button(b)->isEnabled()) << b;
    // The button is disabled by now, so this second press must not send anything; the count below
    // proves it.
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    // Wait for the end of the request before counting, so that a late second one would have been
    // sent by then.
    ASSERT_TRUE(f.wait_until([&] { return !f.team->busy(); }));
    EXPECT_EQ(f.session.server.count("/team/preset/save"), 1);
    EXPECT_TRUE(f.log_has(std::string("notice: ") + TeamScreen::SAVED));
    EXPECT_TRUE(f.screen_button("preset_save")->isEnabled());
}

TEST(TeamScreenBusy, RenameOnlineSendsSlotAndName) {
    TeamFixture f(true);
    f.player().apply_state(parse_json(R"({"collection": {"brann": 1}, "levels": {"brann": 1}, "team": ["brann"],
        "team_presets": [[], [], []], "team_preset_names": ["<b>A</b>", "B", "C"]})"));
    f.session.server.answer_json("POST", "/team/preset/rename", Record{{"ok", true}});
    f.open();
    // The name comes from the server and is kept letter by letter, tags included.
    EXPECT_EQ(f.team->preset_list()->itemText(0), QStringLiteral("<b>A</b>"));
    // Online the test tool is an administrator's only.
    EXPECT_FALSE(f.screen_button("test_resources")->isVisible());
    // Entries and slots both count from 0, so the second entry must be sent as "slot": 1.
    f.team->preset_list()->setCurrentIndex(1);
    f.frame();
    f.team->name_field()->setText(QStringLiteral("Les Braves"));
    f.click(f.screen_button("preset_rename"));
    // Both conditions are needed: the server counts the request when it arrives, while the notice
    // comes only after the answer has been handled.
    ASSERT_TRUE(f.wait_until([&] { return f.session.server.count("/team/preset/rename") == 1 && !f.team->busy(); }));
    const testing::LoggedRequest& req = f.session.server.requests().back();
    EXPECT_EQ(req.method, "POST");
    // Compares the whole body, so an added or missing key fails as well.
    EXPECT_EQ(req.json(), parse_json(R"({"slot": 1, "name": "Les Braves"})"));
    EXPECT_TRUE(f.log_has(std::string("notice: ") + TeamScreen::RENAMED));
}

TEST(TeamScreenBusy, ASheetPressWhileBusyIsIgnored) {
    TeamFixture f(true);
    f.player().apply_state(parse_json(R"({"collection": {"brann": 1}, "levels": {"brann": 1}, "team": ["brann"],
        "gold": 100000, "potions": 100})"));
    f.session.server.answer("POST", "/level-up", {200, QByteArray(R"({"gained": 1})"), "application/json", 300});
    f.open();
    f.team->open_detail(QStringLiteral("brann"));
    f.frame();
    Button* one = f.sheet_button("level_1");
    // As with the save above, a bare mouse click keeps the busy state in view, which f.click()
    // might wait out.
    QTest::mouseClick(one, Qt::LeftButton, {}, one->rect().center());
    EXPECT_TRUE(f.team->sheet()->busy());
    EXPECT_FALSE(one->isEnabled());
    // Calls the button itself and so goes around the mouse. Whatever way the press comes in, a
    // busy sheet must not start a second request.
    f.team->sheet()->findChild<Button*>(QStringLiteral("level_5"))->click();
    ASSERT_TRUE(f.wait_until([&] { return !f.team->sheet()->busy(); }));
    EXPECT_EQ(f.session.server.count("/level-up"), 1);
}

// ---- The name field and the page's editor -----------------------------------------------------

TEST(TeamScreenName, TypingSurvivesARedrawAndLongOrOddNamesAreCut) {
    TeamFixture f;
    f.open();
    // A widget has focus only in the active window, and the rule tested here depends on focus.
    f.window.activateWindow();
    QApplication::setActiveWindow(&f.window);
    f.team->name_field()->setFocus();
    f.frame();
    // Without focus the next check would not test the rule, so the test stops here.
    ASSERT_TRUE(f.team->name_field()->hasFocus());
    f.team->name_field()->clear();
    QTest::keyClicks(f.team->name_field(), QStringLiteral("Mon equipe"));
    // A redraw normally writes the slot's name into the field; while the player is typing it must
    // leave the text alone.
    f.changed();
    EXPECT_EQ(f.team->name_field()->text(), QStringLiteral("Mon equipe"));

    f.team->name_field()->clear();
    f.team->name_field()->insert(QString(10000, QLatin1Char('x')));
    // The field itself cuts the text, so 10000 characters never reach the state.
    EXPECT_EQ(f.team->name_field()->text().size(), 24);
    // A tab, a double space and a control character: the saved name must have lost the tab and
    // still fit in 24 characters.
    f.team->name_field()->setText(QStringLiteral("a\tb  c\u0007"));
    f.click(f.screen_button("preset_rename"));
    const std::string name = f.player().team_preset_names[0].get<std::string>();
    EXPECT_EQ(name.find('\t'), std::string::npos) << name;
    EXPECT_LE(QString::fromStdString(name).size(), 24);
    EXPECT_TRUE(f.log_has(std::string("notice: ") + TeamScreen::RENAMED));
    // A finished rename gives up the focus, so later redraws are no longer held back by it.
    EXPECT_FALSE(f.team->name_field()->hasFocus());
}

TEST(TeamScreenName, ThePageEditorReplacesTheFieldWhenPresentAtBuild) {
    // The page and its editor must be there before open(), since the screen decides at build time
    // whether to hide its own field. The fixture sits behind a pointer so that it can be destroyed
    // while the page lives on.
    testing::FakePageHost page;
    page.add_object("ArdanelLogin");
    page.put("ArdanelLogin", "supported", true);
    auto f = std::make_unique<TeamFixture>();
    f->open();
    EXPECT_TRUE(f->team->field_hidden());
    EXPECT_TRUE(f->team->name_field()->isHidden());
    f->click(f->screen_button("preset_rename"));
    ASSERT_EQ(page.lines("call ArdanelLogin.editName").size(), 1u);
    // The editor is given the slot's present name to start from, and a callback for the answer.
    EXPECT_EQ(page.lines("call ArdanelLogin.editName").back(), "call ArdanelLogin.editName(\"Équipe 1\", callback)");
    // Zero or two arguments are ignored; one is the new name.
    ASSERT_TRUE(page.answer_last("ArdanelLogin", "editName", {}));
    // The callback accepts exactly one argument; neither of these calls may change the name.
    ASSERT_TRUE(page.answer_last("ArdanelLogin", "editName", {Record("X"), Record("Y")}));
    f->frame();
    EXPECT_EQ(f->player().team_preset_names[0], "Équipe 1");
    ASSERT_TRUE(page.answer_last("ArdanelLogin", "editName", {Record("Les Vaillants")}));
    // The answer starts a rename that finishes later, so the widgets are settled twice before the
    // check.
    f->frame();
    f->frame();
    EXPECT_EQ(f->player().team_preset_names[0], "Les Vaillants");
    // A late answer once the screen is gone does nothing.
    f->click(f->screen_button("preset_rename"));
    f.reset();
    // True means the page still held the callback and called it, although the screen that had
    // passed it is gone.
    EXPECT_TRUE(page.answer_last("ArdanelLogin", "editName", {Record("Trop tard")}));
    // Runs whatever the late answer may have queued, so that a use of the destroyed screen would
    // happen inside this test.
    QCoreApplication::processEvents();
}

TEST(TeamScreenName, AnEditorInstalledLaterKeepsTheFieldButIsUsed) {
    testing::FakePageHost page;
    TeamFixture f;
    f.open();
    EXPECT_FALSE(f.team->field_hidden());
    // The field was chosen when the screen was built and stays, but the press looks for the editor
    // anew and prefers it.
    page.add_object("ArdanelLogin");
    page.put("ArdanelLogin", "supported", true);
    f.team->name_field()->setText(QStringLiteral("Tapé"));
    f.click(f.screen_button("preset_rename"));
    EXPECT_EQ(page.lines("call ArdanelLogin.editName").size(), 1u);
    // The typed "Tapé" is not used: the editor was asked and has not answered, so the slot keeps
    // its old name.
    EXPECT_EQ(f.player().team_preset_names[0], "Équipe 1");
    EXPECT_FALSE(f.team->name_field()->isHidden());
}

// ---- Spoiled states and files ------------------------------------------------------------------

TEST(TeamScreenBadInput, TheSheetOfAHeroNoLongerOwnedCloses) {
    TeamFixture f;
    f.own("margot");
    f.open();
    // An id that is not owned opens nothing, instead of an empty sheet.
    f.team->open_detail(QStringLiteral("inconnu"));
    f.frame();
    EXPECT_TRUE(f.team->sheet()->isHidden());
    f.team->open_detail(QStringLiteral("margot"));
    f.frame();
    ASSERT_TRUE(f.team->sheet()->isVisible());
    // The hero disappears while the sheet is open, as a new state from elsewhere could do; the
    // redraw has to close the sheet.
    f.player().collection.erase("margot");
    f.changed();
    EXPECT_TRUE(f.team->sheet()->isHidden());
}

TEST(TeamScreenBadInput, TeamOfUnknownAndUnownedHeroes) {
    TeamFixture f;
    f.open();
    // An unknown id, a number and a hero who is not owned: only brann counts. That gives one card,
    // 4 - 1 = 3 free places and one hero with allegiance.
    f.player().team = Record::array({"inconnu", "brann", 7, "nyx"});
    f.player().team_presets = parse_json(R"([["inconnu", "pip"], [], []])");
    f.changed();
    const auto cards = f.team->formation()->findChildren<QWidget*>(QStringLiteral("card_brann"));
    EXPECT_EQ(cards.size(), 1);
    EXPECT_EQ(f.team->formation()->findChildren<QWidget*>(QStringLiteral("free_slot")).size(), 3);
    EXPECT_EQ(f.screen_text("camp_line"), QStringLiteral("Lumière · 1 héros avec allégeance"));
    // The same sifting applies to a saved team: the unknown name is left out and Pip remains.
    EXPECT_TRUE(f.screen_text("preset_info").startsWith(QStringLiteral("Enregistrée : Pip\n")));
}

TEST(TeamScreenBadInput, PresetCountsThatAreNoCount) {
    // Zero, a negative number, a text and a fraction: none is a usable count, and each falls back
    // to one slot, so the player can still save.
    for (const char* count : {"0", "-2", "\"trois\"", "2.5"}) {
        SCOPED_TRACE(count);
        Record strategy = StrategyConfig::config();
        // Changes a copy of the present settings, so everything but the count stays valid. The
        // file is handed to the fixture because the session has to find it when it starts.
        strategy["team_presets"] = parse_json(count);
        TeamFixture f(false, {{"data/strategy.json", dump_json(strategy)}});
        f.open();
        EXPECT_EQ(f.team->slot_count(), 1);
        EXPECT_GE(f.team->preset_list()->count(), 1);
        f.click(f.screen_button("preset_save"));
        // The save must also come to an end with such a count and not leave the screen locked.
        EXPECT_FALSE(f.team->busy());
    }
}

TEST(TeamScreenBadInput, ASelectedSlotBeyondAShrunkenListFallsBackToTheFirst) {
    TeamFixture f;
    f.open();
    f.team->preset_list()->setCurrentIndex(2);
    f.frame();
    EXPECT_EQ(f.team->selected_slot(), 2);
    // The list follows the number of names, so one name leaves one entry and the selected index 2
    // no longer exists. Falling back to 0 keeps later saves and loads on a slot that is there.
    f.player().team_preset_names = Record::array({"Seule"});
    f.changed();
    EXPECT_EQ(f.team->selected_slot(), 0);
    EXPECT_EQ(f.team->preset_list()->count(), 1);
    EXPECT_EQ(f.team->preset_list()->currentText(), QStringLiteral("Seule"));
}

}  // namespace
}  // namespace ardanel
