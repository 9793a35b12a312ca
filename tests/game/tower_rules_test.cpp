/*
 * Plays tower fights and weekly trials through PlayerRules and checks both the returned Action and
 * the player state it leaves behind. A test writes the part of f.state it cares about, calls
 * fight, then compares keys, currencies, best floor and drops with the values from before. Game
 * settings come from packaged files, which a ScopedPackagedOverride replaces for as long as it
 * lives, so it has to exist before the fight that should see it. The trial fixture builds on the
 * tower one and swaps in its own fight.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "game_fixture.h"
#include "rules/awakening_config.h"
#include "rules/gear_config.h"
#include "rules/trial_config.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::GameFixture;
using testing::ScopedPackagedOverride;

// gear.json with another daily key count.
std::string _gear_with_keys(int64_t keys_per_day) {
    // Starts from the packaged record so that the other gear settings keep their packaged values
    // and a result can only differ through the key count.
    Record gear = PackagedFiles::data("gear");
    gear["tower"]["keys_per_day"] = keys_per_day;
    return dump_json(gear);
}

// One event running on the quiet day with these bonuses.
std::string _events_with(const Record& bonus) {
    // The dates span the fixture's day, 2026-06-01, so the event is active without moving the
    // clock. Its name comes back in the reward, where a test looks for it.
    return dump_json(Record{{"events", Record::array({Record{{"id", "essai"},
                                                             {"name", "Essai"},
                                                             {"start", "2026-05-25"},
                                                             {"end", "2026-06-10"},
                                                             {"bonus", bonus}}})}});
}

// Fixture with a started game and strong starters. Level 60 is enough to win the low floors, which
// the reward checks rely on; a test that needs a defeat takes the levels away again.
class TowerRules : public ::testing::Test {
  protected:
    TowerRules() {
        f.start();
        for (const std::string_view id : PlayerState::STARTERS)
            f.state.levels[std::string(id)] = 60;
    }
    // Read from the fixture's clock and not the real one, so it matches the fixed dates written in
    // the tests.
    std::string today() const { return f.state.today(f.clock); }
    // Three outcomes must be told apart: a refusal sets refused, a defeat is not refused but has
    // an empty reward, and a win has a filled reward.
    Action<Record> fight(int64_t floor_n) {
        return PlayerRules::fight_tower(f.state, f.ctx, floor_n);
    }
    GameFixture f;
};

TEST_F(TowerRules, KeysGoDailyFirstThenBonusThenRefuse) {
    ScopedPackagedOverride files{{{"data/gear.json", _gear_with_keys(3)}}};
    // Two of three daily keys are used and one bonus key is held, so 3 - 2 + 1 = 2 keys are left.
    f.state.tower = Record{{"best", 0}, {"keys_day", today()}, {"keys_used", 2}, {"bonus", 1}};
    EXPECT_EQ(PlayerRules::tower_keys_left(f.state, today()), 2);

    struct Step {
        int64_t keys_used, bonus, left;
    };
    // The first fight takes the last daily key: used goes from 2 to 3 and the bonus stays 1. The
    // second has no daily key left, so used stays 3 and the bonus drops to 0.
    const Step steps[] = {{3, 1, 1}, {3, 0, 0}};
    for (const Step& step : steps) {
        const Action<Record> won = fight(1);
        ASSERT_FALSE(won.refused);
        // A lost fight spends no key, so the counts below only mean something after a win.
        ASSERT_FALSE(get_object(won.value, "reward").empty());
        EXPECT_EQ(get_int(f.state.tower, "keys_used"), step.keys_used);
        EXPECT_EQ(get_int(f.state.tower, "bonus"), step.bonus);
        EXPECT_EQ(PlayerRules::tower_keys_left(f.state, today()), step.left);
    }
    const Action<Record> refused = fight(1);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.error, PlayerRules::TOWER_KEYS);
    EXPECT_EQ(refused.value, Record::object());
}

TEST_F(TowerRules, KeyCountsByDayAndUnlimited) {
    struct Row {
        int64_t keys_per_day;
        const char* keys_day;
        int64_t keys_used, bonus, left;
    };
    const Row rows[] = {
        {3, "2026-06-01", 2, 1, 2},  // today: 1 daily key and 1 bonus
        {3, "2026-05-31", 3, 0, 3},  // yesterday's count starts again
        {3, "", 0, 0, 3},            // a new player
        {3, "2026-06-01", 5, 0, 0},  // more used than allowed: never below 0
        {0, "2026-06-01", 40, 0, GearConfig::UNLIMITED_KEYS},
        {-2, "", 0, 4, GearConfig::UNLIMITED_KEYS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys_per_day);
        SCOPED_TRACE(row.keys_day);
        // Lives for one pass of the loop, so it is gone before the next row installs its own key
        // count.
        ScopedPackagedOverride files{{{"data/gear.json", _gear_with_keys(row.keys_per_day)}}};
        f.state.tower = Record{{"best", 0},
                               {"keys_day", row.keys_day},
                               {"keys_used", row.keys_used},
                               {"bonus", row.bonus}};
        EXPECT_EQ(PlayerRules::tower_keys_left(f.state, today()), row.left);
    }
    // Unlimited keys never fall.
    ScopedPackagedOverride files{{{"data/gear.json", _gear_with_keys(0)}}};
    // The tower record is still that of the last row, with best at 0, so floor 1 is open. The win
    // is required first, because only a win could have used a key.
    ASSERT_FALSE(get_object(fight(1).value, "reward").empty());
    EXPECT_EQ(PlayerRules::tower_keys_left(f.state, today()), GearConfig::UNLIMITED_KEYS);
}

TEST_F(TowerRules, FloorsOpenOneByOne) {
    // With best at 3, floors up to 4 are open; 5 is the nearest one that is still closed.
    f.state.tower["best"] = 3;
    // Above best + 1, and no floor at all (0 or below, which would be fought against nobody).
    for (const int64_t floor_n : {5, 0, -1, 51}) {
        SCOPED_TRACE(floor_n);
        const Action<Record> refused = fight(floor_n);
        EXPECT_TRUE(refused.refused);
        EXPECT_EQ(refused.error, PlayerRules::TOWER_FLOOR);
        EXPECT_EQ(refused.value, Record::object());
    }
    // None of the four refusals may cost a key. The last argument covers a record that has no such
    // field yet.
    EXPECT_EQ(get_int(f.state.tower, "keys_used", 0), 0);

    const int64_t gems = f.state.gems;
    // Kept as a Record of its own, because the Action is a temporary that ends with this
    // statement.
    const Record first = get_object(fight(4).value, "reward");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(get_bool(first, "first"));
    EXPECT_EQ(get_int(first, "gems"), 30);
    EXPECT_EQ(get_int(first, "gold"), 0);
    EXPECT_EQ(get_int(first, "stones"), AwakeningConfig::tower_stones(4, true));
    EXPECT_EQ(f.state.gems, gems + 30);
    EXPECT_EQ(get_int(f.state.tower, "best"), 4);

    // Read after the first win, so that its stones are not counted as part of the replay's pay.
    const int64_t gold = f.state.gold;
    const int64_t stones = f.state.stones;
    const Record replay = get_object(fight(4).value, "reward");
    ASSERT_FALSE(replay.empty());
    EXPECT_FALSE(get_bool(replay, "first"));
    EXPECT_EQ(get_int(replay, "gems"), 0);
    EXPECT_EQ(get_int(replay, "gold"), 250);
    EXPECT_EQ(get_int(replay, "stones"), AwakeningConfig::tower_stones(4, false));
    const Record& drop = get_object(replay, "drop");
    // The drop can itself be gold, which is paid on top of the floor's 250. A drop of 40 gold, for
    // example, must raise the total by 290.
    const int64_t drop_gold = get_string(drop, "kind") == "gold" ? get_int(drop, "gold") : 0;
    EXPECT_EQ(f.state.gold, gold + 250 + drop_gold);
    EXPECT_EQ(f.state.stones, stones + get_int(replay, "stones"));
    EXPECT_EQ(get_int(f.state.tower, "best"), 4);
    EXPECT_FALSE(has_key(replay, "event"));
    EXPECT_FALSE(has_key(replay, "bonus_drops"));
}

TEST_F(TowerRules, ALostFightSpendsNothing) {
    // Without stored levels the starters are too weak for floor 50, which makes the defeat certain
    // enough to test.
    for (const std::string_view id : PlayerState::STARTERS) f.state.levels.erase(std::string(id));
    // Opens floor 50, so the fight is really played and lost and not refused as a closed floor.
    f.state.tower["best"] = 49;
    const Record before = f.state.tower;
    const int64_t gems = f.state.gems;
    const Action<Record> lost = fight(50);
    EXPECT_FALSE(lost.refused);
    EXPECT_TRUE(lost.save);
    EXPECT_EQ(get_string(get_object(lost.value, "battle"), "winner"), "enemy");
    EXPECT_EQ(get_object(lost.value, "reward"), Record::object());
    EXPECT_EQ(get_int(f.state.tower, "keys_used", 0), get_int(before, "keys_used", 0));
    EXPECT_EQ(f.state.gems, gems);
}

TEST_F(TowerRules, TowerLootEventAddsBonusDropsAndAFullBagGivesGold) {
    ScopedPackagedOverride files{{{"data/events.json", _events_with(Record{{"butin_tour", 2}})}}};
    const Record reward = get_object(fight(1).value, "reward");
    ASSERT_EQ(get_array(reward, "bonus_drops").size(), 2u);
    EXPECT_EQ(get_string(reward, "event"), "Essai");

    // Both bags full: every drop turns into gold, and the gold is paid.
    while (static_cast<int64_t>(f.state.items.size()) < GearConfig::inventory_max())
        f.state.items.push_back(Record{{"uid", "x"}, {"slot", "arme"}, {"rarity", 3}});
    // The rune bag is filled as well, since a drop that still found room there would not turn into
    // gold.
    while (static_cast<int64_t>(f.state.runes.size()) < GearConfig::runes_max())
        f.state.runes.push_back(Record{{"uid", "y"}, {"type", "force"}, {"rarity", 3}});
    const int64_t gold = f.state.gold;
    // Floor 1 was won above, so this is a replay.
    const Record full = get_object(fight(1).value, "reward");
    int64_t drop_gold = 0;
    Record drops = get_array(full, "bonus_drops");
    // The fight's own drop joins the two from the event, which gives the three checked below.
    drops.push_back(get_object(full, "drop"));
    ASSERT_EQ(drops.size(), 3u);
    for (const Record& drop : drops) {
        EXPECT_EQ(get_string(drop, "kind"), "gold");
        EXPECT_GT(get_int(drop, "gold"), 0);
        drop_gold += get_int(drop, "gold");
    }
    EXPECT_EQ(f.state.gold, gold + get_int(full, "gold") + drop_gold);
    EXPECT_EQ(static_cast<int64_t>(f.state.items.size()), GearConfig::inventory_max());
}

TEST_F(TowerRules, ABrokenEventFileNeverMakesCurrenciesNegative) {
    // A negative gold factor and a huge drop count.
    ScopedPackagedOverride files{
        {{"data/events.json", _events_with(Record{{"or", -3.0}, {"butin_tour", 1'000'000'000}})}}};
    // Makes floor 1 a replay, the kind of win that pays gold, so the negative factor has an amount
    // to act on.
    f.state.tower["best"] = 1;
    const int64_t gold = f.state.gold;
    const Record reward = get_object(fight(1).value, "reward");
    ASSERT_FALSE(reward.empty());
    EXPECT_GE(get_int(reward, "gold"), 0);
    EXPECT_GE(f.state.gold, gold);
    EXPECT_LE(static_cast<int64_t>(get_array(reward, "bonus_drops").size()),
              PlayerRules::MAX_BONUS_DROPS);
}

// Trials with bosses any levelled team beats.
const char* EASY_TRIALS = R"({"rotation": [{"monster": "loup", "mechanic": "givre"}],
    "levels": [1, 1, 1], "hp_mult": 1.0, "unlock_stages": 10,
    "titles": {"epreuves": {"name": "Maître des épreuves", "how": "..."}}})";

// Trial version of the fixture. Its fight hides the inherited one, which is not virtual, so the
// number passed in these tests is a tier and not a floor.
class TrialRules : public TowerRules {
  protected:
    TrialRules() { f.state.stages_cleared = 10; }
    Action<Record> fight(int64_t tier) { return PlayerRules::fight_trial(f.state, f.ctx, tier); }
    // A member, so the easy trials stay in force for the whole test. The base constructor runs
    // first, which means f.start() has already finished when this is installed.
    ScopedPackagedOverride files{{{"data/trials.json", EASY_TRIALS}}};
};

TEST_F(TrialRules, TiersInOrderAndOneCompletedWeek) {
    // Nothing is beaten yet, so tier 2 is still locked; 0, 4 and -1 lie outside the three tiers of
    // the rotation.
    for (const int64_t tier : {2, 0, 4, -1}) {
        const Action<Record> refused = fight(tier);
        EXPECT_TRUE(refused.refused) << tier;
        EXPECT_EQ(refused.error, PlayerRules::TRIAL_LOCKED);
    }
    struct Row {
        int64_t tier, best, completed;
        bool new_title;
    };
    // The first win on tier 3 completes the week and brings the title. Winning tier 3 again, or
    // going back to tier 1, changes neither the best of 3 nor the count of 1.
    const Row rows[] = {
        {1, 1, 0, false}, {2, 2, 0, false}, {3, 3, 1, true}, {3, 3, 1, false}, {1, 3, 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tier);
        const Action<Record> won = fight(row.tier);
        ASSERT_FALSE(won.refused) << won.error;
        ASSERT_EQ(get_string(get_object(won.value, "battle"), "winner"), "player");
        EXPECT_EQ(get_int(get_object(won.value, "trials"), "best"), row.best);
        EXPECT_EQ(get_int(f.state.trials, "completed_weeks"), row.completed);
        EXPECT_EQ(get_bool(won.value, "new_title"), row.new_title);
    }
    EXPECT_EQ(std::count(f.state.titles.begin(), f.state.titles.end(), Record("epreuves")), 1);
    EXPECT_EQ(f.state.title, "");  // the title shown stays
}

TEST_F(TrialRules, LockedAndTeamless) {
    // One stage short of the 10 that unlock the trials.
    f.state.stages_cleared = 9;
    EXPECT_EQ(fight(1).error, PlayerRules::TRIAL_LOCKED);
    f.state.stages_cleared = 10;
    f.state.team = Record::array();
    EXPECT_EQ(fight(1).error, PlayerRules::TRIAL_TEAM);
}

TEST_F(TrialRules, ANewZurichWeekMovesBestToLastBest) {
    for (const int64_t tier : {1, 2}) ASSERT_FALSE(fight(tier).refused);
    const std::string week = get_string(f.state.trials, "week");
    // Monday 2026-06-01 12:00 UTC; a week on, the best of the last one is kept aside.
    f.clock.advance(7 * 86400.0);
    // No fight is needed to start the new week: asking for the status moves the best of 2 to
    // last_best, and save tells the caller that the state has to be written.
    const Action<Record> status = PlayerRules::trials_status(f.state, f.ctx);
    EXPECT_TRUE(status.save);
    EXPECT_FALSE(status.changed);
    EXPECT_NE(get_string(f.state.trials, "week"), week);
    EXPECT_EQ(get_int(status.value, "best"), 0);
    EXPECT_EQ(get_int(status.value, "last_best"), 2);
    EXPECT_EQ(get_string(f.state.trials, "week"), TrialConfig::week_at(f.clock.unix_seconds()));
}

}  // namespace
}  // namespace ardanel
