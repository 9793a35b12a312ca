/*
 * Draws a form from a config record, or hands that record to a script object of the hosting page,
 * and reports the answer through the same two signals either way. The constructor settles the mode
 * once; open, status and close branch on it. In drawn mode each open rebuilds the rows, and the
 * send button gathers the inputs by key, marks the form busy and emits the values, after which the
 * owner answers through status or close. In page mode a callback parses the page's text and emits
 * the same signals.
 */
#include "native_form.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/text_label.h"
#include "ui/button.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

QString _text(const Record& rec, const char* key, const char* def = "") {
    return QString::fromStdString(get_string(rec, key, def));
}

// A one-line input that holds at most `max` characters (code points, not UTF-16 units).
void _limit(QLineEdit* edit, int max) {
    // setText fires textChanged again, but the cut text then fits and the second pass returns at
    // the size check. With max 3, "a😀bc" has 4 code points in 5 UTF-16 units and becomes "a😀b", so
    // the emoji is never split.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, max](const QString& text) {
        const QList<uint> points = text.toUcs4();
        if (points.size() <= max) return;
        const int cursor = edit->cursorPosition();
        const QString cut = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                              max);
        edit->setText(cut);
        // setText moves the cursor to the end, so its old place is put back, held within the
        // shorter text.
        edit->setCursorPosition(std::min(cursor, int(cut.size())));
    });
}

}  // namespace

NativeForm::NativeForm(QWidget* parent, PageHost& host) : QWidget(parent), _host(host) {
    if (parent) setGeometry(parent->rect());
    hide();
    // The order matters: the script runs only in a web build, and its object is looked for only
    // once it has run. If any step fails, _page stays false and the form is drawn.
    if (build_kind(_host) == BuildKind::web && run_packaged_script(_host, PAGE_SCRIPT) &&
        _host.has_object(PAGE_OBJECT)) {
        _page = true;
        // The callback captures a bare this, so the form owns it and lets go of it in the
        // destructor.
        _callback = std::make_shared<PageCallback>([this](const PageArgs& args) { _on_page(args); });
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* scroll = new QScrollArea;
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    _rows = new QVBoxLayout(list);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(16);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);  // setWidget fills it: the form's colour shows through
    outer->addWidget(scroll);
}

NativeForm::~NativeForm() {
    // Leaving the interface closes the form and drops the page's callback.
    if (_page) _host.call(PAGE_OBJECT, "close");
    _callback.reset();
}

QWidget* NativeForm::input(const QString& key) const {
    const auto it = _inputs.find(key);
    return it == _inputs.end() ? nullptr : it->second;
}

void NativeForm::open(const Record& config) {
    if (_page) {
        _host.call(PAGE_OBJECT, "open", {Record(config.dump())}, weak_callback(_callback));
        return;
    }
    _draw(config);
    show();
    raise();
}

void NativeForm::_draw(const Record& config) {
    // takeAt only detaches an item, so its widget and the item are deleted separately; the closing
    // stretch has no widget, and deleting null does nothing. This also destroys the previous
    // status line and buttons, whose pointers are set anew below.
    while (QLayoutItem* item = _rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The map held pointers to the inputs just deleted.
    _inputs.clear();
    _rows->addWidget(UIKit::label(_text(config, "title"), 30, UIKit::ACCENT, true));
    _rows->addWidget(UIKit::label(_text(config, "help"), 20, UIKit::COL_MUTED, true));
    const Record& links = get_array(config, "links");
    if (links.is_array()) {
        for (const Record& link : links) {
            const QUrl url(_text(link, "url"));
            _rows->addWidget(UIKit::small_button(_text(link, "label"),
                                                 [url] { QDesktopServices::openUrl(url); }),
                             0, Qt::AlignLeft);
        }
    }
    const Record& fields = get_array(config, "fields");
    if (fields.is_array()) {
        for (const Record& field : fields) {
            _rows->addWidget(UIKit::label(_text(field, "label"), 21, UIKit::COL_TEXT, true));
            const QString type = _text(field, "type");
            QWidget* input = nullptr;
            if (type == QStringLiteral("textarea")) {
                auto* box = new QPlainTextEdit(_text(field, "value"));
                box->setFixedHeight(160);
                QPalette colours = box->palette();
                colours.setColor(QPalette::Base, UIKit::COL_PANEL);
                colours.setColor(QPalette::Text, UIKit::COL_TEXT);
                box->setPalette(colours);
                input = box;
            } else {
                auto* line = new QLineEdit(_text(field, "value"));
                if (type == QStringLiteral("password")) line->setEchoMode(QLineEdit::Password);
                if (type == QStringLiteral("email")) line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
                // The limit is clamped before it is narrowed to int: a field without "max" gets
                // DEFAULT_MAX, and -5 becomes 0, which lets no text stay.
                _limit(line, int(std::clamp<int64_t>(get_int(field, "max", DEFAULT_MAX), 0,
                                                     1 << 24)));
                // Read-only text stays selectable, so a recovery code can be copied.
                line->setReadOnly(get_bool(field, "readonly"));
                input = line;
            }
            input->setMinimumHeight(60);
            input->setFont(UIKit::sized(UIKit::body_font(), 22));
            _rows->addWidget(input);
            // The key names the value when it is sent, so it must differ between fields: a
            // repeated one replaces the earlier entry.
            _inputs[_text(field, "key")] = input;
        }
    }
    _status = UIKit::label({}, 20, UIKit::COL_MUTED, true);
    _rows->addWidget(_status);
    _send = UIKit::small_button(_text(config, "submit", "Enregistrer"), [this] { _send_values(); });
    _send->setMinimumHeight(65);
    _send->setVisible(!get_bool(config, "display_only"));
    _rows->addWidget(_send);
    // The form is emptied and hidden before canceled goes out, so a slot finds it already closed.
    _close = UIKit::small_button(QStringLiteral("Fermer"), [this] {
        close();
        Q_EMIT canceled();
    });
    _close->setMinimumHeight(65);
    _rows->addWidget(_close);
    _rows->addStretch(1);
}

void NativeForm::_send_values() {
    Record values = Record::object();
    for (const auto& [key, input] : _inputs) {
        if (auto* line = qobject_cast<QLineEdit*>(input)) {
            values[key.toStdString()] = line->text().toStdString();
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(input)) {
            values[key.toStdString()] = box->toPlainText().toStdString();
        }
    }
    // Busy is set before the signal, so a slot that answers at once has its own status message
    // kept instead of overwritten.
    status(QStringLiteral("Envoi…"), true);
    Q_EMIT submitted(values);
}

void NativeForm::status(const QString& message, bool busy) {
    if (_page) {
        _host.call(PAGE_OBJECT, "status", {Record(message.toStdString()), Record(busy)});
        return;
    }
    // These pointers are null until the first drawn open, so a status sent earlier has no effect.
    if (_status) _status->set_text(message);
    if (_send) _send->setEnabled(!busy);
    if (_close) _close->setEnabled(!busy);
}

void NativeForm::close() {
    if (_page) _host.call(PAGE_OBJECT, "close");
    // Typed passwords do not stay in the widgets.
    for (const auto& [key, input] : _inputs) {
        if (auto* line = qobject_cast<QLineEdit*>(input)) line->clear();
        if (auto* box = qobject_cast<QPlainTextEdit*>(input)) box->clear();
    }
    hide();
}

// The page answers with a JSON text and a cancel flag; an answer that is not a JSON object is
// ignored and the form stays open.
void NativeForm::_on_page(const PageArgs& args) {
    // The cancel flag wins over any text that comes with it, and a call with no arguments at all
    // is ignored.
    if (args.size() > 1 && page_truth(args[1])) {
        Q_EMIT canceled();
        return;
    }
    if (args.empty()) return;
    const Record values = parse_json(page_text(args[0]), 64);
    if (values.is_object()) Q_EMIT submitted(values);
}

void NativeForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The scroll area and its list are left unfilled, so this colour is the background behind the
    // rows.
    p.fillRect(rect(), QColor(0x10, 0x10, 0x20));
}

}  // namespace ardanel
