// The administrators' dashboard against the scripted server: the sections built from a report
// (full, empty, of the wrong types, very long), the summary's columns, the two-press temporary
// password and the clipboard it leaves clean.
#include "dialogs/admin_dashboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "net/api.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "support/widget_waits.h"
#include "ui/button.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

using testing::PlayerSession;

// The values are picked for what they prove on screen. Strings carry tags such as <b> and [b] that
// must come out as typed, 12345 needs its thousands gap, and J3 has a cohort of 0, which has no
// percentage to show. Halves round up: 13 of 40 is 32.5 and reads 33 %, 101 of 200 is 50.5 and
// reads 51 %. The platform counts add up to 120 for 100 active players, since a player may use
// several devices.
const Record REPORT = parse_json(R"({
  "generated": "<b>31.12.2026 10:00</b>",
  "accounts": 12345, "players": 200,
  "active": {"today": 40, "week": 120, "month": 180},
  "days": [{"day": "2026-12-29", "active": 900, "new": 1},
           {"day": "2026-12-30", "active": 850, "new": 0},
           {"day": "2026-12-31", "active": 700, "new": 30}],
  "retention": {"J1": {"cohort": 40, "returned": 13}, "J3": {"cohort": 0, "returned": 0},
                "J7": {"cohort": 30, "returned": 30}},
  "story": {"tutorial": 150, "chapters": [{"name": "Forêt · <i>l'éveil</i>", "done": 101},
                                          {"name": "Cimes", "done": 0}],
            "gone": [{"label": "[b]Étape 1-3", "players": 4}, {"label": "Tutoriel", "players": 9}],
            "gone_after_days": 10},
  "event": {"name": "Fête", "status": "terminé", "start": "2026-12-01", "last_day": "2026-12-07",
            "points_name": "Lanternes %4", "participants": 50, "points_total": 12000,
            "points_max": 1500, "active_today": 3,
            "milestones": [{"at": 100, "reward": "<u>50 gemmes</u>", "players": 20}],
            "missions_today": [{"text": "Gagner 3 combats", "players": 5}]},
  "platforms": {"days": 7, "active": 100,
                "counts": {"android": 10, "installe": 20, "mobile": 30, "ordinateur": 60}},
  "notifications": {"players": 8, "devices": 11},
  "service": {"uptime_hours": 36.5, "requests": 5000, "errors_5xx": 2, "p95_ms": "120"}
})");

// Holds a logged-in administrator, a shown window and the dashboard opened inside it. The
// destructor's body frees the dashboard before the members go, and the session, declared first, is
// destroyed last, so the player data the dashboard was built on outlives it.
struct DashboardFixture {
    PlayerSession session;
    QWidget window;
    AdminDashboard* dialog = nullptr;

    // The report has to be scripted before make(), because opening the dashboard loads it and
    // make() waits for that load to end. A test that wants another answer later replaces it on the
    // server and presses refresh.
    explicit DashboardFixture(const Record& report = REPORT, QSize size = {1000, 1200}) {
        session.player->logged_in = true;
        session.player->admin = true;
        session.api->save_session("jeton");
        session.server.answer_json("GET", "/admin/dashboard", report);
        theme_root(&window);
        window.resize(size);
        window.show();
        make();
    }
    ~DashboardFixture() { delete dialog; }
    // Also serves to replace a dashboard in the middle of a test: the old one is deleted before
    // the new one exists, and on the first call the delete meets a null pointer and does nothing.
    // Pointers to the old dashboard's buttons are dead afterwards.
    void make() {
        delete dialog;
        dialog = new AdminDashboard(*session.player, &window);
        dialog->setGeometry(window.rect());
        dialog->open();
        loaded();
    }
    // The condition is evaluated again after the extra frame, so the result describes the state
    // once layouts and deferred deletions have run, not the instant the wait ended.
    bool until(const std::function<bool()>& pred) {
        testing::wait_for(pred);
        frame();
        return pred();
    }
    // Layout requests go first so that geometry is up to date, then the ordinary events. Deferred
    // deletions are sent by hand at the end, because processEvents() called outside a running
    // event loop leaves them in the queue and widgets given to deleteLater() would still be found.
    void frame() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A fatal assertion inside a helper returns from the helper alone: the test is marked as
    // failed, but its next line still runs.
    void loaded() { ASSERT_TRUE(until([&] { return !dialog->busy(); })); }
    // Waits for the dashboard to be idle again after the click, so it cannot be used while an
    // answer is held back: the wait would run out. A press that starts no request passes straight
    // through.
    void press(Button* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        loaded();
    }
    // Types after what the field already holds, without clearing it: "lina" followed by "s" gives
    // "linas".
    void type(const QString& text) { QTest::keyClicks(dialog->pseudo_field(), text); }
    // Compares with whole texts, so part of a sentence does not match.
    bool shows(const QString& text) const { return dialog->texts().contains(text); }
    void screenshot(const std::string& name) {
        frame();
        testing::save_screenshot(window, name);
    }
};

TEST(AdminDashboard, AFullReportShowsEverySectionAsPlainText) {
    DashboardFixture f;
    EXPECT_EQ(f.dialog->status_line()->text(), "Mis à jour le <b>31.12.2026 10:00</b> (heure de Suisse).");
    for (const char* line :
         {"12 345", "Comptes", "Actifs sur 30 jours", "Mot de passe d'un joueur",
          "Activité des 3 derniers jours", "Retour à J1", "13 / 40 (33 %)", "pas encore de données",
          "30 / 30 (100 %)", "Sur 200 joueurs avec une progression.", "Tutoriel vu", "150 (75 %)",
          "Forêt fini", "101 (51 %)", "Cimes fini", "0 (0 %)",
          "Où s'arrêtent les joueurs partis (aucune connexion depuis 10 jours)", "[b]Étape 1-3",
          "Événement : Fête (terminé)",
          "Du 01.12.2026 au 07.12.2026 inclus. Lanternes %4 gagnées par 50 joueurs (12 000 au total, "
          "record 1 500). 3 joueurs ont joué l'événement aujourd'hui.",
          "Paliers atteints", "100 : <u>50 gemmes</u>", "Appareils et notifications",
          "Navigateur sur ordinateur", "Notifications activées : 8 joueurs, 11 appareils.",
          "En marche depuis 36.5 h · 5000 requêtes mesurées · 2 erreurs serveur · 95 % des réponses "
          "en moins de 120 ms"})
        EXPECT_TRUE(f.shows(QString::fromUtf8(line))) << line;
    // An event that no longer runs shows no missions of today.
    EXPECT_FALSE(f.shows("Missions réussies aujourd'hui"));
    EXPECT_FALSE(f.shows("Gagner 3 combats"));
    EXPECT_EQ(f.dialog->summary_columns(), 4);

    DayChart* chart = f.dialog->chart();
    ASSERT_NE(chart, nullptr);
    // The top of the scale is the highest number of active players, 900 out of 900, 850 and 700.
    // The first day therefore fills the whole bar height, as checked below.
    EXPECT_EQ(chart->top(), 900);
    // One new account against a top of 900 still shows; none shows nothing.
    EXPECT_GE(chart->bar_rect(0, true).height(), 2.0);
    EXPECT_TRUE(chart->bar_rect(1, true).isEmpty());
    EXPECT_DOUBLE_EQ(chart->bar_rect(0, false).height(), AdminDashboard::BAR_DAYS);
    f.screenshot("admin_dashboard");
}

// Both reports must give the same page of defaults, without a crash or a half-built section.
// Having no players also puts a zero under the percentages, which then read "0 (0 %)".
TEST(AdminDashboard, MissingOrMistypedKeysTakeTheDefaults) {
    struct Case {
        const char* name;
        const char* report;
    };
    // The first report lacks nearly all keys; the second has them with the wrong type. Numbers in
    // quotes are not converted here: "30" platform days and "3" days of absence both give the
    // default 7, and "5" requests gives 0. The response time differs: REPORT sends it as the
    // string "120" and it is shown as 120, while null gives 0.
    const Case cases[] = {
        {"empty", R"({"generated": "hier"})"},
        {"mistyped", R"({"generated": 5, "accounts": "12", "players": [1], "active": [3],
                       "days": "2026-12-31", "retention": {"J1": 4, "J3": {"cohort": "9"}},
                       "story": {"chapters": {"a": 1}, "gone": "x", "gone_after_days": "3",
                                 "tutorial": -4},
                       "event": [1], "platforms": {"days": "30", "counts": 2},
                       "notifications": 1, "service": {"requests": "5", "p95_ms": null}})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DashboardFixture f(parse_json(c.report));
        for (const char* line :
             {"Comptes", "0", "Activité des 0 derniers jours", "pas encore de données",
              "Sur 0 joueurs avec une progression.", "0 (0 %)",
              "Où s'arrêtent les joueurs partis (aucune connexion depuis 7 jours)",
              "Aucun joueur parti pour l'instant.",
              "Joueurs des 7 derniers jours selon l'appareil (un joueur peut en utiliser plusieurs). "
              "Mesure ajoutée le 12 octobre 2026 : chacun apparaît à sa prochaine connexion.",
              "Notifications activées : 0 joueurs, 0 appareils.",
              "En marche depuis 0 h · 0 requêtes mesurées · 0 erreurs serveur · 95 % des réponses en "
              "moins de 0 ms"})
            EXPECT_TRUE(f.shows(QString::fromUtf8(line))) << line;
        // The event section is left out altogether, whether its key is missing or holds a list.
        // The other sections stay, with their defaults.
        for (const QString& t : f.dialog->texts()) EXPECT_FALSE(t.startsWith("Événement")) << t.toStdString();
        // With no usable days the chart is still created, holding zero days, so chart() can be
        // used without a null check here.
        EXPECT_EQ(f.dialog->chart()->count(), 0);
    }
}

// The fixture's first load succeeded, so there are sections to keep. The refusal changes the
// status line, which shows the dashboard's own sentence instead of the server's "Réservé".
TEST(AdminDashboard, AFailedLoadKeepsTheSectionsShown) {
    DashboardFixture f;
    f.session.server.answer_json("GET", "/admin/dashboard", Record{{"detail", "Réservé"}}, 403);
    f.press(f.dialog->refresh_button());
    EXPECT_EQ(f.dialog->status_line()->text(), "Chargement impossible (réservé aux admins, en ligne).");
    EXPECT_TRUE(f.shows("Forêt fini"));
}

TEST(AdminDashboard, FourHundredDaysStayInsideTheList) {
    Record report{{"days", Record::array()}};
    // Active players climb from 0 to 399 and new accounts alternate between 0 and 1. The last day,
    // index 399, is odd and so has one new account against a top in the hundreds: the smallest bar
    // that must still be seen.
    for (int i = 0; i < 400; ++i)
        report["days"].push_back(Record{{"day", "2026-01-01"}, {"active", i}, {"new", i % 2}});
    DashboardFixture f(report);
    DayChart* chart = f.dialog->chart();
    ASSERT_EQ(chart->count(), 400);
    EXPECT_TRUE(f.shows("Activité des 400 derniers jours"));
    // The chart has to squeeze its 400 days into the visible width of the list, as a wider one
    // would need scrolling sideways.
    EXPECT_LE(chart->width(), f.dialog->scroll()->viewport()->width());
    const QRectF last = chart->bar_rect(399, true);
    // Half a pixel is allowed because bar positions are fractional.
    EXPECT_LE(last.right(), chart->width() + 0.5);
    EXPECT_GE(last.height(), 2.0);
    f.screenshot("admin_dashboard_400_days");
}

TEST(AdminDashboard, TheSummaryTakesTwoColumnsBelow700) {
    DashboardFixture f(REPORT, {640, 900});
    EXPECT_EQ(f.dialog->summary_columns(), 2);
    // The panel has to leave at least 32 pixels of the window's width free, so it is at most 608
    // wide here.
    EXPECT_LE(f.dialog->panel()->width(), 640 - 32);
    f.screenshot("admin_dashboard_narrow");
    f.window.resize(1000, 900);
    // The dashboard was placed by setGeometry() and no layout resizes it with the window, so the
    // test passes the new size on itself. The frame that follows lets the columns be counted
    // again.
    f.dialog->setGeometry(f.window.rect());
    f.frame();
    EXPECT_EQ(f.dialog->summary_columns(), 4);
}

// The frame clock is shared by the whole process. Switching it back in the destructor restores it
// even when a failed assertion leaves the test early, so later tests do not find a stopped clock.
struct ManualFrames {
    ManualFrames() { FrameClock::instance().set_manual(true); }
    ~ManualFrames() { FrameClock::instance().set_manual(false); }
};

TEST(AdminDashboard, TheTemporaryPasswordTakesTwoPressesWithTheSamePseudo) {
    DashboardFixture f;
    f.session.server.answer_json("POST", "/admin/password",
                                 Record{{"username", "Lina"}, {"password", "k7-Pq2-zz"}});
    Button* ask = f.dialog->password_button();
    // Empty: nothing.
    f.press(ask);
    // An empty pseudo must not arm the confirmation, so the button keeps its first label.
    EXPECT_EQ(ask->text(), AdminDashboard::NEW_PASSWORD);
    f.type("lina");
    f.press(ask);
    EXPECT_EQ(ask->text(), "Confirmer pour lina ?");
    // The first press only changes the label; the request has to wait for the second.
    EXPECT_EQ(f.session.server.count("/admin/password"), 0);
    // A typed letter cancels; the new pseudo needs its own first press.
    f.type("s");
    EXPECT_EQ(ask->text(), AdminDashboard::NEW_PASSWORD);
    EXPECT_TRUE(f.dialog->confirm_for().isEmpty());
    f.press(ask);
    EXPECT_EQ(ask->text(), "Confirmer pour linas ?");
    // Going back from "linas" to "lina" does not revive the earlier confirmation for "lina": each
    // edit cancels, so one more first press is needed.
    QTest::keyClick(f.dialog->pseudo_field(), Qt::Key_Backspace);
    f.press(ask);
    EXPECT_EQ(ask->text(), "Confirmer pour lina ?");
    // Enter presses too.
    QTest::keyClick(f.dialog->pseudo_field(), Qt::Key_Return);
    ASSERT_TRUE(f.until([&] { return f.dialog->password_box() != nullptr; }));
    const auto& log = f.session.server.requests();
    ASSERT_EQ(f.session.server.count("/admin/password"), 1);
    // The request carries the pseudo as typed, "lina", while the box below shows the server's
    // spelling, "Lina". Being last in the log also shows that the password did not trigger a
    // reload, which would have wiped the box.
    EXPECT_EQ(log.back().json(), Record({{"username", "lina"}}));
    EXPECT_EQ(ask->text(), AdminDashboard::NEW_PASSWORD);
    EXPECT_TRUE(f.dialog->pseudo_field()->text().isEmpty());
    EXPECT_TRUE(f.shows("Nouveau mot de passe de Lina :"));
    EXPECT_TRUE(f.shows("k7-Pq2-zz"));
    f.screenshot("admin_dashboard_password");

    // "Actualiser" rebuilds the tool without the password.
    f.press(f.dialog->refresh_button());
    f.frame();
    EXPECT_EQ(f.dialog->password_box(), nullptr);
    EXPECT_FALSE(f.shows("k7-Pq2-zz"));
}

// While a request waits, the buttons wait with it: a press reaches nothing.
TEST(AdminDashboard, ItsButtonsAreDisabledWhileARequestWaits) {
    DashboardFixture f;
    testing::ScriptedAnswer held =
        testing::ScriptedAnswer::json(Record{{"username", "Lina"}, {"password", "k7-Pq2-zz"}});
    held.held = true;
    f.session.server.answer("POST", "/admin/password", held);
    Button* ask = f.dialog->password_button();
    Button* refresh = f.dialog->refresh_button();
    f.type("lina");
    f.press(ask);
    // Clicked directly and not through press(), which would wait for an idle dashboard while the
    // answer is held.
    QTest::mouseClick(ask, Qt::LeftButton, {}, ask->rect().center());
    // Waiting for the request to reach the server makes sure the checks below see the dashboard in
    // the middle of it.
    ASSERT_TRUE(f.until([&] { return f.session.server.count("/admin/password") == 1; }));
    EXPECT_TRUE(f.dialog->busy());
    EXPECT_FALSE(ask->isEnabled());
    EXPECT_FALSE(refresh->isEnabled());
    // The count is taken before the click, since opening the dashboard already made one load.
    const int loads = f.session.server.count("/admin/dashboard");
    QTest::mouseClick(refresh, Qt::LeftButton, {}, refresh->rect().center());
    f.frame();
    EXPECT_EQ(f.session.server.count("/admin/dashboard"), loads);
    f.session.server.release("/admin/password");
    f.loaded();
    ASSERT_NE(f.dialog->password_box(), nullptr);
    EXPECT_TRUE(ask->isEnabled());
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_EQ(f.session.server.count("/admin/password"), 1);
}

TEST(AdminDashboard, ARefusedPasswordShowsNoBoxAndKeepsThePseudo) {
    DashboardFixture f;
    f.session.server.answer_json("POST", "/admin/password", Record{{"detail", "Inconnu"}}, 404);
    f.type("Nemo");
    f.press(f.dialog->password_button());
    f.press(f.dialog->password_button());
    ASSERT_TRUE(f.until([&] { return f.session.server.count("/admin/password") == 1; }));
    f.loaded();
    EXPECT_EQ(f.dialog->password_box(), nullptr);
    EXPECT_EQ(f.dialog->pseudo_field()->text(), "Nemo");
    // The pseudo stays for a correction but the confirmation is gone, so trying again takes two
    // presses.
    EXPECT_TRUE(f.dialog->confirm_for().isEmpty());
}

TEST(AdminDashboard, TheClipboardForgetsThePasswordAfterAMinuteOrWhenTheDashboardGoes) {
    // Declared before the fixture and so destroyed after it: the dashboard lives and dies under
    // the manual clock, and its one-minute delay moves only through advance().
    ManualFrames frames;
    QClipboard* clipboard = QGuiApplication::clipboard();
    DashboardFixture f;
    f.session.server.answer_json("POST", "/admin/password",
                                 Record{{"username", "Lina"}, {"password", "k7-Pq2-zz"}});
    // Leaves a password box open, which copy() relies on, as it uses the box without checking it.
    // Typing needs no clearing first: a successful request empties the field and a new dashboard
    // starts with an empty one.
    const auto ask = [&] {
        f.type("Lina");
        f.press(f.dialog->password_button());
        f.press(f.dialog->password_button());
        ASSERT_TRUE(f.until([&] { return f.dialog->password_box() != nullptr; }));
    };
    const auto copy = [&] { f.press(f.dialog->password_box()->copy_button()); };

    ask();
    copy();
    EXPECT_EQ(clipboard->text(QClipboard::Clipboard), "k7-Pq2-zz");
    // Some platforms, X11 among them, have a second clipboard filled by selecting text and pasted
    // with the middle button. The password must not land there.
    if (clipboard->supportsSelection()) {
        EXPECT_NE(clipboard->text(QClipboard::Selection), "k7-Pq2-zz");
    }
    EXPECT_NE(std::find(f.session.log.begin(), f.session.log.end(), "notice: Mot de passe copié."),
              f.session.log.end());
    // Just under the minute the password must still be there to paste; 1.1 seconds more makes 60.1
    // and it must be gone.
    FrameClock::instance().advance(59.0);
    EXPECT_EQ(clipboard->text(QClipboard::Clipboard), "k7-Pq2-zz");
    FrameClock::instance().advance(1.1);
    EXPECT_TRUE(clipboard->text(QClipboard::Clipboard).isEmpty());

    // Another text copied since is left alone.
    copy();
    clipboard->setText("autre chose");
    // The delay runs out here too, but the clipboard no longer holds the password, so clearing it
    // would destroy something the user copied.
    FrameClock::instance().advance(61.0);
    EXPECT_EQ(clipboard->text(QClipboard::Clipboard), "autre chose");

    // Hidden: cleared at once.
    copy();
    // No time is advanced between the copy and the check, so hiding alone has to do the clearing.
    f.dialog->hide();
    EXPECT_TRUE(clipboard->text(QClipboard::Clipboard).isEmpty());

    // Freed: cleared too; a new dashboard shows no password.
    f.make();
    ask();
    copy();
    // Deletes the dashboard while its copy is less than a minute old. No timer is left to clear
    // the clipboard later, so it must happen as the dashboard goes.
    f.make();
    EXPECT_TRUE(clipboard->text(QClipboard::Clipboard).isEmpty());
    EXPECT_EQ(f.dialog->password_box(), nullptr);
    EXPECT_FALSE(f.shows("k7-Pq2-zz"));
}

}  // namespace
}  // namespace ardanel
