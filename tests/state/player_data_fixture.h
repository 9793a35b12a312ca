#pragma once
// A player state for one test: its own user folder and link, online against a scripted server
// or offline, with a log of the signals it emits.

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "net/api.h"
#include "net/endpoints.h"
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
    // online: the link points at the scripted server; extra: packaged files to replace (with
    // Api::SERVER_CONFIG, the link points at that address instead).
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
        // A server address given in extra (a real game server) is kept.
        if (extra.count(Api::SERVER_CONFIG)) return extra;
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

// An action's value as a record, once its task has run.
inline Record wait_value(QCoro::Task<void> task) {
    QCoro::waitFor(std::move(task));
    return Record();
}
template <class T>
Record wait_value(QCoro::Task<T> task) {
    return Record(QCoro::waitFor(std::move(task)));
}

// One online action against its route: what it sends, its value on a success and after a
// refusal.
struct OnlineRow {
    const Endpoint* endpoint;
    const char* body;    // what must be sent ("null": no body)
    const char* answer;  // the server's success (nullptr: the row's default fight)
    std::function<Record(PlayerData&)> call;
    const char* value;           // the action's value on that success (nullptr: the answer)
    const char* empty;           // its value after a refusal
    const char* path = nullptr;  // the path sent with its query, when not the route's own
};

// Runs a row from a new session holding state: the request as described, the value, then a
// refusal (its toast and the empty value) and a 401 (the session ended).
inline void expect_online_row(const OnlineRow& row, const Record& state, const Record& fight) {
    const std::string method(row.endpoint->method);
    const std::string sent_path = row.path ? row.path : std::string(row.endpoint->path);
    const std::string route = sent_path.substr(0, sent_path.find('?'));
    SCOPED_TRACE(sent_path);
    const Record answer = row.answer ? parse_json(row.answer) : fight;
    const Record value = row.value ? parse_json(row.value) : answer;
    const Record sent = parse_json(row.body);

    PlayerSession s;
    s.player->apply_state(state);
    s.server.answer_json(method, route, answer);
    EXPECT_EQ(row.call(*s.player), value);
    ASSERT_EQ(s.server.requests().size(), 1u);
    const LoggedRequest& req = s.server.requests().back();
    EXPECT_EQ(req.method, method);
    EXPECT_EQ(req.path, sent_path);
    const Record body = sent.is_null() ? Record() : req.json();
    EXPECT_EQ(body, sent);
    EXPECT_EQ(check_body(*row.endpoint, body), "");
    EXPECT_EQ(s.player->last_status(), 200);

    s.log.clear();
    s.server.answer_json(method, route, Record{{"detail", "Pas maintenant."}}, 400);
    EXPECT_EQ(row.call(*s.player), parse_json(row.empty));
    EXPECT_EQ(s.player->last_status(), 400);
    EXPECT_NE(std::find(s.log.begin(), s.log.end(), "error: Pas maintenant."), s.log.end());

    s.log.clear();
    s.server.answer_json(method, route, Record{{"detail", "Session expirée."}}, 401);
    EXPECT_EQ(row.call(*s.player), parse_json(row.empty));
    EXPECT_NE(std::find(s.log.begin(), s.log.end(), "session_required"), s.log.end());
    EXPECT_FALSE(s.player->logged_in);
}

}  // namespace testing
}  // namespace ardanel
