#pragma once
// The home town's small details over the buildings: the market stall, the smith's anvil and
// hammer with its sparks, two banners in the player's camp colours and two cats. Redrawn at most
// 20 times a second while motion is on, and on a change of the switches or of the player.

#include <QImage>
#include <QWidget>

#include "screens/town_rules.h"

class QPainter;

namespace ardanel {

class PlayerData;

class TownLife : public QWidget {
    Q_OBJECT
  public:
    static inline const QPointF MARKET{76, 182};
    static inline const QPointF ANVIL{56, 199};
    static inline const std::array<QPointF, 2> BANNERS = {{{66, 92}, {114, 92}}};
    static constexpr double REDRAW = 1.0 / 20.0;

    TownLife(const TownFit* home, PlayerData& player, QWidget* parent = nullptr);

    double t = 0.0;
    double redraw_clock = 0.0;
    int redraws = 0;  // drawings so far, for the tests of the redraw limit

    // Draws the details anew (the layer shows the last drawing between two).
    void redraw();

    // One frame: the clocks advance with motion on; a redraw once the redraw clock passes 1/20 s.
    void advance(double dt, bool motion);
    void paint_details(QPainter& p, bool particles, bool motion) const;
    // Where cat i stands now, in town units.
    QPointF cat_point(int i, bool motion) const;
    // The banners' colour: the camp's, the accent without a camp.
    QColor banner_color() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    const TownFit* _home;
    QImage _picture;
    QPoint _picture_at;
    PlayerData& _player;
};

}  // namespace ardanel
