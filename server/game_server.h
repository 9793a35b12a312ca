#pragma once
// GameServer: one stand-in game server process: its settings, database, password hashers,
// routes and listener.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "accounts.h"
#include "core/clock.h"
#include "core/rng.h"
#include "endpoint_table.h"
#include "guilds.h"
#include "http_server.h"
#include "player_routes.h"
#include "router.h"
#include "secrets.h"
#include "server_config.h"
#include "store.h"

namespace ardanel {

class GameServer : public QObject {
    Q_OBJECT

  public:
    explicit GameServer(ServerConfig config, Clock& clock = app_clock(), QObject* parent = nullptr);
    ~GameServer() override;

    // Opens the database and starts listening. Off the machine itself it needs a certificate
    // and its key; false with a reason when anything is missing.
    bool start(std::string* error);
    // Opens the database only (for the program's commands).
    bool open_store(std::string* error);
    void stop();

    quint16 port() const { return _http.port(); }
    // "127.0.0.1:PORT"
    std::string listening_address() const;

    // The generator of one action's draws: a fresh one, seeded by the system, for each action;
    // tests script the draws instead.
    using RngSource = std::function<std::unique_ptr<Rng>()>;
    void set_rng_source(RngSource source) { _rng_source = std::move(source); }
    std::unique_ptr<Rng> fresh_rng() const;

    const ServerConfig& config() const { return _config; }
    Store& store() { return _store; }
    Accounts& accounts() { return _accounts; }
    PlayerRoutes& players() { return _players; }
    SocialRoutes& social() { return _social; }
    // Every row the router answers: the endpoint description's and the server's own.
    const EndpointTable& table() const { return _table; }
    Router& router() { return _router; }
    HttpServer& http() { return _http; }

  private:
    ServerConfig _config;
    Clock& _clock;
    Store _store;
    PasswordHasher _hasher;
    Router _router;
    Accounts _accounts;
    RngSource _rng_source;
    PlayerRoutes _players;
    SocialRoutes _social;
    EndpointTable _table;
    HttpServer _http;
};

// True when an address is the machine itself ("localhost" included).
bool is_loopback_address(const std::string& address);

}  // namespace ardanel
