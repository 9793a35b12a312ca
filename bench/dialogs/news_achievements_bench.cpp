// The achievements page rebuilt over the packaged catalogue, and the news page filled with 40
// notes and 6 events, each shown and laid out, painting aside (goal: under 16 ms each).
// Milliseconds.
#include <benchmark/benchmark.h>

#include "dialogs/achievements_dialog.h"
#include "dialogs/dialog_bench.h"
#include "dialogs/news_dialog.h"

namespace ardanel {
namespace {

// Makes the news page's input: notes with ids counting down from 40 to 1, then events that start
// on the day passed in and end far ahead. The day comes from the player state, which exists only
// inside bench_dialog, so the feed is made there.
Record _feed(const std::string& today) {
    Record feed{{"news", Record::array()}, {"events", Record::array()}};
    for (int i = 40; i > 0; --i) {
        feed["news"].push_back(Record{{"id", i},
                                      {"tag", i % 3 == 0 ? "Graphismes" : "Nouveautés"},
                                      {"date", "2026-10-07"},
                                      {"title", "Note de mise à jour " + std::to_string(i)},
                                      {"body", "Des héros, des runes et des étapes plus claires."}});
    }
    for (int i = 0; i < 6; ++i) {
        Record e{{"id", "ev" + std::to_string(i)}, {"name", "Événement " + std::to_string(i)},
                 {"start", today}, {"end", "2099-01-01"}, {"active", i % 2 == 0},
                 {"desc", "Une semaine de fête."}, {"bonus", {{"or", 1.5}}}};
        // Events 0, 2 and 4 are active and carry a milestone; 1, 3 and 5 have neither, so both
        // forms are drawn.
        if (i % 2 == 0) e["milestones"] = Record::array({Record{{"at", 10}, {"gems", 20}}});
        feed["events"].push_back(std::move(e));
    }
    return feed;
}


void BM_AchievementsList(benchmark::State& state) {
    bench_dialog<AchievementsDialog>(state, [](AchievementsDialog& d, PlayerData&) { d.render(); });
}
BENCHMARK(BM_AchievementsList)->Unit(benchmark::kMillisecond);

void BM_NewsPage40Notes6Events(benchmark::State& state) {
    Record feed;
    bench_dialog<NewsDialog>(state, [&feed](NewsDialog& d, PlayerData& p) {
        // Built in the first round only, inside the timed loop; the capture by reference keeps it
        // for the later rounds, which measure the fill and its layout alone.
        if (feed.is_null()) feed = _feed(p.today());
        d.fill(feed, 20);
    });
}
BENCHMARK(BM_NewsPage40Notes6Events)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
