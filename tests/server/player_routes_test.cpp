// The player-state routes end to end: the real client's PlayerData online against a server in
// this process (SQLite, and a throw-away PostgreSQL cluster), the same action script offline and
// on the server, bad input, a stored state that does not parse and the retried series step.

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <set>

#include "game/player_rules.h"
#include "game/save_data.h"
#include "server_support.h"
#include "state/player_data.h"
#include "support/user_folder_support.h"

namespace ardanel {
namespace {

using testing::Client;
using testing::LocalServer;
using testing::RawAnswer;

// Plays game actions through the HTTP routes and compares three views of one player: the answer,
// the client's fields and the record in the store. PlayerRoutesSuite runs each of its tests per
// database, mostly through PlayerData, while OnePlayer uses one SQLite server and sends requests
// directly or as raw bytes. Tests usually sign up, edit the stored state behind the client's back
// to afford the actions, and then act. Time comes from a manual clock, so nothing depends on the
// real date.
constexpr double JAN_FIRST = 1767225600.0;  // 2026-01-01 00:00 UTC

// Starts from an object, so an empty list gives {} rather than null. A key given twice keeps its
// last value.
Record _body(std::initializer_list<std::pair<const char*, Record>> pairs) {
    Record r = Record::object();
    for (const auto& [k, v] : pairs) r[k] = v;
    return r;
}

// Runs the event loop until the task is finished, so the server in this process can answer while
// the test waits. The task is moved in because it can't be copied.
template <class T>
T _wait(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

// Every key of a server state is there, each of its kind.
void _expect_whole_state(const Record& state) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(state.is_object());
    for (const auto& key : endpoints::SERVER_STATE) {
        const std::string name(key.name);
        // Checked before state[name] is read below, so a missing key is reported by name.
        ASSERT_TRUE(state.contains(name)) << name;
        EXPECT_TRUE(key.kind == WireKind::any || wire_kind_fits(key.kind, state[name])) << name;
    }
}

// The server handle local and the clock come from the base class. TEST_P builds the fixture anew
// for each database, so no test sees another's accounts.
class PlayerRoutesSuite : public testing::DatabaseSuite {
  protected:
    // Signs a player's client up, gives its stored state what the test needs and resumes the
    // session over it; the account id.
    int64_t start(PlayerData& p, const std::function<void(PlayerState&)>& gift) {
        // login returns the error text, empty on success. The checks in this method are EXPECT
        // because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(_wait(p.login("Lina", "Abcdefg1", true, {}, true)), "");
        const int64_t id = p.user_id;
        // This writes to the server's side only; p still shows the new game until the session is
        // resumed on the next line.
        EXPECT_TRUE(local->edit_player(id, gift));
        EXPECT_TRUE(_wait(p.resume_session()));
        return id;
    }

    // One client action a step, each answered and leaving what the client shows stored.
    struct Step {
        // Shown by SCOPED_TRACE when a step fails; act returns whether the client saw the expected
        // effect.
        const char* name;
        std::function<bool()> act;
    };
    // The steps share one player and run in order, so each builds on what the earlier ones left. A
    // failed step does not stop the rest, so one early failure can bring others after it.
    void play(PlayerData& p, int64_t id, const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            EXPECT_TRUE(step.act());
            // The status is that of the last request. For a step making several calls, the earlier
            // ones are covered only by what act checks.
            EXPECT_EQ(p.last_status(), 200);
            // Read from the store after each step, not from the answer. An answer that left out a
            // changed key, or a change that was never written, shows up as a difference from the
            // client's fields.
            const Record stored = local->stored(id);
            EXPECT_EQ(stored["gold"], p.gold);
            EXPECT_EQ(stored["gems"], p.gems);
            EXPECT_EQ(stored["shards"], p.shards);
            EXPECT_EQ(stored["items"], p.items);
            EXPECT_EQ(stored["team"], p.team);
        }
    }

    // Signs a client up; its account id.
    int64_t sign_up(Client& c, const std::string& pseudo) {
        const ApiResult r = c.sign_up(pseudo, "Abcdefg1");
        EXPECT_TRUE(r.ok) << r.error;
        // The id is taken from the state that comes with the sign-up answer, which saves a second
        // request.
        return get_int(r.data["state"], "user_id");
    }
};

INSTANTIATE_TEST_SUITE_P(Databases, PlayerRoutesSuite, ::testing::Values("sqlite", "postgres"));

TEST_P(PlayerRoutesSuite, SessionOfTheClient) {
    Client link(local->url());
    PlayerData player(link.api());
    ASSERT_TRUE(player.online);
    EXPECT_EQ(_wait(player.login("Lina", "Abcdefg1", true, {}, true)), "");
    EXPECT_TRUE(player.logged_in);
    // The new account starts as the offline new game does: the starters and their gear.
    EXPECT_EQ(player.team.size(), PlayerState::STARTERS.size());
    EXPECT_FALSE(player.items.empty());
    // Copied before the log-out, to be presented again once the server has ended that session.
    const std::string token = link.api().token();
    ASSERT_FALSE(token.empty());

    // A new run resumes from the stored session.
    Client again(local->url());
    PlayerData resumed(again.api());
    // This PlayerData never logged in itself; it finds the session the first client saved.
    EXPECT_TRUE(_wait(resumed.resume_session()));
    EXPECT_EQ(resumed.username, "Lina");
    EXPECT_EQ(resumed.team, player.team);

    // After the log-out the old token is refused and the session ends in the other run too.
    _wait(player.logout());
    // Attached before the refused request, or the signal would be missed.
    QSignalSpy ended(&resumed, &PlayerData::session_required);
    // Puts the old token back by hand, as a second run would still hold it after the first one
    // logged out.
    again.api().save_session(token);
    // A 401 reaches the caller as an empty record. The client also drops to logged out and asks
    // for a new session exactly once.
    EXPECT_TRUE(_wait(resumed.remote("GET", "/me")).empty());
    EXPECT_EQ(resumed.last_status(), 401);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(resumed.logged_in);
}

TEST_P(PlayerRoutesSuite, EveryStateActionOfTheClient) {
    Client link(local->url());
    PlayerData p(link.api());
    // Amounts large enough for every paid step below. Three tickets become two after the summon,
    // the single copy in dupes pays for one awakening, and the first stage is marked as cleared
    // before the series on it.
    const int64_t id = start(p, [](PlayerState& s) {
        s.tickets = 3;
        s.gems = 5000;
        s.gold = 1000000;
        s.potions = 100000;
        s.stones = 1000;
        s.dupes["brann"] = 1;
        s.stages_cleared = 1;
    });
    // Makes sure the gift reached the client before the steps count on it.
    ASSERT_EQ(p.tickets, 3);

    // The uids are copied up front because the steps change the lists: spare and second_rune are
    // salvaged before the end, while item and rune are used across several steps.
    const std::string item = get_string(p.items[0], "uid");
    const std::string spare = get_string(p.items[1], "uid");
    const std::string rune = get_string(p.runes[0], "uid");
    const std::string second_rune = get_string(p.runes[1], "uid");
    // The order matters. Toggling ilo brings the team to three and the automatic team fills it to
    // four; the preset is saved before it is renamed and loaded; the rune is socketed before it is
    // taken out; spare is compared before it is salvaged.
    const std::vector<Step> steps = {
        {"summon", [&] { return _wait(p.summon(1)).size() == 1 && p.tickets == 2; }},
        {"awaken", [&] { return _wait(p.awaken("brann")) == 1 && p.awakening_of("brann") == 1; }},
        {"level up", [&] { return _wait(p.level_up("pip", 2)) == 2 && p.level_of("pip") == 3; }},
        {"level up the team", [&] { return _wait(p.level_up_team()) > 0; }},
        {"camp", [&] { return _wait(p.set_camp("Ombre")) && p.camp == "Ombre"; }},
        {"team", [&] { return _wait(p.toggle_team("ilo")) && p.team.size() == 3; }},
        {"automatic team",
         [&] {
             // The call's own result is left aside; the size of the resulting team is the check.
             _wait(p.auto_team());
             return p.team.size() == 4;
         }},
        {"defence",
         [&] {
             _wait(p.set_defense(Record::array({"brann", "pip"})));
             return p.defense == Record::array({"brann", "pip"});
         }},
        {"save a preset",
         [&] { return _wait(p.save_team_preset(0)) && p.team_presets[0] == p.team; }},
        {"rename a preset",
         [&] {
             return _wait(p.rename_team_preset(0, "Assaut")) && p.team_preset_names[0] == "Assaut";
         }},
        {"load a preset", [&] { return _wait(p.load_team_preset(0)); }},
        {"equip",
         [&] {
             return _wait(p.equip_item(item, "brann")) && p.find_item(item)["hero"] == "brann";
         }},
        {"upgrade", [&] { return _wait(p.upgrade_item(item)) && p.find_item(item)["level"] == 1; }},
        {"compare", [&] { return !_wait(p.compare_item(spare, "pip")).empty(); }},
        {"lock",
         [&] {
             return _wait(p.set_gear_locked(item, true)) && p.find_item(item)["locked"] == true;
         }},
        {"socket",
         [&] { return _wait(p.socket_rune(rune, item, 0)) && p.find_rune(rune)["item"] == item; }},
        {"unsocket",
         [&] { return _wait(p.unsocket_rune(rune)) && p.find_rune(rune)["item"] == ""; }},
        {"lock a rune", [&] { return _wait(p.set_gear_locked(rune, true, true)); }},
        {"salvage",
         [&] {
             // Both halves count: something was paid out, and the item is really gone from the
             // client's list.
             return _wait(p.salvage_items(Record::array({spare}))) > 0 &&
                    p.find_item(spare).empty();
         }},
        {"salvage a rune",
         [&] {
             return _wait(p.salvage_runes(Record::array({second_rune}))) > 0 &&
                    p.find_rune(second_rune).empty();
         }},
        {"stage fight",
         [&] {
             const Record fight = _wait(p.fight_stage(0));
             return fight["battle"].is_object() && fight.contains("reward");
         }},
        {"series",
         [&] {
             const Record start = _wait(p.start_stage_repeat(0, 2));
             // The id names this run of the series. The step and the stop both have to send it
             // back.
             const std::string run = get_string(start["repeat"], "id");
             const Record step = _wait(p.next_stage_repeat(run, 1));
             // Worked out before the stop below, which empties battle_repeat.
             const bool played =
                 step["battle"].is_object() && get_int(p.battle_repeat, "done") >= 0;
             // A series that is already over leaves nothing to stop. Either way battle_repeat has
             // to be empty at the end.
             if (!p.battle_repeat.empty()) _wait(p.stop_stage_repeat(run));
             return !run.empty() && played && p.battle_repeat.empty();
         }},
    };
    play(p, id, steps);

    // The answers carry the whole state, and so does a route the client sends by hand.
    const ApiResult story = link.call("POST", "/story/seen", _body({{"id", "bienvenue"}}));
    ASSERT_TRUE(story.ok) << story.error;
    _expect_whole_state(story.data["state"]);
    EXPECT_EQ(story.data["state"]["story"], Record::array({"bienvenue"}));
    // The body is well formed but names an unknown story, so the rules refuse it with 409. A body
    // of the wrong shape or range gets 400.
    EXPECT_EQ(link.call("POST", "/story/seen", _body({{"id", "nulle-part"}})).code, 409);

    // A reset starts a new game, once confirmed.
    EXPECT_EQ(
        link.call("POST", "/account/reset", _body({{"confirm", false}, {"leave_guild", false}}))
            .code,
        400);
    const ApiResult reset =
        link.call("POST", "/account/reset", _body({{"confirm", true}, {"leave_guild", false}}));
    ASSERT_TRUE(reset.ok) << reset.error;
    // The gift had set a million gold and an earlier step had stored a defence, so zero and an
    // empty list show that both were wiped. The account itself, with its name, survives.
    EXPECT_EQ(reset.data["state"]["gold"], 0);
    EXPECT_EQ(reset.data["state"]["defense"], Record::array());
    EXPECT_EQ(reset.data["state"]["username"], "Lina");
}

TEST_P(PlayerRoutesSuite, ProgressShopAndTestActionsOfTheClient) {
    Client link(local->url());
    PlayerData p(link.api());
    const int64_t id = start(p, [](PlayerState& s) {
        s.gems = 5000;
        s.shards = 100000;
        s.gold = 1000000;
        s.stages_cleared = 12;  // the trials open at 10
    });
    ASSERT_EQ(p.shards, 100000);
    // Moves the clock on by 3 * 3600 = 10800 seconds, so that the idle chest is claimed after some
    // time away.
    clock.set_unix_time(clock.unix_time() + 3 * 3600);

    const std::vector<Step> steps = {
        {"tower", [&] { return _wait(p.fight_tower(1))["battle"].is_object(); }},
        {"trials", [&] { return !_wait(p.trials_status()).empty(); }},
        {"trial fight", [&] { return _wait(p.fight_trial(1))["battle"].is_object(); }},
        {"idle chest", [&] { return !_wait(p.claim_afk()).empty(); }},
        {"quick chest", [&] { return !_wait(p.quick_afk()).empty(); }},
        {"login reward", [&] { return !_wait(p.claim_login()).empty(); }},
        {"news", [&] { return _wait(p.news())["news"].is_array(); }},
        {"shard shop", [&] { return _wait(p.shard_shop_status())["offers"].is_array(); }},
        {"shard purchase",
         [&] {
             // The offers are asked for first because the purchase needs an id from the current
             // list.
             const Record shop = _wait(p.shard_shop_status());
             const std::string offer = get_string(shop["offers"][0], "id");
             return _wait(p.shard_buy(offer))["got"].is_object();
         }},
        {"look", [&] { return _wait(p.set_avatar(p.avatar)); }},
    };
    play(p, id, steps);

    // The test tools are the administrators'.
    _wait(p.add_test_gems());
    EXPECT_EQ(p.last_status(), 403);
    // Granted on the server while the client keeps its session. The same call passes afterwards
    // without a new log-in, so the right is looked up for the request and not fixed at log-in.
    ASSERT_TRUE(local->server().accounts().grant_admin("Lina"));
    // Read after the refused attempt, so the comparison covers only the call that is allowed.
    const int64_t gems = p.gems;
    _wait(p.add_test_gems());
    EXPECT_EQ(p.last_status(), 200);
    EXPECT_GT(p.gems, gems);
    const int64_t offset = p.day_offset;
    _wait(p.test_next_day());
    EXPECT_EQ(p.day_offset, offset + 1);
    _wait(p.add_test_resources());
    EXPECT_EQ(p.last_status(), 200);
    _wait(p.reset());
    EXPECT_EQ(p.last_status(), 200);
    // The gift had put this at 12, so 0 can only come from the reset.
    EXPECT_EQ(p.stages_cleared, 0);
    // The account is an administrator by now, so the 400 is about the unknown action and not about
    // access.
    EXPECT_EQ(link.call("POST", "/test", _body({{"action", "rien"}})).code, 400);
}

// Step numbers make the route safe to repeat: the client says which fight it wants, counting from
// 1, and the server can tell a retry from a new step.
TEST_P(PlayerRoutesSuite, RetriedSeriesStepIsAnsweredAgainUnpaid) {
    Client c(local->url());
    const int64_t id = sign_up(c, "Lina");
    ASSERT_TRUE(local->edit_player(id, [](PlayerState& s) { s.stages_cleared = 1; }));
    const ApiResult start = c.call("POST", "/battle/repeat/start",
                                   _body({{"stage", 0}, {"count", 3}, {"automatic", true}}));
    ASSERT_TRUE(start.ok) << start.error;
    EXPECT_EQ(start.data["state"]["battle_repeat"]["automatic"], true);
    const std::string run = get_string(start.data["repeat"], "id");
    const auto step = [&](int64_t n) {
        return c.call("POST", "/battle/repeat/next", _body({{"id", run}, {"step", n}}));
    };
    const ApiResult first = step(1);
    ASSERT_TRUE(first.ok) << first.error;
    // The whole record is kept, so that the comparison after the retry covers every stored key and
    // not just the rewards.
    const Record after_first = local->stored(id);

    // The answer was lost: the same step again answers the same fight, and pays nothing.
    const ApiResult again = step(1);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.data["battle"], first.data["battle"]);
    // The same reward is reported again so the client can show it, though it was credited only the
    // first time.
    EXPECT_EQ(again.data["reward"], first.data["reward"]);
    EXPECT_EQ(local->stored(id), after_first);
    _expect_whole_state(again.data["state"]);

    struct Case {
        const char* name;
        int64_t step;
    } refused[] = {{"a step ahead", 3}, {"step zero", 0}, {"a negative step", -4}};
    // After step 1 the server accepts a repeat of 1 or the next step, 2. Step 3 would skip a
    // fight, and zero or a negative number was never played.
    for (const Case& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(step(r.step).code, 409);
    }
    // The series can be over after its first fight, and then there is no second step to play.
    if (get_int(first.data["repeat"], "remaining") > 0) {
        ASSERT_TRUE(step(2).ok);
        // Only the last step played is answered again.
        EXPECT_EQ(step(1).code, 409);
        // Step 2 is now the last one played, so it takes over the place step 1 had and can be
        // asked for again.
        EXPECT_TRUE(step(2).ok);
    }
    // The step number alone would be acceptable; the run id that matches no series is what gets
    // refused.
    EXPECT_EQ(c.call("POST", "/battle/repeat/next", _body({{"id", "autre"}, {"step", 1}})).code,
              409);
}

// One server on SQLite and one signed-up player.
class OnePlayer : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use client and id
    // without checking them.
    void SetUp() override {
        local = std::make_unique<LocalServer>("sqlite", clock);
        ASSERT_TRUE(local->ok()) << local->error();
        client = std::make_unique<Client>(local->url());
        const ApiResult r = client->sign_up("Lina", "Abcdefg1");
        ASSERT_TRUE(r.ok) << r.error;
        id = get_int(r.data["state"], "user_id");
    }
    // The client goes before the server it talks to.
    void TearDown() override {
        client.reset();
        local.reset();
    }

    // Declared first and so destroyed last, after the client and the server are gone.
    testing::ScopedUserFolder folder;
    // Nine in the morning UTC. The 14 steps of the script below add a minute each and end at
    // 09:14, so the day never changes under the daily rewards.
    ManualClock clock{JAN_FIRST + 9 * 3600};
    std::unique_ptr<LocalServer> local;
    std::unique_ptr<Client> client;
    int64_t id = 0;
};

// Offline rules and the server, one script of actions with the same draws: the same record.
TEST_F(OnePlayer, OneScriptOfflineAndOnTheServer) {
    // The server's draws: one seeded stream over every action.
    auto server_draws = std::make_shared<SeededRng>(2024);
    // The server asks this source for a new generator per action. Each one is only a thin wrapper
    // around the same seeded stream, so the draws go on from action to action instead of starting
    // over at the seed.
    local->server().set_rng_source([server_draws] {
        struct Shared final : Rng {
            explicit Shared(std::shared_ptr<SeededRng> r) : rng(std::move(r)) {}
            double randf() override { return rng->randf(); }
            int64_t randi_range(int64_t lo, int64_t hi) override {
                return rng->randi_range(lo, hi);
            }
            uint32_t randi() override { return rng->randi(); }
            // Shared ownership keeps the stream alive for as long as any wrapper handed to the
            // server exists.
            std::shared_ptr<SeededRng> rng;
        };
        return std::unique_ptr<Rng>(std::make_unique<Shared>(server_draws));
    });
    Client& c = *client;

    // Offline: the same new game, the same first gifts, the same rules.
    SeededRng offline_draws(2024);
    // The offline twin of the wrapper above. It holds a plain reference, which is enough because
    // offline_draws is declared before the state that uses it and outlives it.
    struct Shared final : Rng {
        explicit Shared(Rng& r) : rng(r) {}
        double randf() override { return rng.randf(); }
        int64_t randi_range(int64_t lo, int64_t hi) override { return rng.randi_range(lo, hi); }
        uint32_t randi() override { return rng.randi(); }
        Rng& rng;
    };
    PlayerState offline(Catalogue::packaged(), std::make_unique<Shared>(offline_draws));
    PlayerRules::new_game(offline, clock);
    // The state's own generator and this context both draw from offline_draws. Like the server,
    // the offline side has one stream, and a single extra draw on either side would shift all
    // later results.
    ActionContext ctx{clock, offline_draws};
    // One function applied to both sides, so the starting amounts can't drift apart.
    const auto gift = [](PlayerState& s) {
        s.tickets = 20;
        s.gold = 500000;
        s.potions = 50000;
        s.stages_cleared = 2;
    };
    gift(offline);
    ASSERT_TRUE(local->edit_player(id, gift));
    // Taken from the offline state but also sent to the server, which works only because a new
    // game gives its items the same uids on both sides.
    const std::string item = get_string(offline.items[0], "uid");

    // Each row holds the same action twice: as a request and as the direct call of the rules. A
    // null body stands for a request without one.
    struct Step {
        const char* name;
        const char* method;
        const char* path;
        Record body;
        std::function<void()> offline;
    };
    const std::vector<Step> script = {
        {"ten pulls", "POST", "/summon", _body({{"count", 10}, {"banner", "featured"}}),
         [&] { PlayerRules::summon(offline, ctx, 10, "featured"); }},
        {"levels", "POST", "/level-up", _body({{"hero", "brann"}, {"times", 5}}),
         [&] { PlayerRules::level_up(offline, ctx, "brann", 5); }},
        {"team levels", "POST", "/level-up/team", Record(),
         [&] { PlayerRules::level_up_team(offline, ctx); }},
        {"automatic team", "POST", "/team/auto", Record(),
         [&] { PlayerRules::auto_team(offline); }},
        {"equip", "POST", "/gear/equip", _body({{"item", item}, {"hero", "brann"}}),
         [&] { PlayerRules::equip_item(offline, item, "brann"); }},
        {"upgrade", "POST", "/gear/upgrade", _body({{"item", item}}),
         [&] { PlayerRules::upgrade_item(offline, item); }},
        {"fight", "POST", "/battle/stage", _body({{"stage", 0}, {"support_user", 0}}),
         [&] { PlayerRules::fight_stage(offline, ctx, 0); }},
        {"fight again", "POST", "/battle/stage", _body({{"stage", 1}, {"support_user", 0}}),
         [&] { PlayerRules::fight_stage(offline, ctx, 1); }},
        {"preset", "POST", "/team/preset/save", _body({{"slot", 1}}),
         [&] { PlayerRules::save_team_preset(offline, 1); }},
        {"refused pulls", "POST", "/summon", _body({{"count", 10}, {"banner", "beginner"}}),
         [&] { PlayerRules::summon(offline, ctx, 10, "beginner"); }},
        {"tower", "POST", "/tower/fight", _body({{"floor", 1}}),
         [&] { PlayerRules::fight_tower(offline, ctx, 1); }},
        {"idle chest", "POST", "/afk/claim", Record(),
         [&] { PlayerRules::claim_afk(offline, ctx); }},
        {"login reward", "POST", "/login-reward", Record(),
         [&] { PlayerRules::claim_login(offline, ctx); }},
        {"daily quests", "POST", "/quests/claim-all", Record(),
         [&] { PlayerRules::claim_all_quests(offline, ctx); }},
    };
    for (const Step& step : script) {
        SCOPED_TRACE(step.name);
        // Moved once per step, before either side acts. Both read this same clock, so they see the
        // same time.
        clock.set_unix_time(clock.unix_time() + 60);
        step.offline();
        const ApiResult r = c.call(step.method, step.path,
                                   step.body.is_null() ? std::nullopt : std::optional(step.body));
        // A 409 is accepted because the rules may refuse an action. The records are compared all
        // the same, so a refusal has to leave both sides in the same state.
        EXPECT_TRUE(r.ok || r.code == 409) << r.error;
        if (r.ok) _expect_whole_state(r.data["state"]);
        Record server = local->stored(id);
        server.erase("defense");  // the server's own key
        const Record mine = offline.save_record();
        // Compared key by key, so that a failure names the key that differs.
        for (const auto& [key, value] : mine.items()) EXPECT_EQ(server[key], value) << key;
        // The loop only visits the offline keys; the size catches a key that the server alone has.
        EXPECT_EQ(server.size(), mine.size());
    }
}

// Two servers on one database file: the state one of them keeps in memory gives way to what the
// other wrote since.
TEST_F(OnePlayer, KeptStatesGiveWayToAnotherWriter) {
    // Uses the same store and clock as the fixture's server, but keeps its own states in memory.
    GameServer other(testing::test_config(local->store_config()), clock);
    std::string error;
    ASSERT_TRUE(other.start(&error)) << error;
    Client there("http://127.0.0.1:" + std::to_string(other.port()));
    // The token was issued by the first server. The second accepts it because the sessions are in
    // the database they share.
    there.api().save_session(client->api().token());
    ASSERT_TRUE(local->edit_player(id, [](PlayerState& s) { s.tickets = 3; }));
    const Record pull = _body({{"count", 1}, {"banner", "featured"}});
    EXPECT_TRUE(client->call("POST", "/summon", pull).ok);
    EXPECT_TRUE(there.call("POST", "/summon", pull).ok);
    const ApiResult last = client->call("POST", "/summon", pull);
    ASSERT_TRUE(last.ok) << last.error;
    // The three tickets go 3 to 2 on the first server, to 1 on the second and to 0 on the first
    // again. Had the first gone on from the 2 it remembered, it would show 1 here and count two
    // pulls instead of three.
    EXPECT_EQ(last.data["state"]["tickets"], 0);
    EXPECT_EQ(local->stored(id)["gacha"]["total_pulls"], 3);
    // With the tickets used up, a fourth pull is refused.
    EXPECT_EQ(client->call("POST", "/summon", pull).code, 409);
}

TEST_F(OnePlayer, BadInputIsRefusedWithADetail) {
    Client& c = *client;
    // Plenty of gems, so that a refused pull is refused for its input and not for its price.
    ASSERT_TRUE(local->edit_player(id, [](PlayerState& s) { s.gems = 100000; }));
    const std::string token = c.api().token();
    // Taken after the gift, as the reference for the check that no case below changed anything.
    const Record before = local->stored(id);

    std::string many_uids = "{\"uids\": [";
    // The list comes to 40011 bytes, which is under the body limit. It is read in full and refused
    // with 400 for its length; unknown uids in a short list give 409 instead.
    for (int i = 0; i < 10000; ++i) many_uids += std::string(i ? "," : "") + "\"x\"";
    many_uids += "]}";
    // The statuses follow one scheme: 400 for a body of the wrong shape, type or range, 409 for a
    // well-formed request that the game rules refuse, and 403 for support from a player who is not
    // a friend of the account.
    struct Case {
        const char* name;
        const char* path;
        std::string body;
        int status;
    } cases[] = {
        {"not JSON", "/summon", "count=1", 400},
        {"not an object", "/summon", "[1, 2]", 400},
        {"10 000 nested brackets", "/summon", std::string(10000, '[') + std::string(10000, ']'),
         400},
        {"count 1e9", "/summon", R"({"count": 1e9, "banner": "featured"})", 400},
        {"count 2.5", "/summon", R"({"count": 2.5, "banner": "featured"})", 400},
        {"count 0", "/summon", R"({"count": 0, "banner": "featured"})", 400},
        {"count 11", "/summon", R"({"count": 11, "banner": "featured"})", 400},
        {"unknown banner", "/summon", R"({"count": 1, "banner": "nulle"})", 409},
        {"times 1e9", "/level-up", R"({"hero": "brann", "times": 1000000000})", 400},
        {"times 0", "/level-up", R"({"hero": "brann", "times": 0})", 400},
        {"unknown hero", "/level-up", R"({"hero": "personne", "times": 1})", 409},
        {"awaken an unknown hero", "/hero/awaken", R"({"hero": "personne"})", 409},
        {"10 000 uids", "/gear/salvage", many_uids, 400},
        {"unknown uids", "/gear/salvage", R"({"uids": ["nulle"]})", 409},
        {"uids not texts", "/gear/salvage", R"({"uids": [1, 2]})", 400},
        {"unknown item", "/gear/equip", R"({"item": "nulle", "hero": "brann"})", 409},
        {"unknown rune", "/runes/socket", R"({"rune": "nulle", "item": "i1", "index": 0})", 409},
        {"compare unknown", "/gear/compare", R"({"item": "nulle", "hero": "brann"})", 409},
        {"team of strangers", "/team", R"({"ids": ["personne"]})", 409},
        {"team of five", "/team", R"({"ids": ["brann", "pip", "elwin", "ilo", "brann"]})", 409},
        {"empty team", "/team", R"({"ids": []})", 409},
        {"closed stage", "/battle/stage", R"({"stage": 999999, "support_user": 0})", 409},
        {"negative stage", "/battle/stage", R"({"stage": -1, "support_user": 0})", 409},
        {"a stranger's support", "/battle/stage", R"({"stage": 0, "support_user": 12})", 403},
        {"series too long", "/battle/repeat/start",
         R"({"stage": 0, "count": 1000000, "automatic": true})", 409},
        {"preset slot 1e9", "/team/preset/save", R"({"slot": 1000000000})", 409},
        {"unknown key", "/team/auto", R"({"x": 1})", 400},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Sent as raw bytes, so that bodies which are not JSON reach the server exactly as
        // written. The token is included, otherwise the session check could answer instead of the
        // body check.
        const RawAnswer a =
            testing::raw_exchange(local->server().port(), testing::raw_post(k.path, k.body, token));
        EXPECT_EQ(a.status, k.status) << a.body;
        EXPECT_FALSE(get_string(a.json(), "detail").empty()) << a.body;
    }
    // Nothing was paid or changed by any of them.
    EXPECT_EQ(local->stored(id), before);

    // A body past the size limit is dropped without an answer.
    const RawAnswer big = testing::raw_exchange(
        local->server().port(), testing::raw_post("/summon", std::string(1 << 20, ' '), token));
    // 1 << 20 is 1048576 bytes, sixteen times the 64 KiB limit, and -1 means that no status line
    // came back.
    EXPECT_EQ(big.status, -1);
    EXPECT_TRUE(big.closed);
    // The server still answers.
    EXPECT_TRUE(c.call("GET", "/me").ok);
}

TEST_F(OnePlayer, UnreadableStoredStateIsKept) {
    Client& c = *client;
    // The store takes a write only together with the version it replaces, so the current one is
    // read first.
    const auto version = local->server().store().load_state(id)->version;
    // Cut off before its closing brackets: the values can still be made out by eye, but the text
    // does not parse.
    const std::string broken = "{\"gems\": 12, \"team\": [\"brann\"";
    ASSERT_TRUE(local->server().store().write_state(id, broken, version));

    // Covers reading, changing, starting over and logging in. Even the reset, which needs nothing
    // from the old state, must not replace a text that may still be recovered by hand.
    struct Case {
        const char* name;
        std::function<ApiResult()> call;
    } cases[] = {
        {"state", [&] { return c.call("GET", "/me"); }},
        {"action", [&] { return c.call("POST", "/team/auto"); }},
        {"reset",
         [&] {
             return c.call("POST", "/account/reset",
                           _body({{"confirm", true}, {"leave_guild", false}}));
         }},
        {"log-in", [&] { return c.log_in("Lina", "Abcdefg1"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ApiResult r = k.call();
        EXPECT_EQ(r.code, 500);
        EXPECT_EQ(r.error, PlayerRoutes::UNREADABLE);
        const auto kept = local->server().store().load_state(id);
        // Asserted before kept is dereferenced below.
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->text, broken);
        // One above the version read at the start, which is the test's own write. Any other write,
        // even of the same text, would have raised it further.
        EXPECT_EQ(kept->version, version + 1);
    }
}

// Every row of the endpoint description is answered: none is an unknown path or method.
TEST_F(OnePlayer, EveryRowIsAnswered) {
    Client& c = *client;
    const std::string token = c.api().token();
    Client anonymous(local->url());
    // A new client picks up the session saved in the user folder, as a new run of the game would,
    // so it has to be cleared to be anonymous.
    anonymous.api().clear_session();
    for (const Endpoint* e : endpoints::ALL) {
        const std::string method(e->method);
        // Parameters of their kind: a number, or the first word a text may take.
        std::vector<Record> args;
        // The path gets one argument per parameter. A text takes the row's first listed word if it
        // has any, because an arbitrary one might not match the route and give a 404.
        for (const WireKind kind : e->params) {
            if (kind == WireKind::integer) {
                args.emplace_back(1);
            } else {
                args.emplace_back(e->words.empty() ? std::string("x") : std::string(e->words[0]));
            }
        }
        const std::string path = endpoint_path(*e, args);
        SCOPED_TRACE(method + " " + path);
        bool required = false;
        // One required key is enough for a request without a body to be refused.
        for (const BodyKey& k : e->body) required = required || k.required;
        // Without a body: a row that needs one refuses it first, naming the key; then the
        // session and the administrators' rows.
        const auto expect_refusal = [&](const ApiResult& r, bool has_session) {
            // The checks are expected in a fixed order: body, then session, then administrator. A
            // row with a required key therefore answers 400 even to an anonymous caller, and only
            // the other rows get as far as 401 or 403.
            EXPECT_NE(r.code, 404);
            EXPECT_NE(r.code, 405);
            EXPECT_NE(r.code, 500) << r.error;
            if (required) {
                EXPECT_EQ(r.code, 400);
                // Looks for the name of the row's first body key, so a row with required keys has
                // to list one of them first.
                EXPECT_NE(r.error.find(std::string(e->body[0].name)), std::string::npos) << r.error;
            } else if (e->session && !has_session) {
                EXPECT_EQ(r.code, 401);
            } else if (EndpointTable::access_of(*e) == Access::admin) {
                EXPECT_EQ(r.code, 403);
            }
        };
        // Asked without a session first, then with the player's. The log-out row gets only the
        // first of the two.
        expect_refusal(anonymous.call(method, path), false);
        // The log-out would end the session of the rows after it.
        if (e == &endpoints::AUTH_LOGOUT) continue;
        expect_refusal(c.call(method, path), true);
    }
    // Every row of the description is served.
    for (const Endpoint* row : endpoints::ALL) {
        // Asks the table directly whether a handler is registered, which the refusals above can't
        // show: they may be given before any handler is reached.
        EXPECT_TRUE(local->server().table().handles(*row)) << row->path;
    }
    // The administrators' rows refuse a player.
    const RawAnswer admin = testing::raw_exchange(
        local->server().port(),
        testing::raw_post("/admin/password", R"({"username": "Lina"})", token));
    EXPECT_EQ(admin.status, 403);
    // Neither this request nor the next carries a token, yet they get 404 and 405 and not 401:
    // path and method are settled before the session is looked at.
    EXPECT_EQ(
        testing::raw_exchange(local->server().port(), "GET /nulle HTTP/1.1\r\nHost: x\r\n\r\n")
            .status,
        404);
    EXPECT_EQ(
        testing::raw_exchange(local->server().port(), "GET /summon HTTP/1.1\r\nHost: x\r\n\r\n")
            .status,
        405);
}

}  // namespace
}  // namespace ardanel
