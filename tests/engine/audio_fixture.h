#pragma once
// Audio on a recording output and a manual clock: what would sound, and when.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/packaged_files.h"
#include "engine/audio.h"
#include "support/test_support.h"

namespace ardanel::testing {

// Writes down every effect and music start and stop; keeps each music player's volume.
class FakeOutput : public AudioOutput {
  public:
    struct Player {
        std::string name;
        double db = 0;
        bool playing = false;
        bool loop = false;
        std::vector<double> levels;  // every volume it was given, in order
    };

    std::vector<std::string> log;
    Player music[2];
    std::function<std::string(const SoundPtr&)> name_of = [](const SoundPtr&) { return "?"; };
    // Where the log goes when the output is destroyed with its Audio.
    std::vector<std::string>* on_close = nullptr;

    ~FakeOutput() override {
        if (on_close) *on_close = log;
    }

    void play_effect(int player, const SoundPtr& sound, double db, double pitch) override {
        char line[128];
        std::snprintf(line, sizeof line, "effect %d %s %.1f x%.2f", player, name_of(sound).c_str(),
                      db, pitch);
        log.push_back(line);
    }
    void play_music(int player, const SoundPtr& sound, double db, bool loop) override {
        Player& p = music[player];
        p = {name_of(sound), db, true, loop, {db}};
        char line[128];
        std::snprintf(line, sizeof line, "music %c %s %.1f", "AB"[player], p.name.c_str(), db);
        log.push_back(line);
    }
    void set_music_volume(int player, double db) override {
        music[player].db = db;
        music[player].levels.push_back(db);
    }
    void stop_music(int player) override {
        music[player].playing = false;
        log.push_back(std::string("stop ") + "AB"[player]);
    }
    bool music_playing(int player) const override { return music[player].playing; }
    void stop_all() override { log.push_back("stop all"); }

    std::vector<std::string> take_log() { return std::exchange(log, {}); }
};

// Points the application clock at a manual clock for its lifetime.
struct ScopedAppClock {
    ManualClock clock;
    ScopedAppClock() { set_app_clock(&clock); }
    ~ScopedAppClock() { set_app_clock(nullptr); }
};

inline std::string packaged_sound(const std::string& name) {
    return PackagedFiles::read("assets/audio/" + name + ".ogg").value_or("");
}

// Lets the output's log name each sound of an Audio.
inline void name_sounds(FakeOutput& out, Audio& audio) {
    out.name_of = [a = &audio](const SoundPtr& s) -> std::string {
        for (const char* n : Audio::MUSIC) {
            if (a->sound(n) == s) return n;
        }
        for (const char* n : Audio::SFX) {
            if (a->sound(n) == s) return n;
        }
        return "?";
    };
}

// An Audio over a FakeOutput with son.cfg in a fresh folder. The two themes are played from
// short effects, so that each test decodes little.
struct AudioFixture {
    ScopedAppClock time;
    TempDir dir;
    std::string path = (dir.path() / Audio::SETTINGS).string();
    ScopedPackagedOverride short_themes{{{"assets/audio/ville.ogg", packaged_sound("soin")},
                                         {"assets/audio/combat.ogg", packaged_sound("bouclier")}}};
    FakeOutput* out = nullptr;
    std::unique_ptr<Audio> audio;

    // Creates the Audio (after the test wrote son.cfg or replaced sounds, if it wants to).
    Audio& make() {
        auto output = std::make_unique<FakeOutput>();
        out = output.get();
        audio = std::make_unique<Audio>(path, std::move(output));
        name_sounds(*out, *audio);
        return *audio;
    }

    // Moves the clock on, a frame at a time as the fade timer would.
    void advance(double seconds, double frame = 0.016) {
        for (double left = seconds; left > 1e-9; left -= frame) {
            time.clock.advance(std::min(frame, left));
            audio->update();
        }
    }
};

}  // namespace ardanel::testing
