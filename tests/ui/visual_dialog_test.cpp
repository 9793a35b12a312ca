// The visual settings dialog over the switches.
#include "ui/visual_dialog.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "engine/style_panel.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/visuals.h"

namespace ardanel {
namespace {

// Runs the settings dialog against a real Visuals object whose file lies in a temporary folder.
// Each test builds its own DialogFixture and opens the dialog, then works the dialog through its
// switches, its buttons or mouse presses. Where options matter, a QSignalSpy on changed counts how
// often one was set, and the file or a second Visuals on the same path shows what was stored.
struct DialogFixture {
    testing::TempDir dir;
    std::string path = (dir.path() / Visuals::PATH).string();
    Visuals visuals{path};
    QWidget window;
    // The QPointer turns null once the dialog is deleted, which the last test relies on. Members
    // are destroyed in reverse order, so window goes before the visuals that the dialog was given.
    QPointer<VisualDialog> dialog = new VisualDialog(visuals, &window);

    DialogFixture() {
        theme_root(&window);
        window.resize(1000, 800);
        window.show();
        // The dialog fills the whole window, so a press at (5, 5) lands on it, far from the
        // middle.
        dialog->setGeometry(window.rect());
    }
};

TEST(VisualDialog, OpeningShowsTheSwitchesAndWritesNothing) {
    DialogFixture f;
    f.visuals.set_option("flashes", false);
    // set_option has just written the file. Removing it lets the last check show that opening
    // alone does not write it again.
    std::filesystem::remove(f.path);
    QSignalSpy spy(&f.visuals, &Visuals::changed);
    f.dialog->open();
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_TRUE(f.dialog->switch_for("particles")->isChecked());
    EXPECT_FALSE(f.dialog->switch_for("flashes")->isChecked());
    EXPECT_TRUE(f.dialog->switch_for("motion")->isChecked());
    EXPECT_EQ(f.dialog->switch_for("motion")->text(), "Mouvements décoratifs et secousses");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(f.path));
    EXPECT_GE(f.dialog->panel()->width(), 580);
    testing::save_screenshot(f.window, "visual_dialog");
}

TEST(VisualDialog, SwitchesAndReduceAllSetTheOptions) {
    DialogFixture f;
    f.dialog->open();
    QSignalSpy spy(&f.visuals, &Visuals::changed);
    f.dialog->switch_for("motion")->click();
    EXPECT_FALSE(f.visuals.motion());
    EXPECT_EQ(spy.count(), 1);
    // Motion is already off after the click above but is set once more, so the count goes from 1
    // to 1 + 3 = 4.
    f.dialog->reduce_button()->click();
    EXPECT_EQ(spy.count(), 4);  // three writes, three signals
    EXPECT_FALSE(f.visuals.particles() || f.visuals.flashes() || f.visuals.motion());
    for (const char* key : VisualDialog::KEYS) EXPECT_FALSE(f.dialog->switch_for(key)->isChecked());
    EXPECT_EQ(spy.count(), 4);  // showing them off did not set them again
    Visuals next(f.path);
    EXPECT_FALSE(next.particles() || next.flashes() || next.motion());
}

TEST(VisualDialog, ClosingOrPressingTheDimFreesIt) {
    {
        DialogFixture f;
        f.dialog->open();
        f.dialog->close_button()->click();
        EXPECT_FALSE(f.dialog->isVisible());
        // No event loop runs here, so the pending deletion has to be delivered by hand before the
        // pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.dialog.isNull());
    }
    {
        DialogFixture f;
        f.dialog->open();
        // A press on the panel keeps it; one on the dim around it closes it.
        QTest::mouseClick(f.dialog, Qt::LeftButton, {}, f.dialog->panel()->geometry().center());
        EXPECT_TRUE(f.dialog->isVisible());
        QTest::mouseClick(f.dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.dialog.isNull());
    }
}

}  // namespace
}  // namespace ardanel
