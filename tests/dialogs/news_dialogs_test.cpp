// The news page with its event cards, the event page and the notification pop-up, pressed
// through their buttons.

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/settings_file.h"
#include "dialogs/event_dialog.h"
#include "dialogs/news_dialog.h"
#include "dialogs/notify_dialog.h"
#include "net/web_push.h"
#include "overlay_fixture.h"
#include "support/fake_page_host.h"
#include "ui/bar.h"
#include "ui/picture_box.h"

namespace ardanel {
namespace {

using testing::OverlayFixture;

// Feeds small news and event catalogues, plus push answers, to three dialogs and reads back the
// labels, buttons and picture ids they show. The two JSON texts become the session's data files,
// so expected lines such as "Encore 3 jours" follow from their dates and the day _on_day() sets
// before a page opens. The notification tests run against NotifyRun, which joins a scripted server
// to a fake web page. The entries are deliberately uneven: ids out of order, a month 13, a date
// that is a word, markup in a title and picture ids that are paths.
const char* NEWS = R"({"news": [
  {"id": 2, "tag": "Graphismes", "date": "2026-03-07", "title": "<b>Deux</b>", "body": "Corps"},
  {"id": 5, "tag": "Nouveautés", "date": "2026-13-07", "title": "Cinq", "body": "",
   "illustration": "../../secret"},
  {"id": 1, "tag": "Équilibrage", "date": "hier", "title": "Un", "body": ""}]})";

// Seen on 2026-10-09: "fete" runs until the 12th, "braises" starts tomorrow.
const char* EVENTS = R"({"events": [
  {"id": "fete", "name": "Fête des lanternes", "start": "2026-10-05", "end": "2026-10-12",
   "color": "zzz", "illustration": "../x", "desc": "Une fête.", "bonus": {"or": 1.5},
   "points": {"name": "Flammes", "daily_cap": 8},
   "missions": [{"id": "difficiles", "goal": 6, "points": 2, "text": "Gagne 6 combats"},
                {"id": "quetes", "goal": 2, "points": 1, "text": "Deux quêtes"}],
   "milestones": [{"at": 30, "gems": 20}, {"at": 60, "title": "porte"},
                  {"at": 100, "cosmetic": "cape:cape_x"}]},
  {"id": "braises", "name": "Braises", "start": "2026-10-10", "end": "2026-10-20",
   "color": "7cc8ff"},
  {"id": "libre", "name": "Libre", "start": "2026-10-01", "end": "2026-10-30",
   "missions": [{"id": "quetes", "goal": 2, "points": 1, "text": "Deux quêtes"}],
   "milestones": [{"at": 5, "cosmetic": "aura:halo"}]}],
  "titles": {"porte": {"name": "Porte-lanterne", "how": "Fête"}}})";

// The keys are paths inside the session's data, and offline the pages have only these entries to
// show. A fresh map is returned per call because the fixture takes it by value and moves it into
// the session.
std::map<std::string, std::string> _files() {
    return {{"data/news.json", NEWS}, {"data/events.json", EVENTS}};
}

// Sets the app clock to noon of the given day. Noon leaves twelve hours on both sides, so a time
// zone offset below that cannot shift the date. For 2026-10-09 it is 20735 * 86400 + 43200 =
// 1791547200. Call it before opening a page that counts days.
template <class F>
void _on_day(F& f, int y, int m, int d) {
    f.clock.clock.set_unix_time(double(days_from_civil(y, m, d) * 86400 + 12 * 3600));
}

using NewsFixture = OverlayFixture<NewsDialog>;

TEST(NewsDialog, OpeningMarksTheNotesSeenAndShowsThemPlain) {
    // false means offline, so the page is filled from the two files.
    NewsFixture f(false, _files());
    _on_day(f, 2026, 10, 9);
    f.dialog->open();
    // filled() counts the fills: 1 after this opening, 2 after the second one below. Waiting on
    // the exact number keeps the later checks from reading the labels of the first fill.
    ASSERT_TRUE(f.wait_until([&] { return f.dialog->filled() == 1; }));
    // The highest id counts, not the first or the last in the file: the notes come as 2, 5, 1 and
    // the mark becomes 5.
    EXPECT_EQ(f.player().news_seen, 5);
    // Reading the settings file back through a separate object proves that the mark reached the
    // disk and not just the player state.
    SettingsFile cfg;
    ASSERT_TRUE(cfg.load(f.session.folder.file(PlayerData::LOCAL_SETTINGS)));
    EXPECT_EQ(cfg.get_int(PlayerData::NEWS_SECTION, PlayerData::NEWS_KEY), 5);
    const QStringList lines = f.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Événements")));
    EXPECT_TRUE(lines.contains(QStringLiteral("NOUVEAUTÉS  ·  NOUVEAU")));
    EXPECT_TRUE(lines.contains(QStringLiteral("7 mars")));
    // A date that cannot be read is shown as written: month 13 and "hier" stay as they are, while
    // 2026-03-07 becomes "7 mars".
    EXPECT_TRUE(lines.contains(QStringLiteral("2026-13-07")));
    EXPECT_TRUE(lines.contains(QStringLiteral("hier")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<b>Deux</b>")));
    // "fete" ends on the 12th and today is the 9th, 12 - 9 = 3. "braises" starts on the 10th,
    // hence "Demain" on the next check.
    EXPECT_TRUE(lines.contains(QStringLiteral("Encore 3 jours")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Demain")));
    // Art ids from outside pass the allow-list; a tag picks the note's picture.
    QStringList arts;
    // The pictures carry their id in the "art_id" property, so the test can check which one was
    // chosen without comparing pixels.
    for (PictureBox* p : f.dialog->list()->findChildren<PictureBox*>(QStringLiteral("art")))
        arts << p->property("art_id").toString();
    // The event cards come before the notes. None of the three events has a usable illustration,
    // "fete" naming a path and the others nothing, so the first picture is the default one.
    EXPECT_EQ(arts.first(), QStringLiteral("event_default"));
    EXPECT_TRUE(arts.contains(QStringLiteral("news_update")));
    EXPECT_FALSE(arts.join(',').contains(QStringLiteral("secret")));
    f.screenshot("news_with_events");
    // The second opening: nothing is new any more.
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return f.dialog->filled() == 2; }));
    // The separator belongs to the search: the tag "NOUVEAUTÉS" itself contains "NOUVEAU", so
    // looking for the bare word would fail even with the marker gone.
    EXPECT_FALSE(f.lines().join('\n').contains(QStringLiteral("  ·  NOUVEAU")));
}

TEST(NewsDialog, AnEventCardOpensTheEventPage) {
    NewsFixture f(false, _files());
    _on_day(f, 2026, 10, 9);
    std::vector<QString> asked;
    // The page only asks for the event through the player's signal; what opens the event page is
    // connected elsewhere. Recording the ids is therefore enough here.
    QObject::connect(&f.player(), &PlayerData::open_event_requested,
                     [&](const QString& id) { asked.push_back(id); });
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return f.dialog->filled() == 1; }));
    // "braises" has no milestones: one button for "libre", one for "fete", by start.
    EXPECT_EQ(f.dialog->list()->findChildren<Button*>(QStringLiteral("rewards")).size(), 2u);
    // The card is found first, by the event id in its object name, because both cards have a
    // button called "rewards". The fixture's click() would press the first visible one, whichever
    // event it belongs to.
    QWidget* card = f.dialog->list()->findChild<QWidget*>(QStringLiteral("event_fete"));
    ASSERT_NE(card, nullptr);
    Button* rewards = card->findChild<Button*>(QStringLiteral("rewards"));
    ASSERT_NE(rewards, nullptr);
    QTest::mouseClick(rewards, Qt::LeftButton, {}, rewards->rect().center());
    // Comparing the whole vector also checks that one press sends one request.
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("fete")});
}

TEST(NewsDialog, OnlineTheServersFeedIsShown) {
    NewsFixture f(true, _files());
    // The answer has to be scripted before open(), which sends the request. Its empty event list
    // differs from the local file on purpose: if "Événements" appeared, the page would be mixing
    // both sources.
    f.session.server.answer_json(
        "GET", "/news",
        {{"news", {{{"id", 99}, {"tag", "serveur"}, {"date", "2026-10-01"}, {"title", "Du serveur"}}}},
         {"events", Record::array()}});
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return f.dialog->filled() == 1; }));
    EXPECT_TRUE(f.has_line(QStringLiteral("Du serveur")));
    EXPECT_TRUE(f.has_line(QStringLiteral("SERVEUR  ·  NOUVEAU")));
    EXPECT_FALSE(f.has_line(QStringLiteral("Événements")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Notes de mise à jour")));
    EXPECT_EQ(f.requests("/news").size(), 1u);
    // The seen mark takes the highest id of the local file, 5, and not the 99 of the note the
    // server sent.
    EXPECT_EQ(f.player().news_seen, 5);
}

// ---- The event page ---------------------------------------------------------------------------

using EventFixture = OverlayFixture<EventDialog>;

TEST(EventDialog, PointsMilestonesAndAnEarlierDaysProgress) {
    EventFixture f(false, _files());
    _on_day(f, 2026, 10, 9);
    // The saved day is the 8th while the clock says the 9th. Points and claimed milestones last
    // for the whole event, but the daily counters are shown as zero: combat 5 reads 0 / 8,
    // "difficiles" 4 reads 0 / 6 and the finished "quetes" reads 0 / 2.
    f.player().event_progress = Record::parse(R"({"fete": {"points": 45, "claimed": [30],
        "day": "2026-10-08", "combat_today": 5, "missions": {"difficiles": 4},
        "missions_done": ["quetes"]}})");
    f.dialog->open_event(QStringLiteral("fete"));
    f.frame();
    const QStringList lines = f.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Tes Flammes : 45")));
    // The next milestone is the first one above the points: 30 is passed, so 60 is next and 60 -
    // 45 = 15 are left.
    EXPECT_TRUE(lines.contains(QStringLiteral("Prochain palier : 60 (encore 15)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Flammes de combat aujourd'hui : 0 / 8")));
    EXPECT_TRUE(lines.contains(QStringLiteral("0 / 6 · +2 Flammes")));
    EXPECT_TRUE(lines.contains(QStringLiteral("0 / 2 · +1 Flammes")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Obtenu ✓")));
    EXPECT_TRUE(lines.contains(QStringLiteral("À 60 (45 / 60)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("À 100 (45 / 100)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Encore 3 jours")));
    Bar* bar = f.dialog->findChild<Bar*>(QStringLiteral("next_bar"));
    ASSERT_NE(bar, nullptr);
    // The bar runs from zero to the next milestone, 45 of 60, and not from the previous one, which
    // would give 15 of 30.
    EXPECT_EQ(bar->maximum(), 60);
    EXPECT_EQ(bar->value(), 45);
    const auto cosmetic = f.dialog->list()->findChildren<PictureBox*>(QStringLiteral("cosmetic"));
    ASSERT_EQ(cosmetic.size(), 1u);
    // A cosmetic is written "slot:id". The cape slot keeps its name in the picture id, while the
    // "aura:halo" of "libre" is looked up as an outfit.
    EXPECT_EQ(cosmetic[0]->property("art_id").toString(), QStringLiteral("avatar_cape_cape_x"));
    f.screenshot("event_page");

    // Today's progress counts.
    f.player().event_progress["fete"]["day"] = "2026-10-09";
    // Writing into the record sends no signal, so changed() is emitted by hand to make the open
    // page redraw. The same counters now count, since their day is today.
    Q_EMIT f.player().changed();
    f.frame();
    EXPECT_TRUE(f.has_line(QStringLiteral("Flammes de combat aujourd'hui : 5 / 8")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Accomplie ✓ (+1 Flammes)")));
}

TEST(EventDialog, WhenLines) {
    EventFixture f(false, _files());
    // The end date is already outside the event: with an end on the 12th, the 11th is the last day
    // and the 12th reads as over. The 4th is one day before the start.
    const std::vector<std::tuple<int, const char*>> days = {
        {11, "Dernier jour !"}, {12, "Événement terminé."}, {4, "Commence demain"}};
    for (const auto& [day, text] : days) {
        // The clock moves before the page is reopened, and it even goes back from the 12th to the
        // 4th, so the line must be worked out anew at each opening.
        _on_day(f, 2026, 10, day);
        f.dialog->open_event(QStringLiteral("fete"));
        f.frame();
        EXPECT_TRUE(f.has_line(QString::fromUtf8(text))) << day;
        // An event that is over or not yet begun still opens its page; only an unknown id hides
        // it.
        EXPECT_TRUE(f.dialog->isVisible());
    }
}

TEST(EventDialog, NoPointsBlockAndUnknownIds) {
    EventFixture f(false, _files());
    _on_day(f, 2026, 10, 9);
    f.dialog->open_event(QStringLiteral("libre"));
    f.frame();
    EXPECT_EQ(f.dialog->findChild<QWidget*>(QStringLiteral("points")), nullptr);
    EXPECT_TRUE(f.has_line(QStringLiteral("Missions du jour")));
    // Without a "points" object there is no currency name, and the mission line falls back to the
    // plain word "points".
    EXPECT_TRUE(f.has_line(QStringLiteral("0 / 2 · +1 points")));
    const auto cosmetic = f.dialog->list()->findChildren<PictureBox*>(QStringLiteral("cosmetic"));
    ASSERT_EQ(cosmetic.size(), 1u);
    EXPECT_EQ(cosmetic[0]->property("art_id").toString(), QStringLiteral("avatar_outfit_halo"));
    // "braises" has neither missions nor milestones.
    f.dialog->open_event(QStringLiteral("braises"));
    f.frame();
    EXPECT_FALSE(f.has_line(QStringLiteral("Missions du jour")));
    EXPECT_FALSE(f.has_line(QStringLiteral("Les missions reviennent chaque jour à minuit.")));
    // An id the catalogue lacks hides the page.
    f.dialog->open_event(QStringLiteral("serveur_seul"));
    // The page was visible with "braises" just before, so this checks that it really hides. No
    // frame is needed, as hiding takes effect at once.
    EXPECT_FALSE(f.dialog->isVisible());
}

// ---- Notifications ----------------------------------------------------------------------------

constexpr const char* KEY = "CLE";
// What the page hands over as the second argument of a successful "ask": the browser's
// subscription as JSON text.
constexpr const char* SUBSCRIPTION = R"({"endpoint":"https://push.example/abc"})";

// One notification dialog with its page and server. The constructor scripts the successful path,
// and a test changes the status or an answer before it opens the dialog or presses a button. The
// page is declared before the fixture, so it is destroyed after it.
struct NotifyRun {
    explicit NotifyRun(bool online = true) : f(online, {{WebPush::SCRIPT, "/* push */"}}) {
        // The handler reads the status field when it is called, so a value set after construction
        // still counts.
        page.on(WebPush::OBJECT, "status",
                [this](const PageArgs&, const PageCallback&) { return status; });
        f.session.server.answer_json("GET", "/push/key", {{"key", KEY}});
        // The state sent back carries one device. The dialog needs that count, together with a
        // granted status, to show itself as active.
        f.session.server.answer_json("POST", "/push/subscribe", {{"state", {{"push_devices", 1}}}});
        f.session.server.answer_json("POST", "/push/unsubscribe", {{"ok", true}});
    }
    // Makes the page answer a method during the call itself. Without such a handler the callback
    // stays with the page until answer_last(). The arguments are captured by copy because the
    // handler outlives this call.
    void answer_at_once(const std::string& method, PageArgs args) {
        page.on(WebPush::OBJECT, method, [args](const PageArgs&, const PageCallback& callback) {
            callback(args);
            return Record();
        });
    }
    QString status_line() const { return f.dialog->status_label()->text(); }
    testing::FakePageHost page;  // outlives the run's push bridge
    Record status = "granted";
    OverlayFixture<NotifyDialog> f;
};

TEST(NotifyDialog, TheSixStates) {
    struct Case {
        const char* state;
        int64_t devices;
        bool off;
        const char* line;
        bool enable, disable;
    };
    // Only "granted" with at least one device and the off flag unset counts as active; without the
    // device or with the flag set, the dialog offers to enable again. An unknown status such as
    // "bizarre" is treated like "unsupported".
    const std::vector<Case> cases = {
        {"unsupported", 0, false, "Les notifications marchent dans le jeu web installé sur ton "
                                  "téléphone (ou dans Chrome sur ordinateur).", false, false},
        {"bizarre", 0, false, "Les notifications marchent dans le jeu web installé sur ton "
                              "téléphone (ou dans Chrome sur ordinateur).", false, false},
        {"install", 0, false, "Sur iPhone, installe d'abord le jeu : Menu → Réglages → « Installer "
                              "l'application », puis ouvre Ardanel depuis l'écran d'accueil et "
                              "reviens ici.", false, false},
        {"denied", 0, false, "Les notifications sont bloquées pour Ardanel. Autorise-les dans les "
                             "réglages du téléphone (Notifications → Ardanel), puis reviens ici.",
         false, false},
        {"default", 0, false, "Désactivées sur cet appareil.", true, false},
        {"granted", 1, false, "Activées sur cet appareil ✓", false, true},
        {"granted", 1, true, "Désactivées sur cet appareil.", true, false},
        {"granted", 0, false, "Désactivées sur cet appareil.", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.devices) + " " + (c.off ? "off" : ""));
        // A new run per case, so no status or device count carries over from the case before.
        NotifyRun r;
        r.status = c.state;
        r.f.player().push_devices = c.devices;
        r.f.player().push_off = c.off;
        r.f.dialog->open();
        r.f.frame();
        EXPECT_EQ(r.status_line(), QString::fromUtf8(c.line));
        // shown() returns null for a button that is absent or hidden, so both count as not
        // offered.
        EXPECT_EQ(r.f.shown("enable") != nullptr, c.enable);
        EXPECT_EQ(r.f.shown("disable") != nullptr, c.disable);
        EXPECT_NE(r.f.shown("close"), nullptr);
        if (c.disable) r.f.screenshot("notify_active");
    }
}

TEST(NotifyDialog, OfflineOnlyTheUnsupportedText) {
    // The page still reports "granted" here; being offline overrides it.
    NotifyRun r(false);
    r.f.dialog->open();
    r.f.frame();
    EXPECT_TRUE(r.status_line().startsWith(QStringLiteral("Les notifications marchent")));
    EXPECT_EQ(r.f.shown("enable"), nullptr);
    EXPECT_EQ(r.f.shown("disable"), nullptr);
    r.f.screenshot("notify_offline");
}

TEST(NotifyDialog, EnablingOkDeniedAndError) {
    {
        NotifyRun r;
        r.answer_at_once("ask", {"ok", SUBSCRIPTION});
        r.f.dialog->open();
        r.f.click("enable");
        // The disable button appears once the device count from the subscribe answer has reached
        // the player state, so the wait asks for it as well as for the end of the work.
        ASSERT_TRUE(r.f.wait_until([&] { return !r.f.dialog->busy() && r.f.shown("disable"); }));
        EXPECT_EQ(r.status_line(), QStringLiteral("Activées sur cet appareil ✓"));
        EXPECT_TRUE(r.f.log_has("notice: Notifications activées sur cet appareil."));
        r.answer_at_once("disable", {"ok", "https://push.example/abc"});
        r.f.click("disable");
        ASSERT_TRUE(r.f.wait_until([&] { return !r.f.dialog->busy() && r.f.shown("enable"); }));
        EXPECT_TRUE(r.f.log_has("notice: Notifications désactivées sur cet appareil."));
        EXPECT_EQ(r.f.requests("/push/unsubscribe").size(), 1u);
    }
    {
        NotifyRun r;
        r.answer_at_once("ask", {"denied"});
        r.f.dialog->open();
        r.f.click("enable");
        ASSERT_TRUE(r.f.wait_until([&] { return !r.f.dialog->busy(); }));
        EXPECT_TRUE(r.f.log_has("notice: Autorisation refusée : tu peux la donner plus tard dans "
                                "les réglages du téléphone."));
        // The page's status is still "granted" and no device was registered, so the line reads as
        // switched off and not as blocked.
        EXPECT_EQ(r.status_line(), QStringLiteral("Désactivées sur cet appareil."));
    }
    {
        NotifyRun r;
        // Takes the place of the key answer from the constructor, so it must come before the
        // press. No "ask" handler is set: if the flow got as far as the page, it would stay busy
        // and the wait below would fail.
        r.f.session.server.answer_json("GET", "/push/key", {{"key", ""}});
        r.f.dialog->open();
        r.f.click("enable");
        ASSERT_TRUE(r.f.wait_until([&] { return !r.f.dialog->busy(); }));
        EXPECT_TRUE(r.f.log_has("notice: Impossible d'activer les notifications pour l'instant. "
                                "Réessaie après avoir rechargé le jeu."));
        EXPECT_NE(r.f.shown("enable"), nullptr);
    }
}

TEST(NotifyDialog, ASecondPressWhileBusyDoesNothing) {
    NotifyRun r;
    r.f.dialog->open();
    r.f.click("enable");  // the page keeps the callback: the enabling waits
    // click() returns after a single frame, which can be before the page has been asked, so the
    // test waits for the stored callback.
    ASSERT_TRUE(r.f.wait_until([&] {
        return !r.page.callbacks(WebPush::OBJECT, "ask").empty();
    }));
    EXPECT_TRUE(r.f.dialog->busy());
    // The second press is blocked by the disabled button. click() would fail its own check on it,
    // so the state is tested instead.
    EXPECT_FALSE(r.f.enabled("enable"));
    EXPECT_EQ(r.page.callbacks(WebPush::OBJECT, "ask").size(), 1u);
    r.page.answer_last(WebPush::OBJECT, "ask", {"ok", SUBSCRIPTION});
    ASSERT_TRUE(r.f.wait_until([&] { return !r.f.dialog->busy(); }));
    EXPECT_EQ(r.f.requests("/push/subscribe").size(), 1u);
}

}  // namespace
}  // namespace ardanel
