#pragma once
// A combat screen over a shell of its own (offline, or online against the scripted server),
// shown at a window shape, with the reads and clicks the result panel and series tests share.

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <string>

#include "battle/battle_fixture.h"
#include "battle/combat_screen.h"
#include "battle/replay_fixture.h"
#include "engine/text_label.h"
#include "state/player_data.h"
#include "support/test_output.h"
#include "ui/button.h"
#include "ui/shell_fixture.h"

namespace ardanel {

// What the tests reach of the screen's own steps.
struct CombatScreenProbe {
    // A fight's answer played in that mode, as a fight start does once the answer is in.
    static void play(CombatScreen& s, const QString& mode, int index, const Record& answer,
                     const QString& title = QStringLiteral("Combat")) {
        s._play_answer(mode, index, answer, title);
    }
    // A series of count fights on stage i, as the story tab starts one.
    static void start_repeat(CombatScreen& s, int i, int count) {
        s._busy = true;
        s._start_repeat(i, count);
    }
    static bool busy(const CombatScreen& s) { return s._busy; }
    static std::vector<int> series_counts() { return CombatScreen::series_counts(); }
};

namespace testing {

struct CombatFixture {
    ShellFixture shell;
    std::unique_ptr<CombatScreen> screen;
    ManualFrames switches;  // every visual switch on

    explicit CombatFixture(bool online = false, QSize size = {1280, 720}, bool adopts = true)
        : shell(online) {
        // Scenes asked without the main screen end at once.
        QObject::connect(
            &player(), &PlayerData::story_requested, &player(), [this](const QString& id) {
                scenes.push_back(id.toStdString());
                QTimer::singleShot(0, &player(), [this] { Q_EMIT player().story_done(); });
            });
        screen = std::make_unique<CombatScreen>(player(), 42, nullptr, adopts);
        screen->resize(size);
        screen->show();
        shell.frames(2);
    }
    ~CombatFixture() { screen.reset(); }

    PlayerData& player() { return shell.player(); }
    TestServer& server() { return shell.session.server; }

    template <class T = QWidget>
    T* find(const char* name) const {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const { return find<TextLabel>(name)->text(); }
    QString label(const char* name) const { return find<Button>(name)->text(); }
    bool shown(const char* name) const { return find(name)->isVisible(); }
    bool enabled(const char* name) const { return find(name)->isEnabled(); }
    void click(const char* name) { shell.click(find<Button>(name)); }

    // Frames until the result panel shows (false when it does not within limit frames).
    bool until_result(int limit = 60 * 90) {
        for (int i = 0; i < limit && !screen->result_shown(); ++i) shell.frames(1);
        return screen->result_shown();
    }
    // Real time for the network without moving the frame clock, until done() holds.
    static bool settle(const std::function<bool()>& done, int ms = 3000) {
        return QTest::qWaitFor(done, ms);
    }
    // Lets the answers already due arrive, without frames.
    static void drain(int ms = 30) { QTest::qWait(ms); }

    void screenshot(const std::string& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        screen->grab().save(QString::fromStdString(screenshot_path(name).string()));
    }

    std::vector<std::string> scenes;
};

// A fight answer of the handmade battle with that outcome.
inline Record fight_answer(BattleWinner winner, bool guaranteed, const Record& reward,
                           int rounds = 2) {
    BattleResult b = handmade_battle();
    b.winner = winner;
    b.power_guaranteed = guaranteed;
    b.rounds = rounds;
    return Record{{"battle", b.to_record()}, {"reward", reward}};
}

}  // namespace testing
}  // namespace ardanel
