// The hero sheet: its layer, the content rebuilt at each fill, and its four actions.

#include "screens/hero_sheet.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/awakening_config.h"
#include "rules/combat_config.h"
#include "rules/gacha_config.h"
#include "rules/gear_config.h"
#include "rules/hero_kits.h"
#include "rules/stage_data.h"
#include "screens/team_view.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& s) { return QString::fromStdString(s); }

// A rarity missing from the table takes the colour of rarity 3, so that entry must exist. The
// sheet uses the same 3 as its default when a record gives no rarity.
QColor _rarity_color(int64_t rarity) {
    const auto it = UIKit::RARITY_COLORS.find(static_cast<int>(rarity));
    return it == UIKit::RARITY_COLORS.end() ? UIKit::RARITY_COLORS.at(3) : it->second;
}

// Held between 0 and 10: -2 gives no star and 14 gives ten.
QString _stars(int64_t n) { return QString(QStringLiteral("★")).repeated(int(std::clamp<int64_t>(n, 0, 10))); }

// The team is a list of hero ids, so the id is wrapped in a Record to compare like with like. A
// team that is not a list contains nobody.
bool _in_team(const Record& team, const std::string& id) {
    return team.is_array() && std::find(team.begin(), team.end(), Record(id)) != team.end();
}

// The text of a kit entry, empty when it is missing or not a text.
std::string _text_of(const Record& rec, const char* key) {
    const Record& v = get_value(rec, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

// The row has no parent yet. The caller must add it to a layout, which then takes ownership.
QHBoxLayout* _row() {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    return row;
}

}  // namespace

// Sets up the lasting frame only: dark layer, centred panel and scroll area. The content comes
// with the first show_hero. The player is held by reference and has to outlive the sheet.
HeroSheet::HeroSheet(PlayerData& player, QWidget* parent) : QWidget(parent), _player(player) {
    setObjectName(QStringLiteral("hero_sheet"));
    // An explicitly hidden child stays hidden when its parent is shown. Qt also holds back a
    // hidden widget's resize event until it is shown, so resizeEvent finds _dim and _panel already
    // set.
    hide();
    if (parent) setGeometry(parent->rect());
    // The dark layer is in no layout, so its geometry is set by hand here and again at each
    // resize.
    _dim = new ColorRect(QColor(0, 0, 0, 184), this);
    _dim->setGeometry(rect());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 18, 24, 18);
    auto* panel = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT, 16);
    panel->setMaximumWidth(900);
    _panel = panel;
    outer->addWidget(panel, 1, Qt::AlignHCenter);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea;
    // With a resizable content widget and no horizontal bar, the content follows the width of the
    // view and long texts wrap. Only vertical scrolling is left.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(_scroll, 1);
}

void HeroSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _dim->setGeometry(rect());
    // Keeps the dark layer behind its sibling, the panel, which it would otherwise be able to
    // cover.
    _dim->lower();
    // The 48 is the two side margins of 24 set in the constructor. A sheet 600 wide gives the
    // panel at least 552, one 1200 wide stops at 900, and one narrower than 48 gives 0 rather than
    // a negative width.
    _panel->setMinimumWidth(std::min(900, std::max(0, width() - 48)));
}

// A press left unaccepted would be passed on to the parent widget.
void HeroSheet::mousePressEvent(QMouseEvent* event) {
    // The dark layer around the panel takes presses and does nothing with them.
    event->accept();
}

// The id is stored first because fill reads it. Showing comes before filling, since fill hides the
// sheet when the hero is not in the collection; the other way round would leave an empty sheet
// open.
void HeroSheet::show_hero(const QString& id) {
    _hero = id;
    // The sheet does not follow its parent's size by itself, so it takes the current size at each
    // opening.
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    fill();
}

void HeroSheet::close() { hide(); }

// Gathers several changes into one rebuild: three calls before the event loop runs again cause a
// single fill. With the sheet as its context, the timer's callback is dropped if the sheet is
// destroyed first.
void HeroSheet::schedule_fill() {
    if (_fill_queued) return;
    _fill_queued = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before filling, so that a request made during the fill queues another one. The
        // sheet may have been closed since the request, hence the test that follows.
        _fill_queued = false;
        if (!isHidden()) fill();
    });
}

// ---- Content -----------------------------------------------------------------------------------

TextLabel* HeroSheet::_line(const QString& text, int size, const QColor& color, bool wrap) {
    // Adds to the layout of the current content, so it works only once fill has created _lines.
    // The label is returned so that callers can name it.
    TextLabel* l = UIKit::label(text, size, color, wrap);
    _lines->addWidget(l);
    return l;
}

// The button is not placed anywhere yet: the caller adds it to a row. It follows the busy state
// only if the caller also puts it in _actions.
Button* HeroSheet::_button(const QString& text, const QString& name, std::function<void()> press) {
    Button* b = UIKit::small_button(text, std::move(press));
    b->setObjectName(name);
    return b;
}

// Rebuilds the content from the player's current state instead of patching labels, so each action
// can simply end with a fill. The row helpers below append in order to _lines, which makes their
// call order the display order.
void HeroSheet::fill() {
    ++_fills;
    // These pointers lead to buttons of the old content. They are dropped before that content is
    // freed, also for the early return further down, so _set_busy never reaches a deleted button.
    _actions.clear();
    // The old content leaves at once and is freed after the event: a fill may follow a press
    // of one of its own buttons.
    if (QWidget* old = _scroll->takeWidget()) {
        // takeWidget hands ownership back, so the old content has to be deleted here.
        old->hide();
        old->deleteLater();
    }
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("sheet_content"));
    _lines = new QVBoxLayout(_content);
    _lines->setContentsMargins(8, 8, 8, 8);
    _lines->setSpacing(8);
    // Qt wants the content's layout in place before setWidget, otherwise the content may not
    // appear.
    _scroll->setWidget(_content);

    const std::string id = _hero.toStdString();
    // Two records are needed: unit is the hero as the player has it, entry is the hero's base
    // record, from which the next level and the awakening passives are worked out.
    const Record unit = _player.owns(id) ? _player.hero_unit(id) : Record::object();
    const Record& entry = get_object(_player.heroes_by_id, id);
    if (unit.empty() || entry.empty()) {
        // The hero left the collection (or never was in it): nothing to show.
        hide();
        return;
    }
    const int64_t rarity = get_int(unit, "rarity", 3);
    const int awakening = static_cast<int>(get_int(unit, "awakening"));
    const QColor rarity_color = _rarity_color(rarity);

    // 1. Stars and name.
    auto* head = _row();
    head->addWidget(UIKit::label(_stars(rarity), 26, rarity_color));
    head->addWidget(UIKit::label(_q(get_string(unit, "name")), 30, UIKit::COL_TEXT), 1);
    _lines->addLayout(head);

    // 2. Portrait and identity.
    auto* ident = _row();
    ident->addWidget(UIKit::illustrated_portrait(_hero, 150));
    auto* who = new QVBoxLayout;
    who->setSpacing(6);
    const QString element = _q(get_string(unit, "element"));
    // An element without a colour of its own is written in the normal text colour.
    const auto ec = UIKit::ELEMENT_COLORS.find(element);
    who->addWidget(UIKit::label(QStringLiteral("%1 · %2").arg(element, _q(get_string(unit, "role"))),
                                20, ec == UIKit::ELEMENT_COLORS.end() ? UIKit::COL_TEXT : ec->second));
    const bool allegiance = get_bool(unit, "allegiance");
    TextLabel* tag = UIKit::camp_tag(_q(get_string(unit, "camp")), allegiance, 16);
    tag->set_alignment(Qt::AlignLeft | Qt::AlignVCenter);
    who->addWidget(tag);
    if (allegiance) {
        // Rounded rather than cut, because a fraction times 100 can fall just short: 0.29 * 100 is
        // slightly under 29 in floating point and would print as 28.
        who->addWidget(UIKit::label(QStringLiteral("Allié de ton camp : PV et attaque +%1 %")
                                        .arg(std::lround(CombatConfig::ALLEGIANCE_BONUS * 100)),
                                    16, UIKit::COL_GOOD, true));
    } else if (!_player.camp.empty()) {
        // Shown only if the player has a camp. Without one, neither of the two allegiance texts
        // appears.
        who->addWidget(UIKit::label(QStringLiteral("Héros de l'autre camp : pas de bonus d'allégeance"),
                                    16, UIKit::COL_MUTED, true));
    }
    who->addStretch(1);
    ident->addLayout(who, 1);
    _lines->addLayout(ident);

    // 3. Seal.
    const SealLine seal = seal_line(awakening);
    if (!seal.text.isEmpty())
        _line(seal.text, 18, _rarity_color(seal.accomplished ? 5 : 4))->setObjectName(QStringLiteral("seal"));

    // 4. Level and its bar.
    const int level = static_cast<int>(get_int(unit, "level", 1));
    const int cap = _player.max_level_of(id);
    // A level above the cap counts as being at the cap, so no gains are promised for it.
    const bool at_cap = level >= cap;
    QString level_text = QStringLiteral("Niveau %1 / %2").arg(level).arg(cap);
    if (awakening > 0) level_text += QStringLiteral(" · Éveil E%1").arg(awakening);
    _line(level_text, 20, UIKit::COL_TEXT)->setObjectName(QStringLiteral("level_line"));
    // The maximum is at least 1, which keeps the bar's range and the clamp on the next line valid
    // even with a cap of 0. Level 12 of 40 fills 30 percent.
    Bar* bar = UIKit::bar(rarity_color, 12, std::max(1, cap));
    bar->setValue(std::clamp(level, 0, std::max(1, cap)));
    _lines->addWidget(bar);

    // 5. Stats with the next level's gains.
    const Record& stats = get_object(unit, "stats");
    const Record bonus = GearConfig::hero_bonus(_player.gear_of(id), _player.runes_by_uid());
    // Computes the hero one level higher with the same awakening, camp and gear, so the level is
    // the only input that changes. The level stops at the cap: 29 of 30 previews 30, and 30 of 30
    // previews 30 again.
    const Record next = StageData::hero_unit(entry, awakening, std::min(level + 1, cap),
                                             _player.camp, bonus);
    const Record& next_stats = get_object(next, "stats");
    const std::pair<const char*, const char*> rows[] = {
        {"hp", "PV"}, {"atk", "Attaque"}, {"def", "Défense"}, {"spd", "Vitesse"}};
    for (const auto& [key, caption] : rows) {
        auto* r = _row();
        r->addWidget(UIKit::label(QString::fromUtf8(caption), 17, UIKit::COL_MUTED));
        r->addStretch(1);
        r->addWidget(UIKit::label(UIKit::fmt(get_int(stats, key)), 17, UIKit::COL_TEXT));
        // Health of 1200 now and 1260 at the next level shows "+60". A stat that does not grow
        // shows its value alone.
        const int64_t gain = get_int(next_stats, key) - get_int(stats, key);
        if (gain > 0 && !at_cap) {
            TextLabel* g = UIKit::label(QStringLiteral("+%1").arg(UIKit::fmt(gain)), 17, UIKit::COL_GOOD);
            g->setObjectName(QStringLiteral("gain_") + QString::fromUtf8(key));
            r->addWidget(g);
        }
        _lines->addLayout(r);
    }

    // 6. Power.
    _line(QStringLiteral("Puissance %1").arg(UIKit::fmt(CombatConfig::power(CombatConfig::stats_from(stats)))),
          20, UIKit::ACCENT);

    // 7-9. Gear.
    _gear_rows(unit);
    // 10-11. Skill and own passive.
    _skill_lines(unit, entry);
    // 12-13. Levels and awakening.
    _level_rows(unit);
    _awaken_rows(unit, entry);
    // 14. The team button and "Fermer".
    _bottom_rows();
    _lines->addStretch(1);
    // New buttons start with their own enabled state. If this fill happens while an action is
    // still waiting, for instance through schedule_fill, this disables them again.
    _set_busy(_busy);
}

void HeroSheet::_gear_rows(const Record& unit) {
    (void)unit;
    const std::string id = _hero.toStdString();
    _line(QStringLiteral("Équipement"), 22, UIKit::COL_TEXT);
    // A local copy that the item pointers below lead into, so it has to last as long as the loop.
    // Texts needed by the buttons are copied out of it.
    const Record worn = _player.gear_of(id);
    const Record& slots = GearConfig::slots();
    for (const char* slot : {"arme", "armure", "talisman"}) {
        // Stays null for an empty slot, which gets a faint border and a single button to equip
        // something. A worn item gives the border its rarity colour.
        const Record* item = nullptr;
        for (const Record& it : worn)
            if (get_string(it, "slot") == slot) item = &it;  // the last one found
        // Falls back to the slot's key when the configuration gives no name.
        const QString slot_name = _q(get_string(get_object(slots, slot), "name", slot));
        const QString sid = QString::fromUtf8(slot);
        StylePanel* frame = UIKit::panel(UIKit::COL_PANEL_LIGHT,
                                         item ? _rarity_color(get_int(*item, "rarity", 3))
                                              : QColor(255, 255, 255, 30),
                                         10);
        frame->setObjectName(QStringLiteral("slot_") + sid);
        auto* row = new QHBoxLayout(frame);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        if (!item) {
            texts->addWidget(UIKit::label(QStringLiteral("%1 : aucune").arg(slot_name), 17,
                                          UIKit::COL_MUTED, true));
            row->addLayout(texts, 1);
            // The slot is captured by value because it changes with each turn of the loop, while
            // the hero is read at the time of the press. Without an on_pick handler the press does
            // nothing. The gear buttons are not in _actions, so a running action does not disable
            // them.
            row->addWidget(_button(QStringLiteral("Équiper"), QStringLiteral("equip_") + sid,
                                   [this, sid] {
                                       if (on_pick) on_pick(_hero, sid);
                                   }));
        } else {
            const int64_t rarity = get_int(*item, "rarity", 3);
            QString text = QStringLiteral("%1 : %2 %3")
                               .arg(slot_name, _q(GearConfig::item_name(*item)), _stars(rarity));
            const int64_t lvl = get_int(*item, "level");
            // A level 0 item shows no suffix; level 3 adds " +3".
            if (lvl > 0) text += QStringLiteral(" +%1").arg(lvl);
            texts->addWidget(UIKit::label(text, 17, _rarity_color(rarity), true));
            texts->addWidget(UIKit::label(_q(GearConfig::stats_text(GearConfig::item_stats(*item))),
                                          15, UIKit::COL_MUTED, true));
            row->addLayout(texts, 1);
            // Copied into the button's lambda, because the item belongs to a local record that is
            // gone when the button is pressed.
            const QString uid = _q(get_string(*item, "uid"));
            row->addWidget(_button(QStringLiteral("Changer"), QStringLiteral("change_") + sid,
                                   [this, sid] {
                                       if (on_pick) on_pick(_hero, sid);
                                   }));
            row->addWidget(_button(QStringLiteral("Voir"), QStringLiteral("view_") + sid, [this, uid] {
                if (on_item) on_item(uid);
            }));
        }
        _lines->addWidget(frame);
    }
    const Record runes = _player.runes_by_uid();
    // Takes worn gear and runes together. An empty text means no bonus and is written as "aucun"
    // in the muted colour.
    const std::string total = GearConfig::stats_text(GearConfig::hero_bonus(worn, runes));
    _line(QStringLiteral("Bonus total : %1").arg(total.empty() ? QStringLiteral("aucun") : _q(total)),
          17, total.empty() ? UIKit::COL_MUTED : UIKit::COL_GOOD)
        ->setObjectName(QStringLiteral("gear_total"));
    const std::vector<std::string> sets = GearConfig::active_sets(worn, runes);
    if (!sets.empty()) {
        QStringList parts;
        for (const std::string& type : sets) {
            // The set's name comes from the rune configuration, with the type key as a fallback.
            const Record& rt = get_object(GearConfig::runes(), type);
            parts << QStringLiteral("%1 (%2)").arg(_q(get_string(rt, "name", type)),
                                                  _q(get_string(rt, "set_desc")));
        }
        _line(QStringLiteral("Sets de runes : ") + parts.join(QStringLiteral(", ")), 17, UIKit::COL_GOOD)
            ->setObjectName(QStringLiteral("rune_sets"));
    }
}

void HeroSheet::_skill_lines(const Record& unit, const Record& entry) {
    (void)entry;
    const Record skill = HeroKits::skill(unit);
    _line(QStringLiteral("Compétence : %1").arg(_q(_text_of(skill, "name"))), 20, UIKit::ACCENT);
    const std::string desc = _text_of(skill, "desc");
    if (!desc.empty()) _line(_q(desc), 16, UIKit::COL_TEXT);
    // The three energy figures come from the combat configuration, so the explanation follows any
    // change to the rules.
    _line(QStringLiteral("Déclenchement automatique à %1 énergie. Une attaque normale donne %2 "
                         "énergie ; un coup reçu en donne %3.")
              .arg(CombatConfig::ENERGY_MAX)
              .arg(CombatConfig::ENERGY_PER_ACTION)
              .arg(CombatConfig::ENERGY_WHEN_HIT),
          15, UIKit::COL_MUTED);
    const QString target = targeting_line(get_string(unit, "role"));
    // A role with no targeting text gets no line.
    if (!target.isEmpty()) _line(target, 15, UIKit::COL_MUTED)->setObjectName(QStringLiteral("targeting"));

    const Record kit = HeroKits::kit(unit);
    const std::string passive = _text_of(kit, "passive");
    if (!passive.empty()) {
        const std::string awakened = _text_of(kit, "passive_awakened");
        // The stronger wording replaces the normal one only at the highest awakening, and only if
        // the hero has such a text. Below that, it can already be read in the list of awakening
        // passives.
        const bool top = get_int(unit, "awakening") >= GachaConfig::MAX_AWAKENING;
        _line(QStringLiteral("Passif du héros : ") + _q(top && !awakened.empty() ? awakened : passive),
              16, UIKit::COL_TEXT)
            ->setObjectName(QStringLiteral("own_passive"));
    }
}

// Shows the cost line, one button per level step and possibly a hint. The wording and the
// permission come from level_section; this method only lays them out.
void HeroSheet::_level_rows(const Record& unit) {
    const std::string id = _hero.toStdString();
    const int awakening = static_cast<int>(get_int(unit, "awakening"));
    const int cap = _player.max_level_of(id);
    const LevelSection s =
        level_section(static_cast<int>(get_int(unit, "level", 1)), cap, awakening,
                      _player.next_level_cost(id), _player.can_level_up(id),
                      AwakeningConfig::max_level(std::min(awakening + 1, GachaConfig::MAX_AWAKENING)));
    TextLabel* line = _line(s.line, 17, s.at_cap || s.can_level ? UIKit::COL_TEXT : UIKit::COL_BAD);
    line->setObjectName(QStringLiteral("level_section"));
    // At the cap there is nothing to buy, so the section ends with its line, without buttons or
    // hint.
    if (s.at_cap) return;
    auto* row = _row();
    // The step equal to MAX_LEVEL stands for going as far as possible and has its own text. The
    // others read "+1 niveau" or, with a step of 10, "+10 niveaux".
    for (int times : LEVEL_STEPS) {
        const QString text = times == CombatConfig::MAX_LEVEL
                                 ? QStringLiteral("Niveau max")
                                 : QStringLiteral("+%1 niveau%2").arg(times).arg(times > 1 ? QStringLiteral("x") : QString());
        Button* b = _button(text, QStringLiteral("level_%1").arg(times), [this, times] { _level_up(times); });
        if (times == 1) b->set_state_style(ButtonState::Normal, UIKit::primary_box());
        b->setEnabled(s.can_level);
        // Keeps the permission apart from the enabled state, so _set_busy can restore it after an
        // action. A button put in _actions without this property would stay disabled, because an
        // unset property reads as false.
        b->setProperty("can", s.can_level);
        _actions.push_back(b);
        row->addWidget(b, 1);
    }
    _lines->addLayout(row);
    if (!s.hint.isEmpty()) _line(s.hint, 15, UIKit::COL_MUTED)->setObjectName(QStringLiteral("level_hint"));
}

// Shows the next awakening with its price, then the list of awakening passives. The list is also
// shown at the highest awakening, where the price and the button are left out.
void HeroSheet::_awaken_rows(const Record& unit, const Record& entry) {
    const std::string id = _hero.toStdString();
    const int awakening = static_cast<int>(get_int(unit, "awakening"));
    const Record info = _player.awaken_info(id);
    // When the info names no target, the current awakening stands in for it, so the cap shown is
    // the present one.
    const AwakenPanel p =
        awaken_panel(awakening, _player.max_level_of(id), info,
                     AwakeningConfig::max_level(static_cast<int>(get_int(info, "target", awakening))));
    _line(p.title, 22, UIKit::COL_TEXT)->setObjectName(QStringLiteral("awaken_title"));
    _line(p.line, 16, UIKit::COL_TEXT)->setObjectName(QStringLiteral("awaken_line"));
    if (!p.maxed) {
        _line(p.dupes, 16, p.dupes_ok ? UIKit::COL_GOOD : UIKit::COL_BAD)
            ->setObjectName(QStringLiteral("awaken_dupes"));
        QWidget* stones = UIKit::amount(QStringLiteral("pierres"), p.stones, 16,
                                        p.stones_ok ? UIKit::COL_GOOD : UIKit::COL_BAD);
        stones->setObjectName(QStringLiteral("awaken_stones"));
        _lines->addWidget(stones, 0, Qt::AlignLeft);
        Button* b = _button(p.button, QStringLiteral("awaken"), [this] { _awaken(); });
        UIKit::style_button(b, UIKit::RARITY_COLORS.at(5));
        // Permission comes from the panel as a whole; the colours above only tell which of the two
        // prices is not met.
        b->setEnabled(p.ready);
        b->setProperty("can", p.ready);
        _actions.push_back(b);
        _lines->addWidget(b);
        if (!p.hint.isEmpty()) _line(p.hint, 15, UIKit::COL_MUTED)->setObjectName(QStringLiteral("awaken_hint"));
    }
    _line(QStringLiteral("Passifs d'éveil"), 20, UIKit::COL_TEXT);
    // Read straight from the kit configuration by hero id and not through the unit, so the text is
    // at hand at any awakening.
    const std::string awakened_text =
        _text_of(get_object(get_object(HeroKits::config(), "heroes"), id), "passive_awakened");
    for (const AwakeningPassive& ap : AwakeningConfig::all_passives(entry)) {
        QString text = QStringLiteral("E%1 · %2 : %3").arg(ap.at).arg(_q(ap.name), _q(ap.text));
        // The hero's own strengthened passive is part of the last stage, so its text is added to
        // that stage's line.
        if (ap.at == GachaConfig::MAX_AWAKENING && !awakened_text.empty())
            text += QStringLiteral(" ") + _q(awakened_text);
        // A stage equal to the current awakening is already active: at awakening 2, E2 is green
        // and E3 is muted with "(à débloquer)".
        const bool locked = ap.at > awakening;
        if (locked) text += QStringLiteral(" (à débloquer)");
        _line(text, 15, locked ? UIKit::COL_MUTED : UIKit::COL_GOOD);
    }
}

void HeroSheet::_bottom_rows() {
    const std::string id = _hero.toStdString();
    const Record& team = _player.team;
    const bool in_team = _in_team(team, id);
    const int64_t size = team.is_array() ? static_cast<int64_t>(team.size()) : 0;
    const bool full = size >= PlayerState::TEAM_SIZE;
    // Leaving requires a second member, so a team of one cannot be emptied from here. Joining
    // requires a free place. In both cases the hero must still be owned.
    const bool can = _player.owns(id) && (in_team ? size > 1 : !full);
    auto* row = _row();
    Button* toggle = _button(in_team ? QStringLiteral("Retirer de l'équipe") : QStringLiteral("Ajouter à l'équipe"),
                             QStringLiteral("team_toggle"), [this] { _toggle(); });
    toggle->setEnabled(can);
    toggle->setProperty("can", can);
    _actions.push_back(toggle);
    row->addWidget(toggle, 1);
    // Not added to _actions, so the sheet can be closed while an action is waiting.
    row->addWidget(_button(QStringLiteral("Fermer"), QStringLiteral("sheet_close"), [this] { close(); }), 1);
    _lines->addLayout(row);
    // Explains the disabled button. A member of a full team does not need it, since that button
    // removes the hero.
    if (!in_team && full)
        _line(QStringLiteral("L'équipe est complète : retire d'abord un héros pour ajouter celui-ci."), 15,
              UIKit::COL_BAD)
            ->setObjectName(QStringLiteral("team_full"));
}

// ---- Actions -----------------------------------------------------------------------------------

void HeroSheet::_set_busy(bool busy) {
    // Remembered as well as applied, so that the buttons of a later fill can take the same state.
    _busy = busy;
    // Ending the busy state does not enable everything: a button that was refused when it was
    // built stays off.
    for (Button* b : _actions) b->setEnabled(!busy && b->property("can").toBool());
}

// Buys levels and rebuilds the sheet. The result is not examined, because the fill reads the level
// and cost from the player data, whether the purchase went through or not.
QCoro::Task<void> HeroSheet::_level_up(int times) {
    if (_busy) co_return;
    QPointer<HeroSheet> self(this);
    _set_busy(true);
    // An escaping exception would skip the release below and leave the action buttons disabled.
    try {
        co_await _player.level_up(_hero.toStdString(), times);
    } catch (...) {
    }
    if (!self) co_return;
    // Released before filling, because fill ends by applying _busy to the new buttons.
    _set_busy(false);
    fill();
}

QCoro::Task<void> HeroSheet::_awaken() {
    if (_busy) co_return;
    QPointer<HeroSheet> self(this);
    // Another hero may be shown during the wait. The copy keeps the request and the message about
    // the hero that was pressed, while the final fill shows whichever hero is current.
    const QString id = _hero;
    _set_busy(true);
    // Stands for no success, both before the call and after a failure. Only a value above 0, the
    // awakening reached, brings the sound and the message.
    int reached = -1;
    try {
        reached = co_await _player.awaken(id.toStdString());
    } catch (...) {
        reached = -1;
    }
    if (!self) co_return;
    if (reached > 0) {
        Audio::instance().sfx(QString::fromUtf8(AWAKEN_SOUND));
        const QString name = _q(get_string(get_object(_player.heroes_by_id, id.toStdString()), "name"));
        // Emitted on the player object, so its listeners can show the message even if the sheet
        // has been closed meanwhile.
        Q_EMIT _player.notice(QStringLiteral("%1 s'éveille : E%2 ! Niveau maximum %3.")
                                  .arg(name)
                                  .arg(reached)
                                  .arg(AwakeningConfig::max_level(reached)));
    }
    _set_busy(false);
    fill();
}

// Adds the hero to the team or removes it. Unlike the other actions it looks at the result:
// success rebuilds the sheet, a refusal closes it.
QCoro::Task<void> HeroSheet::_toggle() {
    if (_busy) co_return;
    QPointer<HeroSheet> self(this);
    _set_busy(true);
    bool done = false;
    try {
        done = co_await _player.toggle_team(_hero.toStdString());
    } catch (...) {
        done = false;
    }
    if (!self) co_return;
    // Comes before both outcomes, so a sheet closed by a refusal is not still busy when it is
    // opened again.
    _set_busy(false);
    // A refused change and a failed request are treated alike. The sheet is hidden first, then the
    // owner is told through on_refused if that handler is set.
    if (!done) {
        close();
        if (on_refused) on_refused();
        co_return;
    }
    fill();
}

}  // namespace ardanel
