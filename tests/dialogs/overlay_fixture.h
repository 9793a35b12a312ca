#pragma once
// One overlay dialog of the main screen over a player state of its own, offline or against the
// scripted server, in a themed window of the main screen's column; presses go through the real
// buttons and the app clock is a manual one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/frame_clock.h"
#include "engine/text_label.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "support/widget_waits.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"

namespace ardanel::testing {

// The frame clock in manual steps for one test: timers move only with advance().
struct ManualFrameClock {
    ManualFrameClock() { FrameClock::instance().set_manual(true); }
    ~ManualFrameClock() { FrameClock::instance().set_manual(false); }
};

template <class Dialog>
struct OverlayFixture {
    ScopedClock clock;
    PlayerSession session;
    QWidget window;
    Dialog* dialog = nullptr;

    explicit OverlayFixture(bool online = false, std::map<std::string, std::string> files = {})
        : session(online, std::move(files)) {
        UIKit::set_camp(QStringLiteral("Lumière"));
        theme_root(&window);
        window.resize(1000, 1000);
        make();
        window.show();
        frame();
    }
    ~OverlayFixture() { delete dialog; }

    // A new dialog over the state as it is now.
    void make() {
        delete dialog;
        dialog = new Dialog(player(), &window);
        dialog->setGeometry(window.rect());
    }
    PlayerData& player() { return *session.player; }

    void frame() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool wait_until(const std::function<bool()>& pred) {
        testing::wait_for(pred);
        frame();
        return pred();
    }
    // The visible button of that name.
    Button* shown(const QString& name) const {
        for (Button* b : dialog->template findChildren<Button*>(name))
            if (b->isVisibleTo(&window)) return b;
        return nullptr;
    }
    QString text_of(const QString& name) const {
        Button* b = shown(name);
        return b ? b->text() : QStringLiteral("<absent>");
    }
    bool enabled(const QString& name) const {
        Button* b = shown(name);
        return b && b->isEnabled();
    }
    // A press on an enabled button, then the end of its frame.
    void click(const QString& name) {
        Button* b = shown(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        ASSERT_TRUE(b->isEnabled()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        frame();
    }
    // Every text shown, top to bottom by creation.
    QStringList lines() const {
        QStringList out;
        for (TextLabel* l : dialog->template findChildren<TextLabel*>())
            if (l->isVisibleTo(&window)) out << l->text();
        return out;
    }
    bool has_line(const QString& text) const { return lines().contains(text); }
    void screenshot(const std::string& name) {
        frame();
        save_screenshot(window, name);
    }
    bool log_has(const std::string& line) const {
        return std::find(session.log.begin(), session.log.end(), line) != session.log.end();
    }
    std::vector<const LoggedRequest*> requests(const std::string& path) const {
        std::vector<const LoggedRequest*> out;
        for (const auto& r : session.server.requests())
            if (r.path == path) out.push_back(&r);
        return out;
    }
};

}  // namespace ardanel::testing
