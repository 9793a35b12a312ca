#pragma once
// The rule books the player state holds or cleans its records with. The team preset book is
// being written alongside; until its header is in the tree a stand-in with the same interface
// (and no rules) keeps the state building.
// STAND-IN: delete the #else branch once rules/strategy_config.h has landed.

#include <string>

#include "core/record.h"
#include "rules/achievement_config.h"
#include "rules/gacha_system.h"
#include "rules/quest_system.h"

// The wardrobe names a member slots(), which Qt's keyword macro would swallow.
#pragma push_macro("slots")
#undef slots
#include "rules/cosmetic_config.h"
#pragma pop_macro("slots")

#if __has_include("rules/strategy_config.h")
#include "rules/strategy_config.h"
#else
namespace ardanel {
class StrategyConfig {
  public:
    static Record clean_presets(const Record& raw, const Record&) {
        return raw.is_array() ? raw : Record::array();
    }
    static Record clean_preset_gear(const Record& raw, const Record&) {
        return raw.is_array() ? raw : Record::array();
    }
    static Record clean_names(const Record& raw) { return raw.is_array() ? raw : Record::array(); }
};
}  // namespace ardanel
#endif
