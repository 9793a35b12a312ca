#pragma once
// The home town's ambient effects over the buildings and under the walkers: chimney smoke and
// embers, the pulsing crystal, lanterns, windows, door lights, fireflies and crows, lit by the
// night factor of the daylight. It lets the pointer through.

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <vector>

#include "screens/town_rules.h"

class QPainter;

namespace ardanel {

class Rng;
class Ticker;

class TownFx : public QWidget {
    Q_OBJECT
  public:
    static inline const QPointF CHIMNEY{46, 158};
    static inline const QPointF CRYSTAL{148, 170};
    static inline const std::array<QPointF, 6> LANTERNS = {
        {{64, 140}, {116, 140}, {64, 178}, {116, 178}, {90, 110}, {90, 212}}};
    static inline const std::array<QPointF, 2> WINDOWS = {{{89.5, 35}, {89.5, 51}}};
    static inline const std::array<QPointF, 3> DOOR_LIGHTS = {{{38, 112}, {30, 200}, {126, 262}}};
    static constexpr int FIREFLIES = 16;

    struct Puff {
        QPointF pos;
        double age = 0.0;
        bool ember = false;
        double drift = 0.0;
    };
    struct Firefly {
        QPointF pos;
        double phase = 0.0;
        QPointF vel;
    };
    struct Crow {
        QPointF pos;
        double wing = 0.0;
    };

    // home: the plan on the screen (nothing is drawn without it); rng: the effects' own draws
    // (null: a generator of their own).
    explicit TownFx(const TownFit* home, QWidget* parent = nullptr, Rng* rng = nullptr);
    ~TownFx() override;

    double night = 0.0;
    double t = 0.0;
    double next_flock = 8.0;
    std::vector<Puff> puffs;
    std::vector<Firefly> fireflies;
    std::vector<Crow> crows;
    // What a frame redraws: the plan on the screen (everything is drawn inside it).
    QRect area;

    // One frame of the effects with the switches given.
    void advance(double dt, bool particles, bool motion);
    void paint_effects(QPainter& p, bool particles, bool motion) const;
    // The 16 fireflies, once.
    void seed_fireflies();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void _glow(QPainter& p, QPointF at, double radius, const QColor& c, double strength) const;
    const TownFit* _home;
    std::unique_ptr<Rng> _own_rng;
    Rng* _rng;
    Ticker* _ticker = nullptr;
};

}  // namespace ardanel
