#pragma once
// PlayerRules: the rules of every action on a player's state, the same for offline play and for
// the stand-in server. A rule reads no clock and no generator of its own: it takes them from the
// action's context, and answers its value with whether it refused and what must follow.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/record.h"
#include "core/rng.h"
#include "game/player_state.h"
#include "rules/achievement_config.h"
#include "rules/battle_sim.h"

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
    static constexpr const char* TOWER_FLOOR = "Termine d'abord l'étage précédent.";
    static constexpr const char* TOWER_KEYS = "Plus de clé aujourd'hui : reviens demain !";
    static constexpr const char* TRIAL_LOCKED =
        "Termine le chapitre 1 et réussis la difficulté précédente.";
    static constexpr const char* TRIAL_TEAM = "Forme une équipe avant de combattre.";
    static constexpr const char* AFK_LOCKED =
        "Réussis l'étape 1-1 pour ouvrir le coffre de veille.";
    static constexpr const char* AFK_EMPTY =
        "Le coffre est encore vide : reviens un peu plus tard.";
    static constexpr const char* AFK_QUICK_USED =
        "Récolte rapide déjà utilisée aujourd'hui : elle revient demain.";
    static constexpr const char* ACHIEVEMENT_NOT_DONE =
        "Ce succès n'est pas terminé ou a déjà été récupéré.";
    static constexpr const char* ACHIEVEMENT_UNKNOWN = "Succès inconnu.";
    static constexpr const char* AVATAR_NOT_OWNED = "Tu ne possèdes pas encore toutes ces pièces.";
    static constexpr const char* COSMETIC_EVENT =
        "Cette pièce ne s'achète pas : elle se gagne pendant un événement.";
    static constexpr const char* COSMETIC_GEMS = "Il faut %d gemmes pour cette pièce.";
    static constexpr const char* SHARD_GONE = "Cette offre n'est plus disponible.";
    static constexpr const char* SHARD_SOLD_OUT =
        "Stock épuisé pour cette semaine. Il revient lundi !";
    static constexpr const char* SHARD_PRICE = "Il faut %d éclats.";
    static constexpr const char* SHARD_HERO_FULL =
        "Ce héros a déjà tous les doublons utiles pour l'éveil (E6).";
    static constexpr const char* SHARD_RUNES_FULL =
        "Ton sac de runes est plein : recycle des runes d'abord.";
    static constexpr const char* SHARD_ITEMS_FULL =
        "Ton inventaire est plein : recycle des équipements d'abord.";
    static constexpr const char* GEM_SHOP_CLOSED =
        "La boutique de gemmes est fermée pour le moment.";
    static constexpr const char* ADMIN_GIFT_ONLY =
        "Les cadeaux ne marchent qu'en ligne, avec un compte admin.";
    // Notices of the event points, the gem shop and the gifts.
    static constexpr const char* MISSION_DONE = "Mission accomplie : %s (+%d %s)";
    static constexpr const char* EVENT_REWARD = "Récompense d'événement : %s !";
    static constexpr const char* GEMS_ADDED = "+%s gemmes";
    static constexpr const char* GIFT_SENT = "Cadeau envoyé à %d joueur%s.";
    // The test tools' amounts.
    static constexpr int64_t TEST_GEMS = 1600;
    static constexpr int64_t TEST_GOLD = 20000;
    static constexpr int64_t TEST_POTIONS = 300;
    static constexpr int64_t TEST_STONES = 100;
    // More bonus drops than this on one tower win cannot fit any bag: a larger event count is
    // a broken file.
    static constexpr int64_t MAX_BONUS_DROPS = 100;
    // The currencies a Reward grants.
    static constexpr std::array<std::string_view, 5> REWARD_KEYS{"gems", "gold", "potions",
                                                                 "tickets", "shards"};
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
    // A whole team as sent: 1 to TEAM_SIZE owned heroes, each once; null otherwise.
    static Record checked_team(const PlayerState& s, const Record& ids);
    static Action<bool> set_team(PlayerState& s, const Record& ids);
    static Action<bool> set_defense(PlayerState& s, const Record& ids);
    static Action<bool> auto_team(PlayerState& s);
    static bool preset_slot_ok(const PlayerState& s, int64_t slot);
    static Action<bool> save_team_preset(PlayerState& s, int64_t slot);
    static Action<bool> rename_team_preset(PlayerState& s, int64_t slot, const Record& value);
    // value: the GearRestore record {"moved", "missing"}, null when refused.
    static Action<Record> load_team_preset(PlayerState& s, int64_t slot);
    // {"battle", "reward"}, or {} for a stage that is not open.
    static Action<Record> fight_stage(PlayerState& s, ActionContext& ctx, int64_t i,
                                      bool series = false);
    // A stage fight with a friend's hero: the unit joins a team of fewer than four, else takes
    // the last place; no challenge is paid, and the reward names the friend under "support".
    static Action<Record> fight_stage_supported(PlayerState& s, ActionContext& ctx, int64_t i,
                                                const Record& support_unit,
                                                const std::string& friend_name);
    // Pays a won stage fight into reward.
    static void complete_stage(PlayerState& s, ActionContext& ctx, int64_t i, Record& reward,
                               const Record& battle, bool series);
    static bool repeat_allowed(const PlayerState& s, int64_t stage, int64_t count);
    static Action<Record> start_stage_repeat(PlayerState& s, ActionContext& ctx, int64_t stage,
                                             int64_t count);
    static Action<Record> next_stage_repeat(PlayerState& s, ActionContext& ctx,
                                            const std::string& run_id, int64_t step);
    static ActionOutcome stop_stage_repeat(PlayerState& s, const std::string& run_id);

    // The fight of a team against enemies with a seed from the context: the result with its
    // "units" (the team, then the enemies) and "attackers". rounds <= 0 keeps the default
    // limit; guarantee: the power guarantee of story, tower, raid and trials fights.
    static BattleResult run_fight(ActionContext& ctx, const Record& team, const Record& enemies,
                                  int rounds = 0, bool guarantee = true);

    // Tower and trials.
    // Keys left on that day (UNLIMITED_KEYS while keys are unlimited); a count of another day
    // starts again.
    static int64_t tower_keys_left(PlayerState& s, const std::string& day);
    // {"battle", "reward"}; the reward is {} after a loss.
    static Action<Record> fight_tower(PlayerState& s, ActionContext& ctx, int64_t floor_n);
    // The week renewed (saved, no redraw) and the trials' status.
    static Action<Record> trials_status(PlayerState& s, ActionContext& ctx);
    // {"battle", "trials", "new_title"}.
    static Action<Record> fight_trial(PlayerState& s, ActionContext& ctx, int64_t tier);

    // Quests, login calendar, idle chest and achievements.
    // Adds an amount that may come from a replaced file: a negative one counts as 0, and a
    // total past the largest number stays there.
    static void add_amount(int64_t& field, int64_t amount);
    // Grants the currencies of a reward; the reward with each currency as granted, {} for an
    // empty reward (then nothing changes).
    static Record give_reward(PlayerState& s, const Record& reward);
    static Action<Record> claim_quest(PlayerState& s, ActionContext& ctx, const std::string& id);
    static Action<Record> claim_login(PlayerState& s, ActionContext& ctx);
    // Every claimable daily then weekly quest, in two passes, granted once as their sum.
    static Action<Record> claim_all_quests(PlayerState& s, ActionContext& ctx);
    // Event points of the daily quests claimed so far, into reward.
    static void event_quests(PlayerState& s, ActionContext& ctx, Record& reward);
    // The notices of event point reports: completed missions, then milestones reached.
    static std::vector<std::string> event_notices(const Record& progress);
    // The idle chest's state, started now when it has no start time.
    static const Record& afk_state(PlayerState& s, ActionContext& ctx);
    static Record afk_status(PlayerState& s, ActionContext& ctx);
    static Action<Record> claim_afk(PlayerState& s, ActionContext& ctx);
    static Action<Record> quick_afk(PlayerState& s, ActionContext& ctx);
    // What the achievements count on this state.
    static AchievementCounters achievement_counters(const PlayerState& s);
    // The achievement input as a record {stages_cleared, gacha, collection, tower, achievements}.
    static Record achievement_state(const PlayerState& s);
    static Record achievement_status(const PlayerState& s);
    static Action<bool> claim_achievement(PlayerState& s, const std::string& id);
    // {"count", "gems", "titles"} of every finished row not yet claimed, in catalogue order.
    static Action<Record> claim_all_achievements(PlayerState& s);

    // Wardrobe, shops, test tools and the reset.
    static Action<bool> set_avatar(PlayerState& s, const Record& av);
    static Action<bool> buy_cosmetic(PlayerState& s, const std::string& slot,
                                     const std::string& id);
    static Action<bool> set_title(PlayerState& s, const std::string& id);
    // The shard shop's week key, the counts started again on a new week.
    static std::string shard_week(PlayerState& s, ActionContext& ctx);
    // {"week", "ends", "offers"} with "left" on each offer.
    static Record shard_shop_status(PlayerState& s, ActionContext& ctx);
    // {"got", "shop"}.
    static Action<Record> shard_buy(PlayerState& s, ActionContext& ctx,
                                    const std::string& offer_id);
    // The packaged gem shop file {"beta_free", "packs"}.
    static const Record& shop_config();
    static Action<int64_t> buy_gems(PlayerState& s, const std::string& pack_id);
    static ActionOutcome test_next_day(PlayerState& s, ActionContext& ctx);
    static ActionOutcome add_test_gems(PlayerState& s);
    static ActionOutcome add_test_resources(PlayerState& s);
    // A new game that keeps the look, the wardrobe, the titles, the stories seen and the shard
    // shop's weekly counts.
    static ActionOutcome reset(PlayerState& s, ActionContext& ctx);
    // One copy of each starter hero missing, and the starter team when the team is empty.
    static void give_starters(PlayerState& s);
    // "+%s gemmes" and "Cadeau envoyé à %d joueur%s.", empty for none.
    static std::string gems_added_text(int64_t gems);
    static std::string gift_sent_text(int64_t sent);

    // The steps of every offline start, and of a new account's first state on the server: the
    // quest periods of the day, every starter hero (and the starter team when the team is empty),
    // the starter gear once, and the pioneer title while the shop is in its free beta.
    static void start_run(PlayerState& s, const Clock& clock);
    // A new game: the fields of an empty save repaired (a fresh idle chest from now), then the
    // steps of a start.
    static void new_game(PlayerState& s, const Clock& clock);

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
