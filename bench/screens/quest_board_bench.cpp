// The quest board drawn anew with 12 quests (6 daily, 6 weekly, some finished and some claimed)
// and a 7-day calendar with a day to claim, then laid out and painted offscreen at 1280×720
// (goal: under 16 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "net/api.h"
#include "net/user_folder.h"
#include "rules/quest_system.h"
#include "screens/quest_screen.h"
#include "state/player_data.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

// Redraws a QuestScreen and paints its whole window into an image, once per iteration. The quest
// definitions are built in memory here and replace the player's own QuestSystem; a chosen progress
// is then loaded into it before the screen is made. The window lives in an inner block so that it
// is gone before the player it reads.
Record _board_file() {
    Record file = Record::object();
    for (const char* period : {"daily", "weekly"}) {
        Record list = Record::array();
        for (int i = 0; i < 6; ++i) {
            const std::string id = std::string(period) + "_" + std::to_string(i);
            // Goals run from 3 to 8. Rewards go from 10 gems, no gold and no ticket at i = 0 to 60
            // gems, 2500 gold and one ticket at i = 5, so some amounts are zero.
            list.push_back(
                {{"id", id},
                 {"text", "Remporte " + std::to_string(3 + i) + " combats dans la semaine"},
                 {"event", i % 2 ? "battle_win" : "summon"},
                 {"goal", 3 + i},
                 {"reward", {{"gems", 10 * (i + 1)}, {"gold", 500 * i}, {"tickets", i % 2}}}});
        }
        file[period] = list;
    }
    file["login"] = Record::array({{{"gems", 100}},
                                   {{"gold", 5000}},
                                   {{"tickets", 1}},
                                   {{"potions", 30}},
                                   {{"gems", 150}, {"gold", 2500}},
                                   {{"shards", 30}},
                                   {{"tickets", 5}}});
    return file;
}

void BM_QuestBoardRedraw12Quests7Days(benchmark::State& state) {
    QTemporaryDir dir;
    // Set before Api and PlayerData exist, so that what they look up through UserFolder is in the
    // temporary directory.
    UserFolder::set_override(dir.path().toStdString());
    auto api = std::make_unique<Api>();
    auto player = std::make_unique<PlayerData>(*api);
    player->quests = std::make_unique<QuestSystem>(_board_file());
    player->refresh_quests();
    // Read after the refresh, so d starts from the state it left; the lines below replace four
    // entries and from_dict() loads the whole back.
    Record d = player->quests->to_dict();
    // With goal 3 + i, daily_0 (3 of 3), daily_1 (4 of 4) and weekly_0 (3 of 3) are finished,
    // while daily_2 stands at 1 of 5 and weekly_3 at 2 of 6. Only daily_0 is claimed below, which
    // leaves two finished quests unclaimed.
    d["progress"] = {
        {"daily_0", 3}, {"daily_1", 4}, {"daily_2", 1}, {"weekly_0", 3}, {"weekly_3", 2}};
    d["claimed"] = {{"daily_0", true}};
    d["login_claimed"] = 3;
    d["login_last_day"] = "";
    player->quests->from_dict(d);
    {
        QWidget window;
        theme_root(&window);
        window.resize(1280, 720);
        auto* lay = new QVBoxLayout(&window);
        auto* board = new QuestScreen(*player, &window);
        lay->addWidget(board);
        window.show();
        // Handles the first show and layout ahead of the timing.
        QCoreApplication::processEvents();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        // One frame of the event loop: the drawing, what it posted (layout, polish), the old
        // list freed, then the paint.
        for (auto _ : state) {
            board->redraw();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QPainter p(&frame);
            window.render(&p);
            p.end();
        }
    }
    // The player was built on *api, so it is released first, and the folder override is lifted
    // once both are gone.
    player.reset();
    api.reset();
    UserFolder::set_override({});
}
BENCHMARK(BM_QuestBoardRedraw12Quests7Days)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
