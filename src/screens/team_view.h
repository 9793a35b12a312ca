#pragma once
// The texts and orders of the team screen and the hero sheet, worked out from the player state
// and the rule books without any widget: the collection's sorting and filtering, the preset
// information, the synergy line, the seal line, the level section and the awakening panel.

#include <QString>
#include <map>
#include <string>

#include "core/record.h"

namespace ardanel {

class PlayerState;

// "power", "rarity" or "level": each gives a unit its key list, compared larger first; units
// whose keys are all equal come by name in code-point order. An unknown mode sorts by power.
// The units are taken (moved in when the caller passes a temporary).
Record sort_units(Record units, const std::string& mode);

// Filter key ("element", "role", "rarity", "camp") to the value chosen; an empty value filters
// nothing. The search is trimmed and matched in lower case, accents kept.
using UnitFilters = std::map<std::string, std::string>;
Record filter_units(Record units, const QString& search, const UnitFilters& filters);

// The information text below the preset row, and whether the slot is empty ("Utiliser" is
// disabled then). Heroes the catalogue does not know are left out of the names.
struct PresetInfo {
    QString text;
    bool empty = true;
};
PresetInfo preset_info(const PlayerState& state, int slot);

// The synergy line of a team and whether any synergy is active (good colour, else muted).
struct SynergyLine {
    QString text;
    bool active = false;
};
SynergyLine synergy_line(const Record& units);

// The seal line of an awakening ("" below E3) and whether it is the accomplished one (E6).
struct SealLine {
    QString text;
    bool accomplished = false;
};
SealLine seal_line(int awakening);

// The level section of the hero sheet. At the cap it holds only its line; below it the cost
// line, whether the three buttons may be pressed, and the hint shown when they may not.
struct LevelSection {
    bool at_cap = false;
    QString line;
    bool can_level = false;  // the cost line in the text colour and the buttons enabled
    QString hint;            // empty unless below the cap without the gold or potions
};
// cost: "gold" and "potions" of the next level; next_cap: the cap of the next awakening.
LevelSection level_section(int level, int cap, int awakening, const Record& cost, bool can_level,
                           int next_cap);

// The awakening panel of the hero sheet. info: the hero's AwakenInfo ({} at the highest
// awakening); cap: the hero's level cap now; target_cap: the cap at info's target.
struct AwakenPanel {
    QString title;
    bool maxed = false;
    QString line;  // the "Éveil maximum" line, or the next step's line
    QString dupes;
    bool dupes_ok = false;
    QString stones;
    bool stones_ok = false;
    QString button;
    bool ready = false;
    QString hint;  // below the button when the step is not ready
};
AwakenPanel awaken_panel(int awakening, int cap, const Record& info, int target_cap);

// The targeting line of a role's skill; empty for a role outside the four.
QString targeting_line(const std::string& role);

// "s" above 1, else nothing.
inline QString plural(qint64 n) { return n > 1 ? QStringLiteral("s") : QString(); }

}  // namespace ardanel
