/*
 * Shows the player's gear in one widget with four views: the inventory, the pieces for a hero's
 * slot, one item's sheet and the choice of a rune. _view says what is shown, _history where
 * "Retour" leads, and _pending which recycling button waits for its second press. _render()
 * rebuilds the list from _player's records, queueing long lists so that _build_rows can make them
 * in batches. The actions are coroutines on _player, whose changed signal schedules a new render;
 * handlers and queued rows carry uids, never records, because the records may be replaced in
 * between.
 */
#include "gear_dialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>
#include <array>

#include "dialogs/gear_compare_box.h"
#include "dialogs/gear_texts.h"
#include "dialogs/overlay_frames.h"
#include "dialogs/socket_diagram.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/gear_config.h"
#include "rules/gear_order.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

const QString NO_GEAR = QStringLiteral("Gagne-en dans la Tour d'Ardanel et au raid de guilde.");

// An item names its wearer in "hero" and a rune its holder in "item"; an empty string means free
// in both cases.
bool _worn(const Record& item) { return !get_string(item, "hero").empty(); }
bool _socketed(const Record& rune) { return !get_string(rune, "item").empty(); }
bool _locked(const Record& piece) { return get_bool(piece, "locked", false); }

// The records of a list that are objects and kept, in list order.
std::vector<const Record*> _objects(const Record& list, const std::function<bool(const Record&)>& keep) {
    // Holds pointers into the list, so the result must not be kept across an await or a return to
    // the event loop. An empty keep lets all objects through.
    std::vector<const Record*> out;
    if (list.is_array()) {
        out.reserve(list.size());
        for (const Record& r : list)
            if (r.is_object() && (!keep || keep(r))) out.push_back(&r);
    }
    return out;
}

std::vector<const Record*> _sorted_items(const Record& list,
                                         const std::function<bool(const Record&)>& keep = {}) {
    std::vector<const Record*> out = _objects(list, keep);
    // Stable, so pieces that item_order does not tell apart keep their list order and do not swap
    // places between renders.
    std::stable_sort(out.begin(), out.end(),
                     [](const Record* a, const Record* b) { return item_order(*a, *b); });
    return out;
}

// In the run's rune order.
std::vector<const Record*> _sorted_runes(const Record& list, bool free_first,
                                         const std::function<bool(const Record&)>& keep = {}) {
    std::vector<const Record*> out = _objects(list, keep);
    // The order is the one chosen in _sort_row, shared by the runes tab and the rune choice;
    // free_first is set for the choice alone.
    sort_runes(out, shared_rune_sort(), free_first);
    return out;
}

size_t _count(const Record& list) { return list.is_array() ? list.size() : 0; }

}  // namespace

// Builds the parts that stay: the dark layer, the panel, the header and the scroll area. The
// content inside the scroll area is made anew by each _render.
GearDialog::GearDialog(PlayerData& player, QWidget* parent) : QWidget(parent), _player(player) {
    setObjectName(QStringLiteral("gear_dialog"));
    // An explicit hide keeps the dialog closed when its parent is shown; _enter opens it.
    hide();
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);  // the page covers its parent at every size
    }
    // The dark layer first, so that the room scenery lands just above it.
    _dim = new ColorRect(QColor::fromRgbF(0.03, 0.025, 0.06, 0.97), this);
    _dim->setGeometry(rect());
    InteriorArt::schedule(this, QStringLiteral("shop"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 18, 24, 18);
    auto* panel = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT, 16);
    _panel = panel;
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    _back = UIKit::small_button(QStringLiteral("Retour"), [this] { _go_back(); });
    _back->setObjectName(QStringLiteral("back"));
    _title = UIKit::label({}, 30, UIKit::COL_TEXT);
    _title->setObjectName(QStringLiteral("title"));
    // Ignoring the width of the text lets the header stay as wide as the panel; otherwise a long
    // title would demand room and widen the row.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _title->installEventFilter(this);  // a long title is cut to the width it gets
    _close = UIKit::small_button(QStringLiteral("Fermer"), [this] { close(); });
    _close->setObjectName(QStringLiteral("close"));
    for (Button* b : {_back, _close}) b->setMinimumHeight(52);
    head->addWidget(_back);
    head->addWidget(_title, 1);
    head->addWidget(_close);
    column->addLayout(head);

    _scroll = vertical_scroll();
    column->addWidget(_scroll, 1);

    connect(&_player, &PlayerData::changed, this, [this] {
        // The rows still to build belong to the state before the change.
        ++_build;
        _queued_rows.clear();
        // Does nothing while hidden. The dropped rows are no loss then, since opening the dialog
        // always renders from the current records.
        _schedule_render();
    });
}

GearDialog::~GearDialog() = default;

// ---- Entry operations and the view stack -----------------------------------------------------

void GearDialog::open_inventory(const QString& tab) {
    GearView v;
    v.mode = "inventory";
    // Any name other than "runes" falls back to the items.
    v.tab = tab == QLatin1String("runes") ? "runes" : "items";
    _enter(std::move(v));
}

void GearDialog::open_pick(const QString& hero_id, const QString& slot_id) {
    GearView v;
    v.mode = "pick";
    v.hero = hero_id.toStdString();
    v.slot = slot_id.toStdString();
    _enter(std::move(v));
}

void GearDialog::open_item(const QString& uid) {
    GearView v;
    v.mode = "item";
    v.item = uid.toStdString();
    _enter(std::move(v));
}

void GearDialog::close() {
    // Tells a comparison still being awaited that its moment has passed, so that no box opens on a
    // closed or reopened dialog.
    ++_generation;
    _discard_boxes();
    hide();
}

std::vector<GearCompareBox*> GearDialog::boxes() const {
    std::vector<GearCompareBox*> out;
    // A discarded box stays in _boxes, hidden until it is deleted, so visibility tells which ones
    // are still open.
    for (const auto& b : _boxes)
        if (b && b->isVisible()) out.push_back(b.data());
    return out;
}

void GearDialog::_discard_boxes() {
    for (const auto& b : _boxes)
        if (b) b->discard();
    _boxes.clear();
}

// The way in from outside: it drops the history, so "Retour" is hidden and the opened view is the
// bottom of the stack. Moves between views inside the dialog use _forward instead.
void GearDialog::_enter(GearView view) {
    ++_generation;
    _history.clear();
    _view = std::move(view);
    // A first press belongs to the view it was made in. If it were kept, a single press after
    // coming back could recycle.
    _pending.clear();
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    _render();
}

void GearDialog::_forward(GearView view) {
    // Keeps the present view to return to, unless the dialog was closed or had no view yet.
    if (isVisible() && !_view.mode.empty()) _history.push_back(_view);
    _view = std::move(view);
    _pending.clear();
    show();
    raise();
    _render();
}

// Leaving the bottom view closes the dialog: after open_item, going back from the sheet closes it,
// while from a rune choice it leads to the sheet first.
void GearDialog::_go_back() {
    if (_history.empty()) {
        close();
        return;
    }
    _view = _history.back();
    _history.pop_back();
    _pending.clear();
    _render();
}

void GearDialog::_schedule_render() {
    // At the end of the frame, once however many changes it brought, and only while shown.
    if (!isVisible() || _render_queued) return;
    // Later changes in the same frame find this set and add nothing: five changes lead to one
    // render.
    _render_queued = true;
    QTimer::singleShot(0, this, [this] {
        _render_queued = false;
        // Asked again because the dialog can be closed between the change and the timer.
        if (isVisible()) _render();
    });
}

void GearDialog::_render() {
    // A sheet or rune choice whose item is gone goes back before drawing anything.
    if ((_view.mode == "item" || _view.mode == "rune_pick") && _player.find_item(_view.item).empty()) {
        // Calls _render again with the view below, which is checked in turn. A rune choice over
        // the sheet of a vanished item thus falls back two steps to the inventory. It ends because
        // each step shortens _history or closes the dialog.
        _go_back();
        return;
    }
    ++_renders;
    // The old list goes at the end of the frame: the press being handled may be one of its
    // buttons.
    if (QWidget* old = _scroll->takeWidget()) {
        // takeWidget hands the widget over to the caller, so it has to be deleted here.
        old->hide();
        old->deleteLater();
    }
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("gear_list"));
    _lines = new QVBoxLayout(_list);
    _lines->setContentsMargins(4, 4, 12, 4);
    _lines->setSpacing(10);
    _back->setVisible(!_history.empty());
    // A batch timer left from an earlier render sees another number and stops, so its rows cannot
    // land in the new list.
    ++_build;
    _queued_rows.clear();
    // Filled again by _bulk_recycle_button if the view has one. Otherwise they stay empty and hold
    // no set from an older view.
    _shown_items3 = {};
    _shown_runes3 = {};
    if (_view.mode == "inventory") {
        _render_inventory();
    } else if (_view.mode == "pick") {
        _render_pick();
    } else if (_view.mode == "item") {
        _render_item(_player.find_item(_view.item));
    } else if (_view.mode == "rune_pick") {
        _render_rune_pick(_player.find_item(_view.item));
    } else {
        _set_title({});
    }
    // Must be the last entry before any rows are built, because _build_rows inserts just above it.
    _lines->addStretch(1);
    _scroll->setWidget(_list);
    _list->setAutoFillBackground(false);  // setWidget fills it: the panel shows through
    // The first batch is built at once, so the view opens with content; the others follow from the
    // event loop.
    _build_rows(FIRST_ROWS);
}

// Leaves the row for _build_rows, which puts it at the end of the list, below whatever the view
// adds directly.
void GearDialog::_queue_row(bool rune, std::string uid, std::vector<RowAction> actions) {
    _queued_rows.push_back({rune, std::move(uid), std::move(actions)});
}

void GearDialog::_build_rows(size_t count) {
    if (_queued_rows.empty()) return;
    // Each batch is a page of its own, so that adding one lays out only its rows. Each row
    // reads its record again by uid: the list it came from may have been replaced since (a
    // change stops the build, so this one has not changed).
    auto* page = new QWidget(_list);
    page->setObjectName(QStringLiteral("rows"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    // The same gap inside a batch as between batches, so the joins do not show.
    column->setSpacing(_lines->spacing());
    for (size_t n = 0; n < count && !_queued_rows.empty(); ++n) {
        QueuedRow row = std::move(_queued_rows.front());
        _queued_rows.pop_front();
        const Record& rec = row.rune ? _player.find_rune(row.uid) : _player.find_item(row.uid);
        // A record that is gone costs its turn in the batch but draws nothing.
        if (rec.empty()) continue;
        column->addWidget(row.rune ? _rune_row(rec, std::move(row.actions))
                                   : _item_row(rec, std::move(row.actions)));
    }
    _lines->insertWidget(_lines->count() - 1, page);  // above the closing stretch
    page->show();
    if (_queued_rows.empty()) return;
    const int build = _build;
    // The zero timer returns to the event loop between batches, so painting and presses are
    // handled while a long list grows.
    QTimer::singleShot(0, this, [this, build] {
        if (build == _build) _build_rows(MORE_ROWS);
    });
}

void GearDialog::_set_title(const QString& text) {
    // The full text is kept so that a later, wider title can be cut from the whole instead of from
    // the shortened form.
    _title_text = text;
    const QFontMetrics metrics(_title->font());
    // Before the first layout the width can be tiny; at least 40 pixels are assumed until the
    // resize event cuts the title again.
    _title->set_text(metrics.elidedText(text, Qt::ElideRight, std::max(40, _title->width())));
}

void GearDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The dark layer is in no layout, so it has to follow by hand; lower() puts it back under
    // everything else.
    _dim->setGeometry(rect());
    _dim->lower();
}

bool GearDialog::eventFilter(QObject* watched, QEvent* event) {
    // Cuts the title again from _title_text for its new width.
    if (watched == _title && event->type() == QEvent::Resize) _set_title(_title_text);
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void GearDialog::mousePressEvent(QMouseEvent* event) {
    // The dark layer takes presses and does nothing with them: only "Fermer" closes.
    event->accept();
}

// ---- Pieces ------------------------------------------------------------------------------------

void GearDialog::_add(QWidget* w) { _lines->addWidget(w); }

// Wraps its text, unlike _row_text. It returns the label so that the caller can give it a name.
TextLabel* GearDialog::_line(const QString& text, int size, const QColor& color) {
    TextLabel* l = UIKit::label(text, size, color, true);
    _add(l);
    return l;
}

// Callers fill RowAction by position: text, press, name, main, enabled. The upgrade button, for
// instance, passes true for the main look and "gold covers the cost" for enabled.
Button* GearDialog::_button(const RowAction& action) {
    Button* b = UIKit::small_button(action.text, action.press);
    b->setObjectName(action.name);
    b->setMinimumHeight(44);
    if (action.main) b->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    b->setEnabled(action.enabled);
    return b;
}

TextLabel* GearDialog::_row_text(const QString& text, int size, const QColor& color) {
    // One line that the row's width cuts, rather than wrapped: the lines of a long list are
    // laid out far faster, and a long text from outside cannot widen the row past the list.
    TextLabel* l = UIKit::label(text, size, color);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return l;
}

// Gives back the frame and, through texts, the column the caller adds its lines to. The horizontal
// layout made here is also what _row_buttons appends to.
StylePanel* GearDialog::_row_frame(const std::string& name, int64_t rarity, QWidget* icon,
                                   QVBoxLayout*& texts) {
    const QColor tone = gear_rarity_color(rarity);
    // Divides the brightness by 4.2, so a tone with value 210 gives a fill of 50 under a border in
    // the full tone.
    QColor fill = tone.darker(420);
    fill.setAlphaF(0.9);
    auto* row = new StylePanel(UIKit::box(fill, 12, tone));
    row->setObjectName(_q(name));
    auto* across = new QHBoxLayout(row);
    across->setSpacing(14);
    across->addWidget(icon, 0, Qt::AlignTop);
    texts = new QVBoxLayout;
    texts->setSpacing(4);
    across->addLayout(texts, 1);
    return row;
}

void GearDialog::_row_buttons(QWidget* row, std::vector<RowAction> actions, const std::string& uid,
                              bool locked, bool rune) {
    // Comes after the caller's actions, so the lock is the last button of the row. It asks for the
    // opposite of the state drawn; the next render reads the real one.
    actions.push_back({locked ? QStringLiteral("Déverrouiller") : QStringLiteral("Verrouiller"),
                       [this, uid, locked, rune] { _lock(uid, !locked, rune); }, _q("lock_" + uid)});
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    for (const RowAction& a : actions) buttons->addWidget(_button(a));
    buttons->addStretch(1);
    // The cast holds only for rows made by _row_frame, whose layout is a QHBoxLayout.
    static_cast<QHBoxLayout*>(row->layout())->addLayout(buttons);
}

QWidget* GearDialog::_item_row(const Record& item, std::vector<RowAction> actions) {
    const int64_t rarity = get_int(item, "rarity", 0);
    const std::string uid = get_string(item, "uid");
    QVBoxLayout* texts = nullptr;
    StylePanel* row = _row_frame("item_" + uid, rarity, gear_icon(get_string(item, "slot"), rarity, 64), texts);
    const Record& slot = get_object(GearConfig::slots(), get_string(item, "slot"));
    texts->addWidget(_row_text(QStringLiteral("%1 · %2").arg(_q(get_string(slot, "name")), item_title(item)),
                                  20, gear_rarity_color(rarity)));
    texts->addWidget(_row_text(_q(GearConfig::stats_text(GearConfig::item_stats(item))), 17,
                                  UIKit::COL_TEXT));
    texts->addWidget(_row_text(runes_line(item, _player), 16, UIKit::COL_MUTED));
    if (_worn(item))
        texts->addWidget(_row_text(
            QStringLiteral("Porté par %1").arg(hero_name(_player, get_string(item, "hero"))), 16,
            UIKit::ACCENT));
    _row_buttons(row, std::move(actions), uid, _locked(item), false);
    return row;
}

QWidget* GearDialog::_rune_row(const Record& rune, std::vector<RowAction> actions) {
    const int64_t rarity = get_int(rune, "rarity", 0);
    const std::string uid = get_string(rune, "uid");
    QVBoxLayout* texts = nullptr;
    StylePanel* row = _row_frame("rune_" + uid, rarity, gear_icon(get_string(rune, "type"), rarity, 48), texts);
    texts->addWidget(_row_text(_q(GearConfig::rune_name(rune)) + " " + gear_stars(rarity), 20,
                                  gear_rarity_color(rarity)));
    if (_locked(rune)) texts->addWidget(_row_text(QStringLiteral("Verrouillée"), 16, UIKit::ACCENT));
    const Record& type = get_object(GearConfig::runes(), get_string(rune, "type"));
    texts->addWidget(_row_text(
        QStringLiteral("%1 · set de 2 : %2")
            .arg(_q(GearConfig::stats_text(GearConfig::rune_stats(rune))), _q(get_string(type, "set_desc"))),
        17, UIKit::COL_TEXT));
    // A rune can name an item that is no longer found; the line about its holder is then left out.
    const Record& home = _socketed(rune) ? _player.find_item(get_string(rune, "item")) : empty_object();
    if (!home.empty())
        texts->addWidget(_row_text(QStringLiteral("Sertie dans %1").arg(item_title(home)), 16,
                                      UIKit::COL_MUTED));
    _row_buttons(row, std::move(actions), uid, _locked(rune), true);
    return row;
}

void GearDialog::_sort_row() {
    static const std::array<std::pair<RuneSort, const char*>, 3> MODES{{
        {RuneSort::Rarity, "Rareté"}, {RuneSort::Set, "Set"}, {RuneSort::Buff, "Buff"}}};
    // Matched to MODES by position, so the two arrays must keep the same order.
    static const std::array<const char*, 3> NAMES{"sort_rarity", "sort_set", "sort_buff"};
    auto* row = new QWidget;
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(8);
    across->addWidget(UIKit::label(QStringLiteral("Trier :"), 18, UIKit::COL_MUTED));
    for (size_t i = 0; i < MODES.size(); ++i) {
        const RuneSort mode = MODES[i].first;
        Button* b = UIKit::small_button(QString::fromUtf8(MODES[i].second), [this, mode] {
            // Writes through the reference to the shared choice, so the order picked here also
            // holds in the other rune view.
            shared_rune_sort() = mode;
            // Rendering inside the press is possible because the old list, with this button in it,
            // is deleted later rather than at once.
            _render();
        });
        b->setObjectName(QString::fromLatin1(NAMES[i]));
        if (shared_rune_sort() == mode) UIKit::style_button(b, UIKit::ACCENT.darker(180), 12, 14);
        across->addWidget(b);
    }
    across->addStretch(1);
    _add(row);
}

// The first press stores the key and redraws, which turns the caption into a confirmation; the
// second press with the same key acts. Pressing another button moves the key: after "rune_a" then
// "rune_b", "rune_a" needs two presses again.
void GearDialog::_press_pending(const std::string& key, const std::function<void()>& act) {
    if (_pending != key) {
        _pending = key;
        _render();
        return;
    }
    // The key is left in place here; the action decides when to drop it.
    act();
}

// Gathers what the bulk button would recycle: free, unlocked pieces of rarity 3, with their total
// gold. Both the render and the confirming press call it, so the two results can be compared.
GearDialog::FreeSet GearDialog::_free3(bool runes) const {
    FreeSet out;
    if (runes) {
        for (const Record* rune : _objects(_player.runes, {})) {
            // A rune without a rarity reads as 0 and is never swept up.
            if (!_socketed(*rune) && get_int(*rune, "rarity", 0) == 3 && !_locked(*rune)) {
                out.uids.push_back(get_string(*rune, "uid"));
                out.gold = sat_add(out.gold, GearConfig::rune_salvage_value(*rune));
            }
        }
        return out;
    }
    for (const Record* item : _sorted_items(_player.items)) {
        if (!_worn(*item) && get_int(*item, "rarity", 0) == 3 && !_locked(*item)) {
            out.uids.push_back(get_string(*item, "uid"));
            out.gold = sat_add(out.gold, GearConfig::salvage_value(*item));
        }
    }
    return out;
}

// ---- The views ---------------------------------------------------------------------------------

void GearDialog::_render_inventory() {
    _set_title(QStringLiteral("Inventaire"));
    auto* tabs = new QWidget;
    auto* across = new QHBoxLayout(tabs);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(8);
    // Counts the raw list entries, while the rows below skip entries that are not objects.
    const std::pair<const char*, QString> TABS[] = {
        {"items", QStringLiteral("Équipements (%1)").arg(_count(_player.items))},
        {"runes", QStringLiteral("Runes (%1)").arg(_count(_player.runes))}};
    for (const auto& [key, text] : TABS) {
        const std::string tab = key;
        Button* b = UIKit::small_button(text, [this, tab] {
            _view.tab = tab;
            // Changing tab also drops a half-made confirmation.
            _pending.clear();
            _render();
        });
        b->setObjectName(QStringLiteral("tab_") + QString::fromLatin1(key));
        b->setMinimumHeight(48);
        const bool active = _view.tab == tab;
        // Normal and hover share one box, so the tab's look tells which one is active and nothing
        // else.
        b->set_state_style(ButtonState::Normal, UIKit::tab_box(active));
        b->set_state_style(ButtonState::Hover, UIKit::tab_box(active));
        across->addWidget(b, 1);
    }
    _add(tabs);
    _line(QStringLiteral("Or : %1").arg(UIKit::fmt(_player.gold)), 20, UIKit::COL_TEXT)
        ->setObjectName(QStringLiteral("gold"));
    if (_view.tab == "runes") {
        _render_runes_tab();
    } else {
        _render_items_tab();
    }
}

void GearDialog::_bulk_recycle_button(bool runes) {
    FreeSet& shown = runes ? _shown_runes3 : _shown_items3;
    // Stores the set the caption speaks of, through the reference to the member. _recycle_free
    // compares against it on the second press.
    shown = _free3(runes);
    // With nothing to recycle there is no button at all, not a disabled one.
    if (shown.uids.empty()) return;
    const int64_t sum = shown.gold;
    const int64_t n = static_cast<int64_t>(shown.uids.size());
    const std::string key = runes ? "runes3" : "items3";
    QString text;
    // The confirmation adds the gold and the plural: three runes give "3 runes", one gives "1
    // rune", where the empty suffix still has to fill its place for the gold to land in the third.
    if (_pending == key) {
        text = (runes ? QStringLiteral("Confirmer : recycler %1 rune%2 ★3 (+%3 or)")
                      : QStringLiteral("Confirmer : recycler %1 pièce%2 ★3 (+%3 or)"))
                   .arg(n)
                   .arg(n > 1 ? QStringLiteral("s") : QString())
                   .arg(UIKit::fmt(sum));
    } else {
        text = (runes ? QStringLiteral("Recycler les runes ★3 libres (%1)")
                      : QStringLiteral("Recycler les ★3 non portés (%1)"))
                   .arg(n);
    }
    _add(_button({text, [this, key, runes] { _press_pending(key, [this, runes] { _recycle_free(runes); }); },
                  _q("recycle_" + key)}));
}

void GearDialog::_render_items_tab() {
    _bulk_recycle_button(false);
    // These pointers are used up within this call; what goes into the queue is the uid.
    const auto items = _sorted_items(_player.items);
    if (items.empty()) _line(QStringLiteral("Aucun équipement. ") + NO_GEAR, 18, UIKit::COL_MUTED);
    for (const Record* item : items) {
        const std::string uid = get_string(*item, "uid");
        _queue_row(false, uid, {{QStringLiteral("Voir"), [this, uid] {
                                    GearView v;
                                    v.mode = "item";
                                    v.item = uid;
                                    _forward(std::move(v));
                                }, _q("voir_" + uid)}});
    }
}

void GearDialog::_render_runes_tab() {
    _bulk_recycle_button(true);
    _line(QStringLiteral("Pour sertir une rune, ouvre un équipement et touche un emplacement libre."),
          17, UIKit::COL_MUTED);
    _sort_row();
    for (const Record* rune : _sorted_runes(_player.runes, false)) {
        const std::string uid = get_string(*rune, "uid");
        std::vector<RowAction> actions;
        // Three cases: a socketed rune can be taken out, a free one recycled, and a free but
        // locked one gets just the lock button from _row_buttons.
        if (_socketed(*rune)) {
            actions.push_back({QStringLiteral("Retirer"), [this, uid] { _unsocket(uid); },
                               _q("unsocket_" + uid)});
        } else if (!_locked(*rune)) {
            // Recycling a rune takes two presses like every other recycling.
            const std::string key = "rune_" + uid;
            const QString gold = UIKit::fmt(GearConfig::rune_salvage_value(*rune));
            // The caption is fixed when the row is queued, which is why _press_pending has to
            // render for the confirmation to appear.
            actions.push_back({_pending == key ? QStringLiteral("Confirmer le recyclage (+%1 or)").arg(gold)
                                               : QStringLiteral("Recycler +%1 or").arg(gold),
                               [this, key, uid] { _press_pending(key, [this, uid] { _recycle_rune(uid); }); },
                               _q("recycle_" + uid)});
        }
        _queue_row(true, uid, std::move(actions));
    }
}

void GearDialog::_render_pick() {
    const Record& slot = get_object(GearConfig::slots(), _view.slot);
    _set_title(QStringLiteral("%1 de %2").arg(_q(get_string(slot, "name")), hero_name(_player, _view.hero)));
    const std::string wanted = _view.slot;
    // The filter refers to a local, which is enough since it runs before this call returns.
    const auto items = _sorted_items(_player.items,
                               [&wanted](const Record& r) { return get_string(r, "slot") == wanted; });
    if (items.empty()) _line(QStringLiteral("Aucune pièce de ce type. ") + NO_GEAR, 18, UIKit::COL_MUTED);
    for (const Record* item : items) {
        const std::string uid = get_string(*item, "uid");
        std::vector<RowAction> actions;
        // A piece already on this hero can be taken off; one that is free or worn by another hero
        // is compared first.
        if (get_string(*item, "hero") == _view.hero) {
            // An empty hero name stands for taking the piece off.
            actions.push_back({QStringLiteral("Retirer"), [this, uid] { _equip(uid, "", false); },
                               _q("remove_" + uid)});
        } else {
            const std::string hero = _view.hero;
            actions.push_back({QStringLiteral("Comparer"), [this, uid, hero] { _compare(uid, hero); },
                               _q("compare_" + uid), true});
        }
        actions.push_back({QStringLiteral("Voir"), [this, uid] {
                               GearView v;
                               v.mode = "item";
                               v.item = uid;
                               _forward(std::move(v));
                           }, _q("voir_" + uid)});
        _queue_row(false, uid, std::move(actions));
    }
}

// Draws the sheet from top to bottom with direct calls. The handlers copy uid, since item refers
// to a record that may be replaced before a press.
void GearDialog::_render_item(const Record& item) {
    const std::string uid = get_string(item, "uid");
    const int64_t rarity = get_int(item, "rarity", 0);
    const QColor tone = gear_rarity_color(rarity);
    _set_title(_q(GearConfig::item_name(item)));
    const Record& slot = get_object(GearConfig::slots(), get_string(item, "slot"));
    _line(QStringLiteral("%1 · %2").arg(_q(get_string(slot, "name")), gear_stars(rarity)), 22, tone);
    const int64_t level = get_int(item, "level", 0);
    const int64_t top = GearConfig::max_level();
    auto* level_row = new QWidget;
    auto* across = new QHBoxLayout(level_row);
    across->setContentsMargins(0, 0, 0, 0);
    TextLabel* level_text = UIKit::label(QStringLiteral("Niveau +%1 / %2").arg(level).arg(top), 20,
                                         UIKit::COL_TEXT);
    level_text->setObjectName(QStringLiteral("level"));
    across->addWidget(level_text, 1);
    const bool locked = _locked(item);
    across->addWidget(_button({locked ? QStringLiteral("Déverrouiller") : QStringLiteral("Verrouiller"),
                               [this, uid, locked] { _lock(uid, !locked, false); }, _q("lock_" + uid)}));
    _add(level_row);
    // The bar counts in int and needs a maximum above zero, so the 64-bit value is held between 1
    // and 1000000 before the cast.
    Bar* bar = UIKit::bar(tone, 14, static_cast<int>(std::clamp<int64_t>(top, 1, 1'000'000)));
    bar->setObjectName(QStringLiteral("level_bar"));
    // Keeps a level from outside the rules on the bar: with a top of 20, level 25 draws as 20 and
    // -3 as 0.
    bar->setValue(static_cast<int>(std::clamp<int64_t>(level, 0, std::max<int64_t>(top, 1))));
    _add(bar);
    _line(_q(GearConfig::stats_text(GearConfig::item_stats(item))), 18, UIKit::COL_TEXT);
    if (level < top) {
        // The preview is a copy one level higher put through the same stats function: a piece at
        // +4 shows the figures of +5. The player's record is not touched.
        Record next = item;
        next["level"] = level + 1;
        _line(QStringLiteral("Niveau suivant : %1").arg(_q(GearConfig::stats_text(GearConfig::item_stats(next)))),
              17, UIKit::COL_GOOD);
        const int64_t cost = GearConfig::upgrade_cost(item);
        // Whether the gold is enough is judged at render time; a change of the player's gold
        // reaches the button through the next render.
        _add(_button({QStringLiteral("Améliorer : %1 or").arg(UIKit::fmt(cost)),
                      [this, uid] { _upgrade(uid); }, QStringLiteral("upgrade"), true,
                      _player.gold >= cost}));
    } else {
        _line(QStringLiteral("Niveau maximum atteint."), 18, UIKit::COL_GOOD)
            ->setObjectName(QStringLiteral("max_level"));
    }

    // The diagram reads the sockets as the rows below do: cut to the rarity's socket count.
    const std::vector<std::string> sockets = socket_uids(item);
    Record shown = item;
    // Changes the copy made for the diagram, leaving the player's item as it is.
    shown["runes"] = Record::array();
    for (const std::string& s : sockets) shown["runes"].push_back(s);
    auto* diagram = new SocketDiagram;
    diagram->setObjectName(QStringLiteral("socket_diagram"));
    diagram->setup(shown, _player);
    // Touching a socket in the diagram opens the same rune choice as the buttons below, with the
    // same index counted from 0.
    connect(diagram, &SocketDiagram::slot_selected, this, [this, uid](int index) {
        GearView v;
        v.mode = "rune_pick";
        v.item = uid;
        v.index = index;
        _forward(std::move(v));
    });
    _add(diagram);
    _line(QStringLiteral("Emplacements de runes (%1)").arg(sockets.size()), 20, UIKit::COL_TEXT);
    for (size_t i = 0; i < sockets.size(); ++i) {
        const int64_t index = static_cast<int64_t>(i);
        // Shared by "Changer" and "Sertir une rune": both open the choice for this socket, whether
        // or not it is filled.
        auto choose = [this, uid, index] {
            GearView v;
            v.mode = "rune_pick";
            v.item = uid;
            v.index = index;
            _forward(std::move(v));
        };
        // A socket whose rune is not found is drawn like an empty one, so it can still be filled.
        const Record& rune = sockets[i].empty() ? empty_object() : _player.find_rune(sockets[i]);
        if (!rune.empty()) {
            const std::string rune_uid = get_string(rune, "uid");
            // Added directly rather than queued, because queued rows land at the end of the list
            // and these have to stay between the diagram and the lines that follow.
            _add(_rune_row(rune, {{QStringLiteral("Changer"), choose, QStringLiteral("change_%1").arg(i)},
                                  {QStringLiteral("Retirer"), [this, rune_uid] { _unsocket(rune_uid); },
                                   _q("unsocket_" + rune_uid)}}));
            continue;
        }
        auto* empty_row = new QWidget;
        auto* line = new QHBoxLayout(empty_row);
        line->setContentsMargins(0, 0, 0, 0);
        // Shown counting from 1, while the index sent on counts from 0: socket 0 reads
        // "Emplacement 1".
        line->addWidget(UIKit::label(QStringLiteral("Emplacement %1 : vide").arg(i + 1), 18, UIKit::COL_MUTED), 1);
        line->addWidget(_button({QStringLiteral("Sertir une rune"), choose, QStringLiteral("fill_%1").arg(i)}));
        _add(empty_row);
    }

    if (_worn(item)) {
        _line(QStringLiteral("Porté par %1.").arg(hero_name(_player, get_string(item, "hero"))), 18,
              UIKit::ACCENT);
        _add(_button({QStringLiteral("Retirer du héros"), [this, uid] { _equip(uid, "", false); },
                      QStringLiteral("unequip")}));
        // The sheet of a worn piece ends here, so recycling is offered only once the hero has
        // given it up.
        return;
    }
    _line(QStringLiteral("Personne ne porte cette pièce. Équipe-la depuis la fiche d'un héros (écran Équipe)."),
          17, UIKit::COL_MUTED);
    const std::string key = "item_" + uid;
    const QString gold = UIKit::fmt(GearConfig::salvage_value(item));
    // A locked piece keeps the button but disabled, so the player sees its value and has to unlock
    // it first.
    _add(_button({_pending == key ? QStringLiteral("Confirmer le recyclage (+%1 or)").arg(gold)
                                  : QStringLiteral("Recycler (+%1 or)").arg(gold),
                  [this, key, uid] { _press_pending(key, [this, uid] { _recycle_item(uid); }); },
                  QStringLiteral("recycle_item"), false, !locked}));
}

void GearDialog::_render_rune_pick(const Record& item) {
    _set_title(QStringLiteral("Sertir une rune"));
    _line(QStringLiteral("%1 · emplacement %2").arg(item_title(item)).arg(_view.index + 1), 18,
          UIKit::COL_MUTED);
    _sort_row();
    const std::string uid = get_string(item, "uid");
    // Leaves out the runes already in this item but keeps those set in other items, after the free
    // ones.
    const auto runes =
        _sorted_runes(_player.runes, true, [&uid](const Record& r) { return get_string(r, "item") != uid; });
    if (runes.empty())
        _line(QStringLiteral("Aucune rune disponible. ") + NO_GEAR, 18, UIKit::COL_MUTED);
    // Copied so that the handlers keep the socket they were drawn for, even if _view changes.
    const int64_t index = _view.index;
    for (const Record* rune : runes) {
        const std::string rune_uid = get_string(*rune, "uid");
        _queue_row(true, rune_uid, {{QStringLiteral("Sertir"), [this, rune_uid, uid, index] {
                                         _socket(rune_uid, uid, index);
                                     }, _q("socket_" + rune_uid), true}});
    }
}

// ---- Actions -----------------------------------------------------------------------------------

QCoro::Task<void> GearDialog::_lock(std::string uid, bool locked, bool rune) {
    // Nothing of the dialog is used after the await, so this one needs no QPointer; the same goes
    // for _unsocket and _upgrade.
    co_await _player.set_gear_locked(std::move(uid), locked, rune);
}

QCoro::Task<void> GearDialog::_recycle_free(bool runes) {
    // The second press acts on the set it confirmed: when a change since the last render made
    // that set (or its gold) differ from the one shown, the confirmation shows the new one.
    const FreeSet now = _free3(runes);
    // If four pieces were shown and a fifth has arrived, nothing is recycled yet: _pending is
    // still set, so the render asks again with five and the new gold.
    if (now != (runes ? _shown_runes3 : _shown_items3)) {
        _render();
        co_return;
    }
    // Dropped before the await, so a further press meanwhile starts over with a first press
    // instead of sending the set twice.
    _pending.clear();
    Record uids = Record::array();
    for (const std::string& uid : now.uids) uids.push_back(uid);
    QPointer<GearDialog> self(this);
    // Just the branch chosen is evaluated, so one of the two requests is made.
    const int64_t gold = runes ? co_await _player.salvage_runes(std::move(uids))
                               : co_await _player.salvage_items(std::move(uids));
    if (!self) co_return;
    if (gold > 0) Q_EMIT _player.notice(QStringLiteral("Recyclage : +%1 or").arg(UIKit::fmt(gold)));
    // The key was cleared without a render, so one is asked for even if the player's state did not
    // change; otherwise the confirmation would stay on the button.
    _schedule_render();
}

QCoro::Task<void> GearDialog::_recycle_rune(std::string uid) {
    // As in _recycle_free, the key goes before the await, and the render at the end brings back
    // the plain caption if the rune is still there.
    _pending.clear();
    QPointer<GearDialog> self(this);
    Record uids = Record::array({uid});
    co_await _player.salvage_runes(std::move(uids));
    if (!self) co_return;
    _schedule_render();
}

QCoro::Task<void> GearDialog::_recycle_item(std::string uid) {
    QPointer<GearDialog> self(this);
    Record uids = Record::array({uid});
    const int64_t gold = co_await _player.salvage_items(std::move(uids));
    // The view is checked again below because a render may have run during the await, found the
    // item gone and gone back already. A second step back would then skip a view.
    if (!self) co_return;
    // Nothing gained leaves the button waiting, so the next press tries again.
    if (gold > 0 && _view.mode == "item" && _view.item == uid) _go_back();
}

QCoro::Task<void> GearDialog::_unsocket(std::string rune) {
    co_await _player.unsocket_rune(std::move(rune));
}

QCoro::Task<void> GearDialog::_equip(std::string uid, std::string hero, bool close_after) {
    QPointer<GearDialog> self(this);
    const bool done = co_await _player.equip_item(std::move(uid), std::move(hero));
    if (!self) co_return;
    // Closing is asked for by the comparison box; taking a piece off passes false and stays in the
    // view.
    if (done && close_after) close();
}

QCoro::Task<void> GearDialog::_upgrade(std::string uid) {
    co_await _player.upgrade_item(std::move(uid));
}

QCoro::Task<void> GearDialog::_socket(std::string rune, std::string item, int64_t index) {
    QPointer<GearDialog> self(this);
    // A copy of the whole view, to tell after the await whether the player is still at this same
    // choice.
    const GearView asked = _view;
    const bool done = co_await _player.socket_rune(std::move(rune), std::move(item), index);
    if (!self) co_return;
    // If the player has moved on, the step back would leave a view that has nothing to do with
    // this rune.
    if (done && _view == asked) _go_back();
}

QCoro::Task<void> GearDialog::_compare(std::string uid, std::string hero) {
    QPointer<GearDialog> self(this);
    // close() and the open_ calls raise the number, so a difference after the await means the
    // dialog was closed or entered anew.
    const int generation = _generation;
    const Record comparison = co_await _player.compare_item(uid, hero);
    if (!self) co_return;
    if (generation != _generation || !isVisible()) co_return;
    // Without figures to show there is no box, and the piece stays unequipped.
    if (!comparison.is_object() || comparison.empty()) co_return;
    // Looked up after the await, as a reference taken before it could point to a replaced record.
    const Record& item = _player.find_item(uid);
    const std::string wearer = get_string(item, "hero");
    // Names the hero who would lose the piece: worn by A and compared for B it is A's name. For a
    // free piece, or one B already wears, it stays empty.
    const QString other = !wearer.empty() && wearer != hero ? hero_name(_player, wearer) : QString();
    auto* box = new GearCompareBox(QStringLiteral("Comparer pour %1").arg(hero_name(_player, hero)),
                                   comparison_text(comparison, other), uid, hero, this);
    // The box has already discarded itself when this runs; a successful equip then closes the
    // dialog as well.
    connect(box, &GearCompareBox::equip_requested, this,
            [this](const std::string& item_uid, const std::string& hero_id) {
                _equip(item_uid, hero_id, true);
            });
    // Remembered so that close() can discard a box still open.
    _boxes.push_back(box);
}

}  // namespace ardanel
