/*
 * Keeps a handler and an access level for each endpoint and turns them into router routes.
 * Handlers are registered first; install then adds the listed endpoints, with a 501 answer where
 * none was registered, followed by registered ones outside the list. Routes receive copies, so
 * later registrations do not reach them.
 */
#include "endpoint_table.h"

namespace ardanel {

namespace {

QCoro::Task<HttpReply> _not_yet(RouteCall) {
    co_return HttpReply::detail(501, EndpointTable::NOT_YET);
}

}  // namespace

std::string EndpointTable::_key(const Endpoint& endpoint) {
    return std::string(endpoint.method) + " " + std::string(endpoint.path);
}

Access EndpointTable::access_of(const Endpoint& endpoint) {
    // Tested first, so an endpoint without a session gets no access check even under "/admin/".
    if (!endpoint.session) return Access::none;
    if (endpoint.path.starts_with("/admin/") || endpoint.path == endpoints::TEST.path) {
        return Access::admin;
    }
    return Access::player;
}

void EndpointTable::handle(const Endpoint& endpoint, RouteHandler handler) {
    handle(endpoint, access_of(endpoint), std::move(handler));
}

void EndpointTable::handle(const Endpoint& endpoint, Access access, RouteHandler handler) {
    // A second registration for the same method and path replaces the first.
    _rows[_key(endpoint)] = Row{endpoint, access, std::move(handler)};
}

bool EndpointTable::handles(const Endpoint& endpoint) const {
    return _rows.count(_key(endpoint)) > 0;
}

// Numbers the placeholders from left to right: "/a/%d/b/%s" becomes "/a/{p0:int}/b/{p1}". Any
// other percent sign is copied as it stands.
std::string EndpointTable::pattern(const Endpoint& endpoint) {
    std::string out;
    int next = 0;
    const std::string_view path = endpoint.path;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 1 < path.size() && (path[i + 1] == 'd' || path[i + 1] == 's')) {
            out += "{p" + std::to_string(next++) + (path[i + 1] == 'd' ? ":int}" : "}");
            ++i;
            continue;
        }
        out += path[i];
    }
    return out;
}

Route EndpointTable::_route(const Endpoint& endpoint, Access access, RouteHandler handler) {
    return Route{std::string(endpoint.method), pattern(endpoint), access,
                 [endpoint](const Record& body) { return check_body(endpoint, body); },
                 std::move(handler)};
}

bool EndpointTable::install(Router& router) const {
    bool ok = true;
    for (const Endpoint* e : endpoints::ALL) {
        const auto row = _rows.find(_key(*e));
        if (row == _rows.end()) {
            // The add stands left of the && so that it still runs after an earlier one has failed.
            ok = router.add(_route(*e, access_of(*e), _not_yet)) && ok;
        } else {
            ok = router.add(_route(*e, row->second.access, row->second.handler)) && ok;
        }
    }
    for (const auto& [key, row] : _rows) {
        bool listed = false;
        for (const Endpoint* e : endpoints::ALL) listed = listed || _key(*e) == key;
        if (!listed) ok = router.add(_route(row.endpoint, row.access, row.handler)) && ok;
    }
    return ok;
}

}  // namespace ardanel
