// The gem shop and the shard shop, pressed through their buttons offline and online.

#include <gtest/gtest.h>

#include "core/dates.h"
#include "dialogs/shard_shop_dialog.h"
#include "dialogs/shop_dialog.h"
#include "overlay_fixture.h"
#include "ui/picture_box.h"
#include "ui/visuals.h"

namespace ardanel {
namespace {

using testing::OverlayFixture;

// Nine entries, of which six are usable. The last three have no id, an amount given as text and a
// negative amount, and each must be dropped without disturbing the others.
const char* SIX_PACKS = R"({"beta_free": true, "packs": [
  {"id": "p1", "name": "Poignée", "gems": 300}, {"id": "p2", "name": "Bourse", "gems": 1000},
  {"id": "p3", "name": "Coffre", "gems": 3000}, {"id": "p4", "name": "Malle", "gems": 6000},
  {"id": "p5", "name": "Trésor", "gems": 12000}, {"id": "p6", "name": "Montagne", "gems": 30000},
  {"name": "Sans id", "gems": 5}, {"id": "x", "gems": "beaucoup"}, {"id": "y", "gems": -4}]})";
// beta_free holds a text here, not the boolean true. Only a real true opens the shop, so this pack
// must read as closed.
const char* CLOSED = R"({"beta_free": "oui", "packs": [{"id": "p1", "name": "Poignée", "gems": 300}]})";

TEST(ShopDialog, SixPacksThreeRowsTheLaterOnesTakeTheFourthColourAndIcon) {
    OverlayFixture<ShopDialog> f(false, {{"data/shop.json", SIX_PACKS}});
    f.dialog->open();
    f.frame();
    // An ASSERT, because the loop below indexes the icons and would run past the end of a shorter
    // list.
    ASSERT_EQ(f.dialog->pack_buttons().size(), 6u);
    EXPECT_TRUE(f.has_line(QStringLiteral("BÊTA · GRATUIT ET ILLIMITÉ")));
    // Each icon is 8 pixels wider than the last up to the fourth pack: 70, 78, 86, 94. The fifth
    // and sixth have no size of their own and stay at 94.
    const std::vector<int> sides = {70, 78, 86, 94, 94, 94};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f.dialog->pack_icons()[i]->width(), sides[i]) << i;
        // The buttons are named by their place in the list, starting at 0, not by the pack's id.
        EXPECT_EQ(f.text_of(QStringLiteral("take_%1").arg(i)), QStringLiteral("Gratuit"));
    }
    EXPECT_TRUE(f.has_line(QStringLiteral("30 000 gemmes")));
    f.screenshot("shop_six_packs");
}

TEST(ShopDialog, AClosedShopOffersNothingEvenOnline) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        OverlayFixture<ShopDialog> f(online, {{"data/shop.json", CLOSED}});
        // A working answer is ready on purpose, so the empty request log at the end shows that the
        // dialog sent nothing, not that the server had nothing to say.
        f.session.server.answer_json("POST", "/shop/gems", {{"gems_added", 300}});
        f.dialog->open();
        f.frame();
        EXPECT_TRUE(f.has_line(QStringLiteral("BOUTIQUE FERMÉE")));
        // The thanks line stays even when the shop is closed. Only the banner and the buttons
        // change.
        EXPECT_TRUE(f.has_line(QStringLiteral("Merci de tester Ardanel ! Prends autant de gemmes "
                                              "que tu veux pour essayer les invocations.")));
        EXPECT_EQ(f.text_of(QStringLiteral("take_0")), QStringLiteral("Indisponible"));
        EXPECT_FALSE(f.enabled(QStringLiteral("take_0")));
        if (!online) f.screenshot("shop_closed");
        // This covers opening as well: the packs come from the packaged data, so showing them
        // needs no request.
        EXPECT_TRUE(f.session.server.requests().empty());
    }
}

TEST(ShopDialog, AFreePackAddsGemsAndPopsItsIconUnlessMotionIsOff) {
    for (bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        Visuals::instance().set_option("motion", motion);
        // With the frame clock held still, the pop moves only by the steps given below and its
        // size can be measured at a known moment.
        FrameClock::instance().set_manual(true);
        OverlayFixture<ShopDialog> f;
        f.dialog->open();
        f.frame();
        const int64_t before = f.player().gems;
        PictureBox* icon = f.dialog->pack_icons()[1];
        // Taken before the press, since the pop changes the icon's geometry and the resting place
        // would be lost.
        const QRect at_rest = icon->geometry();
        f.click(QStringLiteral("take_1"));
        // The second packaged pack gives 1000 gems, added to what the player already had.
        EXPECT_EQ(f.player().gems, before + 1000);
        EXPECT_TRUE(f.log_has("notice: +1 000 gemmes"));
        EXPECT_EQ(f.dialog->gems_label()->text(),
                  QStringLiteral("Tes gemmes : %1").arg(UIKit::fmt(before + 1000)));
        // The count goes up in both passes. It tells that a pop was asked for, while the geometry
        // below tells whether it moved.
        EXPECT_EQ(f.dialog->pops(), 1);
        // 0.1 s into the pop the icon is larger and still centred, with 2 pixels allowed for
        // rounding. With motion off it must not have moved at all.
        FrameClock::instance().advance(0.1);
        if (motion) {
            EXPECT_GT(icon->width(), at_rest.width());
            EXPECT_NEAR(icon->geometry().center().x(), at_rest.center().x(), 2);
        } else {
            EXPECT_EQ(icon->geometry(), at_rest);
        }
        // 0.4 s after the press the pop is over and the icon is back at its resting width, give or
        // take one pixel.
        FrameClock::instance().advance(0.3);
        EXPECT_NEAR(icon->width(), at_rest.width(), 1);
        EXPECT_TRUE(f.enabled(QStringLiteral("take_0")));
        FrameClock::instance().set_manual(false);
    }
    // The last pass leaves motion off in the shared options, so it is switched on again for later
    // tests.
    Visuals::instance().set_option("motion", true);
}

TEST(ShopDialog, OnlineThePressIsOneRequestAndButtonsWaitForIt) {
    OverlayFixture<ShopDialog> f(true);
    // A held answer keeps the request outstanding until release(), which gives the test time to
    // look at the buttons in between.
    testing::ScriptedAnswer held;
    held.held = true;
    f.session.server.answer("POST", "/shop/gems", held);
    f.dialog->open();
    f.frame();
    // The first pack is pressed but the third is checked, because one outstanding request has to
    // block every pack and not just its own.
    f.click(QStringLiteral("take_0"));
    // A second press lands on a disabled button.
    EXPECT_FALSE(f.enabled(QStringLiteral("take_2")));
    // The real answer is put in place while the press is still waiting, then let through by
    // release().
    f.session.server.answer_json("POST", "/shop/gems",
                                 {{"gems_added", 300}, {"state", {{"gems", 300}}}});
    f.session.server.release("/shop/gems");
    ASSERT_TRUE(f.wait_until([&] { return f.enabled(QStringLiteral("take_2")); }));
    const auto sent = f.requests("/shop/gems");
    ASSERT_EQ(sent.size(), 1u);
    // Only the pack's id is sent. The number of gems is left to the server's answer.
    EXPECT_EQ(sent[0]->json(), Record({{"pack", "poignee"}}));
    EXPECT_EQ(f.dialog->pops(), 1);
    EXPECT_EQ(f.player().gems, 300);
}

// ---- Shard shop -------------------------------------------------------------------------------

Record _stock(const char* ends, const char* offers) {
    // The offers are pasted in as raw JSON, so they must be a complete array, and ends goes
    // between quotes as it is.
    Record s = Record::parse(std::string(R"({"week": "2026-10-05", "ends": ")") + ends +
                             R"(", "offers": )" + offers + "}");
    return s;
}

// One fault per offer: a rarity beyond five, a slot that looks like a path, an unknown kind with a
// negative price and no "left", and an offer that is sold out.
const char* ODD_OFFERS = R"([
  {"id": "hero:lyra", "kind": "hero", "hero": "lyra", "name": "Lyra", "rarity": 9, "price": 10, "limit": 1, "left": 1},
  {"id": "a", "kind": "item", "slot": "../../x", "name": "Arme", "rarity": 4, "price": 5, "limit": 1, "left": 1},
  {"id": "b", "kind": "dragon", "name": "Dragon", "price": -5, "limit": 2},
  {"id": "c", "kind": "potions", "name": "Potions", "price": 5, "limit": 3, "left": 0}])";

TEST(ShardShopDialog, AStockFromOutsideIsReadInBounds) {
    OverlayFixture<ShardShopDialog> f(true);
    f.session.server.answer_json("GET", "/shards/shop", {{"shop", _stock("2026-10-12", ODD_OFFERS)}});
    // 50 shards pay for any of these offers, so a disabled button can only be caused by the stock.
    f.player().shards = 50;
    f.dialog->open();
    // Checked before any waiting: open() returns while the request is still out, and the countdown
    // has no date to count to.
    EXPECT_EQ(f.dialog->countdown_label()->text(), QStringLiteral("Chargement…"));
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->stock().empty(); }));
    // Rarity 9 shows five gold stars; "left" missing or negative reads 0, "price" too.
    EXPECT_TRUE(f.has_line(QStringLiteral("★★★★★")));
    // This offer has a limit of 2 but no "left". Reading that as 0 gives both the sold-out caption
    // and the 0 / 2 below.
    EXPECT_EQ(f.text_of("buy_b"), QStringLiteral("Épuisé"));
    EXPECT_FALSE(f.enabled("buy_b"));
    EXPECT_TRUE(f.has_line(QStringLiteral("Stock : 0 / 2")));
    // The price of -5 is raised to 0, so a purchase can never be shown as paying the player.
    EXPECT_TRUE(f.has_line(QStringLiteral("0 éclats")));
    EXPECT_FALSE(f.enabled("buy_c"));
    EXPECT_TRUE(f.enabled("buy_a"));
    // The slot outside the allow-list gets no icon; the unknown kind the shards' icon.
    QStringList icons;
    for (PictureBox* p : f.dialog->list()->findChildren<PictureBox*>(QStringLiteral("icon")))
        icons << p->property("icon_id").toString();
    // Three icons for four offers, in list order: the hero's row has no picture under this name.
    // The first entry is empty because its slot was refused.
    EXPECT_EQ(icons, QStringList({QString(), QStringLiteral("eclats"), QStringLiteral("potions")}));
    // Besides the empty id, no picture may have been loaded for the refused slot.
    EXPECT_TRUE(f.dialog->list()->findChildren<PictureBox*>(QStringLiteral("icon"))[0]->picture().isNull());
}

TEST(ShardShopDialog, OfflineABuyShowsTheNoticeAndTheNewStock) {
    OverlayFixture<ShardShopDialog> f;
    // Enough shards for the purchase, so the button is enabled and the press is not refused for
    // lack of them.
    f.player().shards = 500;
    f.dialog->open();
    // The stock is waited for even offline, so the test does not assume it is there when open()
    // returns.
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->stock().empty(); }));
    EXPECT_TRUE(f.has_line(QStringLiteral("Héros de la semaine")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Tes éclats : 500")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Stock : 5 / 5")));
    f.screenshot("shard_shop_loaded");
    const int64_t potions = f.player().potions;
    f.click("buy_potions");
    EXPECT_TRUE(f.log_has("notice: Acheté : 50 potions"));
    EXPECT_TRUE(f.has_line(QStringLiteral("Stock : 4 / 5")));
    // Only the direction of the change is checked here, so the test does not have to know the
    // price.
    EXPECT_GT(f.player().potions, potions);
    EXPECT_LT(f.player().shards, 500);
    // The expected text is built from the player's balance after the purchase, which ties the
    // label to the real value.
    EXPECT_TRUE(f.has_line(QStringLiteral("Tes éclats : %1").arg(UIKit::fmt(f.player().shards))));
}

TEST(ShardShopDialog, TheCountdownFollowsTheGameDay) {
    OverlayFixture<ShardShopDialog> f;
    // Sunday 2026-10-11, 23:00 UTC.
    f.clock.clock.set_unix_time(double(days_from_civil(2026, 10, 11) * 86400 + 23 * 3600));
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->stock().empty(); }));
    // The stock ends on the Monday after the clock's Sunday, which is the next day.
    EXPECT_EQ(get_string(f.dialog->stock(), "ends"), "2026-10-12");
    // Only one hour is left until Monday, yet the line says 1 day: the count goes by calendar
    // days, not by hours.
    EXPECT_EQ(f.dialog->countdown_label()->text(),
              QStringLiteral("Nouveau stock lundi (dans 1 jour). Les éclats viennent des héros en "
                             "double à l'invocation."));
    // The test tool moves the game day on by nine days: still a count within the week.
    f.player().day_offset = 9;
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->stock().empty(); }));
    // 11 October plus nine days is Tuesday the 20th. The stock of that week ends on Monday the
    // 26th, hence the 6 days below.
    EXPECT_EQ(get_string(f.dialog->stock(), "ends"), "2026-10-26");
    EXPECT_TRUE(f.dialog->countdown_label()->text().contains(QStringLiteral("(dans 6 jours)")));
}

TEST(ShardShopDialog, OnlineTheLoadAndThePurchaseAreRequests) {
    OverlayFixture<ShardShopDialog> f(true);
    // The two lists differ only in "left", 3 before and 2 after, so the stock line tells which of
    // them is on screen.
    const char* offers = R"([{"id": "tickets", "kind": "tickets", "name": "1 ticket", "price": 5, "limit": 3, "left": 3}])";
    const char* after = R"([{"id": "tickets", "kind": "tickets", "name": "1 ticket", "price": 5, "limit": 3, "left": 2}])";
    f.session.server.answer_json("GET", "/shards/shop", {{"shop", _stock("2026-10-12", offers)}});
    // One answer brings the new stock and the new balance: 20 shards minus the price of 5 leaves
    // 15.
    f.session.server.answer_json("POST", "/shards/buy",
                                 {{"got", {{"kind", "tickets"}}},
                                  {"shop", _stock("2026-10-12", after)},
                                  {"state", {{"shards", 15}}}});
    f.player().shards = 20;
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->stock().empty(); }));
    f.click("buy_tickets");
    // The load route would still answer 3 left, so 2 / 3 can only come from the stock inside the
    // purchase's answer.
    ASSERT_TRUE(f.wait_until([&] { return f.has_line(QStringLiteral("Stock : 2 / 3")); }));
    EXPECT_TRUE(f.log_has("notice: Acheté : 1 ticket"));
    EXPECT_EQ(f.requests("/shards/buy").size(), 1u);
    // The request names the offer and nothing else. No price is sent along.
    EXPECT_EQ(f.requests("/shards/buy")[0]->json(), Record({{"offer", "tickets"}}));
    EXPECT_TRUE(f.has_line(QStringLiteral("Tes éclats : 15")));
}

}  // namespace
}  // namespace ardanel
