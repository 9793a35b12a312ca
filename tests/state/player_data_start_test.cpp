/*
 * Checks what a PlayerData holds right after it is built: the packaged catalogue and the starters
 * offline, an empty state online, and the device settings. PlayerSession starts the player in a
 * user folder, with packaged files replaced by the texts a test passes in. s.start() runs the
 * start again over the same folder, so a test that needs a given save writes the file first and
 * reads s.player afterwards. LocalSettingsAreRead builds PlayerData by hand, because its file has
 * to exist before the constructor runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/clock.h"
#include "core/packaged_files.h"
#include "core/settings_file.h"
#include "player_data_fixture.h"
#include "rules/gear_config.h"
#include "game/rule_books.h"

namespace ardanel {
namespace {

using testing::PlayerSession;

TEST(PlayerDataStart, OfflineFirstStartGivesTheStartersAndTheCatalogue) {
    testing::ScopedClock time;
    // 1767000000 falls on Monday 2025-12-29 in UTC, and two days are added. Midweek the day key
    // (12-31) and the week key (12-29, that week's Monday) differ, so mixing them up fails below.
    time.clock.set_unix_time(1'767'000'000.0 + 2 * 86400);  // a Wednesday
    PlayerSession s(false);
    const PlayerData& p = *s.player;
    EXPECT_FALSE(p.online);
    EXPECT_FALSE(p.logged_in);
    EXPECT_TRUE(p.test_tools_allowed());
    EXPECT_EQ(p.collection, (Record{{"brann", 1}, {"pip", 1}, {"elwin", 1}, {"ilo", 1}}));
    EXPECT_EQ(p.team, Record::array({"brann", "pip", "elwin", "ilo"}));
    // One copy each and nothing else: no level, awakening or spare-copy entry.
    EXPECT_TRUE(p.levels.empty());
    EXPECT_TRUE(p.awakening.empty());
    EXPECT_TRUE(p.dupes.empty());
    EXPECT_EQ(p.gems, PlayerData::START_GEMS);
    EXPECT_EQ(p.tickets, PlayerData::START_TICKETS);
    EXPECT_EQ(p.team_preset_names, Record::array({"Équipe 1", "Équipe 2", "Équipe 3"}));
    EXPECT_EQ(p.avatar, CosmeticConfig::default_avatar());
    // The quest periods are today's.
    EXPECT_EQ(p.quests->day_key(), "2025-12-31");
    EXPECT_EQ(p.quests->week_key(), "2025-12-29");

    const Record file = PackagedFiles::data("heroes");
    ASSERT_EQ(p.heroes.size(), get_array(file, "heroes").size());
    // Equal sizes show that the packaged ids are unique: a repeated id would stay in the list
    // twice but fill one slot of the index.
    EXPECT_EQ(p.heroes_by_id.size(), p.heroes.size());
    for (const Record& hero : p.heroes) {
        EXPECT_TRUE(hero["rarity"].is_number_integer()) << hero["id"];
        EXPECT_EQ(p.heroes_by_id[hero["id"].get<std::string>()], hero);
    }
    EXPECT_EQ(get_string(p.banner, "id"), "featured");
    EXPECT_TRUE(p.banners.contains("voile"));
    EXPECT_EQ(p.gacha->featured_id(), get_string(p.banner, "featured_id"));
    EXPECT_GT(p.stage_data.stage_count(), 0);
}

// Runs the starter step alone, through the probe. It adds one copy of each starter whose id is
// absent from the collection, here elwin and ilo, and leaves the others as they are: brann stays
// at 2, and pip's 3 copies produce no spare-copy entry. A team that is already set is not filled
// up with the returned starters.
TEST(PlayerDataStart, StartersComeBackWithoutTouchingTheRest) {
    PlayerSession s(false);
    PlayerData& p = *s.player;
    // A loaded game: its own team, a levelled starter, one starter lost.
    p.collection = Record{{"pip", 3}, {"vesper", 1}, {"brann", 2}};
    p.levels = Record{{"pip", 12}};
    p.team = Record::array({"vesper", "pip"});
    PlayerDataProbe::give_starters(p);
    EXPECT_EQ(p.collection,
              (Record{{"pip", 3}, {"vesper", 1}, {"brann", 2}, {"elwin", 1}, {"ilo", 1}}));
    EXPECT_EQ(p.levels, (Record{{"pip", 12}}));
    EXPECT_TRUE(p.dupes.empty());
    EXPECT_EQ(p.team, Record::array({"vesper", "pip"}));
}

TEST(PlayerDataStart, FirstOfflineStartGivesTheStarterGearAndThePioneerTitleOnce) {
    PlayerSession s(false);
    const Record gear = PackagedFiles::data("gear");
    const size_t item_count = get_array(gear, "starter_gear").size();
    const size_t rune_count = get_array(gear, "starter_runes").size();
    ASSERT_GT(item_count, 0u);
    ASSERT_GT(rune_count, 0u);
    {
        const PlayerData& p = *s.player;
        EXPECT_TRUE(p.gear_starter);
        ASSERT_EQ(p.items.size(), item_count);
        ASSERT_EQ(p.runes.size(), rune_count);
        // Items first in file order, then runes, with uids from one counter.
        EXPECT_EQ(p.items[0],
                  (Record{{"uid", "i1"},
                          {"slot", get_array(gear, "starter_gear")[0]},
                          {"rarity", 3},
                          {"level", 0},
                          {"runes", Record(std::vector<std::string>(
                                        static_cast<size_t>(GearConfig::sockets(3)), ""))},
                          {"hero", ""},
                          {"locked", false}}));
        // Rune numbers go on where the item numbers stop. With 4 items and 2 runes, for example,
        // the items would be i1 to i4, the runes r5 and r6, and next_uid 4 + 2 + 1 = 7.
        EXPECT_EQ(p.runes[0], (Record{{"uid", "r" + std::to_string(item_count + 1)},
                                      {"type", get_array(gear, "starter_runes")[0]},
                                      {"rarity", 3},
                                      {"item", ""},
                                      {"locked", false}}));
        EXPECT_EQ(p.next_uid, static_cast<int64_t>(item_count + rune_count + 1));
        // The packaged shop is the free beta: its players are pioneers.
        EXPECT_EQ(p.titles, Record::array({"pionnier"}));
        EXPECT_EQ(p.title, "pionnier");
    }
    // The next start reads the save and gives neither again.
    s.start();
    // Unchanged counts show that the gear_starter flag went through the save; if it were lost,
    // this start would hand out the gear a second time.
    EXPECT_EQ(s.player->items.size(), item_count);
    EXPECT_EQ(s.player->runes.size(), rune_count);
    EXPECT_EQ(s.player->titles, Record::array({"pionnier"}));
}

// OUTSIDE_MAX is the ceiling the loaded counter is clamped to, and it leaves room to count on. The
// first item takes OUTSIDE_MAX itself and each further item or rune adds one, whereas the raw
// value from the file would overflow at the first increment. The stream that writes the save is a
// temporary, so the file is flushed and closed before s.start() reads it.
TEST(PlayerDataStart, AUidCounterAtTheInt64MaximumCountsOnWithoutOverflow) {
    PlayerSession s(false);
    // A save edited by hand: the counter at the maximum, the starter gear not yet given.
    std::ofstream(s.folder.file("save.json")) << R"({"next_uid": 9223372036854775807})";
    s.start();
    const PlayerData& p = *s.player;
    ASSERT_FALSE(p.items.empty());
    EXPECT_EQ(get_string(p.items[0], "uid"), "i" + std::to_string(OUTSIDE_MAX));
    EXPECT_EQ(p.next_uid, OUTSIDE_MAX + static_cast<int64_t>(p.items.size() + p.runes.size()));
}

TEST(PlayerDataStart, AClosedShopGivesNoPioneerTitle) {
    // Apart from beta_free this is the same first offline start as above, so the missing title
    // comes from that key alone.
    PlayerSession s(false, {{"data/shop.json", R"({"beta_free": false})"}});
    EXPECT_TRUE(s.player->titles.empty());
    EXPECT_EQ(s.player->title, "");
}

TEST(PlayerDataStart, OnlineWaitsForTheFirstState) {
    PlayerSession s(true);
    PlayerData& p = *s.player;
    EXPECT_TRUE(p.online);
    EXPECT_FALSE(p.logged_in);
    EXPECT_EQ(p.username, "");
    for (int64_t v : {p.gems, p.tickets, p.gold, p.shards, p.potions, p.stones}) EXPECT_EQ(v, 0);
    EXPECT_TRUE(p.collection.empty());
    EXPECT_TRUE(p.team.empty());
    // Building the player online sends nothing by itself; the zeros and empty lists stand until
    // apply_state brings a state.
    EXPECT_TRUE(s.server.requests().empty());
    // Online, the test tools belong to administrators.
    EXPECT_FALSE(p.test_tools_allowed());
    p.apply_state(Record{{"admin", true}});
    EXPECT_TRUE(p.test_tools_allowed());
    // A state without the admin key takes the right away again: the flag follows the latest state
    // and does not stick once it was true.
    p.apply_state(Record::object());
    EXPECT_FALSE(p.test_tools_allowed());
}

TEST(PlayerDataStart, CatalogueLoading) {
    // One heroes.json text and what must be held after loading it. The list and the index treat a
    // repeated id differently: a, b, a gives three heroes in order but two index entries, with a
    // at rarity 5 from its last entry.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> ids;  // heroes in order
        Record by_id_rarity;           // id -> held rarity
        std::string banner_name;
        Record first_entry = Record();  // the first entry as held, when checked
    } cases[] = {
        {"whole float rarity, a later duplicate id wins",
         R"({"heroes": [{"id": "a", "rarity": 4.0, "lore": "x"}, {"id": "b", "rarity": 3},
                        {"id": "a", "rarity": 5}],
             "banners": [{"id": "featured", "name": "Premier", "featured_id": "a"},
                         {"id": "featured", "name": "Second", "featured_id": "a"}]})",
         {"a", "b", "a"},
         Record{{"a", 5}, {"b", 3}},
         "Second",
         // Other keys of an entry are carried along untouched.
         Record{{"id", "a"}, {"rarity", 4}, {"lore", "x"}}},
        {"entries without a text id are skipped",
         R"({"heroes": [{"id": 3, "rarity": 3}, "c", {"id": "c", "rarity": "x"}],
             "banners": [{"name": "sans id"}, {"id": "featured", "name": "F"}]})",
         {"c"},
         Record{{"c", 0}},
         "F"},
        {"no banners and no heroes", R"({"heroes": {}, "banners": 4})", {}, Record::object(), ""},
        {"not JSON", "heroes", {}, Record::object(), ""},
    };
    // Damage is contained entry by entry. A hero whose rarity is no number stays, with rarity 0,
    // while one without a text id is dropped. A section of the wrong type, or a file that is no
    // JSON, counts as empty, and the session still starts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSession s(false, {{"data/heroes.json", c.file}});
        const PlayerData& p = *s.player;
        std::vector<std::string> ids;
        for (const Record& h : p.heroes) ids.push_back(h["id"].get<std::string>());
        EXPECT_EQ(ids, c.ids);
        ASSERT_EQ(p.heroes_by_id.size(), c.by_id_rarity.size());
        for (const auto& [id, rarity] : c.by_id_rarity.items()) {
            EXPECT_EQ(p.heroes_by_id[id]["rarity"], rarity);
            // The type needs its own check, because a JSON 4.0 compares equal to 4 and would pass
            // the line above.
            EXPECT_TRUE(p.heroes_by_id[id]["rarity"].is_number_integer());
        }
        EXPECT_EQ(get_string(p.banner, "name"), c.banner_name);
        if (!c.first_entry.is_null()) {
            EXPECT_EQ(p.heroes[0], c.first_entry);
            EXPECT_TRUE(p.heroes[0]["rarity"].is_number_integer());
        }
    }
}

TEST(PlayerDataStart, LocalSettingsAreRead) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file
        int64_t news_seen;
        bool push_off;
    } cases[] = {
        {"no file", std::nullopt, 0, false},
        {"only the push key", "[notifications]\ncoupees=true\n", 0, true},
        {"both keys", "[actualites]\nvu=12\n[notifications]\ncoupees=false\n", 12, false},
        {"values that do not parse", "[actualites]\nvu=douze\n[notifications]\ncoupees=oui\n", 0,
         false},
        {"keys in the wrong section", "[notifications]\nvu=5\n[actualites]\ncoupees=true\n", 0,
         false},
        // Numbers past what a news id can be: no conversion out of range, a count clamped.
        {"a news id past the int64 range", "[actualites]\nvu=1e19\n", 0, false},
        {"a news id at the int64 maximum", "[actualites]\nvu=9223372036854775807\n", OUTSIDE_MAX,
         false},
        {"a negative news id", "[actualites]\nvu=-9223372036854775808\n", 0, false},
    };
    // Each key falls back on its own, so a bad value never spoils its neighbour. 1e19 and negative
    // ids end as 0, while the int64 maximum is a readable integer and is lowered to OUTSIDE_MAX.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScopedUserFolder folder;
        if (c.file) std::ofstream(folder.file("local.cfg")) << *c.file;
        testing::ScopedPackagedOverride packaged(
            std::map<std::string, std::string>{{Api::SERVER_CONFIG, R"({"url": ""})"}});
        Api api;
        PlayerData p(api);
        EXPECT_EQ(p.news_seen, c.news_seen);
        EXPECT_EQ(p.push_off, c.push_off);
    }
    // A folder where the file should be cannot be read: the defaults stay.
    testing::ScopedUserFolder folder;
    // Unlike a missing file, this path exists, so an existence check alone would not keep the
    // reader from trying it.
    std::filesystem::create_directory(folder.file("local.cfg"));
    Api api;
    PlayerData p(api);
    EXPECT_EQ(p.news_seen, 0);
    EXPECT_FALSE(p.push_off);
}

TEST(PlayerDataStart, LocalSettingsWritersKeepEachOthersKey) {
    // The two writers alternate on one file that already has a foreign section. A writer that
    // wrote only its own key would drop [son] or the other's value, and the second save_news_seen
    // also shows that an existing key is replaced.
    PlayerSession s(true);
    std::ofstream(s.folder.file("local.cfg")) << "[son]\nvolume=3\n";
    s.player->news_seen = 7;
    ASSERT_TRUE(s.player->save_news_seen());
    s.player->push_off = true;
    ASSERT_TRUE(s.player->save_push_off());
    s.player->news_seen = 9;
    ASSERT_TRUE(s.player->save_news_seen());

    SettingsFile cfg;
    ASSERT_TRUE(cfg.load(s.folder.file("local.cfg")));
    EXPECT_EQ(cfg.get_string("son", "volume"), "3");
    EXPECT_EQ(cfg.get_int("actualites", "vu"), 9);
    EXPECT_TRUE(cfg.get_bool("notifications", "coupees"));
    // A new run reads both back, and they belong to the device: a log-out leaves them.
    s.start();
    EXPECT_EQ(s.player->news_seen, 9);
    EXPECT_TRUE(s.player->push_off);
    // logout is a coroutine; waiting for it makes the checks below see the state after it has
    // finished, not halfway.
    QCoro::waitFor(s.player->logout());
    EXPECT_EQ(s.player->news_seen, 9);
    EXPECT_TRUE(s.player->push_off);
}

}  // namespace
}  // namespace ardanel
