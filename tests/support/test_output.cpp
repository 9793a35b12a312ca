/*
 * Compares test text with golden files and makes the folder for screenshots. matches_golden reads
 * the expected text, and on a mismatch writes the actual text below the build folder and puts a
 * unified diff in the failure. The diff splits both texts into lines, aligns them into one list of
 * kept, removed and added lines, then cuts that list into hunks.
 */
#include "test_output.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace ardanel::testing {

namespace {

// Lines with their end of line, so that a missing final newline is a difference too.
std::vector<std::string> _lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // One past the newline, so "a\nb" gives "a\n" and "b", and a text that ends in a newline
        // yields no empty last line.
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, stop - start));
        start = stop;
    }
    return lines;
}

struct Edit {
    char op;  // ' ' kept, '-' only expected, '+' only actual
    // Points into the vectors given to _edits, which must stay alive and unchanged.
    const std::string* line;
};

// The shortest edit by a longest common subsequence of lines; beyond a few thousand lines on
// each side, the whole texts are one replacement.
std::vector<Edit> _edits(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = a.size(), m = b.size();
    std::vector<Edit> edits;
    // The table below holds (n + 1) * (m + 1) ints; 4000 lines against 4000 is the largest square
    // case that still gets one.
    if (n * m > 16'000'000) {
        for (const auto& l : a) edits.push_back({'-', &l});
        for (const auto& l : b) edits.push_back({'+', &l});
        return edits;
    }
    // lcs[i][j] is the length of the longest common subsequence of a from i on and b from j on.
    // The extra row and column stay 0 for an exhausted side, and filling backwards has the
    // neighbours ready.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            lcs[i][j] =
                a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        }
    }
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            edits.push_back({' ', &a[i++]});
            ++j;
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            // Ties land here, so a changed line shows its removal before its addition: {x} against
            // {y} gives -x, then +y.
            edits.push_back({'-', &a[i++]});
        } else {
            edits.push_back({'+', &b[j++]});
        }
    }
    return edits;
}

// "-start,count" in diff's numbering: an empty side names the line before it.
std::string _range(size_t first, size_t count) {
    return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

std::string _read(const std::filesystem::path& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = bool(in);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::filesystem::path screenshot_dir(std::string_view layer) {
    const auto dir = std::filesystem::path(ARDANEL_BUILD_DIR) / "screenshots" / layer;
    std::filesystem::create_directories(dir);
    return dir;
}

std::string unified_diff(const std::string& expected, const std::string& actual, int context) {
    if (expected == actual) return {};
    const auto a = _lines(expected), b = _lines(actual);
    const std::vector<Edit> edits = _edits(a, b);
    // A negative context would turn into a huge size_t.
    const size_t ctx = static_cast<size_t>(std::max(context, 0));
    std::string out = "--- expected\n+++ actual\n";
    // Line numbers on each side before every edit.
    std::vector<size_t> pos_a(edits.size() + 1), pos_b(edits.size() + 1);
    for (size_t k = 0; k < edits.size(); ++k) {
        pos_a[k + 1] = pos_a[k] + (edits[k].op != '+');
        pos_b[k + 1] = pos_b[k] + (edits[k].op != '-');
    }
    size_t k = 0;
    while (k < edits.size()) {
        if (edits[k].op == ' ') {
            ++k;
            continue;
        }
        // A hunk: this change and the ones that follow with at most twice the context between.
        const size_t begin = k >= ctx ? k - ctx : 0;
        size_t last = k;
        // With context 3, changes with up to 6 kept lines between them share a hunk; with 7 the
        // next one starts its own, and the two do not overlap.
        for (size_t q = k + 1; q < edits.size() && q <= last + 2 * ctx + 1; ++q) {
            if (edits[q].op != ' ') last = q;
        }
        const size_t end = std::min(edits.size(), last + 1 + ctx);
        out += "@@ -" + _range(pos_a[begin], pos_a[end] - pos_a[begin]) + " +" +
               _range(pos_b[begin], pos_b[end] - pos_b[begin]) + " @@\n";
        for (size_t q = begin; q < end; ++q) {
            const std::string& line = *edits[q].line;
            out += edits[q].op + line;
            if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
        }
        k = end;
    }
    return out;
}

::testing::AssertionResult matches_golden(const std::string& actual,
                                          const std::string& golden_path) {
    const auto golden = std::filesystem::path(ARDANEL_SOURCE_DIR) / golden_path;
    bool found = false;
    const std::string expected = _read(golden, found);
    // An empty actual text still fails when the golden file is missing.
    if (found && expected == actual) return ::testing::AssertionSuccess();
    // relative_path() drops a leading slash, since joining an absolute path would replace the
    // build folder.
    const auto written = std::filesystem::path(ARDANEL_BUILD_DIR) / "golden" /
                         std::filesystem::path(golden_path).relative_path();
    std::filesystem::create_directories(written.parent_path());
    std::ofstream(written, std::ios::binary) << actual;
    auto failure = ::testing::AssertionFailure();
    if (found) {
        failure << "the text differs from " << golden.string() << ":\n"
                << unified_diff(expected, actual);
    } else {
        failure << "the golden file " << golden.string() << " is missing.\n";
    }
    return failure << "The actual text is in " << written.string()
                   << "; when the change is meant, copy it over the golden file:\n  cp "
                   << written.string() << " " << golden.string();
}

}  // namespace ardanel::testing
