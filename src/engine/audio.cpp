#include "audio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <charconv>
#include <cmath>

#include "core/clock.h"
#include "core/packaged_files.h"
#include "core/settings_file.h"

namespace ardanel {

namespace {

// The marker a hooked control carries: the number of the Audio that hooked it, so that a
// control is hooked once by each Audio and never twice.
constexpr const char* HOOKED = "_clic_hook";
constexpr const char* SILENT = "silent";

Audio* g_current = nullptr;
int g_generation = 0;

// A real number as the file keeps it: the shortest text that reads back the same, always with
// a decimal point ("0.0", "1.0", "0.35").
std::string _real_text(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string text = ec == std::errc() ? std::string(buf, end) : "0";
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

Audio::Audio(std::string settings_path, std::unique_ptr<AudioOutput> output, QObject* parent)
    : QObject(parent),
      _path(std::move(settings_path)),
      _output(std::move(output)),
      _generation(++g_generation) {
    SettingsFile file;
    if (!_path.empty() && file.load(_path)) {
        // Taken as they stand, unclamped; a value that is not a finite number keeps the default.
        _music_volume = file.get_double(SECTION, "musique", DEFAULT_MUSIC_VOLUME);
        _sfx_volume = file.get_double(SECTION, "effets", DEFAULT_SFX_VOLUME);
    }
    if (_output) _load_sounds();
    _fade_timer.setInterval(16);
    connect(&_fade_timer, &QTimer::timeout, this, &Audio::update);
    if (qApp) qApp->installEventFilter(this);
    g_current = this;
}

Audio::~Audio() {
    if (qApp) qApp->removeEventFilter(this);
    if (_output) _output->stop_all();
    _active = -1;
    _sounds.clear();
    if (g_current == this) g_current = nullptr;
}

Audio& Audio::instance() {
    if (g_current) return *g_current;
    // Made once and kept for the rest of the run, like the run's own.
    static Audio* silent = new Audio({}, nullptr);
    return *silent;
}

void Audio::_load_sounds() {
    auto load = [this](const char* name, bool loop) {
        const auto bytes = PackagedFiles::read(std::string("assets/audio/") + name + ".ogg");
        if (!bytes) return;
        // A broken or cut file is left out like a missing one: that sound stays silent.
        if (SoundPtr sound = decode_ogg(*bytes))
            _sounds.insert(QString::fromUtf8(name), {sound, loop});
    };
    for (const char* name : MUSIC) load(name, true);
    for (const char* name : SFX) load(name, false);
}

double Audio::volume_db(double v) {
    return v <= 0.001 ? SILENT_DB : 20.0 * std::log10(v);
}

void Audio::music(const QString& name) {
    if (!_output || name == _theme) return;
    _theme = name;
    if (_active >= 0 && _output->music_playing(_active)) _fade(_active, SILENT_DB, true);
    const auto found = _sounds.constFind(name);
    if (name.isEmpty() || found == _sounds.constEnd()) {
        _active = -1;
        return;
    }
    const int player = _active == 0 ? 1 : 0;
    _fades[player].running = false;
    _music_level[player] = SILENT_DB;
    _output->play_music(player, found->sound, SILENT_DB, found->loop);
    _active = player;
    _fade(player, music_db(), false);
}

void Audio::sfx(const QString& name, double gain_db, double pitch) {
    if (!_output || _sfx_volume <= 0) return;
    const auto found = _sounds.constFind(name);
    if (found == _sounds.constEnd()) return;
    const qint64 now = app_clock().monotonic_msec();
    if (now - _last_start.value(name, -1000) < REPEAT_MSEC) return;
    _last_start.insert(name, now);
    // A fixed round: the player taken cuts off whatever it still plays.
    const int player = _next_effect;
    _next_effect = (_next_effect + 1) % POOL;
    _output->play_effect(player, found->sound, volume_db(_sfx_volume) + gain_db, pitch);
}

void Audio::set_volumes(double music_v, double sfx_v) {
    // A value that is not a number leaves its volume as it was.
    if (!std::isnan(music_v)) _music_volume = std::clamp(music_v, 0.0, 1.0);
    if (!std::isnan(sfx_v)) _sfx_volume = std::clamp(sfx_v, 0.0, 1.0);
    if (_output && _active >= 0 && _output->music_playing(_active)) {
        _fades[_active].running = false;
        _music_level[_active] = music_db();
        _output->set_music_volume(_active, _music_level[_active]);
    }
    _save();
}

void Audio::_save() const {
    if (_path.empty()) return;
    SettingsFile file;
    file.set_string(SECTION, "musique", _real_text(_music_volume));
    file.set_string(SECTION, "effets", _real_text(_sfx_volume));
    file.save(_path);  // a failed write is not reported: the volumes hold for the run
}

void Audio::_fade(int player, double to_db, bool stop_at_end) {
    _fades[player] = {true, _music_level[player], to_db, app_clock().monotonic_msec(), stop_at_end};
    if (!_fade_timer.isActive()) _fade_timer.start();
}

void Audio::update() {
    const qint64 now = app_clock().monotonic_msec();
    bool running = false;
    for (int p = 0; p < 2; ++p) {
        Fade& f = _fades[p];
        if (!f.running) continue;
        const double t = std::clamp((now - f.start_msec) / (FADE_SECONDS * 1000.0), 0.0, 1.0);
        // Linear in decibels; the output takes each step as it comes.
        _music_level[p] = f.from_db + (f.to_db - f.from_db) * t;
        if (_output) _output->set_music_volume(p, _music_level[p]);
        if (t < 1.0) {
            running = true;
            continue;
        }
        f.running = false;
        if (f.stop_at_end && _output) _output->stop_music(p);
    }
    if (!running) _fade_timer.stop();
}

void Audio::_hook(QObject* widget) {
    const int mine = _generation;
    if (widget->property(HOOKED).toInt() == mine || widget->property(SILENT).toBool()) return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        widget->setProperty(HOOKED, mine);
        connect(button, &QAbstractButton::pressed, this, [this, button] {
            if (!button->property(SILENT).toBool()) sfx(QStringLiteral("clic"), CLICK_DB);
        });
    } else if (qobject_cast<QComboBox*>(widget)) {
        // An option list has no pressed signal: its press is seen by the filter below.
        widget->setProperty(HOOKED, mine);
    }
}

bool Audio::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
            _hook(watched);
            break;
        case QEvent::MouseButtonPress:
            if (qobject_cast<QComboBox*>(watched) &&
                watched->property(HOOKED).toInt() == _generation &&
                !watched->property(SILENT).toBool() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                sfx(QStringLiteral("clic"), CLICK_DB);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ardanel
