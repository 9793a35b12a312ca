// Mixing eight pitched effect voices for one second of 44.1 kHz stereo, in the blocks an audio
// device asks for; and decoding a packaged sound.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/packaged_files.h"
#include "engine/audio_mixer.h"

namespace ardanel {
namespace {

constexpr size_t SECOND = 44100;
constexpr size_t BLOCK = 1024;

// Three seconds of a busy mono sound, so that no voice runs out within the second.
SoundPtr _busy_sound() {
    auto s = std::make_shared<Sound>();
    s->samples.resize(3 * SECOND);
    uint32_t x = 12345;
    for (auto& v : s->samples) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<int16_t>((x >> 16) & 0x3FFF) - 0x2000;
    }
    return s;
}

void BM_MixEightPitchedVoicesForOneSecond(benchmark::State& state) {
    const SoundPtr sound = _busy_sound();
    std::vector<int16_t> out(BLOCK * 2);
    AudioMixer mixer;
    for (auto _ : state) {
        for (int v = 0; v < AudioMixer::EFFECT_VOICES; ++v) {
            mixer.play(v, sound, -6.0, 0.92 + 0.02 * v);  // 0.92 to 1.06: every voice resampled
        }
        for (size_t done = 0; done < SECOND; done += BLOCK) {
            mixer.render(out.data(), std::min(BLOCK, SECOND - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixEightPitchedVoicesForOneSecond)->Unit(benchmark::kMillisecond);

void BM_DecodeTheBattleTheme(benchmark::State& state) {
    const std::string bytes = PackagedFiles::read("assets/audio/combat.ogg").value_or("");
    for (auto _ : state) benchmark::DoNotOptimize(decode_ogg(bytes));
}
BENCHMARK(BM_DecodeTheBattleTheme)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
