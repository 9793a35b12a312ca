// A battle's result as JSON text and back, without the record tree between: a battle's log is
// the largest record that leaves the process, and a tree of it costs more than the battle.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "battle_record_draft.h"
#include "battle_sim.h"

namespace ardanel {

namespace {

// Whether a text is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF) with
// no quote, backslash or control character: such a text is written as it is.
bool _plain_utf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') return false;
            ++p;
            continue;
        }
        int len = 0;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (end - p < len) return false;
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (p[i] & 0x3Fu);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return false;
        }
        p += len;
    }
    return true;
}

// Compact JSON text, written as nlohmann writes it, into a buffer that grows ahead of the writes:
// each event or row asks once for room for its largest form, then writes without checks.
class _Writer {
  public:
    // Room for any fixed-size piece: an event's keys and numbers, or one snapshot row.
    static constexpr size_t PIECE = 512;

    explicit _Writer(size_t expected) {
        _out.resize(expected + PIECE);
        _p = _out.data();
        _end = _p + _out.size();
    }
    std::string take() && {
        _out.resize(static_cast<size_t>(_p - _out.data()));
        return std::move(_out);
    }

    void room(size_t n) {
        if (static_cast<size_t>(_end - _p) >= n) return;
        const auto used = static_cast<size_t>(_p - _out.data());
        _out.resize(std::max(_out.size() * 2, used + n));
        _p = _out.data() + used;
        _end = _out.data() + _out.size();
    }
    // The writes below need room() first; text() and any() make their own.
    template <size_t N>
    void raw(const char (&s)[N]) {
        std::memcpy(_p, s, N - 1);
        _p += N - 1;
    }
    void raw(std::string_view s) {
        std::memcpy(_p, s.data(), s.size());
        _p += s.size();
    }
    void integer(int64_t v);
    void boolean(bool b) {
        if (b) {
            raw("true");
        } else {
            raw("false");
        }
    }
    // ,"key": with the key plain ASCII, its length known here so that its copy is a fixed one.
    template <size_t N>
    void key(const char (&k)[N]) {
        raw(",\"");
        raw(k);
        raw("\":");
    }
    // ,"key":value with the key's length known here, so that its copy is a fixed one.
    template <size_t N>
    void member(const char (&k)[N], int64_t v) {
        raw(",\"");
        raw(k);
        raw("\":");
        integer(v);
    }
    // Valid UTF-8 without a character to escape goes as it is; anything else through the
    // library, which escapes and replaces as the record's text does.
    void text(std::string_view s) {
        if (!_plain_utf8(s)) {
            any(dump_json(Record(std::string(s))));
            return;
        }
        room(s.size() + 2 + PIECE);
        *_p++ = '"';
        raw(s);
        *_p++ = '"';
    }
    void any(std::string_view s) {
        room(s.size() + PIECE);
        raw(s);
    }
    size_t offset() const { return static_cast<size_t>(_p - _out.data()); }
    // The cursor, for a writer of a piece within the room asked for, and where it ended.
    char* cursor() const { return _p; }
    void move_to(char* p) { _p = p; }
    // Writes again n bytes written before at `at` (needs room() first).
    void again(size_t at, size_t n) {
        std::memcpy(_p, _out.data() + at, n);
        _p += n;
    }

  private:
    std::string _out;
    char* _p = nullptr;
    char* _end = nullptr;
};

// Each unit's last row and its text: most units keep their state from one snapshot to the
// next, and their row's text is then copied rather than written again. A row's text is at most
// 8 keys and 8 figures of 20 characters.
struct _RowTexts {
    static constexpr size_t SLOT = 224;
    std::vector<UnitSnapshot> last;
    std::vector<std::array<char, SLOT>> text;
    std::vector<uint8_t> size;

    explicit _RowTexts(size_t units) : last(units), text(units), size(units, 0) {}
};

// The fixed parts of a row and its figures, through a local cursor that stays in a register.
template <size_t N>
[[gnu::always_inline]] inline char* _put(char* p, const char (&s)[N]) {
    std::memcpy(p, s, N - 1);
    return p + N - 1;
}

// Figures of three digits and more, written from the last digit pair back.
char* _put_long(char* p, int64_t v) {
    static constexpr char PAIRS[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    uint64_t u = static_cast<uint64_t>(v);
    if (v < 0) {
        *p++ = '-';
        u = 0 - u;
    }
    // Counted by comparisons rather than divisions (the last step may wrap: unsigned, defined).
    int digits = 1;
    for (uint64_t bound = 10; digits < 20 && u >= bound; bound *= 10) ++digits;
    char* end = p + digits;
    char* q = end;
    while (u >= 100) {
        q -= 2;
        std::memcpy(q, PAIRS + 2 * (u % 100), 2);
        u /= 100;
    }
    if (u >= 10) {
        q -= 2;
        std::memcpy(q, PAIRS + 2 * u, 2);
    } else {
        *--q = static_cast<char>('0' + u);
    }
    return end;
}

[[gnu::always_inline]] inline char* _put_int(char* p, int64_t v) {
    // Most figures of a row are zeros and a digit or two.
    if (v >= 0 && v < 100) {
        if (v >= 10) *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
        return p;
    }
    return _put_long(p, v);
}

void _Writer::integer(int64_t v) {
    _p = _put_int(_p, v);
}

void _write_row(_Writer& w, const UnitSnapshot& s) {
    char* p = w.cursor();
    p = _put(p, "{\"hp\":");
    p = _put_int(p, s.hp);
    p = _put(p, ",\"max_hp\":");
    p = _put_int(p, s.max_hp);
    p = _put(p, ",\"shield\":");
    p = _put_int(p, s.shield);
    p = _put(p, ",\"energy\":");
    p = _put_int(p, s.energy);
    p = _put(p, ",\"stun\":");
    p = _put_int(p, s.stun);
    p = _put(p, ",\"taunt\":");
    p = _put_int(p, s.taunt);
    p = _put(p, ",\"burn\":");
    p = _put_int(p, s.burn);
    p = _put(p, ",\"wound\":");
    p = _put_int(p, s.wound);
    *p++ = '}';
    w.move_to(p);
}

// Whether two rows hold the same figures: one compare of their bytes, padding left out.
bool _same_row(const UnitSnapshot& a, const UnitSnapshot& b) {
    constexpr size_t FIGURES = offsetof(UnitSnapshot, wound) + sizeof(UnitSnapshot::wound);
    static_assert(FIGURES == 3 * sizeof(int64_t) + 5 * sizeof(int32_t), "rows without gaps");
    return std::memcmp(&a, &b, FIGURES) == 0;
}

void _write_rows(_Writer& w, std::span<const UnitSnapshot> rows, _RowTexts& memo) {
    // Room for every row at once: a comma and a whole slot each (a row's text fits its slot).
    w.room(rows.size() * (_RowTexts::SLOT + 1) + _Writer::PIECE);
    w.raw("[");
    for (size_t i = 0; i < rows.size(); ++i) {
        const UnitSnapshot& s = rows[i];
        if (i > 0) w.raw(",");
        const bool kept = i < memo.last.size();
        if (kept && memo.size[i] > 0 && _same_row(memo.last[i], s)) {
            // The whole slot goes (a copy of a fixed size); the cursor moves by the text's.
            char* p = w.cursor();
            std::memcpy(p, memo.text[i].data(), _RowTexts::SLOT);
            w.move_to(p + memo.size[i]);
            continue;
        }
        char* start = w.cursor();
        _write_row(w, s);
        if (kept) {
            memo.last[i] = s;
            std::memcpy(memo.text[i].data(), start, _RowTexts::SLOT);
            memo.size[i] = static_cast<uint8_t>(w.cursor() - start);
        }
    }
    w.raw("]");
}

void _write_event(_Writer& w, const BattleResult& r, const BattleEvent& e, _RowTexts& rows) {
    w.room(_Writer::PIECE);
    // The opening and the type, copied as one block of a fixed size (the longest,
    // "shield_break", fits) whose end the next write covers.
    struct TypeText {
        std::array<std::array<char, 16>, 18> text{};
        std::array<uint8_t, 18> size{};
        TypeText() {
            for (size_t t = 0; t < text.size(); ++t) {
                const std::string_view name = event_type_text(static_cast<BattleEventType>(t));
                std::memcpy(text[t].data(), name.data(), std::min(name.size(), text[t].size()));
                size[t] = static_cast<uint8_t>(name.size());
            }
        }
    };
    static const TypeText types;
    const auto t = static_cast<size_t>(e.type);
    char* p = w.cursor();
    std::memcpy(p, "{\"type\":\"", 9);
    std::memcpy(p + 9, types.text[t].data(), 16);
    p += 9 + types.size[t];
    *p++ = '"';
    w.move_to(p);
    switch (e.type) {
        case BattleEventType::Start:
            break;
        case BattleEventType::Snapshot:
            w.key("units");
            _write_rows(w, r.snapshot(e), rows);
            w.room(_Writer::PIECE);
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
            if (e.status == BattleStatus::Burn) {
                w.raw("\"burn\"");
            } else {
                w.raw("\"wound\"");
            }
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
    enum class Key : uint8_t {
        Type,
        Unit,
        Src,
        Amount,
        Absorbed,
        N,
        Rounds,
        Skill,
        SkillName,
        Eff,
        Status,
        Winner,
        Units,
        Other
    };
    static Key key_of(std::string_view k) {
        switch (k.size()) {
            case 1:
                return k == "n" ? Key::N : Key::Other;
            case 3:
                return k == "src" ? Key::Src : k == "eff" ? Key::Eff : Key::Other;
            case 4:
                return k == "type" ? Key::Type : k == "unit" ? Key::Unit : Key::Other;
            case 5:
                return k == "skill" ? Key::Skill : k == "units" ? Key::Units : Key::Other;
            case 6:
                return k == "amount"   ? Key::Amount
                       : k == "rounds" ? Key::Rounds
                       : k == "status" ? Key::Status
                       : k == "winner" ? Key::Winner
                                       : Key::Other;
            case 8:
                return k == "absorbed" ? Key::Absorbed : Key::Other;
            case 10:
                return k == "skill_name" ? Key::SkillName : Key::Other;
            default:
                return Key::Other;
        }
    }
    // A member of the event; a value of the wrong kind reads as the key's default, as in a record.
    void set(Key key, const Record& v) {
        switch (key) {
            case Key::Type:
                type = to_text(v);
                break;
            case Key::Unit:
                unit = to_int(v, -1);
                break;
            case Key::Src:
                src = to_int(v, -1);
                break;
            case Key::Amount:
                amount = to_int(v);
                break;
            case Key::Absorbed:
                absorbed = to_int(v);
                break;
            case Key::N:
                n = to_int(v);
                break;
            case Key::Rounds:
                rounds = to_int(v);
                break;
            case Key::Skill:
                skill = to_bool(v, false);
                break;
            case Key::SkillName:
                skill_name = to_text(v);
                break;
            case Key::Eff:
                eff = to_text(v);
                break;
            case Key::Status:
                status = to_text(v);
                break;
            case Key::Winner:
                winner = to_text(v);
                break;
            case Key::Units:
                clear_rows();  // not a list: no rows
                break;
            case Key::Other:
                break;
        }
    }
    // The same for the two kinds of nearly every value, without a record between.
    void set_int(Key key, int64_t v) {
        switch (key) {
            case Key::Unit:
                unit = v;
                break;
            case Key::Src:
                src = v;
                break;
            case Key::Amount:
                amount = v;
                break;
            case Key::Absorbed:
                absorbed = v;
                break;
            case Key::N:
                n = v;
                break;
            case Key::Rounds:
                rounds = v;
                break;
            case Key::Skill:
                skill = v != 0;
                break;
            default:
                set(key, Record(v));
                break;
        }
    }
    void set_text(Key key, std::string& v) {
        switch (key) {
            case Key::Type:
                type.swap(v);
                break;
            case Key::SkillName:
                skill_name.swap(v);
                break;
            case Key::Eff:
                eff.swap(v);
                break;
            case Key::Status:
                status.swap(v);
                break;
            case Key::Winner:
                winner.swap(v);
                break;
            default:
                set(key, Record(v));
                break;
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
    bool number_integer(number_integer_t v) { return _integer(v) || _scalar(Record(v)); }
    bool number_unsigned(number_unsigned_t v) {
        return (v <= static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max()) &&
                _integer(static_cast<int64_t>(v))) ||
               _scalar(Record(v));
    }
    bool number_float(number_float_t v, const string_t&) { return _scalar(Record(v)); }
    bool string(string_t& s) {
        if (!_stack.empty() && _stack.back() == Ctx::Event) {
            _fields.set_text(_event_key, s);
            return true;
        }
        return _scalar(Record(std::move(s)));
    }
    bool binary(binary_t&) { return false; }

    bool start_object(size_t) { return _open(true); }
    bool start_array(size_t) { return _open(false); }
    bool end_object() { return _close(true); }
    bool end_array() { return _close(false); }
    bool key(string_t& k) {
        if (_stack.back() == Ctx::Unit) return _unit->dom.key(k);
        return key_view(k);
    }
    // A key outside a battle unit, which only needs its text for a moment.
    bool key_view(std::string_view k) {
        switch (_stack.back()) {
            case Ctx::Root:
                _root_key.assign(k);
                break;
            case Ctx::Event:
                _event_key = _Fields::key_of(k);
                break;
            case Ctx::Row:
                _row_key = BattleDraft::row_index(k);
                break;
            case Ctx::Unit: {
                string_t text(k);
                return _unit->dom.key(text);
            }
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

    // An integer in an event or a row, where nearly all of them are: true when handled.
    bool _integer(int64_t v) {
        if (_stack.empty()) return false;
        if (_stack.back() == Ctx::Row) {
            BattleDraft::set_row(_row, _row_key, v);
            return true;
        }
        if (_stack.back() == Ctx::Event) {
            _fields.set_int(_event_key, v);
            return true;
        }
        return false;
    }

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
        // What a list or an object that is not read counts as (made only then: a row or an
        // event opening is no value of its own).
        const auto empty = [object] { return object ? Record::object() : Record::array(); };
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
                    _root_value(empty());
                }
                break;
            case Ctx::Events:
                if (object) {
                    _fields.clear();
                    next = Ctx::Event;
                }
                break;
            case Ctx::Event:
                if (!object && _event_key == _Fields::Key::Units) {
                    _fields.clear_rows();
                    next = Ctx::Rows;
                } else {
                    _fields.set(_event_key, empty());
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
    std::string _root_key;
    _Fields::Key _event_key = _Fields::Key::Other;
    int _row_key = -1;
    _Fields _fields;
    UnitSnapshot _row{};
    std::unique_ptr<_UnitBuild> _unit;
};

}  // namespace

std::string BattleResult::to_text() const {
    // About 60 bytes an event and 90 a snapshot row.
    _Writer w(256 + events.size() * 64 + snapshots.size() * 96);
    w.raw("{\"winner\":");
    w.text(winner_text(winner));
    w.member("rounds", rounds);
    w.raw(",\"events\":[");
    _RowTexts rows(std::min(static_cast<size_t>(std::max(unit_count, 0)), snapshots.size()));
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0) {
            w.room(1);
            w.raw(",");
        }
        _write_event(w, *this, events[i], rows);
    }
    w.room(_Writer::PIECE);
    w.raw("]");
    w.member("attacker_power", attacker_power);
    w.member("required_power", required_power);
    w.key("power_guaranteed");
    w.boolean(power_guaranteed);
    w.key("power_assisted");
    w.boolean(power_assisted);
    if (units.is_array()) {
        w.key("units");
        w.any(dump_json(units));
    }
    if (attackers) w.member("attackers", *attackers);
    w.raw("}");
    return std::move(w).take();
}

// A quick reader of the plain JSON that records are written in: it hands the same events to the
// same reader as the library's parser, and gives up (Unsure) on anything it does not read
// exactly as the library does (escapes, fractions and exponents, long numbers, broken text),
// which is then read again by the library.
class _QuickParser {
  public:
    enum class Outcome { Done, Refused, Unsure };

    _QuickParser(std::string_view text, _Reader& reader)
        : _p(text.data()), _end(text.data() + text.size()), _r(reader) {}

    Outcome run() {
        _space();
        const Outcome o = _value();
        if (o != Outcome::Done) return o;
        _space();
        return _p == _end ? Outcome::Done : Outcome::Unsure;
    }

  private:
    void _space() {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }
    // The reader refusing an event (a text too deep) ends the read for good.
    static Outcome _go(bool accepted) { return accepted ? Outcome::Done : Outcome::Refused; }

    Outcome _value() {
        if (_p >= _end) return Outcome::Unsure;
        switch (*_p) {
            case '{':
                return _object();
            case '[':
                return _array();
            case '"': {
                std::string_view body;
                Outcome o = _string(body);
                if (o != Outcome::Done) return o;
                _text.assign(body);
                return _go(_r.string(_text));
            }
            case 't':
                return _word("true", 4) ? _go(_r.boolean(true)) : Outcome::Unsure;
            case 'f':
                return _word("false", 5) ? _go(_r.boolean(false)) : Outcome::Unsure;
            case 'n':
                return _word("null", 4) ? _go(_r.null()) : Outcome::Unsure;
            default:
                return _number();
        }
    }

    bool _word(const char* w, size_t n) {
        if (static_cast<size_t>(_end - _p) < n || std::string_view(_p, n) != w) return false;
        _p += n;
        return true;
    }

    Outcome _object() {
        ++_p;
        if (!_r.start_object(static_cast<size_t>(-1))) return Outcome::Refused;
        _space();
        if (_p < _end && *_p == '}') {
            ++_p;
            return _go(_r.end_object());
        }
        while (true) {
            _space();
            if (_p >= _end || *_p != '"') return Outcome::Unsure;
            std::string_view k;
            Outcome o = _string(k);
            if (o != Outcome::Done) return o;
            if (!_r.key_view(k)) return Outcome::Refused;
            _space();
            if (_p >= _end || *_p != ':') return Outcome::Unsure;
            ++_p;
            _space();
            o = _value();
            if (o != Outcome::Done) return o;
            _space();
            if (_p >= _end) return Outcome::Unsure;
            if (*_p == ',') {
                ++_p;
                continue;
            }
            if (*_p != '}') return Outcome::Unsure;
            ++_p;
            return _go(_r.end_object());
        }
    }

    Outcome _array() {
        ++_p;
        if (!_r.start_array(static_cast<size_t>(-1))) return Outcome::Refused;
        _space();
        if (_p < _end && *_p == ']') {
            ++_p;
            return _go(_r.end_array());
        }
        while (true) {
            _space();
            Outcome o = _value();
            if (o != Outcome::Done) return o;
            _space();
            if (_p >= _end) return Outcome::Unsure;
            if (*_p == ',') {
                ++_p;
                continue;
            }
            if (*_p != ']') return Outcome::Unsure;
            ++_p;
            return _go(_r.end_array());
        }
    }

    // A string without escapes, of well-formed UTF-8 and no control character.
    Outcome _string(std::string_view& out) {
        const char* start = ++_p;
        bool wide = false;
        while (_p < _end && *_p != '"') {
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '\\' || c < 0x20) return Outcome::Unsure;
            wide = wide || c >= 0x80;
            ++_p;
        }
        if (_p >= _end) return Outcome::Unsure;
        out = std::string_view(start, static_cast<size_t>(_p - start));
        if (wide && !_plain_utf8(out)) return Outcome::Unsure;
        ++_p;
        return Outcome::Done;
    }

    // -?(0|[1-9][0-9]*) of at most 18 digits, which always fits an int64.
    Outcome _number() {
        const bool negative = *_p == '-';
        if (negative) ++_p;
        if (_p >= _end || *_p < '0' || *_p > '9') return Outcome::Unsure;
        if (*_p == '0' && _p + 1 < _end && _p[1] >= '0' && _p[1] <= '9') return Outcome::Unsure;
        // Longer figures go to the library before they could overflow here.
        const char* digits_start = _p;
        int64_t v = 0;
        while (_p < _end && *_p >= '0' && *_p <= '9') {
            if (_p - digits_start >= 18) return Outcome::Unsure;
            v = v * 10 + (*_p++ - '0');
        }
        if (_p < _end && (*_p == '.' || *_p == 'e' || *_p == 'E')) return Outcome::Unsure;
        if (!negative) return _go(_r.number_unsigned(static_cast<uint64_t>(v)));
        return _go(_r.number_integer(-v));
    }

    const char* _p;
    const char* _end;
    _Reader& _r;
    std::string _text;
};

BattleResult BattleResult::from_text(std::string_view text) {
    {
        BattleDraft d;
        // Room ahead for what a record's text of this length holds at most: an event takes 25
        // bytes or more, a snapshot row 80.
        d.result.events.reserve(std::min(text.size() / 25, BattleDraft::MAX_EVENTS));
        d.result.snapshots.reserve(
            std::min(text.size() / 80, BattleDraft::MAX_SNAPSHOTS * BattleDraft::MAX_UNITS));
        d.row_given.reserve(d.result.snapshots.capacity());
        _Reader reader(d);
        switch (_QuickParser(text, reader).run()) {
            case _QuickParser::Outcome::Done:
                if (!reader.object_read()) return {};
                return std::move(d).finish();
            case _QuickParser::Outcome::Refused:
                return {};
            case _QuickParser::Outcome::Unsure:
                break;  // read again by the library
        }
    }
    BattleDraft d;
    _Reader reader(d);
    const bool parsed = Record::sax_parse(text.begin(), text.end(), &reader);
    if (!parsed || !reader.object_read()) return {};
    return std::move(d).finish();
}

}  // namespace ardanel
