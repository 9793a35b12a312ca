/*
 * Checks values against the route tables and writes request paths from them. A request body is
 * held to its route's keys both ways: no required key missing, no unknown key present. An answer
 * can either be judged, which gives the first fault as text, or fitted, which removes what is of
 * the wrong kind and keeps the rest. Both walk the same key tables recursively and rest on
 * wire_kind_fits. endpoint_path does not judge its arguments, so endpoint_args_fit is the test to
 * run before it.
 */
#include "net/endpoints.h"

#include <algorithm>
#include <cstdio>

namespace ardanel {

namespace {

// Works on UTF-8 bytes, so "é" becomes "%C3%A9". A slash becomes "%2F" and "&" becomes "%26",
// which keeps an argument from adding a path segment or a query key.
std::string _uri_encoded(std::string_view text) {
    std::string out;
    // The unsigned type matters: a negative char would be widened and print as more than two hex
    // digits.
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the closing zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string_view _kind_name(WireKind kind) {
    switch (kind) {
        case WireKind::integer:
            return "un nombre entier";
        case WireKind::text:
            return "un texte";
        case WireKind::boolean:
            return "vrai ou faux";
        case WireKind::text_list:
            return "une liste de textes";
        case WireKind::record_list:
            return "une liste d'objets";
        case WireKind::record:
            return "un objet";
        case WireKind::any:
            return "une valeur";
    }
    return "une valeur";
}

}  // namespace

bool wire_kind_fits(WireKind kind, const Record& value) {
    // Tests each entry with the given member function. An empty list passes.
    const auto every = [&value](bool (Record::*is)() const noexcept) {
        if (!value.is_array()) return false;
        for (const Record& entry : value) {
            if (!(entry.*is)()) return false;
        }
        return true;
    };
    switch (kind) {
        case WireKind::integer:
            if (value.is_number_integer()) return true;
            if (value.is_number_float()) {
                // Within the int64 range first: converting a larger double is undefined.
                const double d = value.get<double>();
                // The upper bound is exclusive because 2^63 itself does not fit int64. 3.0 passes,
                // 3.5 fails the round trip, and NaN fails the comparisons.
                return d >= -9223372036854775808.0 && d < 9223372036854775808.0 &&
                       d == static_cast<double>(static_cast<int64_t>(d));
            }
            return false;
        case WireKind::text:
            return value.is_string();
        case WireKind::boolean:
            return value.is_boolean();
        case WireKind::text_list:
            return every(&Record::is_string);
        case WireKind::record_list:
            return every(&Record::is_object);
        case WireKind::record:
            return value.is_object();
        case WireKind::any:
            // Null counts as a value here; just a failed parse is refused.
            return !value.is_discarded();
    }
    return false;
}

std::string check_body(const Endpoint& endpoint, const Record& body) {
    if (!endpoint.has_body()) {
        if (body.is_null() || (body.is_object() && body.empty())) return "";
        return "Cette requête ne prend pas de contenu.";
    }
    if (!body.is_object()) return "Le contenu de la requête doit être un objet.";
    for (const BodyKey& key : endpoint.body) {
        const auto it = body.find(key.name);
        if (it == body.end()) {
            if (key.required) return "Champ manquant : " + std::string(key.name) + ".";
            continue;
        }
        // Without nullable, a null goes on to the kind check and fails there, unless the kind is
        // any.
        if (key.nullable && it->is_null()) continue;
        if (!wire_kind_fits(key.kind, *it)) {
            return "Le champ " + std::string(key.name) + " doit être " +
                   std::string(_kind_name(key.kind)) + ".";
        }
    }
    // Second pass, from the body's side: the loop above cannot see keys that the route does not
    // list.
    for (const auto& [name, value] : body.items()) {
        bool known = false;
        for (const BodyKey& key : endpoint.body) known = known || key.name == name;
        if (!known) return "Champ inconnu : " + name + ".";
    }
    return "";
}

std::string endpoint_path(const Endpoint& endpoint, const std::vector<Record>& args) {
    std::string out;
    // One counter serves path and query, so the arguments must come in that order.
    size_t next = 0;
    const auto arg = [&]() -> const Record& {
        const size_t at = next++;
        // Too few arguments read as an empty object instead of reaching past the vector.
        return at < args.size() ? args[at] : empty_object();
    };
    const std::string_view path = endpoint.path;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 1 < path.size() && (path[i + 1] == 'd' || path[i + 1] == 's')) {
            const Record& value = arg();
            out += path[i + 1] == 'd' ? std::to_string(to_int(value, 0))
                                      : _uri_encoded(to_text(value));
            // Steps over the letter after the percent sign, which would otherwise be copied into
            // the path.
            ++i;
            continue;
        }
        out += path[i];
    }
    char glue = '?';
    for (const QueryKey& key : endpoint.query) {
        const Record& value = arg();
        out += glue;
        out += key.name;
        out += '=';
        out += key.kind == WireKind::integer ? std::to_string(to_int(value, 0))
                                             : _uri_encoded(to_text(value));
        glue = '&';
    }
    return out;
}

namespace {

bool _is_word(std::span<const std::string_view> words, const Record& value) {
    if (!value.is_string()) return false;
    if (words.empty()) return true;
    const std::string& text = value.get_ref<const std::string&>();
    return std::find(words.begin(), words.end(), text) != words.end();
}

bool _arg_fits(WireKind kind, std::span<const std::string_view> words, const Record& value) {
    if (kind == WireKind::integer) return wire_kind_fits(WireKind::integer, value);
    // Kinds other than integer are held to text.
    return _is_word(words, value);
}

}  // namespace

bool endpoint_args_fit(const Endpoint& endpoint, const std::vector<Record>& args) {
    // This count makes the unchecked indexing below valid.
    if (args.size() != endpoint.params.size() + endpoint.query.size()) return false;
    size_t next = 0;
    for (const WireKind kind : endpoint.params) {
        if (!_arg_fits(kind, endpoint.words, args[next++])) return false;
    }
    for (const QueryKey& key : endpoint.query) {
        if (!_arg_fits(key.kind, key.words, args[next++])) return false;
    }
    return true;
}

namespace {

std::string _check_keys(std::span<const AnswerKey> keys, const Record& record,
                        const std::string& prefix) {
    if (!record.is_object()) return "";
    for (const AnswerKey& key : keys) {
        const auto it = record.find(key.name);
        if (it == record.end() || (key.nullable && it->is_null())) continue;
        const std::string name = prefix + std::string(key.name);
        if (!wire_kind_fits(key.kind, *it)) {
            return name + " doit être " + std::string(_kind_name(key.kind)) + ".";
        }
        if (!key.shape) continue;
        if (key.kind == WireKind::record) {
            std::string fault = _check_keys(key.shape->keys, *it, name + ".");
            if (!fault.empty()) return fault;
        } else if (key.kind == WireKind::record_list) {
            for (size_t k = 0; k < it->size(); ++k) {
                std::string fault =
                    _check_keys(key.shape->keys, (*it)[k], name + "[" + std::to_string(k) + "].");
                if (!fault.empty()) return fault;
            }
        }
    }
    return "";
}

}  // namespace

std::string check_record(std::span<const AnswerKey> keys, const Record& record) {
    // The recursive helper passes over a non-object in silence, so the outermost record is tested
    // here.
    if (!record.is_object()) return "La réponse doit être un objet.";
    return _check_keys(keys, record, "");
}

std::string check_answer(const Endpoint& endpoint, const Record& answer) {
    return check_record(endpoint.answer, answer);
}

Record fit_record(std::span<const AnswerKey> keys, Record record) {
    if (!record.is_object()) return Record::object();
    for (const AnswerKey& key : keys) {
        const auto it = record.find(key.name);
        if (it == record.end() || (key.nullable && it->is_null())) continue;
        // Must come before the kind check: there a single bad entry would cost the whole list.
        // With [{...}, 5, {...}] two records are kept.
        if (key.kind == WireKind::record_list && it->is_array()) {
            Record kept = Record::array();
            for (Record& entry : *it) {
                if (!entry.is_object()) continue;
                kept.push_back(key.shape ? fit_record(key.shape->keys, std::move(entry))
                                         : std::move(entry));
            }
            *it = std::move(kept);
            continue;
        }
        if (!wire_kind_fits(key.kind, *it)) {
            // The iterator is invalid after the erase, hence the jump to the next key.
            record.erase(it);
            continue;
        }
        if (key.kind == WireKind::record && key.shape) {
            *it = fit_record(key.shape->keys, std::move(*it));
        }
    }
    return record;
}

Record fit_answer(const Endpoint& endpoint, Record answer) {
    return fit_record(endpoint.answer, std::move(answer));
}

}  // namespace ardanel
