/*
 * Puts shaded room pictures beneath the content of pages, headers and panels. mount(), header()
 * and backdrop() build their scenery through one helper and differ in its stacking place, the area
 * it fills and its shading. A scenery is a plain child outside any layout: it filters its parent's
 * events to keep its geometry in step and keeps a scaled copy of its picture for repainting.
 * schedule() delays mount() until the event loop runs, when the page's children are there to be
 * stacked against.
 */
#include "interior_art.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "engine/picture_cache.h"
#include "engine/text_label.h"
#include "ui/illustrated_art.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

// mount() also uses the type as a mark: a page whose lowest child is a ColorRect gets its scenery
// above that child.
ColorRect::ColorRect(const QColor& c, QWidget* parent) : QWidget(parent), color(c) {}

void ColorRect::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), color);
}

InteriorArt::Scenery::Scenery(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the parent given here is watched; a scenery moved to another parent would no longer
    // follow its size.
    if (parent) parent->installEventFilter(this);
}

void InteriorArt::Scenery::set_art(const QImage& art) {
    _art = art;
    update();
}

bool InteriorArt::Scenery::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::LayoutRequest || event->type() == QEvent::ContentsRectChange))
        _follow();
    // Never swallows an event, since the parent still has to handle its own resizing and layout.
    return false;
}

void InteriorArt::Scenery::_follow() {
    const QWidget* p = parentWidget();
    if (!p) return;
    const QRect want = inner ? p->contentsRect() : p->rect();
    if (geometry() != want) setGeometry(want);
}

void InteriorArt::Scenery::paintEvent(QPaintEvent*) {
    if (_art.isNull()) return;
    QPainter p(this);
    p.setClipRect(rect());
    const Tint dim{0.82, 0.85, 0.92, 1.0};
    // The copy below is reused only while tinted() returns an image with the same cache key for
    // the same picture.
    const QImage shown = PictureCache::tinted(_art, dim);
    // Scaled once per size and kept as the part that shows: a smooth scale of a whole room at
    // every paint costs a full-page screen most of its frame.
    const qreal ratio = devicePixelRatioF();
    // Counted in device pixels: a 400 x 300 widget at ratio 1.5 needs 600 x 450.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (_shown.isNull() || _shown_key != shown.cacheKey() || _shown.size() != pixels) {
        const QRectF at = UIKit::art_rect(shown.size(), QSizeF(pixels), true);
        const QImage scaled =
            shown.scaled(at.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Where the picture overhangs the widget its top left is negative, and the negated value
        // is where the visible part starts: an offset of -50 cuts from x = 50.
        _shown = scaled.copy(QRect(-at.topLeft().toPoint(), pixels));
        // Without the ratio the copy would be drawn at one unit per pixel, twice too large on a
        // screen of ratio 2.
        _shown.setDevicePixelRatio(ratio);
        _shown_key = shown.cacheKey();
    }
    p.drawImage(QPointF(0, 0), _shown);
    const QColor shade = QColor::fromRgbF(0.025, 0.04, 0.075);
    QLinearGradient g(0, 0, 0, height());
    QColor top = shade, bottom = shade;
    // The shade deepens downwards: halfway down it is 0.5 for a banner and about 0.7 for a page.
    top.setAlphaF(banner ? 0.24 : 0.5);
    bottom.setAlphaF(banner ? 0.76 : 0.91);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(rect(), g);
    if (banner) {
        QColor accent = UIKit::ACCENT;
        accent.setAlphaF(0.7);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(accent, 2));
        // Drawn after the shade, which would otherwise darken it, and two units up so that the
        // whole stroke stays inside the widget.
        p.drawLine(QPointF(0, height() - 2), QPointF(width(), height() - 2));
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QPointF(width() - 22, 22), 5, 5);
    }
}

namespace {

InteriorArt::Scenery* _scenery(QWidget* parent, const QString& key, bool banner) {
    auto* s = new InteriorArt::Scenery(parent);
    s->setObjectName(QString::fromLatin1(InteriorArt::SCENERY_NAME));
    s->banner = banner;
    // If no picture is found the scenery paints nothing at all, not even its shade.
    s->set_art(IllustratedArt::texture(QStringLiteral("interior_") + key));
    return s;
}

// Puts a child at a place among its siblings' stacking order (0: beneath all).
void _stack_at(QWidget* child, int index) {
    // Qt keeps children() in stacking order, lowest first, and the index counts without the child
    // itself. With siblings A and B, index 1 puts the child under B and above A; with A alone it
    // is raised to the top.
    QWidget* parent = child->parentWidget();
    QList<QWidget*> siblings;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != child && !w->isWindow()) siblings << w;
    if (index >= siblings.size()) {
        child->raise();
    } else {
        child->stackUnder(siblings.at(index));
    }
}

}  // namespace

// The key is captured by value because the call runs after the caller has returned.
void InteriorArt::schedule(QWidget* page, const QString& key) {
    if (!page) return;
    // The page is the call's context: a page freed within the frame gets no scenery.
    QTimer::singleShot(0, page, [page, key] { mount(page, key); });
}

// Meant for one call per page: each call adds a scenery without looking for an earlier one.
InteriorArt::Scenery* InteriorArt::mount(QWidget* page, const QString& key) {
    if (!page) return nullptr;
    QWidget* first = nullptr;
    for (QObject* o : page->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) {
            first = w;
            break;
        }
    const bool dim_first = first && dynamic_cast<ColorRect*>(first);
    Scenery* s = _scenery(page, key, false);
    // Set by hand because the event filter reacts only to later changes; likewise show() is
    // needed, as a child added to a visible page stays hidden.
    s->setGeometry(page->rect());
    _stack_at(s, dim_first ? 1 : 0);
    s->show();
    return s;
}

QWidget* InteriorArt::header(const QString& key, const QString& title, const QString& subtitle) {
    // Returned without a parent, so it belongs to the caller until it is placed in a layout or
    // under a widget.
    auto* out = new QWidget();
    out->setMinimumHeight(HEADER_HEIGHT);
    // Kept out of the layout, so it spans the full header, margins included.
    Scenery* s = _scenery(out, key, true);
    s->lower();
    auto* margin = new QVBoxLayout(out);
    margin->setContentsMargins(16, 16, 16, 16);
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    margin->addLayout(row);
    row->addWidget(UIKit::icon(QStringLiteral("nav_") + key, 64), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    column->addStretch(1);
    column->addWidget(UIKit::label(title, 30, UIKit::COL_TEXT, true));
    column->addWidget(UIKit::label(subtitle, 17, UIKit::COL_TEXT, true));
    column->addStretch(1);
    row->addLayout(column, 1);
    return out;
}

InteriorArt::Scenery* InteriorArt::backdrop(QWidget* panel, const QString& key) {
    if (!panel) return nullptr;
    Scenery* s = _scenery(panel, key, true);
    // Keeps the picture within the contents rectangle, so a panel's frame stays uncovered, also
    // when the panel is resized later.
    s->inner = true;
    s->setGeometry(panel->contentsRect());
    s->lower();
    s->show();
    return s;
}

}  // namespace ardanel
