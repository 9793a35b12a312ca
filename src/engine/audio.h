#pragma once
// The run's music and sound effects.

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "audio_output.h"
#include "core/sound_names.h"

namespace ardanel {

// Plays the two music themes and the fourteen effects, keeps the two volumes in son.cfg and
// gives every button its click. It decides (which theme, which player, the fades, the round of
// effect players, the 40 ms rule on the application clock) and an AudioOutput sounds it out;
// with no output (no display or no audio device) music and effects do nothing.
class Audio : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* SETTINGS = "son.cfg";
    static constexpr const char* SECTION = "son";
    static constexpr auto MUSIC = MUSIC_THEMES;
    static constexpr auto SFX = SOUND_EFFECTS;
    static constexpr int POOL = 8;
    static constexpr double DEFAULT_MUSIC_VOLUME = 0.6;
    static constexpr double DEFAULT_SFX_VOLUME = 0.8;
    static constexpr double SILENT_DB = -80.0;
    // Music plays this much under its volume's level.
    static constexpr double MUSIC_HEADROOM_DB = -6.0;
    static constexpr double FADE_SECONDS = 1.0;
    // The same effect started again within this many milliseconds is not played.
    static constexpr int REPEAT_MSEC = 40;
    // The gain of a button's click.
    static constexpr double CLICK_DB = -6.0;

    // Reads the volumes from the settings file at `settings_path` (an empty path: the defaults,
    // never written), loads the sounds when there is an output, and hooks every button from
    // now on. The last Audio created is the run's.
    Audio(std::string settings_path, std::unique_ptr<AudioOutput> output,
          QObject* parent = nullptr);
    // Stops every player and drops the sounds.
    ~Audio() override;

    // The run's Audio; a silent one when the run made none (tests of other parts).
    static Audio& instance();

    // Switches the music to a theme with a one-second cross-fade; the empty text asks for
    // silence. The theme already wanted does nothing.
    void music(const QString& name);
    // Plays one effect at the effect volume plus gain_db, at a speed factor.
    void sfx(const QString& name, double gain_db = 0.0, double pitch = 1.0);
    // Both volumes, clamped to 0..1, applied to the music at once and written to son.cfg.
    void set_volumes(double music_v, double sfx_v);

    double music_volume() const { return _music_volume; }
    double sfx_volume() const { return _sfx_volume; }
    bool silent() const { return !_output; }
    // The sound loaded under a name; nothing for a name whose file was missing or broken.
    SoundPtr sound(const QString& name) const { return _sounds.value(name).sound; }
    const QString& theme() const { return _theme; }
    // The music player of the theme now wanted: 0 (A), 1 (B) or -1.
    int active_player() const { return _active; }

    // A linear volume in decibels: -80 at 0.001 and below, else 20·log10(v).
    static double volume_db(double v);
    // The level the music plays at: its volume's level minus 6 dB.
    double music_db() const { return volume_db(_music_volume) + MUSIC_HEADROOM_DB; }

    // Brings the fades to the application clock's now; the fade timer calls it, and tests
    // after moving a manual clock.
    void update();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Loaded {
        SoundPtr sound;
        bool loop = false;
    };
    struct Fade {
        bool running = false;
        double from_db = 0;
        double to_db = 0;
        qint64 start_msec = 0;
        bool stop_at_end = false;
    };

    void _load_sounds();
    void _fade(int player, double to_db, bool stop_at_end);
    void _save() const;
    void _hook(QObject* widget);

    std::string _path;
    std::unique_ptr<AudioOutput> _output;
    double _music_volume = DEFAULT_MUSIC_VOLUME;
    double _sfx_volume = DEFAULT_SFX_VOLUME;
    QHash<QString, Loaded> _sounds;
    int _next_effect = 0;
    QString _theme;
    int _active = -1;
    std::array<double, 2> _music_level{SILENT_DB, SILENT_DB};
    std::array<Fade, 2> _fades;
    QTimer _fade_timer;
    QHash<QString, qint64> _last_start;
    int _generation;
};

}  // namespace ardanel
