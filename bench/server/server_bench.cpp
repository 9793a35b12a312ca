// The stand-in server's answers: the account's state asked in process and over loopback, and
// over loopback while log-ins at the default hashing cost run (they must hold nothing up); a
// campaign fight in process.

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <memory>

#include "core/packaged_files.h"
#include "game/player_rules.h"
#include "game_server.h"
#include "net/api.h"
#include "net/user_folder.h"

namespace ardanel {
namespace {

// Runs a real GameServer inside the benchmark process, with its database in a temporary folder and
// one account registered through the normal route. The benchmarks reach it in two ways: by
// dispatching a hand-built HttpRequest to its router, which leaves out the sockets and the client,
// or through an Api client over loopback. The constructor's order matters: the server must be
// started before a client is linked, since the client's address contains the port, and the account
// must exist before its token can be used. The hashing cost is the one setting each benchmark
// picks.
class BenchServer {
  public:
    explicit BenchServer(const std::string& cost) {
        UserFolder::set_override(_dir.filePath("joueur").toStdString());
        ServerConfig c;
        // Port 0 lets the system pick a free port; _link() asks the server for the real one.
        c.port = 0;
        c.store.file = _dir.filePath("ardanel.sqlite").toStdString();
        c.hash_cost = cost;
        // Set far above what a run needs, so repeated log-ins from one address and one name are
        // not turned away by the attempt limits.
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
        // Later calls are made as this account: the in-process benchmarks copy the token into
        // their own authorization header.
        player->save_session(get_string(r.data, "token"));
        player_id = get_int(r.data["state"], "user_id");
        other = _link();
    }
    // _dir is the last member and so is destroyed first. Resetting the clients and the server here
    // closes them while the folder with the database still exists.
    ~BenchServer() {
        other.reset();
        player.reset();
        server.reset();
        UserFolder::set_override({});
    }

    std::unique_ptr<GameServer> server;
    std::unique_ptr<Api> player;
    int64_t player_id = 0;
    std::unique_ptr<Api> other;  // logs in again and again

  private:
    std::unique_ptr<Api> _link() {
        const std::string url = "http://127.0.0.1:" + std::to_string(server->port());
        PackagedFiles::set_override([url](std::string_view rel) -> std::optional<std::string> {
            if (rel != Api::SERVER_CONFIG) return std::nullopt;
            return "{\"url\": \"" + url + "\"}";
        });
        auto api = std::make_unique<Api>();
        // The override is global and lasts only while the Api is constructed, so the client has to
        // take its address in its constructor.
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
        // waitFor runs an event loop until the coroutine finishes, so asynchronous steps inside
        // the handler count in the time.
        const HttpReply reply = QCoro::waitFor(bench.server->router().dispatch(request));
        benchmark::DoNotOptimize(reply.status);
    }
}
BENCHMARK(BM_StateInProcess)->Unit(benchmark::kMicrosecond);

void BM_StateOverLoopback(benchmark::State& state) {
    BenchServer bench("minimum");
    for (auto _ : state) {
        // Client and server share this process, so the time covers both sides: building the
        // request, the socket trip, the handler and reading the answer.
        const ApiResult r = QCoro::waitFor(bench.player->call_api("GET", "/me"));
        if (!r.ok) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_StateOverLoopback)->Unit(benchmark::kMicrosecond);

// A campaign fight answered in process: the state loaded (cached by version), the battle, the
// write and the answer's text.
void BM_StageFightInProcess(benchmark::State& state) {
    BenchServer bench("minimum");
    // A player well along: every hero, a full bag, the first twenty stages cleared.
    PlayerRoutes& routes = bench.server->players();
    // Serves both as the count of cleared stages and as the stage number requested below, so the
    // two stay in step.
    const int64_t stage = 20;
    bench.server->store().edit_state(bench.player_id, [&](Record& stored) {
        SeededRng rng(5);
        const auto s = routes.fresh_state(rng);
        // The stored record is loaded over a fresh state before anything is added; loading it
        // later could overwrite the additions.
        routes.load(*s, stored);
        for (const Record& hero : s->heroes) s->collection[get_string(hero, "id")] = 1;
        // Cycles the second argument through 1 to 5: 24 items of each value, and 12 runes of each
        // in the next loop.
        for (int i = 0; i < 120; ++i) PlayerRules::new_item(*s, "arme", 1 + i % 5);
        for (int i = 0; i < 60; ++i) PlayerRules::new_rune(*s, "aube", 1 + i % 5);
        s->stages_cleared = stage;
        // Runs after the heroes and gear are added, so the team can be chosen from all of them.
        PlayerRules::auto_team(*s);
        stored = PlayerRoutes::stored_record(*s);
        // Tells the store to save the edited record; the fights then start from it.
        return StateEdit::write;
    });
    // Taken before the first fight, so it gives the size of the prepared state, not of what the
    // fights write later.
    const size_t stored_bytes = bench.server->store().load_state(bench.player_id)->text.size();
    HttpRequest request;
    request.method = "POST";
    request.path = "/battle/stage";
    request.body = R"({"stage": )" + std::to_string(stage) + R"(, "support_user": 0})";
    request.headers.emplace_back("authorization", "Bearer " + bench.player->token());
    size_t bytes = 0;
    for (auto _ : state) {
        const HttpReply reply = QCoro::waitFor(bench.server->router().dispatch(request));
        if (reply.status != 200) state.SkipWithError("refused");
        // Turning the body into text is part of the timed work; the size kept is that of the last
        // answer.
        bytes = dump_json(reply.body).size();
    }
    state.counters["answer KB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["state KB"] = static_cast<double>(stored_bytes) / 1024.0;
}
BENCHMARK(BM_StageFightInProcess)->Unit(benchmark::kMicrosecond);

// One log-in at the default cost always under way while the state is asked for.
void BM_StateOverLoopbackDuringLogIns(benchmark::State& state) {
    BenchServer bench("interactive");
    Record body = Record::object();
    body["username"] = "Banc";
    body["password"] = "Abcdefg1";
    // The task starts running at the call and is held by pointer so that a finished one can be
    // replaced by the next.
    auto login = std::make_unique<QCoro::Task<ApiResult>>(
        bench.other->call_api("POST", "/auth/login", body));
    int64_t logins = 0;
    for (auto _ : state) {
        // Checked between state requests, without waiting: a log-in that ends during a request is
        // counted and followed by a new one at the next pass.
        if (login->isReady()) {
            ++logins;
            login = std::make_unique<QCoro::Task<ApiResult>>(
                bench.other->call_api("POST", "/auth/login", body));
        }
        const ApiResult r = QCoro::waitFor(bench.player->call_api("GET", "/me"));
        if (!r.ok) state.SkipWithError("refused");
    }
    // The last log-in still uses the client and the server, so it is awaited before bench is
    // destroyed. It is not included in the count.
    QCoro::waitFor(*login);
    state.counters["log-ins"] = static_cast<double>(logins);
}
// At least two seconds of measuring gives the slower log-ins time to overlap many state requests.
BENCHMARK(BM_StateOverLoopbackDuringLogIns)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace ardanel
