// The team screen: its page, the refresh from the player state, the card taps, the preset
// actions and the rename through the field or the hosting page's name editor.

#include "screens/team_screen.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dialogs/gear_dialog.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/combat_config.h"
#include "rules/strategy_config.h"
#include "screens/hero_sheet.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/main_screen.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& s) { return QString::fromStdString(s); }

void _clear(QLayout* layout) {
    // Widgets are deleted at once, not later, so a card's `destroyed` handler has already removed
    // it from the maps when the caller starts to add new ones. Items without a widget, such as
    // spacers, give a null pointer, which delete accepts.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

bool _in(const Record& list, const std::string& id) {
    // A value that is not an array counts as an empty list. The id is wrapped in a Record so that
    // it is compared as a string value with each element.
    return list.is_array() && std::find(list.begin(), list.end(), Record(id)) != list.end();
}

// The preset slots the strategy data asks for; at least one, so that the list is never empty.
int _slots_wanted() {
    const Record& v = get_value(StrategyConfig::config(), "team_presets");
    const int64_t n = v.is_number() ? to_int(v, 1) : 1;
    // The value is clamped in 64 bits before it is narrowed to int: 0 becomes 1 and 5000 becomes
    // 1000. A setting that is not a number has already fallen back to 1.
    return static_cast<int>(std::clamp<int64_t>(n, 1, 1000));
}

}  // namespace

TeamScreen::TeamScreen(PlayerData& player, QWidget* parent)
    : HubScreen(QStringLiteral("team"), parent), _player(player) {
    // The slot count and _field_hidden must both be set before _build(), which reads them to fill
    // the preset list and to show or hide the name field.
    _slot_count = _slots_wanted();
    // The page's name editor replaces the field for the screen's whole life when it is there
    // and supported as the screen is built.
    PageHost& host = page_host();
    _field_hidden = build_kind(host) == BuildKind::web && host.has_object(PAGE_OBJECT) &&
                    page_truth(host.get_property(PAGE_OBJECT, "supported"));
    // The page, then the sheet over it, then the gear dialog over both.
    _build();
    // Qt stacks later siblings above earlier ones, so the order of creation decides what covers
    // what. Both overlays must also exist before the first refresh(), which asks the sheet whether
    // it is hidden.
    _sheet = new HeroSheet(_player, this);
    _gear = new GearDialog(_player, this);
    // The sheet does not know the gear dialog; these callbacks are the link between them, and the
    // screen passes the hero, slot or item on.
    _sheet->on_pick = [this](const QString& hero, const QString& slot) { _gear->open_pick(hero, slot); };
    _sheet->on_item = [this](const QString& uid) { _gear->open_item(uid); };
    _sheet->on_refused = [this] { _hint->set_text(QString::fromUtf8(HINT_FULL)); };
    // Any change of the player state rebuilds the whole view. The actions below therefore need not
    // update labels or cards themselves.
    connect(&_player, &PlayerData::changed, this, [this] { refresh(); });
    InteriorArt::schedule(this, QStringLiteral("team"));
    refresh();
}

TeamScreen::~TeamScreen() {
    // The cards go while the maps that their destruction updates are still there.
    delete _scroll;
}

QComboBox* TeamScreen::filter(const std::string& key) const {
    // Looked up with find() because operator[] would add a null entry for an unknown key, and the
    // loops over _filters dereference each box.
    const auto it = _filters.find(key);
    return it == _filters.end() ? nullptr : it->second;
}

// ---- Build -------------------------------------------------------------------------------------

void TeamScreen::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("team_scroll"));
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(_scroll);

    _page = new QWidget;
    _page->setObjectName(QStringLiteral("team_page"));
    auto* col = new QVBoxLayout(_page);
    col->setContentsMargins(16, 12, 16, 16);
    col->setSpacing(10);
    _scroll->setWidget(_page);

    // 1. The room header.
    col->addWidget(InteriorArt::header(QStringLiteral("team"), QStringLiteral("Quartier des héros"),
                                       QStringLiteral("Prépare ta formation et explore ta collection.")));

    auto named = [](Button* b, const char* name) {
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    // 2. Title and the two team actions.
    auto* title = new QHBoxLayout;
    title->addWidget(UIKit::label(QStringLiteral("Formation"), 30, UIKit::COL_TEXT), 1);
    _team_up = named(UIKit::small_button(QStringLiteral("Monter l'équipe"), [this] { _run(Act::team_up); }),
                     "team_up");
    _best = named(UIKit::small_button(QStringLiteral("Meilleure équipe"), [this] { _run(Act::best); }),
                  "best_team");
    title->addWidget(_team_up);
    title->addWidget(_best);
    col->addLayout(title);

    // 3. Power.
    _power = UIKit::label({}, 20, UIKit::ACCENT);
    _power->setObjectName(QStringLiteral("power_line"));
    col->addWidget(_power);

    // 4. Camp.
    auto* camp = new QHBoxLayout;
    _camp = UIKit::label({}, 17, UIKit::COL_TEXT);
    _camp->setObjectName(QStringLiteral("camp_line"));
    camp->addWidget(_camp, 1);
    camp->addWidget(named(UIKit::small_button(QStringLiteral("Changer de camp"),
                                              [this] {
                                                  // The main screen is searched among the ancestors,
                                                  // so the button works however deeply this screen is
                                                  // nested. If no ancestor is a MainScreen, the tap
                                                  // does nothing.
                                                  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
                                                      if (auto* m = qobject_cast<MainScreen*>(w)) {
                                                          m->open_camp_screen(true);
                                                          return;
                                                      }
                                                  }
                                              }),
                          "change_camp"));
    col->addLayout(camp);

    // 5. Resources, inventory and the test tool.
    auto* res = new QHBoxLayout;
    _resources = new QWidget;
    _resources->setObjectName(QStringLiteral("resources"));
    auto* pills = new QHBoxLayout(_resources);
    pills->setContentsMargins(0, 0, 0, 0);
    res->addWidget(_resources);
    res->addStretch(1);
    res->addWidget(named(UIKit::small_button(QStringLiteral("Inventaire"),
                                             [this] { _gear->open_inventory(QStringLiteral("items")); }),
                         "inventory"));
    _test = named(UIKit::small_button(QStringLiteral("+ ressources (test)"), [this] { _run(Act::test); }),
                  "test_resources");
    res->addWidget(_test);
    col->addLayout(res);

    // 6-7. Formation and synergies.
    _formation = new QWidget;
    _formation->setObjectName(QStringLiteral("formation"));
    auto* form = new QHBoxLayout(_formation);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    col->addWidget(_formation, 0, Qt::AlignLeft);
    _synergy = UIKit::label({}, 16, UIKit::COL_MUTED, true);
    _synergy->setObjectName(QStringLiteral("synergy_line"));
    col->addWidget(_synergy);

    // 8. Presets.
    auto* presets = new QHBoxLayout;
    _presets = new QComboBox;
    _presets->setObjectName(QStringLiteral("presets"));
    for (int i = 0; i < _slot_count; ++i) _presets->addItem(QStringLiteral("Équipe %1").arg(i + 1));
    // Connected only after the items are in: adding the first item to an empty combo box moves the
    // index from -1 to 0, and the handler would call refresh() while the widgets below do not
    // exist yet.
    connect(_presets, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An empty combo box reports -1, which must not become a slot index.
        _slot = std::max(0, index);
        refresh();
    });
    presets->addWidget(_presets, 1);
    _save = named(UIKit::small_button(QStringLiteral("Enregistrer ici"), [this] { _run(Act::save); }),
                  "preset_save");
    _load = named(UIKit::small_button(QStringLiteral("Utiliser"), [this] { _run(Act::load); }), "preset_load");
    presets->addWidget(_save);
    presets->addWidget(_load);
    col->addLayout(presets);
    _preset_info = UIKit::label({}, 15, UIKit::COL_MUTED, true);
    _preset_info->setObjectName(QStringLiteral("preset_info"));
    col->addWidget(_preset_info);

    // 9. Name.
    auto* name = new QHBoxLayout;
    _name = new QLineEdit;
    _name->setObjectName(QStringLiteral("preset_name"));
    _name->setPlaceholderText(QStringLiteral("Nom de cette équipe"));
    UIKit::limit_length(_name, NAME_LENGTH);
    // The field stays in the layout even when hidden, because the page's editor puts its answer
    // into it and _rename_with_field() reads the name from there.
    _name->setVisible(!_field_hidden);
    name->addWidget(_name, 1);
    _rename_button = named(UIKit::small_button(QStringLiteral("Renommer"), [this] { _rename(); }),
                           "preset_rename");
    name->addWidget(_rename_button);
    col->addLayout(name);

    // 10. Hint.
    _hint = UIKit::label(QString::fromUtf8(HINT), 18, UIKit::COL_TEXT, true);
    _hint->setObjectName(QStringLiteral("collection_hint"));
    col->addWidget(_hint);

    // 11. Sorting.
    auto* sort = new QHBoxLayout;
    sort->addWidget(UIKit::label(QStringLiteral("Trier :"), 17, UIKit::COL_MUTED));
    const std::pair<const char*, const char*> modes[] = {
        {"power", "Puissance"}, {"rarity", "Rareté"}, {"level", "Niveau"}};
    for (const auto& [mode, caption] : modes) {
        const std::string m = mode;
        // The button only records the mode and refreshes; the order is applied in _refresh_grid()
        // and the active tab is marked in _refresh_sort_buttons(). The mode is captured as its own
        // string.
        Button* b = UIKit::small_button(QString::fromUtf8(caption), [this, m] {
            _sort = m;
            refresh();
        });
        b->setObjectName(QStringLiteral("sort_") + QString::fromUtf8(mode));
        _sort_buttons[m] = b;
        sort->addWidget(b);
    }
    sort->addStretch(1);
    col->addLayout(sort);

    // 12. Search.
    _search = new QLineEdit;
    _search->setObjectName(QStringLiteral("search"));
    _search->setPlaceholderText(QStringLiteral("Rechercher un héros…"));
    connect(_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    col->addWidget(_search);

    // 13. Filters.
    auto* filters = new QWidget;
    _build_filters(filters);
    col->addWidget(filters);

    // 14. The grid.
    _grid_host = new QWidget;
    _grid_host->setObjectName(QStringLiteral("collection_grid"));
    _grid = new QGridLayout(_grid_host);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(10);
    col->addWidget(_grid_host, 0, Qt::AlignHCenter);
    col->addStretch(1);
}

void TeamScreen::_build_filters(QWidget* host) {
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    std::vector<std::pair<QString, QString>> elements;
    const Record& names = get_array(StrategyConfig::config(), "elements");
    // Entries that are not strings are skipped, since get<std::string>() would throw on them. An
    // element's name serves both as the shown text and as the filter value.
    for (const Record& e : names)
        if (e.is_string()) elements.emplace_back(_q(e.get<std::string>()), _q(e.get<std::string>()));
    const std::vector<std::pair<QString, QString>> roles = {
        {QStringLiteral("Attaquant"), QStringLiteral("Attaquant")},
        {QStringLiteral("Tank"), QStringLiteral("Tank")},
        {QStringLiteral("Soutien"), QStringLiteral("Soutien")},
        {QStringLiteral("Contrôle"), QStringLiteral("Contrôle")}};
    const std::vector<std::pair<QString, QString>> rarities = {
        {QStringLiteral("★★★"), QStringLiteral("3")},
        {QStringLiteral("★★★★"), QStringLiteral("4")},
        {QStringLiteral("★★★★★"), QStringLiteral("5")}};
    const std::vector<std::pair<QString, QString>> camps = {
        {QStringLiteral("Lumière"), QStringLiteral("Lumière")},
        {QStringLiteral("Ombre"), QStringLiteral("Ombre")}};
    // The tuples point at the vectors above instead of copying them, which holds because the boxes
    // are filled before this function returns.
    const std::tuple<const char*, const char*, const std::vector<std::pair<QString, QString>>*> lists[] = {
        {"element", "Tous les éléments", &elements},
        {"role", "Tous les rôles", &roles},
        {"rarity", "Toutes les raretés", &rarities},
        {"camp", "Tous les camps", &camps}};
    int i = 0;
    for (const auto& [key, first, entries] : lists) {
        auto* box = new QComboBox;
        box->setObjectName(QStringLiteral("filter_") + QString::fromUtf8(key));
        // The first entry carries an empty string as its data, so choosing it hands
        // _refresh_grid() an empty value for this key.
        box->addItem(QString::fromUtf8(first), QString());
        for (const auto& [text, value] : *entries) box->addItem(text, value);
        // As with the presets, the connection follows the items so that filling a box does not
        // trigger a refresh of a half-built page.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
        _filters[key] = box;
        // Two boxes per row: the third one, i = 2, goes to row 1, column 0. The four boxes fill
        // rows 0 and 1, which leaves row 2 for the clear button across both columns.
        grid->addWidget(box, i / 2, i % 2);
        ++i;
    }
    Button* clear = UIKit::small_button(QStringLiteral("Effacer les filtres"), [this] { _clear_filters(); });
    clear->setObjectName(QStringLiteral("clear_filters"));
    grid->addWidget(clear, 2, 0, 1, 2);
}

void TeamScreen::_clear_filters() {
    {
        // With the signals blocked, resetting the search and the four boxes leads to the single
        // refresh() at the end instead of up to five, each of which would rebuild every card.
        const QSignalBlocker quiet(_search);
        _search->clear();
    }
    for (auto& [key, box] : _filters) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(0);
    }
    refresh();
}

// ---- Refresh -----------------------------------------------------------------------------------

void TeamScreen::showEvent(QShowEvent* event) {
    HubScreen::showEvent(event);
    refresh();
}

void TeamScreen::resizeEvent(QResizeEvent* event) {
    HubScreen::resizeEvent(event);
    // The overlays are in no layout, so nothing else makes them follow the screen's size.
    _sheet->setGeometry(rect());
    _gear->setGeometry(rect());
}

void TeamScreen::refresh() {
    ++_refreshes;
    // The presets come first because this call may put _slot back to 0, and the preset's
    // description further down is read for _slot.
    _refresh_presets();
    _power->set_text(QStringLiteral("Puissance de l'équipe : %1").arg(UIKit::fmt(_player.team_power())));
    _refresh_camp();
    _refresh_resources();
    const Record units = _player.team_units();
    const SynergyLine syn = synergy_line(units);
    _synergy->set_text(syn.text);
    _synergy->set_color(syn.active ? UIKit::COL_GOOD : UIKit::COL_MUTED);
    const PresetInfo info = preset_info(_player, _slot);
    _preset_info->set_text(info.text);
    // Whether the slot is empty is kept as a property on the button so that _set_busy() can
    // combine it with the busy state, both now and when an action ends.
    _load->setProperty("empty", info.empty);
    _refresh_formation();
    _refresh_sort_buttons();
    _refresh_grid();
    // A refresh can arrive in the middle of an action, through the player's change signal. Passing
    // the current state again updates the load button for the new slot without releasing the
    // others early.
    _set_busy(_busy);
    // isHidden() looks at the sheet's own state and not at its parents', so an opened sheet is
    // filled again even while the screen around it is not visible.
    if (!_sheet->isHidden()) _sheet->schedule_fill();
}

void TeamScreen::_refresh_presets() {
    const Record& names = _player.team_preset_names;
    QStringList texts;
    if (names.is_array())
        for (size_t i = 0; i < names.size(); ++i)
            texts << (names[i].is_string() ? _q(names[i].get<std::string>())
                                           : QStringLiteral("Équipe %1").arg(i + 1));
    if (texts.isEmpty())
        for (int i = 0; i < _slot_count; ++i) texts << QStringLiteral("Équipe %1").arg(i + 1);
    // The list may have become shorter since the slot was chosen; the first slot is the fallback,
    // and texts has at least one entry here.
    if (_slot >= texts.size()) _slot = 0;
    {
        // Without the blocker, refilling the list or setting the index would emit
        // currentIndexChanged, whose handler calls refresh() and so comes back here.
        const QSignalBlocker quiet(_presets);
        // The items are compared first so that the list is left alone when the names have not
        // changed, instead of being emptied and refilled at every refresh.
        bool same = _presets->count() == texts.size();
        for (int i = 0; same && i < texts.size(); ++i) same = _presets->itemText(i) == texts[i];
        if (!same) {
            _presets->clear();
            _presets->addItems(texts);
        }
        _presets->setCurrentIndex(_slot);
    }
    // A field with the focus may hold a name being typed, and a refresh caused by something else
    // must not overwrite it.
    if (!_name->hasFocus()) {
        const QSignalBlocker quiet(_name);
        _name->setText(texts.value(_slot));
    }
}

void TeamScreen::_refresh_camp() {
    if (_player.camp.empty()) {
        _camp->set_text(QStringLiteral("Aucun camp choisi"));
        _camp->setToolTip({});
        return;
    }
    int64_t sworn = 0;
    for (const Record& u : _player.team_units())
        if (get_bool(u, "allegiance")) ++sworn;
    _camp->set_text(QStringLiteral("%1 · %2 héros avec allégeance").arg(_q(_player.camp)).arg(sworn));
    const CampPassive* passive = CombatConfig::camp(_player.camp);
    // The name is passed with its length, so it need not end in a null byte. A camp without a
    // passive clears the tooltip, which would otherwise keep the previous camp's text.
    _camp->setToolTip(passive ? QString::fromUtf8(passive->name.data(), int(passive->name.size())) : QString());
}

void TeamScreen::_refresh_resources() {
    QLayout* pills = _resources->layout();
    _clear(pills);
    pills->addWidget(UIKit::resource_pill(QStringLiteral("or"), _player.gold));
    pills->addWidget(UIKit::resource_pill(QStringLiteral("potions"), _player.potions));
    pills->addWidget(UIKit::resource_pill(QStringLiteral("pierres"), _player.stones));
    _test->setVisible(_player.test_tools_allowed());
}

QWidget* TeamScreen::_card(const Record& unit, bool highlight, bool dim) {
    StylePanel* card = UIKit::hero_card(unit, CARD_WIDTH, highlight);
    const std::string id = get_string(unit, "id");
    card->setObjectName(QStringLiteral("card_") + _q(id));
    if (dim) {
        auto* fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(0.85);
        card->setGraphicsEffect(fade);
    }
    // The screen receives the card's mouse events in eventFilter() and finds the hero there
    // through _card_hero, so a card must be in that map before it can react to a tap.
    card->installEventFilter(this);
    _card_hero[card] = id;
    // Cards are destroyed at each refresh. Dropping their entries keeps a stale address from
    // matching a new object that happens to be allocated in the same place. The handler uses the
    // pointer only as a key, since the card's own part is already gone by then.
    connect(card, &QObject::destroyed, this, [this](QObject* o) {
        _card_hero.erase(o);
        _press.erase(o);
    });
    return card;
}

void TeamScreen::_refresh_formation() {
    QLayout* row = _formation->layout();
    _clear(row);
    const Record units = _player.team_units();
    int shown = 0;
    for (const Record& u : units) {
        // Units beyond TEAM_SIZE are not shown, and the second loop continues from the same
        // counter, so the row has exactly TEAM_SIZE places: a team of two gets two cards and
        // TEAM_SIZE - 2 free panels.
        if (shown >= PlayerState::TEAM_SIZE) break;
        row->addWidget(_card(u, true, false));
        ++shown;
    }
    for (; shown < PlayerState::TEAM_SIZE; ++shown) {
        StylePanel* free = UIKit::panel(UIKit::COL_PANEL, QColor(255, 255, 255, 40), 10);
        free->setObjectName(QStringLiteral("free_slot"));
        free->setFixedWidth(CARD_WIDTH);
        free->setMinimumHeight(200);
        auto* l = new QVBoxLayout(free);
        l->addWidget(UIKit::label(QStringLiteral("Libre"), 18, UIKit::COL_MUTED, false, true));
        row->addWidget(free);
    }
}

void TeamScreen::_refresh_sort_buttons() {
    for (auto& [mode, b] : _sort_buttons) {
        const bool active = mode == _sort;
        b->set_state_style(ButtonState::Normal, UIKit::tab_box(active));
        // The hover style is set to the same box as the normal one, so a tab does not lose its
        // active or inactive look under the pointer.
        b->set_state_style(ButtonState::Hover, UIKit::tab_box(active));
    }
}

void TeamScreen::_refresh_grid() {
    _clear(_grid);
    _grid_ids.clear();
    UnitFilters chosen;
    // The data behind the entry is read, not its caption: three stars arrive as "3".
    for (const auto& [key, box] : _filters) chosen[key] = box->currentData().toString().toStdString();
    const Record shown = filter_units(sort_units(_player.owned_units(), _sort), _search->text(), chosen);
    const Record& team = _player.team;
    int i = 0;
    for (const Record& u : shown) {
        const std::string id = get_string(u, "id");
        const bool member = _in(team, id);
        // Team members are both highlighted and dimmed in the collection, whereas the formation
        // row highlights its cards without dimming them.
        _grid->addWidget(_card(u, member, member), i / GRID_COLUMNS, i % GRID_COLUMNS);
        _grid_ids.push_back(id);
        ++i;
    }
}

bool TeamScreen::eventFilter(QObject* watched, QEvent* event) {
    const auto hero = _card_hero.find(watched);
    if (hero != _card_hero.end()) {
        // The card only watches: the events go on to the page behind, so a drag scrolls it.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            // The position is taken in scene coordinates because a drag scrolls the page and moves
            // the card along with the pointer; measured inside the card, such a drag would look
            // like no movement.
            if (e->button() == Qt::LeftButton) _press[watched] = e->scenePosition();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            const auto at = _press.find(watched);
            // A release counts only if its press was seen on the same card.
            if (e->button() == Qt::LeftButton && at != _press.end()) {
                const QPointF d = e->scenePosition() - at->second;
                _press.erase(at);
                // A press at (100, 200) released at (103, 204) has moved 5, which is a tap if
                // TAP_SLOP is larger; a longer way is taken as a drag.
                if (std::hypot(d.x(), d.y()) < TAP_SLOP) {
                    // The id is copied because a refresh before the timer fires may delete the
                    // card and its map entry.
                    const QString id = _q(hero->second);
                    // After the event: the sheet's fill must not run inside the card's handler.
                    QTimer::singleShot(0, this, [this, id] { open_detail(id); });
                }
            }
        }
    }
    return HubScreen::eventFilter(watched, event);
}

void TeamScreen::open_detail(const QString& hero_id) { _sheet->show_hero(hero_id); }

// ---- Actions -----------------------------------------------------------------------------------

void TeamScreen::_set_busy(bool busy) {
    _busy = busy;
    for (Button* b : {_team_up, _best, _test, _save, _rename_button}) b->setEnabled(!busy);
    // The load button needs both conditions: no action running, and a preset in the chosen slot
    // according to the last refresh.
    _load->setEnabled(!busy && !_load->property("empty").toBool());
}

QCoro::Task<void> TeamScreen::_run(Act act) {
    // One action at a time: the flag is set before the first co_await, so a second tap while the
    // first action waits returns here.
    if (_busy) co_return;
    QPointer<TeamScreen> self(this);
    // The slot is copied before waiting, so the action concerns the slot chosen at the tap even if
    // another one is selected meanwhile.
    const int64_t slot = _slot;
    _set_busy(true);
    bool saved = false;
    try {
        switch (act) {
            case Act::team_up: co_await _player.level_up_team(); break;
            case Act::best: co_await _player.auto_team(); break;
            case Act::test: co_await _player.add_test_resources(); break;
            case Act::save: saved = co_await _player.save_team_preset(slot); break;
            case Act::load: co_await _player.load_team_preset(slot); break;
        }
    } catch (...) {
        // Errors end here so that the code below still runs and the buttons are released. The only
        // visible outcome is then that the notice does not appear.
        saved = false;
    }
    // The screen may have been destroyed during the wait. Nothing of it, not even _player, may be
    // touched before this check.
    if (!self) co_return;
    _set_busy(false);
    if (saved) Q_EMIT _player.notice(QString::fromUtf8(SAVED));
}

void TeamScreen::_rename() {
    if (_busy) return;
    PageHost& host = page_host();
    if (build_kind(host) == BuildKind::web && host.has_object(PAGE_OBJECT) &&
        page_truth(host.get_property(PAGE_OBJECT, "supported"))) {
        const Record& names = _player.team_preset_names;
        const std::string current =
            names.is_array() && static_cast<size_t>(_slot) < names.size() && names[static_cast<size_t>(_slot)].is_string()
                ? names[static_cast<size_t>(_slot)].get<std::string>()
                : std::string();
        // The callback is kept in a member because the host is given only what weak_callback()
        // makes of it. A further rename replaces it.
        _page_answer = std::make_shared<PageCallback>([this](const PageArgs& args) {
            if (args.size() != 1) return;
            _name->setText(_q(page_text(args[0])));
            // The save starts from the event loop, once the page's callback has returned, and with
            // `this` as the context the timer is dropped if the screen is destroyed first.
            QTimer::singleShot(0, this, [this] { _rename_with_field(); });
        });
        host.call(PAGE_OBJECT, "editName", {Record(current)}, weak_callback(_page_answer));
        return;
    }
    _rename_with_field();
}

QCoro::Task<void> TeamScreen::_rename_with_field() {
    // Checked again because the page's answer can come long after _rename() looked, when another
    // action may be running.
    if (_busy) co_return;
    QPointer<TeamScreen> self(this);
    _set_busy(true);
    bool done = false;
    try {
        done = co_await _player.rename_team_preset(_slot, _name->text().toStdString());
    } catch (...) {
        done = false;
    }
    if (!self) co_return;
    if (done) {
        // The focus must go before the refresh: _refresh_presets() leaves a focused field alone,
        // so the stored name would not be copied back into it.
        _name->clearFocus();
        refresh();
        Q_EMIT _player.notice(QString::fromUtf8(RENAMED));
    }
    // Released on both outcomes; after a refused or failed rename the typed text is still in the
    // field, ready for another try.
    _set_busy(false);
}

void install_team_screen() {
    shell_factories().screens[QStringLiteral("team")] = []() -> HubScreen* {
        // The player is looked up when the factory runs, not when it is installed, so PlayerData
        // needs to exist only by the time the screen is built.
        return new TeamScreen(*PlayerData::instance());
    };
}

}  // namespace ardanel
