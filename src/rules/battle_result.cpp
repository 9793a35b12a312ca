// A battle's result to and from its record form: what the save, the wire and the screens carry.

#include <algorithm>
#include <array>
#include <limits>

#include "battle_record_draft.h"
#include "battle_sim.h"

namespace ardanel {

namespace {

// The position in this table is the numeric value of BattleEventType: event_type_text indexes it
// by the enum and type_of casts a found position back. "round" sits at 2, so the enumerator Round
// must be 2. A new event type needs its text at the matching place here, or both directions read
// the wrong name.
constexpr std::array<std::string_view, 18> EVENT_TYPES{
    "start",  "snapshot", "round",  "action",       "stunned", "damage",
    "death",  "counter",  "heal",   "shield",       "taunt",   "cleanse",
    "energy", "stun",     "status", "shield_break", "burn",    "end"};

// The record's keys, made once: copying a short string costs less than building it again.
struct Keys {
    const std::string type{"type"}, units{"units"}, n{"n"}, unit{"unit"}, skill{"skill"},
        skill_name{"skill_name"}, src{"src"}, amount{"amount"}, absorbed{"absorbed"}, eff{"eff"},
        status{"status"}, winner{"winner"}, rounds{"rounds"};
    // The order is the index that row_index returns and set_row accepts, and that _snapshot_record
    // writes by: "stun" is 4 in all of them. Reordering one without the others swaps unit values
    // silently.
    const std::array<std::string, 8> row{"hp",   "max_hp", "shield", "energy",
                                         "stun", "taunt",  "burn",   "wound"};
};

// The static is built on the first call and shared by all later ones; C++ makes that
// initialization happen once even when threads race for it.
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

Record _snapshot_record(std::span<const UnitSnapshot> rows) {
    const Keys& k = _keys();
    Record list(Record::value_t::array);
    auto& items = list.get_ref<Record::array_t&>();
    // With the room reserved, adding a row never relocates the rows already filled.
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
    // Six is the largest case: a damage event writes type, src, unit, amount, absorbed and eff.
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
            // The name is written only when a skill was used, which is also the only case in which
            // from_record looks for it.
            if (e.skill) m.emplace_back(k.skill_name, result.skill_name(e));
            break;
        case BattleEventType::Damage:
            m.emplace_back(k.src, e.src);
            m.emplace_back(k.unit, e.unit);
            m.emplace_back(k.amount, e.amount);
            m.emplace_back(k.absorbed, e.absorbed);
            m.emplace_back(k.eff, BattleDraft::eff_text(e.eff));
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

// A snapshot row read in one pass over its keys; a missing or unreadable key reads as 0.
UnitSnapshot _snapshot_row(const Record& row) {
    UnitSnapshot s{};
    for (const auto& [key, value] : row.get_ref<const Record::object_t&>()) {
        BattleDraft::set_row(s, BattleDraft::row_index(key), to_int(value));
    }
    return s;
}

}  // namespace

// None becomes an empty string, and winner_of turns any text it does not know back into None, so
// an undecided result survives the round trip.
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

// Indexes without a range check, so `t` must be a real enumerator; from_record guarantees this by
// casting only positions that type_of found.
std::string_view event_type_text(BattleEventType t) {
    return EVENT_TYPES[static_cast<size_t>(t)];
}

// All snapshots lie end to end in one vector, each exactly `unit_count` rows long, and `e.ref` is
// the first row. With 6 units, a second snapshot has ref 6 and covers rows 6 to 11. A range that
// does not fit gives an empty span. The span views the vector, so it dies when `snapshots`
// reallocates or is destroyed.
std::span<const UnitSnapshot> BattleResult::snapshot(const BattleEvent& e) const {
    if (e.type != BattleEventType::Snapshot || e.ref < 0 || unit_count <= 0) return {};
    const auto first = static_cast<size_t>(e.ref);
    const auto count = static_cast<size_t>(unit_count);
    if (first + count > snapshots.size()) return {};
    return {snapshots.data() + first, count};
}

// Searches from the end and stops at the first snapshot event met, even if its rows turn out to be
// empty; it does not fall back to an earlier one.
std::span<const UnitSnapshot> BattleResult::last_snapshot() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->type == BattleEventType::Snapshot) return snapshot(*it);
    }
    return {};
}

// A ref of -1, which finish gives to actions without a skill, yields an empty name. The event's
// type is not checked, so pass only action events: a snapshot's ref counts rows, not texts. The
// view points into `texts` and lasts no longer than it.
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
    // The two optional keys are left out rather than written as null, so reading the record back
    // can tell "not given" from an empty list or a zero.
    if (units.is_array()) out["units"] = units;
    if (attackers) out["attackers"] = *attackers;
    return out;
}

// Returns -1 for an unknown text, which from_record takes as a reason to skip the event.
int BattleDraft::type_of(std::string_view text) {
    const auto found = std::find(EVENT_TYPES.begin(), EVENT_TYPES.end(), text);
    return found == EVENT_TYPES.end() ? -1 : static_cast<int>(found - EVENT_TYPES.begin());
}

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, so an oversized number keeps
// its sign.
int32_t BattleDraft::int32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// These words are part of the record format and must stay equal to those eff_of compares with, or
// a hit's effect is lost on reading.
std::string_view BattleDraft::eff_text(HitEffect e) {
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

// The length picks at most three candidates: "energy" has six letters, so it is compared with
// "max_hp" and "shield" before giving 3. A key of a new length needs its own case here, besides
// its place in Keys::row, _snapshot_record and set_row.
int BattleDraft::row_index(std::string_view key) {
    // By length first: every row of every snapshot names all eight.
    switch (key.size()) {
        case 2:
            return key == "hp" ? 0 : -1;
        case 4:
            return key == "stun" ? 4 : key == "burn" ? 6 : -1;
        case 5:
            return key == "taunt" ? 5 : key == "wound" ? 7 : -1;
        case 6:
            return key == "max_hp" ? 1 : key == "shield" ? 2 : key == "energy" ? 3 : -1;
        default:
            return -1;
    }
}

// The first three values are stored without narrowing, the other five go through int32 and
// saturate. An index outside 0 to 7 changes nothing.
void BattleDraft::set_row(UnitSnapshot& s, int index, int64_t v) {
    switch (index) {
        case 0:
            s.hp = v;
            break;
        case 1:
            s.max_hp = v;
            break;
        case 2:
            s.shield = v;
            break;
        case 3:
            s.energy = int32(v);
            break;
        case 4:
            s.stun = int32(v);
            break;
        case 5:
            s.taunt = int32(v);
            break;
        case 6:
            s.burn = int32(v);
            break;
        case 7:
            s.wound = int32(v);
            break;
        default:
            break;
    }
}

HitEffect BattleDraft::eff_of(std::string_view text) {
    if (text == "fort") return HitEffect::Strong;
    if (text == "faible") return HitEffect::Weak;
    return HitEffect::None;
}

BattleWinner BattleDraft::winner_of(std::string_view text) {
    if (text == "player") return BattleWinner::Player;
    if (text == "enemy") return BattleWinner::Enemy;
    if (text == "timeout") return BattleWinner::Timeout;
    return BattleWinner::None;
}

// Call this before the snapshot's first add_row. While the draft is being read, `e.ref` is an
// offset into the rows as given and `e.n` counts them; finish replaces both.
void BattleDraft::begin_snapshot(BattleEvent& e) {
    e.ref = static_cast<int32_t>(result.snapshots.size());
    e.n = 0;
    ++snapshot_count;
}

// `row_given` runs parallel to `result.snapshots`, so both must grow together. A null row stores a
// blank and marks it as not given, which keeps later rows at their right unit index. Rows past
// MAX_UNITS are counted but not stored.
void BattleDraft::add_row(BattleEvent& e, const UnitSnapshot* row) {
    if (static_cast<size_t>(e.n) < MAX_UNITS) {
        result.snapshots.push_back(row ? *row : UnitSnapshot{});
        row_given.push_back(row != nullptr);
    }
    ++e.n;
}

// Consumes the draft: it settles the number of units, then rebuilds rows, texts and events so that
// each index in the result is within bounds. This has to wait until the whole record is read,
// because the size may come from the first snapshot.
BattleResult BattleDraft::finish() && {
    BattleResult r = std::move(result);
    // The battle's size: its units, or else the first snapshot's rows; at most 16 a side.
    size_t n = units_given ? r.units.size() : 0;
    if (!units_given && first_rows > 0) n = static_cast<size_t>(first_rows);
    n = std::min(n, MAX_UNITS);
    const int64_t side = std::min<int64_t>(static_cast<int64_t>(n), MAX_SIDE);
    // The stored value so far only marks that a number was present; the real one is
    // `attackers_read`, limited here to what one side can hold.
    if (r.attackers) r.attackers = std::clamp<int64_t>(attackers_read, 0, side);
    // Caps the other side too: if 20 units get this far with a player count of 3, n becomes 3 + 16
    // = 19 and the last unit is dropped below.
    n = std::min(n, static_cast<size_t>(std::clamp<int64_t>(r.player_count(), 0, side) + MAX_SIDE));
    if (units_given && r.units.size() > n) {
        r.units.erase(r.units.begin() + static_cast<std::ptrdiff_t>(n), r.units.end());
    }
    r.unit_count = static_cast<int32_t>(n);
    const auto inside = [n](int16_t i) { return i >= 0 && static_cast<size_t>(i) < n; };

    // The old rows and texts are moved aside because the events still refer to them by their old
    // offsets, while the result's vectors are filled afresh with only what is kept.
    std::vector<UnitSnapshot> rows = std::move(r.snapshots);
    std::vector<std::string> texts = std::move(r.texts);
    r.snapshots.clear();
    r.texts.clear();
    r.snapshots.reserve(snapshot_count * n);
    std::vector<UnitSnapshot> last(n);  // a row missing from a snapshot keeps the unit's state
    size_t kept = 0;
    // Each event is taken by copy and written back at `kept`, which never runs ahead of the
    // reading position, so compacting in place overwrites no unread event.
    for (BattleEvent e : r.events) {
        bool keep = true;
        switch (e.type) {
            case BattleEventType::Start:
            case BattleEventType::Round:
            case BattleEventType::End:
                break;
            case BattleEventType::Snapshot: {
                const auto first = static_cast<size_t>(e.ref);
                const size_t stored = std::min(static_cast<size_t>(e.n), MAX_UNITS);
                e.ref = static_cast<int32_t>(r.snapshots.size());
                // Appends exactly n rows whatever the record held, which is what snapshot() relies
                // on. With n = 3 and two given rows, the second not an object, unit 0 is updated
                // while units 1 and 2 repeat their last state. A unit not seen before starts from
                // a blank row.
                for (size_t i = 0; i < n; ++i) {
                    if (i < stored && row_given[first + i]) last[i] = rows[first + i];
                    r.snapshots.push_back(last[i]);
                }
                e.n = 0;
                break;
            }
            case BattleEventType::Action:
                keep = inside(e.unit);
                // Only a kept action's text moves across, so names of dropped actions vanish and
                // the new ref is the text's place in the shorter list.
                if (keep && e.skill) {
                    const auto text = static_cast<size_t>(e.ref);
                    e.ref = static_cast<int32_t>(r.texts.size());
                    r.texts.push_back(std::move(texts[text]));
                } else {
                    e.ref = -1;
                }
                break;
            case BattleEventType::Damage:
            case BattleEventType::Heal:
                // Both ends of the hit must be units of this battle; one bad index drops the whole
                // event.
                keep = inside(e.unit) && inside(e.src);
                break;
            default:  // every other event names its unit
                keep = inside(e.unit);
                break;
        }
        if (keep) r.events[kept++] = e;
    }
    r.events.resize(kept);
    return r;
}

// Reads leniently: an unknown event type or a bad status costs that event, not the battle. Indexes
// and sizes are only provisional until finish checks them against the battle's size.
BattleResult BattleResult::from_record(const Record& rec) {
    BattleDraft d;
    BattleResult& r = d.result;
    r.winner = BattleDraft::winner_of(get_string(rec, "winner"));
    r.rounds = BattleDraft::int32(get_int(rec, "rounds"));
    r.attacker_power = get_int(rec, "attacker_power");
    r.required_power = get_int(rec, "required_power");
    r.power_guaranteed = get_bool(rec, "power_guaranteed", false);
    r.power_assisted = get_bool(rec, "power_assisted", false);
    const Record& units = get_value(rec, "units");
    if (units.is_array()) {
        d.units_given = true;
        // Only the units a battle can hold are copied.
        const auto& list = units.get_ref<const Record::array_t&>();
        const auto n = static_cast<std::ptrdiff_t>(std::min(list.size(), BattleDraft::MAX_UNITS));
        r.units = Record::array();
        r.units.get_ref<Record::array_t&>().assign(list.begin(), list.begin() + n);
    }
    const Record& attackers = get_value(rec, "attackers");
    if (attackers.is_number()) {
        // Zero is a placeholder that makes the optional present; finish puts the clamped number in
        // its place.
        r.attackers = 0;
        d.attackers_read = to_int(attackers);
    }

    const Record& events = get_array(rec, "events");
    // The cap keeps a very long list from reserving more than MAX_EVENTS places up front.
    r.events.reserve(std::min(events.size(), BattleDraft::MAX_EVENTS));
    for (const Record& rec_e : events) {
        const int type = BattleDraft::type_of(get_string(rec_e, "type"));
        if (type < 0) continue;
        BattleEvent e;
        e.type = static_cast<BattleEventType>(type);
        if (!d.room(e.type)) continue;
        switch (e.type) {
            case BattleEventType::Start:
                break;
            case BattleEventType::Snapshot: {
                const Record& rows = get_array(rec_e, "units");
                d.begin_snapshot(e);
                for (const Record& row : rows) {
                    if (static_cast<size_t>(e.n) >= BattleDraft::MAX_UNITS) {
                        // Once the storable rows are in, the rest are counted in one step instead
                        // of being walked, which gives the same total add_row would have reached.
                        e.n = static_cast<int32_t>(std::min<size_t>(rows.size(), INT32_MAX));
                        break;
                    }
                    if (row.is_object()) {
                        const UnitSnapshot s = _snapshot_row(row);
                        d.add_row(e, &s);
                    } else {
                        d.add_row(e, nullptr);
                    }
                }
                // Only the first snapshot sets this, and a negative value means none was seen. An
                // empty first snapshot sets 0, so later ones cannot change the size.
                if (d.first_rows < 0) d.first_rows = static_cast<int64_t>(rows.size());
                break;
            }
            case BattleEventType::Round:
                e.n = BattleDraft::int32(get_int(rec_e, "n"));
                break;
            case BattleEventType::Action:
                e.unit = BattleDraft::index(get_int(rec_e, "unit", -1));
                e.skill = get_bool(rec_e, "skill", false);
                if (e.skill) {
                    // The ref must be taken before the push, while the size is still the new
                    // text's index.
                    e.ref = static_cast<int32_t>(r.texts.size());
                    r.texts.push_back(get_string(rec_e, "skill_name"));
                }
                break;
            case BattleEventType::Damage:
            case BattleEventType::Heal:
                e.unit = BattleDraft::index(get_int(rec_e, "unit", -1));
                e.src = BattleDraft::index(get_int(rec_e, "src", -1));
                e.amount = get_int(rec_e, "amount");
                // A heal has no absorbed part in the record, so the key is ignored for it even if
                // present.
                e.absorbed = e.type == BattleEventType::Damage ? get_int(rec_e, "absorbed") : 0;
                e.eff = BattleDraft::eff_of(get_string(rec_e, "eff"));
                break;
            case BattleEventType::Status: {
                e.unit = BattleDraft::index(get_int(rec_e, "unit", -1));
                const std::string status = get_string(rec_e, "status");
                // This continues the loop over events, not the switch, so a status of any other
                // name is dropped before it reaches the list.
                if (status != "burn" && status != "wound") continue;
                e.status = status == "wound" ? BattleStatus::Wound : BattleStatus::Burn;
                break;
            }
            case BattleEventType::End:
                e.winner = BattleDraft::winner_of(get_string(rec_e, "winner"));
                e.n = BattleDraft::int32(get_int(rec_e, "rounds"));
                break;
            // Amounts are read for all remaining types, but _event_record writes them back only
            // for shield, energy and burn.
            default:  // every other event names its unit, some with an amount
                e.unit = BattleDraft::index(get_int(rec_e, "unit", -1));
                e.amount = get_int(rec_e, "amount");
                e.absorbed = get_int(rec_e, "absorbed");
                break;
        }
        r.events.push_back(e);
    }
    // `r` refers to the draft's own result, which finish moves out, so nothing may use `r` or `d`
    // after this call.
    return std::move(d).finish();
}

}  // namespace ardanel
