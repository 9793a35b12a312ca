#pragma once
// Where the decisions of Audio become sound: eight effect players and two music players (A is
// 0, B is 1). Tests put a recording fake in its place.

#include <QAudioFormat>
#include <QIODevice>
#include <memory>

#include "audio_mixer.h"

class QAudioSink;

namespace ardanel {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Plays a sound once on an effect player, cutting off what it played.
    virtual void play_effect(int player, const SoundPtr& sound, double volume_db, double pitch) = 0;
    // Starts a sound on a music player from its start, looping when asked.
    virtual void play_music(int player, const SoundPtr& sound, double volume_db, bool loop) = 0;
    virtual void set_music_volume(int player, double volume_db) = 0;
    virtual void stop_music(int player) = 0;
    virtual bool music_playing(int player) const = 0;
    // Stops every player and lets go of their sounds.
    virtual void stop_all() = 0;
};

// The real output: our mixer, pulled by a QAudioSink on the default device. The music plays
// through the mixer too, as two looping voices: Qt's GStreamer player loops a file by seeking
// back once the stream has ended, which leaves a gap at every seam, while the mixer joins the
// last frame of a loop to its first.
class MixerOutput : public AudioOutput {
  public:
    // Nothing when no audio device takes 16-bit stereo.
    static std::unique_ptr<MixerOutput> open_default();
    // The mixer and its stream with no device reading it (to read it by hand).
    explicit MixerOutput(int rate = 44100);
    ~MixerOutput() override;

    // The endless 16-bit stereo stream of the mixer, open for reading.
    QIODevice& stream() { return _stream; }

    void play_effect(int player, const SoundPtr& sound, double volume_db, double pitch) override;
    void play_music(int player, const SoundPtr& sound, double volume_db, bool loop) override;
    void set_music_volume(int player, double volume_db) override;
    void stop_music(int player) override;
    bool music_playing(int player) const override;
    void stop_all() override;

  private:
    // The mixer as the endless stream the sink reads.
    class Stream : public QIODevice {
      public:
        explicit Stream(AudioMixer& mixer) : _mixer(mixer) {}
        bool isSequential() const override { return true; }
        qint64 bytesAvailable() const override;

      protected:
        qint64 readData(char* data, qint64 max) override;
        qint64 writeData(const char*, qint64) override { return -1; }

      private:
        AudioMixer& _mixer;
    };

    AudioMixer _mixer;
    Stream _stream{_mixer};
    std::unique_ptr<QAudioSink> _sink;
};

// The device's output; nothing on a run without a display (the offscreen or minimal platform)
// or without an audio device, which is then silent.
std::unique_ptr<AudioOutput> make_audio_output();

}  // namespace ardanel
