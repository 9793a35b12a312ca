// The combat screen's result panel: the outcome over the fight view, the cheering survivors, a
// text per kind of fight, and the follow-ups (next fight, the same again, back to the list).
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "battle/battle_actor.h"
#include "battle/combat_screen.h"
#include "battle/fight_view.h"
#include "engine/audio.h"
#include "engine/frame_clock.h"
#include "engine/text_label.h"
#include "rules/combat_config.h"
#include "rules/event_config.h"
#include "rules/gear_config.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/hero_sprite.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

constexpr int PANEL_MARGIN = 24;
constexpr int PANEL_SPACING = 14;
constexpr int HERO_SIDE = 80;
// The result text's fade after a win: its delay and length in seconds.
constexpr double FADE_DELAY = 0.18;
constexpr double FADE_SECONDS = 0.25;

// The dimmed veil under the result panel.
class Veil : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Alpha 178 out of 255 is roughly 70% black, so the fight behind stays faintly visible. The
    // panel's child widgets are painted after this and are not dimmed.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 178));
    }
};

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// Builds the panel's widgets and its tickers. The title, the text and the next button start out
// empty because _show_result fills them in for each fight, reusing the same widgets. Anything one
// result changes on them must therefore be set again by the next.
void CombatScreen::_build_result_panel() {
    _result_panel = new Veil(this);
    _result_panel->setObjectName(QStringLiteral("result_panel"));
    auto* outer = new QVBoxLayout(_result_panel);
    outer->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    // Equal stretches above, below, left and right of the frame keep it centred at any window
    // size.
    outer->addStretch(1);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    _result_frame = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT);
    _result_frame->setObjectName(QStringLiteral("result_frame"));
    _result_frame->setMinimumWidth(560);
    auto* v = new QVBoxLayout(_result_frame);
    v->setContentsMargins(28, 24, 28, 24);
    v->setSpacing(PANEL_SPACING);
    _result_title = UIKit::label({}, 40, UIKit::ACCENT, false, true);
    _result_title->setObjectName(QStringLiteral("result_title"));
    v->addWidget(_result_title);
    // Left empty here; _celebrate refills this row after each fight and relies on its layout being
    // a QHBoxLayout.
    _heroes_row = new QWidget(_result_frame);
    _heroes_row->setObjectName(QStringLiteral("result_heroes"));
    auto* heroes = new QHBoxLayout(_heroes_row);
    heroes->setContentsMargins(0, 0, 0, 0);
    heroes->setSpacing(8);
    v->addWidget(_heroes_row);
    _result_text = UIKit::label({}, 18, UIKit::COL_TEXT, true, true);
    _result_text->setObjectName(QStringLiteral("result_text"));
    v->addWidget(_result_text);
    _result_series_stop =
        UIKit::small_button(QStringLiteral("Arrêter la série"), [this] { _stop_repeat(); });
    _result_series_stop->setObjectName(QStringLiteral("result_series_stop"));
    // Hidden by default, and _show_result hides it again each time, so code that wants it visible
    // has to show it after _show_result has run.
    _result_series_stop->hide();
    v->addWidget(_result_series_stop);
    _result_next = UIKit::small_button({}, [this] { _on_next(); });
    _result_next->setObjectName(QStringLiteral("result_next"));
    // Both states get the same primary box, so the button keeps its emphasis when the pointer
    // moves over it.
    for (const ButtonState s : {ButtonState::Normal, ButtonState::Hover}) {
        _result_next->set_state_style(s, UIKit::primary_box());
    }
    v->addWidget(_result_next);
    _result_retry = UIKit::small_button(QStringLiteral("Rejouer"), [this] { _on_retry(); });
    _result_retry->setObjectName(QStringLiteral("result_retry"));
    v->addWidget(_result_retry);
    _result_back = UIKit::small_button(DEFAULT_EXTERNAL_BACK, [this] { _on_back(); });
    _result_back->setObjectName(QStringLiteral("result_back"));
    v->addWidget(_result_back);
    row->addWidget(_result_frame);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    // The result text fades in after a win, on the frame clock.
    _fade = new Ticker(this, [this](double dt) {
        _fade_t += dt;
        // The clamp holds the text invisible during the delay and stops it at full opacity. At
        // 0.18 s the alpha is 0, at 0.305 s it is 0.5, and from 0.43 s it is 1.
        const double a = std::clamp((_fade_t - FADE_DELAY) / FADE_SECONDS, 0.0, 1.0);
        QColor c = UIKit::COL_TEXT;
        c.setAlphaF(a);
        _result_text->set_color(c);
        // The ticker switches itself off once the text is opaque; _celebrate resets _fade_t and
        // arms it again for the next win.
        if (a >= 1.0) _fade->set_active(false);
    });
    _fade->set_active(false);

    // The series' work of every frame runs while the screen is shown.
    shown_ticker(this, [this](double) { _series_frame(); });
}

// Fills and shows the panel from _result, _reward, _mode and _stage_index, which must already
// describe the finished fight. Defaults for title, colour and buttons are set first, since the
// helper for the mode may then override them.
void CombatScreen::_show_result() {
    // Every other outcome, a timeout included, is presented as a defeat.
    const bool win = _result.winner == BattleWinner::Player;
    _celebrate(win);

    // -1 means there is nothing to go on to, which hides the button; a defeat never offers a next
    // fight.
    const int next = win ? _next_index() : -1;
    _result_next->setVisible(next >= 0);
    if (next >= 0) {
        // _next_index gives an index only in tower and stage modes, so the other branch can safely
        // look the index up as a stage.
        if (_mode == QStringLiteral("tower")) {
            _result_next->setText(QStringLiteral("Combat suivant : étage %1").arg(next));
        } else {
            const Record& stage = _player.stage_data.stage(next);
            _result_next->setText(
                QStringLiteral("Combat suivant : %1 · %2")
                    .arg(qs(get_string(stage, "id")), qs(get_string(stage, "name"))));
        }
    }
    _result_next->setEnabled(true);

    QString title = win ? (_result.power_guaranteed ? QStringLiteral("Victoire · seuil atteint !")
                                                    : QStringLiteral("Victoire !"))
                        : QStringLiteral("Défaite");
    QColor color = win ? UIKit::ACCENT : UIKit::COL_BAD;
    Audio::instance().sfx(win ? QStringLiteral("victoire") : QStringLiteral("defaite"));

    const bool stage = _mode == QStringLiteral("stage");
    const bool tower = _mode == QStringLiteral("tower");
    _result_retry->setVisible(stage || tower);
    // _result_tower may have disabled this button for lack of keys, so it is enabled again here;
    // otherwise a later stage result would inherit the greyed-out state.
    _result_retry->setEnabled(true);
    if (_mode == QStringLiteral("external")) {
        _result_back->setText(external_back.isEmpty() ? DEFAULT_EXTERNAL_BACK : external_back);
    } else if (tower) {
        _result_back->setText(QStringLiteral("Retour à la Tour"));
    } else {
        _result_back->setText(QStringLiteral("Retour aux étapes"));
    }

    QString text;
    if (_mode == QStringLiteral("external")) {
        // Title and colour go in by reference and may be replaced, which is why they are applied
        // to the label only after this chain.
        text = _result_external(win, title, color);
    } else if (_mode == QStringLiteral("arena")) {
        text = _result_arena(win);
    } else if (tower) {
        text = _result_tower(win);
    } else {
        text = _result_stage(win);
    }
    _result_title->set_text(title);
    _result_title->set_color(color);
    _result_text->set_text(text);
    _result_series_stop->hide();
    _result_panel->show();
    // Puts the panel above its sibling widgets, so the veil covers the fight and the buttons
    // receive the clicks.
    _result_panel->raise();
}

// Prepares the hero row, the text fade and the frame border. It runs on defeats too, because it
// also clears what an earlier win left behind.
void CombatScreen::_celebrate(bool win) {
    auto* row = static_cast<QHBoxLayout*>(_heroes_row->layout());
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here.
    // Stretch items have no widget, and deleting null does nothing.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _heroes_row->setVisible(win);
    const bool motion = Visuals::instance().motion();
    if (win) {
        row->addStretch(1);
        for (int i = 0; i < _field->player_count(); ++i) {
            BattleActor* a = _field->actor(i);
            // Only survivors cheer; empty slots and fallen heroes are passed over.
            if (!a || a->dead) continue;
            a->celebrate();
            const QString id = qs(get_string(a->unit, "id"));
            // Checked after a->celebrate(), so a hero without a sprite sheet still celebrates on
            // the field and is only left out of the panel row.
            if (!HeroSprite::has_sheet(id)) continue;
            auto* sprite = new HeroSprite(_heroes_row);
            sprite->setObjectName(QStringLiteral("cheer_") + id);
            sprite->setup(id, HERO_SIDE);
            row->addWidget(sprite);
            if (motion) sprite->cheer();
        }
        row->addStretch(1);
    }
    _fade_t = 0.0;
    QColor c = UIKit::COL_TEXT;
    // The text starts transparent only when the fade will run. On a defeat, or with motion off, it
    // gets its full colour at once, which also undoes a fade that was cut short.
    if (win && motion) c.setAlphaF(0.0);
    _result_text->set_color(c);
    _fade->set_active(win && motion);
    auto* frame = static_cast<StylePanel*>(_result_frame);
    frame->set_style(UIKit::box(UIKit::COL_PANEL, 12, win ? UIKit::ACCENT : UIKit::COL_BAD, 2));
}

// A custom title takes over completely: it brings the accent colour even after a defeat, and
// _external_text then stands alone without the sentence about the outcome.
QString CombatScreen::_result_external(bool win, QString& title, QColor& color) {
    if (!_external_result_title.isEmpty()) {
        title = _external_result_title;
        color = UIKit::ACCENT;
        return _external_text;
    }
    // The parentheses matter: + binds tighter than ?:, so without them a win would lose the
    // external text.
    return (win ? QStringLiteral("Gagné en %1 tours.").arg(_result.rounds)
                : QStringLiteral("Ton équipe n'a pas réussi cette fois.")) +
           QStringLiteral("\n\n") + _external_text;
}

QString CombatScreen::_result_tower(bool win) {
    if (!win) {
        // The retry button is shared with stage fights, so both outcomes set its label each time.
        _result_retry->setText(QStringLiteral("Recommencer"));
        return QStringLiteral(
            "Ton équipe est tombée. Aucune clé n'a été utilisée.\n\nRenforce tes héros : niveaux, "
            "équipements et runes (écran Équipe).");
    }
    const int64_t keys = _player.tower_keys_left();
    _result_retry->setText(QStringLiteral("Rejouer"));
    // With no key left the button stays visible but cannot be pressed. The defeat branch returns
    // before this check, so retrying after a loss does not depend on the count.
    _result_retry->setEnabled(keys > 0);
    QString text = QStringLiteral("Gagné en %1 tours.").arg(_result.rounds);
    const Record& r = _reward;
    // A win whose answer carried no reward says how it was won, and nothing it did not pay.
    if (r.empty()) return text;
    {
        text += QStringLiteral("\n\n");
        // The two payouts exclude each other in the text: a first clear lists gems, a repeat lists
        // gold.
        if (get_bool(r, "first")) {
            text += QStringLiteral("Étage réussi pour la première fois : +%1 gemmes\n")
                        .arg(get_amount(r, "gems"));
        } else {
            text += QStringLiteral("+%1 or\n").arg(get_amount(r, "gold"));
        }
        const int64_t stones = get_amount(r, "stones");
        if (stones > 0) {
            // The second argument is only the plural ending: 1 gives "+1 Pierre d'éveil", 3 gives
            // "+3 Pierres d'éveil".
            text += QStringLiteral("+%1 Pierre%2 d'éveil\n")
                        .arg(stones)
                        .arg(stones > 1 ? QStringLiteral("s") : QString());
        }
        text += QStringLiteral("Butin : %1").arg(qs(GearConfig::drop_text(get_object(r, "drop"))));
        for (const Record& drop : get_array(r, "bonus_drops")) {
            text += QStringLiteral("\nButin bonus : %1").arg(qs(GearConfig::drop_text(drop)));
        }
        const QString event = qs(get_string(r, "event"));
        if (!event.isEmpty()) text += QStringLiteral("\n\nÉvénement : %1").arg(event);
        text += _event_points(r);
    }
    // A count at or above UNLIMITED stands for no limit, so no number is shown.
    if (keys < PlayerData::UNLIMITED) {
        text += QStringLiteral("\n\nClés restantes aujourd'hui : %1").arg(keys);
    }
    return text;
}

QString CombatScreen::_result_stage(bool win) {
    if (!win) {
        _result_retry->setText(QStringLiteral("Recommencer"));
        // A timeout quotes the configured round limit, while a lost team quotes the round the
        // fight actually ended in.
        const QString why =
            _result.winner == BattleWinner::Timeout
                ? QStringLiteral("Le temps est écoulé (%1 tours).").arg(CombatConfig::MAX_ROUNDS)
                : QStringLiteral("Ton équipe est tombée au tour %1.").arg(_result.rounds);
        return why + QStringLiteral(
                         "\n\nMonte tes héros de niveau dans l'écran Équipe (or et potions en "
                         "rejouant les étapes précédentes), invoque de nouveaux héros ou change ta "
                         "composition.");
    }
    _result_retry->setText(QStringLiteral("Rejouer"));
    QString text = QStringLiteral("Gagné en %1 tours.").arg(_result.rounds);
    const Record& r = _reward;
    // Without a reward only the round count is shown; everything below reads fields of r.
    if (r.empty()) return text;
    text += QStringLiteral("\n\n");
    const Record& challenges = get_object(r, "challenges");
    const int64_t challenge_gems = get_amount(challenges, "gems");
    // The challenge line appears only when gems were paid. With 20 gems and two ids it reads "+20
    // gemmes (2 nouveau(x) défi(s))".
    if (challenge_gems > 0) {
        text += QStringLiteral("Défis accomplis : +%1 gemmes (%2 nouveau(x) défi(s)).\n\n")
                    .arg(challenge_gems)
                    .arg(get_array(challenges, "ids").size());
    }
    const QString support = qs(get_string(r, "support"));
    if (!support.isEmpty()) {
        text += QStringLiteral("Renfort : %1. Les défis ne sont pas validés avec un renfort.\n\n")
                    .arg(support);
    }
    const bool first = get_bool(r, "first");
    if (first) {
        text += QStringLiteral("Première victoire : +%1 gemmes, +%2 or, +%3 potions d'XP")
                    .arg(get_amount(r, "gems"))
                    .arg(UIKit::fmt(get_amount(r, "gold")))
                    .arg(get_amount(r, "potions"));
    } else {
        text += QStringLiteral("+%1 or, +%2 potions d'XP")
                    .arg(UIKit::fmt(get_amount(r, "gold")))
                    .arg(get_amount(r, "potions"));
    }
    const QString event = qs(get_string(r, "event"));
    if (!event.isEmpty()) text += QStringLiteral("\n\nÉvénement : %1 (bonus compris)").arg(event);
    text += _event_points(r);
    if (first) {
        // The scene after a stage's first win plays over the panel, one step later; nobody waits
        // for it.
        const std::string scene = _player.story_trigger("after_first_win", _stage_index);
        // The zero delay lets _show_result finish and show the panel before the story starts. The
        // scene is captured by copy because the local is gone by then, and passing this as context
        // drops the call if the screen is destroyed first.
        if (!scene.empty()) QTimer::singleShot(0, this, [this, scene] { _player.story(scene); });
    }
    return text;
}

// Does more than build text: it also raises a notice for each milestone the reward unlocked, so
// calling it twice for one reward would announce them twice.
QString CombatScreen::_event_points(const Record& reward) {
    for (const std::string& milestone : EventConfig::unlocked_of(reward)) {
        _player.notice(QStringLiteral("Récompense d'événement : %1 !").arg(qs(milestone)));
    }
    return qs(EventConfig::reward_text(reward));
}

// Returns the index of the fight that may follow the current one, or -1. It reads the live player
// state, so the win must already be recorded there for a newly opened stage or floor to count.
int CombatScreen::_next_index() const {
    const int next = _stage_index + 1;
    if (_mode == QStringLiteral("stage")) {
        // Stage indices start at 0, so the count itself is out of range: with 10 stages, winning
        // index 9 gives next = 10 and therefore -1.
        if (next < _player.stage_data.stage_count() && _player.is_stage_unlocked(next)) return next;
        return -1;
    }
    if (_mode == QStringLiteral("tower")) {
        const int64_t floors = get_int(GearConfig::tower(), "floors");
        const int64_t best = get_int(_player.tower, "best");
        // The last floor is included, hence <=. A player may go one floor past the best: with best
        // = 7, floor 8 is offered and floor 9 is not. At least one key must remain.
        if (next <= floors && next <= best + 1 && _player.tower_keys_left() > 0) return next;
    }
    return -1;
}

void CombatScreen::_on_next() {
    // Worked out again at the click instead of reusing the value behind the label, since keys or
    // unlocks may have changed while the panel was open.
    const int next = _next_index();
    _stop_repeat();
    if (next < 0) return;
    if (_mode == QStringLiteral("tower")) {
        _start_tower(next);
    } else {
        _start_battle(next);
    }
}

void CombatScreen::_on_retry() {
    // Ends a running series first, so the replay is a single fight chosen by hand.
    _stop_repeat();
    if (_mode == QStringLiteral("arena")) {
        _show_list();
    } else if (_mode == QStringLiteral("tower")) {
        _start_tower(_stage_index);
    } else {
        _start_battle(_stage_index);
    }
}

void CombatScreen::_on_back() {
    // The mode is read before _show_list, which may change the screen's state. The signal goes out
    // last, so its receivers find the screen already back on its list.
    const bool external = _mode == QStringLiteral("external");
    _show_list();
    if (external) Q_EMIT external_finished();
}

// Plays a fight whose outcome is already in the answer. The arguments are taken by value so the
// coroutine owns them while suspended; references could outlive the caller's objects.
QCoro::Task<bool> CombatScreen::_play_answer(QString mode, int index, Record answer,
                                             QString title) {
    // Mode and index are stored before playback because the result panel and its next and retry
    // buttons read them afterwards.
    _mode = mode;
    _stage_index = index;
    const Record& reward = get_value(answer, "reward");
    // A reward that is not an object becomes an empty one. That triggers the early returns in the
    // stage and tower texts and keeps the previous fight's reward from showing again.
    _reward = reward.is_object() ? reward : Record::object();
    _enemy_caption->set_text(QStringLiteral("ENNEMIS"));
    co_return co_await _play(BattleResult::from_record(get_object(answer, "battle")), title);
}

}  // namespace ardanel
