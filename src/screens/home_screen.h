#pragma once
// The home screen ("home"): a small town seen from above whose seven buildings lead to the
// screens and the wardrobe, peopled by the player, the guild's members and four townsfolk, lit
// by the time of day, with a header naming the player and the running event.

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "engine/style_panel.h"
#include "screens/town_rules.h"
#include "ui/shell_services.h"

namespace ardanel {

class AfkChest;
class Button;
class PlayerData;
class Rng;
class StylePanel;
class TextLabel;
class Ticker;
class TownFx;
class TownLife;
class TownWalker;

// The attention marker of a building: a pulsing red disc with an exclamation mark.
class TownBadge : public QWidget {
    Q_OBJECT
  public:
    static constexpr int SIDE = 36;
    explicit TownBadge(QWidget* parent = nullptr);
    double t = 0.0;
    Daylight light;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A building's name plate: one centred line on a small dark panel; lets the pointer through.
class TownPlate : public QWidget {
    Q_OBJECT
  public:
    explicit TownPlate(const QString& name, QWidget* parent = nullptr);
    QString name;
    Daylight light;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// One building's picture: it takes the taps and flashes when tapped.
class TownBuildingView : public QWidget {
    Q_OBJECT
  public:
    TownBuildingView(const TownBuilding& building, QWidget* parent);
    const TownBuilding& building;
    TownBadge* badge = nullptr;
    TownPlate* plate = nullptr;
    // Its picture (null: a plain labelled block) at a drawn size, lit by the daylight.
    void set_picture(const QImage& source, QSize drawn, const Daylight& light);
    // The flash over the daylight, 0 to 1.
    void set_flash(double flash);
    double flash = 0.0;
    double flash_time = -1.0;  // seconds since the tap, below 0 when none
    std::function<void()> on_tap;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage _lit;      // at its drawn size, lit by the daylight
    QImage _flashed;  // the same brightened by the flash, while one runs
};

class TownScreen : public HomeScreen {
    Q_OBJECT
  public:
    static constexpr double MEMBERS_EVERY = 30.0;
    static constexpr double CHAT_EVERY = 5.0;
    static constexpr double DAYLIGHT_EVERY = 30.0;
    static constexpr double TAP_DELAY = 0.18;
    static constexpr const char* OFFLINE_INFO =
        "Version hors ligne : les autres joueurs apparaissent avec le serveur.";
    static constexpr const char* NO_GUILD_INFO =
        "Rejoins une guilde (Hall de guilde) pour voir ses membres se promener ici.";
    static constexpr const char* NO_TITLE = "Touche un bâtiment pour y entrer";

    // rng: the walkers' and effects' draws (null: a generator of the screen's own).
    explicit TownScreen(PlayerData& player, QWidget* parent = nullptr, Rng* rng = nullptr);
    ~TownScreen() override;

    // The plan on the screen.
    QPointF to_screen(QPointF p) const { return _fit.to_screen(p); }
    int avatar_scale() const { return _fit.figure_scale; }
    double scale() const { return _fit.scale; }
    const TownFit& fit() const { return _fit; }
    void layout_town();

    // Daylight, header, badges and the player's own walker, from the state of now.
    void apply_daylight();
    const Daylight& light() const { return _light; }
    void refresh_header();
    void refresh_badges();

    // The walkers: loads the members (and syncs), polls the guild chat once.
    QCoro::Task<void> load_members();
    QCoro::Task<void> poll_chat();
    void sync_walkers(const std::vector<WalkerInfo>& list);
    TownWalker* walker(const QString& key) const;
    const std::map<QString, TownWalker*>& walkers() const { return _walkers; }
    int64_t last_chat_id() const { return _last_chat_id; }
    QString info_text() const;

    TownBuildingView* building(const QString& id) const;
    bool badge_shown(const QString& id) const;
    Button* event_button() const { return _event_btn; }
    QString name_text() const;
    QString title_text() const;
    TownFx* fx() const { return _fx; }
    TownLife* life() const { return _life; }
    QWidget* header() const { return _header; }
    // The idle chest button and its place, at the top right under the header.
    AfkChest* chest() const { return _chest; }
    QRect chest_spot() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void _build_header();
    void _place_info();
    void _on_changed();
    void _tap_building(TownBuildingView* view);
    void _tap_walker(TownWalker* w);
    void _frame(double dt);
    void _sort_depth();
    void _raise_overlays();
    void _retint();
    void _press_event();
    void _sync_own_look();
    WalkerInfo _me() const;

    PlayerData& _player;
    std::unique_ptr<Rng> _own_rng;
    Rng* _rng;
    TownFit _fit;
    Daylight _light;
    QImage _ground_source;
    QImage _ground;  // lit by the daylight and scaled to the plan
    std::map<QString, TownBuildingView*> _buildings;
    TownFx* _fx = nullptr;
    TownLife* _life = nullptr;
    std::map<QString, TownWalker*> _walkers;
    std::vector<TownWalker*> _depth;
    std::map<std::string, QString> _key_by_name;
    StylePanel* _header = nullptr;
    TextLabel* _name_line = nullptr;
    TextLabel* _title_line = nullptr;
    Button* _event_btn = nullptr;
    TextLabel* _info = nullptr;
    AfkChest* _chest = nullptr;
    QString _full_name;
    Ticker* _ticker = nullptr;
    double _members_clock = 0.0;
    double _chat_clock = 0.0;
    double _day_clock = 0.0;
    bool _members_busy = false;
    bool _chat_busy = false;
    int64_t _last_chat_id = -1;
};

// Puts the town in the main screen's factory of "home".
void install_home_screen();

}  // namespace ardanel
