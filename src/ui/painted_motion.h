#pragma once
// The painted figure's motion: a padded still picture that breathes, strikes, recoils, casts and
// cheers by the pose codes of the rigs, moved by a transform only. With motion off the figure is
// exactly its still picture.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <vector>

namespace ardanel {

// The material of one painted figure: five parameters fixed at attach, five set every frame.
struct PaintedMaterial {
    QImage art;  // the padded picture
    QSize sheet_size;
    QRectF region;
    QPointF padding;
    QSizeF logical_size;
    bool humanoid = true;

    double clock = 0.0;
    int action = 0;
    bool moving = false;
    bool enabled = false;
    double direction = 1.0;

    // The painting at the last drawn size without its transparent margin, and where it lies in
    // the drawn square, so that a moving figure resamples once per size and draws no margin.
    mutable QImage scaled;
    mutable QSize scaled_for;
    mutable QPoint scaled_at;
    // Turned and stretched copies of the painting, the least recently drawn one replaced first.
    struct Variant {
        double lean, sx, sy;
        QImage image;
        QPoint offset;  // of the copy's corner from the square's
        uint64_t used;
    };
    static constexpr size_t VARIANTS = 32;
    mutable std::vector<Variant> variants;
    mutable uint64_t uses = 0;
};

class PaintedMotion {
  public:
    // The creature ids that move as beasts (they squash instead of breathing).
    static bool is_creature(const QString& id);
    // A material for a padded picture; creature is an enemy creature's id or empty.
    static std::unique_ptr<PaintedMaterial> attach(const QImage& art, const QString& creature = {});
    // Sets the per-frame parameters; does nothing without a material.
    static void pose(PaintedMaterial* mat, double time, int action, bool moving, bool enabled,
                     double direction = 1.0);
    // The figure's movement inside a target square of that size (identity with motion off).
    static QTransform motion(const PaintedMaterial& mat, QSizeF target);
    // Draws the figure stretched over target.
    static void paint(QPainter& painter, const QRectF& target, const PaintedMaterial& mat);

  private:
    static const PaintedMaterial::Variant& _variant(const PaintedMaterial& m, double lean,
                                                    double sx, double sy);
};

}  // namespace ardanel
