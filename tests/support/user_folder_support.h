#pragma once
// The per-user folder moved to a fresh temporary folder for one test.

#include "net/user_folder.h"
#include "support/test_support.h"

namespace ardanel::testing {

class ScopedUserFolder {
  public:
    ScopedUserFolder() { UserFolder::set_override(_dir.path().string()); }
    ~ScopedUserFolder() { UserFolder::set_override({}); }
    const std::filesystem::path& path() const { return _dir.path(); }
    std::filesystem::path file(const std::string& name) const { return _dir.path() / name; }

  private:
    TempDir _dir;
};

}  // namespace ardanel::testing
