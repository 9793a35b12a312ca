#pragma once
// The rule books the player state holds or cleans its records with. The summoning, quest,
// cosmetics, achievement and team preset books are being written alongside; until each header is in
// the tree a stand-in with the same interface (and no rules) keeps the state building. STAND-IN:
// delete each #else branch once its header has landed.

#include <string>

#include "core/clock.h"
#include "core/record.h"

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

#if __has_include("rules/quest_system.h")
#include "rules/quest_system.h"
#else
namespace ardanel {
struct PeriodKeys {
    std::string day;
    std::string week;
};
class QuestSystem {
  public:
    static PeriodKeys period_keys(const Clock&, int = 0) { return {}; }
    bool refresh(const std::string&, const std::string&) { return false; }
    const std::string& day_key() const { return _day_key; }
    Record to_dict() const { return Record::object(); }
    void from_dict(const Record&) {}

  private:
    std::string _day_key;
};
}  // namespace ardanel
#endif

#if __has_include("rules/cosmetic_config.h")
#include "rules/cosmetic_config.h"
#else
namespace ardanel {
class CosmeticConfig {
  public:
    static Record default_avatar() { return Record::object(); }
    static Record clean(const Record& av) { return av.is_object() ? av : Record::object(); }
};
}  // namespace ardanel
#endif

#if __has_include("rules/achievement_config.h")
#include "rules/achievement_config.h"
#else
namespace ardanel {
class AchievementConfig {
  public:
    static Record migrate(const Record& data) {
        Record out = data.is_object() ? data : Record::object();
        if (!get_value(out, "claimed").is_array()) out["claimed"] = Record::array();
        if (!has_key(out, "pvp_wins")) out["pvp_wins"] = 0;
        if (!has_key(out, "raid_attacks")) out["raid_attacks"] = 0;
        return out;
    }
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
