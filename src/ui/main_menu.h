#pragma once
// The main menu: a pop-up list in the bottom-right corner of the content column, with a page
// of settings, from which most overlays are reached.

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/button.h"

class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class Animation;
class PlayerData;
class StylePanel;

// One line of the menu: its icon, its label (possibly relabelled with a count) in its colour.
class MenuEntry : public Button {
    Q_OBJECT
  public:
    MenuEntry(const QString& label, bool keep_open, QWidget* parent = nullptr);

    // The icon id of a label ("account" for a label the table lacks).
    static QString icon_of(const QString& label);

    const QString label;
    const bool keep_open;
    QString shown_text() const { return _text; }
    QColor shown_color() const { return _color; }
    void set_shown(const QString& text, const QColor& color);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage _icon;
    QString _text;
    QColor _color;
};

class MainMenu : public QWidget {
    Q_OBJECT
  public:
    static constexpr double POP_SECONDS = 0.12;
    static constexpr double FADE_SECONDS = 0.1;
    static constexpr double START_SCALE = 0.92;
    static inline const QColor COUNT_COLOR = QColor(0xf2, 0xc4, 0x5f);

    explicit MainMenu(PlayerData& player, QWidget* parent = nullptr);

    // Builds the page ("settings", else "main") afresh and pops the menu up with its lower
    // edge 10 px above `bottom`, measured from the bottom of the menu.
    void open(double bottom, const QString& page = QStringLiteral("main"));
    void close();

    // What tests read.
    const std::vector<MenuEntry*>& entries() const { return _entries; }
    MenuEntry* entry(const QString& label) const;
    StylePanel* panel() const { return _panel; }
    QScrollArea* scroll_area() const { return _scroll; }
    QString page() const { return _page; }
    double popup_scale() const { return _scale; }
    double popup_opacity() const { return _opacity; }
    bool popping() const { return !_grab.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _build_main();
    void _build_settings();
    MenuEntry* _item(const QString& label, std::function<void()> action, bool keep_open = false);
    void _refresh_mail();
    void _place_panel();
    void _pop_up();
    void _open_own_dialog(QWidget* dialog, bool frees_itself);
    void _install();

    PlayerData& _player;
    StylePanel* _panel = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _lines = nullptr;
    std::vector<MenuEntry*> _entries;
    QPointer<MenuEntry> _mail, _news, _friends;
    double _bottom = 0.0;
    QString _page;
    // The pop-up is drawn as a picture of the panel scaled about its bottom-right corner.
    QPixmap _grab;
    double _scale = 1.0;
    double _opacity = 1.0;
    QPointer<Animation> _pop;
};

}  // namespace ardanel
