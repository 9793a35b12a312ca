/*
 * Checks how heroes are obtained and improved: paying for a summon, what a further copy becomes,
 * awakening, levels, and the choice of camp. Tests set tickets, gems, gold or copies on f.state,
 * call PlayerRules, and compare the Action with the state. Balances are often placed exactly at a
 * price or one below it, so that the edge of each rule is covered. Copies, awakening and levels
 * depend on each other: spare copies pay for awakening, and the awakening reached limits how many
 * spares are kept.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "rules/gacha_config.h"

namespace ardanel {
namespace {

using testing::GameFixture;

// A summon is paid whole in tickets or whole in gems. With 9 tickets and 1600 gems, ten pulls take
// all the gems and leave the 9 tickets; with 1599 gems the summon is refused, although both
// together would cover it. A count of -5 must be refused too, or the payment would add tickets.
TEST(SummonRules, PaymentTakesTicketsFirstAndNeverMixes) {
    struct Row {
        int64_t tickets, gems, count;
        const char* banner;
        bool pays;
        int64_t tickets_after, gems_after;
    };
    const Row rows[] = {
        {10, 0, 10, "featured", true, 0, 0},        {9, 1600, 10, "featured", true, 9, 0},
        {9, 1599, 10, "featured", false, 9, 1599},  {0, 160, 1, "voile", true, 0, 0},
        {0, 1280, 10, "beginner", true, 0, 0},      {10, 0, 10, "beginner", true, 0, 0},
        {10, 1280, 1, "beginner", false, 10, 1280}, {10, 1600, 10, "inconnu", false, 10, 1600},
        {5, 0, -5, "featured", false, 5, 0},        {5, 0, 0, "featured", false, 5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.banner) + " x" + std::to_string(row.count));
        GameFixture f;
        f.start();
        // Set after start(), so that the summon sees exactly the amounts of the row.
        f.state.tickets = row.tickets;
        f.state.gems = row.gems;
        // can_pay and summon must agree: the first answers before anything is spent, the second
        // decides again by itself.
        EXPECT_EQ(f.state.can_pay(row.count, row.banner), row.pays);
        const Action<Record> got = PlayerRules::summon(f.state, f.ctx, row.count, row.banner);
        EXPECT_EQ(got.refused, !row.pays);
        EXPECT_TRUE(got.error.empty());  // a summon that cannot be paid is refused silently
        // The count is cast on paid rows only; -5 as a size_t would be a huge number.
        EXPECT_EQ(got.value.size(), row.pays ? static_cast<size_t>(row.count) : 0u);
        EXPECT_EQ(got.save, row.pays);
        EXPECT_EQ(f.state.tickets, row.tickets_after);
        EXPECT_EQ(f.state.gems, row.gems_after);
    }
}

// The beginner banner sells ten pulls at once, at 1280 gems instead of 1600. After 10 pulls
// another ten still fit; after 11 they do not, so can_pay refuses even though gems are plentiful.
TEST(SummonRules, BeginnerOnlyForTenWithTenLeft) {
    GameFixture f;
    f.state.gems = 100000;
    EXPECT_EQ(f.state.gem_cost(10, "beginner"), 1280);
    EXPECT_EQ(f.state.gem_cost(10, "featured"), 1600);
    EXPECT_TRUE(f.state.beginner_open());
    for (const int64_t done : {0, 10, 11, 20}) {
        // Loads a gacha record that holds nothing but the number of beginner pulls done.
        f.state.gacha->from_dict(Record{{"beginner_pulls", done}});
        EXPECT_EQ(f.state.can_pay(10, "beginner"), done <= 10) << done;
        EXPECT_FALSE(f.state.can_pay(1, "beginner"));
        EXPECT_EQ(f.state.beginner_open(), done < GachaConfig::BEGINNER_MAX_PULLS);
    }
}

TEST(SummonRules, ABannerWithAnEmptyPoolIsNeverPaid) {
    // A pack without any 3-star hero: every pull would need one.
    Record heroes = Record::array();
    const Record file = PackagedFiles::data("heroes");  // a loop over a temporary's key would
    for (const Record& h : file["heroes"]) {              // read it after its end
        if (get_int(h, "rarity") != 3) heroes.push_back(h);
    }
    GameFixture f(testing::catalogue_with_heroes(heroes));
    // Gems and tickets would each pay for ten pulls alone, so the refusal can come only from the
    // empty pool. Neither balance may move.
    f.state.gems = 1600;
    f.state.tickets = 10;
    EXPECT_FALSE(f.state.can_pay(10, "featured"));
    const Action<Record> got = PlayerRules::summon(f.state, f.ctx, 10, "featured");
    EXPECT_TRUE(got.refused);
    EXPECT_EQ(f.state.gems, 1600);
    EXPECT_EQ(f.state.tickets, 10);
}

TEST(SummonRules, SurplusCopiesByRarity) {
    // The 7th copy with 5 spares at awakening 0 is kept; the 8th pays shards (and gold at 3*).
    struct Row {
        const char* hero;
        int64_t rarity, shards, gold;
    };
    for (const Row row :
         {Row{"brann", 3, 1, 200}, Row{"garrok", 4, 5, 0}, Row{"aurelion", 5, 25, 0}}) {
        SCOPED_TRACE(row.hero);
        GameFixture f;
        // Six copies obtained: the first gave the hero and the other five are the spares set
        // below.
        f.state.collection[row.hero] = 6;
        f.state.dupes[row.hero] = 5;
        EXPECT_EQ(PlayerRules::add_copy(f.state, row.hero), "dupe");
        EXPECT_EQ(f.state.dupes_of(row.hero), 6);
        EXPECT_EQ(PlayerRules::add_copy(f.state, row.hero), "overflow");
        EXPECT_EQ(f.state.dupes_of(row.hero), 6);
        // Copies that overflow still count as obtained: 6 + 1 + 1 = 8, while the spares stop at 6.
        EXPECT_EQ(get_int(f.state.collection, row.hero), 8);
        EXPECT_EQ(GachaConfig::surplus_shards(row.rarity), row.shards);
        EXPECT_EQ(GachaConfig::surplus_gold(row.rarity), row.gold);
    }
    GameFixture f;
    EXPECT_EQ(PlayerRules::add_copy(f.state, "nyx"), "new");
    // At awakening 6 no spare has a use left, so the next copy overflows even with no spares held.
    // The limit is on awakening plus spares, not on spares alone.
    f.state.awakening["nyx"] = 6;
    EXPECT_EQ(PlayerRules::add_copy(f.state, "nyx"), "overflow");
}

TEST(SummonRules, PullsCompleteTheirHistoryEntries) {
    GameFixture f;
    f.start();
    f.state.tickets = 10;
    const int64_t shards_before = f.state.shards;
    const Action<Record> got = PlayerRules::summon(f.state, f.ctx, 10, "featured");
    ASSERT_EQ(got.value.size(), 10u);
    int64_t shards = 0;
    for (const Record& r : got.value) {
        EXPECT_TRUE(r.contains("new") && r.contains("shards") && r.contains("gold"));
        // Adds up the shards noted on the pulls; the balance must have grown by exactly that sum,
        // so no record may promise shards that were not paid.
        shards += get_int(r, "shards");
    }
    EXPECT_EQ(f.state.shards - shards_before, shards);
    // The history holds the same records, keys included.
    EXPECT_EQ(*f.state.gacha->history().front(), got.value.back());
}

TEST(SummonRules, AwakeningRefusalsAndSpareCopies) {
    GameFixture f;
    f.own("garrok");
    // Read from the rules, so the test still holds if the price changes.
    const int64_t cost = get_int(f.state.awaken_info("garrok"), "cost");
    ASSERT_GT(cost, 0);
    Action<int> got = PlayerRules::awaken(f.state, f.ctx, "garrok");
    EXPECT_EQ(got.value, -1);
    EXPECT_EQ(got.error, PlayerRules::AWAKEN_DUPE);
    f.state.dupes["garrok"] = 1;
    // One stone short, with the spare copy in place, so the stones are the reason left to refuse.
    f.state.stones = cost - 1;
    got = PlayerRules::awaken(f.state, f.ctx, "garrok");
    EXPECT_EQ(got.error, "Il faut " + std::to_string(cost) + " Pierres d'éveil (Tour d'Ardanel).");
    f.state.stones = cost;
    got = PlayerRules::awaken(f.state, f.ctx, "garrok");
    // The value is the awakening reached, here 0 + 1; a refusal gives -1.
    EXPECT_EQ(got.value, 1);
    EXPECT_TRUE(got.save && got.changed);
    EXPECT_EQ(f.state.stones, 0);
    EXPECT_FALSE(f.state.dupes.contains("garrok"));  // the last spare took its key along
    f.state.awakening["garrok"] = 6;
    EXPECT_EQ(PlayerRules::awaken(f.state, f.ctx, "garrok").error, PlayerRules::AWAKEN_MAX);
    // A hero not owned gets the same refusal as one at the top; awakening_of tells them apart with
    // -1.
    EXPECT_EQ(PlayerRules::awaken(f.state, f.ctx, "nyx").error, PlayerRules::AWAKEN_MAX);
    EXPECT_EQ(f.state.awakening_of("nyx"), -1);
}

TEST(SummonRules, LevelsStopAtTheFirstUnpaidLevelOrTheCap) {
    GameFixture f;
    f.own("brann");
    f.state.gold = 20 + 40 + 60;  // levels 1, 2 and 3
    f.state.potions = 100;
    // Asks for 90 levels but pays level by level: 20 + 40 + 60 = 120 gold buys three, from level 1
    // to 4, and the rest is dropped without an error.
    Action<int> got = PlayerRules::level_up(f.state, f.ctx, "brann", 90);
    EXPECT_EQ(got.value, 3);
    EXPECT_EQ(f.state.level_of("brann"), 4);
    EXPECT_EQ(f.state.gold, 0);
    got = PlayerRules::level_up(f.state, f.ctx, "brann", 1);
    EXPECT_EQ(got.value, 0);
    EXPECT_TRUE(got.refused && got.error.empty() && !got.save);
    f.state.gold = 1'000'000'000;
    f.state.potions = 1'000'000;
    // From level 4 to the cap of 30 is 26 levels, however much gold is left.
    EXPECT_EQ(PlayerRules::level_up(f.state, f.ctx, "brann", 90).value, 26);
    EXPECT_EQ(f.state.level_of("brann"), 30);
    EXPECT_TRUE(f.state.next_level_cost("brann").empty());
    // A hero not owned has no level to buy: the next load would drop it.
    EXPECT_TRUE(f.state.next_level_cost("nyx").empty());
    EXPECT_EQ(PlayerRules::level_up(f.state, f.ctx, "nyx", 5).value, 0);
    EXPECT_FALSE(f.state.levels.contains("nyx"));
}

// Each level goes to the lowest hero at that moment, and a tie goes to the one earlier in the
// team. Pip and elwin are level at 10, so the single level that can be paid goes to pip.
TEST(SummonRules, TeamLevelsGoToTheLowestFirstInTeamOrder) {
    GameFixture f;
    f.own("brann", 12);
    f.own("pip", 10);
    f.own("elwin", 10);
    f.state.team = Record::array({"brann", "pip", "elwin"});
    f.state.gold = 200;  // one level 10 -> 11
    f.state.potions = 100;
    Action<int> got = PlayerRules::level_up_team(f.state, f.ctx);
    EXPECT_EQ(got.value, 1);
    EXPECT_EQ(f.state.level_of("pip"), 11);
    EXPECT_EQ(f.state.level_of("elwin"), 10);
    EXPECT_EQ(PlayerRules::team_levels_text(got.value), "Équipe : +1 niveau");
    // The lowest is chosen again after each level: elwin 10 to 11 for 200, pip 11 to 12 for 220,
    // elwin 11 to 12 for 220, 640 in all. The whole team then stands at 12.
    f.state.gold = 200 + 220 + 220;  // elwin 10, then pip 11 and elwin 11 (pip first)
    got = PlayerRules::level_up_team(f.state, f.ctx);
    EXPECT_EQ(got.value, 3);
    EXPECT_EQ(f.state.level_of("pip"), 12);
    EXPECT_EQ(f.state.level_of("elwin"), 12);
    EXPECT_EQ(PlayerRules::team_levels_text(3), "Équipe : +3 niveaux répartis");
    got = PlayerRules::level_up_team(f.state, f.ctx);
    EXPECT_EQ(got.error, PlayerRules::TEAM_LEVEL_NONE);
    EXPECT_EQ(PlayerRules::team_levels_text(0), "");
}

// The first choice and the first change are free; after that a change costs 500 gems.
TEST(SummonRules, CampCosts) {
    GameFixture f;
    f.state.gems = 500;
    EXPECT_EQ(f.state.camp_change_cost(), 0);
    EXPECT_TRUE(PlayerRules::set_camp(f.state, f.ctx, "Lumière").value);
    // As long as the player has not chosen a look, the outfit follows the camp.
    EXPECT_EQ(get_string(f.state.avatar, "outfit"), "robe_aube");
    EXPECT_EQ(f.state.camp_change_cost(), 0);
    EXPECT_TRUE(PlayerRules::set_camp(f.state, f.ctx, "Ombre").value);
    EXPECT_EQ(f.state.camp_changes, 1);
    EXPECT_EQ(f.state.gems, 500);
    EXPECT_EQ(f.state.camp_change_cost(), 500);
    // Choosing the current camp again is refused before the price matters, so nobody pays for no
    // change.
    Action<bool> same = PlayerRules::set_camp(f.state, f.ctx, "Ombre");
    EXPECT_TRUE(same.refused && same.error.empty());
    EXPECT_TRUE(PlayerRules::set_camp(f.state, f.ctx, "Neutre").refused);
    f.state.gems = 499;
    EXPECT_EQ(PlayerRules::set_camp(f.state, f.ctx, "Lumière").error,
              "Il faut 500 gemmes pour changer de camp.");
    f.state.gems = 500;
    f.state.avatar_custom = true;
    EXPECT_TRUE(PlayerRules::set_camp(f.state, f.ctx, "Lumière").value);
    EXPECT_EQ(f.state.gems, 0);
    EXPECT_EQ(get_string(f.state.avatar, "outfit"), "manteau_voile");  // a chosen look stays
}

}  // namespace
}  // namespace ardanel
