/*
 * Reads the program's packaged files from one root folder, letting an installed override answer
 * first. read() is the base: exists(), read_record() and data() go through it, and cached_data()
 * keeps what data() parsed. Root, override, cache and generation sit in one process-wide state;
 * replacing the root or the override empties the cache and raises the generation, so that holders
 * of older results can tell they are stale.
 */
#include "packaged_files.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace ardanel {

namespace {

struct _State {
    std::string root;
    bool root_set = false;
    PackagedFiles::Override override_layer;
    uint64_t generation = 1;
    // Keyed by the bare name, such as heroes; std::less<> lets a string_view be looked up without
    // building a string.
    std::map<std::string, std::shared_ptr<const Record>, std::less<>> cache;
};

_State& _state() {
    static _State s;
    return s;
}

std::string _executable_dir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

// Relative paths only, without climbing out of the root.
bool _safe_relative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/') return false;
    const std::filesystem::path p{std::string(rel)};
    // Compares whole path components, so a name like a..b.json passes while data/../x is refused.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

// The packaged files that name a host or a key.
constexpr std::string_view PACK_REFUSED[] = {"data/server.json"};

}  // namespace

bool PackagedFiles::pack_may_replace(std::string_view relative_path) {
    if (!_safe_relative(relative_path)) return false;
    // "data//server.json" and "data/./server.json" name the same file.
    const std::string normal =
        std::filesystem::path(std::string(relative_path)).lexically_normal().generic_string();
    for (const std::string_view refused : PACK_REFUSED) {
        if (normal == refused) return false;
    }
    return true;
}

void PackagedFiles::set_root(std::string dir) {
    auto& s = _state();
    s.root = std::move(dir);
    s.root_set = true;
    // Records cached from the old root must go, yet a caller still holding one keeps it alive
    // through its shared_ptr.
    s.cache.clear();
    ++s.generation;
}

std::string PackagedFiles::root() {
    auto& s = _state();
    // Found on first use and then kept; this does not raise the generation, since nothing was read
    // from another root before.
    if (!s.root_set) {
        s.root = _executable_dir();
        s.root_set = true;
    }
    return s.root;
}

void PackagedFiles::set_override(Override layer) {
    auto& s = _state();
    s.override_layer = std::move(layer);
    s.cache.clear();
    ++s.generation;
}

void PackagedFiles::clear_override() {
    set_override(nullptr);
}

uint64_t PackagedFiles::generation() {
    return _state().generation;
}

std::optional<std::string> PackagedFiles::read(std::string_view relative_path) {
    if (!_safe_relative(relative_path)) return std::nullopt;
    auto& s = _state();
    if (s.override_layer) {
        try {
            if (auto replaced = s.override_layer(relative_path)) return replaced;
        } catch (...) {
            // A broken pack falls back to the packaged file.
        }
    }
    const std::filesystem::path path = std::filesystem::path(root()) / std::string(relative_path);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code ec;
    // Linux lets a directory be opened for reading, so a successful open does not yet prove a
    // file.
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

bool PackagedFiles::exists(std::string_view relative_path) {
    return read(relative_path).has_value();
}

Record PackagedFiles::read_record(std::string_view relative_path) {
    const auto text = read(relative_path);
    if (!text) return Record::object();
    Record rec = parse_json(*text);
    if (rec.is_discarded()) return Record::object();
    normalize_numbers(rec);
    return rec;
}

Record PackagedFiles::data(std::string_view name) {
    return read_record("data/" + std::string(name) + ".json");
}

std::shared_ptr<const Record> PackagedFiles::cached_data(std::string_view name) {
    auto& s = _state();
    const auto it = s.cache.find(name);
    if (it != s.cache.end()) return it->second;
    // A missing or unparsable file is cached too, as an empty object, and stays so until the root
    // or override changes.
    auto rec = std::make_shared<const Record>(data(name));
    s.cache.emplace(std::string(name), rec);
    return rec;
}

}  // namespace ardanel
