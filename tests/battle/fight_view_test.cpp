// The fight view's field: the pixel scale and formation spots, the stacking by depth, and one
// table of bad battle records that must show what they can and crash nowhere.
#include "battle/fight_view.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <string>
#include <vector>

#include "battle/replay_fixture.h"

namespace ardanel {
namespace {

using testing::LogWriter;
using testing::ManualFrames;
using testing::replay_unit;

TEST(FieldLayout, PixelScaleFollowsTheFieldsSize) {
    struct Row {
        QSizeF field;
        int px;
    };
    // One pixel past 405 x 630 is enough to go from 3 to 4, since the division rounds up. An empty
    // field still gives 3, so a view without a size yet has a usable scale.
    const Row rows[] = {
        {{1000, 500}, 3},                    // ceil(500 / 210)
        {{1080, 1400}, 5},                   // 7, clamped
        {{405, 630}, 3},                     // exactly 3 both ways
        {{406, 631}, 4},   {{100, 100}, 3},  // clamped up
        {{0, 0}, 3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FightView::pixel_scale(r.field), r.px)
            << r.field.width() << "x" << r.field.height();
}

TEST(FieldLayout, FormationSpotsBySideSize) {
    struct Row {
        int n;
        std::vector<QPointF> spots;
    };
    // Spots for the player's side, as fractions of the field. Fighters alternate between two
    // columns from top to bottom; with six, each stands 0.12 lower than the one before.
    const Row rows[] = {
        {1, {{0.26, 0.68}}},
        {2, {{0.16, 0.57}, {0.31, 0.72}}},
        {3, {{0.31, 0.43}, {0.16, 0.57}, {0.31, 0.72}}},
        {4, {{0.31, 0.43}, {0.16, 0.57}, {0.31, 0.72}, {0.16, 0.86}}},
        {6, {{0.14, 0.25}, {0.30, 0.37}, {0.14, 0.49}, {0.30, 0.61}, {0.14, 0.73}, {0.30, 0.85}}},
    };
    for (const Row& r : rows) {
        for (int k = 0; k < r.n; ++k) {
            const QPointF p = FightView::formation(k, r.n);
            EXPECT_NEAR(p.x(), r.spots[static_cast<size_t>(k)].x(), 1e-9) << r.n << " " << k;
            EXPECT_NEAR(p.y(), r.spots[static_cast<size_t>(k)].y(), 1e-9) << r.n << " " << k;
        }
    }
}

// Players come first, so enemy i has index players + i, the order that build() and the attackers
// count expect. Only the first enemy can be the boss.
Record units_of(int players, int enemies, bool boss = false) {
    Record units = Record::array();
    for (int i = 0; i < players; ++i) {
        units.push_back(
            replay_unit("aurelion", "Héros " + std::to_string(i), "Attaquant", "Feu", 100));
    }
    for (int i = 0; i < enemies; ++i) {
        units.push_back(replay_unit("loup", "Loup " + std::to_string(i), "Attaquant", "Feu", 100,
                                    boss && i == 0));
    }
    return units;
}

// The member order matters: the manual frames are in place before the view is made and outlive it,
// and the view is given a generator that is already built.
struct Field {
    ManualFrames frames;
    SeededRng rng{5};
    FightView view{rng};
    explicit Field(QSize size = {1000, 500}) {
        view.resize(size);
        view.show();
    }
};

TEST(FieldLayout, FightersStandOnTheirSpotsAndBigEnemiesGrow) {
    Field f;
    f.view.build(units_of(2, 3, true), 2, 1.0);
    ASSERT_EQ(f.view.px(), 3);
    // Two heroes, three enemies mirrored; the boss is drawn at px + 3.
    const QPointF feet[] = {{0.16, 0.57}, {0.31, 0.72}, {0.69, 0.43}, {0.84, 0.57}, {0.69, 0.72}};
    for (int i = 0; i < 5; ++i) {
        BattleActor* a = f.view.actor(i);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->player_side, i < 2);
        // Index 2 is the first enemy, the boss, drawn at 3 + 3 = 6.
        EXPECT_EQ(a->px_scale, i == 2 ? 6 : 3) << i;
        // The feet, not the sprite's corner, are compared with the spot, so the larger boss must
        // stand on its place just like the others.
        const QPointF foot = a->position() + a->foot_offset();
        EXPECT_NEAR(foot.x(), feet[i].x() * 1000, 0.5) << i;
        EXPECT_NEAR(foot.y(), feet[i].y() * 500, 0.5) << i;
    }
    // Lower fighters are drawn over the ones above them.
    const std::vector<BattleActor*> order = f.view.drawing_order();
    // Equal depths are allowed: the second hero and the third enemy both stand at 0.72 of the
    // height.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LE(order[i - 1]->depth, order[i]->depth);
    // A new size lays them out again at the same scale.
    f.view.resize(1080, 1400);
    // A fresh fight at 1080 x 1400 would use scale 5. One already built keeps its 3, and only the
    // positions follow the new size.
    EXPECT_EQ(f.view.actor(0)->px_scale, 3);
    const QPointF foot = f.view.actor(0)->position() + f.view.actor(0)->foot_offset();
    EXPECT_NEAR(foot.x(), 0.16 * 1080, 0.5);
    EXPECT_NEAR(foot.y(), 0.57 * 1400, 0.5);
}

TEST(FieldLayout, ALoneEnemyIsBigAndTallFieldsScaleUp) {
    Field f({1080, 1400});
    f.view.build(units_of(4, 1), 4, 2.0);
    EXPECT_EQ(f.view.px(), 5);
    // This enemy has no boss flag; being alone is enough to get the extra 3, so 5 + 3 = 8.
    EXPECT_EQ(f.view.actor(4)->px_scale, 8);
    EXPECT_EQ(f.view.actor(0)->px_scale, 5);
    EXPECT_EQ(f.view.actor(0)->speed, 2.0);
    // A speed change reaches the fighters already on the field, not just those of the next build.
    f.view.set_speed(4.0);
    EXPECT_EQ(f.view.actor(4)->speed, 4.0);
}

TEST(FieldLayout, AtMostSixteenFightersASide) {
    Field f;
    f.view.build(units_of(20, 30), 20, 1.0);
    int players = 0, enemies = 0;
    // Units over the limit keep their index but have no fighter, so the loop runs over every index
    // and skips the gaps. Player_count() still separates the sides.
    for (int i = 0; i < f.view.fighter_count(); ++i) {
        if (!f.view.has(i)) continue;
        (i < f.view.player_count() ? players : enemies)++;
    }
    EXPECT_EQ(players, 16);
    EXPECT_EQ(enemies, 16);
    EXPECT_FALSE(f.view.has(17));
    // Unit 17 is a player past the limit of 16, 999 lies beyond the list and -1 before it. Asking
    // for a centre gives the null point, and the other calls must do nothing, even in the frame
    // that follows.
    EXPECT_EQ(f.view.center(17), QPointF());
    f.view.apply_state(17, UnitSnapshot{});
    f.view.play_attack(17, {}, true);
    f.view.float_text(999, QStringLiteral("x"), Qt::white, false);
    f.view.die(-1, true);
    f.frames.frame();
}

// Plays a record to its end and answers the log lines and the trace.
struct Played {
    // The number of units that really got a fighter, which may be lower than the number in the
    // record.
    int fighters = 0, players = 0;
    std::vector<QString> log;
    std::string trace;
    bool done = false;
};

Played play_record(const Record& rec) {
    ManualFrames frames;
    SeededRng rng(9);
    FightView view(rng);
    view.resize(1000, 500);
    view.show();
    // Painting is switched off: these checks need the log and the trace, not pictures.
    view.setUpdatesEnabled(false);
    BattleReplay replay(view, rng);
    Played out;
    QObject::connect(&view, &FightView::log_added, [&](const QString& l) { out.log.push_back(l); });
    replay.set_trace([&](const std::string& l) { out.trace += l + "\n"; });
    bool ok = false;
    testing::drive(replay, BattleResult::from_record(rec), false, out.done, ok);
    // The frames are stepped by hand until the replay reports its end, so the test does not depend
    // on real time.
    frames.until([&] { return out.done; });
    for (int i = 0; i < view.fighter_count(); ++i) out.fighters += view.has(i) ? 1 : 0;
    out.players = view.player_count();
    return out;
}

// A short fight of the given units in which unit `a` hits unit `b` (either may be missing).
Record fight(Record units, int attackers, int a, int b) {
    const size_t n = units.size();
    if (n == 0) units = units_of(1, 1);
    LogWriter w(units, attackers);
    w.round(1);
    w.action(a);
    w.damage(a, b, 10);
    w.snapshot();
    // The skill name holds markup on purpose, for the row that checks escaping in the log.
    w.action(b, "Frappe <b>décisive</b>");
    w.damage(b, a, 10);
    w.on("death", a);
    w.snapshot();
    if (n == 0) w.rec["units"] = Record::array();
    return w.rec;
}

// Each row builds a damaged record, plays it to the end and compares the fighters shown and the
// size of the player's side. Counts outside the list are clamped: with four units, -3 attackers
// give 0 players and 99 give 4.
TEST(FightViewBadInput, NoRecordCrashesAndNothingShowsForMissingFighters) {
    struct Row {
        const char* what;
        std::function<Record()> make;
        int fighters, players;
        std::function<void(const Played&)> check;
    };
    const Row rows[] = {
        {"units absent: sized by the first snapshot, no fighter to show",
         [] {
             Record r = fight(units_of(2, 2), 2, 0, 2);
             // The snapshots still list the units, so the view can take its size from them but has
             // nothing to draw.
             r.erase("units");
             return r;
         },
         0, 0, [](const Played& p) { EXPECT_EQ(p.trace.find("turn"), std::string::npos); }},
        {"units empty", [] { return fight(Record::array(), 1, 0, 1); }, 0, 0,
         [](const Played& p) { EXPECT_TRUE(p.log.empty()); }},
        {"attackers -3: every unit an enemy",
         [] { return fight(units_of(2, 2), -3, 0, 2); },
         4,
         0,
         {}},
        {"attackers 99: every unit the player's",
         [] { return fight(units_of(2, 2), 99, 0, 2); },
         4,
         4,
         {}},
        {"an event naming unit 7 of four", [] { return fight(units_of(2, 2), 2, 0, 7); }, 4, 2,
         [](const Played& p) {
             // The hit on nobody shows nothing; the rest of the turn still plays.
             EXPECT_EQ(p.trace.find("f7"), std::string::npos);
         }},
        {"10 000 units: at most 16 a side",
         [] {
             // Two heroes and 16 of the 9998 enemies give 18 fighters. The blow is aimed at unit
             // 5000, which has none, so the limit and a missing target are tested together.
             Record units = units_of(2, 9998);
             return fight(units, 2, 0, 5000);
         },
         18,
         2,
         {}},
        {"a name with markup is escaped in the log",
         [] {
             Record units = units_of(1, 1);
             units[0]["name"] = "<img src=x>";
             return fight(units, 1, 0, 1);
         },
         2, 1,
         [](const Played& p) {
             bool seen = false;
             for (const QString& l : p.log) {
                 EXPECT_FALSE(l.contains(QStringLiteral("<img"))) << l.toStdString();
                 EXPECT_FALSE(l.contains(QStringLiteral("<b>décisive"))) << l.toStdString();
                 // At least one line must hold the escaped name; otherwise an empty log would pass
                 // the two checks above.
                 seen = seen || l.contains(QStringLiteral("&lt;img src=x&gt;"));
             }
             EXPECT_TRUE(seen);
         }},
        {"bars of max_hp 0, hp above max and int64 amounts",
         [] {
             Record r = fight(units_of(1, 1), 1, 0, 1);
             // The events are changed after the record is written, because the writer would
             // produce consistent values.
             for (Record& e : r["events"]) {
                 if (e["type"] == "snapshot") {
                     // A maximum of 0 leaves the bar no total to divide by, and the other unit's
                     // hp lies far above its own maximum.
                     e["units"][0]["max_hp"] = 0;
                     e["units"][1]["hp"] = INT64_MAX;
                 }
                 if (e["type"] == "damage") e["amount"] = INT64_MAX;
             }
             return r;
         },
         2,
         1,
         {}},
        {"art ids with a path or 10 000 characters",
         [] {
             Record units = units_of(1, 1);
             // Art is looked up by id. Neither id matches a picture, yet both units must still
             // count as fighters.
             units[0]["id"] = "../x";
             units[1]["id"] = std::string(10000, 'a');
             return fight(units, 1, 0, 1);
         },
         2,
         1,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Played p = play_record(row.make());
        // Reaching the end is the main check: a replay stuck on a bad event would leave this
        // false.
        EXPECT_TRUE(p.done);
        EXPECT_EQ(p.fighters, row.fighters);
        EXPECT_EQ(p.players, row.players);
        // Rows with {} have no extra check, and calling an empty std::function would throw.
        if (row.check) row.check(p);
    }
}

}  // namespace
}  // namespace ardanel
