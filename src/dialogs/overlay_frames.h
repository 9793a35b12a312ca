#pragma once
// The two looks of overlay the dialogs of the main screen share: the full page (an opaque
// backdrop with the room scenery of its key, a header with the title and "Fermer", one list that
// scrolls up and down and is rebuilt whole) and the pop-up (the window dimmed, a centred panel
// with an accent border, a press on the dimmed surround closing it).

#include <QColor>
#include <QString>
#include <functional>
#include <string>

#include "ui/shell_services.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class Button;
class ColorRect;
class StylePanel;
class TextLabel;

// An art id as it may be shown: the id when the interface knows it as an art entry or as a
// packaged picture "assets/visuals/<id>.png", else the fallback. The id has passed the art-id
// allow-list before it gets here.
QString art_or(const std::string& id, const QString& fallback);

// A colour at another opacity.
QColor with_alpha(QColor color, double alpha);

// A scroll area of the dialogs: up and down only, frameless, see-through, with a slim bar.
QScrollArea* vertical_scroll();

// A small button of the kit with its object name, at least 48 high.
Button* named_button(const QString& text, const QString& name, std::function<void()> press);

// The full page over any overlay base (plain, or opened on an event id).
template <class Base>
class PageOf : public Base {
  public:
    // room: the key of the scenery behind the content, none when empty.
    PageOf(const QString& name, const QString& title, const QString& room,
           QWidget* parent = nullptr);

    // The list's current content widget (tests read its texts).
    QWidget* list() const { return _list; }
    TextLabel* title_label() const { return _title; }
    Button* close_button() const { return _close; }

  protected:
    // Widgets standing between the header and the list, and under the list.
    QVBoxLayout* top() const { return _top; }
    QVBoxLayout* bottom() const { return _bottom; }
    QScrollArea* scroll() const { return _scroll; }
    // Starts the list again: the old content goes at the end of the frame (the press being
    // handled may be one of its buttons). Rows are added with add() until end_list().
    void begin_list();
    void end_list();
    void add(QWidget* w);
    TextLabel* line(const QString& text, int size, const QColor& color, bool center = false);
    TextLabel* heading(const QString& text);

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    ColorRect* _backdrop = nullptr;
    QVBoxLayout* _top = nullptr;
    QVBoxLayout* _bottom = nullptr;
    TextLabel* _title = nullptr;
    Button* _close = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _lines = nullptr;
};

using OverlayPage = PageOf<Overlay>;
using EventPage = PageOf<EventOverlay>;
using ChatPage = PageOf<ChatOverlay>;
extern template class PageOf<Overlay>;
extern template class PageOf<EventOverlay>;
extern template class PageOf<ChatOverlay>;

// The pop-up over any overlay base (plain, or opened on a player's profile).
template <class Base>
class PopupOf : public Base {
  public:
    // dim: the veil's opacity; room: scenery laid over the veil, none when empty.
    PopupOf(const QString& name, double dim, int min_width, const QString& room = {},
            QWidget* parent = nullptr);
    StylePanel* panel() const { return _panel; }

  protected:
    QVBoxLayout* column() const { return _column; }
    // Empties the column (its widgets go at the end of the frame).
    void clear_column();
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    ColorRect* _veil = nullptr;
    StylePanel* _panel = nullptr;
    QVBoxLayout* _column = nullptr;
};

using OverlayPopup = PopupOf<Overlay>;
using ProfilePopup = PopupOf<ProfileOverlay>;
extern template class PopupOf<Overlay>;
extern template class PopupOf<ProfileOverlay>;

}  // namespace ardanel
