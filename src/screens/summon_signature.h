#pragma once
// The signature emblem behind a 5-star hero presented by the summon portal: a soft glow, a
// symbol of the hero's own and drifting sparks. Heroes without a signature draw nothing.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QPainter;

namespace ardanel {

class Ticker;

// What the emblem draws at one moment, in widget coordinates. Angles of arcs are in radians,
// measured from the right-hand direction and growing clockwise on screen.
struct SignatureShapes {
    struct Disc {
        QPointF centre;
        double radius = 0;
        double opacity = 0;
    };
    struct Stroke {
        QPolygonF points;  // an open polyline, or a closed outline when `closed`
        double width = 1;
        double opacity = 0;
        bool closed = false;
        bool turning = false;  // moves with the emblem clock
    };
    struct Spark {
        QRectF rect;  // a dot when `round`, else a small rectangle
        bool round = true;
        double opacity = 0;
    };
    QColor color;
    QPointF centre;
    double r = 0;
    double pulse = 0.8;
    std::vector<Disc> glow;
    std::vector<Stroke> strokes;
    std::vector<Disc> dots;
    std::vector<Spark> sparks;
    bool empty() const { return glow.empty(); }
};

// The emblem of hero `id` in an area of `size` at emblem time t, under the three switches.
SignatureShapes signature_shapes(const QString& id, QSizeF size, double t, bool motion,
                                 bool flashes, bool particles);

// Shapes that hold still from frame to frame, painted once into a picture and then blitted at a
// whole pixel while their key stays the same. While the key changes every frame, or under a
// painter that scales, the shapes are painted directly.
class HeldLayer {
  public:
    using Key = std::vector<double>;
    // What a frame whose key changed does: paint the shapes straight through the painter, or
    // paint them again into the picture (its memory kept) and blit that. The picture suits
    // long outlines drawn opaque and blitted translucent: Qt's raster engine hands each batch
    // of a translucent fill's spans to its thread pool, and a large thin ring has hundreds of
    // batches, where the blit is one pass over the picture.
    enum class Changed { direct, repaint };
    // `bounds`: where the shapes paint, clipped to `area`; `draw` paints them with the painter
    // it gets; the picture is blitted at `opacity`.
    void paint(QPainter& painter, const QRectF& bounds, const QRect& area, Key key,
               double opacity, const std::function<void(QPainter&)>& draw,
               Changed changed = Changed::direct);

  private:
    Key _key;
    QImage _image;
};

// Small antialiased dots of one colour, as pictures made once per radius (to 1/8 pixel) and
// position within a pixel (to 1/4 pixel), blitted at whole pixels.
class DotSprites {
  public:
    void paint(QPainter& painter, const QPointF& centre, double radius, const QColor& color);

  private:
    QRgb _color = 0;
    std::map<int, QImage> _sprites;
};

// What the emblem keeps between frames: its still shapes as pictures, and the picture its
// turning strokes are painted into.
struct SignatureLayers {
    HeldLayer glow;
    std::vector<HeldLayer> still;
    HeldLayer turning;
    DotSprites sparks;
};

class SummonSignature : public QWidget {
    Q_OBJECT
  public:
    static const std::map<QString, QColor>& colors();
    // The heading the portal shows above the hero.
    static const std::map<QString, QString>& titles();
    static constexpr double REDRAW_SECONDS = 1.0 / 30.0;

    explicit SummonSignature(QWidget* parent = nullptr);

    // Sets the hero, puts the emblem clock back to 0 and redraws.
    void configure(const QString& id);
    const QString& hero_id() const { return _hero_id; }
    double clock() const { return _t; }
    int redraws() const { return _redraws; }
    // An extra opacity over the whole emblem (the portal's fade-out).
    void set_opacity(double opacity);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void _frame(double dt);

    QString _hero_id;
    double _t = 0.0;
    double _since_redraw = 0.0;
    int _redraws = 0;
    double _opacity = 1.0;
    Ticker* _ticker = nullptr;
    SignatureLayers _layers;
};

// Paints concentric discs of one colour, each at opacity `alpha`, in one pass: a radial gradient
// in hard steps where each ring takes the opacity of the discs stacked over it. radii: any order.
void paint_stacked_discs(QPainter& painter, QPointF centre, std::vector<double> radii,
                         const QColor& color, double alpha);

// Paints shapes with `painter` at an extra opacity; with `layers`, the still shapes come from
// pictures kept there. The glow's picture is made at full pulse and blitted at the pulse: the
// stacked discs' opacities scale almost linearly at these low opacities (within 1/255).
void paint_signature(class QPainter& painter, const SignatureShapes& shapes, double opacity = 1.0,
                     SignatureLayers* layers = nullptr);

}  // namespace ardanel
