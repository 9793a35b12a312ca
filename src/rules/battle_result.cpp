// A battle's result to and from its record form: what the save, the wire and the screens carry.

#include <algorithm>
#include <array>
#include <limits>

#include "battle_sim.h"

namespace ardanel {

namespace {

constexpr std::array<std::string_view, 18> EVENT_TYPES{
    "start",  "snapshot", "round",  "action",       "stunned", "damage",
    "death",  "counter",  "heal",   "shield",       "taunt",   "cleanse",
    "energy", "stun",     "status", "shield_break", "burn",    "end"};

// The keys of each event type after "type", in their written order.
const std::vector<std::string_view>& _event_keys(BattleEventType t) {
    static const std::array<std::vector<std::string_view>, EVENT_TYPES.size()> keys = [] {
        std::array<std::vector<std::string_view>, EVENT_TYPES.size()> k;
        const auto set = [&k](BattleEventType t, std::vector<std::string_view> v) {
            k[static_cast<size_t>(t)] = std::move(v);
        };
        set(BattleEventType::Snapshot, {"units"});
        set(BattleEventType::Round, {"n"});
        set(BattleEventType::Action, {"unit", "skill"});
        set(BattleEventType::Stunned, {"unit"});
        set(BattleEventType::Damage, {"src", "unit", "amount", "absorbed", "eff"});
        set(BattleEventType::Death, {"unit"});
        set(BattleEventType::Counter, {"unit"});
        set(BattleEventType::Heal, {"src", "unit", "amount"});
        set(BattleEventType::Shield, {"unit", "amount"});
        set(BattleEventType::Taunt, {"unit"});
        set(BattleEventType::Cleanse, {"unit"});
        set(BattleEventType::Energy, {"unit", "amount"});
        set(BattleEventType::Stun, {"unit"});
        set(BattleEventType::Status, {"unit", "status"});
        set(BattleEventType::ShieldBreak, {"unit"});
        set(BattleEventType::Burn, {"unit", "amount", "absorbed"});
        set(BattleEventType::End, {"winner", "rounds"});
        return k;
    }();
    return keys[static_cast<size_t>(t)];
}

// An event record with its keys in order, values to be set; copying it is cheaper than
// inserting the keys one by one.
const Record& _prototype(BattleEventType t) {
    static const std::array<Record, EVENT_TYPES.size()> protos = [] {
        std::array<Record, EVENT_TYPES.size()> p;
        for (size_t i = 0; i < EVENT_TYPES.size(); ++i) {
            Record r = Record::object();
            r["type"] = EVENT_TYPES[i];
            for (const auto key : _event_keys(static_cast<BattleEventType>(i))) {
                r[std::string(key)] = 0;
            }
            p[i] = std::move(r);
        }
        return p;
    }();
    return protos[static_cast<size_t>(t)];
}

const Record& _snapshot_prototype() {
    static const Record proto = [] {
        Record r = Record::object();
        for (const char* key :
             {"hp", "max_hp", "shield", "energy", "stun", "taunt", "burn", "wound"}) {
            r[key] = 0;
        }
        return r;
    }();
    return proto;
}

// The value slot of the object's k-th key.
Record& _slot(Record& obj, size_t k) {
    auto& members = obj.get_ref<Record::object_t&>();
    return (members.begin() + static_cast<std::ptrdiff_t>(k))->second;
}

std::string_view _eff_text(HitEffect e) {
    switch (e) {
        case HitEffect::Strong:
            return "fort";
        case HitEffect::Weak:
            return "faible";
        case HitEffect::None:
            break;
    }
    return "";
}

Record _snapshot_record(std::span<const UnitSnapshot> rows) {
    Record list = Record::array();
    auto& items = list.get_ref<Record::array_t&>();
    items.reserve(rows.size());
    for (const UnitSnapshot& s : rows) {
        Record& r = items.emplace_back(_snapshot_prototype());
        _slot(r, 0) = s.hp;
        _slot(r, 1) = s.max_hp;
        _slot(r, 2) = s.shield;
        _slot(r, 3) = s.energy;
        _slot(r, 4) = s.stun;
        _slot(r, 5) = s.taunt;
        _slot(r, 6) = s.burn;
        _slot(r, 7) = s.wound;
    }
    return list;
}

Record _event_record(const BattleResult& result, const BattleEvent& e) {
    Record r = _prototype(e.type);
    switch (e.type) {
        case BattleEventType::Start:
            break;
        case BattleEventType::Snapshot:
            _slot(r, 1) = _snapshot_record(result.snapshot(e));
            break;
        case BattleEventType::Round:
            _slot(r, 1) = e.n;
            break;
        case BattleEventType::Action:
            _slot(r, 1) = e.unit;
            _slot(r, 2) = e.skill;
            if (e.skill) r["skill_name"] = result.skill_name(e);
            break;
        case BattleEventType::Damage:
            _slot(r, 1) = e.src;
            _slot(r, 2) = e.unit;
            _slot(r, 3) = e.amount;
            _slot(r, 4) = e.absorbed;
            _slot(r, 5) = _eff_text(e.eff);
            break;
        case BattleEventType::Heal:
            _slot(r, 1) = e.src;
            _slot(r, 2) = e.unit;
            _slot(r, 3) = e.amount;
            break;
        case BattleEventType::Shield:
        case BattleEventType::Energy:
            _slot(r, 1) = e.unit;
            _slot(r, 2) = e.amount;
            break;
        case BattleEventType::Status:
            _slot(r, 1) = e.unit;
            _slot(r, 2) = e.status == BattleStatus::Burn ? "burn" : "wound";
            break;
        case BattleEventType::Burn:
            _slot(r, 1) = e.unit;
            _slot(r, 2) = e.amount;
            _slot(r, 3) = e.absorbed;
            break;
        case BattleEventType::End:
            _slot(r, 1) = winner_text(e.winner);
            _slot(r, 2) = e.n;
            break;
        default:
            _slot(r, 1) = e.unit;
            break;  // the events that name only their unit
    }
    return r;
}

int32_t _int32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

BattleWinner _winner_of(const std::string& text) {
    if (text == "player") return BattleWinner::Player;
    if (text == "enemy") return BattleWinner::Enemy;
    if (text == "timeout") return BattleWinner::Timeout;
    return BattleWinner::None;
}

}  // namespace

std::string_view winner_text(BattleWinner w) {
    switch (w) {
        case BattleWinner::Player:
            return "player";
        case BattleWinner::Enemy:
            return "enemy";
        case BattleWinner::Timeout:
            return "timeout";
        case BattleWinner::None:
            break;
    }
    return "";
}

std::string_view event_type_text(BattleEventType t) {
    return EVENT_TYPES[static_cast<size_t>(t)];
}

std::span<const UnitSnapshot> BattleResult::snapshot(const BattleEvent& e) const {
    if (e.type != BattleEventType::Snapshot || e.ref < 0 || unit_count <= 0) return {};
    const auto first = static_cast<size_t>(e.ref);
    const auto count = static_cast<size_t>(unit_count);
    if (first + count > snapshots.size()) return {};
    return {snapshots.data() + first, count};
}

std::span<const UnitSnapshot> BattleResult::last_snapshot() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->type == BattleEventType::Snapshot) return snapshot(*it);
    }
    return {};
}

std::string_view BattleResult::skill_name(const BattleEvent& e) const {
    if (e.ref < 0 || static_cast<size_t>(e.ref) >= texts.size()) return "";
    return texts[static_cast<size_t>(e.ref)];
}

Record BattleResult::to_record() const {
    Record out = Record::object();
    // Room for every key first: the map's vector copies (rather than moves) its pairs when it
    // grows, and would copy the whole event list with them.
    out.get_ref<Record::object_t&>().reserve(9);
    out["winner"] = winner_text(winner);
    out["rounds"] = rounds;
    Record list = Record::array();
    auto& items = list.get_ref<Record::array_t&>();
    items.reserve(events.size());
    for (const BattleEvent& e : events) items.push_back(_event_record(*this, e));
    out["events"] = std::move(list);
    out["attacker_power"] = attacker_power;
    out["required_power"] = required_power;
    out["power_guaranteed"] = power_guaranteed;
    out["power_assisted"] = power_assisted;
    if (units.is_array()) out["units"] = units;
    if (attackers) out["attackers"] = *attackers;
    return out;
}

BattleResult BattleResult::from_record(const Record& rec) {
    BattleResult r;
    r.winner = _winner_of(get_string(rec, "winner"));
    r.rounds = _int32(get_int(rec, "rounds"));
    r.attacker_power = get_int(rec, "attacker_power");
    r.required_power = get_int(rec, "required_power");
    r.power_guaranteed = get_bool(rec, "power_guaranteed", false);
    r.power_assisted = get_bool(rec, "power_assisted", false);
    const Record& units = get_value(rec, "units");
    if (units.is_array()) r.units = units;
    const Record& attackers = get_value(rec, "attackers");
    if (attackers.is_number()) r.attackers = get_int(rec, "attackers");

    const Record& events = get_array(rec, "events");
    // The battle's size: its units, or else the first snapshot's rows.
    size_t n = units.is_array() ? units.size() : 0;
    if (n == 0) {
        for (const Record& e : events) {
            if (get_string(e, "type") == "snapshot") {
                n = get_array(e, "units").size();
                break;
            }
        }
    }
    n = std::min<size_t>(n, static_cast<size_t>(std::numeric_limits<int16_t>::max()));
    r.unit_count = static_cast<int32_t>(n);
    const auto index_of = [n](const Record& e, std::string_view key, int16_t& out) {
        const int64_t v = get_int(e, key, -1);
        if (v < 0 || static_cast<size_t>(v) >= n) return false;
        out = static_cast<int16_t>(v);
        return true;
    };

    std::vector<UnitSnapshot> last(n);  // a row missing from a snapshot keeps the unit's state
    r.events.reserve(events.size());
    for (const Record& rec_e : events) {
        const std::string type = get_string(rec_e, "type");
        const auto found = std::find(EVENT_TYPES.begin(), EVENT_TYPES.end(), type);
        if (found == EVENT_TYPES.end()) continue;
        BattleEvent e;
        e.type = static_cast<BattleEventType>(found - EVENT_TYPES.begin());
        bool keep = true;
        switch (e.type) {
            case BattleEventType::Start:
                break;
            case BattleEventType::Snapshot: {
                const Record& rows = get_array(rec_e, "units");
                e.ref = static_cast<int32_t>(r.snapshots.size());
                for (size_t i = 0; i < n; ++i) {
                    if (i < rows.size() && rows[i].is_object()) {
                        const Record& row = rows[i];
                        last[i] = {get_int(row, "hp"),           get_int(row, "max_hp"),
                                   get_int(row, "shield"),       _int32(get_int(row, "energy")),
                                   _int32(get_int(row, "stun")), _int32(get_int(row, "taunt")),
                                   _int32(get_int(row, "burn")), _int32(get_int(row, "wound"))};
                    }
                    r.snapshots.push_back(last[i]);
                }
                break;
            }
            case BattleEventType::Round:
                e.n = _int32(get_int(rec_e, "n"));
                break;
            case BattleEventType::Action:
                keep = index_of(rec_e, "unit", e.unit);
                e.skill = get_bool(rec_e, "skill", false);
                if (keep && e.skill) {
                    e.ref = static_cast<int32_t>(r.texts.size());
                    r.texts.push_back(get_string(rec_e, "skill_name"));
                }
                break;
            case BattleEventType::Damage:
            case BattleEventType::Heal:
                keep = index_of(rec_e, "unit", e.unit) && index_of(rec_e, "src", e.src);
                e.amount = get_int(rec_e, "amount");
                e.absorbed = e.type == BattleEventType::Damage ? get_int(rec_e, "absorbed") : 0;
                if (const std::string eff = get_string(rec_e, "eff"); eff == "fort") {
                    e.eff = HitEffect::Strong;
                } else if (eff == "faible") {
                    e.eff = HitEffect::Weak;
                }
                break;
            case BattleEventType::Status: {
                keep = index_of(rec_e, "unit", e.unit);
                const std::string status = get_string(rec_e, "status");
                keep = keep && (status == "burn" || status == "wound");
                e.status = status == "wound" ? BattleStatus::Wound : BattleStatus::Burn;
                break;
            }
            case BattleEventType::End:
                e.winner = _winner_of(get_string(rec_e, "winner"));
                e.n = _int32(get_int(rec_e, "rounds"));
                break;
            default:  // every other event names its unit, some with an amount
                keep = index_of(rec_e, "unit", e.unit);
                e.amount = get_int(rec_e, "amount");
                e.absorbed = get_int(rec_e, "absorbed");
                break;
        }
        if (keep) r.events.push_back(e);
    }
    return r;
}

}  // namespace ardanel
