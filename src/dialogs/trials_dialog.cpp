/*
 * Draws the weekly boss trials from a single status record and plays the chosen fight on a combat
 * screen laid over the page. open starts _reload, which stores the server's status and has _draw
 * rebuild the whole list from it. A tier button leads to _fight, whose answer carries the battle
 * to play; when the combat screen reports its end, open runs again so the new progress appears.
 * _busy covers the wait for a fight's answer and holds back further fights and closing. The static
 * functions turn records into levels, powers and texts without touching the page.
 */
#include "dialogs/trials_dialog.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "battle/combat_screen.h"
#include "core/dates.h"
#include "dialogs/overlay_frames.h"
#include "engine/text_label.h"
#include "rules/cosmetic_config.h"
#include "rules/hero_kits.h"
#include "rules/stage_data.h"
#include "rules/trial_config.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

constexpr int MARGIN = 24;

QString text_of(const Record& rec, std::string_view key) {
    return QString::fromStdString(get_string(rec, key));
}

}  // namespace

TrialsDialog::TrialsDialog(PlayerData& player, QWidget* parent) : Overlay(parent), _player(player) {
    setObjectName(QStringLiteral("trials"));
    hide();
    _backdrop = new ColorRect(hex_color(u"101020"), this);
    InteriorArt::schedule(this, QStringLiteral("gacha"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    _scroll = vertical_scroll();
    _scroll->setObjectName(QStringLiteral("trials_scroll"));
    column->addWidget(_scroll, 1);
    // An empty list stands in until the first status arrives, so _list is valid from the start.
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("list"));
    _scroll->setWidget(_list);
    // Has to follow setWidget, which turns background filling on and would hide the backdrop.
    _list->setAutoFillBackground(false);

    // The fights play over the page, on a screen of the dialog's own, which never takes up the
    // server's background series.
    _combat = new CombatScreen(_player, this, false);
    _combat->setObjectName(QStringLiteral("trials_combat"));
    _combat->hide();
    connect(_combat, &BattleScreen::external_finished, this, [this] {
        // Hidden before open runs, because open raises a combat screen that is still visible back
        // over the page.
        _combat->hide();
        open();
    });
}

void TrialsDialog::resizeEvent(QResizeEvent* event) {
    Overlay::resizeEvent(event);
    // Neither the backdrop nor the combat screen is in the layout, so both are sized here, and the
    // backdrop is kept behind the other children.
    _backdrop->setGeometry(rect());
    _backdrop->lower();
    _combat->setGeometry(rect());
}

void TrialsDialog::mousePressEvent(QMouseEvent* event) {
    // The page takes presses: only "Fermer" closes it.
    event->accept();
}

void TrialsDialog::open() {
    show();
    raise();
    // Opening the page during a fight keeps the fight in front while the list reloads beneath it.
    if (_combat->isVisible()) _combat->raise();
    _reload();
}

// The old list stays on screen until the answer comes. Loads may overlap; the last one to finish
// decides what is shown.
QCoro::Task<void> TrialsDialog::_reload() {
    QPointer<TrialsDialog> self(this);
    Record status = co_await _player.trials_status();
    if (!self) co_return;
    // Anything but an object becomes an empty record, which _draw shows as a failed load.
    _status = status.is_object() ? std::move(status) : Record::object();
    _draw();
}

void TrialsDialog::_close() {
    // The combat screen is a child of this page, so a fight arriving after the page was hidden
    // would play unseen.
    if (_busy) return;
    hide();
}

// ---- Texts ----------------------------------------------------------------------------------

int64_t TrialsDialog::level_of(const Record& status, int tier) {
    // Tiers count from 1 and the array from 0: tier 2 reads entry 1. A tier outside the array
    // gives level 0.
    const Record& levels = get_array(status, "levels");
    if (tier < 1 || static_cast<size_t>(tier) > levels.size()) return 0;
    return to_int(levels[static_cast<size_t>(tier - 1)], 0);
}

// Accepts the title as an object with a name or as a plain string, and otherwise takes the name
// from the cosmetics configuration.
QString TrialsDialog::title_of(const Record& status) {
    const Record& title = get_value(status, "title");
    if (title.is_object() && get_value(title, "name").is_string()) return text_of(title, "name");
    if (title.is_string()) return QString::fromStdString(title.get<std::string>());
    return QString::fromStdString(CosmeticConfig::title_name("epreuves"));
}

std::optional<int64_t> TrialsDialog::required_power(const std::string& week, int tier,
                                                    const StageData& stages) {
    const Record units = TrialConfig::enemies(week, tier, stages);
    if (!units.is_array() || units.empty()) return std::nullopt;
    return StageData::team_power(units);
}

std::optional<QString> TrialsDialog::preview_line(const std::string& week, int weeks_on) {
    const std::optional<int64_t> day = parse_date_key(week);
    if (!day) return std::nullopt;
    // Day numbers make the step plain addition, across month ends too: two weeks on adds 14.
    const std::string monday = date_key(*day + 7 * static_cast<int64_t>(weeks_on));
    const Record entry = TrialConfig::rotation(monday);
    const Record kits = HeroKits::config();
    const Record& kit = get_object(get_object(kits, "bosses"), get_string(entry, "mechanic"));
    return QStringLiteral("%1 : %2").arg(QString::fromStdString(monday), text_of(kit, "name"));
}

QString TrialsDialog::outcome_text(const Record& answer, int64_t page_best) {
    const Record& trials = get_object(answer, "trials");
    // An answer that carries no progress falls back on the value the page already had.
    const int64_t best = has_key(trials, "best") ? get_int(trials, "best", page_best) : page_best;
    QString text =
        QStringLiteral("Progression hebdomadaire : %1/3. Aucune ressource dépensée ou attribuée.")
            .arg(best);
    if (get_bool(answer, "new_title"))
        text += QStringLiteral("\nTitre débloqué : Maître des épreuves !");
    return text;
}

// ---- The page -------------------------------------------------------------------------------

void TrialsDialog::_draw() {
    // takeWidget hands the old list over without deleting it. Deletion waits for the event loop,
    // so a click handler of one of its buttons can finish first.
    if (QWidget* old = _scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("list"));
    auto* lines = new QVBoxLayout(_list);
    lines->setContentsMargins(4, 4, 12, 4);
    lines->setSpacing(10);
    const auto line = [&](const QString& text, int size, const QColor& color, const QString& name) {
        TextLabel* l = UIKit::label(text, size, color, true);
        l->setObjectName(name);
        lines->addWidget(l);
        return l;
    };

    line(QStringLiteral("Épreuves du Voile"), 32, UIKit::ACCENT, QStringLiteral("title"));
    Button* close =
        named_button(QStringLiteral("Fermer"), QStringLiteral("close"), [this] { _close(); });
    lines->addWidget(close, 0, Qt::AlignLeft);

    if (_status.empty()) {
        line(LOAD_FAILED, 18, UIKit::COL_BAD, QStringLiteral("load_failed"));
    } else {
        const std::string week = get_string(_status, "week");
        line(QStringLiteral("Semaine du %1 · renouvellement lundi à minuit, heure de Zurich.")
                 .arg(QString::fromStdString(week)),
             16, UIKit::COL_MUTED, QStringLiteral("week"));
        line(text_of(_status, "name"), 28, UIKit::COL_TEXT, QStringLiteral("boss_name"));
        line(text_of(_status, "desc"), 16, UIKit::COL_TEXT, QStringLiteral("boss_desc"));
        line(QStringLiteral("Trois difficultés à réussir dans l’ordre. Tentatives libres, sans "
                            "renfort ni récompense de ressources. Réussir les trois débloque le "
                            "titre « %1 ».")
                 .arg(title_of(_status)),
             16, UIKit::COL_MUTED, QStringLiteral("rules"));
        const int64_t best = get_int(_status, "best", 0);
        line(QStringLiteral(
                 "Cette semaine : %1/3 · Semaines achevées : %2 · Semaine précédente : %3/3")
                 .arg(best)
                 .arg(get_int(_status, "completed_weeks", 0))
                 .arg(get_int(_status, "last_best", 0)),
             18, UIKit::COL_GOOD, QStringLiteral("progress"));
        const bool unlocked = get_bool(_status, "unlocked");
        if (!unlocked) line(LOCKED, 18, UIKit::COL_BAD, QStringLiteral("locked"));
        const int64_t ours = _player.team_power();
        for (int d = 1; d <= TrialConfig::TIERS; ++d) {
            // A week that gives no boss has no power to compare against.
            if (const auto required = required_power(week, d, _player.stage_data)) {
                // The comparison affects the hint's colour alone; a team below the required power
                // may still fight.
                const bool sure = ours >= *required;
                line(UIKit::power_hint(ours, *required), 16,
                     sure ? UIKit::COL_GOOD : UIKit::COL_MUTED, QStringLiteral("power_%1").arg(d));
            }
            Button* fight =
                named_button(QStringLiteral("Difficulté %1 · Niveau %2%3")
                                 .arg(d)
                                 .arg(level_of(_status, d))
                                 .arg(d <= best ? QStringLiteral(" · Réussie") : QString()),
                             QStringLiteral("tier_%1").arg(d), [this, d] { _fight(d); });
            fight->setFixedHeight(65);
            // With a best of 1, tiers 1 and 2 can be played and tier 3 waits for a win on tier 2.
            // A tier already won stays playable.
            fight->setEnabled(unlocked && d <= best + 1 && !_busy);
            lines->addWidget(fight);
        }
        // preview_line fails only when the week's date cannot be parsed, which is the same for
        // every offset. This one check therefore covers the three lines dereferenced below.
        const std::optional<QString> first = preview_line(week, 1);
        if (first) {
            line(QStringLiteral("Prochaines semaines"), 24, UIKit::ACCENT,
                 QStringLiteral("next_heading"));
            for (int k = 1; k <= 3; ++k)
                line(*preview_line(week, k), 16, UIKit::COL_MUTED, QStringLiteral("next_week"));
        }
    }
    // A reload may redraw the list while a fight is being fetched, so the new buttons must take on
    // the locked state again.
    if (_busy) close->setEnabled(false);
    lines->addStretch(1);
    _scroll->setWidget(_list);
    _list->setAutoFillBackground(false);
}

QCoro::Task<void> TrialsDialog::_fight(int tier) {
    if (_busy) co_return;
    QPointer<TrialsDialog> self(this);
    _busy = true;
    // Disables every button of the list, "Fermer" included, until the list is next redrawn.
    for (Button* b : _list->findChildren<Button*>()) b->setEnabled(false);
    Record answer = co_await _player.fight_trial(tier);
    if (!self) co_return;
    _busy = false;
    if (!answer.is_object() || answer.empty()) {
        // Without a battle to play, reloading the page is what brings back usable buttons.
        open();
        co_return;
    }
    _combat->external_back = BACK;
    _combat->setGeometry(rect());
    _combat->show();
    _combat->raise();
    // _status still dates from before the fight, so its best is just the fallback for an answer
    // without one.
    _combat->play_external(QStringLiteral("Épreuve · difficulté %1").arg(tier),
                           get_object(answer, "battle"), QStringLiteral("BOSS"),
                           outcome_text(answer, get_int(_status, "best", 0)));
    _combat->result_back()->setText(BACK);
}

void install_trials_dialog() {
    shell_factories().overlays[QStringLiteral("trials")] = []() -> Overlay* {
        // The player state is read when the page is made, so it has to exist by then, not at
        // installation.
        return new TrialsDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
