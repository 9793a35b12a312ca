/*
 * Picks a style and a text look for a push button from its current state and paints both. The
 * state is read afresh at each paint; the style comes from the button's own set first and from the
 * theme second. Size hints and painting share one prepared text object, so the measured text is
 * the drawn one. Mnemonics are removed after construction, after setText and, as a last resort,
 * when their shortcut event arrives.
 */
#include "button.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <cmath>

#include "theme.h"
#include "ui_kit.h"

namespace ardanel {

const char* ButtonBoxes::name(ButtonState state) {
    switch (state) {
        case ButtonState::Normal:
            return "normal";
        case ButtonState::Hover:
            return "hover";
        case ButtonState::Pressed:
            return "pressed";
        case ButtonState::HoverPressed:
            return "hover_pressed";
        case ButtonState::Disabled:
            return "disabled";
    }
    return "normal";
}

StylePtr& ButtonBoxes::operator[](ButtonState state) {
    switch (state) {
        case ButtonState::Hover:
            return hover;
        case ButtonState::Pressed:
            return pressed;
        case ButtonState::HoverPressed:
            return hover_pressed;
        case ButtonState::Disabled:
            return disabled;
        // Normal leaves the switch, so the last return also serves a value outside the enum.
        case ButtonState::Normal:
            break;
    }
    return normal;
}

const StylePtr& ButtonBoxes::operator[](ButtonState state) const {
    // The non-const overload only selects a member and writes nothing, so the cast lets both share
    // one switch.
    return const_cast<ButtonBoxes&>(*this)[state];
}

// Disabled outranks the rest, and a checked button counts as held down: a checked one under the
// pointer is HoverPressed.
ButtonState button_state(const QAbstractButton& button) {
    if (!button.isEnabled()) return ButtonState::Disabled;
    const bool down = button.isDown() || button.isChecked();
    const bool hover = button.underMouse();
    if (down) return hover ? ButtonState::HoverPressed : ButtonState::Pressed;
    return hover ? ButtonState::Hover : ButtonState::Normal;
}

Button::Button(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Makes Qt repaint when the pointer enters or leaves; the state is only read while painting.
    setAttribute(Qt::WA_Hover, true);
    setShortcut(QKeySequence());  // the base class made one from the text's "&"
}

void Button::setText(const QString& text) {
    QPushButton::setText(text);
    setShortcut(QKeySequence());
}

bool Button::event(QEvent* event) {
    // A text set through the base class still made its mnemonic: it is dropped, never pressed.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->key() == QKeySequence::mnemonic(text())) {
        setShortcut(QKeySequence());
        return true;
    }
    // Shortcuts that differ from the text's mnemonic, such as one set explicitly, still reach the
    // base class.
    return QPushButton::event(event);
}

void Button::set_state_style(ButtonState state, StylePtr style) {
    _own[state] = std::move(style);
    // A style takes part in the size hint, so the layout has to ask again.
    updateGeometry();
    update();
}

StylePtr Button::style_for(ButtonState state) const {
    if (_own[state]) return _own[state];
    if (const Theme* theme = Theme::of(this)) return theme->buttons[state];
    return {};
}

void Button::set_font_size(int size) {
    const Theme* theme = Theme::of(this);
    setFont(UIKit::sized(theme ? theme->button_font : UIKit::bold_font(), size));
    updateGeometry();
}

int Button::outline_size() const {
    // 0 is a real setting, no outline; only a negative size falls back to the theme, or to 5
    // without one.
    if (_outline >= 0) return _outline;
    const Theme* theme = Theme::of(this);
    return theme ? theme->button_outline : 5;
}

// All states share the one mutable _text, so the returned reference holds this state's look only
// until the next call.
const OutlinedText& Button::_face(ButtonState state) const {
    const Theme* theme = Theme::of(this);
    QColor color = UIKit::COL_TEXT;
    QColor outline_color = UIKit::INK;
    if (theme) {
        color = state == ButtonState::Disabled ? theme->button_disabled_text : theme->button_text;
        outline_color = theme->button_outline_color;
    } else if (state == ButtonState::Disabled) {
        color = darkened(UIKit::COL_MUTED, 0.3);
    }
    if (_text_color.isValid() && state != ButtonState::Disabled) color = _text_color;
    _text.set_text(text());
    _text.set_font(font());
    _text.set_color(color);
    _text.set_outline(outline_color, outline_size());
    _text.set_alignment(Qt::AlignCenter);
    return _text;
}

QSize Button::sizeHint() const {
    const StylePtr style = style_for(ButtonState::Normal);
    // An empty text still counts one line of the font in height, so a button without text does not
    // collapse.
    QSizeF content = text().isEmpty() ? QSizeF(0.0, QFontMetricsF(font()).height())
                                      : _face(ButtonState::Normal).natural_size();
    if (style) content = style->size_for_content(content);
    // Rounded up so that a fraction of a pixel is not cut off: 80.2 becomes 81.
    return QSize(static_cast<int>(std::ceil(content.width())),
                 static_cast<int>(std::ceil(content.height())))
        .expandedTo(minimumSize());
}

QSize Button::minimumSizeHint() const {
    return sizeHint();
}

void Button::paintEvent(QPaintEvent*) {
    const ButtonState state = button_state(*this);
    const StylePtr style = style_for(state);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paint_button_face(painter, rect(), style.get(), text().isEmpty() ? nullptr : &_face(state));
}

}  // namespace ardanel
