/*
 * Mixes ten voices into interleaved 16-bit stereo, resampling each sound to the output rate on the
 * way. The control calls only change voice fields under the lock; render holds the same lock for a
 * whole block, so a change is heard from the next block on. A voice is idle exactly when its sound
 * is null, whether it was stopped or ran out.
 */
#include "audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace ardanel {

double db_to_gain(double db) {
    if (std::isnan(db)) return 0;
    return std::pow(10.0, std::clamp(db, -200.0, 40.0) / 20.0);
}

AudioMixer::AudioMixer(int rate) : _rate(rate > 0 ? rate : 44100) {}

void AudioMixer::play(int voice, SoundPtr sound, double gain_db, double pitch, bool loop) {
    if (voice < 0 || voice >= VOICES) return;
    // A speed of zero (or one that is not a number) would hold a voice for ever.
    if (!(pitch > 0) || !std::isfinite(pitch)) pitch = 1.0;
    pitch = std::clamp(pitch, 0.01, 100.0);
    const std::lock_guard guard(_lock);
    Voice& v = _voices[voice];
    // An empty sound counts as none, so _mix never meets a length of zero, which its fmod and its
    // sample reads rely on.
    v.sound = sound && sound->frames() > 0 ? std::move(sound) : nullptr;
    v.position = 0;
    // A 22050 Hz sound at pitch 2 on a 44100 Hz output steps 2 * 22050 / 44100 = 1 source frame
    // per output frame.
    v.step = v.sound ? pitch * v.sound->rate / _rate : 1.0;
    // Setting both starts the sound at its own level instead of ramping from the voice's previous
    // one.
    v.gain = v.target = static_cast<float>(db_to_gain(gain_db));
    v.loop = loop;
}

void AudioMixer::set_gain(int voice, double gain_db) {
    if (voice < 0 || voice >= VOICES) return;
    const std::lock_guard guard(_lock);
    _voices[voice].target = static_cast<float>(db_to_gain(gain_db));
}

void AudioMixer::stop(int voice) {
    if (voice < 0 || voice >= VOICES) return;
    const std::lock_guard guard(_lock);
    _voices[voice].sound = nullptr;
}

void AudioMixer::stop_all() {
    const std::lock_guard guard(_lock);
    for (auto& v : _voices) v.sound = nullptr;
}

bool AudioMixer::playing(int voice) const {
    if (voice < 0 || voice >= VOICES) return false;
    const std::lock_guard guard(_lock);
    return _voices[voice].sound != nullptr;
}

void AudioMixer::render(int16_t* out, size_t frames) {
    const std::lock_guard guard(_lock);
    _sum.assign(frames * 2, 0.0f);
    for (auto& v : _voices) {
        if (v.sound) _mix(v, frames);
    }
    for (size_t i = 0; i < frames * 2; ++i) {
        // Clamped while still a float: two voices at 30000 sum to 60000 and come out as 32767.
        const float s = std::clamp(_sum[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(s));
    }
}

void AudioMixer::_mix(Voice& v, size_t frames) {
    const Sound& sound = *v.sound;
    const int16_t* data = sound.samples.data();
    const size_t n = sound.frames();
    const bool stereo = sound.channels == 2;
    const auto length = static_cast<double>(n);
    double pos = v.position;
    float gain = v.gain;
    const float ramp = frames ? (v.target - v.gain) / static_cast<float>(frames) : 0.0f;
    float* sum = _sum.data();
    for (size_t i = 0; i < frames; ++i, gain += ramp) {
        if (pos >= length) {
            if (!v.loop) {
                // This may free the samples that data points to, so the loop must be left before
                // another read.
                v.sound = nullptr;
                break;
            }
            // Keeps the overshoot so the loop stays in time: position 100.5 in 100 frames resumes
            // at 0.5.
            pos = std::fmod(pos, length);
        }
        const auto at = static_cast<size_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(at));
        // Past the last frame a looping sound goes on with its first, a single one with silence.
        const bool last = at + 1 >= n;
        const size_t next = last ? 0 : at + 1;
        const float keep = last && !v.loop ? 0.0f : 1.0f;
        if (stereo) {
            const float l0 = data[2 * at], r0 = data[2 * at + 1];
            const float l1 = keep * data[2 * next], r1 = keep * data[2 * next + 1];
            sum[2 * i] += gain * (l0 + (l1 - l0) * frac);
            sum[2 * i + 1] += gain * (r0 + (r1 - r0) * frac);
        } else {
            const float s0 = data[at], s1 = keep * data[next];
            const float s = gain * (s0 + (s1 - s0) * frac);
            sum[2 * i] += s;
            sum[2 * i + 1] += s;
        }
        pos += v.step;
    }
    v.position = pos;
    // Lands exactly on the target, without the rounding the ramp adds up, even when the voice
    // ended early.
    v.gain = v.target;
}

}  // namespace ardanel
