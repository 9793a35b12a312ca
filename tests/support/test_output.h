#pragma once
// What tests leave for a reviewer: screenshots under build/screenshots/<layer>/ and golden
// files compared as one unified diff.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace ardanel::testing {

// build/screenshots/<layer>/, created on first use.
std::filesystem::path screenshot_dir(std::string_view layer);

#ifdef ARDANEL_TEST_LAYER
// build/screenshots/<this binary's layer>/<name>.png
inline std::filesystem::path screenshot_path(const std::string& name) {
    return screenshot_dir(ARDANEL_TEST_LAYER) / (name + ".png");
}
#endif

// The difference from expected to actual as a unified diff with the two texts named "expected"
// and "actual" and `context` lines around each change; empty when they are equal.
std::string unified_diff(const std::string& expected, const std::string& actual, int context = 3);

// Compares a text with its golden file, a path below the source folder
// ("tests/rules/golden/x.txt"). On a difference the failure holds the unified diff and the
// actual text is written to build/golden/<same path>, to be copied over the file when the
// change is meant.
::testing::AssertionResult matches_golden(const std::string& actual,
                                          const std::string& golden_path);

}  // namespace ardanel::testing
