/*
 * Drives the shop and account rules of PlayerRules through a GameFixture and checks both the
 * returned Action and the state left behind. Tests write balances and possessions straight into
 * f.state, call a rule, then compare; a refusal must leave the balance where it was. Some refusals
 * carry a message and others an empty error, so the exact text is part of what is checked. Tests
 * that need odd shop data install a ScopedPackagedOverride before they build the fixture. The
 * shard shop tests share a fixture class and move its clock to cross a week boundary.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/text.h"
#include "game_fixture.h"
#include "rules/cosmetic_config.h"
#include "rules/gear_config.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::GameFixture;
using testing::ScopedPackagedOverride;

// The rows share one fixture and run in order, so each depends on the earlier ones having left the
// 100 gems alone. That balance lies below the 300 of armure_solaire, which makes the price refusal
// reachable.
TEST(WardrobeRules, BuyingPieces) {
    GameFixture f;
    f.state.gems = 100;
    struct Row {
        const char* slot;
        const char* id;
        bool value;
        const char* error;
        int64_t gems_after;
    };
    const Row rows[] = {
        {"outfit", "eclaireur", true, "", 100},  // free: owned already, nothing spent
        {"outfit", "robe_crepuscule", false, PlayerRules::COSMETIC_EVENT, 100},
        {"outfit", "armure_solaire", false, "Il faut 300 gemmes pour cette pièce.", 100},
        {"outfit", "inconnue", false, "", 100},  // not in the catalogue: not for sale
        {"nulle_part", "eclaireur", false, "", 100},
        {"", "", false, "", 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.slot) + ":" + row.id);
        const Action<bool> got = PlayerRules::buy_cosmetic(f.state, row.slot, row.id);
        EXPECT_EQ(got.value, row.value);
        EXPECT_EQ(got.error, row.error);
        // Even the accepted row asks for no save, since a piece that is owned already changes
        // nothing.
        EXPECT_FALSE(got.save);
        EXPECT_EQ(f.state.gems, row.gems_after);
    }
    // The accepted free piece was not written down: a piece that costs nothing counts as owned
    // without an entry in cosmetics.
    EXPECT_EQ(f.state.cosmetics, Record::array());
    // Exactly the price, so the purchase must pass on equality and leave 300 - 300 = 0.
    f.state.gems = 300;
    EXPECT_TRUE(PlayerRules::buy_cosmetic(f.state, "outfit", "armure_solaire").value);
    EXPECT_EQ(f.state.gems, 0);
    EXPECT_EQ(f.state.cosmetics, Record::array({"outfit:armure_solaire"}));
    // With 0 gems left this can succeed only if ownership is looked at before the price. The size
    // check below shows that no duplicate entry is added.
    EXPECT_TRUE(PlayerRules::buy_cosmetic(f.state, "outfit", "armure_solaire").value);  // owned
    EXPECT_EQ(f.state.cosmetics.size(), 1u);
}

// A plain subtraction would turn 7 gems into 7 - (-50) = 57. The price has to be floored at zero,
// so the piece is given and the balance stays at 7.
TEST(WardrobeRules, ANegativePriceCostsNothing) {
    // Extends a copy of the packaged catalogue, so the other slots and pieces stay as they are.
    Record file = PackagedFiles::data("cosmetics");
    file["items"]["outfit"].push_back(Record{{"id", "cadeau"}, {"name", "Cadeau"}, {"price", -50}});
    ScopedPackagedOverride files{{{"data/cosmetics.json", dump_json(file)}}};
    GameFixture f;
    f.state.gems = 7;
    EXPECT_TRUE(PlayerRules::buy_cosmetic(f.state, "outfit", "cadeau").value);
    EXPECT_EQ(f.state.gems, 7);
}

TEST(WardrobeRules, TheLookAndTheTitle) {
    GameFixture f;
    // Starting from the default look leaves the outfit as the one piece that can cause the
    // refusal.
    Record look = CosmeticConfig::default_avatar();
    look["outfit"] = "armure_solaire";
    const Action<bool> refused = PlayerRules::set_avatar(f.state, look);
    EXPECT_EQ(refused.error, PlayerRules::AVATAR_NOT_OWNED);
    // A refused look must not mark the avatar as chosen by the player: that flag stops a camp
    // change from replacing the outfit.
    EXPECT_FALSE(f.state.avatar_custom);
    // Ownership is a "slot:id" string, the same form that buy_cosmetic writes.
    f.state.cosmetics.push_back("outfit:armure_solaire");
    EXPECT_TRUE(PlayerRules::set_avatar(f.state, look).value);
    EXPECT_TRUE(f.state.avatar_custom);
    EXPECT_EQ(get_string(f.state.avatar, "outfit"), "armure_solaire");

    const Action<bool> title = PlayerRules::set_title(f.state, "liberateur");
    EXPECT_FALSE(title.value);
    // A title not earned is refused without a message, unlike a look with a piece not owned.
    EXPECT_EQ(title.error, "");
    f.state.titles.push_back("liberateur");
    EXPECT_TRUE(PlayerRules::set_title(f.state, "liberateur").value);
    EXPECT_EQ(f.state.title, "liberateur");
    // The empty title needs no entry in titles; it is how a player takes a title off.
    EXPECT_TRUE(PlayerRules::set_title(f.state, "").value);
    EXPECT_EQ(f.state.title, "");
}

// Starts each test with 10,000 shards, far above the prices met here, so that a refusal comes from
// the rule under test unless the test lowers the balance itself.
class ShardShopRules : public ::testing::Test {
  protected:
    ShardShopRules() { f.state.shards = 10'000; }
    // Asked again at each call, so "left" and the week follow the purchases made and the clock.
    Record status() { return PlayerRules::shard_shop_status(f.state, f.ctx); }
    // Finds an offer by id in a new status; an empty record means that the id is not on sale.
    Record offer(const std::string& id) {
        // Named so that the record outlives the loop over its offers.
        const Record shop = status();
        for (const Record& o : get_array(shop, "offers"))
            if (get_string(o, "id") == id) return o;
        return Record::object();
    }
    // The first hero offer of the week.
    Record hero_offer() {
        const Record shop = status();
        for (const Record& o : get_array(shop, "offers"))
            if (get_string(o, "kind") == "hero") return o;
        return Record::object();
    }
    // Goes through the same state and context as status(), so a purchase shows up in the next
    // offer() call.
    Action<Record> buy(const std::string& id) { return PlayerRules::shard_buy(f.state, f.ctx, id); }
    GameFixture f;
};

TEST_F(ShardShopRules, ALimitOfOneRenewsOnMonday) {
    const Record shop = status();
    EXPECT_EQ(get_string(shop, "week"), "2026-06-01");
    EXPECT_EQ(get_string(shop, "ends"), "2026-06-08");
    // The rest of the test relies on a limit of one, so another value stops it here.
    ASSERT_EQ(get_int(offer("rune_5"), "limit"), 1);
    EXPECT_EQ(get_int(offer("rune_5"), "left"), 1);
    const Action<Record> got = buy("rune_5");
    ASSERT_FALSE(got.refused) << got.error;
    EXPECT_EQ(get_string(get_object(got.value, "got"), "kind"), "rune");
    EXPECT_EQ(get_int(get_object(get_object(got.value, "got"), "rune"), "rarity"), 5);
    EXPECT_EQ(f.state.shards, 10'000 - 120);
    EXPECT_EQ(get_int(offer("rune_5"), "left"), 0);
    EXPECT_EQ(buy("rune_5").error, PlayerRules::SHARD_SOLD_OUT);
    // 6 days after Monday 2026-06-01 is Sunday 2026-06-07, still inside the week. One more day
    // reaches 2026-06-08, the "ends" date, which is therefore the first day of the new week and
    // not the last of the old one.
    f.clock.advance(6 * 86400.0);  // Sunday: the same week
    EXPECT_EQ(buy("rune_5").error, PlayerRules::SHARD_SOLD_OUT);
    f.clock.advance(86400.0);  // Monday
    // No call renews the shop: the new week alone brings "left" from 0 back to 1.
    EXPECT_EQ(get_int(offer("rune_5"), "left"), 1);
    EXPECT_FALSE(buy("rune_5").refused);
}

// Tries the refusals one after the other, then checks at the end that none of them took a shard or
// recorded a purchase.
TEST_F(ShardShopRules, RefusalsComeBeforeAnyPayment) {
    EXPECT_EQ(buy("inexistante").error, PlayerRules::SHARD_GONE);
    EXPECT_EQ(buy("").error, PlayerRules::SHARD_GONE);
    // One below the price of 20, to pin the comparison at its edge.
    f.state.shards = 19;
    EXPECT_EQ(buy("cles_tour").error, "Il faut 20 éclats.");
    EXPECT_EQ(f.state.shards, 19);
    f.state.shards = 10'000;
    // Fills the bag up to its cap. The entries share one uid, as the refusal depends on their
    // number alone.
    while (static_cast<int64_t>(f.state.runes.size()) < GearConfig::runes_max())
        f.state.runes.push_back(Record{{"uid", "r"}, {"type", "force"}, {"rarity", 3}});
    EXPECT_EQ(buy("rune_4").error, PlayerRules::SHARD_RUNES_FULL);
    while (static_cast<int64_t>(f.state.items.size()) < GearConfig::inventory_max())
        f.state.items.push_back(Record{{"uid", "i"}, {"slot", "arme"}, {"rarity", 3}});
    EXPECT_EQ(buy("arme_4").error, PlayerRules::SHARD_ITEMS_FULL);
    EXPECT_EQ(f.state.shards, 10'000);
    // A refusal that was counted here would use up the weekly limit without giving anything.
    EXPECT_EQ(get_object(f.state.shard_shop, "bought"), Record::object());
}

// Buys the same hero offer in three situations: hero not owned, owned with room for a copy, and
// full. The hero is read from the offer, so the test does not depend on which one the week brings.
TEST_F(ShardShopRules, HeroOffers) {
    const Record o = hero_offer();
    ASSERT_FALSE(o.empty());
    const std::string id = get_string(o, "id");
    const std::string hero = get_string(o, "hero");
    struct Row {
        bool owned;
        int64_t awakening, dupes;
        const char* error;
        const char* got;
    };
    // Awakening and spare copies count together towards 6. With 2 + 1 = 3 there is room and the
    // spares go from 1 to 2; with 4 + 2 = 6 another copy would have no use, so the purchase is
    // refused. A null "got" marks the refused row.
    const Row rows[] = {
        {false, 0, 0, "", R"({"kind": "hero", "hero": "%s", "new": true})"},
        {true, 2, 1, "", R"({"kind": "hero", "hero": "%s", "new": false, "dupe": 2})"},
        {true, 4, 2, PlayerRules::SHARD_HERO_FULL, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.awakening);
        // Forgets the purchase of the row before; otherwise the offer's limit could refuse this
        // one for the wrong reason.
        f.state.shard_shop = Record::object();
        f.state.collection = Record::object();
        f.state.awakening = Record::object();
        f.state.dupes = Record::object();
        if (row.owned) f.state.collection[hero] = 1;
        // Zero is left out instead of stored, so the first row has no key for the hero at all.
        if (row.awakening) f.state.awakening[hero] = row.awakening;
        if (row.dupes) f.state.dupes[hero] = row.dupes;
        const int64_t shards = f.state.shards;
        const Action<Record> got = buy(id);
        EXPECT_EQ(got.error, row.error);
        // A refused purchase has no "got" to compare, but the shards must be untouched.
        if (!row.got) {
            EXPECT_EQ(f.state.shards, shards);
            continue;
        }
        std::string expected = row.got;
        // Puts the week's hero in place of the two characters "%s"; each non-null row holds that
        // mark, so find() succeeds.
        expected.replace(expected.find("%s"), 2, hero);
        EXPECT_EQ(get_object(got.value, "got"), parse_json(expected));
        EXPECT_EQ(f.state.shards, shards - get_int(o, "price"));
        EXPECT_TRUE(f.state.owns(hero));
    }
}

// The offer raises the tower's "bonus" by 2 and leaves the count of keys to tower_keys_left, which
// adds the bonus when asked. Both queries use the same day, so a daily renewal cannot explain the
// difference.
TEST_F(ShardShopRules, ATowerKeyOfferCountsAtTheNextQuery) {
    const std::string day = f.state.today(f.clock);
    const int64_t before = PlayerRules::tower_keys_left(f.state, day);
    ASSERT_FALSE(buy("cles_tour").refused);
    EXPECT_EQ(get_int(f.state.tower, "bonus"), 2);
    EXPECT_EQ(PlayerRules::tower_keys_left(f.state, day), before + 2);
}

// Each offer breaks one expectation: a negative price, an amount that overflows the balance, a
// missing limit, an unknown kind. The shop must neither pay the player shards nor wrap a balance.
TEST(ShardShopFile, BrokenOffersNeverTakeWhatIsNotThere) {
    const char* file = R"({"offers": [
        {"id": "gratuit", "kind": "gold", "amount": 50, "price": -30, "limit": 2},
        {"id": "enorme", "kind": "tickets", "amount": 9.0e18, "price": 1, "limit": 5},
        {"id": "sans_limite", "kind": "potions", "amount": 3, "price": 1},
        {"id": "bizarre", "kind": "château", "amount": 3, "price": 1, "limit": 1}],
      "heroes": []})";
    ScopedPackagedOverride files{{{"data/shard_shop.json", file}}};
    GameFixture f;
    f.state.shards = 10;
    // Room for 5 more tickets. The 9.0e18 of the offer fits in an int64_t by itself, but the sum
    // does not, so the balance must stop at the maximum instead of wrapping to a negative number.
    f.state.tickets = std::numeric_limits<int64_t>::max() - 5;
    EXPECT_FALSE(PlayerRules::shard_buy(f.state, f.ctx, "gratuit").refused);
    // The price of -30 counts as 0: the shards stay at 10 and do not rise to 40.
    EXPECT_EQ(f.state.shards, 10);
    EXPECT_EQ(f.state.gold, 50);
    EXPECT_FALSE(PlayerRules::shard_buy(f.state, f.ctx, "enorme").refused);
    EXPECT_EQ(f.state.tickets, std::numeric_limits<int64_t>::max());
    // A missing limit reads as none left, so the offer is sold out before the first purchase.
    EXPECT_EQ(PlayerRules::shard_buy(f.state, f.ctx, "sans_limite").error,
              PlayerRules::SHARD_SOLD_OUT);
    EXPECT_EQ(PlayerRules::shard_buy(f.state, f.ctx, "bizarre").error, PlayerRules::SHARD_GONE);
    // Of the four attempts, "enorme" alone took a shard: 10 - 0 - 1 = 9.
    EXPECT_EQ(f.state.shards, 9);
}

TEST(GemShopRules, PacksWhileFree) {
    GameFixture f;
    const Action<int64_t> got = PlayerRules::buy_gems(f.state, "poignee");
    EXPECT_EQ(got.value, 300);
    EXPECT_EQ(f.state.gems, 300);
    EXPECT_EQ(PlayerRules::gems_added_text(got.value), "+300 gemmes");
    // From a thousand on, the digits are grouped by three.
    EXPECT_EQ(PlayerRules::gems_added_text(3000), "+3 000 gemmes");
    const Action<int64_t> unknown = PlayerRules::buy_gems(f.state, "inconnu");
    EXPECT_EQ(unknown.value, 0);
    // An unknown pack has no message, so a caller has to look at refused to tell it from a
    // success.
    EXPECT_TRUE(unknown.refused);
    EXPECT_EQ(unknown.error, "");
    EXPECT_EQ(PlayerRules::gift_sent_text(1), "Cadeau envoyé à 1 joueur.");
    EXPECT_EQ(PlayerRules::gift_sent_text(3), "Cadeau envoyé à 3 joueurs.");
    // Nobody reached gives no text at all, so there is no "0 joueur" to show.
    EXPECT_EQ(PlayerRules::gift_sent_text(0), "");
}

// The shop is open only when "beta_free" is there and true; a missing key and a file that is not
// an object both read as closed. In an open shop, a negative amount or a pack list of the wrong
// type gives nothing and has no message.
TEST(GemShopRules, ClosedOrBrokenFiles) {
    struct Row {
        const char* file;
        const char* error;
    };
    const Row rows[] = {
        {R"({"beta_free": false, "packs": [{"id": "p", "gems": 300}]})",
         PlayerRules::GEM_SHOP_CLOSED},
        {R"({"packs": [{"id": "p", "gems": 300}]})", PlayerRules::GEM_SHOP_CLOSED},
        {R"({"beta_free": true, "packs": [{"id": "p", "gems": -300}]})", ""},
        {R"({"beta_free": true, "packs": "aucun"})", ""},
        {R"([1, 2])", PlayerRules::GEM_SHOP_CLOSED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // Declared before the fixture so that the file is in place when the fixture is built and
        // stays until it is destroyed.
        ScopedPackagedOverride files{{{"data/shop.json", row.file}}};
        GameFixture f;
        const Action<int64_t> got = PlayerRules::buy_gems(f.state, "p");
        EXPECT_EQ(got.value, 0);
        EXPECT_EQ(got.error, row.error);
        EXPECT_EQ(f.state.gems, 0);
    }
}

// Compares a played account after a reset with a second one that has just started. Progress and
// balances must match the new account, while wardrobe, titles, story scenes seen and shard shop
// purchases stay.
TEST(AccountRules, AResetKeepsTheWardrobeAndGivesBackTheStart) {
    GameFixture fresh;
    fresh.start();
    GameFixture f;
    f.start();
    // A played game.
    f.state.gems = 900;
    f.state.gold = 5000;
    f.state.stones = 40;
    f.state.stages_cleared = 12;
    f.state.tower = Record{{"best", 9}, {"keys_day", "2026-06-01"}, {"keys_used", 3}, {"bonus", 2}};
    f.own("aurelion", 30);
    f.state.team = Record::array({"aurelion"});
    f.state.trials = Record{{"week", "2026-06-01"}, {"best", 2}};
    f.state.achievements["claimed"] = Record::array({"a_etapes_10"});
    f.state.day_offset = 3;
    f.state.camp = "Ombre";
    f.state.camp_changes = 2;
    PlayerRules::summon(f.state, f.ctx, 10, "featured");
    f.state.cosmetics = Record::array({"outfit:armure_solaire"});
    f.state.avatar["outfit"] = "armure_solaire";
    f.state.avatar_custom = true;
    f.state.titles = Record::array({"liberateur"});
    f.state.title = "liberateur";
    f.state.story_seen = Record::array({"intro"});
    // Kept on purpose by the reset: if the purchases were cleared, the limit of one on rune_5
    // could be passed within the same week.
    f.state.shard_shop = Record{{"week", "2026-06-01"}, {"bought", Record{{"rune_5", 1}}}};
    // Copies the values before the reset. The comparison below lists them in the same order, which
    // an array comparison needs.
    const Record kept = Record::array({f.state.cosmetics, f.state.avatar, f.state.titles,
                                       f.state.title, f.state.story_seen, f.state.shard_shop});

    const ActionOutcome out = PlayerRules::reset(f.state, f.ctx);
    EXPECT_TRUE(out.save);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(Record::array({f.state.cosmetics, f.state.avatar, f.state.titles, f.state.title,
                             f.state.story_seen, f.state.shard_shop}),
              kept);
    EXPECT_TRUE(f.state.avatar_custom);
    EXPECT_EQ(f.state.collection, fresh.state.collection);
    EXPECT_EQ(f.state.team, fresh.state.team);
    EXPECT_EQ(f.state.items, fresh.state.items);  // the starter gear, uids from 1 again
    EXPECT_EQ(f.state.runes, fresh.state.runes);
    // The counter has to go back together with the items; the starter gear takes its uids from 1
    // again.
    EXPECT_EQ(f.state.next_uid, fresh.state.next_uid);
    EXPECT_EQ(f.state.tower, PlayerState::default_tower());
    EXPECT_EQ(f.state.achievements, PlayerState::default_achievements());
    EXPECT_EQ(f.state.trials, Record::object());
    EXPECT_EQ(f.state.gacha->total_pulls(), 0);
    EXPECT_EQ(f.state.gems, PlayerState::START_GEMS);
    EXPECT_EQ(f.state.gold + f.state.stones + f.state.shards + f.state.potions, 0);
    EXPECT_EQ(f.state.levels, Record::object());
    EXPECT_EQ(f.state.stages_cleared, 0);
    EXPECT_EQ(f.state.day_offset, 0);
    EXPECT_EQ(f.state.camp, "");
    EXPECT_EQ(f.state.camp_changes, 0);
    // The idle chest counts from the moment of the reset, so it holds no time from the old game.
    EXPECT_EQ(get_int(f.state.afk, "since"), f.clock.unix_seconds());
    EXPECT_EQ(f.state.quests->day_key(), "2026-06-01");
}

// The fixture is not started, so its balances begin at zero and the totals are the amounts
// granted.
TEST(TestTools, AmountsAddUp) {
    GameFixture f;
    EXPECT_TRUE(PlayerRules::add_test_gems(f.state).save);
    EXPECT_TRUE(PlayerRules::add_test_resources(f.state).changed);
    EXPECT_EQ(f.state.gems, 1600);
    EXPECT_EQ(f.state.gold, 20000);
    EXPECT_EQ(f.state.potions, 300);
    EXPECT_EQ(f.state.stones, 100);
}

}  // namespace
}  // namespace ardanel
