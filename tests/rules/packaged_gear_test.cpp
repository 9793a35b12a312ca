// The packaged gear, tower, raid, trials and shard shop files hold what their rules and screens
// rely on; a content pack can replace any of them, so they are read as the game reads them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/dates.h"
#include "core/packaged_files.h"
#include "packaged_checks.h"
#include "rules/combat_config.h"
#include "rules/gear_config.h"
#include "rules/shard_shop.h"
#include "rules/stage_data.h"
#include "rules/trial_config.h"

namespace ardanel {
namespace {

// Texts, because the tables by rarity are JSON objects and their keys are texts.
const char* const RARITIES[] = {"3", "4", "5"};

// Exact comparison with the stats that the gear rules know; an empty text from a missing field
// fails unless that list holds one.
bool is_stat_key(const std::string& key) {
    for (const auto& k : GearConfig::STAT_KEYS) {
        if (k == key) return true;
    }
    return false;
}

// A whole number of at least `min` under the key.
::testing::AssertionResult whole_at_least(const Record& rec, const std::string& key, int64_t min) {
    // has_key() is asked first because [] on a const record must not be given an absent key. A
    // value such as 4.0 is refused as well, being stored as a floating number.
    if (!has_key(rec, key) || !rec[key].is_number_integer()) {
        return ::testing::AssertionFailure() << key << " is not a whole number";
    }
    // The limit itself passes: with min 1, a value of 1 succeeds and 0 reports "is below 1".
    if (rec[key].get<int64_t>() < min) {
        return ::testing::AssertionFailure() << key << " is below " << min;
    }
    return ::testing::AssertionSuccess();
}

// Checks the three rarities only, so further keys in the table go unnoticed. If the table is not
// an object the fatal check leaves this helper alone, and the calling test carries on.
void expect_by_rarity(const Record& table, int64_t min) {
    ASSERT_TRUE(table.is_object());
    for (const char* r : RARITIES) EXPECT_TRUE(whole_at_least(table, r, min)) << r;
}

TEST(PackagedGear, SlotsRunesAndTablesByRarity) {
    const Record& gear = GearConfig::data();
    EXPECT_TRUE(whole_at_least(gear, "max_level", 1));
    const Record& slots = GearConfig::slots();
    // These three must exist, but the file may add slots; the loop below holds every slot to the
    // same rules.
    for (const char* slot : {"arme", "armure", "talisman"}) {
        EXPECT_TRUE(has_key(slots, slot)) << "the hero sheet shows " << slot;
    }
    for (const auto& [id, slot] : slots.items()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(testing::is_text(slot, "name"));
        for (const char* r : RARITIES) EXPECT_TRUE(testing::is_text(get_object(slot, "names"), r));
        EXPECT_TRUE(is_stat_key(get_string(slot, "stat")));
        // The second stat is optional. Only when there is one must it be a known stat and the main
        // stat be something other than speed.
        if (has_key(slot, "sub_stat")) {
            EXPECT_TRUE(is_stat_key(get_string(slot, "sub_stat")));
            EXPECT_NE(get_string(slot, "stat"), "spd") << "a speed slot has no second stat";
        }
    }
    // An empty rune list would let the loop below pass without checking a single rune.
    ASSERT_FALSE(GearConfig::rune_types().empty());
    for (const auto& [type, rune] : GearConfig::runes().items()) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(testing::is_text(rune, "name"));
        EXPECT_TRUE(testing::is_text(rune, "set_desc"));
        EXPECT_TRUE(is_stat_key(get_string(rune, "stat")));
        expect_by_rarity(get_object(rune, "values"), 1);
        ASSERT_FALSE(get_object(rune, "set").empty());
        // A set may raise several stats, and each amount must be whole and above zero. to_int() is
        // reached only when the value is already known to be an integer.
        for (const auto& [key, amount] : get_object(rune, "set").items()) {
            EXPECT_TRUE(is_stat_key(key)) << key;
            EXPECT_TRUE(amount.is_number_integer() && to_int(amount) > 0) << key;
        }
    }
    for (const char* table : {"spd_base", "main_base", "main_per_level", "upgrade_gold",
                              "salvage_gold", "rune_salvage_gold"}) {
        SCOPED_TRACE(table);
        expect_by_rarity(get_object(gear, table), 1);
    }
    expect_by_rarity(get_object(gear, "sockets"), 1);
    // Rarer items never give less.
    for (const char* table : {"main_base", "sockets", "salvage_gold"}) {
        // Equal neighbours are allowed: 1, 2, 2 passes, while 2, 1, 3 fails on the first
        // comparison.
        const Record& t = get_object(gear, table);
        EXPECT_LE(get_int(t, "3"), get_int(t, "4")) << table;
        EXPECT_LE(get_int(t, "4"), get_int(t, "5")) << table;
    }

    const Record& starter_gear = get_array(gear, "starter_gear");
    const Record& starter_runes = get_array(gear, "starter_runes");
    for (const auto& slot : starter_gear) EXPECT_TRUE(has_key(slots, to_text(slot)));
    for (const auto& type : starter_runes) EXPECT_TRUE(has_key(GearConfig::runes(), to_text(type)));
    // What a new player receives has to fit: three starter pieces need an inventory of at least 3.
    // Repeated entries count each time, as the length of the list is used.
    EXPECT_TRUE(whole_at_least(gear, "inventory_max", static_cast<int64_t>(starter_gear.size())));
    EXPECT_TRUE(whole_at_least(gear, "runes_max", static_cast<int64_t>(starter_runes.size())));
}

TEST(PackagedGear, TowerTiersKeysRewardsAndEveryFloorsEnemies) {
    const Record tower = GearConfig::tower();
    EXPECT_TRUE(testing::is_text(tower, "name"));
    // Fatal, because this number bounds the loop that builds each floor further down.
    ASSERT_TRUE(whole_at_least(tower, "floors", 1));
    EXPECT_TRUE(whole_at_least(tower, "boss_every", 1));
    EXPECT_GT(get_double(tower, "boss_hp_mult"), 0.0);
    EXPECT_TRUE(whole_at_least(tower, "keys_per_day", 0));
    EXPECT_TRUE(whole_at_least(tower, "first_clear_gems", 1));
    EXPECT_TRUE(whole_at_least(tower, "replay_gold", 1));
    EXPECT_TRUE(whole_at_least(tower, "rune_chance", 0));
    // Together with the check above this keeps the chance from 0 to 100, both ends included.
    EXPECT_LE(get_int(tower, "rune_chance"), 100);

    const Record& tiers = get_array(tower, "tiers");
    ASSERT_FALSE(tiers.empty());
    // Each tier is named by its last floor, and the next one begins just after it. Starting at 0
    // makes the first tier cover at least floor 1. With tiers until 10 and 20, a tower of 20
    // floors passes the check after the loop and one of 25 fails.
    int64_t until = 0;
    for (const auto& tier : tiers) {
        EXPECT_GT(get_int(tier, "until"), until) << "tiers in order of their last floor";
        until = get_int(tier, "until");
        EXPECT_GE(get_int(tier, "enemy_rarity"), 3);
        EXPECT_LE(get_int(tier, "enemy_rarity"), 5);
        expect_by_rarity(get_object(tier, "drop"), 0);
        const Record& drop = get_object(tier, "drop");
        // A rarity may have a drop weight of 0, but not all three at once, or the tier would have
        // nothing to draw from.
        EXPECT_GT(get_int(drop, "3") + get_int(drop, "4") + get_int(drop, "5"), 0);
    }
    EXPECT_GE(until, get_int(tower, "floors")) << "every floor has its own tier";

    const StageData stages;
    const int64_t floors = get_int(tower, "floors");
    // Floors are numbered from 1. Building each one through the rule tests the tier data, the
    // monsters and the boss floors together, where the checks above look at single fields.
    for (int64_t f = 1; f <= floors; ++f) {
        const Record units = GearConfig::tower_units(f, stages.monsters());
        // Fatal, so one bad floor ends the test and its number is the one printed.
        ASSERT_EQ(units.size(), 4u) << "floor " << f;
        for (const auto& u : units) {
            EXPECT_GT(CombatConfig::power(CombatConfig::stats_from(get_object(u, "stats"))), 0);
        }
    }

    const Record raid = GearConfig::raid();
    for (const char* key : {"attacks_per_day", "rounds", "mvp_bonus_drops", "weekly_gems_per_level",
                            "weekly_drops_per_kill"}) {
        EXPECT_TRUE(whole_at_least(raid, key, 0)) << key;
    }
    // The loop above lets every key be 0; rounds has the stricter limit, so it is checked again.
    EXPECT_TRUE(whole_at_least(raid, "rounds", 1));
}

TEST(PackagedTrials, LevelsUnlockTitleAndBosses) {
    const Record trials = TrialConfig::config();
    const Record& levels = get_array(trials, "levels");
    ASSERT_EQ(levels.size(), 3u);
    // Starting at 0 also makes the first level positive. Equal levels fail, since each must exceed
    // the one before.
    int64_t previous = 0;
    for (const auto& level : levels) {
        EXPECT_TRUE(level.is_number_integer());
        EXPECT_GT(to_int(level), previous) << "each tier is harder";
        previous = to_int(level);
    }
    EXPECT_GT(get_double(trials, "hp_mult"), 0.0);
    const StageData stages;
    // The dialog says the trials open with the end of chapter 1.
    const Record& chapters = stages.chapters();
    // Guards the access to chapters[1] below.
    ASSERT_GE(chapters.size(), 2u);
    // Chapter 1 starts at index 0, so the index where the second chapter starts equals the number
    // of stages in the first. If that index is 10, stages 0 to 9 come before it and the trials
    // must unlock at 10.
    EXPECT_EQ(get_int(trials, "unlock_stages"), get_int(chapters[1], "first_index"));
    const Record& title = get_object(get_object(trials, "titles"), "epreuves");
    EXPECT_EQ(get_string(title, "name"), "Maître des épreuves");
    EXPECT_TRUE(testing::is_text(title, "how"));

    // Every week of the rotation builds its three bosses.
    const Record& rotation = get_array(trials, "rotation");
    ASSERT_FALSE(rotation.empty());
    // The result is dereferenced without a check, so ROTATION_START has to be a valid day key.
    const int64_t start = *parse_date_key(TrialConfig::ROTATION_START);
    for (size_t w = 0; w < rotation.size(); ++w) {
        // One date in each week of the rotation: w = 0 is the start itself and w = 2 is 14 days
        // later. This ties rotation[w] to the week counted from ROTATION_START.
        const std::string week = date_key(start + 7 * static_cast<int64_t>(w));
        for (int tier = 1; tier <= TrialConfig::TIERS; ++tier) {
            const Record boss = TrialConfig::enemies(week, tier, stages);
            ASSERT_EQ(boss.size(), 1u) << week << " tier " << tier;
            // Shows that the rule picked the entry of this very week; a rotation shifted by one
            // week would fail here even though each boss was built.
            EXPECT_EQ(get_string(boss[0], "boss_mechanic"), get_string(rotation[w], "mechanic"));
        }
    }
}

TEST(PackagedShardShop, HeroBlocksAndFixedOffers) {
    const Record& shop = ShardShop::cfg();
    const Record heroes_list = get_array(PackagedFiles::data("heroes"), "heroes");
    // The shop rules are given heroes as an object keyed by id, so the catalogue's list is turned
    // into one first.
    Record heroes = Record::object();
    for (const auto& h : heroes_list) heroes[get_string(h, "id")] = h;
    for (const int rarity : {5, 4}) {
        const Record& block = get_object(get_object(shop, "heroes"), std::to_string(rarity));
        SCOPED_TRACE(rarity);
        EXPECT_TRUE(whole_at_least(block, "count", 1));
        EXPECT_TRUE(whole_at_least(block, "price", 1));
        EXPECT_TRUE(whole_at_least(block, "limit", 1));
        // A block may only be sold if the catalogue has at least one hero to fill it.
        EXPECT_FALSE(ShardShop::pool(heroes, rarity).empty());
    }
    const std::set<std::string> kinds{"rune", "item", "tower_key", "tickets", "potions", "gold"};
    std::set<std::string> ids;
    for (const auto& offer : get_array(shop, "offers")) {
        const std::string id = get_string(offer, "id");
        SCOPED_TRACE(id);
        EXPECT_TRUE(ids.insert(id).second) << "offer listed twice";
        // rfind() with position 0 can only match at the very start, so it returns 0 exactly when
        // the id begins with "hero:". An id such as "a:hero:" gives npos and passes.
        EXPECT_NE(id.rfind("hero:", 0), 0u) << "hero offers are the weekly ones";
        EXPECT_TRUE(testing::is_text(offer, "name"));
        const std::string kind = get_string(offer, "kind");
        EXPECT_TRUE(kinds.count(kind)) << kind;
        EXPECT_TRUE(whole_at_least(offer, "price", 1));
        EXPECT_TRUE(whole_at_least(offer, "limit", 1));
        // What else an offer needs depends on its kind: a rune needs a rarity, an item a rarity
        // and a slot, and the other kinds an amount.
        if (kind == "rune" || kind == "item") {
            EXPECT_GE(get_int(offer, "rarity"), 3);
            EXPECT_LE(get_int(offer, "rarity"), 5);
        }
        if (kind == "item") {
            EXPECT_TRUE(has_key(GearConfig::slots(), get_string(offer, "slot")));
        } else if (kind != "rune") {
            EXPECT_TRUE(whole_at_least(offer, "amount", 1));
        }
    }
    // Every offer of ten weeks on end shows a name (a hero card takes its hero's).
    for (int64_t w = 0; w < 10; ++w) {
        // A fixed starting day keeps the result the same whenever the test is run; each step moves
        // on by seven days.
        const std::string week = date_key(*parse_date_key("2026-10-05") + 7 * w);
        for (const auto& offer : ShardShop::offers(week, heroes)) {
            EXPECT_TRUE(testing::is_text(offer, "name")) << week;
        }
    }
}

}  // namespace
}  // namespace ardanel
