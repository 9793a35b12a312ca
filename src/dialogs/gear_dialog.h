#pragma once
// The gear dialog: the full-window page in which the player looks through equipment and runes,
// locks, recycles, equips, upgrades and sets runes, as a stack of views with "Retour". The team
// screen owns the one instance and opens it through the three entry operations.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/record.h"

class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class Button;
class ColorRect;
class GearCompareBox;
class PlayerData;
class StylePanel;
class TextLabel;

// One view of the dialog's stack; never stored or sent.
struct GearView {
    std::string mode;       // "inventory", "pick", "item" or "rune_pick"
    std::string tab;        // inventory: "items" or "runes"
    std::string hero;       // pick: the hero
    std::string slot;       // pick: the slot
    std::string item;       // item and rune_pick: the item's uid
    int64_t index = 0;      // rune_pick: the socket, from 0
    bool operator==(const GearView&) const = default;
};

class GearDialog : public QWidget {
    Q_OBJECT
  public:
    // A list's rows are built this many at once, the first with the render and the others a
    // batch a frame, so that a full bag never holds up a frame.
    static constexpr size_t FIRST_ROWS = 8;
    static constexpr size_t MORE_ROWS = 12;

    explicit GearDialog(PlayerData& player, QWidget* parent = nullptr);
    ~GearDialog() override;

    // Entry operations: each empties the history, shows the dialog and renders its view.
    void open_inventory(const QString& tab = QStringLiteral("items"));
    void open_pick(const QString& hero_id, const QString& slot_id);
    void open_item(const QString& uid);
    // Hides the dialog and discards its comparison boxes; the view and history stay.
    void close();

    // What tests read.
    const GearView& view() const { return _view; }
    size_t history_size() const { return _history.size(); }
    const std::string& pending() const { return _pending; }
    const QString& title() const { return _title_text; }
    QWidget* list() const { return _list; }
    Button* back_button() const { return _back; }
    Button* close_button() const { return _close; }
    int renders() const { return _renders; }
    // Rows of the current list still to be built at the next frames.
    bool building() const { return !_queued_rows.empty(); }
    // The comparison boxes still open, oldest first.
    std::vector<GearCompareBox*> boxes() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A button of a row: its text, whether it is the view's main action, whether it may be
    // pressed, and its object name.
    struct RowAction {
        QString text;
        std::function<void()> press;
        QString name;
        bool main = false;
        bool enabled = true;
    };

    // The view stack.
    void _enter(GearView view);
    void _forward(GearView view);
    void _go_back();
    void _schedule_render();
    void _render();

    // The four views.
    void _render_inventory();
    void _render_items_tab();
    void _render_runes_tab();
    void _render_pick();
    void _render_item(const Record& item);
    void _render_rune_pick(const Record& item);

    // Pieces of the views.
    void _add(QWidget* w);
    TextLabel* _line(const QString& text, int size, const QColor& color);
    Button* _button(const RowAction& action);
    // A line of a row's texts.
    static TextLabel* _row_text(const QString& text, int size, const QColor& color);
    // A row tinted by its rarity, with its icon and an empty column for its texts.
    StylePanel* _row_frame(const std::string& name, int64_t rarity, QWidget* icon,
                           QVBoxLayout*& texts);
    // The row's actions, then its lock button, in a column at its right.
    void _row_buttons(QWidget* row, std::vector<RowAction> actions, const std::string& uid,
                      bool locked, bool rune);
    QWidget* _item_row(const Record& item, std::vector<RowAction> actions);
    QWidget* _rune_row(const Record& rune, std::vector<RowAction> actions);
    void _sort_row();
    // A row of an item (rune) of the list, built by uid with the render or at a next frame.
    void _queue_row(bool rune, std::string uid, std::vector<RowAction> actions);
    void _build_rows(size_t count);
    // The button that recycles the free three-star items (runes) in two presses.
    void _bulk_recycle_button(bool runes);
    void _set_title(const QString& text);
    void _press_pending(const std::string& key, const std::function<void()>& act);

    // The free three-star items (runes) now, in list order, and what recycling them gives.
    struct FreeSet {
        std::vector<std::string> uids;
        int64_t gold = 0;
        bool operator==(const FreeSet&) const = default;
    };
    FreeSet _free3(bool runes) const;

    // The actions (each awaits PlayerData; none guards against a second press).
    QCoro::Task<void> _lock(std::string uid, bool locked, bool rune);
    QCoro::Task<void> _recycle_free(bool runes);
    QCoro::Task<void> _recycle_rune(std::string uid);
    QCoro::Task<void> _recycle_item(std::string uid);
    QCoro::Task<void> _unsocket(std::string rune);
    QCoro::Task<void> _equip(std::string uid, std::string hero, bool close_after);
    QCoro::Task<void> _upgrade(std::string uid);
    QCoro::Task<void> _socket(std::string rune, std::string item, int64_t index);
    QCoro::Task<void> _compare(std::string uid, std::string hero);

    void _discard_boxes();

    PlayerData& _player;
    GearView _view;
    std::vector<GearView> _history;
    std::string _pending;
    // The free three-star sets of the last render, which the second press must find again.
    FreeSet _shown_items3;
    FreeSet _shown_runes3;
    struct QueuedRow {
        bool rune = false;
        std::string uid;
        std::vector<RowAction> actions;
    };
    std::deque<QueuedRow> _queued_rows;
    int _build = 0;  // bumped by every render and change: a batch of another build stops
    bool _render_queued = false;
    int _renders = 0;
    // Bumped by close() and every entry operation: a comparison answered for an older one
    // opens nothing.
    int _generation = 0;
    std::vector<QPointer<GearCompareBox>> _boxes;

    ColorRect* _dim = nullptr;
    QWidget* _panel = nullptr;
    Button* _back = nullptr;
    Button* _close = nullptr;
    TextLabel* _title = nullptr;
    QString _title_text;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _lines = nullptr;
};

}  // namespace ardanel
