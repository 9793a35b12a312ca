#pragma once
// The small camp badge of the home screen's header and the summoning screen's banner row: a
// sun, or a moon for the camp "Ombre", redrawn whenever the player's state changes.

#include <QWidget>

namespace ardanel {

class CampOrnament : public QWidget {
    Q_OBJECT
  public:
    explicit CampOrnament(QWidget* parent = nullptr);
    // The art id drawn for the player's camp now.
    static QString art_id();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ardanel
