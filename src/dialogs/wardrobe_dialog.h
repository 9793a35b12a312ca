#pragma once
// The wardrobe page "Atelier du tailleur": the avatar dressed piece by piece on a draft, the
// pieces not owned bought with gems, the new look saved, and the title shown beside the pseudo
// chosen. Nothing reaches the player state until a save, a purchase or a title change.

#include <QCoro/QCoroTask>
#include <map>
#include <string>

#include "core/record.h"
#include "dialogs/overlay_frames.h"

class QGridLayout;

namespace ardanel {

class AvatarSprite;
class Button;
class PlayerData;

class WardrobeDialog : public OverlayPage {
    Q_OBJECT
  public:
    static constexpr int PREVIEW_SCALE = 8;
    static constexpr int COLUMNS = 3;

    explicit WardrobeDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // What tests and the benchmark read.
    const Record& draft() const { return _draft; }
    const std::string& slot() const { return _slot; }
    bool busy() const { return _busy; }
    AvatarSprite* preview() const { return _preview; }
    QWidget* room() const { return _room; }
    TextLabel* status() const { return _status; }
    TextLabel* name_line() const { return _name; }
    QString title_line_text() const;
    // The whole page again, or the slot's grid only.
    void refresh();
    void select(const std::string& slot);

  private:
    void _refresh_header();
    void _fill_grid();
    void _show_titles();
    QWidget* _item_card(const Record& piece);
    QWidget* _piece_picture(const Record& piece);
    QCoro::Task<void> _buy_missing();
    QCoro::Task<void> _save();
    QCoro::Task<void> _choose_title(std::string id);

    PlayerData& _player;
    Record _draft;
    std::string _slot = "outfit";
    bool _busy = false;
    TextLabel* _gems = nullptr;
    TextLabel* _name = nullptr;
    TextLabel* _title_line = nullptr;
    TextLabel* _status = nullptr;
    Button* _buy = nullptr;
    Button* _save_button = nullptr;
    QWidget* _room = nullptr;
    AvatarSprite* _preview = nullptr;
    std::map<std::string, Button*> _tabs;
};

void install_wardrobe_dialog();

}  // namespace ardanel
