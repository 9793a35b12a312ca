#pragma once
// The rig description of one character as read from assets/chibi/rigs.json, checked once: an
// entry that cannot be built is no rig at all.

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/record.h"

namespace ardanel {

struct RigProfile {
    QString sheet;
    std::map<QString, QRectF> parts;  // source pixels
    std::optional<QSizeF> source_size;
    QString anatomy = QStringLiteral("humanoid");
    QString skeleton;
    QString gesture;  // empty: the default for the rig id
    bool broad = false;
    std::map<QString, std::vector<QPolygonF>> polygons;  // source pixels of the sheet
    std::optional<QPointF> weapon_grip;
    std::optional<double> weapon_angle;

    // Anime rigs: source pixels per rig unit and the rest drawing.
    double unit = 0.0;
    double axis = 0.0, top = 0.0;
    std::map<QString, QPointF> joints;
    QPointF placed_torso;
    double arm_angle = 0.0;
    QPointF face{188.5, 50.8};
    double face_scale = 0.327;
    std::map<QString, QPointF> pivots, ends;

    bool anime() const { return anatomy == QLatin1String("humanoid") && skeleton == "anime"; }
    bool creature() const { return anatomy != QLatin1String("humanoid"); }

    // The profile of one entry, or none when the entry cannot be built (not an object, no sheet
    // or parts, a size side of 0 or less, an anime rig without its unit, joints, torso or pivots).
    static std::optional<RigProfile> read(const Record& entry);
};

// Every buildable rig of the packaged description and their sheet pictures, shared by all rigs;
// read again when the packaged files change (a content pack) or when the file held no entry.
class RigCatalog {
  public:
    static const RigProfile* find(const QString& id);
    // The sheet picture named by a profile, loaded once.
    static QImage sheet(const QString& name);
    // Scale from source pixels to sheet pixels.
    static QPointF factor(const RigProfile& profile, const QImage& sheet);
};

// The anime joint names every anime rig must list.
inline constexpr const char* ANIME_JOINTS[] = {"hip_l", "hip_r",      "knee_l",    "knee_r",
                                               "neck",  "shoulder_l", "shoulder_r"};

}  // namespace ardanel
