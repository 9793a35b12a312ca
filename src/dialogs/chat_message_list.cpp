/*
 * Paints chat messages as blocks inside a single widget, without a child widget for each message.
 * _column() works out the top and height of every block for a given width, and painting, hit
 * testing and the public rectangles all read from it. Text layouts are cached per message and
 * column measures per width. The three action buttons are real but hidden: they give their size
 * and their picture, while the mouse handlers find the button under the pointer and call _press.
 */
#include "dialogs/chat_message_list.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "dialogs/overlay_frames.h"
#include "engine/style_panel.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// The order from left to right. _buttons is filled in the same order, and _button_face() uses the
// enum's value as an index, so these positions and the enum's values must agree.
constexpr std::array<ChatAction, 3> ACTIONS = {ChatAction::Profile, ChatAction::Report,
                                               ChatAction::Hide};

// The style of a kit panel of that look.
StylePtr _panel_style(const QColor& fill, const QColor& border) {
    // The panel is built only for its style and is deleted on return, so the StylePtr must keep
    // the style alive by itself.
    std::unique_ptr<StylePanel> panel(UIKit::panel(fill, border, 12));
    return panel->style();
}

// Lays the text out in lines of that width; returns the height.
int _lay_out(QTextLayout& layout, qreal width) {
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the height is read, as it decides how much text the line
        // takes.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(y));
}

}  // namespace

ChatMessageList::ChatMessageList(std::vector<ChatLine> lines, Press press, QWidget* parent)
    : QWidget(parent), _lines(std::move(lines)), _press(std::move(press)) {
    setObjectName(QStringLiteral("messages"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag Qt's layouts would not ask heightForWidth(), and the height would not
    // follow the wrapping.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _own_style = _panel_style(UIKit::accent_panel(), with_alpha(UIKit::ACCENT, 0.4));
    _other_style = _panel_style(QColor::fromRgbF(0.05, 0.04, 0.1, 0.85), Qt::transparent);
    _head_font = UIKit::sized(UIKit::body_font(), HEAD_SIZE);
    _text_font = UIKit::sized(UIKit::body_font(), TEXT_SIZE);
    QFont bold = _head_font;
    bold.setBold(true);
    // The first row is one line of the pseudo's bold size; smaller parts fit inside it.
    _head_height = static_cast<int>(
        std::ceil(std::max(QFontMetricsF(_head_font).height(), QFontMetricsF(bold).height())));
    // QTextLayout does not break a line at a newline character but does at a line separator. This
    // must happen before the first layout is made, and the lines given to _press carry the
    // separators too.
    for (ChatLine& line : _lines) line.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // One entry per message, under the same index as in _lines.
    _cache.resize(_lines.size());
    const std::array<QString, 3> captions = {QStringLiteral("Profil"), QStringLiteral("Signaler"),
                                             QStringLiteral("Masquer")};
    const std::array<QString, 3> names = {QStringLiteral("profile"), QStringLiteral("report"),
                                          QStringLiteral("hide")};
    for (size_t i = 0; i < ACTIONS.size(); ++i) {
        // No callback is given, since these buttons are never clicked themselves:
        // mouseReleaseEvent() calls _press.
        _buttons[i] = named_button(captions[i], names[i], {});
        _buttons[i]->setParent(this);
        _buttons[i]->hide();
        // No layout manages these hidden buttons, so they are sized here. Block heights, hit areas
        // and faces all depend on this size.
        _buttons[i]->resize(_buttons[i]->sizeHint());
    }
}

ChatMessageList::~ChatMessageList() = default;

const StyleBox& ChatMessageList::_style(const ChatLine& line) const {
    return line.own ? *_own_style : *_other_style;
}

// Margins are rounded up together: 10.2 on each side makes 21, so a width of 300 leaves 279. The
// result is at least 1, even when the margins are wider than the widget.
int ChatMessageList::_inner_width(const ChatLine& line, int width) const {
    const QMarginsF m = _style(line).content_margins;
    return std::max(1, width - static_cast<int>(std::ceil(m.left() + m.right())));
}

// Keeps one layout per message, for the last width asked, and makes it again when the width
// differs. It also sets text_height, which _column() reads right after the call.
const QTextLayout& ChatMessageList::_text(int index, int inner_width) const {
    Cache& cache = _cache[index];
    if (!cache.text || cache.text_width != inner_width) {
        cache.text = std::make_unique<QTextLayout>(_lines[index].text, _text_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        cache.text->setTextOption(option);
        cache.text->setCacheEnabled(true);
        cache.text_height = _lay_out(*cache.text, inner_width);
        cache.text_width = inner_width;
    }
    return *cache.text;
}

const QTextLayout& ChatMessageList::_head(int index) const {
    Cache& cache = _cache[index];
    if (!cache.head) {
        const ChatLine& line = _lines[index];
        cache.head = std::make_unique<QTextLayout>(line.head, _head_font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        cache.head->setTextOption(option);
        cache.head->setFormats(line.head_formats);
        cache.head->setCacheEnabled(true);
        // Laid out once on a line far wider than the widget, so it does not depend on the width
        // and is never redone. paintEvent() clips what sticks out.
        _lay_out(*cache.head, 1e6);
    }
    return *cache.head;
}

// Returns the cached measures for a width or computes them. The reference may die when a later
// call drops its entry, so it must be used before another width is asked for.
const ChatMessageList::Column& ChatMessageList::_column(int width) const {
    auto found = _columns.find(width);
    if (found != _columns.end()) return found->second;
    // A layout asks for a few widths at most; an old one is dropped past four.
    if (_columns.size() >= 4) _columns.erase(_columns.begin());
    Column& column = _columns[width];
    column.tops.reserve(_lines.size());
    column.heights.reserve(_lines.size());
    const int buttons = _buttons[0]->height();
    int y = 0;
    for (size_t i = 0; i < _lines.size(); ++i) {
        const ChatLine& line = _lines[i];
        const QMarginsF m = _style(line).content_margins;
        // Called for its effect on the cache: text_height is only right for this width after it.
        _text(static_cast<int>(i), _inner_width(line, width));
        // paintEvent() places the head and the text with these same parts, and _action_rect()
        // measures the buttons from the bottom. A change here must be made there too.
        int h = static_cast<int>(std::ceil(m.top() + m.bottom())) + _head_height + SPACING +
                _cache[i].text_height;
        if (line.actions) h += SPACING + buttons;
        // The gap goes between blocks only: heights of 80 and 60 give tops of 0 and 80 + GAP, and
        // a total of 140 + GAP.
        if (i > 0) y += GAP;
        column.tops.push_back(y);
        column.heights.push_back(h);
        y += h;
    }
    column.height = y;
    return column;
}

int ChatMessageList::heightForWidth(int width) const { return _column(width).height; }

QSize ChatMessageList::sizeHint() const {
    // A width below 200 is raised to 200, so a widget still very narrow does not ask for the
    // height of text wrapped to a sliver.
    const int width = std::max(this->width(), 200);
    return QSize(width, heightForWidth(width));
}

// Wide enough for the three buttons in a row, with a gap counted after each, plus 60 pixels. The
// height of 0 sets no lower limit of its own.
QSize ChatMessageList::minimumSizeHint() const {
    int width = 0;
    for (const Button* b : _buttons) width += b->width() + BUTTON_GAP;
    return QSize(width + 2 * 30, 0);
}

// Gives the first message with that id, or -1; callers turn -1 into an empty rectangle.
int ChatMessageList::_index(int64_t id) const {
    for (size_t i = 0; i < _lines.size(); ++i)
        if (_lines[i].id == id) return static_cast<int>(i);
    return -1;
}

QRect ChatMessageList::block_rect(int64_t id) const {
    const int i = _index(id);
    if (i < 0) return {};
    const Column& column = _column(width());
    return QRect(0, column.tops[i], width(), column.heights[i]);
}

QRect ChatMessageList::_action_rect(int index, ChatAction action, const QRect& block) const {
    const ChatLine& line = _lines[index];
    if (!line.actions) return {};
    const QMarginsF m = _style(line).content_margins;
    int x = block.left() + static_cast<int>(std::ceil(m.left()));
    // QRect::bottom() is the last row inside the block, hence the + 1. A block at 100 with a
    // height of 80 ends at 179; with a margin of 10 and buttons of 30, y is 180 - 10 - 30 = 140.
    const int y = block.bottom() + 1 - static_cast<int>(std::ceil(m.bottom())) -
                  _buttons[0]->height();
    for (size_t i = 0; i < ACTIONS.size(); ++i) {
        const QSize size = _buttons[i]->size();
        if (ACTIONS[i] == action) return QRect(QPoint(x, y), size);
        x += size.width() + BUTTON_GAP;
    }
    return {};
}

QRect ChatMessageList::action_rect(int64_t id, ChatAction action) const {
    const int i = _index(id);
    return i < 0 ? QRect() : _action_rect(i, action, block_rect(id));
}

ChatMessageList::Hit ChatMessageList::_hit(const QPoint& at) const {
    const Column& column = _column(width());
    // Finds the first block starting below the point; the one before it is the only candidate.
    // With tops 0, 90 and 200, y = 95 stops at 200 and gives index 1. A point above the first top,
    // or an empty list, gives no hit.
    const auto after = std::upper_bound(column.tops.begin(), column.tops.end(), at.y());
    if (after == column.tops.begin()) return {};
    const int i = static_cast<int>(after - column.tops.begin()) - 1;
    const QRect block(0, column.tops[i], width(), column.heights[i]);
    // Rejects points in the gap between two blocks or below the last one.
    if (!block.contains(at)) return {};
    for (ChatAction action : ACTIONS)
        if (_action_rect(i, action, block).contains(at)) return {i, action};
    return {};
}

const QPixmap& ChatMessageList::_button_face(ChatAction action) const {
    const size_t i = static_cast<size_t>(action);
    // Painted once the list stands in its window, whose theme gives the text its colours.
    if (_faces[i].isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels: a 100 by 40 button at a ratio of 2 needs 200 by 80. Setting the
        // ratio on the pixmap keeps it drawn at 100 by 40.
        QPixmap face(_buttons[i]->size() * ratio);
        face.setDevicePixelRatio(ratio);
        // A new pixmap has undefined content, so it must be cleared before the button is rendered
        // over it.
        face.fill(Qt::transparent);
        // The face alone, over nothing: the block shows around its rounded corners.
        _buttons[i]->render(&face, QPoint(), QRegion(), QWidget::DrawChildren);
        _faces[i] = face;
    }
    return _faces[i];
}

void ChatMessageList::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect();
    const Column& column = _column(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Only the blocks that meet the area to paint.
    auto first = std::upper_bound(column.tops.begin(), column.tops.end(), area.top());
    // Steps back to the block that starts at or above the area's top, as it may reach into it.
    // With tops 0, 90 and 200 and an area from 95 to 150, painting starts at 90 and stops at 200.
    if (first != column.tops.begin()) --first;
    for (size_t i = static_cast<size_t>(first - column.tops.begin()); i < _lines.size(); ++i) {
        if (column.tops[i] > area.bottom()) break;
        const ChatLine& line = _lines[i];
        const QRect block(0, column.tops[i], width(), column.heights[i]);
        // The block stepped back to may end above the area, when the area starts in a gap.
        if (!block.intersects(area)) continue;
        const StyleBox& style = _style(line);
        style.paint(painter, QRectF(block));
        const QMarginsF m = style.content_margins;
        const QRectF inner(block.left() + std::ceil(m.left()), block.top() + std::ceil(m.top()),
                           _inner_width(line, width()),
                           block.height() - std::ceil(m.top() + m.bottom()));
        // The first row on one line, cut at the block's edge.
        painter.save();
        painter.setClipRect(QRectF(inner.left(), inner.top(), inner.width(), _head_height),
                            Qt::IntersectClip);
        _head(static_cast<int>(i)).draw(&painter, inner.topLeft());
        painter.restore();
        painter.setPen(UIKit::COL_TEXT);
        // The width equals the one _column() measured with, so the text wraps into exactly the
        // height kept for it.
        _text(static_cast<int>(i), static_cast<int>(inner.width()))
            .draw(&painter, QPointF(inner.left(), inner.top() + _head_height + SPACING));
        for (ChatAction action : ACTIONS) {
            const QRect r = _action_rect(static_cast<int>(i), action, block);
            // An empty rectangle means the message has no actions, so the other buttons need no
            // test.
            if (r.isEmpty()) break;
            painter.drawPixmap(r.topLeft(), _button_face(action));
        }
    }
}

void ChatMessageList::mousePressEvent(QMouseEvent* event) {
    // A press with another button, or away from the action buttons, replaces the remembered hit,
    // so an earlier press cannot be completed by a later release.
    _pressed = event->button() == Qt::LeftButton ? _hit(event->position().toPoint()) : Hit{};
    event->accept();
}

void ChatMessageList::mouseReleaseEvent(QMouseEvent* event) {
    const Hit pressed = _pressed;
    // Forgotten before any early return, so one press leads to one action at most.
    _pressed = {};
    event->accept();
    if (event->button() != Qt::LeftButton || pressed.index < 0) return;
    // A button acts when the press ends on the button it began on.
    const Hit released = _hit(event->position().toPoint());
    if (released.index != pressed.index || released.action != pressed.action || !_press) return;
    // Copied so that the callback's line does not depend on _lines. No member is used after the
    // call.
    const ChatLine line = _lines[static_cast<size_t>(pressed.index)];
    _press(line, pressed.action);
}

}  // namespace ardanel
