/*
 * Builds the game's interface, decides what the player sees first and brings the requests of the
 * player state to the right screen or overlay. MainScreen stacks its screens in one grid cell
 * above a navigation bar and creates the overlays once, then raises and opens them when PlayerData
 * signals. At the start it either goes through the login or straight to _open_home, which checks
 * the age notice and the camp before showing anything. Its coroutines can outlive it, so they hold
 * a QPointer to it and look at that after a wait. ShellWindow owns the screen and replaces it
 * whole on rebuild_requested, since the camp's accent is read while the widgets are built.
 */
#include "main_screen.h"

#include <QCoro/QCoroSignal>
#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/flat_box.h"
#include "engine/frame_box.h"
#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "camp_screen.h"
#include "login_panel.h"
#include "main_menu.h"
#include "main_window.h"
#include "nav_buttons.h"
#include "native_form.h"
#include "net/api.h"
#include "net/web_login.h"
#include "rules/quest_system.h"
#include "shell_services.h"
#include "state/content_pack.h"
#include "state/player_data.h"
#include "touch_scroll.h"
#include "ui_kit.h"
#include "update_banner.h"

namespace ardanel {

// The order here is the order of the buttons in the bar. The key ties together the factory, the
// screen, its button and its tutorial scene, so a new key also needs a factory in
// shell_factories().
const std::vector<ScreenEntry> MainScreen::SCREENS = {
    {"home", "Accueil"},  {"combat", "Combat"}, {"team", "Équipe"},
    {"social", "Guilde"}, {"quests", "Quêtes"}, {"gacha", "Invocation"},
};

namespace {

// Waits for an animation of the shared timeline (ends with its context).
QCoro::Task<void> _await(Animation* a) {
    // The running check matters: waiting for the finished signal of an animation already over
    // would never resume. A null animation returns at once.
    if (a && a->running()) co_await qCoro(a, &Animation::finished);
}

QColor _alpha(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}

// Gives the look of a bar button, framed if the picture exists, else flat. _restyle_nav asks for
// it again at each change of screen.
StylePtr _slot_look(bool active) {
    if (auto framed = UIKit::frame(active ? QStringLiteral("nav_slot_active")
                                          : QStringLiteral("nav_slot"),
                                   QMarginsF(8, 8, 8, 8), 80)) {
        return share(*framed);
    }
    const QColor a = UIKit::ACCENT;
    // Active: the accent darkened 0.6 inside the accent; else the panel colour, barely edged.
    auto flat = active ? UIKit::box(QColor::fromRgbF(a.redF() * 0.4, a.greenF() * 0.4,
                                                     a.blueF() * 0.4, a.alphaF()),
                                    4, _alpha(a, 0.8), 1)
                       : UIKit::box(UIKit::COL_PANEL, 4, _alpha(a, 0.12), 1);
    flat->set_content_margins_all(8);
    return flat;
}

}  // namespace

// ---- Build ----------------------------------------------------------------------------------

MainScreen::MainScreen(PlayerData& player, Audio& audio, QWidget* parent)
    : QWidget(parent), _player(player), _audio(audio) {
    setObjectName(QStringLiteral("main_screen"));
    if (parent) setGeometry(parent->rect());
    // 1. The accent of the player's camp for this whole build.
    UIKit::set_camp(QString::fromStdString(_player.camp));
    theme_root(this);
    // 2. The backdrop, first child, over the whole window.
    _backdrop = make_backdrop();
    _backdrop->setParent(this);
    _backdrop->setGeometry(rect());
    // 3. Touch scrolling for the whole interface.
    _touch = new TouchScroll(this);
    // 4-5. The centred column: the content area over the bar.
    _content_column = new QWidget(this);
    _content_column->setObjectName(QStringLiteral("content_column"));
    auto* column = new QVBoxLayout(_content_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _content_area = new QWidget;
    _content_area->setObjectName(QStringLiteral("content_area"));
    // The screens all go into cell 0,0, so they share the same room and show_screen picks the
    // visible one.
    auto* area = new QGridLayout(_content_area);
    area->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_content_area, 1);
    // 6-8. The bar, its six items and the menu button.
    _build_nav();
    column->addWidget(_nav);
    // Runs before the overlays and the toast exist: the overlay loop is then empty and _fit_toast
    // returns at once. _build_overlays and _build_toast fit their own widgets later.
    _layout_content();
    // 9. Screen to screen.
    _wire_screens();
    // 10. The overlays.
    _build_overlays();
    // 11. The player state's signals.
    connect(&_player, &PlayerData::changed, this, &MainScreen::_update_badges);
    connect(&_player, &PlayerData::notice, this, [this](const QString& text) {
        _show_toast(text, UIKit::COL_GOOD);
        _audio.sfx(QStringLiteral("recompense"), NOTICE_DB);
    });
    // Errors take the same toast line as notices, in another colour and without a sound.
    connect(&_player, &PlayerData::error, this,
            [this](const QString& text) { _show_toast(text, UIKit::COL_BAD); });
    // 12. The toast line.
    _build_toast();
    // 14. The login panel and the age notice.
    _build_login();
    // 15. The camp choice, over the whole window.
    _camp_screen = make_camp_screen(_player);
    _camp_screen->setParent(this);
    _camp_screen->setGeometry(rect());
    _camp_screen->hide();
    connect(_camp_screen, &CampScreen::camp_chosen, this,
            [this](const QString& camp) { _on_camp_chosen(camp); });
    // 16. The start.
    if (_player.online && !_player.logged_in) {
        // Puts a screen behind the login panel. The tutorial that show_screen schedules does
        // nothing as long as the player isn't logged in.
        show_screen(QStringLiteral("combat"));
        _start_online();
    } else {
        // Taken offline, and also after a rebuild in mid-session, when the player is already
        // logged in and must not see the login again.
        _open_home();
    }
}

MainScreen::~MainScreen() {
    // The page's form goes with the interface that showed it.
    if (_web_login) _web_login->destroy();
}

void MainScreen::_build_nav() {
    if (auto framed = UIKit::frame(QStringLiteral("nav_bar"), QMarginsF(30, 12, 30, 7), 100, 0.4)) {
        _nav = new StylePanel(share(*framed));
    } else {
        auto flat = UIKit::box(UIKit::COL_BG, 0);
        // A border at the top only, one pixel that parts the bar from the content.
        flat->border = QMarginsF(0, 1, 0, 0);
        flat->border_color = _alpha(UIKit::ACCENT, 0.35);
        flat->set_content_margins_all(8);
        _nav = new StylePanel(flat);
    }
    _nav->setObjectName(QStringLiteral("nav_bar"));
    auto* row = new QHBoxLayout(_nav);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const ScreenEntry& entry : SCREENS) _add_screen(entry);
    _menu_btn = new NavMenuButton;
    _menu_btn->setObjectName(QStringLiteral("menu_button"));
    connect(_menu_btn, &QPushButton::clicked, this, &MainScreen::_open_menu);
    // Added without a stretch, while the screen buttons have a stretch of 1: the menu button keeps
    // its own width and the others share the rest.
    row->addWidget(_menu_btn);
}

void MainScreen::_add_screen(const ScreenEntry& entry) {
    const QString key = QString::fromUtf8(entry.key);
    ShellFactories& f = shell_factories();
    HubScreen* screen = nullptr;
    if (key == QStringLiteral("home")) {
        // The three screens with branches of their own are also kept under their own type, because
        // _wire_screens needs signals and methods that HubScreen doesn't offer here.
        screen = _home = f.home();
    } else if (key == QStringLiteral("combat")) {
        screen = _combat = f.combat();
    } else if (key == QStringLiteral("social")) {
        screen = _social = f.social();
    } else {
        // at() throws for a key without a factory, so the factories must be registered before the
        // first screen is built.
        screen = f.screens.at(key)();
    }
    // Hidden until show_screen chooses; otherwise the screens would lie on top of each other in
    // their shared cell.
    screen->hide();
    static_cast<QGridLayout*>(_content_area->layout())->addWidget(screen, 0, 0);
    _screens[key] = screen;
    auto* item = new NavItem(QString::fromUtf8(entry.title), key);
    item->setObjectName(QStringLiteral("nav_") + key);
    connect(item, &QPushButton::clicked, this, [this, key] { show_screen(key); });
    static_cast<QHBoxLayout*>(_nav->layout())->addWidget(item, 1);
    _nav_buttons[key] = item;
}

void MainScreen::_wire_screens() {
    connect(_combat, &BattleScreen::in_battle_changed, this, [this](bool active) {
        // The bar goes away during a battle, which also keeps the player from changing screen in
        // the middle of it.
        _nav->setVisible(!active);
        _audio.music(active ? QStringLiteral("combat") : QStringLiteral("ville"));
    });
    // The signal above reports changes only, so the music of the first moments is started by hand.
    _audio.music(QStringLiteral("ville"));
    // A guild battle is played on the combat screen. When it ends, external_finished brings the
    // player back to the social screen, on the tab that screen kept in return_tab.
    connect(_social, &SocialScreen::battle_requested, this,
            [this](const QString& title, const Record& battle, const QString& enemy_title,
                   const QString& outcome, const QString& result_title) {
                show_screen(QStringLiteral("combat"));
                _combat->play_external(title, battle, enemy_title, outcome, result_title);
            });
    connect(_combat, &BattleScreen::external_finished, this, [this] {
        show_screen(QStringLiteral("social"));
        _social->open_tab(_social->return_tab);
    });
    connect(_home, &HomeScreen::navigate, this, [this](const QString& key, const QString& mode) {
        show_screen(key);
        // The mode has a meaning for combat alone; with another key, or when empty, it is ignored.
        if (key == QStringLiteral("combat") && !mode.isEmpty()) _combat->open_mode(mode);
    });
}

// Takes a new overlay as a hidden child and records it twice: in _overlays, which the layout
// walks, and by key for overlay(). An object name the overlay already has is kept.
void MainScreen::_add_overlay(const QString& key, QWidget* overlay) {
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->hide();
    if (overlay->objectName().isEmpty()) overlay->setObjectName(key);
    _overlays.push_back(overlay);
    _overlay_by_key[key] = overlay;
}

void MainScreen::_build_overlays() {
    ShellFactories& f = shell_factories();
    // For overlays that open without an argument. The outer lambda captures by reference since it
    // runs just within this method; the connected one copies `o`, because it runs long after.
    auto plain = [&](const char* key, void (PlayerData::*signal)()) {
        Overlay* o = f.overlays.at(QString::fromLatin1(key))();
        _add_overlay(QString::fromLatin1(key), o);
        connect(&_player, signal, this, [this, o] {
            _bring_front(o);
            o->open();
        });
    };
    plain("wardrobe", &PlayerData::open_wardrobe_requested);
    _chat = f.chat();
    _add_overlay(QStringLiteral("chat"), _chat);
    // The chat, the profile and the event need to know what to show, so they are wired by hand to
    // pass on the signal's argument.
    connect(&_player, &PlayerData::open_chat_requested, this, [this](const QString& channel) {
        _bring_front(_chat);
        _chat->open_channel(channel);
    });
    _profile = f.profile();
    _add_overlay(QStringLiteral("profile"), _profile);
    connect(&_player, &PlayerData::open_profile_requested, this,
            [this](qint64 user_id, const Record& fallback) {
                _bring_front(_profile);
                _profile->open_profile(user_id, fallback);
            });
    plain("mailbox", &PlayerData::open_mail_requested);
    plain("shop", &PlayerData::open_shop_requested);
    plain("shard_shop", &PlayerData::open_shard_shop_requested);
    plain("account", &PlayerData::open_account_requested);
    _story = make_story_player(_player);
    _add_overlay(QStringLiteral("story"), _story);
    // A scene isn't opened directly like the other overlays but queued, since several can be asked
    // for while one is playing.
    connect(&_player, &PlayerData::story_requested, this, &MainScreen::_on_story_requested);
    plain("news", &PlayerData::open_news_requested);
    _event = f.event();
    _add_overlay(QStringLiteral("event"), _event);
    connect(&_player, &PlayerData::open_event_requested, this, [this](const QString& id) {
        _bring_front(_event);
        _event->open_event(id);
    });
    plain("achievements", &PlayerData::open_achievements_requested);
    plain("friends", &PlayerData::open_friends_requested);
    plain("meta", &PlayerData::open_meta_requested);
    plain("trials", &PlayerData::open_trials_requested);
    plain("support", &PlayerData::open_support_requested);
    plain("sound", &PlayerData::open_sound_requested);
    plain("notify", &PlayerData::open_notify_requested);
    _menu = new MainMenu(_player);
    // Makes this screen the menu's parent, and so also the host of the dialogs the menu opens
    // itself. The menu is opened by the bar's button, not by a signal of the player state.
    _add_overlay(QStringLiteral("menu"), _menu);
    // All of them follow the column.
    for (QWidget* o : _overlays) fit_overlay(o);
}

void MainScreen::_build_toast() {
    auto look = UIKit::box(QColor::fromRgbF(0.06, 0.05, 0.11, 0.96), 12, _alpha(UIKit::ACCENT, 0.6));
    _toast = new StylePanel(look, this);
    _toast->setObjectName(QStringLiteral("toast"));
    auto* inside = new QVBoxLayout(_toast);
    inside->setContentsMargins(12, 10, 12, 10);
    _toast_label = UIKit::label({}, 20, UIKit::COL_TEXT, true, true);
    inside->addWidget(_toast_label);
    // The effect sits on the panel, so the fade takes the label along with the background.
    _toast_fade = new QGraphicsOpacityEffect(_toast);
    _toast_fade->setOpacity(1.0);
    _toast->setGraphicsEffect(_toast_fade);
    // The toast lies over the top of the column; presses go through it to what is below.
    _toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    _toast->hide();
    _fit_toast();
}

// ---- Layout and stacking --------------------------------------------------------------------

void MainScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The backdrop and the login, recovery, age and camp parts cover the whole window, whereas the
    // overlays follow the narrower column through _layout_content. The null checks are for parts
    // that are built late.
    _backdrop->setGeometry(rect());
    if (_camp_screen) _camp_screen->setGeometry(rect());
    if (_login) _login->setGeometry(rect());
    if (_recovery) _recovery->setGeometry(rect());
    if (_age_notice) _age_notice->setGeometry(rect());
    _layout_content();
}

void MainScreen::_layout_content() {
    // The window's width, capped at COLUMN_WIDTH: a narrow window is filled, a wide one leaves
    // equal bands on both sides.
    const int w = int(std::min(double(width()), COLUMN_WIDTH));
    _content_column->setGeometry((width() - w) / 2, 0, w, height());
    for (QWidget* o : _overlays) fit_overlay(o);
    _fit_toast();
}

// Gives a widget the same rectangle as the column. MainMenu also calls this by name through the
// meta-object system for its own dialogs, so the name and the signature must stay as they are.
void MainScreen::fit_overlay(QWidget* c) {
    const int w = int(std::min(double(width()), COLUMN_WIDTH));
    c->setGeometry((width() - w) / 2, 0, w, height());
}

void MainScreen::_fit_toast() {
    if (!_toast) return;
    // Leaves 24 px on each side of the column.
    const int w = int(std::min(double(width()), COLUMN_WIDTH)) - 48;
    // The text wraps, so the height depends on the width. heightForWidth answers -1 when the
    // layout has no such dependence, and the size hint then takes over.
    const int h = std::max(_toast->layout()->heightForWidth(w), _toast->sizeHint().height());
    _toast->setGeometry((width() - w) / 2, 16, w, h);
}

void MainScreen::_bring_front(QWidget* c) {
    c->raise();
    // Raised last, so a message still on show isn't covered by the overlay that was just opened.
    if (_toast) _toast->raise();
}

// ---- Screens and badges ---------------------------------------------------------------------

HubScreen* MainScreen::screen(const QString& key) const {
    // Like the two lookups below, answers null for an unknown key instead of throwing.
    const auto it = _screens.find(key);
    return it == _screens.end() ? nullptr : it->second;
}

NavItem* MainScreen::nav_item(const QString& key) const {
    const auto it = _nav_buttons.find(key);
    return it == _nav_buttons.end() ? nullptr : it->second;
}

QWidget* MainScreen::overlay(const QString& key) const {
    const auto it = _overlay_by_key.find(key);
    return it == _overlay_by_key.end() ? nullptr : it->second;
}

void MainScreen::show_screen(const QString& key) {
    // Compared before _current is overwritten: showing the same screen again asks for no tutorial.
    // The request waits for the end of the frame, when the new screen is already in place.
    if (key != _current) at_frame_end(this, [this, key] { _tutorial_for(key); });
    _current = key;
    for (const ScreenEntry& entry : SCREENS) {
        const QString k = QString::fromUtf8(entry.key);
        // Hides the others in the same pass; a key missing from SCREENS would leave none visible.
        _screens[k]->setVisible(k == key);
    }
    _restyle_nav();
}

void MainScreen::_restyle_nav() {
    for (const auto& [k, item] : _nav_buttons) {
        item->active = k == _current;
        const StylePtr look = _slot_look(item->active);
        // Normal and hover get the same look, so a button doesn't change under the pointer.
        item->set_state_style(ButtonState::Normal, look);
        item->set_state_style(ButtonState::Hover, look);
        item->update();
    }
}

void MainScreen::_tutorial_for(const QString& key) {
    // Tutorials wait until a camp is chosen and the welcome scene has been seen, so they can't
    // come before it.
    if (_player.camp.empty() || !_player.story_was_seen("bienvenue")) return;
    if (_player.online && !_player.logged_in) return;
    // The screen's key makes the scene's name: "team" asks for "tuto_team".
    _player.story("tuto_" + key.toStdString());
}

void MainScreen::_update_badges() {
    // Brought up to date first, because the claimable count below is read from it.
    _player.refresh_quests();
    NavItem* quests = _nav_buttons.at(QStringLiteral("quests"));
    // There may be no quest system yet, which counts as nothing to claim.
    quests->badge = _player.quests ? _player.quests->claimable_count() : 0;
    quests->update();
    // Server counts are trusted for nothing: a negative count counts as none.
    qint64 count = 0;
    if (_player.online) {
        // With -1 mails, 2 requests and unseen news the badge shows 3: 0 + 2 here, and 1 for the
        // news. Offline the news alone can count.
        count = std::max<qint64>(_player.mail_count, 0) + std::max<qint64>(_player.friend_requests, 0);
    }
    if (_player.has_unseen_news()) ++count;
    _menu_btn->badge = count;
    _menu_btn->update();
}

void MainScreen::_open_menu() {
    _bring_front(_menu);
    // The bar's height lifts the panel above the bar; with the bar hidden the panel goes down to
    // the bottom edge.
    _menu->open(_nav->isVisible() ? _nav->height() : 0);
}

// ---- Login and the age notice --------------------------------------------------------------

void MainScreen::_build_login() {
    _login = new LoginPanel(this, [this](QString user, QString password, bool create,
                                         QString email, bool age_confirmed) {
        return _send_login(std::move(user), std::move(password), create, std::move(email),
                           age_confirmed);
    });
    _login->setGeometry(rect());
    // Reached from both the typed form and the page's form. The e-mail notice is for a newly
    // created account, and only when the server offers e-mail.
    connect(_login, &LoginPanel::logged_in, this, [this](bool created) {
        _open_home();
        if (created && _player.email_enabled) Q_EMIT _player.notice(LoginPanel::EMAIL_NOTICE);
    });
    connect(_login, &LoginPanel::page_requested, this, [](const QString& path) {
        // The panel gives a path, not a full address: it is appended to the site's own and opened
        // outside the game.
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(ContentPack::SITE) + path));
    });
    // A session can also end in the middle of a game; the form then comes back over whatever is
    // open.
    connect(&_player, &PlayerData::session_required, this, &MainScreen::_show_login_form);
    _login->hide();

    _recovery = shell_factories().recovery();
    _recovery->setParent(this);
    _recovery->setGeometry(rect());
    _recovery->hide();
    connect(_login, &LoginPanel::recovery_requested, this,
            [this](const QString& mode) { _open_recovery(mode, true); });

    _age_notice = new NativeForm(this);
    connect(_age_notice, &NativeForm::submitted, this, [this] { _send_age_notice(); });
    // Refusing the notice logs the player out, as _open_home lets no online player past it.
    connect(_age_notice, &NativeForm::canceled, this, [this] { _player.logout(); });

    // The page's own form draws nothing in the game; its answers take the game's road.
    _web_login = new WebLogin(page_host(), this);
    _login->set_web_login(_web_login);
    connect(_web_login, &WebLogin::submitted, _login, &LoginPanel::submit_from_page);
    // E-mail recovery needs both the server's e-mail and an account that isn't legacy: with e-mail
    // on, a legacy account still gets "recover", the other gets "forgot".
    connect(_web_login, &WebLogin::recovery_requested, this, [this](bool legacy) {
        // The page draws the recovery form too: nothing to bring to the front.
        _open_recovery(_player.email_enabled && !legacy ? QStringLiteral("forgot")
                                                        : QStringLiteral("recover"),
                       false);
    });
}

void MainScreen::_open_recovery(const QString& mode, bool bring_front) {
    if (bring_front) _bring_front(_recovery);
    _recovery->open_mode(mode);
}

// Passes on whether e-mail is available, so email_enabled must be settled first; _start_online
// does that before it comes here.
void MainScreen::_show_login_form() {
    _login->show_form(_player.email_enabled);
    _bring_front(_login);
}

QCoro::Task<void> MainScreen::_start_online() {
    // Cleared by Qt when the screen is destroyed. After each wait it is tested before a member is
    // touched, because the answer may arrive when the screen is gone.
    QPointer<MainScreen> self(this);
    _login->show_connecting();
    _bring_front(_login);
    Api* api = Api::instance();
    bool email = false;
    if (api) {
        // Asked directly: a failure here shows nothing and only turns e-mail off.
        const ApiResult options = co_await api->call_api(std::string("GET"), std::string("/auth/options"));
        if (!self) co_return;
        // False without an Api, on a failed call, or when the field says so.
        email = options.ok && get_bool(options.data, "email_enabled");
    }
    _player.email_enabled = email;
    // With no stored session there is nothing to resume, and the form appears without a second
    // call.
    if (api && api->has_session()) {
        const bool resumed = co_await _player.resume_session();
        if (!self) co_return;
        if (resumed) {
            _login->hide();
            _open_home();
            co_return;
        }
    }
    // Reached without a session or when resuming it failed.
    _show_login_form();
}

// The texts are taken by value because the coroutine goes on after its caller has returned, when
// references could be dangling.
QCoro::Task<QString> MainScreen::_send_login(QString user, QString password, bool create,
                                             QString email, bool age_confirmed) {
    // Nothing of this screen is touched after the answer: a login may rebuild it.
    PlayerData& player = _player;
    const std::string refusal = co_await player.login(user.toStdString(), password.toStdString(),
                                                      create, email.toStdString(), age_confirmed);
    co_return QString::fromStdString(refusal);
}

QCoro::Task<void> MainScreen::_send_age_notice() {
    QPointer<MainScreen> self(this);
    _age_notice->status(QStringLiteral("Enregistrement…"), true);
    Api* api = Api::instance();
    if (!api) co_return;
    Record body = Record::object();
    body["age_confirmed"] = true;
    const ApiResult result =
        co_await api->call_api(std::string("POST"), std::string("/account/notice"), std::move(body));
    if (!self) co_return;
    if (!result.ok) {
        // The form stays open with the error in it, so the player can submit again.
        _age_notice->status(QString::fromStdString(result.error));
        co_return;
    }
    // Set before _open_home, which would otherwise open the same notice again.
    _player.age_confirmed = true;
    _age_notice->close();
    _open_home();
}

// ---- Opening home and the camp --------------------------------------------------------------

QCoro::Task<void> MainScreen::_open_home() {
    // The common entrance to the game: the start, a login, a resumed session and the accepted age
    // notice all come here. Each check either ends the method or lets it go on, so it is called
    // again once the obstacle is gone.
    QPointer<MainScreen> self(this);
    // Ends here; _send_age_notice calls this method again after the server has accepted.
    if (_player.online && !_player.age_confirmed) {
        _bring_front(_age_notice);
        _age_notice->open(LoginPanel::age_notice_config(QString::fromUtf8(ContentPack::SITE),
                                                        QString::fromUtf8(ContentPack::CONTACT)));
        co_return;
    }
    // A login can bring a player of another camp than the one whose accent these widgets were
    // built with. The new screen finds the player logged in and opens home by itself.
    if (QString::fromStdString(_player.camp) != UIKit::camp) {
        Q_EMIT rebuild_requested();
        co_return;
    }
    _player.refresh_quests();
    // Read before the scene below, and used only after it.
    const bool gift = _player.quests && _player.quests->can_claim_login();
    show_screen(QStringLiteral("home"));
    _update_badges();
    // Neither is waited for; each does nothing offline.
    _player.push_auto_sync();
    _player.report_client();
    // Without a camp there is no welcome yet: _on_camp_chosen asks for a rebuild, and the new
    // screen comes back here with the camp set.
    if (_player.camp.empty()) {
        open_camp_screen(false);
        co_return;
    }
    // Waits for the welcome scene, so that the quests don't appear beneath it.
    co_await _player.story("bienvenue");
    if (!self) co_return;
    if (gift) show_screen(QStringLiteral("quests"));
}

void MainScreen::open_camp_screen(bool change) {
    _camp_screen->open(change);
    _bring_front(_camp_screen);
}

QCoro::Task<void> MainScreen::_on_camp_chosen(QString camp) {
    // A second choice is dropped while the first is still being saved.
    if (_camp_busy) co_return;
    QPointer<MainScreen> self(this);
    _camp_busy = true;
    const bool ok = co_await _player.set_camp(camp.toStdString());
    if (!self) co_return;
    // Released on a refusal too, so the player can choose again.
    _camp_busy = false;
    // The widgets took their accent when they were built, so a new camp needs a new screen.
    if (ok) Q_EMIT rebuild_requested();
}

// ---- Scenes ---------------------------------------------------------------------------------

void MainScreen::_on_story_requested(const QString& id) {
    _story_queue.push_back(id);
    // While a scene is playing, the loop in _play_scenes takes the new one from the queue when its
    // turn comes.
    if (!_story_playing) _play_scenes();
}

QCoro::Task<void> MainScreen::_play_scenes() {
    QPointer<MainScreen> self(this);
    while (!_story_queue.empty()) {
        const QString id = _story_queue.front();
        _story_queue.pop_front();
        // The scene has left the queue, so this flag alone shows that it is still under way.
        _story_playing = true;
        _bring_front(_story);
        co_await _story->play(id);
        if (!self) co_return;  // the window finishes what a discarded screen owes
        _story_playing = false;
        // Tells the player state that one scene is over. Its listeners run at once and may bring
        // this screen to an end, hence the second check below.
        Q_EMIT _player.story_done();
        if (!self) co_return;
    }
}

// ---- Toasts ---------------------------------------------------------------------------------

double MainScreen::toast_opacity() const { return _toast_fade->opacity(); }

void MainScreen::_show_toast(const QString& text, const QColor& color) {
    _toast_queue.emplace_back(text, color);
    // One loop shows the toasts one after another; while it runs, adding to the queue is enough.
    if (_toast_busy) return;
    _run_toasts();
}

QCoro::Task<void> MainScreen::_run_toasts() {
    QPointer<MainScreen> self(this);
    _toast_busy = true;
    while (!_toast_queue.empty()) {
        // A copy, not a reference: pop_front destroys the element, and the text is still needed.
        const auto [text, color] = _toast_queue.front();
        _toast_queue.pop_front();
        _toast_label->set_text(text);
        _toast_label->set_color(color);
        // The fade of the previous toast left the opacity at 0.
        _toast_fade->setOpacity(1.0);
        // The text is new and may wrap to another number of lines, so the height is worked out
        // again.
        _fit_toast();
        _toast->show();
        _toast->raise();
        co_await _await(Timeline::shared().wait(TOAST_SECONDS, this));
        if (!self) co_return;
        // The tween runs from 0 to 1 and the opacity the other way: a quarter of the way through,
        // the toast is at 0.75.
        co_await _await(Timeline::shared().play(
            tween(TOAST_FADE_SECONDS, [this](double t) { _toast_fade->setOpacity(1.0 - t); }),
            this));
        if (!self) co_return;
        _toast->hide();
    }
    // Nothing is waited for between the last look at the queue and this line, so no toast can slip
    // in between and be left unshown.
    _toast_busy = false;
}

// ---- The window -----------------------------------------------------------------------------

ShellWindow::ShellWindow(PlayerData& player, Audio& audio) : _player(player), _audio(audio) {
    setWindowTitle(QStringLiteral("Ardanel"));
    setObjectName(QStringLiteral("main_window"));
    resize(1280, 720);
    theme_root(this);
    _build();
}

// Pays the owed story_done signals here as well, so the PlayerData must outlive the window.
ShellWindow::~ShellWindow() { _discard(); }

UpdateBanner* ShellWindow::update_banner() const { return _banner; }

void ShellWindow::_build() {
    ++_builds;
    _main = new MainScreen(_player, _audio, this);
    _main->setGeometry(rect());
    // A child added to a window already on screen stays hidden until it is shown. Before the first
    // show it appears together with the window.
    if (isVisible()) _main->show();
    // A sibling made after the main screen lies above it: no overlay brought to the front of
    // the main screen covers it.
    _banner = new UpdateBanner(this);
    connect(_main, &MainScreen::rebuild_requested, this, [this] {
        // Several requests within one frame lead to a single rebuild.
        if (_rebuild_queued) return;
        _rebuild_queued = true;
        // The signal is emitted from inside the screen's own methods; deleting it there would pull
        // the object from under running code.
        at_frame_end(this, [this] {
            _rebuild_queued = false;
            _discard();
            _build();
            Q_EMIT rebuilt(_main);
        });
    });
}

void ShellWindow::_discard() {
    if (!_main) return;
    // Scenes the old screen was playing or holding still owe their story_done, in order, so
    // that the player state does not wait for them for ever.
    const int owed = _main->scenes_owed();
    delete _banner;
    delete _main;
    // Emitted once the old screen is gone, so that it can't react to them, and before _build makes
    // the next one.
    for (int i = 0; i < owed; ++i) Q_EMIT _player.story_done();
}

void ShellWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_main) _main->setGeometry(rect());
    // The banner works out its own place, whereas the screen takes the whole window.
    if (_banner) _banner->fit();
}

}  // namespace ardanel
