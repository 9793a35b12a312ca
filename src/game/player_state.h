#pragma once
// PlayerState: one player's whole state as plain data (every field of the save, the defence
// team, the summon machine and the quests) over a read-only catalogue, and the queries that read
// it. The client's PlayerData and the stand-in server hold one each.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/record.h"
#include "core/rng.h"
#include "game/catalogue.h"
#include "rules/combat_config.h"
#include "rules/gacha_system.h"
#include "rules/quest_system.h"
#include "rules/stage_data.h"

namespace ardanel {

class PlayerState {
  public:
    static constexpr int64_t START_GEMS = 0;
    static constexpr int64_t START_TICKETS = 0;
    static constexpr int TEAM_SIZE = 4;
    static constexpr std::array<std::string_view, 4> STARTERS{"brann", "pip", "elwin", "ilo"};

    // gacha_rng: the summon machine's generator (a randomly seeded one when null).
    explicit PlayerState(std::shared_ptr<const Catalogue> catalogue,
                         std::unique_ptr<Rng> gacha_rng = nullptr);
    virtual ~PlayerState();
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    // Currencies.
    int64_t gems = START_GEMS;
    int64_t tickets = START_TICKETS;
    int64_t gold = 0;
    int64_t shards = 0;
    int64_t potions = 0;
    int64_t stones = 0;

    // Heroes: hero id -> copies ever obtained (a key means owned), level, awakening 0..6,
    // spare copies.
    Record collection = Record::object();
    Record levels = Record::object();
    Record awakening = Record::object();
    Record dupes = Record::object();
    Record team = Record::array();
    Record defense = Record::array();

    // Progress.
    int64_t stages_cleared = 0;
    Record achievements = default_achievements();
    Record team_presets = default_team_presets();
    Record team_preset_gear = default_team_preset_gear();
    Record team_preset_names = default_team_preset_names();
    Record trials = Record::object();
    Record battle_repeat = Record::object();
    Record battle_repeat_last = Record::object();
    Record stage_challenges = Record::object();  // stage index as text -> challenge ids met
    std::string camp;
    int64_t camp_changes = 0;

    // Gear.
    Record items = Record::array();
    Record runes = Record::array();
    int64_t next_uid = 1;
    bool gear_starter = false;
    Record tower = default_tower();

    // Look, titles, events, idle chest, stories.
    Record avatar;  // the catalogue's default look, taken at start
    bool avatar_custom = false;
    Record cosmetics = Record::array();  // "slot:piece"
    Record titles = Record::array();
    std::string title;
    Record event_progress = Record::object();
    Record afk = Record::object();
    Record shard_shop = default_shard_shop();
    Record story_seen = Record::array();
    int64_t day_offset = 0;

    // The player's summon machine and quests.
    std::unique_ptr<GachaSystem> gacha;
    std::unique_ptr<QuestSystem> quests;

    // The catalogue the state reads, and its parts by their old names.
    const std::shared_ptr<const Catalogue> catalogue;
    const Record& heroes;
    const Record& heroes_by_id;
    const Record& banners;  // banner key -> Banner ("beginner" is not among them)
    const Record& banner;   // the "featured" banner
    const StageData& stage_data;

    static Record default_achievements();
    static Record default_team_presets();
    static Record default_team_preset_gear();
    static Record default_team_preset_names();
    static Record default_tower();
    static Record default_shard_shop();

    // The save: every key of SaveData::KEYS from the fields, and back from a repaired save.
    Record save_record() const;
    void load_save(Record repaired);

    // Days.
    // The game day key: the clock's local date moved on by day_offset days.
    std::string today(const Clock& clock) const;

    // Heroes.
    bool owns(const std::string& id) const;
    // -1 when not owned, else 0..6.
    int awakening_of(const std::string& id) const;
    int64_t dupes_of(const std::string& id) const;
    int level_of(const std::string& id) const;
    int max_level_of(const std::string& id) const;
    // {"target", "cost", "dupes", "stones", "ready"}, or {} when not owned or fully awakened.
    Record awaken_info(const std::string& id) const;
    // {"gold", "potions"} of the next level, {} at the cap or for a hero not owned.
    Record next_level_cost(const std::string& id) const;
    bool can_level_up(const std::string& id) const;
    int64_t camp_change_cost() const;

    // Summoning.
    int64_t gem_cost(int64_t count, const std::string& banner_key = "featured") const;
    bool beginner_open() const;
    bool can_pay(int64_t count, const std::string& banner_key = "featured") const;

    // Gear.
    // The items the hero wears, in list order.
    Record gear_of(const std::string& hero_id) const;
    // The first item (rune) of that uid, an empty object when none.
    const Record& find_item(const std::string& uid) const;
    const Record& find_rune(const std::string& uid) const;
    Record runes_by_uid() const;
    // {"before", "after"}: the hero's four figures without and with the item; {} for an item
    // or hero not owned.
    Record compare_item(const std::string& uid, const std::string& hero) const;

    // Units.
    // The battle unit of an owned hero with its gear, runes and awakening, without synergies;
    // runes_map: rune uid -> rune (all runes when null).
    Record hero_unit(const std::string& id, const Record* runes_map = nullptr) const;
    // Every owned hero, strongest first (equal powers in catalogue order), no synergies.
    Record owned_units() const;
    // The owned heroes among ids, in that order, with the team's synergies.
    Record units_of(const Record& ids) const;
    Record team_units() const;
    int64_t team_power() const;

    // Campaign.
    bool is_stage_unlocked(int64_t i) const;
    // What a win of stage i would pay on that day: {"first", "gems", "gold", "potions",
    // "event"?}.
    Record stage_reward(int64_t i, bool first, const std::string& day) const;
    // The scene the story file ties to a stage ("before" or "after_first_win"), "" when none.
    std::string story_trigger(const std::string& kind, int64_t stage_index) const;
    // Whether the story file holds that scene.
    bool has_scene(const std::string& id) const;
    bool story_was_seen(const std::string& id) const;

  private:
    // The hero's unit with the bonus of the given items over the given runes.
    Record _unit_with(const std::string& id, const Record& worn, const Record& runes_map) const;
};

}  // namespace ardanel
