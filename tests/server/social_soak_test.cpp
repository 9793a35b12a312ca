// The soak of the social routes: 20 players at once, each playing 30 mixed actions and polls
// (chat lines and polls, friend requests and acceptances, gifts, mail, fights, searches), on
// SQLite in this process and on two server processes over one PostgreSQL database. Untimed:
// no answer of 500 or more, no chat line lost or seen twice by a poller, and every invariant
// of the friends and the mailboxes holding at the end.

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <map>
#include <random>
#include <set>

#include "rules/cosmetic_config.h"
#include "server_support.h"
#include "support/user_folder_support.h"

namespace ardanel {
namespace {

using testing::Client;
using testing::LocalServer;
using testing::PgCluster;
using testing::ServerProcess;

constexpr int PLAYERS = 20;
constexpr int ACTIONS = 30;

struct Player {
    std::unique_ptr<Client> client;
    int64_t id = 0;
    std::string name;
    int64_t after = 0;
    std::vector<int64_t> seen;          // chat ids, in the order the polls gave them
    std::set<int64_t> posted;           // ids of the lines it wrote
    std::vector<std::string> failures;  // answers of 500 or more, and lines out of order
    bool done = false;
};

// One poll of the world channel, its lines added to what the player has seen.
QCoro::Task<bool> _poll(Player& p) {
    const ApiResult r = co_await p.client->api().call_api(
        "GET", "/chat?channel=world&after=" + std::to_string(p.after));
    if (r.code >= 500 || r.code == 0) p.failures.push_back("poll " + std::to_string(r.code));
    if (!r.ok) co_return false;
    const Record& lines = r.data["messages"];
    for (const Record& m : lines) {
        const int64_t id = get_int(m, "id");
        if (id <= p.after) p.failures.push_back("line " + std::to_string(id) + " again");
        p.after = std::max(p.after, id);
        p.seen.push_back(id);
    }
    co_return !lines.empty();
}

// The request of one drawn action: its method, path and body.
struct Move {
    std::string what, method, path;
    std::optional<Record> body;
};

Move _move(unsigned pick, const Player& p, int i, int64_t other) {
    switch (pick) {
        case 0:
        case 1:
            return {"chat", "POST", "/chat",
                    Record{{"channel", "world"}, {"text", p.name + " ligne " + std::to_string(i)}}};
        case 2:
        case 3:
            return {"poll", "", "", std::nullopt};
        case 4:
            return {"request", "POST", "/friends/request", Record{{"user_id", other}}};
        case 5:
            return {"friends", "GET", "/friends", std::nullopt};
        case 6:
            return {"gift-all", "POST", "/friends/gift-all", std::nullopt};
        case 7:
            return {"mail", "POST", "/mail/claim", Record{{"id", Record()}}};
        case 8:
            return {"fight", "POST", "/battle/stage", Record{{"stage", 0}, {"support_user", 0}}};
        default:
            return {"search", "GET", "/friends/search?q=jo", std::nullopt};
    }
}

void _note(Player& p, const std::string& what, const ApiResult& r) {
    if (r.code >= 500 || r.code == 0) p.failures.push_back(what + " " + std::to_string(r.code));
}

QCoro::Task<void> _play(Player& p, std::vector<int64_t> others, unsigned seed) {
    std::mt19937 draw(seed);
    Api& api = p.client->api();
    for (int i = 0; i < ACTIONS; ++i) {
        const int64_t other = others[draw() % others.size()];
        const Move move = _move(draw() % 10, p, i, other);
        if (move.what == "poll") {
            co_await _poll(p);
            continue;
        }
        const ApiResult r = co_await api.call_api(move.method, move.path, move.body);
        _note(p, move.what, r);
        if (move.what == "chat" && r.ok) p.posted.insert(get_int(r.data["message"], "id"));
        if (move.what == "friends" && r.ok) {
            const Record incoming = r.data["friends"]["incoming"];
            for (const Record& e : incoming) {
                std::optional<Record> body = Record::object();
                (*body)["user_id"] = e["user_id"];
                const ApiResult a = co_await api.call_api(std::string("POST"),
                                                          std::string("/friends/accept"), body);
                _note(p, "accept", a);
            }
        }
    }
    p.done = true;
}

// Signs the players up on the given servers in turn, plays them all at once, then checks.
void _soak(const std::vector<std::string>& urls) {
    std::vector<Player> players(PLAYERS);
    for (int i = 0; i < PLAYERS; ++i) {
        Player& p = players[i];
        p.client = std::make_unique<Client>(urls[i % urls.size()]);
        p.name = "joueur" + std::to_string(i);
        const ApiResult r = p.client->sign_up(p.name, "Abcdefg1");
        ASSERT_TRUE(r.ok) << r.error;
        p.id = get_int(r.data["state"], "user_id");
    }
    // A first line, so that every poll reads on from a number and none starts at the latest.
    const ApiResult first =
        players[0].client->call("POST", "/chat", Record{{"channel", "world"}, {"text", "Début"}});
    ASSERT_TRUE(first.ok) << first.error;
    const int64_t start = get_int(first.data["message"], "id");
    std::vector<int64_t> ids;
    for (const Player& p : players) ids.push_back(p.id);
    std::vector<QCoro::Task<void>> running;
    for (int i = 0; i < PLAYERS; ++i) {
        players[i].after = start;
        std::vector<int64_t> others;
        for (const int64_t id : ids) {
            if (id != players[i].id) others.push_back(id);
        }
        running.push_back(_play(players[i], others, 7000 + i));
    }
    ASSERT_TRUE(testing::spin_until(
        [&] {
            for (const Player& p : players) {
                if (!p.done) return false;
            }
            return true;
        },
        45000));

    std::set<int64_t> written;
    for (const Player& p : players) written.insert(p.posted.begin(), p.posted.end());
    const int64_t most_friends = get_int(FriendConfig::cfg(), "max_friends");
    std::map<int64_t, std::set<int64_t>> friends;
    for (Player& p : players) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(p.failures.empty()) << p.failures.front();
        // The polls read on to the end: every line once, in order.
        while (QCoro::waitFor(_poll(p))) {
        }
        const std::set<int64_t> seen(p.seen.begin(), p.seen.end());
        EXPECT_EQ(seen.size(), p.seen.size());
        EXPECT_TRUE(std::is_sorted(p.seen.begin(), p.seen.end()));
        EXPECT_EQ(seen, written);
        // The friend lists and the mailbox agree with the state.
        const ApiResult me = p.client->call("GET", "/me");
        const ApiResult lists = p.client->call("GET", "/friends");
        const ApiResult mail = p.client->call("GET", "/mail");
        ASSERT_TRUE(me.ok && lists.ok && mail.ok);
        const Record& state = me.data["state"];
        EXPECT_GE(get_int(state, "gems"), 0);
        EXPECT_GE(get_int(state, "gold"), 0);
        EXPECT_EQ(get_int(state, "mail_count"), mail.data["mailbox"]["pending"].size());
        EXPECT_EQ(get_int(state, "friend_requests"), lists.data["friends"]["incoming"].size());
        const Record& mine = lists.data["friends"]["friends"];
        EXPECT_LE(static_cast<int64_t>(mine.size()), most_friends);
        for (const Record& f : mine) friends[p.id].insert(get_int(f, "user_id"));
        for (const Record& f : lists.data["friends"]["incoming"]) {
            EXPECT_EQ(friends[p.id].count(get_int(f, "user_id")), 0u);
        }
    }
    // The script did play: lines written by many, friendships made.
    EXPECT_GT(written.size(), static_cast<size_t>(PLAYERS));
    size_t links = 0;
    for (const auto& [id, theirs] : friends) links += theirs.size();
    EXPECT_GT(links, 0u);
    // Friendship goes both ways.
    for (const auto& [id, theirs] : friends) {
        for (const int64_t other : theirs) EXPECT_EQ(friends[other].count(id), 1u) << id;
    }
}

TEST(SocialSoak, TwentyPlayersOnSqlite) {
    testing::ScopedUserFolder folder;
    ManualClock clock{1767225600.0 + 12 * 3600};
    LocalServer local("sqlite", clock);
    ASSERT_TRUE(local.ok()) << local.error();
    _soak({local.url()});
}

TEST(SocialSoak, TwentyPlayersOnTwoPostgresProcesses) {
    if (!PgCluster::available()) {
        GTEST_SKIP() << "PostgreSQL 15 is not installed (" << PgCluster::BIN << ")";
    }
    testing::ScopedUserFolder folder;
    testing::TempDir dir;
    PgCluster cluster;
    ASSERT_TRUE(cluster.ok()) << cluster.error();
    const StoreConfig pg = cluster.store_config();
    const std::string config = std::string(testing::TEST_SECURITY) +
                               "[database]\ndriver=QPSQL\nhost=" + pg.host +
                               "\nport=5432\nname=postgres\nuser=postgres\n";
    ServerProcess one(dir.path() / "un", config);
    ServerProcess two(dir.path() / "deux", config);
    ASSERT_FALSE(one.url.empty()) << one.first_line;
    ASSERT_FALSE(two.url.empty()) << two.first_line;
    _soak({one.url, two.url});
}

}  // namespace
}  // namespace ardanel
