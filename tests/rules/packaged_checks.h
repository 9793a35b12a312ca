#pragma once
// Checks shared by the tests of the packaged data files.

#include <algorithm>
#include <string>

#include "core/record.h"

namespace ardanel::testing {

// Ids that name art and files: lowercase letters, digits and underscores.
inline bool is_art_id(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A non-empty text under key.
inline bool is_text(const Record& rec, const char* key) {
    return get_value(rec, key).is_string() && !get_string(rec, key).empty();
}

inline bool is_whole(const Record& rec, const char* key) {
    return get_value(rec, key).is_number_integer();
}

}  // namespace ardanel::testing
