/*
 * Shows a finished battle on a ReplayStage by walking its recorded events in a coroutine that
 * sleeps between steps. play runs the entrance, then _replay, which cuts the events into batches
 * closed by a snapshot and hands each to _animate_batch. The sleeping walk is held in _waiting and
 * resumed by a ticker frame, a skip, a new play or the destructor. After each wait the walk learns
 * whether it is still the current playback; on false it must return at once, because _result and
 * the stage may by then serve another one.
 */
#include "battle_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/rng.h"
#include "engine/frame_clock.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

constexpr double EPSILON = 1e-9;
const QColor COL_GUARANTEE(0xa8, 0xe0, 0xb0);
const QColor COL_STRONG(0xff, 0xcf, 0x5c);
const QColor COL_UNFAVOURABLE(0x9a, 0xa0, 0xb4);

// html goes in as it is, so names and other outside text must be escaped before they get here.
// Both arguments are filled in one call, so a "%1" inside a name is not replaced.
QString colored(const QString& html, const QColor& color) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), html);
}

QString signed_number(int64_t v) {
    return (v >= 0 ? QStringLiteral("+") : QString()) + QString::number(v);
}

std::string color_text(const QColor& c) {
    return c.name().toStdString();
}

std::string quoted(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

}  // namespace

// Suspends the walk until the deadline, the next frame or a skip; answers whether the playback
// that waited is still the one in force.
struct BattleReplay::Wake {
    BattleReplay* replay;
    quint64 generation;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    // There is one slot for a sleeping walk, so two waits can never be pending at the same time.
    void await_suspend(std::coroutine_handle<> h) noexcept { replay->_waiting = h; }
    bool await_resume() const noexcept {
        // Also evaluated when the wait was ready and nothing was suspended, so each co_await of a
        // Wake checks for an abandoned playback.
        return !replay->_gone && generation == replay->_generation;
    }
};

BattleReplay::BattleReplay(ReplayStage& stage, Rng& rng, QObject* parent)
    : QObject(parent), _stage(stage), _rng(rng) {
    // An ordinary ticker: the replay's waits run with the motion switch off too.
    _ticker = new Ticker(this, [this](double dt) { _frame(dt); });
    _ticker->set_active(false);
}

BattleReplay::~BattleReplay() {
    // A walk still suspended ends here, touching nothing of the replay after its wait.
    _gone = true;
    // With _gone set, the resumed wait answers false and the walk unwinds while the members it
    // reads still exist.
    if (_waiting) std::exchange(_waiting, {}).resume();
}

void BattleReplay::cycle_speed() {
    set_speed_index((_speed_i + 1) % static_cast<int>(SPEEDS.size()));
}

void BattleReplay::set_speed_index(int i) {
    _speed_i = std::clamp(i, 0, static_cast<int>(SPEEDS.size()) - 1);
    // The new speed reaches the stage at once, but a wait under way keeps its deadline, and
    // _animate_batch keeps the speed it read at its start for its own waits.
    _stage.set_speed(speed());
    _trace_line("speed x" + std::to_string(static_cast<int>(speed())));
    Q_EMIT speed_changed(speed());
}

void BattleReplay::skip() {
    if (!_running || _skip) return;
    _skip = true;
    _trace_line("skip");
    // The wait under way ends now; the pause before the result is not a skippable wait.
    if (_waiting && _skippable) {
        // Later _wait calls return before touching the deadline, so from here on the walk runs
        // through without sleeping until the final pause.
        _deadline = _now;
        _wake();
    }
}

BattleReplay::Wake BattleReplay::_wait(double seconds) {
    if (_skip) return {this, _generation, true};
    // The deadline grows from the previous deadline, not from the current time, so late frames do
    // not add up. With frames of 16 ms, a wait of 0.1 s wakes at 0.112, yet a second one still
    // aims at 0.2, not 0.212. The deadline moves when this is called, so the result has to be
    // awaited right away.
    _deadline += std::max(0.0, seconds);
    _waiting_frame = false;
    _skippable = true;
    return {this, _generation, _now + EPSILON >= _deadline};
}

BattleReplay::Wake BattleReplay::_pause(double seconds) {
    // After a skip the walk is ahead of its deadline: the pause starts now.
    if (_skip) _deadline = std::max(_deadline, _now);
    _deadline += seconds;
    _waiting_frame = false;
    // A skip during this wait only sets its flag; the result still waits for the full pause.
    _skippable = false;
    return {this, _generation, _now + EPSILON >= _deadline};
}

BattleReplay::Wake BattleReplay::_next_frame() {
    _waiting_frame = true;
    _skippable = false;
    // Never ready, so the walk sleeps until the next tick even if the deadline has passed. The
    // deadline itself stays as it was.
    return {this, _generation, false};
}

void BattleReplay::_frame(double dt) {
    _now += dt;
    if (!_waiting) return;
    if (_waiting_frame) {
        // Lowered before waking, because the resumed walk may start another wait and set the flag
        // anew.
        _waiting_frame = false;
        _wake();
    } else if (_now + EPSILON >= _deadline) {
        _wake();
    }
}

void BattleReplay::_wake() {
    // The slot is emptied before the walk resumes. The walk may store its next wait there during
    // resume(), and clearing it afterwards would lose that wait and leave the replay asleep.
    if (_waiting) std::exchange(_waiting, {}).resume();
}

QCoro::Task<bool> BattleReplay::play(BattleResult result, bool skip_from_start) {
    // A playback still suspended is abandoned: it ends at once without showing more.
    ++_generation;
    const quint64 generation = _generation;
    // Must come after the generation change, so that the old walk gets false, and before _result
    // is replaced, because that walk holds references and spans into the old result.
    _wake();
    _result = std::move(result);
    const int units = _result.units.is_array() ? static_cast<int>(_result.units.size()) : 0;
    // Fighters below this index are the player's and the rest are enemies, so the count is held
    // within the unit list; a result whose units are not an array has none.
    _player_count = static_cast<int>(std::clamp<int64_t>(_result.player_count(), 0, units));
    _skip = skip_from_start;
    _running = true;
    _now = 0.0;
    _deadline = 0.0;
    _ticker->set_active(true);
    if (_skip) _trace_line("skip");

    // The field takes its final size in the first frame.
    {
        Wake frame = _next_frame();
        if (!co_await frame) co_return false;
    }
    // The length of the first frame is thrown away: waits and trace times count from the moment
    // the field is built.
    _now = 0.0;
    _deadline = 0.0;
    _stage.build(_result.units, _player_count, speed());
    _trace_line("build " + std::to_string(_stage.fighter_count()) + " fighters, " +
                std::to_string(_player_count) + " of the player");
    if (!co_await _entrance()) co_return false;
    if (!co_await _replay()) co_return false;
    // A newer playback uses the same flag and ticker, so an older walk leaves without switching
    // them off.
    if (generation != _generation) co_return false;
    _running = false;
    _ticker->set_active(false);
    _trace_line("end");
    co_return true;
}

// Announces one enemy by name: the first on the field marked as boss, or the sole enemy there.
// Several unmarked enemies get no banner and no wait. At speed 2 the fade takes 0.15 s and the
// wait 0.4 s.
QCoro::Task<bool> BattleReplay::_entrance() {
    const int fighters = _stage.fighter_count();
    int enemies = 0;
    for (int i = _player_count; i < fighters; ++i) enemies += _stage.has(i) ? 1 : 0;
    int boss = -1;
    for (int i = _player_count; i < fighters; ++i) {
        if (_stage.has(i) && (get_bool(_unit(i), "boss", false) || enemies == 1)) {
            boss = i;
            break;
        }
    }
    if (boss < 0) co_return true;
    _banner(_name(boss));
    // The fade and its wait are left out without motion or during a skip; _banner makes its own
    // check for the skip.
    if (!Visuals::instance().motion() || _skip) co_return true;
    const double spd = speed();
    _stage.fade_in(boss, 0.3 / spd);
    _trace_line("f" + std::to_string(boss) + " fade-in " + std::to_string(std::lround(300 / spd)) +
                "ms");
    Wake w = _wait(0.8 / spd);
    co_return co_await w;
}

// Events are gathered until a Snapshot, which carries the state after them. For Round, Action,
// Damage, Snapshot the batch is indexes 0 to 2 and the next one starts at 4. Round lines are shown
// as the loop meets them, hence before the batch that contains them is animated.
QCoro::Task<bool> BattleReplay::_replay() {
    const BattleResult& r = _result;
    if (r.power_guaranteed) {
        _log(colored(QStringLiteral("Victoire garantie · puissance %1 / %2 requise.")
                         .arg(UIKit::fmt(r.attacker_power), UIKit::fmt(r.required_power)),
                     COL_GUARANTEE));
    }
    std::span<const UnitSnapshot> last;
    size_t batch_start = 0;
    for (size_t k = 0; k < r.events.size(); ++k) {
        const BattleEvent& e = r.events[k];
        if (e.type == BattleEventType::Snapshot) {
            const std::span<const UnitSnapshot> snap = r.snapshot(e);
            // Remembered during a skip too: the loop still runs over the remaining events to find
            // the state the battle ended in.
            last = snap;
            // Tested once per batch, so a skip in the middle of a batch lets its remaining effects
            // appear together, without waits, before the rest is passed over.
            if (!_skip) {
                const std::span<const BattleEvent> batch(r.events.data() + batch_start,
                                                         k - batch_start);
                if (!co_await _animate_batch(batch, snap)) co_return false;
            }
            batch_start = k + 1;
            continue;
        }
        if (_skip) continue;
        if (e.type == BattleEventType::Round) {
            const QString text = QStringLiteral("Tour %1").arg(e.n);
            _stage.round_line(text);
            _trace_line("round " + quoted(text));
            _banner(text);
        }
    }
    // The rounds passed over wrote no line, so the last round number is written here.
    if (_skip) {
        const QString text = QStringLiteral("Tour %1").arg(r.rounds);
        _stage.round_line(text);
        _trace_line("round " + quoted(text));
        _log(QStringLiteral("<i>… combat passé jusqu'à la fin.</i>"));
    }
    // After a skip this is what brings the fighters to their final state; otherwise it repeats the
    // last snapshot already applied.
    if (!last.empty()) _apply_snapshot(last);
    Wake w = _pause(END_PAUSE);
    co_return co_await w;
}

// Shows one turn. The first Action or Stunned event decides its form; the turn then aims at
// BASE_DELAY divided by the speed, and the time used by casts, attacks and bolts is taken off the
// closing wait.
QCoro::Task<bool> BattleReplay::_animate_batch(std::span<const BattleEvent> batch,
                                               std::span<const UnitSnapshot> snapshot) {
    const double spd = speed();
    const double budget = BASE_DELAY / spd;
    double spent = 0.0;
    const BattleEvent* deciding = nullptr;
    for (const BattleEvent& e : batch) {
        if (e.type == BattleEventType::Action || e.type == BattleEventType::Stunned) {
            deciding = &e;
            break;
        }
    }
    // A turn decided by a fighter that is not on the field shows only its statuses.
    if (!deciding || !_stage.has(deciding->unit)) {
        // Returns without any wait, so such a turn takes no time on the field.
        _status_events(batch);
        _apply_snapshot(snapshot);
        co_return true;
    }

    if (deciding->type == BattleEventType::Stunned) {
        _trace_line("turn f" + std::to_string(deciding->unit) + " stunned");
        _status_events(batch);
        // Heals on a stunned turn show their number alone, without the flash, sparkles and sound
        // that _show_event gives them.
        for (const BattleEvent& e : batch) {
            if (e.type == BattleEventType::Heal && e.amount > 0 && _stage.has(e.unit)) {
                _float(e.unit, QStringLiteral("+%1").arg(e.amount), UIKit::COL_GOOD);
            }
        }
        _float(deciding->unit, QStringLiteral("Étourdi"), UIKit::COL_MUTED);
        _log(QStringLiteral("%1 est étourdi et passe son tour").arg(_name_html(deciding->unit)));
        {
            Wake w = _wait(budget);
            if (!co_await w) co_return false;
        }
        _apply_snapshot(snapshot);
        co_return true;
    }

    const int src = deciding->unit;
    const std::string f = "f" + std::to_string(src);
    _trace_line("turn " + f);
    const QColor color = _element_color(src);
    const bool skill = deciding->skill;
    const QString role = _field(src, "role");
    // The pointers lead into _result.events, which stays in place as long as this playback is the
    // current one.
    std::vector<const BattleEvent*> hits;
    for (const BattleEvent& e : batch) {
        if (e.type == BattleEventType::Damage) hits.push_back(&e);
    }

    if (skill) {
        const QString skill_name =
            QString::fromStdString(std::string(_result.skill_name(*deciding)));
        if (skill_name == POWER_FINISH) _banner(POWER_FINISH);
        _skill_flash(src, _stage.center(src), color);
        _log(QStringLiteral("<b>%1</b> utilise %2")
                 .arg(_name_html(src), colored(skill_name.toHtmlEscaped(), UIKit::ACCENT)));
        // An Attaquant skips the casting pose and its 0.28 s and goes straight to the hits; for
        // the others this cast also stands for the one before the bolts below.
        if (role != QStringLiteral("Attaquant")) {
            _stage.play_cast(src, color);
            _trace_line(f + " cast " + color_text(color));
            _sound(QStringLiteral("sort"), 0.0);
            Wake w = _wait(0.28 / spd);
            if (!co_await w) co_return false;
            spent += 0.28 / spd;
        }
    }

    if (!hits.empty()) {
        const bool melee = role == QStringLiteral("Tank") || role == QStringLiteral("Attaquant");
        // The attacker runs at its target only for a single hit on a fighter that is on the field.
        // Several hits turn into bolts even for a Tank or an Attaquant.
        if (melee && hits.size() == 1 && _stage.has(hits[0]->unit)) {
            const int target = hits[0]->unit;
            _stage.play_attack(src, _stage.center(target), skill);
            _trace_line(f + " attack f" + std::to_string(target) + (skill ? " strong" : ""));
            // The wait ends at the impact, so the hurt pose and the damage number, shown further
            // down by _show_event, come with the blow and not before it.
            const double delay = _stage.attack_impact_delay(src) / spd;
            Wake w = _wait(delay);
            if (!co_await w) co_return false;
            spent += delay;
        } else {
            if (!skill) {
                _stage.play_cast(src, color);
                _trace_line(f + " cast " + color_text(color));
            }
            for (const BattleEvent* hit : hits) {
                if (!_stage.has(hit->unit)) continue;
                // A batch can hold hits struck by someone other than the acting fighter, so each
                // bolt starts from its own source when that one is on the field.
                const int from = _stage.has(hit->src) ? hit->src : src;
                const double seconds = 0.24 / speed();
                _stage.bolt(_stage.center(from), _stage.center(hit->unit), color, skill, seconds);
                _trace_line("bolt f" + std::to_string(from) + " -> f" + std::to_string(hit->unit) +
                            " " + color_text(color) + (skill ? " big" : "") + " " +
                            std::to_string(std::lround(seconds * 1000)) + "ms");
            }
            // The bolts fly together, so one wait covers them all, whatever their number.
            Wake w = _wait(0.24 / spd);
            if (!co_await w) co_return false;
            spent += 0.24 / spd;
        }
        if (skill) {
            const double amount = hits.size() == 1 ? 10.0 : 6.0;
            _stage.shake(amount);
            _trace_line("shake " + std::to_string(static_cast<int>(amount)));
        }
    }

    for (const BattleEvent& e : batch) _show_event(e, src, skill);
    _apply_snapshot(snapshot);
    // At speed 1 a cast and bolts use 0.28 + 0.24 = 0.52 s, leaving BASE_DELAY - 0.52, but at
    // least 0.15 s, so that the effects can be seen before the next turn.
    Wake w = _wait(std::max(0.15 / spd, budget - spent));
    co_return co_await w;
}

void BattleReplay::_status_events(std::span<const BattleEvent> events) {
    // Deaths are shown here only when the events hold no Action. In a turn played out in full,
    // _show_event handles them and adds the sound.
    const bool acted = std::any_of(events.begin(), events.end(), [](const BattleEvent& e) {
        return e.type == BattleEventType::Action;
    });
    for (const BattleEvent& e : events) {
        if (!_stage.has(e.unit)) continue;
        if (e.type == BattleEventType::Burn) {
            _stage.flash(e.unit, COL_BURN);
            _trace_line("f" + std::to_string(e.unit) + " flash " + color_text(COL_BURN));
            _float(e.unit, QStringLiteral("-%1").arg(e.amount), COL_BURN);
            _log(QStringLiteral("%1 brûle : -%2")
                     .arg(_name_html(e.unit), QString::number(e.amount)));
        } else if (e.type == BattleEventType::Death && !acted) {
            _stage.die(e.unit, true);
            _trace_line("f" + std::to_string(e.unit) + " die animated");
            _log(colored(QStringLiteral("%1 est vaincu").arg(_name_html(e.unit)), UIKit::COL_BAD));
        }
    }
}

void BattleReplay::_show_event(const BattleEvent& e, int actor, bool skill) {
    if (!_stage.has(e.unit)) return;
    const int u = e.unit;
    const std::string f = "f" + std::to_string(u);
    const QString name = _name_html(u);
    switch (e.type) {
        case BattleEventType::Damage: {
            // The extra flash on the victim is kept for the actor's own hits; damage from another
            // source in the same batch goes without it.
            if (skill && e.src == actor)
                _skill_flash(actor, _stage.center(u), _element_color(actor));
            _stage.play_hurt(u);
            _trace_line(f + " hurt");
            const bool strong = e.eff == HitEffect::Strong;
            const QColor color = strong                     ? COL_STRONG
                                 : e.eff == HitEffect::Weak ? UIKit::COL_MUTED
                                                            : QColor(Qt::white);
            _float(u, QString::number(e.amount) + (strong ? QStringLiteral(" !") : QString()),
                   color, skill);
            _sound(skill || strong ? QStringLiteral("coup_fort") : QStringLiteral("coup"), 0.0,
                   true);
            // Skill hits write no line of their own, as the skill's use was already logged at the
            // start of the turn.
            if (!skill) {
                QString verdict;
                if (strong) {
                    verdict = QStringLiteral(" ") +
                              colored(QStringLiteral("(élément favorable)"), COL_STRONG);
                } else if (e.eff == HitEffect::Weak) {
                    verdict = QStringLiteral(" ") +
                              colored(QStringLiteral("(élément défavorable)"), COL_UNFAVOURABLE);
                }
                const QString attacker = _stage.has(e.src) ? _name_html(e.src) : _name_html(actor);
                _log(QStringLiteral("%1 → %2 : %3%4")
                         .arg(attacker, name, QString::number(e.amount), verdict));
            }
            break;
        }
        case BattleEventType::Heal:
            // A heal that restored nothing leaves no trace on the field.
            if (e.amount <= 0) break;
            _stage.flash(u, UIKit::COL_GOOD);
            _trace_line(f + " flash " + color_text(UIKit::COL_GOOD));
            _float(u, QStringLiteral("+%1").arg(e.amount), UIKit::COL_GOOD);
            _stage.sparkles(_stage.center(u), UIKit::COL_GOOD, speed());
            _trace_line(f + " sparkles " + color_text(UIKit::COL_GOOD));
            _sound(QStringLiteral("soin"), -3.0);
            break;
        case BattleEventType::Shield:
            _stage.flash(u, UIKit::COL_SHIELD);
            _trace_line(f + " flash " + color_text(UIKit::COL_SHIELD));
            _float(u, QStringLiteral("Bouclier"), UIKit::COL_SHIELD);
            _stage.sparkles(_stage.center(u), UIKit::COL_SHIELD, speed());
            _trace_line(f + " sparkles " + color_text(UIKit::COL_SHIELD));
            _sound(QStringLiteral("bouclier"), -3.0);
            break;
        // The moment the stun lands, as opposed to the Stunned event, which marks the turn lost to
        // it.
        case BattleEventType::Stun:
            _float(u, QStringLiteral("Étourdi"), UIKit::COL_ENERGY);
            _log(QStringLiteral("%1 est étourdi").arg(name));
            break;
        case BattleEventType::Counter:
            _float(u, QStringLiteral("Riposte"), UIKit::COL_BAD);
            _log(QStringLiteral("%1 riposte").arg(name));
            break;
        case BattleEventType::Energy:
            _float(u, QStringLiteral("%1 énergie").arg(signed_number(e.amount)), UIKit::COL_ENERGY);
            _log(QStringLiteral("%1 : %2 énergie").arg(name, signed_number(e.amount)));
            break;
        case BattleEventType::Cleanse:
            _float(u, QStringLiteral("Purifié"), UIKit::COL_GOOD);
            _log(QStringLiteral("%1 est purifié").arg(name));
            break;
        case BattleEventType::Status:
            if (e.status == BattleStatus::Wound) {
                _float(u, QStringLiteral("Plaies"), COL_WOUND);
                _log(QStringLiteral("%1 est blessé : soins reçus divisés par deux").arg(name));
            } else {
                _float(u, QStringLiteral("Brûlure"), COL_BURN);
                _log(QStringLiteral("%1 s'embrase").arg(name));
            }
            break;
        case BattleEventType::ShieldBreak:
            _float(u, QStringLiteral("Bouclier brisé"), COL_BURN);
            _log(QStringLiteral("Le bouclier de %1 vole en éclats").arg(name));
            break;
        case BattleEventType::Burn:
            // Goes through the same display as burns on stunned turns; the span of one event holds
            // no Action.
            _status_events(std::span<const BattleEvent>(&e, 1));
            break;
        case BattleEventType::Death:
            _stage.die(u, true);
            _trace_line(f + " die animated");
            _sound(QStringLiteral("mort"), -2.0);
            _log(colored(QStringLiteral("%1 est vaincu").arg(name), UIKit::COL_BAD));
            break;
        default:
            break;
    }
}

void BattleReplay::_apply_snapshot(std::span<const UnitSnapshot> snapshot) {
    // Snapshot entries are matched to fighters by position, so the shorter of the two lists sets
    // the limit.
    const size_t n = std::min(snapshot.size(), static_cast<size_t>(_stage.fighter_count()));
    for (size_t i = 0; i < n; ++i) {
        if (_stage.has(static_cast<int>(i))) _stage.apply_state(static_cast<int>(i), snapshot[i]);
    }
    _trace_line("snapshot");
}

// Events may carry an index outside the unit list; those get a shared empty object, so lookups
// fall back to their defaults. The reference is good until the next play replaces _result.
const Record& BattleReplay::_unit(int i) const {
    static const Record none = Record::object();
    if (i < 0 || !_result.units.is_array() || static_cast<size_t>(i) >= _result.units.size()) {
        return none;
    }
    const Record& u = _result.units[static_cast<size_t>(i)];
    return u.is_object() ? u : none;
}

QString BattleReplay::_field(int i, const char* key) const {
    return QString::fromStdString(get_string(_unit(i), key));
}

QString BattleReplay::_name(int i) const {
    return _field(i, "name");
}

QString BattleReplay::_name_html(int i) const {
    return colored(_name(i).toHtmlEscaped(), _is_player(i) ? UIKit::COL_GOOD : UIKit::COL_BAD);
}

QColor BattleReplay::_element_color(int i) const {
    const auto it = UIKit::ELEMENT_COLORS.find(_field(i, "element"));
    return it == UIKit::ELEMENT_COLORS.end() ? UIKit::ACCENT : it->second;
}

void BattleReplay::_log(const QString& html) {
    _stage.log_line(html);
    _trace_line("log " + html.toStdString());
}

void BattleReplay::_float(int i, const QString& text, const QColor& color, bool big) {
    _stage.float_text(i, text, color, big);
    _trace_line("f" + std::to_string(i) + " float " + quoted(text) + " " + color_text(color) +
                (big ? " big" : ""));
}

void BattleReplay::_sound(const QString& name, double db, bool random_pitch) {
    // The pitch starts at 0.92, and a draw of 0.5 gives 1.0. Sounds without random pitch draw
    // nothing from the generator.
    const double pitch = random_pitch ? 0.92 + 0.16 * _rng.randf() : 1.0;
    _stage.sound(name, db, pitch);
    char gain[16];
    std::snprintf(gain, sizeof gain, "%+.0f", db);
    _trace_line("sound " + name.toStdString() + " " + gain + "dB");
}

void BattleReplay::_banner(const QString& text) {
    if (_skip) return;
    _stage.banner(text, speed());
    _trace_line("banner " + quoted(text));
}

void BattleReplay::_skill_flash(int i, QPointF at, const QColor& color) {
    // Without particles the trace line is left out as well, so traces differ with that switch.
    if (!Visuals::instance().particles()) return;
    const QString id = _field(i, "id");
    _stage.skill_flash(id, at, color, 0.48 / speed());
    _trace_line("skill-flash " + id.toStdString() + " " + color_text(color));
}

void BattleReplay::_trace_line(const std::string& line) {
    if (!_trace) return;
    char ms[24];
    // Milliseconds of the replay clock, right-aligned to six places: a time of 1.25 s is written
    // as 1250.
    std::snprintf(ms, sizeof ms, "%6ld ", std::lround(_now * 1000.0));
    _trace(ms + line);
}

}  // namespace ardanel
