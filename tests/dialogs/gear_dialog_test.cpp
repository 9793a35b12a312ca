// The gear dialog driven like a player: the inventory and its recycling, the slot pick with its
// comparison and equip, the item sheet and the rune choice, offline over a fixture bag and
// online against the scripted server, and a bag the server and a replaced gear.json spoil.
#include "dialogs/gear_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/gear_compare_box.h"
#include "dialogs/gear_dialog_fixture.h"
#include "dialogs/gear_texts.h"
#include "dialogs/socket_diagram.h"
#include "core/packaged_files.h"
#include "rules/gear_config.h"
#include "rules/gear_order.h"
#include "ui/bar.h"
#include "ui/picture_box.h"

namespace ardanel {
namespace {

using testing::GearDialogFixture;

// Reads the text drawn on a button through its child TextLabel. A null button or a button without
// a label gives an empty string, so a wrong caption fails the comparison instead of crashing the
// test.
QString caption(Button* button) {
    auto* label = button ? button->findChild<TextLabel*>() : nullptr;
    return label ? label->text() : QString();
}

// ---- Inventory ----------------------------------------------------------------------------------

TEST(GearDialogInventory, VoirRetourAndRecyclingTheFreeThreeStars) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_inventory();
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.dialog->title(), "Inventaire");
    EXPECT_EQ(f.text_of("tab_items"), "Équipements (6)");
    EXPECT_EQ(f.text_of("tab_runes"), "Runes (5)");
    // The gold line groups thousands with a space. The bag starts at 1000 gold, the base for the
    // totals further down (1000 + 450 = 1450).
    EXPECT_TRUE(f.has_line("Or : 1 000"));
    EXPECT_FALSE(f.dialog->back_button()->isVisible());
    // Worn first, then rarity and level.
    EXPECT_EQ(f.rows("item_"), QStringList({"i3", "i6", "i5", "i2", "i1", "i4"}));
    EXPECT_TRUE(f.has_line("Porté par Brann"));
    // A free socket is written as a dash, so this ★4 item shows two sockets: one holding a ★4 Aube
    // rune and one empty.
    EXPECT_TRUE(f.has_line("Runes : Aube ★★★★, —"));
    EXPECT_TRUE(f.has_line("Talisman · Amulette de cuivre ★★★ · Verrouillé"));
    EXPECT_TRUE(f.has_line("Armure · Cotte de mailles ★★★  +2"));
    // The lock button names the action it will do, not the present state: i4 is locked and offers
    // to unlock, i1 is free and offers to lock.
    EXPECT_EQ(f.text_of("lock_i4"), "Déverrouiller");
    EXPECT_EQ(f.text_of("lock_i1"), "Verrouiller");
    f.screenshot("gear_inventory_items");

    f.click("voir_i1");
    EXPECT_EQ(f.dialog->view().mode, "item");
    EXPECT_EQ(f.dialog->view().item, "i1");
    // Opening a sheet from the list pushes the inventory on the history. The back button is shown
    // exactly while that history holds something, which is checked again after the return.
    EXPECT_EQ(f.dialog->history_size(), 1u);
    EXPECT_TRUE(f.dialog->back_button()->isVisible());
    f.click("back");
    EXPECT_EQ(f.dialog->view().mode, "inventory");
    EXPECT_EQ(f.dialog->history_size(), 0u);
    EXPECT_FALSE(f.dialog->back_button()->isVisible());

    // The set is ★3, unworn and unlocked. i4 is ★3 too, but its lock keeps it out, so i1 and i2
    // are the two pieces counted.
    EXPECT_EQ(f.text_of("recycle_items3"), "Recycler les ★3 non portés (2)");
    // The first press only arms the button: pending() takes its key, the label turns into the
    // confirmation with the gold to gain, and the bag still holds its six items.
    f.click("recycle_items3");
    EXPECT_EQ(f.dialog->pending(), "items3");
    EXPECT_EQ(f.text_of("recycle_items3"), "Confirmer : recycler 2 pièces ★3 (+450 or)");
    EXPECT_EQ(f.player().items.size(), 6u);
    // The second press does the recycling. i1 brings 150 and i2, at +2, brings 300, so gold goes
    // from 1000 to 1450 and four items stay.
    f.click("recycle_items3");
    EXPECT_EQ(f.player().gold, 1450);
    EXPECT_TRUE(f.player().find_item("i1").empty());
    EXPECT_TRUE(f.player().find_item("i2").empty());
    EXPECT_EQ(f.player().items.size(), 4u);
    EXPECT_TRUE(f.log_has("notice: Recyclage : +450 or"));
    EXPECT_EQ(f.dialog->pending(), "");
    // Nothing is left to recycle, since i4 is still locked, so the button is not drawn at all
    // rather than shown with a count of zero.
    EXPECT_EQ(f.text_of("recycle_items3"), "<absent>");
    EXPECT_TRUE(f.has_line("Or : 1 450"));
}

// Runs the bulk button over sets of zero, one and three pieces. The label must follow the count,
// with "pièce" for one and "pièces" for more, and the gold must be the sum over the set: 150 for
// i1 alone, 150 + 300 + 150 = 600 for all three.
TEST(GearDialogInventory, RecyclingConfirmationCountsAndClears) {
    struct Row {
        std::vector<const char*> free3;  // uids of the bag left free, ★3 and unlocked
        const char* idle;
        const char* confirm;
    };
    const Row rows[] = {
        {{}, "<absent>", "<absent>"},
        {{"i1"}, "Recycler les ★3 non portés (1)", "Confirmer : recycler 1 pièce ★3 (+150 or)"},
        {{"i1", "i2", "i4"}, "Recycler les ★3 non portés (3)",
         "Confirmer : recycler 3 pièces ★3 (+600 or)"},
    };
    for (const Row& row : rows) {
        GearDialogFixture f;
        f.bag();
        // Locks each unworn ★3 item that the row does not list and unlocks those it does, so the
        // free set is exactly free3 whatever locks the fixture bag came with. The records change
        // before the dialog opens, so no changed() signal is needed.
        for (Record& item : f.player().items) {
            const std::string uid = get_string(item, "uid");
            const bool keep = std::find_if(row.free3.begin(), row.free3.end(), [&](const char* u) {
                                  // One side is a std::string, so this compares the characters and
                                  // not the two pointers.
                                  return uid == u;
                              }) != row.free3.end();
            if (get_int(item, "rarity") == 3 && get_string(item, "hero").empty())
                item["locked"] = !keep;
        }
        f.dialog->open_inventory();
        SCOPED_TRACE(row.idle);
        EXPECT_EQ(f.text_of("recycle_items3"), QString::fromUtf8(row.idle));
        // With an empty set there is no button, so there is nothing to press and no confirmation
        // to read.
        if (row.free3.empty()) continue;
        f.click("recycle_items3");
        EXPECT_EQ(f.text_of("recycle_items3"), QString::fromUtf8(row.confirm));
    }
}

// A lock pressed between the two recycling presses changes the set but does not cancel the
// confirmation. The label is worked out again from the bag, so what the player reads is what a
// second press would recycle.
TEST(GearDialogInventory, ALockWhilePendingKeepsItPendingWithTheNewSet) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_inventory();
    f.click("recycle_items3");
    // Locking i1 takes its 150 gold out of the set and leaves i2 alone with 300.
    f.click("lock_i1");
    EXPECT_TRUE(get_bool(f.player().find_item("i1"), "locked"));
    EXPECT_EQ(f.dialog->pending(), "items3");
    EXPECT_EQ(f.text_of("recycle_items3"), "Confirmer : recycler 1 pièce ★3 (+300 or)");
    f.click("lock_i4");  // unlocked: a ★3 joins the set
    // The total is 450 again, as before the locks, but for another set: i2 (300) and i4 (150)
    // instead of i1 and i2. The same text does not mean the same pieces.
    EXPECT_EQ(f.text_of("recycle_items3"), "Confirmer : recycler 2 pièces ★3 (+450 or)");
}

// Leaving the list in which a recycling was armed disarms it, whether by a tab, by a new opening
// or by the back button. Otherwise a single press after coming back would recycle at once.
TEST(GearDialogInventory, TabsAndRetourClearThePendingPress) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_inventory();
    f.click("recycle_items3");
    f.click("tab_runes");
    EXPECT_EQ(f.dialog->view().tab, "runes");
    // A tab replaces the view in place. It adds nothing to the history, so the back button does
    // not walk through the tabs.
    EXPECT_EQ(f.dialog->history_size(), 0u);
    EXPECT_EQ(f.dialog->pending(), "");
    // The three free ★3 runes are r2, r9 and r10, at 80 gold each: 3 × 80 = 240. r3 is locked and
    // r1 is set in an item.
    EXPECT_EQ(f.text_of("recycle_runes3"), "Recycler les runes ★3 libres (3)");
    f.click("recycle_runes3");
    EXPECT_EQ(f.text_of("recycle_runes3"), "Confirmer : recycler 3 runes ★3 (+240 or)");
    f.click("tab_items");
    // Coming back to the tab shows the plain label, not the confirmation that was armed before
    // leaving it.
    EXPECT_EQ(f.text_of("recycle_items3"), "Recycler les ★3 non portés (2)");
    f.click("tab_runes");
    EXPECT_EQ(f.text_of("recycle_runes3"), "Recycler les runes ★3 libres (3)");

    f.dialog->open_inventory();
    f.click("voir_i1");
    f.click("recycle_item");
    // The pending key carries the uid here, while the bulk button uses a fixed one, so a
    // confirmation armed on one sheet cannot be taken for that of another item.
    EXPECT_EQ(f.dialog->pending(), "item_i1");
    f.click("back");
    EXPECT_EQ(f.dialog->pending(), "");
}

// The second press acts on the set it confirmed: a change since the last render (the hero sheet
// putting an item on, a lock) shows the confirmation again with the new set instead.
TEST(GearDialogInventory, SecondPressAfterAChangeConfirmsTheNewSetFirst) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_inventory();
    f.click("recycle_items3");
    // Writes straight into the player's record, as a change made outside this dialog would. The
    // dialog learns of it only through the changed() signal sent next.
    for (Record& item : f.player().items)
        if (get_string(item, "uid") == "i1") item["hero"] = "elwin";
    Q_EMIT f.player().changed();
    // Unlike click, press leaves the frame to the next line. The button therefore still shows "2
    // pièces, +450" when it is pressed, while the bag now offers i2 alone.
    f.press("recycle_items3");  // before the frame's render
    f.frame();
    // Nothing was recycled: the set no longer matches the one confirmed, so this press counts as a
    // first press for the new set, i2 alone for 300 gold.
    EXPECT_EQ(f.player().items.size(), 6u);
    EXPECT_EQ(f.player().gold, 1000);
    EXPECT_EQ(f.dialog->pending(), "items3");
    EXPECT_EQ(f.text_of("recycle_items3"), "Confirmer : recycler 1 pièce ★3 (+300 or)");
    // The set is now the one shown, so this press goes through: 1000 + 300 = 1300, and i1, worn by
    // Elwin, is kept.
    f.click("recycle_items3");
    EXPECT_EQ(f.player().gold, 1300);
    EXPECT_FALSE(f.player().find_item("i1").empty());
    EXPECT_TRUE(f.player().find_item("i2").empty());
}

// The uids stay the same here and just the gold moves, so comparing the set of uids alone would
// not notice. At level 1, i1 is worth 200 instead of 150, and the total goes from 450 to 500. The
// amount the player agreed to is part of the confirmation.
TEST(GearDialogInventory, SecondPressAfterAnUpgradeConfirmsTheNewGoldFirst) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_inventory();
    f.click("recycle_items3");
    for (Record& item : f.player().items)
        if (get_string(item, "uid") == "i1") item["level"] = 1;
    Q_EMIT f.player().changed();
    // Pressed before the render, on a label that still promises 450 gold.
    f.press("recycle_items3");
    f.frame();
    EXPECT_EQ(f.player().items.size(), 6u);
    EXPECT_EQ(f.text_of("recycle_items3"), "Confirmer : recycler 2 pièces ★3 (+500 or)");
    f.click("recycle_items3");
    // 1000 + 500: the gold paid is the amount of the second confirmation, not of the first.
    EXPECT_EQ(f.player().gold, 1500);
}

// Covers the rune rows: their order, the actions each state allows, and the two presses needed to
// recycle a single rune. It also checks that the sort order lives outside the dialog.
TEST(GearDialogInventory, RunesTabActionsAndTwoPressRuneRecycling) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_inventory(QStringLiteral("runes"));
    // The order is shared by all rune lists and outlives a test. It is set here so the expected
    // rows do not depend on which test ran before, and it is put back at the end for the same
    // reason.
    shared_rune_sort() = RuneSort::Rarity;
    f.click("sort_rarity");
    // Rarity, then plain type names, then uids as text: "r10" before "r9".
    EXPECT_EQ(f.rows("rune_"), QStringList({"r1", "r2", "r3", "r10", "r9"}));
    EXPECT_TRUE(f.has_line("Pour sertir une rune, ouvre un équipement et touche un emplacement libre."));
    EXPECT_TRUE(f.has_line("Verrouillée"));
    EXPECT_TRUE(f.has_line("DEF +5 % · set de 2 : PV +6 %"));
    EXPECT_TRUE(f.has_line("Sertie dans Lame runique ★★★★  +1"));
    // A rune set in an item offers to be taken out, with no need to open the item's sheet.
    EXPECT_EQ(f.text_of("unsocket_r1"), "Retirer");
    EXPECT_EQ(f.text_of("recycle_r3"), "<absent>");  // free and locked: its lock only
    EXPECT_EQ(f.text_of("lock_r3"), "Déverrouiller");
    f.screenshot("gear_inventory_runes");

    EXPECT_EQ(f.text_of("recycle_r2"), "Recycler +80 or");
    f.click("recycle_r2");
    EXPECT_EQ(f.dialog->pending(), "rune_r2");
    EXPECT_EQ(f.text_of("recycle_r2"), "Confirmer le recyclage (+80 or)");
    // After the first press the rune is still in the bag; the press changed the label and the
    // pending key and nothing else.
    EXPECT_FALSE(f.player().find_rune("r2").empty());
    f.click("recycle_r2");
    EXPECT_TRUE(f.player().find_rune("r2").empty());
    EXPECT_EQ(f.player().gold, 1080);
    // Recycling one rune leaves no notice in the log, unlike the bulk recycling of items, which
    // reports its total gain.
    EXPECT_FALSE(f.log_has("notice: Recyclage : +80 or"));

    f.click("unsocket_r1");
    // An empty item field is what marks a rune as free.
    EXPECT_EQ(get_string(f.player().find_rune("r1"), "item"), "");
    // The order outlives the dialog: a new one shows the runes by set.
    f.click("sort_set");
    EXPECT_EQ(shared_rune_sort(), RuneSort::Set);
    // A second dialog over the same player and window. Opening it must keep the order chosen in
    // the first one and not reset it.
    GearDialog second(f.player(), &f.window);
    second.open_inventory(QStringLiteral("runes"));
    EXPECT_EQ(shared_rune_sort(), RuneSort::Set);
    shared_rune_sort() = RuneSort::Rarity;
}

// With no items at all, each view shows one line of advice instead of rows, and the recycling
// button is absent. The end of the test uses the same empty bag to check a title too long for its
// row.
TEST(GearDialogInventory, EmptyBag) {
    GearDialogFixture f;
    f.player().items = Record::array();
    f.player().runes = Record::array();
    f.dialog->open_inventory();
    EXPECT_TRUE(f.has_line("Aucun équipement. Gagne-en dans la Tour d'Ardanel et au raid de guilde."));
    EXPECT_EQ(f.text_of("recycle_items3"), "<absent>");
    f.dialog->open_pick(QStringLiteral("brann"), QStringLiteral("talisman"));
    EXPECT_EQ(f.dialog->title(), "Talisman de Brann");
    // Compares the whole list of lines, so the advice must stand alone, with no stray row or
    // heading beside it.
    EXPECT_EQ(f.lines(), QStringList({"Aucune pièce de ce type. Gagne-en dans la Tour d'Ardanel et au raid de guilde."}));
    // A title too long for the head row is cut.
    const QString long_id = QString(300, QChar('x'));
    // No hero has this id, so the title falls back on the id itself, which makes it more than 300
    // characters long.
    f.dialog->open_pick(long_id, QStringLiteral("arme"));
    f.frame();
    // title() keeps the full text. The shortening is applied to the label alone, which is why the
    // two are compared separately below.
    EXPECT_EQ(f.dialog->title(), "Arme de " + long_id);
    auto* title = f.dialog->findChild<TextLabel*>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().endsWith(QStringLiteral("…")));
    EXPECT_LT(title->text().size(), f.dialog->title().size());
}

// ---- Rendering ------------------------------------------------------------------------------

TEST(GearDialogRendering, ChangesRenderOnceAtTheEndOfTheFrameAndOnlyWhileShown) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_inventory();
    // Opening renders by itself, so later counts are taken relative to this value and not to zero.
    const int after_open = f.dialog->renders();
    // Three signals in one frame must cost one render. The signal only marks the view as stale,
    // and the work waits for the end of the frame.
    for (int i = 0; i < 3; ++i) Q_EMIT f.player().changed();
    EXPECT_EQ(f.dialog->renders(), after_open);
    f.frame();
    EXPECT_EQ(f.dialog->renders(), after_open + 1);
    f.click("close");
    EXPECT_FALSE(f.dialog->isVisible());
    // While hidden, the dialog ignores changes: the counter stays where it was even after a full
    // frame.
    Q_EMIT f.player().changed();
    f.frame();
    EXPECT_EQ(f.dialog->renders(), after_open + 1);
    // The view and history stay until the next entry operation.
    EXPECT_EQ(f.dialog->view().mode, "inventory");
    // The page follows its parent's size.
    f.window.resize(900, 700);
    f.frame();
    // The page fills its parent from the corner, so a resize of the window must reach it even
    // while it is closed, as here.
    EXPECT_EQ(f.dialog->geometry(), QRect(0, 0, 900, 700));
    // The dark layer takes presses and closes nothing.
    f.dialog->open_inventory();
    // The point near the corner lies on the dialog's own dark layer, away from the page. The press
    // must stop there; the comparison box behaves otherwise and is dismissed by a press on its
    // dark area.
    QTest::mouseClick(f.dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.dialog->isVisible());
}

// ---- Pick, comparison and equip -------------------------------------------------------------

TEST(GearDialogPick, CompareThenEquipAnItemWornByAnotherHero) {
    GearDialogFixture f;
    f.bag();
    // Picks a weapon for a hero while the best candidate is worn by another. i2 is an armour and
    // i4 a talisman, so neither is listed.
    f.dialog->open_pick(QStringLiteral("elwin"), QStringLiteral("arme"));
    EXPECT_EQ(f.dialog->title(), "Arme de Elwin");
    EXPECT_EQ(f.rows("item_"), QStringList({"i3", "i6", "i5", "i1"}));
    EXPECT_TRUE(f.has_line("Porté par Brann"));
    // A piece worn by someone else can still be compared; the wearer is named on the row and again
    // in the box.
    EXPECT_EQ(f.text_of("compare_i3"), "Comparer");
    EXPECT_EQ(f.text_of("voir_i3"), "Voir");
    f.screenshot("gear_pick");

    f.click("compare_i3");
    // Offline the comparison is worked out on the spot, so the box is there right after the click.
    // Online it has to be waited for.
    ASSERT_EQ(f.dialog->boxes().size(), 1u);
    GearCompareBox* box = f.dialog->boxes().front();
    EXPECT_EQ(box->title(), "Comparer pour Elwin");
    // The last line warns that equipping will undress the present wearer. It appears when the
    // piece is on another hero.
    EXPECT_TRUE(box->text().endsWith("\n\nRunes et bonus de set compris.\nLa pièce sera retirée de Brann."));
    EXPECT_EQ(box->panel()->size(), GearCompareBox::PANEL_SIZE);
    EXPECT_GE(box->equip_button()->height(), GearCompareBox::BUTTON_HEIGHT);
    f.screenshot("gear_compare_box");
    f.click("compare_equip");
    // Equipping ends the pick, so the whole dialog closes along with the box.
    EXPECT_FALSE(f.dialog->isVisible());
    EXPECT_EQ(get_string(f.player().find_item("i3"), "hero"), "elwin");
    // The piece must have moved, not been copied: no weapon may be left among what Brann wears.
    for (const Record& worn : f.player().gear_of("brann"))
        EXPECT_NE(get_string(worn, "slot"), "arme");
    EXPECT_TRUE(f.dialog->boxes().empty());
}

// On the hero's own piece, comparing would have no meaning, so the row offers to take it off
// instead. Doing so keeps the dialog open, and the row then turns into an ordinary candidate with
// its compare button.
TEST(GearDialogPick, RetirerTakesOffTheHerosOwnItem) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_pick(QStringLiteral("brann"), QStringLiteral("arme"));
    EXPECT_EQ(f.text_of("remove_i3"), "Retirer");
    EXPECT_EQ(f.text_of("compare_i3"), "<absent>");
    f.click("remove_i3");
    EXPECT_EQ(get_string(f.player().find_item("i3"), "hero"), "");
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.text_of("compare_i3"), "Comparer");
}

// Goes through three ways of leaving a comparison: its cancel button, a press on its dark area,
// and closing the dialog under it. None of them may equip the piece.
TEST(GearDialogPick, CancelDimAndClosingDiscardTheBoxes) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_pick(QStringLiteral("elwin"), QStringLiteral("arme"));
    f.click("compare_i3");
    // A second comparison can be asked for while the first box is open. The boxes pile up in order
    // of opening, so front() is i3 and back() is i5.
    f.click("compare_i5");
    ASSERT_EQ(f.dialog->boxes().size(), 2u);
    GearCompareBox* top = f.dialog->boxes().back();  // the newest box is on top
    QTest::mouseClick(top->cancel_button(), Qt::LeftButton);
    // A direct mouse click does not run the frame, so it is run here before the boxes are counted.
    f.frame();
    ASSERT_EQ(f.dialog->boxes().size(), 1u);
    // Cancelling removes the top box alone; the one for i3 is left as it was.
    EXPECT_EQ(f.dialog->boxes().front()->item(), "i3");
    QTest::mouseClick(f.dialog->boxes().front(), Qt::LeftButton, {}, QPoint(4, 4));
    f.frame();
    EXPECT_TRUE(f.dialog->boxes().empty());
    f.click("compare_i5");
    ASSERT_EQ(f.dialog->boxes().size(), 1u);
    f.dialog->close();
    f.frame();
    EXPECT_TRUE(f.dialog->boxes().empty());
    // Looks at the widget tree as well as at boxes(): a box dropped from the list but still a
    // child of the dialog would show again with it.
    EXPECT_TRUE(f.dialog->findChildren<GearCompareBox*>().isEmpty());
    EXPECT_EQ(get_string(f.player().find_item("i5"), "hero"), "");
}

// Checks the text on its own, without a dialog. Each stat reads "before → after (difference)", and
// a stat missing from either side counts as 0, so {"hp":5} against {} gives "PV : 5 → 0 (-5)". The
// sign is written even for no change, as "(+0)". An empty hero name leaves out the line about
// taking the piece off.
TEST(GearDialogPick, ComparisonText) {
    struct Row {
        const char* comparison;
        const char* other;
        const char* text;
    };
    const Row rows[] = {
        {R"({"before":{"hp":1000,"atk":120,"def":80,"spd":100},"after":{"hp":1100,"atk":120,"def":60,"spd":103}})",
         "", "PV : 1000 → 1100 (+100)\nAttaque : 120 → 120 (+0)\nDéfense : 80 → 60 (-20)\n"
             "Vitesse : 100 → 103 (+3)\n\nRunes et bonus de set compris."},
        {R"({"before":{"hp":5},"after":{}})", "Brann",
         "PV : 5 → 0 (-5)\nAttaque : 0 → 0 (+0)\nDéfense : 0 → 0 (+0)\nVitesse : 0 → 0 (+0)\n\n"
         "Runes et bonus de set compris.\nLa pièce sera retirée de Brann."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(comparison_text(parse_json(row.comparison), QString::fromUtf8(row.other)),
                  QString::fromUtf8(row.text));
}

// ---- Item sheet and rune choice -------------------------------------------------------------

TEST(GearDialogSheet, LevelsUpgradeAndLocks) {
    GearDialogFixture f;
    // Starts with 150 gold, enough for one upgrade of i1 at 100 but not for the next one at 200.
    f.bag(150);
    f.dialog->open_item(QStringLiteral("i5"));
    EXPECT_EQ(f.dialog->title(), "Lame d'Ardanel");
    EXPECT_TRUE(f.has_line("Arme · ★★★★★"));
    EXPECT_TRUE(f.has_line("Niveau +15 / 15"));
    EXPECT_TRUE(f.has_line("Niveau maximum atteint."));
    // At the highest level the upgrade button is absent. When gold is short it is shown but
    // disabled, as i1 shows further down, so the two cases can be told apart.
    EXPECT_EQ(f.text_of("upgrade"), "<absent>");
    EXPECT_TRUE(f.has_line("Emplacements de runes (3)"));
    // Sockets are numbered from 1 for the player, while the button names such as fill_0 count from
    // 0.
    EXPECT_TRUE(f.has_line("Emplacement 3 : vide"));

    f.dialog->open_item(QStringLiteral("i1"));  // ★3 at 0: 100 gold to the next level
    EXPECT_EQ(f.text_of("upgrade"), "Améliorer : 100 or");
    EXPECT_TRUE(f.shown("upgrade")->isEnabled());
    f.click("upgrade");
    EXPECT_EQ(get_int(f.player().find_item("i1"), "level"), 1);
    EXPECT_TRUE(f.has_line("Niveau +1 / 15"));
    EXPECT_EQ(f.text_of("upgrade"), "Améliorer : 200 or");
    EXPECT_FALSE(f.shown("upgrade")->isEnabled());  // 50 gold left

    f.dialog->open_item(QStringLiteral("i4"));  // free and locked
    EXPECT_TRUE(f.has_line(
        "Personne ne porte cette pièce. Équipe-la depuis la fiche d'un héros (écran Équipe)."));
    EXPECT_EQ(f.text_of("recycle_item"), "Recycler (+150 or)");
    // A locked piece keeps its recycling button, greyed out, with the gain still readable.
    // Unlocking enables it in place.
    EXPECT_FALSE(f.shown("recycle_item")->isEnabled());
    f.click("lock_i4");
    EXPECT_TRUE(f.shown("recycle_item")->isEnabled());

    f.dialog->open_item(QStringLiteral("i3"));
    EXPECT_TRUE(f.has_line("Porté par Brann."));
    // A worn piece offers no recycling at all. Taking it off brings the button back, worth 500
    // gold for this ★4 at +1.
    EXPECT_EQ(f.text_of("recycle_item"), "<absent>");
    f.click("unequip");
    EXPECT_EQ(get_string(f.player().find_item("i3"), "hero"), "");
    EXPECT_EQ(f.text_of("recycle_item"), "Recycler (+500 or)");
}

// Once the piece is gone its sheet has nothing to show. Opened directly, the sheet has no history
// and the dialog closes; opened from the inventory, it goes back to the list.
TEST(GearDialogSheet, RecyclingClosesFromAnEntryAndGoesBackFromTheInventory) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_item(QStringLiteral("i1"));
    f.click("recycle_item");
    EXPECT_EQ(f.text_of("recycle_item"), "Confirmer le recyclage (+150 or)");
    f.click("recycle_item");
    EXPECT_TRUE(f.player().find_item("i1").empty());
    EXPECT_FALSE(f.dialog->isVisible());

    f.dialog->open_inventory();
    f.click("voir_i2");
    f.click("recycle_item");
    f.click("recycle_item");
    EXPECT_TRUE(f.player().find_item("i2").empty());
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.dialog->view().mode, "inventory");
}

TEST(GearDialogSheet, RecyclingThatGainsNothingStaysPending) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_item(QStringLiteral("i1"));
    f.click("recycle_item");
    // Worn meanwhile by another screen: the rules refuse and the button keeps waiting.
    for (Record& item : f.player().items)
        if (get_string(item, "uid") == "i1") item["hero"] = "pip";
    // No changed() signal was sent, so the sheet still shows its armed button. The check that
    // stops this press is made by the rules on the bag as it is now, and it ends in an error in
    // the log with the item kept.
    f.press("recycle_item");
    f.frame();
    EXPECT_FALSE(f.player().find_item("i1").empty());
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_TRUE(f.log_has("error: Retire et déverrouille d'abord les équipements à recycler."));
}

TEST(GearDialogSheet, SertirGoesBackAndTheDiagramShowsChanger) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_item(QStringLiteral("i5"));
    auto* diagram = f.dialog->list()->findChild<SocketDiagram*>();
    ASSERT_NE(diagram, nullptr);
    // A ★5 item has three sockets, and the diagram has one button for each.
    ASSERT_EQ(diagram->buttons().size(), 3u);
    EXPECT_EQ(caption(diagram->buttons()[1]), "2 · Vide");
    f.click("fill_0");
    EXPECT_EQ(f.dialog->view().mode, "rune_pick");
    // The view keeps the socket as an index from 0; the heading below turns index 0 into
    // "emplacement 1".
    EXPECT_EQ(f.dialog->view().index, 0);
    EXPECT_EQ(f.dialog->title(), "Sertir une rune");
    EXPECT_TRUE(f.has_line("Lame d'Ardanel ★★★★★  +15 · emplacement 1"));
    // Free runes first; the one set in another item is offered too.
    EXPECT_EQ(f.rows("rune_"), QStringList({"r2", "r3", "r10", "r9", "r1"}));
    // Setting a rune ends the choice and returns to the item's sheet, which the history still
    // held.
    f.click("socket_r2");
    EXPECT_EQ(f.dialog->view().mode, "item");
    EXPECT_EQ(get_string(f.player().find_rune("r2"), "item"), "i5");
    // Looked up again because the sheet was left and rendered anew; the earlier pointer may belong
    // to a widget that is gone.
    diagram = f.dialog->list()->findChild<SocketDiagram*>();
    EXPECT_EQ(caption(diagram->buttons()[0]), "1 · Changer");
    EXPECT_EQ(f.text_of("change_0"), "Changer");

    // The diagram's second socket opens its rune choice; a rune already in this item is not
    // offered again.
    QTest::mouseClick(diagram->buttons()[2], Qt::LeftButton);
    f.frame();
    // Index 2 is the third button of the diagram. Socket 1 stays empty and is used at the end of
    // the test.
    EXPECT_EQ(f.dialog->view().index, 2);
    EXPECT_FALSE(f.rows("rune_").contains("r2"));
    f.click("socket_r1");  // moved out of Brann's item
    EXPECT_EQ(get_string(f.player().find_rune("r1"), "item"), "i5");
    // The socket left in Brann's item becomes an empty string in its place. The array keeps its
    // length, so the position of the other sockets does not shift.
    EXPECT_EQ(get_array(f.player().find_item("i3"), "runes")[0], "");
    f.screenshot("gear_item_sheet_three_sockets");
    f.click("fill_1");
    f.screenshot("gear_rune_choice");
}

// Both the rune choice and the sheet under it depend on i5. When the item leaves the bag, going
// back one step would land on a sheet with nothing to show, so the dialog unwinds to the first
// view that still stands, the inventory.
TEST(GearDialogSheet, AnItemThatVanishesGoesBack) {
    GearDialogFixture f;
    f.bag();
    f.dialog->open_inventory();
    f.click("voir_i5");
    f.click("fill_0");
    // The two entries are the inventory and the sheet; the rune choice is the current view and is
    // not in the history.
    EXPECT_EQ(f.dialog->history_size(), 2u);
    Record kept = Record::array();
    for (const Record& item : f.player().items)
        if (get_string(item, "uid") != "i5") kept.push_back(item);
    // Replaces the whole array, as a new state would, so no record of i5 is left to find by its
    // uid.
    f.player().items = kept;
    Q_EMIT f.player().changed();
    f.frame();
    EXPECT_EQ(f.dialog->view().mode, "inventory");
    EXPECT_TRUE(f.dialog->isVisible());

    // Opening a sheet for a uid the bag lacks has no earlier view to return to, so the dialog ends
    // up closed.
    f.dialog->open_item(QStringLiteral("i404"));
    EXPECT_FALSE(f.dialog->isVisible());
}

// ---- Online -------------------------------------------------------------------------------------

TEST(GearDialogOnline, ThePlayersPathSendsTheTablesRequests) {
    GearDialogFixture f(true);
    f.player().apply_state(f.server_state());
    // The state the server will send back after the recycling: 1450 gold and the items without i1
    // and i2. The client must show this state, so it is made to agree with the notice of 450 gold.
    Record after = f.server_state(1450);
    Record kept = Record::array();
    for (const Record& item : after["items"])
        if (get_string(item, "uid") != "i1" && get_string(item, "uid") != "i2") kept.push_back(item);
    after["items"] = kept;
    f.session.server.answer_json("POST", "/gear/salvage", Record{{"gold", 450}, {"state", after}});
    f.dialog->open_inventory();
    f.click("voir_i1");
    f.click("back");
    f.click("recycle_items3");
    // Opening, visiting a sheet, going back and the first recycling press are all local. Only the
    // confirmed press may reach the server.
    EXPECT_TRUE(f.session.server.requests().empty());
    f.click("recycle_items3");
    // Online the result comes with the answer, so the test waits for the gold to change instead of
    // reading it right after the click.
    ASSERT_TRUE(f.wait_until([&] { return f.player().gold == 1450; }));
    f.frame();
    ASSERT_EQ(f.session.server.requests().size(), 1u);
    EXPECT_EQ(f.session.server.requests()[0].path, "/gear/salvage");
    // The uids go out in the order of the list on screen, where i2 at +2 stands before i1 at level
    // 0.
    EXPECT_EQ(f.session.server.requests()[0].json(), parse_json(R"({"uids":["i2","i1"]})"));
    EXPECT_TRUE(f.wait_until([&] { return f.log_has("notice: Recyclage : +450 or"); }));
    EXPECT_TRUE(f.has_line("Or : 1 450"));

    // Built on the state after the recycling, so equipping does not bring the recycled pieces
    // back.
    Record equipped = after;
    for (Record& item : equipped["items"])
        if (get_string(item, "uid") == "i3") item["hero"] = "elwin";
    f.session.server.answer_json(
        "POST", "/gear/compare",
        parse_json(R"({"comparison":{"before":{"hp":900,"atk":100,"def":50,"spd":100},
                                     "after":{"hp":900,"atk":130,"def":50,"spd":100}}})"));
    f.session.server.answer_json("POST", "/gear/equip", Record{{"ok", true}, {"state", equipped}});
    f.dialog->open_pick(QStringLiteral("elwin"), QStringLiteral("arme"));
    f.click("compare_i3");
    ASSERT_TRUE(f.wait_until([&] { return f.dialog->boxes().size() == 1; }));
    // These figures exist nowhere but in the scripted answer, which shows that online the box
    // prints the server's comparison and not one of its own.
    EXPECT_TRUE(f.dialog->boxes().front()->text().startsWith("PV : 900 → 900 (+0)\nAttaque : 100 → 130 (+30)"));
    f.click("compare_equip");
    // The dialog stays up until the server has accepted the change, hence the wait on its
    // visibility.
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->isVisible(); }));
    EXPECT_EQ(get_string(f.player().find_item("i3"), "hero"), "elwin");
    const auto& log = f.session.server.requests();
    // The count covers the whole test: one recycling, one comparison, one equip. A repeated or
    // stray request would show here.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].path, "/gear/compare");
    EXPECT_EQ(log[1].json(), parse_json(R"({"item":"i3","hero":"elwin"})"));
    EXPECT_EQ(log[2].path, "/gear/equip");
    EXPECT_EQ(log[2].json(), parse_json(R"({"item":"i3","hero":"elwin"})"));
}

// One row for each press that changes something on the server: how to reach the button, then the
// path and the body expected. Locks send the state wanted, so i1 (free) sends true and r3 (locked)
// sends false. Taking a piece off uses the equip path with an empty hero.
TEST(GearDialogOnline, EachPressSendsItsRequest) {
    struct Row {
        std::function<void(GearDialog&)> open;
        const char* button;
        const char* path;
        const char* body;
    };
    const Row rows[] = {
        {[](GearDialog& d) { d.open_inventory(); }, "lock_i1", "/gear/lock", R"({"uid":"i1","locked":true})"},
        {[](GearDialog& d) { d.open_inventory(QStringLiteral("runes")); }, "lock_r3", "/runes/lock",
         R"({"uid":"r3","locked":false})"},
        {[](GearDialog& d) { d.open_inventory(QStringLiteral("runes")); }, "unsocket_r1", "/runes/unsocket",
         R"({"rune":"r1"})"},
        {[](GearDialog& d) { d.open_pick(QStringLiteral("brann"), QStringLiteral("arme")); }, "remove_i3",
         "/gear/equip", R"({"item":"i3","hero":""})"},
        {[](GearDialog& d) { d.open_item(QStringLiteral("i1")); }, "upgrade", "/gear/upgrade", R"({"item":"i1"})"},
        {[](GearDialog& d) { d.open_item(QStringLiteral("i3")); }, "unsocket_r1", "/runes/unsocket",
         R"({"rune":"r1"})"},
        {[](GearDialog& d) { d.open_item(QStringLiteral("i3")); }, "unequip", "/gear/equip",
         R"({"item":"i3","hero":""})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // A new fixture for each row gives an empty request log, so requests()[0] is the request
        // of this row.
        GearDialogFixture f(true);
        f.player().apply_state(f.server_state());
        f.session.server.answer_json("POST", row.path, Record{{"ok", true}});
        row.open(*f.dialog);
        f.click(QString::fromUtf8(row.button));
        ASSERT_TRUE(f.wait_until([&] { return !f.session.server.requests().empty(); }));
        EXPECT_EQ(f.session.server.requests()[0].path, row.path);
        EXPECT_EQ(f.session.server.requests()[0].json(), parse_json(row.body));
    }
}

TEST(GearDialogOnline, SocketingGoesBackAndRecyclingARuneTakesTwoPresses) {
    GearDialogFixture f(true);
    f.player().apply_state(f.server_state());
    // The answer carries no state, and the dialog must still go back to the sheet on success
    // alone.
    f.session.server.answer_json("POST", "/runes/socket", Record{{"ok", true}});
    f.session.server.answer_json("POST", "/runes/salvage", Record{{"gold", 80}});
    f.dialog->open_item(QStringLiteral("i5"));
    f.click("fill_1");
    f.click("socket_r9");
    ASSERT_TRUE(f.wait_until([&] { return f.dialog->view().mode == "item"; }));
    // The index sent counts from 0, like the button fill_1 that opened the choice: 1 is the second
    // socket.
    EXPECT_EQ(f.session.server.requests()[0].json(), parse_json(R"({"rune":"r9","item":"i5","index":1})"));

    f.dialog->open_inventory(QStringLiteral("runes"));
    f.click("recycle_r2");
    f.frame();
    // Still the one request from the socketing, so the first press sent nothing.
    EXPECT_EQ(f.session.server.requests().size(), 1u);
    f.click("recycle_r2");
    ASSERT_TRUE(f.wait_until([&] { return f.session.server.requests().size() == 2; }));
    EXPECT_EQ(f.session.server.requests()[1].path, "/runes/salvage");
    // A single rune goes out as a list of one uid.
    EXPECT_EQ(f.session.server.requests()[1].json(), parse_json(R"({"uids":["r2"]})"));
}

// A comparison may be answered late. The answer belongs to the opening of the dialog that asked
// for it, and must be dropped if that opening has ended, even when the dialog is visible again.
TEST(GearDialogOnline, AComparisonAnsweredAfterCloseOrReopenOpensNothing) {
    GearDialogFixture f(true);
    f.player().apply_state(f.server_state());
    testing::ScriptedAnswer held = testing::ScriptedAnswer::json(
        parse_json(R"({"comparison":{"before":{"hp":1},"after":{"hp":2}}})"));
    held.held = true;
    f.session.server.answer("POST", "/gear/compare", held);

    f.dialog->open_pick(QStringLiteral("elwin"), QStringLiteral("arme"));
    f.click("compare_i3");
    // Makes sure the request has reached the server before closing; otherwise the test could close
    // first and prove nothing about a late answer.
    ASSERT_TRUE(f.wait_until([&] { return f.session.server.count("/gear/compare") == 1; }));
    f.click("close");
    f.session.server.release("/gear/compare");
    // No condition can be waited for when nothing should happen, so the answer is given time to
    // arrive before looking for a box.
    f.settle();
    EXPECT_TRUE(f.dialog->findChildren<GearCompareBox*>().isEmpty());

    // Closed and opened again before the answer: the answer belongs to the view left.
    f.dialog->open_pick(QStringLiteral("elwin"), QStringLiteral("arme"));
    f.click("compare_i5");
    ASSERT_TRUE(f.wait_until([&] { return f.session.server.count("/gear/compare") == 2; }));
    f.dialog->close();
    // Opens the same hero and slot again, so the view looks just like the one that asked.
    // Comparing the two views would not tell them apart.
    f.dialog->open_pick(QStringLiteral("elwin"), QStringLiteral("arme"));
    f.session.server.release("/gear/compare");
    f.settle();
    EXPECT_TRUE(f.dialog->findChildren<GearCompareBox*>().isEmpty());

    // An empty comparison opens no box either.
    f.session.server.answer_json("POST", "/gear/compare", Record{{"comparison", Record::object()}});
    f.click("compare_i5");
    f.wait_until([&] { return f.session.server.count("/gear/compare") == 3; });
    f.settle();
    // The dialog is open and the answer is in time here; the box is missing because there is
    // nothing to compare.
    EXPECT_TRUE(f.dialog->boxes().empty());
}

// ---- A bag the server and a replaced gear.json spoil -------------------------------------------

TEST(GearDialogBadInput, OddItemsAndRunesShowAsPlainText) {
    // Starts from the packaged tables and adds a slot and a rune type whose ids hold slashes, dots
    // and an accent, and a name with markup. The rest of the table stays valid, so a failure comes
    // from the odd entries.
    Record gear = PackagedFiles::data("gear");
    gear["slots"]["Épée/../x"] = {{"name", "<b>Bizarre</b>"}, {"names", {{"3", "Chose"}}}, {"stat", "atk_pct"}};
    gear["runes"]["../feu"] = {{"name", "Feu"}, {"stat", "dmg_pct"}, {"values", {{"3", 2}}}, {"set_desc", "x"}};
    // Hands the altered table to the fixture as the data/gear.json to use, before the dialog and
    // the player's state exist.
    GearDialogFixture f(true, {{"data/gear.json", dump_json(gear)}});
    Record state = f.server_state();
    // Each item spoils something else: no rarity, a huge rarity with a string in place of the rune
    // list, a level above the maximum with more runes than sockets, a number as a rune uid, and a
    // negative level. All five must still get a row.
    state["items"] = parse_json(R"([
      {"uid": "a", "slot": "arme", "rarity": 0, "level": 0, "runes": [], "hero": ""},
      {"uid": "b", "slot": "arme", "rarity": 1000000000, "level": 0, "runes": "r1", "hero": ""},
      {"uid": "c", "slot": "arme", "rarity": 3, "level": 40, "runes": ["x", "y", "z"], "hero": "inconnu"},
      {"uid": "d", "slot": "Épée/../x", "rarity": 3, "level": 0, "runes": [7], "hero": ""},
      {"uid": "e", "slot": "arme", "rarity": 9, "level": -3, "runes": [""], "hero": "brann"}
    ])");
    // The links disagree on purpose: item c lists x, y and z, but x names an item the bag lacks, y
    // names none, and z alone names c.
    state["runes"] = parse_json(R"([
      {"uid": "x", "type": "aube", "rarity": 3, "item": "i404"},
      {"uid": "y", "type": "../feu", "rarity": 3, "item": ""},
      {"uid": "z", "type": "aube", "rarity": 77, "item": "c"}
    ])");
    f.player().apply_state(state);
    f.dialog->open_inventory();
    EXPECT_EQ(f.rows("item_").size(), 5u);
    EXPECT_TRUE(f.has_line("Arme ·  "));                      // rarity 0: no name, no star
    EXPECT_TRUE(f.has_line("Arme ·  ★★★★★"));                 // a huge rarity: five stars
    EXPECT_TRUE(f.has_line("Porté par inconnu"));             // a hero the catalogue lacks
    EXPECT_TRUE(f.has_line("Runes : Aube ★★★"));               // one ★3 socket of three uids
    // The markup in the name appears as typed, so the label treats it as plain text.
    EXPECT_TRUE(f.has_line("<b>Bizarre</b> · Chose ★★★"));
    // Bounds each line's length: one star per point of rarity would make item b's line a billion
    // characters long.
    for (const QString& line : f.lines()) EXPECT_LE(line.size(), 200) << line.toStdString();
    // Ids outside [a-z0-9_] name no picture.
    auto* odd_row = f.dialog->list()->findChild<QWidget*>(QStringLiteral("item_d"));
    ASSERT_NE(odd_row, nullptr);
    // The id is not turned into a file name, so the box stays without a picture instead of looking
    // outside the picture folder.
    for (PictureBox* icon : odd_row->findChildren<PictureBox*>()) EXPECT_TRUE(icon->picture().isNull());

    f.click("tab_runes");
    EXPECT_EQ(f.rows("rune_").size(), 3u);
    // A rune in a missing item names none; one in an item of the bag names it.
    auto row_lines = [&f](const char* name) {
        QStringList out;
        // Gathers the labels of one row alone, since has_line would also accept a line from
        // another row.
        for (TextLabel* l : f.dialog->list()->findChild<QWidget*>(QString::fromLatin1(name))->findChildren<TextLabel*>())
            out << l->text();
        return out.join('|');
    };
    // The row reads the rune's own item field. Item c lists x among its runes, but that does not
    // count here.
    EXPECT_FALSE(row_lines("rune_x").contains("Sertie dans"));
    EXPECT_TRUE(row_lines("rune_z").contains("Sertie dans Épée de fer ★★★  +40"));
    // A rarity of 77 is drawn as five stars, the same limit as for items.
    EXPECT_TRUE(row_lines("rune_z").contains("Rune Aube ★★★★★"));
    for (PictureBox* icon : f.dialog->list()->findChild<QWidget*>(QStringLiteral("rune_y"))->findChildren<PictureBox*>())
        EXPECT_TRUE(icon->picture().isNull());

    // Every sheet renders; a level above the highest fills the bar and offers no upgrade.
    for (const char* uid : {"a", "b", "c", "d", "e"}) {
        SCOPED_TRACE(uid);
        f.dialog->open_item(QString::fromLatin1(uid));
        EXPECT_TRUE(f.dialog->isVisible());
    }
    f.dialog->open_item(QStringLiteral("c"));
    auto* bar = f.dialog->list()->findChild<Bar*>(QStringLiteral("level_bar"));
    ASSERT_NE(bar, nullptr);
    // Level 40 out of 15 is held to the end of the bar, while the text elsewhere still gives the
    // true +40.
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(f.text_of("upgrade"), "<absent>");
    // The number of sockets comes from the rarity, one for ★3, and not from the three uids in the
    // list.
    EXPECT_TRUE(f.has_line("Emplacements de runes (1)"));
    f.dialog->open_item(QStringLiteral("e"));
    // A level of -3 is held to the empty end of the bar.
    EXPECT_EQ(f.dialog->list()->findChild<Bar*>(QStringLiteral("level_bar"))->value(), 0);
}

}  // namespace
}  // namespace ardanel
