#pragma once
// The kit's progress bar: a rail style and a fill style, without a percentage text.

#include <QProgressBar>

#include "engine/style_box.h"

namespace ardanel {

class Bar : public QProgressBar {
    Q_OBJECT
  public:
    explicit Bar(QWidget* parent = nullptr);

    StylePtr background;
    StylePtr fill;
    // How far inside its area the fill is drawn, on every side.
    double fill_inset = 0.0;

    // Where the fill is drawn at the bar's value inside a rectangle (empty at 0).
    QRectF fill_rect(const QRectF& rect) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ardanel
