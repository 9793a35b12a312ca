// The combat screen's repeat series: one stage fought several times in a row, a step at a time,
// and the series the server runs in the background taken up while the screen is shown.
#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "battle/combat_screen.h"
#include "engine/frame_clock.h"
#include "engine/text_label.h"
#include "state/player_data.h"
#include "ui/button.h"

namespace ardanel {

namespace {

// A series id as the server writes it: a text, or a number taken as its digits.
QString series_id(const Record& repeat) {
    const Record& id = get_value(repeat, "id");
    if (id.is_string()) return QString::fromStdString(id.get<std::string>());
    if (id.is_number_integer()) return QString::number(to_int(id));
    return {};
}

}  // namespace

QCoro::Task<bool> CombatScreen::_wait(double seconds) {
    QPointer<CombatScreen> self(this);
    // The wait ends on the frame clock; the timer only wakes the routine (also when the screen
    // goes first, so that the routine ends rather than stays suspended).
    QTimer waker;
    waker.setSingleShot(true);
    double elapsed = 0.0;
    new Ticker(&waker, [&](double dt) {
        elapsed += dt;
        if (elapsed + 1e-9 >= seconds && !waker.isActive()) waker.start(0);
    });
    connect(this, &QObject::destroyed, &waker, [&waker] { waker.start(0); });
    co_await qCoro(&waker, &QTimer::timeout);
    co_return bool(self);
}

QCoro::Task<void> CombatScreen::_start_repeat(int i, int count) {
    QPointer<CombatScreen> self(this);
    const Record answer = co_await _player.start_stage_repeat(i, count);
    if (!self) co_return;
    _busy = false;
    if (answer.empty() || !isVisible()) co_return;
    const QString id = series_id(get_object(answer, "repeat"));
    if (id.isEmpty()) co_return;
    _repeat_id = id;
    _repeat_step = 0;
    _repeat_total = _repeat_left = count;
    _stage_index = i;
    co_await _run_series();
}

QCoro::Task<void> CombatScreen::_run_series() {
    QPointer<CombatScreen> self(this);
    const QString id = _repeat_id;
    // One pass per step: ask it, play it, wait for the next. A stop, a new series or an
    // adoption meanwhile changes the held id, which ends the loop at its next look.
    while (!id.isEmpty() && _repeat_id == id && !_busy) {
        _busy = true;
        Record answer = co_await _player.next_stage_repeat(id.toStdString(), _repeat_step + 1);
        if (!self) co_return;
        _busy = false;
        if (answer.empty()) {
            if (_repeat_id != id) co_return;
            const bool automatic = _player.online && get_bool(_player.battle_repeat, "automatic");
            const int status = _player.last_status();
            // No answer, or the server too busy to give one: the same step again later.
            if (automatic && (status == 0 || status >= 500 || status == 429)) {
                _busy = true;
                if (!co_await _wait(SERIES_RETRY)) co_return;
                _busy = false;
                if (_repeat_id != id) co_return;
                if (_player.has_session()) continue;
                _drop_repeat();
                co_return;
            }
            if (automatic) {
                // The server ended or dropped the series in the background: its state says what
                // is left of it, and the id is not taken up again.
                _repeat_closed.push_back(id);
                _drop_repeat();
                co_await _player.refresh_remote();
                co_return;
            }
            co_await _stop_repeat();
            co_return;
        }
        const Record& repeat = get_object(answer, "repeat");
        _repeat_step = static_cast<int>(
            std::clamp<int64_t>(get_int(repeat, "done", _repeat_step + 1), 0, _repeat_total));
        _repeat_left = _repeat_id == id ? static_cast<int>(std::clamp<int64_t>(
                                              get_int(repeat, "remaining", 0), -1, _repeat_total))
                                        : 0;
        _series_stop->setText(
            QStringLiteral("Arrêter la série · combat %1/%2").arg(_repeat_step).arg(_repeat_total));
        _series_stop->setVisible(!_repeat_id.isEmpty());
        const Record& stage = _player.stage_data.stage(_stage_index);
        const QString title = QStringLiteral("%1 · Série %2/%3")
                                  .arg(QString::fromStdString(get_string(stage, "id")))
                                  .arg(_repeat_step)
                                  .arg(_repeat_total);
        const bool played =
            co_await _play_answer(QStringLiteral("stage"), _stage_index, std::move(answer), title);
        if (!self || !played) co_return;
        // Stopped during the playback: its result stays as it is.
        if (_repeat_id != id) co_return;
        if (_result.winner != BattleWinner::Player || _repeat_left <= 0) {
            _result_text->set_text(_result_text->text() +
                                   QStringLiteral("\n\nSérie terminée : %1/%2 combat(s).")
                                       .arg(_repeat_step)
                                       .arg(_repeat_total));
            co_await _stop_repeat();
            co_return;
        }
        _result_text->set_text(
            _result_text->text() +
            QStringLiteral("\n\nSérie : %1/%2 · prochain combat dans 2 secondes.")
                .arg(_repeat_step)
                .arg(_repeat_total));
        _result_retry->setEnabled(false);
        _result_next->setEnabled(false);
        _result_series_stop->show();
        if (!co_await _wait(SERIES_GAP)) co_return;
    }
}

void CombatScreen::_drop_repeat() {
    _repeat_id.clear();
    _repeat_left = 0;
    _series_stop->hide();
    _result_series_stop->hide();
    _result_retry->setEnabled(true);
    _result_next->setEnabled(true);
}

QCoro::Task<void> CombatScreen::_stop_repeat() {
    const QString id = _repeat_id;
    if (id.isEmpty()) co_return;
    QPointer<CombatScreen> self(this);
    _repeat_stopping = true;
    _repeat_closed.push_back(id);
    _drop_repeat();
    co_await _player.stop_stage_repeat(id.toStdString());
    if (!self) co_return;
    _repeat_stopping = false;
}

void CombatScreen::_series_frame() {
    const Record& last = get_object(_player.battle_repeat_last, "repeat");
    if (_player.battle_repeat_last.empty()) {
        _last_series->set_text({});
    } else {
        _last_series->set_text(
            QStringLiteral("Dernière série : %1/%2 combat(s) · %3. Récompenses déjà sauvegardées.")
                .arg(get_count(last, "done"))
                .arg(get_count(last, "total"))
                .arg(_player.battle_repeat.empty() ? QStringLiteral("terminée")
                                                   : QStringLiteral("en cours")));
    }

    // Taking up the series the server runs: by the main screen's instance only.
    const Record& run = _player.battle_repeat;
    if (!_adopts_series || !isVisible() || !_player.online || !_player.logged_in || _busy ||
        _repeat_stopping || !_repeat_id.isEmpty() || !get_bool(run, "automatic")) {
        return;
    }
    const QString id = series_id(run);
    if (id.isEmpty() ||
        std::find(_repeat_closed.begin(), _repeat_closed.end(), id) != _repeat_closed.end()) {
        return;
    }
    const int64_t total = std::clamp<int64_t>(get_int(run, "total"), 0, 1000);
    const int64_t done = std::clamp<int64_t>(get_int(run, "done"), 0, total);
    const int64_t stage = get_int(run, "stage", -1);
    if (total <= 0 || stage < 0 || stage >= _player.stage_data.stage_count()) return;
    _repeat_id = id;
    _repeat_step = static_cast<int>(std::max<int64_t>(0, done - 1));
    _repeat_total = static_cast<int>(total);
    _repeat_left = static_cast<int>(total - done);
    _stage_index = static_cast<int>(stage);
    _run_series();
}

}  // namespace ardanel
