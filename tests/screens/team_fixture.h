/*
 * A test first writes the player's state or the server's answers, then calls open(), which creates
 * the screen; the lookups and actions on the screen need that call first. click(), tap() and
 * changed() end with frame(), so the widgets have settled before the next check. Lookups go by
 * object name below the page, the grid or the sheet's content and give null or "<absent>" when
 * nothing is found, so a test can also check that something is missing.
 */
#pragma once
// The team screen over a player state of its own (offline, or online against the scripted
// server) in a themed window, with Audio on a recording output; presses go through the real
// widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "dialogs/gear_dialog.h"
#include "engine/audio_fixture.h"
#include "engine/text_label.h"
#include "screens/hero_sheet.h"
#include "screens/team_screen.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_waits.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"

namespace ardanel::testing {

struct TeamFixture {
    PlayerSession session;
    TempDir sound_dir;
    FakeOutput* out = nullptr;
    std::unique_ptr<Audio> audio;
    QWidget window;
    TeamScreen* team = nullptr;

    explicit TeamFixture(bool online = false, std::map<std::string, std::string> files = {})
        : session(online, std::move(files)) {
        auto output = std::make_unique<FakeOutput>();
        // Audio takes ownership two lines below; this pointer stays for reading the log and is
        // valid as long as audio lives.
        out = output.get();
        audio = std::make_unique<Audio>((sound_dir.path() / Audio::SETTINGS).string(), std::move(output));
        name_sounds(*out, *audio);
        UIKit::set_camp(QStringLiteral("Lumière"));
        player().camp = "Lumière";
        theme_root(&window);
    }
    // Removes the screen before the window, the audio and the session it works on. Deleting a
    // child takes it out of its parent, so the window does not delete it again; without open() the
    // pointer is null.
    ~TeamFixture() { delete team; }

    PlayerData& player() { return *session.player; }

    // Builds the screen in a window of that size.
    void open(int width = 1280, int height = 720) {
        window.resize(width, height);
        auto* lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        team = new TeamScreen(player(), &window);
        lay->addWidget(team);
        window.show();
        frame();
    }

    // For tests that write the player's fields directly: emits the signal that makes the screen
    // redraw.
    void changed() {
        Q_EMIT player().changed();
        frame();
    }
    void frame() { testing::settle_widgets(); }
    bool wait_until(const std::function<bool()>& pred, int ms = 3000) {
        return testing::wait_for(pred, ms);
    }

    template <class T = Button>
    T* find(QWidget* in, const QString& name) const {
        return in ? in->findChild<T*>(name) : nullptr;
    }
    Button* screen_button(const char* name) const { return find(team->page(), QString::fromUtf8(name)); }
    Button* sheet_button(const char* name) const { return find(team->sheet()->content(), QString::fromUtf8(name)); }
    QString text(QWidget* in, const char* name) const {
        auto* l = find<TextLabel>(in, QString::fromUtf8(name));
        return l ? l->text() : QStringLiteral("<absent>");
    }
    QString sheet_text(const char* name) const { return text(team->sheet()->content(), name); }
    QString screen_text(const char* name) const { return text(team->page(), name); }
    QStringList sheet_lines() const {
        QStringList out;
        for (TextLabel* l : team->sheet()->content()->findChildren<TextLabel*>()) out << l->text();
        return out;
    }
    QString caption(Button* b) const {
        auto* l = b ? b->findChild<TextLabel*>() : nullptr;
        return l ? l->text() : (b ? b->text() : QStringLiteral("<absent>"));
    }

    void click(QWidget* w) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        frame();
    }
    // A press on a card and its release moved by (dx, dy), through the window's routing.
    void tap(QWidget* card, int dx = 0, int dy = 0) {
        ASSERT_NE(card, nullptr);
        // Press and release start from the same point of the card, so (dx, dy) is exactly the
        // distance a drag covers.
        const QPoint at(40, 60);
        QTest::mousePress(card, Qt::LeftButton, {}, at);
        QTest::mouseRelease(card, Qt::LeftButton, {}, at + QPoint(dx, dy));
        frame();
    }
    QWidget* grid_card(const std::string& id) const {
        return find<QWidget>(team->grid(), QStringLiteral("card_") + QString::fromStdString(id));
    }

    // Gives the owned heroes and the currencies straight into the offline state.
    void own(const std::string& id, int level = 1, int awakening = 0, int dupes = 0) {
        // The collection counts copies, the first one included: one duplicate gives 2 here and 1
        // in dupes.
        player().collection[id] = 1 + dupes;
        player().levels[id] = level;
        player().awakening[id] = awakening;
        player().dupes[id] = dupes;
    }

    void screenshot(const std::string& name) {
        frame();
        save_screenshot(window, name);
    }
    // Looks for the whole line, not a part of it.
    bool log_has(const std::string& line) const {
        return std::find(session.log.begin(), session.log.end(), line) != session.log.end();
    }
    size_t effects(const std::string& name) const {
        size_t n = 0;
        for (const std::string& line : out->log)
            if (line.rfind("effect", 0) == 0 && line.find(name) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace ardanel::testing
