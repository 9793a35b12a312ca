#pragma once
// The per-user data folder where the game keeps its small files (session, save, settings).

#include <string>

namespace ardanel {

class UserFolder {
  public:
    // The folder, created when missing: the platform's application data folder, or the
    // folder a test put in its place.
    static std::string path();
    // The path of a file in that folder.
    static std::string file(const std::string& name);
    // Puts another folder in place of the platform's (an empty text restores it).
    static void set_override(std::string dir);
};

}  // namespace ardanel
