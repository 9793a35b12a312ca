/*
 * Loads the administrators' report, lays it out as a scrolling list of sections, and requests a
 * temporary password for a player. _refresh() fetches the report and hands it to show_report(),
 * where _build() replaces the whole list and each section method appends its panel to _rows. The
 * password path goes from _press_password(), which wants two presses, through _ask_password() to
 * _show_password(), which puts a PasswordBox under the tool. Both requests share _busy, so one
 * blocks the other. Widget pointers such as _pseudo, _chart and _tiles belong to the current list
 * and are replaced at each build.
 */
#include "dialogs/admin_dashboard.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "net/endpoints.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

constexpr int BAR_HEIGHT = 12;
// Least height of a bar whose count is above zero, so that a single player stays visible next to a
// large peak.
constexpr int MIN_BAR = 2;
constexpr int CHART_TEXT = 15;
const QColor DARK_RED(0x5a, 0x14, 0x20);

QString _s(const Record& rec, const char* key, const char* def = "") {
    return QString::fromStdString(get_string(rec, key, def));
}

// A figure the report gives to show as it stands (a whole or decimal number, or a text).
QString _as_is(const Record& rec, const char* key) {
    // A whole number keeps its digits and a decimal such as 12.5 stays "12.5"; a value of another
    // kind, such as null or a boolean, gives "0".
    const Record& v = get_value(rec, key);
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(to_int(v));
    if (v.is_number_float()) return QString::number(to_double(v));
    return QStringLiteral("0");
}

// 100 × value / max(top, 1), to the nearest whole number.
int64_t _percent(int64_t value, int64_t top) {
    // 2 of 3 is 66.67 and gives 67. A top of 0 is replaced by 1, so 0 of 0 gives 0 instead of a
    // division by zero.
    return std::llround(100.0 * double(value) / double(std::max<int64_t>(top, 1)));
}

QString _count(int64_t n) { return QString::number(n); }

// A line of text, then a bar 12 high from 0 to max(top, 1) filled to the value.
void _bar_row(QVBoxLayout* to, const QString& text, const QString& right, int64_t value, int64_t top,
              const QColor& color) {
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(UIKit::label(text, 18, UIKit::COL_TEXT, true), 1);
    head->addWidget(UIKit::label(right, 18, color), 0, Qt::AlignRight | Qt::AlignTop);
    to->addLayout(head);
    // The text on the right keeps the real count; the bounds apply to the bar alone. A value of 5
    // with a top of 0 becomes 1 of 1, a full bar, and a negative value becomes 0.
    top = std::max<int64_t>(top, 1);
    value = std::clamp<int64_t>(value, 0, top);
    // A bar's range is an int: a larger top is scaled down with its value.
    const double scale = top > INT_MAX ? double(INT_MAX) / double(top) : 1.0;
    // A top of 4294967294 has a scale of 0.5 and so a range of 2147483647. Scaling both numbers
    // alike keeps the filled share.
    Bar* bar = UIKit::bar(color, BAR_HEIGHT, int(std::llround(double(top) * scale)));
    bar->setValue(int(std::llround(double(value) * scale)));
    to->addWidget(bar);
}

TextLabel* _line(QVBoxLayout* to, const QString& text, int size, const QColor& color) {
    TextLabel* l = UIKit::label(text, size, color, true);
    to->addWidget(l);
    return l;
}

void _neutral(Button* b) { UIKit::style_button(b, UIKit::COL_PANEL_LIGHT, 12, 14); }

}  // namespace

// ---- Activity chart ----------------------------------------------------------------------------

DayChart::DayChart(std::vector<Day> days, QColor active_color, QWidget* parent)
    : QWidget(parent), _days(std::move(days)), _active_color(std::move(active_color)) {
    // _top starts at 1 and can only grow here, so bar_rect() divides by at least 1 even when the
    // days are all zero.
    for (const Day& d : _days) _top = std::max({_top, d.active, d.fresh});
    // The font must be set before the height, since sizeHint() measures the text with it.
    setFont(UIKit::sized(UIKit::body_font(), CHART_TEXT));
    setMinimumHeight(sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DayChart::sizeHint() const {
    const int text = fontMetrics().height();
    // One text line, the plot, another text line and 8 of spacing. BAR_DAYS serves as the plot's
    // height, not as a number of days: with text 18 high the sum is 18 + 150 + 18 + 8 = 194.
    return {200, text + AdminDashboard::BAR_DAYS + text + 8};
}

QRectF DayChart::_area() const {
    const int text = fontMetrics().height();
    return QRectF(0, text + 2, width(), AdminDashboard::BAR_DAYS);
}

QRectF DayChart::bar_rect(int i, bool fresh) const {
    // An index outside the list gives an empty rectangle; this also keeps the division by count()
    // below away from an empty chart.
    if (i < 0 || i >= count()) return {};
    const QRectF area = _area();
    const double column = area.width() / double(count());
    // A column holds gap, bar, gap, bar, gap. At a width of 240 for 30 days the column is 8, the
    // gap 2 and each bar (8 - 6) / 2 = 1, so day 1 has its bars at x = 10 and x = 13. Under 8 the
    // gaps vanish and the two bars share the column, each at least 1 wide.
    const double gap = column >= 8 ? 2.0 : 0.0;
    const double bar = std::max(1.0, (column - 3 * gap) / 2);
    const int64_t value = fresh ? _days[size_t(i)].fresh : _days[size_t(i)].active;
    if (value <= 0) return {};
    // With a top of 300, a count of 100 is 150 × 100 / 300 = 50 high, while a count of 1 would be
    // 0.5 and is raised to MIN_BAR. Both series use the same _top, so their heights can be
    // compared.
    const double height =
        std::max<double>(MIN_BAR, area.height() * double(std::min(value, _top)) / double(_top));
    const double x = area.left() + column * i + gap + (fresh ? bar + gap : 0.0);
    return QRectF(x, area.bottom() - height, bar, height);
}

void DayChart::paintEvent(QPaintEvent*) {
    if (_days.empty()) return;
    QPainter p(this);
    const QRectF area = _area();
    const double column = area.width() / double(count());
    const QFontMetrics fm = fontMetrics();
    // Without a pen, the empty rectangle that bar_rect() returns for a count of 0 leaves no mark.
    // The texts need a pen, hence the second loop after it is set again.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count(); ++i) {
        p.setBrush(_active_color);
        p.drawRect(bar_rect(i, false));
        p.setBrush(AdminDashboard::COL_NEW);
        p.drawRect(bar_rect(i, true));
    }
    p.setPen(UIKit::COL_MUTED);
    for (int i = 0; i < count(); ++i) {
        const Day& d = _days[size_t(i)];
        const QRectF cell(area.left() + column * i, 0, column, fm.height());
        const QString n = QString::number(d.active);
        // The count and the day are measured separately, so a narrow column can keep a short count
        // and drop its longer day label.
        if (fm.horizontalAdvance(n) <= column) p.drawText(cell, Qt::AlignCenter, n);
        // The label starts 4 below the plot. With text 18 high the plot spans 20 to 170 and the
        // label 174 to 192, inside the 194 given by sizeHint().
        if (fm.horizontalAdvance(d.label) <= column)
            p.drawText(cell.translated(0, area.bottom() + 4), Qt::AlignCenter, d.label);
    }
}

// ---- Password box --------------------------------------------------------------------------------

PasswordBox::PasswordBox(const QString& username, QString password, QWidget* parent)
    : QWidget(parent), _password(std::move(password)) {
    setObjectName(QStringLiteral("password_box"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, UIKit::COL_GOOD, 14);
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(UIKit::label(QStringLiteral("Nouveau mot de passe de %1 :").arg(username), 19,
                                   UIKit::COL_TEXT, true));
    // A drawn label: nothing can select it, so the X11 selection never holds the password.
    TextLabel* shown = UIKit::label(_password, 34, UIKit::COL_GOOD);
    shown->setObjectName(QStringLiteral("password"));
    shown->setFont(UIKit::sized(UIKit::bold_font(), 34));
    column->addWidget(shown);
    _copy = UIKit::small_button(QStringLiteral("Copier"), [this] { copy(); });
    _copy->setObjectName(QStringLiteral("copy"));
    _copy->setMinimumHeight(48);
    column->addWidget(_copy, 0, Qt::AlignLeft);
    column->addWidget(UIKit::label(
        QStringLiteral("Transmets-le au joueur en privé (message Discord). Il pourra ensuite le changer "
                       "dans ") +
            QStringLiteral("Réglages → Mon compte → Changer mon mot de passe. Il ne sera plus affiché "
                           "après fermeture."),
        16, UIKit::COL_MUTED, true));
}

PasswordBox::~PasswordBox() {
    // Must come before the fill: forget_clipboard() compares the clipboard with _password, and an
    // overwritten password would no longer match, leaving the real one on the clipboard.
    forget_clipboard();
    _password.fill(QChar(u'\0'));
}

void PasswordBox::copy() {
    QGuiApplication::clipboard()->setText(_password, QClipboard::Clipboard);
    _on_clipboard = true;
    // Copying again restarts the delay: a second press after 40 seconds keeps the password on the
    // clipboard for another 60, not for the 20 that were left.
    _since_copy = 0.0;
    // The ticker is made at the first copy and reused afterwards; forget_clipboard() stops it but
    // keeps it.
    if (!_ticker) {
        _ticker = new Ticker(this, [this](double dt) {
            _since_copy += dt;
            if (_since_copy >= CLIPBOARD_SECONDS) forget_clipboard();
        });
    }
    _ticker->set_active(true);
}

void PasswordBox::forget_clipboard() {
    if (_ticker) _ticker->set_active(false);
    // Reached from the ticker, the destructor and the dashboard's hideEvent(), so it may run
    // several times. The flag lets the first call after a copy do the work, and the clipboard is
    // not even read when this box put nothing there.
    if (!_on_clipboard) return;
    _on_clipboard = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Something copied since is left alone.
    if (clipboard && clipboard->text(QClipboard::Clipboard) == _password)
        clipboard->clear(QClipboard::Clipboard);
}

// ---- Dashboard ---------------------------------------------------------------------------------

AdminDashboard::AdminDashboard(PlayerData& player, QWidget* parent)
    : OverlayPopup(QStringLiteral("admin_dashboard"), 0.75, 200, {}, parent), _player(player) {
    column()->addWidget(UIKit::label(QStringLiteral("Tableau de bord"), 32, UIKit::COL_TEXT));
    auto* buttons = new QHBoxLayout;
    _refresh_button = named_button(QStringLiteral("Actualiser"), QStringLiteral("refresh"), [this] { _refresh(); });
    buttons->addWidget(_refresh_button);
    buttons->addWidget(named_button(QStringLiteral("Fermer"), QStringLiteral("close"), [this] { hide(); }));
    buttons->addStretch(1);
    column()->addLayout(buttons);
    _status = UIKit::label(QString(), 19, UIKit::ACCENT, true);
    _status->setObjectName(QStringLiteral("status"));
    column()->addWidget(_status);
    _scroll = vertical_scroll();
    column()->addWidget(_scroll);
    // An empty list stands in until the first report, so that _fit() and texts() have a widget to
    // work on.
    _list = new QWidget;
    _scroll->setWidget(_list);
    // QScrollArea::setWidget() turns the widget's background filling on, so it has to be turned
    // off after that call. _build() keeps the same order.
    _list->setAutoFillBackground(false);
    // Comes last because it uses both _scroll and _list.
    _fit();
}

void AdminDashboard::open() {
    show();
    raise();
    _refresh();
}

QStringList AdminDashboard::texts() const {
    QStringList out;
    for (QWidget* w : _list->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<TextLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<Button*>(w)) out << b->text();
    }
    return out;
}

QString AdminDashboard::date_text(const QString& day) {
    // A key shorter than "yyyy-mm-dd" is returned as it stands; otherwise the day is read at
    // position 8, the month at 5 and the year at 0.
    if (day.size() < 10) return day;
    return day.mid(8, 2) + QLatin1Char('.') + day.mid(5, 2) + QLatin1Char('.') + day.left(4);
}

QString AdminDashboard::chapter_text(const QString& name) {
    // "A · B" becomes "A fini"; a name without the separator is kept whole before the suffix.
    const qsizetype cut = name.indexOf(QStringLiteral(" · "));
    return (cut < 0 ? name : name.left(cut)) + QStringLiteral(" fini");
}

QCoro::Task<void> AdminDashboard::_refresh() {
    // A refresh asked for while a report or a password is on its way is dropped, not queued.
    if (_busy) co_return;
    _set_busy(true);
    _status->set_text(QStringLiteral("Chargement…"));
    QPointer<AdminDashboard> self(this);
    Record report;
    try {
        report = co_await _player.remote(endpoints::ADMIN_DASHBOARD);
    } catch (const std::exception&) {
        // A failed request becomes an empty object, so it ends in the same message as an empty
        // answer.
        report = Record::object();
    }
    // The dashboard may have been freed during the wait; its members are out of reach until this
    // test has passed.
    if (!self) co_return;
    _set_busy(false);
    if (!report.is_object() || report.empty()) {
        // Leaving here keeps the sections of the previous report on screen under the message.
        _status->set_text(QStringLiteral("Chargement impossible (réservé aux admins, en ligne)."));
        co_return;
    }
    show_report(report);
}

void AdminDashboard::show_report(const Record& report) {
    _status->set_text(QStringLiteral("Mis à jour le %1 (heure de Suisse).").arg(_s(report, "generated")));
    _build(report);
}

void AdminDashboard::_build(const Record& report) {
    // The old sections (the password box with them) go at the end of the frame: the press being
    // handled may be one of their buttons.
    if (QWidget* old = _scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The old box lives on until its deferred deletion. Forgetting it now keeps _show_password()
    // from treating it as part of the new list; its own destructor still sees to the clipboard.
    _box = nullptr;
    _confirm_for.clear();
    _list = new QWidget;
    _rows = new QVBoxLayout(_list);
    _rows->setContentsMargins(0, 0, 8, 0);
    _rows->setSpacing(14);
    _summary(report);
    _password_tool();
    _activity(report);
    _retention(report);
    _story(report);
    const Record& event = get_object(report, "event");
    // The section is left out when the report has no event; the others are built even from empty
    // data.
    if (!event.empty()) _event(event);
    _devices(report);
    _server(report);
    // The stretch takes the spare height, so a short list stays packed at the top.
    _rows->addStretch(1);
    _scroll->setWidget(_list);
    _list->setAutoFillBackground(false);
}

namespace {
// Adds a framed panel with its title to the list and returns the column inside it, to which the
// caller appends its lines and bars. An empty help text adds no label, as for the server section.
QVBoxLayout* _section(QVBoxLayout* rows, const QString& title, const QString& help) {
    QColor faint = UIKit::ACCENT;
    faint.setAlphaF(0.35);
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, faint, 16);
    rows->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(UIKit::label(title, 23, UIKit::ACCENT, true));
    if (!help.isEmpty()) column->addWidget(UIKit::label(help, 16, UIKit::COL_MUTED, true));
    return column;
}
}  // namespace

void AdminDashboard::_summary(const Record& report) {
    const Record& active = get_object(report, "active");
    const std::pair<QString, int64_t> tiles[] = {
        {QStringLiteral("Comptes"), get_count(report, "accounts")},
        {QStringLiteral("Actifs aujourd'hui"), get_count(active, "today")},
        {QStringLiteral("Actifs sur 7 jours"), get_count(active, "week")},
        {QStringLiteral("Actifs sur 30 jours"), get_count(active, "month")}};
    // These pointers do not own the tiles, which go with the old list. They are dropped before the
    // new ones are gathered so that _lay_summary() cannot reach a freed tile after a resize.
    _tiles.clear();
    _summary_grid = new QGridLayout;
    _summary_grid->setSpacing(10);
    for (const auto& [label, n] : tiles) {
        StylePanel* tile = UIKit::panel(UIKit::COL_PANEL_LIGHT, Qt::transparent, 12);
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(UIKit::label(UIKit::fmt(n), 28, UIKit::COL_TEXT, false, true));
        column->addWidget(UIKit::label(label, 16, UIKit::COL_MUTED, true, true));
        _tiles.push_back(tile);
    }
    // The grid joins the list's layout first, so the tiles that _lay_summary() puts in it get the
    // list as their parent.
    _rows->addLayout(_summary_grid);
    _lay_summary();
}

void AdminDashboard::_lay_summary() {
    // Set even when there is no grid yet, because _fit() compares it before and after. From a
    // width of 700 the four tiles share one row; below, they form two rows of two.
    _summary_columns = width() >= WIDE ? 4 : 2;
    if (!_summary_grid) return;
    // Tiles leave their old cells before they get new ones. With two columns, tile 3 goes to row 3
    // / 2 = 1 and column 3 % 2 = 1; with four, to row 0 and column 3.
    for (QWidget* t : _tiles) _summary_grid->removeWidget(t);
    for (int i = 0; i < int(_tiles.size()); ++i)
        _summary_grid->addWidget(_tiles[size_t(i)], i / _summary_columns, i % _summary_columns);
}

void AdminDashboard::_password_tool() {
    QVBoxLayout* column = _section(
        _rows, QStringLiteral("Mot de passe d'un joueur"),
        QStringLiteral("Pour un joueur qui ne peut plus se connecter. Il reçoit un mot de passe "
                       "provisoire : ") +
            QStringLiteral("ses connexions, ses liens e-mail et son code de secours sont annulés, sa "
                           "progression est conservée."));
    _pseudo = new QLineEdit;
    _pseudo->setObjectName(QStringLiteral("pseudo"));
    _pseudo->setPlaceholderText(QStringLiteral("Pseudo du joueur"));
    _pseudo->setMinimumHeight(48);
    _pseudo->setFont(UIKit::sized(UIKit::body_font(), 19));
    UIKit::limit_length(_pseudo, 32);
    column->addWidget(_pseudo);
    _password_button = named_button(QString::fromUtf8(NEW_PASSWORD), QStringLiteral("new_password"),
                                    [this] { _press_password(); });
    column->addWidget(_password_button);
    // The Enter key takes the same path as the button, so it needs the second press too.
    connect(_pseudo, &QLineEdit::returnPressed, this, [this] { _press_password(); });
    connect(_pseudo, &QLineEdit::textChanged, this, [this] {
        // Editing the name cancels a pending confirmation, so the button cannot go on naming a
        // player who is no longer in the field. With nothing pending, typing leaves the button
        // alone.
        if (_confirm_for.isEmpty()) return;
        _confirm_for.clear();
        _show_confirm();
    });
    // Stays empty until _show_password() puts a box in it, which places the box right under the
    // button.
    _result_slot = new QVBoxLayout;
    column->addLayout(_result_slot);
}

void AdminDashboard::_show_confirm() {
    // The button's text and colour are derived from _confirm_for alone, so this has to be called
    // after each change of it while the tool is on screen.
    if (_confirm_for.isEmpty()) {
        _password_button->setText(QString::fromUtf8(NEW_PASSWORD));
        _neutral(_password_button);
    } else {
        _password_button->setText(QStringLiteral("Confirmer pour %1 ?").arg(_confirm_for));
        UIKit::style_button(_password_button, DARK_RED, 12, 14);
    }
}

void AdminDashboard::_press_password() {
    const QString pseudo = _pseudo->text().trimmed();
    if (pseudo.isEmpty() || _busy) return;
    // For the name "abc", the first press stores it and turns the button into "Confirmer pour abc
    // ?"; the second press finds the same name, whatever its case, and goes on to the request.
    if (_confirm_for.isEmpty() || pseudo.compare(_confirm_for, Qt::CaseInsensitive) != 0) {
        _confirm_for = pseudo;
        _show_confirm();
        return;
    }
    // Cleared before the request, so another password needs two presses again.
    _confirm_for.clear();
    _show_confirm();
    _ask_password();
}

QCoro::Task<void> AdminDashboard::_ask_password() {
    // Read before the wait: the field can be edited meanwhile, and the answer must go with the
    // name that was sent. _press_password() has already ruled out an empty name and a running
    // request.
    const QString pseudo = _pseudo->text().trimmed();
    _set_busy(true);
    QPointer<AdminDashboard> self(this);
    // Follows the list the request started from. Once that list is freed by a rebuild, this
    // pointer is null and the answer is not shown in the new one.
    QPointer<QWidget> list(_list);
    Record body = Record::object();
    body["username"] = pseudo.toStdString();
    Record answer;
    try {
        answer = co_await _player.remote(endpoints::ADMIN_PASSWORD, std::move(body));
    } catch (const std::exception&) {
        answer = Record::object();
    }
    // Dropped when the dashboard was closed or freed meanwhile.
    if (!self) {
        // _wipe() is static, so the answer can be overwritten even though the dashboard no longer
        // exists.
        _wipe(answer);
        co_return;
    }
    _set_busy(false);
    _show_password(answer, pseudo, list && isVisible());
}

// One request at a time: its buttons wait with it.
void AdminDashboard::_set_busy(bool busy) {
    _busy = busy;
    for (Button* b : {_refresh_button, _password_button}) {
        // _password_button is null until the first report has built the password tool.
        if (b) b->setEnabled(!busy);
    }
}

void AdminDashboard::_wipe(Record& answer) {
    if (!answer.is_object()) return;
    const auto it = answer.find("password");
    if (it == answer.end() || !it->is_string()) return;
    // A reference to the string inside the record, so the characters are overwritten in place; a
    // copy would leave the record as it was. The string keeps its length.
    std::string& held = it->get_ref<std::string&>();
    std::fill(held.begin(), held.end(), '\0');
}

void AdminDashboard::_show_password(Record& answer, const QString& pseudo, bool shown) {
    const QString password = _s(answer, "password");
    // The name that was asked for stands in when the answer gives none.
    const QString username = _s(answer, "username", pseudo.toStdString().c_str());
    const bool ok = answer.is_object() && !answer.empty();
    // Done after the password has been read into its own QString and before the early return, so
    // an answer that is not shown is overwritten as well.
    _wipe(answer);
    if (!shown || !ok) return;
    // A second answer replaces the first box, which is hidden at once and freed later. Its
    // destructor clears the clipboard if the earlier password is still there, and leaves a newer
    // one alone.
    if (_box) {
        _box->hide();
        _box->deleteLater();
    }
    _box = new PasswordBox(username, password);
    connect(_box->copy_button(), &QPushButton::clicked, this,
            [this] { Q_EMIT _player.notice(QStringLiteral("Mot de passe copié.")); });
    _result_slot->addWidget(_box);
    // This fires textChanged, which does nothing here because _press_password() has already
    // cleared _confirm_for.
    _pseudo->clear();
}

void AdminDashboard::_activity(const Record& report) {
    const Record& days = get_array(report, "days");
    QVBoxLayout* column = _section(
        _rows, QStringLiteral("Activité des %1 derniers jours").arg(days.size()),
        QStringLiteral("Violet : joueurs actifs ce jour-là. Doré : nouveaux comptes."));
    std::vector<DayChart::Day> shown;
    shown.reserve(days.size());
    for (const Record& d : days) {
        const QString key = _s(d, "day");
        // The order follows DayChart::Day: active, fresh, label. A key such as "yyyy-mm-dd" is cut
        // to "dd.mm", and a shorter one is shown whole.
        shown.push_back({get_count(d, "active"), get_count(d, "new"),
                         key.size() < 10 ? key : key.mid(8, 2) + QLatin1Char('.') + key.mid(5, 2)});
    }
    // The legend's violet, whatever the camp's accent.
    _chart = new DayChart(std::move(shown), UIKit::CAMP_COLORS.at(QStringLiteral("Ombre")));
    _chart->setObjectName(QStringLiteral("chart"));
    column->addWidget(_chart);
}

void AdminDashboard::_retention(const Record& report) {
    const Record& retention = get_object(report, "retention");
    QVBoxLayout* column = _section(
        _rows, QStringLiteral("Joueurs qui reviennent"),
        QStringLiteral("Parmi les comptes créés ces 30 derniers jours : part revenue 1, 3 et 7 jours "
                       "après l'inscription."));
    for (const char* key : {"J1", "J3", "J7"}) {
        const Record& r = get_object(retention, key);
        // A cohort of 0 gets a sentence instead of a share, over an empty bar. With 12 back out of
        // 40 the text reads "12 / 40 (30 %)".
        const int64_t cohort = get_count(r, "cohort");
        const int64_t back = get_count(r, "returned");
        const QString right = cohort == 0 ? QStringLiteral("pas encore de données")
                                          : QStringLiteral("%1 / %2 (%3 %)")
                                                .arg(back)
                                                .arg(cohort)
                                                .arg(_percent(back, cohort));
        _bar_row(column, QStringLiteral("Retour à %1").arg(QLatin1String(key)), right, back, cohort,
                 UIKit::COL_GOOD);
    }
}

void AdminDashboard::_story(const Record& report) {
    const Record& story = get_object(report, "story");
    const int64_t players = get_count(report, "players");
    QVBoxLayout* column = _section(_rows, QStringLiteral("Histoire"),
                                   QStringLiteral("Sur %1 joueurs avec une progression.").arg(players));
    // The tutorial and chapter bars are all measured against the players with progress, so their
    // lengths can be compared; the floor of 1 covers a report without players.
    const int64_t top = std::max<int64_t>(players, 1);
    const auto pct = [top](int64_t v) { return QStringLiteral("%1 (%2 %)").arg(v).arg(_percent(v, top)); };
    const int64_t tutorial = get_count(story, "tutorial");
    _bar_row(column, QStringLiteral("Tutoriel vu"), pct(tutorial), tutorial, top, UIKit::ACCENT);
    for (const Record& c : get_array(story, "chapters")) {
        const int64_t done = get_count(c, "done");
        _bar_row(column, chapter_text(_s(c, "name")), pct(done), done, top, UIKit::ACCENT);
    }
    _line(column,
          QStringLiteral("Où s'arrêtent les joueurs partis (aucune connexion depuis %1 jours)")
              .arg(get_count(story, "gone_after_days", 7)),
          18, UIKit::COL_TEXT);
    const Record& gone = get_array(story, "gone");
    if (gone.empty()) {
        _line(column, QStringLiteral("Aucun joueur parti pour l'instant."), 17, UIKit::COL_MUTED);
        return;
    }
    // These bars are measured against the largest group, not against all players: groups of 4, 10
    // and 5 fill 40 %, 100 % and 50 %. Starting at 1 keeps the top above zero when the counts are
    // all 0.
    int64_t most = 1;
    for (const Record& g : gone) most = std::max(most, get_count(g, "players"));
    for (const Record& g : gone) {
        const int64_t n = get_count(g, "players");
        _bar_row(column, _s(g, "label"), _count(n), n, most, UIKit::COL_BAD);
    }
}

void AdminDashboard::_event(const Record& event) {
    const QString status = _s(event, "status");
    const int64_t participants = get_count(event, "participants");
    QVBoxLayout* column = _section(
        _rows, QStringLiteral("Événement : %1 (%2)").arg(_s(event, "name"), status),
        QStringLiteral("Du %1 au %2 inclus. %3 gagnées par %4 joueurs (%5 au total, record %6). %7 "
                       "joueurs ont joué l'événement aujourd'hui.")
            // One substitution for all: a "%n" inside a text of the report stays as it is.
            .arg(date_text(_s(event, "start")), date_text(_s(event, "last_day")),
                 _s(event, "points_name", "Points"), QString::number(participants),
                 UIKit::fmt(get_count(event, "points_total")), UIKit::fmt(get_count(event, "points_max")),
                 QString::number(get_count(event, "active_today"))));
    // Milestones and missions are both measured against the event's participants, not against all
    // accounts.
    const int64_t top = std::max<int64_t>(participants, 1);
    _line(column, QStringLiteral("Paliers atteints"), 18, UIKit::COL_TEXT);
    for (const Record& m : get_array(event, "milestones")) {
        const int64_t n = get_count(m, "players");
        // The reward text is put in last, so a "%1" inside it is not replaced by another value.
        _bar_row(column, QStringLiteral("%1 : %2").arg(get_count(m, "at")).arg(_s(m, "reward")), _count(n), n,
                 top, COL_NEW);
    }
    // Today's missions are listed while the event's status is "en cours"; with another status the
    // section ends after the milestones.
    if (status != QLatin1String("en cours")) return;
    _line(column, QStringLiteral("Missions réussies aujourd'hui"), 18, UIKit::COL_TEXT);
    for (const Record& m : get_array(event, "missions_today")) {
        const int64_t n = get_count(m, "players");
        _bar_row(column, _s(m, "text"), _count(n), n, top, UIKit::COL_GOOD);
    }
}

void AdminDashboard::_devices(const Record& report) {
    const Record& platforms = get_object(report, "platforms");
    const Record& counts = get_object(platforms, "counts");
    const Record& notifications = get_object(report, "notifications");
    QVBoxLayout* column = _section(
        _rows, QStringLiteral("Appareils et notifications"),
        QStringLiteral("Joueurs des %1 derniers jours selon l'appareil (un joueur peut en utiliser "
                       "plusieurs). Mesure ajoutée le 12 octobre 2026 : chacun apparaît à sa prochaine "
                       "connexion.")
            .arg(get_count(platforms, "days", 7)));
    // Each bar is a share of the active players. As one player can count under several devices,
    // the four bars may add up to more than the whole.
    const int64_t top = std::max<int64_t>(get_count(platforms, "active"), 1);
    const std::pair<const char*, const char*> kinds[] = {
        {"android", "Application Android"},
        {"installe", "Jeu installé (écran d'accueil)"},
        {"mobile", "Navigateur sur téléphone"},
        {"ordinateur", "Navigateur sur ordinateur"}};
    // The first text is the key in the report and the second the label shown; a new kind of device
    // needs a pair here to appear.
    for (const auto& [key, label] : kinds) {
        const int64_t n = get_count(counts, key);
        _bar_row(column, QString::fromUtf8(label), _count(n), n, top, UIKit::ACCENT);
    }
    _line(column,
          QStringLiteral("Notifications activées : %1 joueurs, %2 appareils.")
              .arg(get_count(notifications, "players"))
              .arg(get_count(notifications, "devices")),
          17, UIKit::COL_TEXT);
}

void AdminDashboard::_server(const Record& report) {
    const Record& service = get_object(report, "service");
    QVBoxLayout* column = _section(_rows, QStringLiteral("Serveur"), {});
    // The uptime and the response time go through _as_is() because they can be decimals, which
    // get_count() would not suit.
    _line(column,
          QStringLiteral("En marche depuis %1 h · %2 requêtes mesurées · %3 erreurs serveur · 95 % des "
                         "réponses en moins de %4 ms")
              .arg(_as_is(service, "uptime_hours"))
              .arg(get_count(service, "requests"))
              .arg(get_count(service, "errors_5xx"))
              .arg(_as_is(service, "p95_ms")),
          17, UIKit::COL_MUTED);
}

void AdminDashboard::_fit() {
    // Leaves 32 of the window's width free, with bounds of 200 and 820: a window 600 wide gives
    // 568, one of 1920 gives 820. Equal minimum and maximum widths then fix the panel's size.
    const int panel_width = std::max(200, std::min(820, width() - 32));
    panel()->setMinimumWidth(panel_width);
    panel()->setMaximumWidth(panel_width);
    // The list takes the height left after 260, but at least 300: a window 700 high gives 440, one
    // of 500 gives 300.
    _scroll->setFixedSize(panel_width - 40, std::max(300, height() - 260));
    const int before = _summary_columns;
    _lay_summary();
    // The list's height changes when the tiles go from one row to two, so its geometry is renewed
    // in that case alone.
    if (before != _summary_columns) _list->updateGeometry();
}

void AdminDashboard::resizeEvent(QResizeEvent* event) {
    OverlayPopup::resizeEvent(event);
    _fit();
}

void AdminDashboard::hideEvent(QHideEvent* event) {
    OverlayPopup::hideEvent(event);
    // Closing the dashboard takes the password off the clipboard without waiting for the delay.
    // _box is null when no password has been shown or its box has been freed.
    if (_box) _box->forget_clipboard();
}

void install_admin_dashboard() {
    // Each call of the factory makes a new dashboard without a parent, over the shared player
    // state.
    shell_factories().admin_dashboard = []() -> Overlay* {
        return new AdminDashboard(*PlayerData::instance());
    };
}

}  // namespace ardanel
