// The update banner on fakes: the web road against a scripted page, the pack road against a
// scripted pack site, the idle builds, and its layer above the main screen.
#include "ui/update_banner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>
#include <QUrl>
#include <memory>

#include "engine/frame_clock.h"
#include "engine/text_label.h"
#include "shell_fixture.h"
#include "state/content_pack.h"
#include "support/fake_page_host.h"
#include "support/scoped_env.h"
#include "support/test_output.h"
#include "support/test_server.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

using testing::FakePageHost;
using testing::ScopedClock;
using testing::ScopedEnv;
using testing::ScriptedAnswer;
using testing::TempDir;
using testing::TestServer;

// The rigs that expect an active banner need this stamp to differ from "dev", which switches the
// checks off.
const QString OURS = QString::fromLatin1(BuildInfo::BUILD);
// OLDER and NEWER are both simply stamps other than ours: an offer depends on difference, not on
// order.
const QString OLDER = QStringLiteral("20200101-000000");
const QString NEWER = QStringLiteral("20991231-235959");
constexpr double FRAME = 1.0 / 60.0;

// Catches what the banner opens with the system's handler.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Qt calls the handler by its slot name, so open() must stay a slot taking a QUrl, and the
    // class needs its meta-object, hence the moc include at the end of the file.
    UrlCatcher() {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    // URL handlers belong to the whole process; both schemes go back to the system for the tests
    // that follow.
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> opened;

  public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url); }
};

// A themed window with one banner, the frame clock and the application clock stepped together.
struct BannerRig {
    // Declared before the window, so it is built first and destroyed last: the banner, a child of
    // the window, lives entirely under this clock.
    ScopedClock clock;
    QWidget window;
    // Owned by the window through Qt's parent link; the rig never deletes it.
    UpdateBanner* banner = nullptr;
    int quits = 0;

    BannerRig(BuildDescriptor build, PageHost& host) {
        // From here frames come from frame() and not from real time, which lets a test cross
        // minutes in a moment and stop just short of a deadline.
        FrameClock::instance().set_manual(true);
        theme_root(&window);
        window.resize(1100, 700);
        window.show();
        // The application becomes active with its first window: a regained focus of its own
        // that no test asks for.
        (void)QTest::qWaitForWindowActive(&window, 1000);
        // Delivers what is left of the activation before the banner exists. An activation reaching
        // the banner would start a check and upset the fetch counts.
        QCoreApplication::processEvents();
        banner = new UpdateBanner(&window, host, std::move(build));
        // Counts the request to quit, so the test process goes on after the button is pressed.
        banner->set_quit([this] { ++quits; });
    }
    // One frame: the events of now, then the frame itself (no event between the frame and what
    // the test reads next).
    void frame() {
        QCoreApplication::processEvents();
        // Time moves before the step, so whatever the frame runs reads the time of that frame.
        clock.clock.advance(FRAME);
        FrameClock::instance().step(FRAME);
    }
    void run(double seconds) {
        // The added half rounds to the nearest frame: 2.9 s gives int(174.5) = 174 frames. With
        // plain truncation, a product a hair under a whole number would lose one.
        for (int i = 0, n = int(seconds * 60.0 + 0.5); i < n; ++i) frame();
    }
    // For answers that travel over real sockets. The limit is in real milliseconds, while each
    // poll also steps the stepped clock by one frame, so the banner's own timers keep running
    // during the wait.
    bool until(const std::function<bool()>& done, int ms = 5000) {
        return QTest::qWaitFor(
            [&] {
                frame();
                return done();
            },
            ms);
    }
    // The press is handled inside mouseClick; the frame after it lets its effects show. The clock
    // is therefore 1/60 s past the press on return, well within the 0.1 s that the snooze checks
    // allow.
    void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        frame();
    }
    void screenshot(const std::string& name) {
        testing::save_screenshot(window, name);
    }
};

// A page whose version file holds `published` (null: the page never fetched one).
struct Page {
    FakePageHost host;
    Record published;
    // The script handler keeps a pointer to this object, so a Page must stay where it was built.
    explicit Page(Record stamp = Record()) : published(std::move(stamp)) {
        // Plays the fetch of the version file: a script naming version.txt stores the stamp at
        // once in window.ardanelOnline, where the banner looks later. `published` is read at each
        // call, so a test can change it between two checks.
        host.on_script([this](const std::string& source) {
            if (source.find("version.txt") != std::string::npos && !published.is_null()) {
                host.put("window", "ardanelOnline", published);
            }
            return Record();
        });
    }
    // Counted from the host's log, so clear_log() would bring it back to zero.
    size_t fetches() const {
        size_t n = 0;
        for (const std::string& line : host.lines("script"))
            n += line.find("version.txt") != std::string::npos;
        return n;
    }
};

// A stamp is offered when, once trimmed, it is not empty, has at most 40 characters and differs
// from ours. Forty "é" take 80 bytes in UTF-8 and still pass, so the length must be taken after
// decoding.
TEST(UpdateBannerStamps, WhatAPublishedStampOffers) {
    struct Row {
        QByteArray file;
        bool offered;
    };
    const std::vector<Row> rows = {
        {OURS.toLatin1(), false},
        {OURS.toLatin1() + "\r\n", false},                 // CRLF trimmed
        {"\xEF\xBB\xBF" + OURS.toLatin1() + "\n", false},  // the byte-order mark dropped
        {"  " + OLDER.toLatin1() + " \n", true},           // older is offered as well
        {NEWER.toLatin1(), true},
        {QByteArray(40, 'a'), true},
        {QByteArray(41, 'a'), false},
        {"", false},
        {" \r\n\t", false},
        {QString(40, QChar(0x00e9)).toUtf8(), true},  // counted in characters
        {QString(41, QChar(0x00e9)).toUtf8(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file.toStdString());
        EXPECT_EQ(UpdateBanner::offered(UpdateBanner::version_text(row.file), OURS), row.offered);
    }
}

TEST(UpdateBannerWeb, ShowsThreeSecondsAfterACheckForAnyOtherStamp) {
    struct Row {
        Record published;
        bool shows;
    };
    const std::vector<Row> rows = {
        {OURS.toStdString(), false},
        {OLDER.toStdString(), true},
        {NEWER.toStdString(), true},
        {std::string(40, 'x'), true},
        {std::string(41, 'x'), false},
        {"", false},
        {Record(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(dump_json(row.published));
        // Built before the rig, so the host outlives the banner that uses it.
        Page page(row.published);
        BannerRig rig({BuildKind::web, OURS}, page.host);
        ASSERT_TRUE(rig.banner->active());
        // Called by hand because the first timed check comes at 8 s; the 3.1 s run here stay clear
        // of it, and the fetch count stays at one.
        rig.banner->check();
        EXPECT_EQ(page.fetches(), 1u);
        // The check fetches first and reads the result three seconds later. The two runs frame
        // that moment: 2.9 s is too early, 3.1 s is past it.
        rig.run(2.9);
        EXPECT_FALSE(rig.banner->isVisible());
        rig.run(0.2);
        EXPECT_EQ(rig.banner->isVisible(), row.shows);
        if (row.shows && row.published == OLDER.toStdString()) {
            EXPECT_EQ(rig.banner->text_label()->text(),
                      "Une nouvelle version d'Ardanel vient d'être mise en ligne. Rafraîchis la "
                      "page pour en profiter.");
            EXPECT_EQ(rig.banner->action_button()->text(), "Rafraîchir");
            EXPECT_TRUE(rig.banner->later_button()->isVisible());
            rig.screenshot("update_banner_web");
        }
    }
}

// One timeline on the stepped clock, with times counted from the start of the rig. The steps
// depend on each other: changing the length of one run moves all the later ones against the
// banner's timers.
TEST(UpdateBannerWeb, TimersSnoozeAndFocus) {
    Page page(NEWER.toStdString());
    BannerRig rig({BuildKind::web, OURS}, page.host);
    rig.banner->check();
    rig.run(3.1);
    ASSERT_TRUE(rig.banner->isVisible());
    // The first timed check (8 s) finds the panel shown and does nothing.
    rig.run(6.9);
    EXPECT_EQ(page.fetches(), 1u);
    // "Plus tard" at 10 s: no check before 310 s, so the periodic one at 300 s does nothing.
    const double pressed_at = app_clock().unix_time();
    rig.click(rig.banner->later_button());
    EXPECT_FALSE(rig.banner->isVisible());
    EXPECT_NEAR(rig.banner->snoozed_until(), pressed_at + UpdateBanner::SNOOZE, 0.1);
    // Emitted by hand to play a regained focus. During the snooze even this must not fetch.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(page.fetches(), 1u);
    // From now on the page publishes our own stamp.
    page.published = OURS.toStdString();
    // Periodic checks fall on multiples of 60 s, and the snooze swallows those up to 300 s. The
    // first to count is at 360 s: at 359.8 s there is still one fetch, at 360.2 s there are two.
    rig.run(349.8);  // 359.8 s since the start
    EXPECT_EQ(page.fetches(), 1u);
    rig.run(0.4);
    EXPECT_EQ(page.fetches(), 2u);
    // Nothing shows; regaining the focus checks at once.
    rig.run(3.1);
    EXPECT_FALSE(rig.banner->isVisible());
    // Losing the focus must not check; the next line but one shows that coming back does, without
    // waiting for a timer.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(page.fetches(), 2u);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(page.fetches(), 3u);
    // This starts at about 363.3 s and ends at about 423.3 s, so it crosses 420 s and not 480 s:
    // exactly one more fetch.
    rig.run(60.0);  // 420 s: the next periodic check
    EXPECT_EQ(page.fetches(), 4u);
}

// The first fetch stores nothing, the second, at 1 s, stores a new stamp.
TEST(UpdateBannerWeb, ChecksOverlapEachRunningToItsEnd) {
    Page page;
    BannerRig rig({BuildKind::web, OURS}, page.host);
    rig.banner->check();
    rig.run(1.0);
    page.published = NEWER.toStdString();
    rig.banner->check();  // the focus came back during the first wait
    EXPECT_EQ(page.fetches(), 2u);
    // At 3.2 s the first check's wait is over and the second's, due at 4 s, is not. A visible
    // banner therefore proves that the second check did not cancel or restart the first.
    rig.run(2.2);  // the first read finds the stamp the second fetch stored
    EXPECT_TRUE(rig.banner->isVisible());
}

TEST(UpdateBannerWeb, RefreshReloadsPastTheCaches) {
    Page page(NEWER.toStdString());
    BannerRig rig({BuildKind::web, OURS}, page.host);
    rig.banner->check();
    rig.run(3.1);
    ASSERT_TRUE(rig.banner->isVisible());
    // Drops the scripts of the check, so that the single script expected below is the one sent by
    // the click.
    page.host.clear_log();
    rig.click(rig.banner->action_button());
    const std::vector<std::string> scripts = page.host.lines("script");
    ASSERT_EQ(scripts.size(), 1u);
    // The service worker and the caches must go along with the reload, since either could answer
    // it with the old files. All three parts are looked for in the same script.
    EXPECT_NE(scripts[0].find("unregister"), std::string::npos);
    EXPECT_NE(scripts[0].find("caches.delete"), std::string::npos);
    EXPECT_NE(scripts[0].find("location.reload"), std::string::npos);
}

TEST(UpdateBannerIdle, DevAndPlainDesktopBuildsNeverCheck) {
    TestServer site;
    TempDir folder;
    // Set for every row, so the pack site is within reach even where no ContentPack is made, and
    // the empty request log means something.
    ScopedEnv packs("ARDANEL_CONTENU", QString::fromStdString(folder.path().string()));
    ScopedEnv address("ARDANEL_CONTENU_URL", QString::fromStdString(site.url()));
    struct Row {
        BuildDescriptor build;
        bool with_packs;
    };
    const std::vector<Row> rows = {
        {{BuildKind::web, QStringLiteral("dev")}, false},
        {{BuildKind::android, QStringLiteral("dev")}, true},
        {{BuildKind::desktop, QStringLiteral("dev")}, true},
        {{BuildKind::desktop, OURS}, false},
    };
    for (const Row& row : rows) {
        std::unique_ptr<ContentPack> pack;
        // The pack is what separates the last desktop row from an active one: with the same stamp
        // and a ContentPack, the pack tests below get a banner that checks.
        if (row.with_packs) pack = std::make_unique<ContentPack>();
        Page page(NEWER.toStdString());
        BannerRig rig(row.build, page.host);
        EXPECT_FALSE(rig.banner->active());
        // An idle banner makes no timers at all, rather than timers that do nothing.
        EXPECT_TRUE(rig.banner->findChildren<Ticker*>().isEmpty());
        // Long enough for the first timed check at 8 s and several periodic ones. Focus and a
        // direct call follow, then 4 s to cover the three-second read, so each way into a check is
        // tried.
        rig.run(400.0);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        rig.banner->check();
        rig.run(4.0);
        EXPECT_FALSE(rig.banner->isVisible());
        EXPECT_TRUE(page.host.lines("script").empty());
        EXPECT_TRUE(site.requests().empty());
    }
}

// ---- Content packs --------------------------------------------------------------------------

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The signature picks the road: ContentPack::SIGNATURE offers the pack, another one asks for a new
// application. An empty digest means the true hash of `pack`; passing one makes a manifest that
// the download will not match.
ScriptedAnswer manifest(const QString& signature, const QByteArray& pack, QString digest = {}) {
    Record rec = Record::object();
    rec["build"] = NEWER.toStdString();
    rec["signature"] = signature.toStdString();
    rec["size"] = pack.size();
    rec["sha256"] = (digest.isEmpty() ? sha256(pack) : digest).toStdString();
    return ScriptedAnswer::json(rec);
}

// A desktop run with packs switched on, against a scripted pack site.
struct PackSite {
    // The order of the members matters: the environment values are computed from the server and
    // the folder, so these come first. Destruction runs the other way, the pack going before the
    // environment and the server.
    TestServer site;
    TempDir folder;
    ScopedEnv packs{"ARDANEL_CONTENU", QString::fromStdString(folder.path().string())};
    ScopedEnv address{"ARDANEL_CONTENU_URL", QString::fromStdString(site.url())};
    FakePageHost host;
    std::unique_ptr<ContentPack> pack;
    PackSite() {
        host.page = false;
        // Made in the body, once both variables are set and the host is configured.
        pack = std::make_unique<ContentPack>();
    }
};

TEST(UpdateBannerPacks, OfferDownloadReadyAndQuit) {
    PackSite s;
    const QByteArray body(48, 'p');
    s.site.answer("GET", "/contenu.json", manifest(ContentPack::SIGNATURE, body));
    ScriptedAnswer served = ScriptedAnswer::text(body, 200, "application/octet-stream");
    // Slows the body down so that the download spans several frames and can be seen partway.
    served.trickle_ms = 15;
    s.site.answer("GET", "/contenu.pck", served);
    BannerRig rig({BuildKind::desktop, OURS}, s.host);
    ASSERT_TRUE(rig.banner->active());
    // The pack road is not tied to the platform: a desktop build with packs switched on takes it
    // too.
    ASSERT_TRUE(rig.banner->android());
    // The mode before any check has answered; the banner is hidden, so nobody sees it.
    EXPECT_EQ(rig.banner->mode(), "apk");
    EXPECT_FALSE(rig.banner->isVisible());
    rig.run(8.1);  // the first check asks the pack site
    // The stepped clock has brought the request, but its answer comes over a real socket, hence a
    // wait in real time.
    ASSERT_TRUE(rig.until([&] { return rig.banner->isVisible(); }));
    EXPECT_EQ(rig.banner->mode(), "contenu");
    // The 48 bytes of this pack are announced as 1 Mo.
    EXPECT_EQ(rig.banner->text_label()->text(),
              "Une mise à jour d'Ardanel est disponible (1 Mo). Elle se télécharge dans le jeu : "
              "pas besoin de réinstaller l'application.");
    EXPECT_EQ(rig.banner->action_button()->text(), "Mettre à jour");
    rig.screenshot("update_banner_pack_offer");

    rig.click(rig.banner->action_button());
    EXPECT_EQ(rig.banner->mode(), "telechargement");
    // A running download can be neither postponed nor started twice.
    EXPECT_FALSE(rig.banner->later_button()->isVisible());
    EXPECT_FALSE(rig.banner->action_button()->isEnabled());
    EXPECT_EQ(rig.banner->action_button()->text(), "Patiente…");
    bool partway = false;
    // The condition also does the checking, on each frame until the mode changes. It uses EXPECT
    // because ASSERT returns without a value, which a lambda returning bool does not allow.
    ASSERT_TRUE(rig.until([&] {
        if (rig.banner->mode() != "telechargement") return true;
        // Truncated, not rounded: 47 of 48 bytes would read 97 %. The label and the progress can
        // be compared because no event comes between the frame and this read.
        const int percent = int(s.pack->progress() * 100.0);
        EXPECT_EQ(rig.banner->text_label()->text(),
                  QStringLiteral("Téléchargement de la mise à jour… %1 %").arg(percent));
        if (percent > 0 && percent < 100 && !partway) {
            partway = true;
            rig.screenshot("update_banner_pack_download");
        }
        return false;
    }));
    // Without this, a download finished within one frame would pass having shown nothing but 0 %.
    EXPECT_TRUE(partway);
    EXPECT_EQ(rig.banner->mode(), "pret");
    EXPECT_EQ(rig.banner->text_label()->text(),
              "Mise à jour prête ! Ferme le jeu puis rouvre-le pour en profiter.");
    EXPECT_EQ(rig.banner->action_button()->text(), "Fermer le jeu");
    EXPECT_TRUE(rig.banner->action_button()->isEnabled());
    rig.screenshot("update_banner_pack_ready");
    rig.click(rig.banner->action_button());
    EXPECT_EQ(rig.quits, 1);

    // "Plus tard" on a ready pack hides it for good: later checks find it ready.
    rig.click(rig.banner->later_button());
    s.site.clear_log();
    // Goes past the snooze and then one whole period, so at least one periodic check falls after
    // the snooze. With the log just cleared, no request may appear: a ready pack is not asked for
    // again.
    rig.run(UpdateBanner::SNOOZE + UpdateBanner::CHECK_EVERY + 1.0);
    rig.run(1.0);
    EXPECT_FALSE(rig.banner->isVisible());
    EXPECT_TRUE(s.site.requests().empty());
}

TEST(UpdateBannerPacks, AFailedDownloadOffersToRetry) {
    PackSite s;
    const QByteArray body(16, 'p');
    // The digest given is not that of the body, so the pack arrives whole with status 200 and is
    // refused afterwards.
    s.site.answer("GET", "/contenu.json", manifest(ContentPack::SIGNATURE, body, QString(64, '0')));
    s.site.answer("GET", "/contenu.pck",
                  ScriptedAnswer::text(body, 200, "application/octet-stream"));
    BannerRig rig({BuildKind::android, OURS}, s.host);
    rig.banner->check();
    ASSERT_TRUE(rig.until([&] { return rig.banner->mode() == "contenu"; }));
    rig.click(rig.banner->action_button());
    ASSERT_TRUE(rig.until([&] { return rig.banner->mode() == "erreur"; }));
    EXPECT_TRUE(rig.banner->isVisible());
    EXPECT_EQ(rig.banner->text_label()->text(),
              "Le téléchargement de la mise à jour n'a pas abouti. Vérifie ta connexion et "
              "réessaie.");
    EXPECT_EQ(rig.banner->action_button()->text(), "Réessayer");
    EXPECT_TRUE(rig.banner->later_button()->isVisible());
    rig.screenshot("update_banner_pack_error");
    rig.click(rig.banner->action_button());
    // The retry must really download again, which shows as a second request for the pack.
    ASSERT_TRUE(rig.until([&] { return s.site.count("/contenu.pck") == 2; }));
}

TEST(UpdateBannerPacks, ANewerApplicationGoesByTheVersionFile) {
    // In place before the click, so the address is recorded here and no browser opens.
    UrlCatcher catcher;
    PackSite s;
    // A signature that is not ours: this pack cannot serve the running application, so the banner
    // turns to the version file of the package.
    s.site.answer("GET", "/contenu.json", manifest(QStringLiteral("0000000000aaaaaaaaaa"), {}));
    s.site.answer("GET", "/apk-version.txt",
                  ScriptedAnswer::text(NEWER.toLatin1() + "\r\n", 200, "text/plain"));
    BannerRig rig({BuildKind::android, OURS}, s.host);
    rig.banner->check();
    ASSERT_TRUE(rig.until([&] { return rig.banner->isVisible(); }));
    EXPECT_EQ(s.pack->state(), "apk");
    EXPECT_EQ(rig.banner->mode(), "apk");
    EXPECT_EQ(rig.banner->text_label()->text(),
              "Une nouvelle version de l'application Ardanel est disponible. Télécharge-la puis "
              "installe-la par-dessus : ta progression est gardée sur le serveur.");
    EXPECT_EQ(rig.banner->action_button()->text(), "Télécharger");
    const auto& log = s.site.requests();
    // The manifest first, then the version file, and nothing else; the pattern below relies on
    // that order. It leaves the last three digits of the time free for the frames stepped so far.
    ASSERT_EQ(log.size(), 2u);
    // Asked past every cache, with the Unix time in whole seconds.
    EXPECT_THAT(log[1].path, ::testing::MatchesRegex("/apk-version\\.txt\\?t=1767000[0-9]{3}"));
    rig.screenshot("update_banner_apk");
    const double pressed_at = app_clock().unix_time();
    // Opening the download also counts as "Plus tard": the panel hides and the snooze runs from
    // the press.
    rig.click(rig.banner->action_button());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toString().toStdString(), s.site.url() + "/ardanel.apk");
    EXPECT_FALSE(rig.banner->isVisible());
    EXPECT_NEAR(rig.banner->snoozed_until(), pressed_at + UpdateBanner::SNOOZE, 0.1);
}

TEST(UpdateBannerPacks, ADesktopRunHasNoPackageToOffer) {
    // Each name serves twice, choosing the manifest and giving the state that the pack must reach.
    for (const char* manifest_kind : {"apk", "absent"}) {
        SCOPED_TRACE(manifest_kind);
        PackSite s;
        if (std::string(manifest_kind) == "apk") {
            s.site.answer("GET", "/contenu.json",
                          manifest(QStringLiteral("0000000000aaaaaaaaaa"), {}));
        } else {
            s.site.answer("GET", "/contenu.json", ScriptedAnswer::text("", 404, "text/plain"));
        }
        // A valid newer stamp is on offer here, so a banner that asked for it would show; staying
        // hidden is then a real result.
        s.site.answer("GET", "/apk-version.txt",
                      ScriptedAnswer::text(NEWER.toLatin1(), 200, "text/plain"));
        BannerRig rig({BuildKind::desktop, OURS}, s.host);
        rig.banner->check();
        ASSERT_TRUE(rig.until([&] { return s.pack->state() == manifest_kind; }));
        // The pack's state is known by now; these frames leave room for a follow-up request before
        // the count is checked.
        rig.run(0.5);
        EXPECT_EQ(s.site.count("/apk-version.txt"), 0);
        EXPECT_FALSE(rig.banner->isVisible());
    }
}

// A manifest that is not JSON leaves the pack "absent", and on Android the version file is still
// asked for. Its status matters as well as its text: the 404 row carries a stamp that would be
// offered with a 200.
TEST(UpdateBannerPacks, VersionFilesThatOfferNothing) {
    struct Row {
        ScriptedAnswer answer;
    };
    const std::vector<Row> rows = {
        {ScriptedAnswer::text("\xEF\xBB\xBF" + OURS.toLatin1() + "\r\n", 200, "text/plain")},
        {ScriptedAnswer::text(QByteArray(41, '9'), 200, "text/plain")},
        {ScriptedAnswer::text(NEWER.toLatin1(), 404, "text/plain")},
        {ScriptedAnswer::text("", 200, "text/plain")},
    };
    for (const Row& row : rows) {
        PackSite s;
        s.site.answer("GET", "/contenu.json", ScriptedAnswer::text("pas du json", 200));
        s.site.answer("GET", "/apk-version.txt", row.answer);
        BannerRig rig({BuildKind::android, OURS}, s.host);
        rig.banner->check();
        ASSERT_TRUE(rig.until([&] { return s.site.count("/apk-version.txt") == 1; }));
        rig.run(0.5);
        // The count tells that the server has the request, while the answer may still be on its
        // way. The real 50 ms let it arrive, and the frames after it would show the banner if it
        // offered anything.
        QTest::qWait(50);
        rig.run(0.5);
        EXPECT_EQ(s.pack->state(), "absent");
        EXPECT_FALSE(rig.banner->isVisible());
    }
}

// ---- Its layer ------------------------------------------------------------------------------

TEST(UpdateBannerLayer, LiesAboveTheMainScreenAndIsMadeAgainWithEachBuild) {
    Page page(NEWER.toStdString());
    // Set before the fixture builds the window, which makes its banner for the running build. The
    // inner block ends the fixture before the override is taken back.
    set_running_build(BuildDescriptor{BuildKind::web, OURS});
    {
        testing::ShellFixture f;
        MainScreen* m = f.start(1280, 720);
        UpdateBanner* banner = f.window->update_banner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->parentWidget(), f.window.get());
        banner->check();
        f.seconds(3.2);
        ASSERT_TRUE(banner->isVisible());
        // The mail opens after the banner is shown, so the banner has to stay above something
        // newer than itself.
        Q_EMIT f.player().open_mail_requested();
        f.frames(2);
        const QPoint inside = banner->geometry().center();
        QWidget* hit = f.window->childAt(inside);
        // childAt gives the deepest widget at the point, which may be the label or a button inside
        // the banner.
        EXPECT_TRUE(hit == banner || banner->isAncestorOf(hit));
        // Beside the panel the press reaches the game.
        QWidget* beside = f.window->childAt(QPoint(4, 4));
        EXPECT_TRUE(beside && m->isAncestorOf(beside));
        // 1280 less 12 on each side makes 1256 wide; the height follows the content, so it is
        // taken from the banner itself.
        EXPECT_EQ(banner->geometry(), QRect(12, 12, 1280 - 24, banner->height()));
        f.screenshot("update_banner_over_mail");
        // A QPointer turns null when its object is deleted, which proves that the old banner is
        // gone and not just hidden.
        QPointer<UpdateBanner> old(banner);
        Q_EMIT m->rebuild_requested();
        f.frames(2);
        EXPECT_TRUE(old.isNull());
        ASSERT_NE(f.window->update_banner(), nullptr);
        // The new banner starts hidden: the offer of the old one is not carried over.
        EXPECT_FALSE(f.window->update_banner()->isVisible());
    }
    set_running_build(std::nullopt);
}

}  // namespace
}  // namespace ardanel

#include "update_banner_test.moc"
