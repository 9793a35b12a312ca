#pragma once
// Small battles for the tests: fighters built by hand, a kit catalogue of the test's own, and the
// log written one short line per event so that a test reads like the fight it pins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record.h"
#include "rules/battle_sim.h"
#include "support/test_support.h"

namespace ardanel::testing {

// A battle unit with the given figures; extra keys (id, passive, bonus...) are set by the test.
inline Record fighter(const std::string& role, const std::string& element, int64_t hp, int64_t atk,
                      int64_t def, int64_t spd, const std::string& id = "x") {
    Record u = Record::object();
    u["id"] = id;
    u["name"] = id;
    u["role"] = role;
    u["element"] = element;
    u["rarity"] = 3;
    u["level"] = 1;
    Record s = Record::object();
    s["hp"] = hp;
    s["atk"] = atk;
    s["def"] = def;
    s["spd"] = spd;
    u["stats"] = s;
    return u;
}

inline Record team(std::initializer_list<Record> units) {
    Record t = Record::array();
    for (const Record& u : units) t.push_back(u);
    return t;
}

// Two results alike in every field, events and snapshot rows included.
inline void expect_same(const BattleResult& a, const BattleResult& b) {
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.rounds, b.rounds);
    EXPECT_EQ(a.unit_count, b.unit_count);
    EXPECT_EQ(a.attacker_power, b.attacker_power);
    EXPECT_EQ(a.required_power, b.required_power);
    EXPECT_EQ(a.power_guaranteed, b.power_guaranteed);
    EXPECT_EQ(a.power_assisted, b.power_assisted);
    EXPECT_EQ(a.units, b.units);
    EXPECT_EQ(a.attackers, b.attackers);
    EXPECT_EQ(a.snapshots, b.snapshots);
    EXPECT_EQ(a.texts, b.texts);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) {
        const BattleEvent &x = a.events[i], &y = b.events[i];
        EXPECT_TRUE(x.type == y.type && x.amount == y.amount && x.absorbed == y.absorbed &&
                    x.n == y.n && x.ref == y.ref && x.unit == y.unit && x.src == y.src &&
                    x.eff == y.eff && x.status == y.status && x.winner == y.winner &&
                    x.skill == y.skill)
            << "event " << i;
    }
}

// "damage 0>4 140/60 fort", "skill 0 Frappe décisive", "end player 3"...
inline std::string event_line(const BattleResult& r, const BattleEvent& e) {
    const std::string u = std::to_string(e.unit);
    const auto hit = [&] { return std::to_string(e.src) + ">" + u; };
    switch (e.type) {
        case BattleEventType::Round:
            return "round " + std::to_string(e.n);
        case BattleEventType::Action:
            return e.skill ? "skill " + u + " " + std::string(r.skill_name(e)) : "action " + u;
        case BattleEventType::Damage: {
            std::string eff = e.eff == HitEffect::Strong ? " fort"
                              : e.eff == HitEffect::Weak ? " faible"
                                                         : "";
            return "damage " + hit() + " " + std::to_string(e.amount) + "/" +
                   std::to_string(e.absorbed) + eff;
        }
        case BattleEventType::Heal:
            return "heal " + hit() + " " + std::to_string(e.amount);
        case BattleEventType::Shield:
        case BattleEventType::Energy:
            return std::string(event_type_text(e.type)) + " " + u + " " + std::to_string(e.amount);
        case BattleEventType::Status:
            return "status " + u + (e.status == BattleStatus::Burn ? " burn" : " wound");
        case BattleEventType::Burn:
            return "burn " + u + " " + std::to_string(e.amount) + "/" + std::to_string(e.absorbed);
        case BattleEventType::End:
            return "end " + std::string(winner_text(e.winner)) + " " + std::to_string(e.n);
        case BattleEventType::Start:
        case BattleEventType::Snapshot:
            return std::string(event_type_text(e.type));
        default:
            return std::string(event_type_text(e.type)) + " " + u;
    }
}

inline std::vector<std::string> lines(const BattleResult& r) {
    std::vector<std::string> out;
    for (const BattleEvent& e : r.events) out.push_back(event_line(r, e));
    return out;
}

// The lines from the first "round n" on (n = 1: everything after the opening snapshot).
inline std::vector<std::string> lines_from_round(const BattleResult& r, int n) {
    std::vector<std::string> all = lines(r);
    const auto at = std::find(all.begin(), all.end(), "round " + std::to_string(n));
    return {at, all.end()};
}

// The snapshot that follows the k-th turn of the log (k = 0: the opening one).
inline std::vector<UnitSnapshot> snapshot_at(const BattleResult& r, size_t k) {
    for (const BattleEvent& e : r.events) {
        if (e.type != BattleEventType::Snapshot) continue;
        if (k-- == 0) {
            const auto rows = r.snapshot(e);
            return {rows.begin(), rows.end()};
        }
    }
    return {};
}

// The kit catalogue replaced for one test.
class KitOverride {
  public:
    explicit KitOverride(const std::string& kits) : _override({{"data/combat_kits.json", kits}}) {}

  private:
    ScopedPackagedOverride _override;
};

}  // namespace ardanel::testing
