/*
 * Lays items out in lines that wrap at the available width. Measuring and placing share one
 * routine, _place, so the height reported for a width comes from the same line breaks that
 * setGeometry applies. The layout owns its items until takeAt hands them out, and items that
 * report themselves empty take neither room nor spacing.
 */
#include "flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace ardanel {

FlowLayout::FlowLayout(QWidget* parent, int h_spacing, int v_spacing)
    : QLayout(parent), _h_spacing(h_spacing), _v_spacing(v_spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// takeAt answers null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::set_h_spacing(int spacing) {
    _h_spacing = spacing;
    invalidate();
}

void FlowLayout::set_v_spacing(int spacing) {
    _v_spacing = spacing;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
    _items.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < _items.size() ? _items[index] : nullptr;
}

// Ownership of the item passes to the caller. An index out of range gives null and changes
// nothing.
QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size()) return nullptr;
    QLayoutItem* item = _items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return _place(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // The widest item alone on its line.
    QSize size(0, 0);
    for (QLayoutItem* item : _items) {
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // Everything on one line.
    int width = 0, height = 0, shown = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        // Spacing is added before each shown item except the first: three items 20 wide with
        // spacing 4 need 68.
        width += s.width() + (shown++ ? _h_spacing : 0);
        height = std::max(height, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    _lines = 0;
    _place(rect, true, &_lines);
}

int FlowLayout::_place(const QRect& rect, bool apply, int* lines) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    // One past the last usable pixel, unlike QRect::right(), so an item that ends exactly here
    // still fits.
    const int right = area.x() + std::max(0, area.width());
    int x = area.x(), y = area.y(), line_height = 0, count = 0;
    // Items of one line share its height; they are placed once the line is complete.
    struct Placed {
        QLayoutItem* item;
        int x, width;
    };
    std::vector<Placed> line;
    auto close_line = [&] {
        if (line.empty()) return;
        if (apply) {
            // y and line_height are captured by reference, so they hold the finished line's values
            // here and must be reset only afterwards.
            for (const Placed& p : line) p.item->setGeometry(QRect(p.x, y, p.width, line_height));
        }
        ++count;
        y += line_height + _v_spacing;
        line.clear();
        line_height = 0;
        x = area.x();
    };
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // An item wider than the whole line is narrowed to it, down to its own minimum.
        const int width =
            std::max(item->minimumSize().width(), std::min(hint.width(), area.width()));
        // The first item of a line never wraps, however wide it is. With width 100, spacing 4 and
        // items of 40, the second ends at 84 and the third would end at 128, so it starts a new
        // line.
        if (!line.empty() && x + width > right) close_line();
        int height = hint.height();
        if (item->hasHeightForWidth()) height = item->heightForWidth(width);
        line.push_back({item, x, width});
        line_height = std::max(line_height, height);
        x += width + _h_spacing;
    }
    close_line();
    if (lines) *lines = count;
    // Closing a line adds spacing below it, and the last one is taken off again: two lines of 20
    // with spacing 4 leave y 48 below the top, giving 44.
    const int used = count ? y - _v_spacing - area.y() : 0;
    return used + m.top() + m.bottom();
}

}  // namespace ardanel
