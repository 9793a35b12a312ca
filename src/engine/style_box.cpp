#include "style_box.h"

#include <algorithm>

namespace ardanel {

QSizeF StyleBox::size_for_content(const QSizeF& content) const {
    const QSizeF own = own_minimum_size();
    const double w = content.width() + content_margins.left() + content_margins.right();
    const double h = content.height() + content_margins.top() + content_margins.bottom();
    return {std::max(own.width(), w), std::max(own.height(), h)};
}

}  // namespace ardanel
