/*
 * Compares a request body with a route's list of keys, in list order, and returns the refusal for
 * the first key that fails. Keys in the body that the list does not name go unnoticed.
 */
#include "body_keys.h"

#include <cmath>

namespace ardanel {

namespace {

bool _fits(const Record& v, BodyKind kind) {
    switch (kind) {
        case BodyKind::text:
            return v.is_string();
        case BodyKind::boolean:
            return v.is_boolean();
        case BodyKind::object:
            return v.is_object();
        case BodyKind::list:
            return v.is_array();
        case BodyKind::integer:
            if (v.is_number_integer()) return true;
            if (!v.is_number_float()) return false;
            {
                const double d = v.get<double>();
                // The finite test refuses infinity, which equals its own floor. The bound stays
                // below 2^53, up to which a double holds each whole number exactly.
                return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15;
            }
    }
    return false;
}

}  // namespace

std::string check_body_keys(const Record& body, const std::vector<BodyKey>& keys) {
    for (const BodyKey& k : keys) {
        const auto it = body.find(k.name);
        if (it == body.end()) {
            if (k.required) return std::string("Champ « ") + k.name + " » manquant.";
            continue;
        }
        if (!_fits(*it, k.kind)) return std::string("Champ « ") + k.name + " » invalide.";
    }
    return {};
}

}  // namespace ardanel
