#pragma once
// A container that paints a style box as its background and lays its content inside the box's
// content margins.

#include <QWidget>

#include "style_box.h"

namespace ardanel {

class StylePanel : public QWidget {
    Q_OBJECT
  public:
    explicit StylePanel(StylePtr style = {}, QWidget* parent = nullptr);

    void set_style(StylePtr style);
    const StylePtr& style() const { return _style; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QSize _around(const QSize& content) const;
    StylePtr _style;
};

}  // namespace ardanel
