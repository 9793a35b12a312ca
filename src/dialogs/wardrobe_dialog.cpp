/*
 * Lets the player try pieces on a draft look and redraws the page from that draft. Clicking a card
 * changes _draft and calls refresh, which updates the tabs, the preview, the header and the list
 * of the tab held in _slot. The header compares the draft with the pieces owned and offers either
 * a purchase or a save, and both run as coroutines on the player state. Titles skip the draft and
 * are set on the player directly. The three coroutines share _busy: one started while another runs
 * returns at once.
 */
#include "dialogs/wardrobe_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/text.h"
#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/cosmetic_config.h"
#include "rules/event_config.h"
#include "rules/wardrobe_view.h"
#include "state/player_data.h"
#include "ui/avatar_sprite.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/illustrated_art.h"
#include "ui/picture_box.h"
#include "ui/social_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

constexpr int ROOM_WIDTH = 290;
constexpr int ROOM_HEIGHT = 300;

// The hair colour card's round swatch: a dark ring, the colour disc and a small pale highlight
// up and to the left of the centre.
class Swatch : public QWidget {
  public:
    explicit Swatch(const QColor& colour) : _colour(colour) {
        setFixedSize(96, 96);
        // Lets clicks fall through to the card that holds the swatch.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The 96 px widget less 8 px on each side gives an 80 px ring. The colour disc is inset by
        // 5 more, so it is 70 px wide and leaves a 5 px dark border.
        const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8);
        p.setBrush(UIKit::INK);
        p.drawEllipse(r);
        p.setBrush(_colour);
        p.drawEllipse(r.adjusted(5, 5, -5, -5));
        p.setBrush(QColor(255, 255, 255, 110));
        const QPointF c = r.center();
        // With the centre at 48,48 the highlight starts at 27.2,25.6 and measures 14.4 by 11.2, so
        // it stays wholly above and to the left of the centre.
        p.drawEllipse(QRectF(c.x() - r.width() * 0.26, c.y() - r.height() * 0.28, r.width() * 0.18,
                             r.height() * 0.14));
    }

  private:
    QColor _colour;
};

// A camp with no entry of its own takes the map's fallback entry. That entry must exist, because
// at throws for a missing key.
QColor _camp_colour(const std::string& camp) {
    if (camp == "Les deux") return UIKit::COL_MUTED;
    const auto it = UIKit::CAMP_COLORS.find(_q(camp));
    return it != UIKit::CAMP_COLORS.end() ? it->second : UIKit::CAMP_COLORS.at(QString());
}

}  // namespace

// Builds the fixed widgets once, mostly without text; refresh at the end fills them in. Only the
// list under the tabs is rebuilt later.
WardrobeDialog::WardrobeDialog(PlayerData& player, QWidget* parent)
    : OverlayPage(QStringLiteral("wardrobe"), QStringLiteral("Atelier du tailleur"),
                  QStringLiteral("wardrobe"), parent),
      _player(player) {
    _gems = UIKit::label({}, 20, UIKit::RARITY_COLORS.at(5));
    _gems->setObjectName(QStringLiteral("gems"));
    top()->addWidget(_gems, 0, Qt::AlignRight);

    StylePanel* stage = UIKit::panel(UIKit::accent_panel(), with_alpha(UIKit::ACCENT, 0.4), 14);
    stage->setObjectName(QStringLiteral("stage"));
    InteriorArt::backdrop(stage, QStringLiteral("wardrobe"));
    auto* across = new QHBoxLayout(stage);
    const QString art = SocialArt::stage_art(QStringLiteral("dressing"), _q(_player.camp));
    _room = SocialArt::stage(QStringLiteral("dressing"), _q(_player.camp), QSize(ROOM_WIDTH, ROOM_HEIGHT));
    _room->setObjectName(QStringLiteral("room"));
    _room->setFixedSize(ROOM_WIDTH, ROOM_HEIGHT);
    // The art id is kept on the picture so that _refresh_header can tell whether the camp's art
    // has changed. The picture must stay the room's first child, since both places find it by
    // index 0; the preview is therefore added after it.
    _room->children().value(0)->setProperty("art_id", art);
    _preview = new AvatarSprite(_room);
    _preview->setObjectName(QStringLiteral("preview"));
    _preview->setup(CosmeticConfig::clean(_player.avatar), PREVIEW_SCALE);
    const int side = _preview->side();
    // Centres the square sprite in the room by hand: a side of 256 would put it at 17,22.
    _preview->setGeometry((ROOM_WIDTH - side) / 2, (ROOM_HEIGHT - side) / 2, side, side);
    across->addWidget(_room);

    auto* side_col = new QVBoxLayout;
    side_col->setSpacing(8);
    _name = UIKit::label({}, 24, UIKit::COL_TEXT, true);
    _name->setObjectName(QStringLiteral("name"));
    _title_line = UIKit::label({}, 17, UIKit::ACCENT, true);
    _title_line->setObjectName(QStringLiteral("title_line"));
    _status = UIKit::label({}, 17, UIKit::COL_MUTED, true);
    _status->setObjectName(QStringLiteral("status"));
    side_col->addWidget(_name);
    side_col->addWidget(_title_line);
    side_col->addWidget(_status);
    // The task returned by _buy_missing is dropped here, as are those of the other actions. A
    // QCoro task starts at once and runs on without an owner.
    _buy = named_button({}, QStringLiteral("buy"), [this] { _buy_missing(); });
    _buy->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    side_col->addWidget(_buy);
    _save_button = named_button(QStringLiteral("Enregistrer"), QStringLiteral("save"), [this] { _save(); });
    _save_button->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    side_col->addWidget(_save_button);
    side_col->addWidget(named_button(QStringLiteral("Saluer"), QStringLiteral("wave"),
                                     [this] { _preview->wave(0.9); }));
    side_col->addStretch(1);
    across->addLayout(side_col, 1);
    top()->addWidget(stage);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(6);
    for (const Record& s : CosmeticConfig::slots()) {
        const std::string key = get_string(s, "key");
        // The key is captured by value because the string is local to one turn of the loop.
        Button* b = named_button(_q(get_string(s, "name")), _q("tab_" + key), [this, key] { select(key); });
        _tabs[key] = b;
        tabs->addWidget(b, 1);
    }
    // "title" is added by hand as it does not come from the slots. Choosing it makes refresh show
    // the list of titles in place of the grid.
    _tabs["title"] = named_button(QStringLiteral("Titre"), QStringLiteral("tab_title"),
                                  [this] { select("title"); });
    tabs->addWidget(_tabs["title"], 1);
    top()->addLayout(tabs);

    // The draft must be filled before refresh below, which dresses the preview and works out the
    // missing pieces from it.
    _draft = CosmeticConfig::clean(_player.avatar);
    // The header follows the state while the page is shown; the grid only the page's actions.
    connect(&_player, &PlayerData::changed, this, [this] {
        // Changes that arrive while the page is hidden are ignored; open makes up for them with a
        // full refresh.
        if (isVisible()) _refresh_header();
    });
    refresh();
}

QString WardrobeDialog::title_line_text() const { return _title_line->text(); }

// Each opening starts over from the avatar the player wears, so pieces tried earlier and not saved
// are dropped, and the page returns to the outfit tab.
void WardrobeDialog::open() {
    _draft = CosmeticConfig::clean(_player.avatar);
    _slot = "outfit";
    show();
    raise();
    refresh();
    _preview->wave(0.9);
}

void WardrobeDialog::select(const std::string& slot) {
    _slot = slot;
    refresh();
}

// Redraws everything that depends on _draft, _slot or the player. The list is rebuilt too, so that
// the chosen card's frame and the figures wearing the draft stay in step with it.
void WardrobeDialog::refresh() {
    for (auto& [key, b] : _tabs) {
        b->set_state_style(ButtonState::Normal, UIKit::tab_box(key == _slot));
        // Hover gets the same box as the normal state, so the pointer does not change which tab
        // looks selected.
        b->set_state_style(ButtonState::Hover, UIKit::tab_box(key == _slot));
    }
    _preview->setup(_draft, PREVIEW_SCALE);
    _refresh_header();
    if (_slot == "title")
        _show_titles();
    else
        _fill_grid();
}

// Updates the header without touching the list, which lets it run on any change of the player
// state. The draft falls into one of three cases: it holds an event piece, it holds pieces to buy,
// or the player owns all of it and it can be saved.
void WardrobeDialog::_refresh_header() {
    _gems->set_text(QStringLiteral("%1 gemmes").arg(UIKit::fmt(_player.gems)));
    _name->set_text(_player.online ? _q(_player.username) : QStringLiteral("Toi"));
    // An empty id is not looked up. A title whose name comes back empty is shown as no title as
    // well.
    const std::string title = _player.title.empty() ? std::string() : CosmeticConfig::title_name(_player.title);
    _title_line->set_text(title.empty() ? QStringLiteral("Aucun titre affiché") : _q(title));
    // The room follows the camp the player has now.
    if (auto* picture = qobject_cast<PictureBox*>(_room->children().value(0))) {
        const QString art = SocialArt::stage_art(QStringLiteral("dressing"), _q(_player.camp));
        // The player changes for many reasons besides the camp, so the picture is loaded again
        // only when the art id differs.
        if (picture->property("art_id").toString() != art) {
            picture->set_picture(IllustratedArt::texture(art));
            picture->setProperty("art_id", art);
        }
    }

    const std::vector<MissingPiece> missing = missing_pieces(_draft, _player.cosmetics);
    QStringList names;
    std::string event_id;
    for (const MissingPiece& m : missing) {
        names << _q(m.name);
        // A single event piece in the draft is enough to choose the event case below, where the
        // purchase button only explains and cannot be pressed, even if the other pieces can be
        // bought.
        if (!m.event.empty()) event_id = m.event;
    }
    if (!event_id.empty()) {
        const std::string event = get_string(EventConfig::by_id(event_id), "name");
        _status->set_text(QStringLiteral("En essai : %1 — à gagner pendant « %2 »")
                              .arg(names.join(QStringLiteral(", ")),
                                   event.empty() ? QStringLiteral("un événement") : _q(event)));
        _buy->setText(QStringLiteral("Pièce d'événement : à gagner en jouant"));
        _buy->setEnabled(false);
        _buy->show();
        _save_button->hide();
    } else if (!missing.empty()) {
        const int64_t cost = missing_cost(missing);
        _status->set_text(QStringLiteral("En essai : %1").arg(names.join(QStringLiteral(", "))));
        _buy->setText(QStringLiteral("Acheter et porter (%1 gemmes)").arg(UIKit::fmt(cost)));
        // Having exactly the price is enough: 300 gems buy a look that costs 300, while 299 leave
        // the button disabled. It is also disabled while a purchase, a save or a title change
        // runs.
        _buy->setEnabled(_player.gems >= cost && !_busy);
        _buy->show();
        _save_button->hide();
    } else {
        // The draft was made from a cleaned avatar, so it is compared with a cleaned one.
        // Otherwise what clean alters could pass for a change made by the player.
        const bool changed = look_differs(_draft, CosmeticConfig::clean(_player.avatar));
        _status->set_text(changed ? QStringLiteral("Nouvelle apparence prête !")
                                  : QStringLiteral("C'est ton apparence actuelle."));
        _buy->hide();
        _save_button->show();
        _save_button->setEnabled(changed && !_busy);
    }
}

// Lays out the current slot's pieces in rows of COLUMNS, leaving out entries that are not objects
// and those piece_listed refuses for today's date.
void WardrobeDialog::_fill_grid() {
    begin_list();
    auto* grid_widget = new QWidget;
    grid_widget->setObjectName(QStringLiteral("grid"));
    auto* grid = new QGridLayout(grid_widget);
    grid->setSpacing(10);
    int index = 0;
    for (const Record& piece : CosmeticConfig::items(_slot)) {
        if (!piece.is_object()) continue;
        const bool owned = _player.owns_cosmetic(_slot, get_string(piece, "id"));
        if (!piece_listed(piece, owned, _player.today())) continue;
        // The index counts only the cards placed, so a piece left out leaves no gap. With three
        // columns, index 4 goes to row 1, column 1.
        grid->addWidget(_item_card(piece), index / COLUMNS, index % COLUMNS);
        ++index;
    }
    add(grid_widget);
    end_list();
}

// Chooses the picture by slot: a colour disc for hair, the piece's own art for cape, head and
// weapon, and for the rest a small figure wearing the piece.
QWidget* WardrobeDialog::_piece_picture(const Record& piece) {
    const std::string id = get_string(piece, "id");
    if (_slot == "hair_color") {
        const std::string code = swatch_color(id);
        return new Swatch(code.empty() ? UIKit::CAMP_COLORS.at(QString()) : hex_color(_q(code)));
    }
    static const std::map<std::string, std::string> PICTURES = {
        {"cape", "avatar_cape_"}, {"head", "avatar_hat_"}, {"weapon", "avatar_weapon_"}};
    const auto art = PICTURES.find(_slot);
    if (art != PICTURES.end() && !id.empty()) {
        // An id that safe_art_id refuses never becomes part of an art name. The picture keeps its
        // 128 px size in that case too, so the card's layout does not shift.
        QWidget* p = UIKit::art(safe_art_id(id) ? _q(art->second + id) : QString(), QSizeF(128, 128));
        p->setFixedSize(128, 128);
        return p;
    }
    // The figure wears the draft with this one piece swapped in, so the card shows how it goes
    // with the rest of the look. A cape, head or weapon entry with an empty id also ends up here.
    Record look = _draft;
    look[_slot] = id;
    auto* figure = new AvatarSprite;
    figure->setup(look, 4);
    figure->setFixedSize(figure->side(), figure->side());
    return figure;
}

// Three facts shape the card: chosen means the draft has the piece and sets the frame, while owned
// and worn, which means on the saved avatar, decide the tag.
QWidget* WardrobeDialog::_item_card(const Record& piece) {
    const std::string id = get_string(piece, "id");
    const std::string camp = get_string(piece, "camp");
    const bool chosen = get_string(_draft, _slot) == id;
    const bool owned = _player.owns_cosmetic(_slot, id);
    const bool worn = get_string(CosmeticConfig::clean(_player.avatar), _slot) == id;
    auto* card = new Button;
    card->setObjectName(_q("piece_" + id));
    const auto look = chosen ? UIKit::box(UIKit::accent_panel(), 14, UIKit::ACCENT, 4)
                             : UIKit::box(UIKit::COL_PANEL, 14, with_alpha(_camp_colour(camp), 0.35), 2);
    for (ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed})
        card->set_state_style(s, look);
    // The card keeps the slot it was made for, so its click does not depend on what _slot holds by
    // then.
    const std::string slot = _slot;
    connect(card, &Button::clicked, this, [this, slot, id] {
        // Ownership is not checked here, as any listed piece may be tried on. The header then
        // offers to buy what is missing.
        _draft[slot] = id;
        refresh();
        _preview->wave(0.6);
    });
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(4);
    QWidget* picture = _piece_picture(piece);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(picture, 0, Qt::AlignHCenter);
    TextLabel* name = UIKit::label(_q(get_string(piece, "name")), 17, UIKit::COL_TEXT, true, true);
    col->addWidget(name);
    const PieceTag tag = piece_tag(_slot, piece, owned, worn);
    const QColor tone = tag.tone == TagTone::good     ? UIKit::COL_GOOD
                        : tag.tone == TagTone::rarity ? UIKit::RARITY_COLORS.at(5)
                                                      : hex_color(_q(tag.color));
    TextLabel* tag_label = UIKit::label(_q(tag.text), 15, tone, true, true);
    tag_label->setObjectName(QStringLiteral("tag"));
    col->addWidget(tag_label);
    if (!camp.empty()) {
        const bool both = camp == "Les deux";
        col->addWidget(UIKit::label(both ? QStringLiteral("Lumière × Ombre") : _q(camp), 14,
                                    both ? UIKit::ACCENT : _camp_colour(camp), true, true));
    }
    // Must come after the last child is added: a label left out would take the click in place of
    // the card.
    for (QWidget* w : card->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Measured at the end so that the optional camp line is counted in the height.
    card->setMinimumHeight(col->sizeHint().height());
    return card;
}

// Lists the titles with a first button that clears the one shown. Only owned titles get a button,
// and the one on display has it disabled.
void WardrobeDialog::_show_titles() {
    begin_list();
    add(named_button(QStringLiteral("Ne pas afficher de titre"), QStringLiteral("no_title"),
                     [this] { _choose_title({}); }));
    const std::string today = _player.today();
    for (const std::string& id : CosmeticConfig::all_titles()) {
        const bool owned = std::any_of(_player.titles.begin(), _player.titles.end(), [&](const Record& t) {
            // The type is tested first because get_ref needs the entry to be a string; other
            // entries are passed over.
            return t.is_string() && t.get_ref<const std::string&>() == id;
        });
        if (!title_listed(id, owned, today)) continue;
        const bool shown = _player.title == id;
        StylePanel* row = UIKit::panel(shown ? UIKit::accent_panel() : UIKit::COL_PANEL,
                                       shown ? UIKit::ACCENT : QColor(Qt::transparent), 12);
        row->setObjectName(_q("title_" + id));
        auto* across = new QHBoxLayout(row);
        auto* texts = new QVBoxLayout;
        texts->addWidget(UIKit::label(_q(CosmeticConfig::title_name(id)), 19,
                                      owned ? UIKit::ACCENT : UIKit::COL_MUTED, true));
        texts->addWidget(UIKit::label(
            (owned ? QStringLiteral("Obtenu · ") : QStringLiteral("À gagner · ")) +
                _q(CosmeticConfig::title_how(id)),
            15, UIKit::COL_MUTED, true));
        across->addLayout(texts, 1);
        if (owned) {
            Button* b = named_button(shown ? QStringLiteral("Affiché") : QStringLiteral("Afficher"),
                                     QStringLiteral("show_title"), [this, id] { _choose_title(id); });
            b->setEnabled(!shown);
            across->addWidget(b, 0, Qt::AlignVCenter);
        }
        add(row);
    }
    end_list();
}

// Buys the missing pieces one after another, then saves the look. The first refusal ends it:
// pieces already bought are not undone, the draft is kept, and refresh works out again what is
// missing.
QCoro::Task<void> WardrobeDialog::_buy_missing() {
    if (_busy) co_return;
    // The page may be destroyed while a call is awaited. The guard must be checked after each
    // co_await, before any member is touched.
    QPointer<WardrobeDialog> self(this);
    _busy = true;
    _refresh_header();
    // The list is taken once and lives in the coroutine, so purchases that alter the player's
    // cosmetics do not disturb the loop.
    const std::vector<MissingPiece> missing = missing_pieces(_draft, _player.cosmetics);
    for (const MissingPiece& m : missing) {
        const bool bought = co_await _player.buy_cosmetic(m.slot, m.id);
        if (!self) co_return;
        if (!bought) {
            _busy = false;
            refresh();
            co_return;
        }
    }
    // Must be cleared before the call, because _save returns at once while _busy is set.
    _busy = false;
    co_await _save();
}

QCoro::Task<void> WardrobeDialog::_save() {
    if (_busy) co_return;
    QPointer<WardrobeDialog> self(this);
    _busy = true;
    const bool saved = co_await _player.set_avatar(_draft);
    if (!self) co_return;
    _busy = false;
    if (saved) {
        Q_EMIT _player.notice(QStringLiteral("Nouvelle apparence enregistrée !"));
        // The draft is read back from the player so that it matches what is now worn. After a
        // failed save it is left as it was, and the player can try again.
        _draft = CosmeticConfig::clean(_player.avatar);
        _preview->wave(0.9);
    }
    refresh();
}

// The id is taken by value so that the coroutine owns it: the button whose click passed it may be
// gone before the call returns.
QCoro::Task<void> WardrobeDialog::_choose_title(std::string id) {
    if (_busy) co_return;
    QPointer<WardrobeDialog> self(this);
    _busy = true;
    co_await _player.set_title(id);
    if (!self) co_return;
    _busy = false;
    refresh();
}

void install_wardrobe_dialog() {
    // The player instance is looked up when the page is created, not when the factory is
    // registered.
    shell_factories().overlays[QStringLiteral("wardrobe")] = []() -> Overlay* {
        return new WardrobeDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
