#pragma once
// A player's state for one rules test: the packaged catalogue (or one built from given files),
// a manual clock on a chosen day, a seeded generator, and the offline starting kit.

#include <memory>
#include <string>

#include "core/clock.h"
#include "core/dates.h"
#include "core/packaged_files.h"
#include "core/rng.h"
#include "game/catalogue.h"
#include "game/player_rules.h"
#include "game/player_state.h"

namespace ardanel::testing {

// 2026-06-01 12:00 UTC: a day without any packaged event.
inline constexpr double QUIET_DAY = 1'780'315'200.0;
// 2026-12-31 12:00 UTC: the lantern festival ("or" 1.5) is running.
inline constexpr double FESTIVAL_DAY = 1'798'718'400.0;

class GameFixture {
  public:
    explicit GameFixture(std::shared_ptr<const Catalogue> catalogue = Catalogue::packaged(),
                         uint64_t seed = 1)
        : rng(seed),
          ctx{clock, rng},
          state(std::move(catalogue), std::make_unique<SeededRng>(seed + 100)) {}

    // The offline start: one copy of each starter, the starter team and the starter gear.
    void start() {
        for (const std::string_view id : PlayerState::STARTERS) {
            state.collection[std::string(id)] = 1;
            state.team.push_back(std::string(id));
        }
        PlayerRules::give_starter_gear(state);
    }
    void own(const std::string& id, int level = 1) {
        state.collection[id] = 1;
        if (level > 1) state.levels[id] = level;
    }

    ManualClock clock{QUIET_DAY};
    SeededRng rng;
    ActionContext ctx;
    PlayerState state;
};

// A catalogue of the packaged files with the stage list replaced.
inline std::shared_ptr<const Catalogue> catalogue_with_stages(const Record& stages) {
    return std::make_shared<const Catalogue>(
        Catalogue::from_files(PackagedFiles::data("heroes"), stages, PackagedFiles::data("quests"),
                              PackagedFiles::data("story")));
}

// A catalogue with the hero list replaced (the packaged banners kept).
inline std::shared_ptr<const Catalogue> catalogue_with_heroes(const Record& heroes) {
    Record file = PackagedFiles::data("heroes");
    file["heroes"] = heroes;
    return std::make_shared<const Catalogue>(
        Catalogue::from_files(file, PackagedFiles::data("stages"), PackagedFiles::data("quests"),
                              PackagedFiles::data("story")));
}

}  // namespace ardanel::testing
