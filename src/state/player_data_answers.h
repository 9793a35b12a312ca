#pragma once
// How the online actions read the keys of a server answer: a key of another kind than the route
// says reads as the action's empty value.

#include <string_view>
#include <utility>

#include "core/record.h"
#include "net/endpoints.h"

namespace ardanel::answers {

// A request body from key, value, key, value, ...: built outside the coroutine that sends it,
// since g++ 12 cannot keep a braced record list in a coroutine frame.
inline void put(Record&) {}
template <class V, class... Rest>
void put(Record& r, std::string_view key, V&& value, Rest&&... rest) {
    r[std::string(key)] = Record(std::forward<V>(value));
    put(r, std::forward<Rest>(rest)...);
}
template <class... Args>
Record body(Args&&... args) {
    Record r = Record::object();
    put(r, std::forward<Args>(args)...);
    return r;
}

inline int64_t whole(const Record& answer, std::string_view key, int64_t empty) {
    const Record& v = get_value(answer, key);
    return wire_kind_fits(WireKind::integer, v) ? to_int(v, empty) : empty;
}

inline Record record(const Record& answer, std::string_view key) {
    const Record& v = get_value(answer, key);
    return v.is_object() ? v : Record::object();
}

// The records of a list key, entries of another kind dropped.
inline Record records(const Record& answer, std::string_view key) {
    Record out = Record::array();
    for (const Record& entry : get_array(answer, key)) {
        if (entry.is_object()) out.push_back(entry);
    }
    return out;
}

// A fight's answer: the whole answer when it holds a battle record, else {}.
inline Record fight(Record answer) {
    if (!get_value(answer, "battle").is_object()) return Record::object();
    const Record& reward = get_value(answer, "reward");
    if (!reward.is_null() && !reward.is_object()) answer["reward"] = Record::object();
    return answer;
}

// A key of an answer fitted to the route's description: {} when absent or of another kind, its
// inner keys of another kind taken out.
inline Record fitted(const Endpoint& endpoint, const Record& answer, std::string_view key) {
    return record(fit_answer(endpoint, answer), key);
}

}  // namespace ardanel::answers
