#pragma once
// A small packaged folder with gear, tower and awakening rules, for the gear, tower and shard
// shop tests.

#include <string>

#include "core/packaged_files.h"
#include "rules_fixture.h"
#include "support/test_support.h"

namespace ardanel::testing {

inline constexpr const char* GEAR_FIXTURE = R"({
  "max_level": 10,
  "slots": {
    "arme": {"name": "Arme", "names": {"3": "Épée", "4": "Lame", "5": "Croc"}, "stat": "atk_pct"},
    "armure": {"name": "Armure", "names": {"3": "Cotte", "4": "Plastron", "5": "Égide"},
               "stat": "hp_pct", "sub_stat": "def_pct"},
    "talisman": {"name": "Talisman", "names": {"3": "Amulette", "4": "Breloque", "5": "Œil"},
                 "stat": "spd"}
  },
  "runes": {
    "roc": {"name": "Roc", "stat": "def_pct", "values": {"3": 5, "4": 7, "5": 10},
            "set": {"hp_pct": 6}, "set_desc": "PV +6 %"},
    "aube": {"name": "Aube", "stat": "atk_pct", "values": {"3": 4, "4": 6, "5": 8},
             "set": {"dmg_pct": 8, "start_energy": 5}, "set_desc": "Dégâts +8 %"}
  },
  "spd_base": {"3": 4, "4": 6, "5": 8},
  "main_base": {"3": 5, "4": 7, "5": 12},
  "main_per_level": {"3": 1, "4": 2, "5": 2},
  "sockets": {"3": 1, "4": 2, "5": 3},
  "upgrade_gold": {"3": 3, "4": 200, "5": 400},
  "salvage_gold": {"3": 150, "4": 400, "5": 1000},
  "rune_salvage_gold": {"3": 80, "4": 200, "5": 500},
  "inventory_max": 5,
  "runes_max": 4,
  "starter_gear": ["arme", "armure", "talisman"],
  "starter_runes": ["aube"],
  "tower": {
    "name": "Tour d'essai", "floors": 30,
    "tiers": [{"until": 10, "enemy_rarity": 3, "drop": {"3": 70, "4": 25, "5": 5}},
              {"until": 20, "enemy_rarity": 5, "drop": {"3": 0, "4": 50, "5": 50}}],
    "boss_every": 5, "boss_hp_mult": 1.5, "keys_per_day": 3, "first_clear_gems": 30,
    "replay_gold": 250, "rune_chance": 30
  },
  "raid": {"attacks_per_day": 3, "rounds": 10, "mvp_bonus_drops": 2,
           "weekly_gems_per_level": 40, "weekly_drops_per_kill": 1}
})";

// The folder with gear.json (the given text) and the awakening rules, pointed at for one test.
class GearFixture {
  public:
    explicit GearFixture(const std::string& gear = GEAR_FIXTURE) : _root(_dir.path()) {
        _dir.write("data/gear.json", gear);
        _dir.write("data/awakening.json", AWAKENING_FIXTURE);
        PackagedFiles::set_root(_dir.path().string());  // reload after the files exist
    }
    const TempDir& dir() const { return _dir; }
    // Writes one more data file and reloads.
    void write(const std::string& name, const std::string& text) {
        _dir.write("data/" + name + ".json", text);
        PackagedFiles::set_root(_dir.path().string());
    }

  private:
    TempDir _dir;
    ScopedPackagedRoot _root;
};

// The fixture's gear.json with one key of the tower block replaced.
inline std::string gear_with_tower(const std::string& key, const Record& value) {
    Record gear = parse_json(GEAR_FIXTURE);
    gear["tower"][key] = value;
    return dump_json(gear);
}

// The "id" of each record of a list, joined by blanks.
inline std::string ids_of(const Record& list) {
    std::string out;
    for (const auto& rec : list) out += (out.empty() ? "" : " ") + get_string(rec, "id");
    return out;
}

}  // namespace ardanel::testing
