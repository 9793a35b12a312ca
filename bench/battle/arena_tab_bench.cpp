// The arena tab of the combat screen at 1280 x 720, online: rebuilt from a status of 5 opponents
// and 50 ladder rows, each with its avatar figure, laid out and painted (goal: under 15 ms), also
// from statuses whose every row changes its numbers or its player; and an idle frame of that tab,
// the clock's step and the paint (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "battle/arena_fixture.h"
#include "battle/combat_screen.h"
#include "core/packaged_files.h"
#include "engine/frame_clock.h"
#include "net/api.h"
#include "net/user_folder.h"
#include "state/player_data.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

// The full status with 5 opponents and 50 ladder rows.
Record bench_status() {
    Record status = testing::full_status(50);
    Record opponents = Record::array();
    for (int i = 0; i < 5; ++i) {
        opponents.push_back(testing::opponent(std::to_string(i), "Adversaire" + std::to_string(i),
                                              4000 + 100 * i, i % 2 ? "Ombre" : "Lumière"));
    }
    status["opponents"] = opponents;
    return status;
}

// The tab of an online player state over a server that is never asked.
struct ArenaBench {
    QTemporaryDir dir;
    ArenaBench() {
        UserFolder::set_override(dir.path().toStdString());
        PackagedFiles::set_override([](std::string_view path) -> std::optional<std::string> {
            if (path == Api::SERVER_CONFIG) return std::string(R"({"url": "http://127.0.0.1:9"})");
            return std::nullopt;
        });
        FrameClock::instance().set_manual(true);
    }
    ~ArenaBench() {
        PackagedFiles::clear_override();
        UserFolder::set_override({});
    }
};

// Rebuilds the tab from the statuses in turn, each followed by its frame.
void rebuild(benchmark::State& state, const std::vector<Record>& statuses) {
    ArenaBench bench;
    Api api;
    PlayerData player(api);
    if (!player.online) {
        state.SkipWithError("the player state is not online");
        return;
    }
    CombatScreen screen(player, 1);
    theme_root(&screen);
    screen.resize(1280, 720);
    screen.show();
    QCoreApplication::processEvents();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    size_t turn = 0;
    for (auto _ : state) {
        screen.show_arena_status(statuses[turn++ % statuses.size()]);
        // The frame that follows: every posted event (the new rows laid out and shown, the old
        // ones freed), then the paint.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPainter p(&frame);
        screen.render(&p);
    }
}

void BM_ArenaTabRebuild(benchmark::State& state) {
    rebuild(state, {bench_status()});
}
BENCHMARK(BM_ArenaTabRebuild)->Unit(benchmark::kMillisecond);

// Every time a status whose every row has changed (new ratings, as after a fight), so that no
// opponent, ladder or log row of the last drawing is kept; the looks stay the same.
void BM_ArenaTabRebuildNewRatings(benchmark::State& state) {
    std::vector<Record> statuses;
    for (int k = 0; k < 2; ++k) {
        Record status = bench_status();
        status["rating"] = get_int(status, "rating", 0) + k;
        for (const char* list : {"opponents", "leaderboard"})
            for (Record& row : status[list]) row["rating"] = get_int(row, "rating", 0) + k;
        for (Record& fight : status["log"]) fight["delta"] = get_int(fight, "delta", 0) + k;
        statuses.push_back(status);
    }
    rebuild(state, statuses);
}
BENCHMARK(BM_ArenaTabRebuildNewRatings)->Unit(benchmark::kMillisecond);

// Every time other opponents and other players on the ladder: every row is built anew, as at
// the tab's first drawing.
void BM_ArenaTabRebuildNewPlayers(benchmark::State& state) {
    std::vector<Record> statuses;
    for (int k = 0; k < 2; ++k) {
        Record status = bench_status();
        for (Record& row : status["opponents"])
            row["key"] = get_string(row, "key") + "/" + std::to_string(k);
        for (Record& row : status["leaderboard"])
            row["user_id"] = get_int(row, "user_id", 0) + 1000 * k;
        statuses.push_back(status);
    }
    rebuild(state, statuses);
}
BENCHMARK(BM_ArenaTabRebuildNewPlayers)->Unit(benchmark::kMillisecond);

void BM_ArenaTabIdleFrame(benchmark::State& state) {
    ArenaBench bench;
    Api api;
    PlayerData player(api);
    CombatScreen screen(player, 1);
    theme_root(&screen);
    screen.resize(1280, 720);
    screen.show();
    screen.show_arena_status(bench_status());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        FrameClock::instance().step(1.0 / 60.0);
        QPainter p(&frame);
        screen.render(&p);
    }
}
BENCHMARK(BM_ArenaTabIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
