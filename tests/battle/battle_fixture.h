#pragma once
// A small world of fighter art for the battle tests: painted figures, a rig, frame strips of
// several lengths and the role strips, over a packaged root without the build's pictures.

#include <QImage>
#include <QPainter>
#include <map>
#include <string>

#include "core/record.h"
#include "engine/frame_fixture.h"
#include "rules/battle_sim.h"
#include "support/bare_root.h"
#include "support/test_support.h"
#include "ui/figure_fixture.h"
#include "ui/visuals.h"

namespace ardanel::testing {

// A unit record as the battle gives it.
inline Record battle_unit(const std::string& id, const std::string& name = "Unité",
                          const std::string& role = "Attaquant", int64_t hp = 1000,
                          int64_t awakening = 0, const std::string& element = "Feu") {
    return Record{{"id", id},           {"name", name},           {"role", role},
                  {"element", element}, {"awakening", awakening}, {"stats", {{"hp", hp}}}};
}

// A unit's state in a snapshot.
inline UnitSnapshot battle_snap(int64_t hp, int64_t max_hp, int32_t energy = 0, int64_t shield = 0,
                                int32_t stun = 0, int32_t taunt = 0) {
    UnitSnapshot s{};
    s.hp = hp;
    s.max_hp = max_hp;
    s.energy = energy;
    s.shield = shield;
    s.stun = stun;
    s.taunt = taunt;
    return s;
}

inline std::map<std::string, std::string> battle_art_files(bool role_strips = true) {
    QImage sheet(200, 130, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        QPainter p(&sheet);
        p.fillRect(0, 0, 90, 120, QColor(200, 120, 90));
        p.fillRect(100, 0, 64, 64, QColor(90, 160, 220));
    }
    auto files = figure_files(Record{{"tst_rigged", classic_rig()}});
    files["assets/chibi/tst_paint.png"] = png_bytes(sheet);
    Record atlas = Record::object();
    for (const char* id :
         {"tst_painted", "tst_rigged", "neant", "golem", "faucon", "loup", "spectre", "seraphin"})
        atlas[id] = {{"sheet", "tst_paint"}, {"region", {0, 0, 90, 120}}};
    files["assets/chibi/atlas.json"] = atlas.dump();
    QImage tiny(20, 20, QImage::Format_ARGB32_Premultiplied);
    tiny.fill(Qt::red);
    files["assets/sprites/tst_tiny.png"] = png_bytes(tiny);
    if (role_strips)
        for (const char* role : {"elwin", "garrok", "pip", "ilo"})
            files[std::string("assets/sprites/") + role + ".png"] = png_bytes(strip_picture(9));
    return files;
}

// The battle art world for a test's lifetime.
struct BattleArtWorld {
    explicit BattleArtWorld(bool role_strips = true) : files(battle_art_files(role_strips)) {}
    BareRoot root;
    ScopedPackagedOverride files;
};

// The three visual switches set for a test and put back after it.
class ScopedVisuals {
  public:
    ScopedVisuals(bool particles, bool flashes, bool motion)
        : _was{Visuals::instance().particles(), Visuals::instance().flashes(),
               Visuals::instance().motion()} {
        set(particles, flashes, motion);
    }
    ~ScopedVisuals() { set(_was[0], _was[1], _was[2]); }
    static void set(bool particles, bool flashes, bool motion) {
        Visuals::instance().set_option("particles", particles);
        Visuals::instance().set_option("flashes", flashes);
        Visuals::instance().set_option("motion", motion);
    }

  private:
    bool _was[3];
};

}  // namespace ardanel::testing
