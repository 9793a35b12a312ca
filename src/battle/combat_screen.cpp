/*
 * Builds the combat screen as three full-size layers (list, fight, result) and switches between
 * them by hiding and showing. _refresh_list redraws the list when the player's data or the tab
 * changes or the screen is shown: it empties the rows, then lets the story, tower or arena code
 * fill them. A fight goes through _play, which prepares the titles and arena colours, awaits the
 * BattleReplay that plays on the FightView, then shows the result. _mode and _stage_index are
 * shared state, to be set before _play starts because it reads them from the screen.
 */
#include "combat_screen.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "battle/battle_replay.h"
#include "battle/fight_view.h"
#include "engine/audio.h"
#include "engine/colors.h"
#include "engine/flat_box.h"
#include "engine/text_label.h"
#include "net/page_host.h"
#include "rules/gear_config.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// Shared by the layers' layouts and by _show_title, which subtracts it to find the room for the
// title.
constexpr int MARGIN = 24;
constexpr int SPACING = 14;
constexpr int TITLE_SIZE = 32;

// A full-size layer of the screen: a column with the screen's margins.
QVBoxLayout* column(QWidget* layer) {
    // Passing the layer to the constructor installs the layout on it, so the layer owns it.
    auto* v = new QVBoxLayout(layer);
    v->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    v->setSpacing(SPACING);
    return v;
}

}  // namespace

CombatScreen::CombatScreen(PlayerData& player, QWidget* parent, bool adopts_series)
    : CombatScreen(player, QRandomGenerator::global()->generate64(), parent, adopts_series) {}

// The stage count is clamped to the range of int before it is narrowed, so -3 looks up the chapter
// of stage 0 and a huge count that of the largest int.
CombatScreen::CombatScreen(PlayerData& player, uint64_t seed, QWidget* parent, bool adopts_series)
    : BattleScreen(parent), _player(player), _rng(seed), _adopts_series(adopts_series) {
    InteriorArt::schedule(this, QStringLiteral("team"));
    // The chapter of the next stage to clear.
    _chapter_i = _player.stage_data.chapter_index(static_cast<int>(
        std::clamp<int64_t>(_player.stages_cleared, 0, std::numeric_limits<int>::max())));
    // All three layers must be built before _show_list below, which shows and hides them without
    // null tests.
    _build_list_view();
    _build_fight_view();
    _build_result_panel();
    // This also runs during a fight, so the hidden list is up to date when the player comes back
    // to it.
    connect(&_player, &PlayerData::changed, this, [this] { _refresh_list(); });
    // Losing the focus during a fight runs the playback to its end.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive && fight_shown()) _replay->skip();
            });
    _show_list();
}

// Defined here because the header only forward-declares BattleReplay, and the unique_ptr needs the
// full type to delete it.
CombatScreen::~CombatScreen() {
    // The walk of a playback under way ends before the field it plays on goes.
    _replay.reset();
}

bool CombatScreen::fight_shown() const {
    // isHidden reads the layer's own flag. isVisible would also turn false when the whole screen
    // is hidden, and a fight under way would then count as not shown.
    return _fight_view && !_fight_view->isHidden();
}

bool CombatScreen::result_shown() const {
    return _result_panel && !_result_panel->isHidden();
}

void CombatScreen::_build_list_view() {
    _list_view = new QWidget(this);
    _list_view->setObjectName(QStringLiteral("list_view"));
    QVBoxLayout* v = column(_list_view);
    auto* tabs = new QHBoxLayout();
    tabs->setSpacing(10);
    const QString names[3] = {QStringLiteral("Histoire"), QStringLiteral("Tour"),
                              QStringLiteral("Arène")};
    // Same order as names, and as the modes in _refresh_list, which styles _tabs by index.
    const QString modes[3] = {QStringLiteral("story"), QStringLiteral("tower"),
                              QStringLiteral("arena")};
    for (int i = 0; i < 3; ++i) {
        // A copy made on each pass, because the click handler outlives the loop and the array.
        const QString mode = modes[i];
        _tabs[i] = UIKit::small_button(names[i], [this, mode] { open_mode(mode); });
        _tabs[i]->setObjectName(QStringLiteral("tab_") + mode);
        _tabs[i]->setFixedHeight(56);
        tabs->addWidget(_tabs[i], 1);
    }
    v->addLayout(tabs);
    _build_story_controls(v);
    const auto line = [&](const QString& name, const QString& text, const QColor& color,
                          int size = 16) {
        TextLabel* l = UIKit::label(text, size, color, true);
        l->setObjectName(name);
        v->addWidget(l);
        return l;
    };
    _series_hint = line(QStringLiteral("series_hint"), SERIES_HINT, UIKit::COL_MUTED);
    _last_series = line(QStringLiteral("last_series"), {}, UIKit::COL_MUTED);
    _list_title = line(QStringLiteral("list_title"), {}, UIKit::ACCENT, 30);
    _power_line = line(QStringLiteral("power_line"), {}, UIKit::COL_TEXT, 18);
    _power_rule = line(QStringLiteral("power_rule"), POWER_RULE, UIKit::COL_MUTED, 14);
    _info_line = line(QStringLiteral("info_line"), {}, UIKit::COL_MUTED);
    _list_area = new QScrollArea(_list_view);
    _list_area->setObjectName(QStringLiteral("list_area"));
    // The rows widget follows the viewport's width, so with the horizontal bar off the rows have
    // to fit that width.
    _list_area->setWidgetResizable(true);
    _list_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list_area->setFrameShape(QFrame::NoFrame);
    // See-through without a style sheet: one on the area would restyle every row built in it.
    _list_area->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget();
    _rows = new QVBoxLayout(rows);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(10);
    // The stretch pushes the rows to the top. It must stay the last item: _refresh_list skips
    // exactly one item at the end when it clears the rows.
    _rows->addStretch(1);
    _list_area->setWidget(rows);
    rows->setAutoFillBackground(false);  // setWidget fills it: the scenery shows through
    v->addWidget(_list_area, 1);
}

void CombatScreen::_build_fight_view() {
    _fight_view = new QWidget(this);
    _fight_view->setObjectName(QStringLiteral("fight_view"));
    QVBoxLayout* v = column(_fight_view);
    _title_line = UIKit::label({}, TITLE_SIZE, UIKit::ACCENT);
    _title_line->setObjectName(QStringLiteral("title_line"));
    // Ignoring the text's width keeps a long title from widening the layer; _show_title cuts it to
    // fit instead.
    _title_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    v->addWidget(_title_line);

    auto* bar = new QHBoxLayout();
    _round_line = UIKit::label({}, 20, UIKit::COL_TEXT);
    _round_line->setObjectName(QStringLiteral("round_line"));
    bar->addWidget(_round_line, 1);
    _speed_button = UIKit::small_button(QStringLiteral("Vitesse x1"), [this] { _cycle_speed(); });
    _speed_button->setObjectName(QStringLiteral("speed_button"));
    bar->addWidget(_speed_button);
    // _replay is created further down in this method; the handler reads the member at the click,
    // when it is set.
    _skip_button = UIKit::small_button(QStringLiteral("Passer"), [this] { _replay->skip(); });
    _skip_button->setObjectName(QStringLiteral("skip_button"));
    bar->addWidget(_skip_button);
    _series_stop =
        UIKit::small_button(QStringLiteral("Arrêter la série"), [this] { _stop_repeat(); });
    _series_stop->setObjectName(QStringLiteral("series_stop"));
    _series_stop->hide();
    bar->addWidget(_series_stop);
    v->addLayout(bar);

    auto* captions = new QHBoxLayout();
    _player_caption = UIKit::label(QStringLiteral("TON ÉQUIPE"), 18, UIKit::COL_GOOD);
    _player_caption->setObjectName(QStringLiteral("player_caption"));
    _enemy_caption = UIKit::label(QStringLiteral("ENNEMIS"), 18, UIKit::COL_BAD);
    _enemy_caption->setObjectName(QStringLiteral("enemy_caption"));
    _enemy_caption->set_alignment(Qt::AlignRight | Qt::AlignVCenter);
    captions->addWidget(_player_caption, 1);
    captions->addWidget(_enemy_caption, 1);
    v->addLayout(captions);

    // The field comes before the replay, which is built on it. Both receive the screen's _rng, so
    // a fixed seed covers them both.
    _field = new FightView(_rng, _fight_view);
    _field->setObjectName(QStringLiteral("field"));
    _field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    v->addWidget(_field, 1);

    _log = new QTextEdit(_fight_view);
    _log->setObjectName(QStringLiteral("battle_log"));
    _log->setReadOnly(true);
    _log->setAcceptRichText(true);
    // The log stays between 108 and 150 pixels high, and the field, with its stretch of 1, takes
    // the spare height.
    _log->setMinimumHeight(108);
    _log->setMaximumHeight(150);
    _log->setFont(UIKit::sized(UIKit::body_font(), 15));
    // name() returns a text such as "#a0b0c0"; mid(1) drops its "#" because the style sheet
    // already has one before %1.
    _log->setStyleSheet(QStringLiteral("QTextEdit { background: rgba(20, 16, 36, 200); color: #%1;"
                                       " border: 1px solid #41386c; border-radius: 8px; }")
                            .arg(UIKit::COL_TEXT.name().mid(1)));
    v->addWidget(_log);

    _replay = std::make_unique<BattleReplay>(*_field, _rng);
    connect(_field, &FightView::round_changed, this,
            [this](const QString& text) { _round_line->set_text(text); });
    connect(_field, &FightView::log_added, this, [this](const QString& html) {
        _log->append(html);
        // Scrolls to the end after each line, so the newest one stays in view.
        _log->verticalScrollBar()->setValue(_log->verticalScrollBar()->maximum());
    });
}

void CombatScreen::resizeEvent(QResizeEvent* event) {
    BattleScreen::resizeEvent(event);
    // The layers overlap and sit in no common layout, so their size is set by hand here. The title
    // is then cut again for the new width.
    for (QWidget* layer : {_list_view, _fight_view, _result_panel}) layer->setGeometry(rect());
    _show_title();
}

void CombatScreen::_show_title() {
    const QFontMetricsF metrics(UIKit::sized(UIKit::title_font(), TITLE_SIZE));
    // At a width of 400 this leaves 400 - 48 - 12 = 340 pixels; a very narrow screen gives 0
    // rather than a negative room.
    const double room = std::max(0, width() - 2 * MARGIN - 12);
    // _title keeps the full text, so a wider screen brings back what a narrow one cut.
    _title_line->set_text(metrics.elidedText(_title, Qt::ElideRight, room));
}

void CombatScreen::showEvent(QShowEvent* event) {
    BattleScreen::showEvent(event);
    _refresh_list();
}

// The order matters: old rows go first, then the texts common to the tabs are set, and the current
// tab's code adds its rows last.
void CombatScreen::_refresh_list() {
    if (!_list_view) return;
    const QString modes[3] = {QStringLiteral("story"), QStringLiteral("tower"),
                              QStringLiteral("arena")};
    for (int i = 0; i < 3; ++i) {
        const bool active = modes[i] == _list_mode;
        const QColor fill = active ? darkened(UIKit::ACCENT, 0.6) : UIKit::COL_PANEL_LIGHT;
        const QColor border = at_alpha(UIKit::ACCENT, active ? 0.7 : 0.15);
        // The four states get the same box, so hovering or pressing a tab does not change its fill
        // or border.
        for (const ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed,
                                    ButtonState::HoverPressed}) {
            _tabs[i]->set_state_style(s, UIKit::box(fill, 10, border, 1));
        }
        _tabs[i]->setProperty("active", active);
    }
    // The tab's rows are filled by the chapter, tower and arena lists; the arena keeps the
    // pieces it may draw again (its drawing sorts them out).
    const bool arena = _list_mode == QStringLiteral("arena");
    // Starts at count - 2 to spare the final stretch, and runs backwards because takeAt shifts the
    // later items. With three rows and the stretch, the count is 4 and the loop visits 2, 1 and 0.
    for (int i = _rows->count() - 2; i >= 0; --i) {
        QWidget* row = _rows->itemAt(i)->widget();
        if (arena && row && _is_arena_piece(row)) continue;
        QLayoutItem* item = _rows->takeAt(i);
        if (row) {
            // takeAt removes the layout item but leaves the widget a child of the rows widget, so
            // it is hidden at once. Its deletion is deferred because the refresh may come from a
            // click on a button inside that very row.
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    // Their QPointers stay set until the deferred deletion runs, so the entries are dropped now.
    if (!arena) _arena_pieces.clear();  // freed with the other rows
    QString title;
    if (_list_mode == QStringLiteral("tower")) {
        title = QString::fromStdString(get_string(GearConfig::tower(), "name"));
    } else if (_list_mode == QStringLiteral("arena")) {
        title = QStringLiteral("Arène d'Ardanel");
    } else {
        const Record& chapters = _player.stage_data.chapters();
        // A negative _chapter_i becomes a huge size_t and fails this test too; the title then
        // stays empty.
        if (chapters.is_array() && static_cast<size_t>(_chapter_i) < chapters.size()) {
            title = QString::fromStdString(
                get_string(chapters[static_cast<size_t>(_chapter_i)], "name"));
        }
    }
    _list_title->set_text(title);
    // Hidden before the tab is filled, so that a text left by another tab does not linger.
    _info_line->hide();
    _refresh_story_controls();
    // Computed once, so the power line and the story or tower rows use the same figure.
    const int64_t power = _selected_team_power();
    _power_line->set_text(QStringLiteral("Puissance de ton équipe : %1%2")
                              .arg(UIKit::fmt(power))
                              .arg(_support_counted() ? QStringLiteral(" · renfort inclus")
                                                      : QString()));
    if (_list_mode == QStringLiteral("tower")) {
        _refresh_tower(power);
    } else if (_list_mode == QStringLiteral("story")) {
        _refresh_story(power);
    } else if (_list_mode == QStringLiteral("arena")) {
        _show_arena();
    }
}

void CombatScreen::_show_list() {
    // Going back to the list ends any series being played. The task is started without being
    // awaited, so the view changes without waiting for it to finish.
    _stop_repeat();
    _list_view->show();
    _fight_view->hide();
    _result_panel->hide();
    Q_EMIT in_battle_changed(false);
    _refresh_list();
}

void CombatScreen::open_mode(const QString& mode) {
    // An unknown mode is ignored and leaves the current tab as it is.
    if (mode != QStringLiteral("story") && mode != QStringLiteral("tower") &&
        mode != QStringLiteral("arena")) {
        return;
    }
    _list_mode = mode;
    if (!fight_shown()) {
        _show_list();
    } else {
        // During a fight only the hidden list is redrawn; the playback stays in front.
        _refresh_list();
    }
    // The tab is drawn first, so it is already on screen while the status loads.
    if (mode == QStringLiteral("arena")) _load_arena();
}

void CombatScreen::play_external(const QString& title, const Record& battle,
                                 const QString& enemy_title, const QString& outcome,
                                 const QString& result_title) {
    // The mode and texts are set before _play, which runs at once up to its first wait and picks
    // the decor from _mode. This method returns while the fight is still playing.
    _mode = QStringLiteral("external");
    _external_text = outcome;
    _external_result_title = result_title;
    _enemy_caption->set_text(enemy_title);
    _play(BattleResult::from_record(battle), title);
}

QString CombatScreen::decor_for(const QString& mode, const QString& title, int stage_index,
                                const StageData& stages) {
    if (mode == QStringLiteral("tower")) return QStringLiteral("tower");
    if (mode == QStringLiteral("arena")) return QStringLiteral("arena");
    if (mode == QStringLiteral("external")) {
        // Lower-cased first, so "GvG" and "GVG" both match.
        return title.toLower().contains(QStringLiteral("gvg")) ? QStringLiteral("arena")
                                                               : QStringLiteral("void");
    }
    const int chapter = stages.chapter_index(stage_index);
    QString decor = QString::fromStdString(stages.chapter_decor(chapter));
    // chapter_end is one past the last stage: with an end of 10, stage 9 gets the boss decor. The
    // first test keeps an unset index of -1 from matching an end of 0.
    if (stage_index >= 0 && stage_index + 1 == stages.chapter_end(chapter)) {
        decor += QStringLiteral("_boss");
    }
    return decor;
}

bool CombatScreen::_page_hidden() const {
    PageHost& page = page_host();
    // With no page, or an answer that is not a boolean, the screen counts as visible.
    if (!page.has_page()) return false;
    const Record hidden = page.run_script("document.hidden");
    return hidden.is_boolean() && hidden.get<bool>();
}

// The parameters are taken by value because the coroutine outlives the call: play_external passes
// a temporary that would be gone after the first wait.
QCoro::Task<bool> CombatScreen::_play(BattleResult result, QString title) {
    // The screen can be destroyed while this coroutine waits or emits, so self is tested after
    // both, before any member is touched again.
    QPointer<CombatScreen> self(this);
    _title = title;
    _show_title();
    _round_line->set_text({});
    _log->clear();
    const bool hidden = _page_hidden();
    _list_view->hide();
    _result_panel->hide();
    _fight_view->show();
    Q_EMIT in_battle_changed(true);
    // A slot connected to the signal runs inside the emit and may have deleted the screen.
    if (!self) co_return false;

    // The ground rings: the player's camp on the left, the other camp (or the enemies' red)
    // on the right.
    const QString camp = QString::fromStdString(_player.camp);
    // An unknown camp takes the colour stored under the empty key. The table must hold that entry,
    // since at() throws without it.
    const auto camp_color = [](const QString& c) {
        const auto it = UIKit::CAMP_COLORS.find(c);
        return it == UIKit::CAMP_COLORS.end() ? UIKit::CAMP_COLORS.at(QString()) : it->second;
    };
    BattleArena& arena = _field->arena();
    arena.left_color = camp_color(UIKit::CAMP_COLORS.count(camp) ? camp : QString());
    if (camp == QStringLiteral("Lumière")) {
        arena.right_color = camp_color(QStringLiteral("Ombre"));
    } else if (camp == QStringLiteral("Ombre")) {
        arena.right_color = camp_color(QStringLiteral("Lumière"));
    } else {
        arena.right_color = UIKit::COL_BAD;
    }
    // For tower, arena and external fights decor_for ignores the stage index, so one left from an
    // earlier stage does no harm.
    arena.set_environment(decor_for(_mode, title, _stage_index, _player.stage_data));
    if (_mode == QStringLiteral("stage")) arena.set_story_stage(_stage_index, _player.stage_data);

    // The copy is made first because the next line moves result into the replay.
    _result = result;
    const bool played = co_await _replay->play(std::move(result), hidden);
    // When a newer playback has replaced this one, the views belong to it, so the old fight must
    // not show its result over them.
    if (!self || !played) co_return false;
    _show_result();
    co_return true;
}

void CombatScreen::_cycle_speed() {
    _replay->cycle_speed();
    // The cast drops any fraction: 2.0 reads "x2", and 1.5 would read "x1".
    _speed_button->setText(QStringLiteral("Vitesse x%1").arg(static_cast<int>(_replay->speed())));
}

void install_combat_screen() {
    // The player is looked up when the factory is called, not when it is installed, so
    // PlayerData's instance must exist by then. The default arguments give a screen without a
    // parent, randomly seeded, that adopts the background series.
    shell_factories().combat = []() -> BattleScreen* {
        return new CombatScreen(*PlayerData::instance());
    };
}

}  // namespace ardanel
