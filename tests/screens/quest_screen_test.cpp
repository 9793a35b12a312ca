// The quest board: its texts by tables, then the board in the main screen driven like a player
// through its real buttons, offline and against the scripted server. Leaves pictures of the
// board with and without the calendar.
#include "screens/quest_screen.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "dialogs/admin_gift_form.h"
#include "engine/frame_clock.h"
#include "engine/text_label.h"
#include "rules/quest_system.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/main_screen.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::ScopedClock;
using testing::ShellFixture;

// Monday 2025-12-29, 00:00 UTC; the manual clock's local time is UTC.
constexpr int64_t MONDAY = 1'766'966'400;
constexpr int64_t DAY = 86'400;

// ---- Texts ----------------------------------------------------------------------------------

TEST(QuestBoardTexts, Countdowns) {
    // The argument is a number of seconds left, shown as hours and minutes: 5400 gives 1 h 30 min.
    EXPECT_EQ(daily_countdown(5400), QStringLiteral("Nouvelles quêtes dans 1 h 30 min"));
    // A whole day stays 24 h 00 min and does not wrap round to 0 h.
    EXPECT_EQ(daily_countdown(86400), QStringLiteral("Nouvelles quêtes dans 24 h 00 min"));
    // Seconds are cut, not rounded, so the last minute of the day already reads 0 h 00 min.
    EXPECT_EQ(daily_countdown(59), QStringLiteral("Nouvelles quêtes dans 0 h 00 min"));
    // 4199 seconds are 1 h, 9 min and 59 s: the minutes are padded to two digits and the 59 s are
    // dropped.
    EXPECT_EQ(daily_countdown(3600 + 9 * 60 + 59),
              QStringLiteral("Nouvelles quêtes dans 1 h 09 min"));
    // The weekly text takes whole days, not seconds. One day has its own wording; 7 is what a
    // Monday gives, the next renewal being a full week away.
    EXPECT_EQ(weekly_countdown(1), QStringLiteral("Nouvelles quêtes demain"));
    EXPECT_EQ(weekly_countdown(2), QStringLiteral("Nouvelles quêtes lundi (dans 2 jours)"));
    EXPECT_EQ(weekly_countdown(7), QStringLiteral("Nouvelles quêtes lundi (dans 7 jours)"));
}

TEST(QuestBoardTexts, RewardTextAndTileAmounts) {
    // The parts come out as gems, gold, potions, tickets although the record is written with gold
    // first, and thousands are grouped with a space.
    EXPECT_EQ(quest_reward_text({{"gold", 12500}, {"tickets", 1}, {"gems", 10}, {"potions", 5}}),
              QStringLiteral("Récompense : 10 gemmes + 12 500 or + 5 potions + 1 tickets"));
    // Amounts of zero or below are left out, separator included, so only the shards remain.
    EXPECT_EQ(quest_reward_text({{"shards", 30}, {"gems", 0}, {"gold", -5}}),
              QStringLiteral("Récompense : 30 éclats"));
    // An empty reward still gives the prefix with its trailing space.
    EXPECT_EQ(quest_reward_text(Record::object()), QStringLiteral("Récompense : "));
    struct Row {
        const char* key;
        int64_t amount;
        const char* text;
    };
    // Only gold is shortened, and only from 1000 on, by whole division: 1500 / 1000 gives 1k and
    // 2500 gives 2k, while 999 stays in full. 1500 gems are written out, which shows that the key
    // counts as well as the amount.
    const Row rows[] = {{"gold", 2500, "2k"}, {"gold", 1500, "1k"}, {"gold", 1000, "1k"},
                        {"gold", 800, "800"}, {"gold", 999, "999"}, {"gems", 1500, "1500"},
                        {"tickets", 5, "5"}};
    for (const Row& r : rows)
        EXPECT_EQ(tile_amount(QString::fromLatin1(r.key), r.amount), QString::fromUtf8(r.text));
    // Tiles have an order of their own, tickets before gold before potions, unlike the order of
    // the reward text. The zero amount of gems yields no part.
    const auto parts = tile_parts({{"potions", 30}, {"gold", 800}, {"gems", 0}, {"tickets", 2}});
    // Fatal on purpose: the lines below index the parts and would read past the end if there were
    // fewer than three.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].first, QStringLiteral("tickets"));
    EXPECT_EQ(parts[1].first, QStringLiteral("gold"));
    EXPECT_EQ(parts[2].first, QStringLiteral("potions"));
}

// A quest file with no daily or weekly quest and seven login gifts. With the quest lists empty,
// the gift is the only thing a board built on it can offer to claim. The result is handed to a
// QuestSystem directly or written as data/quests.json for the fixture.
Record _seven_days() {
    Record file = Record::object();
    file["daily"] = Record::array();
    file["weekly"] = Record::array();
    // The position in the array is the day minus one: index 3, the 30 potions, is the gift of day
    // 4.
    file["login"] = Record::array({{{"gems", 100}},
                                   {{"gold", 2500}},
                                   {{"gold", 800}},
                                   {{"potions", 30}},
                                   {{"gems", 150}},
                                   {{"shards", 30}},
                                   {{"tickets", 5}}});
    return file;
}

// Each row is a number of gifts claimed and the day of the last claim, read against a current day
// fixed at 2025-12-29. A last claim on that day closes the calendar until tomorrow and the head
// keeps the claimed day; an earlier one opens the next gift, so 3 claims made up to the day before
// read as day 4.
TEST(QuestBoardTexts, CalendarByClaimsAndDay) {
    struct Row {
        int64_t claimed;
        const char* last_day;
        bool shown, claimable, finished;
        const char* head;
        const char* footer;
    };
    // The rows with seven claims differ only in the last day: claimed today, the section is still
    // shown as finished; claimed earlier, it is finished and hidden.
    const Row rows[] = {
        {0, "", true, true, false, "Jour 1 / 7", "Récupérer le jour 1 : 100 gemmes"},
        {3, "2025-12-29", true, false, false, "Jour 3 / 7", "Reviens demain pour le jour 4."},
        {3, "2025-12-28", true, true, false, "Jour 4 / 7", "Récupérer le jour 4 : 30 potions"},
        {1, "2025-12-28", true, true, false, "Jour 2 / 7", "Récupérer le jour 2 : 2 500 or"},
        {7, "2025-12-29", true, false, true, "Jour 7 / 7", QuestScreen::CALENDAR_DONE},
        {7, "2025-12-28", false, false, true, "Jour 7 / 7", QuestScreen::CALENDAR_DONE},
        // More claims than days (a broken record) reads as finished.
        {9, "2025-12-20", false, false, true, "Jour 7 / 7", QuestScreen::CALENDAR_DONE},
    };
    for (const Row& r : rows) {
        QuestSystem q(_seven_days());
        // The current day comes from day_key in this record, so the table needs no manual clock.
        // last_day must keep the same year-month-day form to compare equal to it.
        q.from_dict({{"day_key", "2025-12-29"},
                     {"login_claimed", r.claimed},
                     {"login_last_day", r.last_day}});
        const CalendarTexts t = calendar_texts(q);
        // The claims and the last day are streamed into every check because all rows share these
        // lines; they are what tells which row failed.
        EXPECT_EQ(t.shown, r.shown) << r.claimed << r.last_day;
        EXPECT_EQ(t.claimable, r.claimable) << r.claimed << r.last_day;
        EXPECT_EQ(t.finished, r.finished) << r.claimed << r.last_day;
        EXPECT_EQ(t.head, QString::fromUtf8(r.head)) << r.claimed << r.last_day;
        EXPECT_EQ(t.footer, QString::fromUtf8(r.footer)) << r.claimed << r.last_day;
    }
}

// ---- The board, driven ----------------------------------------------------------------------

// The main screen with the quest board on a manual clock set before the player state starts.
struct BoardFixture {
    // Declared before the shell so that it is built first and destroyed last: members are
    // destroyed in reverse order, and the shell never outlives the clock it runs on.
    ScopedClock clock;
    std::unique_ptr<ShellFixture> shell;
    // Not owned, and null until open() has found the screen; button(), text() and the other
    // lookups go through it, so they may only be called after open().
    QuestScreen* board = nullptr;

    // Without arguments the board is offline, on the default quest data, on Monday at 10:00. A
    // test that needs another hour passes it here, since the clock is set before the player state
    // is built.
    explicit BoardFixture(bool online = false, std::map<std::string, std::string> files = {},
                          int64_t at = MONDAY + 10 * 3600) {
        clock.clock.set_unix_time(double(at));
        shell = std::make_unique<ShellFixture>(online, std::move(files));
        install_quest_screen();
        UIKit::set_camp(QStringLiteral("Lumière"));
        player().camp = "Lumière";
        // Marks the welcome and one tuto_ entry for each main screen as already seen, before
        // open() starts the main screen.
        player().story_seen = Record::array({"bienvenue"});
        for (const ScreenEntry& e : MainScreen::SCREENS)
            player().story_seen.push_back(std::string("tuto_") + e.key);
    }
    PlayerData& player() { return shell->player(); }
    // Kept apart from the constructor so that a test can first prepare the player or the server's
    // answers. It returns void because ASSERT_NE needs a function without a return value; the same
    // goes for click().
    void open(int width = 1100, int height = 1400) {
        MainScreen* m = shell->start(width, height);
        m->show_screen(QStringLiteral("quests"));
        shell->frames(2);
        board = qobject_cast<QuestScreen*>(m->screen(QStringLiteral("quests")));
        ASSERT_NE(board, nullptr);
    }
    // The player state changed from outside, then the end of the frame.
    void changed() {
        // The redraw is not checked at once: frames are run after the signal, and the tests count
        // a single redraw for one call.
        Q_EMIT player().changed();
        shell->frames(2);
    }
    // The button of that name, a shown one first.
    Button* button(const QString& name) const {
        // Several buttons may carry the same name. isVisibleTo(board) asks whether a button would
        // show if the board did, so the answer does not depend on the board itself being on
        // screen. A hidden button is still returned when no shown one exists, which lets the tests
        // check that a tool is hidden; null means there is none at all.
        const QList<Button*> all = board->findChildren<Button*>(name);
        for (Button* b : all)
            if (b->isVisibleTo(board)) return b;
        return all.isEmpty() ? nullptr : all.first();
    }
    // Clicks as a player could: the button must exist and be enabled, otherwise the test fails
    // here with its name instead of pressing in vain.
    void click(const QString& name) {
        Button* b = button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        ASSERT_TRUE(b->isEnabled()) << name.toStdString();
        shell->click(b);
        shell->frames(1);
    }
    // Looks in the list only, not in the whole board. A missing label gives a marker text, so a
    // comparison fails with something readable instead of following a null pointer.
    QString text(const QString& name) const {
        auto* l = board->list()->findChild<TextLabel*>(name);
        return l ? l->text() : QStringLiteral("<absent>");
    }
    // Null when the section is not built, which is how the tests tell that the calendar is gone.
    QWidget* calendar() const {
        return board->list()->findChild<QWidget*>(QStringLiteral("calendar"));
    }
    // With the default null name, findChildren returns the labels of every name, so the result
    // holds all the texts of the list.
    QStringList list_texts(const QString& name = {}) const {
        QStringList out;
        for (TextLabel* l : board->list()->findChildren<TextLabel*>(name)) out << l->text();
        return out;
    }
    // The whole line must match, prefix included, such as "notice: " or "error: ".
    bool logged(const std::string& line) const {
        const auto& log = shell->session.log;
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    int notices() const {
        int n = 0;
        // rfind with position 0 can only match at the start of the line, so a line that holds the
        // word further on is not counted; the comparison adds 1 or 0.
        for (const std::string& line : shell->session.log) n += line.rfind("notice: ", 0) == 0;
        return n;
    }
};

TEST(QuestBoard, SubtitlesFollowTheDeviceClock) {
    struct Row {
        int64_t at;
        const char* daily;
        const char* weekly;
    };
    // Monday 22:30 leaves 1 h 30 min and a full week; Sunday noon leaves 12 h and reads tomorrow;
    // Saturday 23:59:30 leaves 30 seconds, cut to 0 h 00 min, and two days.
    const Row rows[] = {
        {MONDAY + 22 * 3600 + 30 * 60, "Nouvelles quêtes dans 1 h 30 min",
         "Nouvelles quêtes lundi (dans 7 jours)"},
        {MONDAY - DAY + 12 * 3600, "Nouvelles quêtes dans 12 h 00 min", "Nouvelles quêtes demain"},
        {MONDAY - 2 * DAY + 23 * 3600 + 59 * 60 + 30, "Nouvelles quêtes dans 0 h 00 min",
         "Nouvelles quêtes lundi (dans 2 jours)"},
    };
    for (const Row& r : rows) {
        // A new fixture for each row, because the time is given to its constructor.
        BoardFixture f(false, {}, r.at);
        f.open();
        EXPECT_EQ(f.text(QStringLiteral("subtitle_Quotidiennes")), QString::fromUtf8(r.daily))
            << r.at;
        EXPECT_EQ(f.text(QStringLiteral("subtitle_Hebdomadaires")), QString::fromUtf8(r.weekly))
            << r.at;
    }
}

TEST(QuestBoard, TheCountdownMovesEveryThirtySecondsWhileShown) {
    BoardFixture f(false, {}, MONDAY + 22 * 3600 + 30 * 60);
    f.open();
    const int drawn = f.board->redraws();
    // Two clocks are at work: this one gives the time the text is computed from, the frame clock
    // below decides when to redraw. Moving this one alone draws nothing.
    f.clock.clock.advance(60);
    FrameClock::instance().advance(29.0);
    EXPECT_EQ(f.board->redraws(), drawn);
    // 29.0 + 1.5 = 30.5 seconds, just past the interval, so exactly one redraw is due. It picks up
    // the minute added above: 22:31 leaves 1 h 29 min.
    FrameClock::instance().advance(1.5);
    EXPECT_EQ(f.board->redraws(), drawn + 1);
    EXPECT_EQ(f.text(QStringLiteral("subtitle_Quotidiennes")),
              QStringLiteral("Nouvelles quêtes dans 1 h 29 min"));
    // Hidden, the clock does not draw it; a change of the state still does.
    f.shell->screen()->show_screen(QStringLiteral("team"));
    // Lets the change of screen settle before the count is taken as the new reference.
    f.shell->seconds(0.1);
    const int hidden = f.board->redraws();
    // 40 seconds is longer than the interval, so a board that still counted while hidden would
    // redraw here.
    FrameClock::instance().advance(40.0);
    EXPECT_EQ(f.board->redraws(), hidden);
    f.changed();
    EXPECT_EQ(f.board->redraws(), hidden + 1);
}

TEST(QuestBoard, ARedrawKeepsThePlaceScrolledTo) {
    BoardFixture f;
    // A low window, so that the list is taller than its view and can scroll.
    f.open(1100, 700);
    auto* scroll = f.board->findChild<QScrollArea*>(QStringLiteral("quest_scroll"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // Without this room setValue(200) would be clamped to a smaller value and the last check would
    // fail for the wrong reason.
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    const int drawn = f.board->redraws();
    FrameClock::instance().advance(QuestScreen::REFRESH_SECONDS + 0.1);
    f.changed();
    // Two redraws, one from the timer and one from the change of state, so the position is kept
    // through both ways of drawing.
    EXPECT_EQ(f.board->redraws(), drawn + 2);
    EXPECT_EQ(bar->value(), 200);
}

TEST(QuestBoard, ThreeDaysClaimedThenTheFourthThenTheLast) {
    BoardFixture f(false, {{"data/quests.json", dump_json(_seven_days())}});
    // Run before quests is used through its pointer, as the record is edited here before the board
    // is opened.
    f.player().refresh_quests();
    // Taking the whole record, changing two fields and loading it back keeps the other fields as
    // they were.
    Record d = f.player().quests->to_dict();
    d["login_claimed"] = 3;
    // Taken from the player's own day rather than written out, so it agrees with the manual clock
    // and day 3 counts as claimed today.
    d["login_last_day"] = f.player().today();
    f.player().quests->from_dict(d);
    f.open();
    EXPECT_EQ(f.text(QStringLiteral("calendar_head")), QStringLiteral("Jour 3 / 7"));
    EXPECT_EQ(f.text(QStringLiteral("calendar_note")),
              QStringLiteral("Reviens demain pour le jour 4."));
    EXPECT_EQ(f.button(QStringLiteral("claim_login")), nullptr);
    // The gift is taken and the file has no quests, so nothing is left to count.
    EXPECT_FALSE(f.button(QStringLiteral("claim_all"))->isEnabled());
    // Tomorrow, through the test tool.
    f.click(QStringLiteral("next_day"));
    EXPECT_EQ(f.text(QStringLiteral("calendar_head")), QStringLiteral("Jour 4 / 7"));
    ASSERT_NE(f.button(QStringLiteral("claim_login")), nullptr);
    EXPECT_EQ(f.button(QStringLiteral("claim_login"))->text(),
              QStringLiteral("Récupérer le jour 4 : 30 potions"));
    EXPECT_EQ(f.button(QStringLiteral("claim_login"))->height(), 72);
    const int64_t potions = f.player().potions;
    f.click(QStringLiteral("claim_login"));
    EXPECT_EQ(f.player().potions, potions + 30);
    EXPECT_EQ(f.text(QStringLiteral("calendar_note")),
              QStringLiteral("Reviens demain pour le jour 5."));
    // The last day: claimed today, the section stays with every tile ticked.
    for (int day = 5; day <= 7; ++day) {
        // The day must move before each claim, since one day allows one gift. Three rounds bring
        // the claims from 4 to 7, the last one made on the current day.
        f.click(QStringLiteral("next_day"));
        f.click(QStringLiteral("claim_login"));
    }
    ASSERT_NE(f.calendar(), nullptr);
    EXPECT_EQ(f.text(QStringLiteral("calendar_note")),
              QString::fromUtf8(QuestScreen::CALENDAR_DONE));
    // One tick per claimed tile, seven in all.
    EXPECT_EQ(f.list_texts().count(QStringLiteral("✓")), 7);
    // The next day it is gone.
    f.click(QStringLiteral("next_day"));
    EXPECT_EQ(f.calendar(), nullptr);
    EXPECT_EQ(f.text(QStringLiteral("quest_note")), QString::fromUtf8(QuestScreen::NOTE));
}

TEST(QuestBoard, OnlyTheLoginGiftClaimable) {
    BoardFixture f(false, {{"data/quests.json", dump_json(_seven_days())}});
    f.open();
    ASSERT_NE(f.button(QStringLiteral("claim_login")), nullptr);
    EXPECT_TRUE(f.button(QStringLiteral("claim_login"))->isEnabled());
    // The count that enables it includes the gift, although it claims quests only.
    EXPECT_TRUE(f.button(QStringLiteral("claim_all"))->isEnabled());
    // Compared with the count after the click, so that a notice shown earlier cannot disturb the
    // check.
    const int before = f.notices();
    f.click(QStringLiteral("claim_all"));
    EXPECT_EQ(f.notices(), before);
    // The gift is untouched by the press: it is still claimable, with no day counted, and the
    // button stays enabled because its count has not changed.
    EXPECT_TRUE(f.player().quests->can_claim_login());
    EXPECT_EQ(f.player().quests->login_claimed(), 0);
    EXPECT_TRUE(f.button(QStringLiteral("claim_all"))->isEnabled());
    // Tiles: 2 500 gold reads 2k, 800 reads 800.
    const QStringList amounts = f.list_texts(QStringLiteral("tile_amount"));
    EXPECT_TRUE(amounts.contains(QStringLiteral("2k"))) << amounts.join(u'|').toStdString();
    EXPECT_TRUE(amounts.contains(QStringLiteral("800")));
    f.shell->screenshot("quest_board_calendar");
}

TEST(QuestBoard, QuestClaimsOneByOneAndAllAtOnce) {
    BoardFixture f;
    f.player().refresh_quests();
    // The same event feeds daily and weekly quests: 20 summons finish d_invocation as well as
    // w_invocations, which is claimed further down.
    f.player().quests->track("summon", 20);
    f.player().quests->track("battle_win", 3);
    Record d = f.player().quests->to_dict();
    // Seven claims with an old last day hide the calendar and take the gift out of the count, so
    // claim_all depends on the quests alone in this test.
    d["login_claimed"] = 7;
    d["login_last_day"] = "2025-01-01";
    f.player().quests->from_dict(d);
    f.open();
    EXPECT_EQ(f.calendar(), nullptr);
    Button* one = f.button(QStringLiteral("claim_d_invocation"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->text(), QStringLiteral("Récupérer"));
    EXPECT_EQ(one->size(), QSize(150, 64));
    EXPECT_EQ(f.button(QStringLiteral("claim_d_niveaux"))->text(), QStringLiteral("En cours"));
    EXPECT_FALSE(f.button(QStringLiteral("claim_d_niveaux"))->isEnabled());
    const int64_t gems = f.player().gems;
    f.click(QStringLiteral("claim_d_invocation"));
    EXPECT_EQ(f.player().gems, gems + 10);
    // Looked up again by name instead of through the pointer above, so the check reads the button
    // shown after the claim.
    EXPECT_EQ(f.button(QStringLiteral("claim_d_invocation"))->text(), QStringLiteral("Récupéré"));
    EXPECT_FALSE(f.button(QStringLiteral("claim_d_invocation"))->isEnabled());
    EXPECT_EQ(f.board->gems_label()->text(),
              QStringLiteral("Gemmes : %1").arg(UIKit::fmt(f.player().gems)));
    // The single claim shows no notice of its own.
    EXPECT_EQ(f.notices(), 0);
    // Every other finished quest at once, with its notice.
    f.click(QStringLiteral("claim_all"));
    // The notice adds up the rewards of all the quests claimed by this press. The 10 gems paid by
    // the single claim are not in the 70.
    EXPECT_TRUE(f.logged("notice: Récompense : 70 gemmes + 1 000 or + 1 tickets"));
    EXPECT_EQ(f.button(QStringLiteral("claim_w_invocations"))->text(), QStringLiteral("Récupéré"));
    EXPECT_FALSE(f.button(QStringLiteral("claim_all"))->isEnabled());
    f.shell->screenshot("quest_board");
}

TEST(QuestBoard, AGoalOfZeroStillHasABar) {
    Record file = _seven_days();
    // Replaces the empty daily list with one quest whose goal is met from the start, at 0 of 0.
    file["daily"] = Record::array({{{"id", "d_rien"},
                                    {"text", "Rien à faire"},
                                    {"event", "summon"},
                                    {"goal", 0},
                                    {"reward", {{"gems", 5}}}}});
    BoardFixture f(false, {{"data/quests.json", dump_json(file)}});
    f.open();
    QWidget* row = f.board->list()->findChild<QWidget*>(QStringLiteral("quest_d_rien"));
    ASSERT_NE(row, nullptr);
    Bar* bar = row->findChild<Bar*>(QStringLiteral("quest_bar"));
    ASSERT_NE(bar, nullptr);
    // The bar gets a maximum of at least 1 although the goal is 0, and is drawn full; the count
    // beside it still shows the real figures.
    EXPECT_GE(bar->maximum(), 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(row->findChild<TextLabel*>(QStringLiteral("quest_count"))->text(),
              QStringLiteral("0 / 0"));
    EXPECT_TRUE(f.button(QStringLiteral("claim_d_rien"))->isEnabled());
}

// A server state of a player of the camp of light who saw the age notice, with these quests.
Record _online_state(const Record& quests, Record more = Record::object()) {
    Record s = {{"camp", "Lumière"}, {"age_confirmed", true}, {"quests", quests}};
    // Added after the base fields, so a key present in both takes the value from more.
    for (const auto& [k, v] : more.items()) s[k] = v;
    return s;
}

TEST(QuestBoard, TheToolsByModeAndRight) {
    {
        // The inner block destroys the offline fixture, its clock included, before the online one
        // is built.
        BoardFixture f;
        f.open();
        // Offline the day tool is there for anyone, the gift tool is not. Online both follow the
        // admin field of the server's state.
        EXPECT_TRUE(f.button(QStringLiteral("next_day"))->isVisible());
        EXPECT_FALSE(f.button(QStringLiteral("gift_admin"))->isVisible());
    }
    BoardFixture f(true);
    f.player().logged_in = true;
    f.player().apply_state(_online_state({{"day_key", "2025-12-29"}}, {{"admin", false}}));
    f.open();
    EXPECT_FALSE(f.button(QStringLiteral("next_day"))->isVisible());
    EXPECT_FALSE(f.button(QStringLiteral("gift_admin"))->isVisible());
    // The right arrives while the board is already open: the tools must appear on the next frames
    // without reopening the screen.
    f.player().apply_state(_online_state({{"day_key", "2025-12-29"}}, {{"admin", true}}));
    f.shell->frames(2);
    EXPECT_TRUE(f.button(QStringLiteral("next_day"))->isVisible());
    EXPECT_TRUE(f.button(QStringLiteral("gift_admin"))->isVisible());
    ASSERT_NE(f.board->gift_form(), nullptr);
    EXPECT_FALSE(f.board->gift_form()->isVisible());
    f.click(QStringLiteral("gift_admin"));
    EXPECT_TRUE(f.board->gift_form()->isVisible());
    // The form fills the whole board, in the board's own coordinates.
    EXPECT_EQ(f.board->gift_form()->geometry(), f.board->rect());
    // The test tool is the server's, online.
    f.board->gift_form()->hide();
    // Possible only once the form is hidden, since it covers the board and its buttons.
    f.click(QStringLiteral("next_day"));
    ASSERT_TRUE(f.shell->until([&] { return f.shell->session.server.count("/test") == 1; }));
    for (const auto& r : f.shell->session.server.requests()) {
        // Other requests may be in the list; only the body of the test call is compared, and it
        // must hold nothing but the action.
        if (r.path == "/test") {
            EXPECT_EQ(r.json(), Record({{"action", "next_day"}}));
        }
    }
}

TEST(QuestBoard, ADoublePressOfTheClaimOfEveryQuestSendsOneRequest) {
    BoardFixture f(true);
    f.player().logged_in = true;
    Record quests = {{"day_key", "2025-12-29"},
                     {"week_key", "2025-12-29"},
                     {"progress", {{"d_invocation", 1}, {"d_combats", 3}}},
                     {"login_claimed", 7},
                     {"login_last_day", "2025-12-01"}};
    f.player().apply_state(_online_state(quests, {{"gems", 50}}));
    // The scripted answer carries both the reward, used for the notice, and the new state with
    // both quests claimed and 70 gems, which is 50 + 20.
    testing::ScriptedAnswer held = testing::ScriptedAnswer::json(
        {{"reward", {{"gems", 20}, {"gold", 1500}}},
         {"state", _online_state({{"day_key", "2025-12-29"},
                                  {"login_claimed", 7},
                                  {"login_last_day", "2025-12-01"},
                                  {"progress", {{"d_invocation", 1}, {"d_combats", 3}}},
                                  {"claimed", {{"d_invocation", true}, {"d_combats", true}}}},
                                 {{"gems", 70}})}});
    // The server keeps the answer back until release(), so the second press is sure to fall while
    // the first request is still waiting.
    held.held = true;
    f.shell->session.server.answer("POST", "/quests/claim-all", held);
    f.open();
    Button* all = f.button(QStringLiteral("claim_all"));
    ASSERT_TRUE(all->isEnabled());
    f.shell->click(all);
    // Busy at once, before any answer: the claims of single quests are blocked too, not only the
    // button pressed.
    EXPECT_TRUE(f.board->claim_busy());
    EXPECT_FALSE(all->isEnabled());
    EXPECT_FALSE(f.button(QStringLiteral("claim_d_invocation"))->isEnabled());
    // The second press, while the first waits.
    QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
    // Waits for at least one request rather than exactly one, so that a second request fails the
    // exact count below and not this wait.
    ASSERT_TRUE(
        f.shell->until([&] { return f.shell->session.server.count("/quests/claim-all") >= 1; }));
    f.shell->session.server.release("/quests/claim-all");
    ASSERT_TRUE(f.shell->until([&] { return !f.board->claim_busy(); }));
    f.shell->frames(2);
    // Counted only after the release and two more frames, which gives a second request time to
    // show up.
    EXPECT_EQ(f.shell->session.server.count("/quests/claim-all"), 1);
    EXPECT_TRUE(f.logged("notice: Récompense : 20 gemmes + 1 500 or"));
    EXPECT_EQ(f.board->gems_label()->text(), QStringLiteral("Gemmes : 70"));
    EXPECT_EQ(f.button(QStringLiteral("claim_d_invocation"))->text(), QStringLiteral("Récupéré"));
}

TEST(QuestBoard, AFailedClaimOfEveryQuestLeavesTheBoardAsItWas) {
    BoardFixture f(true);
    f.player().logged_in = true;
    f.player().apply_state(_online_state({{"day_key", "2025-12-29"},
                                          {"week_key", "2025-12-29"},
                                          {"progress", {{"d_invocation", 1}}},
                                          {"login_claimed", 7},
                                          {"login_last_day", "2025-12-01"}}));
    // The refusal is set before the board opens; its detail text is what must reach the player as
    // an error.
    f.shell->session.server.answer_json("POST", "/quests/claim-all", {{"detail", "Refusé."}}, 400);
    f.open();
    f.click(QStringLiteral("claim_all"));
    // The busy state has to end after a refusal as well, otherwise the claim buttons would stay
    // disabled.
    ASSERT_TRUE(f.shell->until([&] { return !f.board->claim_busy(); }));
    f.shell->frames(2);
    EXPECT_EQ(f.notices(), 0);
    EXPECT_TRUE(f.logged("error: Refusé."));
    // No new state came with the refusal, so the finished quest is still claimable, alone or with
    // the others.
    EXPECT_TRUE(f.button(QStringLiteral("claim_all"))->isEnabled());
    EXPECT_TRUE(f.button(QStringLiteral("claim_d_invocation"))->isEnabled());
}

}  // namespace
}  // namespace ardanel
