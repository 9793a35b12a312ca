#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "core/sound_names.h"

namespace ardanel::sound {

namespace {

constexpr double TAU = 6.283185307179586;
constexpr double MAX_EFFECT_RMS = 0.22;

double hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// White noise read from a fixed table, so that any moment of any note can take its noise
// without carrying state.
class NoiseTable {
  public:
    NoiseTable() : _v(1 << 16) {
        uint32_t s = 0x9E3779B9u;
        for (auto& x : _v) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            x = static_cast<float>(s / 2147483648.0 - 1.0);
        }
    }
    double at(size_t i) const { return _v[i & (_v.size() - 1)]; }
    // The difference of two neighbours: noise with its low end removed (hats, sparkle).
    double bright(size_t i) const { return 0.5 * (at(i + 1) - at(i)); }

  private:
    std::vector<float> _v;
};

const NoiseTable& noise() {
    static const NoiseTable table;
    return table;
}

// A quick linear rise, then an exponential fall.
double env(double t, double attack, double decay) {
    if (t < 0) return 0;
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return rise * std::exp(-t * decay);
}

// Phase of a tone gliding from f0 to f1 by exp(-k t).
double glide_phase(double t, double f0, double f1, double k) {
    return TAU * (f1 * t + (f0 - f1) * (1.0 - std::exp(-k * t)) / k);
}

// Phase of a tone sweeping geometrically from f0 to f1 over `seconds`, held at f1 after.
double sweep_phase(double t, double f0, double f1, double seconds) {
    const double r = std::log(f1 / f0);
    if (t <= seconds) return TAU * f0 * seconds / r * (std::exp(r * t / seconds) - 1.0);
    return sweep_phase(seconds, f0, f1, seconds) + TAU * f1 * (t - seconds);
}

// A struck bell: two-operator FM whose brightness fades faster than its body.
double bell(double t, double f, double decay = 2.2, double ratio = 2.0) {
    if (t < 0) return 0;
    const double index = 1.4 * std::exp(-t * 5.0);
    return std::sin(TAU * f * t + index * std::sin(TAU * ratio * f * t)) * env(t, 0.002, decay);
}

// A brass-like tone: a saw whose upper partials open with the attack; held for `dur`.
double brass(double t, double f, double dur) {
    if (t < 0) return 0;
    const double bright = 0.25 + 0.45 * std::min(1.0, t / 0.06);
    double s = 0, amp = 1;
    for (int k = 1; k <= 6; ++k, amp *= bright) s += amp * std::sin(TAU * k * f * t) / k;
    const double hold = t < dur ? 1.0 : std::exp(-(t - dur) * 14.0);
    return s * std::min(1.0, t / 0.02) * hold;
}

// A one-pole low pass over a stream of samples, for noise bodies.
struct LowPass {
    double a;
    double y = 0;
    double operator()(double x) { return y += a * (x - y); }
};

// A mono effect of `seconds`; fn gives each sample from its time and index. The last 5 ms
// fade out so that no effect ends on a step.
Track effect(double seconds, const std::function<double(double, size_t)>& fn) {
    Track tr;
    tr.channels = 1;
    const size_t n = static_cast<size_t>(seconds * RATE);
    tr.samples.resize(n);
    const size_t fade = RATE / 200;
    for (size_t i = 0; i < n; ++i) {
        double s = fn(static_cast<double>(i) / RATE, i);
        if (n - i < fade) s *= static_cast<double>(n - i) / fade;
        tr.samples[i] = static_cast<float>(s);
    }
    return tr;
}

// Scales a track so that its loudest sample is `peak`.
void normalise(Track& tr, double peak) {
    float top = 0;
    for (float s : tr.samples) top = std::max(top, std::abs(s));
    if (top <= 0) return;
    const float k = static_cast<float>(peak / top);
    for (float& s : tr.samples) s *= k;
}

// ---- Effects -------------------------------------------------------------------------------

Track clic() {
    return effect(0.05, [](double t, size_t i) {
        return 0.6 * std::sin(TAU * 2200 * t) * env(t, 0.0005, 300) +
               0.25 * std::sin(TAU * 900 * t) * env(t, 0.001, 120) +
               0.5 * noise().bright(i) * env(t, 0, 900);
    });
}

// A blow: a falling thump under a burst of dark noise; the strong one is deeper and cracks.
Track hit(bool strong) {
    LowPass body{strong ? 0.18 : 0.25};
    return effect(strong ? 0.42 : 0.22, [strong, body](double t, size_t i) mutable {
        double s = strong ? std::sin(glide_phase(t, 130, 42, 18)) * env(t, 0.001, 9)
                          : std::sin(glide_phase(t, 170, 55, 28)) * env(t, 0.001, 16);
        s += (strong ? 2.4 : 2.0) * body(noise().at(i + 5000)) * env(t, 0.0005, strong ? 14 : 30);
        if (strong) s = std::tanh(1.6 * (s + 0.5 * noise().bright(i) * env(t, 0, 80)));
        return s;
    });
}

Track sort() {
    double phase = 0;
    return effect(0.72, [phase](double t, size_t i) mutable {
        const double f = 380 * std::pow(1250.0 / 380.0, std::min(1.0, t / 0.5)) *
                         (1 + 0.012 * std::sin(TAU * 6 * t));
        phase += TAU * f / RATE;
        const double shape =
            std::min(1.0, t / 0.04) * (t < 0.45 ? 1.0 : std::exp(-(t - 0.45) * 14));
        return shape * (0.7 * std::sin(phase + 0.8 * std::sin(2 * phase)) +
                        0.25 * std::sin(3 * phase) + 0.15 * noise().bright(i * 3));
    });
}

// Bells struck one after the other, `gap` seconds apart.
double arpeggio(double t, const std::vector<double>& notes, double gap, double decay) {
    double s = 0;
    for (size_t k = 0; k < notes.size(); ++k) s += bell(t - gap * k, hz(notes[k]), decay);
    return s;
}

Track soin() {
    return effect(0.95, [](double t, size_t) {
        return arpeggio(t, {84, 88, 91, 96}, 0.09, 5.0) +
               0.3 * std::sin(TAU * hz(72) * t) * std::min(1.0, t / 0.1) * std::exp(-t * 4);
    });
}

Track bouclier() {
    LowPass whoosh{0.06};
    return effect(0.72, [whoosh](double t, size_t i) mutable {
        static constexpr double RATIO[] = {1.0, 2.76, 5.40, 8.93};
        static constexpr double AMP[] = {1.0, 0.6, 0.35, 0.2};
        static constexpr double DECAY[] = {5, 7, 10, 14};
        double s = 0;
        for (int k = 0; k < 4; ++k)
            s += AMP[k] * std::sin(TAU * 440 * RATIO[k] * t) * env(t, 0.002, DECAY[k]);
        return s + 3.0 * whoosh(noise().at(i + 9000)) * env(t, 0.05, 8);
    });
}

Track mort() {
    LowPass rumble{0.05};
    return effect(1.0, [rumble](double t, size_t i) mutable {
        const double ph = sweep_phase(t, 320, 70, 0.9);
        double saw = 0;
        for (int k = 1; k <= 5; ++k) saw += std::sin(k * ph) / k;
        const double tremolo = 1 - 0.5 * (0.5 + 0.5 * std::sin(TAU * 9 * t));
        return saw * tremolo * env(t, 0.01, 2.8) +
               2.0 * rumble(noise().at(i + 20000)) * env(t, 0.01, 4);
    });
}

Track invocation_charge() {
    double trem = 0;
    LowPass hiss{0.02};
    return effect(1.6, [trem, hiss](double t, size_t i) mutable {
        const double ph = sweep_phase(t, 160, 900, 1.6);
        trem += TAU * (4 + 18 * t / 1.6) / RATE;
        hiss.a = 0.02 + 0.38 * t / 1.6;
        const double rise = std::pow(std::min(1.0, t / 1.2), 2);
        return rise * ((std::sin(ph) + 0.3 * std::sin(2 * ph)) * (0.75 + 0.25 * std::sin(trem)) +
                       0.9 * hiss(noise().at(i + 30000)));
    });
}

Track invocation_eclat() {
    LowPass blast{0.3};
    return effect(1.5, [blast](double t, size_t i) mutable {
        return 1.5 * blast(noise().at(i + 40000)) * env(t, 0.001, 7) +
               0.8 * std::sin(glide_phase(t, 110, 40, 10)) * env(t, 0.001, 8) +
               0.35 * arpeggio(t, {84, 88, 91, 96}, 0.0, 2.5) +
               0.4 * noise().bright(i) * env(t, 0.01, 4);
    });
}

// The reveal of a hero: a rising run of bells over a glitter that flickers.
Track etoile(bool five) {
    const std::vector<double> run = five ? std::vector<double>{72, 76, 79, 84, 88, 91, 96}
                                         : std::vector<double>{72, 76, 79, 84};
    const double gap = five ? 0.07 : 0.08;
    return effect(five ? 1.8 : 1.2, [run, gap, five](double t, size_t i) {
        const double flicker = 0.5 + 0.5 * std::sin(TAU * 16 * t);
        return arpeggio(t, run, gap, five ? 3.0 : 4.0) +
               (five ? 0.5 : 0.3) * noise().bright(i) * flicker * env(t, 0.05, 2.0);
    });
}

Track recompense() {
    return effect(0.5, [](double t, size_t) {
        const bool second = t >= 0.07;
        const double f = hz(second ? 88 : 83);
        const double u = second ? t - 0.07 : t;
        double s = 0;
        for (int k = 1; k <= 5; k += 2) s += std::sin(TAU * k * f * u) / k;
        return s * env(u, 0.002, second ? 7 : 30);
    });
}

Track victoire() {
    return effect(2.4, [](double t, size_t) {
        struct Note {
            double at, dur, midi;
        };
        static constexpr Note NOTES[] = {{0.0, 0.13, 67}, {0.15, 0.13, 72}, {0.3, 0.13, 76},
                                         {0.45, 0.4, 79}, {0.9, 1.3, 72},   {0.9, 1.3, 76},
                                         {0.9, 1.3, 79},  {0.9, 1.3, 84}};
        double s = 0;
        for (const auto& n : NOTES) {
            if (t >= n.at) s += brass(t - n.at, hz(n.midi), n.dur) * std::exp(-(t - n.at) * 0.8);
        }
        return s + 0.4 * bell(t - 0.9, hz(96), 2.0);
    });
}

Track defaite() {
    return effect(2.4, [](double t, size_t) {
        static constexpr double LINE[] = {67, 66, 65, 64};
        const int k = std::min(3, static_cast<int>(t / 0.4));
        const double u = t - 0.4 * k;
        const double f = hz(LINE[k]) * (1 + (k == 3 ? 0.008 * std::sin(TAU * 5 * u) : 0.0));
        const double shape = std::min(1.0, u / 0.03) * (k == 3 ? std::exp(-u * 1.2) : 1.0);
        double s = shape * (std::sin(TAU * f * u) + 0.3 * std::sin(TAU * 2 * f * u));
        for (double m : {45.0, 52.0, 57.0, 60.0}) {
            if (t >= 1.2) s += 0.25 * std::sin(TAU * hz(m) * (t - 1.2)) * env(t - 1.2, 0.15, 1.3);
        }
        return s;
    });
}

// ---- Music ---------------------------------------------------------------------------------

// A stereo loop being written: notes are added anywhere in the loop plus a tail where their
// last echoes ring on; the tail is folded back onto the head at the end.
class Loop {
  public:
    static constexpr double TAIL_SECONDS = 4.0;

    explicit Loop(double bpm)
        : _beat(60.0 / bpm),
          _l(LOOP_FRAMES + static_cast<size_t>(TAIL_SECONDS * RATE)),
          _r(_l.size()) {}

    double beat() const { return _beat; }

    // A note starting at `beat`, `seconds` long, of the samples fn(t, i) (t since the note's
    // start, i the frame in the loop), at gain, panned from -1 (left) to 1 (right).
    void add(double beat, double seconds, double gain, double pan,
             const std::function<double(double, size_t)>& fn) {
        const auto start = static_cast<size_t>(std::llround(beat * _beat * RATE));
        const size_t n =
            std::min(static_cast<size_t>(seconds * RATE), _l.size() - std::min(start, _l.size()));
        const double gl = gain * std::cos((pan + 1) * TAU / 8),
                     gr = gain * std::sin((pan + 1) * TAU / 8);
        for (size_t i = 0; i < n; ++i) {
            const double s = fn(static_cast<double>(i) / RATE, start + i);
            _l[start + i] += static_cast<float>(gl * s);
            _r[start + i] += static_cast<float>(gr * s);
        }
    }

    // A feedback echo bouncing between the two sides.
    void ping_pong(double delay_beats, double feedback) {
        const auto d = static_cast<size_t>(delay_beats * _beat * RATE);
        for (size_t i = d; i < _l.size(); ++i) {
            _l[i] += static_cast<float>(feedback * _r[i - d]);
            _r[i] += static_cast<float>(feedback * _l[i - d]);
        }
    }

    // The loop itself: the tail added onto the head, so that what rings past the end is heard
    // at the start of the next round and the seam has no step.
    Track finish(double peak) {
        for (size_t i = LOOP_FRAMES; i < _l.size(); ++i) {
            _l[i - LOOP_FRAMES] += _l[i];
            _r[i - LOOP_FRAMES] += _r[i];
        }
        Track tr;
        tr.channels = 2;
        tr.samples.resize(LOOP_FRAMES * 2);
        for (size_t i = 0; i < LOOP_FRAMES; ++i) {
            tr.samples[2 * i] = _l[i];
            tr.samples[2 * i + 1] = _r[i];
        }
        normalise(tr, peak);
        return tr;
    }

  private:
    double _beat;
    std::vector<float> _l, _r;
};

struct Chord {
    double root;                 // bass note
    std::vector<double> voices;  // the chord's middle voicing
};

// A held pad: a few soft partials, each doubled slightly out of tune, rising and falling slowly.
std::function<double(double, size_t)> pad(double f, double hold) {
    return [f, hold](double t, size_t) {
        double s = 0;
        for (int k = 1; k <= 3; ++k) {
            s += (std::sin(TAU * f * k * 1.002 * t) + std::sin(TAU * f * k * 0.998 * t)) /
                 std::pow(k, 1.5);
        }
        const double shape = std::min(1.0, t / 0.6) * (t < hold ? 1.0 : std::exp(-(t - hold) * 5));
        return s * shape;
    };
}

std::function<double(double, size_t)> pluck(double f) {
    return [f](double t, size_t) {
        double s = 0;
        for (int k = 1; k <= 4; ++k)
            s += std::sin(TAU * k * f * t) * std::exp(-t * (3 + 2 * k)) / k;
        return s * std::min(1.0, t / 0.003);
    };
}

Track ville() {
    Loop loop(96);
    const Chord C{48, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {55, 59, 62}},
        Dm{38, {57, 62, 65}}, Em{40, {55, 59, 64}};
    const std::vector<Chord> bars = {C, Am, F, G, C, Am, Dm, G, F, G, Em, Am, F, G, C, C};
    for (size_t b = 0; b < bars.size(); ++b) {
        const double at = 4.0 * b;
        const Chord& c = bars[b];
        for (double v : c.voices)
            loop.add(at, 4 * loop.beat() + 1.0, 0.05, 0.0, pad(hz(v), 4 * loop.beat()));
        // Eighth-note arpeggio an octave up, drifting from side to side.
        static constexpr int ORDER[] = {0, 1, 2, 1, 2, 1, 0, 1};
        for (int e = 0; e < 8; ++e) {
            loop.add(at + 0.5 * e, 1.2, 0.09, 0.35 * std::sin(e * 0.8),
                     pluck(hz(c.voices[ORDER[e]] + 12)));
        }
        // A soft bass: the root, then its fifth.
        for (int half = 0; half < 2; ++half) {
            const double f = hz(c.root + (half ? 7 : 0));
            loop.add(at + 2 * half, 2 * loop.beat() + 0.3, 0.22, 0.0, [f](double t, size_t) {
                return (std::sin(TAU * f * t) + 0.3 * std::sin(TAU * 2 * f * t)) *
                       env(t, 0.01, 1.2);
            });
        }
    }
    // The bell melody: beat in the bar, note, by bar.
    struct Note {
        int bar;
        double beat, midi;
    };
    static constexpr Note MELODY[] = {
        {0, 0, 76},   {0, 2, 79},  {0, 3, 81},  {1, 0, 79},  {1, 2, 76},  {2, 0, 77},
        {2, 1.5, 76}, {2, 2, 72},  {3, 0, 74},  {3, 3, 71},  {4, 0, 72},  {4, 1, 76},
        {4, 2, 79},   {5, 0, 84},  {5, 2, 81},  {6, 0, 77},  {6, 1, 81},  {6, 2, 79},
        {6, 3, 77},   {7, 0, 74},  {8, 0, 81},  {8, 2, 77},  {9, 0, 79},  {9, 2, 74},
        {10, 0, 76},  {10, 1, 79}, {10, 2, 83}, {11, 0, 81}, {12, 0, 77}, {12, 1, 81},
        {12, 2, 84},  {13, 0, 83}, {13, 2, 79}, {14, 0, 76}, {14, 2, 72}, {15, 0, 72}};
    for (const auto& n : MELODY) {
        const double f = hz(n.midi);
        loop.add(4.0 * n.bar + n.beat, 2.5, 0.16, -0.3,
                 [f](double t, size_t) { return bell(t, f); });
    }
    loop.ping_pong(0.75, 0.25);
    return loop.finish(0.8);
}

// Drums of the battle theme.
double kick(double t) {
    return std::sin(glide_phase(t, 160, 50, 30)) * env(t, 0.001, 9) +
           0.3 * std::sin(TAU * 1200 * t) * env(t, 0, 200);
}
double snare(double t, size_t i) {
    return 0.8 * noise().at(i) * env(t, 0.001, 18) +
           0.5 * std::sin(TAU * 185 * t) * env(t, 0.001, 25);
}
double hat(double t, size_t i, bool open) {
    return noise().bright(i) * env(t, 0.001, open ? 12 : 60);
}

Track combat() {
    Loop loop(144);
    const Chord Am{45, {57, 60, 64}}, F{41, {53, 57, 60}}, C{48, {55, 60, 64}}, G{43, {55, 59, 62}},
        E{40, {56, 59, 64}}, Dm{38, {53, 57, 62}};
    const std::vector<Chord> bars = {Am, F,  C, G,  Am, F, C,  G,  Am, F, G, E,
                                     Dm, Am, E, Am, F,  G, Am, Am, Dm, F, G, E};
    // The lead's figure over each chord: beat, length in beats, note.
    struct Note {
        double beat, len, midi;
    };
    // Each chord's figure, known by its bass note.
    auto figure = [](const Chord& c) -> std::vector<Note> {
        if (c.root == 45) return {{0, 1, 81}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1, 76}, {3, 1, 72}};
        if (c.root == 41) return {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 69}};
        if (c.root == 48) return {{0, 1, 72}, {1, 1, 76}, {2, 1.5, 79}, {3.5, 0.5, 76}};
        if (c.root == 43) return {{0, 2, 74}, {2, 1, 71}, {3, 1, 74}};
        if (c.root == 40) return {{0, 2, 80}, {2, 1, 76}, {3, 1, 71}};
        return {{0, 1, 77}, {1, 1, 74}, {2, 1, 69}, {3, 1, 74}};
    };
    for (size_t b = 0; b < bars.size(); ++b) {
        const double at = 4.0 * b;
        const Chord& c = bars[b];
        // Drums: kick on one, three and the half after three; snare on two and four; hats on
        // every eighth, the off-beat of four open; a crash at each eight bars; a roll to close
        // each eighth bar.
        for (double k : {0.0, 2.0, 2.5})
            loop.add(at + k, 0.5, 0.9, 0.0, [](double t, size_t) { return kick(t); });
        const bool roll = b % 8 == 7;
        for (double s : {1.0, 3.0}) loop.add(at + s, 0.4, 0.5, 0.1, snare);
        if (roll) {
            for (int k = 0; k < 4; ++k)
                loop.add(at + 3.0 + 0.25 * k, 0.3, 0.25 + 0.08 * k, 0.1, snare);
        }
        for (int e = 0; e < 8; ++e) {
            const bool open = e == 7;
            loop.add(at + 0.5 * e, open ? 0.4 : 0.1, e % 2 ? 0.22 : 0.16, 0.35,
                     [open](double t, size_t i) { return hat(t, i, open); });
        }
        if (b % 8 == 0) {
            loop.add(at, 2.5, 0.25, -0.3,
                     [](double t, size_t i) { return noise().bright(i) * env(t, 0.002, 2.2); });
        }
        // Driving bass in eighths: the root, jumping an octave up on the off-beats of two and
        // four.
        for (int e = 0; e < 8; ++e) {
            const double f = hz(c.root + ((e == 3 || e == 7) ? 12 : 0));
            loop.add(at + 0.5 * e, 0.25, 0.3, 0.0, [f](double t, size_t) {
                double s = 0;
                for (int k = 1; k <= 6; ++k)
                    s += std::sin(TAU * k * f * t) * std::exp(-t * (3 + 4 * k)) / k;
                return s * std::min(1.0, t / 0.003) * (t < 0.18 ? 1.0 : std::exp(-(t - 0.18) * 60));
            });
        }
        // Chord stabs on the off-beats.
        for (double s : {0.5, 1.5, 2.5, 3.5}) {
            for (double v : c.voices) {
                const double f = hz(v);
                loop.add(at + s, 0.3, 0.045, 0.25,
                         [f](double t, size_t) { return brass(t, f, 0.08); });
            }
        }
        // The lead comes in at the fifth bar.
        if (b >= 4) {
            for (const auto& n : figure(c)) {
                const double f = hz(n.midi), hold = n.len * loop.beat() * 0.9;
                loop.add(at + n.beat, hold + 0.3, 0.14, -0.2, [f, hold](double t, size_t) {
                    const double vib = 1 + (t > 0.15 ? 0.006 * std::sin(TAU * 6 * t) : 0.0);
                    double s = 0;
                    for (int k = 1; k <= 7; k += 2)
                        s += std::sin(TAU * k * f * vib * t) / (k * k * 0.5 + 0.5);
                    return s * std::min(1.0, t / 0.01) *
                           (t < hold ? 1.0 : std::exp(-(t - hold) * 25));
                });
            }
        }
    }
    loop.ping_pong(0.75, 0.18);
    return loop.finish(0.8);
}

}  // namespace

const std::vector<std::string>& sound_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out(SOUND_EFFECTS.begin(), SOUND_EFFECTS.end());
        out.insert(out.end(), MUSIC_THEMES.begin(), MUSIC_THEMES.end());
        return out;
    }();
    return names;
}

bool is_music(const std::string& name) {
    return std::find(MUSIC_THEMES.begin(), MUSIC_THEMES.end(), name) != MUSIC_THEMES.end();
}

std::optional<Track> synthesise(const std::string& name) {
    static const std::map<std::string, std::function<Track()>> MAKERS = {
        {"clic", clic},
        {"coup", [] { return hit(false); }},
        {"coup_fort", [] { return hit(true); }},
        {"sort", sort},
        {"soin", soin},
        {"bouclier", bouclier},
        {"mort", mort},
        {"invocation_charge", invocation_charge},
        {"invocation_eclat", invocation_eclat},
        {"etoile5", [] { return etoile(true); }},
        {"etoile4", [] { return etoile(false); }},
        {"recompense", recompense},
        {"victoire", victoire},
        {"defaite", defaite},
        {"ville", ville},
        {"combat", combat},
    };
    const auto maker = MAKERS.find(name);
    if (maker == MAKERS.end()) return std::nullopt;
    Track tr = maker->second();
    // The themes set their own level, under the effects. Effects peak at the same level, and
    // a long held one (a spell, a fanfare) is brought down to the loudness of a short one.
    if (!is_music(name)) {
        normalise(tr, 0.9);
        double power = 0;
        for (float v : tr.samples) power += double(v) * v;
        const double rms = std::sqrt(power / std::max<size_t>(1, tr.samples.size()));
        if (rms > MAX_EFFECT_RMS) normalise(tr, 0.9 * MAX_EFFECT_RMS / rms);
    }
    return tr;
}

}  // namespace ardanel::sound
