// The arena tab of the combat screen: the week's ladder against other players, online only. The
// ratings, opponents, rewards and fights are the server's; the tab shows the last status it got.
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <unordered_map>

#include "battle/combat_screen.h"
#include "core/dates.h"
#include "core/packaged_files.h"
#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/cosmetic_config.h"
#include "state/player_data.h"
#include "ui/avatar_sprite.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

const QColor GOLD = UIKit::RARITY_COLORS.at(5);
const QColor RULE_BORDER = hex_color(u"f2c45f");
const QColor RULE_FILL = hex_color(u"3a2a10");
const QColor RULE_TEXT = hex_color(u"f2dcae");

// The last place a reward tier reaches that still has a place of its own.
constexpr int64_t OTHERS_FROM = 100000;

QString text_of(const Record& rec, std::string_view key) {
    return QString::fromStdString(get_string(rec, key));
}

// French keeps the singular for zero as well as one: "0 victoire", "1 victoire", "2 victoires".
QString plural(int64_t n) {
    return n > 1 ? QStringLiteral("s") : QString();
}

// Zero takes the plus sign too, "+0"; a negative number brings its own minus.
QString signed_number(int64_t n) {
    return (n >= 0 ? QStringLiteral("+") : QString()) + QString::number(n);
}

// A number of the status, also when a whole float carries it.
int64_t number_of(const Record& rec, std::string_view key) {
    return get_int(rec, key, 0);
}

// The object name is what the fill methods look the label up by later, through child_label.
// Several labels are created with no text and wait for that filling.
TextLabel* add_label(QVBoxLayout* v, const QString& text, int size, const QColor& color,
                     const QString& name = {}) {
    TextLabel* l = UIKit::label(text, size, color, true);
    if (!name.isEmpty()) l->setObjectName(name);
    v->addWidget(l);
    return l;
}

// A player's figure at that pixel scale; a look that is not a record takes the default one.
QWidget* figure(const Record& look, int scale) {
    auto* sprite = new AvatarSprite;
    sprite->setObjectName(QStringLiteral("arena_avatar"));
    sprite->setup(look.is_object() ? look : Record::object(), scale);
    sprite->setFixedSize(sprite->side(), sprite->side());
    return sprite;
}

// A row's pseudo with its guild tag, then its title's name when it has one: labels named
// "<kind>_pseudo" and "<kind>_title".
QVBoxLayout* name_column(const Record& who, int size, const QString& kind) {
    // The column has no parent yet. Its labels become children of the row's panel when the caller
    // adds the column to the panel's layout.
    auto* v = new QVBoxLayout;
    v->setSpacing(3);
    add_label(v, CombatScreen::arena_pseudo(who), size, UIKit::COL_TEXT,
              kind + QStringLiteral("_pseudo"));
    const std::string title = get_string(who, "title");
    // Whether the title label exists is settled when the row is built, and the fill methods do not
    // touch it. That is why the title is part of the row's source in _show_arena.
    if (!title.empty()) {
        add_label(v, CombatScreen::title_text(title), 14, UIKit::ACCENT,
                  kind + QStringLiteral("_title"));
    }
    return v;
}

// A label of a drawn piece by its name, among the piece's own children only (a name may come
// again deeper down).
TextLabel* child_label(QWidget* piece, const char* name) {
    // Answers null when the piece has no such label. Apart from "arena_next", callers use the
    // answer without a test, so a name changed in a builder must be changed in its fill method
    // too.
    return piece->findChild<TextLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

}  // namespace

// ---- Texts ----------------------------------------------------------------------------------

QString CombatScreen::_date_fr(const QString& date) {
    static const std::array<const char*, 7> days = {"lundi",    "mardi",  "mercredi", "jeudi",
                                                    "vendredi", "samedi", "dimanche"};
    static const std::array<const char*, 12> months = {
        "janvier", "février", "mars",      "avril",   "mai",      "juin",
        "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    const QStringList parts = date.split(QLatin1Char('-'));
    // What cannot be read as year, month and day comes back as it was given, so the player sees
    // the server's own text. An empty date stays empty.
    if (parts.size() != 3) return date;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Plain digits only (no sign, no space), few enough to stay a sane year.
        const QString& part = parts[i];
        // Six digits at most, 999999, fit an int, so toInt below cannot overflow.
        if (part.isEmpty() || part.size() > 6) return date;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return date;
        numbers[i] = part.toInt();
    }
    const int year = numbers[0], month = numbers[1], day = numbers[2];
    // The order of the tests matters: the month is known to be within 1 to 12 before days_in_month
    // is asked, and before it indexes the table of names. Day 30 of month 2 fails here and the
    // text is returned unchanged.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return date;
    // ISO weekdays run from 1 for Monday to 7 for Sunday, hence the table starting at "lundi" and
    // the - 1 below. The year serves this calculation but is not shown.
    const int weekday = iso_weekday(days_from_civil(year, month, day));
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(days[static_cast<size_t>(weekday - 1)]))
        .arg(day)
        .arg(QString::fromUtf8(months[static_cast<size_t>(month - 1)]));
}

QString CombatScreen::arena_info_text(const Record& pvp) {
    // A daily limit of zero or less, or none given, reads as unlimited fights, and attacks_left is
    // then left out of the line.
    const int64_t per_day = number_of(pvp, "attacks_per_day");
    const QString attacks = per_day <= 0 ? QStringLiteral("Combats illimités")
                                         : QStringLiteral("Combats aujourd'hui : %1 / %2")
                                               .arg(number_of(pvp, "attacks_left"))
                                               .arg(per_day);
    // A season end that is not a text reads as no date.
    return QStringLiteral("%1 · Fin de la saison : %2")
        .arg(attacks, _date_fr(text_of(pvp, "season_end")));
}

QString CombatScreen::arena_rank_text(const Record& pvp) {
    // Zero, which a missing rank also gives, means not ranked yet; the wins and losses are shown
    // all the same. Rank 3 with 1 win and 2 losses gives "Rang 3 · 1 victoire, 2 défaites".
    const int64_t rank = number_of(pvp, "rank");
    const int64_t wins = number_of(pvp, "wins");
    const int64_t losses = number_of(pvp, "losses");
    const QString place = rank > 0 ? QStringLiteral("Rang %1").arg(rank)
                                   : QStringLiteral("Pas encore classé (fais un combat)");
    return place + QStringLiteral(" · %1 victoire%2, %3 défaite%4")
                       .arg(wins)
                       .arg(plural(wins))
                       .arg(losses)
                       .arg(plural(losses));
}

QString CombatScreen::title_text(const std::string& id) {
    const std::string name = CosmeticConfig::title_name(id);
    // An id the catalogue has no name for is shown as it is, so a title is not left blank.
    return QString::fromStdString(name.empty() ? id : name);
}

QStringList CombatScreen::arena_tier_lines(const Record& pvp) {
    QStringList lines;
    // The last place of the tier before, from which the next tier starts. Tiers ending at 1, 10
    // and 100000 read "1er", "2e – 10e" and "Les autres participants". This needs the tiers in
    // rising order, as they are not sorted here.
    int64_t previous = 0;
    for (const Record& tier : get_array(pvp, "rewards")) {
        if (!tier.is_object()) continue;
        const int64_t until = number_of(tier, "until");
        QString place;
        if (until == 1) {
            place = QStringLiteral("1er");
        } else if (until < OTHERS_FROM) {
            place = QStringLiteral("%1e – %2e").arg(previous + 1).arg(until);
        } else {
            place = QStringLiteral("Les autres participants");
        }
        QString line = QStringLiteral("%1 : %2 gemmes").arg(place).arg(number_of(tier, "gems"));
        const std::string title = get_string(tier, "title");
        // This reward stands for one of two titles depending on the camp, so it has its own
        // wording instead of a catalogue name.
        if (title == "heraut") {
            line +=
                QStringLiteral(" + titre « Héraut de l'Aube / du Crépuscule » (selon ton camp)");
        } else if (!title.empty()) {
            line += QStringLiteral(" + titre « %1 »").arg(title_text(title));
        }
        lines << line;
        previous = until;
    }
    const Record& win = get_object(pvp, "win_reward");
    // Added after the tiers, even when there are none. _arena_rewards_panel counts on this place:
    // it gives the last line the colour and the name of the win reward.
    lines << QStringLiteral("Chaque victoire : +%1 gemmes et +%2 or.")
                 .arg(number_of(win, "gems"))
                 .arg(UIKit::fmt(number_of(win, "gold")));
    return lines;
}

QString CombatScreen::arena_log_text(const Record& fight) {
    const QString other = text_of(fight, "other");
    const QString who = get_bool(fight, "attack") ? QStringLiteral("Tu as attaqué %1").arg(other)
                                                  : QStringLiteral("%1 t'a attaqué").arg(other);
    // The three texts go in through a single arg call, so a "%2" inside a player's name is kept as
    // plain text and not taken for a place to fill.
    return QStringLiteral("%1 : %2 (%3)")
        .arg(who, get_bool(fight, "win") ? QStringLiteral("victoire") : QStringLiteral("défaite"),
             signed_number(number_of(fight, "delta")));
}

QString CombatScreen::arena_pseudo(const Record& player) {
    const QString tag = text_of(player, "guild_tag");
    const QString name = text_of(player, "username");
    return tag.isEmpty() ? name : QStringLiteral("[%1] %2").arg(tag, name);
}

QString CombatScreen::arena_result_text(const Record& answer, QStringList* new_titles) {
    const int64_t rating = number_of(answer, "rating");
    const int64_t delta = number_of(answer, "delta");
    // Read as a raw value so that an opponent that is not a text shows as "?".
    const Record& opponent_value = get_value(answer, "opponent");
    const QString opponent = opponent_value.is_string()
                                 ? QString::fromStdString(opponent_value.get<std::string>())
                                 : QStringLiteral("?");
    // The rating before the fight is worked back from the new one and the change: a rating of 1016
    // with a delta of 16 reads "1000 → 1016 (+16)".
    QString text = QStringLiteral("Contre %1.\n\nCote : %2 → %3 (%4)")
                       .arg(opponent)
                       .arg(sat_sub(rating, delta))
                       .arg(rating)
                       .arg(signed_number(delta));
    const Record& reward = get_object(answer, "reward");
    // Gains of zero or less are left out, and with no gain at all the whole line goes, so a fight
    // without a reward shows no empty line.
    QStringList gains;
    if (number_of(reward, "gems") > 0)
        gains << QStringLiteral("+%1 gemmes").arg(number_of(reward, "gems"));
    if (number_of(reward, "gold") > 0)
        gains << QStringLiteral("+%1 or").arg(UIKit::fmt(number_of(reward, "gold")));
    if (!gains.isEmpty()) text += QStringLiteral("\n") + gains.join(QStringLiteral(", "));
    for (const Record& id : get_array(answer, "new_titles")) {
        const QString name = title_text(to_text(id));
        text += QStringLiteral("\n\nNouveau titre : « %1 »").arg(name);
        // The list is optional: with a null pointer the titles still appear in the text.
        if (new_titles) *new_titles << name;
    }
    return text;
}

// Works from _reward, which _start_arena fills with the server's answer before the fight is
// played. The flag passed in is ignored, since the text comes from that answer. Besides the text
// it returns, it sends one notice per new title.
QString CombatScreen::_result_arena(bool) {
    _result_back->setText(QStringLiteral("Retour à l'Arène"));
    QStringList titles;
    const QString text = arena_result_text(_reward, &titles);
    for (const QString& name : titles)
        Q_EMIT _player.notice(QStringLiteral("Nouveau titre : %1 !").arg(name));
    return text + _event_points(_reward);
}

// ---- Loading and actions --------------------------------------------------------------------

void CombatScreen::_sync_arena_refresh() {
    // The button may not exist, as when the tab has no status to show. It is enabled when no
    // status request and no fight is under way, so each change of these three flags is followed by
    // a call here or by a redraw.
    if (_pvp_refresh_button)
        _pvp_refresh_button->setEnabled(!_pvp_loading && !_pvp_refreshing && !_busy);
}

QCoro::Task<void> CombatScreen::_load_arena() {
    // _pvp_loading also serves as a lock: a second call during the wait returns at once instead of
    // sending another request.
    if (!_player.online || _pvp_loading) co_return;
    // The screen can be destroyed while the request is out. The guarded pointer is therefore
    // tested right after the wait, before any member is touched; the other requests below follow
    // the same pattern.
    QPointer<CombatScreen> self(this);
    _pvp_loading = true;
    _sync_arena_refresh();
    Record status = co_await _player.pvp_status();
    if (!self) co_return;
    _pvp_loading = false;
    // An empty or malformed answer leaves the last good status in place, so a failed request does
    // not blank the tab.
    if (status.is_object() && !status.empty()) _pvp = std::move(status);
    // The player may have moved to another list during the wait. The status is then kept for later
    // and the list on show is not redrawn.
    if (_list_mode == QStringLiteral("arena")) {
        _refresh_list();
    } else {
        _sync_arena_refresh();
    }
}

void CombatScreen::show_arena_status(const Record& pvp) {
    // An empty status keeps the previous one, but the screen still turns to the arena list.
    if (pvp.is_object() && !pvp.empty()) _pvp = pvp;
    _list_mode = QStringLiteral("arena");
    _refresh_list();
}

QCoro::Task<void> CombatScreen::_refresh_arena() {
    if (_pvp_loading || _pvp_refreshing || _busy) co_return;
    QPointer<CombatScreen> self(this);
    _pvp_refreshing = true;
    _sync_arena_refresh();
    Record status = co_await _player.pvp_refresh();
    if (!self) co_return;
    // Lowered before any drawing, because _show_arena sets the refresh button from these flags and
    // would otherwise leave it disabled.
    _pvp_refreshing = false;
    if (status.is_object() && !status.empty()) {
        _pvp = std::move(status);
        _refresh_list();
    } else {
        _sync_arena_refresh();
    }
}

// The opponent is taken by value, so the coroutine holds its own copy. The row whose button
// started the fight may be removed during the wait, and the pseudo is still needed afterwards.
QCoro::Task<void> CombatScreen::_start_arena(Record opponent) {
    if (_busy) co_return;
    QPointer<CombatScreen> self(this);
    // Raised before the request goes out, so a second click on any opponent returns at the first
    // line and does not start another fight.
    _busy = true;
    _sync_arena_refresh();
    Record answer = co_await _player.pvp_attack(get_string(opponent, "key"));
    if (!self) co_return;
    _busy = false;
    _sync_arena_refresh();
    if (!answer.is_object() || answer.empty()) {
        // No fight took place as far as the screen can tell, so the status is asked for again. The
        // task is not awaited: it carries on by itself after this one ends.
        _load_arena();
        co_return;
    }
    const Record& status = get_object(answer, "pvp");
    // Copied before the answer is moved into _reward just below, as the status is read from inside
    // that answer. An answer without a status keeps the one already held.
    if (!status.empty()) _pvp = status;
    // Must come before _play: the battle is read out of _reward on the next lines, and
    // _result_arena reads the gains from it for the result text.
    _reward = std::move(answer);
    _mode = QStringLiteral("arena");
    const QString name = text_of(opponent, "username");
    _enemy_caption->set_text(name.toUpper());
    _play(BattleResult::from_record(get_object(_reward, "battle")),
          QStringLiteral("Arène · %1").arg(name));
}

// ---- Drawing --------------------------------------------------------------------------------

QWidget* CombatScreen::_arena_player_panel() {
    StylePanel* panel = UIKit::panel(UIKit::accent_panel(), UIKit::ACCENT, 14);
    panel->setObjectName(QStringLiteral("arena_player"));
    auto* row = new QHBoxLayout(panel);
    row->setSpacing(14);
    Record look = _player.avatar;
    row->addWidget(figure(look, 3), 0, Qt::AlignVCenter);
    auto* v = new QVBoxLayout;
    v->setSpacing(4);
    // Created blank on purpose: _fill_player_panel writes these texts both for a new panel and for
    // a kept one, so they are worded in one place.
    add_label(v, {}, 22, UIKit::COL_TEXT, QStringLiteral("arena_pseudo"));
    if (!_player.title.empty())
        add_label(v, title_text(_player.title), 16, UIKit::ACCENT, QStringLiteral("arena_title"));
    add_label(v, {}, 18, GOLD, QStringLiteral("arena_rating"));
    add_label(v, {}, 16, UIKit::COL_TEXT, QStringLiteral("arena_rank"));
    // The label exists only when a next league is named. The "next" entry of the panel's source
    // changes with it, so reaching the last league rebuilds the panel instead of leaving a stale
    // line.
    if (!get_string(get_object(_pvp, "league"), "next_name").empty())
        add_label(v, {}, 15, UIKit::COL_MUTED, QStringLiteral("arena_next"));
    row->addLayout(v, 1);
    // Has to follow addLayout: until the column joins the panel's layout its labels are not the
    // panel's children, and child_label would not find them. The opponent and ladder rows keep the
    // same order.
    _fill_player_panel(panel);
    return panel;
}

void CombatScreen::_fill_player_panel(QWidget* panel) {
    child_label(panel, "arena_pseudo")->set_text(QString::fromStdString(_player.username));
    const Record& league = get_object(_pvp, "league");
    child_label(panel, "arena_rating")
        ->set_text(QStringLiteral("%1 points · Ligue %2")
                       .arg(number_of(_pvp, "rating"))
                       .arg(text_of(league, "name")));
    child_label(panel, "arena_rank")->set_text(arena_rank_text(_pvp));
    // The one label here that may be missing, when no next league is named, hence the test.
    if (TextLabel* next = child_label(panel, "arena_next")) {
        next->set_text(QStringLiteral("Prochaine ligue : %1 à %2 points (titre à la clé)")
                           .arg(text_of(league, "next_name"))
                           .arg(number_of(league, "next_min")));
    }
}

QWidget* CombatScreen::_arena_rule_box() {
    auto* box = new StylePanel(UIKit::box(RULE_FILL, 12, RULE_BORDER, 2));
    box->setObjectName(QStringLiteral("RegleSaison"));
    auto* row = new QHBoxLayout(box);
    row->setSpacing(12);
    auto* v = new QVBoxLayout;
    v->setSpacing(4);
    const Record& rule = get_object(_pvp, "rule");
    // With neither a name nor a description the box holds just the "Méta" button. With one of the
    // two, both lines are added.
    if (!get_string(rule, "name").empty() || !get_string(rule, "desc").empty()) {
        add_label(v, QStringLiteral("Règle de la semaine : %1").arg(text_of(rule, "name")), 18,
                  RULE_BORDER, QStringLiteral("rule_name"));
        add_label(v,
                  QStringLiteral("%1 Elle s'applique aux deux équipes. Pas de victoire garantie "
                                 "en Arène : la composition compte.")
                      .arg(text_of(rule, "desc")),
                  15, RULE_TEXT, QStringLiteral("rule_desc"));
    }
    row->addLayout(v, 1);
    Button* meta = UIKit::small_button(QStringLiteral("Méta"),
                                       [this] { Q_EMIT _player.open_meta_requested(); });
    meta->setObjectName(QStringLiteral("arena_meta"));
    row->addWidget(meta, 0, Qt::AlignVCenter);
    return box;
}

QWidget* CombatScreen::_arena_opponent_row(const Record& opponent, bool can_fight) {
    // A camp without a colour of its own gets a transparent border, so the row is drawn all the
    // same.
    const auto camp = UIKit::CAMP_COLORS.find(text_of(opponent, "camp"));
    const QColor border =
        camp == UIKit::CAMP_COLORS.end() ? QColor(Qt::transparent) : darkened(camp->second, 0.3);
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, border, 12);
    panel->setObjectName(QStringLiteral("arena_opponent"));
    auto* row = new QHBoxLayout(panel);
    row->setSpacing(12);
    row->addWidget(figure(get_value(opponent, "avatar"), 2), 0, Qt::AlignVCenter);
    QVBoxLayout* v = name_column(opponent, 20, QStringLiteral("opponent"));
    add_label(v, {}, 15, UIKit::COL_GOOD, QStringLiteral("opponent_power"));
    add_label(v, {}, 14, UIKit::COL_MUTED, QStringLiteral("opponent_heroes"));
    row->addLayout(v, 1);
    // The row is kept only while the key and the pseudo stay, so the opponent of the button is
    // always the one shown.
    Button* fight = UIKit::small_button(QStringLiteral("Combattre"),
                                        [this, opponent] { _start_arena(opponent); });
    fight->setObjectName(QStringLiteral("arena_fight"));
    fight->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    row->addWidget(fight, 0, Qt::AlignVCenter);
    _fill_opponent_row(panel, opponent, can_fight);
    return panel;
}

void CombatScreen::_fill_opponent_row(QWidget* row, const Record& opponent, bool can_fight) {
    child_label(row, "opponent_pseudo")->set_text(arena_pseudo(opponent));
    // Read again at each filling, so a kept row follows a change of the player's team. Equal
    // powers count in the player's favour for the colour.
    const int64_t ours = _player.team_power();
    const int64_t theirs = number_of(opponent, "power");
    TextLabel* power = child_label(row, "opponent_power");
    power->set_text(QStringLiteral("%1 points\n%2")
                        .arg(number_of(opponent, "rating"))
                        .arg(UIKit::power_compare(ours, theirs)));
    power->set_color(ours >= theirs ? UIKit::COL_GOOD : UIKit::COL_BAD);
    QStringList heroes;
    for (const Record& hero : get_array(opponent, "heroes")) {
        if (!hero.is_object()) continue;
        heroes << QStringLiteral("%1 %2").arg(text_of(hero, "name")).arg(number_of(hero, "level"));
    }
    child_label(row, "opponent_heroes")->set_text(heroes.join(QStringLiteral(" · ")));
    // Set on kept rows too: the last attack of the day can be spent while the same opponents stay
    // listed, and their buttons must then go grey.
    row->findChild<Button*>(QStringLiteral("arena_fight"), Qt::FindDirectChildrenOnly)
        ->setEnabled(can_fight);
}

QWidget* CombatScreen::_arena_ladder_row(const Record& entry) {
    // An entry without an id reads as 0, so a player whose own id is 0 must not match it.
    // _show_arena makes the same test for the row's source, and the two must agree or a kept row
    // would carry the wrong highlight.
    const bool own = number_of(entry, "user_id") == _player.user_id && _player.user_id != 0;
    StylePanel* panel = own ? UIKit::panel(UIKit::accent_panel(), UIKit::ACCENT, 10)
                            : UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 10);
    panel->setObjectName(QStringLiteral("arena_ladder"));
    panel->setProperty("own", own);
    auto* row = new QHBoxLayout(panel);
    row->setSpacing(12);
    TextLabel* place = UIKit::label({}, 30, UIKit::COL_TEXT);
    place->setObjectName(QStringLiteral("ladder_rank"));
    place->setMinimumWidth(56);
    row->addWidget(place, 0, Qt::AlignVCenter);
    row->addWidget(figure(get_value(entry, "avatar"), 2), 0, Qt::AlignVCenter);
    QVBoxLayout* v = name_column(entry, 18, QStringLiteral("ladder"));
    row->addLayout(v, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    TextLabel* points = UIKit::label({}, 18, GOLD);
    points->setObjectName(QStringLiteral("ladder_points"));
    points->set_alignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(points);
    TextLabel* record = UIKit::label({}, 15, UIKit::COL_MUTED);
    record->setObjectName(QStringLiteral("ladder_record"));
    record->set_alignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(record);
    row->addLayout(right);
    _fill_ladder_row(panel, entry);
    return panel;
}

void CombatScreen::_fill_ladder_row(QWidget* row, const Record& entry) {
    const auto label = [row](const char* name) { return child_label(row, name); };
    const int64_t rank = number_of(entry, "rank");
    TextLabel* place = label("ladder_rank");
    place->set_text(QString::number(rank));
    // The first three places are gold; a missing rank reads as 0 and stays plain. The colour is
    // set in both cases because a kept row can slip from third to fourth.
    place->set_color(rank >= 1 && rank <= 3 ? GOLD : UIKit::COL_TEXT);
    label("ladder_pseudo")->set_text(arena_pseudo(entry));
    label("ladder_points")->set_text(QStringLiteral("%1 pts").arg(number_of(entry, "rating")));
    label("ladder_record")
        ->set_text(QStringLiteral("%1V · %2D")
                       .arg(number_of(entry, "wins"))
                       .arg(number_of(entry, "losses")));
}

QWidget* CombatScreen::_arena_rewards_panel() {
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 14);
    panel->setObjectName(QStringLiteral("arena_rewards"));
    auto* v = new QVBoxLayout(panel);
    v->setSpacing(4);
    add_label(v, QStringLiteral("Récompenses de fin de saison (lundi)"), 20, UIKit::ACCENT);
    const QStringList lines = arena_tier_lines(_pvp);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        add_label(v, lines[i], 15, last ? UIKit::ACCENT : UIKit::COL_TEXT,
                  last ? QStringLiteral("win_reward") : QStringLiteral("reward_tier"));
    }
    return panel;
}

void CombatScreen::_drop_arena_pieces() {
    std::vector<ArenaPiece> all = std::move(_arena_pieces);
    // A vector that has been moved from has no guaranteed content, hence the explicit clear. With
    // no piece left to place, the call below does nothing but remove the old ones.
    _arena_pieces.clear();
    _place_arena_pieces(all);
}

bool CombatScreen::_is_arena_piece(const QWidget* row) const {
    return std::any_of(_arena_pieces.begin(), _arena_pieces.end(),
                       [row](const ArenaPiece& piece) { return piece.widget == row; });
}

void CombatScreen::_show_arena() {
    _info_line->show();
    if (!_player.online || _pvp.empty()) {
        _drop_arena_pieces();
        // The button goes with the header piece dropped just above, so the pointer is reset for
        // _sync_arena_refresh not to use it.
        _pvp_refresh_button = nullptr;
        _info_line->set_text(_player.online ? ARENA_LOADING : ARENA_OFFLINE);
        return;
    }
    _info_line->set_text(arena_info_text(_pvp));

    // Each piece of the tab is named by what it is drawn from; a piece drawn from the same
    // source as at the last drawing is kept as it is (with its figure and its motion), any
    // other is built anew. Sources also carry the accent and the packaged files' generation,
    // since the camp and a content pack change the colours and the titles' names.
    std::vector<ArenaPiece> before = std::move(_arena_pieces);
    _arena_pieces.clear();
    // A multimap, because two pieces can have the same source, such as two identical fights in the
    // log. Each then claims a widget of its own. The value is the piece's index in before.
    std::unordered_multimap<std::string, size_t> unused;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].widget) unused.emplace(before[i].source, i);
    const std::string theme = std::to_string(UIKit::ACCENT.rgba()) + '/' +
                              std::to_string(PackagedFiles::generation()) + '/';
    // A kept piece may have its texts brought up to date (refill), when its source names only
    // what its widgets are made of.
    const auto keep_or_build = [&](const std::string& what, const auto& build,
                                   const auto& refill) -> QWidget* {
        std::string source = theme + what;
        QWidget* w = nullptr;
        if (auto it = unused.find(source); it != unused.end()) {
            w = before[it->second].widget;
            // Emptied to mark the widget as taken. What still has a widget in before at the end
            // was not claimed, and _place_arena_pieces deletes it.
            before[it->second].widget = nullptr;
            unused.erase(it);
            refill(w);
        } else {
            w = build();
        }
        // Pieces are added in drawing order, and the index here becomes the row in the layout. The
        // order of the calls below is therefore the order of the tab.
        _arena_pieces.push_back({std::move(source), w});
        return w;
    };
    // For pieces that are not refilled: their source has to name everything they show that can
    // change, or a kept piece would go on showing old data.
    const auto add = [&](const std::string& what, const auto& build) {
        return keep_or_build(what, build, [](QWidget*) {});
    };
    const auto text = [&](const QString& t, int size, const QColor& color, const QString& name,
                          const std::string& what) {
        // The text itself is not part of the source, so a given key must go with one fixed text. A
        // text that varies needs its value in the key.
        return add(what, [&] {
            TextLabel* l = UIKit::label(t, size, color, true);
            l->setObjectName(name);
            return l;
        });
    };
    const auto dump = [](const Record& rec) { return rec.dump(); };

    // The player's panel is made of the look, the title (its name is looked up in the catalogue
    // only when built) and whether a next league is named; its other texts are refilled.
    const Record player_source = {
        {"avatar", _player.avatar},
        {"title", _player.title},
        {"next", !get_string(get_object(_pvp, "league"), "next_name").empty()}};
    keep_or_build(
        "player " + dump(player_source), [&] { return _arena_player_panel(); },
        [&](QWidget* panel) { _fill_player_panel(panel); });
    add("rule " + dump(get_object(_pvp, "rule")), [&] { return _arena_rule_box(); });

    QWidget* header = add("header", [&] {
        auto* box = new QWidget;
        auto* head = new QHBoxLayout(box);
        head->setContentsMargins(0, 6, 0, 0);
        TextLabel* opponents = UIKit::label(QStringLiteral("Adversaires"), 24, UIKit::ACCENT);
        opponents->setObjectName(QStringLiteral("arena_opponents"));
        head->addWidget(opponents, 1);
        Button* refresh =
            UIKit::small_button(QStringLiteral("Actualiser"), [this] { _refresh_arena(); });
        refresh->setObjectName(QStringLiteral("arena_refresh"));
        head->addWidget(refresh);
        return box;
    });
    // Looked up again at each drawing, since a change of theme builds a new header with a new
    // button. Its state is then set from the flags.
    _pvp_refresh_button = header->findChild<Button*>(QStringLiteral("arena_refresh"));
    _sync_arena_refresh();

    // An opponent's row is made of what its button sends (the key, and the pseudo of the
    // fight's title), its camp, its look and its title; the rest is refilled.
    const bool can_fight = number_of(_pvp, "attacks_left") > 0;
    for (const Record& opponent : get_array(_pvp, "opponents")) {
        if (!opponent.is_object()) continue;
        // If an opponent's rating goes from 1200 to 1215, this record is unchanged and the row is
        // refilled; if the avatar changes, the source differs and a new row is built.
        const Record made_of = {{"key", get_value(opponent, "key")},
                                {"username", get_value(opponent, "username")},
                                {"camp", get_value(opponent, "camp")},
                                {"avatar", get_value(opponent, "avatar")},
                                {"title", get_value(opponent, "title")}};
        keep_or_build(
            "opponent " + dump(made_of), [&] { return _arena_opponent_row(opponent, can_fight); },
            [&](QWidget* row) { _fill_opponent_row(row, opponent, can_fight); });
    }
    text(QStringLiteral("Ils affrontent ton équipe actuelle. Ta défense, celle que les autres "
                        "attaquent, se choisit dans l'écran Guilde (défense GvG)."),
         14, UIKit::COL_MUTED, QStringLiteral("arena_defense"), "defense");

    text(QStringLiteral("Classement de la semaine"), 24, UIKit::ACCENT,
         QStringLiteral("arena_week"), "week");
    size_t drawn = 0;
    // A ladder row is made of its player's look, its highlight and its title; its rank, pseudo
    // and numbers are refilled when it is kept.
    for (const Record& entry : get_array(_pvp, "leaderboard")) {
        // drawn counts the rows shown, not the entries read, so a malformed entry skipped below
        // does not use up one of the places.
        if (drawn == LADDER_ROWS) break;
        if (!entry.is_object()) continue;
        const bool own = number_of(entry, "user_id") == _player.user_id && _player.user_id != 0;
        // The rank is left out on purpose: a player who climbs from fifth to third keeps the same
        // row, which is refilled and moved to its new place.
        const Record made_of = {{"user_id", get_value(entry, "user_id")},
                                {"avatar", get_value(entry, "avatar")},
                                {"own", own},
                                {"title", get_value(entry, "title")}};
        keep_or_build(
            "ladder " + dump(made_of), [&] { return _arena_ladder_row(entry); },
            [&](QWidget* row) { _fill_ladder_row(row, entry); });
        ++drawn;
    }
    if (drawn == 0) {
        text(QStringLiteral("Personne n'a encore combattu cette semaine. Sois le premier !"), 16,
             UIKit::COL_MUTED, QStringLiteral("ladder_empty"), "ladder empty");
    }

    // The panel has no refill, so both things it is written from, the tiers and the win reward,
    // are in its source.
    add("rewards " + dump(get_value(_pvp, "rewards")) + ' ' + dump(get_value(_pvp, "win_reward")),
        [&] { return _arena_rewards_panel(); });

    const Record& log = get_array(_pvp, "log");
    bool heading = false;
    for (const Record& fight : log) {
        if (!fight.is_object()) continue;
        // The heading waits for the first valid fight, so a log that is empty or holds no record
        // shows no heading.
        if (!heading) {
            text(QStringLiteral("Derniers combats"), 24, UIKit::ACCENT, QStringLiteral("arena_log"),
                 "log");
            heading = true;
        }
        // The whole fight is the source, so when a new one arrives its line alone is built and the
        // others are moved as they are.
        add("fight " + dump(fight), [&] {
            const bool win = get_bool(fight, "win");
            TextLabel* l = UIKit::label(arena_log_text(fight), 15,
                                        win ? UIKit::COL_GOOD : UIKit::COL_BAD, true);
            l->setObjectName(QStringLiteral("log_line"));
            l->setProperty("win", win);
            return l;
        });
    }
    // Comes last, once every piece has claimed its widget; any earlier, widgets still to be reused
    // would be deleted.
    _place_arena_pieces(before);
}

void CombatScreen::_place_arena_pieces(std::vector<ArenaPiece>& unused) {
    // The pieces not drawn again go; the others take their places in order, the kept ones
    // staying in the layout where they already are.
    for (ArenaPiece& piece : unused) {
        if (!piece.widget) continue;
        _rows->removeWidget(piece.widget);
        piece.widget->hide();
        // Deletion is deferred because the redraw can start from a click on a button inside this
        // very piece. Until then the widget is still a child of the screen, so it is taken out of
        // the layout and hidden at once.
        piece.widget->deleteLater();
    }
    int first_moved = -1;
    for (size_t i = 0; i < _arena_pieces.size(); ++i) {
        QWidget* w = _arena_pieces[i].widget;
        const int at = static_cast<int>(i);
        QLayoutItem* item = _rows->itemAt(at);
        // After step i, the rows 0 to i hold the pieces 0 to i. From A B C to B A C, B is moved to
        // row 0, and A and C are then found in place. This counts on the pieces starting at the
        // layout's first row.
        if (item && item->widget() == w) continue;
        // A piece just built is not in the layout yet; a kept one must leave its old row first, or
        // it would be listed twice.
        if (_rows->indexOf(w) >= 0) _rows->removeWidget(w);
        _rows->insertWidget(at, w);
        if (first_moved < 0) first_moved = at;
    }
    // The rows' children in the order of the rows, as a fresh drawing has them.
    if (first_moved >= 0) {
        // raise() puts a widget after its siblings, so raising the pieces one by one leaves them
        // in row order. It has to go on to the end: stopping at the moved ones would put them
        // after the rows that follow. Those before first_moved did not change.
        for (size_t i = static_cast<size_t>(first_moved); i < _arena_pieces.size(); ++i)
            _arena_pieces[i].widget->raise();
    }
}

}  // namespace ardanel
