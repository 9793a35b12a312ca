#pragma once
// PlayerData: the run's PlayerState with its actions online (one server call) and offline (the
// rules and the save), and the interface's message bus (screens read the fields and redraw on
// `changed`).

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "game/player_rules.h"
#include "game/player_state.h"
#include "net/endpoints.h"
#include "net/page_host.h"
#include "rules/gear_config.h"

namespace ardanel {

class Api;
class WebPush;

class PlayerData : public QObject, public PlayerState {
    Q_OBJECT

  public:
    static constexpr const char* SAVE_PATH = "save.json";
    static constexpr int64_t TEST_GEMS = PlayerRules::TEST_GEMS;
    static constexpr int64_t UNLIMITED = GearConfig::UNLIMITED_KEYS;
    static constexpr const char* FRIENDS_OFFLINE =
        "La liste d'amis nécessite une connexion au serveur.";

    // The device's own settings, the same in both modes.
    static constexpr const char* LOCAL_SETTINGS = "local.cfg";
    static constexpr const char* NEWS_SECTION = "actualites";
    static constexpr const char* NEWS_KEY = "vu";
    static constexpr const char* PUSH_SECTION = "notifications";
    static constexpr const char* PUSH_KEY = "coupees";

    static constexpr const char* MAIL_ONE = "Nouveau courrier ! Menu → Boîte aux lettres";
    static constexpr const char* MAIL_MANY = "%d courriers t'attendent : Menu → Boîte aux lettres";
    // A day-change refresh of the server state waits this long after the last one (and after
    // the start of the run).
    static constexpr double REMOTE_REFRESH_GAP = 60.0;
    // The longest list of story scenes seen that a state may bring.
    static constexpr size_t STORY_SEEN_MAX = 4096;

    // Starts the run's state: every default, the device settings, the catalogue, the rule
    // objects, the mode from the link, and offline the game itself. The first one created is
    // the run's instance.
    explicit PlayerData(Api& api, QObject* parent = nullptr);
    ~PlayerData() override;
    static PlayerData* instance();

    // Account and social, as the server tells them.
    int64_t user_id = 0;
    int64_t news_seen = 0;
    int64_t mail_count = 0;
    int64_t friend_requests = 0;
    bool recovery_ready = false;
    bool email_enabled = false;
    bool age_confirmed = false;
    std::string account_email;
    std::string email_pending;
    int64_t support_remaining = 0;
    int64_t push_devices = 0;
    bool push_off = false;
    int64_t today_pvp = 0;
    int64_t today_raid = 0;

    // The run plays against the server; fixed when the run starts.
    const bool online;
    bool logged_in = false;
    std::string username;
    bool admin = false;
    Record guild;  // null outside a guild

    static std::string save_path();
    static std::string local_settings_path();

    // The test tools show offline, and online for an administrator only.
    bool test_tools_allowed() const { return !online || admin; }

    // The offline save. load_game answers false when there is no save to read, and the run
    // then starts as a new game.
    bool load_game();
    void save_game();

    // Writes news_seen (resp. push_off) into local.cfg, keeping every other key of the file.
    bool save_news_seen() const;
    bool save_push_off() const;

    // The server call of every action: the normalised answer, or {} on failure (the error has
    // then been shown; a 401 has also ended the session). A "state" is applied and each "mail"
    // line shown as a notice.
    QCoro::Task<Record> remote(std::string method, std::string path,
                               std::optional<Record> body = std::nullopt);
    // The same for a route of the endpoint description (its path parameters written in).
    QCoro::Task<Record> remote(const Endpoint& endpoint, std::optional<Record> body = std::nullopt,
                               std::vector<Record> path_args = {});
    // The HTTP status of the last answer remote received, 0 when none came: a screen tells a
    // refusal from a lost answer by it.
    int last_status() const { return _last_status; }
    // Whether the link holds a login session.
    bool has_session() const;
    // Replaces the fields from a server state (a missing key resets its field), then emits
    // `changed`. The second form takes the state's subtrees rather than copying them.
    void apply_state(const Record& s);
    void apply_state(Record&& s);
    // Logs in, or creates the account and logs in. The empty text on success, else the message.
    QCoro::Task<std::string> login(std::string user, std::string password, bool create,
                                   std::string email = {}, bool age_confirmed = false);
    // True when the stored session was accepted; false at once without one.
    QCoro::Task<bool> resume_session();
    QCoro::Task<void> logout();
    // Fetches the state again and remembers when.
    QCoro::Task<void> refresh_remote();
    // A day-change refresh may go out: logged in, and more than a minute since the last one
    // and since the start of the run.
    bool remote_refresh_due() const;

    // Push notifications of this device, through the hosting page, and the daily client report.
    static constexpr const char* PUSH_ON_NOTICE = "Notifications activées sur cet appareil.";
    static constexpr const char* PUSH_OFF_NOTICE = "Notifications désactivées sur cet appareil.";
    // The run's push bridge, made on first use.
    WebPush& web_push();
    // The page's push state online; "unsupported" offline.
    std::string push_status();
    // Switches push on for this device: the page's result ("ok" also when the server refused
    // the subscription, whose error toast has then shown), or "error" without the server's key.
    QCoro::Task<std::string> push_enable();
    // Switches push off for this device, whatever the page and the server answer.
    QCoro::Task<void> push_disable();
    // Renews the subscription silently when push is on here (online, in a page, granted).
    QCoro::Task<void> push_auto_sync();
    // Tells the server once a day per run which kind of client this is.
    QCoro::Task<void> report_client();
    // "android", "installe", "mobile" or "ordinateur": of the run, and by its rule.
    std::string client_kind() const;
    static std::string client_kind(BuildKind build, const PageTraits& page);
    // The context of the offline rules: the app clock and the process-wide generator.
    ActionContext action_context() const;

    // Days and the campaign, read on the app clock.
    std::string today() const;
    using PlayerState::stage_reward;
    Record stage_reward(int64_t i, bool first) const;

    // Summoning and hero growth (each online: one server call; offline: the rule, the save).
    QCoro::Task<Record> summon(int64_t count, std::string banner_key = "featured");
    QCoro::Task<int> awaken(std::string id);
    QCoro::Task<int> level_up(std::string id, int64_t times = 1);
    QCoro::Task<int> level_up_team();
    QCoro::Task<bool> set_camp(std::string new_camp);
    // Offline step, also used by the shard shop: "new", "dupe" or "overflow".
    std::string add_copy(const std::string& id);

    // Gear and runes.
    QCoro::Task<bool> equip_item(std::string uid, std::string hero_id);
    QCoro::Task<bool> upgrade_item(std::string uid);
    QCoro::Task<int64_t> salvage_items(Record uids);
    QCoro::Task<int64_t> salvage_runes(Record uids);
    QCoro::Task<bool> set_gear_locked(std::string uid, bool locked, bool rune = false);
    QCoro::Task<Record> compare_item(std::string uid, std::string hero);
    QCoro::Task<bool> socket_rune(std::string rune_uid, std::string item_uid, int64_t index);
    QCoro::Task<bool> unsocket_rune(std::string rune_uid);

    // Teams, presets, stage fights and series.
    QCoro::Task<bool> toggle_team(std::string id);
    QCoro::Task<void> auto_team();
    QCoro::Task<void> set_defense(Record ids);
    QCoro::Task<bool> save_team_preset(int64_t slot);
    QCoro::Task<bool> rename_team_preset(int64_t slot, std::string value);
    QCoro::Task<bool> load_team_preset(int64_t slot);
    QCoro::Task<Record> fight_stage(int64_t i, int64_t support_user = 0, bool series = false);
    QCoro::Task<Record> start_stage_repeat(int64_t stage, int64_t count);
    QCoro::Task<Record> next_stage_repeat(std::string run_id, int64_t step);
    QCoro::Task<void> stop_stage_repeat(std::string run_id);

    // Stories: plays a scene once (nothing for an empty id, one already seen or one the story
    // file lacks), waiting until the main screen has played it.
    QCoro::Task<void> story(std::string id);

    // Tower, raid and trials. The raid is the server's: offline its calls answer {} unsent.
    int64_t tower_keys_left();
    QCoro::Task<Record> fight_tower(int64_t floor_n);
    QCoro::Task<Record> raid_status();
    QCoro::Task<Record> raid_attack();
    QCoro::Task<Record> trials_status();
    QCoro::Task<Record> fight_trial(int64_t tier);

    // Quests, idle chest, achievements and event points.
    // Offline: renews the quest periods (saving when they changed). Online: when the device's
    // day has passed the server's quest day, a fresh state at most once a minute.
    void refresh_quests();
    QCoro::Task<Record> claim_quest(std::string id);
    QCoro::Task<Record> claim_login();
    QCoro::Task<Record> claim_all_quests();
    Record afk_status();
    QCoro::Task<Record> claim_afk();
    QCoro::Task<Record> quick_afk();
    Record achievement_state() const;
    Record achievement_status() const;
    QCoro::Task<bool> claim_achievement(std::string id);
    QCoro::Task<Record> claim_all_achievements();
    // A notice for each completed mission and each milestone reached.
    void event_notices(const Record& progress);

    // Wardrobe, shops, test tools and the account.
    bool owns_cosmetic(const std::string& slot, const std::string& id) const;
    QCoro::Task<bool> set_avatar(Record av);
    QCoro::Task<bool> buy_cosmetic(std::string slot, std::string id);
    QCoro::Task<bool> set_title(std::string id);
    QCoro::Task<Record> shard_shop_status();
    QCoro::Task<Record> shard_buy(std::string offer_id);
    const Record& shop_config() const;
    QCoro::Task<int64_t> buy_gems(std::string pack_id);
    // amounts: "tickets", "gems", "gold", "potions" (0 when absent). Players reached.
    QCoro::Task<int64_t> admin_gift(std::string target, Record amounts, std::string message);
    QCoro::Task<void> test_next_day();
    QCoro::Task<void> add_test_gems();
    QCoro::Task<void> add_test_resources();
    QCoro::Task<void> reset();
    QCoro::Task<bool> reset_account(bool leave_guild);

    // Social, mail, arena and news: the server's records, {} offline unsent.
    QCoro::Task<Record> fetch_profile(int64_t uid);
    // Offline an empty mailbox {"pending": [], "history": []}.
    QCoro::Task<Record> mail_list();
    // id below 0 claims every pending mail.
    QCoro::Task<Record> mail_claim(int64_t id = -1);
    QCoro::Task<Record> meta();
    QCoro::Task<Record> pvp_status();
    QCoro::Task<Record> pvp_refresh();
    QCoro::Task<Record> pvp_attack(std::string key);
    // The chat poll, on the direct road: {} on any failure, silently, the session kept.
    QCoro::Task<Record> chat_fetch(std::string channel, int64_t after);
    QCoro::Task<Record> chat_send(std::string channel, std::string text);
    QCoro::Task<Record> friends_status();
    QCoro::Task<Record> friends_search(std::string query);
    QCoro::Task<Record> friend_action(std::string action, int64_t other_id);
    QCoro::Task<Record> gift_all_friends();
    // Online the server's feed when it answers one, else (and offline) the packaged one.
    QCoro::Task<Record> news();
    Record local_news() const;
    bool has_unseen_news() const;
    void mark_news_seen();

  Q_SIGNALS:
    void changed();
    void notice(const QString& text);
    void error(const QString& text);
    void session_required();

    void open_wardrobe_requested();
    void open_chat_requested(const QString& channel);
    // fallback: what the caller knows of the player ("username", "title", "camp", "avatar").
    void open_profile_requested(qint64 user_id, const ardanel::Record& fallback);
    void open_mail_requested();
    void open_shop_requested();
    void open_shard_shop_requested();
    void open_account_requested();
    void open_sound_requested();
    void open_news_requested();
    void open_notify_requested();
    void open_event_requested(const QString& event_id);
    void open_achievements_requested();
    void open_trials_requested();
    void open_support_requested();
    void open_friends_requested();
    void open_meta_requested();

    void story_requested(const QString& id);
    void story_done();

  private:
    friend struct PlayerDataProbe;  // tests read the run's own fields

    void _load_local_settings();
    void _give_starters();
    void _start_offline();
    // A title of the catalogue, once; the first one becomes the title shown.
    void _grant_title(const std::string& id);
    // What follows an offline rule: its refusal shown, the save written, `changed` emitted.
    void _finish(const ActionOutcome& outcome);
    template <class T>
    T _finish(Action<T>&& action) {
        _finish(static_cast<const ActionOutcome&>(action));
        return std::move(action.value);
    }
    // Seconds since the run started, on the app clock's monotonic time.
    double _seconds_since_start() const;
    void _apply_state(const Record& s, Record* own);
    // story_seen from the server's list and the scenes seen here that it lacks.
    void _merge_story(const Record& server);
    void _mail_notice(int64_t before);
    // Each "mail" line of an answer as a notice, in order.
    void _show_mail(const Record& answer);
    // The server's push key, asked until it gives one, then kept for the run.
    QCoro::Task<std::string> _push_public_key();
    // Registers a subscription (the page's JSON text) with the server: true when accepted.
    QCoro::Task<bool> _push_register(std::string json_text);
    // Stores whether push is off on this device and emits `changed`.
    void _set_push_off(bool value);

    Api& _api;
    bool _save_held = false;  // an unreadable save stayed in place: never write over it
    int64_t _start_msec = 0;

    int64_t _tower_keys_online = 0;      // tower keys left today, as the server counts them
    int _last_status = 0;                // the HTTP status of remote's last answer
    int64_t _story_requests = 0;         // scenes asked of the main screen so far
    int64_t _story_dones = 0;            // scenes it has finished playing
    std::shared_ptr<WebPush> _web_push;  // the push bridge, made on first use
    std::string _push_key;               // the server's push key, fetched once per run
    std::string _client_day;             // the day the client report last went out
    double _last_remote_refresh = 0.0;   // seconds since start of the last day-change refresh
};

}  // namespace ardanel
