// The administrators' dashboard rebuilt from a report of 90 days, 12 chapters and 20 milestones,
// shown and laid out, painting aside (goal: under 16 ms). Milliseconds.
#include <cstdio>

#include "dialogs/admin_dashboard.h"
#include "dialogs/dialog_bench.h"

namespace ardanel {
namespace {

// Builds one fixed report with literal numbers and loop counters, so that every run lays out the
// same rows. The benchmark below makes it once, then bench_dialog hands it to show_report at each
// round and delivers the posted events that follow.
Record _report() {
    Record r{{"generated", "31.12.2026 10:00"}, {"accounts", 48211}, {"players", 30500},
             {"active", {{"today", 2100}, {"week", 9800}, {"month", 21000}}},
             {"days", Record::array()},
             {"retention", {{"J1", {{"cohort", 900}, {"returned", 420}}},
                            {"J3", {{"cohort", 800}, {"returned", 300}}},
                            {"J7", {{"cohort", 700}, {"returned", 210}}}}},
             {"platforms", {{"days", 7}, {"active", 9800},
                            {"counts", {{"android", 3000}, {"installe", 1200}, {"mobile", 4000}, {"ordinateur", 2500}}}}},
             {"notifications", {{"players", 4000}, {"devices", 5200}}},
             {"service", {{"uptime_hours", 412.5}, {"requests", 1200000}, {"errors_5xx", 12}, {"p95_ms", 84}}}};
    for (int i = 0; i < 90; ++i) {
        // Thirty days to a month, from October: i = 0 gives 2026-10-01, i = 30 gives 2026-11-01
        // and i = 89 gives 2026-12-30, so no day repeats or falls outside its month. Ten
        // characters and the terminator fit the buffer.
        char day[16];
        std::snprintf(day, sizeof day, "2026-%02d-%02d", 10 + i / 30, 1 + i % 30);
        r["days"].push_back(Record{{"day", day}, {"active", 1500 + 7 * i}, {"new", i % 9}});
    }
    Record story{{"tutorial", 29000}, {"chapters", Record::array()}, {"gone", Record::array()},
                 {"gone_after_days", 7}};
    // The counts fall as a funnel would, from 29000, equal to the tutorial's, down to 7000 at i =
    // 11; with this step, more than 15 chapters would go below zero.
    for (int i = 0; i < 12; ++i)
        story["chapters"].push_back(Record{{"name", "Chapitre " + std::to_string(i + 1) + " · La forêt"},
                                           {"done", 29000 - 2000 * i}});
    for (int i = 0; i < 6; ++i)
        story["gone"].push_back(Record{{"label", "Étape " + std::to_string(i + 1) + "-3"}, {"players", 40 * i}});
    r["story"] = story;
    Record event{{"name", "Fête des lanternes"}, {"status", "en cours"}, {"start", "2026-12-20"},
                 {"last_day", "2027-01-03"}, {"points_name", "Lanternes"}, {"participants", 8000},
                 {"points_total", 900000}, {"points_max", 3200}, {"active_today", 2500},
                 {"milestones", Record::array()}, {"missions_today", Record::array()}};
    // Thresholds run from 100 to 2000, under points_max, while the players reaching them drop from
    // 8000, all the participants, to 1350.
    for (int i = 0; i < 20; ++i)
        event["milestones"].push_back(
            Record{{"at", 100 * (i + 1)}, {"reward", std::to_string(10 * (i + 1)) + " gemmes"}, {"players", 8000 - 350 * i}});
    for (int i = 0; i < 4; ++i)
        event["missions_today"].push_back(Record{{"text", "Gagner " + std::to_string(i + 1) + " combats"}, {"players", 600 * i}});
    r["event"] = event;
    return r;
}

void BM_AdminDashboardRebuild(benchmark::State& state) {
    // Built ahead of the timed loop, so its cost is not measured. The lambda may hold it by
    // reference because bench_dialog runs all its rounds before it returns.
    const Record report = _report();
    bench_dialog<AdminDashboard>(state, [&report](AdminDashboard& d, PlayerData&) { d.show_report(report); });
}
BENCHMARK(BM_AdminDashboardRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
