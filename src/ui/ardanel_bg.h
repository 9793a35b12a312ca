#pragma once
// The animated backdrop behind the main screen, the login panel and the camp screen: the forest
// under blue-grey shade, drifting fog, a faint turning rune circle in the accent, rising motes.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QWidget>
#include <vector>

namespace ardanel {

class Ticker;

// Draws itself and lets every press through; obeys the visual switches: without motion it
// stands still, without particles it has no motes, with both off it is not redrawn. Each user
// makes its own as its first, rearmost child.
class ArdanelBg : public QWidget {
    Q_OBJECT
  public:
    static constexpr int MOTES = 14;
    static constexpr uint64_t MOTE_SEED = 7;
    static constexpr double REDRAW_SECONDS = 1.0 / 30.0;
    static constexpr const char* PICTURE = "assets/chibi/forest.png";
    static constexpr int FOG_SIDE = 256;

    struct Mote {
        double x, y;   // fractions of the width and height
        double r;      // radius in px, 1.2..3.4
        double speed;  // fractions of the height a second, 0.006..0.022
        double phase;  // 0..2π
        bool accent;
        bool operator==(const Mote&) const = default;
    };
    // The motes as every start makes them: drawn from a generator seeded with MOTE_SEED.
    static std::vector<Mote> make_motes();

    explicit ArdanelBg(QWidget* parent = nullptr);

    const std::vector<Mote>& motes() const { return _motes; }
    // Seconds of animation so far (they pass only while motion is on).
    double clock() const { return _clock; }
    // Redraws asked for so far.
    int redraws() const { return _redraws; }

    // The backdrop at its clock, drawn over `size` from the painter's origin; the widget paints
    // through it. The still layer (picture, shade, full circles) is kept per size and accent;
    // the fog is drawn at a quarter of the size over a copy of it, one band of rows a draw.
    void render(QPainter& painter, const QSize& size);
    // Where the motes land at the clock over `size` (none while particles are off).
    std::vector<QPointF> mote_points(const QSize& size) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void _tick(double dt);
    void _redraw();
    const QImage& _still_layer(const QSize& size, qreal ratio);
    // The still layer with the fog over it.
    const QImage& _base_layer(const QSize& size, qreal ratio);
    void _draw_fog_layer(const QSize& size);
    void _compose_band(int band);
    void _draw_runes(QPainter& painter, const QSize& size) const;

    std::vector<Mote> _motes;
    Ticker* _ticker = nullptr;
    double _clock = 0.0;
    double _since_redraw = 0.0;
    int _redraws = 0;

    QImage _picture;
    bool _picture_opaque = false;
    QImage _fog;
    QImage _still;
    QSize _still_size;
    qreal _still_ratio = 0;
    QColor _still_accent;
    QImage _fog_layer;
    // The still layer and the fog, one band of rows renewed at each draw while the clock runs.
    QImage _base;
    qint64 _base_still_key = 0;
    double _base_clock = 0.0;
    int _next_band = 0;
};

}  // namespace ardanel
