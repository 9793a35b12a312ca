// The "Histoire" tab of the combat screen: the chapter selector, the friend supports, the
// series selector, the chapter map, the chosen stage's detail and its fight.
#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <set>

#include "battle/chapter_map.h"
#include "battle/combat_screen.h"
#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/strategy_config.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// Saturates instead of wrapping: a 64-bit value beyond the range of int becomes the nearest int
// limit, so a huge count cannot turn into a negative index.
int to_index(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString qtext(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Shared by the stage panel here and the tower rows, so a locked entry looks the same in both
// tabs.
QColor CombatScreen::locked_veil() { return QColor::fromRgbF(0.05f, 0.045f, 0.09f, 0.75f); }

// ---- Building -----------------------------------------------------------------------------

void CombatScreen::_build_story_controls(QVBoxLayout* v) {
    // The entries are added before the signal is connected. Adding the first item to an empty
    // combo box moves its index from -1 to 0, which would otherwise run the handler and redraw the
    // list during building.
    _chapter_select = new QComboBox(_list_view);
    _chapter_select->setObjectName(QStringLiteral("chapter_select"));
    for (const Record& chapter : _player.stage_data.chapters()) {
        _chapter_select->addItem(qtext(get_string(chapter, "name")));
    }
    connect(_chapter_select, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing a combo box reports index -1, which is no chapter.
        if (index < 0) return;
        _chapter_i = index;
        // -1 lies outside every chapter's span, so the redraw picks a default stage in the new
        // chapter instead of keeping one from the old chapter.
        _map_stage = -1;
        _refresh_list();
    });
    v->addWidget(_chapter_select);

    _support_row = new QWidget(_list_view);
    _support_row->setObjectName(QStringLiteral("support_row"));
    auto* row = new QHBoxLayout(_support_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _support_select = new QComboBox(_support_row);
    _support_select->setObjectName(QStringLiteral("support_select"));
    // Each entry's data is the friend's user id, and 0 stands for no support. That is the value
    // _support_user holds and _start_battle passes on.
    _support_select->addItem(QStringLiteral("Sans renfort"), qint64(0));
    connect(_support_select, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        // The id is read from the item's data, not its position, since loading supports rebuilds
        // the entries.
        _support_user = _support_select->itemData(index).toLongLong();
        _refresh_list();
    });
    row->addWidget(_support_select, 1);
    _support_button =
        UIKit::small_button(QStringLiteral("Renforts d’amis"), [this] { _load_supports(); });
    _support_button->setObjectName(QStringLiteral("support_load"));
    row->addWidget(_support_button);
    v->addWidget(_support_row);
    _support_info = UIKit::label({}, 14, UIKit::COL_MUTED, true);
    _support_info->setObjectName(QStringLiteral("support_info"));
    v->addWidget(_support_info);

    // Besides one fight, the counts a series may take, each once.
    _series_select = new QComboBox(_list_view);
    _series_select->setObjectName(QStringLiteral("series_select"));
    _series_select->addItem(QStringLiteral("Un combat"), 1);
    // Without a configured maximum this is 0, and the loop below adds nothing: only the single
    // fight can be chosen.
    const int64_t max = get_int(StrategyConfig::config(), "repeat_max", 0);
    for (const int64_t count : {int64_t(3), int64_t(5), max}) {
        // findData drops a maximum equal to a fixed count. With a maximum of 10 the list offers 3,
        // 5 and 10; with 5 it offers 3 and 5 once each; with 4 it offers 3 and 4.
        if (count < 2 || count > max || _series_select->findData(int(count)) >= 0) continue;
        _series_select->addItem(
            QStringLiteral("Série de %1 combats · étape réussie, sans renfort").arg(count),
            int(count));
    }
    v->addWidget(_series_select);
}

// Gives at least 1: a selector not built yet, or one with no current entry (whose data converts to
// 0), counts as a single fight.
int CombatScreen::series_count() const {
    return _series_select ? std::max(1, _series_select->currentData().toInt()) : 1;
}

// ---- Redrawing ----------------------------------------------------------------------------

void CombatScreen::_refresh_story_controls() {
    const bool story = _list_mode == QStringLiteral("story");
    _chapter_select->setVisible(story);
    _series_select->setVisible(story);
    // Supports come from the server, so their row and text are hidden offline even in story mode.
    _support_row->setVisible(story && _player.online);
    _support_info->setVisible(story && _player.online);
    // Heroes and ids loaded for one account must not be offered or sent under another, so a
    // changed user id empties the cache, the choice and the combo box together.
    if (_player.user_id != _support_owner) {
        // Another account: its own supports, none chosen.
        _support_owner = _player.user_id;
        _support_user = 0;
        _support_heroes.clear();
        // Clearing and refilling would emit currentIndexChanged, whose handler calls _refresh_list
        // in the middle of this redraw.
        const QSignalBlocker quiet(_support_select);
        _support_select->clear();
        _support_select->addItem(QStringLiteral("Sans renfort"), qint64(0));
    }
    if (!_support_long.isEmpty()) {
        // The longer explanation of a load stays for the redraw that follows it.
        _support_info->set_text(_support_long);
        // Emptied once shown, so the next redraw returns to the short line with the remaining
        // count.
        _support_long.clear();
    } else {
        _support_info->set_text(
            QStringLiteral("%1/%2 renforts restants aujourd’hui. Complète l’équipe ou remplace le "
                           "dernier héros. Les défis demandent de combattre sans renfort.")
                .arg(_player.support_remaining)
                .arg(get_int(StrategyConfig::config(), "supports_per_day", 0)));
    }
}

// The hero must be in the cache as well as chosen. _selected_team_power relies on this, because
// at() throws for an id that has no entry.
bool CombatScreen::_support_counted() const {
    return _list_mode == QStringLiteral("story") && _support_user != 0 &&
           _support_heroes.count(_support_user) > 0;
}

// Works on its own copy of the team, so adding the support changes the computed power but not the
// player's saved line-up.
int64_t CombatScreen::_selected_team_power() const {
    Record units = _player.team_units();
    if (!units.is_array()) units = Record::array();
    if (_support_counted()) {
        // A team holds four at most. With four heroes the last one gives way to the support; with
        // two the support is simply added and makes three.
        if (units.size() >= 4) units.erase(units.size() - 1);
        units.push_back(_support_heroes.at(_support_user));
    }
    return StageData::team_power(units);
}

// Fills the story tab from the chosen chapter. It corrects _chapter_i and _map_stage before using
// them, so callers may leave either out of range, as the chapter selector does with -1.
void CombatScreen::_refresh_story(int64_t shown_power) {
    const Record& chapters = _player.stage_data.chapters();
    if (chapters.empty()) return;
    // The clamp needs at least one chapter, which the return above guarantees; otherwise its upper
    // bound would be -1, below the lower one.
    _chapter_i = std::clamp(_chapter_i, 0, static_cast<int>(chapters.size()) - 1);
    {
        // Unblocked, an index change here would run the selector's handler, which resets
        // _map_stage to -1 and starts another redraw from inside this one.
        const QSignalBlocker quiet(_chapter_select);
        _chapter_select->setCurrentIndex(_chapter_i);
    }
    _list_title->set_text(qtext(get_string(chapters[static_cast<size_t>(_chapter_i)], "name")));
    const ChapterMap::Span span = ChapterMap::span(_player.stage_data, _chapter_i);
    const int64_t first_index =
        get_int(chapters[static_cast<size_t>(_chapter_i)], "first_index", 0);
    // A locked chapter gets this notice but is still drawn below, with its fight button disabled
    // for locked stages.
    if (!_player.is_stage_unlocked(first_index)) {
        _info_line->set_text(
            QStringLiteral("Termine le chapitre précédent pour accéder à ces combats."));
        _info_line->show();
    }
    // A chapter without stages has neither map nor detail.
    if (span.empty()) return;
    // The span is half open: end is one past the last stage. A stage still inside it is kept, so a
    // redraw does not lose the player's choice.
    if (_map_stage < span.first || _map_stage >= span.end) {
        // Stages below stages_cleared are won, so that number is also the index of the next one to
        // win. For a span of 10 to 20, 13 cleared selects stage 13, 25 cleared selects 19, and 4
        // cleared selects 10.
        _map_stage = to_index(
            std::clamp<int64_t>(_player.stages_cleared, span.first, span.end - 1));
    }
    // The rows go in from the top in a fixed order: map, hint, detail panel, back button.
    // _select_map_stage finds the panel at position 2 and expects at least four rows, so a change
    // of order here must be made there too.
    int at = 0;
    auto* map = new ChapterMap(_player);
    map->setup(_chapter_i, _map_stage);
    connect(map, &ChapterMap::selected, this, [this](int index) { _select_map_stage(index); });
    _rows->insertWidget(at++, map);
    TextLabel* hint = UIKit::label(QStringLiteral("Touche une étape sur la carte pour voir ses détails."),
                                   16, UIKit::COL_MUTED, true);
    hint->setObjectName(QStringLiteral("map_hint"));
    _rows->insertWidget(at++, hint);
    _rows->insertWidget(at++, _stage_panel(_map_stage, shown_power));
    Button* back = UIKit::small_button(QStringLiteral("Retour à la carte"), [this] {
        _list_area->verticalScrollBar()->setValue(0);
    });
    back->setObjectName(QStringLiteral("map_back"));
    _rows->insertWidget(at++, back);
}

// Summarises what the challenges pay: one amount when they all pay the same, otherwise the lowest
// and highest. Rewards of 10, 20 and 30 give a range from 10 to 30. The list must not be empty,
// since low starts at the largest 64-bit value; _stage_panel checks this before calling.
QString CombatScreen::challenge_header(int done, const Record& challenges) {
    int64_t low = std::numeric_limits<int64_t>::max(), high = 0;
    for (const Record& c : challenges) {
        const int64_t gems = get_int(c, "gems", 0);
        low = std::min(low, gems);
        high = std::max(high, gems);
    }
    const QString gems = low == high ? QStringLiteral("+%1").arg(UIKit::fmt(high))
                                     : QStringLiteral("+%1 à %2").arg(UIKit::fmt(low), UIKit::fmt(high));
    return QStringLiteral("Défis %1/%2 · %3 gemmes par défi, une seule fois")
        .arg(done)
        .arg(challenges.size())
        .arg(gems);
}

// Builds the detail of stage i from two separate facts: unlocked decides whether it can be fought,
// cleared decides between first-win and replay rewards and wording. The caller places the returned
// panel in the layout.
QWidget* CombatScreen::_stage_panel(int i, int64_t shown_power) {
    const Record& stage = _player.stage_data.stage(i);
    const bool unlocked = _player.is_stage_unlocked(i);
    // Progress is a count and i starts at 0: with 5 stages cleared, indexes 0 to 4 are won and 5
    // is not.
    const bool cleared = i < _player.stages_cleared;
    bool boss = false;
    // A single boss among the enemies is enough to mark the whole stage.
    for (const Record& enemy : get_array(stage, "enemies")) boss = boss || get_bool(enemy, "boss");

    auto* panel = new StylePanel(
        UIKit::box(unlocked ? UIKit::COL_PANEL : locked_veil(), 14,
                   boss ? UIKit::ACCENT : QColor(Qt::transparent), 2));
    panel->setObjectName(QStringLiteral("stage_panel"));
    // The state is also kept as dynamic properties, so it can be read from the widget without
    // going by its colours.
    panel->setProperty("locked", !unlocked);
    panel->setProperty("boss", boss);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(18, 14, 18, 14);
    h->setSpacing(18);
    const QColor text = unlocked ? UIKit::COL_TEXT : UIKit::COL_MUTED;
    const auto named = [](TextLabel* l, const char* name) {
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    TextLabel* id = named(UIKit::label(qtext(get_string(stage, "id")), 40, text, false, true),
                          "stage_id");
    id->setMinimumWidth(110);
    h->addWidget(id);

    auto* middle = new QVBoxLayout();
    middle->setSpacing(6);
    middle->addWidget(named(UIKit::label(qtext(get_string(stage, "name")), 22, text, true),
                            "stage_name"));
    const int64_t enemy = StageData::team_power(_player.stage_data.enemy_units(i));
    // Equal power counts as good, so red appears only when the shown power is strictly below the
    // enemies'. A locked stage stays muted whatever the comparison gives.
    const QColor power_color = !unlocked ? UIKit::COL_MUTED
                               : shown_power >= enemy ? UIKit::COL_GOOD
                                                      : UIKit::COL_BAD;
    middle->addWidget(named(UIKit::label(QStringLiteral("Ennemis niv. %1\n%2")
                                             .arg(get_int(stage, "level", 0))
                                             .arg(UIKit::power_hint(shown_power, enemy)),
                                         16, power_color, true),
                            "stage_power"));

    // The reward line, gold while an event raises it.
    Record reward = _player.stage_reward(i, !cleared);
    const QColor reward_color = has_key(reward, "event") ? UIKit::RARITY_COLORS.at(5)
                                                          : UIKit::COL_MUTED;
    auto* reward_line = new QWidget();
    reward_line->setObjectName(QStringLiteral("stage_reward"));
    reward_line->setProperty("event", has_key(reward, "event"));
    auto* rh = new QHBoxLayout(reward_line);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->setSpacing(8);
    if (cleared) {
        rh->addWidget(named(UIKit::label(QStringLiteral("Réussie · rejouer :"), 16, reward_color),
                            "stage_replay"));
    }
    // Gems are forced to 0 on a cleared stage, so a replay announces only gold and potions.
    Record shown{{"gems", cleared ? 0 : get_int(reward, "gems")},
                 {"gold", get_int(reward, "gold")},
                 {"potions", get_int(reward, "potions")}};
    rh->addWidget(UIKit::reward_row(shown, 16, reward_color), 1);
    middle->addWidget(reward_line);

    // The challenges, as many as the configuration lists, each paying its own gems.
    const Record& challenges = get_array(StrategyConfig::config(), "challenges");
    // The record is keyed by the stage index written as text, so stage 12 is looked up under "12".
    // Entries that are not text are skipped, and the set removes repeated ids.
    std::set<std::string> met;
    for (const Record& id : get_array(_player.stage_challenges, std::to_string(i))) {
        if (id.is_string()) met.insert(id.get<std::string>());
    }
    int done = 0;
    // Counts over the configured challenges, not over the ids met, so an id that has left the
    // configuration does not count and done cannot exceed the total in the header.
    for (const Record& c : challenges) done += met.count(get_string(c, "id")) ? 1 : 0;
    if (!challenges.empty()) {
        middle->addWidget(named(UIKit::label(challenge_header(done, challenges), 16,
                                             UIKit::ACCENT, true),
                                "challenge_header"));
    }
    int n = 0;
    for (const Record& c : challenges) {
        const std::string id = get_string(c, "id");
        const bool ok = met.count(id) > 0;
        QString name = qtext(get_string(c, "name"));
        // This challenge's wording depends on the stage: the element comes from the stage index
        // and the hero count from the configuration, with 2 when none is given.
        if (id == "element") {
            name = QStringLiteral("Gagner avec %1 héros %2")
                       .arg(get_int(c, "count", 2))
                       .arg(qtext(StrategyConfig::element(i)));
        }
        auto* line = new QHBoxLayout();
        line->setSpacing(0);
        line->addWidget(named(UIKit::label(ok ? QStringLiteral("✓ ") : QStringLiteral("• "), 15,
                                           ok ? UIKit::COL_GOOD : UIKit::COL_MUTED),
                              "challenge_mark"));
        TextLabel* label = UIKit::label(name, 15, UIKit::COL_TEXT, true);
        label->setObjectName(QStringLiteral("challenge_%1").arg(n++));
        label->setProperty("met", ok);
        line->addWidget(label, 1);
        middle->addLayout(line);
    }
    h->addLayout(middle, 1);

    Button* fight = UIKit::small_button(
        !unlocked ? QStringLiteral("Verrouillée")
                  : (cleared ? QStringLiteral("Rejouer") : QStringLiteral("Combattre")),
        [this, i] { _start_battle(i); });
    fight->setObjectName(QStringLiteral("stage_fight"));
    fight->setEnabled(unlocked);
    // Only the stage still to be won gets the highlighted button; replays keep the plain style.
    if (unlocked && !cleared) {
        fight->set_state_style(ButtonState::Normal, UIKit::primary_box());
        fight->setProperty("primary", true);
    }
    fight->setMinimumWidth(150);
    h->addWidget(fight, 0, Qt::AlignVCenter);
    return panel;
}

void CombatScreen::_select_map_stage(int index) {
    _map_stage = index;
    _refresh_list();
    // Two frames later, once the new rows are laid out, the detail panel is brought into view.
    QPointer<CombatScreen> self(this);
    // Both timers have the screen as their context object, so neither callback runs once it is
    // destroyed.
    QTimer::singleShot(0, this, [self] {
        QTimer::singleShot(0, self, [self] {
            // The list may have been redrawn in between, perhaps in another mode with fewer rows,
            // so the row count is checked before position 2 is read.
            if (!self || self->_rows->count() < 4) return;
            if (QWidget* detail = self->_rows->itemAt(2)->widget()) {
                self->_list_area->ensureWidgetVisible(detail, 0, 0);
            }
        });
    });
}

// ---- Supports -----------------------------------------------------------------------------

QCoro::Task<void> CombatScreen::_load_supports() {
    // One request at a time: further presses are ignored until the answer is back, so two answers
    // cannot refill the combo box in turn.
    if (_support_loading) co_return;
    _support_loading = true;
    QPointer<CombatScreen> self(this);
    const Record answer = co_await _player.remote(endpoints::FRIEND_SUPPORTS);
    // The screen can be destroyed while the request is pending, so no member may be touched before
    // this check.
    if (!self) co_return;
    // Cleared before the answer is examined, so a failed request does not block the next attempt.
    // The early return below then leaves the previously loaded supports in place.
    _support_loading = false;
    const Record& listing = get_object(answer, "supports");
    if (!listing.is_object() || listing.empty()) co_return;
    const int64_t remaining = get_int(listing, "remaining", 0);
    _support_heroes.clear();
    // The old choice may be missing from the new listing, so the selection falls back to none
    // along with the emptied cache.
    _support_user = 0;
    {
        const QSignalBlocker quiet(_support_select);
        _support_select->clear();
        _support_select->addItem(QStringLiteral("Sans renfort"), qint64(0));
        // QComboBox uses a QStandardItemModel by default, and its items can be disabled one by
        // one. With another model the cast gives null and the entries stay selectable.
        auto* model = qobject_cast<QStandardItemModel*>(_support_select->model());
        for (const Record& entry : get_array(listing, "entries")) {
            const int64_t uid = get_int(entry, "user_id", 0);
            const Record& hero = get_object(entry, "hero");
            // An entry without a friend or a hero cannot be lent.
            if (uid <= 0 || hero.empty() || _support_heroes.count(uid)) continue;
            // The first entry for a friend wins, as the check above skips later ones with the same
            // id.
            _support_heroes[uid] = hero;
            _support_select->addItem(QStringLiteral("%1 : %2 niv. %3")
                                         .arg(qtext(get_string(entry, "username")),
                                              qtext(get_string(hero, "name")))
                                         .arg(get_int(hero, "level", 0)),
                                     qint64(uid));
            // With no support left today, each friend is listed but disabled, while "Sans renfort"
            // stays available.
            const bool open = get_bool(entry, "available") && remaining > 0;
            if (model) model->item(_support_select->count() - 1)->setEnabled(open);
        }
        _support_select->setCurrentIndex(0);
    }
    // Must be set before the redraw below, which displays this text once and then empties it.
    _support_long =
        QStringLiteral("%1/%2 renforts restants aujourd’hui. Le plus puissant héros de chaque "
                       "ami est proposé, au niveau de ton meilleur héros d’équipe maximum. Un "
                       "doublon déjà aligné est indisponible. Un combat consomme un renfort, même "
                       "en cas de défaite. Sans récompense de défi.")
            .arg(remaining)
            .arg(get_int(listing, "limit", 0));
    _refresh_list();
}

// ---- Fighting -----------------------------------------------------------------------------

QCoro::Task<void> CombatScreen::_start_battle(int i) {
    // _busy is shared with the tower fights and the series, so a second press, or a press in the
    // other tab, is ignored while a fight is being requested.
    if (_busy) co_return;
    _busy = true;
    QPointer<CombatScreen> self(this);
    // A count above one on a stage already cleared is a series, without a friend's support
    // and without the scene.
    const int count = series_count();
    // Both conditions are needed: a count of 5 on a stage not yet won falls through and starts one
    // ordinary fight.
    if (count > 1 && i < _player.stages_cleared) {
        if (_support_user != 0) {
            // This path leaves before any request, so it has to release _busy itself; otherwise no
            // further fight could start.
            _busy = false;
            Q_EMIT _player.error(QStringLiteral("Les séries se jouent sans renfort d'ami."));
            co_return;
        }
        // _busy is still set here on purpose: _start_repeat clears it once the server has
        // answered.
        co_await _start_repeat(i, count);
        co_return;
    }
    // The chapter's scene before this stage, once.
    co_await _player.story(_player.story_trigger("before", i));
    if (!self) co_return;
    const Record answer = co_await _player.fight_stage(i, _support_user);
    if (!self) co_return;
    _busy = false;
    // An answer without a battle means there is nothing to play. _busy is already released, so the
    // player can try again.
    if (get_object(answer, "battle").empty()) co_return;
    // The chapter shown may have been changed during the waits, so it is set back to the one
    // holding the fought stage.
    _chapter_i = _player.stage_data.chapter_index(i);
    const Record& stage = _player.stage_data.stage(i);
    _play_answer(QStringLiteral("stage"), i, answer,
                 QStringLiteral("%1 · %2").arg(qtext(get_string(stage, "id")),
                                               qtext(get_string(stage, "name"))));
}

}  // namespace ardanel
