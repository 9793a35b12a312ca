#pragma once
// Buttons of the kit: five state styles, outlined text, and the set of those styles.

#include <QPushButton>
#include <array>

#include "engine/outlined_text.h"
#include "engine/style_box.h"

namespace ardanel {

enum class ButtonState { Normal, Hover, Pressed, HoverPressed, Disabled };

// The styles of the five states; "hover_pressed" is the same style object as "pressed".
struct ButtonBoxes {
    StylePtr normal, hover, pressed, hover_pressed, disabled;

    static constexpr std::array<ButtonState, 5> STATES = {
        ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed, ButtonState::HoverPressed,
        ButtonState::Disabled};
    static const char* name(ButtonState state);

    StylePtr& operator[](ButtonState state);
    const StylePtr& operator[](ButtonState state) const;
};

// The state a button is drawn in.
ButtonState button_state(const QAbstractButton& button);

// A push button that draws its state's style and its text outlined. A state without a style of
// its own takes the theme's.
class Button : public QPushButton {
    Q_OBJECT
  public:
    explicit Button(const QString& text = {}, QWidget* parent = nullptr);

    // The text as it is shown: an "&" stays a character and never makes a keyboard mnemonic
    // (a player named "&Lina" gives no Alt+L).
    void setText(const QString& text);

    void set_state_style(ButtonState state, StylePtr style);
    // The button's own style of a state (empty: the theme's).
    const StylePtr& own_style(ButtonState state) const { return _own[state]; }
    // The style it is drawn with in a state: its own, else the theme's.
    StylePtr style_for(ButtonState state) const;

    // Pixel size of the text, in the theme's button font.
    void set_font_size(int size);
    // Outline of the text; below 0 the theme's.
    void set_outline_size(int size) {
        _outline = size;
        update();
    }
    int outline_size() const;
    // A text colour of the button's own, over the theme's (disabled keeps the theme's).
    void set_text_color(const QColor& color) {
        _text_color = color;
        update();
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // The face's text, laid out and drawn once while it stays the same.
    const OutlinedText& _face(ButtonState state) const;

    ButtonBoxes _own;
    int _outline = -1;
    QColor _text_color;
    mutable OutlinedText _text;
};

}  // namespace ardanel
