// The kit's widgets: labels, the two standard buttons, bars and pictures.
#include <QLineEdit>

#include "bar.h"
#include "engine/picture_cache.h"
#include "engine/text_label.h"
#include "illustrated_art.h"
#include "picture_box.h"
#include "ui_kit.h"

namespace ardanel {

TextLabel* UIKit::label(const QString& text, int font_size, const QColor& color, bool wrap,
                        bool center) {
    auto* out = new TextLabel(text);
    // From 30 pixels up a label is a title, with an outline that grows with it: size 48 gets an
    // outline of 8. Smaller labels set no outline here.
    if (font_size >= 30) {
        out->setFont(sized(title_font(), font_size));
        out->set_outline(INK, std::max(4, font_size / 6));
    } else {
        // Only the size: the family and weight stay the theme's.
        QFont size_only;
        size_only.setPixelSize(std::max(1, font_size));
        out->setFont(size_only);
    }
    out->set_color(color);
    out->set_wrap(wrap);
    out->set_alignment((center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return out;
}

Button* UIKit::small_button(const QString& text, std::function<void()> on_press) {
    auto* out = new Button(text);
    out->set_font_size(18);
    out->set_outline_size(4);
    // The last argument replaces the side margins of the boxes with 14, so the button stays
    // narrower than a standard one.
    style_button(out, COL_PANEL_LIGHT, 12, 14);
    // An empty function is not connected, since calling it would throw. The button is also the
    // connection's context, so the handler goes away with it.
    if (on_press)
        QObject::connect(out, &QPushButton::clicked, out, [f = std::move(on_press)] { f(); });
    return out;
}

// Counts code points, so a character that takes two UTF-16 units counts once and is never cut in
// half.
void UIKit::limit_length(QLineEdit* edit, int max) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, max](const QString& text) {
        const QList<uint> points = text.toUcs4();
        // The setText below emits textChanged again. That second pass finds exactly max points and
        // stops here, which ends the recursion.
        if (points.size() <= max) return;
        // Read before setText, which moves the cursor to the end of the new text.
        const int cursor = edit->cursorPosition();
        const QString cut = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                              max);
        edit->setText(cut);
        // Cursor and size are both in UTF-16 units. With max 3, an "a", an emoji, "b" and "c" are
        // cut to 4 units, so a cursor at 5 goes back to 4.
        edit->setCursorPosition(std::min(cursor, int(cut.size())));
    });
}

// Has no text and sets no state styles, so the caller supplies the content.
Button* UIKit::big_button(std::function<void()> on_press) {
    auto* out = new Button();
    out->setMinimumHeight(110);
    out->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    out->set_font_size(28);
    if (on_press)
        QObject::connect(out, &QPushButton::clicked, out, [f = std::move(on_press)] { f(); });
    return out;
}

Bar* UIKit::bar(const QColor& fill, int height, int max_value) {
    auto* out = new Bar();
    out->setRange(0, max_value);
    out->setValue(0);
    out->setMinimumHeight(height + 4);
    auto rail = FrameBox::make(QStringLiteral("bar_rail"));
    auto filled = FrameBox::make(QStringLiteral("bar_fill"), Tint::of(lightened(fill, 0.08)));
    // Both pieces are needed. If either is missing, rail and fill are both flat, so the two looks
    // never mix.
    if (rail && filled) {
        for (FrameBox* f : {&*rail, &*filled}) {
            f->nominal = height + 4;
            f->set_content_margins_all(0);
        }
        out->background = share(*rail);
        out->fill = share(*filled);
        return out;
    }
    // Half the bar's minimum height gives round ends: height 20 gives 12.
    const double radius = (height + 4) / 2;
    auto background = std::make_shared<FlatBox>(QColor::fromRgbF(0.06, 0.05, 0.1, 0.95));
    background->corner_radius = radius;
    background->border_color = INK;
    background->set_border_all(2);
    background->anti_aliased = true;
    background->set_content_margins_all(0);
    auto front = std::make_shared<FlatBox>(fill);
    front->corner_radius = radius;
    front->border_color = lightened(fill, 0.45);
    // Only the top side has a border, which draws a lighter strip along the fill. Height 20 gives
    // 5 pixels, and a very low bar still gets 1.
    front->border = QMarginsF(0, std::max(1, static_cast<int>(height / 3.5)), 0, 0);
    front->anti_aliased = true;
    front->set_content_margins_all(0);
    out->background = background;
    out->fill = front;
    // Matches the rail's border of 2, so the fill stays inside it.
    out->fill_inset = 2;
    return out;
}

// The box is returned even when the id has no picture; a caller that needs to know must test
// picture().
PictureBox* UIKit::art(const QString& id, const QSizeF& dimensions) {
    auto* out = new PictureBox();
    out->setMinimumSize(dimensions.toSize());
    out->set_picture(IllustratedArt::texture(id));
    out->set_cover(IllustratedArt::has_event_picture(id));
    return out;
}

PictureBox* UIKit::icon(const QString& id, double side) {
    return art(QStringLiteral("icon_") + id, QSizeF(side, side));
}

// Centers the scaled picture in the bounds. A 100 by 50 picture in 200 by 200 is scaled by 2 and
// placed at (0, 50). With cover it is scaled by 4 and starts at (-100, 0), overflowing on both
// sides.
QRectF UIKit::art_rect(const QSizeF& picture, const QSizeF& bounds, bool cover) {
    // An empty picture gives an empty rectangle, which also avoids dividing by zero below.
    if (picture.width() <= 0 || picture.height() <= 0) return {};
    const double fx = bounds.width() / picture.width();
    const double fy = bounds.height() / picture.height();
    const double factor = cover ? std::max(fx, fy) : std::min(fx, fy);
    const QSizeF size = picture * factor;
    return QRectF(
        QPointF((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2), size);
}

}  // namespace ardanel
