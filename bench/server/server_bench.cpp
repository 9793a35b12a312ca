// The stand-in server's answers: the account's state asked in process and over loopback, and
// over loopback while log-ins at the default hashing cost run (they must hold nothing up).

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <memory>

#include "core/packaged_files.h"
#include "game_server.h"
#include "net/api.h"
#include "net/user_folder.h"

namespace ardanel {
namespace {

class BenchServer {
  public:
    explicit BenchServer(const std::string& cost) {
        UserFolder::set_override(_dir.filePath("joueur").toStdString());
        ServerConfig c;
        c.port = 0;
        c.store.file = _dir.filePath("ardanel.sqlite").toStdString();
        c.hash_cost = cost;
        c.attempts_per_address = 1000000;
        c.attempts_per_pseudo = 1000000;
        server = std::make_unique<GameServer>(c);
        std::string error;
        if (!server->start(&error)) throw std::runtime_error(error);
        player = _link();
        Record body = Record::object();
        body["username"] = "Banc";
        body["password"] = "Abcdefg1";
        body["age_confirmed"] = true;
        const ApiResult r = QCoro::waitFor(player->call_api("POST", "/auth/register", body));
        if (!r.ok) throw std::runtime_error(r.error);
        player->save_session(get_string(r.data, "token"));
        other = _link();
    }
    ~BenchServer() {
        other.reset();
        player.reset();
        server.reset();
        UserFolder::set_override({});
    }

    std::unique_ptr<GameServer> server;
    std::unique_ptr<Api> player;
    std::unique_ptr<Api> other;  // logs in again and again

  private:
    std::unique_ptr<Api> _link() {
        const std::string url = "http://127.0.0.1:" + std::to_string(server->port());
        PackagedFiles::set_override([url](std::string_view rel) -> std::optional<std::string> {
            if (rel != Api::SERVER_CONFIG) return std::nullopt;
            return "{\"url\": \"" + url + "\"}";
        });
        auto api = std::make_unique<Api>();
        PackagedFiles::clear_override();
        return api;
    }
    QTemporaryDir _dir;
};

void BM_StateInProcess(benchmark::State& state) {
    BenchServer bench("minimum");
    HttpRequest request;
    request.method = "GET";
    request.path = "/me";
    request.headers.emplace_back("authorization", "Bearer " + bench.player->token());
    for (auto _ : state) {
        const HttpReply reply = QCoro::waitFor(bench.server->router().dispatch(request));
        benchmark::DoNotOptimize(reply.status);
    }
}
BENCHMARK(BM_StateInProcess)->Unit(benchmark::kMicrosecond);

void BM_StateOverLoopback(benchmark::State& state) {
    BenchServer bench("minimum");
    for (auto _ : state) {
        const ApiResult r = QCoro::waitFor(bench.player->call_api("GET", "/me"));
        if (!r.ok) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_StateOverLoopback)->Unit(benchmark::kMicrosecond);

// One log-in at the default cost always under way while the state is asked for.
void BM_StateOverLoopbackDuringLogIns(benchmark::State& state) {
    BenchServer bench("interactive");
    Record body = Record::object();
    body["username"] = "Banc";
    body["password"] = "Abcdefg1";
    auto login = std::make_unique<QCoro::Task<ApiResult>>(
        bench.other->call_api("POST", "/auth/login", body));
    int64_t logins = 0;
    for (auto _ : state) {
        if (login->isReady()) {
            ++logins;
            login = std::make_unique<QCoro::Task<ApiResult>>(
                bench.other->call_api("POST", "/auth/login", body));
        }
        const ApiResult r = QCoro::waitFor(bench.player->call_api("GET", "/me"));
        if (!r.ok) state.SkipWithError("refused");
    }
    QCoro::waitFor(*login);
    state.counters["log-ins"] = static_cast<double>(logins);
}
BENCHMARK(BM_StateOverLoopbackDuringLogIns)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace ardanel
