// The idle chest button: its look read from the idle status, its drawing, its pulse and its
// refresh on the frame clock, and the idle chest dialog it makes at its first press.

#include "screens/afk_chest.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dialogs/afk_dialog.h"
#include "engine/colors.h"
#include "engine/flat_box.h"
#include "engine/frame_clock.h"
#include "engine/outlined_text.h"
#include "engine/picture_cache.h"
#include "rules/afk_config.h"
#include "rules/overlay_texts.h"
#include "state/player_data.h"
#include "ui/illustrated_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// Derives a small look from the idle status and paints a button from it, with two tickers to keep
// it current. refresh() takes the status from the player, chest_look() turns it into text, share
// and flags, and paintEvent() draws from that look, the phase and two pictures, so new state
// reaches the screen only through refresh(). One ticker turns the phase while the chest is full;
// the other counts seconds toward the next refresh. showEvent() starts the clock and hideEvent()
// stops both.
const QColor GOLD = hex_color(u"f2c45f");
const QColor AMBER = hex_color(u"e0a63a");
const QColor DOT = hex_color(u"e8414f");
const Tint GREY{0.55, 0.55, 0.6, 1.0};

// The chest's square: 96 wide at rest, its top 4 below the button's.
constexpr double CHEST_SIDE = 96.0;
constexpr double CHEST_TOP = 4.0;
// The parts stack without a gap: the chest ends at 4 + 96 = 100, where the rail begins, and the
// rail ends at 112, 18 above the text's baseline. Moving one means moving those below it, within
// MIN_HEIGHT.
constexpr double RAIL_X = 10.0;
constexpr double RAIL_Y = 100.0;
constexpr double RAIL_HEIGHT = 12.0;
constexpr double TEXT_BASELINE = 130.0;
constexpr int TEXT_SIZE = 17;
constexpr int TEXT_OUTLINE = 5;
constexpr double DOT_RADIUS = 11.0;

}  // namespace

ChestLook chest_look(const Record& status) {
    ChestLook look;
    const ChestFill fill = chest_fill(status);
    const int64_t seconds = get_count(status, "seconds", 0);
    look.unlocked = get_bool(status, "unlocked", false);
    look.full = fill.full;
    look.gold = fill.full;
    look.attention =
        look.unlocked && (seconds >= AfkConfig::HOUR || get_count(status, "quick_left", 0) > 0);
    if (look.unlocked && seconds > 0) {
        // Seconds may run past the cap, so the share stops at 1: 1800 of 7200 gives 0.25, 9000
        // gives 1. As seconds is above 0 here, a cap of 0 divides to infinity, which min() also
        // brings to 1.
        look.fill = std::min(1.0, double(seconds) / double(fill.max));
    }
    // The lock is tested first, so a locked chest reads "Fermé" even when its status counts as
    // full.
    if (!look.unlocked) {
        look.text = QStringLiteral("Fermé");
    } else if (look.full) {
        look.text = QStringLiteral("Plein !");
    } else {
        look.text = QString::fromStdString(AfkConfig::duration(seconds));
    }
    return look;
}

AfkChest::AfkChest(PlayerData& player, QWidget* parent) : QAbstractButton(parent), _player(player) {
    setObjectName(QStringLiteral("afk_chest"));
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QString::fromUtf8(TOOLTIP));
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
    setCursor(Qt::PointingHandCursor);
    // The swell is decorative: the frame clock holds it while motion is off.
    _pulse = new Ticker(
        this,
        [this](double dt) {
            // Wrapping at a full turn keeps the phase small without a jump in its sine. At 2.4
            // radians a second one swell lasts about 2.6 s.
            _phase = std::fmod(_phase + PULSE_SPEED * dt, 2.0 * std::numbers::pi);
            update();
        },
        true);
    _pulse->set_active(false);
    _clock = new Ticker(this, [this](double dt) {
        _since_refresh += dt;
        // refresh() sets the count back to 0, so a refresh caused by a player change also restarts
        // the 30 s.
        if (_since_refresh >= REFRESH_SECONDS) refresh();
    });
    _clock->set_active(false);
    connect(&_player, &PlayerData::changed, this, [this] {
        // Changes that arrive while hidden can be skipped, because showEvent() reads the status
        // again.
        if (isVisible()) refresh();
    });
    connect(this, &QAbstractButton::clicked, this, &AfkChest::_open_dialog);
}

// Defined here because the header only forward-declares AfkDialog, and QPointer needs the full
// type to return it.
AfkDialog* AfkChest::dialog() const { return _dialog.data(); }

QSize AfkChest::sizeHint() const {
    return {MIN_WIDTH, MIN_HEIGHT};
}
QSize AfkChest::minimumSizeHint() const {
    return {MIN_WIDTH, MIN_HEIGHT};
}

void AfkChest::refresh() {
    ++_refreshes;
    _since_refresh = 0.0;
    _status = _player.afk_status();
    _look = chest_look(_status);
    // Has to follow the new look, since the pulse is switched by its full flag.
    _update_pulse();
    update();
}

void AfkChest::_update_pulse() {
    _pulse->set_active(isVisible() && _look.full);
}

void AfkChest::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    if (!_entered) {
        // The two pictures are looked up once, as the button first enters the screen.
        _entered = true;
        _closed = IllustratedArt::texture(QString::fromLatin1(CLOSED_ART));
        _full = IllustratedArt::texture(QString::fromLatin1(FULL_ART));
    }
    _clock->set_active(true);
    // isVisible() already reads true inside a show event, so this refresh can start the pulse.
    refresh();
}

void AfkChest::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    _clock->set_active(false);
    _pulse->set_active(false);
}

void AfkChest::_open_dialog() {
    // A host that has been destroyed reads null through its QPointer, and the parent takes its
    // place.
    QWidget* host = _host ? _host.data() : parentWidget();
    if (!host) return;
    // A dialog destroyed meanwhile also reads null and is made again. One that still lives stays
    // over its first host, even after set_dialog_host() names another.
    if (!_dialog) {
        _dialog = new AfkDialog(_player, host);
        _dialog->setGeometry(host->rect());
        host->installEventFilter(this);
    }
    _dialog->raise();
    _dialog->open();
}

bool AfkChest::eventFilter(QObject* watched, QEvent* event) {
    // The dialog keeps covering its host.
    if (_dialog && watched == _dialog->parentWidget() && event->type() == QEvent::Resize) {
        _dialog->setGeometry(_dialog->parentWidget()->rect());
    }
    return QAbstractButton::eventFilter(watched, event);
}

void AfkChest::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = std::max<double>(width(), MIN_WIDTH);

    // 1. The plate.
    const QColor border = _look.full ? GOLD : UIKit::INK;
    UIKit::box(QColor::fromRgbF(0.05, 0.04, 0.09, 0.78), 18, border, 3)->paint(p, QRectF(rect()));

    // 2. The chest, swelling about its centre while full.
    const QImage& art = _look.full ? _full : _closed;
    if (!art.isNull()) {
        const double s = _look.full ? CHEST_SIDE * (1.0 + 0.04 * std::sin(_phase)) : CHEST_SIDE;
        // Half of the size change goes to each side, which keeps the centre still: at the peak s
        // is 99.84 and the top moves from 4 to 2.08.
        const QRectF square((w - s) / 2.0, CHEST_TOP + (CHEST_SIDE - s) / 2.0, s, s);
        const QRectF at = UIKit::art_rect(art.size(), square.size()).translated(square.topLeft());
        p.drawImage(at, _look.unlocked ? art : PictureCache::tinted(art, GREY));
    }

    // 3. The rail, 4. its fill with a highlight over the top.
    const QRectF rail(RAIL_X, RAIL_Y, w - 2 * RAIL_X, RAIL_HEIGHT);
    p.setPen(QPen(UIKit::INK, 2));
    p.setBrush(QColor::fromRgbF(0.06, 0.05, 0.1));
    p.drawRect(rail);
    if (_look.fill > 0.0) {
        const QRectF bar(rail.left(), rail.top(), rail.width() * _look.fill, rail.height());
        p.setPen(Qt::NoPen);
        p.fillRect(bar, _look.full ? GOLD : AMBER);
        p.fillRect(QRectF(bar.left(), bar.top(), bar.width(), 3), QColor::fromRgbF(1, 1, 1, 0.45));
    }

    // 5. The text, centred on its baseline.
    OutlinedText text(_look.text, UIKit::sized(UIKit::bold_font(), TEXT_SIZE));
    text.set_color(_look.gold ? GOLD : UIKit::COL_TEXT);
    text.set_outline(UIKit::INK, TEXT_OUTLINE);
    text.set_alignment(Qt::AlignHCenter | Qt::AlignTop);
    const QFontMetricsF metrics(text.font());
    // Works back from the baseline to the top of the text box: with an ascent of 16 and a padding
    // of 5 the box starts at 130 - 16 - 5 = 109.
    const double top = TEXT_BASELINE - metrics.ascent() - text.padding();
    text.paint(p, QRectF(0, top, w, metrics.height() + 2 * text.padding()));

    // 6. The attention dot.
    if (_look.attention) {
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9), 2));
        p.setBrush(DOT);
        p.drawEllipse(QPointF(w - 18, 14), DOT_RADIUS, DOT_RADIUS);
    }
}

}  // namespace ardanel
