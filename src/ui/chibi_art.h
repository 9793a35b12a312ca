#pragma once
// The painted figure of a character: one painting per id cut from a shared sheet and padded to a
// square in which every painted figure stands on the same foot line.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <optional>

namespace ardanel {

class ChibiArt {
  public:
    // Share of the square that the painting's longer side fills at most, and the foot line.
    static constexpr double FILL = 0.86;
    static constexpr double FOOT_LINE = 0.93;

    // The padded picture of a character id, or a null image when the atlas has none; one shared
    // picture per id for the whole run.
    static QImage texture(const QString& id);

    // Where a painting sits in its padded square.
    struct Layout {
        QSize sheet_size;    // the whole sheet picture
        QRect region;        // the painting in the sheet
        QPointF padding;     // the painting's top-left inside the square
        QSize logical_size;  // the square
    };
    // The square's side and the painting's place for a painting of that size.
    static Layout layout_for(QSize painting);
    // The padded picture of a sheet region by the same rule (the region clipped to the sheet;
    // nothing when it is empty), its layout remembered for the painted motion.
    static QImage pad(const QImage& sheet, const QRect& region);
    // The layout of a padded picture made here, or none.
    static std::optional<Layout> layout_of(const QImage& padded);
};

}  // namespace ardanel
