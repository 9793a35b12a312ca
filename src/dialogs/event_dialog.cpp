/*
 * Builds the page for one event from the catalogue entry and the player's progress. open_event()
 * stores the id and shows the page, and render() rebuilds everything from the top; it also runs
 * when the player data changes while the page is visible. Nothing is kept between two renders
 * except the id, so each section reads its values afresh. Sections without data, such as the
 * points box or the missions, are left out.
 */
#include "dialogs/event_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/event_config.h"
#include "rules/overlay_texts.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

// Start of the picture id for each cosmetic slot. The "outfit" entry also serves unknown slots
// through at(), which throws if it is removed.
const std::map<std::string, QString> PREFIX = {{"head", QStringLiteral("avatar_hat_")},
                                               {"weapon", QStringLiteral("avatar_weapon_")},
                                               {"cape", QStringLiteral("avatar_cape_")},
                                               {"outfit", QStringLiteral("avatar_outfit_")}};

QColor _darkened(const QColor& c, double by, double alpha) {
    return QColor::fromRgbF(c.redF() * (1 - by), c.greenF() * (1 - by), c.blueF() * (1 - by), alpha);
}

bool _listed(const Record& list, const std::string& value) {
    return std::any_of(list.begin(), list.end(), [&](const Record& v) {
        // The type test comes first, so an entry that is not a string is passed over instead of
        // being converted.
        return v.is_string() && v.get<std::string>() == value;
    });
}

// A row of the missions or rewards: the done look (accent panel, the event's border) or plain.
StylePanel* _row(bool done, const QColor& colour) {
    return done ? UIKit::panel(UIKit::accent_panel(), colour, 12)
                : UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 12);
}

}  // namespace

EventDialog::EventDialog(PlayerData& player, QWidget* parent)
    : EventPage(QStringLiteral("event"), QStringLiteral("Événement"), {}, parent),
      _player(player) {
    connect(&_player, &PlayerData::changed, this, [this] {
        // A hidden page skips the work; open_event() renders it again anyway.
        if (isVisible()) render();
    });
}

void EventDialog::open_event(const QString& event_id) {
    _id = event_id;
    show();
    raise();
    // After show(), because render() hides the page again when the id matches no event. The other
    // way round, an empty page would stay open.
    render();
}

void EventDialog::render() {
    begin_list();
    const Record& event = EventConfig::by_id(_id.toStdString());
    if (!event.is_object() || event.empty()) {
        // The list begun above is ended on this path too, before the page goes away.
        end_list();
        hide();
        return;
    }
    const std::string id = _id.toStdString();
    const std::string day = _player.today();
    const QColor colour = hex_color(_q(event_color(event)));
    title_label()->set_text(_q(get_string(event, "name")));
    title_label()->set_color(colour);

    PictureBox* art = UIKit::art(art_or(event_art_id(event), QStringLiteral("event_default")),
                                 QSizeF(300, 180));
    art->setObjectName(QStringLiteral("art"));
    art->setFixedHeight(180);
    add(art);
    const WhenText when = event_page_when(event, day);
    line(_q(when.text), 20, when.running ? UIKit::COL_GOOD : UIKit::COL_MUTED, true)
        ->setObjectName(QStringLiteral("when"));
    line(_q(get_string(event, "desc")), 17, UIKit::COL_TEXT);
    line(_q(EventConfig::bonus_text(event)), 17, colour);

    const Record& progress = _player.event_progress;
    const int64_t points = EventConfig::points_of(progress, id);
    const Record& block = get_value(event, "points");
    // Also used by the mission rows, so it needs a value even when the event has no points block.
    const std::string points_name =
        block.is_object() ? get_string(block, "name", "points") : std::string("points");
    const Record& milestones = get_array(event, "milestones");
    // An event without a points block has no points box; its missions and rewards still show.
    if (block.is_object()) {
        // The event's own colour at 18 % of its brightness, so the text and border in the full
        // colour stand out against it.
        StylePanel* box = UIKit::panel(_darkened(colour, 0.82, 0.95), colour, 16);
        box->setObjectName(QStringLiteral("points"));
        auto* col = new QVBoxLayout(box);
        col->addWidget(UIKit::label(QStringLiteral("Tes %1 : %2").arg(_q(points_name)).arg(points),
                                    28, colour, true, true));
        const Record* next = nullptr;
        // Takes the first milestone above the player's points, which is the nearest one only if
        // the catalogue lists them in rising order. With 120 points and milestones at 50, 100 and
        // 200 it picks 200; one exactly at 120 would count as reached.
        for (const Record& m : milestones)
            if (get_count(m, "at", 0) > points) {
                next = &m;
                break;
            }
        if (next) {
            const int64_t at = get_count(*next, "at", 0);
            // The bar counts in int while points are 64-bit, so the maximum is capped before the
            // cast.
            Bar* bar = UIKit::bar(colour, 22, static_cast<int>(std::min<int64_t>(at, INT32_MAX)));
            bar->setObjectName(QStringLiteral("next_bar"));
            // Held between 0 and the same capped maximum, so the value stays in the bar's range.
            // With 120 points and a milestone at 200 the bar stands at 120 of 200, and the label
            // below says 80 are left.
            bar->setValue(static_cast<int>(std::clamp<int64_t>(points, 0, std::min<int64_t>(at, INT32_MAX))));
            col->addWidget(bar);
            col->addWidget(UIKit::label(
                QStringLiteral("Prochain palier : %1 (encore %2)").arg(at).arg(at - points), 17,
                UIKit::COL_TEXT, true, true));
        } else {
            col->addWidget(UIKit::label(QStringLiteral("Tous les paliers sont atteints. Bravo !"),
                                        17, UIKit::COL_GOOD, true, true));
        }
        const Record today = EventConfig::today_of(progress, id, day);
        // The cap falls back to 8 when the block names none, as the gains below fall back to 1 and
        // 3. These defaults are text only here; nothing on this page awards points.
        col->addWidget(UIKit::label(QStringLiteral("Flammes de combat aujourd'hui : %1 / %2")
                                        .arg(get_count(today, "combat_today", 0))
                                        .arg(get_count(block, "daily_cap", 8)),
                                    17, UIKit::COL_TEXT, true, true));
        col->addWidget(UIKit::label(
            QStringLiteral("+%1 par victoire en histoire ou Tour, quelle que soit la puissance "
                           "ennemie, +%2 pour une nouvelle étape ou un nouvel étage. Les séries ne "
                           "rapportent rien.")
                .arg(get_count(block, "win", 1))
                .arg(get_count(block, "first_clear", 3)),
            15, UIKit::COL_MUTED, true, true));
        add(box);
    }

    const Record& missions = get_array(event, "missions");
    if (!missions.empty()) {
        heading(QStringLiteral("Missions du jour"));
        const Record today = EventConfig::today_of(progress, id, day);
        for (const Record& m : missions) {
            // One id serves three purposes: the entry in "missions_done", the counter in today's
            // "missions", and the row's object name.
            const std::string kind = get_string(m, "id");
            // Done means listed as done today, not counter against goal, so a row at 3 / 3 still
            // shows as open until its id is in the list.
            const bool done = _listed(get_array(today, "missions_done"), kind);
            StylePanel* row = _row(done, colour);
            row->setObjectName(_q("mission_" + kind));
            auto* col = new QVBoxLayout(row);
            col->addWidget(UIKit::label(_q(get_string(m, "text")), 18, UIKit::COL_TEXT, true));
            const int64_t gain = get_count(m, "points", 0);
            col->addWidget(
                done ? UIKit::label(QStringLiteral("Accomplie ✓ (+%1 %2)").arg(gain).arg(_q(points_name)),
                                    16, UIKit::COL_GOOD, true)
                     : UIKit::label(QStringLiteral("%1 / %2 · +%3 %4")
                                        .arg(get_count(get_object(today, "missions"), kind, 0))
                                        .arg(get_count(m, "goal", 0))
                                        .arg(gain)
                                        .arg(_q(points_name)),
                                    16, UIKit::COL_MUTED, true));
            add(row);
        }
        line(QStringLiteral("Les missions reviennent chaque jour à minuit."), 15, UIKit::COL_MUTED);
    }

    heading(QStringLiteral("Récompenses"));
    for (const Record& m : milestones) {
        const int64_t at = get_count(m, "at", 0);
        // Comes from the stored claims, not from comparing points with the threshold; the row's
        // look and its text both follow it.
        const bool reached = EventConfig::is_claimed(progress, id, at);
        StylePanel* row = _row(reached, colour);
        row->setObjectName(QStringLiteral("milestone_%1").arg(at));
        auto* across = new QHBoxLayout(row);
        auto* square = new QWidget;
        square->setFixedSize(110, 110);
        auto* inside = new QVBoxLayout(square);
        // Margins of 3 on each side leave 104 of the 110 pixels, exactly the size of the picture
        // below.
        inside->setContentsMargins(3, 3, 3, 3);
        const std::string cosmetic = get_string(m, "cosmetic");
        if (!cosmetic.empty()) {
            // The value reads "slot:piece": "cape:red" gives slot "cape", piece "red" and picture
            // "avatar_cape_red". Without a colon the whole value is the piece, and the empty slot
            // falls back to the outfit prefix, so "red" gives "avatar_outfit_red".
            const auto colon = cosmetic.find(':');
            const std::string slot = colon == std::string::npos ? "" : cosmetic.substr(0, colon);
            const std::string piece = colon == std::string::npos ? cosmetic : cosmetic.substr(colon + 1);
            const auto prefix = PREFIX.find(slot);
            const QString art_id = (prefix == PREFIX.end() ? PREFIX.at("outfit") : prefix->second) +
                                   _q(piece);
            PictureBox* p = UIKit::art(art_id, QSizeF(104, 104));
            p->setObjectName(QStringLiteral("cosmetic"));
            p->setProperty("art_id", art_id);
            inside->addWidget(p);
        } else {
            // Rewards without a cosmetic have no picture: a diamond stands for gems, a star for
            // anything else.
            inside->addWidget(UIKit::label(has_key(m, "gems") ? QStringLiteral("◆") : QStringLiteral("★"),
                                           56, colour, false, true));
        }
        across->addWidget(square);
        auto* texts = new QVBoxLayout;
        texts->addWidget(UIKit::label(_q(EventConfig::milestone_text(m)), 18, UIKit::COL_TEXT, true));
        // The points shown are limited to the threshold: with 250 points, an unclaimed milestone
        // at 100 reads 100 / 100, not 250 / 100.
        texts->addWidget(reached ? UIKit::label(QStringLiteral("Obtenu ✓"), 16, UIKit::COL_GOOD)
                                 : UIKit::label(QStringLiteral("À %1 (%2 / %3)")
                                                    .arg(at)
                                                    .arg(std::min(points, at))
                                                    .arg(at),
                                                16, UIKit::COL_MUTED));
        across->addLayout(texts, 1);
        add(row);
    }
    line(QStringLiteral("Les apparences et le titre gagnés pendant l'événement restent sur ton "
                        "compte pour toujours, même après la sortie officielle d'Ardanel."),
         16, UIKit::COL_GOOD);
    end_list();
}

// Registers how the page is made; no page is built here. The player instance is dereferenced only
// when the factory runs, so it must exist by then.
void install_event_dialog() {
    shell_factories().event = []() -> EventOverlay* {
        return new EventDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
