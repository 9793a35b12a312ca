#pragma once
// Small rig descriptions, sheets and strips for the figure tests: each part a picture of its own
// colour and gradient (so that mirrors and cuts show), and a switch for the motion setting.

#include <QImage>
#include <QPainter>
#include <map>
#include <string>

#include "core/record.h"
#include "engine/frame_clock.h"
#include "engine/frame_fixture.h"
#include "ui/visuals.h"

namespace ardanel::testing {

// A sheet of 16 cells of 32 x 32 in a row of 8; cell i at (32 (i % 8), 32 (i / 8)), each a
// left-to-right gradient of its own hue inside a transparent one-pixel margin.
inline QImage part_sheet() {
    QImage img(256, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    for (int i = 0; i < 16; ++i) {
        const QRect r(32 * (i % 8) + 1, 32 * (i / 8) + 1, 30, 30);
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor::fromHsv((i * 23) % 360, 200, 250));
        g.setColorAt(1, QColor::fromHsv((i * 23 + 40) % 360, 255, 90));
        p.fillRect(r, g);
    }
    return img;
}

inline Record cell(int i, int w = 32, int h = 32) {
    return Record::array({32 * (i % 8), 32 * (i / 8), w, h});
}

// Every part of the classic humanoid, one cell each.
inline Record classic_parts() {
    const char* keys[] = {"cape",  "hair",    "thigh_r", "shin_r",  "thigh_l", "shin_l", "torso",
                          "skirt", "upper_l", "lower_l", "upper_r", "lower_r", "weapon", "head"};
    Record parts = Record::object();
    for (int i = 0; i < 14; ++i) parts[keys[i]] = cell(i);
    return parts;
}

inline Record classic_rig(const std::string& sheet = "tst_parts") {
    return Record{{"sheet", sheet}, {"parts", classic_parts()}};
}

// An anime rig laid out on axis 188, top 20, unit 8 with the hip_r at (212, 460).
inline Record anime_rig() {
    Record parts = Record::object();
    Record pivots = Record::object();
    const char* keys[] = {"thigh_r", "shin_r",  "thigh_l", "shin_l",  "torso",
                          "upper_l", "lower_l", "upper_r", "lower_r", "head"};
    for (int i = 0; i < 10; ++i) {
        parts[keys[i]] = cell(i);
        pivots[keys[i]] = Record::array({16, 4});
    }
    parts["thigh_r"] = Record::array({0, 0, 24, 64});
    pivots["thigh_r"] = Record::array({10, 4});
    Record joints = {{"hip_l", {164, 460}},     {"hip_r", {212, 460}}, {"knee_l", {164, 560}},
                     {"knee_r", {212, 560}},    {"neck", {190, 150}},  {"shoulder_l", {150, 170}},
                     {"shoulder_r", {230, 170}}};
    return Record{
        {"sheet", "tst_parts"},
        {"skeleton", "anime"},
        {"unit", 8},
        {"parts", parts},
        {"pivots", pivots},
        {"rest",
         {{"axis", 188}, {"top", 20}, {"joints", joints}, {"placed", {{"torso", {150, 160}}}}}}};
}

inline Record creature_rig(const char* anatomy) {
    Record r = classic_rig();
    r["anatomy"] = anatomy;
    return r;
}

// A strip of `frames` frames, frame f filled with its own grey level (10 f + 20).
inline QImage strip_picture(int frames) {
    QImage img(32 * frames, 32, QImage::Format_ARGB32_Premultiplied);
    for (int f = 0; f < frames; ++f)
        QPainter(&img).fillRect(32 * f, 0, 32, 32, QColor(20 + 10 * f, 20 + 10 * f, 20 + 10 * f));
    return img;
}

// The packaged files of a test: rigs.json from a record, the part sheet, a few strips.
inline std::map<std::string, std::string> figure_files(const Record& rigs) {
    std::map<std::string, std::string> files;
    files["assets/chibi/rigs.json"] = rigs.dump();
    files["assets/chibi/tst_parts.png"] = png_bytes(part_sheet());
    files["assets/sprites/tst_five.png"] = png_bytes(strip_picture(5));
    files["assets/sprites/tst_nine.png"] = png_bytes(strip_picture(9));
    files["assets/sprites/tst_two.png"] = png_bytes(strip_picture(2));
    return files;
}

// Sets the motion switch for a test's lifetime.
class ScopedMotion {
  public:
    explicit ScopedMotion(bool on) : _was(Visuals::instance().motion()) {
        Visuals::instance().set_option("motion", on);
    }
    ~ScopedMotion() { Visuals::instance().set_option("motion", _was); }
    void set(bool on) { Visuals::instance().set_option("motion", on); }

  private:
    bool _was;
};

// Manual frame time for a test's lifetime.
class ScopedManualClock {
  public:
    ScopedManualClock() { FrameClock::instance().set_manual(true); }
    ~ScopedManualClock() { FrameClock::instance().set_manual(false); }
};

}  // namespace ardanel::testing
