#pragma once
// The pop-up "Notifications": what push notifications announce, this device's state in one
// line, and the button that fits it (switch on, switch off). The push machinery is the player
// state's; the dialog reads the state and calls push_enable or push_disable.

#include <QCoro/QCoroTask>
#include <string>

#include "dialogs/overlay_frames.h"

namespace ardanel {

class Button;
class PlayerData;
class TextLabel;

class NotifyDialog : public OverlayPopup {
    Q_OBJECT
  public:
    explicit NotifyDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // The status line of a push state; active: granted, not turned off here, a device known.
    static QString status_text(const std::string& state, bool active);

    // What tests read.
    bool busy() const { return _busy; }
    TextLabel* status_label() const { return _status; }
    Button* enable_button() const { return _enable; }
    Button* disable_button() const { return _disable; }

  private:
    void _refresh();
    QCoro::Task<void> _switch_on();
    QCoro::Task<void> _switch_off();

    PlayerData& _player;
    bool _busy = false;
    TextLabel* _status = nullptr;
    Button* _enable = nullptr;
    Button* _disable = nullptr;
};

void install_notify_dialog();

}  // namespace ardanel
