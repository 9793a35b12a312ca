/*
 * Lays out an item's rune sockets as buttons around its picture and reports which one was clicked.
 * setup reads the item and the player's runes and makes the icon, the buttons and the minimum
 * height. Positions are not stored: placing, painting and the height all ask socket_centres with
 * the current button count, which is why the painted lines end behind the buttons at any width. A
 * click leaves as slot_selected with the position in the item's rune list.
 */
#include "socket_diagram.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/gear_texts.h"
#include "game/player_state.h"
#include "rules/gear_config.h"
#include "engine/text_label.h"
#include "ui/button.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

// The frame states of a socket button: dark fill in the frame colour, lighter on hover, the
// primary look while pressed.
void _style_socket(Button* button, const QColor& frame) {
    const QColor dark = UIKit::COL_BG;
    button->set_state_style(ButtonState::Normal, UIKit::box(dark, 12, frame));
    button->set_state_style(ButtonState::Hover, UIKit::box(dark.lighter(140), 12, frame.lighter(130)));
    button->set_state_style(ButtonState::Pressed, UIKit::primary_box());
    button->set_state_style(ButtonState::HoverPressed, UIKit::primary_box());
    button->set_state_style(ButtonState::Disabled, UIKit::box(dark, 12, frame));
}

}  // namespace

SocketDiagram::SocketDiagram(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(MIN_HEIGHT);
    // The widget has no layout of its own, so under a fixed vertical policy its minimum height is
    // the height a parent layout gives it. That is why setup raises the minimum when the buttons
    // need more room.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Buttons are appended and never cleared, so a second call would add to the first set.
void SocketDiagram::setup(const Record& item, const PlayerState& player) {
    const int64_t rarity = get_int(item, "rarity", 0);
    _icon = gear_icon(get_string(item, "slot"), rarity, ITEM_ICON);
    _icon->setParent(this);
    Record sockets = item.is_object() ? item.value("runes", Record()) : Record();
    // An item without a proper rune list is drawn as an icon with no sockets.
    if (!sockets.is_array()) sockets = Record::array();
    for (size_t i = 0; i < sockets.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // An entry that is not a string still gets its button, as an empty socket, so that button
        // positions keep matching positions in the rune list.
        const std::string uid = sockets[i].is_string() ? sockets[i].get<std::string>() : "";
        const Record& rune = uid.empty() ? Record::object() : player.find_rune(uid);
        const bool filled = rune.is_object() && !rune.empty();
        auto* button = new Button(QString(), this);
        button->setFixedSize(BUTTON_SIZE);
        const int64_t rune_rarity = filled ? get_int(rune, "rarity", 0) : 0;
        _style_socket(button, filled ? gear_rarity_color(rune_rarity) : UIKit::COL_MUTED);
        button->setToolTip(QStringLiteral("Emplacement %1 : %2")
                               .arg(number)
                               .arg(filled ? _q(GearConfig::rune_name(rune))
                                           : QStringLiteral("vide — sertir une rune")));
        auto* column = new QVBoxLayout(button);
        column->setContentsMargins(6, 8, 6, 8);
        column->setSpacing(4);
        PictureBox* icon = filled ? gear_icon(get_string(rune, "type"), rune_rarity, BUTTON_ICON)
                                  : gear_icon("talisman", 3, BUTTON_ICON);
        if (!filled) {
            auto* fade = new QGraphicsOpacityEffect(icon);
            fade->setOpacity(0.3);
            icon->setGraphicsEffect(fade);
        }
        column->addWidget(icon, 0, Qt::AlignHCenter);
        TextLabel* caption = UIKit::label(
            QStringLiteral("%1 · %2").arg(number).arg(filled ? QStringLiteral("Changer")
                                                             : QStringLiteral("Vide")),
            16, UIKit::COL_TEXT, false, true);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(caption);
        // The signal counts from 0 while the texts count from 1: the button shown as 3 emits 2.
        const int index = static_cast<int>(i);
        connect(button, &QPushButton::clicked, this, [this, index] { Q_EMIT slot_selected(index); });
        _buttons.push_back(button);
    }
    // The heights do not depend on the width, so 600 serves here before the real width is known.
    // Four sockets end at 208 + 47 = 255, and the margin of 8 makes 263; two end at 152, where
    // MIN_HEIGHT holds.
    const auto centres = socket_centres(static_cast<int>(_buttons.size()), 600);
    const double lowest = centres.empty() ? 0 : centres.back().y() + BUTTON_SIZE.height() / 2.0;
    setMinimumHeight(std::max(MIN_HEIGHT, static_cast<int>(lowest) + 8));
    _place();
}

// Sockets go in groups of four, and the size of a group picks its arrangement. Five sockets give a
// full group, then one alone in the middle at y 208 + 96 = 304.
std::vector<QPointF> SocketDiagram::socket_centres(int count, double w) {
    std::vector<QPointF> out;
    for (int first = 0; first < count; first += 4) {
        const int n = std::min(4, count - first);
        const double dy = EXTRA_ROW * (first / 4);
        const QPointF left(72, 105 + dy);
        const QPointF right(w - 72, 105 + dy);
        const QPointF under(w / 2, 208 + dy);
        if (n == 1) out.push_back(under);
        if (n == 2) out.insert(out.end(), {left, right});
        if (n == 3) out.insert(out.end(), {left, right, under});
        if (n == 4)
            out.insert(out.end(), {left, right, QPointF(w / 2 - 100, 208 + dy),
                                   QPointF(w / 2 + 100, 208 + dy)});
    }
    return out;
}

// Turns centres into top-left corners: at width 600 the first of two buttons, centred on (72,
// 105), moves to (14, 58).
void SocketDiagram::_place() {
    const double w = width();
    if (_icon) _icon->move(static_cast<int>(w / 2 - ITEM_ICON / 2.0), static_cast<int>(ICON_Y - ITEM_ICON / 2.0));
    const auto centres = socket_centres(static_cast<int>(_buttons.size()), w);
    for (size_t i = 0; i < _buttons.size(); ++i) {
        _buttons[i]->move((centres[i] - QPointF(BUTTON_SIZE.width() / 2.0, BUTTON_SIZE.height() / 2.0)).toPoint());
    }
}

void SocketDiagram::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _place();
}

void SocketDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, ICON_Y);
    QColor line = UIKit::ACCENT;
    line.setAlphaF(0.5);
    p.setPen(QPen(line, 2));
    for (const QPointF& at : socket_centres(static_cast<int>(_buttons.size()), width())) {
        p.drawLine(centre, at);
    }
    QColor ring = UIKit::ACCENT;
    ring.setAlphaF(0.35);
    p.setPen(QPen(ring, 2));
    // Without a fill the lines drawn before the ring stay visible inside it.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, RING_RADIUS, RING_RADIUS);
}

void SocketDiagram::mousePressEvent(QMouseEvent* event) { event->ignore(); }

}  // namespace ardanel
