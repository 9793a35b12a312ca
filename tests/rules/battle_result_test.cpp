// The record form of a battle result: the exact keys and shapes that the screens and the server
// share, and results from outside that are damaged in every way still read without a crash.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "core/rng.h"
#include "rules/battle_sim.h"

namespace ardanel {
namespace {

using testing::fighter;
using testing::KitOverride;
using testing::team;

const char* KITS = R"({"heroes": {"tank_full": {"start_energy": 100, "counter": 0.5},
                                  "pyro": {"start_energy": 100, "burn_turns": 2, "burn_pct": 0.5,
                                           "wound_turns": 1}},
                       "bosses": {}})";

// Needs a KitOverride holding KITS in the caller, because "tank_full" gets its opening skill and
// its counter from there. The draws are spent in order: 0 picks the sole taunting foe, the first
// 0.5 is the factor of the hero's hit and the second that of the counter. A draw of 0.5 sits in
// the middle and leaves the damage as computed.
BattleResult small_fight() {
    ScriptedRng rng{0, 0.5, 0.5};
    return BattleSim(team({fighter("Attaquant", "Eau", 1000, 200, 0, 100)}),
                     team({fighter("Tank", "Feu", 1000, 100, 100, 120, "tank_full")}), rng, 1,
                     false)
        .run();
}

TEST(BattleRecord, KeysShapesAndWholeNumbers) {
    KitOverride kits(KITS);
    BattleResult r = small_fight();
    // A fresh battle leaves both fields unset, as the last two checks show, so they are filled by
    // hand here to make their keys appear.
    r.units = team({fighter("Attaquant", "Eau", 1000, 200, 0, 100)});
    r.attackers = 1;
    const Record rec = r.to_record();
    // Collected in the order the record yields them, so the comparison pins the order of the keys
    // as well as their names.
    std::vector<std::string> keys;
    for (const auto& [k, v] : rec.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"winner", "rounds", "events", "attacker_power",
                                              "required_power", "power_guaranteed",
                                              "power_assisted", "units", "attackers"}));
    // Indexes follow the log: 0 start, 1 opening snapshot, 2 round, 3 to 6 the Tank's turn closed
    // by its own snapshot, then the hero's turn from 7. An extra event anywhere shifts the later
    // ones.
    const Record& ev = rec["events"];
    EXPECT_EQ(dump_json(ev[0]), R"({"type":"start"})");
    EXPECT_EQ(dump_json(ev[1]["units"][0]),
              R"({"hp":1000,"max_hp":1000,"shield":0,"energy":0,"stun":0,"taunt":0,"burn":0,)"
              R"("wound":0})");
    EXPECT_EQ(dump_json(ev[2]), R"({"type":"round","n":1})");
    EXPECT_EQ(dump_json(ev[3]),
              R"({"type":"action","unit":1,"skill":true,"skill_name":"Rempart"})");
    EXPECT_EQ(dump_json(ev[4]), R"({"type":"shield","unit":1,"amount":300})");
    EXPECT_EQ(dump_json(ev[5]), R"({"type":"taunt","unit":1})");
    EXPECT_EQ(dump_json(ev[7]), R"({"type":"action","unit":0,"skill":false})");
    // 200 attack against 100 defence comes to 100, and Eau on Feu raises it by 1.3 to 130. The
    // shield of 300 takes the whole hit, hence absorbed equals amount.
    EXPECT_EQ(dump_json(ev[8]),
              R"({"type":"damage","src":0,"unit":1,"amount":130,"absorbed":130,"eff":"fort"})");
    EXPECT_EQ(dump_json(ev[9]), R"({"type":"counter","unit":1})");
    EXPECT_EQ(dump_json(ev.back()), R"({"type":"end","winner":"timeout","rounds":1})");
    // Without units and attackers (a fresh battle) the two keys are left out.
    EXPECT_FALSE(has_key(small_fight().to_record(), "units"));
    EXPECT_FALSE(has_key(small_fight().to_record(), "attackers"));
}

// The single scripted draw is the factor of pyro's strike. The Soutien has speed 1 and so acts
// second, which lets its burn tick inside the one round that is played.
TEST(BattleRecord, StatusBurnAndHealEventsKeepTheirKeys) {
    KitOverride kits(KITS);
    ScriptedRng rng{0.5};
    const Record rec = BattleSim(team({fighter("Attaquant", "Eau", 1000, 100, 0, 100, "pyro")}),
                                 team({fighter("Soutien", "Eau", 5000, 1, 0, 1)}), rng, 1, false)
                           .run()
                           .to_record();
    std::vector<std::string> seen;
    for (const Record& e : rec["events"]) {
        const std::string t = get_string(e, "type");
        // Heals are gathered too although none is expected, so a stray one would break the
        // comparison. The tick of 50 is 0.5 of the attacker's 100 attack.
        if (t == "status" || t == "burn" || t == "heal") seen.push_back(dump_json(e));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        R"({"type":"status","unit":1,"status":"burn"})",
                        R"({"type":"status","unit":1,"status":"wound"})",
                        R"({"type":"burn","unit":1,"amount":50,"absorbed":0})",
                    }));
}

TEST(BattleRecord, ServerResultReadsBack) {
    // Written the way another program might send it: rounds as 2.0, no "attackers", and snapshot
    // rows with most of their keys absent.
    const Record rec = parse_json(R"({
      "winner": "player", "rounds": 2.0, "attacker_power": 900, "required_power": 800,
      "power_guaranteed": true, "power_assisted": false,
      "units": [{"id": "a"}, {"id": "b"}],
      "events": [
        {"type": "start"},
        {"type": "snapshot", "units": [{"hp": 10, "max_hp": 10}, {"hp": 5, "max_hp": 8}]},
        {"type": "round", "n": 1},
        {"type": "action", "unit": 0, "skill": true, "skill_name": "Rafale"},
        {"type": "damage", "src": 0, "unit": 1, "amount": 5, "absorbed": 0, "eff": "faible"},
        {"type": "death", "unit": 1},
        {"type": "snapshot", "units": [{"hp": 10, "max_hp": 10, "energy": 0}, {"hp": 0, "max_hp": 8}]},
        {"type": "end", "winner": "player", "rounds": 2}
      ]})");
    const BattleResult r = BattleResult::from_record(rec);
    EXPECT_EQ(r.winner, BattleWinner::Player);
    EXPECT_EQ(r.rounds, 2);
    EXPECT_TRUE(r.power_guaranteed);
    EXPECT_EQ(r.unit_count, 2);
    EXPECT_EQ(r.events.size(), 8u);
    // The name is looked up through the result, with the event as the key to it.
    EXPECT_EQ(r.skill_name(r.events[3]), "Rafale");
    EXPECT_EQ(r.events[4].eff, HitEffect::Weak);
    EXPECT_EQ(r.last_snapshot()[1].hp, 0);
    EXPECT_FALSE(r.attackers.has_value());
    // The fallback of 4 does not depend on the units present: this record has two, so the count
    // must not serve as an index bound by itself.
    EXPECT_EQ(r.player_count(), 4);  // a server result without "attackers"
    // Written back, the missing snapshot keys are whole zeros and rounds an integer.
    const Record back = r.to_record();
    EXPECT_TRUE(back["rounds"].is_number_integer());
    EXPECT_EQ(back["events"][1]["units"][0]["shield"], 0);
}

// Each row states how many events survive and how many units the battle is taken to have. A bad
// event is dropped alone and its neighbours stay. With two units the valid indexes are 0 and 1, so
// 2, -1 and 7 fall outside, 1.5 and "1" are no index, and 1.0 passes as 1. In the last row no
// "units" list exists, so the three snapshot rows set the size and make unit 2 valid.
TEST(BattleRecord, DamagedRecordsKeepWhatTheyCan) {
    const struct {
        const char* name;
        const char* json;
        size_t events;
        int32_t units;
    } cases[] = {
        {"not an object", "[1, 2]", 0, 0},
        {"events not a list", R"({"events": "x", "units": [{}]})", 0, 1},
        {"unknown types", R"({"units": [{}], "events": [{"type": "boom"}, {"type": 3}, 5,
                              {"type": "death", "unit": 0}]})",
         1, 1},
        {"indexes outside the battle", R"({"units": [{}, {}], "events": [
                              {"type": "death", "unit": 2}, {"type": "death", "unit": -1},
                              {"type": "damage", "src": 7, "unit": 0},
                              {"type": "heal", "src": 0, "unit": 1.5},
                              {"type": "stun", "unit": "1"}, {"type": "stun", "unit": 1.0}]})",
         1, 2},
        {"missing fields", R"({"units": [{}], "events": [{"type": "action"},
                              {"type": "damage", "unit": 0, "src": 0}, {"type": "round"},
                              {"type": "status", "unit": 0, "status": "poison"}]})",
         2, 1},
        {"size from the first snapshot", R"({"events": [{"type": "snapshot",
                              "units": [{"hp": 1}, {"hp": 2}, {"hp": 3}]},
                              {"type": "death", "unit": 2}]})",
         2, 3},
    };
    // Writing the result back must work too, since what was read may be passed on. The name is
    // streamed so that a failure tells which row broke.
    for (const auto& c : cases) {
        const BattleResult r = BattleResult::from_record(parse_json(c.json));
        EXPECT_EQ(r.events.size(), c.events) << c.name;
        EXPECT_EQ(r.unit_count, c.units) << c.name;
        EXPECT_NO_THROW(r.to_record()) << c.name;
    }
}

TEST(BattleRecord, SnapshotRowsMissingFromOutsideKeepTheUnitsLastState) {
    // Three kinds of damage: a number too large for the field, a list one row short, and a list
    // that is no list.
    const BattleResult r = BattleResult::from_record(parse_json(R"({
      "units": [{}, {}],
      "events": [{"type": "snapshot", "units": [{"hp": 7, "max_hp": 9, "energy": 1e12}, {"hp": 4}]},
                 {"type": "snapshot", "units": [{"hp": 6, "max_hp": 9}]},
                 {"type": "snapshot", "units": "none"}]})"));
    // Fatal on failure, because the checks below index these three events.
    ASSERT_EQ(r.events.size(), 3u);
    // 1e12 does not fit in 32 bits and is clamped to the largest value instead of wrapping.
    EXPECT_EQ(r.snapshot(r.events[0])[0].energy, INT32_MAX);
    EXPECT_EQ(r.snapshot(r.events[1])[0].hp, 6);
    // Unit 1 has no row in the second snapshot, so its 4 hp come from the first.
    EXPECT_EQ(r.snapshot(r.events[1])[1].hp, 4);
    // The unreadable snapshot still counts as an event and repeats the previous state for both
    // units, so a viewer can index it like the others.
    EXPECT_EQ(r.snapshot(r.events[2])[0].hp, 6);
    EXPECT_EQ(r.snapshot(r.events[2]).size(), 2u);
}

// Any key of any event replaced by a value of any kind, or removed: the reader neither throws
// nor hands out a snapshot of the wrong size or an event naming a unit outside the battle.
TEST(BattleRecord, MutatedRecordsNeverBreakTheReader) {
    KitOverride kits(KITS);
    BattleResult fought = small_fight();
    // Two entries, one for each unit of the fight, so that the untouched record agrees with its
    // own snapshots.
    fought.units = team({fighter("Attaquant", "Eau", 1000, 200, 0, 100),
                         fighter("Tank", "Feu", 1000, 100, 100, 120)});
    const Record original = fought.to_record();
    const Record values[] = {Record(),         Record("x"),  Record(-5),
                             Record(1e300),    Record(2.5),  Record::array(),
                             Record::object(), Record(true), Record(99999)};
    // The fixed seed makes a failing round come back on every run.
    SeededRng g(11);
    for (int round = 0; round < 2000; ++round) {
        Record rec = original;
        for (int m = 0; m < 3; ++m) {
            Record& events = rec["events"];
            Record& e = events[static_cast<size_t>(g.pick(static_cast<int64_t>(events.size())))];
            std::vector<std::string> keys;
            for (const auto& [k, v] : e.items()) keys.push_back(k);
            // Up to three mutations can land on the same event, and earlier ones may have erased
            // its last key.
            if (keys.empty()) continue;
            // Refers to the copied list and not to the event, so the name stays valid after the
            // erase.
            const std::string& key =
                keys[static_cast<size_t>(g.pick(static_cast<int64_t>(keys.size())))];
            if (g.randi_range(0, 4) == 0) {
                // Taken when the draw from 0 to 4 gives 0, about one time in five.
                e.erase(key);
            } else if (key == "units" && e["units"].is_array() && !e["units"].empty() &&
                       g.randi_range(0, 1) == 0) {
                // Damages a field inside a row rather than the whole list. The replacement array
                // is empty, so a non-empty list still holds its original rows and row 0 can be
                // indexed as an object.
                e["units"][0]["hp"] = values[g.pick(std::size(values))];
            } else {
                e[key] = values[g.pick(std::size(values))];
            }
        }
        // Hits the top-level list in about one round of ten, so the size of the battle itself
        // becomes doubtful.
        if (g.randi_range(0, 9) == 0) rec["units"] = values[g.pick(std::size(values))];
        BattleResult r;
        // Declared outside the macro, whose statement runs in a scope of its own, so that the
        // checks below can use the result.
        ASSERT_NO_THROW(r = BattleResult::from_record(rec));
        // The text reader gives the same result from the record's text.
        testing::expect_same(BattleResult::from_text(dump_json(rec)), r);
        for (const BattleEvent& e : r.events) {
            // If no units were read the bound is 0, so an event that names no unit has to hold a
            // negative index to pass.
            ASSERT_LT(e.unit, r.unit_count);
            ASSERT_LT(e.src, r.unit_count);
            if (e.type == BattleEventType::Snapshot) {
                ASSERT_EQ(r.snapshot(e).size(), static_cast<size_t>(r.unit_count));
            }
        }
        ASSERT_NO_THROW(r.to_record());
    }
}

}  // namespace
}  // namespace ardanel
