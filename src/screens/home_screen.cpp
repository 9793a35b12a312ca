/*
 * Shows the player's town as a scaled ground plan with tappable buildings, walking figures, a
 * header bar and an idle chest. layout_town computes one fit, _fit, and places everything from it,
 * ending with _retint, which colours the pictures for the daylight held in _light. While the
 * screen is shown a ticker calls _frame, which moves the walkers and badges and at intervals
 * reloads the guild members, polls the chat and updates the daylight. Walkers live in _walkers by
 * key and in _depth by drawing order, and both must change together. Chat lines find their speaker
 * through the names that load_members stored.
 */
#include "home_screen.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "core/clock.h"
#include "core/rng.h"
#include "dialogs/afk_dialog.h"
#include "engine/animation.h"
#include "engine/colors.h"
#include "engine/flat_box.h"
#include "engine/frame_box.h"
#include "engine/frame_clock.h"
#include "engine/picture_cache.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "net/endpoints.h"
#include "rules/cosmetic_config.h"
#include "screens/afk_chest.h"
#include "screens/town_fx.h"
#include "screens/town_life.h"
#include "screens/town_walker.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/camp_ornament.h"
#include "ui/illustrated_art.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {
namespace {

// Scales red, green and blue by the daylight's factors and keeps alpha, so a darker hour does not
// change how transparent a shape is.
QColor _lit(const QColor& c, const Daylight& d) {
    return QColor::fromRgbF(float(c.redF() * d.r), float(c.greenF() * d.g), float(c.blueF() * d.b),
                            c.alphaF());
}

// The flash lifts blue most and green least: a flash of 1 multiplies the daylight by 1.5, 1.4 and
// 1.7, a flash of 0 leaves it as it is.
Tint _tint(const Daylight& d, double flash) {
    return {d.r * (1.0 + 0.5 * flash), d.g * (1.0 + 0.4 * flash), d.b * (1.0 + 0.7 * flash), 1.0};
}

// What stands in the place of a missing building picture: a plain block with its name.
QImage _block(const TownBuilding& b, QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is cleared first; the corners outside the
    // rounded block then stay transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2-wide outline is centred on this rectangle, so an inset of 1 keeps its outer half
    // inside the image.
    const QRectF r = QRectF(img.rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(UIKit::INK, 2));
    p.setBrush(UIKit::COL_PANEL_LIGHT);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(UIKit::COL_TEXT);
    // The name grows with the block but never below size 9: a height of 120 gives 20, a height of
    // 40 would give 6 and gets 9.
    p.setFont(UIKit::sized(UIKit::bold_font(), std::max(9, size.height() / 6)));
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(b.name));
    return img;
}

}  // namespace

// ---- Badge, plate, building ------------------------------------------------------------------

TownBadge::TownBadge(QWidget* parent) : QWidget(parent) {
    // Presses pass through the marker to the building under it, so tapping the badge still opens
    // the building.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(SIDE, SIDE);
}

void TownBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF c(SIDE / 2.0, SIDE / 2.0);
    // The factor swings between 0.88 and 1.12, so the radius asks for 13.2 to 16.8 before the cap
    // below. TownScreen::_frame advances t; while it stands still the marker keeps one size.
    const double pulse = 1.0 + 0.12 * std::sin(5.0 * t);
    // The marker stays inside its square; its halo reaches the square's edge at full pulse.
    const double r = std::min(15.0 * pulse, SIDE / 2.0 - 1.0);
    p.setBrush(_lit(QColor::fromRgbF(1, 0.3, 0.35, 0.25), light));
    p.drawEllipse(c, std::min(r + 4, SIDE / 2.0), std::min(r + 4, SIDE / 2.0));
    p.setBrush(_lit(hex_color(u"e8414f"), light));
    p.drawEllipse(c, r, r);
    const QColor white = _lit(Qt::white, light);
    QPolygonF ring;
    // The last of the 33 points repeats the first, which closes the polyline. The ring runs at r -
    // 1 so that its 2-wide pen ends on the disc's edge.
    for (int i = 0; i <= 32; ++i) {
        const double a = 2 * M_PI * i / 32.0;
        ring << c + QPointF(std::cos(a), std::sin(a)) * (r - 1);
    }
    p.setPen(QPen(white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(ring);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    // The two rectangles form an exclamation mark around the centre: the bar spans -9 to 2 and the
    // dot 3 to 7, leaving a gap of 1.
    p.drawRect(QRectF(c.x() - 2, c.y() - 9, 4, 11));
    p.drawRect(QRectF(c.x() - 2, c.y() + 5 - 2, 4, 4));
}

TownPlate::TownPlate(const QString& text, QWidget* parent) : QWidget(parent), name(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(UIKit::sized(UIKit::bold_font(), 13));
}

// Leaves 8 pixels on each side of the name and 3 above and below. It measures with the font set in
// the constructor, the same one paintEvent draws with, and layout_town sizes the plate from it.
QSize TownPlate::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(name) + 16, fm.height() + 6};
}

void TownPlate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide border on whole pixels and keeps it from being cut at
    // the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(_lit(at_alpha(UIKit::ACCENT, 0.8), light), 1));
    p.setBrush(_lit(QColor::fromRgbF(0.08, 0.06, 0.14, 0.85), light));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(_lit(UIKit::COL_TEXT, light));
    p.drawText(rect(), Qt::AlignCenter, name);
}

TownBuildingView::TownBuildingView(const TownBuilding& b, QWidget* parent)
    : QWidget(parent), building(b) {
    setObjectName(QStringLiteral("building_") + QString::fromLatin1(b.id));
    setToolTip(QString::fromUtf8(b.sub));
    badge = new TownBadge(this);
    badge->hide();
}

// Builds the daylight picture at the drawn size, or the named block when the source is null. The
// result stays in _lit as the base that set_flash brightens.
void TownBuildingView::set_picture(const QImage& source, QSize drawn, const Daylight& light) {
    const Tint day = _tint(light, 0.0);
    if (source.isNull()) {
        const QImage block = _block(building, drawn);
        _lit = day.is_identity() ? block : PictureCache::tint_image(block, day);
    } else {
        // The lit picture is kept by the cache, so a resize only scales it.
        _lit = PictureCache::tinted(source, day)
                   .scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Applies the running flash again, because paintEvent prefers _flashed and would otherwise go
    // on showing one made from the previous picture and size.
    set_flash(flash);
}

// Brightens a copy made from _lit each time, so the steps of a flash do not add up. At 0 the copy
// is dropped and paintEvent returns to _lit.
void TownBuildingView::set_flash(double f) {
    flash = f;
    _flashed =
        f > 0.0 ? PictureCache::tint_image(_lit, {1.0 + 0.5 * f, 1.0 + 0.4 * f, 1.0 + 0.7 * f, 1.0})
                : QImage();
    update();
}

void TownBuildingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, _flashed.isNull() ? _lit : _flashed);
}

// Acts on the press, not the release. Other buttons go to the base class, which lets the event
// travel on to the parent.
void TownBuildingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (on_tap) on_tap();
}

// ---- The screen ------------------------------------------------------------------------------

TownScreen::TownScreen(PlayerData& player, QWidget* parent, Rng* rng)
    : HomeScreen(parent), _player(player), _rng(rng) {
    // A generator passed in is only borrowed and must outlive the screen; without one the screen
    // owns a randomly seeded one.
    if (!_rng) {
        _own_rng = std::make_unique<SeededRng>(random_seed());
        _rng = _own_rng.get();
    }
    setObjectName(QStringLiteral("home_screen"));
    _ground_source = PictureCache::image(QStringLiteral("assets/chibi/town_ground.png"));
    // Each building gets its map entry here. layout_town reads the map with [], which would insert
    // a null view for an id left out.
    for (const TownBuilding& b : BUILDINGS) {
        auto* view = new TownBuildingView(b, this);
        // The plate is a child of the town, not of the building, because it hangs below the
        // building's rectangle and a child would be clipped there.
        view->plate = new TownPlate(QString::fromUtf8(b.name), this);
        view->on_tap = [this, view] { _tap_building(view); };
        _buildings[QString::fromLatin1(b.id)] = view;
    }
    // These two get the address of _fit, not a copy, so layout_town must keep writing new fits
    // into that same object.
    _fx = new TownFx(&_fit, this, _rng);
    _life = new TownLife(&_fit, _player, this);
    _build_header();
    // The idle chest refreshes itself while shown; its dialog is made over the whole town.
    _chest = new AfkChest(_player, this);
    _chest->setObjectName(QStringLiteral("afk_chest"));
    _chest->set_dialog_host(this);
    _info = UIKit::label(QString(), 15, UIKit::COL_MUTED, true, true);
    _info->setParent(this);
    _info->set_outline(UIKit::INK, 3);
    _info->setObjectName(QStringLiteral("town_info"));
    _info->setAttribute(Qt::WA_TransparentForMouseEvents);
    _ticker = new Ticker(this, [this](double dt) { _frame(dt); });
    // The ticker rests until showEvent starts it, so a hidden town runs no frames and asks the
    // server for nothing.
    _ticker->set_active(false);
    connect(&_player, &PlayerData::changed, this, &TownScreen::_on_changed);
    // Comes last because it uses the header, effects, chest and info line without null checks.
    layout_town();
}

// Deletes the walkers while _fit, whose address they were given, still exists; the base destructor
// would reach them only after the members are gone. A deleted child leaves its parent's list, so
// none is deleted twice.
TownScreen::~TownScreen() {
    for (auto& [key, w] : _walkers) delete w;
}

void TownScreen::_build_header() {
    if (auto framed =
            UIKit::frame(QStringLiteral("header_bar"), QMarginsF(50, 10, 50, 16), 84, 0.6)) {
        _header = new StylePanel(share(*framed), this);
    } else {
        // Without a frame the header falls back to a flat dark box with a single line along its
        // bottom edge.
        auto flat = UIKit::box(QColor::fromRgbF(0.07, 0.05, 0.13, 0.94), 0);
        flat->border = QMarginsF(0, 0, 0, 1);
        flat->border_color = at_alpha(UIKit::ACCENT, 0.6);
        flat->set_content_margins_all(12);
        _header = new StylePanel(flat, this);
    }
    _header->setObjectName(QStringLiteral("town_header"));
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* ornament = new CampOrnament(_header);
    ornament->setFixedSize(46, 58);
    row->addWidget(ornament);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    _name_line = UIKit::label(QString(), 22, UIKit::COL_TEXT);
    _name_line->setObjectName(QStringLiteral("town_name"));
    // The layout ignores the label's preferred width, so a long name cannot widen the header; the
    // text is elided to the width that is left.
    _name_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _title_line = UIKit::label(QString(), 15, UIKit::ACCENT);
    _title_line->setObjectName(QStringLiteral("town_title"));
    _title_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(_name_line);
    lines->addWidget(_title_line);
    row->addLayout(lines, 1);
    _event_btn = new Button(QString(), _header);
    _event_btn->setObjectName(QStringLiteral("town_event"));
    _event_btn->set_font_size(14);
    ButtonBoxes boxes;
    const QColor gold = hex_color(u"c9a24a");
    boxes.normal = UIKit::box(QColor::fromRgbF(0.12, 0.09, 0.05, 0.95), 10, gold, 2);
    boxes.hover = UIKit::box(QColor::fromRgbF(0.18, 0.13, 0.07, 0.95), 10, gold, 2);
    boxes.pressed = boxes.hover_pressed =
        UIKit::box(QColor::fromRgbF(0.08, 0.06, 0.03, 0.95), 10, gold, 2);
    boxes.disabled = boxes.normal;
    // Some states share one box, such as disabled with normal, so a change to the box of one state
    // shows in the other. Setting the same margins twice does no harm.
    for (ButtonState s : ButtonBoxes::STATES) {
        boxes[s]->set_content_margins(14, 6, 14, 6);
        _event_btn->set_state_style(s, boxes[s]);
    }
    connect(_event_btn, &QPushButton::clicked, this, &TownScreen::_press_event);
    _event_btn->hide();
    row->addWidget(_event_btn);
}

// ---- Layout ----------------------------------------------------------------------------------

void TownScreen::layout_town() {
    const int header_h = _header->sizeHint().height();
    const TownFit f = TownLayout::fit(QSizeF(size()), header_h);
    // A window that gives no valid fit leaves the previous fit and all positions untouched.
    if (!f.valid) return;
    _fit = f;
    _header->setGeometry(0, 0, width(), header_h);
    // Applies the header's layout now instead of on a later event, so that the name is elided
    // against its new width.
    if (_header->layout()) _header->layout()->activate();
    _name_line->set_text(_name_line->fontMetrics().elidedText(
        _full_name, Qt::ElideRight, std::max(0, _name_line->width() - 6)));
    for (const TownBuilding& b : BUILDINGS) {
        TownBuildingView* view = _buildings[QString::fromLatin1(b.id)];
        const QImage pic =
            IllustratedArt::texture(QStringLiteral("town_") + QString::fromLatin1(b.id));
        const double w = b.width * _fit.scale;
        // Keeps the picture's proportions. A building 200 wide with a 400 by 300 picture at scale
        // 0.5 is drawn 100 by 75; without a picture the height is 0.8 of the width, here 80.
        const double h = pic.isNull() || pic.width() <= 0
                             ? b.width * 0.8 * _fit.scale
                             : pic.height() * (b.width / pic.width()) * _fit.scale;
        const QSize drawn(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
        // The foot is the middle of the building's bottom edge, hence half the width to the left
        // and the full height up.
        const QPointF top_left = to_screen(b.foot) - QPointF(drawn.width() / 2.0, drawn.height());
        view->setGeometry(QRect(top_left.toPoint(), drawn));
        const QSize ps = view->plate->sizeHint();
        // Centres the plate below the building. QRect::bottom() is the last row inside, so + 1
        // reaches the first row below and + 2 is the gap.
        view->plate->setGeometry(view->x() + (drawn.width() - ps.width()) / 2,
                                 view->geometry().bottom() + 1 + 2, ps.width(), ps.height());
        // A building drawn 200 by 80 gets its badge at 138, 9, counted from its own top left
        // corner.
        view->badge->move(int(0.78 * drawn.width() - 18), int(0.12 * drawn.height()));
    }
    _fx->setGeometry(rect());
    // Rounds the plan outward to whole pixels, so the area covers the whole plan.
    _fx->area = QRectF(_fit.origin, _fit.plan).toAlignedRect();
    _life->setGeometry(rect());
    _life->redraw();
    for (auto& [key, w] : _walkers) w->relayout(*_rng);
    _place_info();
    // chest_spot reads the header's actual height, so the header must have its geometry by now.
    _chest->setGeometry(chest_spot());
    // Must follow the loop above, because it scales each picture to the size its view has just
    // been given.
    _retint();
    _sort_depth();
    // Called here as well because _sort_depth raises the overlays only when the order has changed.
    _raise_overlays();
}

void TownScreen::_place_info() {
    const int info_w = std::max(0, width() - 20);
    const int info_h = std::max(_info->heightForWidth(info_w), 0);
    _info->setGeometry(10, height() - info_h - 8, info_w, info_h);
}

QRect TownScreen::chest_spot() const {
    const QSize s = _chest->sizeHint();
    return {width() - s.width() - 10, _header->height() + 8, s.width(), s.height()};
}

void TownScreen::resizeEvent(QResizeEvent* event) {
    HomeScreen::resizeEvent(event);
    layout_town();
}

void TownScreen::_retint() {
    if (!_ground_source.isNull() && _fit.valid) {
        const QSize plan(std::max(1, int(std::lround(_fit.plan.width()))),
                         std::max(1, int(std::lround(_fit.plan.height()))));
        // Starts from the untinted source each time, so one hour's tint is not laid over the last.
        _ground = PictureCache::tinted(_ground_source, _tint(_light, 0.0))
                      .scaled(plan, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        _ground = QImage();
    }
    for (auto& [id, view] : _buildings) {
        view->set_picture(IllustratedArt::texture(QStringLiteral("town_") + id), view->size(),
                          _light);
        view->plate->light = _light;
        view->plate->update();
        view->badge->light = _light;
        view->badge->update();
    }
    update();
}

void TownScreen::paintEvent(QPaintEvent*) {
    if (!_fit.valid) return;
    QPainter p(this);
    const QPointF at = _fit.origin;
    if (!_ground.isNull()) {
        p.drawImage(at, _ground);
    } else {
        // No ground picture: a plain green plan.
        p.fillRect(QRectF(at, _fit.plan), _lit(hex_color(u"5f8a4c"), _light));
    }
}

// ---- Visibility and refreshes ----------------------------------------------------------------

void TownScreen::showEvent(QShowEvent* event) {
    HomeScreen::showEvent(event);
    // Members load at once below, so their next load is a full interval away; the first chat poll
    // also waits its full interval.
    _members_clock = _chat_clock = _day_clock = 0.0;
    _ticker->set_active(true);
    apply_daylight();
    refresh_header();
    refresh_badges();
    load_members();
}

void TownScreen::hideEvent(QHideEvent* event) {
    HomeScreen::hideEvent(event);
    _ticker->set_active(false);
}

void TownScreen::_on_changed() {
    // Changes made while hidden can be skipped, since showEvent refreshes the header and badges
    // and reloads the walkers.
    if (!isVisible()) return;
    refresh_header();
    refresh_badges();
    _sync_own_look();
}

void TownScreen::apply_daylight() {
    const LocalDateTime now = app_clock().local_now();
    // Minutes become a fraction of the hour, so 18:30 is passed as 18.5.
    _light = daylight(now.hour + now.minute / 60.0);
    _fx->night = _light.night;
    _retint();
}

void TownScreen::refresh_header() {
    QString name =
        _player.online ? QString::fromStdString(_player.username) : QStringLiteral("Aventurier");
    // A guild member reads as "[TAG] name". Both parts go into one arg call, so a % sign inside
    // the tag is not taken for a placeholder.
    if (_player.guild.is_object() && !_player.guild.empty())
        name = QStringLiteral("[%1] %2").arg(
            QString::fromStdString(get_string(_player.guild, "tag")), name);
    // Keeps the uncut name, because layout_town elides it anew whenever the width changes.
    _full_name = name;
    _name_line->set_text(_name_line->fontMetrics().elidedText(
        name, Qt::ElideRight, std::max(0, _name_line->width() - 6)));
    _title_line->set_text(_player.title.empty()
                              ? QString::fromUtf8(NO_TITLE)
                              : QString::fromStdString(CosmeticConfig::title_name(_player.title)));
    const EventButtonView v = ardanel::event_button(_player.today(), _player.event_progress);
    _event_btn->setVisible(v.visible);
    if (v.visible) {
        _event_btn->setText(v.text());
        _event_btn->set_text_color(hex_color(v.color));
    }
    // The town follows the header's height (the event button may make it taller).
    if (_header->sizeHint().height() != _header->height()) layout_town();
}

QString TownScreen::name_text() const {
    return _full_name;
}

QString TownScreen::title_text() const {
    return _title_line->text();
}

// Asks for the target at the moment of the press, so a day that changed since the last refresh
// counts; with no target the news opens instead.
void TownScreen::_press_event() {
    const QString id = event_press_target(_player.today());
    if (id.isEmpty()) {
        Q_EMIT _player.open_news_requested();
    } else {
        Q_EMIT _player.open_event_requested(id);
    }
}

void TownScreen::refresh_badges() {
    const std::map<QString, bool> rules = badge_rules(_player);
    for (auto& [id, view] : _buildings) {
        const auto it = rules.find(id);
        // A building without a rule has its badge hidden, the same as one whose rule is false.
        view->badge->setVisible(it != rules.end() && it->second);
    }
}

bool TownScreen::badge_shown(const QString& id) const {
    const TownBuildingView* v = building(id);
    // isHidden tells what refresh_badges decided, even while the town itself is off screen, where
    // isVisible would be false. An unknown id gives false.
    return v && !v->badge->isHidden();
}

TownBuildingView* TownScreen::building(const QString& id) const {
    const auto it = _buildings.find(id);
    return it == _buildings.end() ? nullptr : it->second;
}

// ---- Taps ------------------------------------------------------------------------------------

void TownScreen::_tap_building(TownBuildingView* view) {
    // Zero starts the flash in _frame, and a negative time means none is running. Another tap
    // starts it over.
    view->flash_time = 0.0;
    // The player's own walker does not exist until the first load_members has finished.
    if (TownWalker* me = walker(QString::fromLatin1(ME_KEY)))
        me->go_to(view->building.door, QString::fromLatin1(view->building.id));
    const QString screen = QString::fromLatin1(view->building.screen);
    const QString mode = QString::fromLatin1(view->building.mode);
    Animation* wait = Timeline::shared().wait(TAP_DELAY, this);
    connect(wait, &Animation::finished, this, [this, screen, mode] {
        // The wardrobe is not reached by navigation but requested through the player's signal;
        // every other screen goes through navigate.
        if (screen == QStringLiteral("wardrobe")) {
            Q_EMIT _player.open_wardrobe_requested();
        } else {
            Q_EMIT navigate(screen, mode);
        }
    });
}

void TownScreen::_tap_walker(TownWalker* w) {
    w->wave(0.9);
    const WalkerInfo& info = w->info;
    if (info.me) {
        Q_EMIT _player.open_wardrobe_requested();
    } else if (info.npc) {
        const QString line = npc_line(info.username, *_rng);
        if (!line.isEmpty()) w->say(line);
        // The merchant is recognised by the displayed name, so renaming him among the townsfolk
        // would cut off the shard shop.
        if (info.username == QStringLiteral("Marchand errant"))
            Q_EMIT _player.open_shard_shop_requested();
    } else {
        Q_EMIT _player.open_profile_requested(info.user_id, info.to_record());
    }
}

// ---- Walkers ---------------------------------------------------------------------------------

WalkerInfo TownScreen::_me() const {
    WalkerInfo me;
    me.key = QString::fromLatin1(ME_KEY);
    me.username = _player.online ? QString::fromStdString(_player.username) : QStringLiteral("Toi");
    me.avatar = _player.avatar.is_object() ? _player.avatar : Record::object();
    me.title = QString::fromStdString(_player.title);
    me.me = true;
    return me;
}

// Builds the full list of who should be in town, the player first, then guild members, then
// townsfolk, and hands it to sync_walkers. Only one request runs at a time; the busy flag turns
// away further calls during the wait.
QCoro::Task<void> TownScreen::load_members() {
    if (_members_busy) co_return;
    // The screen may be deleted while the request waits, so this guard is checked before any
    // member is touched again.
    QPointer<TownScreen> self(this);
    std::vector<WalkerInfo> list{_me()};
    if (_player.online && _player.guild.is_object() && !_player.guild.empty()) {
        _members_busy = true;
        const Record answer =
            fit_answer(endpoints::GUILD, co_await _player.remote(endpoints::GUILD));
        if (!self) co_return;
        _members_busy = false;
        const GuildWalkers g = guild_walkers(answer, _player.user_id, app_clock().unix_time());
        // An answer without a guild leaves the info line and the stored names as they were, and
        // adds no members, so sync_walkers removes those still walking.
        if (g.in_guild) {
            _key_by_name.clear();
            for (const WalkerInfo& m : g.members) {
                if (!m.username.isEmpty()) _key_by_name[m.username.toStdString()] = m.key;
                list.push_back(m);
            }
            _info->set_text(g.info);
        }
    } else {
        _info->set_text(QString::fromUtf8(_player.online ? NO_GUILD_INFO : OFFLINE_INFO));
    }
    for (WalkerInfo& n : townsfolk()) list.push_back(std::move(n));
    sync_walkers(list);
    // The new text may wrap to another number of lines, so the line is placed again.
    _place_info();
}

// Makes the walkers match the list: known keys are updated where they stand, new ones are created,
// and those not listed are deleted. A key that comes twice updates the walker made for the first.
void TownScreen::sync_walkers(const std::vector<WalkerInfo>& list) {
    std::set<QString> keys;
    const double now = app_clock().unix_time();
    for (const WalkerInfo& info : list) {
        keys.insert(info.key);
        const auto it = _walkers.find(info.key);
        if (it != _walkers.end()) {
            TownWalker* w = it->second;
            // Compared before info is overwritten; the look is rebuilt only if the avatar or title
            // differs.
            const bool look_changed = w->info.avatar != info.avatar || w->info.title != info.title;
            w->info = info;
            if (look_changed) {
                w->rebuild();
            }
            w->update_name(now);
            continue;
        }
        auto* w = new TownWalker(info, &_fit, this);
        w->setObjectName(QStringLiteral("walker"));
        connect(w, &TownWalker::tapped, this, [this, w] { _tap_walker(w); });
        w->rebuild();
        w->update_name(now);
        w->place(start_spot(info, *_rng), *_rng);
        // A child created after its parent was shown stays hidden until it is shown itself.
        w->show();
        _walkers[info.key] = w;
        _depth.push_back(w);
    }
    for (auto it = _walkers.begin(); it != _walkers.end();) {
        if (keys.count(it->first)) {
            ++it;
            continue;
        }
        // Taken out of _depth before the delete, because _frame steps through that list and would
        // call a dead walker.
        _depth.erase(std::remove(_depth.begin(), _depth.end(), it->second), _depth.end());
        delete it->second;
        it = _walkers.erase(it);
    }
    _sort_depth();
    _raise_overlays();
}

// Carries a new avatar to the player's walker without waiting for the next members load. The
// avatar alone decides; a title changed by itself is picked up by sync_walkers.
void TownScreen::_sync_own_look() {
    TownWalker* me = walker(QString::fromLatin1(ME_KEY));
    if (!me || me->info.avatar == _player.avatar) return;
    me->info.avatar = _player.avatar;
    me->info.title = QString::fromStdString(_player.title);
    me->rebuild();
}

TownWalker* TownScreen::walker(const QString& key) const {
    const auto it = _walkers.find(key);
    return it == _walkers.end() ? nullptr : it->second;
}

QString TownScreen::info_text() const {
    return _info->text();
}

QCoro::Task<void> TownScreen::poll_chat() {
    if (!isVisible() || !_player.online || !_player.guild.is_object() || _player.guild.empty() ||
        _chat_busy)
        co_return;
    QPointer<TownScreen> self(this);
    _chat_busy = true;
    // A negative id is raised to 0 for the request only; chat_speech below gets the stored value
    // unchanged.
    const Record batch = co_await _player.chat_fetch("guild", std::max<int64_t>(0, _last_chat_id));
    if (!self) co_return;
    _chat_busy = false;
    const ChatSpeech speech = chat_speech(_last_chat_id, batch, app_clock().unix_time());
    _last_chat_id = speech.last_id;
    for (const TownChatLine& line : speech.lines) {
        QString key;
        // The player's own lines are matched by name to the fixed key of their walker, not through
        // the members' map.
        if (line.user == _player.username) {
            key = QString::fromLatin1(ME_KEY);
        } else {
            const auto it = _key_by_name.find(line.user);
            // A speaker who was not among the members last loaded has no walker, so the line is
            // skipped.
            if (it == _key_by_name.end()) continue;
            key = it->second;
        }
        if (TownWalker* w = walker(key)) w->say(line.text);
    }
    // A bubble that has just appeared must be lifted above the walkers and their names.
    _raise_overlays();
}

// ---- Every frame -----------------------------------------------------------------------------

void TownScreen::_frame(double dt) {
    _members_clock += dt;
    _chat_clock += dt;
    _day_clock += dt;
    if (_members_clock >= MEMBERS_EVERY) {
        // Restarts from zero instead of subtracting the interval, so one long frame causes one
        // load and not several in a row.
        _members_clock = 0.0;
        load_members();
    }
    if (_chat_clock >= CHAT_EVERY) {
        _chat_clock = 0.0;
        poll_chat();
    }
    if (_day_clock >= DAYLIGHT_EVERY) {
        _day_clock = 0.0;
        apply_daylight();
    }
    const Visuals& v = Visuals::instance();
    // With both settings off, t stands still and the badges stay at a fixed size.
    if (v.particles() || v.motion()) {
        for (auto& [id, view] : _buildings) {
            if (view->badge->isHidden()) continue;
            view->badge->t += dt;
            view->badge->update();
        }
    }
    for (auto& [id, view] : _buildings) {
        if (view->flash_time < 0.0) continue;
        view->flash_time += dt;
        const double t = view->flash_time;
        // Rises to 1 within 0.08 and fades over the next 0.2: both t = 0.04 and t = 0.18 give 0.5.
        double k = t < 0.08 ? t / 0.08 : std::max(0.0, 1.0 - (t - 0.08) / 0.2);
        // With flashes turned off the time still runs to its end, only without brightening.
        if (!v.flashes()) k = 0.0;
        // Ends on exactly 0, so set_flash drops the brightened copy instead of leaving a faint one
        // behind.
        if (t >= 0.28) {
            view->flash_time = -1.0;
            k = 0.0;
        }
        view->set_flash(k);
    }
    // The loop runs over _depth itself, so a step must not add or remove walkers.
    for (TownWalker* w : _depth) w->step(dt, *_rng, v.motion());
    _sort_depth();
}

void TownScreen::_sort_depth() {
    // This runs every frame, and the check avoids restacking widgets while the order still holds.
    if (std::is_sorted(_depth.begin(), _depth.end(),
                       [](TownWalker* a, TownWalker* b) { return a->depth() < b->depth(); }))
        return;
    // A stable sort keeps walkers of equal depth in their present order, so they do not swap
    // places on screen.
    std::stable_sort(_depth.begin(), _depth.end(),
                     [](TownWalker* a, TownWalker* b) { return a->depth() < b->depth(); });
    // Raising from the smallest depth to the greatest leaves the greatest on top. It also lifts
    // walkers over the header and the chest, so the overlays must follow.
    for (TownWalker* w : _depth) w->raise();
    _raise_overlays();
}

// The last one raised lies on top, so the order here is the stacking order. Names and bubbles take
// separate loops so that no name covers a bubble.
void TownScreen::_raise_overlays() {
    for (TownWalker* w : _depth) w->name_line()->raise();
    for (TownWalker* w : _depth)
        if (w->bubble()) w->bubble()->raise();
    _header->raise();
    _chest->raise();
    _info->raise();
    // The idle chest dialog, once made, stands above the whole town.
    if (QWidget* dialog = _chest->dialog()) dialog->raise();
}

// Registers how the shell makes its home screen. PlayerData::instance() is dereferenced when the
// factory runs, not here, so it must exist by then; the screen is created without a parent and
// belongs to the caller.
void install_home_screen() {
    shell_factories().home = []() -> HomeScreen* {
        return new TownScreen(*PlayerData::instance());
    };
}

}  // namespace ardanel
