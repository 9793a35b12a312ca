#pragma once
// The achievements page "Succès": the permanent goals of the catalogue with the player's
// progress, each reward claimed once, row by row or all at once. The rows are read anew from
// the player's state at every drawing.

#include <QCoro/QCoroTask>
#include <string>

#include "dialogs/overlay_frames.h"

namespace ardanel {

class Button;
class PlayerData;

class AchievementsDialog : public OverlayPage {
    Q_OBJECT
  public:
    explicit AchievementsDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // What tests and the benchmark read.
    bool busy() const { return _busy; }
    Button* claim_all_button() const { return _all; }
    void render();

  private:
    QCoro::Task<void> _load();
    QCoro::Task<void> _claim(std::string id);
    QCoro::Task<void> _collect_all();

    PlayerData& _player;
    Button* _all = nullptr;
    bool _busy = false;
};

void install_achievements_dialog();

}  // namespace ardanel
