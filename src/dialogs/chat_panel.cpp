#include "dialogs/chat_panel.h"

#include <QHBoxLayout>
#include <QLabel>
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

QString _span(const QString& escaped, const QColor& color, const char* size = nullptr) {
    const QString style = size ? QStringLiteral("color:%1; font-size:%2").arg(color.name(), size)
                               : QStringLiteral("color:%1").arg(color.name());
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, escaped);
}

QLabel* _qlabel(int size, Qt::TextFormat format) {
    auto* l = new QLabel;
    l->setTextFormat(format);
    l->setWordWrap(true);
    l->setFont(UIKit::sized(UIKit::body_font(), size));
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, UIKit::COL_TEXT);
    l->setPalette(p);
    return l;
}

}  // namespace

ChatPanel::ChatPanel(PlayerData& player, QWidget* parent)
    : ChatPage(QStringLiteral("chat"), QStringLiteral("Chat"), QStringLiteral("social"), parent),
      _player(player) {
    _data[QStringLiteral("world")];
    _data[QStringLiteral("guild")];

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(8);
    for (const auto& [key, caption] :
         {std::pair{QStringLiteral("world"), QStringLiteral("Monde")},
          std::pair{QStringLiteral("guild"), QStringLiteral("Guilde")}}) {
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
        _since_poll = 0.0;
        _poll();
    });
    render();
}

void ChatPanel::showEvent(QShowEvent* event) {
    ChatPage::showEvent(event);
    // Each time the panel becomes visible the timer starts again.
    if (!event->spontaneous()) _since_poll = 0.0;
}

void ChatPanel::open_channel(const QString& channel) {
    _channel = _data.count(channel) ? channel : QStringLiteral("world");
    const bool was_hidden = !isVisible();
    show();
    raise();
    if (was_hidden) _since_poll = 0.0;
    for (auto& [key, b] : _tabs) {
        const bool active = key == _channel;
        b->set_state_style(ButtonState::Normal, UIKit::tab_box(active));
        b->set_state_style(ButtonState::Hover, UIKit::tab_box(active));
    }
    render();
    if (!_player.online) {
        _hint->set_text(QStringLiteral("Le chat a besoin du serveur (version hors ligne)."));
        _set_editable(false);
        return;
    }
    _set_editable(true);
    _hint->set_text(
        QStringLiteral("Sois sympa : 200 caractères maximum. Les messages sont visibles par %1.")
            .arg(_channel == QStringLiteral("guild") ? QStringLiteral("les membres de ta guilde")
                                                     : QStringLiteral("tous les joueurs")));
    _poll();
}

void ChatPanel::_set_editable(bool editable) {
    _field->setReadOnly(!editable);
    _send->setEnabled(editable && !_sending);
}

QCoro::Task<void> ChatPanel::_poll() {
    if (_polling || !isVisible() || !_player.online) co_return;
    QPointer<ChatPanel> self(this);
    const QString channel = _channel;
    const uint64_t generation = _data[channel].generation();
    const int64_t after = _data[channel].last();
    _polling = true;
    const Record answer = co_await _player.chat_fetch(channel.toStdString(), after);
    if (!self) co_return;
    _polling = false;
    // A failure is silent; an answer asked for before a reset would refill an emptied buffer.
    if (answer.empty()) co_return;
    ChatBuffer& buf = _data[channel];
    if (buf.generation() != generation) co_return;
    const bool current = channel == _channel;
    if (!get_bool(answer, "available", true)) {
        buf.drop_messages();
        if (!current) co_return;
        _hint->set_text(_q(get_string(answer, "reason")));
        _set_editable(false);
        render();
        co_return;
    }
    take(channel, get_array(answer, "messages"));
}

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
    for (const Record& m : buf.messages()) add(_message(m));
    end_list();
    // Once the new list is laid out, it scrolls to its bottom.
    QPointer<QScrollArea> area = scroll();
    QTimer::singleShot(0, this, [area] {
        if (area) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    });
}

QString ChatPanel::_first_row(const Record& m) const {
    QString row;
    const std::string tag = get_string(m, "tag");
    if (!tag.empty())
        row += _span(QStringLiteral("[%1]").arg(_q(tag).toHtmlEscaped()), UIKit::COL_MUTED) +
               QStringLiteral(" ");
    const QString camp = _q(get_string(m, "camp"));
    const auto colour = UIKit::CAMP_COLORS.find(camp);
    const QColor camp_colour =
        colour != UIKit::CAMP_COLORS.end() ? colour->second : UIKit::CAMP_COLORS.at(QString());
    row += QStringLiteral("<b>%1</b>")
               .arg(_span(_q(get_string(m, "user")).toHtmlEscaped(), camp_colour));
    if (get_bool(m, "admin")) row += _span(QStringLiteral(" (admin)"), UIKit::COL_BAD);
    const std::string title = get_string(m, "title");
    if (!title.empty()) {
        const std::string name = CosmeticConfig::title_name(title);
        if (!name.empty())
            row += QStringLiteral("&nbsp;&nbsp;") +
                   _span(_q(name).toHtmlEscaped(), UIKit::ACCENT, "small");
    }
    const std::string time = chat_time(m, app_clock());
    if (!time.empty())
        row += QStringLiteral("&nbsp;&nbsp;") + _span(_q(time), UIKit::COL_MUTED, "small");
    return row;
}

QWidget* ChatPanel::_message(const Record& m) {
    const bool own = get_string(m, "user") == _player.username;
    StylePanel* block = own ? UIKit::panel(UIKit::accent_panel(), with_alpha(UIKit::ACCENT, 0.4), 12)
                            : UIKit::panel(QColor::fromRgbF(0.05, 0.04, 0.1, 0.85),
                                           Qt::transparent, 12);
    const int64_t id = get_int(m, "id");
    block->setObjectName(QStringLiteral("msg_%1").arg(id));
    auto* col = new QVBoxLayout(block);
    col->setSpacing(4);
    QLabel* head = _qlabel(16, Qt::RichText);
    head->setObjectName(QStringLiteral("head"));
    head->setText(_first_row(m));
    // One line, cut at the block's edge: a wrapping rich label lays its document out again at
    // every width the list asks about, which is most of the drawing's time.
    head->setWordWrap(false);
    head->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    col->addWidget(head);
    QLabel* text = _qlabel(18, Qt::PlainText);
    text->setObjectName(QStringLiteral("text"));
    text->setText(_q(get_string(m, "text")));
    col->addWidget(text);

    const int64_t author = get_int(m, "user_id");
    if (!own && author > 0) {
        auto* buttons = new QHBoxLayout;
        Record fallback = Record::object();
        fallback["username"] = get_string(m, "user");
        fallback["title"] = get_string(m, "title");
        fallback["camp"] = get_string(m, "camp");
        buttons->addWidget(named_button(QStringLiteral("Profil"), QStringLiteral("profile"),
                                        [this, author, fallback] {
                                            Q_EMIT _player.open_profile_requested(author, fallback);
                                        }));
        buttons->addWidget(named_button(QStringLiteral("Signaler"), QStringLiteral("report"),
                                        [this, id] { _ask_report(id); }));
        buttons->addWidget(named_button(QStringLiteral("Masquer"), QStringLiteral("hide"),
                                        [this, author] { _block(author, true); }));
        buttons->addStretch(1);
        col->addLayout(buttons);
    }
    return block;
}

QCoro::Task<void> ChatPanel::_on_send() {
    const std::string text = _field->text().trimmed().toStdString();
    if (text.empty() || _sending || !_player.online || _field->isReadOnly()) co_return;
    QPointer<ChatPanel> self(this);
    _sending = true;
    _send->setEnabled(false);
    const Record stored = co_await _player.chat_send(_channel.toStdString(), text);
    if (!self) co_return;
    _sending = false;
    _send->setEnabled(!_field->isReadOnly());
    if (stored.empty()) co_return;
    // The message comes into the list through the poll, not from this answer.
    _field->clear();
    _poll();
}

StylePanel* ChatPanel::_open_box(const QString& title) {
    _close_box();
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("box"));
    box->setGeometry(rect());
    auto* veil = new ColorRect(QColor::fromRgbF(0, 0, 0, 0.7), box);
    veil->setGeometry(box->rect());
    auto* centre = new QVBoxLayout(box);
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT, 20);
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
    if (box && box == _box) _close_box();
}

QCoro::Task<bool> ChatPanel::_block(int64_t user_id, bool hide) {
    QPointer<ChatPanel> self(this);
    const Record answer = co_await _player.remote(
        endpoints::CHAT_BLOCK, answers::body("user_id", user_id, "blocked", hide));
    if (!self || answer.empty()) co_return false;
    // The server leaves the hidden players' lines out: both channels start again.
    for (auto& [key, buf] : _data) buf.reset();
    render();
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
    list->setAutoFillBackground(false);
    area->setMinimumHeight(std::min(360, std::max(120, list->sizeHint().height())));
    col->addWidget(area);
    col->addWidget(named_button(QStringLiteral("Fermer"), QStringLiteral("box_close"),
                                [this] { _close_box(); }),
                   0, Qt::AlignHCenter);
}

QCoro::Task<void> ChatPanel::_unblock(int64_t user_id) {
    QPointer<ChatPanel> self(this);
    QPointer<QWidget> box = _box;
    co_await _block(user_id, false);
    if (self && box && box == _box) _close_box();
}

void install_chat_panel() {
    shell_factories().chat = []() -> ChatOverlay* { return new ChatPanel(*PlayerData::instance()); };
}

}  // namespace ardanel
