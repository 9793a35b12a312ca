/*
 * Creates folders that are removed with their object, and swaps the packaged files' root or some
 * of their content through process-wide PackagedFiles calls that destructors undo.
 */
#include "test_support.h"

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

#include "core/packaged_files.h"

namespace ardanel::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    // The pid separates test processes, the counter separates objects within one, and the random
    // part avoids leftovers of an earlier run with the same pid.
    const auto name = "ardanel-test-" + std::to_string(getpid()) + "-" +
                      std::to_string(counter++) + "-" + std::to_string(device());
    _path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // With an error_code, a failed removal is ignored instead of thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& content) const {
    const auto p = _path / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

ScopedPackagedRoot::ScopedPackagedRoot(const std::filesystem::path& root) {
    PackagedFiles::set_root(root.string());
}

// Goes back to the build folder, whatever root was set before.
ScopedPackagedRoot::~ScopedPackagedRoot() { PackagedFiles::set_root(ARDANEL_BUILD_DIR); }

ScopedPackagedOverride::ScopedPackagedOverride(std::map<std::string, std::string> files)
    : _files(std::move(files)) {
    _install();
}

ScopedPackagedOverride::~ScopedPackagedOverride() { PackagedFiles::clear_override(); }

void ScopedPackagedOverride::set(const std::string& relative, const std::string& content) {
    _files[relative] = content;
    _install();  // a new generation, so that cached catalogues read the new content
}

void ScopedPackagedOverride::_install() {
    // The callback reads _files through this, so the object must stay where it is while installed.
    PackagedFiles::set_override([this](std::string_view rel) -> std::optional<std::string> {
        const auto it = _files.find(std::string(rel));
        if (it == _files.end()) return std::nullopt;
        return it->second;
    });
}

std::filesystem::path build_dir() { return ARDANEL_BUILD_DIR; }

}  // namespace ardanel::testing
