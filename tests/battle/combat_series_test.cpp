// The repeat series against the scripted server on the manual frame clock, read from the
// server's request log: steps played one after the other 2 s after each result, a lost step, the
// stop and back buttons, the background series taken up and retried every 5 s, refusals, and
// answers of the wrong shape.
#include <gtest/gtest.h>

#include <QComboBox>

#include "battle/combat_result_fixture.h"
#include "support/scoped_env.h"

namespace ardanel {
namespace {

using testing::fight_answer;
using testing::PanelFixture;

// The reward of a won step. Being a replay, it reads "+90 or, +3 potions d'XP" in the result.
const Record REWARD = {{"first", false}, {"gold", 90}, {"potions", 3}};

// A panel for a logged-in player with three stages cleared, that is indices 0 to 2. The helpers
// script the server's side of a series, and log() turns what the screen sent into short lines, so
// a test can compare the full sequence of requests.
struct Series : PanelFixture {
    // With adopts false the screen does not take up a series it finds in the player's state. A
    // test that starts the series itself can leave the default.
    explicit Series(bool adopts = true, QSize size = {1280, 720})
        : PanelFixture(true, size, adopts) {
        shell.session.api->save_session("jeton");
        player().apply_state(Record{{"stages_cleared", 3}});
        player().logged_in = true;
        // Default answers for the stop and for the player's state. A test may script the same path
        // again, as the one with the failing stop does.
        server().answer_json("POST", "/battle/repeat/stop", Record::object());
        // This state names no running series, so a refresh through it clears the one the player
        // had.
        server().answer_json("GET", "/me", Record{{"state", {{"stages_cleared", 3}}}});
    }

    // The server's log, one short line a request: "start 0 3", "next r1 2", "stop r1", "me".
    std::vector<std::string> log() const {
        std::vector<std::string> out;
        // The server is reached through a function that is not const, while log() changes nothing.
        for (const auto& r : const_cast<Series*>(this)->server().requests()) {
            const Record b = r.json();
            if (r.path == "/battle/repeat/start") {
                out.push_back("start " + std::to_string(get_int(b, "stage")) + " " +
                              std::to_string(get_int(b, "count")));
            } else if (r.path == "/battle/repeat/next") {
                out.push_back("next " + get_string(b, "id") + " " +
                              std::to_string(get_int(b, "step")));
            } else if (r.path == "/battle/repeat/stop") {
                out.push_back("stop " + get_string(b, "id"));
            } else if (r.path == "/me") {
                out.push_back("me");
            } else {
                // Other paths are written in full and not dropped, so an unexpected request makes
                // the comparison fail.
                out.push_back(r.path);
            }
        }
        return out;
    }
    int count(const char* path) { return server().count(path); }
    bool until_count(const char* path, int n) {
        // Asks for at least n, so it cannot show that too many requests were sent. The tests
        // compare log() or count() for that.
        return settle([&] { return count(path) >= n; });
    }

    // The next step's answer: that outcome, and the series as the server counts it after it.
    void step(const std::string& id, int done, int remaining,
              BattleWinner winner = BattleWinner::Player) {
        // A lost step has no reward.
        Record a = fight_answer(winner, false, winner == BattleWinner::Player ? REWARD : Record());
        // The total is worked out from the other two: step("r1", 1, 2) describes a series of 3
        // with one fight done.
        a["repeat"] = {{"id", id},
                       {"stage", 0},
                       {"total", done + remaining},
                       {"done", done},
                       {"remaining", remaining}};
        // Sets the answer for the requests that follow, so a test calls step() after the previous
        // answer has been used and before the next request goes out.
        server().answer_json("POST", "/battle/repeat/next", a);
    }
    // A series running on the server, taken up at the next frame the screen is shown.
    void running(const std::string& id, int done, int total) {
        // "automatic" marks a series that the server carries on by itself. This is the kind the
        // screen takes up.
        player().apply_state(Record{
            {"stages_cleared", 3},
            {"battle_repeat",
             {{"id", id}, {"stage", 0}, {"total", total}, {"done", done}, {"automatic", true}}}});
        // The frame on which the screen notices the series. The first step can be asked right
        // here, so its answer has to be scripted before running() is called.
        shell.frames(1);
    }
    // Waits for the n-th step's answer, passes its playback and waits for the result.
    bool played(int n) {
        // The number counts the step requests since the fixture was made, not the step inside the
        // series: a series taken up at step 3 is played(1) at first. The other conditions make
        // sure that the new fight is on screen before it is skipped.
        if (!settle([&] {
                return count("/battle/repeat/next") >= n && screen->fight_shown() &&
                       !screen->result_shown() && !CombatScreenProbe::busy(*screen);
            })) {
            return false;
        }
        click("skip_button");
        return until_result();
    }
};

// The complete life of a series: the start, three steps with a wait of 2 s after each result, and
// the final stop. The answers are replaced one by one as the steps are used up.
TEST(CombatSeries, ThreeStepsOneAfterTheOtherThenTheStop) {
    Series s;
    s.server().answer_json(
        "POST", "/battle/repeat/start",
        Record{{"repeat", {{"id", "r1"}, {"stage", 0}, {"total", 3}, {"done", 0}}}});
    // Scripted before the series begins, because the first step follows the start directly,
    // without the wait.
    s.step("r1", 1, 2);
    CombatScreenProbe::start_repeat(*s.screen, 0, 3);
    ASSERT_TRUE(s.played(1));
    EXPECT_EQ(s.text("title_line"), QStringLiteral("1-1 · Série 1/3"));
    EXPECT_EQ(s.label("series_stop"), QStringLiteral("Arrêter la série · combat 1/3"));
    EXPECT_TRUE(
        s.text("result_text")
            .endsWith(QStringLiteral("\n\nSérie : 1/3 · prochain combat dans 2 secondes.")));
    // During the wait the next fight is already decided, so retry and next are disabled and only
    // the stop button of the series is offered.
    EXPECT_FALSE(s.enabled("result_retry"));
    EXPECT_FALSE(s.enabled("result_next"));
    EXPECT_TRUE(s.shown("result_series_stop"));
    s.step("r1", 2, 1);
    // The next step goes out 2.0 s after the panel opened, within a frame.
    s.shell.frames(119);
    // Gives a request that went out too early the time to reach the server. Without it the count
    // of 1 could hold just because nothing had arrived yet.
    s.drain();
    EXPECT_EQ(s.count("/battle/repeat/next"), 1);
    // Frame 120, which completes the 2 s.
    s.shell.frames(1);
    ASSERT_TRUE(s.until_count("/battle/repeat/next", 2));
    ASSERT_TRUE(s.played(2));
    EXPECT_EQ(s.text("title_line"), QStringLiteral("1-1 · Série 2/3"));
    // Nothing remains after this answer, which is what ends the series.
    s.step("r1", 3, 0);
    s.shell.seconds(2.0);
    ASSERT_TRUE(s.until_count("/battle/repeat/next", 3));
    ASSERT_TRUE(s.played(3));
    EXPECT_TRUE(
        s.text("result_text").endsWith(QStringLiteral("\n\nSérie terminée : 3/3 combat(s).")));
    // A series that ran to its end is still reported to the server as stopped.
    ASSERT_TRUE(s.until_count("/battle/repeat/stop", 1));
    EXPECT_TRUE(s.enabled("result_retry"));
    EXPECT_FALSE(s.shown("result_series_stop"));
    EXPECT_FALSE(s.shown("series_stop"));
    // Longer than the 2 s between steps and the 5 s of a retry, so neither timer can have
    // survived.
    s.shell.seconds(6.0);
    s.drain();
    EXPECT_EQ(s.log(), (std::vector<std::string>{"start 0 3", "next r1 1", "next r1 2", "next r1 3",
                                                 "stop r1"}));
    EXPECT_TRUE(s.screen->repeat_id().isEmpty());
}

// The chosen length of the series applies to cleared stages. With three stages cleared, index 3 is
// the first one that is not, and there the same button starts a single ordinary fight.
TEST(CombatSeries, TheStoryTabStartsASeriesOnAClearedStageOnly) {
    Series s;
    s.server().answer_json(
        "POST", "/battle/repeat/start",
        Record{{"repeat", {{"id", "t1"}, {"stage", 0}, {"total", 3}, {"done", 0}}}});
    s.server().answer_json("POST", "/battle/stage",
                           fight_answer(BattleWinner::Player, false, REWARD));
    s.step("t1", 1, 2);
    // The second entry of the list is a series of 3.
    s.choose("series_select", 1);
    ASSERT_EQ(s.screen->series_count(), 3);
    // Stage 4 is not cleared yet: one fight, with its scene.
    s.click(s.row<Button>(QStringLiteral("map_stage_3")));
    s.click(s.row<Button>(QStringLiteral("stage_fight")));
    // One plain stage request although a series of 3 is selected.
    ASSERT_TRUE(s.settle([&] { return s.count("/battle/stage") == 1; }));
    ASSERT_TRUE(s.settle([&] { return s.screen->fight_shown(); }));
    s.click("skip_button");
    ASSERT_TRUE(s.until_result());
    s.click("result_back");
    // Index 0 is cleared, so the selection, still at 3, now takes effect.
    s.click(s.row<Button>(QStringLiteral("map_stage_0")));
    s.click(s.row<Button>(QStringLiteral("stage_fight")));
    ASSERT_TRUE(s.played(1));
    EXPECT_EQ(s.text("title_line"), QStringLiteral("1-1 · Série 1/3"));
    EXPECT_EQ(s.log(), (std::vector<std::string>{"/battle/stage", "start 0 3", "next t1 1"}));
}

// The combination of a series and a friend's hero is refused on the screen itself: the player gets
// an error and the server gets no request.
TEST(CombatSeries, ASeriesWithAFriendsSupportSendsNothing) {
    Series s;
    s.player().apply_state(Record{{"stages_cleared", 3}, {"support_remaining", 2}});
    s.player().logged_in = true;
    const Record hero = {{"name", "Lyra"}, {"level", 40}, {"stats", {{"hp", 9000}}}};
    s.server().answer_json(
        "GET", "/friends/supports",
        Record{{"supports",
                {{"entries",
                  {{{"user_id", 21}, {"username", "Nox"}, {"hero", hero}, {"available", true}}}},
                 {"remaining", 2},
                 {"limit", 3}}}});
    s.click("support_load");
    // The list has one entry before the friends are loaded, so more than one means that the answer
    // has arrived.
    ASSERT_TRUE(s.settle([&] { return s.find<QComboBox>("support_select")->count() > 1; }));
    s.shell.frames(1);
    s.choose("support_select", 1);
    s.choose("series_select", 1);
    ASSERT_EQ(s.screen->support_user(), 21);
    ASSERT_EQ(s.screen->series_count(), 3);
    // Removes the request that loaded the friends, and the line below does the same for the
    // messages. What is left at the end comes from the click alone.
    s.server().clear_log();
    s.shell.session.log.clear();
    s.click(s.row<Button>(QStringLiteral("map_stage_0")));
    s.click(s.row<Button>(QStringLiteral("stage_fight")));
    // Leaves a request time to arrive before the empty log is taken as proof.
    s.drain(100);
    s.shell.frames(2);
    EXPECT_TRUE(s.log().empty());
    EXPECT_EQ(s.shell.session.log,
              std::vector<std::string>{"error: Les séries se jouent sans renfort d'ami."});
    // The refusal must not leave the screen busy, or no later fight could be started.
    EXPECT_FALSE(CombatScreenProbe::busy(*s.screen));
    EXPECT_TRUE(s.shown("list_view"));
}

// A defeat ends the series at that step and the stop is sent. Step 3 is not asked.
TEST(CombatSeries, ALostStepEndsTheSeries) {
    Series s;
    s.step("r2", 1, 2);
    // Nothing done yet, so the series is taken up at step 1.
    s.running("r2", 0, 3);
    ASSERT_TRUE(s.played(1));
    // With 2 done and 0 remaining this answer carries a total of 2. The line below still reads
    // 2/3, so the panel keeps the total the series was taken up with.
    s.step("r2", 2, 0, BattleWinner::Enemy);
    s.shell.seconds(2.0);
    ASSERT_TRUE(s.played(2));
    EXPECT_EQ(s.text("result_title"), QStringLiteral("Défaite"));
    EXPECT_TRUE(
        s.text("result_text").endsWith(QStringLiteral("\n\nSérie terminée : 2/3 combat(s).")));
    ASSERT_TRUE(s.until_count("/battle/repeat/stop", 1));
    // More than the 2 s wait, so a third step would have shown up in the log.
    s.shell.seconds(3.0);
    s.drain();
    EXPECT_EQ(s.log(), (std::vector<std::string>{"next r2 1", "next r2 2", "stop r2"}));
}

// Stopping ends the series but not the fight being shown. It plays on to an ordinary result, with
// no line about the series and with retry available.
TEST(CombatSeries, StopDuringThePlaybackLetsItEndWithoutASeriesLine) {
    Series s;
    s.step("r3", 1, 2);
    s.running("r3", 0, 3);
    // Waits for the playback without skipping it, since the click has to come while the fight is
    // running.
    ASSERT_TRUE(
        s.settle([&] { return s.screen->fight_shown() && !CombatScreenProbe::busy(*s.screen); }));
    s.shell.frames(20);
    ASSERT_TRUE(s.shown("series_stop"));
    s.click("series_stop");
    // The button goes away with the click, without waiting for the server to answer.
    EXPECT_FALSE(s.shown("series_stop"));
    EXPECT_TRUE(s.screen->replay()->running());
    ASSERT_TRUE(s.until_result());
    EXPECT_EQ(s.text("result_text"),
              QStringLiteral("Gagné en 2 tours.\n\n+90 or, +3 potions d'XP"));
    EXPECT_TRUE(s.enabled("result_retry"));
    s.shell.seconds(6.0);
    s.drain();
    // The stopped id is not taken up again though the state still says it runs.
    EXPECT_EQ(s.log(), (std::vector<std::string>{"next r3 1", "stop r3"}));
}

// Leaving the result during the wait counts as a stop: the next step must not pull the player out
// of the list again.
TEST(CombatSeries, BackDuringTheWaitShowsTheListAndStops) {
    Series s;
    s.step("r4", 1, 2);
    s.running("r4", 0, 3);
    ASSERT_TRUE(s.played(1));
    // Half of the 2 s wait, so the next step is still pending when the player goes back.
    s.shell.seconds(1.0);
    s.click("result_back");
    EXPECT_TRUE(s.shown("list_view"));
    ASSERT_TRUE(s.until_count("/battle/repeat/stop", 1));
    s.shell.seconds(3.0);
    s.drain();
    EXPECT_EQ(s.log(), (std::vector<std::string>{"next r4 1", "stop r4"}));
}

// A step that gets no answer is asked again, since the fight may still take place on the server.
// Between attempts the series stays alive and keeps the screen busy. Logging out ends it.
TEST(CombatSeries, AStepWithoutAnswerIsAskedEveryFiveSecondsUntilTheLogout) {
    Series s;
    // The server records the request but does not reply, so it still appears in the log.
    testing::ScriptedAnswer silent;
    silent.silent = true;
    // An unanswered request is given up soon.
    s.shell.session.api->set_timeout_ms(150);
    s.server().answer("POST", "/battle/repeat/next", silent);
    s.server().answer_json("POST", "/auth/logout", Record::object());
    s.running("r5", 3, 5);
    // Counts the lines that begin with "error: ". Each attempt that is given up adds one, which
    // tells the test that it is over.
    const auto errors = [&] {
        return std::count_if(s.shell.session.log.begin(), s.shell.session.log.end(),
                             [](const std::string& l) { return l.rfind("error: ", 0) == 0; });
    };
    ASSERT_TRUE(s.settle([&] { return errors() == 1; }));
    // The first attempt was made when the series was taken up, so the loop covers the second and
    // the third.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        // Other fights are not started meanwhile.
        EXPECT_TRUE(CombatScreenProbe::busy(*s.screen));
        // One frame short of the 5 s. The count must not have moved yet, and the single frame
        // below must bring the next request.
        s.shell.seconds(5.0 - 1.0 / 60.0);
        s.drain();
        EXPECT_EQ(s.count("/battle/repeat/next"), attempt - 1);
        s.shell.frames(1);
        ASSERT_TRUE(s.until_count("/battle/repeat/next", attempt));
        // The attempt has to be given up before the loop goes round, because the next 5 s are
        // counted from there.
        ASSERT_TRUE(s.settle([&] { return errors() == attempt; }));
    }
    // Runs the logout to its end, including the request it sends.
    QCoro::waitFor(s.player().logout());
    // More than two retry periods, so a timer left behind by the series would show in the log.
    s.shell.seconds(11.0);
    s.drain(100);
    EXPECT_TRUE(s.screen->repeat_id().isEmpty());
    EXPECT_FALSE(CombatScreenProbe::busy(*s.screen));
    // Every request asked step 3 (done 3 of 5: the last one fought in the background).
    EXPECT_EQ(s.log(),
              (std::vector<std::string>{"next r5 3", "next r5 3", "next r5 3", "/auth/logout"}));
}

// The server may have fought the last step with nobody watching, so a series found with 3 fights
// done asks for step 3 and shows it. The 3 in the answer then leads to step 4. With 0 done the
// first step asked is 1.
TEST(CombatSeries, ATakenUpSeriesAsksItsLastStepThenFollowsTheAnswers) {
    Series s;
    s.step("r6", 3, 2);
    s.running("r6", 3, 5);
    ASSERT_TRUE(s.played(1));
    // The step and the total as the screen keeps them after the first answer, 3 of 5.
    EXPECT_EQ(s.screen->repeat_step(), 3);
    EXPECT_EQ(s.screen->repeat_total(), 5);
    EXPECT_TRUE(s.text("result_text")
                    .endsWith(QStringLiteral("Série : 3/5 · prochain combat dans 2 secondes.")));
    s.step("r6", 4, 1);
    s.shell.seconds(2.0);
    ASSERT_TRUE(s.played(2));
    EXPECT_EQ(s.log(), (std::vector<std::string>{"next r6 3", "next r6 4"}));
}

// A 503 is treated like a missing answer and the step would be asked again after 5 s. Choosing a
// tab in the meantime ends the series, because the player has turned to something else.
TEST(CombatSeries, ATabDuringTheRetryWaitStopsTheSeries) {
    Series s;
    s.server().answer_json("POST", "/battle/repeat/next", Record{{"detail", "Surchargé."}}, 503);
    s.running("r7", 1, 4);
    ASSERT_TRUE(s.until_count("/battle/repeat/next", 1));
    // Lets the 503 reach the screen, so the tab is clicked during the wait and not during the
    // request.
    s.drain(100);
    EXPECT_TRUE(s.shown("list_view"));
    s.shell.seconds(1.0);
    s.click("tab_tower");
    ASSERT_TRUE(s.until_count("/battle/repeat/stop", 1));
    // Enough for two more attempts, so their absence from the log means that the wait was
    // cancelled.
    s.shell.seconds(12.0);
    s.drain();
    EXPECT_EQ(s.log(), (std::vector<std::string>{"next r7 1", "stop r7"}));
    EXPECT_FALSE(CombatScreenProbe::busy(*s.screen));
}

// The stop fails on the server, so the player's state goes on naming the series. The screen must
// remember the id it has stopped, or the next frame would take the series up again.
TEST(CombatSeries, AFailingStopIsNotTakenUpAgain) {
    Series s;
    s.server().answer_json("POST", "/battle/repeat/stop", Record{{"detail", "Oups."}}, 500);
    s.step("r8", 1, 2);
    s.running("r8", 0, 3);
    ASSERT_TRUE(s.played(1));
    // The stop button of the result panel, used during the wait. StopDuringThePlayback uses the
    // one of the fight.
    s.click("result_series_stop");
    ASSERT_TRUE(s.until_count("/battle/repeat/stop", 1));
    s.drain(100);
    // The state still holds the series as automatic: it stays stopped here.
    EXPECT_TRUE(get_bool(s.player().battle_repeat, "automatic"));
    s.shell.seconds(6.0);
    s.drain();
    EXPECT_EQ(s.log(), (std::vector<std::string>{"next r8 1", "stop r8"}));
    EXPECT_TRUE(s.screen->repeat_id().isEmpty());
}

// A 409 is final, unlike a 503: the server no longer has this series. The step is not repeated and
// no stop is sent. The screen asks for the player's state, which replaces the outdated one.
TEST(CombatSeries, ARefusedStepEndsTheSeriesAndRefreshesTheState) {
    Series s;
    s.server().answer_json("POST", "/battle/repeat/next", Record{{"detail", "Série terminée."}},
                           409);
    s.running("r9", 2, 4);
    ASSERT_TRUE(s.until_count("/me", 1));
    s.drain(100);
    EXPECT_TRUE(s.screen->repeat_id().isEmpty());
    EXPECT_FALSE(CombatScreenProbe::busy(*s.screen));
    // Cleared by the answer to "/me", which names no series.
    EXPECT_TRUE(s.player().battle_repeat.empty());
    s.shell.seconds(11.0);
    s.drain();
    EXPECT_EQ(s.log(), (std::vector<std::string>{"next r9 2", "me"}));
}

// Each screen that took up a series would ask for its steps, so a second instance would send them
// twice. One built without the flag leaves the state alone.
TEST(CombatSeries, OnlyTheMainScreensInstanceTakesSeriesUp) {
    Series s(false);
    s.running("r10", 1, 3);
    // Longer than the wait between steps and the one before a retry.
    s.shell.seconds(6.0);
    s.drain();
    EXPECT_TRUE(s.log().empty());
    EXPECT_TRUE(s.screen->repeat_id().isEmpty());
}

// Three answers that do not have the expected form, each on a fixture of its own. The screen must
// neither hang as busy nor go on asking for ever.
TEST(CombatSeries, AnswersOfTheWrongShape) {
    {
        SCOPED_TRACE("a start without id: nothing more");
        Series s;
        s.server().answer_json("POST", "/battle/repeat/start",
                               Record{{"repeat", {{"stage", 0}, {"total", 3}}}});
        // The answer holds no id, so there is nothing to name in a step or in a stop, and the log
        // ends with the start.
        CombatScreenProbe::start_repeat(*s.screen, 0, 3);
        ASSERT_TRUE(s.until_count("/battle/repeat/start", 1));
        s.drain(100);
        s.shell.seconds(3.0);
        s.drain();
        EXPECT_EQ(s.log(), std::vector<std::string>{"start 0 3"});
        EXPECT_FALSE(CombatScreenProbe::busy(*s.screen));
    }
    {
        SCOPED_TRACE("a numeric id, a reward list, a text done");
        Series s;
        s.server().answer_json("POST", "/battle/repeat/start",
                               Record{{"repeat", {{"id", 17}, {"stage", 0}, {"total", 3}}}});
        Record a = fight_answer(BattleWinner::Player, false, Record::array({1, 2}));
        // "done" is not a number here, so the panel falls back on the step that was asked, which
        // gives 1/3. The numeric id is taken as the text "17", and the reward sent as a list adds
        // no line.
        a["repeat"] = {{"id", 17}, {"done", "un"}, {"remaining", 2}};
        s.server().answer_json("POST", "/battle/repeat/next", a);
        CombatScreenProbe::start_repeat(*s.screen, 0, 3);
        ASSERT_TRUE(s.played(1));
        EXPECT_EQ(s.text("result_text"),
                  QStringLiteral("Gagné en 2 tours.\n\nSérie : 1/3 · prochain combat dans 2 "
                                 "secondes."));
        s.shell.seconds(2.0);
        ASSERT_TRUE(s.until_count("/battle/repeat/next", 2));
        // The series goes on to step 2 although the answer gave no usable count.
        EXPECT_EQ(s.log(), (std::vector<std::string>{"start 0 3", "next 17 1", "next 17 2"}));
    }
    {
        SCOPED_TRACE("a step without battle, a series started here: stopped");
        Series s;
        s.server().answer_json("POST", "/battle/repeat/start",
                               Record{{"repeat", {{"id", "r11"}, {"stage", 0}, {"total", 3}}}});
        // The series part is there but there is no fight to show. A series started on this screen
        // is then stopped, so that it does not go on unseen on the server.
        s.server().answer_json("POST", "/battle/repeat/next",
                               Record{{"repeat", {{"id", "r11"}, {"done", 1}}}});
        CombatScreenProbe::start_repeat(*s.screen, 0, 3);
        ASSERT_TRUE(s.until_count("/battle/repeat/stop", 1));
        // Long enough for a next step or a retry, and the log shows neither.
        s.shell.seconds(6.0);
        s.drain();
        EXPECT_EQ(s.log(), (std::vector<std::string>{"start 0 3", "next r11 1", "stop r11"}));
        EXPECT_FALSE(s.screen->fight_shown());
    }
}

// The line about the last series is built from two parts of the player's state: battle_repeat_last
// gives the numbers, and battle_repeat decides between "terminée" and "en cours".
TEST(CombatSeries, TheLastSeriesLine) {
    Series s;
    s.click("tab_tower");
    EXPECT_EQ(s.text("last_series"), QString());
    // Written straight into the player with no signal, so the line has to be refreshed on the next
    // frame.
    s.player().battle_repeat_last = {{"repeat", {{"done", 2}, {"total", 5}}}};
    s.shell.frames(1);
    EXPECT_EQ(s.text("last_series"),
              QStringLiteral("Dernière série : 2/5 combat(s) · terminée. Récompenses déjà "
                             "sauvegardées."));
    s.player().battle_repeat = {{"id", "x"}, {"automatic", false}};
    s.shell.frames(1);
    EXPECT_TRUE(s.text("last_series").contains(QStringLiteral("· en cours.")));
}

// Pictures of a result inside a series, at both window shapes. Each size gets its own fixture.
TEST(CombatSeries, Screenshots) {
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        Series s(true, size);
        s.step("shot", 2, 3);
        s.running("shot", 1, 5);
        ASSERT_TRUE(s.played(1));
        // Waits half a second after the panel opened, well inside the 2 s before the next step
        // would replace it.
        s.shell.frames(30);
        s.screenshot("combat_result_series_" + std::to_string(size.width()) + "x" +
                     std::to_string(size.height()));
    }
}

}  // namespace
}  // namespace ardanel
