/*
 * Builds the switch panel and ties it to a Visuals object that stays the holder of the values. A
 * toggle by the player goes straight to set_option, which saves and announces it; the way back,
 * from Visuals to the boxes, runs through _show_switches at opening and after the reduce button.
 * KEYS, the label table and the values array share one order, so a new switch has to enter all
 * three at the same index.
 */
#include "visual_dialog.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "engine/text_label.h"
#include "interior_art.h"
#include "ui_kit.h"
#include "visuals.h"

namespace ardanel {

namespace {

const char* _switch_label(int i) {
    static constexpr const char* LABELS[] = {"Particules et météo", "Flashes et lueurs d’impact",
                                             "Mouvements décoratifs et secousses"};
    return LABELS[i];
}

}  // namespace

VisualDialog::VisualDialog(Visuals& visuals, QWidget* parent) : QWidget(parent), _visuals(visuals) {
    hide();
    InteriorArt::schedule(this, QStringLiteral("social"));  // the room behind the dim
    auto* outer = new QGridLayout(this);
    _panel = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT, 24);
    _panel->setMinimumWidth(580);
    outer->addWidget(_panel, 0, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(UIKit::label(QStringLiteral("Graphismes"), 34, UIKit::COL_TEXT, false, true));
    column->addWidget(
        UIKit::label(QStringLiteral("Réglages conservés sur cet appareil. Les chiffres, "
                                    "les états et les résultats des combats restent "
                                    "visibles."),
                     19, UIKit::COL_MUTED, true));
    for (int i = 0; i < static_cast<int>(KEYS.size()); ++i) {
        auto* toggle = new QCheckBox(QString::fromUtf8(_switch_label(i)));
        toggle->setMinimumHeight(64);
        QFont size_only;
        size_only.setPixelSize(21);
        toggle->setFont(size_only);
        const char* key = KEYS[i];
        // The captured pointer comes from the static KEYS array, so it outlives the loop and the
        // dialog.
        connect(toggle, &QCheckBox::toggled, this,
                [this, key](bool on) { _visuals.set_option(key, on); });
        column->addWidget(toggle);
        _switches[i] = toggle;
    }
    _reduce = UIKit::small_button(QStringLiteral("Tout réduire"), [this] {
        // Each call writes the file and emits changed, so one press saves three times, even with
        // all switches already off.
        for (const char* key : KEYS) _visuals.set_option(key, false);
        _show_switches();
    });
    column->addWidget(_reduce);
    _close = UIKit::small_button(QStringLiteral("Fermer"), [this] { hide(); });
    column->addWidget(_close);
}

// Compares the text, not the addresses. An unknown key gives nullptr; key itself must not be null.
QCheckBox* VisualDialog::switch_for(const char* key) const {
    for (size_t i = 0; i < KEYS.size(); ++i) {
        if (std::string_view(KEYS[i]) == key) return _switches[i];
    }
    return nullptr;
}

void VisualDialog::_show_switches() {
    const bool values[] = {_visuals.particles(), _visuals.flashes(), _visuals.motion()};
    for (size_t i = 0; i < KEYS.size(); ++i) {
        // Without the blocker, setChecked on a box that changes would emit toggled and save the
        // settings again.
        const QSignalBlocker quiet(_switches[i]);
        _switches[i]->setChecked(values[i]);
    }
}

void VisualDialog::open() {
    _show_switches();
    _opened = true;
    show();
    raise();
}

void VisualDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.75));
}

void VisualDialog::mousePressEvent(QMouseEvent* event) {
    // Presses on the panel's own background land here too: only the dim closes the dialog.
    if (!_panel->geometry().contains(event->position().toPoint())) hide();
    // Accepting the press keeps it from reaching the widgets behind the dim.
    event->accept();
}

// deleteLater leaves the object alive until the event loop runs again, so the press or click that
// hid the dialog can finish in its own members.
void VisualDialog::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The dialog lives only while it is shown (a minimised window is not a close).
    if (_opened && !event->spontaneous()) deleteLater();
}

}  // namespace ardanel
