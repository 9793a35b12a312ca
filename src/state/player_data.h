#pragma once
// PlayerData: the player's whole state for the run, the game's actions on it, and the
// interface's message bus (screens read the fields and redraw on `changed`).

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "rules/stage_data.h"

namespace ardanel {

class Api;
class GachaSystem;
class QuestSystem;
class WebPush;

class PlayerData : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* SAVE_PATH = "save.json";
    static constexpr int64_t START_GEMS = 0;
    static constexpr int64_t START_TICKETS = 0;
    static constexpr int64_t TEST_GEMS = 1600;
    static constexpr int TEAM_SIZE = 4;
    static constexpr int64_t UNLIMITED = 9999;
    static constexpr std::array<std::string_view, 4> STARTERS{"brann", "pip", "elwin", "ilo"};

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

    // Starts the run's state: every default, the device settings, the hero catalogue, the rule
    // objects, the mode from the link, and offline the game itself. The first one created is
    // the run's instance.
    explicit PlayerData(Api& api, QObject* parent = nullptr);
    ~PlayerData() override;
    static PlayerData* instance();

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

    // Look, titles, events, idle chest.
    Record avatar;  // the catalogue's default look, taken at start
    bool avatar_custom = false;
    Record cosmetics = Record::array();  // "slot:piece"
    Record titles = Record::array();
    std::string title;
    Record event_progress = Record::object();
    Record afk = Record::object();

    // Account and social, as the server tells them.
    int64_t user_id = 0;
    Record shard_shop = default_shard_shop();
    Record story_seen = Record::array();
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

    // The hero catalogue: entries in file order and by id, the "featured" banner, all banners.
    Record heroes = Record::array();
    Record heroes_by_id = Record::object();
    Record banner = Record::object();
    Record banners = Record::object();

    // Rule objects of the run.
    std::unique_ptr<GachaSystem> gacha;
    StageData stage_data;
    std::unique_ptr<QuestSystem> quests;

    int64_t day_offset = 0;
    // The run plays against the server; fixed when the run starts.
    const bool online;
    bool logged_in = false;
    std::string username;
    bool admin = false;
    Record guild;  // null outside a guild

    static Record default_achievements();
    static Record default_team_presets();
    static Record default_team_preset_gear();
    static Record default_team_preset_names();
    static Record default_tower();
    static Record default_shard_shop();
    static std::string save_path();
    static std::string local_settings_path();

    // The test tools show offline, and online for an administrator only.
    bool test_tools_allowed() const { return !online || admin; }

    // The offline save. load_game answers false when there is no save to read, and the run
    // then starts as a new game.
    bool load_game();
    void save_game();
    // The record save_game writes, from the current fields.
    Record save_record() const;

    // Writes news_seen (resp. push_off) into local.cfg, keeping every other key of the file.
    bool save_news_seen() const;
    bool save_push_off() const;

    // The server call of every action: the normalised answer, or {} on failure (the error has
    // then been shown; a 401 has also ended the session). A "state" is applied and each "mail"
    // line shown as a notice.
    QCoro::Task<Record> remote(std::string method, std::string path,
                               std::optional<Record> body = std::nullopt);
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
    void _load_heroes();
    void _give_starters();
    void _start_offline();
    // Offline gear records: created, appended to the bag and returned.
    Record _new_item(const std::string& slot, int64_t rarity);
    Record _new_rune(const std::string& type, int64_t rarity);
    void _give_starter_gear();
    // A title of the catalogue, once; the first one becomes the title shown.
    void _grant_title(const std::string& id);
    // Seconds since the run started, on the app clock's monotonic time.
    double _seconds_since_start() const;
    void _apply_state(const Record& s, Record* own);
    // story_seen from the server's list and the scenes seen here that it lacks.
    void _merge_story(const Record& server);
    void _mail_notice(int64_t before);
    // Each "mail" line of an answer as a notice, in order.
    void _show_mail(const Record& answer);

    Api& _api;
    bool _save_held = false;  // an unreadable save stayed in place: never write over it
    int64_t _start_msec = 0;

    int64_t _tower_keys_online = 0;         // tower keys left today, as the server counts them
    Record _story_data = Record::object();  // the story file, read on first use
    std::shared_ptr<WebPush> _web_push;     // the push bridge, made on first use
    std::string _push_key;                  // the server's push key, fetched once per run
    std::string _client_day;                // the day the client report last went out
    double _last_remote_refresh = 0.0;      // seconds since start of the last day-change refresh
};

}  // namespace ardanel
