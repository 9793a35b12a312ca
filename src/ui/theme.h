#pragma once
// The application theme: default font, text colours and the state styles of plain Qt buttons,
// line edits, check boxes and option lists, set on a root widget and everything below it.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QProxyStyle>
#include <unordered_map>

#include "button.h"
#include "engine/outlined_text.h"
#include "engine/style_box.h"

namespace ardanel {

class Theme : public QProxyStyle {
    Q_OBJECT
  public:
    Theme();

    // Default font (the body font at 22) and rich text's bold and italic faces.
    QFont default_font;
    QFont rich_bold_font;
    QFont rich_italic_font;

    QColor label_color;

    ButtonBoxes buttons;
    QColor button_text;
    QColor button_disabled_text;
    QColor button_outline_color;
    int button_outline = 5;
    QFont button_font;

    // Option lists: framed copies of the button states with room for the arrow, when the
    // button states are framed; otherwise they take the button look.
    bool framed_dropdown = false;
    ButtonBoxes dropdown;
    double dropdown_arrow_margin = 30.0;

    StylePtr line_edit_normal, line_edit_focus, line_edit_read_only;
    QColor line_edit_text, line_edit_placeholder, caret;

    QColor check_box_text;
    StylePtr check_box_normal, check_box_hover, check_box_pressed;

    // Sets the theme on a root and on every widget below it, now and later. The root keeps the
    // theme alive.
    void apply(QWidget* root);
    // The theme a widget is drawn with, or null.
    static const Theme* of(const QWidget* widget);

    // QStyle
    void polish(QWidget* widget) override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr, QStyleHintReturn* ret = nullptr) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void _adopt(QWidget* widget);
    StylePtr _line_edit_style(const QStyleOption* option, const QWidget* widget) const;
    StylePtr _check_box_style(const QStyleOption* option) const;
    static ButtonState _state_of(const QStyleOption* option);
    // The text of a plain widget's face, kept per widget so that it is laid out once.
    OutlinedText& _text_of(const QWidget* widget, const QString& text, const QFont& font,
                           const QColor& color, int outline, Qt::Alignment align) const;

    mutable std::unordered_map<const QWidget*, OutlinedText> _texts;
};

// Draws a button face: the state's style, then the text in its content area.
void paint_button_face(QPainter& painter, const QRectF& rect, const StyleBox* style,
                       const OutlinedText* text);

}  // namespace ardanel
