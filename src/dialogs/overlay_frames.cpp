/*
 * Provides the two frames that dialogs are built on, a full page with a scrolled list and a
 * centred panel over a veil, with a few helpers they share. A page's list is rebuilt as a whole:
 * begin_list starts an empty one, lines are added, and end_list puts it on screen. A pop-up
 * instead keeps one column, which can be emptied and filled again. Both start hidden, and both
 * keep their background layer outside the layout, resized by hand.
 */
#include "dialogs/overlay_frames.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <map>

#include "core/packaged_files.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "ui/button.h"
#include "ui/illustrated_art.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

// Returns the id itself if it has a picture, else the fallback. Misses are remembered as well as
// hits, so an id without a picture is not looked up again until the packaged generation changes.
QString art_or(const std::string& id, const QString& fallback) {
    if (id.empty()) return fallback;
    // Whether an id has a picture is asked once per id and packaged generation (a content
    // pack mounted later may bring pictures).
    static std::map<std::string, bool> known;
    static uint64_t generation = 0;
    if (generation != PackagedFiles::generation()) {
        known.clear();
        generation = PackagedFiles::generation();
    }
    auto it = known.find(id);
    if (it == known.end()) {
        const bool has = IllustratedArt::has_entry(QString::fromStdString(id)) ||
                         PackagedFiles::exists("assets/visuals/" + id + ".png");
        it = known.emplace(id, has).first;
    }
    return it->second ? QString::fromStdString(id) : fallback;
}

QColor with_alpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

QScrollArea* vertical_scroll() {
    auto* scroll = new QScrollArea;
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the view, so with the horizontal bar off long texts can
    // wrap instead of running out of reach.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 10px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { min-height: 40px; border-radius: 5px;"
                       " background: %1; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(UIKit::COL_PANEL_LIGHT.lighter(130).name()));
    return scroll;
}

Button* named_button(const QString& text, const QString& name, std::function<void()> press) {
    Button* b = UIKit::small_button(text, std::move(press));
    b->setObjectName(name);
    b->setMinimumHeight(48);
    return b;
}

// ---- The full page ----------------------------------------------------------------------------

template <class Base>
PageOf<Base>::PageOf(const QString& name, const QString& title, const QString& room,
                     QWidget* parent)
    : Base(parent) {
    this->setObjectName(name);
    this->hide();
    // The dark layer first, so that the room scenery lands just above it.
    _backdrop = new ColorRect(QColor::fromRgbF(0.03, 0.025, 0.06, 0.97), this);
    if (!room.isEmpty()) InteriorArt::schedule(this, room);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    _title = UIKit::label(title, 30, UIKit::ACCENT, true);
    _title->setObjectName(QStringLiteral("title"));
    _close = named_button(QStringLiteral("Fermer"), QStringLiteral("close"), [this] { this->hide(); });
    head->addWidget(_title, 1);
    head->addWidget(_close, 0, Qt::AlignTop);
    column->addLayout(head);
    // Stays empty here, like _bottom below the scroll area: what goes into either keeps its place
    // while the list scrolls.
    _top = new QVBoxLayout;
    _top->setSpacing(6);
    column->addLayout(_top);

    _scroll = vertical_scroll();
    column->addWidget(_scroll, 1);
    _bottom = new QVBoxLayout;
    _bottom->setSpacing(6);
    column->addLayout(_bottom);
    // An empty list is put in at once, so that _list and _lines are valid before a dialog fills
    // the page for the first time.
    begin_list();
    end_list();
}

// Discards the current list and starts a new one that stays off screen until end_list. The old one
// is deleted later, not now, because the rebuild may come from a button inside it. Pointers to its
// labels and buttons must not be kept past this call.
template <class Base>
void PageOf<Base>::begin_list() {
    if (QWidget* old = _scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("list"));
    _lines = new QVBoxLayout(_list);
    _lines->setContentsMargins(4, 4, 12, 4);
    _lines->setSpacing(10);
}

// The closing stretch holds a short list at the top of the view. A line added after this call
// would land beneath the stretch, so a change of content starts again from begin_list.
template <class Base>
void PageOf<Base>::end_list() {
    _lines->addStretch(1);
    _scroll->setWidget(_list);
    _list->setAutoFillBackground(false);  // setWidget fills it: the backdrop shows through
}

template <class Base>
void PageOf<Base>::add(QWidget* w) { _lines->addWidget(w); }

// The label always wraps and is already in the list when returned, so the caller can still name or
// restyle it.
template <class Base>
TextLabel* PageOf<Base>::line(const QString& text, int size, const QColor& color, bool center) {
    TextLabel* l = UIKit::label(text, size, color, true, center);
    add(l);
    return l;
}

template <class Base>
TextLabel* PageOf<Base>::heading(const QString& text) { return line(text, 26, UIKit::ACCENT); }

// No layout manages the backdrop, so it is stretched here over the whole page and sent back below
// everything else, the room scenery included.
template <class Base>
void PageOf<Base>::resizeEvent(QResizeEvent* event) {
    Base::resizeEvent(event);
    _backdrop->setGeometry(this->rect());
    _backdrop->lower();
}

template <class Base>
void PageOf<Base>::mousePressEvent(QMouseEvent* event) {
    // The page takes presses and does nothing with them: only "Fermer" closes it.
    event->accept();
}

// The template bodies are in this source file, so each base used elsewhere has to be instantiated
// here; a new one left out would fail at link time.
template class PageOf<Overlay>;
template class PageOf<EventOverlay>;
template class PageOf<ChatOverlay>;

// ---- The pop-up -------------------------------------------------------------------------------

template <class Base>
PopupOf<Base>::PopupOf(const QString& name, double dim, int min_width, const QString& room,
                       QWidget* parent)
    : Base(parent) {
    this->setObjectName(name);
    this->hide();
    _veil = new ColorRect(QColor::fromRgbF(0, 0, 0, dim), this);
    if (!room.isEmpty()) InteriorArt::schedule(this, room);
    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(16, 16, 16, 16);
    _panel = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT, 22);
    _panel->setObjectName(QStringLiteral("panel"));
    _panel->setMinimumWidth(min_width);
    // The maximum never drops under the minimum: a min_width of 600 gives 600 to 1000, one of 1200
    // gives exactly 1200.
    _panel->setMaximumWidth(std::max(min_width, 1000));
    // Equal stretches above and below keep the panel centred in height whatever its content.
    centre->addStretch(1);
    centre->addWidget(_panel, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    _column = new QVBoxLayout(_panel);
    _column->setSpacing(10);
}

namespace {
// Takes every item out of a layout, nested layouts included; their widgets go at the end of
// the frame (the press being handled may be one of their buttons).
void _empty(QLayout* layout) {
    // Taking item 0 until none is left avoids indexes that shift. Deleting the item frees a spacer
    // or a nested layout, which is emptied first so that its widgets are hidden and deleted too; a
    // widget's item does not own the widget, hence the separate deleteLater.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            _empty(inner);
        }
        delete item;
    }
}
}  // namespace

// The column layout itself stays on the panel, ready to be filled again straight away.
template <class Base>
void PopupOf<Base>::clear_column() { _empty(_column); }

template <class Base>
void PopupOf<Base>::resizeEvent(QResizeEvent* event) {
    Base::resizeEvent(event);
    _veil->setGeometry(this->rect());
    _veil->lower();
}

template <class Base>
void PopupOf<Base>::mousePressEvent(QMouseEvent* event) {
    // A press beside the panel closes the pop-up; one on the panel stays there.
    if (!_panel->geometry().contains(event->position().toPoint())) this->hide();
    event->accept();
}

// As with the pages, each base of a pop-up needs its line here.
template class PopupOf<Overlay>;
template class PopupOf<ProfileOverlay>;

}  // namespace ardanel
