/*
 * Shows support requests in a list that is thrown away and rebuilt from the server's answer on
 * each refresh. _refresh draws the heading and buttons, waits for the tickets and hands them to
 * _add_ticket; the buttons lead to the shared form, whose values go through _send, or to a
 * deletion, and both end in another refresh. _busy lets one refresh run at a time. _admin_view
 * picks whose requests are loaded, _reply_id tells _send what the form was opened for, and
 * _confirm_delete carries a deletion from its first press to its second. Code that resumes after a
 * server call checks that the page still exists before touching it.
 */
#include "support_dialog.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSysInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>

#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "net/api.h"
#include "net/endpoints.h"
#include "state/build_info.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/native_form.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// Any other status, a missing one included, counts as closed when the clean-up button is
// considered.
constexpr const char* OPEN_STATUS = "ouvert";

QString _s(const Record& rec, const char* key) { return QString::fromStdString(get_string(rec, key, "")); }

}  // namespace

SupportDialog::SupportDialog(PlayerData& player, QWidget* parent) : Overlay(parent), _player(player) {
    setObjectName(QStringLiteral("support"));
    hide();
    InteriorArt::schedule(this, QStringLiteral("quests"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    _scroll = new QScrollArea;
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    // The viewport must not paint its own background, or it would cover the colour that paintEvent
    // fills in.
    _scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(_scroll);
    // Created after the scroll area has joined the page, so the form stacks above it.
    _form = new NativeForm(this);
    connect(_form, &NativeForm::submitted, this, [this](const Record& values) { _send(values); });
}

QString SupportDialog::context() {
    return QString::fromLatin1(BuildInfo::BUILD) + QStringLiteral(" · ") + QSysInfo::prettyProductName();
}

void SupportDialog::open() {
    // A confirmation waits only while the page is in front of the player.
    _confirm_delete = NO_CONFIRM;
    show();
    raise();
    // If a load is already running this call returns at once, and that load fills the list.
    _refresh();
}

QStringList SupportDialog::texts() const {
    QStringList out;
    // Nothing has been built before the first refresh.
    if (!_list) return out;
    for (QWidget* w : _list->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<TextLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<Button*>(w)) out << b->text();
    }
    return out;
}

Button* SupportDialog::_add_button(QVBoxLayout* to, const QString& text, std::function<void()> on_press) {
    Button* b = UIKit::small_button(text, std::move(on_press));
    b->setMinimumHeight(56);
    to->addWidget(b);
    return b;
}

// One button serves both steps of a deletion: its look comes from _confirm_delete at the time the
// list is drawn, and its press goes to _delete_ticket either way. An id of 0 stands for all closed
// requests, which cannot clash with a ticket since those get a button only when their id is above
// 0.
Button* SupportDialog::_delete_button(QVBoxLayout* to, int64_t id, const QString& text) {
    const bool waiting = _confirm_delete == id;
    Button* b = _add_button(to, waiting ? QString::fromUtf8(CONFIRM_TEXT) : text,
                            [this, id] { _delete_ticket(id); });
    if (waiting) UIKit::style_button(b, QColor(0x5a, 0x14, 0x20));
    return b;
}

QCoro::Task<void> SupportDialog::_refresh() {
    if (_busy) co_return;
    // Set before the first wait, and cleared on every path that returns normally; a path that left
    // it set would block later refreshes and deletions.
    _busy = true;
    // The list is built anew in a fresh widget; the old one goes with the scroll area.
    _list = new QWidget;
    _list->setAutoFillBackground(false);
    _rows = new QVBoxLayout(_list);
    _rows->setSpacing(12);
    _scroll->setWidget(_list);
    // Needed a second time because QScrollArea::setWidget switches the widget's background filling
    // on.
    _list->setAutoFillBackground(false);
    auto* head = new QHBoxLayout;
    head->addWidget(UIKit::label(QStringLiteral("Aide et support"), 34, UIKit::COL_TEXT));
    head->addStretch(1);
    Button* close = UIKit::small_button(QStringLiteral("Fermer"), [this] { hide(); });
    close->setMinimumHeight(56);
    head->addWidget(close);
    _rows->addLayout(head);
    _status = UIKit::label(QStringLiteral("Chargement…"), 22, UIKit::ACCENT, true);
    _rows->addWidget(_status);
    if (!_player.online) {
        _status->set_text(QStringLiteral("Le support nécessite une connexion au serveur."));
        _rows->addStretch(1);
        _busy = false;
        co_return;
    }
    _rows->addWidget(UIKit::label(
        QStringLiteral("Décris le problème et comment le reproduire. N’envoie jamais ton mot de passe "
                       "ou ton code de secours. Les réponses apparaissent ici. Cinq demandes ouvertes "
                       "maximum."),
        19, UIKit::COL_MUTED, true));
    _add_button(_rows, QStringLiteral("Signaler un problème"), [this] { _open_request("bug"); });
    _add_button(_rows, QStringLiteral("Poser une question"), [this] { _open_request("question"); });
    _add_button(_rows, QStringLiteral("Actualiser mes demandes"), [this] { _refresh(); });
    // The switch alone is not enough: a player who is no longer an administrator falls back to
    // their own requests.
    const bool admin_view = _admin_view && _player.admin;
    if (_player.admin) {
        _add_button(_rows,
                    _admin_view ? QStringLiteral("Mes demandes") : QStringLiteral("Administration du support"),
                    [this] {
                        // During a load _refresh would do nothing, and the switch would no longer
                        // match the list on screen.
                        if (_busy) return;
                        _admin_view = !_admin_view;
                        _confirm_delete = NO_CONFIRM;
                        _refresh();
                    });
    }
    QPointer<SupportDialog> self(this);
    QPointer<QWidget> list(_list);
    Record answer;
    try {
        const Endpoint* route = admin_view ? &endpoints::ADMIN_SUPPORT : &endpoints::SUPPORT;
        answer = co_await _player.remote(*route);
    } catch (const std::exception&) {
        // A failed call becomes an empty record, so it ends in the same message as an empty
        // answer.
        answer = Record::object();
    }
    if (!self) co_return;
    // Released before the list is checked, so that a vanished list does not leave the page locked.
    _busy = false;
    if (!list) co_return;
    _status->set_text(admin_view ? QStringLiteral("Demandes reçues") : QStringLiteral("Mes demandes"));
    // An answer holding an empty ticket array is not itself empty, so it passes here and reads as
    // "Aucune demande."
    if (answer.empty()) {
        _status->set_text(QStringLiteral("Chargement impossible. Réessaie avec Actualiser."));
        _rows->addStretch(1);
        co_return;
    }
    const Record& tickets = get_array(answer, "tickets");
    // A confirmation of 0 belongs to the clean-up button and matches no ticket, so it starts out
    // as listed and is tested separately below. With 7 waiting and tickets 3 and 9 in the answer,
    // this stays false and the confirmation is dropped.
    bool listed = _confirm_delete == 0;
    bool any_closed = false;
    if (!tickets.is_array() || tickets.empty()) {
        _rows->addWidget(UIKit::label(QStringLiteral("Aucune demande."), 20, UIKit::COL_MUTED));
    } else {
        for (const Record& t : tickets) {
            if (!t.is_object()) continue;
            // The test for a positive id keeps a ticket without a number, read as 0, from matching
            // the clean-up's 0.
            if (get_int(t, "id", 0) > 0 && get_int(t, "id", 0) == _confirm_delete) listed = true;
            if (get_string(t, "status", "") != OPEN_STATUS) any_closed = true;
        }
    }
    // A confirmation for a request no longer listed would wait on a button nobody sees.
    if (!listed || (_confirm_delete == 0 && !(admin_view && any_closed))) _confirm_delete = NO_CONFIRM;
    // Rows are drawn after the confirmation has been settled, because _delete_button reads it for
    // its text and colour.
    if (tickets.is_array())
        for (const Record& t : tickets)
            if (t.is_object()) _add_ticket(t);
    if (admin_view) {
        if (any_closed) _delete_button(_rows, 0, QString::fromUtf8(DELETE_CLOSED));
        _rows->addWidget(UIKit::label(QStringLiteral("Statistiques de la bêta : Menu → Tableau de bord."),
                                      18, UIKit::COL_MUTED, true));
    }
    _rows->addStretch(1);
}

void SupportDialog::_add_ticket(const Record& t) {
    const bool admin_view = _admin_view && _player.admin;
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 16);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const int64_t id = get_int(t, "id", 0);
    // The two texts go in through a single arg call, so a "%" sequence inside the first is not
    // taken for a place to fill.
    QString line = QStringLiteral("#%1 · %2 · %3").arg(id).arg(_s(t, "kind"), _s(t, "status"));
    if (admin_view) line += QStringLiteral(" · ") + _s(t, "username");
    column->addWidget(UIKit::label(line, 20, UIKit::ACCENT, true));
    column->addWidget(UIKit::label(_s(t, "message"), 19, UIKit::COL_TEXT, true));
    if (admin_view) column->addWidget(UIKit::label(_s(t, "context"), 16, UIKit::COL_MUTED, true));
    const QString reply = _s(t, "reply");
    if (!reply.isEmpty())
        column->addWidget(UIKit::label(QStringLiteral("Réponse : ") + reply, 19, UIKit::COL_GOOD, true));
    // A request without a number cannot be answered or deleted.
    if (id > 0) {
        if (admin_view) {
            _add_button(column, QStringLiteral("Répondre et fermer"), [this, id] { _open_reply(id); });
            const int64_t message_id = get_int(t, "message_id", 0);
            if (message_id > 0)
                _add_button(column, QStringLiteral("Supprimer le message signalé"),
                            [this, message_id] { _delete_message(message_id); });
        }
        _delete_button(column, id, QString::fromUtf8(DELETE_ONE));
    }
    _rows->addWidget(panel);
}

void SupportDialog::_open_request(const char* kind) {
    _kind = QString::fromLatin1(kind);
    // Zero makes _send treat the form as a new request; a number left from an earlier reply would
    // send it there instead.
    _reply_id = 0;
    _form->setGeometry(rect());
    _form->open(Record{
        {"title", _kind == QLatin1String("bug") ? "Signaler un problème" : "Poser une question"},
        {"help", "Ne communique aucun mot de passe ou code de secours. Décris ta demande en 10 à 1000 "
                 "caractères."},
        {"fields", Record::array({Record{{"key", "message"}, {"label", "Ta demande"}, {"type", "textarea"},
                                         {"max", 1000}}})},
        {"submit", "Envoyer au support"}});
}

void SupportDialog::_open_reply(int64_t id) {
    _reply_id = id;
    _form->setGeometry(rect());
    _form->open(Record{
        {"title", QStringLiteral("Répondre à la demande #%1").arg(id).toStdString()},
        {"help", "La réponse sera visible par ce joueur et la demande sera fermée."},
        {"fields", Record::array({Record{{"key", "reply"}, {"label", "Réponse"}, {"type", "textarea"},
                                         {"max", 1000}}})},
        {"submit", "Répondre et fermer"}});
}

// Takes the values by copy, since the caller's reference may be gone once the coroutine has been
// suspended.
QCoro::Task<void> SupportDialog::_send(Record values) {
    Record body;
    std::string path;
    if (_reply_id > 0) {
        path = endpoints::ADMIN_SUPPORT_REPLY.path;
        body = Record{{"id", _reply_id}, {"reply", get_string(values, "reply", "")}, {"close", true}};
    } else {
        const QString message = QString::fromStdString(get_string(values, "message", "")).trimmed();
        // Counts code points rather than UTF-16 units, so an emoji outside the basic plane counts
        // once. "  bonjour  " is trimmed to 7 and refused, with the form left open and the 7 shown
        // in its message.
        const qsizetype length = message.toUcs4().size();
        if (length < MIN_LENGTH) {
            _form->status(QStringLiteral("Ta demande est trop courte : écris au moins 10 caractères "
                                         "(tu en as %1).")
                              .arg(length));
            co_return;
        }
        path = endpoints::SUPPORT_SEND.path;
        body = Record{{"kind", _kind.toStdString()},
                      {"message", message.toStdString()},
                      {"context", context().toStdString()}};
    }
    QPointer<SupportDialog> self(this);
    ApiResult r;
    try {
        r = co_await Api::instance()->call_api("POST", path, std::move(body));
    } catch (const std::exception&) {
        // An exception takes the shape of a failed result, so one branch below shows both kinds of
        // error.
        r = ApiResult{false, 0, Record::object(), Api::ERROR_NO_ANSWER};
    }
    if (!self) co_return;
    if (!r.ok) {
        _form->status(QString::fromStdString(r.error));
        co_return;
    }
    // The form closes after a success alone; on an error it stays open with the message in it.
    _form->close();
    _refresh();
}

// The first press on request 7 stores 7 and redraws the list; the second finds 7 waiting and sends
// the deletion. Pressing another request's button in between moves the confirmation to that one.
QCoro::Task<void> SupportDialog::_delete_ticket(int64_t id) {
    if (_busy) co_return;
    if (_confirm_delete != id) {
        _confirm_delete = id;
        _refresh();
        co_return;
    }
    // Cleared before the wait, so a further press meanwhile asks for confirmation again instead of
    // sending the deletion twice.
    _confirm_delete = NO_CONFIRM;
    const bool admin_view = _admin_view && _player.admin;
    QPointer<SupportDialog> self(this);
    Record answer;
    try {
        const Endpoint* route = admin_view ? &endpoints::ADMIN_SUPPORT_DELETE : &endpoints::SUPPORT_DELETE;
        Record body{{"id", id}};
        answer = co_await _player.remote(*route, std::move(body));
    } catch (const std::exception&) {
        answer = Record::object();
    }
    if (!self) co_return;
    if (!answer.empty()) {
        if (id > 0) {
            Q_EMIT _player.notice(QStringLiteral("Demande supprimée."));
        } else {
            const int64_t removed = get_int(answer, "removed", 1);
            const QString s = removed > 1 ? QStringLiteral("s") : QString();
            // The second arg fills every "%2" at once: 3 gives "3 demandes fermées supprimées", 1
            // leaves all three words singular.
            Q_EMIT _player.notice(QStringLiteral("%1 demande%2 fermée%2 supprimée%2.").arg(removed).arg(s));
        }
    }
    // Runs after a failure too, which brings the button back to its first text.
    _refresh();
}

// Acts on the first press, without the confirmation step, and does not redraw the list. An empty
// answer gives no notice here.
QCoro::Task<void> SupportDialog::_delete_message(int64_t message_id) {
    QPointer<SupportDialog> self(this);
    Record answer;
    try {
        Record body{{"id", message_id}};
        answer = co_await _player.remote(endpoints::CHAT_DELETE, std::move(body));
    } catch (const std::exception&) {
        answer = Record::object();
    }
    if (!self) co_return;
    if (!answer.empty()) Q_EMIT _player.notice(QStringLiteral("Message supprimé."));
}

void SupportDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x10, 0x0e, 0x1c));
}

void SupportDialog::resizeEvent(QResizeEvent* event) {
    Overlay::resizeEvent(event);
    // The form is not in the page's layout, so it has to follow the page's size by hand.
    _form->setGeometry(rect());
}

void install_support_dialog() {
    shell_factories().overlays[QStringLiteral("support")] = []() -> Overlay* {
        // The player state is fetched when the page is made, not when this function runs, so it
        // must exist by then.
        return new SupportDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
