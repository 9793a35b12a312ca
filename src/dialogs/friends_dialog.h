#pragma once
// The friends page "Amis": the friends with their daily gift, the requests received and sent,
// and a search by pseudo from which requests are sent. Every list comes from the server and is
// replaced by each answer; a 30-second timer from the dialog's creation reloads it while shown.

#include <QCoro/QCoroTask>
#include <map>
#include <string>

#include "core/record.h"
#include "dialogs/overlay_frames.h"

class QLineEdit;

namespace ardanel {

class Button;
class PlayerData;

class FriendsDialog : public OverlayPage {
    Q_OBJECT
  public:
    static constexpr double REFRESH = 30.0;
    static constexpr int QUERY_MAX = 16;

    explicit FriendsDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // What tests read.
    bool busy() const { return _busy; }
    const std::string& tab() const { return _tab; }
    const Record& lists() const { return _data; }
    QLineEdit* search_field() const { return _query; }
    TextLabel* summary() const { return _summary; }
    void render();

  private:
    QCoro::Task<void> _load();
    QCoro::Task<void> _search();
    QCoro::Task<void> _act(std::string action, int64_t user_id);
    QCoro::Task<void> _send_all_gifts();
    // Whether the answer carried lists, which then replace the dialog's.
    bool _take_lists(const Record& answer);
    QWidget* _row(const Record& entry);
    void _set_tab(const std::string& tab);

    PlayerData& _player;
    Record _data;
    Record _results = Record::array();
    std::string _tab = "friends";
    bool _busy = false;
    TextLabel* _summary = nullptr;
    Button* _gift_all = nullptr;
    std::map<std::string, Button*> _tabs;
    QWidget* _search_row = nullptr;
    QLineEdit* _query = nullptr;
    double _born = 0.0;      // frame-clock time of the creation
    int64_t _ticks = 0;      // timer periods passed since then
};

void install_friends_dialog();

}  // namespace ardanel
