#pragma once
// The camp choice page: the two camps side by side, each with its moving emblem, passive, style
// and heroes, and one button each; for the first choice and for later changes.

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <map>

namespace ardanel {

class ArdanelBg;
class Button;
class PlayerData;
class TextLabel;
class Ticker;

// Built once, hidden; `open` sets the mode. The page only says which camp was chosen: the main
// screen applies it (PlayerData::set_camp) and rebuilds the interface on success.
class CampScreen : public QWidget {
    Q_OBJECT
  public:
    static inline const std::array<QString, 2> ORDER = {QStringLiteral("Lumière"),
                                                        QStringLiteral("Ombre")};

    // A camp's drawn emblem: a turning sun or a crescent moon with twinkling stars. Its clock
    // runs at every frame whatever the visual switches say: it is the camp's sign, not a
    // decoration.
    class Emblem : public QWidget {
      public:
        Emblem(const QString& camp, const QColor& bg, QWidget* parent = nullptr);
        const QString camp;
        const QColor bg;  // the opaque colour of the panel behind it
        double clock() const { return _t; }

      protected:
        void paintEvent(QPaintEvent* event) override;

      private:
        Ticker* _ticker = nullptr;
        double _t = 0.0;
    };

    explicit CampScreen(PlayerData& player, QWidget* parent = nullptr);

    // Sets the buttons, the footer and the title for the first choice (change false) or a
    // change of camp, and shows the page.
    void open(bool change);

    // What the page shows, for its owner and its tests.
    TextLabel* title() const { return _title; }
    TextLabel* footer() const { return _footer; }
    Button* cancel_button() const { return _cancel; }
    Button* camp_button(const QString& camp) const;
    Emblem* emblem(const QString& camp) const;
    // The "★5  ..." and "★4  ..." lines of a camp's panel.
    TextLabel* heroes_line(const QString& camp, int rarity) const;
    ArdanelBg* backdrop() const { return _backdrop; }

  Q_SIGNALS:
    void camp_chosen(const QString& camp);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* _camp_panel(const QString& camp);

    PlayerData& _player;
    ArdanelBg* _backdrop = nullptr;
    QWidget* _dim = nullptr;
    QWidget* _scroll = nullptr;
    TextLabel* _title = nullptr;
    TextLabel* _footer = nullptr;
    Button* _cancel = nullptr;
    std::map<QString, Button*> _buttons;
    std::map<QString, Emblem*> _emblems;
    std::map<std::pair<QString, int>, TextLabel*> _hero_lines;
};

}  // namespace ardanel
