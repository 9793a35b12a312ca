// Content packs: mounting a stored pack at start, the crash guard, the manifest check against
// a scripted pack site on 127.0.0.1, and the verified download for the next start.

#include "state/content_pack.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/clock.h"
#include "core/packaged_files.h"
#include "net/api.h"
#include "support/scoped_env.h"
#include "support/test_server.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::ScopedEnv;
using testing::ScopedPackagedRoot;
using testing::ScriptedAnswer;
using testing::TempDir;
using testing::TestServer;

namespace fs = std::filesystem;

// The tests rely on text order: APK_BUILD comes before NEWER and NEWER before NEWEST.
// "20991231-235959" sorts below "21000101-000000" because '0' is less than '1' at the second
// character.
const QString NEWER = QStringLiteral("20991231-235959");
const QString NEWEST = QStringLiteral("21000101-000000");
// Upper limit for one wait, in milliseconds. A passing test leaves each wait as soon as its
// condition holds, so a large value costs time only on failure.
constexpr int WAIT_MS = 10000;

// Runs the application on another clock for its lifetime.
class ScopedAppClock {
  public:
    // The clock is borrowed, so it must be declared before this object and outlive it. The
    // destructor clears the application clock instead of putting an earlier one back, so these
    // scopes are not meant to be nested.
    explicit ScopedAppClock(Clock* clock) { set_app_clock(clock); }
    ~ScopedAppClock() { set_app_clock(nullptr); }
};

// A pack made by Qt's resource compiler from relative paths and their contents.
QByteArray make_pack(const std::map<std::string, std::string>& files) {
    // Holds the sources and the compiled pack until the return value has been read, then goes with
    // the function.
    TempDir src;
    std::string qrc = "<RCC><qresource prefix=\"/\">";
    for (const auto& [path, content] : files) {
        src.write(path, content);
        // The path goes into the XML unescaped, so callers must pass names without characters such
        // as & or <.
        qrc += "<file>" + path + "</file>";
    }
    qrc += "</qresource></RCC>";
    src.write("pack.qrc", qrc);
    const QString dir = QString::fromStdString(src.path().string());
    QProcess rcc;
    // The names in pack.qrc and on the command line are all relative, so the compiler has to run
    // inside the temporary folder.
    rcc.setWorkingDirectory(dir);
    rcc.start(QStringLiteral(ARDANEL_RCC), {QStringLiteral("-binary"), QStringLiteral("pack.qrc"),
                                            QStringLiteral("-o"), QStringLiteral("pack.rcc")});
    // EXPECT is used because the fatal ASSERT macros need a function returning void. After a
    // failed compile the function still runs on and returns whatever it could read, possibly
    // nothing.
    EXPECT_TRUE(rcc.waitForFinished(30000));
    EXPECT_EQ(rcc.exitCode(), 0) << rcc.readAllStandardError().toStdString();
    QFile out(dir + QStringLiteral("/pack.rcc"));
    EXPECT_TRUE(out.open(QIODevice::ReadOnly));
    return out.readAll();
}

// Gives 64 lower-case hex digits, the form used both in the site's manifests and in the stored
// one.
QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The manifest as the site publishes it, with the size and digest computed from the given bytes.
// The text ends with the closing brace, which CheckAnswers cuts off to append another key.
QByteArray manifest(const QString& build, const QString& signature, const QByteArray& pack) {
    Record rec = Record::object();
    rec["build"] = build.toStdString();
    rec["signature"] = signature.toStdString();
    rec["size"] = pack.size();
    rec["sha256"] = sha256(pack).toStdString();
    return QByteArray::fromStdString(dump_json(rec));
}

std::string read_text(const fs::path& path) {
    QFile file(QString::fromStdString(path.string()));
    // A missing file, or a folder under that name, reads as empty text, so callers cannot tell
    // these from an empty file. FailedDownloads makes use of this.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// A body as the web site serves it.
ScriptedAnswer served(const QByteArray& body, int status = 200) {
    // Manifests go out under this type as well as packs, so the JSON cases pass only if the check
    // does not insist on a JSON content type.
    return ScriptedAnswer::text(body, status, "application/octet-stream");
}

// Polls the condition while running the event loop, which the network replies need in order to
// advance. Returns false once WAIT_MS has passed.
bool wait_for(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, WAIT_MS);
}

// A packaged root holding one data file and one script, a pack folder that does not exist yet,
// and a pack site; the environment points the content packs at both.
class ContentPackTest : public ::testing::Test {
  protected:
    // _packaged() fills the root inside the initialiser list, so the files exist before
    // packaged_root takes the path. The folder is only named here, which lets a test see how a
    // missing one is handled.
    ContentPackTest()
        : packaged_root(_packaged()),
          folder(_base.path() / "contenu"),
          env_folder("ARDANEL_CONTENU", QString::fromStdString(folder.string())),
          env_site("ARDANEL_CONTENU_URL", QString::fromStdString(site.url())) {}

    const fs::path& _packaged() {
        _root.write("data/carte.json", R"({"source":"paquet"})");
        _root.write("data/autre.json", R"({"source":"paquet"})");
        _root.write("scripts/net/push.js", "paquet");
        return _root.path();
    }

    // The pack of a build as the content packs store it.
    void store(const QString& build, const QByteArray& pack,
               const QString& signature = QString::fromLatin1(ContentPack::SIGNATURE),
               std::optional<std::string> file = std::nullopt) {
        fs::create_directories(folder);
        // Without an explicit name, build 20991231-235959 is stored as
        // contenu_20991231-235959.pck. With one, both the manifest entry and the file on disk use
        // it, so a refusal is then due to the name and not to a missing file.
        const std::string name = file.value_or("contenu_" + build.toStdString() + ".pck");
        Record rec = Record::object();
        rec["build"] = build.toStdString();
        rec["signature"] = signature.toStdString();
        rec["file"] = name;
        // The digest is that of the bytes written below, even when they are no real pack, so the
        // record and the file agree.
        rec["sha256"] = sha256(pack).toStdString();
        write("contenu.json", dump_json(rec));
        write(name, pack.toStdString());
    }

    void write(const std::string& name, const std::string& content) const {
        fs::create_directories(folder);
        QFile file(QString::fromStdString((folder / name).string()));
        // A failed ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(content));
    }

    std::set<std::string> files() const {
        std::set<std::string> names;
        // With the error code, a folder that does not exist gives an empty set instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Paths are registered without a query, although the requests carry ?t= or ?v=. Tests call
    // this again for the same path to change what the site answers next.
    void serve(const std::string& path, ScriptedAnswer answer) {
        site.answer("GET", path, std::move(answer));
    }

    bool has(const std::string& name) const { return fs::exists(folder / name); }

    // Tells which copy is in effect: "paquet" is the packaged file, while the mounted pack
    // supplies another source text.
    static std::string carte() { return get_string(PackagedFiles::data("carte"), "source"); }

    // Leaves out data/autre.json so that the fallback to the packaged file can be seen, and
    // includes a script to show that a pack does not replace one. The source text is pasted into
    // the JSON as it stands, so it must not need escaping.
    QByteArray content_pack(const std::string& source = "contenu") const {
        return make_pack({{"data/carte.json", R"({"source":")" + source + R"("})"},
                          {"scripts/net/push.js", "contenu"}});
    }

    void check_to(ContentPack& cp, const QString& expected) {
        QSignalSpy spy(&cp, &ContentPack::state_changed);
        cp.check();
        // The count is looked at first because check() can signal before it returns, as it does
        // for a refused address. Waiting alone would then miss the signal and run into the time
        // limit.
        ASSERT_TRUE(spy.count() > 0 || spy.wait(WAIT_MS));
        EXPECT_EQ(cp.state(), expected);
    }

    // The order of these members matters, since they are built from top to bottom: packaged_root
    // needs _root, folder needs _base, and the two variables need folder and site. Destruction
    // runs the other way, so the variables go before the server and the folders they point to.
    TempDir _root;
    ScopedPackagedRoot packaged_root;
    TempDir _base;
    fs::path folder;
    TestServer site;
    ScopedEnv env_folder;
    ScopedEnv env_site;
};

// Plain text order is not enough for "dev": 'd' sorts after '2', so "dev" would beat
// "20261102-154129" if it were not handled apart.
TEST(ContentPackNewer, ComparesStampsAsTextWithDevAndEmptyNeverNewer) {
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    // Stamps have a fixed width, so text order is also time order: 20261102-154130 beats
    // 20261102-154129 by its last digit. The row with BuildInfo::BUILD ties two constants
    // together, as the application's own build must not count as newer than APK_BUILD.
    const Case cases[] = {
        {"", "20261102-154129", false},
        {"dev", "20261102-154129", false},
        {"dev", "", false},
        {"", "dev", false},
        {"20261102-154129", "dev", true},
        {"20261102-154129", "", true},
        {"20261102-154130", "20261102-154129", true},
        {"20261102-154129", "20261102-154130", false},
        {BuildInfo::BUILD, ContentPack::APK_BUILD, false},
        {"20270101-000000", "20261231-235959", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContentPack::newer(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.newer)
            << c.a << " vs " << c.b;
    }
}

TEST(ContentPackNames, BuildsPassTheAllowList) {
    // The last name has 40 characters, the longest accepted length. A single dot, as in
    // "v1.2_b-3", is allowed.
    for (const char* good :
         {"20991231-235959", "a", "v1.2_b-3", "0123456789012345678901234567890123456789"}) {
        EXPECT_TRUE(ContentPack::safe_build(QString::fromLatin1(good))) << good;
    }
    // The build becomes part of a file name, so separators and double dots are refused. The last
    // entry has 41 characters, one over the limit. fromUtf8 keeps "é" a single letter, where
    // fromLatin1 would make two characters of its two bytes.
    for (const char* bad : {"", "a/b", "a\\b", "a..b", "..", "a b", "a\nb", "é",
                            "01234567890123456789012345678901234567890"}) {
        EXPECT_FALSE(ContentPack::safe_build(QString::fromUtf8(bad))) << bad;
    }
}

TEST_F(ContentPackTest, OffWithoutTheFolderVariable) {
    // These two replace the values set by the fixture for the length of this test.
    ScopedEnv off("ARDANEL_CONTENU", QString());
    ScopedEnv no_site("ARDANEL_CONTENU_URL", QString());
    {
        ContentPack cp;
        // The constructor registers the object as the instance and the destructor clears it again.
        // The tests therefore end one ContentPack, often with an inner block, before they create
        // the next.
        EXPECT_EQ(ContentPack::instance(), &cp);
        EXPECT_EQ(cp.objectName(), QStringLiteral("ContentPack"));
        EXPECT_FALSE(cp.enabled());
        EXPECT_EQ(cp.base_address(), QString::fromLatin1(ContentPack::SITE));
        QSignalSpy spy(&cp, &ContentPack::state_changed);
        cp.check();
        cp.download();
        // The wait runs the event loop, so a signal sent late by check() or download() would show
        // up here.
        EXPECT_FALSE(spy.wait(100));
        EXPECT_TRUE(site.requests().empty());
        EXPECT_EQ(cp.current_build(), QString::fromLatin1(ContentPack::APK_BUILD));
    }
    EXPECT_EQ(ContentPack::instance(), nullptr);
}

// Every start decision over one folder holding leftovers and files of other kinds.
TEST_F(ContentPackTest, MountDecisions) {
    const QByteArray good = content_pack();
    // Each name comes close to a stored pack without being one: wrong prefix, wrong extension,
    // upper case, or an added suffix. The clean-up at start must leave them all in place.
    const std::set<std::string> unrelated = {"notes.txt", "autre.pck", "contenu_vieux.txt",
                                             "CONTENU_X.PCK", "contenu.json.bak"};
    // Both names follow the pattern of packs and part files but belong to no manifest, so every
    // row expects them to be gone.
    const std::set<std::string> leftovers = {"contenu_20250101-000000.pck",
                                             "contenu_20991230-000000.part"};
    struct Case {
        const char* name;
        std::function<void()> prepare;
        // The reason reported for refusing a pack. It is empty for the mounted pack, but also when
        // there is no manifest or it cannot be used.
        const char* discarded;
        std::set<std::string> kept;  // besides the unrelated files
    };
    const QString sig = QString::fromLatin1(ContentPack::SIGNATURE);
    const std::string newer_pack = "contenu_" + NEWER.toStdString() + ".pck";
    // An unusable manifest gives no reason and stays on disk, while a refused pack is removed with
    // its manifest and its guard. The signature is judged before the age of the build: the row
    // where both are wrong reports "signature", not "ancien".
    const Case cases[] = {
        {"no manifest", [] {}, "", {}},
        {"manifest not an object", [&] { write("contenu.json", "[1, 2]"); }, "", {"contenu.json"}},
        {"manifest nested 100 000 deep",
         [&] {
             // A parser that recurses would go 100 000 calls deep here. The row expects an
             // ordinary unusable manifest instead of a crash.
             write("contenu.json",
                   R"({"file": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         "",
         {"contenu.json"}},
        {"manifest longer than 64 KiB",
         [&] {
             // The stored pack is good and the manifest names it correctly, so only the length,
             // over 70 000 bytes against a limit of 65 536, causes the refusal. The pack then
             // belongs to no usable manifest and is removed like the leftovers.
             store(NEWER, good);
             write("contenu.json", R"({"pad": ")" + std::string(70000, ' ') + R"(", "build": ")" +
                                       NEWER.toStdString() + R"(", "file": ")" + newer_pack +
                                       R"(", "signature": ")" + sig.toStdString() + R"("})");
         },
         "",
         {"contenu.json"}},
        {"other marker and old build",
         [&] { store("20200101-000000", good, QStringLiteral("00000000000000000000")); },
         "signature",
         {}},
        {"same build as the application",
         [&] { store(QString::fromLatin1(ContentPack::APK_BUILD), good); },
         "ancien",
         {}},
        {"guard left by a crash",
         [&] {
             store(NEWER, good);
             // A guard naming the same build is what an earlier start leaves when it ends before
             // the delay is over.
             write("demarrage", NEWER.toStdString());
         },
         "plantage",
         {}},
        {"pack file missing",
         [&] {
             store(NEWER, good);
             fs::remove(folder / newer_pack);
         },
         "absent",
         {}},
        {"file not named after the build",
         [&] { store(NEWER, good, sig, "autre.pck"); },
         "absent",
         {}},
        {"build outside the allow-list",
         [&] { store(QStringLiteral("20991231 x"), good); },
         "absent",
         {}},
        {"unreadable pack", [&] { store(NEWER, "pas une ressource Qt"); }, "illisible", {}},
        {"good pack", [&] { store(NEWER, good); }, "", {"contenu.json", "demarrage", newer_pack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from an emptied folder, so nothing mounted or refused earlier can
        // affect it.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // This has to come before prepare(), because one row stores its pack as autre.pck over the
        // unrelated file of that name.
        for (const auto& name : unrelated) write(name, "garder");
        for (const auto& name : leftovers) write(name, "reste");
        c.prepare();
        // The expectations hang on the row's name, so renaming "good pack" means changing this
        // comparison too.
        const bool mounts = std::string(c.name) == "good pack";
        {
            ContentPack cp;
            EXPECT_TRUE(cp.enabled());
            EXPECT_EQ(cp.discarded(), QString::fromLatin1(c.discarded));
            EXPECT_EQ(cp.loaded_build(), mounts ? NEWER : QString());
            EXPECT_EQ(cp.current_build(),
                      mounts ? NEWER : QString::fromLatin1(ContentPack::APK_BUILD));
            std::set<std::string> expected = unrelated;
            expected.insert(c.kept.begin(), c.kept.end());
            EXPECT_EQ(files(), expected);
            EXPECT_EQ(carte(), mounts ? "contenu" : "paquet");
            if (mounts) {
                EXPECT_EQ(read_text(folder / "demarrage"), NEWER.toStdString());
                // Only data and pictures are replaced; other packaged files stay.
                EXPECT_EQ(get_string(PackagedFiles::data("autre"), "source"), "paquet");
                EXPECT_EQ(PackagedFiles::read("scripts/net/push.js").value_or(""), "paquet");
            }
        }
        // The pack object is gone by now, and the packaged data must be visible again: destroying
        // it unmounts the pack.
        EXPECT_EQ(carte(), "paquet");
        if (*c.discarded) {
            // A refused pack costs one start: the next one finds nothing to mount.
            ContentPack next;
            EXPECT_EQ(next.discarded(), QString());
            EXPECT_EQ(next.loaded_build(), QString());
        }
    }
}

TEST_F(ContentPackTest, PackNeverReplacesTheServerAddress) {
    _root.write("data/server.json", R"({"url": "https://jeu.example"})");
    store(NEWER, make_pack({{"data/carte.json", R"({"source":"contenu"})"},
                            {"data/server.json", R"({"url": "https://ailleurs.example"})"}}));
    ContentPack cp;
    ASSERT_EQ(cp.loaded_build(), NEWER);
    // Proves that the pack really is mounted, so the packaged address below cannot be explained by
    // a failed mount.
    EXPECT_EQ(carte(), "contenu");
    EXPECT_EQ(get_string(PackagedFiles::read_record("data/server.json"), "url"),
              "https://jeu.example");
    // Nor under another spelling of the same path.
    EXPECT_EQ(get_string(PackagedFiles::read_record("data/./server.json"), "url"),
              "https://jeu.example");
    // Built while the pack is mounted, to check the address the network code would use and not
    // only the file lookup.
    Api api;
    EXPECT_EQ(api.base_url(), "https://jeu.example");
}

TEST_F(ContentPackTest, CrashGuardRemovedAfterTheDelay) {
    store(NEWER, content_pack());
    {
        // The clock comes first, then its scope, then the pack. On leaving the block the pack ends
        // while the clock is still in use, and the clock is released last.
        ManualClock clock(1.8e9);
        ScopedAppClock on_clock(&clock);
        ContentPack cp;
        ASSERT_EQ(cp.loaded_build(), NEWER);
        EXPECT_EQ(read_text(folder / "demarrage"), NEWER.toStdString());
        // Stops 0.01 short of the delay, where tick() must leave the guard alone. The next 0.01
        // completes SAFE_AFTER, and that tick must remove it.
        clock.advance(ContentPack::SAFE_AFTER - 0.01);
        cp.tick();
        // Runs pending events, so that a removal coming from anything other than the elapsed delay
        // would be noticed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(has("demarrage"));
        clock.advance(0.01);
        cp.tick();
        EXPECT_FALSE(has("demarrage"));
        // Removing the guard must not unmount the pack.
        EXPECT_EQ(carte(), "contenu");
    }
    // A start that lasted keeps its pack.
    ContentPack next;
    EXPECT_EQ(next.loaded_build(), NEWER);
    EXPECT_EQ(next.discarded(), QString());
}

TEST_F(ContentPackTest, CloseWithinTheDelayRefusesThePackOnce) {
    store(NEWER, content_pack());
    {
        ContentPack first;
        ASSERT_EQ(first.loaded_build(), NEWER);
    }
    // The destructor leaves the guard behind, so closing early looks the same to the next start as
    // a crash.
    EXPECT_TRUE(has("demarrage"));
    {
        ContentPack second;
        EXPECT_EQ(second.discarded(), QStringLiteral("plantage"));
        EXPECT_EQ(second.loaded_build(), QString());
        // The refusal removes manifest, pack and guard together, which is why the third start has
        // no reason to report.
        EXPECT_TRUE(files().empty());
    }
    ContentPack third;
    EXPECT_EQ(third.discarded(), QString());
}

TEST_F(ContentPackTest, NoGuardNoMount) {
    store(NEWER, content_pack());
    // A guard that points into a missing folder cannot be written.
    fs::create_symlink(_base.path() / "manquant" / "demarrage", folder / "demarrage");
    ContentPack cp;
    EXPECT_EQ(cp.loaded_build(), QString());
    EXPECT_EQ(carte(), "paquet");
    // Unlike a refused pack, one that could not be guarded keeps its manifest.
    EXPECT_TRUE(has("contenu.json"));
}

TEST_F(ContentPackTest, CheckAnswers) {
    const QString sig = QString::fromLatin1(ContentPack::SIGNATURE);
    // The check reads only the manifest, so these bytes need not form a real pack.
    const QByteArray pack = "octets";
    const QByteArray apk = QByteArray(ContentPack::APK_BUILD);
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        const char* state;
    };
    // The 404 and 500 rows carry a perfectly good manifest, so the status alone must decide. An
    // empty state means that nothing newer is offered, and "apk" that the newer pack carries
    // another signature. In the raw strings, the doubled backslash is a JSON escape for a single
    // one.
    const Case cases[] = {
        {"not found", 404, manifest(NEWER, sig, pack), "absent"},
        {"server error", 500, manifest(NEWER, sig, pack), "absent"},
        {"not JSON", 200, "pas du json", "absent"},
        {"a list", 200, "[]", "absent"},
        {"no build", 200, R"({"signature":"x"})", "absent"},
        {"empty build", 200, R"({"build":""})", "absent"},
        {"build not a text", 200, R"({"build":20991231})", "absent"},
        {"slash", 200, R"({"build":"2099/1"})", "absent"},
        {"backslash", 200, R"({"build":"2099\\1"})", "absent"},
        {"two dots", 200, R"({"build":"2099..1"})", "absent"},
        {"outside the allow-list", 200, R"({"build":"2099 1"})", "absent"},
        {"same build", 200, manifest(QString::fromLatin1(apk), sig, pack), ""},
        {"older build", 200, manifest(QStringLiteral("20200101-000000"), sig, pack), ""},
        {"dev build", 200, manifest(QStringLiteral("dev"), sig, pack), ""},
        {"newer for another application", 200,
         manifest(NEWER, QStringLiteral("ffffffffffffffffffff"), pack), "apk"},
        {"newer", 200, manifest(NEWER, sig, pack), "disponible"},
        {"nested 100 000 deep", 200,
         R"({"build": "20991231-235959", "x": )" + QByteArray(100000, '[') +
             QByteArray(100000, ']') + "}",
         "absent"},
        {"longer than 64 KiB", 200,
         manifest(NEWER, sig, pack).chopped(1) + R"(, "pad": ")" + QByteArray(70000, ' ') + "\"}",
         "absent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve("/contenu.json", served(c.body, c.status));
        // A new object for each row, so the state starts out empty.
        ContentPack cp;
        QSignalSpy spy(&cp, &ContentPack::state_changed);
        cp.check();
        // Rows that expect an empty state need the signal too, even though the state does not
        // change.
        ASSERT_TRUE(spy.wait(WAIT_MS));
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), QString::fromLatin1(c.state));
        EXPECT_EQ(cp.state(), QString::fromLatin1(c.state));
        // The offer is kept whenever the manifest was usable, including for "apk" and for builds
        // that are not newer. Only "absent" leaves it empty.
        EXPECT_EQ(cp.offer().empty(), std::string(c.state) == "absent");
    }
    // Every check asks past the caches with the time.
    ASSERT_FALSE(site.requests().empty());
    for (const auto& logged : site.requests()) {
        const QString request = QString::fromStdString(logged.path);
        EXPECT_TRUE(request.startsWith(QStringLiteral("/contenu.json?t=")))
            << request.toStdString();
        bool number = false;
        // Takes everything after the first '=', so "/contenu.json?t=1800000000" gives
        // "1800000000". The conversion fails if anything but a number follows.
        request.section(QLatin1Char('='), 1).toLongLong(&number);
        EXPECT_TRUE(number);
    }
}

TEST_F(ContentPackTest, CheckWithoutAnAnswerAndRepeated) {
    const quint16 port = TestServer::refused_port();
    {
        ScopedEnv nowhere("ARDANEL_CONTENU_URL", QStringLiteral("http://127.0.0.1:%1").arg(port));
        ContentPack cp;
        check_to(cp, QStringLiteral("absent"));
    }
    {
        // Plain http leaves this machine for nobody: refused before any request.
        ScopedEnv remote("ARDANEL_CONTENU_URL", QStringLiteral("http://ardanel.example"));
        ContentPack cp;
        QSignalSpy spy(&cp, &ContentPack::state_changed);
        cp.check();
        // Counted without waiting: the refusal is signalled inside check() itself.
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(cp.state(), QStringLiteral("absent"));
    }
    // The same answer twice still signals twice.
    ContentPack cp;
    QSignalSpy spy(&cp, &ContentPack::state_changed);
    cp.check();
    ASSERT_TRUE(spy.wait(WAIT_MS));
    // Accepted because the first check has ended; one still running would have blocked it.
    cp.check();
    ASSERT_TRUE(spy.wait(WAIT_MS));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(cp.state(), QStringLiteral("absent"));
}

TEST_F(ContentPackTest, SecondCheckWhileTheFirstRunsSendsNothing) {
    ScriptedAnswer held = served(manifest(NEWER, QString::fromLatin1(ContentPack::SIGNATURE), "x"));
    // The server takes the request but keeps its answer back until release(), which holds the
    // first check open for as long as the test needs.
    held.held = true;
    serve("/contenu.json", held);
    ContentPack cp;
    QSignalSpy spy(&cp, &ContentPack::state_changed);
    cp.check();
    // Makes sure the first request has arrived before the second check, so that the count below is
    // meaningful.
    ASSERT_TRUE(wait_for([&] { return site.count("/contenu.json") == 1; }));
    cp.check();
    EXPECT_FALSE(spy.wait(200));
    EXPECT_EQ(site.count("/contenu.json"), 1);
    // Starting a check does not touch the state; only its result does.
    EXPECT_EQ(cp.state(), QString());
    site.release("/contenu.json");
    ASSERT_TRUE(spy.wait(WAIT_MS));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(cp.state(), QStringLiteral("disponible"));
}

TEST_F(ContentPackTest, OfferSizeInMegabytes) {
    const QString sig = QString::fromLatin1(ContentPack::SIGNATURE);
    struct Case {
        const char* size;  // the JSON text of "size", empty for none
        int mb;
    };
    // One megabyte is 1 048 576 bytes, rounded to the nearest whole number and held between 1 and
    // INT_MAX. 1572864 is 1.5 and gives 2, 2516582.4 is 2.4 and gives 2, and 5662310.4 is 5.4 and
    // gives 5. A size given as text is ignored, so it ends at 1.
    const Case cases[] = {
        {"", 1},          {"0", 1},         {"-5", 1},          {"1572864", 2},
        {"2516582.4", 2}, {"5662310.4", 5}, {"1e300", INT_MAX}, {"\"9999999\"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Put together by hand because the rows need sizes that manifest() cannot produce: none at
        // all, a fraction, or a quoted text.
        QByteArray body =
            R"({"build":")" + NEWER.toLatin1() + R"(","signature":")" + sig.toLatin1() + '"';
        if (*c.size) body += QByteArray(R"(,"size":)") + c.size;
        body += '}';
        serve("/contenu.json", served(body));
        ContentPack cp;
        check_to(cp, QStringLiteral("disponible"));
        EXPECT_EQ(cp.offer_mb(), c.mb);
    }
}

// From a start with a mounted pack: the check, the download, and the next start on the new pack.
TEST_F(ContentPackTest, DownloadedPackMountsAtTheNextStart) {
    const QString sig = QString::fromLatin1(ContentPack::SIGNATURE);
    // The two packs differ in their source text, which is how carte() later shows the one in use.
    store(NEWER, content_pack("ancien contenu"));
    const QByteArray pack = content_pack("nouveau contenu");
    const std::string newest = NEWEST.toStdString();
    {
        ContentPack cp;
        ASSERT_EQ(cp.loaded_build(), NEWER);
        ASSERT_TRUE(has("demarrage"));
        // Newness is measured against the mounted pack. Measured against APK_BUILD, this same
        // manifest would be offered as "disponible".
        serve("/contenu.json", served(manifest(NEWER, sig, pack)));
        check_to(cp, QString());  // the running pack's own build

        serve("/contenu.json", served(manifest(NEWEST, sig, pack)));
        serve("/contenu.pck", served(pack));
        check_to(cp, QStringLiteral("disponible"));
        EXPECT_EQ(cp.progress(), 0.0);
        QSignalSpy spy(&cp, &ContentPack::state_changed);
        cp.download();
        // No wait is needed, as download() changes the state and signals before it returns.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(cp.state(), QStringLiteral("telechargement"));
        EXPECT_GE(cp.progress(), 0.0);
        EXPECT_LE(cp.progress(), 1.0);
        ASSERT_TRUE(wait_for([&] { return cp.state() != QLatin1String("telechargement"); }));
        EXPECT_EQ(cp.state(), QStringLiteral("pret"));
        EXPECT_EQ(cp.progress(), 1.0);
        // The pack is requested with the offered build in the query, so each build has an address
        // of its own.
        EXPECT_EQ(site.requests().back().path, "/contenu.pck?v=" + NEWEST.toStdString());

        // The comparison is exact, so it fixes the key order and compact form as well as the
        // values. The stored manifest has a file name, which the site's lacks, and drops the size.
        EXPECT_EQ(read_text(folder / "contenu.json"),
                  R"({"build":")" + newest + R"(","signature":")" + sig.toStdString() +
                      R"(","file":"contenu_)" + newest + R"(.pck","sha256":")" +
                      sha256(pack).toStdString() + R"("})");
        EXPECT_EQ(read_text(folder / ("contenu_" + newest + ".pck")), pack.toStdString());
        // Nothing is mounted or removed while the game runs; the guard goes with the new pack.
        EXPECT_EQ(files(),
                  (std::set<std::string>{"contenu.json", "contenu_" + NEWER.toStdString() + ".pck",
                                         "contenu_" + newest + ".pck"}));
        EXPECT_EQ(carte(), "ancien contenu");

        // A ready pack refuses further checks and downloads.
        const size_t asked = site.requests().size();
        cp.check();
        cp.download();
        EXPECT_FALSE(spy.wait(100));
        EXPECT_EQ(site.requests().size(), asked);
        EXPECT_EQ(cp.state(), QStringLiteral("pret"));
    }
    ContentPack next;
    EXPECT_EQ(next.loaded_build(), NEWEST);
    EXPECT_EQ(carte(), "nouveau contenu");
    // This start has written a guard for the new build and removed the previous pack, which no
    // manifest names any longer.
    EXPECT_EQ(files(),
              (std::set<std::string>{"contenu.json", "demarrage", "contenu_" + newest + ".pck"}));
}

// Each broken download ends in "erreur" with no part file, no new pack and no new manifest.
TEST_F(ContentPackTest, FailedDownloads) {
    const QString sig = QString::fromLatin1(ContentPack::SIGNATURE);
    const QByteArray pack = content_pack();
    const std::string part = "contenu_" + NEWER.toStdString() + ".part";
    const std::string pck = "contenu_" + NEWER.toStdString() + ".pck";
    struct Case {
        const char* name;
        QByteArray manifest;
        ScriptedAnswer route;
        std::function<void()> prepare;
    };
    ScriptedAnswer no_length = served(pack);
    // Without an announced length the size is unknown beforehand, so the cap has to be applied to
    // the bytes as they arrive.
    no_length.announce_length = false;
    // A missing digest must fail just as a wrong one does. In the last row the pack's final name
    // is taken by a folder with something in it, which a file cannot replace.
    const Case cases[] = {
        {"wrong digest",
         R"({"build":")" + NEWER.toLatin1() + R"(","signature":")" + sig.toLatin1() +
             R"(","sha256":")" + QByteArray(64, '0') + R"("})",
         served(pack), [] {}},
        {"no digest",
         R"({"build":")" + NEWER.toLatin1() + R"(","signature":")" + sig.toLatin1() + R"("})",
         served(pack), [] {}},
        {"not found", manifest(NEWER, sig, pack), served(pack, 404), [] {}},
        {"announced over the cap", manifest(NEWER, sig, pack), served(pack), [] {}},
        {"over the cap unannounced", manifest(NEWER, sig, pack), no_length, [] {}},
        {"pack name taken by a folder", manifest(NEWER, sig, pack), served(pack),
         [&] { fs::create_directories(folder / pck / "dedans"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the last row creates the folder again, so in the others the download starts without
        // one.
        fs::remove_all(folder);
        c.prepare();
        serve("/contenu.json", served(c.manifest));
        serve("/contenu.pck", c.route);
        ContentPackLimits limits;
        // Rows are picked by the text "cap" in their name, and these get a limit of half the pack.
        // Keep that in mind when naming a new row.
        if (std::string(c.name).find("cap") != std::string::npos) {
            limits.download_max_bytes = pack.size() / 2;
        }
        ContentPack cp(limits);
        check_to(cp, QStringLiteral("disponible"));
        cp.download();
        EXPECT_EQ(cp.state(), QStringLiteral("telechargement"));
        ASSERT_TRUE(wait_for([&] { return cp.state() != QLatin1String("telechargement"); }));
        EXPECT_EQ(cp.state(), QStringLiteral("erreur"));
        EXPECT_EQ(cp.progress(), 0.0);
        EXPECT_FALSE(has(part));
        EXPECT_FALSE(has("contenu.json"));
        // Holds when the file is missing and also when the name belongs to a folder, since
        // read_text() returns empty text for both.
        EXPECT_NE(read_text(folder / pck), pack.toStdString());
        // It can be tried again.
        const int sent = site.count("/contenu.pck");
        // The offer survives the failure, so no new check is needed. The count below shows that
        // one call sends exactly one request.
        cp.download();
        EXPECT_EQ(cp.state(), QStringLiteral("telechargement"));
        ASSERT_TRUE(wait_for([&] { return cp.state() != QLatin1String("telechargement"); }));
        EXPECT_EQ(site.count("/contenu.pck"), sent + 1);
        EXPECT_EQ(cp.state(), QStringLiteral("erreur"));
        EXPECT_FALSE(has(part));
    }
}

// A verified pack whose manifest cannot be stored is not ready: the next start would not mount it.
TEST_F(ContentPackTest, UnstorableManifestEndsInError) {
    const QByteArray pack = content_pack();
    // A folder with content under the manifest's name cannot be replaced by a file, so the
    // download and its verification succeed and only the last step fails.
    fs::create_directories(folder / "contenu.json" / "dedans");
    serve("/contenu.json",
          served(manifest(NEWER, QString::fromLatin1(ContentPack::SIGNATURE), pack)));
    serve("/contenu.pck", served(pack));
    {
        ContentPack cp;
        check_to(cp, QStringLiteral("disponible"));
        QSignalSpy spy(&cp, &ContentPack::state_changed);
        cp.download();
        ASSERT_TRUE(wait_for([&] { return cp.state() != QLatin1String("telechargement"); }));
        EXPECT_EQ(cp.state(), QStringLiteral("erreur"));
        // Looks at every state signalled, because a brief "pret" followed by "erreur" would escape
        // a test of the final state.
        for (const auto& signalled : spy) EXPECT_NE(signalled.at(0).toString(), "pret");
        EXPECT_FALSE(has("contenu_" + NEWER.toStdString() + ".part"));
    }
    // The stray pack goes at the next start.
    fs::remove_all(folder / "contenu.json");
    ContentPack next;
    EXPECT_EQ(next.loaded_build(), QString());
    EXPECT_TRUE(files().empty());
}

// Progress counts the bytes received against the larger of the announced body and the offered
// size; a download that then goes silent ends in "erreur".
TEST_F(ContentPackTest, ProgressThenSilence) {
    const QByteArray sig = QByteArray(ContentPack::SIGNATURE);
    // Any 1000 bytes will do, as the transfer stops before the end and the pack is never verified.
    const QByteArray pack(1000, 'p');
    struct Case {
        const char* name;
        const char* size;  // the JSON text of "size", empty for none
        bool announced;
        double progress;  // once the first 250 bytes have arrived
    };
    // With 250 bytes received, an offered 2000 outweighs the announced 1000 and gives 0.125, while
    // an offered 500 loses to it and gives 0.25. With no total known from either source, the
    // expected progress is 1.0 while the download is still running.
    const Case cases[] = {
        {"offered size larger", "2000", true, 250.0 / 2000.0},
        {"announced body larger", "500", true, 250.0 / 1000.0},
        {"announced body alone", "", true, 250.0 / 1000.0},
        {"neither", "", false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray offer = R"({"build":")" + NEWER.toLatin1() + R"(","signature":")" + sig +
                           R"(","sha256":")" + sha256(pack).toLatin1() + '"';
        if (*c.size) offer += QByteArray(R"(,"size":)") + c.size;
        serve("/contenu.json", served(offer + '}'));
        ScriptedAnswer stalled = served(pack);
        stalled.stall_after = 250;
        stalled.announce_length = c.announced;
        serve("/contenu.pck", stalled);
        ContentPackLimits limits;
        // A short idle limit lets the silent transfer fail after half a second.
        limits.download_idle_ms = 500;
        ContentPack cp(limits);
        check_to(cp, QStringLiteral("disponible"));
        cp.download();
        // Read before the event loop runs again, so no bytes can have been counted yet.
        EXPECT_EQ(cp.progress(), 0.0);
        // Waiting for at least the expected value rides out a first part that arrives in pieces.
        // The exact comparison below then catches a wrong total.
        ASSERT_TRUE(wait_for([&] { return cp.progress() >= c.progress; }));
        EXPECT_DOUBLE_EQ(cp.progress(), c.progress);
        ASSERT_TRUE(wait_for([&] { return cp.state() != QLatin1String("telechargement"); }));
        EXPECT_EQ(cp.state(), QStringLiteral("erreur"));
        EXPECT_FALSE(has("contenu_" + NEWER.toStdString() + ".part"));
    }
}

TEST_F(ContentPackTest, ManifestAnswerDuringTheDownloadChangesNothing) {
    const QString sig = QString::fromLatin1(ContentPack::SIGNATURE);
    const QByteArray pack = content_pack();
    serve("/contenu.json", served(manifest(NEWER, sig, pack)));
    ContentPack cp;
    check_to(cp, QStringLiteral("disponible"));

    // This answer names another build and the digest of other bytes, so adopting it would change
    // both the file name and the verification of the running download.
    ScriptedAnswer held_manifest = served(manifest(NEWEST, sig, "autre"));
    held_manifest.held = true;
    serve("/contenu.json", held_manifest);
    ScriptedAnswer held_pack = served(pack);
    held_pack.held = true;
    serve("/contenu.pck", held_pack);
    // The check must come first and stay unanswered. It leaves the state at "disponible", so the
    // download can begin while the manifest request is still open.
    cp.check();
    cp.download();
    ASSERT_EQ(cp.state(), QStringLiteral("telechargement"));
    // Three requests: the first manifest, the second one now held, and the pack.
    ASSERT_TRUE(wait_for([&] { return site.requests().size() == 3; }));

    // No state change is expected, so state_changed cannot tell when the late manifest has come
    // in. The network manager's own signal does, and finding it this way requires it to be a child
    // of the ContentPack.
    auto* net = cp.findChild<QNetworkAccessManager*>();
    ASSERT_NE(net, nullptr);
    QSignalSpy finished(net, &QNetworkAccessManager::finished);
    QSignalSpy states(&cp, &ContentPack::state_changed);
    site.release("/contenu.json");
    ASSERT_TRUE(finished.wait(WAIT_MS));
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(cp.state(), QStringLiteral("telechargement"));
    EXPECT_EQ(get_string(cp.offer(), "build"), NEWER.toStdString());

    // The pack matches only the first offer's digest, so reaching "pret" also shows that the
    // verification still used that offer.
    site.release("/contenu.pck");
    ASSERT_TRUE(wait_for([&] { return cp.state() != QLatin1String("telechargement"); }));
    EXPECT_EQ(cp.state(), QStringLiteral("pret"));
    EXPECT_TRUE(has("contenu_" + NEWER.toStdString() + ".pck"));
}

}  // namespace
}  // namespace ardanel
