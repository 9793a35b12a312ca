#pragma once
// Router: the game server's dispatcher. Routes are keyed by method and path pattern with typed
// parameters ("/profile/{id:int}"); it answers an unknown path 404, a wrong method 405, parses
// the JSON body (depth and size bounded) and lets the route check it (400 naming the key), then
// answers a route that needs a session 401 without one and an administrator route 403 for a
// player, before its handler runs.

#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/record.h"
#include "http_server.h"

namespace ardanel {

// Who may call a route.
enum class Access { none, player, admin };

// The account behind a request's bearer token.
struct Session {
    int64_t account_id = 0;
    bool admin = false;
    std::string token_hash;  // the stored form of the token, never the token itself
};

// What a route's handler gets.
struct RouteCall {
    HttpRequest request;
    Record body = Record::object();
    std::map<std::string, std::variant<int64_t, std::string>> params;
    std::optional<Session> session;

    int64_t int_param(const std::string& name) const;
    std::string text_param(const std::string& name) const;
};

using RouteHandler = std::function<QCoro::Task<HttpReply>(RouteCall)>;
// The refusal of a body, naming the key at fault; the empty text accepts it.
using BodyCheck = std::function<std::string(const Record& body)>;

struct Route {
    std::string method;
    std::string pattern;
    Access access = Access::player;
    BodyCheck check;  // none: any object
    RouteHandler handler;
};

class Router {
  public:
    // Nesting deeper than this is unreadable.
    static constexpr int MAX_DEPTH = 64;

    static constexpr const char* UNKNOWN_ROUTE = "Route inconnue.";
    static constexpr const char* WRONG_METHOD = "Méthode non permise pour cette route.";
    static constexpr const char* NO_SESSION = "Session expirée. Reconnecte-toi.";
    static constexpr const char* ADMIN_ONLY = "Réservé aux administrateurs.";
    static constexpr const char* NOT_JSON = "Corps de requête illisible : JSON attendu.";
    static constexpr const char* NOT_OBJECT = "Le corps de la requête doit être un objet JSON.";
    static constexpr const char* INTERNAL = "Erreur interne du serveur.";
    static constexpr const char* UNAVAILABLE = "Serveur momentanément indisponible. Réessaie.";

    // The session of a request (its bearer token): none when there is no valid one; the
    // database out of reach is not "no session" (503, the player keeps the session).
    struct Authentication {
        std::optional<Session> session;
        bool unavailable = false;
    };
    using Authenticator = std::function<Authentication(const HttpRequest&)>;

    void set_authenticator(Authenticator a) { _authenticate = std::move(a); }
    // False when the pattern does not parse or the method and pattern are already taken.
    bool add(Route route);

    QCoro::Task<HttpReply> dispatch(HttpRequest request);

    struct RouteInfo {
        std::string method;
        std::string pattern;
        Access access;
    };
    std::vector<RouteInfo> routes() const;

    // The bearer token of a request, empty when none.
    static std::string bearer_token(const HttpRequest& request);

  private:
    struct Segment {
        enum Kind { fixed, text, integer } kind = fixed;
        std::string value;  // the fixed text, or the parameter's name
    };
    struct Entry {
        Route route;
        std::vector<Segment> segments;
    };
    static bool _match(const std::vector<Segment>& pattern, const std::vector<std::string>& parts,
                       RouteCall& call);
    static QCoro::Task<HttpReply> _run(const Entry* entry, RouteCall call);

    std::vector<Entry> _entries;
    Authenticator _authenticate;
};

}  // namespace ardanel
