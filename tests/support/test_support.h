#pragma once
// Helpers shared by the tests: temporary folders and a packaged root swapped for one test.

#include <filesystem>
#include <map>
#include <string>

namespace ardanel::testing {

// A fresh folder removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }
    // Writes a file below the folder (creating its parents) and answers its path.
    std::filesystem::path write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path _path;
};

// Points the packaged files at another folder for its lifetime, then back at the build's.
class ScopedPackagedRoot {
public:
    explicit ScopedPackagedRoot(const std::filesystem::path& root);
    ~ScopedPackagedRoot();
};

// Replaces some packaged files (relative path -> content) for its lifetime; the others are read
// as usual.
class ScopedPackagedOverride {
public:
    explicit ScopedPackagedOverride(std::map<std::string, std::string> files);
    ~ScopedPackagedOverride();
    void set(const std::string& relative, const std::string& content);

private:
    void _install();
    std::map<std::string, std::string> _files;
};

// The build folder, where the packaged files are copied.
std::filesystem::path build_dir();

}  // namespace ardanel::testing
