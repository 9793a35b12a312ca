/*
 * Fights one battle to its end and leaves a log of events and unit states. Set-up turns both teams
 * into units whose live figures sit in one shared block, with kits from a catalogue kept per
 * packaged generation. The run takes living units in speed order: statuses first, then a skill or
 * a basic attack, whose damage passes the rescue check, the shield and the death bookkeeping. The
 * per-side counts of living units, taunters and target weights must follow these changes, since
 * target picks and the winner rest on them. Under the power guarantee, a rescue or the round limit
 * leads to a finishing blow.
 */
#include "battle_sim.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <type_traits>
#include <utility>

#include "awakening_config.h"
#include "combat_config.h"
#include "core/packaged_files.h"
#include "core/text.h"
#include "data_cache.h"
#include "hero_kits.h"

namespace ardanel {

namespace {

constexpr int ENERGY_MAX = CombatConfig::ENERGY_MAX;
constexpr std::string_view POWER_FINISH = "Ascendant de puissance";

// The element wheel as a table over ELEMENTS, the last row and column for unknown texts: each
// pair's factor and the verdict that the log shows.
constexpr size_t ELEMENT_COUNT = CombatConfig::ELEMENTS.size();
struct ElementHit {
    double mod = 1.0;
    HitEffect eff = HitEffect::None;
};
using ElementTable = std::array<std::array<ElementHit, ELEMENT_COUNT + 1>, ELEMENT_COUNT + 1>;

// Filled before main: the wheel is fixed texts, and a hit then reads it with no first-use check.
const ElementTable ELEMENT_TABLE = [] {
    ElementTable t{};
    for (size_t a = 0; a <= ELEMENT_COUNT; ++a) {
        for (size_t d = 0; d <= ELEMENT_COUNT; ++d) {
            const std::string_view ea = a < ELEMENT_COUNT ? CombatConfig::ELEMENTS[a] : "";
            const std::string_view ed = d < ELEMENT_COUNT ? CombatConfig::ELEMENTS[d] : "";
            const double mod = CombatConfig::element_mod(ea, ed);
            t[a][d] = {mod, mod > 1.0   ? HitEffect::Strong
                            : mod < 1.0 ? HitEffect::Weak
                                        : HitEffect::None};
        }
    }
    return t;
}();

// An unknown text gives ELEMENT_COUNT, the extra row and column of ELEMENT_TABLE, so the result
// can index the table without a check.
uint8_t _element_index(std::string_view element) {
    for (size_t i = 0; i < ELEMENT_COUNT; ++i) {
        if (CombatConfig::ELEMENTS[i] == element) return static_cast<uint8_t>(i);
    }
    return static_cast<uint8_t>(ELEMENT_COUNT);
}

int64_t _clamp_energy(int64_t e) {
    return std::clamp<int64_t>(e, 0, ENERGY_MAX);
}

// Kit numbers: present only when the key holds a number (or a boolean for the switches).
std::optional<double> _opt_real(const Record& kit, std::string_view key) {
    const Record& v = get_value(kit, key);
    if (!v.is_number()) return std::nullopt;
    return to_double(v, 0.0);
}

std::optional<int64_t> _opt_int(const Record& kit, std::string_view key) {
    const Record& v = get_value(kit, key);
    if (!v.is_number()) return std::nullopt;
    // A number stored as a real still counts for an integer key: it goes through trunc_to_int
    // instead of being refused.
    return v.is_number_float() ? trunc_to_int(to_double(v, 0.0)) : to_int(v, 0);
}

// The values of the given keys of an object, in one pass over its keys (a null value for each
// key it lacks). The keys are known when compiling, so each test is a length and a few bytes.
template <const auto& keys>
auto _pick(const Record& rec) {
    constexpr size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(keys)>>;
    // Static, so that the pointers for absent keys stay valid after the return. The other pointers
    // lead into rec, which must outlive them.
    static const Record null_value;
    std::array<const Record*, n> values;
    values.fill(&null_value);
    if (!rec.is_object()) return values;
    for (const auto& [key, value] : rec.get_ref<const Record::object_t&>()) {
        const std::string_view k = key;
        // The fold over || stops at the first key that matches; the comma expression stores the
        // value's address and yields true to end the search.
        [&]<size_t... i>(std::index_sequence<i...>) {
            (void)((k == keys[i] && (values[i] = &value, true)) || ...);
        }
        (std::make_index_sequence<n>());
    }
    return values;
}

// The order is a contract: _add_unit unpacks the values by position, so a key moved here must move
// in its structured binding too.
constexpr std::array<std::string_view, 8> UNIT_KEYS{
    "role", "element", "id", "boss_mechanic", "awakening", "stats", "passive", "bonus"};
constexpr std::array<std::string_view, 4> BATTLE_BONUS_KEYS{"heal_pct", "dmg_pct", "kill_energy",
                                                            "start_energy"};

}  // namespace

// Two kinds of absence are kept apart. Factors fall back to 1.0, so a hit can multiply by them
// untested, while skill numbers stay empty, so that _add_unit can tell a missing key from a
// written 0 and take the role's number.
BattleKit BattleKit::from_record(const Record& kit) {
    BattleKit k;
    k.start_energy = _opt_int(kit, "start_energy").value_or(0);
    k.regen = _opt_real(kit, "regen");
    k.basic_drain = _opt_int(kit, "basic_drain");
    k.basic_heal = _opt_real(kit, "basic_heal");
    k.basic_energy = _opt_int(kit, "basic_energy");
    k.full_hp_damage = _opt_real(kit, "full_hp_damage").value_or(1.0);
    k.rage = _opt_real(kit, "rage").value_or(1.0);
    k.incoming = _opt_real(kit, "incoming").value_or(1.0);
    k.vs_tank = _opt_real(kit, "vs_tank").value_or(1.0);
    k.counter = _opt_real(kit, "counter");
    if (get_value(kit, "name").is_string()) k.name = get_string(kit, "name");
    k.mult = _opt_real(kit, "mult");
    k.shield = _opt_real(kit, "shield");
    k.heal = _opt_real(kit, "heal");
    k.stun_chance = _opt_real(kit, "stun_chance");
    k.taunt = _opt_int(kit, "taunt");
    k.shield_break = get_bool(kit, "shield_break", false);
    k.cleanse = get_bool(kit, "cleanse", false);
    k.burn_turns = _opt_int(kit, "burn_turns");
    k.burn_pct = _opt_real(kit, "burn_pct").value_or(0.0);
    k.wound_turns = _opt_int(kit, "wound_turns");
    k.ally_shield = _opt_real(kit, "ally_shield");
    k.team_shield = _opt_real(kit, "team_shield");
    k.strike = _opt_real(kit, "strike");
    k.energy = _opt_int(kit, "energy");
    k.drain = _opt_int(kit, "drain");
    return k;
}

// The kit catalogue typed once per packaged generation: each hero's plain and awakened kit and
// each boss mechanic.
namespace {
// Kits by id, found from a text view without making a string: eight finds per battle, each one
// short hash and a compare or two in an open table, at most half full.
class KitMap {
  public:
    // The first kit of an id is kept, as a map's emplace does.
    void emplace(std::string_view id, BattleKit kit) {
        if (find(id)) return;
        _entries.emplace_back(std::string(id), std::move(kit));
        // The size stays a power of two, which the mask in find and _place needs. The first entry
        // opens 16 slots; the ninth makes 18 > 16 and doubles them to 32. Each index is then
        // placed again, because the new mask changes where its id starts.
        if (_entries.size() * 2 > _slots.size()) {
            _slots.assign(std::max<size_t>(16, _slots.size() * 2), -1);
            for (size_t i = 0; i < _entries.size(); ++i) _place(i);
        } else {
            _place(_entries.size() - 1);
        }
    }
    // Linear probing from the id's hash. The loop has no other bound than a match or a free slot,
    // and ends because at least half the slots are free. The pointer leads into _entries, so a
    // later emplace may leave it dangling: fill the map first, then look up.
    const BattleKit* find(std::string_view id) const {
        if (_slots.empty()) return nullptr;
        const size_t mask = _slots.size() - 1;
        for (size_t at = _hash(id) & mask;; at = (at + 1) & mask) {
            const int32_t i = _slots[at];
            if (i < 0) return nullptr;
            const auto& entry = _entries[static_cast<size_t>(i)];
            if (entry.first == id) return &entry.second;
        }
    }

  private:
    // FNV-1a: the ids are a few lower-case letters.
    static size_t _hash(std::string_view id) {
        uint64_t h = 14695981039346656037ull;
        for (const char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // The mask keeps only low bits, so the high ones are folded down to take part in choosing
        // the slot.
        return static_cast<size_t>(h ^ (h >> 29));
    }
    // Takes the first free slot without looking for an equal id; emplace has already turned
    // duplicates away.
    void _place(size_t i) {
        const size_t mask = _slots.size() - 1;
        size_t at = _hash(_entries[i].first) & mask;
        while (_slots[at] >= 0) at = (at + 1) & mask;
        _slots[at] = static_cast<int32_t>(i);
    }
    std::vector<std::pair<std::string, BattleKit>> _entries;
    std::vector<int32_t> _slots;  // entry indexes, -1 for a free slot
};
}  // namespace

struct BattleSim::KitCatalogue {
    KitMap heroes;
    KitMap awakened;
    KitMap bosses;
    int max_awakening = 0;
    BattleKit none;
};

namespace {

// Gives the shared catalogue, rebuilt when the packaged generation has changed. The lock covers
// the check and the build, so concurrent callers do not build it twice. Battles hold the result by
// shared pointer: one already running keeps its old kits when a newer catalogue takes their place
// here.
std::shared_ptr<const BattleSim::KitCatalogue> _kit_catalogue() {
    static std::mutex guard;
    static std::shared_ptr<const BattleSim::KitCatalogue> kept;
    static uint64_t generation = 0;
    const std::lock_guard lock(guard);
    if (kept && generation == PackagedFiles::generation()) return kept;
    static DataCache file("combat_kits");
    const Record& catalogue = file.get();
    auto cat = std::make_shared<BattleSim::KitCatalogue>();
    cat->max_awakening = AwakeningConfig::max_awakening();
    for (const auto& [id, kit] : get_object(catalogue, "heroes").items()) {
        cat->heroes.emplace(id, BattleKit::from_record(kit));
        // A bare unit at the top awakening is enough for HeroKits::kit to work out the awakened
        // kit once, rather than in each battle.
        Record unit = Record::object();
        unit["id"] = id;
        unit["awakening"] = cat->max_awakening;
        cat->awakened.emplace(id, BattleKit::from_record(HeroKits::kit(unit, catalogue)));
    }
    for (const auto& [id, kit] : get_object(catalogue, "bosses").items()) {
        cat->bosses.emplace(id, BattleKit::from_record(kit));
    }
    kept = std::move(cat);
    generation = PackagedFiles::generation();
    return kept;
}

// An id without a kit gets the neutral one, so a unit's kit pointer is not null and needs no test
// during the fight. The reference is good only while the catalogue lives.
const BattleKit& _find(const KitMap& map, std::string_view key, const BattleKit& none) {
    const BattleKit* kit = map.find(key);
    return kit ? *kit : none;
}

}  // namespace

BattleSim::BattleSim(const Record& player_team, const Record& enemy_team, uint64_t seed, int rounds,
                     bool guarantee)
    : _own_rng(seed) {
    _setup(player_team, enemy_team, rounds, guarantee);
}

// Only the generator's address is kept, so the caller must keep rng alive until run() has
// returned.
BattleSim::BattleSim(const Record& player_team, const Record& enemy_team, Rng& rng, int rounds,
                     bool guarantee)
    : _scripted(&rng) {
    _setup(player_team, enemy_team, rounds, guarantee);
}

BattleSim::~BattleSim() = default;

void BattleSim::_setup(const Record& player_team, const Record& enemy_team, int rounds,
                       bool guarantee) {
    const Record& players = player_team.is_array() ? player_team : empty_array();
    const Record& enemies = enemy_team.is_array() ? enemy_team : empty_array();
    _max_rounds = rounds > 0 ? rounds : CombatConfig::MAX_ROUNDS;
    _kits = _kit_catalogue();
    _units.reserve(players.size() + enemies.size());
    _states.reserve(players.size() + enemies.size());  // the units point into it
    _foes.reserve(players.size() + enemies.size());
    // Each side's power as StageData::team_power counts it, from the stats read here.
    for (const auto& unit : players) {
        _result.attacker_power += CombatConfig::power(_add_unit(unit, 0, _kits->max_awakening));
    }
    // Marks where the enemies begin in _units; _side splits the list here, so the players must all
    // be added first.
    _player_units = _units.size();
    for (const auto& unit : enemies) {
        _result.required_power += CombatConfig::power(_add_unit(unit, 1, _kits->max_awakening));
    }
    // Equal power is enough, but an empty team on either side rules the guarantee out: otherwise 0
    // against 0 would count as a guaranteed win.
    _result.power_guaranteed = guarantee && !players.empty() && !enemies.empty() &&
                               _result.attacker_power >= _result.required_power;
    _result.unit_count = static_cast<int32_t>(_units.size());
    // Fastest first, the lower idx first at equal speed.
    _by_speed.reserve(_units.size());
    // An insertion sort whose strict comparison stops behind equal speeds. Speeds 10, 12, 10 give
    // the order 1, 0, 2: unit 1 passes unit 0, and unit 2 stays behind it.
    for (const Unit& u : _units) {
        auto at = _by_speed.end();
        while (at != _by_speed.begin() && _units[static_cast<size_t>(*(at - 1))].spd < u.spd) --at;
        _by_speed.insert(at, u.idx);
    }
    // Room for the longest log: one snapshot per turn, and a few events per turn.
    const size_t n = _units.size();
    const size_t turns = n * static_cast<size_t>(_max_rounds) + 4;
    _result.events.reserve(std::min<size_t>(turns * 4, 4096));
    _result.snapshots.reserve(std::min<size_t>(turns * n, 1 << 16));
    // At most one skill name per unit, and the power finish's.
    _result.texts.reserve(n + 1);
}

// Builds one unit, enters it in its side's counts and returns its stats, from which _setup sums
// the power. It relies on the room reserved in _states: a reallocation would break the st pointers
// of the units added before.
UnitStats BattleSim::_add_unit(const Record& unit, uint8_t side, int awakening_max) {
    Unit u;
    u.st = &_states.emplace_back();
    u.idx = static_cast<int16_t>(_units.size());
    u.side = side;
    // One pass over the unit's keys: a battle unit holds a dozen, and looking each up by name
    // costs more than the whole set-up otherwise.
    const auto [role, element, id, mechanic, awakening, stats_rec, passive, bonus_rec] =
        _pick<UNIT_KEYS>(unit);
    // A missing or non-text value reads as an empty text, which leads on to the unknown role, the
    // unknown element or the neutral kit instead of an error.
    const auto text = [](const Record* v) {
        return v->is_string() ? std::string_view(v->get_ref<const std::string&>())
                              : std::string_view();
    };
    // Role follows the order of CombatConfig::ROLES.
    const auto found =
        std::find(CombatConfig::ROLES.begin(), CombatConfig::ROLES.end(), text(role));
    // A role not found gives the position past the last one, which must be the value of
    // Role::None. ROLES therefore has to match the enumerators before None in number as well as in
    // order.
    u.role = static_cast<Role>(found - CombatConfig::ROLES.begin());
    u.element = _element_index(text(element));
    u.weight = static_cast<uint8_t>(u.role == Role::Tank ? CombatConfig::TANK_TARGET_WEIGHT : 1);

    // A boss mechanic comes before everything else: the unit then takes the boss kit, whatever its
    // id and awakening say.
    if (!text(mechanic).empty()) {
        u.kit = &_find(_kits->bosses, text(mechanic), _kits->none);
    } else if (to_int(*awakening, 0) >= awakening_max) {
        u.kit = &_find(_kits->awakened, text(id), _kits->none);
    } else {
        u.kit = &_find(_kits->heroes, text(id), _kits->none);
    }

    const UnitStats stats =
        CombatConfig::stats_from(stats_rec->is_object() ? *stats_rec : empty_object());
    u.st->max_hp = u.st->hp = stats.hp;
    u.atk = stats.atk;
    u.def = stats.def;
    u.spd = stats.spd;

    if (const CampPassive* camp = CombatConfig::camp(text(passive))) {
        u.heal_mult = camp->heal_mult;
        u.dmg_mult = camp->dmg_mult;
        u.kill_energy = camp->kill_energy;
        u.start_energy = camp->start_energy;
    }
    const Record& bonus = bonus_rec->is_object() ? *bonus_rec : empty_object();
    if (!bonus.empty()) {
        // The bonus holds eight keys, four of them for the battle: one pass again.
        const auto [heal_pct, dmg_pct, kill_energy, start_energy] = _pick<BATTLE_BONUS_KEYS>(bonus);
        // The percentage multiplies the camp's factor rather than adding to it: a camp factor of
        // 1.2 with a bonus of 25 gives 1.5.
        u.heal_mult *= 1.0 + to_double(*heal_pct) / 100.0;
        u.dmg_mult *= 1.0 + to_double(*dmg_pct) / 100.0;
        // Bonuses from outside are clamped before they are added.
        const auto amount = [](const Record* v) {
            return std::clamp<int64_t>(to_int(*v), -OUTSIDE_MAX, OUTSIDE_MAX);
        };
        u.kill_energy += amount(kill_energy);
        u.start_energy = std::min<int64_t>(ENERGY_MAX, u.start_energy + amount(start_energy));
    }
    // The sum can still be negative or above the maximum once the kit's part is added, so it is
    // clamped again here.
    u.st->energy = _clamp_energy(u.start_energy + u.kit->start_energy);

    // The role's default skill, then the kit's keys over it.
    static const std::array<BattleKit, 5> defaults = [] {
        std::array<BattleKit, 5> d;
        for (size_t i = 0; i < CombatConfig::ROLES.size(); ++i) {
            d[i] = BattleKit::from_record(CombatConfig::skill(CombatConfig::ROLES[i]));
        }
        return d;
    }();
    const BattleKit& base = defaults[static_cast<size_t>(u.role)];
    const BattleKit& k = *u.kit;
    u.whole_target[1] = k.full_hp_damage;
    u.raging[1] = k.rage;
    u.tank_target[1] = k.vs_tank;
    // Both branches are lvalues, so this binds to the stored name without copying it. skill_name
    // is a view of that text, kept alive by _kits or by the static defaults; a local copy would
    // leave it dangling.
    const std::optional<std::string>& name = k.name ? k.name : base.name;
    if (name) u.skill_name = *name;
    // The kit's number wins, then the role's, then 0. A kit that writes 0 does override the role,
    // because only an empty optional falls through.
    u.mult = k.mult.value_or(base.mult.value_or(0.0));
    u.shield_frac = k.shield.value_or(base.shield.value_or(0.0));
    u.taunt_turns = k.taunt.value_or(base.taunt.value_or(0));
    u.heal = k.heal.value_or(base.heal.value_or(0.0));
    u.stun_chance = k.stun_chance.value_or(base.stun_chance.value_or(0.0));
    // A unit that enters with no health is listed and shown in snapshots, but is not counted, so
    // it can neither be drawn as a target nor hold off the end.
    if (u.alive()) {
        ++_alive[side];
        _weight[side] += u.weight;
    }
    _units.push_back(u);
    return stats;
}

// The event stores the index of its first row, taken before the copy. Rows follow idx order,
// unit_count of them for each snapshot.
void BattleSim::_snapshot() {
    BattleEvent& e = _log(BattleEventType::Snapshot);
    const size_t first = _result.snapshots.size();
    e.ref = static_cast<int32_t>(first);
    _result.snapshots.insert(_result.snapshots.end(), _states.begin(), _states.end());
}

BattleResult BattleSim::run() {
    if (_ran) return {};
    _ran = true;
    _log(BattleEventType::Start);
    _snapshot();
    for (int n = 1; n <= _max_rounds && _result.winner == BattleWinner::None; ++n) {
        _log(BattleEventType::Round).n = n;
        // The living units in speed order: a unit that falls before its turn loses it, and no
        // fallen unit stands again.
        for (const int16_t i : _by_speed) {
            Unit& u = _units[static_cast<size_t>(i)];
            if (!u.alive()) continue;
            // Comparing the flag before and after tells whether the rescue came in this very turn.
            // The snapshot that follows shows the rescued unit at 1 health before the finish fells
            // the enemies.
            const bool rescued_before = _rescue_flag;
            _turn(u);
            if (_rescue_flag && !rescued_before) {
                _snapshot();
                _power_finish();
            }
            _snapshot();
            // The enemies are tested first, so the player wins if both sides are down after the
            // same turn. The test comes only after a turn: two teams without living units run
            // through to the round limit.
            if (_alive[1] == 0) {
                _result.winner = BattleWinner::Player;
            } else if (_alive[0] == 0) {
                _result.winner = BattleWinner::Enemy;
            }
            if (_result.winner != BattleWinner::None) {
                _result.rounds = n;
                break;
            }
        }
    }
    if (_result.winner == BattleWinner::None) {
        _result.rounds = _max_rounds;
        // At the limit the guarantee turns what would be a timeout into a win, by way of the same
        // finish as a rescue.
        if (_result.power_guaranteed) {
            _power_finish();
            _snapshot();
            _result.winner = BattleWinner::Player;
        } else {
            _result.winner = BattleWinner::Timeout;
        }
    }
    BattleEvent& end = _log(BattleEventType::End);
    end.winner = _result.winner;
    end.n = _result.rounds;
    return std::move(_result);
}

// The order decides the effects. Burn comes first and can end the turn by a death or a rescue. The
// wound counts down before the regeneration, so on its last turn it no longer halves that heal.
// Regeneration precedes the stun test, so a stunned unit still heals.
void BattleSim::_turn(Unit& u) {
    if (u.st->burn > 0) {
        const bool rescued_before = _rescue_flag;
        _burn_tick(u);
        if (!u.alive() || (_rescue_flag && !rescued_before)) return;
    }
    if (u.st->wound > 0) --u.st->wound;
    if (u.kit->regen) _heal(u, u, trunc_to_int(static_cast<double>(u.st->max_hp) * *u.kit->regen));
    if (u.st->stun > 0) {
        --u.st->stun;
        _log(BattleEventType::Stunned, u.idx);
        return;
    }
    // Reached only by a unit that is not stunned, so a stun also holds its taunt in place. The
    // side's count drops exactly when the taunt reaches 0, as _basic_target draws from that count.
    if (u.st->taunt > 0 && --u.st->taunt == 0) --_taunting[u.side];
    if (u.st->energy >= ENERGY_MAX) {
        _skill(u);
    } else {
        _basic_attack(u);
    }
}

[[gnu::always_inline]] inline BattleSim::Unit* BattleSim::_basic_target(const Unit& u) {
    const int taunting = _taunting[1 - u.side];
    const int64_t weight = _weight[1 - u.side];
    if (weight == 0) return nullptr;
    if (taunting > 0) {
        // Among taunters the chance is equal and weights play no part. The draw is an ordinal,
        // counted down over the living taunters in idx order.
        int64_t pick = _randi_range(0, taunting - 1);
        for (Unit& f : _side(1 - u.side)) {
            if (!f.alive() || f.st->taunt <= 0) continue;
            if (pick-- == 0) return &f;
        }
        return nullptr;
    }
    // Each living foe takes up as many values of the roll as its weight. With weights 1, 3 and 1
    // the roll is 1 to 5: a 3 becomes 2 after the first foe and -1 after the second, which is
    // chosen. _weight must equal the sum of the living weights, or the walk could end without a
    // target.
    int64_t roll = _randi_range(1, weight);
    for (Unit& f : _side(1 - u.side)) {
        if (!f.alive()) continue;
        roll -= f.weight;
        if (roll <= 0) return &f;
    }
    return nullptr;
}

void BattleSim::_basic_attack(Unit& u) {
    Unit* target = _basic_target(u);
    if (!target) return;
    _log(BattleEventType::Action, u.idx);
    _hit(u, *target, 1.0, false);
    const BattleKit& k = *u.kit;
    if (target->alive() && k.basic_drain) _change_energy(*target, -*k.basic_drain);
    // The heal goes to the side's worst-off unit, which may be the attacker itself. The test for
    // missing health keeps a heal of 0 out of the log when everyone is whole.
    if (k.basic_heal) {
        Unit* ally = _most_hurt(u.side);
        if (ally && ally->st->hp < ally->st->max_hp) {
            _heal(u, *ally, trunc_to_int(static_cast<double>(u.atk) * *k.basic_heal * u.heal_mult));
        }
    }
    if (k.basic_energy) {
        // The attacker is left out of this search, and on equal energy the lower idx is kept.
        Unit* poorest = nullptr;
        for (Unit& a : _side(u.side)) {
            if (a.idx == u.idx || !a.alive()) continue;
            if (!poorest || a.st->energy < poorest->st->energy) poorest = &a;
        }
        if (poorest) _change_energy(*poorest, *k.basic_energy);
    }
    u.st->energy = std::min<int64_t>(ENERGY_MAX, u.st->energy + CombatConfig::ENERGY_PER_ACTION);
}

// Compares shares of health, not amounts: 300 of 1000 comes before 200 of 400. Only living units
// are measured, so max_hp is not 0 in the division. It may return a unit at full health, which
// callers must test for.
BattleSim::Unit* BattleSim::_most_hurt(int side) {
    Unit* best = nullptr;
    double best_ratio = 0.0;
    for (Unit& a : _side(side)) {
        if (!a.alive()) continue;
        const double ratio = static_cast<double>(a.st->hp) / static_cast<double>(a.st->max_hp);
        if (!best || ratio < best_ratio) {
            best = &a;
            best_ratio = ratio;
        }
    }
    return best;
}

// Goes by plain health, without counting the shield; on a tie the lower idx stays. Null when no
// foe is alive.
BattleSim::Unit* BattleSim::_weakest_foe(const Unit& u) {
    Unit* best = nullptr;
    for (Unit& f : _side(1 - u.side)) {
        if (!f.alive()) continue;
        if (!best || f.st->hp < best->st->hp) best = &f;
    }
    return best;
}

bool BattleSim::_rescue(Unit& tgt, int64_t& dmg) {
    // The last player unit standing first: the test that settles nearly every hit.
    if (_alive[0] != 1 || !_result.power_guaranteed || tgt.side != 0 ||
        dmg - tgt.st->shield < tgt.st->hp) {
        return false;
    }
    // Cuts a deadly blow so that exactly 1 health remains. With 50 health, a shield of 20 and 100
    // damage, 80 would get through; the damage becomes 69, of which the shield takes 20 and health
    // 49.
    dmg = tgt.st->shield + tgt.st->hp - 1;
    _rescue_flag = true;
    return true;
}

// Moves the figures only: logging the loss and calling _die when health reaches 0 are left to the
// caller.
void BattleSim::_take(Unit& tgt, int64_t dmg, int64_t& absorbed) {
    absorbed = std::min(tgt.st->shield, dmg);
    tgt.st->shield -= absorbed;
    tgt.st->hp = std::max<int64_t>(0, tgt.st->hp - (dmg - absorbed));
}

// Call it once per fall, with health already at 0: a second call would take the unit off the
// counts again. The taunt must be read before it is cleared, or the side would keep counting a
// fallen taunter.
void BattleSim::_die(Unit& u) {
    --_alive[u.side];
    _weight[u.side] -= u.weight;
    if (u.st->taunt > 0) --_taunting[u.side];
    u.st->shield = 0;
    u.st->stun = u.st->taunt = u.st->burn = u.st->wound = 0;
    u.burn_dmg = 0;
    _log(BattleEventType::Death, u.idx);
}

void BattleSim::_hit(Unit& src, Unit& tgt, double mult, bool is_counter) {
    const ElementHit& wheel = ELEMENT_TABLE[src.element][tgt.element];
    const double elem = wheel.mod;
    double raw = static_cast<double>(src.atk) * mult * 100.0 /
                 (CombatConfig::DEF_SCALE + static_cast<double>(tgt.def));
    // A factor that does not apply is a product by 1, which leaves raw exactly as it was. The
    // factors are read from a pair rather than branched on: whole, raging and tank targets
    // follow the draws.
    raw *= src.whole_target[tgt.st->hp == tgt.st->max_hp ? 1 : 0];
    // Applies at exactly half health too, and compares whole numbers without dividing: 50 of 100
    // qualifies, as 100 <= 100, and 51 does not, as 102 > 100. These factors must be read before
    // _take changes any health.
    raw *= src.raging[src.st->hp * 2 <= src.st->max_hp ? 1 : 0];
    raw *= tgt.kit->incoming;
    raw *= src.tank_target[tgt.role == Role::Tank ? 1 : 0];
    const double r = 0.95 + _randf() * 0.1;
    // The draw varies the damage around its base: 0 gives a factor of 0.95 and 0.5 gives 1.0.
    // However high the defence, a hit deals at least 1.
    int64_t dmg = std::max<int64_t>(1, round_half_away(raw * elem * r * src.dmg_mult));
    // Must come before _take, as it may lower dmg; the log then shows the damage really dealt.
    _rescue(tgt, dmg);
    int64_t absorbed = 0;
    _take(tgt, dmg, absorbed);
    tgt.st->energy = std::min<int64_t>(ENERGY_MAX, tgt.st->energy + CombatConfig::ENERGY_WHEN_HIT);
    // Fill the event before logging another one: the reference points into a growing vector, and
    // the next _log may move its contents.
    BattleEvent& e = _log(BattleEventType::Damage, tgt.idx);
    e.src = src.idx;
    e.amount = dmg;
    e.absorbed = absorbed;
    e.eff = wheel.eff;
    if (!tgt.alive()) {
        _die(tgt);
        if (src.kill_energy > 0 && src.alive()) {
            src.st->energy = std::min<int64_t>(ENERGY_MAX, src.st->energy + src.kill_energy);
        }
    } else if (!is_counter && tgt.kit->counter && src.alive()) {
        // The counter is struck with is_counter set, so it cannot be countered in turn; without
        // that, two units with counters would answer each other until one fell.
        _log(BattleEventType::Counter, tgt.idx);
        _hit(tgt, src, *tgt.kit->counter, true);
    }
}

// Needs burn > 0, which _turn checks; from 0 the countdown would go negative and miss its end. The
// shield absorbs burn damage, and the last player unit can be rescued from it as from a hit. The
// Burn event is logged before the Death it causes.
void BattleSim::_burn_tick(Unit& u) {
    int64_t dmg = u.burn_dmg;
    _rescue(u, dmg);
    int64_t absorbed = 0;
    _take(u, dmg, absorbed);
    if (--u.st->burn == 0) u.burn_dmg = 0;
    BattleEvent& e = _log(BattleEventType::Burn, u.idx);
    e.amount = dmg;
    e.absorbed = absorbed;
    if (!u.alive()) _die(u);
}

void BattleSim::_heal(Unit& src, Unit& tgt, int64_t amount) {
    // A negative figure from a replaced data file heals nothing rather than wounding.
    amount = std::max<int64_t>(0, amount);
    // Halving comes before the cap on missing health. A heal of 100 on a wounded unit lacking 30
    // gives 50, then 30; capped first, it would give only 15. An odd amount loses its half: 25
    // becomes 12.
    if (tgt.st->wound > 0) amount /= 2;
    amount = std::min(amount, tgt.st->max_hp - tgt.st->hp);
    tgt.st->hp += amount;
    BattleEvent& e = _log(BattleEventType::Heal, tgt.idx);
    e.src = src.idx;
    e.amount = amount;
}

void BattleSim::_give_shield(Unit& tgt, int64_t amount) {
    // Shields do not add up, the larger one stays. With 80 standing, a gift of 50 leaves 80, while
    // the event still reports the 50 given.
    tgt.st->shield = std::max(tgt.st->shield, amount);
    _log(BattleEventType::Shield, tgt.idx).amount = amount;
}

void BattleSim::_change_energy(Unit& tgt, int64_t amount) {
    const int64_t before = tgt.st->energy;
    tgt.st->energy = _clamp_energy(tgt.st->energy + amount);
    // Logs the change that took place, not the one asked for: a drain of 30 on a unit with 10
    // energy is logged as -10.
    _log(BattleEventType::Energy, tgt.idx).amount = tgt.st->energy - before;
}

// Fells every living enemy through _die, which brings that side's count to 0. The blow is credited
// to the first living player unit, or to -1 when there is none.
void BattleSim::_power_finish() {
    _result.power_assisted = true;
    const Unit* source = nullptr;
    for (const Unit& u : _units) {
        if (u.side == 0 && u.alive()) {
            source = &u;
            break;
        }
    }
    const int src = source ? source->idx : -1;
    BattleEvent& action = _log(BattleEventType::Action, src);
    action.skill = true;
    // The index is taken before the name is added, so it points at the entry that the next line
    // appends.
    action.ref = static_cast<int32_t>(_result.texts.size());
    _result.texts.emplace_back(POWER_FINISH);
    for (Unit& f : _side(1)) {
        if (!f.alive()) continue;
        BattleEvent& e = _log(BattleEventType::Damage, f.idx);
        e.src = static_cast<int16_t>(src);
        // Health plus shield is the full amount the blow must get through. Both are read before
        // the unit is felled, because _die clears the shield.
        e.amount = f.st->hp + f.st->shield;
        e.absorbed = f.st->shield;
        f.st->hp = 0;
        _die(f);
    }
}

}  // namespace ardanel
