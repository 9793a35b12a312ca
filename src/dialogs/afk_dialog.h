#pragma once
// The idle chest "Coffre de veille": a pop-up of what the heroes gathered while the player was
// away, what they gain per hour and any event bonus, with the normal claim and the quick
// harvest. Made by the home screen on the first press of its chest; every figure is read anew
// from the player's state at each drawing.

#include <QCoro/QCoroTask>

#include "dialogs/overlay_frames.h"

namespace ardanel {

class Button;
class PlayerData;

class AfkDialog : public OverlayPopup {
    Q_OBJECT
  public:
    explicit AfkDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // What tests read.
    bool busy() const { return _busy; }
    int64_t minute_shown() const { return _minute; }
    int renders() const { return _renders; }
    QStringList texts() const;

  private:
    void _render();
    void _tick(double dt);
    QCoro::Task<void> _claim(bool fast);

    PlayerData& _player;
    bool _busy = false;
    int64_t _minute = -1;
    int _renders = 0;
    double _since_tick = 0.0;
};

}  // namespace ardanel
