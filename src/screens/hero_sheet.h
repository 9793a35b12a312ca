#pragma once
// HeroSheet: the team screen's full-window layer that shows one owned hero in full (rarity,
// portrait, level and its gains, gear slots, skill and passives, level buttons, awakening, the
// team button) and sends its actions through PlayerData. The team screen owns it.

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/record.h"

class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class Button;
class ColorRect;
class PlayerData;
class TextLabel;

class HeroSheet : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* AWAKEN_SOUND = "invocation_eclat";
    static constexpr int LEVEL_STEPS[3] = {1, 5, 90};

    explicit HeroSheet(PlayerData& player, QWidget* parent = nullptr);

    // What the sheet asks of its owner: the gear dialog's slot pick and item sheet, and what
    // follows a refused team toggle.
    std::function<void(const QString& hero, const QString& slot)> on_pick;
    std::function<void(const QString& uid)> on_item;
    std::function<void()> on_refused;

    // Remembers the hero, shows the sheet and fills it.
    void show_hero(const QString& id);
    // Rebuilds the whole content from the player state (the hero id is kept when hidden).
    void fill();
    // Fills on the next frame, once however often it is asked.
    void schedule_fill();
    void close();

    // What tests read.
    const QString& hero() const { return _hero; }
    bool busy() const { return _busy; }
    QWidget* content() const { return _content; }
    int fills() const { return _fills; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    TextLabel* _line(const QString& text, int size, const QColor& color, bool wrap = true);
    Button* _button(const QString& text, const QString& name, std::function<void()> press);
    void _gear_rows(const Record& unit);
    void _skill_lines(const Record& unit, const Record& entry);
    void _level_rows(const Record& unit);
    void _awaken_rows(const Record& unit, const Record& entry);
    void _bottom_rows();
    void _set_busy(bool busy);

    QCoro::Task<void> _level_up(int times);
    QCoro::Task<void> _awaken();
    QCoro::Task<void> _toggle();

    PlayerData& _player;
    QString _hero;
    bool _busy = false;
    bool _fill_queued = false;
    int _fills = 0;
    // The buttons the busy flag disables, rebuilt with the content.
    std::vector<Button*> _actions;

    ColorRect* _dim = nullptr;
    QWidget* _panel = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _content = nullptr;
    QVBoxLayout* _lines = nullptr;
};

}  // namespace ardanel
