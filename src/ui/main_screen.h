#pragma once
// The root of the running interface: the backdrop, the six hub screens above the navigation
// bar in a centred column, every overlay, the toast line and the camp choice; it opens home and
// carries the traffic between screens. ShellWindow holds it and builds it again when asked.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <map>
#include <utility>
#include <vector>

class QGraphicsOpacityEffect;

namespace ardanel {

class Audio;
class BattleScreen;
class CampScreen;
class ChatOverlay;
class EventOverlay;
class HomeScreen;
class HubScreen;
class LoginPanel;
class MainMenu;
class NavItem;
class NavMenuButton;
class NativeForm;
class Overlay;
class PlayerData;
class ProfileOverlay;
class RecoveryForm;
class SocialScreen;
class StoryPlayer;
class StylePanel;
class TextLabel;
class TouchScroll;
class UpdateBanner;
class WebLogin;

struct ScreenEntry {
    const char* key;
    const char* title;
};

class MainScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr double COLUMN_WIDTH = 1100.0;
    static constexpr double TOAST_SECONDS = 3.0;
    static constexpr double TOAST_FADE_SECONDS = 0.3;
    static constexpr double NOTICE_DB = -4.0;
    static const std::vector<ScreenEntry> SCREENS;

    MainScreen(PlayerData& player, Audio& audio, QWidget* parent = nullptr);
    ~MainScreen() override;

    void show_screen(const QString& key);
    // The camp choice above everything (change: a paid change; false: the first choice).
    void open_camp_screen(bool change);
    // Fits a full-window child to the content column.
    Q_INVOKABLE void fit_overlay(QWidget* c);

    // Scenes asked for and not yet finished: a discarded main screen owes their story_done.
    int scenes_owed() const { return int(_story_queue.size()) + (_story_playing ? 1 : 0); }

    // What tests and the shell window read.
    const QString& current() const { return _current; }
    HubScreen* screen(const QString& key) const;
    NavItem* nav_item(const QString& key) const;
    NavMenuButton* menu_button() const { return _menu_btn; }
    StylePanel* nav_bar() const { return _nav; }
    QWidget* content_column() const { return _content_column; }
    MainMenu* menu() const { return _menu; }
    QWidget* overlay(const QString& key) const;
    const std::vector<QWidget*>& overlays() const { return _overlays; }
    StoryPlayer* story_player() const { return _story; }
    CampScreen* camp_screen() const { return _camp_screen; }
    StylePanel* toast() const { return _toast; }
    TextLabel* toast_label() const { return _toast_label; }
    double toast_opacity() const;
    size_t toasts_waiting() const { return _toast_queue.size(); }
    QWidget* backdrop() const { return _backdrop; }
    LoginPanel* login_panel() const { return _login; }
    NativeForm* age_notice() const { return _age_notice; }
    RecoveryForm* recovery_form() const { return _recovery; }
    WebLogin* web_login() const { return _web_login; }

  Q_SIGNALS:
    // The whole interface is to be built again (at the end of the frame).
    void rebuild_requested();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _build_nav();
    void _add_screen(const ScreenEntry& entry);
    void _wire_screens();
    void _build_overlays();
    void _add_overlay(const QString& key, QWidget* overlay);
    void _build_toast();
    void _bring_front(QWidget* c);
    void _layout_content();
    void _fit_toast();
    void _restyle_nav();
    void _update_badges();
    void _tutorial_for(const QString& key);
    void _show_toast(const QString& text, const QColor& color);
    void _on_story_requested(const QString& id);
    void _open_menu();
    void _build_login();
    void _show_login_form();
    void _open_recovery(const QString& mode, bool bring_front);

    QCoro::Task<void> _start_online();
    QCoro::Task<QString> _send_login(QString user, QString password, bool create, QString email,
                                     bool age_confirmed);
    QCoro::Task<void> _send_age_notice();

    QCoro::Task<void> _open_home();
    QCoro::Task<void> _on_camp_chosen(QString camp);
    QCoro::Task<void> _run_toasts();
    QCoro::Task<void> _play_scenes();

    PlayerData& _player;
    Audio& _audio;
    QWidget* _backdrop = nullptr;
    TouchScroll* _touch = nullptr;
    QWidget* _content_column = nullptr;
    QWidget* _content_area = nullptr;
    StylePanel* _nav = nullptr;
    NavMenuButton* _menu_btn = nullptr;
    std::map<QString, HubScreen*> _screens;
    std::map<QString, NavItem*> _nav_buttons;
    HomeScreen* _home = nullptr;
    BattleScreen* _combat = nullptr;
    SocialScreen* _social = nullptr;
    QString _current;

    std::vector<QWidget*> _overlays;
    std::map<QString, QWidget*> _overlay_by_key;
    ChatOverlay* _chat = nullptr;
    ProfileOverlay* _profile = nullptr;
    EventOverlay* _event = nullptr;
    StoryPlayer* _story = nullptr;
    MainMenu* _menu = nullptr;

    CampScreen* _camp_screen = nullptr;
    bool _camp_busy = false;

    LoginPanel* _login = nullptr;
    RecoveryForm* _recovery = nullptr;
    NativeForm* _age_notice = nullptr;
    WebLogin* _web_login = nullptr;

    StylePanel* _toast = nullptr;
    TextLabel* _toast_label = nullptr;
    QGraphicsOpacityEffect* _toast_fade = nullptr;
    std::deque<std::pair<QString, QColor>> _toast_queue;
    bool _toast_busy = false;

    // Scenes play one at a time in the order they were asked for.
    std::deque<QString> _story_queue;
    bool _story_playing = false;
};

// The top-level window: it holds one main screen at a time, with the update banner on a layer
// above it, and builds both again, at the end of the frame, whenever the main screen asks; the
// discarded one's owed scenes are finished.
class ShellWindow : public QWidget {
    Q_OBJECT
  public:
    ShellWindow(PlayerData& player, Audio& audio);
    ~ShellWindow() override;

    MainScreen* main_screen() const { return _main; }
    // The update banner of the current build, on its layer above the main screen.
    UpdateBanner* update_banner() const;
    int builds() const { return _builds; }

  Q_SIGNALS:
    void rebuilt(ardanel::MainScreen* screen);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _build();
    void _discard();

    PlayerData& _player;
    Audio& _audio;
    QPointer<MainScreen> _main;
    QPointer<UpdateBanner> _banner;
    bool _rebuild_queued = false;
    int _builds = 0;
};

}  // namespace ardanel
