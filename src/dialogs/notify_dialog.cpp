/*
 * Shows whether push notifications are on for this device and offers the one button that can
 * change it, if there is one. Both buttons exist from the start; a single refresh reads the player
 * state and sets the text, colour, visibility and enabling together. Switching on or off marks the
 * dialog busy, refreshes, awaits the player state, clears the mark and refreshes again, so the
 * display follows the state read back and not the button pressed.
 */
#include "dialogs/notify_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include "engine/text_label.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

NotifyDialog::NotifyDialog(PlayerData& player, QWidget* parent)
    : OverlayPopup(QStringLiteral("notify"), 0.7, 600, {}, parent), _player(player) {
    QVBoxLayout* col = column();
    col->addWidget(UIKit::label(QStringLiteral("Notifications"), 32, UIKit::ACCENT, true, true));
    for (const QString& text :
         {QStringLiteral("Ardanel peut te prévenir sur ton téléphone :"),
          QStringLiteral("• quand un événement commence, et le dernier jour ;"),
          QStringLiteral("• le lundi matin, quand tes récompenses de GvG, de raid et d'Arène sont "
                         "dans la boîte aux lettres.")}) {
        col->addWidget(UIKit::label(text, 17, UIKit::COL_MUTED, true));
    }
    _status = UIKit::label({}, 19, UIKit::COL_TEXT, true, true);
    _status->setObjectName(QStringLiteral("status"));
    col->addWidget(_status);
    _enable = named_button(QStringLiteral("Activer sur cet appareil"), QStringLiteral("enable"),
                           [this] { _switch_on(); });
    _enable->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    _disable = named_button(QStringLiteral("Désactiver sur cet appareil"), QStringLiteral("disable"),
                            [this] { _switch_off(); });
    col->addWidget(_enable, 0, Qt::AlignHCenter);
    col->addWidget(_disable, 0, Qt::AlignHCenter);
    col->addWidget(named_button(QStringLiteral("Fermer"), QStringLiteral("close"), [this] { hide(); }),
                   0, Qt::AlignHCenter);
}

// The active flag matters only for "granted": permission given but notifications off reads the
// same as "default". A state not named here gets the last sentence, which tells where
// notifications work.
QString NotifyDialog::status_text(const std::string& state, bool active) {
    if (state == "install")
        return QStringLiteral("Sur iPhone, installe d'abord le jeu : Menu → Réglages → « Installer "
                              "l'application », puis ouvre Ardanel depuis l'écran d'accueil et "
                              "reviens ici.");
    if (state == "denied")
        return QStringLiteral("Les notifications sont bloquées pour Ardanel. Autorise-les dans les "
                              "réglages du téléphone (Notifications → Ardanel), puis reviens ici.");
    if (state == "default") return QStringLiteral("Désactivées sur cet appareil.");
    if (state == "granted")
        return active ? QStringLiteral("Activées sur cet appareil ✓")
                      : QStringLiteral("Désactivées sur cet appareil.");
    return QStringLiteral("Les notifications marchent dans le jeu web installé sur ton téléphone "
                          "(ou dans Chrome sur ordinateur).");
}

void NotifyDialog::open() {
    show();
    raise();
    _refresh();
}

// Must run after each change of _busy, as nothing else updates the buttons. The state is read
// afresh every time because the permission can be changed in the device's settings while the game
// is open.
void NotifyDialog::_refresh() {
    const std::string state = _player.push_status();
    // Permission alone is not enough: "granted" with no device registered, or with push turned
    // off, is inactive, and the button to switch on is offered again.
    const bool active = state == "granted" && !_player.push_off && _player.push_devices > 0;
    _status->set_text(status_text(state, active));
    _status->set_color(active ? UIKit::COL_GOOD : UIKit::COL_TEXT);
    // In states such as "denied" or "install" neither button shows, since the player must first
    // act outside this dialog, as the status line explains.
    _enable->setVisible((state == "default" || state == "granted") && !active);
    _disable->setVisible(active);
    _enable->setEnabled(!_busy);
    _disable->setEnabled(!_busy);
}

// One busy mark serves both directions, so switching off cannot start while switching on is still
// waiting. The dialog may be deleted during the wait, hence the QPointer test before any member is
// used.
QCoro::Task<void> NotifyDialog::_switch_on() {
    if (_busy) co_return;
    QPointer<NotifyDialog> self(this);
    _busy = true;
    _refresh();
    const std::string result = co_await _player.push_enable();
    if (!self) co_return;
    _busy = false;
    // Only these two results bring a notice; after any other, the refreshed status line is the
    // whole answer.
    if (result == "denied") {
        Q_EMIT _player.notice(QStringLiteral(
            "Autorisation refusée : tu peux la donner plus tard dans les réglages du téléphone."));
    } else if (result == "error") {
        Q_EMIT _player.notice(QStringLiteral("Impossible d'activer les notifications pour "
                                             "l'instant. Réessaie après avoir rechargé le jeu."));
    }
    _refresh();
}

QCoro::Task<void> NotifyDialog::_switch_off() {
    if (_busy) co_return;
    QPointer<NotifyDialog> self(this);
    _busy = true;
    _refresh();
    // No result is examined here: the refresh below shows whatever state the player data is in
    // afterwards.
    co_await _player.push_disable();
    if (!self) co_return;
    _busy = false;
    _refresh();
}

void install_notify_dialog() {
    shell_factories().overlays[QStringLiteral("notify")] = []() -> Overlay* {
        return new NotifyDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
