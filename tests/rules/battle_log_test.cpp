// The battle log as a whole: one seed gives one log byte for byte, a small fight's log is kept as
// a golden file, and over many seeds of varied teams the log keeps its shape and its bounds.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "core/packaged_files.h"
#include "core/rng.h"
#include "rules/awakening_config.h"
#include "rules/battle_sim.h"
#include "rules/stage_data.h"
#include "rules/synergy_config.h"
#include "support/test_output.h"

namespace ardanel {
namespace {

using testing::fighter;
using testing::team;

// Random fighters from the packaged catalogue: heroes at any level, awakening and camp against
// stage monsters, some of them bosses.
class TeamMaker {
  public:
    TeamMaker() : _catalogue(PackagedFiles::data("heroes")), _stages() {
        for (const auto& [id, m] : _stages.monsters().items()) _monster_ids.push_back(id);
    }

    void make(uint64_t seed, Record& players, Record& enemies) {
        SeededRng g(seed);
        const Record& heroes = get_array(_catalogue, "heroes");
        static const char* camps[] = {"", "Lumière", "Ombre"};
        const std::string camp = camps[g.pick(3)];
        players = Record::array();
        const int64_t p = g.randi_range(0, 4);
        for (int64_t i = 0; i < p; ++i) {
            const Record& h =
                heroes[static_cast<size_t>(g.pick(static_cast<int64_t>(heroes.size())))];
            Record bonus = empty_stat_bonus();
            bonus["dmg_pct"] = g.randi_range(0, 20);
            bonus["heal_pct"] = g.randi_range(0, 20);
            bonus["kill_energy"] = g.randi_range(0, 10);
            players.push_back(StageData::hero_unit(h, static_cast<int>(g.randi_range(0, 6)),
                                                   static_cast<int>(g.randi_range(1, 60)), camp,
                                                   bonus));
        }
        if (g.randi_range(0, 1) == 1) SynergyConfig::apply(players);
        enemies = Record::array();
        const int64_t e = g.randi_range(p == 0 ? 1 : 0, 5);
        const int level = static_cast<int>(g.randi_range(1, 60));
        for (int64_t i = 0; i < e; ++i) {
            const std::string& id = _monster_ids[static_cast<size_t>(
                g.pick(static_cast<int64_t>(_monster_ids.size())))];
            const Record& m = _stages.monsters()[id];
            const int rarity = static_cast<int>(g.randi_range(3, 5));
            UnitStats s = CombatConfig::stats(get_string(m, "role"), rarity, 0, level);
            const bool boss = g.randi_range(0, 4) == 0;
            if (boss) s.hp = static_cast<int64_t>(static_cast<double>(s.hp) * 1.3);
            Record u = Record::object();
            u["id"] = id;
            u["name"] = get_string(m, "name");
            u["role"] = get_string(m, "role");
            u["element"] = get_string(m, "element");
            u["rarity"] = rarity;
            u["boss"] = boss;
            u["level"] = level;
            u["stats"] = CombatConfig::stats_record(s);
            enemies.push_back(u);
        }
    }

  private:
    Record _catalogue;
    StageData _stages;
    std::vector<std::string> _monster_ids;
};

bool all_whole(const Record& r) {
    if (r.is_number_float()) return false;
    if (r.is_structured()) {
        for (const Record& v : r) {
            if (!all_whole(v)) return false;
        }
    }
    return true;
}

TEST(BattleLog, SameSeedSameLogByteForByte) {
    TeamMaker maker;
    Record players, enemies;
    for (uint64_t seed : {1u, 77u, 2026u}) {
        maker.make(seed, players, enemies);
        const std::string a = dump_json(BattleSim(players, enemies, seed).run().to_record());
        const std::string b = dump_json(BattleSim(players, enemies, seed).run().to_record());
        EXPECT_EQ(a, b);
        const std::string other =
            dump_json(BattleSim(players, enemies, seed + 1).run().to_record());
        if (!players.empty() && !enemies.empty()) {
            EXPECT_NE(a, other) << seed;
        }
    }
}

// The log as text, one event per line after the result's other keys.
std::string log_text(const Record& rec) {
    Record head = rec;
    head.erase("events");
    std::string text = dump_json(head) + "\n";
    for (const Record& e : get_array(rec, "events")) text += dump_json(e) + "\n";
    return text;
}

// A short two-against-two fight with kits of its own, so that only a change of the rules (or of
// the seeded generator) changes it. A failure shows the difference and where the new log was
// written: when a rule changes on purpose, read the difference and copy the new log over.
TEST(BattleLog, GoldenLogOfAFixedSeed) {
    testing::KitOverride kits(R"({"heroes": {
        "ember": {"start_energy": 60, "burn_turns": 2, "burn_pct": 0.2},
        "bastion": {"counter": 0.3, "start_energy": 80},
        "mist": {"start_energy": 50, "drain": 10}}, "bosses": {}})");
    Record ember = fighter("Attaquant", "Feu", 700, 180, 30, 110, "ember");
    ember["passive"] = "Ombre";
    Record bastion = fighter("Tank", "Terre", 1100, 90, 80, 95, "bastion");
    bastion["passive"] = "Ombre";
    const Record players = team({bastion, ember});
    const Record enemies = team({fighter("Contrôle", "Vent", 300, 120, 40, 115, "mist"),
                                 fighter("Soutien", "Eau", 260, 90, 40, 105)});
    const std::string text = log_text(BattleSim(players, enemies, 2026).run().to_record());
    EXPECT_TRUE(testing::matches_golden(text, "tests/rules/golden/battle_seed_2026.txt"));
}

TEST(BattleLog, InvariantsOverManySeeds) {
    TeamMaker maker;
    Record players, enemies;
    int guaranteed = 0, assisted = 0, player_wins = 0;
    for (uint64_t seed = 0; seed < 10000; ++seed) {
        maker.make(seed, players, enemies);
        const bool guarantee = seed % 5 != 0;
        const BattleResult r = BattleSim(players, enemies, seed, 0, guarantee).run();
        SCOPED_TRACE(seed);
        ASSERT_GE(r.events.size(), 3u);
        ASSERT_EQ(r.events.front().type, BattleEventType::Start);
        ASSERT_EQ(r.events[1].type, BattleEventType::Snapshot);
        ASSERT_EQ(r.events.back().type, BattleEventType::End);
        ASSERT_EQ(r.events.back().winner, r.winner);
        ASSERT_EQ(r.events.back().n, r.rounds);
        ASSERT_GE(r.rounds, 1);
        ASSERT_LE(r.rounds, 25);
        ASSERT_EQ(r.unit_count, static_cast<int32_t>(players.size() + enemies.size()));
        if (r.power_guaranteed) {
            ++guaranteed;
            ASSERT_EQ(r.winner, BattleWinner::Player);
        }
        assisted += r.power_assisted ? 1 : 0;
        player_wins += r.winner == BattleWinner::Player ? 1 : 0;
        // Between two snapshots lies at most one turn: one "action" or "stunned" (the finish
        // is an action of its own); "round" and "end" come right after a snapshot.
        int acts = 0;
        int round = 0;
        for (size_t i = 1; i < r.events.size(); ++i) {
            const BattleEvent& e = r.events[i];
            const BattleEventType before = r.events[i - 1].type;
            switch (e.type) {
                case BattleEventType::Snapshot: {
                    ASSERT_NE(before, BattleEventType::Snapshot) << i;
                    acts = 0;
                    const auto rows = r.snapshot(e);
                    ASSERT_EQ(rows.size(), static_cast<size_t>(r.unit_count));
                    for (const UnitSnapshot& s : rows) {
                        ASSERT_GE(s.hp, 0);
                        ASSERT_LE(s.hp, s.max_hp);
                        ASSERT_GE(s.energy, 0);
                        ASSERT_LE(s.energy, 100);
                        ASSERT_GE(s.shield, 0);
                        ASSERT_TRUE(s.stun == 0 || s.stun == 1);
                        if (s.hp == 0) {
                            ASSERT_EQ(s.shield + s.stun + s.taunt + s.burn + s.wound, 0);
                        }
                    }
                    break;
                }
                case BattleEventType::Round:
                    ASSERT_EQ(before, BattleEventType::Snapshot);
                    ASSERT_EQ(e.n, ++round);
                    break;
                case BattleEventType::End:
                    ASSERT_EQ(before, BattleEventType::Snapshot);
                    break;
                case BattleEventType::Action:
                case BattleEventType::Stunned:
                    ASSERT_EQ(++acts, 1) << i;
                    ASSERT_GE(e.unit, 0);
                    break;
                case BattleEventType::Damage:
                    ASSERT_GE(e.absorbed, 0);
                    ASSERT_LE(e.absorbed, e.amount);
                    break;
                case BattleEventType::Heal:
                    ASSERT_GE(e.amount, 0);
                    break;
                case BattleEventType::Start:
                    FAIL() << "a second start";
                    break;
                default:
                    break;
            }
        }
        // Every few seeds the record form goes round without loss.
        if (seed % 50 == 0) {
            const Record rec = r.to_record();
            ASSERT_TRUE(all_whole(rec));
            ASSERT_EQ(dump_json(BattleResult::from_record(rec).to_record()), dump_json(rec));
        }
    }
    // The mix of teams must exercise both outcomes and the finishing move.
    EXPECT_GT(guaranteed, 1000);
    EXPECT_GT(assisted, 100);
    EXPECT_LT(player_wins, 10000);
}

}  // namespace
}  // namespace ardanel
