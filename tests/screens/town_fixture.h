#pragma once
// The home town over a player state of its own (offline, or online against the scripted server)
// in a themed window, on the manual frame clock and a manual device clock, with seeded walkers;
// the screen's events and the player state's requests are logged.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "core/rng.h"
#include "engine/frame_clock.h"
#include "screens/home_screen.h"
#include "screens/town_walker.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "ui/main_window.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel::testing {

// The shell fixture's player state, frame stepping and waits, without its window: the town
// stands alone in a window of its own.
struct TownFixture : ShellFixture {
    ScopedClock clock;
    SeededRng rng{20261231};
    QWidget town_window;
    TownScreen* town = nullptr;
    std::vector<std::string> log;  // "navigate combat story", "wardrobe", "shard_shop", ...

    explicit TownFixture(bool online = false, std::map<std::string, std::string> files = {})
        : ShellFixture(online, std::move(files)) {
        for (const char* k : {"particles", "flashes", "motion"})
            Visuals::instance().set_option(k, true);
        UIKit::set_camp(QStringLiteral("Lumière"));
        player().camp = "Lumière";
        theme_root(&town_window);
        PlayerData* p = &player();
        auto note = [this](std::string s) { log.push_back(std::move(s)); };
        QObject::connect(p, &PlayerData::open_wardrobe_requested, [note] { note("wardrobe"); });
        QObject::connect(p, &PlayerData::open_shard_shop_requested, [note] { note("shard_shop"); });
        QObject::connect(p, &PlayerData::open_news_requested, [note] { note("news"); });
        QObject::connect(p, &PlayerData::open_event_requested,
                         [note](const QString& id) { note("event " + id.toStdString()); });
        QObject::connect(
            p, &PlayerData::open_profile_requested, [note](qint64 uid, const Record& fb) {
                note("profile " + std::to_string(uid) + " " + get_string(fb, "username"));
            });
        at_hour(12, 0);
    }
    ~TownFixture() {
        delete town;
        for (const char* k : {"particles", "flashes", "motion"})
            Visuals::instance().set_option(k, true);
    }

    // The device's local time (UTC in the manual clock) at that hour of its day.
    void at_hour(int hour, int minute) {
        const double day = std::floor(clock.clock.unix_time() / 86400.0) * 86400.0;
        clock.clock.set_unix_time(day + hour * 3600.0 + minute * 60.0);
    }
    double now() const { return clock.clock.unix_time(); }

    void open(int width = 1280, int height = 720) {
        town_window.resize(width, height);
        auto* lay = new QVBoxLayout(&town_window);
        lay->setContentsMargins(0, 0, 0, 0);
        town = new TownScreen(player(), &town_window, &rng);
        QObject::connect(town, &HomeScreen::navigate, [this](const QString& s, const QString& m) {
            log.push_back(("navigate " + s + " " + m).trimmed().toStdString());
        });
        lay->addWidget(town);
        town_window.show();
        frames(2);
    }

    void tap(QWidget* w, QPoint at = {}) {
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        QCoreApplication::processEvents();
    }
    TownWalker* walker(const QString& key) const { return town->walker(key); }
    void shot(const std::string& name) {
        save_screenshot(town_window, name);
    }
};

}  // namespace ardanel::testing
