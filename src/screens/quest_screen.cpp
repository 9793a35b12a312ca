// The quest board: its texts, its page, the drawing of the calendar and the quest rows from the
// player's quest system, and the claims.

#include "screens/quest_screen.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/admin_gift_form.h"
#include "dialogs/overlay_frames.h"
#include "engine/colors.h"
#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/quest_system.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& s) {
    return QString::fromStdString(s);
}

// The main actions' gold look.
void _prominent(Button* b) {
    UIKit::style_button(b, darkened(UIKit::ACCENT, 0.28));
}

// Progress and goals are 64-bit, while the bar is fed plain ints. Clamping keeps a huge or
// negative count from wrapping in the cast: -5 gives 0 and 5000000000 gives 2147483647.
int _bar_int(int64_t v) {
    return int(std::clamp<int64_t>(v, 0, INT32_MAX));
}

// A calendar tile's reward kinds in their order, with the icon kind of each.
struct TileKind {
    const char* key;
    const char* kind;
};
// The order here is the order of the amounts inside a tile. The key is the field read from the
// reward record, the kind is the name handed to UIKit::icon and looked up in RESOURCE_NAMES. A
// reward key without an entry here does not show on a tile.
constexpr TileKind TILE_KINDS[] = {{"tickets", "tickets"},
                                   {"gems", "gemmes"},
                                   {"gold", "or"},
                                   {"potions", "potions"},
                                   {"shards", "eclats"}};

// The keys passed in come from tile_parts, which walks the same table, so a tile's key is found;
// another key gives an empty kind rather than a null pointer.
const char* _icon_kind(const QString& key) {
    for (const TileKind& k : TILE_KINDS)
        if (key == QLatin1String(k.key)) return k.kind;
    return "";
}

}  // namespace

// ---- Texts ----------------------------------------------------------------------------------

QString daily_countdown(int64_t seconds) {
    // A negative time counts as 0. Seconds left over are dropped and the minutes padded to two
    // digits: 3725 s is 1 h and 125 s, shown as "1 h 02 min".
    const int64_t s = std::max<int64_t>(seconds, 0);
    return QStringLiteral("Nouvelles quêtes dans %1 h %2 min")
        .arg(s / 3600)
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QString weekly_countdown(int days) {
    // One day left means that Monday is tomorrow, which also avoids a plural "1 jours".
    if (days == 1) return QStringLiteral("Nouvelles quêtes demain");
    return QStringLiteral("Nouvelles quêtes lundi (dans %1 jours)").arg(days);
}

// Joins the positive amounts with " + ", in the order of the add calls below and not in the
// record's order. 50 gems and 2 tickets give "Récompense : 50 gemmes + 2 tickets". With no
// positive amount only the prefix is left, so callers that must not show that check the record
// first. calendar_texts cuts the prefix off by its length, so both places must keep the same
// wording.
QString quest_reward_text(const Record& reward) {
    QStringList parts;
    auto add = [&](const char* key, const QString& pattern, bool grouped) {
        // A missing field reads as 0 and is skipped like a zero or negative amount.
        const int64_t n = get_amount(reward, key, 0);
        if (n > 0) parts << pattern.arg(grouped ? UIKit::fmt(n) : QString::number(n));
    };
    add("gems", QStringLiteral("%1 gemmes"), false);
    add("gold", QStringLiteral("%1 or"), true);
    add("potions", QStringLiteral("%1 potions"), false);
    add("tickets", QStringLiteral("%1 tickets"), false);
    add("shards", QStringLiteral("%1 éclats"), false);
    return QStringLiteral("Récompense : ") + parts.join(QStringLiteral(" + "));
}

QString tile_amount(const QString& key, int64_t amount) {
    // Tiles are narrow, so gold from 1000 up is cut to whole thousands by integer division: 2500
    // shows as "2k" and 999 stays "999". The other kinds are written in full.
    if (key == QLatin1String("gold") && amount >= 1000)
        return QStringLiteral("%1k").arg(amount / 1000);
    return QString::number(amount);
}

// Returns the positive amounts in the order of TILE_KINDS, whatever order the record holds them
// in, so that the tiles read alike from day to day.
std::vector<std::pair<QString, int64_t>> tile_parts(const Record& reward) {
    std::vector<std::pair<QString, int64_t>> out;
    for (const TileKind& k : TILE_KINDS) {
        const int64_t n = get_amount(reward, k.key, 0);
        if (n > 0) out.emplace_back(QString::fromLatin1(k.key), n);
    }
    return out;
}

CalendarTexts calendar_texts(const QuestSystem& quests) {
    CalendarTexts t;
    const int64_t days = int64_t(quests.login().size());
    const int64_t claimed = quests.login_claimed();
    t.finished = quests.login_done();
    // A finished calendar stays up for the rest of the day of its last claim, then goes once the
    // day key has moved on.
    t.shown = !t.finished || quests.login_last_day() == quests.day_key();
    t.claimable = quests.can_claim_login();
    // The number shown is today's gift, claimed or not. With 7 days, 2 of them claimed and the
    // third ready, it reads "Jour 3 / 7"; after that claim the count itself is 3 and the text
    // stays the same. The minimum keeps it from passing the last day.
    t.head = QStringLiteral("Jour %1 / %2")
                 .arg(std::min(claimed + (t.claimable ? 1 : 0), days))
                 .arg(days);
    if (t.claimable) {
        // The number of claimed days is also the zero-based index of the next one: after 2 claims,
        // index 2 is day 3. This relies on can_claim_login() being false once every day is
        // claimed, since the index would then lie past the end.
        const Record& next = quests.login()[size_t(claimed)];
        t.footer = QStringLiteral("Récupérer le jour %1 : %2")
                       .arg(claimed + 1)
                       .arg(quest_reward_text(next).mid(QStringLiteral("Récompense : ").size()));
    } else if (t.finished) {
        t.footer = QString::fromUtf8(QuestScreen::CALENDAR_DONE);
    } else {
        t.footer = QStringLiteral("Reviens demain pour le jour %1.").arg(claimed + 1);
    }
    return t;
}

// ---- The page -------------------------------------------------------------------------------

QuestScreen::QuestScreen(PlayerData& player, QWidget* parent)
    : HubScreen(QStringLiteral("quests"), parent), _player(player) {
    // The page is built before the gift form, because a child widget created later is stacked
    // above its earlier siblings. The form belongs to no layout, so its geometry is set by hand
    // here, on resize and before it opens.
    _build();
    _gift = new AdminGiftForm(_player, this);
    _gift->setGeometry(rect());
    InteriorArt::schedule(this, QStringLiteral("quests"));
    // Every change draws the board once the change is complete, shown or not.
    connect(&_player, &PlayerData::changed, this, [this] {
        // Several changes within one frame lead to a single redraw: the first one queues it and
        // the others return here.
        if (_redraw_queued) return;
        _redraw_queued = true;
        at_frame_end(this, [this] {
            // Cleared before drawing, so that a change signalled during the redraw queues another
            // one instead of being swallowed.
            _redraw_queued = false;
            redraw();
        });
    });
    // The countdowns move on while the board is shown.
    shown_ticker(this, [this](double dt) {
        // redraw() sets this time back to 0 whatever called it, so the periodic refresh only comes
        // after REFRESH_SECONDS without another redraw.
        _since_redraw += dt;
        if (_since_redraw >= REFRESH_SECONDS) redraw();
    });
    // Until this is set redraw() returns at once, so nothing is drawn into a half-built page.
    _built = true;
}

// Makes the parts that last as long as the screen. Texts, visibility and enabled states that
// depend on the player are filled in by redraw(), which also puts the list into the empty scroll
// area made here.
void QuestScreen::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 8);
    outer->setSpacing(10);

    // 1. The room header.
    outer->addWidget(
        InteriorArt::header(QStringLiteral("quests"), QStringLiteral("Chroniques du Voile"),
                            QStringLiteral("Tes objectifs du jour et de la semaine.")));

    // 2. The title row and its two tools.
    auto* title = new QHBoxLayout;
    title->addWidget(UIKit::label(QStringLiteral("Récompenses"), 30, UIKit::COL_TEXT), 1);
    _gift_button =
        named_button(QStringLiteral("Cadeau (admin)"), QStringLiteral("gift_admin"), [this] {
            _gift->setGeometry(rect());
            _gift->raise();
            _gift->open();
        });
    _next_day = named_button(QStringLiteral("Jour suivant (test)"), QStringLiteral("next_day"),
                             [this] { _player.test_next_day(); });
    title->addWidget(_gift_button);
    title->addWidget(_next_day);
    outer->addLayout(title);

    // 3. The gems, 4. the claim of every quest.
    _gems = UIKit::label({}, 20, UIKit::ACCENT);
    _gems->setObjectName(QStringLiteral("gems_line"));
    outer->addWidget(_gems);
    // The handler drops the returned task. A QCoro task starts running when called and goes on
    // after its handle is gone, so the coroutine itself must guard against the screen being
    // destroyed.
    _claim_all = named_button(QStringLiteral("Tout récupérer (quêtes)"),
                              QStringLiteral("claim_all"), [this] { _claim_every_quest(); });
    _prominent(_claim_all);
    outer->addWidget(_claim_all, 0, Qt::AlignLeft);

    // 5. The list, up and down only.
    _scroll = vertical_scroll();
    _scroll->setObjectName(QStringLiteral("quest_scroll"));
    outer->addWidget(_scroll, 1);
}

void QuestScreen::showEvent(QShowEvent* event) {
    HubScreen::showEvent(event);
    // The ticker serves the board only while it is shown, so the countdowns may be out of date
    // when it comes back.
    redraw();
}

void QuestScreen::resizeEvent(QResizeEvent* event) {
    HubScreen::resizeEvent(event);
    _gift->setGeometry(rect());
}

// ---- Drawing --------------------------------------------------------------------------------

void QuestScreen::redraw() {
    // The quest system is dereferenced below and may still be null; a screen that is not yet built
    // or has no parent is left undrawn too.
    if (!_built || !parentWidget() || !_player.quests) return;
    ++_redraws;
    _since_redraw = 0.0;
    // Comes before any quest is read, so that the buttons, calendar and rows below all show the
    // refreshed state.
    _player.refresh_quests();
    const QuestSystem& quests = *_player.quests;

    _next_day->setVisible(_player.test_tools_allowed());
    _gift_button->setVisible(_player.online && _player.admin);
    // Off while a claim of every quest is running, as well as when there is nothing to claim.
    _claim_all->setEnabled(!_claim_busy && quests.claimable_count() > 0);
    _gems->set_text(QStringLiteral("Gemmes : %1").arg(UIKit::fmt(_player.gems)));

    // The old list goes at the end of the frame: the press being handled may be one of its
    // buttons. The new one keeps the place the player scrolled to.
    const int scrolled = _scroll->verticalScrollBar()->value();
    // takeWidget gives up the scroll area's ownership, so the old list has to be deleted here. On
    // the first redraw there is none and it returns null.
    if (QWidget* old = _scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("quest_list"));
    auto* lines = new QVBoxLayout(_list);
    lines->setContentsMargins(0, 0, 12, 12);
    lines->setSpacing(10);

    const CalendarTexts calendar = calendar_texts(quests);
    if (calendar.shown && !quests.login().empty()) lines->addWidget(_calendar(calendar));

    lines->addWidget(_section(QStringLiteral("Quotidiennes"),
                              daily_countdown(QuestSystem::seconds_to_midnight())));
    for (const Record& quest : quests.daily()) lines->addWidget(_quest_row(quest));
    lines->addWidget(
        _section(QStringLiteral("Hebdomadaires"),
                 weekly_countdown(QuestSystem::days_to_monday(int(_player.day_offset)))));
    for (const Record& quest : quests.weekly()) lines->addWidget(_quest_row(quest));

    TextLabel* note = UIKit::label(QString::fromUtf8(NOTE), 15, UIKit::COL_MUTED, true);
    note->setObjectName(QStringLiteral("quest_note"));
    lines->addWidget(note);
    lines->addStretch(1);
    // The scroll area takes ownership of the new list, until the next redraw takes it out again.
    _scroll->setWidget(_list);
    // setWidget fills it: the room shows through.
    _list->setAutoFillBackground(false);
    // The scroll bar limits the value to its range, so a list that has become shorter cannot be
    // scrolled past its end.
    _scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* QuestScreen::_section(const QString& title, const QString& subtitle) {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(2);
    col->addWidget(UIKit::label(title, 26, UIKit::COL_TEXT));
    TextLabel* sub = UIKit::label(subtitle, 16, UIKit::COL_MUTED);
    sub->setObjectName(QStringLiteral("subtitle_") + title);
    col->addWidget(sub);
    return box;
}

// Lays out texts already worked out by calendar_texts, while the tiles ask the quest system for
// their own state. Both belong to the same redraw, so the highlighted tile and the claim button
// agree.
QWidget* QuestScreen::_calendar(const CalendarTexts& texts) {
    const QuestSystem& quests = *_player.quests;
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("calendar"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addWidget(UIKit::label(QStringLiteral("Cadeaux de bienvenue"), 26, UIKit::COL_TEXT), 1);
    TextLabel* day = UIKit::label(texts.head, 20, UIKit::ACCENT);
    day->setObjectName(QStringLiteral("calendar_head"));
    head->addWidget(day);
    col->addLayout(head);

    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL,
                                     texts.claimable ? UIKit::ACCENT : QColor(Qt::transparent), 14);
    auto* inside = new QVBoxLayout(panel);
    inside->setSpacing(12);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    int n = 0;
    // Each tile gets the same stretch, so the days share the width evenly; n hands _tile the
    // zero-based day.
    for (const Record& reward : quests.login()) tiles->addWidget(_tile(n++, reward), 1);
    inside->addLayout(tiles);

    if (texts.claimable) {
        // The press only makes the claim; the board is redrawn through the player's changed
        // signal, not from here.
        Button* claim = named_button(texts.footer, QStringLiteral("claim_login"),
                                     [this] { _player.claim_login(); });
        claim->setFixedHeight(72);
        claim->set_font_size(24);
        _prominent(claim);
        inside->addWidget(claim);
    } else {
        TextLabel* note = UIKit::label(
            texts.footer, 18, texts.finished ? UIKit::COL_GOOD : UIKit::COL_MUTED, true, true);
        note->setObjectName(QStringLiteral("calendar_note"));
        inside->addWidget(note);
    }
    col->addWidget(panel);
    return section;
}

QWidget* QuestScreen::_tile(int day, const Record& reward) {
    const QuestSystem& quests = *_player.quests;
    // day counts from 0 and login_claimed() is a number of days. After 2 claims, days 0 and 1 (J1
    // and J2) are ticked and day 2 (J3) is the next, which gets the gold frame only if it can be
    // claimed now.
    const bool claimed = day < quests.login_claimed();
    const bool now = day == quests.login_claimed() && quests.can_claim_login();
    auto look = now ? UIKit::box(darkened(UIKit::ACCENT, 0.6), 10, UIKit::ACCENT, 2)
                    : UIKit::box(UIKit::COL_PANEL_LIGHT, 10);
    look->set_content_margins_all(8);
    auto* tile = new StylePanel(look);
    tile->setObjectName(QStringLiteral("tile_%1").arg(day + 1));
    tile->setMinimumHeight(104);
    auto* col = new QVBoxLayout(tile);
    col->setSpacing(4);
    col->addWidget(
        UIKit::label(QStringLiteral("J%1").arg(day + 1), 20, UIKit::COL_TEXT, false, true));
    if (claimed) {
        col->addWidget(UIKit::label(QStringLiteral("✓"), 30, UIKit::COL_GOOD, false, true));
        // An effect set on the tile covers its children too, so frame, day and tick fade together.
        // The tile takes ownership of it.
        auto* fade = new QGraphicsOpacityEffect(tile);
        fade->setOpacity(0.45);
        tile->setGraphicsEffect(fade);
    } else {
        auto* parts = new QHBoxLayout;
        parts->setSpacing(6);
        // This stretch and its twin after the loop keep the icons centred, however many kinds the
        // reward has.
        parts->addStretch(1);
        for (const auto& [key, amount] : tile_parts(reward)) {
            auto* part = new QVBoxLayout;
            part->setSpacing(0);
            const QString kind = QString::fromLatin1(_icon_kind(key));
            PictureBox* icon = UIKit::icon(kind, 30);
            const auto name = UIKit::RESOURCE_NAMES.find(kind);
            if (name != UIKit::RESOURCE_NAMES.end()) icon->setToolTip(name->second);
            part->addWidget(icon, 0, Qt::AlignHCenter);
            TextLabel* text =
                UIKit::label(tile_amount(key, amount), 16, UIKit::COL_TEXT, false, true);
            text->setObjectName(QStringLiteral("tile_amount"));
            part->addWidget(text);
            parts->addLayout(part);
        }
        parts->addStretch(1);
        col->addLayout(parts);
    }
    col->addStretch(1);
    return tile;
}

// A row is in one of three states: claimed, claimable or still running. They decide its fill,
// border and button, while the bar follows completeness alone, so a claimed quest that is complete
// keeps a full green bar.
QWidget* QuestScreen::_quest_row(const Record& quest) {
    const QuestSystem& quests = *_player.quests;
    const bool claimed = quests.is_claimed(quest);
    const bool claimable = quests.can_claim(quest);
    const bool complete = quests.is_complete(quest);
    const int64_t goal = get_count(quest, "goal", 0);
    const int64_t progress = quests.get_progress(quest);
    const std::string id = get_string(quest, "id");

    const QColor fill = claimed ? QColor::fromRgbF(0.05, 0.045, 0.09, 0.75) : UIKit::COL_PANEL;
    StylePanel* row = UIKit::panel(fill, claimable ? UIKit::ACCENT : QColor(Qt::transparent), 14);
    row->setObjectName(_q("quest_" + id));
    auto* across = new QHBoxLayout(row);
    across->setSpacing(14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(UIKit::label(_q(get_string(quest, "text")), 20,
                                  claimed ? UIKit::COL_MUTED : UIKit::COL_TEXT, true));

    auto* progress_line = new QHBoxLayout;
    // A goal of 0 still gives the bar a maximum of 1, full once complete.
    const int64_t maximum = std::max<int64_t>(goal, 1);
    Bar* bar = UIKit::bar(complete ? UIKit::COL_GOOD : UIKit::COL_ENERGY, 10, _bar_int(maximum));
    bar->setObjectName(QStringLiteral("quest_bar"));
    // A complete quest fills the bar whatever its stored progress. Otherwise progress is capped at
    // the maximum: 4 of 10 sets 4 on a bar of 10. The count beside it shows the stored numbers as
    // they are.
    bar->setValue(_bar_int(complete ? maximum : std::min(progress, maximum)));
    progress_line->addWidget(bar, 1);
    TextLabel* count =
        UIKit::label(QStringLiteral("%1 / %2").arg(progress).arg(goal), 16, UIKit::COL_MUTED);
    count->setObjectName(QStringLiteral("quest_count"));
    progress_line->addWidget(count);
    texts->addLayout(progress_line);
    texts->addWidget(UIKit::reward_row(get_object(quest, "reward"), 16,
                                       claimed ? UIKit::COL_MUTED : UIKit::ACCENT));
    across->addLayout(texts, 1);

    Button* b = nullptr;
    if (claimed) {
        // The button has the same object name in all three states, so it can be found by the
        // quest's id alone. Here and in the running state it is disabled and its handler does
        // nothing.
        b = named_button(QStringLiteral("Récupéré"), _q("claim_" + id), [] {});
        b->setEnabled(false);
    } else if (claimable) {
        // The id is captured by value because the button outlives this call, while the quest
        // reference is only good for building the row.
        b = named_button(QStringLiteral("Récupérer"), _q("claim_" + id),
                         [this, id] { _player.claim_quest(id); });
        _prominent(b);
        // Single claims are blocked while the claim of every quest is under way, so the two do not
        // overlap.
        b->setEnabled(!_claim_busy);
    } else {
        b = named_button(QStringLiteral("En cours"), _q("claim_" + id), [] {});
        b->setEnabled(false);
    }
    b->setFixedSize(150, 64);
    across->addWidget(b, 0, Qt::AlignVCenter);
    return row;
}

// ---- The claim of every quest ---------------------------------------------------------------

QCoro::Task<void> QuestScreen::_claim_every_quest() {
    // A second press during a running claim ends here, even if it arrives before the button is
    // disabled.
    if (_claim_busy) co_return;
    // The screen can be destroyed while the claim is awaited; this pointer then becomes null,
    // which the raw this would not.
    QPointer<QuestScreen> self(this);
    _claim_busy = true;
    // Drawn now so that the claim buttons go grey before the wait begins.
    redraw();
    Record reward;
    try {
        reward = co_await _player.claim_all_quests();
    } catch (...) {
        // A failed claim counts as an empty reward. Letting the exception out would skip the reset
        // below and leave the claim buttons disabled.
        reward = Record();
    }
    // Must come before any member is touched, _player included, since they are reached through the
    // screen.
    if (!self) co_return;
    _claim_busy = false;
    // An empty reward gives no notice, as its text would be the bare prefix.
    if (reward.is_object() && !reward.empty()) Q_EMIT _player.notice(quest_reward_text(reward));
    redraw();
}

void install_quest_screen() {
    // The player is looked up when the factory runs, not when it is installed, so the PlayerData
    // instance must exist by the time the screen is first made. The screen starts without a
    // parent, and redraw() does nothing until it is given one.
    shell_factories().screens[QStringLiteral("quests")] = []() -> HubScreen* {
        return new QuestScreen(*PlayerData::instance());
    };
}

}  // namespace ardanel
