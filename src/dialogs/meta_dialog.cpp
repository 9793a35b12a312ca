/*
 * Builds a pop-up that fetches a report at each opening and turns it into titled sections of
 * labels, hero chips and rate bars. Opening shows the frame first, then awaits the report unless
 * one is already on its way or the player is offline. When a non-empty report arrives, the whole
 * scrolled content is replaced; otherwise only the status line changes and what was there before
 * stays. Sections are filled through one layout pointer that moves on with each new section, so
 * rows must be added before the next one is begun.
 */
#include "dialogs/meta_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/text.h"
#include "engine/flow_layout.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/social_texts.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The frame gets an empty content widget here, so the scroll area holds something before the first
// report and show_data can replace it like any later content. The minimum width passed to the base
// is 0 because _fit fixes the panel's width itself.
MetaDialog::MetaDialog(PlayerData& player, QWidget* parent)
    : OverlayPopup(QStringLiteral("meta"), 0.75, 0, {}, parent), _player(player) {
    QVBoxLayout* col = column();
    auto* head = new QHBoxLayout;
    TextLabel* title = UIKit::label(QStringLiteral("Méta de l'Arène"), 30, UIKit::ACCENT, true);
    title->setObjectName(QStringLiteral("title"));
    head->addWidget(title, 1);
    head->addWidget(named_button(QStringLiteral("Fermer"), QStringLiteral("close"), [this] { hide(); }),
                    0, Qt::AlignTop);
    col->addLayout(head);
    _status = UIKit::label({}, 17, UIKit::COL_MUTED, true);
    _status->setObjectName(QStringLiteral("status"));
    col->addWidget(_status);
    _scroll = vertical_scroll();
    _scroll->setObjectName(QStringLiteral("list"));
    _content = new QWidget;
    new QVBoxLayout(_content);
    _scroll->setWidget(_content);
    // QScrollArea::setWidget turns the widget's background filling on, so it is turned off after
    // that call, not before; otherwise the panel behind would be covered.
    _content->setAutoFillBackground(false);
    col->addWidget(_scroll, 1);
    _fit();
}

void MetaDialog::resizeEvent(QResizeEvent* event) {
    OverlayPopup::resizeEvent(event);
    _fit();
}

// Sizes the panel and its list from the pop-up's own size, or from the window's while the pop-up
// has no width. At 1000 by 800 the panel is 760 wide and the list 720 by 570; at 400 by 500 they
// become 368 and 328 by 300, since the list never goes below 300 high. The outer max calls keep a
// tiny window from giving a negative width.
void MetaDialog::_fit() {
    QSize v = size();
    if (width() <= 0 && window()) v = window()->size();
    const int panel_width = std::max(0, std::min(760, v.width() - 32));
    panel()->setFixedWidth(panel_width);
    _scroll->setFixedSize(std::max(0, panel_width - 40), std::max(300, v.height() - 230));
}

void MetaDialog::open() {
    show();
    raise();
    _fit();
    // A pop-up closed and reopened during a request waits for that request, whose result fills it,
    // instead of starting a second one.
    if (_busy) return;
    if (!_player.online) {
        _status->set_text(QStringLiteral("La méta a besoin du serveur."));
        return;
    }
    _load();
}

// The coroutine runs at once up to the await, so _busy is already set when open returns. The
// pop-up may be deleted during the wait: the QPointer is then null, and no member may be touched
// before it is tested.
QCoro::Task<void> MetaDialog::_load() {
    QPointer<MetaDialog> self(this);
    _busy = true;
    _status->set_text(QStringLiteral("Chargement…"));
    const Record report = co_await _player.meta();
    if (!self) co_return;
    // Cleared before the report is looked at, so that an empty one leaves the next opening free to
    // ask again.
    _busy = false;
    if (report.empty()) {
        _status->set_text(QStringLiteral("Chargement impossible."));
        co_return;
    }
    show_data(report);
}

// Returns the box for the caller to place and hands its layout back through the reference. The
// title is already the first item, so what the caller adds lands below it.
QWidget* MetaDialog::_section(const QString& title, QVBoxLayout*& inside) {
    StylePanel* box = UIKit::panel(UIKit::COL_PANEL_LIGHT, Qt::transparent, 14);
    inside = new QVBoxLayout(box);
    inside->setSpacing(6);
    TextLabel* t = UIKit::label(title, 20, UIKit::ACCENT, true);
    t->setObjectName(QStringLiteral("section"));
    inside->addWidget(t);
    return box;
}

QWidget* MetaDialog::_chip(const std::string& hero_id) {
    const Record& hero = get_object(_player.heroes_by_id, hero_id);
    // A hero id missing from the loaded heroes is shown as plain text under another object name,
    // so a team keeps its full number of entries.
    if (hero.empty()) {
        TextLabel* unknown = UIKit::label(_q(hero_id), 13, UIKit::COL_MUTED);
        unknown->setObjectName(QStringLiteral("chip_unknown"));
        return unknown;
    }
    auto* chip = new QWidget;
    chip->setObjectName(QStringLiteral("chip"));
    auto* col = new QVBoxLayout(chip);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    const QString name = _q(get_string(hero, "name"));
    col->addWidget(UIKit::portrait(name, _q(get_string(hero, "element")),
                                   _q(get_string(hero, "camp")), 56),
                   0, Qt::AlignHCenter);
    col->addWidget(UIKit::label(name, 13, UIKit::COL_TEXT, false, true));
    // This form of arg fills the three places in one pass, so a name that happens to contain %2 is
    // kept as written.
    chip->setToolTip(QStringLiteral("%1 · %2 · %3")
                         .arg(name, _q(get_string(hero, "element")), _q(get_string(hero, "role"))));
    return chip;
}

void MetaDialog::show_data(const Record& report) {
    _fit();
    // takeWidget gives ownership of the old content back to the caller, so it has to be deleted
    // here. Any pointer got earlier from content() goes stale with it.
    if (QWidget* old = _scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    _content = new QWidget;
    auto* lines = new QVBoxLayout(_content);
    lines->setContentsMargins(4, 4, 12, 4);
    lines->setSpacing(10);

    _status->set_text(QStringLiteral("%1 combats d'Arène et de GvG ces %2 derniers jours.")
                          .arg(get_int(report, "games", 0))
                          .arg(get_int(report, "days", 7)));
    QVBoxLayout* inside = nullptr;
    const Record& rule = get_value(report, "rule");
    // A missing or empty rule leaves its section out altogether, while the defences and win rates
    // keep their title and say that there is nothing yet.
    if (rule.is_object() && !rule.empty()) {
        lines->addWidget(_section(
            QStringLiteral("Règle de la semaine : %1").arg(_q(get_string(rule, "name"))), inside));
        inside->addWidget(UIKit::label(_q(get_string(rule, "desc")) +
                                           QStringLiteral(" Elle change chaque lundi."),
                                       16, UIKit::COL_TEXT, true));
    }

    lines->addWidget(_section(QStringLiteral("Défenses des meilleurs joueurs"), inside));
    const Record& defences = get_array(report, "top_defenses");
    if (defences.empty())
        inside->addWidget(UIKit::label(QStringLiteral("Personne n'a encore combattu cette semaine."),
                                       16, UIKit::COL_MUTED, true));
    // Counts the entries shown, not their place in the array: if the second of three is not an
    // object, the other two are still numbered 1 and 2.
    int rank = 0;
    for (const Record& d : defences) {
        if (!d.is_object()) continue;
        TextLabel* who = UIKit::label(QStringLiteral("%1. %2 · %3 points")
                                          .arg(++rank)
                                          .arg(_q(get_string(d, "username")))
                                          .arg(get_int(d, "rating")),
                                      17, UIKit::COL_TEXT, true);
        who->setObjectName(QStringLiteral("defense"));
        inside->addWidget(who);
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 8, 8);
        for (const Record& h : get_array(d, "heroes"))
            if (h.is_string()) flow->addWidget(_chip(h.get<std::string>()));
        inside->addWidget(chips);
        QStringList synergies;
        for (const Record& s : get_array(d, "synergies"))
            if (s.is_string()) synergies << _q(s.get<std::string>());
        if (!synergies.isEmpty())
            inside->addWidget(UIKit::label(QStringLiteral("Synergies : ") +
                                               synergies.join(QStringLiteral(", ")),
                                           15, UIKit::COL_GOOD, true));
    }

    const Record& popular = get_array(report, "popular");
    if (!popular.empty()) {
        lines->addWidget(_section(QStringLiteral("Héros les plus présents dans le top 10"), inside));
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("popular"));
        auto* flow = new FlowLayout(chips, 10, 10);
        int shown = 0;
        for (const Record& p : popular) {
            // The limit applies to cells built, so an entry skipped for not being an object does
            // not use up one of the places.
            if (shown == POPULAR_SHOWN) break;
            if (!p.is_object()) continue;
            ++shown;
            auto* cell = new QWidget;
            cell->setObjectName(QStringLiteral("pick"));
            auto* col = new QVBoxLayout(cell);
            col->setContentsMargins(0, 0, 0, 0);
            col->addWidget(_chip(get_string(p, "hero")), 0, Qt::AlignHCenter);
            col->addWidget(UIKit::label(QStringLiteral("×%1").arg(get_int(p, "picks")), 14,
                                        UIKit::ACCENT, false, true));
            flow->addWidget(cell);
        }
        inside->addWidget(chips);
    }

    lines->addWidget(_section(QStringLiteral("Taux de victoire (Arène et GvG, 7 jours)"), inside));
    const Record& heroes = get_array(report, "heroes");
    if (heroes.empty())
        inside->addWidget(UIKit::label(QStringLiteral("Pas encore de combats cette semaine."), 16,
                                       UIKit::COL_MUTED, true));
    for (const Record& h : heroes) {
        const Record& hero = get_object(_player.heroes_by_id, get_string(h, "hero"));
        // Unlike a chip, a win rate for an unknown hero is dropped, as the row takes its name and
        // colour from the hero's record.
        if (hero.empty()) continue;
        const MetaRate r = meta_rate(h);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("rate_") + _q(get_string(h, "hero")));
        auto* across = new QHBoxLayout(row);
        across->setContentsMargins(0, 0, 0, 0);
        // A hero without a rarity counts as 3, and a rarity with no colour of its own falls back
        // to the normal text colour.
        const int rarity = static_cast<int>(get_int(hero, "rarity", 3));
        const auto colour = UIKit::RARITY_COLORS.find(rarity);
        TextLabel* name = UIKit::label(
            _q(get_string(hero, "name")), 16,
            colour != UIKit::RARITY_COLORS.end() ? colour->second : UIKit::COL_TEXT);
        name->setMinimumWidth(150);
        across->addWidget(name);
        Bar* bar = UIKit::bar(r.rate >= 0.5 ? UIKit::COL_GOOD : UIKit::COL_BAD, 12, 100);
        bar->setObjectName(QStringLiteral("bar"));
        // Repeats the colour choice as a property that can be read without comparing colours;
        // exactly 0.5 counts as good.
        bar->setProperty("good", r.rate >= 0.5);
        // The bar takes whole percents, so a rate of 0.25 gives 25. When the rate is marked as
        // resting on too little, the bar stays at 0 and the text beside it speaks alone.
        bar->setValue(r.enough ? static_cast<int>(round_half_away(r.rate * 100.0)) : 0);
        across->addWidget(bar, 1);
        TextLabel* text = UIKit::label(_q(r.text), 15, UIKit::COL_MUTED);
        text->setObjectName(QStringLiteral("rate"));
        text->setMinimumWidth(200);  // the bars line up whatever their texts
        across->addWidget(text);
        inside->addWidget(row);
    }
    lines->addStretch(1);
    // The content goes in once its layout exists and is filled; Qt does not show a scrolled widget
    // whose layout is set after this call.
    _scroll->setWidget(_content);
    _content->setAutoFillBackground(false);
}

// Registers the maker under the name "meta". The dialog is built only when the maker is called,
// and the player state must exist by then because it is dereferenced unchecked.
void install_meta_dialog() {
    shell_factories().overlays[QStringLiteral("meta")] = []() -> Overlay* {
        return new MetaDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
