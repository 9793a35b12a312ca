#pragma once
// The result panel's and the series' tests: the combat screen open at once (online against the
// scripted server or offline), the reads of the panel's buttons, real time for the network
// without moving the frame clock, and fight answers of the handmade battle.

#include <QTest>
#include <functional>

#include "battle/combat_fixture.h"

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
};

namespace testing {

struct PanelFixture : CombatFixture {
    explicit PanelFixture(bool online = false, QSize size = {1280, 720}, bool adopts = true)
        : CombatFixture(online) {
        open(size, adopts);
    }
    ~PanelFixture() { screen.reset(); }

    TestServer& server() { return shell.session.server; }
    QString label(const char* name) const { return find<Button>(name)->text(); }
    bool shown(const char* name) const { return find(name)->isVisible(); }
    bool enabled(const char* name) const { return find(name)->isEnabled(); }

    // Real time for the network without moving the frame clock, until done() holds.
    static bool settle(const std::function<bool()>& done, int ms = 10000) {
        return QTest::qWaitFor(done, ms);
    }
    // Lets the answers already due arrive, without frames.
    static void drain(int ms = 30) { QTest::qWait(ms); }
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
