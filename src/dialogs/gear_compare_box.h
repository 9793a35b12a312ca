#pragma once
// The box shown before equipping an item on a hero: the hero's four figures without and with
// the item, then "Équiper" or "Annuler". It dims what lies beneath; a press on the dim closes it.

#include <QString>
#include <QWidget>
#include <string>

namespace ardanel {

class Button;
class TextLabel;

class GearCompareBox : public QWidget {
    Q_OBJECT
  public:
    static constexpr QSize PANEL_SIZE{560, 340};
    static constexpr int BUTTON_HEIGHT = 56;

    // Covers the parent; item and hero are what "Équiper" acts on.
    GearCompareBox(const QString& title, const QString& text, std::string item, std::string hero,
                   QWidget* parent);

    const std::string& item() const { return _item; }
    const std::string& hero() const { return _hero; }
    QString title() const;
    QString text() const;
    Button* equip_button() const { return _equip; }
    Button* cancel_button() const { return _cancel; }
    QWidget* panel() const { return _panel; }

    // Hides the box and frees it at the end of the frame.
    void discard();

  Q_SIGNALS:
    // "Équiper" was pressed; the box has discarded itself.
    void equip_requested(const std::string& item, const std::string& hero);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::string _item;
    std::string _hero;
    QWidget* _panel = nullptr;
    TextLabel* _title = nullptr;
    TextLabel* _text = nullptr;
    Button* _equip = nullptr;
    Button* _cancel = nullptr;
};

}  // namespace ardanel
