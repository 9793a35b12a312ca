// The guild hall's rebuilds offscreen at 1280×720: the guild page with 30 members seen by its
// chef, and the power ranking with 100 rows and its podium (goal: each under 16 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "net/api.h"
#include "net/user_folder.h"
#include "screens/guild_screen.h"
#include "state/player_data.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

// Rebuilds one page of a GuildScreen per iteration in a shown, themed window, from records made in
// memory before the loop. Hall sets up the window and the player objects the screen is built on,
// and takes them down in the reverse order. Each iteration ends with settle(), so the layout and
// deletions a rebuild queues count in its time.
struct Hall {
    QTemporaryDir dir;
    std::unique_ptr<Api> api;
    std::unique_ptr<PlayerData> player;
    QWidget window;
    GuildScreen* hall = nullptr;
    Hall() {
        UserFolder::set_override(dir.path().toStdString());
        api = std::make_unique<Api>();
        player = std::make_unique<PlayerData>(*api);
        // The same name as the first guild member below, the chef.
        player->username = "Joueur0";
        theme_root(&window);
        window.resize(1280, 720);
        auto* lay = new QVBoxLayout(&window);
        hall = new GuildScreen(*player, &window);
        lay->addWidget(hall);
        window.show();
        // The first show and layout are handled here, before any timing starts.
        QCoreApplication::processEvents();
    }
    ~Hall() {
        // The screen was built on *player, so it must go first. Left to its parent window, it
        // would be deleted only after this body, when player is already gone.
        delete hall;
        player.reset();
        api.reset();
        UserFolder::set_override({});
    }
    // What the end of the frame runs after a rebuild: the queued layouts, shows and deletions.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        // Outside an event loop the plain call above can leave deferred deletions waiting, so they
        // are asked for by type; otherwise replaced widgets could pile up over the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_GuildPage30Members(benchmark::State& state) {
    Hall h;
    Record members = Record::array();
    // Member 0 is the chef; the others take index 1 + i % 3, so i = 3 is an officier while i = 1
    // and i = 2 are membres: 9 and 20 in all.
    const char* roles[] = {"chef", "officier", "membre", "membre"};
    for (int i = 0; i < 30; ++i)
        members.push_back(Record{{"user_id", i + 1},
                                 {"username", "Joueur" + std::to_string(i)},
                                 {"role", roles[i == 0 ? 0 : 1 + i % 3]},
                                 {"power", 1000 * (30 - i)}});
    const Record guild{{"name", "Les Ardents"}, {"tag", "ARD"},      {"description", "Bienvenue."},
                       {"members", 30},         {"max_members", 30}, {"power", 450000},
                       {"gvg_points", 120},     {"gvg_wins", 4},     {"my_role", "chef"},
                       {"member_list", members}};
    for (auto _ : state) {
        h.hall->show_guild(guild);
        Hall::settle();
    }
}
BENCHMARK(BM_GuildPage30Members)->Unit(benchmark::kMillisecond);

void BM_Leaderboard100Rows(benchmark::State& state) {
    Hall h;
    Record entries = Record::array();
    for (int i = 0; i < 100; ++i)
        entries.push_back(Record{{"username", "Joueur" + std::to_string(i)},
                                 {"guild_tag", i % 3 ? Record("ARD") : Record()},
                                 {"power", 100000 - 900 * i},
                                 {"stages_cleared", 60 - i / 2}});
    // The mine entry repeats the row i = 11: rank 12, power 100000 - 900 × 11 = 90100. Keep the
    // two in step when the formula changes.
    const Record page{{"entries", entries},
                      {"mine", Record{{"rank", 12}, {"username", "Joueur11"}, {"power", 90100}}}};
    for (auto _ : state) {
        h.hall->show_board(page);
        Hall::settle();
    }
}
BENCHMARK(BM_Leaderboard100Rows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
