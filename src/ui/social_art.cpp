// The social pages' pictures: stages, crests, the match header and the podium.
#include "social_art.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/cosmetic_config.h"
#include "ui/avatar_sprite.h"
#include "ui/guild_emblem.h"
#include "ui/illustrated_art.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// One step of the podium. The number goes into the panel's object name, the medal icon and the
// rank text; the colour is hex digits without a '#'; the space is extra room above the medal, so
// second and third stand lower than first.
struct Place {
    int number;
    const char16_t* color;
    int space;
};
// In the order of the entries: first, second, third.
constexpr std::array<Place, 3> PLACES = {
    {{1, u"e5c378", 0}, {2, u"b6c9dd", 26}, {3, u"ba8a66", 40}}};

QString _text(const Record& rec, const char* key) {
    return QString::fromStdString(get_string(rec, key));
}

// Qt withholds mouse events from the widget and its children alike, so one call on the root of a
// piece is enough.
void _pass_presses(QWidget* w) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Both sides of duel() are built here. The layout makes the picture and the caption children of
// the returned widget, so whoever takes the column owns all of it.
QWidget* _column(QWidget* top, const QString& caption, const QColor& color) {
    auto* out = new QWidget();
    auto* lay = new QVBoxLayout(out);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    lay->addWidget(top, 0, Qt::AlignHCenter);
    lay->addWidget(UIKit::label(caption, 20, color, false, true));
    return out;
}

// The kind settles three things: the picture, the key the name is read from and the value line.
// "guilds" shows a crest, "name" and points; "power" shows an avatar, "username" and the formatted
// power; any other kind shows the avatar, "username" and the stages cleared.
QWidget* _place(const Record& entry, const Place& place, const QString& kind) {
    const QColor color = hex_color(QStringView(place.color));
    StylePanel* panel = UIKit::panel(darkened(color, 0.88), color, 12);
    panel->setObjectName(QStringLiteral("podium_place_%1").arg(place.number));
    auto* lay = new QVBoxLayout(panel);
    lay->setSpacing(4);
    lay->addSpacing(place.space);
    lay->addWidget(UIKit::icon(QStringLiteral("medal_%1").arg(place.number), 50), 0,
                   Qt::AlignHCenter);
    const bool guilds = kind == u"guilds";
    if (guilds) {
        lay->addWidget(SocialArt::crest(_text(entry, "tag"), 70, get_value(entry, "emblem")), 0,
                       Qt::AlignHCenter);
    } else {
        auto* figure = new AvatarSprite();
        const Record& avatar = get_value(entry, "avatar");
        // An entry whose avatar is not an object still gets a figure, the default look. The size
        // is read back only after setup() has been given the scale of 3.
        figure->setup(avatar.is_object() ? avatar : CosmeticConfig::default_avatar(), 3);
        figure->setFixedSize(figure->side(), figure->side());
        lay->addWidget(figure, 0, Qt::AlignHCenter);
    }
    lay->addWidget(
        UIKit::label(_text(entry, guilds ? "name" : "username"), 18, UIKit::COL_TEXT, true, true));
    QString value;
    if (guilds)
        value = QStringLiteral("%1 pts").arg(get_amount(entry, "gvg_points"));
    else if (kind == u"power")
        value = UIKit::fmt(get_amount(entry, "power"));
    else
        value = QStringLiteral("%1 étapes").arg(get_amount(entry, "stages_cleared"));
    lay->addWidget(UIKit::label(value, 18, color, false, true));
    lay->addWidget(UIKit::label(SocialArt::rank_text(place.number), 20, color, false, true));
    // The stretch takes the spare height below the texts. Without it the layout would spread that
    // height between the items and blur the 0, 26 and 40 steps set at the top.
    lay->addStretch(1);
    return panel;
}

}  // namespace

// Whatever a caller puts on a stage is shut off from the mouse too, so a button placed on it would
// not react.
SocialStage::SocialStage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The picture is in no layout and gets its size only here. It must stay the first child: a layout
// or widget created on the stage before it, or raising it above its siblings, would put something
// else at the front and leave the picture unsized.
void SocialStage::resizeEvent(QResizeEvent*) {
    if (children().isEmpty()) return;
    if (auto* picture = qobject_cast<QWidget*>(children().front())) picture->setGeometry(rect());
}

QString SocialArt::stage_art(const QString& kind, const QString& camp) {
    if (kind == u"raid_hall") return kind;
    return kind + (camp == u"Ombre" ? QStringLiteral("_shadow") : QStringLiteral("_light"));
}

SocialStage* SocialArt::stage(const QString& kind, const QString& camp, const QSize& dimensions) {
    auto* out = new SocialStage();
    out->setMinimumSize(dimensions);
    // Created with the stage as parent before a caller can add anything, which gives it the front
    // place that resizeEvent() relies on.
    auto* picture = new PictureBox(out);
    picture->set_cover(true);
    picture->set_picture(IllustratedArt::texture(stage_art(kind, camp)));
    _pass_presses(picture);
    return out;
}

// The layout comes after the picture and holds the figure alone, so the figure is centred while
// the picture still fills the stage. `side` is the scale handed to the sprite; figure->side() is
// the edge length that results.
SocialStage* SocialArt::avatar_stage(const Record& avatar, const QString& camp, const QString& kind,
                                     int side) {
    SocialStage* out = stage(kind, camp, QSize(0, 260));
    auto* lay = new QVBoxLayout(out);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* figure = new AvatarSprite();
    figure->setup(avatar, side);
    figure->setFixedSize(figure->side(), figure->side());
    _pass_presses(figure);
    lay->addWidget(figure, 0, Qt::AlignCenter);
    return out;
}

GuildCrest* SocialArt::crest(const QString& tag, int side, const Record& emblem) {
    return GuildEmblem::crest(emblem, tag, side);
}

QWidget* SocialArt::duel(const QString& my_tag, const QString& their_tag, qint64 my_score,
                         qint64 their_score, const Record& my_emblem, const Record& their_emblem) {
    auto* out = new QWidget();
    _pass_presses(out);
    auto* row = new QHBoxLayout(out);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        _column(crest(my_tag, 92, my_emblem), QStringLiteral("[%1]").arg(my_tag), UIKit::ACCENT));
    auto* middle = new QVBoxLayout();
    middle->addStretch(1);
    middle->addWidget(
        UIKit::label(QStringLiteral("FACE À FACE"), 16, UIKit::COL_MUTED, false, true));
    auto* score = UIKit::label(QStringLiteral("%1  –  %2").arg(my_score).arg(their_score), 44,
                               UIKit::COL_TEXT, false, true);
    score->setObjectName(QStringLiteral("duel_score"));
    middle->addWidget(score);
    middle->addStretch(1);
    // The middle takes all the spare width, which keeps the two crest columns at the outer edges
    // whatever the length of the scores.
    row->addLayout(middle, 1);
    row->addWidget(_column(crest(their_tag, 92, their_emblem),
                           QStringLiteral("[%1]").arg(their_tag), UIKit::ACCENT));
    return out;
}

// Entries that are not an array count as an empty list, and the result is then a podium without
// places rather than null.
QWidget* SocialArt::podium(const Record& entries, const QString& kind) {
    auto* out = new QWidget();
    out->setObjectName(QStringLiteral("podium"));
    _pass_presses(out);
    auto* row = new QHBoxLayout(out);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const Record& list = entries.is_array() ? entries : empty_array();
    // Left to right: second, first, third. With two entries index 2 is skipped; with one, only the
    // first place is drawn. The indices must stay below the three elements of PLACES.
    for (size_t at : {size_t(1), size_t(0), size_t(2)}) {
        if (at >= list.size()) continue;
        // A row that is not an object is drawn as an empty entry, so the places after it keep
        // their rank. The equal stretch gives the places the same share of the width.
        row->addWidget(_place(list[at].is_object() ? list[at] : empty_object(), PLACES[at], kind),
                       1);
    }
    return out;
}

QString SocialArt::rank_text(qint64 rank) {
    return rank == 1 ? QStringLiteral("1er") : QStringLiteral("%1e").arg(rank);
}

}  // namespace ardanel
