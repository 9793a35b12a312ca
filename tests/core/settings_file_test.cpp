/*
 * Settings are lines of key=value under [section] headings, tested through save and load, through
 * parsing a text directly, and through update, which changes one key on disk. Values get their
 * type when read: a getter answers its fallback if the key is absent or the text does not fit.
 * Tests that touch the disk work in a temporary folder of their own, and the last one checks the
 * atomic write alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "core/settings_file.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using ardanel::testing::TempDir;

TEST(SettingsFile, RoundTripAndTypedReads) {
    TempDir dir;
    const std::string path = (dir.path() / "graphismes.cfg").string();
    SettingsFile f;
    // No file exists yet: load answers false, and the object can still be filled and saved.
    EXPECT_FALSE(f.load(path));
    f.set_bool("effets", "particles", false);
    f.set_double("son", "musique", 0.75);
    f.set_int("actualites", "vu", 12);
    // A raw newline would start another line of the file, so it comes back as a space.
    f.set_string("a", "text", "deux\nlignes");
    ASSERT_TRUE(f.save(path));

    SettingsFile g;
    ASSERT_TRUE(g.load(path));
    EXPECT_FALSE(g.get_bool("effets", "particles", true));
    EXPECT_TRUE(g.get_bool("effets", "motion", true));
    EXPECT_DOUBLE_EQ(g.get_double("son", "musique", 1.0), 0.75);
    EXPECT_EQ(g.get_int("actualites", "vu", 0), 12);
    EXPECT_EQ(g.get_string("a", "text"), "deux lignes");
    // The texts match only because f had already flattened the newline itself; the reader does not
    // do it.
    EXPECT_EQ(g.to_text(), f.to_text());
}

TEST(SettingsFile, OddLinesAndValuesReadAsDefaults) {
    SettingsFile f;
    // A key before the first section is dropped, and a repeated [effets] adds to the first instead
    // of replacing it. Spaces around the equals sign and quotes around a value are stripped. 3.0
    // is whole and reads as 3, but 3x is refused, not cut to 3.
    f.parse("stray=1\n[effets]\nmotion=peut-etre\n\n; comment\nflashes = false\nnoequals\n"
            "[effets]\nparticles=\"true\"\n[n]\nvu=3.0\nbad=3x\n");
    EXPECT_FALSE(f.has("", "stray"));
    EXPECT_TRUE(f.get_bool("effets", "motion", true));
    EXPECT_FALSE(f.get_bool("effets", "flashes", true));
    EXPECT_TRUE(f.get_bool("effets", "particles", false));
    EXPECT_EQ(f.get_int("n", "vu", 0), 3);
    EXPECT_EQ(f.get_int("n", "bad", 7), 7);
}

// Figures from a hand-edited file at and past every bound read as themselves or as the default,
// never through an out-of-range conversion (checked under UndefinedBehaviorSanitizer).
TEST(SettingsFile, ExtremeFiguresReadWithinRange) {
    // The fallbacks are 7 and 0.5. INT64_MAX must come back exactly, which rules out reading it
    // through a double: that would round it to 9223372036854775808, the first figure refused as an
    // integer. Figures too large for an integer still read as doubles, but 1e400 is past the
    // double range and gives 0.5, as do the infinity and NaN spellings.
    const struct {
        const char* text;
        int64_t as_int;
        double as_double;
    } cases[] = {
        {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
        {"-9223372036854775808", INT64_MIN, -9223372036854775808.0},
        {"9223372036854775808", 7, 9223372036854775808.0},
        {"1e19", 7, 1e19},
        {"-1e19", 7, -1e19},
        {"9.3e18", 7, 9.3e18},
        {"-9.3e18", 7, -9.3e18},
        {"1e30", 7, 1e30},
        {"-1e30", 7, -1e30},
        {"1e400", 7, 0.5},
        {"NaN", 7, 0.5},
        {"nan", 7, 0.5},
        {"inf", 7, 0.5},
        {"-0.0", 0, -0.0},
        {"2.5", 7, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsFile f;
        f.parse(std::string("[actualites]\nvu=") + c.text + "\n");
        EXPECT_EQ(f.get_int("actualites", "vu", 7), c.as_int);
        // A NaN that slipped through would fail here, as it equals nothing. -0.0 equals 0.0, so
        // its sign is not checked.
        EXPECT_EQ(f.get_double("actualites", "vu", 0.5), c.as_double);
    }
}

TEST(SettingsFile, UpdateKeepsTheOtherKeys) {
    TempDir dir;
    const std::string path = (dir.path() / "local.cfg").string();
    // The first update has no file to start from and must create it. The value is passed as plain
    // text and gets its type only when read.
    ASSERT_TRUE(SettingsFile::update(path, "actualites", "vu", "4"));
    ASSERT_TRUE(SettingsFile::update(path, "notifications", "coupees", "true"));
    // The same key again: its value is replaced, and the section written in between must survive.
    ASSERT_TRUE(SettingsFile::update(path, "actualites", "vu", "5"));
    SettingsFile f;
    ASSERT_TRUE(f.load(path));
    EXPECT_EQ(f.get_int("actualites", "vu"), 5);
    EXPECT_TRUE(f.get_bool("notifications", "coupees"));
}

TEST(SettingsFile, AtomicWriteSetsModeAndFailsCleanly) {
    TempDir dir;
    const std::string path = (dir.path() / "session.json").string();
    ASSERT_TRUE(write_file_atomic(path, "{}", 0600));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps only the permission bits: read and
    // write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A folder that does not exist: nothing written, false answered.
    EXPECT_FALSE(write_file_atomic((dir.path() / "absent" / "x").string(), "{}"));
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "{}");
}

}  // namespace
}  // namespace ardanel
