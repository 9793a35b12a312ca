#pragma once
// One person walking in the home town: a square that takes taps, the avatar figure (or a
// townsperson's portrait) in it, a name line above the head and at most one speech bubble. Its
// owner drives it every frame.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "engine/text_label.h"
#include "screens/town_rules.h"

class QGraphicsOpacityEffect;

namespace ardanel {

class AvatarSprite;
class Rng;
class StylePanel;

// A walker's name line: an outlined text drawn once into a picture and blitted every frame.
class WalkerName : public TextLabel {
    Q_OBJECT
  public:
    using TextLabel::TextLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage _drawn;
    QString _key;  // text, colour and size the picture was drawn for
};

class TownWalker : public QWidget {
    Q_OBJECT
  public:
    static constexpr double BUBBLE_SECONDS = 5.0;
    static constexpr double BUBBLE_FADE = 0.5;
    static constexpr double FADE_SECONDS = 0.3;

    // fit: the home screen's plan on the screen, read at every placing. The name line and the
    // bubble are siblings on the parent, so that they may reach past the square.
    TownWalker(WalkerInfo info, const TownFit* fit, QWidget* parent);
    ~TownWalker() override;

    WalkerInfo info;
    WalkerMotion motion;

    // A new figure at the current figure scale, its name line, laid out.
    void rebuild();
    // The name line's text and colour; now: the device's Unix time.
    void update_name(double now);
    // Sizes itself after the figure and stands again at its position.
    void relayout(Rng& rng);
    // Stands at p with a new pause of 0.5 to 3 s.
    void place(QPointF p, Rng& rng);
    void go_to(QPointF p, const QString& building = {});
    // Shows the first 90 characters of the text in a bubble above the head.
    void say(const QString& text);
    // One frame: motion (when motion is on), the fades and the bubble's time.
    void step(double dt, Rng& rng, bool motion);
    void wave(double seconds);

    double opacity() const { return _opacity; }
    bool inside() const { return motion.inside > 0.0; }
    AvatarSprite* sprite() const { return _sprite; }
    TextLabel* name_line() const { return _name; }
    // The bubble shown now, or null.
    StylePanel* bubble() const { return _bubble; }
    QString bubble_text() const;
    // The on-screen top edge, for the depth order.
    int depth() const { return y(); }

  Q_SIGNALS:
    void tapped();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void _move_on_screen();
    void _place_followers();
    void _apply_opacity();
    void _drop_bubble();

    const TownFit* _fit;
    AvatarSprite* _sprite = nullptr;
    WalkerName* _name = nullptr;
    QPointer<StylePanel> _bubble;
    TextLabel* _bubble_label = nullptr;
    QGraphicsOpacityEffect* _fade = nullptr;
    QGraphicsOpacityEffect* _bubble_fade = nullptr;
    double _bubble_age = 0.0;
    double _name_now = 0.0;  // the device time of the last name refresh
    double _opacity = 1.0;
    double _opacity_target = 1.0;
    int _side = 0;
};

}  // namespace ardanel
