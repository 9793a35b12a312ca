// The application theme, built from the kit's fonts, palette and styles.
#include "theme.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

// The framed input of line edits in a tint; nothing when the piece is missing.
StylePtr _framed_input(const Tint& tint) {
    // An empty pointer tells make_theme to use a flat box for that state instead.
    auto input = FrameBox::make(QStringLiteral("input"), tint);
    if (!input) return {};
    input->nominal = 56;
    input->set_content_margins(20, 14, 20, 14);
    return share(*input);
}

// Changes the box it was given and returns that same object, so it is meant for a box just built.
StylePtr _with_margins(std::shared_ptr<FlatBox> box, double margins) {
    box->set_content_margins_all(margins);
    return box;
}

}  // namespace

Theme* UIKit::make_theme() {
    auto* theme = new Theme();

    theme->default_font = sized(body_font(), DEFAULT_FONT_SIZE);
    theme->rich_bold_font = sized(bold_font(), DEFAULT_FONT_SIZE);
    // No face is slanted: Qt shears the upright face when asked for italics.
    theme->rich_italic_font = theme->default_font;
    theme->rich_italic_font.setItalic(true);

    theme->label_color = COL_TEXT;

    theme->button_text = COL_TEXT;
    theme->button_disabled_text = darkened(COL_MUTED, 0.3);
    theme->button_outline_color = INK;
    theme->button_outline = 5;
    theme->button_font = sized(bold_font(), DEFAULT_FONT_SIZE);
    // The light panel color is one of the fills that have a framed piece, so these are frames
    // whenever "button_alt" can be made.
    theme->buttons = button_boxes(COL_PANEL_LIGHT, 14);

    // The type of the normal box tells whether the frame was made. With flat buttons the dropdown
    // styles are not set here.
    if (dynamic_cast<const FrameBox*>(theme->buttons.normal.get())) {
        theme->framed_dropdown = true;
        theme->dropdown_arrow_margin = 30;
        for (ButtonState state : ButtonBoxes::STATES) {
            // The button boxes are shared pointers, so widening the margin in place would shift
            // the text of plain buttons as well. The clone leaves them alone and makes room for
            // the arrow on the right.
            auto copy = theme->buttons[state]->clone();
            copy->content_margins.setRight(56);
            theme->dropdown[state] = copy;
        }
    }

    const StylePtr input = _framed_input(Tint{});
    const StylePtr input_focus = _framed_input(Tint{1.18, 1.14, 1.25, 1.0});
    const StylePtr input_read_only = _framed_input(Tint{0.75, 0.75, 0.8, 1.0});
    // In the flat fallback the widths 1 and 2 both become 3 inside box. Focus therefore changes
    // only the border color and never moves the text.
    theme->line_edit_normal =
        input ? input : _with_margins(box(COL_BG, 4, at_alpha(ACCENT, 0.3), 1), 14);
    theme->line_edit_focus =
        input_focus ? input_focus : _with_margins(box(COL_BG, 4, ACCENT, 2), 14);
    theme->line_edit_read_only = input_read_only ? input_read_only : StylePtr(box(COL_BG, 4));
    theme->line_edit_text = COL_TEXT;
    theme->line_edit_placeholder = darkened(COL_MUTED, 0.2);
    // The accent is read while the theme is built. After set_camp, a new theme is needed for the
    // caret and the flat input borders to follow.
    theme->caret = ACCENT;

    theme->check_box_text = COL_TEXT;
    theme->check_box_normal = box(COL_PANEL_LIGHT, 10);
    theme->check_box_hover = box(lightened(COL_PANEL_LIGHT, 0.08), 10);
    theme->check_box_pressed = box(COL_PANEL_LIGHT, 10);
    return theme;
}

}  // namespace ardanel
