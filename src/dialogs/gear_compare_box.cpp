/*
 * Covers its parent with a dim and a centred panel that asks one question, and reports a yes
 * through equip_requested. The box shows itself on construction and follows the parent's size
 * through an event filter. Both buttons and a press on the dim end in discard(), so a box serves
 * once.
 */
#include "gear_compare_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

GearCompareBox::GearCompareBox(const QString& title, const QString& text, std::string item,
                               std::string hero, QWidget* parent)
    : QWidget(parent), _item(std::move(item)), _hero(std::move(hero)) {
    setObjectName(QStringLiteral("gear_compare_box"));
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    auto* outer = new QGridLayout(this);
    auto* panel = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT, 18);
    panel->setFixedSize(PANEL_SIZE);
    _panel = panel;
    outer->addWidget(panel, 0, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _title = UIKit::label(title, 26, UIKit::ACCENT, false, true);
    column->addWidget(_title);
    _text = UIKit::label(text, 18, UIKit::COL_TEXT, true);
    _text->set_alignment(Qt::AlignLeft | Qt::AlignTop);
    _text->setObjectName(QStringLiteral("compare_text"));
    column->addWidget(_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    // The box is hidden before the signal goes out, so a receiver that lists or closes open boxes
    // no longer finds it visible. The strings are copied first and stay valid whatever the
    // receiver does to the box.
    _equip = UIKit::small_button(QStringLiteral("Équiper"), [this] {
        const std::string item_uid = _item;
        const std::string hero_id = _hero;
        discard();
        Q_EMIT equip_requested(item_uid, hero_id);
    });
    _equip->setObjectName(QStringLiteral("compare_equip"));
    _equip->set_state_style(ButtonState::Normal, UIKit::primary_box(14));
    _cancel = UIKit::small_button(QStringLiteral("Annuler"), [this] { discard(); });
    _cancel->setObjectName(QStringLiteral("compare_cancel"));
    for (Button* b : {_equip, _cancel}) {
        b->set_font_size(22);
        b->setMinimumHeight(BUTTON_HEIGHT);
        buttons->addWidget(b, 1);
    }
    column->addLayout(buttons);
    // A child made after its parent was shown stays hidden until it is shown itself.
    show();
    raise();
}

QString GearCompareBox::title() const { return _title->text(); }
QString GearCompareBox::text() const { return _text->text(); }

// May be called twice, as deleteLater deletes an object once however often it is asked.
void GearCompareBox::discard() {
    hide();
    deleteLater();
}

void GearCompareBox::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.72));
}

void GearCompareBox::mousePressEvent(QMouseEvent* event) {
    // The dim closes the box; presses on the panel stay with it.
    if (!_panel->geometry().contains(event->position().toPoint())) discard();
    // Accepting keeps the press from passing on to the widget underneath.
    event->accept();
}

bool GearCompareBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Only watches: the parent still gets its own event.
    return false;
}

}  // namespace ardanel
