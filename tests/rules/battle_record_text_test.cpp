// The battle record as text, written and read without a tree: the same bytes as the record
// form's text, and the same result as the record reader on any text, sound or damaged.

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "battle_fixture.h"
#include "core/packaged_files.h"
#include "core/rng.h"
#include "rules/awakening_config.h"
#include "rules/battle_sim.h"
#include "rules/stage_data.h"

namespace ardanel {
namespace {

using testing::expect_same;
using testing::fighter;
using testing::KitOverride;
using testing::team;

// Fighters find these kits by id, so a test must hold a KitOverride with this text while it runs
// the fights below. Each kit starts at 100 energy, the top of the gauge, so skills come early in
// short fights, and a stun_chance of 1.0 keeps the stun from hanging on a lucky draw.
const char* KITS = R"({"heroes": {
    "pyro": {"start_energy": 100, "burn_turns": 2, "burn_pct": 0.5, "wound_turns": 1},
    "wall": {"start_energy": 100, "counter": 0.5, "team_shield": 0.1},
    "mage": {"start_energy": 100, "shield_break": true, "drain": 20, "stun_chance": 1.0},
    "medic": {"start_energy": 100, "cleanse": true, "energy": 10}}, "bosses": {}})";

// Every kind of event: burns and wounds, counters, shields and their breaking, stuns, drains,
// cleanses, heals and deaths, over a few rounds.
BattleResult every_event() {
    // Order matters: players take unit numbers 0 to 2 and enemies 3 to 5, and events name units by
    // these numbers.
    const Record players = team({fighter("Attaquant", "Feu", 900, 160, 20, 120, "pyro"),
                                 fighter("Tank", "Terre", 1400, 80, 60, 90, "wall"),
                                 fighter("Soutien", "Eau", 800, 90, 20, 100, "medic")});
    const Record enemies = team({fighter("Contrôle", "Vent", 700, 110, 30, 115, "mage"),
                                 fighter("Tank", "Feu", 1200, 70, 50, 80, "wall"),
                                 fighter("Attaquant", "Lumière", 600, 150, 10, 105, "pyro")});
    // The last argument turns the guaranteed player win off, so the fight runs on its own figures.
    BattleResult r = BattleSim(players, enemies, 99, 6, false).run();
    // The fighters are put in by hand after the run, in the numbering of the events: players
    // first, then enemies. With attackers at 3, units 0 to 2 are the player's side.
    r.units = players;
    for (const Record& u : enemies) r.units.push_back(u);
    r.attackers = 3;
    return r;
}

// A burning, wounded Soutien that heals and cleanses itself.
BattleResult heal_and_cleanse() {
    // The attacker's speed of 200 against 50 lets its burn and wound land before the Soutien acts,
    // so there is something to cleanse. With 5000 hp against an attack of 10, the healer lives to
    // do it.
    return BattleSim(team({fighter("Soutien", "Eau", 5000, 90, 20, 50, "medic")}),
                     team({fighter("Attaquant", "Feu", 5000, 10, 10, 200, "pyro")}), 5, 2, false)
        .run();
}

// A stage of the packaged campaign, fought to its end.
BattleResult stage_fight(int stage, int level, uint64_t seed) {
    const StageData stages;
    const Record catalogue = PackagedFiles::data("heroes");
    Record players = Record::array();
    // The ids form the outer loop so that the team follows this list and not the catalogue's
    // order. An id the catalogue lacks is skipped silently, while attackers below stays 4.
    for (const char* id : {"brann", "pip", "elwin", "ilo"}) {
        for (const Record& h : get_array(catalogue, "heroes")) {
            if (get_string(h, "id") == id) {
                players.push_back(StageData::hero_unit(h, 0, level, "Lumière", empty_stat_bonus()));
            }
        }
    }
    BattleResult r = BattleSim(players, stages.enemy_units(stage), seed).run();
    // Only the heroes are listed here, unlike in every_event(), so the result also covers a units
    // list shorter than the battle's unit count.
    r.units = players;
    r.attackers = 4;
    return r;
}

// Builds the sample results shared by the writer and reader tests, each with a name that shows up
// in a failure's trace. The fights are simulated anew on each call, so the caller's kit override
// has to be in place first.
std::vector<std::pair<std::string, BattleResult>> results() {
    std::vector<std::pair<std::string, BattleResult>> out;
    // A result that never saw a fight: no events, no snapshots and no fighters set.
    out.emplace_back("empty", BattleResult{});
    {
        ScriptedRng rng{0, 0.5, 0.5};
        out.emplace_back(
            "short", BattleSim(team({fighter("Attaquant", "Eau", 1000, 200, 0, 100)}),
                               team({fighter("Tank", "Feu", 1000, 100, 100, 120)}), rng, 1, false)
                         .run());
    }
    out.emplace_back("long, close stage", stage_fight(12, 20, 7));
    out.emplace_back("long, to the round limit", stage_fight(30, 1, 3));
    out.emplace_back("every event type", every_event());
    out.emplace_back("heal and cleanse", heal_and_cleanse());
    // The variants from here on edit a finished result instead of fighting again, so they can hold
    // values no battle would yield.
    BattleResult accents = every_event();
    // Mixes characters of two bytes (É, «) and three bytes (—, ☀) into the event texts; the name
    // below does the same for the units, which are held as a record.
    for (std::string& t : accents.texts) t = "Éclat d'ébène « " + t + " » — ☀";
    accents.units[0]["name"] = "Brann l'Intrépide";
    out.emplace_back("accented names", accents);
    BattleResult odd = every_event();
    if (!odd.texts.empty()) {
        // The NUL is added as a counted string, because a plain literal would end at it and lose
        // what follows.
        odd.texts[0] = "guillemet \" barre \\ saut\n tab\t nul" + std::string(1, '\0') + "\x1f";
        // Here \xc3 opens a two-byte character but a space follows, and \xff and \xfe never occur
        // in UTF-8. The guard is needed because a fight may leave fewer than two texts.
        if (odd.texts.size() > 1) odd.texts[1] = "coupé \xc3 et \xff\xfe";
    }
    out.emplace_back("escapes and broken UTF-8", odd);
    BattleResult big = every_event();
    big.attacker_power = std::numeric_limits<int64_t>::max();
    // The lowest 64-bit value has no positive twin, so a writer that negates a number before
    // printing its digits would fail on it.
    big.required_power = std::numeric_limits<int64_t>::min();
    big.rounds = std::numeric_limits<int32_t>::min();
    for (BattleEvent& e : big.events) {
        e.amount = std::numeric_limits<int64_t>::min();
        e.absorbed = std::numeric_limits<int64_t>::max();
    }
    for (UnitSnapshot& s : big.snapshots) {
        s.hp = std::numeric_limits<int64_t>::max();
        s.energy = std::numeric_limits<int32_t>::min();
    }
    big.attackers = std::numeric_limits<int64_t>::max();
    // A fighter's stats stay a free-form record, so even a floating-point number far beyond 64
    // bits must come out as dump_json writes it.
    big.units[1]["stats"]["hp"] = 1e300;
    out.emplace_back("big numbers", big);
    return out;
}

TEST(BattleRecordText, WriterGivesTheRecordsText) {
    KitOverride kits(KITS);
    for (const auto& [name, r] : results()) {
        SCOPED_TRACE(name);
        // Compares bytes, not meaning: key order, escapes and number format must all match.
        EXPECT_EQ(r.to_text(), dump_json(r.to_record()));
    }
    // Every event type is in the table.
    std::set<BattleEventType> seen;
    // The two fights are pooled, so an event type needs to occur in just one of them. Looping over
    // a member of the temporary result is sound, as the loop keeps the whole result alive.
    for (const BattleEvent& e : every_event().events) seen.insert(e.type);
    for (const BattleEvent& e : heal_and_cleanse().events) seen.insert(e.type);
    // Counts the enum values 0 to 17. A type added at the end needs a higher bound here and a
    // fight that produces it, or it goes unchecked.
    for (int t = 0; t < 18; ++t) {
        EXPECT_TRUE(seen.count(static_cast<BattleEventType>(t)))
            << event_type_text(static_cast<BattleEventType>(t));
    }
}

TEST(BattleRecordText, ReaderGivesTheRecordReadersResult) {
    KitOverride kits(KITS);
    for (const auto& [name, r] : results()) {
        SCOPED_TRACE(name);
        const std::string text = r.to_text();
        // The two readers are compared with each other, not with r, since reading may rightly
        // change a result: an attackers value past the player's side is cut back, for one.
        expect_same(BattleResult::from_text(text), BattleResult::from_record(parse_json(text)));
    }
}

// Damaged and hostile texts: each read both ways gives the same result.
TEST(BattleRecordText, DamagedTextsReadAsTheRecordReaderReadsThem) {
    // Nesting depth is tested at several points. Inside an event, the outer object, the events
    // array and the event itself add three levels, so 100 brackets reach depth 103 and the 61 used
    // in the last text reach 64.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // No expected values stand here, only the demand that both readers agree, so a new text can be
    // added alone. Among the numbers, 18446744073709551615 is past the signed 64-bit range and
    // -99999999999999999999 fits no 64-bit integer at all.
    const std::string texts[] = {
        "",
        "[1, 2]",
        "5",
        "\"x\"",
        "null",
        "{",
        R"({"events": [})",
        R"({"a": 1} x)",
        R"({"events": "x", "units": [{}]})",
        R"({"units": [{}], "events": [{"type": "boom"}, {"type": 3}, 5, [1],
            {"type": "death", "unit": 0}]})",
        R"({"units": [{}, {}], "events": [{"type": "death", "unit": 2},
            {"type": "death", "unit": -1}, {"type": "damage", "src": 7, "unit": 0},
            {"type": "heal", "src": 0, "unit": 1.5}, {"type": "stun", "unit": "1"},
            {"type": "stun", "unit": 1.0}]})",
        R"({"units": [{}], "events": [{"type": "action"}, {"type": "damage", "unit": 0, "src": 0},
            {"type": "round"}, {"type": "status", "unit": 0, "status": "poison"}]})",
        R"({"events": [{"type": "snapshot", "units": [{"hp": 1}, {"hp": 2}, {"hp": 3}]},
            {"type": "death", "unit": 2}]})",
        R"({"units": [{}, {}], "events": [{"type": "snapshot", "units": [{"hp": 7, "max_hp": 9,
            "energy": 1e12}, {"hp": 4}]}, {"type": "snapshot", "units": [{"hp": 6, "max_hp": 9}]},
            {"type": "snapshot", "units": "none"}, {"type": "snapshot", "units": [5, [], {"hp": [1],
            "hp": 3, "shield": 2.5, "stun": -1e30, "burn": true}]}]})",
        // Keys given twice: the last one counts, whatever its kind.
        R"({"winner": "player", "winner": 5, "rounds": 3, "rounds": 2.0, "events": [
            {"type": "start"}], "events": [{"type": "round", "n": 1, "n": "2"},
            {"unit": 0, "type": "death", "type": "stun"}], "units": [{}], "units": [{}, {}],
            "attackers": 1, "attackers": "x"})",
        // "type" last, rows before it; the units after the events.
        R"({"events": [{"units": [{"hp": 5}, {"hp": 6}], "type": "snapshot"},
            {"skill_name": "Sœur", "skill": 1, "unit": 1, "type": "action"},
            {"eff": "fort", "amount": 3, "unit": 0, "src": 1, "type": "heal"}],
            "units": [{"id": "a", "n": [1, {"b": null}]}, 7], "attackers": 1.0})",
        // A record with "units" empty and events naming unit 9; "attackers" out of range.
        R"({"units": [], "attackers": -3, "events": [{"type": "snapshot",
            "units": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}, {"type": "death", "unit": 9}]})",
        R"({"attackers": 99, "events": [{"type": "snapshot",
            "units": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}, {"type": "death", "unit": 9}]})",
        R"({"attackers": 9223372036854775807, "units": [{}, {}], "events": []})",
        R"({"attackers": -9223372036854775808, "units": [{}, {}], "events": []})",
        R"({"attackers": 18446744073709551615, "winner": "enemy"})",
        // Figures of 18, 19 and 20 digits, past what the quick reader reads itself.
        R"({"units": [{}, {}], "events": [{"type": "heal", "src": 0, "unit": 1,
            "amount": 999999999999999999}, {"type": "heal", "src": 0, "unit": 1,
            "amount": -9223372036854775807}, {"type": "heal", "src": 1, "unit": 0,
            "amount": 12345678901234567890}, {"type": "burn", "unit": 0,
            "amount": -99999999999999999999}]})",
        R"({"attackers": 2.5, "rounds": 1e300, "attacker_power": -1e30, "power_guaranteed": 0.0,
            "power_assisted": "true"})",
        R"({"units": )" + deep + "}",
        R"({"events": [{"type": "start", "x": )" + deep + "}]}",
        R"({"events": [{"type": "start", "x": )" + std::string(61, '[') + std::string(61, ']') +
            "}]}",
    };
    for (const std::string& text : texts) {
        // Cut to 200 characters to keep failure messages readable.
        SCOPED_TRACE(text.substr(0, 200));
        expect_same(BattleResult::from_text(text), BattleResult::from_record(parse_json(text)));
    }
}

// Sizes from outside stay bounded: units at 16 a side, "attackers" within the player's side,
// padding never grows with the units a record claims, and events naming a unit outside the
// battle are dropped.
TEST(BattleRecordText, HostileSizesStayBounded) {
    // With attackers at 4 and the other side capped at 16, the 10 000 claimed units shrink to 4 +
    // 16 = 20.
    std::string many_units = R"({"units": [)";
    for (int i = 0; i < 10000; ++i) many_units += i ? ",{}" : "{}";
    many_units += R"(], "attackers": 4, "events": [)";
    // Each empty snapshot is padded to the unit count: 1000 times 20 rows is harmless, 1000 times
    // 10 000 would be ten million. The trailing comma is valid because a death event follows.
    for (int i = 0; i < 1000; ++i) many_units += R"({"type": "snapshot", "units": []},)";
    many_units += R"({"type": "death", "unit": 9999}]})";

    std::string many_rows = R"({"events": [{"type": "snapshot", "units": [)";
    for (int i = 0; i < 40000; ++i) many_rows += i ? ",{}" : "{}";
    // Unit 39999 has a row in the text but lies outside the bounded battle, so its death is
    // dropped. Unit 3 stays, which leaves two events with the snapshot.
    many_rows += R"(]}, {"type": "death", "unit": 39999}, {"type": "death", "unit": 3}]})";

    const struct {
        const char* name;
        std::string text;
        int32_t units;
        // nullopt means the result has no attackers value, which differs from the 0 that -3 is
        // raised to.
        std::optional<int64_t> attackers;
        size_t events;
    } cases[] = {
        {"units empty, unit 9 named",
         R"({"units": [], "events": [{"type": "snapshot", "units": [{}, {}, {}, {}, {}, {}, {},
            {}, {}, {}]}, {"type": "death", "unit": 9}]})",
         0, std::nullopt, 1},
        {"attackers -3",
         R"({"units": [{}, {}, {}, {}, {}, {}], "attackers": -3, "events": [
            {"type": "death", "unit": 5}]})",
         6, 0, 1},
        {"attackers 99",
         R"({"units": [{}, {}, {}, {}, {}, {}], "attackers": 99, "events": [
            {"type": "death", "unit": 5}]})",
         6, 6, 1},
        {"10 000 units, 1 000 snapshots", many_units, 20, 4, 1000},
        {"40 000 snapshot rows", many_rows, 20, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BattleResult a = BattleResult::from_record(parse_json(c.text));
        const BattleResult b = BattleResult::from_text(c.text);
        // Once both readers agree, checking the figures on one result covers both.
        expect_same(a, b);
        EXPECT_EQ(a.unit_count, c.units);
        EXPECT_EQ(a.attackers, c.attackers);
        EXPECT_EQ(a.events.size(), c.events);
        // The units may be no array at all, as when the text gives none.
        if (a.units.is_array()) {
            EXPECT_LE(a.units.size(), static_cast<size_t>(a.unit_count));
        }
        size_t snapshots = 0;
        for (const BattleEvent& e : a.events) {
            snapshots += e.type == BattleEventType::Snapshot;
            EXPECT_LT(e.unit, a.unit_count);
        }
        // Rows of all snapshots lie in one flat list, unit_count to each. The first case has one
        // snapshot and no units, so its ten rows are dropped: 1 * 0 = 0.
        EXPECT_EQ(a.snapshots.size(), snapshots * static_cast<size_t>(a.unit_count));
    }
}

}  // namespace
}  // namespace ardanel
