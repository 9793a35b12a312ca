// The server road of the online mode: one call per action, the state it answers applied
// wholesale, and the log-in session.

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_set>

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

// The subtrees of one state, taken into the fields: a subtree equal to what a field holds
// leaves it alone, and the subtrees of a state that its owner gives up are moved, not copied.
class _Subtrees {
  public:
    // own: the same state when it may be taken apart, else null.
    _Subtrees(const Record& s, Record* own) : _s(s), _own(own) {}

    // The field takes the member when it is a list (resp. an object), else def.
    void list(Record& field, std::string_view key) { _take(field, key, true, empty_array()); }
    void map(Record& field, std::string_view key, const Record& def = empty_object()) {
        _take(field, key, false, def);
    }
    // An int map: every value made whole; a map already whole is taken as it is.
    void int_map(Record& field, std::string_view key) {
        const Record& v = get_object(_s, key);
        const bool whole = std::all_of(v.begin(), v.end(), [](const Record& n) {
            return n.is_number_integer() && _int_of(n) == n;  // an unsigned past int64 is not
        });
        if (whole) return map(field, key);
        Record out = Record::object();
        for (const auto& [k, n] : v.items()) out[k] = _int_of(n);
        keep(field, std::move(out));
    }
    // A field made from the state: replaced only when it differs.
    static void keep(Record& field, Record&& made) {
        if (field != made) field = std::move(made);
    }

  private:
    void _take(Record& field, std::string_view key, bool list, const Record& def) {
        const Record& v = get_value(_s, key);
        if (list ? !v.is_array() : !v.is_object()) {
            if (field != def) field = def;
            return;
        }
        // The member lies inside *_own, which the caller gave up: moving it out is allowed.
        Record* from = _own ? &const_cast<Record&>(v) : nullptr;
        if (list && field.is_array()) {
            // Entry by entry: an answer that changed one item replaces that item alone.
            if (field.size() > v.size()) {
                field.erase(field.begin() + static_cast<std::ptrdiff_t>(v.size()), field.end());
            }
            for (size_t i = 0; i < field.size(); ++i) {
                if (field[i] != v[i]) field[i] = from ? std::move((*from)[i]) : v[i];
            }
            for (size_t i = field.size(); i < v.size(); ++i) {
                field.push_back(from ? std::move((*from)[i]) : v[i]);
            }
            return;
        }
        if (field == v) return;
        if (from) {
            field = std::move(*from);
        } else {
            field = v;
        }
    }
    const Record& _s;
    Record* _own;
};

}  // namespace

void PlayerData::apply_state(const Record& s) {
    _apply_state(s, nullptr);
}

void PlayerData::apply_state(Record&& s) {
    _apply_state(s, &s);
}

void PlayerData::_apply_state(const Record& s, Record* own) {
    _Subtrees take(s, own);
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
    take.int_map(collection, "collection");
    take.int_map(levels, "levels");
    take.int_map(awakening, "awakening");
    take.int_map(dupes, "dupes");
    take.list(team, "team");
    // The presets are cleaned against the new collection, their gear against the new presets.
    take.keep(team_presets,
              StrategyConfig::clean_presets(get_value(s, "team_presets"), collection));
    take.keep(team_preset_gear,
              StrategyConfig::clean_preset_gear(get_value(s, "team_preset_gear"), team_presets));
    take.keep(team_preset_names, StrategyConfig::clean_names(get_value(s, "team_preset_names")));
    take.map(trials, "trials");
    take.map(battle_repeat, "battle_repeat");
    take.map(battle_repeat_last, "battle_repeat_last");
    take.map(stage_challenges, "stage_challenges");
    take.list(defense, "defense");
    stages_cleared = _int(s, "stages_cleared");
    take.keep(achievements, AchievementConfig::migrate(get_object(s, "achievements")));
    take.map(event_progress, "event_progress");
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
    take.list(items, "items");
    take.list(runes, "runes");
    take.map(tower, "tower", default_tower());
    _tower_keys_online = _int(s, "tower_keys_left");
    take.keep(avatar, CosmeticConfig::clean(get_object(s, "avatar")));
    avatar_custom = get_bool(s, "avatar_custom");
    take.list(cosmetics, "cosmetics");
    take.list(titles, "titles");
    title = get_string(s, "title");
    user_id = _int(s, "user_id");
    const Record& today = get_object(s, "today");
    today_pvp = _int(today, "pvp");
    today_raid = _int(today, "raid");
    take.map(shard_shop, "shard_shop", default_shard_shop());
    gacha->from_dict(get_object(s, "gacha"));
    quests->from_dict(get_object(s, "quests"));
    day_offset = _int(s, "day_offset");
    username = get_string(s, "username");
    admin = get_bool(s, "admin");
    take.map(guild, "guild", Record());
    _merge_story(get_array(s, "story"));

    const int64_t mail_before = mail_count;
    mail_count = _int(s, "mail_count");
    friend_requests = _int(s, "friend_requests");
    support_remaining = _int(s, "support_remaining");
    push_devices = _int(s, "push_devices");
    _mail_notice(mail_before);

    Q_EMIT changed();
}

void PlayerData::_merge_story(const Record& server) {
    // The server's list, then each scene seen on this device whose acknowledgement the server
    // lacks: it stays seen. Looked up in a set, and never longer than STORY_SEEN_MAX.
    Record story = Record::array();
    std::unordered_set<std::string_view> seen;
    const auto add = [&](const Record& id) {
        if (story.size() >= STORY_SEEN_MAX || !id.is_string()) return;
        // The view points into the text the record owns, which stays put when the list grows.
        story.push_back(id);
        seen.insert(story.back().get_ref<const std::string&>());
    };
    for (const Record& id : server) add(id);
    for (const Record& id : story_seen) {
        if (id.is_string() && !seen.count(id.get_ref<const std::string&>())) add(id);
    }
    _Subtrees::keep(story_seen, std::move(story));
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
    // The caller gets the whole answer back, so the state is read, not taken: only what
    // changed is copied.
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
    ApiResult result =
        co_await _api.call_api("POST", create ? "/auth/register" : "/auth/login", std::move(body));
    if (!result.ok) co_return result.error;

    Record answer = normalized(std::move(result.data));
    const Record& token = get_value(answer, "token");
    // Without both there is no session to keep: nothing is stored.
    if (!token.is_string() || token.get<std::string>().empty() ||
        !get_value(answer, "state").is_object()) {
        co_return Api::ERROR_REFUSED;
    }
    _api.save_session(token.get<std::string>());
    // The answer is dropped here: its state moves into the fields.
    apply_state(std::move(answer["state"]));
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

bool PlayerData::has_session() const { return _api.has_session(); }

bool PlayerData::remote_refresh_due() const {
    return logged_in && _seconds_since_start() - _last_remote_refresh > REMOTE_REFRESH_GAP;
}

}  // namespace ardanel
