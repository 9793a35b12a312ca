#pragma once
// The story campaign of data/stages.json (chapters, monsters, stages) and the builders of the
// battle units that fight in it.

#include <cstdint>
#include <string>

#include "core/record.h"
#include "rules/combat_config.h"

namespace ardanel {

class StageData {
public:
    StageData();                              // reads data/stages.json
    explicit StageData(const Record& file);  // from a record already read

    const Record& chapters() const { return _chapters; }
    const Record& monsters() const { return _monsters; }
    const Record& stages() const { return _stages; }
    int stage_count() const { return static_cast<int>(_stages.size()); }
    // The stage record, an empty object outside the list.
    const Record& stage(int index) const;

    int chapter_index(int stage_index) const;
    int chapter_end(int chapter_index) const;
    std::string chapter_decor(int chapter_index) const;

    // The battle unit of a catalogue hero with its awakening, level, the player's camp and a
    // stat bonus (an empty record or the eight keys).
    static Record hero_unit(const Record& hero, int awakening = 0, int level = 1,
                            const std::string& player_camp = "",
                            const Record& bonus = Record::object());
    // One enemy unit of a monster record (its name, role and element); a boss mechanic, when
    // given, names the boss kit it fights with.
    static Record enemy_unit(const std::string& id, const Record& monster, int64_t rarity,
                             bool boss, int64_t level, const UnitStats& stats,
                             const std::string& boss_mechanic = "");
    // The enemy units of a stage, in fighting order; [] outside the list.
    Record enemy_units(int stage_index) const;
    static int64_t team_power(const Record& units);

private:
    Record _chapters = Record::array();
    Record _monsters = Record::object();
    Record _stages = Record::array();
};

}  // namespace ardanel
