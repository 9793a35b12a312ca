#pragma once
// The profile pop-up of another player: at once what the caller knows (pseudo, title, camp,
// look), then the server's profile: camp, guild with its crest and role, power, stages, arena
// rating, last seen, team and titles. The caller's summary stays when the server gives nothing.

#include <QCoro/QCoroTask>

#include "core/record.h"
#include "dialogs/overlay_frames.h"

namespace ardanel {

class PlayerData;

class ProfileDialog : public ProfilePopup {
    Q_OBJECT
  public:
    explicit ProfileDialog(PlayerData& player, QWidget* parent = nullptr);
    void open_profile(qint64 user_id, const Record& fallback) override;

    // What tests read.
    bool busy() const { return _busy; }
    QWidget* content() const { return _content; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The column takes the height its content needs, as far as the window leaves room.
    void _fit();
    void _measure();
    QCoro::Task<void> _load(qint64 user_id, Record fallback);
    void _begin();
    void _show_basic(const Record& fallback);
    void _show_full(const Record& profile);
    QWidget* _mini_card(const Record& hero);
    TextLabel* _line(const QString& text, int size, const QColor& color);

    PlayerData& _player;
    bool _busy = false;
    QScrollArea* _scroll = nullptr;
    QWidget* _content = nullptr;
    QVBoxLayout* _lines = nullptr;
};

void install_profile_dialog();

}  // namespace ardanel
