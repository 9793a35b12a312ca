/*
 * Turns a feed of events and notes into a scrolled page of illustrated cards. Each opening shows a
 * loading line, awaits the feed, then rebuilds the list from it. The highest note id already seen
 * is read before the feed is marked as seen, and that older value decides which notes are
 * highlighted. Event cards are built apart from the page, from a record and a day alone.
 */
#include "dialogs/news_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/event_config.h"
#include "rules/overlay_texts.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

// Scales each channel down by the share given: with 0.82, a red of 0.5 becomes 0.09. The alpha
// replaces the colour's own.
QColor _darkened(const QColor& c, double by, double alpha) {
    return QColor::fromRgbF(c.redF() * (1 - by), c.greenF() * (1 - by), c.blueF() * (1 - by), alpha);
}

QColor _faded(QColor c, double alpha) {
    c.setAlphaF(alpha);
    return c;
}

QWidget* _picture(const QString& id) {
    PictureBox* p = UIKit::art(id, QSizeF(300, 150));
    p->setObjectName(QStringLiteral("art"));
    p->setProperty("art_id", id);
    p->setFixedHeight(150);
    return p;
}

// A fresh note differs by its accent outline and the word added to its tag. The outline of an
// older one is transparent rather than left out, so both kinds are built alike.
QWidget* _note_card(const Record& note, bool fresh) {
    StylePanel* card = UIKit::panel(UIKit::COL_PANEL, fresh ? _faded(UIKit::ACCENT, 0.6)
                                                            : QColor(Qt::transparent), 14);
    card->setObjectName(QStringLiteral("note_%1").arg(get_int(note, "id", 0)));
    auto* col = new QVBoxLayout(card);
    col->setSpacing(6);
    // The note's own picture is used when one can be found, else the common one; the same goes for
    // event cards with their own default.
    col->addWidget(_picture(art_or(note_art_id(note), QStringLiteral("news_update"))));
    auto* line = new QHBoxLayout;
    QString tag = _q(get_string(note, "tag")).toUpper();
    if (fresh) tag += QStringLiteral("  ·  NOUVEAU");
    line->addWidget(UIKit::label(tag, 16, UIKit::ACCENT), 1);
    line->addWidget(UIKit::label(_q(news_date(get_string(note, "date"))), 16, UIKit::COL_MUTED));
    col->addLayout(line);
    col->addWidget(UIKit::label(_q(get_string(note, "title")), 21, UIKit::COL_TEXT, true));
    col->addWidget(UIKit::label(_q(get_string(note, "body")), 16, UIKit::COL_MUTED, true));
    return card;
}

}  // namespace

// Whether the event is running on the given day sets the tone of the whole card: full outline and
// green texts if so, a faded outline and muted texts if not. A missing description or bonus adds
// no empty line.
QWidget* event_card(const Record& event, std::string_view day) {
    const QColor colour = hex_color(_q(event_color(event)));
    const WhenText when = event_card_when(event, day);
    StylePanel* card = UIKit::panel(_darkened(colour, 0.82, 0.95),
                                    when.running ? colour : _faded(colour, 0.4), 14);
    const std::string id = get_string(event, "id");
    card->setObjectName(_q("event_" + id));
    auto* col = new QVBoxLayout(card);
    col->setSpacing(6);
    col->addWidget(_picture(art_or(event_art_id(event), QStringLiteral("event_default"))));
    auto* line = new QHBoxLayout;
    line->addWidget(UIKit::label(_q(get_string(event, "name")), 22, colour, true), 1);
    TextLabel* when_label =
        UIKit::label(_q(when.text), 17, when.running ? UIKit::COL_GOOD : UIKit::COL_MUTED);
    when_label->setObjectName(QStringLiteral("when"));
    line->addWidget(when_label, 0, Qt::AlignTop);
    col->addLayout(line);
    const std::string desc = get_string(event, "desc");
    if (!desc.empty()) col->addWidget(UIKit::label(_q(desc), 16, UIKit::COL_TEXT, true));
    const std::string bonus = EventConfig::bonus_text(event);
    if (!bonus.empty()) {
        col->addWidget(UIKit::label(_q(bonus), 16, when.running ? UIKit::COL_GOOD : UIKit::COL_MUTED,
                                    true));
    }
    if (has_key(event, "milestones")) {
        // The button keeps its own copy of the id, since the feed the record belongs to is gone
        // once the page has been filled. The player state is looked up at the press, and the press
        // does nothing if there is none.
        const QString qid = _q(id);
        col->addWidget(named_button(QStringLiteral("Voir les récompenses de l'événement"),
                                    QStringLiteral("rewards"), [qid] {
                                        if (PlayerData* p = PlayerData::instance())
                                            Q_EMIT p->open_event_requested(qid);
                                    }));
    }
    return card;
}

NewsDialog::NewsDialog(PlayerData& player, QWidget* parent)
    : OverlayPage(QStringLiteral("news"), QStringLiteral("Actualités"), QStringLiteral("quests"),
                  parent),
      _player(player) {}

void NewsDialog::open() {
    show();
    raise();
    begin_list();
    line(QStringLiteral("Chargement…"), 18, UIKit::COL_MUTED, true);
    end_list();
    _load();
}

QCoro::Task<void> NewsDialog::_load() {
    QPointer<NewsDialog> self(this);
    // Read before the await and before mark_news_seen, so that marking the feed as seen cannot
    // take the highlight off the notes just fetched.
    const int64_t seen = _player.news_seen;
    const Record feed = co_await _player.news();
    if (!self) co_return;
    // Reached only if the page outlived the wait: a page destroyed meanwhile leaves its notes
    // unseen for the next opening.
    _player.mark_news_seen();
    fill(feed, seen);
}

void NewsDialog::fill(const Record& feed, int64_t seen) {
    ++_filled;
    begin_list();
    const Record& events = get_array(feed, "events");
    const std::string day = _player.today();
    bool heading_shown = false;
    for (const Record& e : events) {
        if (!e.is_object()) continue;
        // The events' title waits for the first usable entry, so a feed without events starts
        // straight at the notes, whose title is always there.
        if (!heading_shown) heading(QStringLiteral("Événements"));
        heading_shown = true;
        add(event_card(e, day));
    }
    heading(QStringLiteral("Notes de mise à jour"));
    for (const Record& note : get_array(feed, "news")) {
        if (!note.is_object()) continue;
        // With 12 as the last id seen, note 13 is fresh and note 12 is not. A note without an id
        // counts as 0.
        add(_note_card(note, get_int(note, "id", 0) > seen));
    }
    end_list();
}

void install_news_dialog() {
    shell_factories().overlays[QStringLiteral("news")] = []() -> Overlay* {
        return new NewsDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
