// The idle chest button: its look by a table of idle statuses (mistyped fields included), and
// the button over a real player state: refreshed on the frame clock, pulsing only when full and
// with motion on, making the idle chest dialog once. Leaves a picture of its states.
#include "screens/afk_chest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <iterator>

#include "dialogs/afk_dialog.h"
#include "engine/frame_clock.h"
#include "rules/afk_config.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::PlayerSession;
using testing::ScopedClock;
using testing::screenshot_path;

constexpr int64_t MIN = 60;
constexpr int64_t CAP = 12 * 3600;

Record _status(bool unlocked, int64_t seconds, int64_t quick_left, int64_t cap = CAP) {
    return Record{
        {"unlocked", unlocked}, {"seconds", seconds}, {"cap", cap}, {"quick_left", quick_left}};
}

struct LookRow {
    const char* name;
    Record status;
    const char* text;
    bool full;
    bool gold;
    bool dot;
    double fill;
};

TEST(ChestLook, OneRowPerState) {
    const LookRow rows[] = {
        {"locked, a quick harvest left", _status(false, 2 * 3600, 2), "Fermé", false, false, false,
         0.0},
        {"locked and full", _status(false, CAP, 0), "Fermé", true, true, false, 0.0},
        {"59 min", _status(true, 59 * MIN, 0), "59 min", false, false, false, 59.0 * MIN / CAP},
        {"60 min", _status(true, 60 * MIN, 0), "1 h", false, false, true, 60.0 * MIN / CAP},
        {"65 min", _status(true, 65 * MIN, 0), "1 h 05", false, false, true, 65.0 * MIN / CAP},
        {"90 min", _status(true, 90 * MIN, 0), "1 h 30", false, false, true, 90.0 * MIN / CAP},
        {"full", _status(true, CAP, 0), "Plein !", true, true, true, 1.0},
        {"nothing but a quick harvest", _status(true, 0, 1), "0 min", false, false, true, 0.0},
        // A chest of no capacity is full from the start; its rail divides by at least 1.
        {"cap 0, empty", _status(true, 0, 0, 0), "Plein !", true, true, false, 0.0},
        {"cap 0, some time", _status(true, 90, 0, 0), "Plein !", true, true, false, 1.0},
        {"nothing read", Record::object(), "Fermé", false, false, false, 0.0},
        {"not a record", Record("coffre"), "Fermé", false, false, false, 0.0},
        // Fields of the wrong kind read as their defaults: locked, 0, a cap of 1, 0.
        {"mistyped",
         Record{{"unlocked", "oui"}, {"seconds", "7200"}, {"cap", "x"}, {"quick_left", {1}}},
         "Fermé", false, false, false, 0.0},
        {"mistyped cap, unlocked", Record{{"unlocked", true}, {"seconds", 30}, {"cap", "x"}},
         "Plein !", true, true, false, 1.0},
        {"negative time", _status(true, -500, 0), "0 min", false, false, false, 0.0},
    };
    for (const LookRow& row : rows) {
        const ChestLook look = chest_look(row.status);
        EXPECT_EQ(look.text, QString::fromUtf8(row.text)) << row.name;
        EXPECT_EQ(look.full, row.full) << row.name;
        EXPECT_EQ(look.gold, row.gold) << row.name;
        EXPECT_EQ(look.attention, row.dot) << row.name;
        EXPECT_DOUBLE_EQ(look.fill, row.fill) << row.name;
    }
}

// ---- The button over a player state ---------------------------------------------------------

// A themed town-sized host with the chest at its top right, offline on a manual clock.
struct ChestFixture {
    ScopedClock clock;
    PlayerSession session;
    QWidget host;
    AfkChest* chest = nullptr;

    explicit ChestFixture(std::map<std::string, std::string> files = {})
        : session(false, std::move(files)) {
        FrameClock::instance().set_manual(true);
        FrameClock::instance().set_motion(true);
        UIKit::set_camp(QStringLiteral("Lumière"));
        theme_root(&host);
        host.resize(900, 700);
        chest = new AfkChest(player(), &host);
        chest->setGeometry(900 - 16 - AfkChest::MIN_WIDTH, 16, AfkChest::MIN_WIDTH,
                           AfkChest::MIN_HEIGHT);
    }
    ~ChestFixture() {
        FrameClock::instance().set_motion(true);
        FrameClock::instance().set_manual(false);
    }
    PlayerData& player() { return *session.player; }
    void show() {
        host.show();
        QCoreApplication::processEvents();
    }
    // The chest open (a stage cleared) and filling for that many seconds; quick harvests used
    // up unless one is left.
    void filling(int64_t seconds, bool quick_left = false, int64_t stages = 12) {
        player().stages_cleared = stages;
        player().afk = AfkConfig::new_state(clock.clock.unix_seconds() - seconds);
        if (!quick_left) {
            player().afk["quick_day"] = player().today();
            player().afk["quick_used"] = 99;
        }
    }
    void press() {
        QTest::mouseClick(chest, Qt::LeftButton, {}, chest->rect().center());
        QCoreApplication::processEvents();
    }
};

TEST(AfkChest, AButtonOfItsOwnSize) {
    ChestFixture f;
    EXPECT_EQ(f.chest->minimumSize(), QSize(112, 132));
    EXPECT_EQ(f.chest->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.chest->toolTip(), QStringLiteral("Coffre de veille"));
}

TEST(AfkChest, ReadsTheStatusWhenShownThenEveryThirtySeconds) {
    ChestFixture f;
    f.filling(59 * MIN);
    // Nothing is read before the button enters the screen.
    EXPECT_EQ(f.chest->refreshes(), 0);
    f.show();
    EXPECT_EQ(f.chest->look().text, QStringLiteral("59 min"));
    EXPECT_FALSE(f.chest->needs_attention());
    // The time moves on only at a refresh: 29 s later the button still shows what it read.
    f.clock.clock.advance(60);
    FrameClock::instance().advance(29.0);
    EXPECT_EQ(f.chest->look().text, QStringLiteral("59 min"));
    FrameClock::instance().advance(1.5);
    EXPECT_EQ(f.chest->look().text, QStringLiteral("1 h"));
    EXPECT_TRUE(f.chest->needs_attention());
    // A change of the player state redraws it at once while shown, not while hidden.
    const int seen = f.chest->refreshes();
    Q_EMIT f.player().changed();
    EXPECT_EQ(f.chest->refreshes(), seen + 1);
    f.host.hide();
    Q_EMIT f.player().changed();
    FrameClock::instance().advance(60.0);
    EXPECT_EQ(f.chest->refreshes(), seen + 1);
}

TEST(AfkChest, PulsesOnlyWhenFullAndWithMotionOn) {
    ChestFixture f;
    f.filling(2 * 3600);
    f.show();
    FrameClock::instance().advance(1.0);
    EXPECT_EQ(f.chest->pulse_phase(), 0.0);
    f.filling(CAP + 100);
    f.chest->refresh();
    ASSERT_TRUE(f.chest->is_full());
    FrameClock::instance().advance(0.5);
    EXPECT_NEAR(f.chest->pulse_phase(), 1.2, 1e-6);
    // The phase stays within one turn.
    FrameClock::instance().advance(2.5);
    EXPECT_NEAR(f.chest->pulse_phase(), std::fmod(2.4 * 3.0, 2 * M_PI), 1e-6);
    // Motion off: it stops where it is.
    const double at = f.chest->pulse_phase();
    FrameClock::instance().set_motion(false);
    FrameClock::instance().advance(1.0);
    EXPECT_EQ(f.chest->pulse_phase(), at);
}

TEST(AfkChest, TheFirstPressMakesTheDialogOverItsHost) {
    ChestFixture f;
    f.filling(3 * 3600);
    f.show();
    EXPECT_EQ(f.chest->dialog(), nullptr);
    f.press();
    AfkDialog* dialog = f.chest->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &f.host);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->geometry(), f.host.rect());
    dialog->hide();
    f.press();
    EXPECT_EQ(f.chest->dialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    // It keeps covering the host.
    f.host.resize(1000, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->geometry(), f.host.rect());
}

TEST(AfkChest, AHostSetByTheTownTakesTheDialog) {
    ChestFixture f;
    QWidget* town = new QWidget(&f.host);
    town->setGeometry(0, 0, 500, 400);
    f.chest->set_dialog_host(town);
    f.show();
    f.press();
    ASSERT_NE(f.chest->dialog(), nullptr);
    EXPECT_EQ(f.chest->dialog()->parentWidget(), town);
    EXPECT_EQ(f.chest->dialog()->geometry(), town->rect());
}

TEST(AfkChest, AChestOfNoCapacityIsFull) {
    ChestFixture f(std::map<std::string, std::string>{
        {"data/afk.json", R"({"unlock_stage": 1, "cap_hours": 0, "quick_per_day": 0})"}});
    f.filling(0);
    f.show();
    EXPECT_TRUE(f.chest->is_full());
    EXPECT_EQ(f.chest->look().text, QStringLiteral("Plein !"));
    EXPECT_EQ(f.chest->look().fill, 0.0);
    f.chest->grab();
}

// Each state drawn side by side in one picture, for a reviewer.
TEST(AfkChest, PictureOfItsStates) {
    ChestFixture f;
    f.show();
    struct Shot {
        int64_t seconds;
        bool quick;
        int64_t stages;
    };
    const Shot shots[] = {{2 * 3600, true, 0},   {CAP, false, 0},       {59 * MIN, false, 12},
                          {60 * MIN, false, 12}, {65 * MIN, false, 12}, {0, true, 12},
                          {CAP, false, 12}};
    const int n = int(std::size(shots));
    QImage sheet(n * (AfkChest::MIN_WIDTH + 12) + 12, AfkChest::MIN_HEIGHT + 24,
                 QImage::Format_ARGB32);
    sheet.fill(UIKit::COL_BG);
    QPainter p(&sheet);
    for (int i = 0; i < n; ++i) {
        f.filling(shots[i].seconds, shots[i].quick, shots[i].stages);
        f.chest->refresh();
        // The full chest at the top of its swell.
        if (f.chest->is_full()) FrameClock::instance().advance(M_PI / 2 / AfkChest::PULSE_SPEED);
        p.drawPixmap(12 + i * (AfkChest::MIN_WIDTH + 12), 12, f.chest->grab());
    }
    p.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString(screenshot_path("afk_chest_states").string())));
}

}  // namespace
}  // namespace ardanel
