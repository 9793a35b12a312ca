/*
 * Builds the whole pop-up once, in the constructor: the shop's config is read there, so the packs
 * on offer and the open or closed badge stay as they were at that moment. Later _update_gems()
 * keeps the gem count current. A press runs _take(), which locks the pack buttons, waits for the
 * purchase and, when gems came in, has _pop() swell the pack's icon. _icons, _icon_sides and
 * _buttons are filled together and share the pack's index.
 */
#include "dialogs/shop_dialog.h"

#include <QEasingCurve>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "engine/animation.h"
#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/overlay_texts.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

const std::array<QColor, ShopDialog::PACK_COLORS> GEM_COLORS = {
    hex_color(u"7cc8ff"), hex_color(u"b585ff"), hex_color(u"f2c45f"), hex_color(u"ff8fb1")};

constexpr int ICON_PLACE = 94;

}  // namespace

ShopDialog::ShopDialog(PlayerData& player, QWidget* parent)
    : OverlayPopup(QStringLiteral("shop"), 0.75, 640, QStringLiteral("shop"), parent),
      _player(player) {
    const Record& cfg = _player.shop_config();
    const bool open = gem_shop_open(cfg);
    QVBoxLayout* col = column();
    col->addWidget(UIKit::label(QStringLiteral("Boutique de gemmes"), 32, UIKit::ACCENT, true, true));
    TextLabel* badge = UIKit::label(open ? QStringLiteral("BÊTA · GRATUIT ET ILLIMITÉ")
                                         : QStringLiteral("BOUTIQUE FERMÉE"),
                                    20, open ? UIKit::COL_GOOD : UIKit::COL_BAD, true, true);
    badge->setObjectName(QStringLiteral("badge"));
    col->addWidget(badge);
    col->addWidget(UIKit::label(QStringLiteral("Merci de tester Ardanel ! Prends autant de gemmes "
                                               "que tu veux pour essayer les invocations."),
                                17, UIKit::COL_MUTED, true, true));
    _gems = UIKit::label({}, 22, UIKit::RARITY_COLORS.at(5), true, true);
    _gems->setObjectName(QStringLiteral("gems"));
    col->addWidget(_gems);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    const std::vector<GemPack> packs = gem_packs(cfg);
    for (size_t i = 0; i < packs.size(); ++i) {
        // Packs past the last colour reuse it, along with its icon size, which keeps the index
        // inside GEM_COLORS.
        const size_t tone = std::min<size_t>(i, PACK_COLORS - 1);
        const QColor c = GEM_COLORS[tone];
        QColor fill = QColor::fromRgbF(c.redF() * 0.16, c.greenF() * 0.14, c.blueF() * 0.22, 0.95);
        QColor border = c;
        border.setAlphaF(0.6);
        StylePanel* card = UIKit::panel(fill, border, 14);
        card->setObjectName(QStringLiteral("pack_%1").arg(i));
        card->setMinimumWidth(280);
        auto* inside = new QVBoxLayout(card);
        inside->setSpacing(6);
        // Icons step up with the pack: 70, 78, 86, then 94 for the fourth, exactly the ICON_PLACE
        // height. The place around them is the same on each card, so the names below line up.
        const int side = 70 + 8 * static_cast<int>(tone);
        auto* place = new QWidget;
        place->setFixedHeight(ICON_PLACE);
        auto* centred = new QVBoxLayout(place);
        centred->setContentsMargins(0, 0, 0, 0);
        PictureBox* icon = UIKit::icon(QStringLiteral("gemmes"), side);
        icon->setObjectName(QStringLiteral("icon"));
        centred->addWidget(icon, 0, Qt::AlignCenter);
        _icons.push_back(icon);
        _icon_sides.push_back(side);
        inside->addWidget(place);
        inside->addWidget(UIKit::label(QString::fromStdString(packs[i].name), 20, UIKit::COL_TEXT,
                                       true, true));
        inside->addWidget(UIKit::label(QStringLiteral("%1 gemmes").arg(UIKit::fmt(packs[i].gems)),
                                       20, c, true, true));
        const std::string id = packs[i].id;
        Button* b = named_button(open ? QStringLiteral("Gratuit") : QStringLiteral("Indisponible"),
                                 QStringLiteral("take_%1").arg(i), [this, id, i] { _take(id, i); });
        b->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
        b->setEnabled(open);
        _buttons.push_back(b);
        inside->addWidget(b);
        grid->addWidget(card, static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    // Six packs and more scroll inside the panel on a short window.
    auto* packs_area = _packs = vertical_scroll();
    packs_area->setObjectName(QStringLiteral("packs"));
    auto* packs_list = new QWidget;
    packs_list->setLayout(grid);
    packs_area->setWidget(packs_list);
    // setWidget() turns the background fill on, so this has to come after it for the panel to show
    // through.
    packs_list->setAutoFillBackground(false);
    col->addWidget(packs_area, 1);
    col->addWidget(named_button(QStringLiteral("Fermer"), QStringLiteral("close"), [this] { hide(); }),
                   0, Qt::AlignHCenter);
    connect(&_player, &PlayerData::changed, this, [this] { _update_gems(); });
    _update_gems();
}

void ShopDialog::open() {
    _update_gems();
    show();
    raise();
}

void ShopDialog::resizeEvent(QResizeEvent* event) {
    OverlayPopup::resizeEvent(event);
    // The grid takes the height it needs, as far as the window leaves room beside the texts.
    const int content = _packs->widget()->sizeHint().height();
    // In a 900 high window a 700 high grid gets 540 and scrolls, while a 400 high one gets its
    // full 400. Under a height of 360 the limit would be negative, hence the floor of 0.
    _packs->setMinimumHeight(std::max(0, std::min(content, height() - 360)));
}

void ShopDialog::_update_gems() {
    _gems->set_text(QStringLiteral("Tes gemmes : %1").arg(UIKit::fmt(_player.gems)));
}

QCoro::Task<void> ShopDialog::_take(std::string pack_id, size_t index) {
    QPointer<ShopDialog> self(this);
    // There is no busy flag here: the disabled buttons are what keeps a second purchase from
    // starting during the wait.
    for (Button* b : _buttons) b->setEnabled(false);
    const int64_t added = co_await _player.buy_gems(pack_id);
    if (!self) co_return;
    // Comes before the test on added, so a purchase that gave nothing still leaves the buttons
    // usable.
    for (Button* b : _buttons) b->setEnabled(true);
    if (added <= 0) co_return;
    _pop(index);
    _update_gems();
}

void ShopDialog::_pop(size_t index) {
    ++_pops;
    // Nothing grows with motion off.
    if (!Visuals::instance().motion() || index >= _icons.size()) return;
    QPointer<PictureBox> icon = _icons[index];
    const int side = _icon_sides[index];
    // Taken once, at the start, so the icon grows around a fixed point. setGeometry() resizes it
    // without changing what the layout asks for, and the card keeps its size.
    const QPoint centre = icon->geometry().center();
    auto scale = [icon, side, centre](double f) {
        // The animation may outlive the icon; the QPointer is null then.
        if (!icon) return;
        const int s = static_cast<int>(side * f);
        icon->setGeometry(centre.x() - s / 2, centre.y() - s / 2, s, s);
    };
    // A 70 icon swells to 87 (70 × 1.25, cut to a whole number), then shrinks back. OutBack runs
    // past its end value before settling, so the icon dips a little below 70 on the way.
    Timeline::shared().play(
        sequence(steps(tween(0.1, [scale](double t) { scale(1.0 + 0.25 * t); }),
                       tween(0.18, [scale](double t) { scale(1.25 - 0.25 * t); },
                             QEasingCurve::OutBack))),
        icon);
}

void install_shop_dialog() {
    // The constructor reads the shop's config, so the player state has to hold it by the time this
    // factory runs.
    shell_factories().overlays[QStringLiteral("shop")] = []() -> Overlay* {
        return new ShopDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
