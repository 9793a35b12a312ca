#pragma once
// The shard shop "Magasin d'éclats": the full page of this week's stock (heroes of the week,
// then the other offers), each with its weekly limit, and the countdown to the Monday's new
// stock. The stock, its rotation and the purchase rules are the player state's.

#include <QCoro/QCoroTask>
#include <string>

#include "core/record.h"
#include "dialogs/overlay_frames.h"

namespace ardanel {

class PlayerData;
class TextLabel;

class ShardShopDialog : public OverlayPage {
    Q_OBJECT
  public:
    explicit ShardShopDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;

    // What tests read.
    bool busy() const { return _busy; }
    const Record& stock() const { return _stock; }
    TextLabel* shards_label() const { return _shards; }
    TextLabel* countdown_label() const { return _countdown; }

  private:
    QCoro::Task<void> _load();
    QCoro::Task<void> _buy(std::string offer_id, std::string name);
    void _draw_header();
    void _draw_list();
    QWidget* _card(const Record& offer);

    PlayerData& _player;
    Record _stock = Record::object();
    bool _busy = false;
    TextLabel* _shards = nullptr;
    TextLabel* _countdown = nullptr;
};

void install_shard_shop_dialog();

}  // namespace ardanel
