/*
 * Feeds the mixer to the audio device: the sink pulls bytes from the stream, and each read renders
 * that many frames on the spot. Effect players 0 to 7 are the mixer voices of the same number,
 * music players 0 and 1 are voices 8 and 9, and other numbers are ignored.
 */
#include "audio_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QGuiApplication>
#include <QMediaDevices>

namespace ardanel {

namespace {

constexpr int FRAME_BYTES = 4;  // 16-bit stereo
constexpr int MUSIC = AudioMixer::FIRST_MUSIC_VOICE;

}  // namespace

// A constant, so the reader never takes the stream for finished; with no voice playing, render
// still fills the block with silence.
qint64 MixerOutput::Stream::bytesAvailable() const {
    return 1 << 20;  // endless
}

qint64 MixerOutput::Stream::readData(char* data, qint64 max) {
    // Whole frames only: a request for 4098 bytes renders 1024 frames and returns 4096.
    const qint64 frames = max / FRAME_BYTES;
    _mixer.render(reinterpret_cast<int16_t*>(data), static_cast<size_t>(frames));
    return frames * FRAME_BYTES;
}

std::unique_ptr<MixerOutput> MixerOutput::open_default() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    QAudioFormat format;
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(44100);
    if (!device.isFormatSupported(format))
        format.setSampleRate(device.preferredFormat().sampleRate());
    if (!device.isFormatSupported(format)) return nullptr;
    // The mixer runs at the rate finally agreed with the device, so sounds keep their pitch when
    // it is not 44100.
    auto out = std::make_unique<MixerOutput>(format.sampleRate());
    out->_sink = std::make_unique<QAudioSink>(device, format);
    // About 60 ms queued: short enough that a click follows the press.
    out->_sink->setBufferSize(format.bytesForDuration(60000));
    // The sink reads from a stream that must already be open, which the constructor has seen to.
    out->_sink->start(&out->_stream);
    return out;
}

MixerOutput::MixerOutput(int rate) : _mixer(rate) {
    // Unbuffered: QIODevice would otherwise read 16 KB ahead (90 ms that every click and fade
    // would wait through).
    _stream.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

MixerOutput::~MixerOutput() {
    // Ends the pulling while the stream and the mixer it reads from still exist.
    if (_sink) _sink->stop();
}

void MixerOutput::play_effect(int player, const SoundPtr& sound, double volume_db, double pitch) {
    if (player >= 0 && player < AudioMixer::EFFECT_VOICES) {
        _mixer.play(player, sound, volume_db, pitch);
    }
}

void MixerOutput::play_music(int player, const SoundPtr& sound, double volume_db, bool loop) {
    if (player == 0 || player == 1) _mixer.play(MUSIC + player, sound, volume_db, 1.0, loop);
}

void MixerOutput::set_music_volume(int player, double volume_db) {
    if (player == 0 || player == 1) _mixer.set_gain(MUSIC + player, volume_db);
}

void MixerOutput::stop_music(int player) {
    if (player == 0 || player == 1) _mixer.stop(MUSIC + player);
}

bool MixerOutput::music_playing(int player) const {
    return (player == 0 || player == 1) && _mixer.playing(MUSIC + player);
}

void MixerOutput::stop_all() {
    _mixer.stop_all();
}

std::unique_ptr<AudioOutput> make_audio_output() {
    // The name is empty when no QGuiApplication has been created, which counts as having no
    // display.
    const QString platform = QGuiApplication::platformName();
    if (platform.isEmpty() || platform == QLatin1String("offscreen") ||
        platform == QLatin1String("minimal")) {
        return nullptr;
    }
    return MixerOutput::open_default();
}

}  // namespace ardanel
