#pragma once
// The automatic battle: the player's team and the enemies, as battle units, and a seed give the
// winner and the event log that the combat screen replays.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/record.h"
#include "core/rng.h"
#include "rules/combat_config.h"

namespace ardanel {

enum class BattleEventType : uint8_t {
    Start,
    Snapshot,
    Round,
    Action,
    Stunned,
    Damage,
    Death,
    Counter,
    Heal,
    Shield,
    Taunt,
    Cleanse,
    Energy,
    Stun,
    Status,
    ShieldBreak,
    Burn,
    End,
};

enum class BattleWinner : uint8_t { None, Player, Enemy, Timeout };
// The element verdict of a hit: "", "fort", "faible".
enum class HitEffect : uint8_t { None, Strong, Weak };
enum class BattleStatus : uint8_t { Burn, Wound };

// One entry of the log; which fields count depends on the type, as in its record form.
struct BattleEvent {
    int64_t amount = 0;    // damage, heal, shield, energy, burn
    int64_t absorbed = 0;  // damage, burn
    int32_t n = 0;         // round: its number; end: the rounds
    int32_t ref = -1;      // snapshot: its first row; action with a skill: its name's text
    int16_t unit = -1;
    int16_t src = -1;  // damage, heal
    BattleEventType type = BattleEventType::Start;
    HitEffect eff = HitEffect::None;
    BattleStatus status = BattleStatus::Burn;
    BattleWinner winner = BattleWinner::None;
    bool skill = false;
};

// One unit's state in a snapshot. A plain block of figures, so that a snapshot of every unit is
// one copy of memory: declare it with {} (or value-initialise it) to start from zeros.
struct UnitSnapshot {
    int64_t hp;
    int64_t max_hp;
    int64_t shield;
    int32_t energy;
    int32_t stun;
    int32_t taunt;
    int32_t burn;
    int32_t wound;
    bool operator==(const UnitSnapshot&) const = default;
};
static_assert(std::is_trivial_v<UnitSnapshot>);

// The outcome of one battle with its whole log, fought here or by the server.
struct BattleResult {
    BattleWinner winner = BattleWinner::None;
    int32_t rounds = 0;
    std::vector<BattleEvent> events;
    // The rows of every snapshot, unit_count rows per snapshot event.
    std::vector<UnitSnapshot> snapshots;
    std::vector<std::string> texts;  // skill names of the actions
    int32_t unit_count = 0;
    int64_t attacker_power = 0;
    int64_t required_power = 0;
    bool power_guaranteed = false;
    bool power_assisted = false;
    // Added by the fight that ran the battle (or sent by the server): the battle units, player's
    // first, and how many are the player's. Null units and no attackers when not given.
    Record units;
    std::optional<int64_t> attackers;

    std::span<const UnitSnapshot> snapshot(const BattleEvent& e) const;
    // The units of the last snapshot of the log (empty without one).
    std::span<const UnitSnapshot> last_snapshot() const;
    std::string_view skill_name(const BattleEvent& e) const;
    // The player's units: attackers, 4 when a result from outside did not say.
    int64_t player_count() const { return attackers.value_or(4); }

    // The record form: "winner", "rounds", "events", "attacker_power", "required_power",
    // "power_guaranteed", "power_assisted", then "units" and "attackers" when given.
    Record to_record() const;
    // Reads a record from outside without throwing: unknown events, events naming a unit outside
    // the battle and keys of the wrong kind are dropped or read as 0.
    static BattleResult from_record(const Record& rec);
    // The record form written straight as compact JSON text: exactly dump_json(to_record()).
    std::string to_text() const;
    // A record's JSON text read straight into a result, without a tree: exactly
    // from_record(parse_json(text)).
    static BattleResult from_text(std::string_view text);
};

std::string_view winner_text(BattleWinner w);
std::string_view event_type_text(BattleEventType t);

// The kit keys that the battle reads, typed once per kit; absent keys are empty.
struct BattleKit {
    int64_t start_energy = 0;
    std::optional<double> regen;
    std::optional<int64_t> basic_drain;
    std::optional<double> basic_heal;
    std::optional<int64_t> basic_energy;
    double full_hp_damage = 1.0;
    double rage = 1.0;
    double incoming = 1.0;
    double vs_tank = 1.0;
    std::optional<double> counter;
    // Skill keys written over the role's defaults.
    std::optional<std::string> name;
    std::optional<double> mult, shield, heal, stun_chance;
    std::optional<int64_t> taunt;
    bool shield_break = false;
    bool cleanse = false;
    std::optional<int64_t> burn_turns;
    double burn_pct = 0.0;
    std::optional<int64_t> wound_turns;
    std::optional<double> ally_shield, team_shield, strike;
    std::optional<int64_t> energy, drain;

    static BattleKit from_record(const Record& kit);
};

// One fight: built from the two teams, run once, dropped.
class BattleSim {
  public:
    // rounds <= 0 keeps the default limit; guarantee: the power guarantee of story, tower, raid
    // and trials fights.
    BattleSim(const Record& player_team, const Record& enemy_team, uint64_t seed, int rounds = 0,
              bool guarantee = true);
    // Draws from the given generator instead of its own (tests script the draws).
    BattleSim(const Record& player_team, const Record& enemy_team, Rng& rng, int rounds = 0,
              bool guarantee = true);
    ~BattleSim();
    BattleSim(const BattleSim&) = delete;
    BattleSim& operator=(const BattleSim&) = delete;

    // Plays the whole battle; the object is then spent (a second call answers an empty result).
    BattleResult run();

    struct KitCatalogue;

  private:
    enum class Role : uint8_t { Attaquant, Tank, Soutien, Controle, None };
    // A unit's live state sits in _states, next to the others', so that a snapshot copies one
    // block; the unit points at its own.
    struct Unit {
        UnitSnapshot* st = nullptr;
        int16_t idx = 0;
        uint8_t side = 0;
        Role role = Role::None;
        uint8_t element = 0;
        uint8_t weight = 1;  // its weight when a basic attack picks its target
        const BattleKit* kit = nullptr;
        int64_t atk = 0, def = 0, spd = 0;
        int64_t burn_dmg = 0;
        double heal_mult = 1.0, dmg_mult = 1.0;
        int64_t kill_energy = 0, start_energy = 0;
        // The skill: the role's numbers with the kit's written over them.
        double mult = 0.0, shield_frac = 0.0, heal = 0.0, stun_chance = 0.0;
        int64_t taunt_turns = 0;
        // The kit's factors on a hit, at [1] when they apply: against a whole target, below half
        // health, against a tank; 1 at [0].
        double whole_target[2] = {1.0, 1.0};
        double raging[2] = {1.0, 1.0};
        double tank_target[2] = {1.0, 1.0};
        std::string_view skill_name;
        int32_t text = -1;
        bool alive() const { return st->hp > 0; }
    };

    // One side's units: the player's come first, then the enemies, each in idx order.
    std::span<Unit> _side(int side) {
        const auto split = static_cast<std::ptrdiff_t>(_player_units);
        return side == 0 ? std::span<Unit>(_units.begin(), _units.begin() + split)
                         : std::span<Unit>(_units.begin() + split, _units.end());
    }
    void _setup(const Record& player_team, const Record& enemy_team, int rounds, bool guarantee);
    UnitStats _add_unit(const Record& unit, uint8_t side, int awakening_max);
    [[gnu::flatten]] BattleEvent& _log(BattleEventType type, int unit = -1) {
        BattleEvent& e = _result.events.emplace_back();
        e.type = type;
        e.unit = static_cast<int16_t>(unit);
        return e;
    }
    void _snapshot();
    void _turn(Unit& u);
    Unit* _basic_target(const Unit& u);
    void _basic_attack(Unit& u);
    void _hit(Unit& src, Unit& tgt, double mult, bool is_counter);
    bool _rescue(Unit& tgt, int64_t& dmg);
    void _take(Unit& tgt, int64_t dmg, int64_t& absorbed);
    void _die(Unit& u);
    void _burn_tick(Unit& u);
    void _heal(Unit& src, Unit& tgt, int64_t amount);
    void _give_shield(Unit& tgt, int64_t amount);
    void _change_energy(Unit& tgt, int64_t amount);
    void _power_finish();
    Unit* _most_hurt(int side);
    Unit* _weakest_foe(const Unit& u);
    // Skills and statuses.
    void _skill(Unit& u);
    void _skill_attaquant(Unit& u);
    void _skill_tank(Unit& u);
    void _skill_soutien(Unit& u);
    void _skill_controle(Unit& u);
    void _afflict(const Unit& src, Unit& tgt);
    void _break_shield(Unit& tgt);

    // The battle's own generator, called directly; a test's scripted one through its interface.
    double _randf() { return _scripted ? _scripted->randf() : _own_rng.randf(); }
    int64_t _randi_range(int64_t lo, int64_t hi) {
        return _scripted ? _scripted->randi_range(lo, hi) : _own_rng.randi_range(lo, hi);
    }

    SeededRng _own_rng;
    Rng* _scripted = nullptr;
    std::shared_ptr<const KitCatalogue> _kits;
    std::vector<UnitSnapshot> _states;  // one per unit, in idx order
    std::vector<Unit> _units;
    std::vector<int16_t> _by_speed;      // every unit, fastest first (speeds never change)
    std::vector<int16_t> _foes;          // scratch list of a skill
    BattleResult _result;
    int _alive[2] = {0, 0};  // living units of each side
    // Of each side's living units: how many taunt, and their summed target weights, kept as
    // taunts start and end and units fall, so a basic attack picks its target in one pass.
    int _taunting[2] = {0, 0};
    int64_t _weight[2] = {0, 0};
    size_t _player_units = 0;
    int _max_rounds = 0;
    bool _rescue_flag = false;
    bool _ran = false;
};

}  // namespace ardanel
