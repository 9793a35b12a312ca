// The wardrobe pressed through its tabs, piece cards and buttons, offline and against the
// scripted server.

#include <gtest/gtest.h>

#include "dialogs/wardrobe_dialog.h"
#include "overlay_fixture.h"
#include "rules/cosmetic_config.h"
#include "ui/avatar_sprite.h"

namespace ardanel {
namespace {

using testing::OverlayFixture;
using testing::ScriptedAnswer;

using WardrobeFixture = OverlayFixture<WardrobeDialog>;

// A press on a piece card of the selected tab.
void _pick(WardrobeFixture& f, const char* id) {
    // Cards are found by piece id inside the list, which holds the selected tab only, so a test
    // must press the right tab first. A missing card ends this helper but not the test that called
    // it.
    Button* card = f.dialog->list()->findChild<Button*>(QStringLiteral("piece_") + id);
    ASSERT_NE(card, nullptr) << id;
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    f.frame();
}

// The small text on a piece card. A missing card or label gives "<absent>", which cannot be
// mistaken for an empty tag and spares the caller a null check.
QString _tag(WardrobeFixture& f, const char* id) {
    Button* card = f.dialog->list()->findChild<Button*>(QStringLiteral("piece_") + id);
    TextLabel* tag = card ? card->findChild<TextLabel*>(QStringLiteral("tag")) : nullptr;
    return tag ? tag->text() : QStringLiteral("<absent>");
}

TEST(WardrobeDialog, OfflineBuyAndWearAPricedPiece) {
    WardrobeFixture f;
    f.player().gems = 500;
    f.dialog->open();
    f.frame();
    EXPECT_EQ(f.dialog->name_line()->text(), QStringLiteral("Toi"));
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("C'est ton apparence actuelle."));
    // The draft equals the saved look, so there is nothing to save: the button is there but
    // disabled. Once a piece has to be paid for, "buy" is shown and "save" is not.
    EXPECT_FALSE(f.enabled("save"));
    EXPECT_EQ(_tag(f, "eclaireur"), QStringLiteral("Portée"));
    EXPECT_EQ(_tag(f, "armure_solaire"), QStringLiteral("300 gemmes"));
    f.screenshot("wardrobe_current");

    _pick(f, "armure_solaire");
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("En essai : Armure solaire"));
    EXPECT_EQ(f.text_of("buy"), QStringLiteral("Acheter et porter (300 gemmes)"));
    EXPECT_EQ(f.shown("save"), nullptr);
    // Back to the worn piece: the current look again.
    _pick(f, "eclaireur");
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("C'est ton apparence actuelle."));
    _pick(f, "armure_solaire");
    f.screenshot("wardrobe_trying");
    f.click("buy");
    // Offline the purchase is complete when the press returns, so no wait is needed: 500 gems less
    // 300 leave 200, and the piece is worn at once.
    EXPECT_EQ(f.player().gems, 200);
    EXPECT_EQ(get_string(f.player().avatar, "outfit"), "armure_solaire");
    EXPECT_TRUE(f.log_has("notice: Nouvelle apparence enregistrée !"));
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("C'est ton apparence actuelle."));
    EXPECT_EQ(_tag(f, "armure_solaire"), QStringLiteral("Portée"));
    EXPECT_EQ(f.dialog->preview()->avatar, f.player().avatar);
}

TEST(WardrobeDialog, TooFewGemsAndAnEventPiece) {
    WardrobeFixture f;
    f.player().gems = 100;
    f.dialog->open();
    f.click("tab_head");
    _pick(f, "chapeau");
    f.click("tab_weapon");
    _pick(f, "epee");
    // The draft spans the tabs and its prices add up: hat and sword cost 200 together, more than
    // the 100 gems at hand, so the button shows the sum but stays disabled.
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("En essai : Chapeau de voyage, Épée"));
    EXPECT_EQ(f.text_of("buy"), QStringLiteral("Acheter et porter (200 gemmes)"));
    EXPECT_FALSE(f.enabled("buy"));
    // An event piece: never bought, never saved.
    f.click("tab_cape");
    _pick(f, "cape_lanternes");
    // The cape was picked last but stands between hat and sword: the names follow the order of the
    // slots, not of the presses.
    EXPECT_EQ(f.dialog->status()->text(),
              QStringLiteral("En essai : Chapeau de voyage, Cape des Lanternes, Épée — à gagner "
                             "pendant « Fête des Lanternes »"));
    // One event piece blocks the whole draft. Its text takes the place of the price, even though
    // the hat and the sword could be bought.
    EXPECT_EQ(f.text_of("buy"), QStringLiteral("Pièce d'événement : à gagner en jouant"));
    EXPECT_FALSE(f.enabled("buy"));
    EXPECT_EQ(f.shown("save"), nullptr);
    EXPECT_EQ(_tag(f, "cape_lanternes"), QStringLiteral("Événement"));
    f.screenshot("wardrobe_event_piece");

    // Opening again starts from the saved look on the first tab.
    f.dialog->open();
    f.frame();
    EXPECT_EQ(f.dialog->slot(), "outfit");
    // The draft is compared with the cleaned avatar, the form in which the dialog takes over the
    // saved look.
    EXPECT_EQ(f.dialog->draft(), CosmeticConfig::clean(f.player().avatar));
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("C'est ton apparence actuelle."));
}

TEST(WardrobeDialog, HairSwatchesAndTitles) {
    WardrobeFixture f;
    f.dialog->open();
    f.click("tab_hair_color");
    EXPECT_EQ(_tag(f, "eef0ff"), QStringLiteral("100 gemmes"));
    f.screenshot("wardrobe_hair_colours");
    f.click("tab_title");
    EXPECT_NE(f.shown("no_title"), nullptr);
    f.screenshot("wardrobe_titles");
}

TEST(WardrobeDialog, TheRoomFollowsTheCampAfterBuilding) {
    WardrobeFixture f;
    // The camp is emptied before make() and the dialog opened afterwards, so the room starts
    // without a camp and shows the light art.
    f.player().camp.clear();
    f.make();
    f.window.show();
    f.dialog->open();
    f.frame();
    // Looks up the room's first child at each call, so it reports the art as it is after a change.
    auto art = [&] { return f.dialog->room()->children().value(0)->property("art_id").toString(); };
    EXPECT_EQ(art(), QStringLiteral("dressing_light"));
    f.player().camp = "Ombre";
    // camp is a plain field and tells nobody that it was set; the room follows only once changed()
    // is emitted.
    Q_EMIT f.player().changed();
    EXPECT_EQ(art(), QStringLiteral("dressing_shadow"));
}

// The server's answer to one purchase: the pieces now owned and the gems left, under "state".
Record _bought(const Record& owned, int64_t gems) {
    return Record{{"state", {{"cosmetics", owned}, {"gems", gems}}}};
}

TEST(WardrobeDialog, ARefusalStopsTheRunAndKeepsTheDraft) {
    WardrobeFixture f(true);
    f.player().apply_state({{"gems", 1000}});
    f.dialog->open();
    f.click("tab_head");
    _pick(f, "chapeau");
    f.click("tab_cape");
    f.click("tab_weapon");
    _pick(f, "epee");
    f.click("tab_hair_color");
    _pick(f, "eef0ff");
    const Record draft = f.dialog->draft();
    // Three pieces at 100 gems each; the visit to the cape tab picked nothing and adds nothing.
    EXPECT_EQ(f.text_of("buy"), QStringLiteral("Acheter et porter (300 gemmes)"));

    // Each piece is bought with its own request. This answer grants the hair colour alone and
    // leaves 900 of the 1000 gems.
    ScriptedAnswer first = ScriptedAnswer::json(_bought(Record::array({"hair_color:eef0ff"}), 900));
    first.held = true;
    f.session.server.answer("POST", "/cosmetics/buy", first);
    f.click("buy");
    ASSERT_TRUE(f.wait_until([&] { return f.requests("/cosmetics/buy").size() == 1; }));
    EXPECT_FALSE(f.enabled("buy"));
    f.session.server.release("/cosmetics/buy");
    // The second request meets the same held answer and waits too, which leaves time to put the
    // refusal in its place before the release.
    ASSERT_TRUE(f.wait_until([&] { return f.requests("/cosmetics/buy").size() == 2; }));
    f.session.server.answer_json("POST", "/cosmetics/buy", {{"detail", "Refusé."}}, 400);
    f.session.server.release("/cosmetics/buy");
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    const auto sent = f.requests("/cosmetics/buy");
    ASSERT_EQ(sent.size(), 2u);
    // The hair colour was picked last but is sent first, so the run has an order of its own. The
    // sword would have been third and is not sent after the refusal.
    EXPECT_EQ(sent[0]->json(), Record({{"slot", "hair_color"}, {"id", "eef0ff"}}));
    EXPECT_EQ(sent[1]->json(), Record({{"slot", "head"}, {"id", "chapeau"}}));
    // The look is saved only after the pieces are bought, so a broken run must not reach this
    // request.
    EXPECT_TRUE(f.requests("/avatar").empty());
    EXPECT_EQ(f.dialog->draft(), draft);
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("En essai : Chapeau de voyage, Épée"));
    // The hair colour now belongs to the player. It leaves both the list of tried pieces and the
    // price, which drops from 300 to 200.
    EXPECT_EQ(f.text_of("buy"), QStringLiteral("Acheter et porter (200 gemmes)"));
    EXPECT_TRUE(f.log_has("error: Refusé."));
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

TEST(WardrobeDialog, ChoosingATitleOffline) {
    WardrobeFixture f;
    const std::vector<std::string> all = CosmeticConfig::all_titles();
    ASSERT_FALSE(all.empty());
    // The player owns exactly one title and shows none, so the press below is the only thing that
    // can set it.
    f.player().titles = Record::array({all.front()});
    f.player().title.clear();
    f.dialog->open();
    f.click("tab_title");
    EXPECT_EQ(f.dialog->title_line_text(), QStringLiteral("Aucun titre affiché"));
    QWidget* row = f.dialog->list()->findChild<QWidget*>(QString::fromStdString("title_" + all.front()));
    ASSERT_NE(row, nullptr);
    Button* show = row->findChild<Button*>(QStringLiteral("show_title"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), QStringLiteral("Afficher"));
    QTest::mouseClick(show, Qt::LeftButton);
    f.frame();
    EXPECT_EQ(f.player().title, all.front());
    // Looked up again, because the list may have been rebuilt by the press and the earlier pointer
    // need not be valid any more.
    row = f.dialog->list()->findChild<QWidget*>(QString::fromStdString("title_" + all.front()));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<Button*>(QStringLiteral("show_title"))->text(), QStringLiteral("Affiché"));
    // The title on show cannot be chosen a second time; "no_title" is the way to take it off, and
    // it leaves the stored title empty.
    EXPECT_FALSE(row->findChild<Button*>(QStringLiteral("show_title"))->isEnabled());
    EXPECT_EQ(f.dialog->title_line_text(),
              QString::fromStdString(CosmeticConfig::title_name(all.front())));
    f.click("no_title");
    EXPECT_TRUE(f.player().title.empty());
}

}  // namespace
}  // namespace ardanel
