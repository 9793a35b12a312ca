/*
 * Paints the two kinds of navigation button and the count badge they share. Each paint event lets
 * Button draw first, then lays the icon, caption and badge over it, so the order of the calls
 * decides what covers what. Where the picture for a frame, medallion or badge is absent, plain
 * shapes or text take its place. Fonts come from the theme found for the widget, or from the kit
 * when there is none.
 */
#include "nav_buttons.h"

#include <QPainter>
#include <QPainterPath>

#include "engine/flat_box.h"
#include "engine/frame_box.h"
#include "engine/picture_cache.h"
#include "illustrated_art.h"
#include "theme.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

QFont _button_font(const QWidget* w, int size) {
    const Theme* theme = Theme::of(w);
    return UIKit::sized(theme ? theme->button_font : UIKit::bold_font(), size);
}

QColor _button_text(const QWidget* w) {
    const Theme* theme = Theme::of(w);
    return theme ? theme->button_text : UIKit::COL_TEXT;
}

void _draw_centred(QPainter& p, const QString& text, double cx, double baseline) {
    const double w = p.fontMetrics().horizontalAdvance(text);
    p.drawText(QPointF(cx - w / 2, baseline), text);
}

void _draw_picture(QPainter& p, const QImage& img, const QRectF& square) {
    if (img.isNull()) return;
    // art_rect is given only sizes, so its result is moved to the square's corner.
    p.drawImage(UIKit::art_rect(img.size(), square.size()).translated(square.topLeft()), img);
}

}  // namespace

// Zero and negative counts give an empty text, and 9 is the last count shown exactly: 12 reads
// "9+" with plus and "9" without.
QString badge_text(qint64 badge, bool plus) {
    if (badge <= 0) return {};
    if (badge <= 9) return QString::number(badge);
    return plus ? QStringLiteral("9+") : QStringLiteral("9");
}

NavItem::NavItem(const QString& caption_text, const QString& icon, QWidget* parent)
    : Button({}, parent), caption(caption_text), icon_id(icon) {
    _icon = IllustratedArt::texture(QStringLiteral("icon_nav_") + icon_id);
    setToolTip(caption);
    setMinimumHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Shrinks the caption a step at a time from 15 until it fits the width less 14. On a 100-wide
// item, 86 is free: a caption measuring 90, 88 and 84 at sizes 15, 14 and 13 gets 13. The search
// stops at 11 even if the text is still too wide.
int NavItem::caption_size() const {
    int size = 15;
    while (size > 11 && QFontMetrics(_button_font(this, size)).horizontalAdvance(caption) >
                            width() - 14) {
        --size;
    }
    return size;
}

void NavItem::paintEvent(QPaintEvent* event) {
    Button::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = width();
    // When the active slot has its own frame picture, the tinted box here and the accent bar
    // further down are both left out.
    const bool framed = FrameBox::available(QStringLiteral("nav_slot_active"));
    if (active && !framed) {
        QColor fill = UIKit::ACCENT;
        fill.setAlphaF(0.13);
        UIKit::box(fill, 14)->paint(p, QRectF(4, 4, w - 8, 70));
    }
    // Only the active item shows its icon in full colour; the others get a slightly darkened copy,
    // and _icon itself is kept unchanged.
    const QImage icon =
        active ? _icon : PictureCache::tinted(_icon, Tint{0.82, 0.86, 0.92, 1.0});
    _draw_picture(p, icon, QRectF(w / 2 - 25, 4, 50, 50));
    p.setFont(_button_font(this, caption_size()));
    p.setPen(active ? UIKit::ACCENT : UIKit::COL_TEXT);
    _draw_centred(p, caption, w / 2, 65);
    if (active && !framed) p.fillRect(QRectF(12, 3, w - 24, 3), UIKit::ACCENT);
    if (badge > 0) {
        const QPointF c(w - 14, 14);
        const QImage pic = FrameBox::texture_of(QStringLiteral("badge"));
        if (!pic.isNull()) {
            _draw_picture(p, pic, QRectF(c.x() - 13, c.y() - 13, 26, 26));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(UIKit::COL_BAD);
            p.drawEllipse(c, 10, 10);
        }
        // drawText takes a baseline, not a middle, so the number sits 4 below the badge's centre
        // to look centred.
        p.setFont(_button_font(this, 12));
        p.setPen(Qt::white);
        _draw_centred(p, badge_text(badge, true), c.x(), c.y() + 4);
    }
}

NavMenuButton::NavMenuButton(QWidget* parent) : Button({}, parent) {
    _icon = IllustratedArt::texture(QStringLiteral("icon_nav_menu"));
    _medallion = FrameBox::texture_of(QStringLiteral("menu_medallion"));
    _badge = FrameBox::texture_of(QStringLiteral("badge"));
    setMinimumSize(92, 80);
    setToolTip(QStringLiteral("Menu"));
    if (!_medallion.isNull()) {
        // Only what the button draws shows.
        for (ButtonState state : ButtonBoxes::STATES) {
            set_state_style(state, share(FlatBox(Qt::transparent)));
        }
    }
}

void NavMenuButton::paintEvent(QPaintEvent* event) {
    Button::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = width(), h = height();
    const QString text = QStringLiteral("Menu");
    p.setFont(_button_font(this, 17));
    QPointF centre;
    if (!_medallion.isNull()) {
        centre = QPointF(w / 2, 30);
        // A pressed medallion shrinks from 60 to 56.4; its square is worked out from the centre,
        // so it shrinks in place while the icon keeps its size.
        const double side = isDown() ? 60 * 0.94 : 60;
        const QImage med =
            underMouse() ? PictureCache::tinted(_medallion, Tint{1.12, 1.12, 1.12, 1}) : _medallion;
        _draw_picture(p, med, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
        _draw_picture(p, _icon, QRectF(centre.x() - 19, centre.y() - 19, 38, 38));
        QPainterPath path;
        const double tw = p.fontMetrics().horizontalAdvance(text);
        path.addText(QPointF(w / 2 - tw / 2, h - 6), p.font(), text);
        // The outline goes first and the fill covers its inner half, so about 4 of the pen's 8
        // remain visible around the letters.
        p.strokePath(path, QPen(UIKit::INK, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(path, _button_text(this));
    } else {
        centre = QPointF(w / 2, h / 2 - 10);
        _draw_picture(p, _icon, QRectF(w / 2 - 25, 4, 50, 50));
        p.setPen(_button_text(this));
        _draw_centred(p, text, w / 2, h / 2 + 24);
    }
    if (badge > 0) {
        // The badge hangs up and to the right of whichever centre was chosen above. At the minimum
        // height of 80 both branches give a centre at 30, so the badge sits at 18 either way.
        const QPointF c = centre + QPointF(20, -12);
        if (!_badge.isNull()) {
            _draw_picture(p, _badge, QRectF(c.x() - 14, c.y() - 14, 28, 28));
        } else {
            p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9), 2));
            p.setBrush(hex_color(u"e8414f"));
            p.drawEllipse(c, 12, 12);
        }
        p.setFont(_button_font(this, 15));
        p.setPen(Qt::white);
        _draw_centred(p, badge_text(badge, false), c.x(), c.y() + 5);
    }
}

}  // namespace ardanel
