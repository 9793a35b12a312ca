/*
 * Feeds damaged, outdated and valid saves to SaveData::repair and checks the state that comes out.
 * Each case is a partial save with the keys expected after the repair, checked against the
 * packaged heroes and a fixed time. Two further tests cover what holds for the result as a whole:
 * it has exactly the known keys in their order, and repairing it again changes nothing.
 */
#include "game/save_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/packaged_files.h"
#include "game/rule_books.h"
#include "rules/afk_config.h"
#include "rules/awakening_config.h"
#include "rules/gear_config.h"
#include "rules/trial_config.h"

namespace ardanel {
namespace {

// Fixed because idle chests and trial weeks depend on the time. The Monday of this week is
// 2026-12-28, the week key expected in the trials cases.
constexpr int64_t NOW = 1'798'675'200;  // Thursday 2026-12-31, 00:00 UTC

// Indexes the packaged heroes by id, the form in which the repair looks them up. Names such as
// "ghost" in the cases are unknown because this record lacks them.
Record _catalogue() {
    Record by_id = Record::object();
    const Record file = PackagedFiles::data("heroes");
    for (const Record& hero : get_array(file, "heroes")) {
        by_id[get_string(hero, "id")] = hero;
    }
    return by_id;
}

Record _repair(const Record& stored) {
    // A named local, so it lives until the repair has returned even if the context merely refers
    // to it.
    const Record heroes = _catalogue();
    return SaveData::repair(stored, SaveContext{heroes, NOW});
}

struct RepairCase {
    std::string name;
    // Holds just the keys the case is about. The repair has to fill in the others by itself.
    Record stored;
    Record expected;  // the keys to check, with what the load must make of them
};

// Values that follow from the growth and gear rules are computed from the configs, so a change of
// those rules moves the expectations with it. In the team case the second "pip" and the number 7
// are dropped before the cut to four, which leaves vesper, pip, ilo and brann. In the past trials
// week the best of 2 becomes last_best, best restarts at 0 and the 3 completed weeks stay.
std::vector<RepairCase> _cases() {
    // The level cap depends on the awakening: pip, awakened twice, comes down from 999 to this
    // value.
    const int64_t cap_at_2 = AwakeningConfig::max_level(2);
    // The limit for awakening and spares together. With an awakening of 4, the 5 spares are cut to
    // top - 4.
    const int64_t top = AwakeningConfig::max_awakening();
    // The item keeps what it had and gets one empty socket per socket its rarity now has.
    Record item{{"uid", "i3"}, {"slot", "arme"},  {"rarity", 5},
                {"level", 2},  {"runes", {"r4"}}, {"locked", false}};
    // Starts from the one stored rune "r4" and adds empty sockets behind it, so the rune has to
    // keep its place.
    while (static_cast<int64_t>(item["runes"].size()) < GearConfig::sockets(5)) {
        item["runes"].push_back("");
    }
    // A save without an "awakening" key counts as old, and its spares are rebuilt from the copies:
    // 4 copies give 3, since the first is the hero itself, while 9 would give 8 and are cut to the
    // maximum. The 1 spare stored in that save is ignored. The uid counter must lie above every
    // number held, whatever the letter: with i3 and r4 a stored 2 becomes 5. A stored counter that
    // is too large is brought down, but not below a long uid still held.
    std::vector<RepairCase> cases{
        {"unknown_hero_loses_everything_it_had",
         {{"collection", {{"brann", 1}, {"ghost", 3}}},
          {"levels", {{"ghost", 10}, {"brann", 7}}},
          {"awakening", {{"ghost", 2}}},
          {"dupes", {{"ghost", 1}}},
          {"team", {"ghost", "brann"}},
          {"items",
           {{{"uid", "i1"}, {"slot", "arme"}, {"rarity", 3}, {"hero", "ghost"}},
            {{"uid", "i2"}, {"slot", "arme"}, {"rarity", 3}, {"hero", "brann"}}}}},
         {{"collection", {{"brann", 1}}},
          {"levels", {{"brann", 7}}},
          {"awakening", Record::object()},
          {"dupes", Record::object()},
          {"team", {"brann"}},
          {"items",
           {{{"uid", "i1"},
             {"slot", "arme"},
             {"rarity", 3},
             {"hero", ""},
             {"locked", false},
             {"level", 0},
             {"runes", {""}}},
            {{"uid", "i2"},
             {"slot", "arme"},
             {"rarity", 3},
             {"hero", "brann"},
             {"locked", false},
             {"level", 0},
             {"runes", {""}}}}}}},
        {"old_save_with_four_copies_gets_three_spares",
         {{"collection", {{"brann", 4}, {"pip", 1}}}},
         {{"awakening", Record::object()}, {"dupes", {{"brann", 3}}}}},
        {"old_save_with_nine_copies_gets_six_spares",
         {{"collection", {{"brann", 9}}}, {"dupes", {{"brann", 1}}}},
         {{"awakening", Record::object()}, {"dupes", {{"brann", top}}}}},
        {"current_save_keeps_its_spares_and_clamps_them",
         {{"collection", {{"brann", 9}, {"pip", 2}}},
          {"awakening", {{"brann", 9}, {"pip", -1}}},
          {"dupes", {{"pip", 8}, {"elwin", 2}}}},
         {{"awakening", {{"brann", top}, {"pip", 0}}}, {"dupes", {{"pip", top}}}}},
        {"awakening_and_spares_stay_within_the_growth_rules",
         {{"collection", {{"brann", 12}}},
          {"awakening", {{"brann", 4}}},
          {"dupes", {{"brann", 5}}}},
         {{"awakening", {{"brann", 4}}}, {"dupes", {{"brann", top - 4}}}}},
        {"level_zero_and_above_the_cap",
         {{"collection", {{"brann", 1}, {"pip", 3}, {"elwin", 1}}},
          {"awakening", {{"pip", 2}}},
          {"levels", {{"brann", 0}, {"pip", 999}, {"elwin", 12.0}}}},
         {{"levels", {{"brann", 1}, {"pip", cap_at_2}, {"elwin", 12}}}}},
        {"team_of_five_keeps_its_first_four",
         {{"collection", {{"brann", 1}, {"pip", 1}, {"elwin", 1}, {"ilo", 1}, {"vesper", 1}}},
          {"team", {"vesper", "pip", "pip", 7, "ilo", "brann", "elwin"}}},
         {{"team", {"vesper", "pip", "ilo", "brann"}}}},
        {"gear_gets_its_flags_and_figures",
         {{"items",
           {{{"uid", "i3"}, {"slot", "arme"}, {"rarity", 5.0}, {"level", 2.0}, {"runes", {"r4"}}},
            "not an item"}},
          {"runes", {{{"uid", "r4"}, {"type", "force"}, {"rarity", 4}, {"locked", true}}}},
          {"next_uid", 2}},
         {{"items", Record::array({item})},
          {"runes", {{{"uid", "r4"}, {"type", "force"}, {"rarity", 4}, {"locked", true}}}},
          // A counter behind the uids held would hand one out twice.
          {"next_uid", 5}}},
        // Counting on from the stored counter at the next start must not overflow.
        {"uid_counter_at_the_int64_maximum",
         {{"next_uid", INT64_MAX}},
         {{"next_uid", OUTSIDE_MAX}}},
        {"uid_counter_below_one", {{"next_uid", INT64_MIN}}, {{"next_uid", 1}}},
        {"uid_counter_behind_a_long_uid_held",
         {{"items", {{{"uid", "i99999999999999999"}, {"slot", "arme"}, {"rarity", 3}}}},
          {"next_uid", INT64_MAX}},
         {{"next_uid", 100'000'000'000'000'000}}},
        // A name cut just after a word reads back the same at the next load.
        {"preset_name_cut_after_a_word",
         {{"team_preset_names", {"ééééééééééééééééééééééé suite", "  A  "}}},
         {{"team_preset_names", {"ééééééééééééééééééééééé", "A", "Équipe 3"}}}},
        {"camp_that_is_not_a_camp",
         {{"camp", "Néant"}, {"camp_changes", 2}},
         {{"camp", ""}, {"camp_changes", 2}}},
        {"camp_kept", {{"camp", "Ombre"}}, {{"camp", "Ombre"}}},
        {"idle_chest_without_since_starts_now",
         {{"afk", {{"quick_day", "2026-12-30"}, {"quick_used", 2}}}},
         {{"afk", AfkConfig::new_state(NOW)}}},
        {"idle_chest_keeps_its_start_and_drops_the_rest",
         {{"afk", {{"since", 1000.0}, {"quick_used", 1}, {"estimate", 5}}}},
         {{"afk", {{"since", 1000}, {"quick_day", ""}, {"quick_used", 1}}}}},
        {"tower_always_has_its_four_keys",
         {{"tower", {{"best", 12}, {"keys_day", "2026-12-30"}, {"extra", 1}}}},
         {{"tower", {{"best", 12}, {"keys_day", "2026-12-30"}, {"keys_used", 0}, {"bonus", 0}}}}},
        {"wrong_kinds_give_the_defaults",
         {{"gems", "lots"},
          {"gold", 250.0},
          {"battle_repeat", "yes"},
          {"cosmetics", {"hair:court", 3}},
          {"shard_shop", {{"week", "2026-12-28"}}},
          {"achievements", {{"claimed", "none"}}}},
         {{"gems", 0},
          {"gold", 250},
          {"battle_repeat", Record::object()},
          {"cosmetics", {"hair:court"}},
          {"shard_shop", {{"week", "2026-12-28"}, {"bought", Record::object()}}},
          {"achievements", {{"claimed", Record::array()}, {"pvp_wins", 0}, {"raid_attacks", 0}}}}},
        {"empty_save_is_a_new_game",
         Record::object(),
         {{"gems", 0},
          {"collection", Record::object()},
          {"team", Record::array()},
          {"next_uid", 1},
          {"gear_starter", false},
          {"afk", AfkConfig::new_state(NOW)},
          {"avatar", CosmeticConfig::default_avatar()},
          {"shard_shop", {{"week", ""}, {"bought", Record::object()}}}}},
        {"past_trials_week_starts_the_current_one",
         {{"trials",
           {{"week", "2026-10-05"}, {"best", 2}, {"completed_weeks", 3}, {"last_best", 1}}}},
         {{"trials",
           {{"week", "2026-12-28"}, {"best", 0}, {"completed_weeks", 3}, {"last_best", 2}}}}},
        {"this_trials_week_is_kept",
         {{"trials", {{"week", "2026-12-28"}, {"best", 2}}}},
         {{"trials",
           {{"week", "2026-12-28"}, {"best", 2}, {"completed_weeks", 0}, {"last_best", 0}}}}},
    };
    return cases;
}

TEST(SaveDataRepair, EachStoredFlawLoadsAsTheBestValidState) {
    // With one socket per item the loop above would add nothing, and the gear case would no longer
    // show that sockets are filled up.
    ASSERT_GT(GearConfig::sockets(5), 1);  // the stored item below has one socket too few
    for (const RepairCase& c : _cases()) {
        const Record loaded = _repair(c.stored);
        // Walks the expected keys, so other differences in the loaded save don't count here. The
        // checks are not fatal, and one run lists all the cases that fail, by name and key.
        for (const auto& [key, value] : c.expected.items()) {
            EXPECT_EQ(loaded[key], value) << c.name << ": " << key;
        }
    }
}

TEST(SaveDataRepair, EveryKeyIsPresentInFileOrderWhateverWasStored) {
    // An empty object, an array, null, and an object with an unknown key and its known keys out of
    // order: the result may not depend on the kind or order of what was stored.
    for (const Record& stored : {Record::object(), Record::array({1, 2}), Record(nullptr),
                                 Record{{"zz_unknown", 1}, {"afk", {{"since", 5}}}, {"gems", 3}}}) {
        const Record loaded = _repair(stored);
        std::vector<std::string> keys;
        for (const auto& [key, value] : loaded.items()) keys.push_back(key);
        // Comparing whole lists catches a missing key, a leftover such as "zz_unknown" and a wrong
        // order in one check.
        EXPECT_EQ(keys, std::vector<std::string>(SaveData::KEYS.begin(), SaveData::KEYS.end()))
            << stored;
    }
}

TEST(SaveDataRepair, AValidSaveReadsBackUnchanged) {
    // What a load makes is itself a valid save: a second load changes nothing.
    Record stored = _repair(Record{{"gems", 40},
                                   {"collection", {{"brann", 9}, {"pip", 2}}},
                                   {"levels", {{"brann", 45}}},
                                   {"awakening", {{"brann", 2}}},
                                   {"dupes", {{"brann", 3}, {"pip", 1}}},
                                   {"team", {"pip", "brann"}},
                                   {"afk", {{"since", 77}}},
                                   {"team_preset_names", {"Les   vingt-trois lettres  et plus"}},
                                   {"next_uid", INT64_MAX},
                                   {"items", {{{"uid", "i1"}, {"slot", "arme"}, {"rarity", 4}}}}});
    // The input was chosen to need work at the first load: uneven spaces in a long name, a counter
    // at the maximum, an item without its runes and flags. A repair that trimmed, counted or cut a
    // little more each time would make the two records differ.
    EXPECT_EQ(_repair(stored), stored);
}

}  // namespace
}  // namespace ardanel
