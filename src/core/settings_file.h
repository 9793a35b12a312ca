#pragma once
// The small sectioned settings files of the per-user folder (local.cfg, son.cfg,
// graphismes.cfg): "[section]" lines and "key=value" lines, written atomically.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ardanel {

class SettingsFile {
public:
    // Reads a file; false (and an empty object) when it is missing or unreadable.
    bool load(const std::string& path);
    // Writes the whole file atomically: a crash leaves the old file or the new one, never half.
    bool save(const std::string& path) const;

    void clear() { _sections.clear(); }
    bool has(const std::string& section, const std::string& key) const;
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    // Typed reads; a missing key or a value that does not parse (or, for an integer, lies past
    // the int64 range) gives the default.
    std::string get_string(const std::string& section, const std::string& key,
                           const std::string& def = {}) const;
    int64_t get_int(const std::string& section, const std::string& key, int64_t def = 0) const;
    double get_double(const std::string& section, const std::string& key, double def = 0.0) const;
    bool get_bool(const std::string& section, const std::string& key, bool def = false) const;

    void set_string(const std::string& section, const std::string& key, const std::string& value);
    void set_int(const std::string& section, const std::string& key, int64_t value);
    void set_double(const std::string& section, const std::string& key, double value);
    void set_bool(const std::string& section, const std::string& key, bool value);

    // Loads the file (a missing one starts empty), sets one key and writes it all back, so
    // that writers of different keys never erase each other.
    static bool update(const std::string& path, const std::string& section,
                       const std::string& key, const std::string& value);

    std::string to_text() const;
    void parse(const std::string& text);

private:
    using Section = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;
    std::vector<Section> _sections;
};

// Writes bytes to a file atomically (a temporary file beside it, flushed, then renamed over
// it). `mode` gives the new file's permissions (e.g. 0600). False when anything fails; the old
// file is then untouched.
bool write_file_atomic(const std::string& path, const std::string& bytes, unsigned mode = 0644);

}  // namespace ardanel
