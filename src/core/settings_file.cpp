/*
 * Keeps sectioned key=value settings in memory as text and moves them to and from a file. load()
 * and parse() fill an ordered list of sections, the typed getters convert a value when it is asked
 * for, and the setters turn theirs into text and end in set_string(). save() writes to_text()
 * through write_file_atomic(), so a reader of the path finds either the old file or the new one.
 * Comments and blank lines are dropped on parsing and so do not survive a save.
 */
#include "settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "text.h"

namespace ardanel {

bool write_file_atomic(const std::string& path, const std::string& bytes, unsigned mode) {
    static std::random_device device;
    // The temporary file sits beside the target because rename() cannot cross file systems; the
    // process id and a random number keep writers apart, and O_EXCL fails rather than reuse an
    // existing name.
    const std::string tmp = path + ".tmp-" + std::to_string(getpid()) + "-" +
                            std::to_string(device());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;  // the umask does not decide
    size_t done = 0;
    // write() may take fewer bytes than asked, so done tracks the progress; an interrupted call is
    // repeated, and a return of 0 counts as failure, so the loop cannot spin.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // The data is synced before the rename; otherwise a crash could leave the final name on a file
    // with missing contents.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even after a failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const auto slash = path.find_last_of('/');
    // Keeps the slash, so the folder of /a.ini is / and not an empty name.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place, so a failure to sync the folder does not change the answer.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void SettingsFile::parse(const std::string& text) {
    _sections.clear();
    std::istringstream in(text);
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            const std::string name = trim(t.substr(1, t.size() - 2));
            // A repeated header continues the earlier section. The pointer is taken anew after
            // push_back, which may move the sections.
            current = nullptr;
            for (auto& s : _sections) {
                if (s.first == name) current = &s;
            }
            if (!current) {
                _sections.push_back({name, {}});
                current = &_sections.back();
            }
            continue;
        }
        // Splits at the first =, so a=b=c gives a the value b=c. Entries before any section header
        // are dropped.
        const auto eq = t.find('=');
        if (eq == std::string::npos || !current) continue;
        const std::string key = trim(t.substr(0, eq));
        std::string value = trim(t.substr(eq + 1));
        // A quoted text keeps its inner part.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        bool replaced = false;
        // A repeated key keeps its first place and takes the last value.
        for (auto& kv : current->second) {
            if (kv.first == key) {
                kv.second = value;
                replaced = true;
            }
        }
        if (!replaced) current->second.emplace_back(key, value);
    }
}

bool SettingsFile::load(const std::string& path) {
    // Cleared before the open, so a failed load leaves no settings from an earlier one.
    _sections.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return false;
    parse(buf.str());
    return true;
}

std::string SettingsFile::to_text() const {
    std::string out;
    for (const auto& [name, keys] : _sections) {
        if (!out.empty()) out += '\n';
        out += '[' + name + "]\n";
        for (const auto& [k, v] : keys) out += k + '=' + v + '\n';
    }
    return out;
}

bool SettingsFile::save(const std::string& path) const { return write_file_atomic(path, to_text()); }

bool SettingsFile::has(const std::string& section, const std::string& key) const {
    return value(section, key).has_value();
}

std::optional<std::string> SettingsFile::value(const std::string& section,
                                               const std::string& key) const {
    for (const auto& [name, keys] : _sections) {
        if (name != section) continue;
        for (const auto& [k, v] : keys) {
            if (k == key) return v;
        }
    }
    return std::nullopt;
}

std::string SettingsFile::get_string(const std::string& section, const std::string& key,
                                     const std::string& def) const {
    return value(section, key).value_or(def);
}

int64_t SettingsFile::get_int(const std::string& section, const std::string& key,
                              int64_t def) const {
    const auto v = value(section, key);
    if (!v) return def;
    int64_t out = 0;
    const auto* end = v->data() + v->size();
    const auto [ptr, ec] = std::from_chars(v->data(), end, out);
    if (ec == std::errc() && ptr == end) return out;
    // Whole figures in another notation pass through the double: 1e3 gives 1000, while 2.5 and abc
    // give def. NaN marks a text that is no number.
    const double d = get_double(section, key, std::nan(""));
    // A whole figure past the int64 range (1e19) is no integer: converting it would be undefined.
    const bool whole = std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 &&
                       d < 9223372036854775808.0;
    return whole ? static_cast<int64_t>(d) : def;
}

double SettingsFile::get_double(const std::string& section, const std::string& key,
                                double def) const {
    const auto v = value(section, key);
    if (!v || v->empty()) return def;
    // Locale-free: from_chars reads '.' whatever the locale.
    double out = 0;
    const auto* end = v->data() + v->size();
    const auto [ptr, ec] = std::from_chars(v->data(), end, out);
    // The whole text must be consumed, so 1.5x gives def; inf and nan parse but are not finite.
    return ec == std::errc() && ptr == end && std::isfinite(out) ? out : def;
}

bool SettingsFile::get_bool(const std::string& section, const std::string& key, bool def) const {
    const auto v = value(section, key);
    if (!v) return def;
    if (*v == "true" || *v == "1") return true;
    if (*v == "false" || *v == "0") return false;
    return def;
}

void SettingsFile::set_string(const std::string& section, const std::string& key,
                              const std::string& value) {
    // Line breaks would split the entry; they cannot be stored.
    std::string clean;
    for (char c : value) clean += (c == '\n' || c == '\r') ? ' ' : c;
    for (auto& [name, keys] : _sections) {
        if (name != section) continue;
        for (auto& kv : keys) {
            if (kv.first == key) {
                kv.second = clean;
                return;
            }
        }
        keys.emplace_back(key, clean);
        return;
    }
    _sections.push_back({section, {{key, clean}}});
}

void SettingsFile::set_int(const std::string& section, const std::string& key, int64_t value) {
    set_string(section, key, std::to_string(value));
}

void SettingsFile::set_double(const std::string& section, const std::string& key, double value) {
    char buf[64];
    // to_chars writes the shortest text that reads back to the same double, so 0.1 is stored as
    // 0.1.
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    set_string(section, key, ec == std::errc() ? std::string(buf, ptr) : "0");
}

void SettingsFile::set_bool(const std::string& section, const std::string& key, bool value) {
    set_string(section, key, value ? "true" : "false");
}

bool SettingsFile::update(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value) {
    SettingsFile file;
    // A missing file loads as empty settings, so save() then creates it with this one entry.
    file.load(path);
    file.set_string(section, key, value);
    return file.save(path);
}

}  // namespace ardanel
