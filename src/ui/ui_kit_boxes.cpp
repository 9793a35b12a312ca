// The kit's styles: flat boxes, button states, panels, framed pieces and tabs.
#include <QPushButton>

#include "ui_kit.h"

namespace ardanel {

namespace {

// The flat normal button state of a fill, also the flat primary look.
std::shared_ptr<FlatBox> _flat_normal(const QColor& fill, double radius) {
    // At a rounded radius, box turns the width 3 into a border of 4 on all sides, and the top is
    // then thinned to 2. At radius 0 the sides and bottom stay at 3 and only the top changes.
    auto normal = UIKit::box(fill, radius, UIKit::INK, 3);
    normal->shadow_offset = QPointF(0, 5);
    normal->border.setTop(2);
    return normal;
}

// The tint replaces the one the frame had; the two are not multiplied. Working on a copy lets one
// base frame serve several button states.
FrameBox _tinted(const FrameBox& frame, const Tint& tint) {
    FrameBox out = frame.copy();
    out.modulate = tint;
    return out;
}

// Top and bottom stay as they are, so the downward shift of a pressed box survives a change of
// side margins.
void _set_side_margins(StyleBox& style, double margin) {
    style.content_margins.setLeft(margin);
    style.content_margins.setRight(margin);
}

}  // namespace

// Two of the three fills are worked out from the palette at each call. ACCENT follows set_camp, so
// a color computed under one camp may no longer count as gold under the next.
bool UIKit::is_gold(const QColor& fill) {
    return same_color(fill, darkened(ACCENT, 0.28)) ||
           same_color(fill, darkened(RARITY_COLORS.at(5), 0.35)) ||
           same_color(fill, hex_color(u"b7802a"));
}

std::shared_ptr<FlatBox> UIKit::box(const QColor& color, double radius, const QColor& border,
                                    double border_width) {
    auto out = std::make_shared<FlatBox>(color);
    out->anti_aliased = true;
    out->set_content_margins_all(16);
    // A transparent border means no color was chosen, not that no border is wanted: a rounded box
    // still draws one in INK. Only a square box takes transparent as no border.
    out->border_color = is_transparent(border) ? INK : border;
    if (radius > 0) {
        // Rounded boxes come out larger than asked: radius 12 with border width 3 gives corners of
        // 16 and a border of 4. A width of 1 is first raised to 2, so it gives 3.
        out->corner_radius = radius + 4;
        out->shadow_color = at_alpha(INK, 0.6);
        out->shadow_size = 1;
        out->shadow_offset = QPointF(0, 4);
        out->set_border_all(std::max(border_width, 2.0) + 1);
    } else {
        out->corner_radius = 0;
        out->shadow_size = 0;
        out->shadow_offset = QPointF();
        out->set_border_all(is_transparent(border) ? 0 : border_width);
    }
    return out;
}

// Returns nothing for a fill that has no framed piece, or when the piece cannot be made. Callers
// must then build a flat look.
std::optional<ButtonBoxes> UIKit::_framed_button_boxes(const QColor& fill) {
    const bool gold = is_gold(fill);
    if (!gold && !same_color(fill, COL_PANEL_LIGHT)) return std::nullopt;
    auto base = FrameBox::make(gold ? QStringLiteral("button") : QStringLiteral("button_alt"));
    if (!base) return std::nullopt;
    base->nominal = 56;
    base->max_scale = 0.9;
    base->set_content_margins(22, 12, 22, 14);

    // The dimmed base is the pressed look unless the fill is gold and has a pressed piece of its
    // own.
    FrameBox pressed = _tinted(*base, Tint{0.82, 0.82, 0.86, 1.0});
    if (gold) {
        if (auto own = FrameBox::make(QStringLiteral("button_pressed"))) {
            own->nominal = base->nominal;
            own->max_scale = base->max_scale;
            // The separate piece takes over the base margins, so the shift below starts from the
            // same place for both looks.
            own->content_margins = base->content_margins;
            pressed = *own;
        }
    }
    // The label sinks by 3 while the height stays: 12 and 14 become 15 and 11, still 26 together.
    // Changing one side alone would resize the button on each press.
    pressed.content_margins.setTop(pressed.content_margins.top() + 3);
    pressed.content_margins.setBottom(pressed.content_margins.bottom() - 3);

    ButtonBoxes out;
    out.normal = share(*base);
    out.hover = share(_tinted(*base, Tint{1.12, 1.12, 1.12, 1.0}));
    out.pressed = share(pressed);
    out.hover_pressed = out.pressed;
    out.disabled = share(_tinted(*base, Tint{0.5, 0.5, 0.58, 0.9}));
    return out;
}

ButtonBoxes UIKit::button_boxes(const QColor& fill, double radius) {
    if (auto framed = _framed_button_boxes(fill)) return *framed;
    auto normal = _flat_normal(fill, radius);
    if (radius > 0) {
        normal->border.setLeft(4);
        normal->border.setRight(4);
        normal->border.setBottom(4);
    }
    // Hover and pressed are copied from the finished normal box, so later changes to its borders
    // and margins must come before this line.
    auto hover = std::make_shared<FlatBox>(*normal);
    hover->fill = lightened(fill, 0.12);
    auto pressed = std::make_shared<FlatBox>(*normal);
    pressed->fill = darkened(fill, 0.12);
    // The shadow offset drops from 5 to 1 and the content moves down by the same 4, with margins
    // of 16 and 16 becoming 20 and 12. The button seems to sink onto its shadow without changing
    // size.
    pressed->shadow_offset = QPointF(0, 1);
    pressed->content_margins.setTop(pressed->content_margins.top() + 4);
    pressed->content_margins.setBottom(pressed->content_margins.bottom() - 4);
    // This box does not start from the normal one, so its top border keeps the full width instead
    // of being thinned to 2.
    auto disabled = box(at_alpha(darkened(fill, 0.45), 0.85), radius, at_alpha(INK, 0.7), 3);
    disabled->shadow_offset = QPointF(0, 2);
    return ButtonBoxes{normal, hover, pressed, pressed, disabled};
}

// A negative margin keeps the side margins that came with the boxes; zero or more replaces them in
// each state.
void UIKit::style_button(Button* button, const QColor& fill, double radius, double margin) {
    const ButtonBoxes boxes = button_boxes(fill, radius);
    for (ButtonState state : ButtonBoxes::STATES) {
        // "pressed" and "hover_pressed" are one object: its margins are set twice, alike.
        if (margin >= 0) _set_side_margins(*boxes[state], margin);
        button->set_state_style(state, boxes[state]);
    }
}

// The fill is the first one is_gold accepts, so the gold piece is tried whatever the camp.
StylePtr UIKit::primary_box(double radius) {
    if (auto framed = _framed_button_boxes(darkened(ACCENT, 0.28))) return framed->normal;
    return _flat_normal(darkened(ACCENT, 0.28), radius);
}

std::optional<FrameBox> UIKit::framed_panel(const QColor& color, const QColor& border, double pad) {
    if (pad < 10) return std::nullopt;
    QString piece;
    if (same_color(color, COL_PANEL)) {
        piece = QStringLiteral("panel");
    } else if (same_color(color, COL_PANEL_LIGHT)) {
        piece = QStringLiteral("panel_light");
    } else {
        return std::nullopt;
    }
    // The frame has no place for a border color. Any color beyond these would be lost, so it leads
    // to the flat panel, which can draw it.
    if (!is_transparent(border) && !same_color(border, INK) && !same_color(border, ACCENT) &&
        !same_color(border, COL_MUTED))
        return std::nullopt;
    auto frame = FrameBox::make(piece);
    if (!frame) return std::nullopt;
    if (pad < 18) frame->fixed_scale = 0.4;
    // The frame's own edge needs room, so small pads are raised: pad 12 gives 16 vertically and 20
    // horizontally, while pad 24 gives 26 and 30.
    const double vertical = std::max(pad + 2, 16.0);
    const double horizontal = std::max(pad + 6, 20.0);
    frame->set_content_margins(horizontal, vertical, horizontal, vertical);
    return frame;
}

StylePanel* UIKit::panel(const QColor& color, const QColor& border, double pad) {
    if (auto framed = framed_panel(color, border, pad)) return new StylePanel(share(*framed));
    auto flat = box(color, 16, border, 3);
    // Replaces the margin of 16 that box sets on its own.
    flat->set_content_margins_all(pad);
    return new StylePanel(flat);
}

std::optional<FrameBox> UIKit::frame(const QString& piece, const QMarginsF& margins, double nominal,
                                     double max_scale) {
    auto out = FrameBox::make(piece);
    if (!out) return std::nullopt;
    out->nominal = nominal;
    out->max_scale = max_scale;
    out->content_margins = margins;
    return out;
}

StylePtr UIKit::tab_box(bool active, double margin) {
    // An inactive framed tab is the same piece dimmed. The flat fallback below ignores this tint
    // and tells the two apart by fill.
    const Tint tint = active ? Tint{} : Tint{0.62, 0.6, 0.72, 1.0};
    if (auto framed = FrameBox::make(QStringLiteral("tab"), tint)) {
        framed->nominal = 56;
        framed->set_content_margins(margin, margin + 4, margin, margin);
        return share(*framed);
    }
    auto flat = box(active ? darkened(ACCENT, 0.55) : COL_PANEL_LIGHT, 10);
    flat->set_content_margins_all(margin);
    return flat;
}

}  // namespace ardanel
