#pragma once
// A player state for one test: its own user folder and link, online against a scripted server
// or offline, with a log of the signals it emits.

#include <QCoro/QCoroTask>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "net/api.h"
#include "state/player_data.h"
#include "support/test_server.h"
#include "support/test_support.h"
#include "support/user_folder_support.h"

namespace ardanel {

// What tests read of the run's own fields.
struct PlayerDataProbe {
    static int64_t tower_keys_online(const PlayerData& p) { return p._tower_keys_online; }
    static void give_starters(PlayerData& p) { p._give_starters(); }
};

namespace testing {

// The app clock replaced by a manual one for one test.
class ScopedClock {
  public:
    ScopedClock() { set_app_clock(&clock); }
    ~ScopedClock() { set_app_clock(nullptr); }
    ManualClock clock{1'767'000'000.0};
};

class PlayerSession {
  public:
    // online: the link points at the scripted server; extra: packaged files to replace.
    explicit PlayerSession(bool online = true, std::map<std::string, std::string> extra = {})
        : _packaged(_files(online, std::move(extra))) {
        api = std::make_unique<Api>();
        start();
    }

    // A new player state on the same link and folder (the previous one is dropped first).
    void start() {
        player.reset();
        player = std::make_unique<PlayerData>(*api);
        log.clear();
        QObject::connect(player.get(), &PlayerData::changed, [this] { log.push_back("changed"); });
        QObject::connect(player.get(), &PlayerData::session_required,
                         [this] { log.push_back("session_required"); });
        QObject::connect(player.get(), &PlayerData::notice,
                         [this](const QString& t) { log.push_back("notice: " + t.toStdString()); });
        QObject::connect(player.get(), &PlayerData::error,
                         [this](const QString& t) { log.push_back("error: " + t.toStdString()); });
    }

    Record remote(const std::string& method, const std::string& path,
                  std::optional<Record> body = std::nullopt) {
        return QCoro::waitFor(player->remote(method, path, std::move(body)));
    }
    std::string login(const std::string& user, const std::string& password, bool create,
                      const std::string& email = {}, bool age = false) {
        return QCoro::waitFor(player->login(user, password, create, email, age));
    }

    TestServer server;
    ScopedUserFolder folder;

  private:
    std::map<std::string, std::string> _files(bool online,
                                              std::map<std::string, std::string> extra) {
        Record config = Record::object();
        config["url"] = online ? server.url() : "";
        extra[Api::SERVER_CONFIG] = dump_json(config);
        return extra;
    }
    ScopedPackagedOverride _packaged;

  public:
    std::unique_ptr<Api> api;
    std::unique_ptr<PlayerData> player;
    std::vector<std::string> log;
};

}  // namespace testing
}  // namespace ardanel
