#include "visuals.h"

#include "core/settings_file.h"
#include "engine/frame_clock.h"
#include "net/user_folder.h"

namespace ardanel {

Visuals::Visuals(std::string path, QObject* parent) : QObject(parent), _path(std::move(path)) {
    SettingsFile file;
    if (!file.load(_path)) return;
    _particles = file.get_bool(SECTION, "particles", true);
    _flashes = file.get_bool(SECTION, "flashes", true);
    _motion = file.get_bool(SECTION, "motion", true);
}

Visuals& Visuals::instance() {
    // Lives for the whole run; the frame clock stops decorative motion with the switch.
    static Visuals* shared = [] {
        auto* v = new Visuals(UserFolder::file(PATH));
        FrameClock::instance().set_motion(v->motion());
        QObject::connect(v, &Visuals::changed, v,
                         [v] { FrameClock::instance().set_motion(v->motion()); });
        return v;
    }();
    return *shared;
}

void Visuals::set_option(const std::string& key, bool enabled) {
    if (key == "particles") {
        _particles = enabled;
    } else if (key == "flashes") {
        _flashes = enabled;
    } else if (key == "motion") {
        _motion = enabled;
    } else {
        return;
    }
    _save();
    Q_EMIT changed();
}

void Visuals::_save() const {
    SettingsFile file;
    file.set_bool(SECTION, "particles", _particles);
    file.set_bool(SECTION, "flashes", _flashes);
    file.set_bool(SECTION, "motion", _motion);
    file.save(_path);  // a failed write is not reported; the switch keeps its value for the run
}

}  // namespace ardanel
