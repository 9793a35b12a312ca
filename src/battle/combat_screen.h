#pragma once
// The combat screen ("combat"): the list view with its three tabs, the fight view where every
// battle of the game is played back from its log, and the result panel above it. The main
// screen owns one; the trials dialog owns another, which it drives through play_external.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/rng.h"
#include "rules/battle_sim.h"
#include "ui/shell_services.h"

class QComboBox;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

namespace ardanel {

class BattleReplay;
class Button;
class FightView;
class PlayerData;
class StageData;
class TextLabel;
class Ticker;

class CombatScreen : public BattleScreen {
    Q_OBJECT
  public:
    static inline const QString DEFAULT_EXTERNAL_BACK = QStringLiteral("Retour à la guilde");
    static inline const QString SERIES_HINT = QStringLiteral(
        "En ligne, les séries continuent en arrière-plan. Maximum 10 combats, arrêt sur défaite "
        "ou avec « Arrêter la série ».");
    static inline const QString POWER_RULE = QStringLiteral(
        "Puissance au moins égale au seuil : victoire garantie en histoire, Tour, raid et "
        "Épreuves. En Arène et en GvG, pas de victoire garantie : la composition de l'équipe "
        "décide.");

    // seed: the screen's cosmetic generator (phases, offsets, pitch); tests fix it.
    // adopts_series: this instance takes up the series the server runs in the background. Only
    // the main screen's does; the trials dialog's passes false, else it would play series steps
    // over the trial it shows.
    explicit CombatScreen(PlayerData& player, uint64_t seed, QWidget* parent = nullptr,
                          bool adopts_series = true);
    explicit CombatScreen(PlayerData& player, QWidget* parent = nullptr, bool adopts_series = true);
    ~CombatScreen() override;

    void open_mode(const QString& mode) override;
    void play_external(const QString& title, const Record& battle, const QString& enemy_title,
                       const QString& outcome, const QString& result_title = {}) override;

    // The label of the result's back button after an external playback ("Retour à la guilde"
    // when not set).
    QString external_back;

    // The decor of the backdrop for a fight of that mode: the chapter's decor (with "_boss" on
    // its last stage) for a stage, "tower", "arena", and for an external fight "arena" when its
    // title names a guild war, else "void".
    static QString decor_for(const QString& mode, const QString& title, int stage_index,
                             const StageData& stages);

    // What the screen shows, for the owner and the tests.
    const QString& list_mode() const { return _list_mode; }
    const QString& mode() const { return _mode; }
    bool busy() const { return _busy; }
    bool fight_shown() const;
    bool result_shown() const;
    FightView* field() const { return _field; }
    BattleReplay* replay() const { return _replay.get(); }
    Button* result_back() const { return _result_back; }
    // The series being played: its id (empty when none) and the fights done and asked.
    const QString& repeat_id() const { return _repeat_id; }
    int repeat_step() const { return _repeat_step; }
    int repeat_total() const { return _repeat_total; }
    Rng& rng() { return _rng; }
    bool adopts_series() const { return _adopts_series; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _build_list_view();
    void _build_fight_view();
    void _build_result_panel();
    void _refresh_list();
    void _show_list();
    void _cycle_speed();
    void _on_back();
    void _show_result();
    // A playback of that battle with that fight title, once _mode and its texts are set; false
    // when it was abandoned for a newer one or the screen went.
    QCoro::Task<bool> _play(BattleResult result, QString title);
    bool _page_hidden() const;
    // The fight title, cut with an ellipsis to the fight view's width.
    void _show_title();

    PlayerData& _player;
    SeededRng _rng;
    const bool _adopts_series;

    QString _list_mode = QStringLiteral("story");
    QString _mode = QStringLiteral("stage");
    int _stage_index = -1;
    int _chapter_i = 0;  // the story chapter shown
    Record _reward = Record::object();
    QString _external_text, _external_result_title;
    QString _title;
    bool _busy = false;
    BattleResult _result;

    QWidget* _list_view = nullptr;
    Button* _tabs[3] = {nullptr, nullptr, nullptr};
    TextLabel* _series_hint = nullptr;
    TextLabel* _last_series = nullptr;
    TextLabel* _list_title = nullptr;
    TextLabel* _power_line = nullptr;
    TextLabel* _power_rule = nullptr;
    TextLabel* _info_line = nullptr;
    QScrollArea* _list_area = nullptr;
    QVBoxLayout* _rows = nullptr;

    QWidget* _fight_view = nullptr;
    TextLabel* _title_line = nullptr;
    TextLabel* _round_line = nullptr;
    Button* _speed_button = nullptr;
    Button* _skip_button = nullptr;
    Button* _series_stop = nullptr;
    TextLabel* _player_caption = nullptr;
    TextLabel* _enemy_caption = nullptr;
    FightView* _field = nullptr;
    QTextEdit* _log = nullptr;
    std::unique_ptr<BattleReplay> _replay;

    QWidget* _result_panel = nullptr;
    TextLabel* _result_title = nullptr;
    TextLabel* _result_text = nullptr;
    Button* _result_back = nullptr;

    // ---- The result panel's follow-ups and the repeat series (combat_result.cpp,
    // combat_series.cpp).
    friend struct CombatScreenProbe;
    static constexpr double SERIES_GAP = 2.0;    // seconds from a step's result to the next
    static constexpr double SERIES_RETRY = 5.0;  // seconds before an unanswered step is asked again
    // The panel's text and buttons for each kind of fight.
    QString _result_stage(bool win);
    QString _result_tower(bool win);
    QString _result_external(bool win, QString& title, QColor& color);
    QString _result_arena(bool win);
    QString _event_points(const Record& reward);
    void _celebrate(bool win);
    // The next stage or floor after a win, -1 when none.
    int _next_index() const;
    void _on_next();
    void _on_retry();
    // Plays a fight's answer in that mode: _mode, _stage_index, _reward, the enemy caption.
    QCoro::Task<bool> _play_answer(QString mode, int index, Record answer, QString title);

    // Opens a series of count fights on cleared stage i, then plays it (_busy is set).
    QCoro::Task<void> _start_repeat(int i, int count);
    // The held series, step after step, until it ends, is lost or is stopped.
    QCoro::Task<void> _run_series();
    // Forgets the held series and tells the server (none when no id was held).
    QCoro::Task<void> _stop_repeat();
    // Forgets the held series without telling the server.
    void _drop_repeat();
    // Each frame while the screen is shown: the last-series line and the taking up of an
    // automatic series.
    void _series_frame();
    // A wait of seconds on the frame clock; false when the screen went meanwhile.
    QCoro::Task<bool> _wait(double seconds);

    QString _repeat_id;
    int _repeat_step = 0, _repeat_total = 0, _repeat_left = 0;
    bool _repeat_stopping = false;
    // Ids stopped or refused in this run: never taken up again, even while the server's state
    // still holds them as automatic.
    std::vector<QString> _repeat_closed;
    QWidget* _result_frame = nullptr;
    QWidget* _heroes_row = nullptr;
    Button* _result_next = nullptr;
    Button* _result_retry = nullptr;
    Button* _result_series_stop = nullptr;
    Ticker* _fade = nullptr;
    double _fade_t = 0.0;

    // ---- The story and tower tabs (combat_story_tab.cpp, combat_tower_tab.cpp) ----
  public:
    // The fill of a locked stage or floor.
    static QColor locked_veil();
    // "Défis 1/3 · +20 gemmes par défi, une seule fois": the challenges met on a stage over
    // those of the configuration, with the gems each pays (a range when they differ).
    static QString challenge_header(int done, const Record& challenges);
    // The loot rarities of a floor: "★3/★4/★5", those of weight above 0.
    static QString tower_loot(int64_t floor_n);
    int chapter_shown() const { return _chapter_i; }
    int map_stage() const { return _map_stage; }
    qint64 support_user() const { return _support_user; }
    // The count of the series selector: 1 for a single fight.
    int series_count() const;

  private:
    void _build_story_controls(QVBoxLayout* column);
    void _refresh_story_controls();
    void _refresh_story(int64_t shown_power);
    QWidget* _stage_panel(int i, int64_t shown_power);
    void _select_map_stage(int index);
    QCoro::Task<void> _load_supports();
    // Whether the power shown counts the chosen friend's hero.
    bool _support_counted() const;
    int64_t _selected_team_power() const;
    QCoro::Task<void> _start_battle(int i);
    void _refresh_tower(int64_t shown_power);
    QCoro::Task<void> _start_tower(int floor_n);

    int _map_stage = -1;
    qint64 _support_user = 0;
    qint64 _support_owner = 0;
    bool _support_loading = false;
    std::map<qint64, Record> _support_heroes;  // the hero each offered friend lends
    QString _support_long;                     // the load's explanation, for one redraw
    QComboBox* _chapter_select = nullptr;
    QWidget* _support_row = nullptr;
    QComboBox* _support_select = nullptr;
    Button* _support_button = nullptr;
    TextLabel* _support_info = nullptr;
    QComboBox* _series_select = nullptr;

    // ---- The arena tab (combat_arena_tab.cpp) ------------------------------------------------
  public:
    // The French date of a day key, "lundi 5 janvier" for "2026-01-05" (the weekday taken from
    // the day number); a text that is not a real date (three numbers, a month of 1 to 12, a day
    // within its month) comes back unchanged.
    static QString _date_fr(const QString& date);
    // The arena's texts, pure: the info line, the record on the rank line, the season's reward
    // lines, one line of the last fights, a pseudo with its guild tag, a title's name.
    static QString arena_info_text(const Record& pvp);
    static QString arena_rank_text(const Record& pvp);
    static QStringList arena_tier_lines(const Record& pvp);
    static QString arena_log_text(const Record& fight);
    static QString arena_pseudo(const Record& player);
    // The name of a title id, the id itself when the catalogue lacks it.
    static QString title_text(const std::string& id);
    // The result text of an arena answer, event points aside; new_titles gets the names of the
    // titles it brought.
    static QString arena_result_text(const Record& answer, QStringList* new_titles = nullptr);
    // At most this many ladder rows are drawn (each one builds an animated figure).
    static constexpr size_t LADDER_ROWS = 100;
    static inline const QString ARENA_OFFLINE =
        QStringLiteral("L'Arène oppose de vrais joueurs : elle a besoin du serveur.");
    static inline const QString ARENA_LOADING = QStringLiteral("Chargement de l'Arène…");

    const Record& pvp() const { return _pvp; }
    bool pvp_loading() const { return _pvp_loading; }
    // Takes a status as a load would and shows the tab drawn from it (the benchmarks build the
    // tab from one without a server).
    void show_arena_status(const Record& pvp);

  private:
    // Loads the status once at a time (never offline); redraws the tab if it is still shown.
    QCoro::Task<void> _load_arena();
    // The tab's rows and info line from _pvp.
    void _show_arena();
    // "Actualiser": new opponents.
    QCoro::Task<void> _refresh_arena();
    QCoro::Task<void> _start_arena(Record opponent);
    // "Actualiser" is pressable only while no load, refresh or attack waits.
    void _sync_arena_refresh();
    QWidget* _arena_player_panel();
    // The pseudo, rating, rank and next league of the panel built by _arena_player_panel.
    void _fill_player_panel(QWidget* panel);
    QWidget* _arena_rule_box();
    QWidget* _arena_opponent_row(const Record& opponent, bool can_fight);
    // The pseudo, numbers, heroes and fight button of a row built by _arena_opponent_row.
    void _fill_opponent_row(QWidget* row, const Record& opponent, bool can_fight);
    QWidget* _arena_ladder_row(const Record& entry);
    // The rank, pseudo and numbers of a ladder row built by _arena_ladder_row.
    void _fill_ladder_row(QWidget* row, const Record& entry);
    QWidget* _arena_rewards_panel();
    // A piece of the drawn tab (a panel, a row, a line) and the source it was drawn from.
    struct ArenaPiece {
        std::string source;
        QPointer<QWidget> widget;
    };
    bool _is_arena_piece(const QWidget* row) const;
    // Takes every piece out of the rows and frees it.
    void _drop_arena_pieces();
    // Frees the pieces left unused and puts the drawn ones in the rows, in order.
    void _place_arena_pieces(std::vector<ArenaPiece>& unused);

    Record _pvp = Record::object();
    bool _pvp_loading = false;
    bool _pvp_refreshing = false;
    QPointer<Button> _pvp_refresh_button;
    std::vector<ArenaPiece> _arena_pieces;  // in the order of the rows
    // ---- end of the arena tab -------------------------------------------------------------
};

// Puts the combat screen in the main screen's factory of "combat".
void install_combat_screen();

}  // namespace ardanel
