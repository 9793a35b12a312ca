#pragma once
// The mailbox page "Boîte aux lettres": the mails the server posts (weekly rewards, gifts) wait
// under "À récupérer" until claimed one by one or all at once, then move to "Historique"; a
// recap panel shows what the last claim brought. Loaded once per opening.

#include <QCoro/QCoroTask>
#include <map>
#include <string>

#include "core/record.h"
#include "dialogs/overlay_frames.h"

namespace ardanel {

class Button;
class PlayerData;
class StylePanel;

class MailboxDialog : public OverlayPage {
    Q_OBJECT
  public:
    explicit MailboxDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // The line of one mail's gains, as the cards and the recap write it.
    static QString gains_text(const Record& mail);

    // What tests read.
    bool busy() const { return _busy; }
    const std::string& tab() const { return _tab; }
    TextLabel* recap() const { return _recap_text; }
    bool recap_shown() const;
    void render();

  private:
    QCoro::Task<void> _load();
    QCoro::Task<void> _claim(int64_t id);
    QWidget* _card(const Record& mail);

    PlayerData& _player;
    Record _box = Record::object();
    std::string _tab = "pending";
    bool _busy = false;
    int _opening = 0;
    std::map<std::string, Button*> _tabs;
    Button* _all = nullptr;
    StylePanel* _recap = nullptr;
    TextLabel* _recap_text = nullptr;
};

void install_mailbox_dialog();

}  // namespace ardanel
