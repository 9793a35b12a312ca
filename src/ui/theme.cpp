/*
 * Paints buttons, check boxes, line edits and combo boxes from style boxes and leaves everything
 * else to Fusion. apply() copies the font and colours to a root widget, and _adopt() then puts the
 * style and an event filter on the tree below it; the filter brings in children that arrive later.
 * The drawing methods pick a box by widget state and write the text through one cached
 * OutlinedText per widget. The size and rectangle methods use the margins of the same boxes, so a
 * change to one side has to be matched in the other.
 */
#include "theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include "accent_caret.h"

namespace ardanel {

namespace {

// Drawing, size calculation and pixelMetric() share these two values; the label would drift from
// its mark if one of them used its own number.
constexpr double CHECK_INDICATOR = 22.0;
constexpr double CHECK_SPACING = 10.0;

// Rounds the sum of two opposite margins up, so fractions do not cost the content a pixel: 7.3 +
// 7.3 = 14.6 adds 15.
QSize _grown(const QSize& size, const QMarginsF& m) {
    return QSize(size.width() + static_cast<int>(std::ceil(m.left() + m.right())),
                 size.height() + static_cast<int>(std::ceil(m.top() + m.bottom())));
}

QSize _at_least(const QSize& size, const StyleBox* style) {
    if (!style) return size;
    const QSizeF own = style->own_minimum_size();
    return size.expandedTo(
        QSize(static_cast<int>(std::ceil(own.width())), static_cast<int>(std::ceil(own.height()))));
}

QMarginsF _margins(const StylePtr& style) {
    return style ? style->content_margins : QMarginsF();
}

}  // namespace

// Both the style and the text may be null. The text is laid out in the content area of the very
// box being painted, so a pressed box with other margins moves its text.
void paint_button_face(QPainter& painter, const QRectF& rect, const StyleBox* style,
                       const OutlinedText* text) {
    if (style) style->paint(painter, rect);
    if (text) text->paint(painter, style ? style->content_rect(rect) : rect);
}

// Gives the widget's cached text object with all its properties set anew. Since there is one per
// widget, the reference must be painted before the next call for the same widget changes it. Calls
// without a widget share the entry under null.
OutlinedText& Theme::_text_of(const QWidget* widget, const QString& text, const QFont& font,
                              const QColor& color, int outline, Qt::Alignment align) const {
    auto it = _texts.find(widget);
    if (it == _texts.end()) {
        it = _texts.emplace(widget, OutlinedText()).first;
        if (widget) {
            // Connected once, when the entry is made, so entries do not pile up as widgets go. The
            // widget is already being destroyed when this runs, so its pointer serves only as a
            // key. With the theme as context the connection ends if the theme goes first.
            connect(widget, &QObject::destroyed, const_cast<Theme*>(this),
                    [this, widget] { _texts.erase(widget); });
        }
    }
    OutlinedText& out = it->second;
    out.set_text(text);
    out.set_font(font);
    out.set_color(color);
    out.set_outline(button_outline_color, outline);
    out.set_alignment(align);
    return out;
}

// QProxyStyle takes ownership of the Fusion style it is given.
Theme::Theme() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// Returns null for a null widget and for one that runs under another style, so callers have to
// check the result.
const Theme* Theme::of(const QWidget* widget) {
    return widget ? qobject_cast<const Theme*>(widget->style()) : nullptr;
}

void Theme::apply(QWidget* root) {
    // QWidget::setStyle() does not take ownership; as a child of the root, the theme is deleted
    // along with it.
    setParent(root);
    root->setFont(default_font);
    QPalette p = root->palette();
    p.setColor(QPalette::WindowText, label_color);
    p.setColor(QPalette::ButtonText, button_text);
    // This has to follow the line above: setting a colour without a group writes it to all groups,
    // the disabled one included.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, button_disabled_text);
    p.setColor(QPalette::Text, line_edit_text);
    p.setColor(QPalette::PlaceholderText, line_edit_placeholder);
    p.setColor(QPalette::Highlight, caret);
    root->setPalette(p);
    _adopt(root);
}

// Qt does not pass a widget's style on to its children, so the tree is walked. Each widget also
// gets the filter, because news of a new child goes to its direct parent. Child windows are left
// out along with what they contain.
void Theme::_adopt(QWidget* widget) {
    if (widget->style() != this) widget->setStyle(this);
    widget->installEventFilter(this);
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) _adopt(w);
    }
}

bool Theme::eventFilter(QObject* watched, QEvent* event) {
    // A child takes the theme once it is whole (polished), before it is first shown.
    if (event->type() == QEvent::ChildPolished) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        // The style test keeps a subtree that already has the theme from being walked again.
        if (child && !child->isWindow() && child->style() != this) _adopt(child);
    }
    return QProxyStyle::eventFilter(watched, event);
}

void Theme::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // With this attribute Qt repaints the widget when the pointer enters or leaves, which the
    // hover boxes need in order to appear and vanish on time.
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
    // WA_SetFont marks a font set on the widget itself; such a font is kept.
    if ((qobject_cast<QPushButton*>(widget) || qobject_cast<QComboBox*>(widget)) &&
        !widget->testAttribute(Qt::WA_SetFont))
        widget->setFont(button_font);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setFrame(true);
        // Goes together with the cursor width of 0 in pixelMetric(), which removes the field's own
        // caret.
        AccentCaret::attach(edit);
    }
}

// Disabled wins over everything else. Held (sunken) and switched on both count as pressed here, so
// callers for which the two differ, the check box and the combo box, look at the option's flags
// again.
ButtonState Theme::_state_of(const QStyleOption* option) {
    if (!(option->state & State_Enabled)) return ButtonState::Disabled;
    const bool down = option->state & (State_Sunken | State_On);
    const bool hover = option->state & State_MouseOver;
    if (down) return hover ? ButtonState::HoverPressed : ButtonState::Pressed;
    return hover ? ButtonState::Hover : ButtonState::Normal;
}

// Read-only is tested first, so a read-only field looks the same with and without focus.
StylePtr Theme::_line_edit_style(const QStyleOption* option, const QWidget* widget) const {
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    if (edit && edit->isReadOnly()) return line_edit_read_only;
    if (option->state & State_HasFocus) return line_edit_focus;
    return line_edit_normal;
}

StylePtr Theme::_check_box_style(const QStyleOption* option) const {
    switch (_state_of(option)) {
        case ButtonState::Hover:
            return check_box_hover;
        case ButtonState::Pressed:
        case ButtonState::HoverPressed:
            // A ticked box arrives as pressed because of its "on" flag. Only one that is really
            // held takes the pressed box; a ticked one at rest takes the normal box and shows its
            // state by the tick.
            return (option->state & State_Sunken) ? check_box_pressed : check_box_normal;
        default:
            return check_box_normal;
    }
}

void Theme::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget) const {
    if (element == CE_PushButton) {
        const auto* o = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!o) return;
        ButtonState state = _state_of(option);
        // A checkable button shows its "on" as pressed; a plain one only while held.
        if (!(o->state & State_Sunken) && !(o->state & State_On) &&
            (state == ButtonState::Pressed || state == ButtonState::HoverPressed))
            state = ButtonState::Normal;
        const StylePtr& style = buttons[state];
        const QColor color = state == ButtonState::Disabled ? button_disabled_text : button_text;
        painter->setRenderHint(QPainter::Antialiasing, true);
        const OutlinedText& face = _text_of(widget, o->text, widget ? widget->font() : button_font,
                                            color, button_outline, Qt::AlignCenter);
        // A button without text passes null, and only its box is painted. In Qt this element
        // covers bevel, label and focus frame, so returning here replaces all three.
        paint_button_face(*painter, o->rect, style.get(), o->text.isEmpty() ? nullptr : &face);
        return;
    }
    if (element == CE_CheckBox) {
        const auto* o = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!o) return;
        painter->setRenderHint(QPainter::Antialiasing, true);
        const StylePtr style = _check_box_style(option);
        if (style) style->paint(*painter, o->rect);
        const QRectF area = style ? style->content_rect(o->rect) : QRectF(o->rect);
        // Centred on the height of the content area: for an area from 0 to 40 the centre is 20 and
        // the mark runs from 9 to 31.
        const QRectF mark(area.left(), area.center().y() - CHECK_INDICATOR / 2, CHECK_INDICATOR,
                          CHECK_INDICATOR);
        painter->setPen(QPen(check_box_text, 2));
        painter->setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its path; the inset of 1 keeps the outer edge of the line on
        // the 22-unit square.
        painter->drawRoundedRect(mark.adjusted(1, 1, -1, -1), 5, 5);
        if (o->state & State_On) {
            QPainterPath tick;
            // Within the square the tick runs from (5, 11) down to (9.5, 16) and up to (17, 6).
            tick.moveTo(mark.left() + 5, mark.center().y());
            tick.lineTo(mark.left() + 9.5, mark.bottom() - 6);
            tick.lineTo(mark.right() - 5, mark.top() + 6);
            painter->setPen(QPen(caret, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPath(tick);
        }
        const QColor color = (o->state & State_Enabled) ? check_box_text : button_disabled_text;
        // The width is held at 0 or more for boxes too narrow for a label. With the mark ending at
        // 30 and the area at 200, the text starts at 40 and is 160 wide.
        const QRectF text_area(mark.right() + CHECK_SPACING, area.top(),
                               std::max(0.0, area.right() - mark.right() - CHECK_SPACING),
                               area.height());
        _text_of(widget, o->text, widget ? widget->font() : default_font, color, 0,
                 Qt::AlignLeft | Qt::AlignVCenter)
            .paint(*painter, text_area);
        return;
    }
    if (element == CE_ComboBoxLabel) {
        const auto* o = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (!o) return;
        // The field comes from subControlRect(), so the text keeps clear of the arrow that
        // drawComplexControl() places by the same method.
        const QRect field = subControlRect(CC_ComboBox, o, SC_ComboBoxEditField, widget);
        const QFont font = widget ? widget->font() : button_font;
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QColor color = (o->state & State_Enabled) ? button_text : button_disabled_text;
        _text_of(widget, o->currentText, font, color, button_outline,
                 Qt::AlignLeft | Qt::AlignVCenter)
            .paint(*painter, field);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void Theme::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
    switch (element) {
        case PE_PanelLineEdit:
            if (const StylePtr style = _line_edit_style(option, widget)) {
                painter->setRenderHint(QPainter::Antialiasing, true);
                style->paint(*painter, option->rect);
            }
            // Returns even without a box, so that Fusion does not paint its own panel instead.
            return;
        case PE_FrameLineEdit:
        case PE_FrameFocusRect:  // no focus frame is drawn
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void Theme::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                               QPainter* painter, const QWidget* widget) const {
    if (control == CC_ComboBox) {
        // This choice between the two sets of boxes is repeated in sizeFromContents() and
        // subControlRect(); all three have to agree or the text and the arrow leave their places.
        const ButtonBoxes& states = framed_dropdown ? dropdown : buttons;
        ButtonState state = _state_of(option);
        // Qt sets the "on" flag of a combo box while its list is open. A box merely held down goes
        // back to normal or hover, so the pressed look stands for an open list.
        if (state == ButtonState::Pressed && !(option->state & State_On))
            state = ButtonState::Normal;
        if (state == ButtonState::HoverPressed && !(option->state & State_On))
            state = ButtonState::Hover;
        painter->setRenderHint(QPainter::Antialiasing, true);
        if (const StylePtr& style = states[state]) style->paint(*painter, option->rect);
        // The arrow, in the margin kept for it on the right.
        const QRectF arrow = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        const QPointF c = arrow.center();
        QPainterPath path;
        // A triangle pointing down, 14 wide and 9 high, around the centre of the arrow's area.
        path.moveTo(c + QPointF(-7, -4));
        path.lineTo(c + QPointF(7, -4));
        path.lineTo(c + QPointF(0, 5));
        path.closeSubpath();
        painter->fillPath(path,
                          state == ButtonState::Disabled ? button_disabled_text : button_text);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize Theme::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                              const QWidget* widget) const {
    switch (type) {
        case CT_PushButton:
            // Measured with the normal box whatever the current state, so a button keeps its size
            // when hovered or pressed.
            return _at_least(_grown(size, _margins(buttons.normal)), buttons.normal.get());
        case CT_LineEdit:
            return _grown(size, _margins(line_edit_normal));
        case CT_CheckBox: {
            // The mark and its gap add 32 to the width and the height is at least 22: a label of
            // 60 x 18 becomes 92 x 22 before the margins.
            const QSize inner(size.width() + static_cast<int>(CHECK_INDICATOR + CHECK_SPACING),
                              std::max(size.height(), static_cast<int>(CHECK_INDICATOR)));
            return _grown(inner, _margins(check_box_normal));
        }
        case CT_ComboBox: {
            const StylePtr& normal = framed_dropdown ? dropdown.normal : buttons.normal;
            QMarginsF m = _margins(normal);
            // Room for the arrow, which subControlRect() takes off the edit field again. With
            // framed_dropdown the box's own right margin is the only room kept.
            if (!framed_dropdown) m.setRight(m.right() + dropdown_arrow_margin);
            return _at_least(_grown(size, m), normal.get());
        }
        default:
            return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
}

QRect Theme::subElementRect(SubElement element, const QStyleOption* option,
                            const QWidget* widget) const {
    switch (element) {
        case SE_LineEditContents: {
            const StylePtr style = _line_edit_style(option, widget);
            // Uses the box of the current state, so a focus box with other margins than the normal
            // one would shift the text. toAlignedRect() rounds outwards to whole pixels.
            return style ? style->content_rect(option->rect).toAlignedRect() : option->rect;
        }
        case SE_PushButtonContents:
            return buttons.normal ? buttons.normal->content_rect(option->rect).toAlignedRect()
                                  : option->rect;
        case SE_PushButtonFocusRect:
            // Empty, in keeping with drawPrimitive(), which draws no focus frame.
            return {};
        default:
            return QProxyStyle::subElementRect(element, option, widget);
    }
}

QRect Theme::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                            SubControl sub, const QWidget* widget) const {
    if (control == CC_ComboBox) {
        const StylePtr& normal = framed_dropdown ? dropdown.normal : buttons.normal;
        const QRectF r = option->rect;
        const double arrow = dropdown_arrow_margin;
        switch (sub) {
            case SC_ComboBoxArrow:
                // With a box 200 wide and, say, an arrow margin of 24, the plain arrow area runs
                // from 168 to 192 and the framed one from 158 to 182.
                return QRectF(r.right() - arrow - (framed_dropdown ? 18 : 8), r.top(), arrow,
                              r.height())
                    .toAlignedRect();
            case SC_ComboBoxEditField: {
                QRectF field = normal ? normal->content_rect(r) : r;
                if (!framed_dropdown) field.setRight(field.right() - arrow);
                return field.toAlignedRect();
            }
            case SC_ComboBoxFrame:
                return option->rect;
            case SC_ComboBoxListBoxPopup:
                return option->rect;
            default:
                break;
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

int Theme::pixelMetric(PixelMetric metric, const QStyleOption* option,
                       const QWidget* widget) const {
    switch (metric) {
        case PM_DefaultFrameWidth:
            // The style box's margins already hold the text off the edge; a frame width on top of
            // them would count the edge twice.
            if (qobject_cast<const QLineEdit*>(widget)) return 0;
            break;
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
            return 0;  // pressed states sink their text through their own margins
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return static_cast<int>(CHECK_INDICATOR);
        case PM_CheckBoxLabelSpacing:
            return static_cast<int>(CHECK_SPACING);
        case PM_TextCursorWidth:
            // A line edit's own caret inverts what is beneath; its accent bar replaces it.
            // (QLineEdit asks with its frame's option only.)
            if (qobject_cast<const QLineEdit*>(widget) ||
                qstyleoption_cast<const QStyleOptionFrame*>(option))
                return 0;
            return AccentCaret::WIDTH;
        default:
            break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int Theme::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                     QStyleHintReturn* ret) const {
    // 0 asks Qt for a list below the box; otherwise Fusion can open a menu-like popup laid over
    // it.
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, ret);
}

}  // namespace ardanel
