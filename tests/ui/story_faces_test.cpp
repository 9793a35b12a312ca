// The story faces generator, run apart from the build on a small story and atlas.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/frame_fixture.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

// Runs the portrait generator as a separate process on a small story and atlas, and checks the
// files it leaves under "visuals". _inputs fills one data folder and two asset folders with the
// same content, _run starts the tool on each, and _bytes lets the two results be compared byte for
// byte. The tool must have been built beforehand, as the test stops at once if its program is not
// in the build directory.
std::filesystem::path _tool() {
    return testing::build_dir() / "tools" / "portraits" / "ardanel_portraits";
}

// Returns -1 when the tool has not finished within 60 seconds or could not be started, so a caller
// expecting 0 fails in both cases.
int _run(const std::filesystem::path& data, const std::filesystem::path& assets) {
    QProcess tool;
    tool.start(QString::fromStdString(_tool().string()),
               {QString::fromStdString(data.string()), QString::fromStdString(assets.string())});
    if (!tool.waitForFinished(60000)) return -1;
    return tool.exitCode();
}

// Binary mode keeps line-end translation out of the comparison. A file that cannot be opened reads
// as an empty string, which differs from any real picture.
std::string _bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A story of four speakers (one plain portrait, one with a path in its id, one without an
// atlas entry, one pictured by its figure only) over an atlas of one painting.
void _inputs(const testing::TempDir& data, const testing::TempDir& assets) {
    data.write("story.json", R"({"speakers": {
        "a": {"name": "A", "portrait": "heros"},
        "b": {"name": "B", "portrait": "../heros"},
        "c": {"name": "C", "portrait": "absent"},
        "d": {"name": "D", "sprite": "heros"},
        "e": {"name": "E", "portrait": 7}}})");
    // "../heros" has an entry here on purpose: if it gets no faces, the reason is its id and not a
    // gap in the atlas. "absent" is the one without an entry.
    assets.write("chibi/atlas.json",
                 R"({"heros": {"sheet": "feuille", "region": [4, 4, 60, 90]},
                     "../heros": {"sheet": "feuille", "region": [0, 0, 10, 10]}})");
    assets.write("chibi/feuille.png", testing::png_bytes(testing::banded_picture(
                                          80, 100, 6, QColor(200, 120, 60), QColor(90, 160, 220))));
}

TEST(StoryFaces, FourFacesForEachPlainPortraitTheSameBytesEachRun) {
    ASSERT_TRUE(std::filesystem::exists(_tool()));
    testing::TempDir data, one, two;
    _inputs(data, one);
    _inputs(data, two);
    ASSERT_EQ(_run(data.path(), one.path()), 0);
    ASSERT_EQ(_run(data.path(), two.path()), 0);
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(one.path() / "visuals")) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".png") continue;
        written.push_back(name);
        EXPECT_EQ(_bytes(e.path()), _bytes(two.path() / "visuals" / name)) << name;
        const QImage face(QString::fromStdString(e.path().string()));
        EXPECT_EQ(face.size(), QSize(160, 208)) << name;
    }
    // A directory iterator gives names in no fixed order, so they are sorted before being compared
    // with the list.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written,
              (std::vector<std::string>{"portrait_heros_calme.png", "portrait_heros_determine.png",
                                        "portrait_heros_inquiet.png", "portrait_heros_joie.png"}));
    EXPECT_FALSE(std::filesystem::exists(one.path() / "portrait_heros_calme.png"));
}

}  // namespace
}  // namespace ardanel
