#pragma once
// The shell window over a player state of its own (offline, or online with a scripted server),
// Audio on a recording output, and the frame clock stepped by hand.

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>

#include "engine/audio_fixture.h"
#include "engine/frame_clock.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "ui/main_screen.h"
#include "ui/visuals.h"

namespace ardanel::testing {

struct ShellFixture {
    PlayerSession session;
    TempDir sound_dir;
    FakeOutput* out = nullptr;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<ShellWindow> window;

    // extra: packaged files to replace (relative path -> content: a page script, a server address).
    explicit ShellFixture(bool online = false, std::map<std::string, std::string> extra = {})
        : session(online, std::move(extra)) {
        FrameClock::instance().set_manual(true);
        FrameClock::instance().set_motion(true);
        auto output = std::make_unique<FakeOutput>();
        out = output.get();
        audio = std::make_unique<Audio>((sound_dir.path() / Audio::SETTINGS).string(),
                                        std::move(output));
        name_sounds(*out, *audio);
    }
    ~ShellFixture() {
        window.reset();
        FrameClock::instance().set_motion(true);
    }

    PlayerData& player() { return *session.player; }

    MainScreen* start(int width = 1400, int height = 800) {
        window = std::make_unique<ShellWindow>(player(), *audio);
        window->resize(width, height);
        window->show();
        frames(1);
        return window->main_screen();
    }
    MainScreen* screen() const { return window->main_screen(); }

    // Frames of 1/60 s, each followed by what was queued for its end.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            QCoreApplication::processEvents();
            FrameClock::instance().step(1.0 / 60.0);
            QCoreApplication::processEvents();
        }
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    // Frames, with real time for the network between them, until done() holds;
    // false when it still does not after ms of real time.
    bool until(const std::function<bool()>& done, int ms = 5000) {
        return QTest::qWaitFor(
            [&] {
                frames(1);
                return done();
            },
            ms);
    }
    // Replaces a field's text by typing.
    static void type(QLineEdit* edit, const QString& text) {
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        frames(1);
    }
    template <class T = QWidget>
    T* find(QWidget* in, const QString& name) {
        return in->findChild<T*>(name);
    }

    void screenshot(const std::string& name) {
        save_screenshot(*window, name);
    }

    std::vector<std::string> effects(const std::string& name) {
        std::vector<std::string> hits;
        for (const std::string& line : out->log) {
            if (line.find("effect") == 0 && line.find(name) != std::string::npos) hits.push_back(line);
        }
        return hits;
    }
    std::string last_music() const {
        std::string last;
        for (const std::string& line : out->log) {
            if (line.find("music") == 0) last = line;
        }
        return last;
    }
};

}  // namespace ardanel::testing
