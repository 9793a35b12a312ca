// Many players at once against the built server program over loopback: on SQLite, and on a
// throw-away PostgreSQL cluster with one and with two server processes. Each simulated player
// signs up, founds or joins a guild and plays a script of actions while the views it has open
// poll as the client's do; a bounded run (players, actions each, seconds), then a closed-loop run
// without pauses for the top throughput. Reported: requests a second, p50, p95 and p99 by route
// group, errors, the server's peak memory.
//
// Only statuses are checked, and only the few keys the script needs are read (the session token,
// the guild id, an arena opponent's key), by a plain text search: parsing a fight's answer costs
// milliseconds here and would slow the driver, not the server.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "server/server_support.h"

namespace ardanel {
namespace {

using testing::PgCluster;

constexpr int PLAYERS = 200;
constexpr int ACTIONS = 50;
constexpr int BOUND_SECONDS = 120;
constexpr int CLOSED_PLAYERS = 24;
constexpr int CLOSED_SECONDS = 20;
// Players sharing one network manager: it opens at most six connections to a host.
constexpr int PLAYERS_PER_MANAGER = 4;
constexpr int GUILDS = 20;
// The bounded run's players arrive within this many milliseconds.
constexpr int ARRIVAL_MS = 10000;

const char* SECURITY =
    "[security]\nhash_cost=minimum\nattempts_per_address=1000000\n"
    "attempts_per_pseudo=1000000\n";

// The route groups reported.
enum Group { account, state, guild, arena, raid, board, social, GROUPS };
const char* GROUP_NAMES[] = {"compte", "etat", "guilde", "arene", "raid", "classement", "social"};

struct Sample {
    int group;
    double ms;
};

struct Results {
    std::vector<Sample> samples;
    int64_t requests = 0;
    int64_t server_errors = 0;     // 5xx
    int64_t transport_errors = 0;  // no status
    int64_t refusals = 0;          // 4xx (a refused action is part of play: no more attacks...)
    std::map<std::string, int64_t> refusals_by_route;  // "POST /pvp/attack 409" -> count
    double seconds = 0.0;
    std::set<std::string> unserved;  // poll routes this build answers 501
};

struct Call {
    const char* method;
    std::string path;
    std::string body;  // empty: no body
    int group;
};

// One simulated player: its session, its guild and the calls left of its script.
struct Player {
    int n = 0;
    std::string pseudo;
    std::string token;
    QNetworkAccessManager* net = nullptr;
    int actions_left = ACTIONS;
    int64_t guild_id = 0;
    std::string opponent;
    QElapsedTimer next_poll[3];
    bool busy = false;
    bool done = false;
};

class Load : public QObject {
  public:
    Load(std::vector<std::string> urls, bool closed) : _urls(std::move(urls)), _closed(closed) {}

    Results run(int players, int seconds) {
        _deadline.start();
        _seconds = seconds;
        for (int n = 0; n < players; ++n) {
            if (n % PLAYERS_PER_MANAGER == 0) {
                _managers.push_back(std::make_unique<QNetworkAccessManager>());
            }
            auto p = std::make_unique<Player>();
            p->n = n;
            p->pseudo = "Banc" + std::to_string(_run_id) + "x" + std::to_string(n);
            p->net = _managers.back().get();
            if (_closed) p->actions_left = 1 << 30;
            _players.push_back(std::move(p));
        }
        QElapsedTimer clock;
        clock.start();
        // Players arrive over the first seconds, not all in the same instant.
        std::uniform_int_distribution<int> arrival(0, ARRIVAL_MS);
        for (auto& p : _players) {
            Player* player = p.get();
            QTimer::singleShot(_closed ? 0 : arrival(_draws), this,
                               [this, player] { _sign_up(*player); });
        }
        // Waits in an event loop rather than polling it: a driver spinning on a core of its
        // own would take it from the server and count its own delays in the latencies.
        QEventLoop wait;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &wait, [&] {
            if (std::all_of(_players.begin(), _players.end(),
                            [](const auto& p) { return p->done; }) ||
                _deadline.elapsed() > (_seconds + 15) * 1000) {
                wait.quit();
            }
        });
        check.start(50);
        wait.exec();
        _results.seconds = clock.elapsed() / 1000.0;
        // Requests still out are dropped with their managers.
        for (auto& p : _players) p->done = true;
        _managers.clear();
        return _results;
    }

    static inline int _run_id = 0;

  private:
    std::string _url_of(const Player& p) const { return _urls[p.n % _urls.size()]; }
    bool _over() const { return _deadline.elapsed() > _seconds * 1000; }

    void _send(Player& p, const Call& c, std::function<void(int, const QByteArray&)> then) {
        QNetworkRequest request(QUrl(QString::fromStdString(_url_of(p) + c.path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!p.token.empty()) {
            request.setRawHeader("Authorization", QByteArray("Bearer ") + p.token.c_str());
        }
        QNetworkReply* reply =
            std::string(c.method) == "GET"
                ? p.net->get(request)
                : p.net->post(request, QByteArray::fromStdString(c.body.empty() ? "{}" : c.body));
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        const int group = c.group;
        QObject::connect(reply, &QNetworkReply::finished, this, [=, this, &p] {
            const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const int status = code.isValid() ? code.toInt() : 0;
            const QByteArray body = reply->readAll();
            reply->deleteLater();
            if (p.done) return;
            // A view's poll of a route this build does not serve yet is left out from then on.
            if (status == 501) {
                _results.unserved.insert(c.path);
                then(status, body);
                return;
            }
            ++_results.requests;
            _results.samples.push_back(Sample{group, timer->nsecsElapsed() / 1e6});
            if (status == 0) ++_results.transport_errors;
            if (status >= 500) ++_results.server_errors;
            if (status >= 400 && status < 500) {
                ++_results.refusals;
                ++_results.refusals_by_route[_route(c) + " " + std::to_string(status)];
            }
            then(status, body);
        });
    }

    // A call's route as the server's table names it: the query left out, ids in the path as %d.
    static std::string _route(const Call& c) {
        std::string route = std::string(c.method) + " ";
        const std::string path = c.path.substr(0, c.path.find('?'));
        for (size_t k = 0; k < path.size(); ++k) {
            if (k > 0 && path[k - 1] == '/' && std::isdigit(static_cast<unsigned char>(path[k]))) {
                route += "%d";
                while (k + 1 < path.size() && std::isdigit(static_cast<unsigned char>(path[k + 1])))
                    ++k;
            } else {
                route += path[k];
            }
        }
        return route;
    }

    static std::string _find(const QByteArray& body, const char* pattern) {
        const QRegularExpressionMatch m =
            QRegularExpression(pattern).match(QString::fromUtf8(body));
        return m.hasMatch() ? m.captured(1).toStdString() : std::string();
    }

    static std::vector<Call> _polls() {
        return {{"GET", "/chat?channel=world&after=0", "", social},
                {"GET", "/chat?channel=guild&after=0", "", social},
                {"GET", "/guild", "", guild},
                {"GET", "/friends", "", social}};
    }

    void _sign_up(Player& p) {
        const std::string body =
            "{\"username\":\"" + p.pseudo + "\",\"password\":\"Abcdefg1\",\"age_confirmed\":true}";
        _send(p, {"POST", "/auth/register", body, account},
              [this, &p](int status, const QByteArray& b) {
                  p.token = _find(b, "\"token\":\"([^\"]+)\"");
                  if (status != 200 || p.token.empty()) {
                      p.done = true;
                      return;
                  }
                  _enter_guild(p);
              });
    }

    // The first players found the guilds; the others join one as soon as it exists.
    void _enter_guild(Player& p) {
        const int g = p.n % GUILDS;
        if (p.n < GUILDS) {
            char tag[8];
            std::snprintf(tag, sizeof tag, "B%02d", g);
            const std::string body = "{\"name\":\"Banc " + std::to_string(_run_id) + " " +
                                     std::to_string(g) + "\",\"tag\":\"" + tag +
                                     "\",\"emblem\":{\"shape\":\"ecu\",\"symbol\":\"lion\","
                                     "\"color\":\"azur\",\"metal\":\"or\"}}";
            _send(p, {"POST", "/guilds", body, guild}, [this, &p, g](int, const QByteArray& b) {
                const std::string id = _find(b, "\"guild\":\\{\"id\":(\\d+)");
                if (!id.empty()) _guild_ids[g] = std::stoll(id);
                _next(p);
            });
            return;
        }
        const auto known = _guild_ids.find(g);
        if (known == _guild_ids.end()) {
            if (_over()) {
                p.done = true;
                return;
            }
            QTimer::singleShot(200, this, [this, &p] { _enter_guild(p); });
            return;
        }
        _send(p, {"POST", "/guilds/" + std::to_string(known->second) + "/join", "", guild},
              [this, &p](int, const QByteArray&) { _next(p); });
    }

    // One action of the script, in turn; in the bounded run a short pause between actions, and
    // the polls of the open views when they fall due.
    Call _action(Player& p) {
        static const Call script[] = {
            {"GET", "/me", "", state},
            {"GET", "/pvp", "", arena},
            {"POST", "/pvp/attack", "", arena},
            {"POST", "/battle/stage", "{\"stage\":0,\"support_user\":0}", state},
            {"GET", "/raid", "", raid},
            {"POST", "/raid/attack", "", raid},
            {"GET", "/gvg", "", guild},
            {"GET", "/leaderboard/power", "", board},
            {"POST", "/afk/claim", "", state},
            {"GET", "/guild/objectives", "", guild},
        };
        Call c = script[(ACTIONS - p.actions_left) % std::size(script)];
        if (std::string(c.path) == "/pvp/attack") {
            c.body = "{\"key\":\"" + (p.opponent.empty() ? std::string("0") : p.opponent) + "\"}";
        }
        return c;
    }

    void _next(Player& p) {
        if (p.done) return;
        if (p.actions_left <= 0 || _over()) {
            p.done = true;
            return;
        }
        if (!_closed) {
            const int periods[] = {3000, 5000, 30000};
            const std::vector<Call> polls = _polls();
            for (int k = 0; k < 3; ++k) {
                const Call& poll = polls[k == 0 ? 0 : (k == 1 ? 1 : 2)];
                if (_results.unserved.count(poll.path)) continue;
                if (!p.next_poll[k].isValid() || p.next_poll[k].elapsed() >= periods[k]) {
                    p.next_poll[k].start();
                    // A poller waits for its previous answer: the script's request is that one.
                    _send(p, poll, [this, &p](int, const QByteArray&) { _pause(p); });
                    return;
                }
            }
        }
        --p.actions_left;
        const Call c = _action(p);
        const bool pvp = std::string(c.path) == "/pvp";
        _send(p, c, [this, &p, pvp](int, const QByteArray& b) {
            if (pvp) p.opponent = _find(b, "\"key\":\"(\\d+)\"");
            _pause(p);
        });
    }

    void _pause(Player& p) {
        if (_closed) {
            _next(p);
            return;
        }
        std::uniform_int_distribution<int> wait(300, 900);
        QTimer::singleShot(wait(_draws), this, [this, &p] { _next(p); });
    }

    std::vector<std::string> _urls;
    bool _closed;
    int _seconds = 0;
    QElapsedTimer _deadline;
    std::vector<std::unique_ptr<QNetworkAccessManager>> _managers;
    std::vector<std::unique_ptr<Player>> _players;
    std::map<int, int64_t> _guild_ids;
    std::mt19937 _draws{20260101};
    Results _results;
};

double _percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[at];
}

void _report(benchmark::State& state, const char* label, const Results& r, double memory_mb) {
    std::vector<double> all;
    std::printf(
        "\n%s: %lld requests in %.1f s = %.0f/s, 5xx %lld, no answer %lld, 4xx %lld, "
        "server peak memory %.0f MB\n",
        label, static_cast<long long>(r.requests), r.seconds, r.requests / r.seconds,
        static_cast<long long>(r.server_errors), static_cast<long long>(r.transport_errors),
        static_cast<long long>(r.refusals), memory_mb);
    for (int g = 0; g < GROUPS; ++g) {
        std::vector<double> ms;
        for (const Sample& s : r.samples) {
            if (s.group == g) ms.push_back(s.ms);
        }
        all.insert(all.end(), ms.begin(), ms.end());
        if (ms.empty()) continue;
        std::printf("  %-11s %6zu  p50 %7.1f ms  p95 %7.1f ms  p99 %7.1f ms\n", GROUP_NAMES[g],
                    ms.size(), _percentile(ms, 0.5), _percentile(ms, 0.95), _percentile(ms, 0.99));
    }
    // The refusals by route and status, the most frequent first.
    std::vector<std::pair<std::string, int64_t>> refused(r.refusals_by_route.begin(),
                                                         r.refusals_by_route.end());
    std::stable_sort(refused.begin(), refused.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [route, count] : refused) {
        std::printf("  4xx %-28s %6lld\n", route.c_str(), static_cast<long long>(count));
    }
    for (const std::string& path : r.unserved) std::printf("  not served here: %s\n", path.c_str());
    std::fflush(stdout);
    state.counters["requests_per_s"] = r.requests / std::max(0.001, r.seconds);
    state.counters["p50_ms"] = _percentile(all, 0.5);
    state.counters["p95_ms"] = _percentile(all, 0.95);
    state.counters["p99_ms"] = _percentile(all, 0.99);
    state.counters["errors_5xx"] = static_cast<double>(r.server_errors);
    state.counters["no_answer"] = static_cast<double>(r.transport_errors);
    state.counters["server_mb"] = memory_mb;
}

// kind: 0 SQLite, 1 PostgreSQL with one process, 2 with two.
void BM_Load(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool closed = state.range(1) != 0;
    for (auto _ : state) {
        testing::TempDir dir;
        std::unique_ptr<PgCluster> cluster;
        std::string database;
        if (kind > 0) {
            if (!PgCluster::available()) {
                state.SkipWithError("PostgreSQL 15 is not installed");
                return;
            }
            cluster = std::make_unique<PgCluster>();
            if (!cluster->ok()) {
                state.SkipWithError(cluster->error().c_str());
                return;
            }
            database = "[database]\ndriver=QPSQL\nhost=" + cluster->store_config().host +
                       "\nport=5432\nname=postgres\nuser=postgres\n";
        }
        std::vector<std::unique_ptr<testing::ServerProcess>> servers;
        std::vector<std::string> urls;
        for (int n = 0; n < (kind == 2 ? 2 : 1); ++n) {
            servers.push_back(std::make_unique<testing::ServerProcess>(
                dir.path() / ("srv" + std::to_string(n)), std::string(SECURITY) + database));
            if (servers.back()->url.empty()) {
                state.SkipWithError("the server program did not start");
                return;
            }
            urls.push_back(servers.back()->url);
        }
        ++Load::_run_id;
        Load load(urls, closed);
        const Results r =
            closed ? load.run(CLOSED_PLAYERS, CLOSED_SECONDS) : load.run(PLAYERS, BOUND_SECONDS);
        double memory = 0.0;
        for (const auto& s : servers) memory += s->peak_mb();
        const char* names[] = {"SQLite", "PostgreSQL, 1 process", "PostgreSQL, 2 processes"};
        const std::string label =
            std::string(names[kind]) + (closed ? ", closed loop" : ", 200 players");
        _report(state, label.c_str(), r, memory);
    }
}
BENCHMARK(BM_Load)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"db", "closed"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace ardanel
