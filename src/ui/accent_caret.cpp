/*
 * Draws a blinking caret bar on a transparent child widget that covers a line edit. attach makes
 * the widget once per edit, and of finds it again by object name. The edit's cursor, text and
 * selection signals, and its focus and read-only events, lead to _restart, which lights the bar
 * and sets the timer; _blink then flips _on. paintEvent asks shown() and bar() afresh, so no caret
 * position is stored.
 */
#include "accent_caret.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleHints>

#include "theme.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

const char* CARET_NAME = "accent_caret";

}  // namespace

AccentCaret* AccentCaret::attach(QLineEdit* edit) {
    if (!edit) return nullptr;
    if (AccentCaret* existing = of(edit)) return existing;
    return new AccentCaret(edit);
}

AccentCaret* AccentCaret::of(const QLineEdit* edit) {
    // Only direct children are searched, so a caret deeper in the tree is not taken for this
    // edit's own.
    return edit ? edit->findChild<AccentCaret*>(QLatin1String(CARET_NAME),
                                                Qt::FindDirectChildrenOnly)
                : nullptr;
}

AccentCaret::AccentCaret(QLineEdit* edit) : QWidget(edit), _edit(edit) {
    setObjectName(QLatin1String(CARET_NAME));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(edit->rect());
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::cursorPositionChanged, this, &AccentCaret::_restart);
    connect(edit, &QLineEdit::textChanged, this, &AccentCaret::_restart);
    connect(edit, &QLineEdit::selectionChanged, this, &AccentCaret::_restart);
    connect(&_timer, &QTimer::timeout, this, &AccentCaret::_blink);
    show();
    _restart();
}

bool AccentCaret::shown() const {
    return _edit && _edit->hasFocus() && !_edit->isReadOnly() && _on;
}

QRect AccentCaret::bar() const {
    if (!_edit) return {};
    // Qt's caret rectangle starts 5 pixels left of where its own caret would be drawn.
    const QRect at = _edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Adding the 5 pixels back puts the bar in place: a rectangle starting at 20 gives a bar over
    // x 25 and 26.
    return QRect(at.left() + 5, at.top(), WIDTH, at.height());
}

void AccentCaret::_restart() {
    _on = true;
    // The platform's whole period: on for one half, off for the other; 0 is a steady caret.
    const int period = QGuiApplication::styleHints()->cursorFlashTime();
    if (period > 0 && _edit && _edit->hasFocus()) {
        // A period of 1000 ms flips the bar every 500 ms.
        _timer.start(period / 2);
    } else {
        // _on stays true here, so a period of 0 leaves a steady bar; without focus, shown() hides
        // it anyway.
        _timer.stop();
    }
    update();
}

void AccentCaret::_blink() {
    _on = !_on;
    update();
}

bool AccentCaret::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _edit) {
        switch (event->type()) {
            case QEvent::Resize:
                setGeometry(_edit->rect());
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::ReadOnlyChange:
                _restart();
                break;
            case QEvent::ChildAdded:
                raise();  // stay above whatever the edit adds (its action buttons)
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccentCaret::paintEvent(QPaintEvent*) {
    if (!shown()) return;
    const Theme* theme = Theme::of(_edit);
    QPainter painter(this);
    painter.fillRect(bar(), theme ? theme->caret : UIKit::ACCENT);
}

}  // namespace ardanel
