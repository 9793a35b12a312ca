#pragma once
// The rule books the player state holds or cleans its records with. The summoning and team
// preset books are being written alongside; until each header is in the tree a stand-in with
// the same interface (and no rules) keeps the state building.
// STAND-IN: delete each #else branch once its header has landed.

#include <string>

#include "core/record.h"
#include "rules/achievement_config.h"
#include "rules/quest_system.h"

// The wardrobe names a member slots(), which Qt's keyword macro would swallow.
#pragma push_macro("slots")
#undef slots
#include "rules/cosmetic_config.h"
#pragma pop_macro("slots")

#if __has_include("rules/gacha_system.h")
#include "rules/gacha_system.h"
#else
namespace ardanel {
class GachaSystem {
  public:
    GachaSystem(const Record&, std::string featured, int64_t = -1)
        : _featured_id(std::move(featured)) {}
    Record to_dict() const { return Record::object(); }
    void from_dict(const Record&) {}
    const std::string& featured_id() const { return _featured_id; }

  private:
    std::string _featured_id;
};
}  // namespace ardanel
#endif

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
