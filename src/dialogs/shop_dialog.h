#pragma once
// The gem shop "Boutique de gemmes": a pop-up of gem packs, all free while the packaged shop
// configuration opens the beta shop and all unavailable otherwise. Built once from that
// configuration; only the gem amount follows the player's state.

#include <QCoro/QCoroTask>
#include <string>
#include <vector>

#include "dialogs/overlay_frames.h"

class QScrollArea;

namespace ardanel {

class Button;
class PictureBox;
class PlayerData;
class TextLabel;

class ShopDialog : public OverlayPopup {
    Q_OBJECT
  public:
    static constexpr int PACK_COLORS = 4;

    explicit ShopDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // What tests read.
    const std::vector<Button*>& pack_buttons() const { return _buttons; }
    const std::vector<PictureBox*>& pack_icons() const { return _icons; }
    TextLabel* gems_label() const { return _gems; }
    // The pops played so far.
    int pops() const { return _pops; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QCoro::Task<void> _take(std::string pack_id, size_t index);
    void _pop(size_t index);
    void _update_gems();

    PlayerData& _player;
    TextLabel* _gems = nullptr;
    QScrollArea* _packs = nullptr;
    std::vector<Button*> _buttons;
    std::vector<PictureBox*> _icons;
    std::vector<int> _icon_sides;
    int _pops = 0;
};

void install_shop_dialog();

}  // namespace ardanel
