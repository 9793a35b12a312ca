#include "net/endpoints.h"

#include <cstdio>

namespace ardanel {

namespace {

std::string _uri_encoded(std::string_view text) {
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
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
        if (!wire_kind_fits(key.kind, *it)) {
            return "Le champ " + std::string(key.name) + " doit être " +
                   std::string(_kind_name(key.kind)) + ".";
        }
    }
    for (const auto& [name, value] : body.items()) {
        bool known = false;
        for (const BodyKey& key : endpoint.body) known = known || key.name == name;
        if (!known) return "Champ inconnu : " + name + ".";
    }
    return "";
}

std::string endpoint_path(const Endpoint& endpoint, const std::vector<Record>& args) {
    std::string out;
    size_t next = 0;
    const std::string_view path = endpoint.path;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 1 < path.size() && (path[i + 1] == 'd' || path[i + 1] == 's')) {
            const Record& arg = next < args.size() ? args[next] : empty_object();
            ++next;
            if (path[i + 1] == 'd') {
                out += std::to_string(to_int(arg, 0));
            } else {
                out += _uri_encoded(to_text(arg));
            }
            ++i;
            continue;
        }
        out += path[i];
    }
    return out;
}

}  // namespace ardanel
