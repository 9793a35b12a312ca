// Guilds, their war, raid, objectives and rankings, and the arena, end to end: three players of
// one server in this process (SQLite, and a throw-away PostgreSQL cluster), every answer checked
// against what the client reads, the rights of each role, and the bad input of guild texts.

#include "guilds.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "net/endpoints.h"
#include "server_support.h"
#include "support/user_folder_support.h"

namespace ardanel {
namespace {

using testing::Client;
using testing::LocalServer;

Record _body(std::initializer_list<std::pair<const char*, Record>> pairs) {
    Record r = Record::object();
    for (const auto& [k, v] : pairs) r[k] = v;
    return r;
}

Record _emblem(const char* shape = "ecu") {
    return Record{{"shape", shape}, {"symbol", "lion"}, {"color", "azur"}, {"metal", "or"}};
}

class GuildSuite : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (LocalServer::missing(GetParam())) {
            GTEST_SKIP() << "PostgreSQL 15 is not installed (" << testing::PgCluster::BIN << ")";
        }
        local = std::make_unique<LocalServer>(GetParam(), clock);
        ASSERT_TRUE(local->ok()) << local->error();
    }
    void TearDown() override { local.reset(); }

    // A signed-up player's client and its account id.
    std::unique_ptr<Client> player(const std::string& pseudo, int64_t* id = nullptr) {
        auto c = std::make_unique<Client>(local->url());
        const ApiResult r = c->sign_up(pseudo, "Abcdefg1");
        EXPECT_TRUE(r.ok) << pseudo << ": " << r.error;
        if (id) *id = get_int(r.data["state"], "user_id");
        return c;
    }
    // A call that must be answered, its answer fitting what the client reads of the route.
    Record ok(Client& c, const Endpoint& e, const std::string& path,
              std::optional<Record> body = std::nullopt) {
        const ApiResult r = c.call(std::string(e.method), path, std::move(body));
        EXPECT_TRUE(r.ok) << path << ": " << r.code << " " << r.error;
        EXPECT_EQ(check_answer(e, r.data), "") << path;
        if (e.state) {
            EXPECT_TRUE(r.data.contains("state")) << path;
        }
        return r.data;
    }
    int code(Client& c, const Endpoint& e, const std::string& path,
             std::optional<Record> body = std::nullopt) {
        return c.call(std::string(e.method), path, std::move(body)).code;
    }
    int64_t count(const std::string& sql) {
        int64_t n = -1;
        local->server().store().run([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            if (!q.exec(QString::fromStdString(sql)) || !q.next()) return false;
            n = q.value(0).toLongLong();
            return true;
        });
        return n;
    }

    // A statement of the test's own (a schema change) run on the server's database.
    bool exec(const std::string& sql) {
        return local->server().store().run(
            [&](QSqlDatabase& db) { return QSqlQuery(db).exec(QString::fromStdString(sql)); });
    }

    testing::ScopedUserFolder folder;
    ManualClock clock{1767657600.0};  // 2026-01-06, a Tuesday
    std::unique_ptr<LocalServer> local;
};

namespace e = endpoints;

TEST_P(GuildSuite, ThreePlayersEndToEnd) {
    int64_t lina_id = 0, milo_id = 0, nora_id = 0;
    auto lina = player("Lina", &lina_id);
    auto milo = player("Milo", &milo_id);
    auto nora = player("Nora", &nora_id);

    // Founding, with the guild summary in the state.
    Record r = ok(*lina, e::GUILD_CREATE, "/guilds",
                  _body({{"name", "  Les Braves "}, {"tag", "BRV"}, {"emblem", _emblem()}}));
    EXPECT_EQ(r["state"]["guild"]["tag"], "BRV");
    EXPECT_EQ(r["state"]["guild"]["role"], "chef");
    EXPECT_EQ(r["guild"]["name"], "Les Braves");
    const int64_t braves = get_int(r["guild"], "id");

    // Bad input: a 4xx with its text, and no guild made.
    struct Bad {
        const char* name;
        const char* tag;
        Record emblem;
        int status;
    };
    const std::vector<Bad> bad{
        {"<b>Gang</b>", "GNG", _emblem(), 400},
        {"Gang\u0007", "GNG", _emblem(), 400},
        {"Ga", "GNG", _emblem(), 400},
        {"Guilde au nom bien trop lo", "GNG", _emblem(), 400},  // 26 code points
        {"Gang", "G", _emblem(), 400},
        {"Gang", "GANGS", _emblem(), 400},
        {"Gang", "G<>", _emblem(), 400},
        {"Gang", "GNG", _emblem("hexagone"), 400},
        {"Gang", "GNG", Record{{"shape", "ecu"}}, 400},
        {"les braves", "GNG", _emblem(), 409},  // taken, whatever the case
        {"Gang", "brv", _emblem(), 409},
    };
    for (const Bad& b : bad) {
        const ApiResult refused = nora->call(
            "POST", "/guilds", _body({{"name", b.name}, {"tag", b.tag}, {"emblem", b.emblem}}));
        EXPECT_EQ(refused.code, b.status) << b.name << " " << b.tag;
        EXPECT_FALSE(refused.error.empty());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM guilds"), 1);
    // Twenty-four code points with accents are a name.
    r = ok(
        *nora, e::GUILD_CREATE, "/guilds",
        _body({{"name", "Ordre éternel du Néant É"}, {"tag", "NÉA"}, {"emblem", _emblem("rond")}}));
    const int64_t neant = get_int(r["guild"], "id");
    EXPECT_EQ(code(*nora, e::GUILD_CREATE, "/guilds",
                   _body({{"name", "Encore"}, {"tag", "ENC"}, {"emblem", _emblem()}})),
              409);

    // Joining, listing, roles.
    EXPECT_EQ(code(*milo, e::GUILD_JOIN, "/guilds/999/join"), 409);
    ok(*milo, e::GUILD_JOIN, "/guilds/" + std::to_string(braves) + "/join");
    r = ok(*lina, e::GUILDS, "/guilds");
    EXPECT_EQ(r["guilds"].size(), 2u);
    r = ok(*lina, e::GUILD, "/guild");
    EXPECT_EQ(r["guild"]["members"], 2);
    EXPECT_EQ(r["guild"]["my_role"], "chef");
    EXPECT_EQ(r["guild"]["member_list"][1]["username"], "Milo");

    EXPECT_EQ(code(*milo, e::GUILD_KICK, "/guild/kick", _body({{"user_id", lina_id}})), 403);
    EXPECT_EQ(code(*milo, e::GUILD_DESCRIPTION, "/guild/description", _body({{"text", "x"}})), 403);
    ok(*lina, e::GUILD_ROLE, "/guild/role", _body({{"user_id", milo_id}, {"role", "officier"}}));
    EXPECT_EQ(
        code(*lina, e::GUILD_ROLE, "/guild/role", _body({{"user_id", milo_id}, {"role", "roi"}})),
        400);
    EXPECT_EQ(code(*lina, e::GUILD_ROLE, "/guild/role",
                   _body({{"user_id", nora_id}, {"role", "membre"}})),
              409);
    EXPECT_EQ(code(*milo, e::GUILD_KICK, "/guild/kick", _body({{"user_id", lina_id}})), 403);
    r = ok(*milo, e::GUILD_DESCRIPTION, "/guild/description",
           _body({{"text", "On gagne <ensemble>."}}));
    EXPECT_EQ(r["guild"]["description"], "On gagne <ensemble>.");
    EXPECT_EQ(code(*milo, e::GUILD_DESCRIPTION, "/guild/description",
                   _body({{"text", std::string(201, 'a')}})),
              400);
    EXPECT_EQ(code(*milo, e::GUILD_EMBLEM, "/guild/emblem", _body({{"emblem", _emblem("x")}})),
              400);
    r = ok(*milo, e::GUILD_EMBLEM, "/guild/emblem", _body({{"emblem", _emblem("losange")}}));
    EXPECT_EQ(r["state"]["guild"]["emblem"]["shape"], "losange");

    // A new chef makes the old one an officer.
    r = ok(*lina, e::GUILD_ROLE, "/guild/role", _body({{"user_id", milo_id}, {"role", "chef"}}));
    EXPECT_EQ(r["guild"]["my_role"], "officier");
    EXPECT_EQ(r["state"]["guild"]["role"], "officier");
    // The chef leaving hands the guild to the oldest officer left.
    r = ok(*milo, e::GUILD_LEAVE, "/guild/leave");
    EXPECT_TRUE(r["state"]["guild"].is_null());
    r = ok(*lina, e::GUILD, "/guild");
    EXPECT_EQ(r["guild"]["my_role"], "chef");
    EXPECT_EQ(r["guild"]["members"], 1);

    // Exclusion; the last member leaving dissolves the guild, whose name is free again.
    ok(*milo, e::GUILD_JOIN, "/guilds/" + std::to_string(braves) + "/join");
    r = ok(*lina, e::GUILD_KICK, "/guild/kick", _body({{"user_id", milo_id}}));
    EXPECT_EQ(r["guild"]["members"], 1);
    EXPECT_TRUE(ok(*milo, e::GUILD, "/guild")["guild"].is_null());
    ok(*nora, e::GUILD_LEAVE, "/guild/leave");
    EXPECT_EQ(count("SELECT COUNT(*) FROM guilds WHERE id = " + std::to_string(neant)), 0);
    EXPECT_EQ(code(*nora, e::GUILD_LEAVE, "/guild/leave"), 409);
    ok(*nora, e::GUILD_CREATE, "/guilds",
       _body({{"name", "Ordre éternel du Néant É"}, {"tag", "NÉA"}, {"emblem", _emblem("rond")}}));
    ok(*milo, e::GUILD_JOIN, "/guilds/" + std::to_string(braves) + "/join");

    // The war: the first look of the week pairs the two guilds.
    r = ok(*lina, e::GVG, "/gvg");
    ASSERT_TRUE(r["gvg"]["match"].is_object());
    EXPECT_EQ(r["gvg"]["match"]["opponent"]["tag"], "NÉA");
    ASSERT_EQ(r["gvg"]["match"]["defenders"].size(), 1u);
    EXPECT_EQ(r["gvg"]["match"]["defenders"][0]["user_id"], nora_id);
    EXPECT_EQ(code(*lina, e::GVG_ATTACK, "/gvg/attack", _body({{"defender_id", milo_id}})), 409);
    r = ok(*lina, e::GVG_ATTACK, "/gvg/attack", _body({{"defender_id", nora_id}}));
    EXPECT_GE(get_int(r, "points"), SocialRoutes::GVG_POINTS_LOSS);
    EXPECT_EQ(r["defender"], "Nora");
    r = ok(*lina, e::GVG, "/gvg");
    EXPECT_EQ(r["gvg"]["match"]["attacks_left"], SocialRoutes::GVG_ATTACKS - 1);
    // The defender as the war view shows it: its card's pseudo, power and heroes, and the
    // times it was beaten this week.
    const Record& nora_card = r["gvg"]["match"]["defenders"][0];
    EXPECT_EQ(nora_card["username"], "Nora");
    EXPECT_EQ(nora_card["beaten"], count("SELECT COUNT(*) FROM gvg_attacks WHERE win = 1"));
    EXPECT_EQ(nora_card["power"], count("SELECT defense_power FROM player_cards WHERE "
                                        "account_id = " +
                                        std::to_string(nora_id)));
    ASSERT_FALSE(nora_card["heroes"].empty());
    EXPECT_TRUE(nora_card["heroes"][0].contains("rarity"));
    EXPECT_TRUE(nora_card["heroes"][0]["name"].is_string());
    EXPECT_EQ(r["gvg"]["match"]["contributions"][0]["username"], "Lina");

    // The raid.
    r = ok(*lina, e::RAID_ATTACK, "/raid/attack");
    EXPECT_GT(get_int(r, "damage"), 0);
    EXPECT_EQ(r["state"]["achievements"]["raid_attacks"], 1);
    EXPECT_EQ(r["state"]["today"]["raid"], 1);
    EXPECT_EQ(r["raid"]["ranking"][0]["username"], "Lina");
    EXPECT_TRUE(r["raid"]["my_reward"].is_object());
    r = ok(*milo, e::RAID, "/raid");
    EXPECT_EQ(r["raid"]["boss"]["hp_left"],
              get_int(r["raid"]["boss"], "hp_max") - get_int(r["raid"]["ranking"][0], "damage"));
    EXPECT_TRUE(r["raid"]["my_reward"].is_null());

    // The rankings, each with the caller's own row.
    for (const char* board : {"power", "progress"}) {
        r = ok(*milo, e::LEADERBOARD, std::string("/leaderboard/") + board);
        EXPECT_EQ(r["entries"].size(), 3u) << board;
        EXPECT_EQ(r["mine"]["username"], "Milo");
        EXPECT_GE(get_int(r["mine"], "rank"), 1);
        EXPECT_EQ(r["mine"]["guild_tag"], "BRV");
    }
    r = ok(*lina, e::LEADERBOARD, "/leaderboard/guilds");
    EXPECT_EQ(r["mine"]["tag"], "BRV");
    EXPECT_EQ(r["mine"]["rank"], 1);
    EXPECT_EQ(code(*lina, e::LEADERBOARD, "/leaderboard/riches"), 404);

    // The arena: three opponents at most, never oneself; a fight moves both ratings.
    r = ok(*lina, e::PVP, "/pvp");
    const Record opponents = r["pvp"]["opponents"];
    ASSERT_EQ(opponents.size(), 2u);
    for (const Record& o : opponents) EXPECT_NE(o["username"], "Lina");
    EXPECT_EQ(code(*lina, e::PVP_ATTACK, "/pvp/attack", _body({{"key", std::to_string(lina_id)}})),
              409);
    EXPECT_EQ(code(*lina, e::PVP_ATTACK, "/pvp/attack", _body({{"key", "1e3"}})), 409);
    r = ok(*lina, e::PVP_ATTACK, "/pvp/attack", _body({{"key", opponents[0]["key"]}}));
    const int64_t delta = get_int(r, "delta");
    const bool won = delta > 0;
    const bool nora_defended = r["opponent"] == "Nora";
    EXPECT_NE(delta, 0);
    EXPECT_EQ(r["rating"], SocialRoutes::START_RATING + delta);
    EXPECT_EQ(r["state"]["achievements"]["pvp_wins"], won ? 1 : 0);
    EXPECT_EQ(r["reward"]["gems"], won ? SocialRoutes::WIN_GEMS : 0);
    EXPECT_EQ(r["pvp"]["log"].size(), 1u);
    EXPECT_EQ(r["pvp"]["rank"], won ? 1 : 2);
    EXPECT_EQ(r["pvp"]["attacks_left"], SocialRoutes::ARENA_ATTACKS - 1);
    EXPECT_EQ(r["state"]["today"], Record({{"pvp", 1}, {"raid", 1}}));
    // The profile shows the guild and the season's rating.
    r = ok(*milo, e::PROFILE, "/profile/" + std::to_string(lina_id));
    EXPECT_EQ(r["guild"]["tag"], "BRV");
    EXPECT_EQ(r["pvp"]["rating"], SocialRoutes::START_RATING + delta);
    EXPECT_EQ(r["pvp"]["league"], "Bronze");
    EXPECT_EQ(ok(*milo, e::PROFILE, "/profile/" + std::to_string(milo_id))["pvp"]["rating"],
              nora_defended ? SocialRoutes::START_RATING : SocialRoutes::START_RATING - delta);
    r = ok(*lina, e::PVP_REFRESH, "/pvp/refresh");
    EXPECT_EQ(r["pvp"]["opponents"].size(), 2u);
    r = ok(*lina, e::META, "/meta");
    EXPECT_EQ(r["games"], 1);

    // Objectives: the week's raid reached by the guild pays by mail, once.
    r = ok(*lina, e::GUILD_OBJECTIVES, "/guild/objectives");
    ASSERT_EQ(r["guild_objectives"]["objectives"].size(), 3u);
    EXPECT_EQ(r["guild_objectives"]["objectives"][0]["progress"], 1);
    EXPECT_EQ(
        code(*lina, e::GUILD_OBJECTIVE_CLAIM, "/guild/objectives/claim", _body({{"id", "raid"}})),
        409);
    EXPECT_EQ(
        code(*lina, e::GUILD_OBJECTIVE_CLAIM, "/guild/objectives/claim", _body({{"id", "x"}})),
        409);
    for (int n = 0; n < 14; ++n) {
        ASSERT_TRUE(local->server().store().query(
            "INSERT INTO raid_attacks (guild_id, week, day, account_id, damage) VALUES (?, "
            "'2026-01-05', '2026-01-05', ?, 1)",
            {QVariant(static_cast<qlonglong>(braves)), QVariant(static_cast<qlonglong>(milo_id))}));
    }
    ok(*lina, e::GUILD_OBJECTIVE_CLAIM, "/guild/objectives/claim", _body({{"id", "raid"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail WHERE account_id = " + std::to_string(lina_id)), 1);
    EXPECT_EQ(
        code(*lina, e::GUILD_OBJECTIVE_CLAIM, "/guild/objectives/claim", _body({{"id", "raid"}})),
        409);
    r = ok(*lina, e::GUILD_OBJECTIVES, "/guild/objectives");
    EXPECT_EQ(r["guild_objectives"]["objectives"][0]["claimed"], true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail"), 1);

    // A week later the first look pays the week before, once: the raid's shares (Lina, Milo),
    // the war's gems (the two Braves, Nora) and the win it counts, the arena's two fighters.
    clock.advance(7 * 86400);
    r = ok(*nora, e::RAID, "/raid");
    EXPECT_EQ(r["raid"]["ranking"].size(), 0u);
    ok(*lina, e::GVG, "/gvg");
    ok(*milo, e::PVP, "/pvp");
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail WHERE account_id = " + std::to_string(nora_id)),
              nora_defended ? 2 : 1);
    EXPECT_EQ(ok(*lina, e::GUILD, "/guild")["guild"]["gvg_wins"], 1);
    EXPECT_EQ(ok(*lina, e::PVP, "/pvp")["pvp"]["rating"], SocialRoutes::START_RATING);
}

// A week played and then left without a visitor for a whole week is still paid, once; a war
// opponent that dissolves during the week forfeits: the guild left wins, whatever the points
// scored against it.
TEST_P(GuildSuite, PlayedWeekPaidAfterAnIdleWeekAndDissolvedOpponentForfeits) {
    int64_t lina_id = 0;
    auto lina = player("Lina", &lina_id);
    auto nora = player("Nora");
    ok(*lina, e::GUILD_CREATE, "/guilds",
       _body({{"name", "Les Braves"}, {"tag", "BRV"}, {"emblem", _emblem()}}));
    ok(*nora, e::GUILD_CREATE, "/guilds",
       _body({{"name", "Le Néant"}, {"tag", "NÉA"}, {"emblem", _emblem()}}));
    ASSERT_TRUE(ok(*nora, e::GVG, "/gvg")["gvg"]["match"].is_object());
    EXPECT_GT(get_int(ok(*nora, e::GVG_ATTACK, "/gvg/attack", _body({{"defender_id", lina_id}})),
                      "points"),
              0);
    ok(*lina, e::RAID_ATTACK, "/raid/attack");
    ok(*nora, e::GUILD_LEAVE, "/guild/leave");  // the last member: the guild is gone
    EXPECT_TRUE(ok(*lina, e::GVG, "/gvg")["gvg"]["match"].is_null());

    const std::string lina_mail =
        "SELECT COUNT(*) FROM mail WHERE account_id = " + std::to_string(lina_id);
    clock.advance(14 * 86400);
    ok(*lina, e::GVG, "/gvg");
    EXPECT_EQ(count(lina_mail + " AND text LIKE 'GvG : victoire%'"), 1);
    EXPECT_EQ(count(lina_mail + " AND text LIKE 'Raid de la semaine%'"), 1);
    EXPECT_EQ(ok(*lina, e::GUILD, "/guild")["guild"]["gvg_wins"], 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM weekly_payouts WHERE week = '2026-01-05'"), 2);

    // Paid once: later looks, in this week and the next, pay nothing more.
    ok(*lina, e::RAID, "/raid");
    clock.advance(7 * 86400);
    ok(*lina, e::RAID, "/raid");
    ok(*lina, e::GVG, "/gvg");
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail"), 2);
}

// A week's payout is one whole: when a mail cannot be stored part-way (the database refuses the
// second member's), the week stays unpaid, with no mail and no win counted, and the next look
// pays it whole.
TEST_P(GuildSuite, WeekPaidWholeOrNotAtAll) {
    int64_t milo_id = 0;
    auto lina = player("Lina");
    auto milo = player("Milo", &milo_id);
    auto nora = player("Nora");
    const Record made = ok(*lina, e::GUILD_CREATE, "/guilds",
                           _body({{"name", "Les Braves"}, {"tag", "BRV"}, {"emblem", _emblem()}}));
    ok(*milo, e::GUILD_JOIN, "/guilds/" + std::to_string(get_int(made["guild"], "id")) + "/join");
    ok(*nora, e::GUILD_CREATE, "/guilds",
       _body({{"name", "Le Néant"}, {"tag", "NÉA"}, {"emblem", _emblem()}}));
    ASSERT_TRUE(ok(*nora, e::GVG, "/gvg")["gvg"]["match"].is_object());
    ok(*nora, e::GUILD_LEAVE, "/guild/leave");  // the Braves win by forfeit

    const bool pg = local->server().store().postgres();
    const std::string milo_sql = std::to_string(milo_id);
    ASSERT_TRUE(
        exec(pg ? "ALTER TABLE mail ADD CONSTRAINT refused CHECK (account_id <> " + milo_sql + ")"
                : "CREATE TRIGGER refused BEFORE INSERT ON mail WHEN NEW.account_id = " + milo_sql +
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    clock.advance(7 * 86400);
    ok(*lina, e::GVG, "/gvg");
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM weekly_payouts"), 0);
    EXPECT_EQ(ok(*lina, e::GUILD, "/guild")["guild"]["gvg_wins"], 0);

    ASSERT_TRUE(exec(pg ? "ALTER TABLE mail DROP CONSTRAINT refused" : "DROP TRIGGER refused"));
    ok(*lina, e::GVG, "/gvg");
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail WHERE text LIKE 'GvG : victoire%'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail WHERE account_id = " + milo_sql), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM weekly_payouts"), 1);
    EXPECT_EQ(ok(*lina, e::GUILD, "/guild")["guild"]["gvg_wins"], 1);
    ok(*milo, e::GVG, "/gvg");
    EXPECT_EQ(count("SELECT COUNT(*) FROM mail"), 2);
}

TEST_P(GuildSuite, FullGuildRefusesTheNext) {
    int64_t chef_id = 0;
    auto chef = player("Chef", &chef_id);
    const Record r = ok(*chef, e::GUILD_CREATE, "/guilds",
                        _body({{"name", "La Horde"}, {"tag", "HRD"}, {"emblem", _emblem()}}));
    const std::string join = "/guilds/" + std::to_string(get_int(r["guild"], "id")) + "/join";
    std::vector<std::unique_ptr<Client>> members;
    for (int64_t n = 1; n < SocialRoutes::MAX_MEMBERS; ++n) {
        members.push_back(player("Membre" + std::to_string(n)));
        ok(*members.back(), e::GUILD_JOIN, join);
    }
    auto late = player("Retard");
    const ApiResult refused = late->call("POST", join);
    EXPECT_EQ(refused.code, 409);
    EXPECT_EQ(refused.error, SocialRoutes::GUILD_FULL);
    EXPECT_EQ(ok(*chef, e::GUILD, "/guild")["guild"]["members"], SocialRoutes::MAX_MEMBERS);

    // Without an officer, the chef leaving hands the guild to the oldest member; a place is
    // free again.
    ok(*chef, e::GUILD_LEAVE, "/guild/leave");
    const Record guild = ok(*members.front(), e::GUILD, "/guild")["guild"];
    EXPECT_EQ(guild["my_role"], "chef");
    EXPECT_EQ(guild["members"], SocialRoutes::MAX_MEMBERS - 1);
    EXPECT_EQ(guild["member_list"][0]["username"], "Membre1");
    ok(*late, e::GUILD_JOIN, join);
}

// The daily limit's check and count are one step: two processes that both counted four of the
// five arena attacks used cannot both take the fifth.
TEST_P(GuildSuite, DailyLimitTakenOnceAcrossProcesses) {
    int64_t id = 0;
    auto lina = player("Lina", &id);
    Store other(local->store_config());
    std::string error;
    ASSERT_TRUE(other.open(&error)) << error;
    Store& mine = local->server().store();
    const std::string day = "2026-01-06";
    for (int n = 0; n < 4; ++n) ASSERT_TRUE(take_daily_use(mine, id, "arena", day, 5, 0));
    EXPECT_TRUE(take_daily_use(other, id, "arena", day, 5, 4));
    EXPECT_FALSE(take_daily_use(mine, id, "arena", day, 5, 4));
    EXPECT_FALSE(take_daily_use(other, id, "arena", day, 5, 4));
    // A use given back is free again; each kind and each day counts apart.
    give_back_daily_use(mine, id, "arena", day);
    EXPECT_TRUE(take_daily_use(other, id, "arena", day, 5, 4));
    EXPECT_TRUE(take_daily_use(other, id, "war", day, 3, 0));
    EXPECT_TRUE(take_daily_use(mine, id, "arena", "2026-01-07", 5, 0));
    // A counter created now starts from the uses already stored that day.
    EXPECT_FALSE(take_daily_use(mine, id, "raid", day, 3, 3));
}

// Who may call each route: no session 401; a player outside a guild is answered (or refused for
// the guild's sake, never 401 or 403); the role rows as the guild hall lets each role act.
TEST_P(GuildSuite, RightsTable) {
    Client nobody(local->url());
    nobody.api().clear_session();
    int64_t chef_id = 0, officer_id = 0, member_id = 0, admin_id = 0;
    auto chef = player("Chef", &chef_id);
    auto officer = player("Officier", &officer_id);
    auto member = player("Membre", &member_id);
    auto member2_id = int64_t{0};
    auto member2 = player("Membre2", &member2_id);
    auto admin = player("Admin", &admin_id);
    auto loner = player("Seul");
    ASSERT_TRUE(local->server().accounts().grant_admin("Admin"));
    const Record made = ok(*chef, e::GUILD_CREATE, "/guilds",
                           _body({{"name", "Les Justes"}, {"tag", "JST"}, {"emblem", _emblem()}}));
    const std::string join = "/guilds/" + std::to_string(get_int(made["guild"], "id")) + "/join";
    ok(*officer, e::GUILD_JOIN, join);
    ok(*member, e::GUILD_JOIN, join);
    ok(*member2, e::GUILD_JOIN, join);
    ok(*chef, e::GUILD_ROLE, "/guild/role", _body({{"user_id", officer_id}, {"role", "officier"}}));

    struct Row {
        const Endpoint* endpoint;
        std::string path;
        std::optional<Record> body;
    };
    const std::vector<Row> reads{
        {&e::GUILD, "/guild", {}},
        {&e::GUILDS, "/guilds", {}},
        {&e::GUILD_OBJECTIVES, "/guild/objectives", {}},
        {&e::GVG, "/gvg", {}},
        {&e::RAID, "/raid", {}},
        {&e::LEADERBOARD, "/leaderboard/power", {}},
        {&e::PVP, "/pvp", {}},
        {&e::META, "/meta", {}},
    };
    for (const Row& row : reads) {
        EXPECT_EQ(code(nobody, *row.endpoint, row.path), 401) << row.path;
        for (Client* c : {loner.get(), member.get(), officer.get(), chef.get(), admin.get()}) {
            EXPECT_EQ(code(*c, *row.endpoint, row.path), 200) << row.path;
        }
    }
    // The actions without a session.
    const std::vector<Row> actions{
        {&e::GUILD_CREATE, "/guilds",
         _body({{"name", "Abc"}, {"tag", "AB"}, {"emblem", _emblem()}})},
        {&e::GUILD_JOIN, join, {}},
        {&e::GUILD_DESCRIPTION, "/guild/description", _body({{"text", "x"}})},
        {&e::GUILD_EMBLEM, "/guild/emblem", _body({{"emblem", _emblem()}})},
        {&e::GUILD_LEAVE, "/guild/leave", {}},
        {&e::GUILD_ROLE, "/guild/role", _body({{"user_id", member_id}, {"role", "officier"}})},
        {&e::GUILD_KICK, "/guild/kick", _body({{"user_id", member_id}})},
        {&e::GUILD_OBJECTIVE_CLAIM, "/guild/objectives/claim", _body({{"id", "raid"}})},
        {&e::GVG_ATTACK, "/gvg/attack", _body({{"defender_id", member_id}})},
        {&e::RAID_ATTACK, "/raid/attack", {}},
        {&e::PVP_REFRESH, "/pvp/refresh", {}},
        {&e::PVP_ATTACK, "/pvp/attack", _body({{"key", "1"}})},
    };
    for (const Row& row : actions) {
        EXPECT_EQ(code(nobody, *row.endpoint, row.path, row.body), 401) << row.path;
    }
    // The role rows: who may edit, name and exclude. Outside a guild: 409, not a right refused.
    struct RoleRow {
        const Endpoint* endpoint;
        std::string path;
        Record body;
        int loner, member, officer, chef;
    };
    const std::vector<RoleRow> roles{
        {&e::GUILD_DESCRIPTION, "/guild/description", _body({{"text", "Bienvenue"}}), 409, 403, 200,
         200},
        {&e::GUILD_EMBLEM, "/guild/emblem", _body({{"emblem", _emblem("banniere")}}), 409, 403, 200,
         200},
        {&e::GUILD_ROLE, "/guild/role", _body({{"user_id", member2_id}, {"role", "membre"}}), 409,
         403, 403, 200},
        // The guild channel is every member's, whatever the role.
        {&e::CHAT_SEND, "/chat", _body({{"channel", "guild"}, {"text", "Salut"}}), 403, 200, 200,
         200},
    };
    for (const RoleRow& row : roles) {
        EXPECT_EQ(code(*loner, *row.endpoint, row.path, row.body), row.loner) << row.path;
        EXPECT_EQ(code(*member, *row.endpoint, row.path, row.body), row.member) << row.path;
        EXPECT_EQ(code(*officer, *row.endpoint, row.path, row.body), row.officer) << row.path;
        EXPECT_EQ(code(*chef, *row.endpoint, row.path, row.body), row.chef) << row.path;
    }
    // Each member reads the guild's lines; outside the guild there are none to read.
    for (Client* c : {member.get(), officer.get(), chef.get()}) {
        const Record batch = ok(*c, e::CHAT_POLL, "/chat?channel=guild&after=0");
        EXPECT_TRUE(get_bool(batch, "available"));
        EXPECT_EQ(batch["messages"].size(), 3u);
    }
    for (Client* c : {loner.get(), admin.get()}) {
        const Record batch = ok(*c, e::CHAT_POLL, "/chat?channel=guild&after=0");
        EXPECT_FALSE(get_bool(batch, "available"));
        EXPECT_TRUE(batch["messages"].empty());
    }
    // Exclusion: an officer only members, never the chef; the chef anybody else.
    const auto kick = [](int64_t id) { return _body({{"user_id", id}}); };
    EXPECT_EQ(code(*member, e::GUILD_KICK, "/guild/kick", kick(member2_id)), 403);
    EXPECT_EQ(code(*officer, e::GUILD_KICK, "/guild/kick", kick(chef_id)), 403);
    EXPECT_EQ(code(*admin, e::GUILD_KICK, "/guild/kick", kick(member2_id)), 409);
    EXPECT_EQ(code(*officer, e::GUILD_KICK, "/guild/kick", kick(member2_id)), 200);
    EXPECT_EQ(code(*chef, e::GUILD_KICK, "/guild/kick", kick(officer_id)), 200);
    EXPECT_EQ(code(*chef, e::GUILD_KICK, "/guild/kick", kick(chef_id)), 409);
}

INSTANTIATE_TEST_SUITE_P(Databases, GuildSuite, ::testing::Values("sqlite", "postgres"));

// The texts of a guild, one table of what is taken and what is refused.
TEST(GuildTexts, NamesTagsAndDescriptions) {
    std::string problem;
    EXPECT_EQ(SocialRoutes::clean_name("  Les Braves ", &problem), "Les Braves");
    EXPECT_EQ(SocialRoutes::clean_name(std::string(24, 'a'), &problem), std::string(24, 'a'));
    EXPECT_FALSE(SocialRoutes::clean_name(std::string(25, 'a'), &problem));
    EXPECT_FALSE(SocialRoutes::clean_name("a<img>", &problem));
    EXPECT_FALSE(SocialRoutes::clean_name("ab\ncd", &problem));
    EXPECT_EQ(SocialRoutes::clean_tag("Néa", &problem), "Néa");
    EXPECT_FALSE(SocialRoutes::clean_tag("A B", &problem));
    EXPECT_FALSE(SocialRoutes::clean_tag("ABCDE", &problem));
    EXPECT_EQ(SocialRoutes::fold("NÉA"), SocialRoutes::fold("néa"));
    EXPECT_TRUE(SocialRoutes::clean_description(std::string(200, 'x'), &problem));
    EXPECT_FALSE(SocialRoutes::clean_description(std::string(201, 'x'), &problem));
    EXPECT_TRUE(SocialRoutes::clean_description("ligne\nligne", &problem));
    EXPECT_FALSE(SocialRoutes::clean_description("a\u0001b", &problem));
}

TEST(ArenaRules, LeaguesAndRatings) {
    EXPECT_STREQ(SocialRoutes::LEAGUES[SocialRoutes::league_of(1000)].name, "Bronze");
    EXPECT_STREQ(SocialRoutes::LEAGUES[SocialRoutes::league_of(1100)].name, "Argent");
    EXPECT_STREQ(SocialRoutes::LEAGUES[SocialRoutes::league_of(1399)].name, "Or");
    EXPECT_STREQ(SocialRoutes::LEAGUES[SocialRoutes::league_of(5000)].name, "Diamant");
    EXPECT_EQ(SocialRoutes::elo_delta(1000, 1000, true), 16);
    EXPECT_EQ(SocialRoutes::elo_delta(1000, 1000, false), -16);
    // A win against a far weaker player still moves by one point.
    EXPECT_EQ(SocialRoutes::elo_delta(2000, 0, true), 1);
    EXPECT_EQ(SocialRoutes::elo_delta(2000, 0, false), -32);
}

}  // namespace
}  // namespace ardanel
