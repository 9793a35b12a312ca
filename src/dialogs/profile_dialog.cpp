/*
 * Fills a pop-up in two passes: the caller's summary goes up at once with a loading line, then the
 * coroutine _load() waits for the server's profile and rebuilds the column from it, or from the
 * summary again when nothing came. Both passes start with _begin(), which swaps in a fresh content
 * widget and points _lines at it, and end with _fit(), which sizes the scroll area once the rows
 * are laid out. _busy spans the wait and lets one fetch run at a time.
 */
#include "dialogs/profile_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/clock.h"
#include "engine/flow_layout.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/cosmetic_config.h"
#include "rules/social_texts.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/guild_emblem.h"
#include "ui/social_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

// A camp without an entry takes the colour stored under the null key; that entry has to exist,
// since at() throws when it is missing.
QColor _camp_colour(const QString& camp) {
    const auto it = UIKit::CAMP_COLORS.find(camp);
    return it != UIKit::CAMP_COLORS.end() ? it->second : UIKit::CAMP_COLORS.at(QString());
}

const std::map<std::string, QString> ROLES = {{"chef", QStringLiteral("Chef")},
                                              {"officier", QStringLiteral("Officier")},
                                              {"membre", QStringLiteral("Membre")}};

}  // namespace

ProfileDialog::ProfileDialog(PlayerData& player, QWidget* parent)
    : ProfilePopup(QStringLiteral("profile"), 0.72, 440, QStringLiteral("social"), parent),
      _player(player) {
    // _begin() needs the scroll area, and _measure() reads the layout of _content, so both are
    // made here, before a first resize can reach this class.
    _scroll = vertical_scroll();
    _scroll->setObjectName(QStringLiteral("column"));
    column()->addWidget(_scroll, 1);
    _begin();
}

void ProfileDialog::resizeEvent(QResizeEvent* event) {
    ProfilePopup::resizeEvent(event);
    _fit();
}

void ProfileDialog::_fit() {
    // New rows show at the end of the frame: measured then.
    QTimer::singleShot(0, this, [this] { _measure(); });
}

void ProfileDialog::_measure() {
    const int width = std::max(1, _scroll->viewport()->width());
    QLayout* layout = _content->layout();
    // Where the layout's height depends on its width, it is asked for the current viewport width.
    // In an 800 high window, content of 300 gives 308, while content of 900 gives 908 and is held
    // to 680; the rest scrolls. Below 120 the limit would turn negative, hence the floor of 0.
    const int wanted = (layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                    : layout->totalSizeHint().height()) + 8;
    _scroll->setMinimumHeight(std::max(0, std::min(wanted, height() - 120)));
}

void ProfileDialog::_begin() {
    // takeWidget() hands the old content back to the caller, which must then delete it; leaving
    // that to setWidget() would delete it on the spot instead of after the current event.
    if (QWidget* old = _scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("content"));
    _lines = new QVBoxLayout(_content);
    _lines->setSpacing(8);
    // The layout is set before this call, as QScrollArea needs it to be. setWidget() switches the
    // background fill on, so it is switched off only afterwards; in the other order the content
    // would cover the panel behind it.
    _scroll->setWidget(_content);
    _content->setAutoFillBackground(false);
}

TextLabel* ProfileDialog::_line(const QString& text, int size, const QColor& color) {
    TextLabel* l = UIKit::label(text, size, color, true, true);
    _lines->addWidget(l);
    return l;
}

void ProfileDialog::open_profile(qint64 user_id, const Record& fallback) {
    if (_busy) return;
    _begin();
    show();
    raise();
    _show_basic(fallback);
    _line(QStringLiteral("Chargement du profil…"), 16, UIKit::COL_MUTED);
    _fit();
    // The summary goes by value into the coroutine, whose frame can outlive this call and the
    // caller's record. Anything that is not an object becomes an empty one.
    _load(user_id, fallback.is_object() ? fallback : Record::object());
}

QCoro::Task<void> ProfileDialog::_load(qint64 user_id, Record fallback) {
    QPointer<ProfileDialog> self(this);
    _busy = true;
    const Record profile = co_await _player.fetch_profile(user_id);
    // The dialog may be destroyed during the wait, so self is checked before a member is touched,
    // _busy included.
    if (!self) co_return;
    _busy = false;
    // Closed meanwhile: the answer is dropped.
    if (!isVisible()) co_return;
    _begin();
    if (profile.is_object() && !profile.empty())
        _show_full(profile);
    else
        _show_basic(fallback);
    _lines->addWidget(named_button(QStringLiteral("Fermer"), QStringLiteral("close"), [this] { hide(); }),
                      0, Qt::AlignHCenter);
    _lines->addStretch(1);
    _fit();
}

void ProfileDialog::_show_basic(const Record& fallback) {
    if (!fallback.is_object() || fallback.empty()) return;
    const QString camp = _q(get_string(fallback, "camp"));
    _lines->addWidget(SocialArt::avatar_stage(CosmeticConfig::clean(get_object(fallback, "avatar")), camp), 0,
                      Qt::AlignHCenter);
    _line(_q(get_string(fallback, "username")), 26, UIKit::COL_TEXT)->setObjectName(QStringLiteral("pseudo"));
    const std::string title = get_string(fallback, "title");
    if (!title.empty())
        _line(_q(CosmeticConfig::title_name(title)), 17, UIKit::ACCENT)->setObjectName(QStringLiteral("title"));
}

void ProfileDialog::_show_full(const Record& profile) {
    const QString camp = _q(get_string(profile, "camp"));
    _lines->addWidget(SocialArt::avatar_stage(CosmeticConfig::clean(get_object(profile, "avatar")), camp), 0,
                      Qt::AlignHCenter);
    _line(_q(get_string(profile, "username")), 26, UIKit::COL_TEXT)->setObjectName(QStringLiteral("pseudo"));
    const std::string title = get_string(profile, "title");
    if (!title.empty()) {
        StylePanel* frame = UIKit::panel(UIKit::accent_panel(), UIKit::ACCENT, 8);
        auto* inside = new QVBoxLayout(frame);
        TextLabel* name = UIKit::label(_q(CosmeticConfig::title_name(title)), 16, UIKit::ACCENT, false, true);
        name->setObjectName(QStringLiteral("title"));
        inside->addWidget(name);
        _lines->addWidget(frame, 0, Qt::AlignHCenter);
    }
    if (!camp.isEmpty()) {
        const auto name = UIKit::CAMP_NAMES.find(camp);
        _line(QStringLiteral("Camp : %1").arg(name != UIKit::CAMP_NAMES.end() ? name->second : camp), 17,
              _camp_colour(camp))
            ->setObjectName(QStringLiteral("camp"));
    }
    const Record& guild = get_value(profile, "guild");
    if (guild.is_object()) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("guild"));
        auto* across = new QHBoxLayout(row);
        across->setContentsMargins(0, 0, 0, 0);
        across->addStretch(1);
        const QString tag = _q(get_string(guild, "tag"));
        GuildCrest* crest = SocialArt::crest(tag, 40, get_object(guild, "emblem"));
        crest->setObjectName(QStringLiteral("crest"));
        across->addWidget(crest);
        const auto role = ROLES.find(get_string(guild, "role"));
        // All three texts go in through one arg() call. Chained calls would search the text
        // already inserted for markers, so a guild name holding "%3" would have the role written
        // into it.
        TextLabel* text = UIKit::label(QStringLiteral("[%1] %2 · %3")
                                           .arg(tag, _q(get_string(guild, "name")),
                                                role != ROLES.end() ? role->second : QString()),
                                       17, UIKit::COL_TEXT, true);
        text->setObjectName(QStringLiteral("guild_line"));
        across->addWidget(text);
        across->addStretch(1);
        _lines->addWidget(row);
    }
    const Record& pvp = get_object(profile, "pvp");
    // These arg() calls are chained, each filling the lowest marker left, so the league, the one
    // free text, goes in last.
    _line(QStringLiteral("Puissance %1 · Étapes %2 · Arène : %3 points (%4)")
              .arg(UIKit::fmt(get_int(profile, "power")))
              .arg(get_int(profile, "stages_cleared"))
              .arg(get_int(pvp, "rating"))
              .arg(_q(get_string(pvp, "league"))),
          16, UIKit::COL_MUTED)
        ->setObjectName(QStringLiteral("figures"));
    _line(_q(profile_seen_text(get_int(profile, "last_seen"), app_clock().unix_seconds())), 16,
          UIKit::COL_GOOD)
        ->setObjectName(QStringLiteral("seen"));
    _line(QStringLiteral("ÉQUIPE DU JOUEUR"), 18, UIKit::ACCENT)->setObjectName(QStringLiteral("team_heading"));
    auto* team = new QWidget;
    team->setObjectName(QStringLiteral("team"));
    auto* flow = new FlowLayout(team, 8, 8);
    for (const Record& hero : get_array(profile, "team"))
        if (hero.is_object()) flow->addWidget(_mini_card(hero));
    _lines->addWidget(team);
    const size_t titles = get_array(profile, "titles").size();
    if (titles > 1) _line(QStringLiteral("%1 titres gagnés").arg(titles), 16, UIKit::COL_MUTED);
}

QWidget* ProfileDialog::_mini_card(const Record& hero) {
    // A missing rarity counts as 3, and the others are held between 1 and 5 (0 becomes 1, 9
    // becomes 5), which bounds the number of stars and the card style below.
    const int rarity = static_cast<int>(std::clamp<int64_t>(get_int(hero, "rarity", 3), 1, 5));
    auto* card = new StylePanel(UIKit::card_box(rarity, false, 110));
    card->setObjectName(QStringLiteral("hero_card"));
    card->setFixedWidth(110);
    auto* col = new QVBoxLayout(card);
    col->setSpacing(2);
    const auto colour = UIKit::RARITY_COLORS.find(rarity);
    col->addWidget(UIKit::label(QString(QStringLiteral("★")).repeated(rarity), 13,
                                colour != UIKit::RARITY_COLORS.end() ? colour->second : UIKit::COL_TEXT,
                                false, true));
    const std::string id = get_string(hero, "id");
    if (!get_object(_player.heroes_by_id, id).empty()) {
        col->addWidget(UIKit::illustrated_portrait(_q(id), 80), 0, Qt::AlignHCenter);
    } else {
        // A hero missing from heroes_by_id gets an empty square of 80, the size asked for a
        // portrait, so its name and level stay in line with those of the other cards.
        auto* place = new QWidget;
        place->setObjectName(QStringLiteral("no_portrait"));
        place->setFixedSize(80, 80);
        col->addWidget(place, 0, Qt::AlignHCenter);
    }
    TextLabel* name = UIKit::label(_q(get_string(hero, "name")), 14, UIKit::COL_TEXT, true, true);
    name->setObjectName(QStringLiteral("hero_name"));
    col->addWidget(name);
    col->addWidget(UIKit::label(QStringLiteral("Niv. %1").arg(get_int(hero, "level")), 13,
                                UIKit::COL_MUTED, false, true));
    return card;
}

void install_profile_dialog() {
    // The player state is looked up when the factory runs, not at install, so
    // PlayerData::instance() has to be there by the first call. The dialog is made without a
    // parent, which leaves its ownership to the caller.
    shell_factories().profile = []() -> ProfileOverlay* {
        return new ProfileDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
