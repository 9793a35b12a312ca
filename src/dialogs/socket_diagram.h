#pragma once
// The item sheet's socket picture: the item's icon in a ring, one button per rune socket around
// it, and a line from the icon to each button. Made anew at each render of the sheet.

#include <QPointF>
#include <QWidget>
#include <vector>

#include "core/record.h"

namespace ardanel {

class Button;
class PictureBox;
class PlayerState;
class TextLabel;

class SocketDiagram : public QWidget {
    Q_OBJECT
  public:
    static constexpr int MIN_HEIGHT = 260;
    static constexpr QSize BUTTON_SIZE{116, 94};
    static constexpr int BUTTON_ICON = 36;
    static constexpr int ITEM_ICON = 96;
    static constexpr double ICON_Y = 114;
    static constexpr double RING_RADIUS = 58;
    // With more than four sockets each further four stand in a row this much lower.
    static constexpr double EXTRA_ROW = 96;

    explicit SocketDiagram(QWidget* parent = nullptr);

    // Builds the diagram for an item once; a socket's rune is looked up in the player's runes
    // (a uid that matches none counts as empty).
    void setup(const Record& item, const PlayerState& player);

    // The centre of each of `count` socket buttons in a diagram `width` wide.
    static std::vector<QPointF> socket_centres(int count, double width);

    const std::vector<Button*>& buttons() const { return _buttons; }
    PictureBox* item_icon() const { return _icon; }

  Q_SIGNALS:
    void slot_selected(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Presses on the picture itself go on to the list below; only the buttons take them.
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void _place();

    std::vector<Button*> _buttons;
    PictureBox* _icon = nullptr;
};

}  // namespace ardanel
