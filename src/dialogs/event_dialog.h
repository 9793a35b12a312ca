#pragma once
// The event page: one timed event of the packaged catalogue with its picture, dates and
// bonuses, the player's points and the next milestone, today's combat points against the daily
// cap, the daily missions and the milestone rewards. It reads only local data and sends nothing.

#include <QString>

#include "dialogs/overlay_frames.h"

namespace ardanel {

class PlayerData;

class EventDialog : public EventPage {
    Q_OBJECT
  public:
    explicit EventDialog(PlayerData& player, QWidget* parent = nullptr);
    void open_event(const QString& event_id) override;

    const QString& event_id() const { return _id; }
    void render();

  private:
    PlayerData& _player;
    QString _id;
};

void install_event_dialog();

}  // namespace ardanel
