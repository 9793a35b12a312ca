#pragma once
// The support page "Aide et support": the player's requests to the support, with the answers and
// their deletion, and for an administrator every player's requests, the reply that closes one,
// the deletion of a reported chat message and the clean-up of closed requests.

#include <QCoro/QCoroTask>

#include "core/record.h"
#include "ui/shell_services.h"

class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class Button;
class NativeForm;
class PlayerData;
class TextLabel;

class SupportDialog : public Overlay {
    Q_OBJECT
  public:
    static constexpr int MIN_LENGTH = 10;
    static constexpr int NO_CONFIRM = -1;
    static constexpr const char* CONFIRM_TEXT = "Confirmer : supprimer définitivement ?";
    static constexpr const char* DELETE_ONE = "Supprimer cette demande";
    static constexpr const char* DELETE_CLOSED = "Supprimer toutes les demandes fermées";

    explicit SupportDialog(PlayerData& player, QWidget* parent = nullptr);

    // Shows the page and loads the list; a delete confirmation left from before is dropped.
    void open() override;

    // The build stamp and the system's name, sent with each new request.
    static QString context();

    // What tests read.
    NativeForm* form() const { return _form; }
    bool admin_view() const { return _admin_view; }
    int64_t confirm_delete() const { return _confirm_delete; }
    bool busy() const { return _busy; }
    TextLabel* status_line() const { return _status; }
    QWidget* list() const { return _list; }
    QStringList texts() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QCoro::Task<void> _refresh();
    QCoro::Task<void> _send(Record values);
    QCoro::Task<void> _delete_ticket(int64_t id);
    QCoro::Task<void> _delete_message(int64_t message_id);
    void _open_request(const char* kind);
    void _open_reply(int64_t id);
    void _add_ticket(const Record& ticket);
    Button* _add_button(QVBoxLayout* to, const QString& text, std::function<void()> on_press);
    Button* _delete_button(QVBoxLayout* to, int64_t id, const QString& text);

    PlayerData& _player;
    bool _admin_view = false;
    QString _kind = QStringLiteral("bug");
    int64_t _reply_id = 0;
    int64_t _confirm_delete = NO_CONFIRM;
    bool _busy = false;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _rows = nullptr;
    TextLabel* _status = nullptr;
    NativeForm* _form = nullptr;
};

// Makes the main screen's "support" overlay this page, over the run's player state.
void install_support_dialog();

}  // namespace ardanel
