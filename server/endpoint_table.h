#pragma once
// EndpointTable: the game server's routes as the shared endpoint description lists them. Each
// part of the server hands in the handlers of its rows; install gives the router every row of
// the description (its path pattern, its session need and check_body as the body check), with
// the rows nobody handles yet answering 501, plus the server's own rows outside the description.

#include <map>
#include <string>
#include <vector>

#include "net/endpoints.h"
#include "router.h"

namespace ardanel {

class EndpointTable {
  public:
    static constexpr const char* NOT_YET =
        "Cette fonction n'est pas encore ouverte sur ce serveur.";

    // The handler of a row, with the row's access unless given.
    void handle(const Endpoint& endpoint, RouteHandler handler);
    void handle(const Endpoint& endpoint, Access access, RouteHandler handler);
    bool handles(const Endpoint& endpoint) const;

    // Every row of the description, then the handled rows it does not list. False when a
    // pattern is refused by the router (a row listed twice).
    bool install(Router& router) const;

    // The router's pattern of a row: "%d" becomes an integer parameter, "%s" a text one.
    static std::string pattern(const Endpoint& endpoint);
    // Who may call a row: anybody without a session, administrators on "/admin/" paths and on
    // the test tools, players otherwise.
    static Access access_of(const Endpoint& endpoint);

  private:
    struct Row {
        Endpoint endpoint;
        Access access = Access::player;
        RouteHandler handler;
    };
    static std::string _key(const Endpoint& endpoint);
    static Route _route(const Endpoint& endpoint, Access access, RouteHandler handler);
    std::map<std::string, Row> _rows;
};

}  // namespace ardanel
