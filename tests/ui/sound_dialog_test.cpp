// The sound dialog driven through its sliders and buttons, over Audio on a recording output.
#include "ui/sound_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <filesystem>

#include "core/settings_file.h"
#include "engine/audio_fixture.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

// Drives the sound dialog with synthetic mouse and key events and checks the effect in its
// widgets, in Audio, in the settings file and in the recording output's log. The fixture writes
// the settings, builds Audio through its base and lays the dialog over a shown window. _drag finds
// the handle with _handle_centre and sends press, moves and release through _send, so a slider
// goes through the same stages as under a hand. The tests then compare the whole settings text
// from file() and the sounds from take_log().
struct DialogFixture : testing::AudioFixture {
    QWidget window;
    // Owned by window as its Qt parent. The fixture's own members are destroyed before its base,
    // so the dialog goes before the audio it was built on.
    SoundDialog* dialog = nullptr;

    explicit DialogFixture(const char* settings = "[son]\nmusique=0.6\neffets=0.8\n") {
        dir.write(Audio::SETTINGS, settings);
        make();
        theme_root(&window);
        window.resize(1100, 720);
        // Dereferences audio, so make() has to run first. The geometry is copied once from the
        // window's rect, so the resize must come before it too.
        dialog = new SoundDialog(*audio, &window);
        dialog->setGeometry(window.rect());
        window.show();
    }

    std::string file() const {
        SettingsFile f;
        return f.load(path) ? f.to_text() : "";
    }
    void screenshot(const std::string& name) {
        testing::save_screenshot(window, name);
    }
};

// Asks the slider's own style where the handle is, so the press lands on it whatever the theme
// draws. A press beside the handle would not start a drag.
QPoint _handle_centre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

void _send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, at, w->mapToGlobal(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses the slider's handle, drags it to x in a few moves, and lets go.
void _drag(QSlider* slider, int x) {
    const QPoint from = _handle_centre(slider);
    _send(slider, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Multiplying before dividing makes the last move land exactly on x: from 100 to 0 the moves
    // go to 75, 50, 25 and 0.
    for (int k = 1; k <= 4; ++k) {
        _send(slider, QEvent::MouseMove, QPoint(from.x() + (x - from.x()) * k / 4, from.y()),
              Qt::LeftButton);
    }
    _send(slider, QEvent::MouseButtonRelease, QPoint(x, from.y()), Qt::NoButton);
}

TEST(SoundDialog, OpensOnTheVolumesAndWritesNothing) {
    DialogFixture f;
    // The fixture wrote this file itself; with it removed, a write during the opening would show
    // as the file existing again.
    std::filesystem::remove(f.path);
    f.dialog->open();
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.dialog->music_slider()->value(), 60);
    EXPECT_EQ(f.dialog->sfx_slider()->value(), 80);
    EXPECT_EQ(f.dialog->music_value()->text(), "60 %");
    EXPECT_EQ(f.dialog->sfx_value()->text(), "80 %");
    EXPECT_FALSE(std::filesystem::exists(f.path));
    EXPECT_GE(f.dialog->panel()->width(), 600);
    EXPECT_GE(f.dialog->music_slider()->height(), 48);
    EXPECT_GE(f.dialog->close_button()->height(), 60);
    EXPECT_TRUE(f.out->take_log().empty());
    f.screenshot("sound_dialog");
}

TEST(SoundDialog, DraggingTheMusicSliderToZeroCutsItAndWritesZero) {
    DialogFixture f;
    f.dialog->open();
    QSlider* music = f.dialog->music_slider();
    _drag(music, 0);
    EXPECT_EQ(music->value(), 0);
    EXPECT_EQ(f.dialog->music_value()->text(), "Coupée");
    EXPECT_EQ(f.audio->music_volume(), 0.0);
    EXPECT_EQ(f.file(), "[son]\nmusique=0.0\neffets=0.8\n");
    EXPECT_TRUE(f.out->take_log().empty()) << "only the effects slider plays a sample";
    f.screenshot("sound_dialog_music_off");
}

TEST(SoundDialog, TheEffectsSliderMovesInStepsOfFiveAndPlaysASampleWhenLetGo) {
    DialogFixture f;
    f.dialog->open();
    QSlider* sfx = f.dialog->sfx_slider();
    // About 43 % of the way along: the value lands on a multiple of 5.
    _drag(sfx, sfx->width() * 43 / 100);
    EXPECT_EQ(sfx->value() % 5, 0);
    // The range is wide because the value reached depends on the handle's width as the style draws
    // it, not only on the pointer's position.
    EXPECT_GT(sfx->value(), 20);
    EXPECT_LT(sfx->value(), 70);
    EXPECT_EQ(f.dialog->sfx_value()->text(), QStringLiteral("%1 %").arg(sfx->value()));
    EXPECT_DOUBLE_EQ(f.audio->sfx_volume(), sfx->value() / 100.0);
    const auto log = f.out->take_log();
    // The drag passes through four moves, yet one sample is logged: it belongs to the release.
    ASSERT_EQ(log.size(), 1u);
    // Only the first 19 characters are compared, the length of this text, so the rest of the entry
    // is left open.
    EXPECT_EQ(log[0].substr(0, 19), "effect 0 recompense");
    // Cut off, the effects read "Coupés" and the sample is silent like every effect.
    f.time.clock.advance(1);
    _drag(sfx, 0);
    EXPECT_EQ(f.dialog->sfx_value()->text(), "Coupés");
    EXPECT_TRUE(f.out->take_log().empty());
    EXPECT_EQ(f.file(), "[son]\nmusique=0.6\neffets=0.0\n");
    // The keyboard moves by 5 too.
    sfx->setFocus();
    QTest::keyClick(sfx, Qt::Key_Right);
    EXPECT_EQ(sfx->value(), 5);
    f.screenshot("sound_dialog_effects_off");
}

TEST(SoundDialog, FermerOrAPressOnTheDimHidesItForTheNextOpening) {
    DialogFixture f("[son]\nmusique=1.5\neffets=0.25\n");
    f.dialog->open();
    EXPECT_EQ(f.dialog->music_slider()->value(), 100);  // above 1 shows as the top
    EXPECT_EQ(f.dialog->sfx_value()->text(), "25 %");
    f.dialog->close_button()->click();
    EXPECT_FALSE(f.dialog->isVisible());
    f.dialog->open();
    // The click goes to the dialog itself, at the panel's centre in dialog coordinates, so the
    // dialog has to tell panel from dim by position.
    QTest::mouseClick(f.dialog, Qt::LeftButton, {}, f.dialog->panel()->geometry().center());
    EXPECT_TRUE(f.dialog->isVisible());
    QTest::mouseClick(f.dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(f.dialog->isVisible());
    // Built once: opening again shows it with the volumes of now.
    f.audio->set_volumes(0.35, 0.9);
    f.dialog->open();
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.dialog->music_value()->text(), "35 %");
    EXPECT_EQ(f.dialog->sfx_value()->text(), "90 %");
}

}  // namespace
}  // namespace ardanel
