#pragma once
// A small packaged folder of awakening rules and kits, for the tests of the unit builders.

#include "core/packaged_files.h"
#include "support/test_support.h"

namespace ardanel::testing {

inline constexpr const char* AWAKENING_FIXTURE = R"({
  "max": 6, "base_level": 30, "levels_per_awakening": 10,
  "cost": {"3": [1, 2, 3, 4, 5, 6], "4": [2, 3, 4, 5, 6, 7], "5": [3, 4, 5, 6, 7, 8]},
  "tower": {"first_clear_base": 2, "first_clear_per_floors": 5, "replay_base": 1,
            "replay_per_floors": 10},
  "passives": [
    {"at": 0, "name": "Racines", "by": "role",
     "values": {"Tank": {"text": "PV +5 %", "hp_pct": 5}}},
    {"at": 2, "name": "Élan", "by": "element",
     "values": {"Feu": {"text": "Attaque +10 %", "atk_pct": 10, "start_energy": 10}}},
    {"at": 4, "name": "Éveil", "by": "all",
     "values": {"all": {"text": "Dégâts +5 %", "dmg_pct": 5}}},
    {"at": 6, "name": "Apogée", "by": "role", "values": {"Tank": {}}}
  ]})";

inline constexpr const char* KITS_FIXTURE = R"({
  "heroes": {
    "brann": {"name": "Brasier", "mult": 3.0, "passive": "Brûle.",
              "awakened": {"mult": 3.5, "burn_turns": 2}},
    "loup": {"counter": 0.5},
    "golem": {"incoming": 0.8}
  },
  "bosses": {
    "carapace": {"name": "Carapace", "desc": "Encaisse moins de dégâts.", "incoming": 0.5}
  }})";

// The folder and the packaged root pointed at it, for one test.
class RulesFixture {
public:
    RulesFixture() : _root(_dir.path()) {
        _dir.write("data/awakening.json", AWAKENING_FIXTURE);
        _dir.write("data/combat_kits.json", KITS_FIXTURE);
        PackagedFiles::set_root(_dir.path().string());  // reload after the files exist
    }
    const TempDir& dir() const { return _dir; }

private:
    TempDir _dir;
    ScopedPackagedRoot _root;
};

}  // namespace ardanel::testing
