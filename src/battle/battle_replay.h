#pragma once
// The playback of one battle's event log on the fight view: the log cut into batches at its
// snapshots, each batch animated by the event that decides it, every wait scaled by the speed
// chosen, and "Passer" running the rest to its end at once.

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointF>
#include <QString>
#include <array>
#include <coroutine>
#include <functional>
#include <span>
#include <string>

#include "core/record.h"
#include "rules/battle_sim.h"

namespace ardanel {

class Rng;
class Ticker;

// What a playback shows on: the fighters and effects of the field, the round line, the log and
// the sounds. Fighter indexes are unit indexes; the replay asks `has` before naming one.
class ReplayStage {
  public:
    virtual ~ReplayStage() = default;

    // Builds the fighters of the battle's units (the player's first) and lays them out.
    virtual void build(const Record& units, int player_count, double speed) = 0;
    // Unit slots of the field (snapshot rows past it are not shown); a unit may have no fighter.
    virtual int fighter_count() const = 0;
    virtual bool has(int i) const = 0;
    virtual QPointF center(int i) const = 0;
    virtual double attack_impact_delay(int i) const = 0;
    // The fighters' speed factor, for the motions and texts started from now on.
    virtual void set_speed(double speed) = 0;

    virtual void apply_state(int i, const UnitSnapshot& s) = 0;
    virtual void play_attack(int i, QPointF target, bool strong) = 0;
    virtual void play_cast(int i, const QColor& color) = 0;
    virtual void play_hurt(int i) = 0;
    virtual void flash(int i, const QColor& color) = 0;
    virtual void float_text(int i, const QString& text, const QColor& color, bool big) = 0;
    virtual void die(int i, bool animated) = 0;
    // The boss entrance: the fighter fades from transparent to opaque.
    virtual void fade_in(int i, double seconds) = 0;

    // Effects of the field; durations are already divided by the speed.
    virtual void bolt(QPointF from, QPointF to, const QColor& color, bool big, double seconds) = 0;
    virtual void sparkles(QPointF at, const QColor& color, double speed) = 0;
    virtual void shake(double amount) = 0;
    virtual void banner(const QString& text, double speed) = 0;
    virtual void skill_flash(const QString& hero_id, QPointF at, const QColor& color,
                             double lifetime) = 0;

    virtual void round_line(const QString& text) = 0;
    // One line of rich text for the battle log.
    virtual void log_line(const QString& html) = 0;
    virtual void sound(const QString& name, double gain_db, double pitch) = 0;
};

class BattleReplay : public QObject {
    Q_OBJECT
  public:
    // Seconds of one acting turn at speed x1, and the factors the speed button cycles through.
    static constexpr double BASE_DELAY = 0.65;
    static constexpr std::array<double, 3> SPEEDS = {1.0, 2.0, 4.0};
    // The pause between the end of the log and the result panel: never scaled, never skipped.
    static constexpr double END_PAUSE = 0.6;
    static inline const QColor COL_BURN = QColor(0xff, 0x9a, 0x3c);
    static inline const QColor COL_WOUND = QColor(0xc0, 0x6b, 0xd6);
    static inline const QString POWER_FINISH = QStringLiteral("Ascendant de puissance");

    // Cosmetic draws (the pitch of the hits) come from rng, the screen's own generator.
    BattleReplay(ReplayStage& stage, Rng& rng, QObject* parent = nullptr);
    ~BattleReplay() override;

    // The speed: the index in SPEEDS stays from fight to fight.
    int speed_index() const { return _speed_i; }
    double speed() const { return SPEEDS[static_cast<size_t>(_speed_i)]; }
    void cycle_speed();
    void set_speed_index(int i);

    // "Passer": every wait from now on returns at once, and the wait under way ends now (the rest
    // of the log is walked before this returns). Kept until the next playback starts.
    void skip();
    bool skipping() const { return _skip; }
    bool running() const { return _running; }

    // One playback: a frame for the field's final size, the fighters, the boss entrance, the
    // log, the last snapshot and the pause. skip_from_start: the page is hidden. Answers false
    // when the replay was abandoned (a newer playback, or the replay destroyed).
    QCoro::Task<bool> play(BattleResult result, bool skip_from_start);

    // Seconds since the playback's start on the replay's own clock.
    double now() const { return _now; }
    // Every step the playback shows, one line each, with the time in milliseconds.
    void set_trace(std::function<void(const std::string&)> trace) { _trace = std::move(trace); }

  Q_SIGNALS:
    void speed_changed(double speed);

  private:
    struct Wake;
    friend struct Wake;

    // Waits of the walk. Each adds to a deadline that accumulates, so that a frame's leftover is
    // never lost: a playback lasts the sum of its waits, ended within one frame.
    Wake _wait(double seconds);
    Wake _pause(double seconds);
    Wake _next_frame();
    void _frame(double dt);
    void _wake();

    QCoro::Task<bool> _entrance();
    QCoro::Task<bool> _replay();
    QCoro::Task<bool> _animate_batch(std::span<const BattleEvent> batch,
                                     std::span<const UnitSnapshot> snapshot);
    void _status_events(std::span<const BattleEvent> events);
    void _show_event(const BattleEvent& e, int actor, bool skill);
    void _apply_snapshot(std::span<const UnitSnapshot> snapshot);

    // Units as the log names them.
    const Record& _unit(int i) const;
    QString _field(int i, const char* key) const;
    QString _name(int i) const;
    bool _is_player(int i) const { return i >= 0 && i < _player_count; }
    // The unit's name in its side's colour, escaped, for the log.
    QString _name_html(int i) const;
    QColor _element_color(int i) const;

    // Each call of the stage, written to the trace too.
    void _log(const QString& html);
    void _float(int i, const QString& text, const QColor& color, bool big = false);
    void _sound(const QString& name, double db, bool random_pitch = false);
    void _banner(const QString& text);
    void _skill_flash(int i, QPointF at, const QColor& color);
    void _trace_line(const std::string& line);

    ReplayStage& _stage;
    Rng& _rng;
    Ticker* _ticker = nullptr;
    std::function<void(const std::string&)> _trace;

    BattleResult _result;
    int _player_count = 0;
    int _speed_i = 0;
    bool _skip = false;
    bool _running = false;
    bool _gone = false;
    // The playback in force: an older one still suspended ends at its next step.
    quint64 _generation = 0;

    double _now = 0.0;
    double _deadline = 0.0;
    std::coroutine_handle<> _waiting;
    bool _waiting_frame = false;
    bool _skippable = true;
};

}  // namespace ardanel
