#pragma once
// The game's own mixer: eight effect voices and two music voices summed into 16-bit stereo.

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "sound.h"

namespace ardanel {

// A gain in decibels as a factor (0 dB is 1, -6 dB about 0.5; NaN or -inf is silence).
double db_to_gain(double db);

// Each voice plays one sound from its start at a gain and a speed: a pitch of 2 plays it an
// octave up in half the time (resampled, with linear interpolation). The sum saturates at the
// 16-bit limits instead of wrapping round. Safe to drive from one thread while another renders.
class AudioMixer {
  public:
    static constexpr int EFFECT_VOICES = 8;
    static constexpr int MUSIC_VOICES = 2;
    static constexpr int VOICES = EFFECT_VOICES + MUSIC_VOICES;
    // The first music voice; effects use the voices below it.
    static constexpr int FIRST_MUSIC_VOICE = EFFECT_VOICES;

    explicit AudioMixer(int rate = 44100);
    int rate() const { return _rate; }

    // Starts a sound on a voice from its beginning, cutting off whatever the voice played. A
    // looping voice plays until it is stopped, with no gap at the seam.
    void play(int voice, SoundPtr sound, double gain_db, double pitch = 1.0, bool loop = false);
    // A new gain, reached over the next rendered block (no zipper noise when fading).
    void set_gain(int voice, double gain_db);
    void stop(int voice);
    void stop_all();
    bool playing(int voice) const;

    // Writes `frames` frames of interleaved stereo.
    void render(int16_t* out, size_t frames);

  private:
    struct Voice {
        SoundPtr sound;
        double position = 0;  // in frames of the sound
        double step = 1;      // frames of the sound per output frame
        float gain = 0;
        float target = 0;
        bool loop = false;
    };
    void _mix(Voice& v, size_t frames);

    int _rate;
    mutable std::mutex _lock;
    std::array<Voice, VOICES> _voices;
    std::vector<float> _sum;
};

}  // namespace ardanel
