#pragma once
// The keys a route's body must or may carry, with their kind: the body check of the account
// routes.

#include <initializer_list>
#include <string>
#include <vector>

#include "core/record.h"

namespace ardanel {

enum class BodyKind { text, integer, boolean, object, list };

struct BodyKey {
    const char* name;
    BodyKind kind;
    bool required = true;
};

// The refusal naming the first key missing or of the wrong kind; empty when the body fits.
// An integer accepts a whole real number ("count" 2.5 does not fit).
std::string check_body_keys(const Record& body, const std::vector<BodyKey>& keys);

}  // namespace ardanel
