/*
 * Reads values out of JSON records without throwing on a missing key or a wrong kind, and turns
 * JSON text into records and back. The scalar member reads find their value through get_value()
 * and hand it to the matching to_ function, which falls back to the default; get_count() and
 * get_amount() then clamp the result. Text passes a size and nesting check before the parser sees
 * it. The references returned for absent members point to shared constants, so callers own
 * nothing.
 */
#include "record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ardanel {

namespace {

// A double holding a whole number in the int64 range, as that integer.
bool _whole(double d, int64_t& out) {
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    out = static_cast<int64_t>(d);
    return true;
}

// The number as stored, its kind checked by the caller (no conversion switch: every battle reads
// a few dozen).
template <typename T>
T _stored(const Record& v) {
    return *v.get_ptr<const T*>();
}

}  // namespace

const Record& empty_object() {
    static const Record e = Record::object();
    return e;
}

const Record& empty_array() {
    static const Record e = Record::array();
    return e;
}

int64_t to_int(const Record& v, int64_t def) {
    if (v.is_number_integer()) {
        // is_number_integer() is true for the unsigned kind as well, and that kind can hold values
        // past the int64 range, such as 2^63, which give the default.
        if (v.is_number_unsigned()) {
            const auto u = _stored<Record::number_unsigned_t>(v);
            return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                       ? def
                       : static_cast<int64_t>(u);
        }
        return _stored<Record::number_integer_t>(v);
    }
    if (v.is_number_float()) {
        int64_t out = 0;
        return _whole(_stored<Record::number_float_t>(v), out) ? out : def;
    }
    return def;
}

double to_double(const Record& v, double def) {
    // Unsigned goes first because is_number_integer() also accepts it; read as signed, a value
    // from 2^63 up would come out negative.
    if (v.is_number_unsigned()) return static_cast<double>(_stored<Record::number_unsigned_t>(v));
    if (v.is_number_integer()) return static_cast<double>(_stored<Record::number_integer_t>(v));
    if (v.is_number_float()) {
        const double d = _stored<Record::number_float_t>(v);
        return std::isfinite(d) ? d : def;
    }
    return def;
}

std::string to_text(const Record& v, std::string def) {
    return v.is_string() ? v.get<std::string>() : def;
}

bool to_bool(const Record& v, bool def) {
    if (v.is_boolean()) return v.get<bool>();
    // A number that is not finite counts as 0 here, so NaN reads as false, not as def.
    if (v.is_number()) return to_double(v, 0.0) != 0.0;
    return def;
}

// The result points into rec and must not outlive it or a later insertion, which can move the
// members. A stored null looks the same as a missing key; has_key() tells them apart.
const Record& get_value(const Record& rec, std::string_view key) {
    static const Record null_value;
    if (!rec.is_object()) return null_value;
    const auto it = rec.find(key);
    return it == rec.end() ? null_value : *it;
}

bool has_key(const Record& rec, std::string_view key) {
    return rec.is_object() && rec.find(key) != rec.end();
}

int64_t get_int(const Record& rec, std::string_view key, int64_t def) {
    return to_int(get_value(rec, key), def);
}

double get_double(const Record& rec, std::string_view key, double def) {
    return to_double(get_value(rec, key), def);
}

std::string get_string(const Record& rec, std::string_view key, std::string def) {
    return to_text(get_value(rec, key), std::move(def));
}

bool get_bool(const Record& rec, std::string_view key, bool def) {
    return to_bool(get_value(rec, key), def);
}

int64_t clamp_count(int64_t v) {
    return std::clamp<int64_t>(v, 0, OUTSIDE_MAX);
}

int64_t get_count(const Record& rec, std::string_view key, int64_t def) {
    // The default is clamped as well: a def of -1 comes back as 0.
    return clamp_count(get_int(rec, key, def));
}

int64_t get_amount(const Record& rec, std::string_view key, int64_t def) {
    return std::clamp<int64_t>(get_int(rec, key, def), -OUTSIDE_MAX, OUTSIDE_MAX);
}

namespace {

int64_t _saturated(bool negative) {
    return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

int64_t sat_add(int64_t a, int64_t b) {
    int64_t out = 0;
    // A sum overflows only when both operands have the same sign, so b alone tells which bound was
    // passed.
    return __builtin_add_overflow(a, b, &out) ? _saturated(b < 0) : out;
}

int64_t sat_sub(int64_t a, int64_t b) {
    int64_t out = 0;
    // Taking away a positive b can only pass the lower bound: the minimum minus 1 stays at the
    // minimum.
    return __builtin_sub_overflow(a, b, &out) ? _saturated(b > 0) : out;
}

int64_t sat_mul(int64_t a, int64_t b) {
    int64_t out = 0;
    return __builtin_mul_overflow(a, b, &out) ? _saturated((a < 0) != (b < 0)) : out;
}

const Record& get_object(const Record& rec, std::string_view key) {
    const Record& v = get_value(rec, key);
    return v.is_object() ? v : empty_object();
}

const Record& get_array(const Record& rec, std::string_view key) {
    const Record& v = get_value(rec, key);
    return v.is_array() ? v : empty_array();
}

void normalize_numbers(Record& rec) {
    // The pointers stay valid during the walk because floats are overwritten in place and no
    // container grows or shrinks.
    std::vector<Record*> left{&rec};
    while (!left.empty()) {
        Record& v = *left.back();
        left.pop_back();
        if (v.is_number_float()) {
            int64_t out = 0;
            if (_whole(_stored<Record::number_float_t>(v), out)) v = out;  // -0.0 truncates to 0
        } else if (v.is_structured()) {
            for (auto& child : v) {
                if (child.is_structured() || child.is_number_float()) left.push_back(&child);
            }
        }
    }
}

Record normalized(Record rec) {
    normalize_numbers(rec);
    return rec;
}

namespace {

// Whether the text opens more than max_depth lists and objects at once; brackets inside texts
// (escaped quotes included) are not nesting.
bool _nested_deeper(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_text = false;
    bool escaped = false;
    // Only counts brackets and does not match their kinds. A surplus closing bracket lowers the
    // depth below its true value, but the parser stops at that bracket, before any deeper nesting
    // behind it.
    for (const char c : text) {
        if (in_text) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_text = false;
            }
        } else if (c == '"') {
            in_text = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Record parse_json(std::string_view text, JsonLimit limit, bool* over_limit) {
    // The length is compared first, so an overlong text is not scanned.
    const bool refused = text.size() > limit.bytes || _nested_deeper(text, limit.depth);
    if (over_limit) *over_limit = refused;
    if (refused) return Record(Record::value_t::discarded);
    // A discarded result with over_limit false means the syntax itself was bad.
    return Record::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

std::string dump_json(const Record& rec, int indent) {
    try {
        return rec.dump(indent, ' ', false, Record::error_handler_t::replace);
    } catch (...) {
        return "{}";
    }
}

}  // namespace ardanel
