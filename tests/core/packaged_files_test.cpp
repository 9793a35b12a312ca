/*
 * A temporary folder stands in for the packaged root, and unreadable data under it must come back
 * as an empty object, while a raw read of a wrong path gives an empty optional. An override
 * function is then put in front of the folder, and cached data must follow its arrival. The
 * override is static state, so the test that sets it clears it before it ends. The last test
 * covers which paths a pack may replace.
 */
#include "core/packaged_files.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace ardanel {
namespace {

using ardanel::testing::ScopedPackagedRoot;
using ardanel::testing::TempDir;

TEST(PackagedFiles, MissingTruncatedOrWrongFilesReadAsEmpty) {
    TempDir dir;
    dir.write("data/good.json", R"({"n": 2.0, "list": [1.0]})");
    dir.write("data/truncated.json", R"({"n": 2, "list": [)");
    dir.write("data/empty.json", "");
    // The brackets are balanced, so depth alone makes this file unreadable.
    dir.write("data/deep.json",
              R"({"k": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    ScopedPackagedRoot root(dir.path());

    const Record good = PackagedFiles::data("good");
    // The file says 2.0: whole floats arrive as integers.
    EXPECT_TRUE(good["n"].is_number_integer());
    for (const char* name : {"truncated", "empty", "absent", "deep"}) {
        // A null record also counts as empty, so the kind is checked as well.
        const Record r = PackagedFiles::data(name);
        EXPECT_TRUE(r.is_object() && r.empty()) << name;
    }
    EXPECT_FALSE(PackagedFiles::read("data").has_value());  // a folder is not a file
    EXPECT_FALSE(PackagedFiles::read("../etc/passwd").has_value());
    EXPECT_FALSE(PackagedFiles::read("/etc/passwd").has_value());
}

TEST(PackagedFiles, OverrideLayerWinsAndCachesFollowIt) {
    TempDir dir;
    dir.write("data/heroes.json", R"({"from": "package"})");
    ScopedPackagedRoot root(dir.path());
    // This read fills the cache with the package's text. Without it, the later "pack" answer would
    // not show that an old entry was dropped.
    EXPECT_EQ(get_string(*PackagedFiles::cached_data("heroes"), "from"), "package");

    const auto before = PackagedFiles::generation();
    PackagedFiles::set_override([](std::string_view rel) -> std::optional<std::string> {
        if (rel == "data/heroes.json") return std::string(R"({"from": "pack"})");
        // The thrown value is an int, so a handler for std::exception alone would let it through.
        if (rel == "data/broken.json") throw 1;
        // No value means the layer does not have the file, and the read goes on to the folder.
        return std::nullopt;
    });
    EXPECT_GT(PackagedFiles::generation(), before);
    EXPECT_EQ(get_string(*PackagedFiles::cached_data("heroes"), "from"), "pack");
    EXPECT_TRUE(PackagedFiles::data("broken").empty());
    PackagedFiles::clear_override();
    EXPECT_EQ(get_string(PackagedFiles::data("heroes"), "from"), "package");
}

TEST(PackagedFiles, PacksNeverReplaceTheServerAddress) {
    // A doubled slash, a "." step or a leading slash must not disguise the protected path. The
    // match is on the whole path: a longer name or the same name in another folder is allowed
    // below.
    for (const char* refused :
         {"data/server.json", "data//server.json", "data/./server.json", "/data/server.json"}) {
        EXPECT_FALSE(PackagedFiles::pack_may_replace(refused)) << refused;
    }
    for (const char* allowed : {"data/heroes.json", "data/server.json.bak", "assets/server.json"}) {
        EXPECT_TRUE(PackagedFiles::pack_may_replace(allowed)) << allowed;
    }
}

}  // namespace
}  // namespace ardanel
