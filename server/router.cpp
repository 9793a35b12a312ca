/*
 * Matches a request's method and path against the registered patterns and runs the handler of the
 * best match. Patterns and request paths are cut by the same splitter, so they compare segment by
 * segment. After the match, dispatch checks the body, then the session and its rights, and each
 * failure ends the request with its own status. The chosen entry is held by pointer while the
 * handler runs, so routes must be registered before requests are served.
 */
#include "router.h"

#include <QUrl>
#include <algorithm>
#include <charconv>

namespace ardanel {

namespace {

// "/a/b" gives "a" and "b", and "/a/" gives "a" and an empty part, so a trailing slash makes a
// different path. A path without a leading slash gives no parts.
std::vector<std::string> _split(std::string_view path) {
    std::vector<std::string> parts;
    if (path.empty() || path.front() != '/') return parts;
    size_t start = 1;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.emplace_back(
            path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The whole text must be one decimal number that fits 64 bits: "12x", "+5" and an overflow are
// refused, while "-5" passes.
std::optional<int64_t> _integer(const std::string& text) {
    int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return n;
}

}  // namespace

// Gives 0 for a missing name and for a parameter captured as text, so a handler cannot tell these
// from a real 0.
int64_t RouteCall::int_param(const std::string& name) const {
    const auto it = params.find(name);
    if (it == params.end()) return 0;
    const int64_t* n = std::get_if<int64_t>(&it->second);
    return n ? *n : 0;
}

std::string RouteCall::text_param(const std::string& name) const {
    const auto it = params.find(name);
    if (it == params.end()) return {};
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string{};
}

// Returns false, adding nothing, for a type other than int, a pattern without a leading slash, or
// a repeated method and pattern. "{id:int}" becomes an integer segment named "id"; "{}" is too
// short for a parameter and stays fixed text.
bool Router::add(Route route) {
    Entry entry;
    for (const std::string& part : _split(route.pattern)) {
        Segment s;
        if (part.size() > 2 && part.front() == '{' && part.back() == '}') {
            std::string name = part.substr(1, part.size() - 2);
            s.kind = Segment::text;
            const size_t colon = name.find(':');
            if (colon != std::string::npos) {
                if (name.substr(colon + 1) != "int") return false;
                s.kind = Segment::integer;
                name.resize(colon);
            }
            s.value = name;
        } else {
            s.value = part;
        }
        entry.segments.push_back(std::move(s));
    }
    if (entry.segments.empty()) return false;
    for (const Entry& e : _entries) {
        // Compares the spelling only, so "/a/{x}" and "/a/{y}" can both be registered; dispatch
        // then takes the earlier one.
        if (e.route.method == route.method && e.route.pattern == route.pattern) return false;
    }
    entry.route = std::move(route);
    _entries.push_back(std::move(entry));
    return true;
}

std::vector<Router::RouteInfo> Router::routes() const {
    std::vector<RouteInfo> out;
    for (const Entry& e : _entries)
        out.push_back({e.route.method, e.route.pattern, e.route.access});
    return out;
}

std::string Router::bearer_token(const HttpRequest& request) {
    const std::string value = request.header("authorization");
    constexpr std::string_view prefix = "Bearer ";
    // The prefix is case-sensitive, and a header with nothing after it gives an empty token.
    if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return {};
    return value.substr(prefix.size());
}

// Fills call.params as it goes, so a failed match can leave some behind; the caller must use them
// only after a true return.
bool Router::_match(const std::vector<Segment>& pattern, const std::vector<std::string>& parts,
                    RouteCall& call) {
    if (pattern.size() != parts.size()) return false;
    call.params.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const Segment& s = pattern[i];
        // Decoding comes after the split, so "a%2Fb" stays one segment with the value "a/b".
        const std::string value =
            QUrl::fromPercentEncoding(QByteArray::fromStdString(parts[i])).toStdString();
        if (s.kind == Segment::fixed) {
            if (value != s.value) return false;
        } else if (s.kind == Segment::integer) {
            const auto n = _integer(value);
            if (!n) return false;
            call.params[s.value] = *n;
        } else {
            if (value.empty()) return false;
            call.params[s.value] = value;
        }
    }
    return true;
}

QCoro::Task<HttpReply> Router::dispatch(HttpRequest request) {
    RouteCall call;
    const std::vector<std::string> parts = _split(request.path);
    const Entry* found = nullptr;
    bool path_known = false;
    // A fixed segment wins over a parameter: "/friends/gift-all" before "/friends/{action}".
    const auto fixed = [](const Entry& e) {
        return std::count_if(e.segments.begin(), e.segments.end(),
                             [](const Segment& s) { return s.kind == Segment::fixed; });
    };
    // The scan goes on past a path whose method differs, which is how 405 is told from 404. On
    // equal counts of fixed segments the strict comparison keeps the earlier entry.
    for (const Entry& e : _entries) {
        if (!_match(e.segments, parts, call)) continue;
        path_known = true;
        if (e.route.method == request.method && (!found || fixed(e) > fixed(*found))) found = &e;
    }
    if (!found) {
        co_return HttpReply::detail(path_known ? 405 : 404,
                                    path_known ? WRONG_METHOD : UNKNOWN_ROUTE);
    }
    // Later entries tried in the loop overwrote the parameters, so the winner is matched again to
    // restore its own.
    _match(found->segments, parts, call);

    // The request's size is already bounded by the listener; an empty body is an empty object.
    if (!request.body.empty()) {
        Record body = parse_json(request.body, {.depth = MAX_DEPTH});
        if (body.is_discarded()) co_return HttpReply::detail(400, NOT_JSON);
        if (!body.is_object()) co_return HttpReply::detail(400, NOT_OBJECT);
        call.body = std::move(body);
    }
    // The body is checked first: a refused one costs no session lookup.
    if (found->route.check) {
        std::string refusal = found->route.check(call.body);
        if (!refusal.empty()) co_return HttpReply::detail(400, std::move(refusal));
    }
    if (found->route.access != Access::none) {
        if (_authenticate) {
            Authentication found_session = _authenticate(request);
            // Tested before the missing session, so an outage answers 503 rather than telling the
            // player to log in again.
            if (found_session.unavailable) co_return HttpReply::detail(503, UNAVAILABLE);
            call.session = std::move(found_session.session);
        }
        if (!call.session) co_return HttpReply::detail(401, NO_SESSION);
        if (found->route.access == Access::admin && !call.session->admin) {
            co_return HttpReply::detail(403, ADMIN_ONLY);
        }
    }

    // Moved only now, because the body parsing and the authentication above still read the
    // request.
    call.request = std::move(request);
    co_return co_await _run(found, std::move(call));
}

QCoro::Task<HttpReply> Router::_run(const Entry* entry, RouteCall call) {
    try {
        // Awaiting inside the try also catches what the handler throws after a suspension; a plain
        // return of its task would let that escape.
        co_return co_await entry->route.handler(std::move(call));
    } catch (...) {
        co_return HttpReply::detail(500, INTERNAL);
    }
}

}  // namespace ardanel
