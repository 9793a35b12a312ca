// ardanel_sound: writes the game's sounds as Ogg Vorbis files into a folder.
//   ardanel_sound <folder> [name...]   (every sound when no name is given)
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "synth.h"
#include "vorbis_writer.h"

namespace {

// Synthesises and writes one sound; false (with a message) when that fails.
bool write_sound(const std::filesystem::path& folder, const std::string& name) {
    using namespace ardanel::sound;
    const auto track = synthesise(name);
    if (!track) {
        std::fprintf(stderr, "ardanel_sound: no sound is named %s\n", name.c_str());
        return false;
    }
    // Music is long and heard under the effects: a lower quality is enough.
    const std::string bytes = encode_ogg(*track, is_music(name) ? 0.2f : 0.4f);
    const auto target = folder / (name + ".ogg");
    const auto partial = folder / (name + ".ogg.part");
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    std::error_code ec;
    // A build stopped half-way never leaves a cut file under the final name.
    if (!bytes.empty() && file) std::filesystem::rename(partial, target, ec);
    if (bytes.empty() || !file || ec) {
        std::fprintf(stderr, "ardanel_sound: could not write %s\n", target.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [name...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = ardanel::sound::sound_names();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Each sound is independent of the others: the two themes, which take most of the time,
    // are made side by side.
    std::atomic<bool> ok = true;
    std::vector<std::thread> workers;
    for (const auto& name : names) {
        workers.emplace_back([&folder, &ok, name] {
            if (!write_sound(folder, name)) ok = false;
        });
    }
    for (auto& w : workers) w.join();
    return ok ? 0 : 1;
}
