#pragma once
// Team building and campaign rules of data/strategy.json: team presets with the gear their heroes
// wore, the stage challenges, the longest repeat series and the friend supports per day.

#include <cstdint>
#include <string>
#include <vector>

#include "core/record.h"
#include "rules/battle_sim.h"

namespace ardanel {

// What loading a preset did to the gear: items put back on their hero, saved items gone.
struct GearRestore {
    int64_t moved = 0;
    int64_t missing = 0;
    Record to_record() const;  // {"moved", "missing"}
};

// The challenges newly met by a stage fight and the gems they pay.
struct ChallengeAward {
    std::vector<std::string> ids;
    int64_t gems = 0;
    Record to_record() const;  // {"ids", "gems"}
};

class StrategyConfig {
  public:
    // The whole file, read once per generation of the packaged files.
    static const Record& config();

    // Presets sized to the slots, each holding at most four distinct owned heroes;
    // collection: the map of owned heroes.
    static Record clean_presets(const Record& raw, const Record& collection);
    // For each hero of the team, its worn items as slot -> uid.
    static Record gear_snapshot(const Record& items, const Record& team);
    static Record clean_preset_gear(const Record& raw, const Record& presets);
    // Puts a preset's saved gear back on its heroes; both lists change in place.
    static GearRestore restore_gear(Record& items, Record& saved);
    // The notice of a preset load, from a GearRestore record.
    static std::string gear_text(const Record& gear);
    static std::string clean_name(const Record& value, int slot);
    static Record clean_names(const Record& raw);

    // The element asked by a stage's element challenge.
    static std::string element(int stage);
    // The challenge ids that a battle meets on a stage, in file order.
    static std::vector<std::string> completed(int stage, const BattleResult& result);
    static std::vector<std::string> completed(int stage, const Record& result);
    // The newly met challenges, recorded in done (stage index as text -> ids paid).
    static ChallengeAward award(Record& done, int stage, const BattleResult& result);
    static ChallengeAward award(Record& done, int stage, const Record& result);
};

}  // namespace ardanel
