// The server road of the online mode: one call per action, the state it answers applied
// wholesale, and the log-in session.

#include <algorithm>
#include <limits>

#include "core/clock.h"
#include "core/text.h"
#include "game/rule_books.h"
#include "net/api.h"
#include "rules/data_cache.h"
#include "state/player_data.h"

namespace ardanel {

namespace {

// The coercions of a server state: a value of another kind than expected (a text for a
// number, a list for a record) reads as the field's default.
int64_t _int_of(const Record& v) {
    if (v.is_number_integer()) return to_int(v, 0);
    return trunc_to_int(to_double(v, 0.0));
}

int64_t _int(const Record& s, std::string_view key) {
    return _int_of(get_value(s, key));
}

Record _int_map(const Record& s, std::string_view key) {
    Record out = Record::object();
    for (const auto& [k, v] : get_object(s, key).items()) out[k] = _int_of(v);
    return out;
}

Record _list(const Record& s, std::string_view key) {
    return get_array(s, key);
}

Record _map(const Record& s, std::string_view key) {
    return get_object(s, key);
}

Record _map_or(const Record& s, std::string_view key, Record def) {
    const Record& v = get_value(s, key);
    return v.is_object() ? v : def;
}

}  // namespace

void PlayerData::apply_state(const Record& s) {
    logged_in = true;

    recovery_ready = get_bool(s, "recovery_ready");
    email_enabled = get_bool(s, "email_enabled");
    age_confirmed = get_bool(s, "age_confirmed");
    account_email = get_string(s, "account_email");
    email_pending = get_string(s, "email_pending");
    gems = _int(s, "gems");
    tickets = _int(s, "tickets");
    gold = _int(s, "gold");
    shards = _int(s, "shards");
    potions = _int(s, "potions");
    stones = _int(s, "stones");
    collection = _int_map(s, "collection");
    levels = _int_map(s, "levels");
    awakening = _int_map(s, "awakening");
    dupes = _int_map(s, "dupes");
    team = _list(s, "team");
    // The presets are cleaned against the new collection, their gear against the new presets.
    team_presets = StrategyConfig::clean_presets(get_value(s, "team_presets"), collection);
    team_preset_gear =
        StrategyConfig::clean_preset_gear(get_value(s, "team_preset_gear"), team_presets);
    team_preset_names = StrategyConfig::clean_names(get_value(s, "team_preset_names"));
    trials = _map(s, "trials");
    battle_repeat = _map(s, "battle_repeat");
    battle_repeat_last = _map(s, "battle_repeat_last");
    stage_challenges = _map(s, "stage_challenges");
    defense = _list(s, "defense");
    stages_cleared = _int(s, "stages_cleared");
    achievements = AchievementConfig::migrate(_map(s, "achievements"));
    event_progress = _map(s, "event_progress");
    // The idle chest fills from the server's figure, counted on the device's clock.
    const Record& afk_view = get_object(s, "afk_view");
    const Record& afk_quick = get_object(s, "afk");
    afk = Record::object();
    int64_t since = 0;
    if (__builtin_sub_overflow(app_clock().unix_seconds(), _int(afk_view, "seconds"), &since)) {
        since = _int(afk_view, "seconds") < 0 ? std::numeric_limits<int64_t>::max()
                                              : std::numeric_limits<int64_t>::min();
    }
    afk["since"] = since;
    afk["quick_day"] = get_string(afk_quick, "quick_day");
    afk["quick_used"] = _int(afk_quick, "quick_used");
    camp = get_string(s, "camp");
    camp_changes = _int(s, "camp_changes");
    items = _list(s, "items");
    runes = _list(s, "runes");
    tower = _map_or(s, "tower", default_tower());
    _tower_keys_online = _int(s, "tower_keys_left");
    avatar = CosmeticConfig::clean(_map(s, "avatar"));
    avatar_custom = get_bool(s, "avatar_custom");
    cosmetics = _list(s, "cosmetics");
    titles = _list(s, "titles");
    title = get_string(s, "title");
    user_id = _int(s, "user_id");
    const Record& today = get_object(s, "today");
    today_pvp = _int(today, "pvp");
    today_raid = _int(today, "raid");
    shard_shop = _map_or(s, "shard_shop", default_shard_shop());
    gacha->from_dict(_map(s, "gacha"));
    quests->from_dict(_map(s, "quests"));
    day_offset = _int(s, "day_offset");
    username = get_string(s, "username");
    admin = get_bool(s, "admin");
    guild = _map_or(s, "guild", Record());

    // A scene seen on this device whose acknowledgement the server lacks stays seen.
    Record story = Record::array();
    for (const Record& id : get_array(s, "story")) {
        if (id.is_string()) story.push_back(id);
    }
    for (const Record& id : story_seen) {
        if (std::find(story.begin(), story.end(), id) == story.end()) story.push_back(id);
    }
    story_seen = std::move(story);

    const int64_t mail_before = mail_count;
    mail_count = _int(s, "mail_count");
    friend_requests = _int(s, "friend_requests");
    support_remaining = _int(s, "support_remaining");
    push_devices = _int(s, "push_devices");
    _mail_notice(mail_before);

    Q_EMIT changed();
}

void PlayerData::_mail_notice(int64_t before) {
    if (mail_count <= before) return;
    if (mail_count == before + 1) {
        Q_EMIT notice(QString::fromUtf8(MAIL_ONE));
        return;
    }
    std::string text = MAIL_MANY;
    text.replace(text.find("%d"), 2, std::to_string(mail_count));
    Q_EMIT notice(QString::fromStdString(text));
}

void PlayerData::_show_mail(const Record& answer) {
    for (const Record& line : get_array(answer, "mail")) {
        if (line.is_string()) Q_EMIT notice(QString::fromStdString(line.get<std::string>()));
    }
}

QCoro::Task<Record> PlayerData::remote(std::string method, std::string path,
                                       std::optional<Record> body) {
    ApiResult result = co_await _api.call_api(std::move(method), std::move(path), std::move(body));
    _last_status = result.code;
    if (!result.ok) {
        if (result.code == 401) {
            _api.clear_session();
            logged_in = false;
            Q_EMIT session_required();
        }
        Q_EMIT error(QString::fromStdString(result.error));
        co_return Record::object();
    }
    Record answer = normalized(std::move(result.data));
    // A "state" that is not a record is no state at all: applying it would wipe every field.
    const Record& state = get_value(answer, "state");
    if (state.is_object()) apply_state(state);
    _show_mail(answer);
    co_return answer;
}

QCoro::Task<Record> PlayerData::remote(const Endpoint& endpoint, std::optional<Record> body,
                                       std::vector<Record> path_args) {
    // A path word or number the route does not take is never sent.
    if (!endpoint_args_fit(endpoint, path_args)) co_return Record::object();
    co_return co_await remote(std::string(endpoint.method), endpoint_path(endpoint, path_args),
                              std::move(body));
}

QCoro::Task<std::string> PlayerData::login(std::string user, std::string password, bool create,
                                           std::string email, bool age_confirmed) {
    Record body = Record::object();
    body["username"] = std::move(user);
    body["password"] = std::move(password);
    if (create) {
        if (!email.empty()) body["email"] = trim(email);
        body["age_confirmed"] = age_confirmed;
    }
    // The direct road: a refusal is the log-in panel's to show, and a 401 ends nothing.
    const ApiResult result =
        co_await _api.call_api("POST", create ? "/auth/register" : "/auth/login", std::move(body));
    if (!result.ok) co_return result.error;

    const Record answer = normalized(result.data);
    const Record& token = get_value(answer, "token");
    const Record& state = get_value(answer, "state");
    // Without both there is no session to keep: nothing is stored.
    if (!token.is_string() || token.get<std::string>().empty() || !state.is_object()) {
        co_return Api::ERROR_REFUSED;
    }
    _api.save_session(token.get<std::string>());
    apply_state(state);
    _show_mail(answer);
    co_return std::string();
}

QCoro::Task<bool> PlayerData::resume_session() {
    if (!_api.has_session()) co_return false;
    const Record answer = co_await remote("GET", "/me");
    co_return !answer.empty();
}

QCoro::Task<void> PlayerData::logout() {
    // The server forgets the token; whatever it answers, the session ends here.
    co_await _api.call_api("POST", "/auth/logout");
    _api.clear_session();
    logged_in = false;
    mail_count = 0;
    story_seen = Record::array();
    Q_EMIT session_required();
}

QCoro::Task<void> PlayerData::refresh_remote() {
    _last_remote_refresh = _seconds_since_start();
    co_await remote("GET", "/me");
}

bool PlayerData::remote_refresh_due() const {
    return logged_in && _seconds_since_start() - _last_remote_refresh > REMOTE_REFRESH_GAP;
}

}  // namespace ardanel
