/*
 * Sets up a player's state over a read-only catalogue and answers what the rules ask before
 * changing it: ownership, caps, costs and whether a payment is covered. The queries build on each
 * other: awaken_info and max_level_of use awakening_of, which uses owns, and can_level_up uses
 * next_level_cost. A hero missing from the collection therefore shows up as -1 or an empty record.
 * None of these queries changes the state; PlayerRules asks first, then does the paying and
 * raising itself.
 */
#include "game/player_state.h"

#include "game/rule_books.h"
#include "rules/awakening_config.h"
#include "rules/gacha_config.h"

namespace ardanel {

namespace {

// The catalogue's banners as the summon machine takes them.
Record _banner_list(const Record& banners) {
    // Keeps the entries and drops their keys.
    Record out = Record::array();
    for (const auto& [key, entry] : banners.items()) out.push_back(entry);
    return out;
}

}  // namespace

// The catalogue member is declared before the references, so it is initialised first and they can
// bind to its parts; moving it below them would break that. A null catalogue is replaced by an
// empty one, and the shared pointer keeps the referenced parts alive.
PlayerState::PlayerState(std::shared_ptr<const Catalogue> catalogue_in,
                         std::unique_ptr<Rng> gacha_rng)
    : catalogue(catalogue_in ? std::move(catalogue_in) : std::make_shared<const Catalogue>()),
      heroes(catalogue->heroes),
      heroes_by_id(catalogue->heroes_by_id),
      banners(catalogue->banners),
      banner(catalogue->banner),
      stage_data(catalogue->stage_data) {
    avatar = CosmeticConfig::default_avatar();
    gacha = std::make_unique<GachaSystem>(heroes, _banner_list(banners),
                                          get_string(banner, "featured_id"), std::move(gacha_rng));
    quests = std::make_unique<QuestSystem>(catalogue->quests);
}

PlayerState::~PlayerState() = default;

Record PlayerState::default_achievements() {
    return Record{{"claimed", Record::array()}, {"pvp_wins", 0}, {"raid_attacks", 0}};
}

// Presets, their gear and their names are matched by index, so these three defaults need the same
// length.
Record PlayerState::default_team_presets() {
    return Record::array({Record::array(), Record::array(), Record::array()});
}

Record PlayerState::default_team_preset_gear() {
    return Record::array({Record::object(), Record::object(), Record::object()});
}

Record PlayerState::default_team_preset_names() {
    return Record::array({"Équipe 1", "Équipe 2", "Équipe 3"});
}

Record PlayerState::default_tower() {
    return Record{{"best", 0}, {"keys_day", ""}, {"keys_used", 0}};
}

Record PlayerState::default_shard_shop() {
    return Record{{"week", ""}, {"bought", Record::object()}};
}

std::string PlayerState::today(const Clock& clock) const {
    return QuestSystem::period_keys(clock, static_cast<int>(day_offset)).day;
}

// The presence of the key decides, not the number stored under it. An empty id is never owned.
bool PlayerState::owns(const std::string& id) const {
    return !id.empty() && collection.is_object() && collection.contains(id);
}

// Separates a hero not owned (-1) from one owned without an awakening entry (0).
int PlayerState::awakening_of(const std::string& id) const {
    if (!owns(id)) return -1;
    return static_cast<int>(get_int(awakening, id, 0));
}

int64_t PlayerState::dupes_of(const std::string& id) const {
    return get_int(dupes, id, 0);
}

// A missing entry reads as level 1, also for a hero not owned, so ownership has to be checked
// separately.
int PlayerState::level_of(const std::string& id) const {
    return static_cast<int>(get_int(levels, id, 1));
}

int PlayerState::max_level_of(const std::string& id) const {
    // The -1 of a hero not owned is raised to 0, giving the cap of an unawakened hero.
    return AwakeningConfig::max_level(std::max(0, awakening_of(id)));
}

Record PlayerState::awaken_info(const std::string& id) const {
    const int current = awakening_of(id);
    if (current < 0 || current >= GachaConfig::MAX_AWAKENING) return Record::object();
    // The price is that of the step being reached: a hero at 2 gets target 3 and the cost for 3. A
    // catalogue entry without a rarity is priced as 3.
    const int target = current + 1;
    const int rarity = static_cast<int>(get_int(catalogue->hero(id), "rarity", 3));
    const int64_t cost = AwakeningConfig::cost(rarity, target);
    const int64_t spare = dupes_of(id);
    return Record{{"target", target},
                  {"cost", cost},
                  {"dupes", spare},
                  {"stones", stones},
                  {"ready", spare >= 1 && stones >= cost}};
}

Record PlayerState::next_level_cost(const std::string& id) const {
    // A hero not owned has no next level: the next load would drop what was paid for it.
    if (!owns(id)) return Record::object();
    const int level = level_of(id);
    if (level >= max_level_of(id)) return Record::object();
    // Priced by the current level: a hero at 5 pays level_cost(5) to reach 6.
    const LevelCost cost = CombatConfig::level_cost(level);
    return Record{{"gold", cost.gold}, {"potions", cost.potions}};
}

bool PlayerState::can_level_up(const std::string& id) const {
    const Record cost = next_level_cost(id);
    // An empty cost means there is no next level, not a free one, so it is turned away before
    // amounts are compared.
    if (cost.empty()) return false;
    return gold >= get_int(cost, "gold") && potions >= get_int(cost, "potions");
}

int64_t PlayerState::camp_change_cost() const {
    if (camp.empty() || camp_changes <= 0) return 0;
    return CombatConfig::CAMP_CHANGE_GEMS;
}

int64_t PlayerState::gem_cost(int64_t count, const std::string& banner_key) const {
    if (banner_key == "beginner") {
        // Multiplying before dividing keeps the integer result exact for a full batch, the one
        // size can_pay accepts on this banner: it comes to BEGINNER_MULTI_GEMS.
        return GachaConfig::BEGINNER_MULTI_GEMS * count / GachaConfig::MULTI_PULL_COUNT;
    }
    return GachaConfig::GEMS_PER_PULL * count;
}

bool PlayerState::beginner_open() const {
    // One pull left is enough here, while can_pay wants a whole batch left.
    return gacha->beginner_left() > 0;
}

bool PlayerState::can_pay(int64_t count, const std::string& banner_key) const {
    // Without this, a count of zero would pass the ticket test, and a negative one would make
    // summon add tickets.
    if (count <= 0) return false;
    // "beginner" is not a key of banners, so it needs its own exception here.
    if (banner_key != "beginner" && !banners.contains(banner_key)) return false;
    if (banner_key == "beginner") {
        if (count != GachaConfig::MULTI_PULL_COUNT || gacha->beginner_left() < count) return false;
    }
    // A banner with an empty pool would take the payment and draw nothing.
    if (!gacha->can_pull(banner_key)) return false;
    // Either currency must cover the full count by itself, matching the choice summon makes when
    // it pays.
    return tickets >= count || gems >= gem_cost(count, banner_key);
}

}  // namespace ardanel
