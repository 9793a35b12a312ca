#pragma once
// PlayerRules: the rules of every action on a player's state, the same for offline play and for
// the stand-in server. A rule reads no clock and no generator of its own: it takes them from the
// action's context, and answers its value with whether it refused and what must follow.

#include <cstdint>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/record.h"
#include "core/rng.h"
#include "game/player_state.h"

namespace ardanel {

// What an action may use beyond the state: the time and the random draws (loot, fight seeds).
struct ActionContext {
    const Clock& clock;
    Rng& rng;
};

// What an action answers besides its value.
struct ActionOutcome {
    std::string error;     // the refusal's text, empty for a silent refusal or a success
    bool refused = false;  // nothing changed
    bool save = false;     // the save must be written
    bool changed = false;  // the screens must redraw
    // Refuses, with a text or silently.
    void refuse(std::string text = {}) {
        refused = true;
        error = std::move(text);
    }
    void done(bool emit_changed = true) {
        save = true;
        changed = changed || emit_changed;
    }
};

template <class T>
struct Action : ActionOutcome {
    T value{};
};

class PlayerRules {
  public:
    // Texts of the refusals.
    static constexpr const char* AWAKEN_MAX = "Ce héros est déjà éveillé au maximum (E6).";
    static constexpr const char* AWAKEN_DUPE =
        "Il faut un doublon de ce héros (invocation ou Magasin d'éclats).";
    static constexpr const char* AWAKEN_STONES = "Il faut %d Pierres d'éveil (Tour d'Ardanel).";
    static constexpr const char* TEAM_LEVEL_NONE =
        "Pas assez d'or ou de potions pour monter un niveau.";
    static constexpr const char* CAMP_GEMS = "Il faut %d gemmes pour changer de camp.";
    static constexpr const char* UPGRADE_GOLD = "Il faut %s or pour améliorer cet équipement.";
    static constexpr const char* SALVAGE_ITEMS =
        "Retire et déverrouille d'abord les équipements à recycler.";
    static constexpr const char* SALVAGE_RUNES =
        "Retire et déverrouille d'abord les runes à recycler.";
    static constexpr const char* REPEAT_START =
        "Une série demande une étape déjà réussie et 2 à 10 combats maximum.";
    static constexpr const char* REPEAT_STEP =
        "Cette série est terminée ou ce combat a déjà été effectué.";
    // Notices of the team levels.
    static constexpr const char* TEAM_LEVEL_ONE = "Équipe : +1 niveau";
    static constexpr const char* TEAM_LEVEL_MANY = "Équipe : +%d niveaux répartis";

    // Summoning and hero growth.
    static Action<Record> summon(PlayerState& s, ActionContext& ctx, int64_t count,
                                 const std::string& banner_key);
    // "new", "dupe" or "overflow".
    static std::string add_copy(PlayerState& s, const std::string& id);
    static Action<int> awaken(PlayerState& s, ActionContext& ctx, const std::string& id);
    static Action<int> level_up(PlayerState& s, ActionContext& ctx, const std::string& id,
                                int64_t times);
    static Action<int> level_up_team(PlayerState& s, ActionContext& ctx);
    static Action<bool> set_camp(PlayerState& s, ActionContext& ctx, const std::string& new_camp);
    // The notice of levels gained by the team, empty for none.
    static std::string team_levels_text(int64_t gained);

    // Gear and runes.
    static Record new_item(PlayerState& s, const std::string& slot, int64_t rarity);
    static Record new_rune(PlayerState& s, const std::string& type, int64_t rarity);
    // The starter set, once; true when it was given now.
    static bool give_starter_gear(PlayerState& s);
    // One tower drop {"kind", "item" | "rune" | "gold"}; an empty object when nothing could be
    // drawn.
    static Record roll_drop(PlayerState& s, ActionContext& ctx, const Record& weights,
                            int64_t rune_chance);
    static Action<bool> equip_item(PlayerState& s, const std::string& uid,
                                   const std::string& hero_id);
    static Action<bool> upgrade_item(PlayerState& s, const std::string& uid);
    static Action<int64_t> salvage_items(PlayerState& s, const Record& uids);
    static Action<int64_t> salvage_runes(PlayerState& s, const Record& uids);
    static Action<bool> socket_rune(PlayerState& s, const std::string& rune_uid,
                                    const std::string& item_uid, int64_t index);
    static Action<bool> unsocket_rune(PlayerState& s, const std::string& rune_uid);
    static Action<bool> set_gear_locked(PlayerState& s, const std::string& uid, bool locked,
                                        bool rune);

    // Teams, presets and stage fights.
    // The team with the hero added or taken away, or null when the team is full or the hero
    // is not owned.
    static Record toggled_team(const PlayerState& s, const std::string& id);
    static Action<bool> toggle_team(PlayerState& s, const std::string& id);
    static Action<bool> auto_team(PlayerState& s);
    static bool preset_slot_ok(const PlayerState& s, int64_t slot);
    static Action<bool> save_team_preset(PlayerState& s, int64_t slot);
    static Action<bool> rename_team_preset(PlayerState& s, int64_t slot, const Record& value);
    // value: the GearRestore record {"moved", "missing"}, null when refused.
    static Action<Record> load_team_preset(PlayerState& s, int64_t slot);
    // {"battle", "reward"}, or {} for a stage that is not open.
    static Action<Record> fight_stage(PlayerState& s, ActionContext& ctx, int64_t i,
                                      bool series = false);
    // Pays a won stage fight into reward.
    static void complete_stage(PlayerState& s, ActionContext& ctx, int64_t i, Record& reward,
                               const Record& battle, bool series);
    static bool repeat_allowed(const PlayerState& s, int64_t stage, int64_t count);
    static Action<Record> start_stage_repeat(PlayerState& s, ActionContext& ctx, int64_t stage,
                                             int64_t count);
    static Action<Record> next_stage_repeat(PlayerState& s, ActionContext& ctx,
                                            const std::string& run_id, int64_t step);
    static ActionOutcome stop_stage_repeat(PlayerState& s, const std::string& run_id);

    // Shared steps of progress.
    // Renews the quest periods of the game day; true when they changed (save then).
    static bool refresh_quests(PlayerState& s, ActionContext& ctx);
    // Event points of a won fight, and the milestones they reach, into reward.
    static void event_win(PlayerState& s, ActionContext& ctx, Record& reward, const Record& battle,
                          bool first_clear, bool series);
    static void apply_event(PlayerState& s, Record& reward, Record progress);
    // A title of the catalogue, once; the first one becomes the title shown. True when granted
    // (the save must then be written).
    static bool grant_title(PlayerState& s, const std::string& id);
};

}  // namespace ardanel
