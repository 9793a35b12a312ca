#pragma once
// An offline player state in a temporary user folder, for the state benchmarks.

#include <QTemporaryDir>
#include <memory>

#include "net/api.h"
#include "net/user_folder.h"
#include "state/player_data.h"

namespace ardanel {

class BenchPlayer {
  public:
    BenchPlayer() {
        UserFolder::set_override(_dir.path().toStdString());
        _api = std::make_unique<Api>();
        player = std::make_unique<PlayerData>(*_api);
    }
    ~BenchPlayer() {
        player.reset();
        _api.reset();
        UserFolder::set_override({});
    }
    std::unique_ptr<PlayerData> player;

  private:
    QTemporaryDir _dir;
    std::unique_ptr<Api> _api;
};

}  // namespace ardanel
