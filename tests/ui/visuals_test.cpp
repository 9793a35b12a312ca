// The visual switches and their settings file.
#include "ui/visuals.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/settings_file.h"
#include "engine/frame_clock.h"
#include "net/user_folder.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

// Checks how the three switches are read from their settings file, set, saved and signalled. Most
// of the work is done on Visuals objects over a file in a temporary folder, and a fresh object on
// the same path shows what was really stored. The last test uses the shared instance instead, with
// the user folder pointed at a temporary one, and follows the motion switch into the FrameClock.
// read_text gives the whole file as one string for an exact comparison.
std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Visuals, FirstStartAllOnThenRoundTrip) {
    testing::TempDir dir;
    const auto path = (dir.path() / Visuals::PATH).string();
    {
        Visuals v(path);
        EXPECT_TRUE(v.particles() && v.flashes() && v.motion());
        EXPECT_FALSE(std::filesystem::exists(path));  // reading writes nothing
        QSignalSpy spy(&v, &Visuals::changed);
        for (const char* key : {"particles", "flashes", "motion"}) v.set_option(key, false);
        EXPECT_EQ(spy.count(), 3);
        EXPECT_FALSE(v.particles() || v.flashes() || v.motion());
    }
    // Reads the file without going through Visuals, so the section name and the stored text are
    // checked too.
    SettingsFile file;
    ASSERT_TRUE(file.load(path));
    for (const char* key : {"particles", "flashes", "motion"})
        EXPECT_EQ(file.value("effets", key), "false") << key;

    Visuals next(path);
    EXPECT_FALSE(next.particles() || next.flashes() || next.motion());
    // One option changes on an object that loaded all three as off. Motion must still be off
    // afterwards, which shows that saving keeps the loaded values of the others.
    next.set_option("flashes", true);
    EXPECT_TRUE(Visuals(path).flashes());
    EXPECT_FALSE(Visuals(path).motion());
}

TEST(Visuals, MissingKeysAndUnreadableValuesReadAsOn) {
    testing::TempDir dir;
    // Particles has no line and flashes holds a word that is neither true nor false. Only the
    // plain false of motion turns a switch off.
    const auto path = dir.write("graphismes.cfg", "[effets]\nmotion=false\nflashes=peut-être\n");
    Visuals v(path.string());
    EXPECT_TRUE(v.particles());
    EXPECT_TRUE(v.flashes());
    EXPECT_FALSE(v.motion());
}

TEST(Visuals, UnknownKeyDoesNothing) {
    testing::TempDir dir;
    const auto path = dir.path() / Visuals::PATH;
    Visuals v(path.string());
    QSignalSpy spy(&v, &Visuals::changed);
    // Keys must match exactly: a capital letter or a trailing space is enough to make one unknown.
    for (const char* key : {"", "Motion", "sound", "particles "}) v.set_option(key, false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(v.particles() && v.flashes() && v.motion());
}

TEST(Visuals, SameValueIsStillWrittenAndSignalled) {
    testing::TempDir dir;
    const auto path = dir.path() / Visuals::PATH;
    Visuals v(path.string());
    QSignalSpy spy(&v, &Visuals::changed);
    v.set_option("motion", true);
    EXPECT_EQ(spy.count(), 1);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Written whole: the section with all three keys, whatever the file held before.
    dir.write("graphismes.cfg", "[effets]\nmotion=true\n[autre]\nx=1\n");
    v.set_option("motion", true);
    EXPECT_EQ(spy.count(), 2);
    // The other section is gone, and the two keys that the handwritten file lacked come from the
    // values the object holds.
    EXPECT_EQ(read_text(path), "[effets]\nparticles=true\nflashes=true\nmotion=true\n");
}

TEST(Visuals, TheRunsSwitchesDriveTheFrameClock) {
    testing::TempDir dir;
    dir.write("graphismes.cfg", "[effets]\nmotion=false\n");
    // The file and the override must be in place before instance() is called, since the next check
    // expects the motion=false of this file.
    UserFolder::set_override(dir.path().string());
    Visuals& shared = Visuals::instance();
    EXPECT_FALSE(shared.motion());
    EXPECT_FALSE(FrameClock::instance().motion());
    shared.set_option("motion", true);
    EXPECT_TRUE(FrameClock::instance().motion());
    shared.set_option("particles", false);
    EXPECT_TRUE(FrameClock::instance().motion());
    // Together with the motion set above, this leaves the shared object with both switches on.
    shared.set_option("particles", true);
    UserFolder::set_override({});
}

}  // namespace
}  // namespace ardanel
