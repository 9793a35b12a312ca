/*
 * Draws the friends page from two stores, the three server lists in _data and the last search in
 * _results, and sends the player's actions to the server. render() rebuilds the whole page from
 * that state and fetches nothing. The server calls are coroutines sharing one pattern: return if
 * _busy, set it, render, await, stop if the dialog is gone, take the answer, clear _busy and draw
 * again. _busy therefore lets a single call run at a time, and it must be cleared before another
 * is started.
 */
#include "dialogs/friends_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

#include "core/clock.h"
#include "core/text.h"
#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/cosmetic_config.h"
#include "rules/social_texts.h"
#include "state/player_data.h"
#include "ui/avatar_sprite.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

// Scales the three channels by 1 - by: with 0.55 a channel of 0.8 becomes 0.36. Alpha is not
// passed on, so the result is opaque.
QColor _darkened(const QColor& c, double by) {
    return QColor::fromRgbF(c.redF() * (1 - by), c.greenF() * (1 - by), c.blueF() * (1 - by));
}

// The key serves as the value of _tab, the suffix of the button's object name and, except for
// "search", the name of a list in _data. The empty text is shown when the tab has no rows.
struct TabInfo {
    const char* key;
    const char* empty;
};
const TabInfo TABS[] = {
    {"friends", "Aucun ami pour l'instant. Recherche un pseudo pour envoyer une demande."},
    {"incoming", "Aucune demande reçue."},
    {"outgoing", "Aucune demande envoyée."},
    {"search", "Recherche un pseudo pour découvrir des joueurs."}};

// Keyed by the action given to _act, not by the button's name: "refuse" and "cancel" both send
// "remove". _act reads it with at(), which throws on a missing key, so a new action in _row needs
// an entry here.
const std::map<std::string, QString> NOTICES = {
    {"request", QStringLiteral("Demande d'amitié envoyée.")},
    {"accept", QStringLiteral("Amitié acceptée !")},
    {"remove", QStringLiteral("Amitié ou demande retirée.")},
    {"gift", QStringLiteral("Cadeau envoyé dans la boîte aux lettres de ton ami !")}};

size_t _count(const Record& lists, const char* key) { return get_array(lists, key).size(); }

}  // namespace

FriendsDialog::FriendsDialog(PlayerData& player, QWidget* parent)
    : OverlayPage(QStringLiteral("friends"), QStringLiteral("Amis"), QStringLiteral("social"),
                  parent),
      _player(player) {
    // Gives render() three empty lists to count and draw before the first answer.
    _data = Record{{"friends", Record::array()},
                   {"incoming", Record::array()},
                   {"outgoing", Record::array()}};
    auto* head = new QHBoxLayout;
    _summary = UIKit::label({}, 16, UIKit::COL_MUTED, true);
    _summary->setObjectName(QStringLiteral("summary"));
    head->addWidget(_summary, 1);
    // The task returned by _load is dropped here, as in the other handlers: a QCoro task starts at
    // once and runs on without being held.
    head->addWidget(named_button(QStringLiteral("Actualiser"), QStringLiteral("refresh"),
                                 [this] { _load(); }),
                    0, Qt::AlignTop);
    top()->addLayout(head);
    _gift_all = named_button(QStringLiteral("Envoyer tous les cadeaux"), QStringLiteral("gift_all"),
                             [this] { _send_all_gifts(); });
    top()->addWidget(_gift_all, 0, Qt::AlignLeft);
    auto* tabs = new QHBoxLayout;
    for (const TabInfo& t : TABS) {
        const std::string key = t.key;
        Button* b = named_button({}, QStringLiteral("tab_") + QString::fromLatin1(t.key),
                                 [this, key] { _set_tab(key); });
        _tabs[key] = b;
        tabs->addWidget(b, 1);
    }
    top()->addLayout(tabs);
    _search_row = new QWidget;
    auto* search = new QHBoxLayout(_search_row);
    search->setContentsMargins(0, 0, 0, 0);
    _query = new QLineEdit;
    _query->setObjectName(QStringLiteral("query"));
    _query->setPlaceholderText(QStringLiteral("Pseudo (2 à 16 caractères)"));
    _query->setMinimumHeight(48);
    UIKit::limit_length(_query, QUERY_MAX);
    connect(_query, &QLineEdit::returnPressed, this, [this] { _search(); });
    search->addWidget(_query, 1);
    search->addWidget(named_button(QStringLiteral("Chercher"), QStringLiteral("search"),
                                   [this] { _search(); }));
    top()->addWidget(_search_row);

    // The refresh timer runs from the creation on the frame clock's time; its periods are
    // counted only while the dialog is shown, when a period's end may load.
    _born = FrameClock::instance().time();
    shown_ticker(this, [this](double) {
        // Whole periods since the creation. The 1e-9 makes up for rounding just below a boundary:
        // 59.99999999999 s over 30 still gives 2, not 1.
        const auto period =
            static_cast<int64_t>(std::floor((FrameClock::instance().time() - _born) / REFRESH + 1e-9));
        // Periods that ended while hidden cost a single load: hidden from 10 s to 100 s, the next
        // tick sees period 3 against 0, loads once and stores 3.
        if (period <= _ticks) return;
        _ticks = period;
        // The period is already used up here, so going offline or being busy at this moment puts
        // the timer's next try off to the following period.
        if (_player.online) _load();
    });
    // The tab buttons were made without text; this first render gives them their captions.
    render();
}

// Renders what is already held, since _load draws nothing when another call is still running.
void FriendsDialog::open() {
    show();
    raise();
    render();
    _load();
}

// Switches between lists already held, without a server call, so it also works while one is
// running.
void FriendsDialog::_set_tab(const std::string& tab) {
    _tab = tab;
    render();
}

void FriendsDialog::render() {
    _search_row->setVisible(_tab == "search");
    _gift_all->setVisible(_tab == "friends");
    bool any_gift = false;
    for (const Record& f : get_array(_data, "friends")) any_gift = any_gift || get_bool(f, "gift_available");
    _gift_all->setEnabled(!_busy && any_gift);
    const Record& cfg = FriendConfig::cfg();
    _summary->set_text(
        QStringLiteral("%1 / %2 amis · Cadeau gratuit : %3 par ami et par jour (Zurich), par "
                       "courrier. Maximum %4 cadeaux envoyés et reçus par jour.")
            .arg(_count(_data, "friends"))
            .arg(get_int(cfg, "max_friends", 0))
            .arg(_q(FriendConfig::gift_text()))
            .arg(get_int(cfg, "daily_gifts_max", 0)));
    // Needs an entry for each key of TABS, because the loop below reads it with at().
    const std::map<std::string, QString> captions = {
        {"friends", QStringLiteral("Liste")},
        {"incoming", QStringLiteral("Reçues (%1)").arg(_count(_data, "incoming"))},
        {"outgoing", QStringLiteral("Envoyées (%1)").arg(_count(_data, "outgoing"))},
        {"search", QStringLiteral("Recherche")}};
    for (auto& [key, b] : _tabs) {
        b->setText(captions.at(key));
        const QColor fill = key == _tab ? _darkened(UIKit::ACCENT, 0.55) : UIKit::COL_PANEL_LIGHT;
        UIKit::style_button(b, fill, 12, 14);
    }

    begin_list();
    // The early return has to close the list it began, just as the normal path does.
    if (!_player.online) {
        line(QStringLiteral("Les amis nécessitent une connexion au serveur."), 18, UIKit::COL_MUTED,
             true);
        end_list();
        return;
    }
    // The old rows stay visible under this line during a call; _row disables their action buttons.
    if (_busy) line(QStringLiteral("Chargement…"), 18, UIKit::COL_MUTED, true);
    const Record& rows = _tab == "search" ? _results : get_array(_data, _tab);
    for (const Record& r : rows) add(_row(r));
    // While a call runs the list may be empty merely because nothing has arrived yet, so the empty
    // text waits for the answer.
    if (rows.empty() && !_busy) {
        for (const TabInfo& t : TABS)
            if (t.key == _tab) line(QString::fromUtf8(t.empty), 18, UIKit::COL_MUTED, true);
    }
    end_list();
}

// Builds one line of the list. Which buttons it gets depends on the relation: the tab itself names
// it, except in the search, where the entry carries it.
QWidget* FriendsDialog::_row(const Record& entry) {
    const int64_t uid = get_int(entry, "user_id");
    StylePanel* row = UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 12);
    row->setObjectName(QStringLiteral("row_%1").arg(uid));
    auto* across = new QHBoxLayout(row);
    auto* figure = new AvatarSprite;
    figure->setup(CosmeticConfig::clean(get_object(entry, "avatar")), 2);
    figure->setFixedSize(figure->side(), figure->side());
    across->addWidget(figure, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    TextLabel* name = UIKit::label(_q(get_string(entry, "username")), 20, UIKit::COL_TEXT, true);
    name->setObjectName(QStringLiteral("name"));
    col->addWidget(name);
    const std::string title = get_string(entry, "title");
    if (!title.empty()) {
        // A title whose name comes back empty adds no line.
        const std::string title_name = CosmeticConfig::title_name(title);
        if (!title_name.empty()) col->addWidget(UIKit::label(_q(title_name), 15, UIKit::ACCENT, true));
    }
    col->addWidget(UIKit::label(
        QStringLiteral("%1 · puissance %2")
            .arg(_q(friend_seen_text(get_int(entry, "last_seen"), app_clock().unix_seconds())),
                 UIKit::fmt(get_count(entry, "power"))),
        15, UIKit::COL_MUTED, true));

    auto* buttons = new QHBoxLayout;
    // Copied because entry points into a list that the next answer replaces, while the button
    // keeps its handler.
    Record fallback = entry;
    buttons->addWidget(named_button(QStringLiteral("Profil"), QStringLiteral("profile"),
                                    [this, uid, fallback] {
                                        Q_EMIT _player.open_profile_requested(uid, fallback);
                                    }));
    // The two spellings differ on purpose of display: "friends" is the tab, with gift and removal,
    // while "friend" is a search result, which gets a plain "Déjà ami".
    const std::string relation =
        _tab == "search" ? get_string(entry, "relation", "none") : _tab;
    // Captures by reference and is used only inside this call. The handler it gives the button
    // outlives the call, so that one copies act and uid.
    auto action = [&](const QString& text, const char* name, const std::string& act,
                      bool possible = true) {
        Button* b = named_button(text, QString::fromLatin1(name),
                                 [this, act, uid] { _act(act, uid); });
        b->setEnabled(possible && !_busy);
        buttons->addWidget(b);
    };
    if (relation == "friends") {
        const bool gift = get_bool(entry, "gift_available");
        action(gift ? QStringLiteral("Cadeau : %1").arg(_q(FriendConfig::gift_text()))
                    : QStringLiteral("Cadeau indisponible aujourd'hui"),
               "gift", "gift", gift);
        action(QStringLiteral("Retirer"), "remove", "remove");
    } else if (relation == "friend") {
        TextLabel* already = UIKit::label(QStringLiteral("Déjà ami"), 17, UIKit::COL_GOOD);
        already->setObjectName(QStringLiteral("already"));
        buttons->addWidget(already);
    } else if (relation == "incoming") {
        action(QStringLiteral("Accepter"), "accept", "accept");
        action(QStringLiteral("Refuser"), "refuse", "remove");
    } else if (relation == "outgoing") {
        action(QStringLiteral("Annuler la demande"), "cancel", "remove");
    } else {
        // Reached for "none", the default, and for any relation not named above.
        action(QStringLiteral("Ajouter"), "add", "request");
    }
    buttons->addStretch(1);
    col->addLayout(buttons);
    across->addLayout(col, 1);
    return row;
}

// The lists sit in an object under "friends", which has a "friends" list of its own. Entries that
// are not objects are dropped, so the rows can read fields without checking.
bool FriendsDialog::_take_lists(const Record& answer) {
    const Record& lists = get_value(answer, "friends");
    // Leaves the present lists untouched; the callers that announce success take false as a reason
    // to stay silent.
    if (!lists.is_object()) return false;
    Record next = Record::object();
    for (const char* key : {"friends", "incoming", "outgoing"}) {
        Record kept = Record::array();
        for (const Record& e : get_array(lists, key))
            if (e.is_object()) kept.push_back(e);
        next[key] = std::move(kept);
    }
    _data = std::move(next);
    return true;
}

QCoro::Task<void> FriendsDialog::_load() {
    if (_busy) co_return;
    // Becomes null if the dialog is destroyed during the await; no member may be touched after
    // that.
    QPointer<FriendsDialog> self(this);
    _busy = true;
    render();
    const Record answer = co_await _player.friends_status();
    if (!self) co_return;
    // The result is ignored: without new lists the old ones stay, and the page still leaves its
    // busy state.
    _take_lists(answer);
    _busy = false;
    render();
}

QCoro::Task<void> FriendsDialog::_search() {
    if (_busy) co_return;
    const QString query = _query->text().trimmed();
    // Counts code points rather than UTF-16 units: a lone emoji has a QString size of 2 but counts
    // as 1 here and is refused.
    if (query.toUcs4().size() < 2) {
        Q_EMIT _player.error(QStringLiteral("Recherche : saisis au moins deux caractères du pseudo."));
        co_return;
    }
    QPointer<FriendsDialog> self(this);
    _busy = true;
    render();
    const Record answer = co_await _player.friends_search(query.toStdString());
    if (!self) co_return;
    // Unlike the friend lists, the old results go even when the answer brings none.
    _results = Record::array();
    for (const Record& e : get_array(answer, "results"))
        if (e.is_object()) _results.push_back(e);
    _busy = false;
    render();
}

// Takes the action by value: render() replaces the rows during the call, and the string must
// outlive the button whose handler held it.
QCoro::Task<void> FriendsDialog::_act(std::string action, int64_t user_id) {
    if (_busy) co_return;
    QPointer<FriendsDialog> self(this);
    _busy = true;
    render();
    const Record answer = co_await _player.friend_action(action, user_id);
    if (!self) co_return;
    if (_take_lists(answer)) Q_EMIT _player.notice(NOTICES.at(action));
    // Has to come before _search, which returns at once while _busy is set.
    _busy = false;
    // The results show the new relations.
    if (_tab == "search" && _query->text().trimmed().toUcs4().size() >= 2) {
        // Draws the page itself before and after its call, so no render is needed on this path.
        _search();
        co_return;
    }
    render();
}

QCoro::Task<void> FriendsDialog::_send_all_gifts() {
    if (_busy) co_return;
    QPointer<FriendsDialog> self(this);
    _busy = true;
    render();
    const Record answer = co_await _player.gift_all_friends();
    if (!self) co_return;
    if (_take_lists(answer))
        Q_EMIT _player.notice(
            QStringLiteral("%1 cadeau(x) envoyé(s) !").arg(get_count(answer, "sent", 0)));
    _busy = false;
    render();
}

void install_friends_dialog() {
    // Runs each time the overlay is made and dereferences the player, so a PlayerData instance has
    // to exist by then.
    shell_factories().overlays[QStringLiteral("friends")] = []() -> Overlay* {
        return new FriendsDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
