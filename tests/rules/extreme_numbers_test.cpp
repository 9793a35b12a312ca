// Numbers from outside at their extremes (the int64 bounds, ±1e30, texts, huge lists) in every
// reader where they meet arithmetic: nothing overflows, converts out of range or runs away.
// Run under UndefinedBehaviorSanitizer (ARDANEL_SANITIZE=address,undefined), any report fails.

#include <gtest/gtest.h>

#include <limits>

#include "battle_fixture.h"
#include "core/packaged_files.h"
#include "rules/afk_config.h"
#include "rules/battle_sim.h"
#include "rules/combat_config.h"
#include "rules/event_config.h"
#include "rules/gacha_config.h"
#include "rules/gacha_system.h"
#include "rules/gear_config.h"
#include "rules/quest_system.h"
#include "rules/strategy_config.h"

namespace ardanel {
namespace {

using testing::fighter;
using testing::team;

constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t MIN = std::numeric_limits<int64_t>::min();

// Every kind of extreme a record from outside can hold where a number is expected.
std::vector<Record> extremes() {
    // A container where a number belongs, and a long one: code that converts, copies or walks a
    // stored value meets 100,000 elements instead of a scalar.
    Record huge = Record::array();
    for (int i = 0; i < 100000; ++i) huge.push_back(i);
    // MAX - 1 and MIN + 1 sit one step inside the bounds, so an off-by-one guard shows up. The
    // uint64 maximum has no int64 equal, and 9.3e18 lies just past 2^63 (about 9.22e18), where
    // casting the double to int64 is undefined. The plain 0 and -1 at the end keep ordinary edge
    // values in the same loops.
    return {Record(MAX),
            Record(MIN),
            Record(MAX - 1),
            Record(MIN + 1),
            Record(std::numeric_limits<uint64_t>::max()),
            Record(1e30),
            Record(-1e30),
            Record(9.3e18),
            Record(-9.3e18),
            Record(1e300),
            Record(std::numeric_limits<double>::infinity()),
            Record(-std::numeric_limits<double>::infinity()),
            Record(std::numeric_limits<double>::quiet_NaN()),
            Record(-0.0),
            Record(2.5),
            Record("NaN"),
            Record("1e30"),
            Record(nullptr),
            huge,
            Record(0),
            Record(-1)};
}

// Lies inside the window of the event below, and is also stored as the day of the saved counters,
// so they are read as today's and not as left over from another day.
constexpr const char* DAY = "2026-10-07";

constexpr const char* EVENTS = R"({"events": [
  {"id": "fete", "name": "Fête", "start": "2026-10-05", "end": "2026-10-12",
   "bonus": {"or": 1.5, "butin_tour": 2},
   "points": {"name": "Flammes", "daily_cap": 8},
   "milestones": [{"at": 2, "gems": 20}],
   "missions": [{"id": "difficiles", "goal": 6, "points": 2, "text": "Six"},
                {"id": "quetes", "goal": 2, "points": 1, "text": "Deux"}]}]})";

TEST(ExtremeNumbers, IdleChest) {
    for (const Record& v : extremes()) {
        // Names the value in a failure message. The cut at 40 characters matters for the
        // 100,000-element list, whose text runs to more than half a million characters.
        SCOPED_TRACE(dump_json(v).substr(0, 40));
        const Record state{{"since", v}, {"quick_day", DAY}, {"quick_used", v}};
        // With since at MIN and the clock at MAX, a plain subtraction would need 2^64 - 1, which
        // int64 can't hold.
        for (const int64_t at : {int64_t(0), int64_t(1'790'000'000), MAX, MIN}) {
            const int64_t e = AfkConfig::elapsed(state, at);
            EXPECT_GE(e, 0);
            EXPECT_LE(e, AfkConfig::cap_seconds());
        }
        EXPECT_GE(AfkConfig::quick_left(state, DAY), 0);
        const int64_t n = to_int(v);
        // n serves as both arguments in the first round, so two extremes can also meet in one
        // product.
        for (const int64_t seconds : {n, MAX, MIN}) {
            const Record loot = AfkConfig::loot(n, seconds, DAY);
            EXPECT_GE(get_int(loot, "gold"), 0);
        }
        // No expectation here: the call only has to finish without a sanitizer report.
        AfkConfig::rate(n);
    }
}

TEST(ExtremeNumbers, SummonCountersFromASave) {
    const Record heroes = get_array(PackagedFiles::data("heroes"), "heroes");
    for (const Record& v : extremes()) {
        SCOPED_TRACE(dump_json(v).substr(0, 40));
        GachaSystem gacha(heroes, "aurelion", 7);
        Record history = Record::array();
        // Far more entries than HISTORY_MAX, so loading has to cut the list before any pull is
        // made.
        for (int i = 0; i < 5000; ++i) history.push_back(Record{{"hero", "x"}});
        gacha.from_dict(Record{{"pity_5", v},
                               {"pity_4", v},
                               {"total_pulls", v},
                               {"beginner_pulls", v},
                               {"beginner_pity_4", v},
                               {"history", history}});
        EXPECT_LE(gacha.history().size(), static_cast<size_t>(GachaConfig::HISTORY_MAX));
        EXPECT_GE(gacha.pity_5(), 0);
        EXPECT_LE(gacha.total_pulls(), OUTSIDE_MAX);
        EXPECT_EQ(gacha.pull_many(10).size(), 10u);
        gacha.pull_many(10, "beginner");
        gacha.pulls_until_hard_pity();
        gacha.beginner_left();
        // Fails if a hugely negative stored total, such as MIN, were kept as it came: the pulls
        // above add far too little to bring it back to 10.
        EXPECT_GE(gacha.total_pulls(), 10);
        gacha.to_dict();
    }
}

TEST(ExtremeNumbers, EventPointsAndMissions) {
    // Must outlive the loop: the ids fete, quetes and difficiles used below come from this text.
    testing::ScopedPackagedOverride files{{{"data/events.json", EVENTS}}};
    for (const Record& v : extremes()) {
        SCOPED_TRACE(dump_json(v).substr(0, 40));
        // Built afresh for each value because the track calls change it in place; each call starts
        // from what the one before it left.
        Record progress{{"fete",
                         {{"points", v},
                          {"day", DAY},
                          {"combat_today", v},
                          {"claimed", Record::array()},
                          {"missions", {{"difficiles", v}, {"quetes", v}}},
                          {"missions_done", Record::array()}}}};
        EventConfig::track_win(progress, DAY, Record::object(), true, false);
        // The stored count can already be MAX when MAX is passed in as well; a plain sum would be
        // 2^64 - 2.
        EventConfig::track_mission(progress, DAY, "quetes", MAX, -1);
        EventConfig::track_mission(progress, DAY, "quetes", 1, MAX);
        EventConfig::track_mission(progress, DAY, "difficiles", MIN, -1);
        const int64_t points = EventConfig::points_of(progress, "fete");
        EXPECT_GE(points, 0);
        EXPECT_LE(points, OUTSIDE_MAX);
        EventConfig::extra(DAY, "butin_tour");
    }
}

TEST(ExtremeNumbers, TowerKeysAndGearLevels) {
    for (const Record& v : extremes()) {
        SCOPED_TRACE(dump_json(v).substr(0, 40));
        const Record progress{{"keys_day", DAY}, {"keys_used", v}, {"bonus", v}, {"best", v}};
        EXPECT_GE(GearConfig::tower_keys_left(progress, DAY), 0);
        // At MAX there is no next floor that int64 can hold, and at MIN no previous one.
        for (const int64_t floor_n : {int64_t(1), int64_t(5), MAX, MIN}) {
            GearConfig::tower_floor_open(progress, floor_n);
            // Returns a new record and leaves progress as it was, so each floor starts from the
            // same extreme state.
            const Record after = GearConfig::tower_after_fight(progress, DAY, floor_n, true);
            EXPECT_GE(GearConfig::tower_keys_left(after, DAY), 0);
        }
        for (const char* slot : {"arme", "armure", "anneau", "bottes"}) {
            const Record item{{"slot", slot}, {"rarity", 5}, {"level", v}};
            GearConfig::item_stats(item);
            EXPECT_GE(GearConfig::upgrade_cost(item), 0);
            EXPECT_GE(GearConfig::salvage_value(item), 0);
            // Rarity is extreme here too, so it may match no known tier. The results carry no
            // expectation, unlike those of the rarity 5 item above.
            const Record odd{{"slot", slot}, {"rarity", v}, {"level", v}};
            GearConfig::item_stats(odd);
            GearConfig::upgrade_cost(odd);
            GearConfig::salvage_value(odd);
        }
    }
}

TEST(ExtremeNumbers, QuestProgress) {
    for (const Record& v : extremes()) {
        SCOPED_TRACE(dump_json(v).substr(0, 40));
        QuestSystem quests;
        Record progress = Record::object();
        // Keys come from the quest lists themselves, so each stored value belongs to a quest that
        // exists.
        for (const auto& q : quests.daily()) progress[get_string(q, "id")] = v;
        for (const auto& q : quests.weekly()) progress[get_string(q, "id")] = v;
        quests.from_dict(Record{{"progress", progress}, {"login_claimed", v}});
        for (const char* event : {"summon", "battle_win", "level_up", "daily_all"}) {
            // MAX goes first so that it lands on the loaded value, which may itself be MAX; MIN
            // then pulls the other way.
            quests.track(event, MAX);
            quests.track(event, MIN);
        }
        for (const auto& q : quests.daily()) quests.get_progress(q);
        quests.to_dict();
    }
}

// A battle between units whose stats, awakening and bonuses come from outside.
TEST(ExtremeNumbers, BattleStatsAndResults) {
    for (const Record& v : extremes()) {
        SCOPED_TRACE(dump_json(v).substr(0, 40));
        const UnitStats s = CombatConfig::stats_from(Record{{"hp", v}, {"atk", v}, {"def", v}});
        EXPECT_LE(s.hp, OUTSIDE_MAX);
        EXPECT_GE(s.hp, -OUTSIDE_MAX);
        CombatConfig::power(s);
        // Clamped before narrowing so the extreme survives: a bare cast of 2^63 - 1 to int gives
        // -1, while the clamp gives 2147483647.
        const int n = static_cast<int>(std::clamp<int64_t>(to_int(v), INT32_MIN, INT32_MAX));
        CombatConfig::stats("Tank", 5, n, n);
        // Starts from a well-formed fighter and replaces only the numeric parts, so the battle
        // runs on a valid unit with extreme values.
        Record a = fighter("Attaquant", "Feu", 1000, 100, 10, 100);
        a["stats"] = Record{{"hp", v}, {"atk", v}, {"def", v}, {"spd", v}};
        a["awakening"] = v;
        a["bonus"] =
            Record{{"heal_pct", v}, {"dmg_pct", v}, {"kill_energy", v}, {"start_energy", v}};
        Record b = fighter("Soutien", "Eau", 1000, 100, 10, 90);
        b["stats"] = Record{{"hp", v}, {"atk", 50}, {"def", v}, {"spd", 1}};
        // Both teams field both units, in opposite order, so the extreme stats attack and defend
        // on either side.
        const BattleResult r = BattleSim(team({a, b}), team({b, a}), 3, 25, true).run();
        EXPECT_FALSE(r.events.empty());
        // The challenge check counts no further than the battle's units.
        Record rec = r.to_record();
        rec["attackers"] = v;
        // Set by hand because the battle's own winner varies with v, and the check should see a
        // player win each time.
        rec["winner"] = "player";
        StrategyConfig::completed(1, rec);
        BattleResult typed = BattleResult::from_record(rec);
        // Assigned after from_record so that the typed overload gets this number whatever the
        // conversion made of the field.
        typed.attackers = to_int(v);
        StrategyConfig::completed(1, typed);
    }
    // Built directly, without stats_from and its OUTSIDE_MAX bound: adding just two of these
    // fields would already overflow int64.
    CombatConfig::power(UnitStats{MAX, MAX, MAX, MAX});
    CombatConfig::power(UnitStats{MIN, MIN, MIN, MIN});
}

}  // namespace
}  // namespace ardanel
