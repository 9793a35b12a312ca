#pragma once
// Framed style boxes: one painted frame picture (a piece) cut into slices, so that a frame
// painted once at one size covers a rectangle of any size. The pieces and their geometry come
// from the packaged frame description; without them every caller takes its flat look.

#include <QColor>
#include <QImage>
#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "colors.h"
#include "style_box.h"

namespace ardanel {

enum class FrameMode {
    Nine,    // bands at a fixed scale
    Row,     // a horizontal strip: the band scale follows the drawn height
    Column,  // a vertical strip: the band scale follows the drawn width
    Fit,     // the whole picture scaled to fit, not sliced
};

// One piece's entry of the frame description, in pixels of its picture.
struct FrameGeometry {
    QSizeF size;
    QMarginsF slices;  // widths of the four border bands
    QMarginsF inner;   // from each edge to the usable inner area
    FrameMode mode = FrameMode::Nine;
    // The x range of an ornament of the middle column that keeps its width.
    std::optional<std::pair<double, double>> center;
};

// One stretched copy of a part of the picture.
struct FramePatch {
    QRectF source;
    QRectF target;
};

// What drawing a frame into a rectangle comes to.
struct FramePlan {
    double sx = 0.0, sy = 0.0;
    QRectF fill;  // empty when there is no fill
    std::vector<FramePatch> patches;
};

class FrameBox final : public StyleBox {
  public:
    static constexpr double BASE_SCALE = 0.5;
    static constexpr const char* DESCRIPTION_PATH = "assets/ui/frames.json";

    QString piece;
    QImage texture;
    FrameGeometry geo;
    Tint modulate;
    QColor fill = Qt::transparent;
    bool draw_center = true;
    double nominal = 0.0;
    double max_scale = 1.0;
    double fixed_scale = BASE_SCALE;

    // The description table, read once per packaged generation; empty while the file is missing
    // or holds no JSON object.
    static const std::map<QString, FrameGeometry>& data();
    static bool available(const QString& name);
    // The piece's picture, loaded once, or a null image when the piece is not available.
    static QImage texture_of(const QString& name);
    // Nothing when the piece is not available.
    static std::optional<FrameBox> make(const QString& name, const Tint& tint = {});

    FrameBox copy() const { return *this; }
    double scale_for(const QSizeF& size) const;
    double nominal_scale() const;
    // Content margins from the inner area at the nominal scale: max(minimum, inner × s + pad).
    FrameBox& fit_content(double pad, double minimum = 0.0);

    FramePlan plan(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect) const override;
    StylePtr clone() const override { return share(*this); }
    QSizeF own_minimum_size() const override;

  private:
    void _paint_direct(QPainter& painter, const QRectF& rect) const;
};

}  // namespace ardanel
