/*
 * Shows a stock record as a page of cards and sells from it. open() clears _stock and draws the
 * loading state, _load() fetches the stock, and _buy() may replace it with the one that comes back
 * with a purchase; after each of these steps _draw_list() rebuilds the cards from _stock, the
 * player's shards and _busy. Both coroutines hold a QPointer to the page and touch no member after
 * the wait until they have found it alive.
 */
#include "dialogs/shard_shop_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/gacha_config.h"
#include "rules/overlay_texts.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

QColor _darkened(QColor c, double by) {
    return QColor::fromRgbF(c.redF() * (1 - by), c.greenF() * (1 - by), c.blueF() * (1 - by),
                            c.alphaF());
}

}  // namespace

ShardShopDialog::ShardShopDialog(PlayerData& player, QWidget* parent)
    : OverlayPage(QStringLiteral("shard_shop"), QStringLiteral("Magasin d'éclats"),
                  QStringLiteral("shop"), parent),
      _player(player) {
    _shards = UIKit::label({}, 22, UIKit::RARITY_COLORS.at(4));
    _shards->setObjectName(QStringLiteral("shards"));
    _countdown = UIKit::label({}, 17, UIKit::COL_MUTED, true);
    _countdown->setObjectName(QStringLiteral("countdown"));
    top()->addWidget(_shards);
    top()->addWidget(_countdown);
    connect(&_player, &PlayerData::changed, this, [this] {
        // A hidden page skips this, since open() draws the header again anyway.
        if (isVisible()) _draw_header();
    });
}

void ShardShopDialog::open() {
    show();
    raise();
    // Emptied before drawing, so the page does not open on the stock of an earlier visit: an empty
    // _stock means "Chargement…" and no cards.
    _stock = Record::object();
    _draw_list();
    _load();
}

QCoro::Task<void> ShardShopDialog::_load() {
    QPointer<ShardShopDialog> self(this);
    const Record stock = co_await _player.shard_shop_status();
    if (!self) co_return;
    if (stock.is_object() && !stock.empty()) _stock = stock;
    _draw_list();
}

void ShardShopDialog::_draw_header() {
    _shards->set_text(QStringLiteral("Tes éclats : %1").arg(UIKit::fmt(_player.shards)));
    if (_stock.empty()) {
        _countdown->set_text(QStringLiteral("Chargement…"));
        return;
    }
    _countdown->set_text(_q(shard_countdown(get_string(_stock, "ends"), app_clock().unix_seconds(),
                                            _player.day_offset)));
}

void ShardShopDialog::_draw_list() {
    _draw_header();
    begin_list();
    if (!_stock.empty()) {
        const Record& offers = get_array(_stock, "offers");
        heading(QStringLiteral("Héros de la semaine"));
        auto* heroes = new QWidget;
        auto* row = new QHBoxLayout(heroes);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* others = new QWidget;
        auto* grid = new QGridLayout(others);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(10);
        int n = 0;
        for (const Record& offer : offers) {
            if (!offer.is_object()) continue;
            if (get_string(offer, "kind") == "hero") {
                row->addWidget(_card(offer));
            } else {
                // The counter advances for the other offers only, so heroes leave no holes in the
                // two-column grid: the fifth object, with n = 4, lands in row 2, column 0.
                grid->addWidget(_card(offer), n / 2, n % 2);
                ++n;
            }
        }
        row->addStretch(1);
        add(heroes);
        heading(QStringLiteral("Objets"));
        add(others);
    }
    end_list();
}

QWidget* ShardShopDialog::_card(const Record& offer) {
    const int64_t rarity = offer_rarity(offer);
    // at() throws on a rarity without a colour, so offer_rarity() must stay within the keys of the
    // map.
    const QColor tone = UIKit::RARITY_COLORS.at(static_cast<int>(rarity));
    const bool hero = get_string(offer, "kind") == "hero";
    const QString name = _q(get_string(offer, "name"));
    QColor border = UIKit::ACCENT;
    border.setAlphaF(0.25);
    StylePanel* card = hero ? UIKit::panel(_darkened(tone, 0.84), _darkened(tone, 0.2), 14)
                            : UIKit::panel(UIKit::COL_PANEL, border, 14);
    const std::string id = get_string(offer, "id");
    card->setObjectName(_q("offer_" + id));
    auto* col = new QVBoxLayout(card);
    col->setSpacing(6);
    if (hero) {
        const std::string hero_id = get_string(offer, "hero");
        const Record& entry = get_object(_player.heroes_by_id, hero_id);
        col->addWidget(UIKit::label(QString(static_cast<int>(rarity), QChar(0x2605)), 20, tone,
                                    false, true));
        col->addWidget(UIKit::portrait(name, _q(get_string(entry, "element")),
                                       _q(get_string(entry, "camp")), 96));
        col->addWidget(UIKit::label(name, 19, UIKit::COL_TEXT, true, true));
        // A negative awakening marks a hero the player does not have yet; 0 already counts as
        // owned.
        if (_player.awakening_of(hero_id) < 0) {
            col->addWidget(UIKit::label(QStringLiteral("Nouveau héros"), 16, UIKit::ACCENT, true, true));
        } else {
            // Awakenings made and duplicates held both use up the maximum. If that were 6,
            // awakening 2 with 3 duplicates would leave room for 1, and a fourth duplicate would
            // turn the text to "Doublons au complet". The result picks the text alone; it does not
            // switch the button.
            const int64_t room = GachaConfig::MAX_AWAKENING -
                                 std::max(0, _player.awakening_of(hero_id)) -
                                 _player.dupes_of(hero_id);
            col->addWidget(UIKit::label(room > 0 ? QStringLiteral("Doublon pour l'éveil")
                                                 : QStringLiteral("Doublons au complet"),
                                        16, UIKit::COL_MUTED, true, true));
        }
    } else {
        const std::string icon = offer_icon(offer);
        PictureBox* picture = UIKit::icon(_q(icon), 72);
        // An icon id that is not fit for a path shows no picture.
        if (icon.empty()) picture->set_picture({});
        picture->setObjectName(QStringLiteral("icon"));
        picture->setProperty("icon_id", _q(icon));
        col->addWidget(picture, 0, Qt::AlignHCenter);
        col->addWidget(UIKit::label(name, 18, UIKit::COL_TEXT, true, true));
    }
    const int64_t price = offer_count(offer, "price");
    const int64_t left = offer_count(offer, "left");
    col->addWidget(UIKit::label(QStringLiteral("%1 éclats").arg(price), 18,
                                UIKit::RARITY_COLORS.at(4), false, true));
    col->addWidget(UIKit::label(QStringLiteral("Stock : %1 / %2").arg(left).arg(offer_count(offer, "limit")),
                                16, UIKit::COL_MUTED, false, true));
    Button* b = named_button(left > 0 ? QStringLiteral("Acheter") : QStringLiteral("Épuisé"),
                             _q("buy_" + id), [this, id, name] { _buy(id, name.toStdString()); });
    // With 250 shards and a price of 300 the button still reads "Acheter" but cannot be pressed;
    // "Épuisé" depends on the stock left. A list drawn during a purchase has its buy buttons off
    // until _buy() draws it again.
    const bool enabled = left > 0 && _player.shards >= price && !_busy;
    if (enabled) b->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    b->setEnabled(enabled);
    col->addWidget(b);
    return card;
}

// Both texts are taken by value: the caller's temporary name is gone once the coroutine first
// suspends, and the notice still needs it after the wait.
QCoro::Task<void> ShardShopDialog::_buy(std::string offer_id, std::string name) {
    // Buttons drawn before the purchase stay enabled during it, so this test is what stops a
    // second one.
    if (_busy) co_return;
    QPointer<ShardShopDialog> self(this);
    _busy = true;
    const Record purchase = co_await _player.shard_buy(offer_id);
    if (!self) co_return;
    // Cleared before _draw_list(), or the new cards would come out disabled, and cleared whether
    // or not the purchase went through.
    _busy = false;
    if (purchase.is_object() && !purchase.empty()) {
        const Record& shop = get_value(purchase, "shop");
        if (shop.is_object() && !shop.empty()) _stock = shop;
        Q_EMIT _player.notice(_q(purchase_notice(purchase, name)));
    }
    _draw_list();
}

void install_shard_shop_dialog() {
    // The page is built when the factory is called, so PlayerData::instance() has to exist by
    // then, not at install.
    shell_factories().overlays[QStringLiteral("shard_shop")] = []() -> Overlay* {
        return new ShardShopDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
