/*
 * Builds a dim layer with two volume sliders and passes their movement on to the audio. The
 * constructor makes the widgets once and leaves them hidden; open() loads the current volumes with
 * the sliders' signals blocked, then shows the layer. From then on a change of either slider runs
 * _moved(), which rounds both, writes both volumes and refreshes the texts. The Audio is held by
 * reference, so it must outlive the dialog.
 */
#include "sound_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "engine/audio.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "interior_art.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

constexpr int STEP = 5;

// The word for zero is passed in because the French ending differs between the two rows. The lone
// "%" at the end is no placeholder and stays as it is: 45 gives "45 %".
QString _value_text(int value, const QString& off) {
    return value == 0 ? off : QStringLiteral("%1 %").arg(value);
}

}  // namespace

SoundDialog::SoundDialog(Audio& audio, QWidget* parent) : QWidget(parent), _audio(audio) {
    // A child hidden explicitly stays hidden when its parent is shown; without this the dialog
    // would appear together with its parent.
    hide();
    InteriorArt::schedule(this, QStringLiteral("social"));  // the room behind the dim
    auto* outer = new QGridLayout(this);
    _panel = UIKit::panel(QColor::fromRgbF(0.07, 0.06, 0.12, 0.98), UIKit::ACCENT, 28);
    _panel->setMinimumWidth(600);
    outer->addWidget(_panel, 0, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(UIKit::label(QStringLiteral("Son"), 36, UIKit::COL_TEXT, false, true));
    _music = _row(QStringLiteral("Musique"), _music_value);
    _sfx = _row(QStringLiteral("Effets sonores"), _sfx_value);
    for (QSlider* slider : {_music, _sfx}) {
        column->addWidget(slider->parentWidget());
        connect(slider, &QSlider::valueChanged, this, &SoundDialog::_moved);
    }
    // The new effect volume, heard once the drag ends.
    connect(_sfx, &QSlider::sliderReleased, this,
            [this] { _audio.sfx(QStringLiteral("recompense")); });
    _close = UIKit::small_button(QStringLiteral("Fermer"), [this] { hide(); });
    _close->setMinimumHeight(60);
    column->addWidget(_close);
}

// Returns the slider and hands the value label out through the reference. The row itself is
// reachable only as the slider's parent, which is how the constructor adds it to the column.
QSlider* SoundDialog::_row(const QString& title, TextLabel*& value) {
    auto* row = new QWidget;
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->addWidget(UIKit::label(title, 22, UIKit::COL_TEXT));
    heading->addStretch(1);
    value = UIKit::label({}, 20, UIKit::ACCENT);
    heading->addWidget(value);
    lines->addLayout(heading);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setSingleStep(STEP);
    slider->setPageStep(STEP);
    slider->setMinimumHeight(48);
    slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 10px; border-radius: 5px;"
                       " background: %1; }"
                       "QSlider::sub-page:horizontal { border-radius: 5px; background: %2; }"
                       "QSlider::handle:horizontal { width: 28px; margin: -9px 0;"
                       " border-radius: 14px; background: %3; }")
            .arg(UIKit::COL_PANEL_LIGHT.name(), UIKit::ACCENT.name(), UIKit::COL_TEXT.name()));
    lines->addWidget(slider);
    return slider;
}

void SoundDialog::_moved() {
    // The sliders move in steps of 5, whatever the pointer gives.
    for (QSlider* slider : {_music, _sfx}) {
        // 47 / 5 is 9.4, rounds to 9 and gives 45; 48 / 5 is 9.6 and gives 50.
        const int snapped = static_cast<int>(std::lround(slider->value() / double(STEP))) * STEP;
        if (snapped != slider->value()) {
            // Without the block, setValue() would emit valueChanged and enter _moved() again from
            // inside the loop.
            const QSignalBlocker quiet(slider);
            slider->setValue(snapped);
        }
    }
    _audio.set_volumes(_music->value() / 100.0, _sfx->value() / 100.0);
    _show_values();
}

void SoundDialog::_show_values() {
    _music_value->set_text(_value_text(_music->value(), QStringLiteral("Coupée")));
    _sfx_value->set_text(_value_text(_sfx->value(), QStringLiteral("Coupés")));
}

void SoundDialog::open() {
    for (auto [slider, volume] :
         {std::pair{_music, _audio.music_volume()}, std::pair{_sfx, _audio.sfx_volume()}}) {
        // Blocked so that opening does not run _moved(). A stored volume of 0.33 therefore shows
        // as 33 and turns into 35 only when one of the sliders is moved.
        const QSignalBlocker quiet(slider);
        slider->setValue(static_cast<int>(std::lround(volume * 100)));
    }
    _show_values();
    show();
    raise();
}

void SoundDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.7));
}

void SoundDialog::mousePressEvent(QMouseEvent* event) {
    // Presses on the panel's own background land here too: only the dim closes the dialog.
    if (!_panel->geometry().contains(event->position().toPoint())) hide();
    // An accepted press does not travel on to the parent widget.
    event->accept();
}

}  // namespace ardanel
