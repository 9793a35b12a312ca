#pragma once
// What the main screen uses of the hub screens, the combat screen and the overlay dialogs, as
// small abstract bases with one factory per key, so that each screen and dialog plugs in its own
// class; until then a titled stand-in page takes its place.

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

#include "core/record.h"
#include "native_form.h"

namespace ardanel {

class CampScreen;
class PlayerData;

// One hub screen of the navigation bar ("home", "combat", "team", "social", "quests",
// "gacha"). Screens refresh themselves when they become visible.
class HubScreen : public QWidget {
    Q_OBJECT
  public:
    explicit HubScreen(const QString& key, QWidget* parent = nullptr)
        : QWidget(parent), _key(key) {}
    const QString& key() const { return _key; }

  private:
    QString _key;
};

// The town: asks the main screen to switch screens when a building is tapped.
class HomeScreen : public HubScreen {
    Q_OBJECT
  public:
    explicit HomeScreen(QWidget* parent = nullptr) : HubScreen(QStringLiteral("home"), parent) {}
  Q_SIGNALS:
    void navigate(const QString& screen, const QString& mode);
};

// The combat screen: the stage list, tower and arena modes, and battles handed over by others.
class BattleScreen : public HubScreen {
    Q_OBJECT
  public:
    explicit BattleScreen(QWidget* parent = nullptr)
        : HubScreen(QStringLiteral("combat"), parent) {}
    // "story", "tower" or "arena".
    virtual void open_mode(const QString& mode) = 0;
    virtual void play_external(const QString& title, const Record& battle,
                               const QString& enemy_title, const QString& outcome,
                               const QString& result_title = {}) = 0;
  Q_SIGNALS:
    void in_battle_changed(bool active);
    void external_finished();
};

// The guild hall: guild-war and raid attacks are played on the combat screen.
class SocialScreen : public HubScreen {
    Q_OBJECT
  public:
    explicit SocialScreen(QWidget* parent = nullptr)
        : HubScreen(QStringLiteral("social"), parent) {}
    // The tab to come back to after a battle: "gvg" or "raid".
    QString return_tab = QStringLiteral("gvg");
    virtual void open_tab(const QString& tab) = 0;
  Q_SIGNALS:
    void battle_requested(const QString& title, const ardanel::Record& battle,
                          const QString& enemy_title, const QString& outcome,
                          const QString& result_title);
};

// An overlay dialog: created hidden over its parent; shows itself when opened and hides itself
// when closed, telling nobody.
class Overlay : public QWidget {
    Q_OBJECT
  public:
    explicit Overlay(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void open() = 0;
};

// The chat panel, opened on a channel ("world" or "guild").
class ChatOverlay : public Overlay {
    Q_OBJECT
  public:
    using Overlay::Overlay;
    void open() override { open_channel(QStringLiteral("world")); }
    virtual void open_channel(const QString& channel) = 0;
};

// A player's profile, with the summary to show while it loads.
class ProfileOverlay : public Overlay {
    Q_OBJECT
  public:
    using Overlay::Overlay;
    void open() override { open_profile(0, Record::object()); }
    virtual void open_profile(qint64 user_id, const Record& fallback) = 0;
};

// One event of the catalogue.
class EventOverlay : public Overlay {
    Q_OBJECT
  public:
    using Overlay::Overlay;
    void open() override { open_event({}); }
    virtual void open_event(const QString& event_id) = 0;
};

// The story player: plays one scene; the task ends when the scene is over.
class StoryPlayer : public Overlay {
    Q_OBJECT
  public:
    using Overlay::Overlay;
    void open() override {}
    virtual QCoro::Task<void> play(QString id) = 0;
};

// The login panel's way back into a lost account, a form of one mode at a time: "forgot" (a
// link sent by e-mail) or "recover" (a saved recovery code).
class RecoveryForm : public NativeForm {
    Q_OBJECT
  public:
    using NativeForm::NativeForm;
    virtual void open_mode(const QString& mode) = 0;
    // The mode of the last opening.
    const QString& mode() const { return _mode; }

  protected:
    QString _mode;
};

// The factories the main screen builds from; each default is a stand-in page. A screen or
// dialog replaces its entry once (before the main screen is built).
struct ShellFactories {
    std::function<HomeScreen*()> home;
    std::function<BattleScreen*()> combat;
    std::function<SocialScreen*()> social;
    // "team", "quests", "gacha".
    std::map<QString, std::function<HubScreen*()>> screens;
    // Overlays opened with no argument, by key (the table order of the main screen).
    std::map<QString, std::function<Overlay*()>> overlays;
    std::function<ChatOverlay*()> chat;
    std::function<ProfileOverlay*()> profile;
    std::function<EventOverlay*()> event;
    // Made by the menu at each press of "Tableau de bord".
    std::function<Overlay*()> admin_dashboard;
    // The login panel's recovery form, over the whole window.
    std::function<RecoveryForm*()> recovery;
};
ShellFactories& shell_factories();

// ---- Widgets of the shell built elsewhere ---------------------------------------------------
// The story player, the camp choice (over the whole window: the first choice, or a paid change)
// and the animated backdrop: one factory each.
StoryPlayer* make_story_player(PlayerData& player);
CampScreen* make_camp_screen(PlayerData& player);
QWidget* make_backdrop();

// The title of a stand-in page of each key.
QString stand_in_title(const QString& key);

}  // namespace ardanel
