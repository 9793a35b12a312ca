#pragma once
// The battle field's backdrop: a landscape chosen by decor, a light veil, one ground ring under
// each side in its colour, and twenty drifting motes. A painted object drawn first by the field.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace ardanel {

class StageData;

class BattleArena {
  public:
    static constexpr int MOTES = 20;
    static constexpr double REDRAW_SECONDS = 1.0 / 30.0;

    BattleArena();

    QColor left_color;
    QColor right_color;
    QString environment = QStringLiteral("forest");

    // The decor id (any id outside the known decors becomes "forest") and its landscape.
    void set_environment(const QString& id);
    // The decor of a story stage's chapter, with "_boss" on the chapter's last stage; an index
    // outside the stage list changes nothing.
    void set_story_stage(int index, const StageData& stages);

    // The landscape picture's name of the current decor ("forest", "peaks", ...).
    QString picture_name() const;
    bool motes_fall() const;
    double clock() const { return _clock; }

    // One frame of dt seconds; answers whether the backdrop wants a redraw now (at most 30 a
    // second, never while both the particle and motion switches are off).
    bool advance(double dt);
    // Paints the backdrop over rect (the field's area).
    void paint(QPainter& painter, const QRectF& rect) const;

    // The top-left corner of mote i for an area of that size at clock t.
    static QPointF mote_position(int i, double t, QSizeF area, bool falling);
    // The part of x between 0 and 1, also for negative numbers.
    static double frac(double x);

  private:
    QImage _picture;
    double _clock = 0.0;
    double _since_redraw = 0.0;
    // The landscape, veil and rings drawn once per size, decor and colours.
    mutable QImage _ground;
    mutable QString _ground_key;
};

}  // namespace ardanel
