#pragma once
// A sound decoded once into memory: the samples every effect and theme plays from.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ardanel {

// 16-bit samples, interleaved when there are two channels.
struct Sound {
    int rate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<int16_t> samples;

    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};
using SoundPtr = std::shared_ptr<const Sound>;

// The longest sound a file may hold (a pack's file that claims more is refused rather than
// filling memory).
constexpr int64_t MAX_SOUND_FRAMES = int64_t{10} * 60 * 48000;

// Decodes the bytes of an Ogg Vorbis file. Nothing when they are not a whole, readable file of
// one stream with one or two channels: a broken or cut file gives no sound at all, never the
// part of it that could be read.
SoundPtr decode_ogg(std::string_view bytes);

}  // namespace ardanel
