/*
 * Builds a dimmed overlay holding a gift form and sends what was typed through
 * PlayerData::admin_gift. The constructor lays out the fields, open() fits the form over its
 * parent, and the send button starts the coroutine _send_gift(). That turns the fields into a
 * target, a Record of amounts and a message, then waits for a count. The send button's enabled
 * state doubles as the guard against a second send. A count of at least 1 hides the form;
 * otherwise it stays open with its text.
 */
#include "admin_gift_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <exception>

#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

QLineEdit* _line(const QString& placeholder, int max) {
    auto* line = new QLineEdit;
    line->setPlaceholderText(placeholder);
    line->setMinimumHeight(56);
    line->setFont(UIKit::sized(UIKit::body_font(), 21));
    UIKit::limit_length(line, max);
    return line;
}

}  // namespace

AdminGiftForm::AdminGiftForm(PlayerData& player, QWidget* parent)
    : QWidget(parent), _player(player) {
    setObjectName(QStringLiteral("admin_gift"));
    hide();
    if (parent) setGeometry(parent->rect());
    InteriorArt::schedule(this, QStringLiteral("quests"));
    auto* outer = new QVBoxLayout(this);
    StylePanel* panel = UIKit::panel(QColor::fromRgbF(0.07, 0.06, 0.12, 0.98), UIKit::ACCENT, 26);
    panel->setMinimumWidth(620);
    panel->setMaximumWidth(760);
    outer->addWidget(panel, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(UIKit::label(QStringLiteral("Envoyer un cadeau"), 34, UIKit::COL_TEXT, false, true));
    column->addWidget(UIKit::label(
        QStringLiteral("Le joueur le reçoit à sa prochaine connexion ou action, avec ton message."), 19,
        UIKit::COL_MUTED, true, true));
    _target = _line(QStringLiteral("Pseudo du joueur"), 64);
    column->addWidget(_target);
    _everyone = new QCheckBox(QStringLiteral("Tous les joueurs"));
    _everyone->setFont(UIKit::sized(UIKit::body_font(), 20));
    // The pseudo is only locked, not erased: it is ignored while the box is ticked and counts
    // again once it is cleared.
    connect(_everyone, &QCheckBox::toggled, this, [this](bool on) { _target->setReadOnly(on); });
    column->addWidget(_everyone);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    for (size_t i = 0; i < FIELDS.size(); ++i) {
        // Two fields a row, each taking a label column and an input column: i = 3 gives row 1, its
        // label in column 2 and its input in column 3.
        const int row = int(i / 2);
        const int col = int(i % 2) * 2;
        grid->addWidget(UIKit::label(QString::fromUtf8(FIELDS[i].label), 20, UIKit::COL_TEXT), row, col);
        QLineEdit* field = _line(QStringLiteral("0"), 6);
        field->setAlignment(Qt::AlignCenter);
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        field->setObjectName(QString::fromLatin1(FIELDS[i].key));
        _amounts[i] = field;
        grid->addWidget(field, row, col + 1);
    }
    // The grid has no parent widget until this call, which hands its labels and inputs to the
    // panel.
    column->addLayout(grid);
    _message = _line(QStringLiteral("Message (facultatif)"), 120);
    column->addWidget(_message);
    _send = UIKit::small_button(QString::fromUtf8(SEND), [this] { _send_gift(); });
    _send->set_state_style(ButtonState::Normal, UIKit::primary_box(14));
    _send->setMinimumHeight(62);
    column->addWidget(_send);
    _close = UIKit::small_button(QStringLiteral("Fermer"), [this] { hide(); });
    _close->setMinimumHeight(62);
    column->addWidget(_close);
}

void AdminGiftForm::open() {
    _send->setEnabled(true);
    _send->setText(QString::fromUtf8(SEND));
    // The size is taken from the parent at each opening, since the parent may have been resized
    // while the form was hidden.
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
}

// Skips whatever is not an ASCII digit, so "1 250" gives 1250 and "-5" gives 5. A digit is taken
// only while n is below 100000000000, so the result stops at twelve digits and cannot overflow;
// later digits are dropped.
int64_t AdminGiftForm::amount(const QString& text) {
    int64_t n = 0;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && n < 100000000000LL)
            n = n * 10 + (c.unicode() - '0');
    return n;
}

QCoro::Task<void> AdminGiftForm::_send_gift() {
    if (!_send->isEnabled()) co_return;
    const QString typed = _target->text().trimmed();
    // The text is trimmed first, so a pseudo made of spaces counts as none.
    if (!_everyone->isChecked() && typed.isEmpty()) {
        Q_EMIT _player.error(QString::fromUtf8(NO_TARGET));
        co_return;
    }
    // A typed "*" is the server's broadcast: every player only through the box.
    if (!_everyone->isChecked() && typed == QLatin1String(EVERYONE)) {
        Q_EMIT _player.error(QString::fromUtf8(STAR_TYPED));
        co_return;
    }
    const std::string target = _everyone->isChecked() ? EVERYONE : typed.toStdString();
    Record amounts = Record::object();
    // Every key is sent, with 0 for a field left empty.
    for (size_t i = 0; i < FIELDS.size(); ++i) amounts[FIELDS[i].key] = amount(_amounts[i]->text());
    // Must come before the wait: a second call then returns at the check on top.
    _send->setEnabled(false);
    _send->setText(QString::fromUtf8(SENDING));
    // Becomes null if the form is deleted during the wait. After co_await, no member may be
    // touched before it is checked.
    QPointer<AdminGiftForm> self(this);
    int64_t sent = 0;
    try {
        sent = co_await _player.admin_gift(target, std::move(amounts),
                                           _message->text().trimmed().toStdString());
    } catch (const std::exception&) {
        // An exception is handled like a count of 0: the button comes back and the form stays
        // open.
        sent = 0;
    }
    if (!self) co_return;
    _send->setEnabled(true);
    _send->setText(QString::fromUtf8(SEND));
    if (sent < 1) co_return;
    // Only the amounts are cleared. The target, the box and the message stay for the next gift.
    for (QLineEdit* field : _amounts) field->clear();
    hide();
}

void AdminGiftForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.7));
}

// Accepting the press also stops Qt from passing it on to the parent widget.
void AdminGiftForm::mousePressEvent(QMouseEvent* event) {
    // The dim keeps what was typed: only "Fermer" closes the form.
    event->accept();
}

}  // namespace ardanel
