#pragma once
// Records: the JSON dictionaries of files, the wire and the save, with reads that never throw.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ardanel {

using Record = nlohmann::ordered_json;

// Value reads: a whole float reads as an integer, anything of another kind reads as `def`.
int64_t to_int(const Record& v, int64_t def = 0);
double to_double(const Record& v, double def = 0.0);
std::string to_text(const Record& v, std::string def = {});
bool to_bool(const Record& v, bool def = false);

// Member reads of an object record; a missing key, a non-object record or a value of the
// wrong kind gives the default.
int64_t get_int(const Record& rec, std::string_view key, int64_t def = 0);
double get_double(const Record& rec, std::string_view key, double def = 0.0);
std::string get_string(const Record& rec, std::string_view key, std::string def = {});
bool get_bool(const Record& rec, std::string_view key, bool def = false);
// Counts, amounts, levels and times read from outside are clamped before any arithmetic: to
// 0..OUTSIDE_MAX (a count) or -OUTSIDE_MAX..OUTSIDE_MAX (an amount). 10^15 is far past every
// figure of the game, and sums and products of a few such figures stay inside int64.
inline constexpr int64_t OUTSIDE_MAX = 1'000'000'000'000'000;
int64_t get_count(const Record& rec, std::string_view key, int64_t def = 0);
int64_t get_amount(const Record& rec, std::string_view key, int64_t def = 0);
int64_t clamp_count(int64_t v);
// Sums and products that stop at the int64 bounds instead of overflowing.
int64_t sat_add(int64_t a, int64_t b);
int64_t sat_sub(int64_t a, int64_t b);
int64_t sat_mul(int64_t a, int64_t b);

// The member when it is an object (resp. a list), else a shared empty one.
const Record& get_object(const Record& rec, std::string_view key);
const Record& get_array(const Record& rec, std::string_view key);
// The member whatever its kind, or a shared null.
const Record& get_value(const Record& rec, std::string_view key);
bool has_key(const Record& rec, std::string_view key);

const Record& empty_object();
const Record& empty_array();

// Whole floats become integers at every depth (within the int64 range; -0.0 becomes 0); the walk
// keeps its own list of what is left, so any depth is safe.
void normalize_numbers(Record& rec);
Record normalized(Record rec);

// The deepest nesting of lists and objects that JSON from outside may have: deeper text reads as
// unparsable, so that no walk of a record (copy, write, repair) can run out of stack.
inline constexpr int MAX_JSON_DEPTH = 64;
// What a JSON text may be: nested at most `depth` lists and objects, at most `bytes` long.
struct JsonLimit {
    int depth = MAX_JSON_DEPTH;
    size_t bytes = SIZE_MAX;
};
// Parses JSON text; anything unparsable, nested deeper or longer than the limit gives a discarded
// value (`is_discarded()`), never throws. The depth is checked before parsing, so 100 000
// brackets never reach the parser. over_limit, when given, tells whether the text was refused
// for its depth or its length.
Record parse_json(std::string_view text, JsonLimit limit = {}, bool* over_limit = nullptr);
// The same with a depth limit alone.
inline Record parse_json(std::string_view text, int max_depth) {
    return parse_json(text, JsonLimit{.depth = max_depth});
}
// Writes a record as JSON text (indent < 0: compact); invalid UTF-8 is replaced, never throws.
std::string dump_json(const Record& rec, int indent = -1);

}  // namespace ardanel
