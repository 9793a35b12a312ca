#pragma once
// The chat page "Chat": the channels "Monde" and "Guilde", each keeping its newest messages for
// as long as the panel lives, polled every 3 seconds while shown; sending, an author's
// profile, reporting a message, and hiding players and showing them again. It needs the server.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <map>
#include <string>

#include "dialogs/chat_message_list.h"
#include "dialogs/overlay_frames.h"
#include "rules/social_texts.h"

class QLineEdit;

namespace ardanel {

class Button;
class PlayerData;
class StylePanel;
class Ticker;

class ChatPanel : public ChatPage {
    Q_OBJECT
  public:
    static constexpr double POLL = 3.0;
    static constexpr int MAX_CHARS = 200;

    explicit ChatPanel(PlayerData& player, QWidget* parent = nullptr);
    void open_channel(const QString& channel) override;

    // What tests and the benchmark read.
    const QString& channel() const { return _channel; }
    const ChatBuffer& buffer(const QString& channel) { return _data[channel]; }
    QLineEdit* field() const { return _field; }
    Button* send_button() const { return _send; }
    TextLabel* hint() const { return _hint; }
    // The box in front (a report's confirmation, the hidden players), none when closed.
    QWidget* box() const { return _box; }
    bool polling() const { return _polling; }
    // Draws the current channel's buffer again.
    void render();
    // Adds messages to a channel's buffer as a poll would, drawn when it is the current one
    // (the benchmark calls it).
    void take(const QString& channel, const Record& messages);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCoro::Task<void> _poll();
    QCoro::Task<void> _on_send();
    void _ask_report(int64_t message_id);
    QCoro::Task<void> _report(int64_t message_id);
    QCoro::Task<bool> _block(int64_t user_id, bool hide);
    QCoro::Task<void> _unblock(int64_t user_id);
    QCoro::Task<void> _show_blocks();
    // A kept message as the list shows it, and a press on one of its buttons.
    ChatLine _line(const Record& m) const;
    void _act(const ChatLine& line, ChatAction action);
    void _set_editable(bool editable);
    // A box over the page: a title, a body of widgets and its buttons; replaces any other.
    StylePanel* _open_box(const QString& title);
    void _close_box();

    PlayerData& _player;
    QString _channel = QStringLiteral("world");
    std::map<QString, ChatBuffer> _data;
    bool _polling = false;
    bool _sending = false;
    double _since_poll = 0.0;
    std::map<QString, Button*> _tabs;
    QLineEdit* _field = nullptr;
    Button* _send = nullptr;
    TextLabel* _hint = nullptr;
    QPointer<QWidget> _box;
    Ticker* _timer = nullptr;
};

void install_chat_panel();

}  // namespace ardanel
