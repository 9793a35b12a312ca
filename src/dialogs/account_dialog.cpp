/*
 * Builds a dimmed overlay whose panel holds two panes, the account's actions and the confirmation
 * of a reset, with one of them visible at a time. Opening it reads the player state again, so the
 * texts and buttons follow whether the player is online and whether e-mail is enabled. Reset and
 * logout are coroutines that wait on the player state, and a busy flag keeps a second reset from
 * starting while one runs. The e-mail, code and password actions go to a child form laid over the
 * whole dialog. The install function registers the dialog under the name "account".
 */
#include "account_dialog.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "dialogs/account_security.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "net/api.h"
#include "state/content_pack.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/main_screen.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

constexpr int BUTTON_HEIGHT = 60;

Button* _button(QVBoxLayout* column, const QString& text, std::function<void()> on_press) {
    Button* b = UIKit::small_button(text, std::move(on_press));
    // button() finds a button by this name, which does not follow later text changes: while a
    // reset runs its button reads RESETTING but is still found under RESET_GO.
    b->setObjectName(text);
    b->setMinimumHeight(BUTTON_HEIGHT);
    column->addWidget(b);
    return b;
}

}  // namespace

AccountDialog::AccountDialog(PlayerData& player, QWidget* parent)
    : Overlay(parent), _player(player) {
    setObjectName(QStringLiteral("account"));
    hide();
    InteriorArt::schedule(this, QStringLiteral("social"));
    auto* outer = new QVBoxLayout(this);
    _panel = UIKit::panel(QColor::fromRgbF(0.07, 0.06, 0.12, 0.98), UIKit::ACCENT, 28);
    _panel->setMinimumWidth(640);
    _panel->setMaximumWidth(760);
    outer->addWidget(_panel, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(UIKit::label(QStringLiteral("Mon compte"), 36, UIKit::COL_TEXT, false, true));
    _name = UIKit::label({}, 24, UIKit::ACCENT, true, true);
    column->addWidget(_name);
    _info = UIKit::label({}, 19, UIKit::COL_MUTED, true, true);
    column->addWidget(_info);

    _main_pane = new QWidget;
    auto* main = new QVBoxLayout(_main_pane);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(10);
    _button(main, QStringLiteral("Apparence et titre"), [this] {
        hide();
        Q_EMIT _player.open_wardrobe_requested();
    });
    _email = _button(main, QStringLiteral("Ajouter / confirmer mon e-mail"),
                     [this] { _open_security("email"); });
    _code = _button(main, QStringLiteral("Créer / renouveler mon code de secours"),
                    [this] { _open_security("code"); });
    // Offline there is no password to change: the button is hidden like the two above.
    _password = _button(main, QStringLiteral("Changer mon mot de passe"),
                        [this] { _open_security("password"); });
    _button(main, QStringLiteral("Mes données et confidentialité"),
            [] { QDesktopServices::openUrl(privacy_url()); });
    // This only switches panes; the erasing starts from the button in the confirmation pane.
    Button* reset = _button(main, QStringLiteral("Réinitialiser mon compte"),
                            [this] { _show_pane(true); });
    reset->set_text_color(UIKit::COL_BAD);
    main->addWidget(UIKit::label(QStringLiteral("Pour retester le jeu depuis le début. Ton pseudo, "
                                                "ton mot de passe, ton apparence et tes titres restent."),
                                 17, UIKit::COL_MUTED, true, true));
    _logout_button = _button(main, QStringLiteral("Déconnexion"), [this] { _logout(); });
    _button(main, QStringLiteral("Fermer"), [this] { hide(); });
    column->addWidget(_main_pane);

    _confirm_pane = new QWidget;
    auto* confirm = new QVBoxLayout(_confirm_pane);
    confirm->setContentsMargins(0, 0, 0, 0);
    confirm->setSpacing(12);
    StylePanel* warning = UIKit::panel(QColor(0x3a, 0x10, 0x18), UIKit::COL_BAD, 16);
    auto* warning_rows = new QVBoxLayout(warning);
    warning_rows->setContentsMargins(0, 0, 0, 0);
    warning_rows->addWidget(UIKit::label(
        QStringLiteral("Tout sera effacé : héros, niveaux, gemmes, équipements, runes, étapes, Tour, "
                       "quêtes et camp.\nTu repartiras avec les héros de départ, comme un nouveau "
                       "joueur (ton apparence et tes titres restent).\n\nC'est définitif."),
        19, UIKit::COL_TEXT, true));
    confirm->addWidget(warning);
    _leave_guild = new QCheckBox(QStringLiteral("Quitter aussi ma guilde"));
    _leave_guild->setFont(UIKit::sized(UIKit::body_font(), 20));
    confirm->addWidget(_leave_guild);
    _reset_go = _button(confirm, QString::fromUtf8(RESET_GO), [this] { _do_reset(); });
    UIKit::style_button(_reset_go, UIKit::COL_BAD.darker(250));
    _button(confirm, QStringLiteral("Annuler"), [this] { _show_pane(false); });
    column->addWidget(_confirm_pane);
    _confirm_pane->hide();

    // The form is a child of the dialog but sits in no layout, so _open_security and resizeEvent
    // give it its size. resizeEvent uses it without a null check, so it must exist before the
    // dialog is first sized.
    _security = new AccountSecurity(_player, *Api::instance(), this);
}

QUrl AccountDialog::privacy_url() {
    return QUrl(QString::fromLatin1(ContentPack::SITE) + QString::fromLatin1(PRIVACY_PATH));
}

// The search covers both panes, hidden buttons included, and gives null when no button was created
// with that text.
Button* AccountDialog::button(const QString& text) const {
    return _panel->findChild<Button*>(text);
}

QString AccountDialog::_info_text() const {
    const QString camp = QString::fromStdString(_player.camp);
    const auto name = UIKit::CAMP_NAMES.find(camp);
    QString text = QStringLiteral("Camp : %1 · Puissance : %2")
                       .arg(name == UIKit::CAMP_NAMES.end() ? QStringLiteral("aucun") : name->second,
                            UIKit::fmt(_player.team_power()));
    // The lines below concern an account on the server, so an offline game stops at camp and
    // power.
    if (!_player.online) return text;
    if (_player.email_enabled) {
        text += _player.account_email.empty()
                    ? QStringLiteral("\nAjoute et confirme ton e-mail pour récupérer ton compte.")
                    : QStringLiteral("\nE-mail confirmé : ") +
                          QString::fromStdString(_player.account_email);
        // This test is separate from the one above, so a confirmed address and a different one
        // still waiting can both be shown.
        if (!_player.email_pending.empty())
            text += QStringLiteral("\nConfirmation en attente : ") +
                    QString::fromStdString(_player.email_pending);
    } else if (!_player.recovery_ready) {
        text += QStringLiteral("\nProtège ton compte : crée et conserve un code de secours.");
    }
    return text;
}

void AccountDialog::open() {
    _name->set_text(_player.online ? QString::fromStdString(_player.username)
                                   : QStringLiteral("Partie hors ligne"));
    _info->set_text(_info_text());
    // The e-mail and code buttons exclude each other: online, email_enabled picks which one
    // appears, and offline neither does. The reset button's state is left alone here, so a reset
    // still running keeps it disabled when the dialog is opened again.
    const bool online = _player.online;
    _email->setVisible(online && _player.email_enabled);
    _code->setVisible(online && !_player.email_enabled);
    _password->setVisible(online);
    _logout_button->setVisible(online);
    _leave_guild->setVisible(online);
    // A tick left from an earlier visit would otherwise make the next reset leave the guild as
    // well.
    _leave_guild->setChecked(false);
    _show_pane(false);
    show();
    raise();
}

void AccountDialog::_show_pane(bool confirm) {
    _main_pane->setVisible(!confirm);
    _confirm_pane->setVisible(confirm);
}

void AccountDialog::_open_security(const char* mode) {
    if (!_player.online) return;
    // The size is set before the form opens so that it covers the panel, and raising it puts it
    // above its siblings.
    _security->setGeometry(rect());
    _security->open_mode(QString::fromLatin1(mode));
    _security->raise();
}

QCoro::Task<void> AccountDialog::_do_reset() {
    // The flag is set before the first wait, so a second call made meanwhile returns here.
    if (_busy) co_return;
    _busy = true;
    _reset_go->setEnabled(false);
    _reset_go->setText(QString::fromUtf8(RESETTING));
    // The choice is read before the wait, while the dialog surely exists. An offline player never
    // asks to leave a guild, whatever the box holds.
    const bool leave = _player.online && _leave_guild->isChecked();
    QPointer<AccountDialog> self(this);
    bool ok = false;
    try {
        ok = co_await _player.reset_account(leave);
    } catch (const std::exception&) {
        ok = false;
    }
    // The dialog may have been destroyed during the wait. The pointer lives in the coroutine and
    // can still be tested, but no member may be touched before this line.
    if (!self) co_return;
    _busy = false;
    _reset_go->setEnabled(true);
    _reset_go->setText(QString::fromUtf8(RESET_GO));
    // After a failure, thrown or returned, the confirmation stays as it was with its button usable
    // again.
    if (!ok) co_return;
    hide();
    // The whole interface is built again from the new state, at the end of the frame.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // The dialog does not know its screen, so it climbs its parents to the nearest MainScreen.
        // Without one among them, the reset only hides the dialog.
        if (auto* main = qobject_cast<MainScreen*>(w)) {
            Q_EMIT main->rebuild_requested();
            break;
        }
    }
}

QCoro::Task<void> AccountDialog::_logout() {
    // Nothing of the dialog is used after the wait below, so no guarding pointer is needed as in
    // _do_reset.
    hide();
    // The session ends whatever the server answers; the player state outlives the dialog.
    try {
        co_await _player.logout();
    } catch (const std::exception&) {
    }
}

void AccountDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.75));
}

void AccountDialog::mousePressEvent(QMouseEvent* event) {
    // A press beside the panel closes the dialog, except while a reset is running. The event is
    // accepted in both cases so that it does not pass on to the parent widget.
    if (!_busy && !_panel->geometry().contains(event->position().toPoint())) hide();
    event->accept();
}

void AccountDialog::resizeEvent(QResizeEvent* event) {
    Overlay::resizeEvent(event);
    _security->setGeometry(rect());
}

void install_account_dialog() {
    // The player state is looked up when the factory runs, not at installation, and must exist by
    // then. The dialog is created without a parent; the caller has to place it under the main
    // screen for the rebuild after a reset to find it.
    shell_factories().overlays[QStringLiteral("account")] = []() -> Overlay* {
        return new AccountDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
