/*
 * Builds the server's settings from the parsed file, passing the struct's own defaults as
 * fallbacks and clamping every number to a range before it is stored.
 */
#include "server_config.h"

#include <algorithm>
#include <filesystem>

namespace ardanel {

ServerConfig ServerConfig::from_settings(const SettingsFile& file, const std::string& data_dir) {
    ServerConfig c;
    c.address = file.get_string("server", "address", c.address);
    // Clamped while still 64 bits wide: 70000 becomes 65535 and -1 becomes 0, where a cast first
    // could wrap a huge value into a plausible port.
    c.port =
        static_cast<int>(std::clamp<int64_t>(file.get_int("server", "port", c.port), 0, 65535));
    c.certificate = file.get_string("server", "certificate");
    c.private_key = file.get_string("server", "private_key");

    c.store.driver = file.get_string("database", "driver", c.store.driver);
    std::filesystem::path db_file = file.get_string("database", "file", "ardanel.sqlite");
    // With the data folder "/srv/game", "ardanel.sqlite" becomes "/srv/game/ardanel.sqlite"; an
    // absolute path is kept as written.
    if (db_file.is_relative()) db_file = std::filesystem::path(data_dir) / db_file;
    c.store.file = db_file.string();
    c.store.host = file.get_string("database", "host");
    c.store.port = static_cast<int>(
        std::clamp<int64_t>(file.get_int("database", "port", c.store.port), 0, 65535));
    c.store.name = file.get_string("database", "name", c.store.name);
    c.store.user = file.get_string("database", "user");
    c.store.password = file.get_string("database", "password");

    c.hash_cost = file.get_string("security", "hash_cost", c.hash_cost);
    // A setting of 0 becomes 1 here and in the limits below, so no session length, attempt limit
    // or window is ever zero.
    c.hash_threads = static_cast<int>(
        std::clamp<int64_t>(file.get_int("security", "hash_threads", c.hash_threads), 1, 64));
    c.session_days = static_cast<int>(
        std::clamp<int64_t>(file.get_int("security", "session_days", c.session_days), 1, 3650));
    c.attempts_per_pseudo = static_cast<int>(std::clamp<int64_t>(
        file.get_int("security", "attempts_per_pseudo", c.attempts_per_pseudo), 1, 1000000));
    c.attempts_per_address = static_cast<int>(std::clamp<int64_t>(
        file.get_int("security", "attempts_per_address", c.attempts_per_address), 1, 1000000));
    // The upper bound is 30 days, 2592000 seconds, which fits an int.
    c.attempt_window = static_cast<int>(std::clamp<int64_t>(
        file.get_int("security", "attempt_window", c.attempt_window), 1, 86400 * 30));
    c.push_key = file.get_string("push", "public_key");
    return c;
}

}  // namespace ardanel
