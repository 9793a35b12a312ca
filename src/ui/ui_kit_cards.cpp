// The kit's hero pictures and cards, and the currency amounts, pills and reward rows.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engine/flow_layout.h"
#include "engine/picture_cache.h"
#include "engine/text_label.h"
#include "hero_sprite.h"
#include "picture_box.h"
#include "rules/combat_config.h"
#include "ui/art_name.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

// An unknown key gives the muted color and adds nothing to the table.
QColor _color_or_muted(const std::map<QString, QColor>& table, const QString& key) {
    auto it = table.find(key);
    return it == table.end() ? UIKit::COL_MUTED : it->second;
}

// The clamp makes the lookup succeed without a test, as long as the table holds 3, 4 and 5. Rarity
// 1 is colored as 3 and rarity 7 as 5.
QColor _rarity_color(int rarity) {
    auto it = UIKit::RARITY_COLORS.find(std::clamp(rarity, 3, 5));
    return it->second;
}

QString _text(const Record& rec, const char* key) {
    return QString::fromStdString(get_string(rec, key));
}

// A reward's figure as a whole number: fractions are cut, anything not a number is 0.
qint64 _whole(const Record& rec, const QString& key) {
    const Record& v = get_value(rec, key.toStdString());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The bound keeps the cast inside the range of qint64, which ends near 9.22e18; casting a
        // larger double is undefined. Infinity and NaN give 0 too, and 12.9 gives 12.
        return std::isfinite(d) && std::abs(d) < 9e18 ? static_cast<qint64>(d) : 0;
    }
    return to_int(v, 0);
}

// The holder takes whatever space its layout gives, while the inner widget keeps its own size in
// the middle. The holder becomes the parent of the inner widget.
QWidget* _centring(QWidget* inner) {
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(inner, 0, 0, Qt::AlignCenter);
    return holder;
}

QWidget* _amount_row(const QString& kind, const QString& text, int font_size, const QColor& color) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto name = UIKit::RESOURCE_NAMES.find(kind);
    // A kind without an entry in the name table shows its own key as the tooltip.
    row->setToolTip(name == UIKit::RESOURCE_NAMES.end() ? kind : name->second);
    // The icon is sized from the text and cut to whole pixels: font size 18 gives 28.8, so 28.
    line->addWidget(UIKit::icon(kind, static_cast<int>(font_size * 1.6)), 0, Qt::AlignVCenter);
    TextLabel* figure = UIKit::label(text, font_size, color);
    figure->setObjectName(QStringLiteral("amount_text"));
    line->addWidget(figure, 0, Qt::AlignVCenter);
    return row;
}

// When the frame cannot be made, the caller gets the bare row back, still with its tooltip.
// Otherwise the pill becomes the row's parent and is the widget to place.
QWidget* _pill(QWidget* row, int font_size) {
    auto frame =
        UIKit::frame(QStringLiteral("resource_pill"), QMarginsF(10, 3, 20, 3), font_size * 2.4);
    if (!frame) return row;
    auto* pill = new StylePanel(share(*frame));
    // The row stops receiving the pointer on the next line, so its own tooltip would no longer
    // show. The pill carries the text in its place.
    pill->setToolTip(row->toolTip());
    row->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    auto* inside = new QHBoxLayout(pill);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(row);
    return pill;
}

}  // namespace

// Draws a disc tinted by the element and ringed by the camp. It holds the hero's sprite when a
// sheet exists, and otherwise the first letter of the name.
QWidget* UIKit::portrait(const QString& hero_name, const QString& element, const QString& hero_camp,
                         int diameter) {
    const QColor element_color = _color_or_muted(ELEMENT_COLORS, element);
    const QColor camp_color = _color_or_muted(CAMP_COLORS, hero_camp);
    auto disc_box = std::make_shared<FlatBox>(darkened(element_color, 0.62));
    disc_box->corner_radius = diameter / 2;
    disc_box->set_border_all(3);
    disc_box->border_color = camp_color;
    disc_box->shadow_color = at_alpha(camp_color, 0.35);
    disc_box->shadow_size = 5;
    disc_box->shadow_offset = QPointF();
    disc_box->anti_aliased = true;
    disc_box->set_content_margins_all(0);
    auto* disc = new StylePanel(disc_box);
    disc->setObjectName(QStringLiteral("portrait_disc"));
    disc->setMinimumSize(diameter, diameter);
    auto* inside = new QGridLayout(disc);
    inside->setContentsMargins(0, 0, 0, 0);

    const QString id = HeroSprite::id_for_name(hero_name);
    if (HeroSprite::has_sheet(id)) {
        auto* sprite = new HeroSprite;
        sprite->setup(id, static_cast<int>(diameter * 0.95));
        QWidget* holder = _centring(sprite);
        // Lets the pointer through the sprite and its holder, so that they do not cover the disc
        // for mouse events.
        holder->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        inside->addWidget(holder, 0, 0);
    } else {
        // The first character, by code point, so a letter outside the first plane stays whole.
        const QString first =
            hero_name.left(hero_name.size() > 1 && hero_name[0].isHighSurrogate() ? 2 : 1);
        // The letter is at least 30 pixels high, which is also where label switches to the
        // outlined title face. A diameter of 40 gives 30, and one of 90 gives 45.
        inside->addWidget(
            label(first, std::max(30, diameter / 2), lightened(element_color, 0.35), false, true),
            0, 0, Qt::AlignCenter);
    }
    // The disc has only a minimum size, and its rounding is fixed from the diameter. The holder
    // keeps a wider layout from stretching it out of a circle.
    return _centring(disc);
}

// Both names are tested before they go into a file path: the id must pass is_art_name and the
// expression must be in the list. An expression outside the list is refused even if such a picture
// exists.
bool UIKit::has_expression(const QString& hero_id, const QString& expression) {
    if (!is_art_name(hero_id)) return false;
    if (std::find(EXPRESSIONS.begin(), EXPRESSIONS.end(), expression) == EXPRESSIONS.end())
        return false;
    return PictureCache::exists(
        QStringLiteral("assets/visuals/portrait_%1_%2.png").arg(hero_id, expression));
}

QWidget* UIKit::illustrated_portrait(const QString& hero_id, int side, const QString& expression) {
    // Portraits are 1.3 times as high as wide: side 100 gives 100 by 130.
    const QSizeF size(side, side * 1.3);
    // The face asked for comes first: the story player asks only when that picture exists.
    if (has_expression(hero_id, expression))
        return art(QStringLiteral("portrait_%1_%2").arg(hero_id, expression), size);
    // The art lookup answers "portrait_" ids from the atlas, the painted art or the visuals.
    PictureBox* picture = art(QStringLiteral("portrait_") + hero_id, size);
    // art gives a box even when it finds no picture, so the picture inside is what tells. The
    // unused box has no parent yet and has to be deleted here.
    if (!picture->picture().isNull()) return picture;
    delete picture;
    auto* sprite = new HeroSprite;
    // Without a sheet the sprite is returned without setup. Callers can thus name, parent and
    // place the result with no null test.
    if (HeroSprite::has_sheet(hero_id)) sprite->setup(hero_id, side);
    return sprite;
}

TextLabel* UIKit::camp_tag(const QString& hero_camp, bool allegiance, int font_size) {
    auto name = CAMP_NAMES.find(hero_camp);
    // An unknown camp gives an empty name, so the tag may hold only the bonus or nothing at all.
    QString text = name == CAMP_NAMES.end() ? QString() : name->second;
    if (allegiance) {
        // The product is rounded because a cut could lose a point: 0.29 * 100 is slightly under 29
        // in floating point and would read 28.
        text += QStringLiteral(" · +%1 %").arg(std::lround(CombatConfig::ALLEGIANCE_BONUS * 100));
    }
    return label(text, font_size, _color_or_muted(CAMP_COLORS, hero_camp), false, true);
}

// The frame shows highlight through its tint and fill. The flat fallback shows it through its fill
// and the strength of the rarity color on its border.
StylePtr UIKit::card_box(int rarity, bool highlight, int width) {
    const QString piece = QStringLiteral("card_%1").arg(std::clamp(rarity, 3, 5));
    const Tint tint = highlight ? Tint{} : Tint{0.86, 0.86, 0.9, 1.0};
    if (auto framed = FrameBox::make(piece, tint)) {
        framed->fill = highlight ? COL_PANEL_LIGHT : COL_PANEL;
        framed->nominal = width;
        framed->fit_content(2, 8);
        return share(*framed);
    }
    const QColor rarity_color = _rarity_color(rarity);
    // The radius of 4 and width of 2 become corners of 8 and a border of 3 inside box. The margins
    // and shadow that box sets are replaced just below.
    auto flat = box(highlight ? COL_PANEL_LIGHT : COL_PANEL, 4,
                    highlight ? rarity_color : at_alpha(rarity_color, 0.35), 2);
    flat->set_content_margins_all(10);
    flat->shadow_color = at_alpha(Qt::black, 0.25);
    flat->shadow_size = 3;
    flat->shadow_offset = QPointF(0, 4);
    return flat;
}

// Builds the card from a record, with fallbacks for missing numbers: rarity 3, level 1, awakening
// 0. The card is returned without a parent, so the caller has to place it.
StylePanel* UIKit::hero_card(const Record& unit, int width, bool highlight) {
    const QString id = _text(unit, "id");
    const QString name = _text(unit, "name");
    const QString element = _text(unit, "element");
    const QString role = _text(unit, "role");
    const int rarity = static_cast<int>(get_int(unit, "rarity", 3));
    const qint64 level = get_int(unit, "level", 1);
    const qint64 awakening = get_int(unit, "awakening", 0);
    const bool allegiance = get_bool(unit, "allegiance", false);
    const QString hero_camp = _text(unit, "camp");

    auto* card = new StylePanel(card_box(rarity, highlight, width));
    card->setObjectName(QStringLiteral("hero_card"));
    card->setMinimumWidth(width);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // This stretch and the one after the power line share the spare height, which keeps the
    // content in the middle of a tall card.
    column->addStretch(1);

    // The number of stars is clamped to 0 to 9, but their color to 3 to 5. A rarity of 2 shows two
    // stars in the color of rarity 3.
    TextLabel* stars = label(QString(std::clamp(rarity, 0, 9), QChar(0x2605)), 15,
                             _rarity_color(rarity), false, true);
    stars->setObjectName(QStringLiteral("stars"));
    column->addWidget(stars);

    // A card 200 wide asks for a portrait 128 wide.
    QWidget* picture = illustrated_portrait(id, static_cast<int>(width * 0.64));
    picture->setObjectName(QStringLiteral("portrait"));
    // The seal appears from awakening 3 and changes to its second form from 6. Levels 1 and 2 show
    // only in the level line further down.
    if (awakening >= 3) {
        const bool accomplished = awakening >= 6;
        PictureBox* seal =
            icon(accomplished ? QStringLiteral("eveil_5") : QStringLiteral("eveil_4"), 22);
        seal->setObjectName(QStringLiteral("seal"));
        // The seal lies over the picture, outside any layout, so it needs its size and place set
        // by hand. Its position is relative to the picture, which also deletes it.
        seal->setParent(picture);
        seal->resize(22, 22);
        seal->move(static_cast<int>(width * 0.62), 2);
        picture->setToolTip(QStringLiteral("Éveil E%1 · %2")
                                .arg(awakening)
                                .arg(accomplished ? QStringLiteral("Sceau accompli")
                                                  : QStringLiteral("Sceau éveillé")));
    }
    column->addWidget(picture);

    TextLabel* name_label = label(name, 21, COL_TEXT, false, true);
    name_label->setObjectName(QStringLiteral("name"));
    column->addWidget(name_label);

    auto* icons = new QHBoxLayout;
    icons->setSpacing(8);
    icons->addStretch(1);
    for (const QString& kind : {element, role}) {
        PictureBox* i = icon(kind, 24);
        i->setToolTip(kind);
        // Let the pointer reach the icon, so its tooltip shows.
        i->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        icons->addWidget(i);
    }
    icons->addStretch(1);
    column->addLayout(icons);

    QString level_text = QStringLiteral("Niv. %1").arg(level);
    // Level 12 with awakening 2 reads "Niv. 12 · E2"; awakening 0 adds nothing.
    if (awakening > 0) level_text += QStringLiteral(" · E%1").arg(awakening);
    TextLabel* level_label = label(level_text, 16, COL_TEXT, false, true);
    level_label->setObjectName(QStringLiteral("level"));
    column->addWidget(level_label);

    const qint64 power = CombatConfig::power(CombatConfig::stats_from(get_object(unit, "stats")));
    TextLabel* power_label =
        label(QStringLiteral("Puissance %1").arg(fmt(power)), 13, COL_MUTED, false, true);
    power_label->setObjectName(QStringLiteral("power"));
    column->addWidget(power_label);
    column->addStretch(1);

    // All four texts go in through one arg call. With chained calls, a percent sign followed by a
    // digit inside a name would be taken for a place to fill.
    card->setToolTip(
        QStringLiteral("%1 · %2 · %3\n%4")
            .arg(name, element, role,
                 allegiance ? QStringLiteral("Allégeance active : PV et ATK +8 %") : hero_camp));
    return card;
}

// Numbers get their digits grouped by fmt, while the overload for text shows its string unchanged.
// Both end in the same row.
QWidget* UIKit::amount(const QString& kind, qint64 value, int font_size, const QColor& color) {
    return _amount_row(kind, fmt(value), font_size, color);
}

QWidget* UIKit::amount(const QString& kind, const QString& text, int font_size,
                       const QColor& color) {
    return _amount_row(kind, text, font_size, color);
}

QWidget* UIKit::resource_pill(const QString& kind, qint64 value, int font_size) {
    return _pill(amount(kind, value, font_size), font_size);
}

QWidget* UIKit::resource_pill(const QString& kind, const QString& text, int font_size) {
    return _pill(amount(kind, text, font_size), font_size);
}

// The row follows the order of RESOURCES, not that of the reward, and a reward key outside that
// table is not shown.
QWidget* UIKit::reward_row(const Record& reward, int font_size, const QColor& color,
                           const QString& prefix) {
    auto* row = new QWidget;
    // The amounts inside are covered too, so a press on the row reaches the widget behind it.
    row->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    auto* flow = new FlowLayout(row, 12, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [key, kind] : RESOURCES) {
        const qint64 value = _whole(reward, key);
        // Zero, negative and non-numeric figures are left out. A reward with nothing to show still
        // gives a row, only an empty one.
        if (value > 0) flow->addWidget(amount(kind, prefix + fmt(value), font_size, color));
    }
    return row;
}

}  // namespace ardanel
