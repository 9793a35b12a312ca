#pragma once
// The game's sounds, synthesised from nothing but code: fourteen effects and two music loops.
// The same program gives the same samples on every run (no clock, fixed noise seeds).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ardanel::sound {

constexpr int RATE = 44100;
// Both themes are 40 s long to the sample: 16 bars at 96 beats a minute ("ville") and 24 bars
// at 144 ("combat") both make 1 764 000 frames.
constexpr size_t LOOP_FRAMES = 1764000;

// Interleaved samples between -1 and 1.
struct Track {
    int channels = 1;
    std::vector<float> samples;
    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The effects in the game's order, then the two themes (the game's own list).
const std::vector<std::string>& sound_names();
bool is_music(const std::string& name);
// The track of a name, nothing for a name that is not one of the game's sounds.
std::optional<Track> synthesise(const std::string& name);

}  // namespace ardanel::sound
