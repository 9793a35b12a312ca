/*
 * Draws the idle chest from PlayerData::afk_status() and runs its two claims. _render() empties
 * the column and builds its widgets again, so a drawing never updates widgets of the one before.
 * It runs on opening, when the player's state changes, when the minute on show is out of date, and
 * at the end of a claim. While a claim is awaited, _busy holds back the redraws from the signal
 * and the clock. _minute remembers the minute last drawn, which _tick() compares with the current
 * one.
 */
#include "dialogs/afk_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/audio.h"
#include "engine/colors.h"
#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/afk_config.h"
#include "rules/event_config.h"
#include "rules/overlay_texts.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/illustrated_art.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

const QColor AMBER = hex_color(u"e0a63a");
const QColor GOLD = hex_color(u"f2c45f");
const QColor PALE_GOLD = hex_color(u"f2dcae");
const QColor BRONZE = hex_color(u"b7802a");

// Serves two cases: a locked chest, and an unlocked one for which no guarded stage is found.
const QString AWAY_LOCKED = QStringLiteral(
    "Pendant ton absence, tes héros montent la garde et remplissent ce coffre d'or et de potions.");

}  // namespace

AfkDialog::AfkDialog(PlayerData& player, QWidget* parent)
    : OverlayPopup(QStringLiteral("afk"), 0.7, 320, {}, parent), _player(player) {
    // Once a second for the dialog's whole life, on the frame clock.
    new Ticker(this, [this](double dt) { _tick(dt); });
    // A hidden dialog skips the change, because open() draws the current state anyway. During a
    // claim it is skipped too, and _claim() draws once at its end.
    connect(&_player, &PlayerData::changed, this, [this] {
        if (isVisible() && !_busy) _render();
    });
}

void AfkDialog::open() {
    const int window = parentWidget() ? parentWidget()->width() : width();
    // Leaves 32 pixels of the parent's width free, within 280 to 560: a parent of 500 gives 468,
    // one of 1000 gives 560, and one of 300 gives 280 rather than 268.
    panel()->setFixedWidth(std::max(280, std::min(560, window - 32)));
    show();
    raise();
    _render();
}

// Adds up the frame times and goes on only once they reach a second, so the status is not read at
// every frame. The sum restarts from 0, without carrying over what exceeds the second.
void AfkDialog::_tick(double dt) {
    _since_tick += dt;
    if (_since_tick < 1.0) return;
    _since_tick = 0.0;
    if (!isVisible() || _busy) return;
    const Record status = _player.afk_status();
    // Redraws when the whole minute differs from the one drawn: from 119 to 120 seconds it goes
    // from 1 to 2, while 120 to 179 all stay at 2.
    if (get_count(status, "seconds", 0) / 60 != _minute) _render();
}

QStringList AfkDialog::texts() const {
    QStringList out;
    for (TextLabel* l : panel()->findChildren<TextLabel*>())
        if (!l->isHidden()) out << l->text();
    return out;
}

// Both ways out, the locked chest and the full drawing, must set _minute. Otherwise _tick() would
// find a difference and rebuild the column every second.
void AfkDialog::_render() {
    ++_renders;
    clear_column();
    QVBoxLayout* col = column();
    const Record status = _player.afk_status();
    const ChestFill fill = chest_fill(status);
    const Record& cfg = AfkConfig::cfg();

    auto* top = new QHBoxLayout;
    auto* chest = new PictureBox;
    chest->setObjectName(QStringLiteral("chest"));
    chest->setFixedSize(110, 110);
    chest->set_picture(IllustratedArt::texture(fill.full ? QStringLiteral("icon_coffre_plein")
                                                         : QStringLiteral("icon_coffre")));
    top->addWidget(chest, 0, Qt::AlignTop);
    auto* heading = new QVBoxLayout;
    heading->addWidget(UIKit::label(QStringLiteral("Coffre de veille"), 30, UIKit::ACCENT, true));
    top->addLayout(heading, 1);
    col->addLayout(top);

    // Makes a new button at each call. Only one of the two branches below calls it in a given
    // drawing.
    auto close = [this] {
        return named_button(QStringLiteral("Fermer"), QStringLiteral("close"), [this] { hide(); });
    };
    if (!get_bool(status, "unlocked", false)) {
        heading->addWidget(UIKit::label(AWAY_LOCKED, 16, UIKit::COL_MUTED, true));
        col->addWidget(UIKit::label(QStringLiteral("Réussis l'étape 1-1 pour l'ouvrir."), 20,
                                    UIKit::ACCENT, true, true));
        col->addWidget(close(), 0, Qt::AlignHCenter);
        _minute = get_count(status, "seconds", 0) / 60;
        return;
    }

    // The stage the heroes guard; with none cleared (the server or a content pack opened the
    // chest earlier) the locked chest's line stands instead.
    const StageData& stages = _player.stage_data;
    const int64_t guarded = guarded_stage_index(_player.stages_cleared, stages.stage_count());
    QString away = AWAY_LOCKED;
    if (guarded >= 0) {
        const Record& stage = stages.stage(static_cast<int>(guarded));
        // The two strings are filled in by one call, so a percent sign in the id cannot be taken
        // for the name's marker. The number then takes the marker that is left, %3.
        away = QStringLiteral("Pendant ton absence, tes héros gardent l'étape %1 · %2 et "
                              "remplissent ce coffre, jusqu'à %3 heures.")
                   .arg(_q(get_string(stage, "id")), _q(get_string(stage, "name")))
                   .arg(get_int(cfg, "cap_hours", 0));
    }
    heading->addWidget(UIKit::label(away, 16, UIKit::COL_MUTED, true));

    // The fill's figures are cut to INT32_MAX because the bar takes int. The maximum is given at
    // creation, before the value is set.
    Bar* bar = UIKit::bar(AMBER, 18, static_cast<int>(std::min<int64_t>(fill.max, INT32_MAX)));
    bar->setObjectName(QStringLiteral("fill"));
    bar->setValue(static_cast<int>(std::min<int64_t>(fill.value, INT32_MAX)));
    col->addWidget(bar);
    const int64_t seconds = get_count(status, "seconds", 0);
    if (fill.full) {
        col->addWidget(UIKit::label(
            QStringLiteral("Coffre plein : récupère-le pour que tes héros continuent."), 18, GOLD,
            true, true));
    } else {
        // The time left is the cap minus the seconds gathered: with a cap of 43200 and 3600
        // gathered, duration() gets 39600. A full chest takes the branch above instead.
        col->addWidget(UIKit::label(
            QStringLiteral("%1 amassées · plein dans %2")
                .arg(_q(AfkConfig::duration(seconds)),
                     _q(AfkConfig::duration(get_count(status, "cap", 1) - seconds))),
            18, UIKit::COL_MUTED, true, true));
    }

    StylePanel* inner = UIKit::panel(UIKit::COL_PANEL_LIGHT, Qt::transparent, 14);
    auto* in = new QVBoxLayout(inner);
    in->setSpacing(6);
    in->addWidget(UIKit::label(QStringLiteral("Dans le coffre"), 16, UIKit::COL_MUTED));
    const Record& pending = get_object(status, "pending");
    // Decides both the text shown and whether the claim button works. Using afk_notice() here ties
    // it to _claim(), which announces nothing when that text is empty.
    const bool empty = AfkConfig::is_empty(pending) ||
                       afk_notice(pending, false).empty();  // negative amounts show nothing
    if (empty) {
        in->addWidget(UIKit::label(QStringLiteral("Rien pour l'instant : reviens un peu plus tard."),
                                   18, UIKit::COL_TEXT, true));
    } else {
        in->addWidget(UIKit::reward_row(pending, 24));
    }
    auto* per_hour = new QHBoxLayout;
    per_hour->addWidget(UIKit::label(QStringLiteral("Par heure :"), 16, UIKit::COL_MUTED));
    per_hour->addWidget(UIKit::reward_row(get_object(status, "rate"), 16, UIKit::COL_MUTED,
                                          QStringLiteral("+")), 1);
    in->addLayout(per_hour);
    const int64_t from_stage = get_int(cfg, "shards_from_stage", 0);
    // Below the required number of cleared stages the line names that number; from exactly that
    // number on, it gives the hours per shard.
    in->addWidget(UIKit::label(
        _player.stages_cleared >= from_stage
            ? QStringLiteral("Et 1 éclat toutes les %1 heures.").arg(get_int(cfg, "shard_every_hours", 0))
            : QStringLiteral("Éclats à gagner dès %1 étapes réussies.").arg(from_stage),
        16, UIKit::COL_MUTED, true));
    // Read once, so that the event names and both multipliers belong to the same day.
    const std::string day = _player.today();
    const std::string names = EventConfig::names(day, {"or", "potions"});
    // Without a matching event there is no bonus line. With one, both multipliers are printed,
    // whichever of the two it changes.
    if (!names.empty()) {
        in->addWidget(UIKit::label(
            QStringLiteral("Bonus %1 : or ×%2, potions ×%3")
                .arg(_q(names), _q(multiplier_text(EventConfig::mult(day, "or"))),
                     _q(multiplier_text(EventConfig::mult(day, "potions")))),
            16, GOLD, true));
    }
    col->addWidget(inner);

    Button* claim = named_button(QStringLiteral("Récupérer"), QStringLiteral("claim"),
                                 [this] { _claim(false); });
    claim->setMinimumHeight(76);
    claim->set_state_style(ButtonState::Normal, UIKit::primary_box(14));
    // The button is built anew at each drawing, so its state follows the pending reward without
    // being reset elsewhere.
    claim->setEnabled(!empty);
    col->addWidget(claim);

    StylePanel* quick = UIKit::panel(QColor::fromRgbF(0.25, 0.18, 0.05, 0.9), GOLD, 14);
    auto* q = new QVBoxLayout(quick);
    q->addWidget(UIKit::label(QStringLiteral("Récolte rapide : %1 heures de butin tout de suite, "
                                             "gratuite une fois par jour. Le coffre continue de se "
                                             "remplir.")
                                  .arg(get_int(cfg, "quick_hours", 0)),
                              16, PALE_GOLD, true));
    auto* quick_row = new QHBoxLayout;
    quick_row->addWidget(UIKit::reward_row(get_object(status, "quick"), 18, UIKit::COL_TEXT,
                                           QStringLiteral("+")), 1);
    // One test sets the caption, the colour and the enabled state together, so the button cannot
    // invite a harvest when none is left.
    const bool left = get_count(status, "quick_left", 0) > 0;
    Button* harvest = named_button(left ? QStringLiteral("Récolter") : QStringLiteral("Revient demain"),
                                   QStringLiteral("quick"), [this] { _claim(true); });
    UIKit::style_button(harvest, left ? BRONZE : UIKit::COL_PANEL_LIGHT);
    harvest->setEnabled(left);
    quick_row->addWidget(harvest);
    q->addLayout(quick_row);
    col->addWidget(quick);
    col->addWidget(close(), 0, Qt::AlignHCenter);
    // Taken from the same status as the text above, not from a new reading, so that _tick()
    // compares against what is really on show.
    _minute = seconds / 60;
}

// Serves both buttons: fast takes the quick harvest, otherwise the chest is claimed. They share
// _busy, so neither can start while the other is awaited.
QCoro::Task<void> AfkDialog::_claim(bool fast) {
    if (_busy) co_return;
    QPointer<AfkDialog> self(this);
    // Set before the wait, so a change signal arriving meanwhile does not rebuild the column.
    _busy = true;
    Record reward;
    if (fast) {
        reward = co_await _player.quick_afk();
    } else {
        reward = co_await _player.claim_afk();
    }
    // The dialog may have been deleted during the wait; self is then null and even _busy must not
    // be touched.
    if (!self) co_return;
    _busy = false;
    // An empty text means there is nothing to announce: neither sound nor notice follows, but the
    // dialog is still redrawn.
    const std::string text = afk_notice(reward, fast);
    if (!text.empty()) {
        Audio::instance().sfx(QStringLiteral("recompense"));
        Q_EMIT _player.notice(_q(text));
    }
    // Shows the state after the claim, including any change whose signal was skipped while _busy
    // was set.
    _render();
}

}  // namespace ardanel
