#pragma once
// The lookup from an art id to a picture for the whole interface: the interface atlas, event
// pictures, hero and town figures, named landscapes and the visuals folder, first match winning.

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace ardanel {

class IllustratedArt {
  public:
    static constexpr const char* ATLAS_PATH = "assets/chibi/interface.json";

    // The picture of an art id, or a null image.
    static QImage texture(const QString& id);
    // Whether an "event_" id has its own event picture or the interface atlas holds the id
    // (painted art, landscapes and the visuals folder do not count).
    static bool has_entry(const QString& id);
    // Whether an "event_" id has its own event picture (such pictures cover their area).
    static bool has_event_picture(const QString& id);

    // Where an atlas picture was cut from: its sheet and its region there (clipped), for the
    // figures that move a sheet region; none for any other picture.
    struct SheetRegion {
        QImage sheet;
        QRect region;
    };
    static std::optional<SheetRegion> sheet_region(const QString& id);

    // The painted art id a hero art id names ("portrait_" removed, then the alias table).
    static QString hero_art_id(const QString& id);
    // The landscape of a landscape art id, or an empty text.
    static QString landscape_of(const QString& id);
};

}  // namespace ardanel
