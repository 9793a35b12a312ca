/*
 * Runs the player rules for quests, login rewards, idle loot, achievements and event milestones on
 * a test game whose day is 2026-06-01, and checks both what a call returns and what it leaves in
 * the player state. Quest tests build the game on a catalogue with their own quest JSON, refresh
 * the quests, track events and then claim, in that order. Achievement and event tests that need
 * their own data replace a packaged file for as long as the override object lives, so it is
 * declared before the game. Many inputs are deliberately malformed, to pin down that a reward can
 * add to a balance but not lower it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/text.h"
#include "game_fixture.h"
#include "rules/afk_config.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::GameFixture;
using testing::ScopedPackagedOverride;

// Swaps in the quest data alone: heroes, stages and story still come from the packaged files, so
// the rest of the game behaves as usual around a handful of known quests.
std::shared_ptr<const Catalogue> _catalogue_with_quests(const Record& quests) {
    return std::make_shared<const Catalogue>(
        Catalogue::from_files(PackagedFiles::data("heroes"), PackagedFiles::data("stages"), quests,
                              PackagedFiles::data("story")));
}

// A tracks "daily_all", B is finished by one summon, C counts the other finished dailies.
const char* ABC = R"({"daily": [
    {"id": "a", "event": "daily_all", "goal": 1, "reward": {"gems": 1}},
    {"id": "b", "event": "summon", "goal": 1, "reward": {"gold": 10, "note": "lu"}},
    {"id": "c", "event": "daily_quests", "goal": 1, "reward": {"gems": 100, "tickets": 2}}],
  "weekly": [{"id": "w", "event": "summon", "goal": 1, "reward": {"shards": 5}}],
  "login": [{"gems": 100}, {"gold": 5000}]})";

TEST(QuestRules, ClaimAllTakesTwoPassesAndGrantsOneSum) {
    GameFixture f(_catalogue_with_quests(parse_json(ABC)));
    PlayerRules::refresh_quests(f.state, f.ctx);
    // One summon reaches the goal of b and w directly. Quests a and c listen to other events, so
    // they can pay out below only through the progress of the other quests.
    f.state.quests->track("summon", 1);
    const Action<Record> got = PlayerRules::claim_all_quests(f.state, f.ctx);
    ASSERT_FALSE(got.refused);
    EXPECT_TRUE(got.save);
    // 101 is 100 from c plus 1 from a. Quest a stands first in the list but depends on the others,
    // so a single walk in list order would come to it too early and return 100.
    EXPECT_EQ(get_int(got.value, "gems"), 101);
    EXPECT_EQ(get_int(got.value, "gold"), 10);
    EXPECT_EQ(get_int(got.value, "tickets"), 2);
    EXPECT_EQ(get_int(got.value, "shards"), 5);
    // The balances equal the returned sums, which shows that the game began with no gems or gold
    // and that no reward was paid once per pass.
    EXPECT_EQ(f.state.gems, 101);
    EXPECT_EQ(f.state.gold, 10);
    for (const char* id : {"a", "b", "c", "w"})
        EXPECT_TRUE(f.state.quests->is_claimed(f.state.quests->find(id))) << id;
    // The calendar is never touched, and a second claim-all finds nothing.
    EXPECT_TRUE(f.state.quests->can_claim_login());
    // Claiming again must pay nothing: the call is refused and its value is an empty object, not a
    // record of zeros.
    const Action<Record> again = PlayerRules::claim_all_quests(f.state, f.ctx);
    EXPECT_TRUE(again.refused);
    EXPECT_EQ(again.value, Record::object());
}

TEST(QuestRules, OneClaimGivesACopyOfTheReward) {
    GameFixture f(_catalogue_with_quests(parse_json(ABC)));
    PlayerRules::refresh_quests(f.state, f.ctx);
    // The refusal must leave the quest claimable, because the same id is claimed with success once
    // the summon has been tracked.
    EXPECT_TRUE(PlayerRules::claim_quest(f.state, f.ctx, "b").refused);  // not finished
    f.state.quests->track("summon", 1);
    const Action<Record> got = PlayerRules::claim_quest(f.state, f.ctx, "b");
    EXPECT_EQ(got.value, parse_json(R"({"gold": 10, "note": "lu"})"));
    // The quest keeps its reward intact after the claim. If the rule moved the record out or
    // edited it while paying, this read would differ. The "note" entry is no currency, yet it has
    // to survive in both places.
    EXPECT_EQ(get_object(f.state.quests->find("b"), "reward"),
              parse_json(R"({"gold": 10, "note": "lu"})"));
    EXPECT_TRUE(PlayerRules::claim_quest(f.state, f.ctx, "b").refused);  // once
    EXPECT_TRUE(PlayerRules::claim_quest(f.state, f.ctx, "inconnue").refused);
    // The calendar needs no tracked event. Its first entry pays 100 gems, and the second call on
    // the same day is refused instead of moving on to the 5000 gold.
    EXPECT_EQ(PlayerRules::claim_login(f.state, f.ctx).value, parse_json(R"({"gems": 100})"));
    EXPECT_TRUE(PlayerRules::claim_login(f.state, f.ctx).refused);  // once a day
}

TEST(QuestRules, ABrokenQuestFileNeverTakesCurrencies) {
    const Record quests = parse_json(R"({"daily": [
        {"id": "moins", "event": "summon", "goal": 1, "reward": {"gems": -500, "gold": "mille"}},
        {"id": "enorme", "event": "summon", "goal": 1, "reward": {"gems": 9.0e18, "potions": 3}},
        {"id": "rien", "event": "summon", "goal": 1},
        {"event": "summon", "goal": 1, "reward": {"gems": 7}}, 4],
      "weekly": "aucune", "login": [{"gems": -20}, 3]})");
    // The file mixes wrong amounts (negative, text, huge), a quest without a reward, one without
    // an id, a bare number in place of a quest and a string in place of the weekly list. Building
    // the catalogue and claiming must get through all of them.
    GameFixture f(_catalogue_with_quests(quests));
    // Ten below the int64 maximum, so that the reward of 9.0e18, which fits in an int64 by itself,
    // overflows once it is added. The sum has to stop at the maximum instead of wrapping to a
    // negative balance.
    f.state.gems = std::numeric_limits<int64_t>::max() - 10;
    PlayerRules::refresh_quests(f.state, f.ctx);
    f.state.quests->track("summon", 1);
    const Action<Record> got = PlayerRules::claim_all_quests(f.state, f.ctx);
    EXPECT_FALSE(got.refused);
    // Exactly the maximum also rules out a debit: had the -500 been taken after the cap was
    // reached, the balance would end 500 lower.
    EXPECT_EQ(f.state.gems, std::numeric_limits<int64_t>::max());
    // The 3 potions sit in the same reward as the huge gem amount, so capping one currency must
    // not drop the others.
    EXPECT_EQ(f.state.potions, 3);
    EXPECT_EQ(f.state.gold, 0);
    // Back to a small balance, where taking the 20 gems of the first calendar entry would show as
    // -15.
    f.state.gems = 5;
    PlayerRules::claim_login(f.state, f.ctx);
    EXPECT_EQ(f.state.gems, 5);
}

TEST(QuestRules, GivenRewardsCountNegativeAmountsAsNothing) {
    GameFixture f;
    f.state.gold = 40;
    // An empty reward gives back an empty record, with no zero entries added.
    EXPECT_EQ(PlayerRules::give_reward(f.state, Record::object()), Record::object());
    const Record given = PlayerRules::give_reward(
        f.state, parse_json(R"({"gold": -100, "gems": 2.0, "tickets": "3", "potions": 4})"));
    // Gold stays at 40 because -100 counts as 0, not because the debit stops at zero. The other
    // amounts show the number rules: 2.0 is accepted as 2, while the text "3" is not converted and
    // gives no tickets.
    EXPECT_EQ(f.state.gold, 40);
    EXPECT_EQ(f.state.gems, 2);
    EXPECT_EQ(f.state.tickets, 0);
    EXPECT_EQ(f.state.potions, 4);
    // The returned record holds what was really given, so a screen that shows it doesn't announce
    // the -100 that was asked for.
    EXPECT_EQ(get_int(given, "gold"), 0);
    EXPECT_EQ(get_int(given, "tickets"), 0);
}

TEST(QuestRules, TheNextTestDayRenewsDailiesAndTheCalendar) {
    GameFixture f(_catalogue_with_quests(parse_json(ABC)));
    PlayerRules::refresh_quests(f.state, f.ctx);
    const std::string day = f.state.quests->day_key();
    // Takes the first calendar entry now, so that the claim at the end of the test has to return
    // the second one.
    ASSERT_FALSE(PlayerRules::claim_login(f.state, f.ctx).refused);
    f.state.quests->track("summon", 1);
    ASSERT_FALSE(PlayerRules::claim_quest(f.state, f.ctx, "b").refused);
    // Two steps in a row check that the offset adds up: 2026-06-01 plus 2 days is 2026-06-03. Both
    // calls must also ask for a save.
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(PlayerRules::test_next_day(f.state, f.ctx).save);
    EXPECT_EQ(f.state.day_offset, 2);
    EXPECT_EQ(f.state.quests->day_key(), "2026-06-03");
    EXPECT_NE(f.state.quests->day_key(), day);
    // The state's own idea of today has to agree with the key the quests were renewed under.
    EXPECT_EQ(f.state.today(f.clock), "2026-06-03");
    EXPECT_FALSE(f.state.quests->is_claimed(f.state.quests->find("b")));
    EXPECT_TRUE(f.state.quests->can_claim_login());
    // Two days have passed but one entry was claimed, so the calendar gives entry two, 5000 gold.
    // It moves on by claims and not by elapsed days.
    EXPECT_EQ(PlayerRules::claim_login(f.state, f.ctx).value, parse_json(R"({"gold": 5000})"));
}

class AfkRules : public ::testing::Test {
  protected:
    // Members are built before the constructor body runs, so f is ready here although it is
    // declared below. Five cleared stages unlock the chest and are the 5 passed to AfkConfig::loot
    // in the tests.
    AfkRules() { f.state.stages_cleared = 5; }
    GameFixture f;
};

TEST_F(AfkRules, AChestOfThirtyHoursPaysItsCap) {
    const int64_t now = f.clock.unix_seconds();
    f.state.afk = AfkConfig::new_state(now - 30 * 3600);
    const Record status = PlayerRules::afk_status(f.state, f.ctx);
    // 30 hours are 108,000 seconds and the cap is 43,200, so the status shows the capped time and
    // not the elapsed one.
    EXPECT_EQ(get_int(status, "seconds"), 12 * 3600);
    EXPECT_EQ(get_int(status, "cap"), 12 * 3600);
    // The expected loot comes from the same config function as the rule's, so this test checks the
    // stages, time and day passed to it, not the amounts themselves.
    const Record pending = AfkConfig::loot(5, 12 * 3600, "2026-06-01");
    EXPECT_EQ(get_object(status, "pending"), pending);
    const Action<Record> got = PlayerRules::claim_afk(f.state, f.ctx);
    EXPECT_EQ(got.value, pending);
    EXPECT_EQ(f.state.gold, get_int(pending, "gold"));
    // The start moves to now and not forward by the 12 hours paid. Otherwise the 18 hours above
    // the cap would stay in the chest and the next claim would succeed.
    EXPECT_EQ(get_int(f.state.afk, "since"), now);
    // Just emptied: nothing to take.
    EXPECT_EQ(PlayerRules::claim_afk(f.state, f.ctx).error, PlayerRules::AFK_EMPTY);
}

TEST_F(AfkRules, TheFirstQuickHarvestOfANewDayCountsOne) {
    f.state.afk =
        Record{{"since", f.clock.unix_seconds()}, {"quick_day", "2026-05-31"}, {"quick_used", 2}};
    // The 2 harvests on record belong to 2026-05-31. On 2026-06-01 they no longer count, so both
    // are available again.
    EXPECT_EQ(get_int(PlayerRules::afk_status(f.state, f.ctx), "quick_left"), 2);
    const Action<Record> got = PlayerRules::quick_afk(f.state, f.ctx);
    EXPECT_EQ(got.value, AfkConfig::loot(5, AfkConfig::quick_seconds(), "2026-06-01"));
    // The count restarts with the day: 1, where adding to the old value would give 3. Day and
    // count have to change together, or the old day would reset the count at every harvest.
    EXPECT_EQ(get_int(f.state.afk, "quick_used"), 1);
    EXPECT_EQ(get_string(f.state.afk, "quick_day"), "2026-06-01");
    EXPECT_EQ(get_int(f.state.afk, "since"), f.clock.unix_seconds());  // the chest untouched
    EXPECT_FALSE(PlayerRules::quick_afk(f.state, f.ctx).refused);
    EXPECT_EQ(PlayerRules::quick_afk(f.state, f.ctx).error, PlayerRules::AFK_QUICK_USED);
}

TEST_F(AfkRules, ALockedChestRefusesBoth) {
    f.state.stages_cleared = 0;
    f.state.afk = AfkConfig::new_state(f.clock.unix_seconds() - 3600);
    // An hour of loot is waiting here, so the error must come from the 0 cleared stages and not
    // from an empty chest.
    EXPECT_EQ(PlayerRules::claim_afk(f.state, f.ctx).error, PlayerRules::AFK_LOCKED);
    EXPECT_EQ(PlayerRules::quick_afk(f.state, f.ctx).error, PlayerRules::AFK_LOCKED);
    // A state without a start time starts now.
    f.state.afk = Record::object();
    // Asking for the status also writes to the state: the missing start is filled in with the
    // current time, which the next check reads back.
    EXPECT_EQ(get_int(PlayerRules::afk_status(f.state, f.ctx), "seconds"), 0);
    EXPECT_EQ(get_int(f.state.afk, "since"), f.clock.unix_seconds());
}

const char* THREE_ACHIEVEMENTS = R"({"achievements": [
    {"id": "un", "name": "Un", "metric": "stages", "target": 1, "gems": 10},
    {"id": "deux", "name": "Deux", "metric": "pulls", "target": 0, "gems": 20,
     "title": "liberateur"},
    {"id": "trois", "name": "Trois", "metric": "heroes", "target": 4, "gems": 30},
    {"id": "loin", "name": "Loin", "metric": "tower", "target": 10, "gems": 40},
    {"id": "moins", "name": "Moins", "metric": "tower", "target": 5, "gems": -1000}],
  "titles": {"liberateur": {"name": "Libérateur"}}})";

TEST(AchievementRules, ClaimAllWithThreeFinishedAndOneTitle) {
    ScopedPackagedOverride files{{{"data/achievements.json", THREE_ACHIEVEMENTS}}};
    GameFixture f;
    f.start();
    f.state.stages_cleared = 3;
    f.state.gems = 5;
    // Finished are "un" (3 stages for a target of 1), "deux" (a target of 0 is met without any
    // pull) and "trois" (the started game owns at least 4 heroes). That makes 10 + 20 + 30 = 60
    // gems on top of the 5 held.
    const Action<Record> got = PlayerRules::claim_all_achievements(f.state);
    EXPECT_TRUE(got.save);
    EXPECT_EQ(got.value, parse_json(R"({"count": 3, "gems": 60, "titles": ["liberateur"]})"));
    EXPECT_EQ(f.state.gems, 65);
    // The title earned is also put on, besides being added to the owned ones.
    EXPECT_EQ(f.state.title, "liberateur");
    EXPECT_EQ(f.state.titles, Record::array({"liberateur"}));
    const Action<Record> again = PlayerRules::claim_all_achievements(f.state);
    EXPECT_EQ(again.value, parse_json(R"({"count": 0, "gems": 0, "titles": []})"));
    // With nothing to claim the result is a count of 0, and no save is asked for.
    EXPECT_FALSE(again.save);
    // A negative amount in a replaced file counts as nothing.
    f.state.tower["best"] = 5;
    // A best floor of 5 finishes "moins" but not "loin", which needs 10. The achievement counts as
    // claimed while its -1000 gems leave the balance at 65.
    EXPECT_EQ(PlayerRules::claim_all_achievements(f.state).value,
              parse_json(R"({"count": 1, "gems": 0, "titles": []})"));
    EXPECT_EQ(f.state.gems, 65);
}

TEST(AchievementRules, OneClaimAndItsRefusals) {
    ScopedPackagedOverride files{{{"data/achievements.json", THREE_ACHIEVEMENTS}}};
    GameFixture f;
    f.state.stages_cleared = 1;
    EXPECT_EQ(PlayerRules::claim_achievement(f.state, "loin").error,
              PlayerRules::ACHIEVEMENT_NOT_DONE);
    EXPECT_EQ(PlayerRules::claim_achievement(f.state, "nulle").error,
              PlayerRules::ACHIEVEMENT_UNKNOWN);
    EXPECT_EQ(PlayerRules::claim_achievement(f.state, "").error, PlayerRules::ACHIEVEMENT_UNKNOWN);
    // One cleared stage is just enough for the target of 1. A second claim gets the same error as
    // an unfinished achievement, so callers can't tell the two apart by it.
    EXPECT_TRUE(PlayerRules::claim_achievement(f.state, "un").value);
    EXPECT_EQ(f.state.gems, 10);
    EXPECT_EQ(PlayerRules::claim_achievement(f.state, "un").error,
              PlayerRules::ACHIEVEMENT_NOT_DONE);
}

TEST(AchievementRules, TheCountersAgreeWithTheRecordForm) {
    GameFixture f;
    f.start();
    f.own("aurelion");
    f.state.collection["inconnu"] = 3;  // not a catalogue hero: not counted
    f.state.stages_cleared = 22;
    f.state.tower["best"] = 12;
    f.state.achievements["claimed"] = Record::array({"a_etapes_10"});
    Record rules_pulls = PlayerRules::summon(f.state, f.ctx, 10, "featured").value;
    (void)rules_pulls;
    const Record rows = PlayerRules::achievement_status(f.state);
    // The rows must be the same whether they are asked for through the state or computed from the
    // record form, so a counter changed on one path alone shows up here.
    EXPECT_EQ(rows, AchievementConfig::status(PlayerRules::achievement_state(f.state)));
    ASSERT_FALSE(rows.empty());
    // a_etapes_10 is the one id marked as claimed, so the first row has to be that achievement.
    EXPECT_TRUE(get_bool(rows[0], "claimed"));
}

const char* MILESTONE_EVENTS = R"({"events": [{"id": "essai", "name": "Essai",
    "start": "2026-05-25", "end": "2026-06-10",
    "points": {"name": "Flammes", "first_clear": 3, "win": 1, "daily_cap": 8},
    "milestones": [{"at": 1, "gems": -70}, {"at": 2, "title": "inconnu"},
                   {"at": 3, "cosmetic": "head:couronne_lanternes"}]}]})";

TEST(EventRules, MilestonesNeverTakeGemsAndSkipUnknownTitles) {
    ScopedPackagedOverride files{{{"data/events.json", MILESTONE_EVENTS}}};
    GameFixture f;
    f.state.gems = 10;
    Record reward = Record::object();
    const Record battle = Record{{"winner", "player"}};
    // The event runs from 2026-05-25 to 2026-06-10, so it is open. A first clear is worth at least
    // 3 points, enough to pass the milestones at 1, 2 and 3 in one call.
    PlayerRules::event_win(f.state, f.ctx, reward, battle, true, false);
    // Fatal on purpose: the next line reads element 0, which must exist.
    ASSERT_EQ(get_array(reward, "event_points").size(), 1u);
    EXPECT_FALSE(has_key(get_array(reward, "event_points")[0], "rewards"));
    EXPECT_EQ(f.state.gems, 10);
    EXPECT_EQ(f.state.titles, Record::array());
    // The milestone at 3 still pays after a negative one and an unknown title, so a bad entry is
    // skipped without ending the walk.
    EXPECT_EQ(f.state.cosmetics, Record::array({"head:couronne_lanternes"}));
    // A series fight earns nothing.
    Record series = Record::object();
    PlayerRules::event_win(f.state, f.ctx, series, battle, false, true);
    // Either outcome is accepted: no "event_points" at all, or an entry that gained 0. The key is
    // tested first, so element 0 is read only if the list is there.
    EXPECT_FALSE(has_key(series, "event_points") &&
                 get_int(get_array(series, "event_points")[0], "gained") > 0);
}

}  // namespace
}  // namespace ardanel
