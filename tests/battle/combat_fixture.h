#pragma once
// A combat screen over a player state of its own, offline or against the scripted server, with
// the frame clock stepped by hand. Without a main screen the story scenes a fight asks for are
// finished at once, as the main screen would after playing them.

#include <QComboBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <functional>
#include <memory>

#include "battle/combat_screen.h"
#include "battle/replay_fixture.h"
#include "core/packaged_files.h"
#include "engine/text_label.h"
#include "state/player_data.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/shell_fixture.h"

namespace ardanel::testing {

// A packaged data file read from the build and changed by edit, as a pack would replace it.
inline std::string edited_data(const std::string& name, const std::function<void(Record&)>& edit) {
    Record file = PackagedFiles::data(name);
    edit(file);
    return dump_json(file);
}

struct CombatFixture {
    ShellFixture shell;
    std::unique_ptr<CombatScreen> screen;
    ManualFrames switches;  // every visual switch on
    std::vector<QString> scenes;  // the story scenes asked for, in order

    explicit CombatFixture(bool online = false, std::map<std::string, std::string> extra = {})
        : shell(online, std::move(extra)) {
        QObject::connect(&player(), &PlayerData::story_requested, &player(),
                         [this](const QString& id) {
                             scenes.push_back(id);
                             Q_EMIT player().story_done();
                         });
    }
    PlayerData& player() { return shell.player(); }

    // The screen, built once the state is set as the test wants it.
    CombatScreen& open(QSize size = {1280, 720}, bool adopts_series = true) {
        screen = std::make_unique<CombatScreen>(player(), 42, nullptr, adopts_series);
        // The game's theme, as the main window gives it.
        theme_root(screen.get());
        screen->resize(size);
        screen->show();
        shell.frames(2);
        return *screen;
    }
    template <class T = QWidget>
    T* find(const QString& name) const {
        return screen->findChild<T*>(name);
    }
    template <class T = QWidget>
    T* find(const char* name) const {
        return find<T>(QString::fromLatin1(name));
    }
    // The live widget of that name inside the list area (the rows of the last redraw).
    template <class T = QWidget>
    T* row(const QString& name) const {
        QWidget* rows = find<QScrollArea>("list_area")->widget();
        for (T* w : rows->findChildren<T*>(name)) {
            if (w->isVisibleTo(rows)) return w;
        }
        return nullptr;
    }
    QString text(const char* name) const { return find<TextLabel>(name)->text(); }
    void click(QWidget* w) { shell.click(w); }
    void click(const char* name) { shell.click(find<Button>(name)); }
    void choose(const char* combo, int index) {
        find<QComboBox>(combo)->setCurrentIndex(index);
        shell.frames(1);
    }
    // Redraws from the state, as a `changed` does.
    void changed() {
        Q_EMIT player().changed();
        shell.frames(1);
    }
    bool until_result(int limit = 60 * 90) {
        for (int i = 0; i < limit && !screen->result_shown(); ++i) shell.frames(1);
        return screen->result_shown();
    }
    void screenshot(const std::string& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        shell.frames(1);
        save_screenshot(*screen, name);
    }
};

}  // namespace ardanel::testing
