// The guild hall's frame: header, tabs, the list every view fills, the loading discipline, the
// offline note and the actions' common road.
#include "screens/guild_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "engine/colors.h"
#include "engine/text_label.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

// Builds the fixed frame of the hall once and refills the list under it for each view. Control
// runs from showEvent, open_tab or an answered action into reload and _reload, which picks a
// loader by _tab; the loader asks the server, and its show method empties the list with _clear and
// adds rows with _add. _loading keeps loads from overlapping. The coroutines can outlive the
// screen, so after a wait they check a QPointer before touching a member. The last item of _column
// must stay a stretch, since _clear and _add both count on it.
GuildScreen::GuildScreen(PlayerData& player, QWidget* parent)
    : SocialScreen(parent), _player(player) {
    setObjectName(QStringLiteral("guild_screen"));
    _build();
    InteriorArt::schedule(this, QStringLiteral("social"));
}

void GuildScreen::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(10);
    outer->addWidget(
        InteriorArt::header(QStringLiteral("social"), QStringLiteral("Hall de guilde"),
                            QStringLiteral("Retrouve tes alliés, prépare le raid et le GvG.")));

    auto* title = new QHBoxLayout();
    title->addWidget(UIKit::label(QStringLiteral("Activités"), 30, UIKit::COL_TEXT), 1);
    _chat = UIKit::small_button(QStringLiteral("Chat de guilde"), [this] {
        Q_EMIT _player.open_chat_requested(QStringLiteral("guild"));
    });
    _chat->setObjectName(QStringLiteral("guild_chat"));
    title->addWidget(_chat);
    outer->addLayout(title);

    auto* tabs = new QHBoxLayout();
    tabs->setSpacing(8);
    for (const auto& [key, text] : TABS) {
        const QString k = QString::fromLatin1(key);
        auto* b = UIKit::small_button(QString::fromUtf8(text), [this, k] { open_tab(k); });
        b->setObjectName(QStringLiteral("guild_tab_") + k);
        _tabs[k] = b;
        tabs->addWidget(b, 1);
    }
    outer->addLayout(tabs);
    // Kept out of _tabs, so tab_button does not find it and _style_tabs does not recolour it; it
    // still goes through open_tab like the others.
    _objectives = UIKit::small_button(QStringLiteral("Objectifs hebdomadaires de guilde"),
                                      [this] { open_tab(QStringLiteral("objectives")); });
    _objectives->setObjectName(QStringLiteral("guild_tab_objectives"));
    outer->addWidget(_objectives);

    _scroll = new QScrollArea();
    _scroll->setObjectName(QStringLiteral("guild_scroll"));
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->viewport()->setAutoFillBackground(false);
    _list = new QWidget();
    _list->setObjectName(QStringLiteral("guild_list"));
    _list->setAutoFillBackground(false);
    _column = new QVBoxLayout(_list);
    _column->setContentsMargins(0, 0, 8, 0);
    _column->setSpacing(10);
    // This stretch pushes the rows to the top and stays the last item for good: _clear stops
    // before it and _add inserts in front of it.
    _column->addStretch(1);
    _scroll->setWidget(_list);
    outer->addWidget(_scroll, 1);
    _style_tabs();
}

Button* GuildScreen::tab_button(const QString& key) const {
    const auto it = _tabs.find(key);
    return it == _tabs.end() ? nullptr : it->second;
}

void GuildScreen::showEvent(QShowEvent* event) {
    SocialScreen::showEvent(event);
    reload();
}

void GuildScreen::open_tab(const QString& tab) {
    _tab = tab;
    // Changing tab takes back a half-given "leave" confirmation. A plain reload keeps it, which
    // _leave needs between its two presses.
    _confirm_leave = false;
    reload();
}

void GuildScreen::reload() {
    _reload();
}

void GuildScreen::_style_tabs() {
    for (const auto& [key, button] : _tabs)
        UIKit::style_button(
            button, key == _tab ? darkened(UIKit::ACCENT, 0.55) : UIKit::COL_PANEL_LIGHT, 14, 14);
}

QCoro::Task<void> GuildScreen::_reload() {
    // Nothing is fetched for a hidden screen; showEvent reloads when it appears.
    if (!isVisible()) co_return;
    // Done before the offline and loading checks, so the pressed tab lights up even when no
    // request follows.
    _style_tabs();
    if (!_player.online) {
        show_offline();
        co_return;
    }
    if (_loading) co_return;
    QPointer<GuildScreen> self(this);
    _loading = true;
    try {
        if (_tab == u"gvg")
            co_await _load_gvg();
        else if (_tab == u"raid")
            co_await _load_raid();
        else if (_tab == u"board")
            co_await _load_board();
        else if (_tab == u"objectives")
            co_await _load_objectives();
        else
            co_await _load_guild();
    } catch (...) {
    }
    // Exceptions from a loader end in the catch above, so a failed load also reaches this point
    // and frees _loading; otherwise no later reload could start. The list then keeps what it last
    // showed.
    if (!self) co_return;
    _loading = false;
}

// ---- The list --------------------------------------------------------------------------------

void GuildScreen::_clear() {
    // A view may be replaced from a press of one of its own buttons: the widgets leave the list
    // at once and go at the end of the frame.
    while (_column->count() > 1) {
        // takeAt hands the layout item over to the caller, hence the delete below; the widget is a
        // separate object and is released on its own.
        QLayoutItem* item = _column->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    // These pointed at widgets that are now on their way out. Nulling them lets button handlers
    // and _save_emblem see that their field is gone.
    _editor = nullptr;
    _name = _tag_edit = _description = nullptr;
    _pending = nullptr;
}

void GuildScreen::_add(QWidget* w) {
    // Inserts just before the stretch: with three rows and the stretch, count() is 4 and the new
    // row goes in at index 3.
    _column->insertWidget(_column->count() - 1, w);
}

void GuildScreen::show_offline() {
    _clear();
    _add(UIKit::label(
        QStringLiteral("Les guildes, le GvG et les classements ont besoin du serveur.\n\n"
                       "Cette version du jeu fonctionne hors ligne : ta progression "
                       "reste dans ton appareil."),
        20, UIKit::COL_MUTED, true));
}

// ---- Actions ---------------------------------------------------------------------------------

QCoro::Task<Record> GuildScreen::_act(const Endpoint& endpoint, std::optional<Record> body,
                                      std::vector<Record> path_args) {
    QPointer<GuildScreen> self(this);
    Record answer;
    try {
        answer = co_await _player.remote(endpoint, std::move(body), std::move(path_args));
    } catch (...) {
        // A failed request looks like an empty answer to the caller, and neither one reloads.
        answer = Record::object();
    }
    if (!self) co_return Record::object();
    if (!answer.empty()) reload();
    co_return answer;
}

void GuildScreen::_fire(const Endpoint& endpoint, std::optional<Record> body,
                        std::vector<Record> path_args) {
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without being awaited.
    _act(endpoint, std::move(body), std::move(path_args));
}

bool GuildScreen::_confirmed(Button* button) {
    // The first press stores the button and its text, shows the question and returns false; a
    // second press on the same button returns true. Pressing another button first gives the
    // earlier one its text back, so one question stands at a time.
    if (_pending == button) {
        _pending = nullptr;
        return true;
    }
    if (_pending) _pending->setText(_pending_text);
    _pending = button;
    _pending_text = button->text();
    button->setText(QStringLiteral("Confirmer ?"));
    return false;
}

void install_guild_screen() {
    shell_factories().social = []() -> SocialScreen* {
        return new GuildScreen(*PlayerData::instance());
    };
}

}  // namespace ardanel
