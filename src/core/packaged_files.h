#pragma once
// The one road by which every packaged file (data, art descriptions) is read.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "record.h"

namespace ardanel {

class PackagedFiles {
  public:
    // A content pack answers the files it replaces; nullopt leaves the packaged file.
    using Override = std::function<std::optional<std::string>(std::string_view relative_path)>;

    // The folder that holds data/, assets/ and fonts/; by default the executable's folder.
    static void set_root(std::string dir);
    static std::string root();
    static void set_override(Override layer);
    static void clear_override();

    // Whether a content pack may replace a packaged file: never the files that name a host or a
    // key (the server's address), so that a pack cannot send the player's password and token
    // to another host.
    static bool pack_may_replace(std::string_view relative_path);

    // Every change of root or override bumps this, so that cached catalogues reload.
    static uint64_t generation();

    // The file's bytes (override first), nullopt when it does not exist or cannot be read.
    static std::optional<std::string> read(std::string_view relative_path);
    static bool exists(std::string_view relative_path);
    // The file parsed as JSON with whole floats normalised; an empty object when the file is
    // missing or unparsable.
    static Record read_record(std::string_view relative_path);
    // "heroes" reads data/heroes.json.
    static Record data(std::string_view name);
    // data(name), read once per generation and shared.
    static std::shared_ptr<const Record> cached_data(std::string_view name);
};

}  // namespace ardanel
