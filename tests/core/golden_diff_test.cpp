// The golden-file comparison of the tests: one unified diff, expected against actual, and the
// actual text left in the build folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_output.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

// Line n holds the number n, so the line numbers in a hunk header can be checked against the text
// below it.
std::string numbered(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
    return text;
}

// Only the first match is replaced, and the text must contain one, since replace() throws on the
// position find() gives for none. A pattern with a newline in front matches a whole line: "\n5\n"
// cannot match the end of 15.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A hunk carries up to three unchanged lines on each side. Changes at 5 and 12 leave six lines
// between them, three after one and three before the other, so they join in one hunk from 2 to 15,
// which is 14 lines. Changes at 2 and 18 stay apart, and their hunks are cut short by the ends of
// the text: 1 to 5 and 15 to 20.
TEST(GoldenDiff, UnifiedDiffOfLines) {
    const std::string twenty = numbered(20);
    struct Case {
        const char* what;
        std::string expected, actual, diff;
    } cases[] = {
        {"equal texts", twenty, twenty, ""},
        {"one line changed, three lines around", numbered(10),
         replaced(numbered(10), "5\n", "five\n"),
         "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
        {"into an empty file", "", "a\n", "@@ -0,0 +1,1 @@\n+a\n"},
        {"all lines removed", "a\nb\n", "", "@@ -1,2 +0,0 @@\n-a\n-b\n"},
        {"the final newline lost", "a\nb\n", "a\nb",
         "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
        {"a line added at the end", "a\nb\n", "a\nb\nc\n", "@@ -1,2 +1,3 @@\n a\n b\n+c\n"},
        {"changes far apart make two hunks", twenty,
         replaced(replaced(twenty, "\n2\n", "\ntwo\n"), "\n18\n", "\neighteen\n"),
         "@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n"
         "@@ -15,6 +15,6 @@\n 15\n 16\n 17\n-18\n+eighteen\n 19\n 20\n"},
        {"six lines between changes make one hunk", twenty,
         replaced(replaced(twenty, "\n5\n", "\nfive\n"), "\n12\n", "\ntwelve\n"),
         "@@ -2,14 +2,14 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n 9\n 10\n 11\n-12\n+twelve\n"
         " 13\n 14\n 15\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string diff = testing::unified_diff(c.expected, c.actual);
        // Equal texts must give an empty string, without even the two header lines. The table
        // leaves those headers out of the other cases, so they are put back here.
        EXPECT_EQ(diff, c.diff.empty() ? "" : "--- expected\n+++ actual\n" + c.diff);
    }
}

TEST(GoldenDiff, MismatchNamesBothSidesAndLeavesTheActualText) {
    testing::TempDir dir;
    const auto golden = dir.write("golden.txt", "a\nb\nc\n");
    EXPECT_TRUE(testing::matches_golden("a\nb\nc\n", golden.string()));

    // The actual text comes first and the golden path second. The diff runs the other way, so the
    // file's "b" carries the minus and the new "B" the plus.
    const ::testing::AssertionResult result = testing::matches_golden("a\nB\nc\n", golden.string());
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("--- expected\n+++ actual\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"),
              std::string::npos)
        << message;
    // The new text lands under the build folder, never over the golden file.
    const auto written = testing::build_dir() / "golden" / golden.relative_path();
    // The path is joined from relative_path() because an absolute path on the right of the slash
    // would discard the build folder and name the golden file itself.
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "a\nB\nc\n");
    // The message also holds a ready command that copies the new text over the golden file, source
    // first, so accepting a change stays a step taken by hand.
    EXPECT_NE(message.find("cp " + written.string() + " " + golden.string()), std::string::npos);
    std::ifstream kept(golden);
    std::stringstream original;
    original << kept.rdbuf();
    EXPECT_EQ(original.str(), "a\nb\nc\n");

    // A missing golden file is a failed result with its own wording, not an exception.
    const auto missing = testing::matches_golden("x\n", (dir.path() / "none.txt").string());
    ASSERT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("is missing"), std::string::npos);
}

}  // namespace
}  // namespace ardanel
