// A battle's result as JSON text and back, without the record tree between: a battle's log is
// the largest record that leaves the process, and a tree of it costs more than the battle.

#include <charconv>
#include <memory>
#include <optional>

#include "battle_record_draft.h"
#include "battle_sim.h"

namespace ardanel {

namespace {

// Compact JSON text, written as nlohmann writes it.
class _Writer {
  public:
    std::string out;

    void raw(std::string_view s) { out.append(s); }
    void integer(int64_t v) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out.append(buf, end);
    }
    void boolean(bool b) { out.append(b ? "true" : "false"); }
    // Plain ASCII as it is; anything that needs escaping or checking goes through the library.
    void text(std::string_view s) {
        for (const char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
                out.append(dump_json(Record(std::string(s))));
                return;
            }
        }
        out.push_back('"');
        out.append(s);
        out.push_back('"');
    }
    // ,"key": with the key plain ASCII
    void key(std::string_view k) {
        out.append(",\"");
        out.append(k);
        out.append("\":");
    }
    void member(std::string_view k, int64_t v) {
        key(k);
        integer(v);
    }
};

void _write_rows(_Writer& w, std::span<const UnitSnapshot> rows) {
    w.raw("[");
    bool first = true;
    for (const UnitSnapshot& s : rows) {
        w.raw(first ? "{\"hp\":" : ",{\"hp\":");
        first = false;
        w.integer(s.hp);
        w.member("max_hp", s.max_hp);
        w.member("shield", s.shield);
        w.member("energy", s.energy);
        w.member("stun", s.stun);
        w.member("taunt", s.taunt);
        w.member("burn", s.burn);
        w.member("wound", s.wound);
        w.raw("}");
    }
    w.raw("]");
}

void _write_event(_Writer& w, const BattleResult& r, const BattleEvent& e) {
    w.raw("{\"type\":\"");
    w.raw(event_type_text(e.type));
    w.raw("\"");
    switch (e.type) {
        case BattleEventType::Start:
            break;
        case BattleEventType::Snapshot:
            w.key("units");
            _write_rows(w, r.snapshot(e));
            break;
        case BattleEventType::Round:
            w.member("n", e.n);
            break;
        case BattleEventType::Action:
            w.member("unit", e.unit);
            w.key("skill");
            w.boolean(e.skill);
            if (e.skill) {
                w.key("skill_name");
                w.text(r.skill_name(e));
            }
            break;
        case BattleEventType::Damage:
            w.member("src", e.src);
            w.member("unit", e.unit);
            w.member("amount", e.amount);
            w.member("absorbed", e.absorbed);
            w.key("eff");
            w.text(BattleDraft::eff_text(e.eff));
            break;
        case BattleEventType::Heal:
            w.member("src", e.src);
            w.member("unit", e.unit);
            w.member("amount", e.amount);
            break;
        case BattleEventType::Shield:
        case BattleEventType::Energy:
            w.member("unit", e.unit);
            w.member("amount", e.amount);
            break;
        case BattleEventType::Status:
            w.member("unit", e.unit);
            w.key("status");
            w.raw(e.status == BattleStatus::Burn ? "\"burn\"" : "\"wound\"");
            break;
        case BattleEventType::Burn:
            w.member("unit", e.unit);
            w.member("amount", e.amount);
            w.member("absorbed", e.absorbed);
            break;
        case BattleEventType::End:
            w.key("winner");
            w.text(winner_text(e.winner));
            w.member("rounds", e.n);
            break;
        default:  // the events that name only their unit
            w.member("unit", e.unit);
            break;
    }
    w.raw("}");
}

// What one event of the text holds, kept until its end, since "type" may come last.
struct _Fields {
    std::string type, skill_name, eff, status, winner;
    int64_t unit = -1, src = -1, amount = 0, absorbed = 0, n = 0, rounds = 0;
    bool skill = false;
    std::vector<UnitSnapshot> rows;  // the first MAX_UNITS rows of "units"
    std::vector<uint8_t> given;
    size_t row_count = 0;

    void clear() {
        type.clear();
        skill_name.clear();
        eff.clear();
        status.clear();
        winner.clear();
        unit = src = -1;
        amount = absorbed = n = rounds = 0;
        skill = false;
        clear_rows();
    }
    void clear_rows() {
        rows.clear();
        given.clear();
        row_count = 0;
    }
    void add_row(const UnitSnapshot* row) {
        if (rows.size() < BattleDraft::MAX_UNITS) {
            rows.push_back(row ? *row : UnitSnapshot{});
            given.push_back(row != nullptr);
        }
        ++row_count;
    }
    // A member of the event; a value of the wrong kind reads as the key's default, as in a record.
    void set(const std::string& key, const Record& v) {
        if (key == "type") {
            type = to_text(v);
        } else if (key == "unit") {
            unit = to_int(v, -1);
        } else if (key == "src") {
            src = to_int(v, -1);
        } else if (key == "amount") {
            amount = to_int(v);
        } else if (key == "absorbed") {
            absorbed = to_int(v);
        } else if (key == "n") {
            n = to_int(v);
        } else if (key == "rounds") {
            rounds = to_int(v);
        } else if (key == "skill") {
            skill = to_bool(v, false);
        } else if (key == "skill_name") {
            skill_name = to_text(v);
        } else if (key == "eff") {
            eff = to_text(v);
        } else if (key == "status") {
            status = to_text(v);
        } else if (key == "winner") {
            winner = to_text(v);
        } else if (key == "units") {
            clear_rows();  // not a list: no rows
        }
    }
};

// The parser's events read straight into a draft. Each open list or object is one entry of the
// stack, so that the depth is bounded as for any text from outside.
class _Reader {
  public:
    using number_integer_t = Record::number_integer_t;
    using number_unsigned_t = Record::number_unsigned_t;
    using number_float_t = Record::number_float_t;
    using string_t = Record::string_t;
    using binary_t = Record::binary_t;

    explicit _Reader(BattleDraft& d) : _d(d) {}
    bool object_read() const { return _object; }

    bool null() { return _scalar(Record()); }
    bool boolean(bool b) { return _scalar(Record(b)); }
    bool number_integer(number_integer_t v) { return _scalar(Record(v)); }
    bool number_unsigned(number_unsigned_t v) { return _scalar(Record(v)); }
    bool number_float(number_float_t v, const string_t&) { return _scalar(Record(v)); }
    bool string(string_t& s) { return _scalar(Record(std::move(s))); }
    bool binary(binary_t&) { return false; }

    bool start_object(size_t) { return _open(true); }
    bool start_array(size_t) { return _open(false); }
    bool end_object() { return _close(true); }
    bool end_array() { return _close(false); }
    bool key(string_t& k) {
        switch (_stack.back()) {
            case Ctx::Root:
                _root_key = std::move(k);
                break;
            case Ctx::Event:
                _event_key = std::move(k);
                break;
            case Ctx::Row:
                _row_key = std::move(k);
                break;
            case Ctx::Unit:
                return _unit->dom.key(k);
            default:
                break;
        }
        return true;
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    enum class Ctx : uint8_t { Root, Events, Event, Rows, Row, Units, Unit, Skip };

    // One battle unit, built as a record by the library's own tree builder.
    struct _UnitBuild {
        Record value;
        nlohmann::detail::json_sax_dom_parser<Record> dom{value, false};
    };

    bool _scalar(Record v) {
        if (_stack.empty()) return true;  // a text that is not an object reads as nothing
        switch (_stack.back()) {
            case Ctx::Root:
                _root_value(v);
                break;
            case Ctx::Event:
                _fields.set(_event_key, v);
                break;
            case Ctx::Rows:
                _fields.add_row(nullptr);
                break;
            case Ctx::Row:
                BattleDraft::set_row(_row, _row_key, to_int(v));
                break;
            case Ctx::Units:
                if (_d.result.units.size() < BattleDraft::MAX_UNITS) _d.result.units.push_back(v);
                break;
            case Ctx::Unit:
                return _unit_value(v);
            default:
                break;
        }
        return true;
    }

    bool _unit_value(Record& v) {
        if (v.is_null()) return _unit->dom.null();
        if (v.is_boolean()) return _unit->dom.boolean(v.get<bool>());
        if (v.is_number_unsigned()) return _unit->dom.number_unsigned(v.get<number_unsigned_t>());
        if (v.is_number_integer()) return _unit->dom.number_integer(v.get<number_integer_t>());
        if (v.is_number_float()) return _unit->dom.number_float(v.get<number_float_t>(), {});
        return _unit->dom.string(v.get_ref<string_t&>());
    }

    void _reset_events() {
        BattleResult& r = _d.result;
        r.events.clear();
        r.snapshots.clear();
        r.texts.clear();
        _d.row_given.clear();
        _d.first_rows = -1;
        _d.snapshot_count = 0;
    }

    // A top-level member; a container that is not read gives the key's default.
    void _root_value(const Record& v) {
        BattleResult& r = _d.result;
        const std::string& k = _root_key;
        if (k == "winner") {
            r.winner = BattleDraft::winner_of(to_text(v));
        } else if (k == "rounds") {
            r.rounds = BattleDraft::int32(to_int(v));
        } else if (k == "attacker_power") {
            r.attacker_power = to_int(v);
        } else if (k == "required_power") {
            r.required_power = to_int(v);
        } else if (k == "power_guaranteed") {
            r.power_guaranteed = to_bool(v, false);
        } else if (k == "power_assisted") {
            r.power_assisted = to_bool(v, false);
        } else if (k == "attackers") {
            r.attackers.reset();
            if (v.is_number()) {
                r.attackers = 0;
                _d.attackers_read = to_int(v);
            }
        } else if (k == "units") {
            _d.units_given = false;
            r.units = Record();
        } else if (k == "events") {
            _reset_events();
        }
    }

    bool _open(bool object) {
        if (_stack.size() >= static_cast<size_t>(MAX_JSON_DEPTH)) return false;
        if (_stack.empty()) {
            _object = object;
            _stack.push_back(object ? Ctx::Root : Ctx::Skip);
            return true;
        }
        const Record empty = object ? Record::object() : Record::array();
        Ctx next = Ctx::Skip;
        switch (_stack.back()) {
            case Ctx::Root:
                if (!object && _root_key == "events") {
                    _reset_events();
                    next = Ctx::Events;
                } else if (!object && _root_key == "units") {
                    _d.units_given = true;
                    _d.result.units = Record::array();
                    next = Ctx::Units;
                } else {
                    _root_value(empty);
                }
                break;
            case Ctx::Events:
                if (object) {
                    _fields.clear();
                    next = Ctx::Event;
                }
                break;
            case Ctx::Event:
                if (!object && _event_key == "units") {
                    _fields.clear_rows();
                    next = Ctx::Rows;
                } else {
                    _fields.set(_event_key, empty);
                }
                break;
            case Ctx::Rows:
                if (object) {
                    _row = UnitSnapshot{};
                    next = Ctx::Row;
                } else {
                    _fields.add_row(nullptr);
                }
                break;
            case Ctx::Row:
                BattleDraft::set_row(_row, _row_key, 0);
                break;
            case Ctx::Units:
                if (_d.result.units.size() < BattleDraft::MAX_UNITS) {
                    _unit = std::make_unique<_UnitBuild>();
                    next = Ctx::Unit;
                }
                break;
            case Ctx::Unit:
                _stack.push_back(Ctx::Unit);
                return object ? _unit->dom.start_object(0) : _unit->dom.start_array(0);
            case Ctx::Skip:
                break;
        }
        _stack.push_back(next);
        if (next == Ctx::Unit)
            return object ? _unit->dom.start_object(0) : _unit->dom.start_array(0);
        return true;
    }

    bool _close(bool object) {
        const Ctx done = _stack.back();
        _stack.pop_back();
        switch (done) {
            case Ctx::Event:
                _event_end();
                break;
            case Ctx::Row:
                _fields.add_row(&_row);
                break;
            case Ctx::Unit: {
                const bool ok = object ? _unit->dom.end_object() : _unit->dom.end_array();
                // The unit is whole once the stack is back at the list.
                if (_stack.back() == Ctx::Units) {
                    _d.result.units.push_back(std::move(_unit->value));
                    _unit.reset();
                }
                return ok;
            }
            default:
                break;
        }
        return true;
    }

    // The event read, made typed as the record reader makes it.
    void _event_end() {
        const _Fields& f = _fields;
        const int type = BattleDraft::type_of(f.type);
        if (type < 0) return;
        BattleEvent e;
        e.type = static_cast<BattleEventType>(type);
        if (!_d.room(e.type)) return;
        BattleResult& r = _d.result;
        switch (e.type) {
            case BattleEventType::Start:
                break;
            case BattleEventType::Snapshot:
                _d.begin_snapshot(e);
                for (size_t i = 0; i < f.rows.size(); ++i) {
                    _d.add_row(e, f.given[i] ? &f.rows[i] : nullptr);
                }
                e.n = static_cast<int32_t>(std::min<size_t>(f.row_count, INT32_MAX));
                if (_d.first_rows < 0) _d.first_rows = static_cast<int64_t>(f.row_count);
                break;
            case BattleEventType::Round:
                e.n = BattleDraft::int32(f.n);
                break;
            case BattleEventType::Action:
                e.unit = BattleDraft::index(f.unit);
                e.skill = f.skill;
                if (e.skill) {
                    e.ref = static_cast<int32_t>(r.texts.size());
                    r.texts.push_back(f.skill_name);
                }
                break;
            case BattleEventType::Damage:
            case BattleEventType::Heal:
                e.unit = BattleDraft::index(f.unit);
                e.src = BattleDraft::index(f.src);
                e.amount = f.amount;
                e.absorbed = e.type == BattleEventType::Damage ? f.absorbed : 0;
                e.eff = BattleDraft::eff_of(f.eff);
                break;
            case BattleEventType::Status:
                e.unit = BattleDraft::index(f.unit);
                if (f.status != "burn" && f.status != "wound") return;
                e.status = f.status == "wound" ? BattleStatus::Wound : BattleStatus::Burn;
                break;
            case BattleEventType::End:
                e.winner = BattleDraft::winner_of(f.winner);
                e.n = BattleDraft::int32(f.rounds);
                break;
            default:
                e.unit = BattleDraft::index(f.unit);
                e.amount = f.amount;
                e.absorbed = f.absorbed;
                break;
        }
        r.events.push_back(e);
    }

    BattleDraft& _d;
    std::vector<Ctx> _stack;
    bool _object = false;
    std::string _root_key, _event_key, _row_key;
    _Fields _fields;
    UnitSnapshot _row;
    std::unique_ptr<_UnitBuild> _unit;
};

}  // namespace

std::string BattleResult::to_text() const {
    _Writer w;
    // About 230 bytes an event with its snapshot rows.
    w.out.reserve(256 + events.size() * 64 + snapshots.size() * 96);
    w.raw("{\"winner\":");
    w.text(winner_text(winner));
    w.member("rounds", rounds);
    w.raw(",\"events\":[");
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0) w.raw(",");
        _write_event(w, *this, events[i]);
    }
    w.raw("]");
    w.member("attacker_power", attacker_power);
    w.member("required_power", required_power);
    w.key("power_guaranteed");
    w.boolean(power_guaranteed);
    w.key("power_assisted");
    w.boolean(power_assisted);
    if (units.is_array()) {
        w.key("units");
        w.raw(dump_json(units));
    }
    if (attackers) {
        w.member("attackers", *attackers);
    }
    w.raw("}");
    return std::move(w.out);
}

BattleResult BattleResult::from_text(std::string_view text) {
    BattleDraft d;
    _Reader reader(d);
    const bool parsed = Record::sax_parse(text.begin(), text.end(), &reader);
    if (!parsed || !reader.object_read()) return {};
    return std::move(d).finish();
}

}  // namespace ardanel
