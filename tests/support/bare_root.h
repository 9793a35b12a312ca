#pragma once
// A packaged root with the build's data files and fonts but none of its generated pictures, for
// the tests of the flat look and of the art lookup.

#include <filesystem>

#include "support/test_support.h"

namespace ardanel::testing {

class BareRoot {
  public:
    BareRoot() : _root(_fill(_dir)) {}
    const std::filesystem::path& path() const { return _dir.path(); }

  private:
    static const std::filesystem::path& _fill(const TempDir& dir) {
        namespace fs = std::filesystem;
        for (const char* sub : {"data", "fonts"})
            if (fs::exists(build_dir() / sub))
                fs::copy(build_dir() / sub, dir.path() / sub, fs::copy_options::recursive);
        return dir.path();
    }
    TempDir _dir;
    ScopedPackagedRoot _root;
};

}  // namespace ardanel::testing
