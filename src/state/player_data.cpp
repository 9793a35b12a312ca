#include "state/player_data.h"

#include "core/clock.h"
#include "core/packaged_files.h"
#include "core/settings_file.h"
#include "net/api.h"
#include "net/user_folder.h"
#include "rules/data_cache.h"
#include "state/rule_books.h"

namespace ardanel {

namespace {
PlayerData* s_instance = nullptr;
}  // namespace

PlayerData::PlayerData(Api& api, QObject* parent)
    : QObject(parent), online(api.enabled()), _api(api) {
    if (!s_instance) s_instance = this;
    _start_msec = app_clock().monotonic_msec();
    avatar = CosmeticConfig::default_avatar();
    _load_local_settings();
    _load_heroes();
    gacha = std::make_unique<GachaSystem>(heroes, get_string(banner, "featured_id"));
    quests = std::make_unique<QuestSystem>();
    // Online the fields wait for the first server state; the main screen starts the log-in.
    if (!online) _start_offline();
}

PlayerData::~PlayerData() {
    if (s_instance == this) s_instance = nullptr;
}

PlayerData* PlayerData::instance() {
    return s_instance;
}

Record PlayerData::default_achievements() {
    return Record{{"claimed", Record::array()}, {"pvp_wins", 0}, {"raid_attacks", 0}};
}

Record PlayerData::default_team_presets() {
    return Record::array({Record::array(), Record::array(), Record::array()});
}

Record PlayerData::default_team_preset_gear() {
    return Record::array({Record::object(), Record::object(), Record::object()});
}

Record PlayerData::default_team_preset_names() {
    return Record::array({"Équipe 1", "Équipe 2", "Équipe 3"});
}

Record PlayerData::default_tower() {
    return Record{{"best", 0}, {"keys_day", ""}, {"keys_used", 0}};
}

Record PlayerData::default_shard_shop() {
    return Record{{"week", ""}, {"bought", Record::object()}};
}

std::string PlayerData::save_path() {
    return UserFolder::file(SAVE_PATH);
}

std::string PlayerData::local_settings_path() {
    return UserFolder::file(LOCAL_SETTINGS);
}

void PlayerData::_load_local_settings() {
    SettingsFile cfg;
    if (!cfg.load(local_settings_path())) return;
    // A news id from a file anyone can edit: clamped like every outside count.
    news_seen = clamp_count(cfg.get_int(NEWS_SECTION, NEWS_KEY, 0));
    push_off = cfg.get_bool(PUSH_SECTION, PUSH_KEY, false);
}

bool PlayerData::save_news_seen() const {
    return SettingsFile::update(local_settings_path(), NEWS_SECTION, NEWS_KEY,
                                std::to_string(news_seen));
}

bool PlayerData::save_push_off() const {
    return SettingsFile::update(local_settings_path(), PUSH_SECTION, PUSH_KEY,
                                push_off ? "true" : "false");
}

void PlayerData::_load_heroes() {
    // A missing or malformed catalogue leaves the run without heroes or banners rather than
    // stopping it; the packaged data test guards the shipped file.
    const Record file = PackagedFiles::data("heroes");
    for (const Record& entry : get_array(file, "banners")) {
        const Record& id = get_value(entry, "id");
        if (id.is_string()) banners[id.get<std::string>()] = entry;
    }
    banner = banners.is_object() && banners.contains("featured") ? banners["featured"]
                                                                 : Record::object();
    for (const Record& entry : get_array(file, "heroes")) {
        const Record& id = get_value(entry, "id");
        if (!id.is_string()) continue;
        Record hero = entry;
        hero["rarity"] = trunc_to_int(get_double(entry, "rarity", 0.0));
        heroes.push_back(hero);
        heroes_by_id[id.get<std::string>()] = std::move(hero);
    }
}

double PlayerData::_seconds_since_start() const {
    return static_cast<double>(app_clock().monotonic_msec() - _start_msec) / 1000.0;
}

}  // namespace ardanel
