#pragma once
// The result cards' pop-in (a fade and a scale around the card's centre) and the one-shot
// bursts of particles of the 4-star and 5-star cards, painted by a layer over the screen so
// that they may leave the card.

#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "core/rng.h"

namespace ardanel {

// One burst: its particles around a centre at (0, 0).
struct CardBurst {
    static constexpr double LIFETIME = 0.9;
    static constexpr double REMOVE_AFTER = 1.5;
    static constexpr double GRAVITY = 60.0;
    struct Particle {
        QPointF pos;
        QPointF vel;
        double damping = 0;
        double radius = 0;
        double born = 0;  // emission time after the start
    };
    QColor color;
    double age = 0;
    std::vector<Particle> particles;

    CardBurst(const QColor& color, int count, Rng& rng);
    void advance(double dt);
    bool over() const { return age >= REMOVE_AFTER; }
    void paint(QPainter& painter, QPointF centre) const;
};

// Paints the bursts attached to cards; a burst follows its card and dies with it.
class BurstLayer : public QWidget {
    Q_OBJECT
  public:
    explicit BurstLayer(QWidget* parent = nullptr);
    void add(QWidget* card, const QColor& color, int count);
    int count() const { return int(_bursts.size()); }
    void clear() { _bursts.clear(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void _frame(double dt);
    struct Attached {
        QPointer<QWidget> card;
        CardBurst burst;
    };
    std::vector<Attached> _bursts;
    SeededRng _rng{0xb025'7ULL};
};

// A fade and a scale around the centre of the widget it is set on.
class PopEffect : public QGraphicsEffect {
    Q_OBJECT
  public:
    explicit PopEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}
    void set_opacity(double o) {
        _opacity = o;
        update();
    }
    void set_scale(double s) {
        _scale = s;
        update();
    }
    double opacity() const { return _opacity; }
    double scale() const { return _scale; }

  protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

  private:
    double _opacity = 1.0;
    double _scale = 1.0;
};

}  // namespace ardanel
