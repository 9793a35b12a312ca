/*
 * Keeps one message buffer per channel and shows one of them at a time. Fetched messages enter a
 * buffer through take(), and render() then rebuilds the whole list from the current buffer. Server
 * calls are coroutines that hold a QPointer to the panel and test it after the wait, before
 * touching a member, since the panel can be destroyed meanwhile. _polling and _sending limit the
 * panel to one fetch and one send at a time. Boxes for reports and hidden players lie over the
 * page, one at a time, tracked by _box.
 */
#include "dialogs/chat_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/clock.h"
#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "net/endpoints.h"
#include "rules/cosmetic_config.h"
#include "state/player_data.h"
#include "state/player_data_answers.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ChatPanel::ChatPanel(PlayerData& player, QWidget* parent)
    : ChatPage(QStringLiteral("chat"), QStringLiteral("Chat"), QStringLiteral("social"), parent),
      _player(player) {
    // Both keys must exist from the start: open_channel() falls back to "world" for a name that
    // _data does not hold, and _block() resets the buffers it finds there.
    _data[QStringLiteral("world")];
    _data[QStringLiteral("guild")];

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(8);
    for (const auto& [key, caption] :
         {std::pair{QStringLiteral("world"), QStringLiteral("Monde")},
          std::pair{QStringLiteral("guild"), QStringLiteral("Guilde")}}) {
        // The click handler runs long after the loop's temporary list is gone, so it keeps its own
        // copy of the key.
        const QString channel = key;
        Button* b = named_button(caption, QStringLiteral("tab_") + key,
                                 [this, channel] { open_channel(channel); });
        _tabs[key] = b;
        tabs->addWidget(b, 1);
    }
    tabs->addWidget(named_button(QStringLiteral("Masqués"), QStringLiteral("blocks"),
                                 [this] { _show_blocks(); }));
    top()->addLayout(tabs);

    _hint = UIKit::label({}, 16, UIKit::COL_MUTED, true);
    _hint->setObjectName(QStringLiteral("hint"));
    bottom()->addWidget(_hint);
    auto* input = new QHBoxLayout;
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("field"));
    _field->setPlaceholderText(QStringLiteral("Écris un message…"));
    _field->setMinimumHeight(48);
    UIKit::limit_length(_field, MAX_CHARS);
    connect(_field, &QLineEdit::returnPressed, this, [this] { _on_send(); });
    input->addWidget(_field, 1);
    _send = named_button(QStringLiteral("Envoyer"), QStringLiteral("send"), [this] { _on_send(); });
    _send->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    input->addWidget(_send);
    bottom()->addLayout(input);

    // The poll timer: frames of the frame clock while the panel is shown.
    _timer = shown_ticker(this, [this](double dt) {
        _since_poll += dt;
        // A tolerance keeps the sum of frame times from missing the period by a rounding.
        if (_since_poll + 1e-9 < POLL) return;
        // Back to zero rather than less POLL: after one long frame of 7 s there is a single poll,
        // not two in a row.
        _since_poll = 0.0;
        // The returned task can be dropped: a QCoro task starts at once and runs on without its
        // Task object.
        _poll();
    });
    render();
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. The count then simply goes on; it restarts only when the program itself shows the
// panel.
void ChatPanel::showEvent(QShowEvent* event) {
    ChatPage::showEvent(event);
    // Each time the panel becomes visible the timer starts again.
    if (!event->spontaneous()) _since_poll = 0.0;
}

void ChatPanel::open_channel(const QString& channel) {
    _channel = _data.count(channel) ? channel : QStringLiteral("world");
    // Read before show(), which changes the answer. Switching tabs on a visible panel leaves the
    // poll count running.
    const bool was_hidden = !isVisible();
    show();
    raise();
    if (was_hidden) _since_poll = 0.0;
    for (auto& [key, b] : _tabs) {
        const bool active = key == _channel;
        b->set_state_style(ButtonState::Normal, UIKit::tab_box(active));
        // Hover gets the same box as Normal, so the tab's active or inactive look stays under the
        // pointer.
        b->set_state_style(ButtonState::Hover, UIKit::tab_box(active));
    }
    // Drawn before the online test, so the messages already kept for this channel appear at once,
    // even without the server.
    render();
    if (!_player.online) {
        _hint->set_text(QStringLiteral("Le chat a besoin du serveur (version hors ligne)."));
        _set_editable(false);
        return;
    }
    // Undoes the lock that an "unavailable" answer may have left from another channel; the next
    // answer for this channel can set it again.
    _set_editable(true);
    _hint->set_text(
        QStringLiteral("Sois sympa : 200 caractères maximum. Les messages sont visibles par %1.")
            .arg(_channel == QStringLiteral("guild") ? QStringLiteral("les membres de ta guilde")
                                                     : QStringLiteral("tous les joueurs")));
    // Must come after show(), as _poll() gives up on a hidden panel. If a fetch is still under way
    // this call does nothing, and the timer asks for the new channel later.
    _poll();
}

// The field's read-only flag is also the record of whether the channel takes messages: _on_send()
// reads it before sending and again when the button comes back.
void ChatPanel::_set_editable(bool editable) {
    _field->setReadOnly(!editable);
    _send->setEnabled(editable && !_sending);
}

QCoro::Task<void> ChatPanel::_poll() {
    if (_polling || !isVisible() || !_player.online) co_return;
    QPointer<ChatPanel> self(this);
    // Channel, generation and last id are fixed before the wait. The player may change tabs during
    // it, and the answer must still go to the buffer it was asked for.
    const QString channel = _channel;
    const uint64_t generation = _data[channel].generation();
    const int64_t after = _data[channel].last();
    _polling = true;
    const Record answer = co_await _player.chat_fetch(channel.toStdString(), after);
    if (!self) co_return;
    // Cleared before the early returns below; otherwise one failed fetch would leave _polling set
    // and end polling for good.
    _polling = false;
    // A failure is silent; an answer asked for before a reset would refill an emptied buffer.
    if (answer.empty()) co_return;
    ChatBuffer& buf = _data[channel];
    if (buf.generation() != generation) co_return;
    const bool current = channel == _channel;
    if (!get_bool(answer, "available", true)) {
        // The buffer is emptied even when its channel is not on screen, but the hint and the field
        // belong to the current channel and change only for it.
        buf.drop_messages();
        if (!current) co_return;
        _hint->set_text(_q(get_string(answer, "reason")));
        _set_editable(false);
        render();
        co_return;
    }
    take(channel, get_array(answer, "messages"));
}

// When add() returns false nothing is redrawn, so the list and its scroll position stay as they
// are. Messages for the other channel wait in its buffer until open_channel() draws it.
void ChatPanel::take(const QString& channel, const Record& messages) {
    if (_data[channel].add(messages) && channel == _channel) render();
}

void ChatPanel::render() {
    begin_list();
    const ChatBuffer& buf = _data[_channel];
    if (buf.messages().empty()) {
        line(QStringLiteral("Aucun message pour l'instant. Lance la discussion !"), 18,
             UIKit::COL_MUTED, true);
    }
    if (!buf.messages().empty()) {
        std::vector<ChatLine> lines;
        lines.reserve(buf.messages().size());
        for (const Record& m : buf.messages()) lines.push_back(_line(m));
        add(new ChatMessageList(std::move(lines),
                                [this](const ChatLine& l, ChatAction a) { _act(l, a); }));
    }
    end_list();
    // Once the new list is laid out, it scrolls to its bottom.
    QPointer<QScrollArea> area = scroll();
    // The scroll bar's maximum follows the new content only once the event loop has handled the
    // pending layout; read here, it could still be the old list's.
    QTimer::singleShot(0, this, [area] {
        if (area) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    });
}

ChatLine ChatPanel::_line(const Record& m) const {
    ChatLine line;
    line.id = get_int(m, "id");
    line.own = get_string(m, "user") == _player.username;
    // Buttons need a positive user_id because _act() passes that id on for the profile and for
    // hiding.
    line.actions = !line.own && get_int(m, "user_id") > 0;
    line.text = _q(get_string(m, "text"));
    // The first row: plain text in coloured parts, so that nothing a player wrote is markup.
    QFont small = UIKit::sized(UIKit::body_font(), ChatMessageList::SMALL_SIZE);
    // Appends one part to the head and records its format. The range starts at the head's length
    // before the append, so the calls must be in reading order. With tag "ABC" and user "Lena",
    // "[ABC] " takes start 0 and length 6, and the name start 6 and length 4.
    const auto part = [&line](const QString& text, const QColor& color, const QFont* font,
                              bool bold) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(line.head.size());
        range.length = static_cast<int>(text.size());
        if (font) range.format.setFont(*font);
        // After setFont(), which writes every font property and would replace the weight.
        if (bold) range.format.setFontWeight(QFont::Bold);
        range.format.setForeground(color);
        line.head += text;
        line.head_formats << range;
    };
    const std::string tag = get_string(m, "tag");
    if (!tag.empty()) part(QStringLiteral("[%1] ").arg(_q(tag)), UIKit::COL_MUTED, nullptr, false);
    const QString camp = _q(get_string(m, "camp"));
    const auto colour = UIKit::CAMP_COLORS.find(camp);
    // An unknown camp takes the colour stored under QString(). That entry must stay in
    // CAMP_COLORS, as at() throws without it.
    part(_q(get_string(m, "user")),
         colour != UIKit::CAMP_COLORS.end() ? colour->second : UIKit::CAMP_COLORS.at(QString()),
         nullptr, true);
    if (get_bool(m, "admin")) part(QStringLiteral(" (admin)"), UIKit::COL_BAD, nullptr, false);
    const std::string title = get_string(m, "title");
    if (!title.empty()) {
        const std::string name = CosmeticConfig::title_name(title);
        // A title id that yields no name is left out, rather than shown as a raw id.
        if (!name.empty()) part(QStringLiteral("  ") + _q(name), UIKit::ACCENT, &small, false);
    }
    const std::string time = chat_time(m, app_clock());
    if (!time.empty()) part(QStringLiteral("  ") + _q(time), UIKit::COL_MUTED, &small, false);
    return line;
}

void ChatPanel::_act(const ChatLine& line, ChatAction action) {
    const Record* m = nullptr;
    // ChatLine carries no author, so the message is looked up again by id in the current buffer.
    // If the buffer no longer holds it, the press does nothing.
    for (const Record& kept : _data[_channel].messages())
        if (get_int(kept, "id") == line.id) m = &kept;
    if (!m) return;
    // Copied out of the record, because _block() later resets the buffer that m points into.
    const int64_t author = get_int(*m, "user_id");
    switch (action) {
        case ChatAction::Profile: {
            Record fallback = Record::object();
            fallback["username"] = get_string(*m, "user");
            fallback["title"] = get_string(*m, "title");
            fallback["camp"] = get_string(*m, "camp");
            Q_EMIT _player.open_profile_requested(author, fallback);
            break;
        }
        case ChatAction::Report:
            _ask_report(line.id);
            break;
        case ChatAction::Hide:
            _block(author, true);
            break;
    }
}

// The text is cleared only after the server returned a stored message, so a failed send leaves it
// in the field for another try.
QCoro::Task<void> ChatPanel::_on_send() {
    const std::string text = _field->text().trimmed().toStdString();
    if (text.empty() || _sending || !_player.online || _field->isReadOnly()) co_return;
    QPointer<ChatPanel> self(this);
    _sending = true;
    _send->setEnabled(false);
    const Record stored = co_await _player.chat_send(_channel.toStdString(), text);
    if (!self) co_return;
    _sending = false;
    // Not simply true: a poll may have locked the channel while the message was on its way.
    _send->setEnabled(!_field->isReadOnly());
    if (stored.empty()) co_return;
    // The message comes into the list through the poll, not from this answer.
    _field->clear();
    _poll();
}

// Returns the panel, whose layout already holds the title. Callers cast that layout to
// QVBoxLayout, so its type must not change without them.
StylePanel* ChatPanel::_open_box(const QString& title) {
    _close_box();
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("box"));
    box->setGeometry(rect());
    // Created before the panel, so it is stacked beneath it and covers the page behind.
    auto* veil = new ColorRect(QColor::fromRgbF(0, 0, 0, 0.7), box);
    veil->setGeometry(box->rect());
    auto* centre = new QVBoxLayout(box);
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT, 20);
    // At most 520 wide, with 32 pixels left over on a narrow page: a width of 1000 gives 520, 400
    // gives 368, and 20 gives 0 instead of a negative width.
    panel->setMinimumWidth(std::min(520, std::max(0, width() - 32)));
    centre->addStretch(1);
    centre->addWidget(panel, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    auto* col = new QVBoxLayout(panel);
    col->setSpacing(10);
    col->addWidget(UIKit::label(title, 24, UIKit::ACCENT, true, true));
    _box = box;
    box->show();
    box->raise();
    return panel;
}

void ChatPanel::_close_box() {
    if (!_box) return;
    _box->hide();
    // Deleted later, not now: this often runs inside the click handler of a button that lives in
    // the box. Clearing _box at once lets a waiting coroutine see that its box is no longer the
    // one in front.
    _box->deleteLater();
    _box = nullptr;
}

void ChatPanel::_ask_report(int64_t message_id) {
    StylePanel* panel = _open_box(QStringLiteral("Signaler un message"));
    auto* col = static_cast<QVBoxLayout*>(panel->layout());
    col->addWidget(UIKit::label(
        QStringLiteral("Signaler ce message à l’administrateur pour modération ?"), 18,
        UIKit::COL_TEXT, true, true));
    auto* row = new QHBoxLayout;
    Button* confirm = named_button(QStringLiteral("Signaler"), QStringLiteral("confirm"), {});
    confirm->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    // Connected after creation because the handler needs the button itself: it disables it, so a
    // second click cannot send the same report again.
    connect(confirm, &Button::clicked, this, [this, confirm, message_id] {
        confirm->setEnabled(false);
        _report(message_id);
    });
    row->addWidget(confirm);
    row->addWidget(named_button(QStringLiteral("Annuler"), QStringLiteral("cancel"),
                                [this] { _close_box(); }));
    col->addLayout(row);
}

QCoro::Task<void> ChatPanel::_report(int64_t message_id) {
    QPointer<ChatPanel> self(this);
    QPointer<QWidget> box = _box;
    const Record answer = co_await _player.remote(endpoints::CHAT_REPORT,
                                                  answers::body("message_id", message_id));
    if (!self) co_return;
    if (!answer.empty())
        Q_EMIT _player.notice(QStringLiteral("Message signalé. Suivi dans Aide et support."));
    // Closes only the box the report came from. If the player cancelled and opened "Masqués"
    // during the wait, that newer box stays. A failed report closes its box too, without the
    // notice.
    if (box && box == _box) _close_box();
}

// Hides or shows a player and returns whether the server answered; on failure the buffers are left
// untouched.
QCoro::Task<bool> ChatPanel::_block(int64_t user_id, bool hide) {
    QPointer<ChatPanel> self(this);
    const Record answer = co_await _player.remote(
        endpoints::CHAT_BLOCK, answers::body("user_id", user_id, "blocked", hide));
    if (!self || answer.empty()) co_return false;
    // The server leaves the hidden players' lines out: both channels start again.
    for (auto& [key, buf] : _data) buf.reset();
    render();
    // Comes after the resets, so that it asks with the new generation. If an older fetch is still
    // running this returns at once, that fetch's answer is dropped by its generation, and the
    // timer's next poll refills the list.
    _poll();
    Q_EMIT _player.notice(hide ? QStringLiteral("Joueur masqué dans le chat.")
                               : QStringLiteral("Joueur à nouveau visible."));
    co_return true;
}

QCoro::Task<void> ChatPanel::_show_blocks() {
    QPointer<ChatPanel> self(this);
    const Record answer = co_await _player.remote(endpoints::CHAT_BLOCKS);
    if (!self) co_return;
    const Record blocks = answers::records(fit_answer(endpoints::CHAT_BLOCKS, answer), "blocks");
    StylePanel* panel = _open_box(QStringLiteral("Joueurs masqués"));
    auto* col = static_cast<QVBoxLayout*>(panel->layout());
    QScrollArea* area = vertical_scroll();
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    if (blocks.empty())
        rows->addWidget(UIKit::label(QStringLiteral("Aucun joueur masqué."), 18, UIKit::COL_MUTED,
                                     true, true));
    for (const Record& b : blocks) {
        const int64_t id = get_int(b, "id");
        Button* again = named_button(
            QStringLiteral("Afficher à nouveau ") + _q(get_string(b, "username")),
            QStringLiteral("unblock_%1").arg(id), {});
        connect(again, &Button::clicked, this, [this, again, id] {
            again->setEnabled(false);
            _unblock(id);
        });
        rows->addWidget(again);
    }
    rows->addStretch(1);
    area->setWidget(list);
    // Must follow setWidget(), which turns the background filling on.
    list->setAutoFillBackground(false);
    // Follows the content between 120 and 360 pixels: a list of 40 gets 120, 250 stays 250, and
    // 900 gets 360 and scrolls.
    area->setMinimumHeight(std::min(360, std::max(120, list->sizeHint().height())));
    col->addWidget(area);
    col->addWidget(named_button(QStringLiteral("Fermer"), QStringLiteral("box_close"),
                                [this] { _close_box(); }),
                   0, Qt::AlignHCenter);
}

QCoro::Task<void> ChatPanel::_unblock(int64_t user_id) {
    QPointer<ChatPanel> self(this);
    QPointer<QWidget> box = _box;
    // The result is not used: the box closes after a failure as well, provided it is still the one
    // in front.
    co_await _block(user_id, false);
    if (self && box && box == _box) _close_box();
}

// PlayerData::instance() is read when the factory runs, not here, so the instance must exist by
// the time the chat is first created. The panel is made without a parent.
void install_chat_panel() {
    shell_factories().chat = []() -> ChatOverlay* { return new ChatPanel(*PlayerData::instance()); };
}

}  // namespace ardanel
