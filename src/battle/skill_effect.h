#pragma once
// A skill flash: the short vector shape dropped where a skill is used and where it strikes, one
// shape for each of five heroes and a ring for everyone else. A painted object of the field's
// effects, done once its lifetime is up.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace ardanel {

class SkillEffect {
  public:
    static constexpr double LIFETIME = 0.48;

    QString hero_id;
    QColor color = Qt::white;
    // Seconds; the replay passes LIFETIME divided by the battle speed.
    double lifetime = LIFETIME;
    // The centre of the fighter it marks, in field coordinates.
    QPointF position;

    void advance(double dt);
    bool finished() const { return _clock >= lifetime; }
    double clock() const { return _clock; }
    // Life as a fraction held in 0 .. 1, the shape's radius and its opacity at that point.
    double progress() const;
    double radius() const;
    double opacity() const;

    void paint(QPainter& painter) const;

  private:
    double _clock = 0.0;
};

}  // namespace ardanel
