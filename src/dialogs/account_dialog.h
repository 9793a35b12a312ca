#pragma once
// The account dialog "Mon compte": who is playing, how the account is protected, and the ways to
// the look, the security forms, the personal-data page, the reset of all progress and logging out.

#include <QCoro/QCoroTask>

#include "ui/shell_services.h"

class QCheckBox;
class QUrl;

namespace ardanel {

class AccountSecurity;
class Button;
class PlayerData;
class StylePanel;
class TextLabel;

class AccountDialog : public Overlay {
    Q_OBJECT
  public:
    static constexpr const char* PRIVACY_PATH = "/donnees/";
    static constexpr const char* RESETTING = "Réinitialisation…";
    static constexpr const char* RESET_GO = "Oui, tout effacer";

    explicit AccountDialog(PlayerData& player, QWidget* parent = nullptr);

    // Fills the texts from the player state, unchecks the guild box and shows the main pane.
    void open() override;

    // The game's personal-data page: the build's site and the fixed path.
    static QUrl privacy_url();

    // What tests read.
    AccountSecurity* security() const { return _security; }
    TextLabel* name_line() const { return _name; }
    TextLabel* info_lines() const { return _info; }
    QWidget* main_pane() const { return _main_pane; }
    QWidget* confirm_pane() const { return _confirm_pane; }
    QCheckBox* leave_guild_box() const { return _leave_guild; }
    Button* button(const QString& text) const;
    bool busy() const { return _busy; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QString _info_text() const;
    void _show_pane(bool confirm);
    void _open_security(const char* mode);
    QCoro::Task<void> _do_reset();
    QCoro::Task<void> _logout();

    PlayerData& _player;
    bool _busy = false;
    AccountSecurity* _security = nullptr;
    StylePanel* _panel = nullptr;
    TextLabel* _name = nullptr;
    TextLabel* _info = nullptr;
    QWidget* _main_pane = nullptr;
    QWidget* _confirm_pane = nullptr;
    QCheckBox* _leave_guild = nullptr;
    Button* _email = nullptr;
    Button* _code = nullptr;
    Button* _password = nullptr;
    Button* _logout_button = nullptr;
    Button* _reset_go = nullptr;
};

// Makes the main screen's "account" overlay this dialog, over the run's player state.
void install_account_dialog();

}  // namespace ardanel
