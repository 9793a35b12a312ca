// The event-log replay on a real field, on the frame clock stepped by hand: the trace of a stored
// battle and of a hand-made log against golden files, the length of a playback, the speed and
// its press mid-batch, "Passer" mid-batch, a skip from the start, and the motion switch.
#include "battle/battle_replay.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/fight_view.h"
#include "battle/replay_fixture.h"
#include "support/test_output.h"
#include "ui/visuals.h"

namespace ardanel {
namespace {

using testing::drive;
using testing::handmade_battle;
using testing::ManualFrames;
using testing::ScopedVisuals;
using testing::stored_battle;

constexpr double FRAME = 1.0 / 60.0;

// A replay on its own field, with the trace kept.
struct ReplayRun {
    ManualFrames frames;
    SeededRng rng{7};
    FightView view{rng};
    std::unique_ptr<BattleReplay> replay = std::make_unique<BattleReplay>(view, rng);
    std::vector<std::string> trace;
    std::vector<double> pitches;
    bool done = false, ok = false;

    explicit ReplayRun(QSize size = {1000, 500}) {
        view.resize(size);
        view.show();
        // The field moves but is not painted: these tests read the trace, not pixels.
        view.setUpdatesEnabled(false);
        replay->set_trace([this](const std::string& line) { trace.push_back(line); });
    }
    void start(BattleResult r, bool skip = false) {
        done = ok = false;
        drive(*replay, std::move(r), skip, done, ok);
    }
    bool finish(double dt = FRAME) {
        return frames.until([this] { return done; }, 60 * 600, dt);
    }
    std::string text() const {
        std::string out;
        for (const std::string& l : trace) out += l + "\n";
        return out;
    }
    // The milliseconds of each line whose text (after the time) begins with `what`.
    std::vector<long> times(const std::string& what) const {
        std::vector<long> out;
        for (const std::string& l : trace) {
            if (l.compare(7, what.size(), what) == 0) out.push_back(std::stol(l.substr(0, 6)));
        }
        return out;
    }
    long last_time() const { return std::stol(trace.back().substr(0, 6)); }
};

// What a playback must last, turn by turn, from the log and the fighters' impact delays.
double expected_length(const BattleResult& r, const FightView& view, double spd) {
    double total = 0.0;
    // The boss entrance: the harpy of the stored battle, the lone boss of no other.
    for (int i = view.player_count(); i < view.fighter_count(); ++i) {
        if (get_bool(r.units[static_cast<size_t>(i)], "boss", false)) {
            total += 0.8 / spd;
            break;
        }
    }
    size_t start = 0;
    for (size_t k = 0; k < r.events.size(); ++k) {
        if (r.events[k].type != BattleEventType::Snapshot) continue;
        const BattleEvent* deciding = nullptr;
        int hits = 0;
        for (size_t j = start; j < k; ++j) {
            const BattleEvent& e = r.events[j];
            if (!deciding &&
                (e.type == BattleEventType::Action || e.type == BattleEventType::Stunned))
                deciding = &e;
            if (e.type == BattleEventType::Damage) ++hits;
        }
        start = k + 1;
        if (!deciding) continue;
        const double budget = BattleReplay::BASE_DELAY / spd;
        if (deciding->type == BattleEventType::Stunned) {
            total += budget;
            continue;
        }
        const std::string role = get_string(r.units[static_cast<size_t>(deciding->unit)], "role");
        double spent = 0.0;
        if (deciding->skill && role != "Attaquant") spent += 0.28 / spd;
        if (hits == 1 && (role == "Tank" || role == "Attaquant")) {
            spent += view.attack_impact_delay(deciding->unit) / spd;
        } else if (hits > 0) {
            spent += 0.24 / spd;
        }
        total += std::max(budget, spent + 0.15 / spd);
    }
    return total + BattleReplay::END_PAUSE;
}

TEST(BattleReplay, StoredBattleMatchesItsGoldenTrace) {
    ReplayRun run;
    const BattleResult battle = stored_battle();
    ASSERT_EQ(battle.unit_count, 8);
    run.start(battle);
    ASSERT_TRUE(run.finish());
    EXPECT_TRUE(run.ok);
    EXPECT_TRUE(testing::matches_golden(run.text(), "tests/battle/golden/replay_stored.txt"));
    // About thirty turns, each one shown.
    EXPECT_EQ(run.times("turn ").size(), 30u);
}

TEST(BattleReplay, HandmadeLogMatchesItsGoldenTrace) {
    ReplayRun run;
    run.start(handmade_battle());
    ASSERT_TRUE(run.finish());
    EXPECT_TRUE(testing::matches_golden(run.text(), "tests/battle/golden/replay_handmade.txt"));
    const std::string t = run.text();
    // A counter-attack is shown with bolts, one flying back to the wolf's victim.
    EXPECT_NE(t.find("bolt f0 -> f2"), std::string::npos);
    // An inflicted stun and a lost turn float in their two colours.
    EXPECT_NE(t.find("float \"Étourdi\" #7cc8ff"), std::string::npos);
    EXPECT_NE(t.find("float \"Étourdi\" #bdb5d8"), std::string::npos);
    // The burn kills before the wolf acts: no sound for that fall.
    EXPECT_NE(t.find("f2 die animated"), std::string::npos);
    // The finish: its banner, one bolt per enemy left, shake 6, three falls with their sound.
    EXPECT_NE(t.find("banner \"Ascendant de puissance\""), std::string::npos);
    EXPECT_EQ(run.times("shake 6").size(), 2u);  // the stun wave and the finish
    EXPECT_EQ(run.times("sound mort").size(), 3u);
    EXPECT_EQ(run.times("log <span style=\"color:#ee6b80\"><span style=\"color:#ee6b80\">").size(),
              4u);
}

TEST(BattleReplay, FinishOnALoneEnemyIsALungeAndAStrongShake) {
    Record units = Record::array();
    units.push_back(testing::replay_unit("valkor", "Valkor", "Tank", "Terre", 900));
    units.push_back(testing::replay_unit("golem", "Golem", "Tank", "Terre", 800, true));
    testing::LogWriter w(units, 1);
    w.round(1);
    w.snapshot();
    w.action(0, "Ascendant de puissance");
    w.damage(0, 1, 800);
    w.on("death", 1);
    w.snapshot();
    ReplayRun run;
    run.start(w.result());
    ASSERT_TRUE(run.finish());
    const std::string t = run.text();
    EXPECT_NE(t.find("f0 attack f1 strong"), std::string::npos);
    EXPECT_EQ(t.find("bolt"), std::string::npos);
    EXPECT_EQ(run.times("shake 10").size(), 1u);
    EXPECT_EQ(run.times("sound mort").size(), 1u);
    // The lone enemy is the boss of the entrance.
    EXPECT_EQ(run.times("f1 fade-in").size(), 1u);
}

TEST(BattleReplay, LastsTheSumOfItsTurnsWithinOneFrame) {
    for (const int speed_i : {0, 1, 2}) {
        ReplayRun run;
        run.replay->set_speed_index(speed_i);
        const BattleResult battle = stored_battle();
        run.start(battle);
        ASSERT_TRUE(run.finish());
        const double spd = BattleReplay::SPEEDS[static_cast<size_t>(speed_i)];
        const double expected = expected_length(battle, run.view, spd);
        EXPECT_GE(run.replay->now() + 1e-9, expected) << spd;
        EXPECT_LT(run.replay->now(), expected + FRAME) << spd;
    }
}

TEST(BattleReplay, AtSpeedFourEveryActingTurnTakesAtLeastItsShare) {
    ReplayRun run;
    run.replay->set_speed_index(2);
    run.start(stored_battle());
    // Millisecond frames, so that the turns are measured, not the frames.
    ASSERT_TRUE(run.finish(0.001));
    std::vector<long> turns = run.times("turn ");
    turns.push_back(run.times("snapshot").back());
    ASSERT_GT(turns.size(), 10u);
    for (size_t i = 0; i + 1 < turns.size(); ++i) {
        EXPECT_GE(turns[i + 1] - turns[i], 162) << i;
    }
}

TEST(BattleReplay, SpeedPressMidBatchKeepsThatBatchsWaits) {
    // The same battle at x1 throughout, and with a press to x2 during the first turn's hit.
    ReplayRun plain;
    plain.start(stored_battle());
    ASSERT_TRUE(plain.finish());
    const std::vector<long> plain_turns = plain.times("turn ");

    ReplayRun pressed;
    pressed.start(stored_battle());
    ASSERT_TRUE(pressed.frames.until([&] { return pressed.times("turn ").size() == 1; }));
    pressed.frames.frame();
    pressed.replay->cycle_speed();
    EXPECT_EQ(pressed.replay->speed(), 2.0);
    ASSERT_TRUE(pressed.finish());
    const std::vector<long> turns = pressed.times("turn ");
    // The first turn ends as at x1; the second takes half as long.
    ASSERT_GT(turns.size(), 3u);
    EXPECT_NEAR(turns[1], plain_turns[1], 17);
    EXPECT_NEAR(turns[2] - turns[1], (plain_turns[2] - plain_turns[1]) / 2.0, 17);
    // What starts after the press runs at the new factor: the bolts fly in 0.12 s.
    const std::string t = pressed.text();
    EXPECT_EQ(t.find("240ms", t.find("speed x2")), std::string::npos);
}

TEST(BattleReplay, PasserMidBatchEndsTheBatchAndWalksTheRestAtOnce) {
    ReplayRun run;
    run.start(stored_battle());
    ASSERT_TRUE(run.frames.until([&] { return run.times("turn ").size() == 5; }));
    // Into the fifth turn's first wait.
    run.frames.frame();
    run.frames.frame();
    const size_t before = run.trace.size();
    run.replay->skip();
    const long skip_ms = run.times("skip").at(0);
    // The rest of the log was walked in that call: every line up to the pause has the skip's
    // time, and the walk now waits for the pause only.
    ASSERT_GT(run.trace.size(), before + 1);
    for (size_t i = before; i < run.trace.size(); ++i) {
        EXPECT_EQ(std::stol(run.trace[i].substr(0, 6)), skip_ms) << run.trace[i];
    }
    const std::string after = [&] {
        std::string s;
        for (size_t i = before; i < run.trace.size(); ++i) s += run.trace[i] + "\n";
        return s;
    }();
    // The batch under way shows its texts; no later batch is animated.
    EXPECT_NE(after.find("float"), std::string::npos);
    EXPECT_EQ(after.find("turn "), std::string::npos);
    EXPECT_EQ(after.find("banner"), std::string::npos);
    EXPECT_NE(after.find("round \"Tour 6\""), std::string::npos);
    EXPECT_NE(after.find("log <i>… combat passé jusqu'à la fin.</i>"), std::string::npos);
    // The last snapshot gives the field its end state.
    const BattleResult battle = stored_battle();
    const auto last = battle.last_snapshot();
    for (size_t i = 0; i < last.size(); ++i) {
        EXPECT_EQ(run.view.actor(static_cast<int>(i))->dead, last[i].hp <= 0) << i;
    }
    EXPECT_FALSE(run.done);
    ASSERT_TRUE(run.finish());
    EXPECT_NEAR(run.last_time() - skip_ms, 600, 17);
    // A second press changes nothing.
    run.replay->skip();
}

TEST(BattleReplay, PasserEarlyInALongBattleCostsNoFrame) {
    // The stored battle's units with five times their health go to the round limit.
    const BattleResult stored = stored_battle();
    Record teams[2] = {Record::array(), Record::array()};
    for (size_t i = 0; i < stored.units.size(); ++i) {
        Record u = stored.units[i];
        u["stats"]["hp"] = get_int(u["stats"], "hp") * 5;
        teams[i < 4 ? 0 : 1].push_back(u);
    }
    BattleSim sim(teams[0], teams[1], 7, 0, false);
    BattleResult battle = sim.run();
    ASSERT_EQ(battle.rounds, 25);
    battle.units = teams[0];
    for (const Record& u : teams[1]) battle.units.push_back(u);
    battle.attackers = 4;

    ReplayRun run;
    run.start(battle);
    ASSERT_TRUE(run.frames.until([&] { return run.times("turn ").size() == 3; }));
    run.frames.frame();
    const int frames = run.frames.count;
    const size_t before = run.trace.size();
    run.replay->skip();
    const long skip_ms = run.times("skip").at(0);
    for (size_t i = before; i < run.trace.size(); ++i) {
        EXPECT_EQ(std::stol(run.trace[i].substr(0, 6)), skip_ms) << run.trace[i];
    }
    EXPECT_EQ(run.times("round \"Tour 25\"").size(), 1u);
    ASSERT_TRUE(run.finish());
    // The pause alone: 36 frames of 1/60 s.
    EXPECT_LE(run.frames.count - frames, 37);
}

TEST(BattleReplay, SkipFromTheStartAnimatesNothing) {
    ReplayRun run;
    run.start(stored_battle(), true);
    ASSERT_TRUE(run.finish());
    EXPECT_TRUE(run.times("turn ").empty());
    EXPECT_TRUE(run.times("banner").empty());
    EXPECT_TRUE(run.times("f7 fade-in").empty());
    EXPECT_NEAR(run.replay->now(), 0.6, FRAME);
    // The next playback sets the skip afresh.
    run.start(handmade_battle(), false);
    ASSERT_TRUE(run.finish());
    EXPECT_FALSE(run.replay->skipping());
}

TEST(BattleReplay, LogWithoutSnapshotsOnlyPauses) {
    ReplayRun run;
    Record rec = handmade_battle().to_record();
    Record events = Record::array();
    for (const Record& e : rec["events"]) {
        if (e["type"] != "snapshot") events.push_back(e);
    }
    rec["events"] = events;
    run.start(BattleResult::from_record(rec));
    ASSERT_TRUE(run.finish());
    EXPECT_TRUE(run.times("turn ").empty());
    // No boss: no entrance either; the pause alone.
    EXPECT_NEAR(run.replay->now(), 0.6, FRAME);
}

TEST(BattleReplay, MotionOffStillPlaysTheReplaysMotionsAndTexts) {
    ReplayRun run;
    ScopedVisuals motion_off(true, true, false);
    const BattleResult battle = stored_battle();
    run.start(battle);
    // The boss shows at once: no fade, no wait for it; its banner still shows.
    ASSERT_TRUE(run.frames.until([&] { return run.times("turn ").size() == 1; }));
    EXPECT_TRUE(run.times("f7 fade-in").empty());
    EXPECT_EQ(run.times("banner \"Harpie\"").size(), 1u);
    EXPECT_EQ(run.times("turn ").at(0), run.times("build").at(0));
    ASSERT_TRUE(run.finish());
    // The lengths are those with motion on, and every floating text has run to its end.
    EXPECT_LT(std::abs(run.replay->now() - (expected_length(battle, run.view, 1.0) - 0.8)), FRAME);
    run.frames.until([] { return false; }, 60);
    for (int i = 0; i < run.view.fighter_count(); ++i) {
        EXPECT_TRUE(run.view.actor(i)->floating_texts().empty()) << i;
    }
}

TEST(BattleReplay, DestroyedMidPlaybackEndsItsWalk) {
    ReplayRun run;
    run.start(stored_battle());
    ASSERT_TRUE(run.frames.until([&] { return run.times("turn ").size() == 2; }));
    run.replay.reset();
    EXPECT_TRUE(run.done);
    EXPECT_FALSE(run.ok);
    run.frames.until([] { return false; }, 30);
}

TEST(BattleReplay, NewPlaybackAbandonsTheOneUnderWay) {
    ReplayRun run;
    bool first_done = false, first_ok = true;
    drive(*run.replay, stored_battle(), false, first_done, first_ok);
    ASSERT_TRUE(run.frames.until([&] { return run.times("turn ").size() == 2; }));
    run.start(handmade_battle());
    EXPECT_TRUE(first_done);
    EXPECT_FALSE(first_ok);
    ASSERT_TRUE(run.finish());
    EXPECT_TRUE(run.ok);
}

TEST(BattleReplay, HitsSoundAtARandomPitchInRange) {
    // The stage's sound calls, with their pitch.
    struct PitchView : FightView {
        using FightView::FightView;
        std::vector<double> pitches;
        void sound(const QString& name, double, double pitch) override {
            if (name.startsWith(QStringLiteral("coup"))) pitches.push_back(pitch);
        }
    };
    ManualFrames frames;
    SeededRng rng(3);
    PitchView view(rng);
    view.resize(1000, 500);
    view.show();
    view.setUpdatesEnabled(false);
    BattleReplay replay(view, rng);
    bool done = false, ok = false;
    drive(replay, stored_battle(), false, done, ok);
    ASSERT_TRUE(frames.until([&] { return done; }));
    ASSERT_GT(view.pitches.size(), 20u);
    for (const double p : view.pitches) {
        EXPECT_GE(p, 0.92);
        EXPECT_LE(p, 1.08);
    }
    EXPECT_NE(*std::min_element(view.pitches.begin(), view.pitches.end()),
              *std::max_element(view.pitches.begin(), view.pitches.end()));
}

}  // namespace
}  // namespace ardanel
