#pragma once
// The news page "Actualités": the running and coming events as illustrated cards, then the
// update notes newest first, those not seen before marked "NOUVEAU". An event card with
// milestones leads on to the event page.

#include <QCoro/QCoroTask>
#include <string_view>

#include "core/record.h"
#include "dialogs/overlay_frames.h"

namespace ardanel {

class PlayerData;

// The card of one event for a day key, built from the record alone; its button asks the player
// state for the event page.
QWidget* event_card(const Record& event, std::string_view day);

class NewsDialog : public OverlayPage {
    Q_OBJECT
  public:
    explicit NewsDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // Fills the list from a feed, the notes above `seen` marked fresh (the benchmark calls it).
    void fill(const Record& feed, int64_t seen);
    // The openings whose feed has arrived.
    int filled() const { return _filled; }

  private:
    QCoro::Task<void> _load();

    PlayerData& _player;
    int _filled = 0;
};

void install_news_dialog();

}  // namespace ardanel
