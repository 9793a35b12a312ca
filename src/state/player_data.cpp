#include "state/player_data.h"

#include "core/clock.h"
#include "core/rng.h"
#include "core/settings_file.h"
#include "game/rule_books.h"
#include "net/api.h"
#include "net/user_folder.h"

namespace ardanel {

namespace {
PlayerData* s_instance = nullptr;
}  // namespace

PlayerData::PlayerData(Api& api, QObject* parent)
    : QObject(parent), PlayerState(Catalogue::packaged()), online(api.enabled()), _api(api) {
    if (!s_instance) s_instance = this;
    _start_msec = app_clock().monotonic_msec();
    _load_local_settings();
    // The main screen's story_done ends the wait of one story request, in request order.
    connect(this, &PlayerData::story_done, this, [this] { ++_story_dones; });
    // Online the fields wait for the first server state; the main screen starts the log-in.
    if (!online) _start_offline();
}

PlayerData::~PlayerData() {
    if (s_instance == this) s_instance = nullptr;
}

PlayerData* PlayerData::instance() {
    return s_instance;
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

ActionContext PlayerData::action_context() const {
    return ActionContext{app_clock(), global_rng()};
}

std::string PlayerData::today() const {
    return PlayerState::today(app_clock());
}

Record PlayerData::stage_reward(int64_t i, bool first) const {
    return PlayerState::stage_reward(i, first, today());
}

void PlayerData::_finish(const ActionOutcome& outcome) {
    if (!outcome.error.empty()) Q_EMIT error(QString::fromStdString(outcome.error));
    if (outcome.save) save_game();
    if (outcome.changed) Q_EMIT changed();
}

double PlayerData::_seconds_since_start() const {
    return static_cast<double>(app_clock().monotonic_msec() - _start_msec) / 1000.0;
}

}  // namespace ardanel
