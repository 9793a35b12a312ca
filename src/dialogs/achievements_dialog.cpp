/*
 * Draws the list of achievements from the player state and sends the claims, for one row or for
 * all of them. render() rebuilds the whole list from _player.achievement_status(); it runs when
 * the page opens, when the player state signals a change while the page is visible, and around
 * each claim. The two claim coroutines share _busy, which lets one claim run at a time and
 * disables the buttons at the next drawing.
 */
#include "dialogs/achievements_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "net/endpoints.h"
#include "rules/cosmetic_config.h"
#include "rules/overlay_texts.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {
QString _q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

AchievementsDialog::AchievementsDialog(PlayerData& player, QWidget* parent)
    : OverlayPage(QStringLiteral("achievements"), QStringLiteral("Succès"),
                  QStringLiteral("quests"), parent),
      _player(player) {
    top()->addWidget(UIKit::label(
        QStringLiteral("Objectifs permanents : chaque récompense se récupère une seule fois. Les "
                       "victoires d'Arène et participations au raid sont comptées depuis "
                       "l'arrivée des succès."),
        17, UIKit::COL_MUTED, true));
    _all = named_button(QStringLiteral("Tout récupérer"), QStringLiteral("claim_all"),
                        [this] { _collect_all(); });
    _all->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    top()->addWidget(_all, 0, Qt::AlignLeft);
    // A hidden page skips the redraw, since open() draws afresh. The context object `this` ends
    // the connection together with the page.
    connect(&_player, &PlayerData::changed, this, [this] {
        if (isVisible()) render();
    });
}

void AchievementsDialog::open() {
    show();
    raise();
    // Draws what is already known at once; when online, _load() then asks for newer state and the
    // redraw comes through `changed`.
    render();
    if (_player.online) _load();
}

QCoro::Task<void> AchievementsDialog::_load() {
    // The answer's state arrives through `changed`; nothing of it is read here.
    co_await _player.remote(endpoints::ACHIEVEMENTS);
}

void AchievementsDialog::render() {
    const Record rows = _player.achievement_status();
    bool ready = false;
    begin_list();
    for (const Record& row : rows) {
        if (!row.is_object()) continue;
        const RowFill fill = achievement_fill(row);
        const bool claimed = get_bool(row, "claimed", false);
        ready = ready || (fill.finished && !claimed);
        const std::string id = get_string(row, "id");
        StylePanel* panel =
            UIKit::panel(UIKit::COL_PANEL, fill.finished ? UIKit::ACCENT : QColor(Qt::transparent), 14);
        panel->setObjectName(_q("row_" + id));
        auto* across = new QHBoxLayout(panel);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(UIKit::label(_q(get_string(row, "name")), 21, UIKit::COL_TEXT, true));
        texts->addWidget(UIKit::label(_q(get_string(row, "description")), 16, UIKit::COL_MUTED, true));
        // Both numbers are 64-bit and capped at the same int limit: a goal of 3000000000 reached
        // in full gives 2147483647 of 2147483647, still a full bar.
        Bar* bar = UIKit::bar(UIKit::ACCENT, 12, static_cast<int>(std::min<int64_t>(fill.max, INT32_MAX)));
        bar->setValue(static_cast<int>(std::min<int64_t>(fill.value, INT32_MAX)));
        texts->addWidget(bar);
        const std::string title = get_string(row, "title");
        std::string title_name;
        if (!title.empty()) {
            title_name = CosmeticConfig::title_name(title);
            if (title_name.empty()) title_name = title;
        }
        texts->addWidget(UIKit::label(_q(achievement_line(row, title_name)), 16, UIKit::ACCENT, true));
        across->addLayout(texts, 1);
        // `id` is captured by value and taken by value again in _claim(), so the coroutine keeps
        // its own copy while render() rebuilds the rows and their buttons.
        Button* b = named_button(claimed ? QStringLiteral("Récupéré") : QStringLiteral("Récupérer"),
                                 _q("claim_" + id), [this, id] { _claim(id); });
        b->setEnabled(!_busy && !claimed && fill.finished);
        across->addWidget(b, 0, Qt::AlignVCenter);
        add(panel);
    }
    end_list();
    _all->setEnabled(!_busy && ready);
}

QCoro::Task<void> AchievementsDialog::_claim(std::string id) {
    if (_busy) co_return;
    // The page can be deleted during the wait, so no member may be touched after co_await until
    // `self` has been checked.
    QPointer<AchievementsDialog> self(this);
    _busy = true;
    render();
    const bool ok = co_await _player.claim_achievement(id);
    if (!self) co_return;
    // Cleared before render(), which reads it; in the other order the buttons would be drawn
    // disabled.
    _busy = false;
    if (ok) Q_EMIT _player.notice(QStringLiteral("Récompense de succès récupérée !"));
    render();
}

QCoro::Task<void> AchievementsDialog::_collect_all() {
    if (_busy) co_return;
    QPointer<AchievementsDialog> self(this);
    _busy = true;
    render();
    const Record reward = co_await _player.claim_all_achievements();
    if (!self) co_return;
    _busy = false;
    // An empty text means there is nothing to announce; the list is redrawn either way.
    const std::string text = claim_all_notice(reward);
    if (!text.empty()) Q_EMIT _player.notice(_q(text));
    render();
}

void install_achievements_dialog() {
    // Stores a factory: the page is made, and the player instance read, when it is called.
    shell_factories().overlays[QStringLiteral("achievements")] = []() -> Overlay* {
        return new AchievementsDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
