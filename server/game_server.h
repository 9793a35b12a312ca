#pragma once
// GameServer: one stand-in game server process: its settings, database, password hashers,
// routes and listener.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "social.h"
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
    Social& social() { return _social; }
    SocialRoutes& guild_routes() { return _guild_routes; }
    // Every row the router answers: the endpoint description's and the server's own.
    const EndpointTable& table() const { return _table; }
    Router& router() { return _router; }
    HttpServer& http() { return _http; }

    // What this process has answered since it started: requests, answers of 500 or more, and
    // the 95th percentile of the last answers' times.
    struct Service {
        int64_t requests = 0;
        int64_t errors_5xx = 0;
        std::vector<double> recent_ms;  // a ring of the last RECENT answers
        size_t next = 0;
        static constexpr size_t RECENT = 1000;
        void add(int status, double ms);
        double p95_ms() const;
    };
    const Service& service() const { return _service; }

  private:
    QCoro::Task<HttpReply> _serve(HttpRequest request);

    ServerConfig _config;
    Clock& _clock;
    Store _store;
    PasswordHasher _hasher;
    Router _router;
    Accounts _accounts;
    RngSource _rng_source;
    PlayerRoutes _players;
    Social _social;
    SocialRoutes _guild_routes;
    EndpointTable _table;
    HttpServer _http;
    Service _service;
};

// True when an address is the machine itself ("localhost" included).
bool is_loopback_address(const std::string& address);

}  // namespace ardanel
