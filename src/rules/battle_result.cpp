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

// The record's keys, made once: copying a short string costs less than building it again.
struct Keys {
    const std::string type{"type"}, units{"units"}, n{"n"}, unit{"unit"}, skill{"skill"},
        skill_name{"skill_name"}, src{"src"}, amount{"amount"}, absorbed{"absorbed"}, eff{"eff"},
        status{"status"}, winner{"winner"}, rounds{"rounds"};
    const std::array<std::string, 8> row{"hp",   "max_hp", "shield", "energy",
                                         "stun", "taunt",  "burn",   "wound"};
};

const Keys& _keys() {
    static const Keys keys;
    return keys;
}

// Makes `r` an empty object with room for `n` keys; the caller appends them in their order.
Record::object_t& _object(Record& r, size_t n) {
    r = Record(Record::value_t::object);  // Record::object() goes through an initializer list
    auto& members = r.get_ref<Record::object_t&>();
    members.reserve(n);
    return members;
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
    const Keys& k = _keys();
    Record list(Record::value_t::array);
    auto& items = list.get_ref<Record::array_t&>();
    items.reserve(rows.size());
    for (const UnitSnapshot& s : rows) {
        auto& m = _object(items.emplace_back(), k.row.size());
        m.emplace_back(k.row[0], s.hp);
        m.emplace_back(k.row[1], s.max_hp);
        m.emplace_back(k.row[2], s.shield);
        m.emplace_back(k.row[3], s.energy);
        m.emplace_back(k.row[4], s.stun);
        m.emplace_back(k.row[5], s.taunt);
        m.emplace_back(k.row[6], s.burn);
        m.emplace_back(k.row[7], s.wound);
    }
    return list;
}

// Writes the event's record into `r`: "type" first, then the type's own keys in their order.
void _event_record(const BattleResult& result, const BattleEvent& e, Record& r) {
    const Keys& k = _keys();
    auto& m = _object(r, 6);
    m.emplace_back(k.type, event_type_text(e.type));
    switch (e.type) {
        case BattleEventType::Start:
            break;
        case BattleEventType::Snapshot:
            m.emplace_back(k.units, _snapshot_record(result.snapshot(e)));
            break;
        case BattleEventType::Round:
            m.emplace_back(k.n, e.n);
            break;
        case BattleEventType::Action:
            m.emplace_back(k.unit, e.unit);
            m.emplace_back(k.skill, e.skill);
            if (e.skill) m.emplace_back(k.skill_name, result.skill_name(e));
            break;
        case BattleEventType::Damage:
            m.emplace_back(k.src, e.src);
            m.emplace_back(k.unit, e.unit);
            m.emplace_back(k.amount, e.amount);
            m.emplace_back(k.absorbed, e.absorbed);
            m.emplace_back(k.eff, _eff_text(e.eff));
            break;
        case BattleEventType::Heal:
            m.emplace_back(k.src, e.src);
            m.emplace_back(k.unit, e.unit);
            m.emplace_back(k.amount, e.amount);
            break;
        case BattleEventType::Shield:
        case BattleEventType::Energy:
            m.emplace_back(k.unit, e.unit);
            m.emplace_back(k.amount, e.amount);
            break;
        case BattleEventType::Status:
            m.emplace_back(k.unit, e.unit);
            m.emplace_back(k.status, e.status == BattleStatus::Burn ? "burn" : "wound");
            break;
        case BattleEventType::Burn:
            m.emplace_back(k.unit, e.unit);
            m.emplace_back(k.amount, e.amount);
            m.emplace_back(k.absorbed, e.absorbed);
            break;
        case BattleEventType::End:
            m.emplace_back(k.winner, winner_text(e.winner));
            m.emplace_back(k.rounds, e.n);
            break;
        default:
            m.emplace_back(k.unit, e.unit);
            break;  // the events that name only their unit
    }
}

int32_t _int32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A snapshot row read in one pass over its keys; a missing or unreadable key reads as 0.
UnitSnapshot _snapshot_row(const Record& row) {
    const Keys& k = _keys();
    UnitSnapshot s;
    for (const auto& [key, value] : row.get_ref<const Record::object_t&>()) {
        const int64_t v = to_int(value);
        if (key == k.row[0]) {
            s.hp = v;
        } else if (key == k.row[1]) {
            s.max_hp = v;
        } else if (key == k.row[2]) {
            s.shield = v;
        } else if (key == k.row[3]) {
            s.energy = _int32(v);
        } else if (key == k.row[4]) {
            s.stun = _int32(v);
        } else if (key == k.row[5]) {
            s.taunt = _int32(v);
        } else if (key == k.row[6]) {
            s.burn = _int32(v);
        } else if (key == k.row[7]) {
            s.wound = _int32(v);
        }
    }
    return s;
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
    for (const BattleEvent& e : events) _event_record(*this, e, items.emplace_back());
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
                    if (i < rows.size() && rows[i].is_object()) last[i] = _snapshot_row(rows[i]);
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
