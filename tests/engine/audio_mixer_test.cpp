// The mixer rendered into a buffer: gain, pitch, loops, cut-offs and the saturating sum.
#include "engine/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio_output.h"

namespace ardanel {
namespace {

// The samples are interleaved, so with two channels a frame takes two entries: {1000, -2000, 1000,
// -2000} is two frames of 1000 on the left and -2000 on the right.
SoundPtr _sound(std::vector<int16_t> samples, int channels = 1, int rate = 44100) {
    auto s = std::make_shared<Sound>();
    s->rate = rate;
    s->channels = channels;
    s->samples = std::move(samples);
    return s;
}

// Each frame holds the same value, so a rendered sample depends only on gain and mixing, not on
// where in the sound it was taken.
SoundPtr _level(int16_t value, size_t frames, int channels = 1, int rate = 44100) {
    return _sound(std::vector<int16_t>(frames * channels, value), channels, rate);
}

std::vector<int16_t> _render(AudioMixer& mixer, size_t frames) {
    // The buffer starts out full of a non-zero value, so any sample render() left unwritten or
    // merely added to would show up in the comparisons.
    std::vector<int16_t> out(frames * 2, 12345);
    mixer.render(out.data(), frames);
    return out;
}

// Output frames a voice sounds for, rendered a frame at a time.
size_t _frames_playing(AudioMixer& mixer, int voice, size_t limit = 100000) {
    size_t n = 0;
    int16_t frame[2];
    while (mixer.playing(voice) && n < limit) {
        mixer.render(frame, 1);
        // The voice may stop during the very call that renders its last audible frame, so a frame
        // also counts when it is non-zero. The limit ends the loop for a voice that never stops.
        if (mixer.playing(voice) || frame[0] != 0) ++n;
    }
    return n;
}

TEST(AudioMixer, GainIsInDecibels) {
    struct Case {
        double db;
        int expected;
    };
    // The factor is 10^(db/20): -6 dB gives 0.5012 * 16000, about 8019, and -80 dB gives 1.6,
    // hence the tolerance of one. A gain that is not a number must come out as silence, not as
    // noise.
    const Case cases[] = {{0.0, 16000}, {-6.0, 8018}, {-20.0, 1600},
                          {6.0, 31924}, {-80.0, 2},   {std::nan(""), 0}};
    for (const Case& c : cases) {
        AudioMixer mixer;
        mixer.play(0, _level(16000, 64), c.db);
        const auto out = _render(mixer, 8);
        EXPECT_NEAR(out[0], c.expected, 1) << c.db;
        EXPECT_EQ(out[0], out[1]) << "a mono sound sounds on both sides";
    }
}

TEST(AudioMixer, PitchResamplesTheLength) {
    struct Case {
        double pitch;
        int rate;
        size_t expected;
    };
    // 1000 frames of sound: twice as fast is half as long; a sound at half the output rate
    // lasts twice as long.
    const Case cases[] = {{1.0, 44100, 1000}, {2.0, 44100, 500},  {0.5, 44100, 2000},
                          {1.0, 22050, 2000}, {2.0, 22050, 1000}, {0.0, 44100, 1000}};
    for (const Case& c : cases) {
        AudioMixer mixer;
        mixer.play(3, _level(1000, 1000, 1, c.rate), 0.0, c.pitch);
        EXPECT_EQ(_frames_playing(mixer, 3), c.expected) << c.pitch << " at " << c.rate;
    }
}

TEST(AudioMixer, PitchInterpolatesBetweenFrames) {
    AudioMixer mixer;
    // Half pitch reads at positions 0, 0.5, 1, 1.5 and so on; position 1.5 lies midway between
    // 1000 and 2000 and gives 1500.
    mixer.play(0, _sound({0, 1000, 2000, 3000, 4000}), 0.0, 0.5);
    const auto out = _render(mixer, 8);
    const int16_t expected[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3500};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;
}

TEST(AudioMixer, TheSumSaturatesInsteadOfWrappingRound) {
    AudioMixer mixer;
    mixer.play(0, _level(30000, 16), 0.0);
    mixer.play(1, _level(30000, 16), 0.0);
    mixer.play(2, _level(-30000, 16, 1), 0.0);
    mixer.play(3, _level(-30000, 16, 1), 0.0);
    mixer.play(4, _level(-30000, 16, 1), 0.0);
    auto out = _render(mixer, 4);
    // This pins down when the sum is clamped. Clamping after each voice would give 32767, 2767,
    // -27233 and at last -32768, so the voices must be added in a wider type and limited once at
    // the end.
    EXPECT_EQ(out[0], -30000);  // 60000 - 90000

    AudioMixer loud;
    loud.play(0, _level(30000, 16), 0.0);
    loud.play(1, _level(30000, 16), 0.0);
    out = _render(loud, 4);
    EXPECT_EQ(out[0], 32767);
    AudioMixer low;
    low.play(0, _level(-30000, 16), 0.0);
    low.play(1, _level(-30000, 16), 6.0);
    out = _render(low, 4);
    EXPECT_EQ(out[1], -32768);
}

TEST(AudioMixer, StereoKeepsItsSidesAndSilenceFollowsTheEnd) {
    AudioMixer mixer;
    mixer.play(0, _sound({1000, -2000, 1000, -2000}, 2), 0.0);
    const auto out = _render(mixer, 4);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], -2000);
    // The last frame leads into silence, then nothing is left.
    EXPECT_EQ(out[4], 0);
    // Two stereo frames were played, so indices 4 and 6 are the left samples of the third and
    // fourth output frames, both past the end.
    EXPECT_EQ(out[6], 0);
    EXPECT_FALSE(mixer.playing(0));
}

TEST(AudioMixer, ALoopGoesOnFromItsLastFrameToItsFirst) {
    AudioMixer mixer;
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<int16_t>(i * 10);
    mixer.play(AudioMixer::FIRST_MUSIC_VOICE, _sound(ramp), 0.0, 1.0, true);
    const auto out = _render(mixer, 250);
    // Frame 99 is the end of the first pass and frame 100 the start of the second, with no silent
    // frame between them. Frame 249 is 49 frames into the third pass, hence 490.
    EXPECT_EQ(out[2 * 99], 990);
    EXPECT_EQ(out[2 * 100], 0);
    EXPECT_EQ(out[2 * 249], 490);
    EXPECT_TRUE(mixer.playing(AudioMixer::FIRST_MUSIC_VOICE));
    // At half speed the frame between the last and the first is their mean.
    AudioMixer slow;
    slow.play(AudioMixer::FIRST_MUSIC_VOICE, _sound(ramp), 0.0, 0.5, true);
    const auto half = _render(slow, 202);
    // Output frame 199 stands at position 99.5, between 990 and the 0 of the first frame, so
    // interpolation has to wrap round as well.
    EXPECT_EQ(half[2 * 199], 495);
    EXPECT_EQ(half[2 * 200], 0);
    slow.stop(AudioMixer::FIRST_MUSIC_VOICE);
    EXPECT_FALSE(slow.playing(AudioMixer::FIRST_MUSIC_VOICE));
}

TEST(AudioMixer, PlayingOnABusyVoiceCutsItsSoundOff) {
    AudioMixer mixer;
    mixer.play(0, _level(1000, 1000), 0.0);
    _render(mixer, 10);
    mixer.play(0, _level(50, 1000), 0.0);
    const auto out = _render(mixer, 2);
    // Exactly 50: the old sound is replaced, not mixed in, which would give 1050, and the new one
    // starts at its own gain with no ramp from the old.
    EXPECT_EQ(out[0], 50);
}

TEST(AudioMixer, AGainChangeIsReachedOverOneBlock) {
    AudioMixer mixer;
    mixer.play(AudioMixer::FIRST_MUSIC_VOICE + 1, _level(10000, 5000), 0.0, 1.0, true);
    mixer.set_gain(AudioMixer::FIRST_MUSIC_VOICE + 1, -200.0);
    // The ramp runs over the frames of this one call: frame 50 of 100 is at half gain and frame 99
    // at about a hundredth, or 100. A jump straight to the new gain would be heard as a click.
    const auto out = _render(mixer, 100);
    EXPECT_EQ(out[0], 10000);
    EXPECT_NEAR(out[2 * 50], 5000, 10);
    EXPECT_LT(out[2 * 99], 200);
    EXPECT_EQ(_render(mixer, 4)[0], 0);
}

TEST(AudioMixer, VoicesOutsideTheRangeAndEmptySoundsAreIgnored) {
    AudioMixer mixer;
    mixer.play(-1, _level(1000, 10), 0.0);
    mixer.play(AudioMixer::VOICES, _level(1000, 10), 0.0);
    mixer.play(0, _sound({}), 0.0);
    mixer.play(1, nullptr, 0.0);
    // playing() takes an index past the last voice too, and answers false.
    EXPECT_FALSE(mixer.playing(0) || mixer.playing(1) || mixer.playing(AudioMixer::VOICES));
    EXPECT_EQ(_render(mixer, 4), std::vector<int16_t>(8, 0));
}

// The real output without its device: players land on the mixer's voices and the stream reads
// whole frames of the mix.
TEST(MixerOutput, PlayersAreVoicesAndTheStreamReadsTheMix) {
    MixerOutput out;
    out.play_effect(7, _level(1000, 100), 0.0, 1.0);
    out.play_effect(8, _level(3000, 4), 0.0, 1.0);  // no ninth effect player
    out.play_music(1, _level(100, 4), 0.0, true);
    out.play_music(2, _level(3000, 4), 0.0, true);  // nor a third music player
    EXPECT_TRUE(out.music_playing(1));
    EXPECT_FALSE(out.music_playing(0));
    int16_t frames[6] = {};
    // A stereo frame of 16-bit samples is 4 bytes, so 11 bytes have room for two frames. A partial
    // frame would shift the sides in every later read.
    EXPECT_EQ(out.stream().read(reinterpret_cast<char*>(frames), 11), 8) << "whole frames only";
    // 1000 from the effect plus 100 from the music; either of the refused 3000 sounds would raise
    // it.
    EXPECT_EQ(frames[0], 1100);
    out.set_music_volume(1, -200.0);
    out.stream().read(reinterpret_cast<char*>(frames), 8);
    // A second read is needed because the first still ramps down from the old volume. The effect
    // has 100 frames and only a few are read here, so it goes on sounding alone at 1000.
    out.stream().read(reinterpret_cast<char*>(frames), 8);
    EXPECT_EQ(frames[0], 1000);
    out.stop_music(1);
    EXPECT_FALSE(out.music_playing(1));
    out.stop_all();
    out.stream().read(reinterpret_cast<char*>(frames), 8);
    EXPECT_EQ(frames[0], 0);
}

}  // namespace
}  // namespace ardanel
