// The "Tour" tab of the combat screen: the day's keys, the best floor, and one row per floor
// with its enemies, its loot, what a win brings and its fight.
#include <QHBoxLayout>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

#include "battle/combat_screen.h"
#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/awakening_config.h"
#include "rules/gear_config.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

// Lists the star ratings a floor can drop, lowest first, leaving out those whose value is zero or
// absent. Positive values for "3" and "4" only give "★3/★4"; a tier without drops gives an empty
// text.
QString CombatScreen::tower_loot(int64_t floor_n) {
    const Record tier = GearConfig::tower_tier(floor_n);
    const Record& drop = get_object(tier, "drop");
    QStringList stars;
    for (const char* rarity : {"3", "4", "5"}) {
        if (get_int(drop, rarity, 0) > 0) stars << QStringLiteral("★") + QLatin1String(rarity);
    }
    return stars.join(QLatin1Char('/'));
}

// Draws one row per configured floor, with each state derived from the best floor reached. Nothing
// is drawn when the configuration has no floor count.
void CombatScreen::_refresh_tower(int64_t shown_power) {
    const Record& tower = GearConfig::tower();
    const int64_t floors = get_int(tower, "floors", 0);
    const int64_t per_day = get_int(tower, "keys_per_day", 0);
    const int64_t keys = _player.tower_keys_left();
    const int64_t best = get_int(_player.tower, "best", 0);
    const int64_t boss_every = get_int(tower, "boss_every", 0);
    // A daily allowance of zero or less is shown as unlimited keys, without a count.
    const QString keys_text =
        per_day <= 0
            ? QStringLiteral("Clés illimitées")
            : QStringLiteral("Clés aujourd'hui : %1 / %2 (une clé par victoire)").arg(keys).arg(per_day);
    _info_line->set_text(QStringLiteral("%1 · Meilleur étage : %2 / %3\nChaque victoire donne un "
                                        "équipement ou une rune.")
                             .arg(keys_text)
                             .arg(best)
                             .arg(floors));
    _info_line->show();

    const QColor boss_border = darkened(UIKit::RARITY_COLORS.at(5), 0.3);
    const Record& monsters = _player.stage_data.monsters();
    int at = 0;
    for (int64_t f = 1; f <= floors; ++f) {
        // Floors count from 1 and open one after another. With a best of 7, floors 1 to 7 are
        // cleared, 8 is the next to win, and 9 onwards are locked.
        const bool unlocked = f <= best + 1;
        const bool cleared = f <= best;
        // The test for a positive interval comes first, as it also prevents a remainder by zero.
        // With an interval of 10, floors 10, 20 and 30 are bosses.
        const bool boss = boss_every > 0 && f % boss_every == 0;
        // The next floor's accent takes precedence over the boss border, so a boss floor that is
        // next in line is still marked as next.
        const QColor border = unlocked && !cleared ? UIKit::ACCENT
                              : boss               ? boss_border
                                                   : QColor(Qt::transparent);
        auto* row = new StylePanel(
            UIKit::box(unlocked ? UIKit::COL_PANEL : locked_veil(), 14, border, 2));
        row->setObjectName(QStringLiteral("tower_row_%1").arg(f));
        row->setProperty("locked", !unlocked);
        row->setProperty("next", unlocked && !cleared);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(18, 12, 18, 12);
        h->setSpacing(18);
        const QColor text = unlocked ? UIKit::COL_TEXT : UIKit::COL_MUTED;
        TextLabel* number = UIKit::label(QString::number(f), 40, text, false, true);
        number->setMinimumWidth(72);  // the rows' texts line up from floor 1 to floor 50
        h->addWidget(number);

        auto* middle = new QVBoxLayout();
        middle->setSpacing(4);
        // Adds one text to the middle column. The name is a pattern whose %1 receives the floor
        // number, which keeps object names distinct from row to row.
        const auto line = [&](const QString& name, const QString& value, int size,
                              const QColor& color) {
            TextLabel* l = UIKit::label(value, size, color, true);
            l->setObjectName(name.arg(f));
            middle->addWidget(l);
        };
        line(QStringLiteral("tower_floor_%1"),
             QStringLiteral("Étage %1%2").arg(f).arg(boss ? QStringLiteral(" · Boss") : QString()),
             20, text);
        const int64_t enemy = StageData::team_power(GearConfig::tower_units(f, monsters));
        // The displayed enemy level is one above the floor: floor 1 shows level 2.
        line(QStringLiteral("tower_power_%1"),
             QStringLiteral("Ennemis niv. %1\n%2").arg(f + 1).arg(UIKit::power_hint(shown_power, enemy)),
             16,
             !unlocked ? UIKit::COL_MUTED : shown_power >= enemy ? UIKit::COL_GOOD : UIKit::COL_BAD);
        const QString loot = tower_loot(f);
        // An int copy made for each pass, which the button's callback captures by value so that
        // each row starts its own floor.
        const int floor_i = static_cast<int>(f);
        // A cleared floor announces the replay gold and stones, one not yet won its gems and
        // first-win stones. The flag given to tower_stones has to agree with the branch.
        line(QStringLiteral("tower_reward_%1"),
             cleared ? QStringLiteral("Butin %1 · rejouer : +%2 or, +%3 pierres d'éveil")
                           .arg(loot)
                           .arg(get_int(tower, "replay_gold", 0))
                           .arg(AwakeningConfig::tower_stones(floor_i, false))
                     : QStringLiteral("%1 gemmes, %2 pierres d'éveil + butin %3")
                           .arg(get_int(tower, "first_clear_gems", 0))
                           .arg(AwakeningConfig::tower_stones(floor_i, true))
                           .arg(loot),
             15, UIKit::COL_MUTED);
        h->addLayout(middle, 1);

        Button* fight = UIKit::small_button(
            !unlocked ? QStringLiteral("Verrouillé")
                      : (cleared ? QStringLiteral("Rejouer") : QStringLiteral("Combattre")),
            [this, floor_i] { _start_tower(floor_i); });
        fight->setObjectName(QStringLiteral("tower_fight_%1").arg(f));
        // Replays need a key as well, so at zero keys even cleared floors are disabled.
        fight->setEnabled(unlocked && keys > 0);
        if (unlocked && !cleared) {
            fight->set_state_style(ButtonState::Normal, UIKit::primary_box());
            fight->setProperty("primary", true);
        }
        fight->setMinimumWidth(150);
        h->addWidget(fight, 0, Qt::AlignVCenter);
        // The growing position keeps the floors in ascending order, ahead of anything the layout
        // already holds.
        _rows->insertWidget(at++, row);
    }
}

// Same course as a single stage fight, but without scene, support or series: take _busy, ask for
// the fight, then play the answer.
QCoro::Task<void> CombatScreen::_start_tower(int floor_n) {
    if (_busy) co_return;
    _busy = true;
    QPointer<CombatScreen> self(this);
    const Record answer = co_await _player.fight_tower(floor_n);
    // After the wait the screen may be gone; _busy is a member, so this check must come before it
    // is released.
    if (!self) co_return;
    _busy = false;
    // Without a battle in the answer nothing is played, and the tab stays usable because _busy is
    // already cleared.
    if (get_object(answer, "battle").empty()) co_return;
    // Not awaited: the playback runs on by itself while this routine ends. The mode text "tower"
    // tells it that the number is a floor, not a stage index.
    _play_answer(QStringLiteral("tower"), floor_n, answer,
                 QStringLiteral("Tour · Étage %1").arg(floor_n));
}

}  // namespace ardanel
