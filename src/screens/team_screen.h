#pragma once
// The team screen ("team"): the formation with its power, camp, resources and synergies, the
// team presets with the gear their heroes wore, and the owned heroes in a grid that sorts,
// filters and searches. It owns the hero sheet and the game's one gear dialog.

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/record.h"
#include "net/page_host.h"
#include "screens/team_view.h"
#include "ui/shell_services.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;

namespace ardanel {

class Button;
class GearDialog;
class HeroSheet;
class PlayerData;
class TextLabel;

class TeamScreen : public HubScreen {
    Q_OBJECT
  public:
    static constexpr int NAME_LENGTH = 24;
    // A release this far from its press (window pixels) or farther is a drag, not a tap.
    static constexpr double TAP_SLOP = 24.0;
    static constexpr int CARD_WIDTH = 150;
    static constexpr int GRID_COLUMNS = 4;
    static constexpr const char* HINT = "Collection · touche un héros pour ouvrir sa fiche";
    static constexpr const char* HINT_FULL = "L'équipe est complète : retire d'abord un héros.";
    static constexpr const char* SAVED = "Équipe et équipement enregistrés.";
    static constexpr const char* RENAMED = "Nom d'équipe enregistré.";
    static constexpr const char* PAGE_OBJECT = "ArdanelLogin";

    explicit TeamScreen(PlayerData& player, QWidget* parent = nullptr);
    ~TeamScreen() override;

    // Shows the hero sheet of an owned hero.
    void open_detail(const QString& hero_id);
    void refresh();

    // What tests and the benchmark read.
    HeroSheet* sheet() const { return _sheet; }
    GearDialog* gear_dialog() const { return _gear; }
    const std::string& sort_mode() const { return _sort; }
    int selected_slot() const { return _slot; }
    int slot_count() const { return _slot_count; }
    bool busy() const { return _busy; }
    bool field_hidden() const { return _field_hidden; }
    QComboBox* preset_list() const { return _presets; }
    QLineEdit* name_field() const { return _name; }
    QLineEdit* search_field() const { return _search; }
    QComboBox* filter(const std::string& key) const;
    QWidget* page() const { return _page; }
    QWidget* formation() const { return _formation; }
    QWidget* grid() const { return _grid_host; }
    int refreshes() const { return _refreshes; }
    // The hero ids of the grid's cards, in grid order.
    std::vector<std::string> grid_ids() const { return _grid_ids; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void _build();
    void _build_filters(QWidget* host);
    // A hero card that opens the sheet on a tap; dim: drawn at 85 % (a team member in the grid).
    QWidget* _card(const Record& unit, bool highlight, bool dim);
    void _refresh_presets();
    void _refresh_camp();
    void _refresh_resources();
    void _refresh_formation();
    void _refresh_sort_buttons();
    void _refresh_grid();
    void _set_busy(bool busy);
    void _clear_filters();

    // The screen's own actions, under its busy flag.
    enum class Act { team_up, best, test, save, load };
    QCoro::Task<void> _run(Act act);
    void _rename();
    QCoro::Task<void> _rename_with_field();

    PlayerData& _player;
    std::string _sort = "power";
    int _slot = 0;
    int _slot_count = 1;
    bool _busy = false;
    bool _field_hidden = false;
    int _refreshes = 0;
    std::vector<std::string> _grid_ids;
    // Per card: the window position of the last press of the primary button on it.
    std::map<QObject*, QPointF> _press;
    std::map<QObject*, std::string> _card_hero;
    // What the page's name editor answers reaches the screen only while it lives.
    std::shared_ptr<PageCallback> _page_answer;

    QScrollArea* _scroll = nullptr;
    QWidget* _page = nullptr;
    HeroSheet* _sheet = nullptr;
    GearDialog* _gear = nullptr;
    TextLabel* _power = nullptr;
    TextLabel* _camp = nullptr;
    QWidget* _resources = nullptr;
    Button* _team_up = nullptr;
    Button* _best = nullptr;
    Button* _test = nullptr;
    Button* _save = nullptr;
    Button* _load = nullptr;
    Button* _rename_button = nullptr;
    QWidget* _formation = nullptr;
    TextLabel* _synergy = nullptr;
    QComboBox* _presets = nullptr;
    TextLabel* _preset_info = nullptr;
    QLineEdit* _name = nullptr;
    TextLabel* _hint = nullptr;
    std::map<std::string, Button*> _sort_buttons;
    QLineEdit* _search = nullptr;
    std::map<std::string, QComboBox*> _filters;
    QWidget* _grid_host = nullptr;
    QGridLayout* _grid = nullptr;
};

// Puts the team screen in the main screen's factory of "team".
void install_team_screen();

}  // namespace ardanel
