/*
 * Checks team building, presets, stage fights, repeated fights and story triggers. The TeamRules
 * fixture plays on a changed campaign, in which stage 0 is won and stage 1 is lost, so the result
 * of a fight is known in advance. Tests open stages by setting stages_cleared, and those that need
 * other heroes or the packaged campaign build a second GameFixture. A fight passes its battle and
 * reward back in the Action, while a series also keeps its progress in battle_repeat between
 * calls.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/text.h"
#include "game_fixture.h"
#include "rules/afk_config.h"
#include "rules/strategy_config.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::GameFixture;

// The packaged campaign with stage 0 easy (gold 25, potions 3, gems 15) and stage 1 beyond
// any team.
Record _stages() {
    // A copy that is changed in memory. Stage 0 is replaced whole, while stage 1 keeps its other
    // fields and gets a new level and new enemies.
    Record file = PackagedFiles::data("stages");
    file["stages"][0] = Record{{"id", "1-1"},
                               {"name", "Lisière"},
                               {"level", 1},
                               {"gems", 15},
                               {"gold", 25},
                               {"potions", 3},
                               {"enemies", Record::array({Record{{"m", "loup"}, {"r", 3}}})}};
    Record hard = Record::array();
    for (int k = 0; k < 4; ++k) hard.push_back(Record{{"m", "loup"}, {"r", 5}});
    file["stages"][1]["level"] = 400;
    file["stages"][1]["enemies"] = hard;
    return file;
}

// Starts a new game on the changed campaign, then lifts the starters to level 30 so that they beat
// stage 0. The levels are written after start(), which gives the player those heroes.
class TeamRules : public ::testing::Test {
  protected:
    TeamRules() : f(testing::catalogue_with_stages(_stages())) {
        f.start();
        for (const std::string_view id : PlayerState::STARTERS)
            f.state.levels[std::string(id)] = 30;
    }
    GameFixture f;
};

TEST_F(TeamRules, TogglingKeepsTheLastHeroAndTheSizeRule) {
    f.state.team = Record::array({"brann"});
    Action<bool> got = PlayerRules::toggle_team(f.state, "brann");
    // Taking out the last hero reports success but leaves the team as it was, so a team never
    // becomes empty this way.
    EXPECT_TRUE(got.value);
    EXPECT_EQ(f.state.team, Record::array({"brann"}));
    f.state.team = Record::array({"brann", "pip", "elwin", "ilo"});
    f.own("nyx");
    got = PlayerRules::toggle_team(f.state, "nyx");
    EXPECT_FALSE(got.value);
    EXPECT_TRUE(got.refused);
    EXPECT_TRUE(PlayerRules::toggle_team(f.state, "pip").value);
    // Three of the four places are taken here, so the refusal is about ownership and not about
    // size.
    EXPECT_FALSE(PlayerRules::toggle_team(f.state, "aurelion").value);  // not owned
    EXPECT_TRUE(PlayerRules::toggle_team(f.state, "nyx").value);
    // A hero that joins goes to the end; the others close the gap that pip left.
    EXPECT_EQ(f.state.team, Record::array({"brann", "elwin", "ilo", "nyx"}));
}

TEST_F(TeamRules, EqualPowersKeepTheCatalogueOrder) {
    GameFixture g;
    // Owned in another order than the one expected below, so the result cannot come from the order
    // in which they were obtained. This fixture is not started and holds no starters.
    for (const char* id : {"capucine", "tibalt", "oriane"}) g.own(id);
    const Record units = g.state.owned_units();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(get_string(units[0], "id"), "tibalt");
    EXPECT_EQ(get_string(units[1], "id"), "oriane");
    EXPECT_EQ(get_string(units[2], "id"), "capucine");
    // The strongest first.
    g.own("aurelion");
    EXPECT_EQ(get_string(g.state.owned_units()[0], "id"), "aurelion");
}

TEST_F(TeamRules, AutoTeamWithoutATank) {
    GameFixture g;
    for (const char* id : {"pip", "elwin", "tibalt", "ilo", "sylene"}) g.own(id);
    // Raised so that tibalt is the strongest of the heroes who are not the leader.
    g.state.levels["tibalt"] = 20;
    ASSERT_TRUE(PlayerRules::auto_team(g.state).value);
    ASSERT_EQ(g.state.team.size(), 4u);
    EXPECT_EQ(g.state.team[0], "sylene");  // the strongest support leads without a tank
    EXPECT_EQ(g.state.team[1], "tibalt");  // then the strongest of the others
    // A set drops repeated ids, so a size of 4 proves that the leader was not picked a second time
    // for another place.
    EXPECT_EQ(g.state.team.get<std::set<std::string>>().size(), 4u);
    GameFixture none;
    // With no hero owned there is no team to propose.
    EXPECT_TRUE(PlayerRules::auto_team(none.state).refused);
}

// Saves a team with two equipped pieces, takes both off, recycles one, then loads the preset. The
// load must put i1 back on brann and report i2 as missing.
TEST_F(TeamRules, PresetsRememberTheGearAndForgetRecycledPieces) {
    PlayerRules::equip_item(f.state, "i1", "brann");
    PlayerRules::equip_item(f.state, "i2", "pip");
    ASSERT_TRUE(PlayerRules::save_team_preset(f.state, 1).value);
    EXPECT_EQ(f.state.team_presets[1], f.state.team);
    EXPECT_EQ(f.state.team_preset_gear[1]["brann"]["arme"], "i1");
    // Presets have the indexes 0 to 2, so 3 and -1 fall just outside.
    EXPECT_TRUE(PlayerRules::save_team_preset(f.state, 3).refused);
    EXPECT_TRUE(PlayerRules::save_team_preset(f.state, -1).refused);
    // An empty hero id takes the piece off; without this, loading would have nothing to move.
    PlayerRules::equip_item(f.state, "i1", "");
    PlayerRules::equip_item(f.state, "i2", "");
    PlayerRules::salvage_items(f.state, Record::array({"i2"}));
    f.state.team = Record::array({"ilo"});
    const Action<Record> got = PlayerRules::load_team_preset(f.state, 1);
    EXPECT_EQ(got.value, (Record{{"moved", 1}, {"missing", 1}}));
    EXPECT_EQ(StrategyConfig::gear_text(got.value),
              "Équipe chargée · 1 pièce rééquipée · 1 pièce introuvable (recyclée ?).");
    EXPECT_EQ(get_string(f.state.find_item("i1"), "hero"), "brann");
    // Loading also removes the lost piece from the preset, so a later load does not look for it
    // again.
    EXPECT_FALSE(f.state.team_preset_gear[1]["pip"].contains("armure"));
    EXPECT_TRUE(PlayerRules::load_team_preset(f.state, 0).refused);  // an empty preset
    EXPECT_TRUE(PlayerRules::load_team_preset(f.state, 7).refused);
}

TEST_F(TeamRules, PresetNamesAreCleanedToTwentyFourCharacters) {
    const std::string long_name(10'000, 'x');
    struct Row {
        std::string typed, stored;
    };
    // Runs of whitespace become one space and the ends are trimmed. If nothing is left, the name
    // is built from the place of the preset, index 1 giving "Équipe 2". The control character \x01
    // is not whitespace and stays. The cut at 24 counts characters and not bytes: É takes two
    // bytes in UTF-8, so the last row keeps 48 bytes.
    const Row rows[] = {
        {long_name, std::string(24, 'x')},
        {"  Les\tgrands\n\n  ", "Les grands"},
        {"", "Équipe 2"},
        {"\n\t ", "Équipe 2"},
        {std::string(30, '\x01'), std::string(24, '\x01')},
        {"Éééééééééééééééééééééééééééé", "Éééééééééééééééééééééééé"},
    };
    for (const Row& row : rows) {
        // Wrapped in a Record because the rule takes a JSON value, not a plain string.
        ASSERT_TRUE(PlayerRules::rename_team_preset(f.state, 1, Record(row.typed)).value);
        EXPECT_EQ(f.state.team_preset_names[1], row.stored);
        EXPECT_LE(utf8_length(f.state.team_preset_names[1].get<std::string>()), 24u);
    }
    EXPECT_TRUE(PlayerRules::rename_team_preset(f.state, 3, Record("x")).refused);
}

TEST_F(TeamRules, StageRewardsOnQuietAndFestivalDays) {
    struct Row {
        bool first;
        const char* day;
        int64_t gems, gold, potions;
        bool event;
    };
    // Stage 0 gives 25 gold. A replay pays half, 12.5 cut to 12, and no gems. The festival adds
    // half again to the gold alone: 12 becomes 18, and 25 becomes 37.5, cut to 37. A first clear
    // doubles the 3 potions on either day.
    const Row rows[] = {
        {false, "2026-06-01", 0, 12, 3, false},
        {true, "2026-06-01", 15, 25, 6, false},
        {false, "2026-12-31", 0, 18, 3, true},
        {true, "2026-12-31", 15, 37, 6, true},
    };
    for (const Row& row : rows) {
        const Record reward = f.state.stage_reward(0, row.first, row.day);
        EXPECT_EQ(get_int(reward, "gems"), row.gems);
        EXPECT_EQ(get_int(reward, "gold"), row.gold);
        EXPECT_EQ(get_int(reward, "potions"), row.potions);
        EXPECT_EQ(get_bool(reward, "first"), row.first);
        EXPECT_EQ(get_string(reward, "event") == "Fête des Lanternes", row.event) << row.day;
    }
    // An index past the last stage gives no gold instead of reading outside the list.
    EXPECT_EQ(get_int(f.state.stage_reward(99, true, "2026-06-01"), "gold"), 0);
}

TEST_F(TeamRules, AFirstClearOfTheFirstStageStartsTheIdleChest) {
    // Moved away from the fixture's start time, so that "since" shows the moment of the win and
    // not that of the start.
    f.clock.set_unix_time(testing::QUIET_DAY + 30);
    Action<Record> got = PlayerRules::fight_stage(f.state, f.ctx, 0);
    // This reference and the one to the reward point into got.value, so they must not be read
    // after got is assigned again below.
    const Record& battle = got.value["battle"];
    ASSERT_EQ(get_string(battle, "winner"), "player");
    EXPECT_EQ(get_int(battle, "attackers"), 4);
    // Four heroes of the team and the single enemy of stage 0.
    EXPECT_EQ(battle["units"].size(), 5u);
    const Record& reward = got.value["reward"];
    EXPECT_TRUE(get_bool(reward, "first"));
    EXPECT_EQ(get_int(reward, "gold"), 25);
    EXPECT_TRUE(reward.contains("challenges"));
    EXPECT_EQ(f.state.stages_cleared, 1);
    EXPECT_EQ(get_int(f.state.afk, "since"), static_cast<int64_t>(testing::QUIET_DAY) + 30);
    EXPECT_TRUE(got.save && got.changed);
    // A replay pays the replay reward; the chest is left alone.
    f.clock.advance(100);
    got = PlayerRules::fight_stage(f.state, f.ctx, 0);
    EXPECT_FALSE(get_bool(got.value["reward"], "first"));
    EXPECT_EQ(get_int(got.value["reward"], "gold"), 12);
    // The clock has moved on by 100 seconds; restarting the chest here would lose what had built
    // up since the first win.
    EXPECT_EQ(get_int(f.state.afk, "since"), static_cast<int64_t>(testing::QUIET_DAY) + 30);
}

// With nothing cleared, stage 0 alone is open: 1 and 2 exist but are closed, while -1, 40 and 41
// lie outside the campaign.
TEST_F(TeamRules, ClosedAndOutsideStagesAreRefused) {
    for (const int64_t i : {-1, 1, 2, 40, 41}) {
        const Action<Record> got = PlayerRules::fight_stage(f.state, f.ctx, i);
        EXPECT_TRUE(got.refused && got.error.empty() && got.value.empty()) << i;
    }
    // All 40 stages cleared. The next index would be 40, but the last stage is 39, so the number
    // cleared must not open a stage that does not exist.
    f.state.stages_cleared = 40;
    EXPECT_TRUE(f.state.is_stage_unlocked(39));
    EXPECT_FALSE(f.state.is_stage_unlocked(40));
    EXPECT_TRUE(PlayerRules::fight_stage(f.state, f.ctx, 40).refused);
}

TEST_F(TeamRules, ALostFightPaysNothing) {
    // Opens stage 1, the one that no team here can win.
    f.state.stages_cleared = 2;
    const Record before = f.state.save_record();
    const Action<Record> got = PlayerRules::fight_stage(f.state, f.ctx, 1);
    EXPECT_NE(get_string(got.value["battle"], "winner"), "player");
    EXPECT_EQ(got.value["reward"], Record::object());
    EXPECT_FALSE(got.save);
    // Compares the whole save, so a side effect on any saved field would show.
    EXPECT_EQ(f.state.save_record(), before);
}

// A series is started once, then advanced with its id and the number of the step, counted from 1.
// That number stops a repeated request from being paid twice.
TEST_F(TeamRules, ASeriesOfThree) {
    f.state.stages_cleared = 2;
    f.clock.advance(5);
    const Action<Record> start = PlayerRules::start_stage_repeat(f.state, f.ctx, 0, 3);
    ASSERT_FALSE(start.refused);
    // Starting must be saved, as later steps rely on the stored series, but it reports no change
    // to the player's game.
    EXPECT_TRUE(start.save && !start.changed);
    const std::string id = get_string(start.value["repeat"], "id");
    EXPECT_EQ(id, std::to_string(f.clock.ticks_usec()));
    for (const int64_t step : {1, 2, 3}) {
        const Action<Record> got = PlayerRules::next_stage_repeat(f.state, f.ctx, id, step);
        ASSERT_FALSE(got.refused) << step;
        EXPECT_EQ(get_int(got.value["repeat"], "remaining"), 3 - step);
        EXPECT_EQ(get_int(got.value["repeat"], "done"), step);
        EXPECT_FALSE(get_bool(got.value["reward"], "first"));
        if (step == 2) {
            // Step 2 has been played, so asking for it again is refused. Step 3 still passes on
            // the next turn, which shows that the refusal neither advanced the series nor ended
            // it.
            EXPECT_EQ(PlayerRules::next_stage_repeat(f.state, f.ctx, id, 2).error,
                      PlayerRules::REPEAT_STEP);
        }
    }
    // The last step empties the record, so a fourth one has no series to continue.
    EXPECT_TRUE(f.state.battle_repeat.empty());
    EXPECT_EQ(PlayerRules::next_stage_repeat(f.state, f.ctx, id, 4).error,
              PlayerRules::REPEAT_STEP);
    // A lost first step ends the series at once.
    const std::string lost =
        get_string(PlayerRules::start_stage_repeat(f.state, f.ctx, 1, 5).value["repeat"], "id");
    const Action<Record> got = PlayerRules::next_stage_repeat(f.state, f.ctx, lost, 1);
    // Four steps were still to come out of 5; the defeat drops them all.
    EXPECT_EQ(get_int(got.value["repeat"], "remaining"), 0);
    EXPECT_TRUE(f.state.battle_repeat.empty());
}

// A series has 2 to 10 fights, so 1 and 11 are refused. With two stages cleared, stage 2 is open
// but not yet won, and -1 and 40 are outside the campaign.
TEST_F(TeamRules, SeriesBounds) {
    f.state.stages_cleared = 2;
    for (const auto& [stage, count] :
         std::vector<std::pair<int64_t, int64_t>>{{0, 1}, {0, 11}, {2, 3}, {-1, 3}, {40, 3}}) {
        EXPECT_EQ(PlayerRules::start_stage_repeat(f.state, f.ctx, stage, count).error,
                  PlayerRules::REPEAT_START)
            << stage << " x" << count;
    }
    EXPECT_FALSE(PlayerRules::start_stage_repeat(f.state, f.ctx, 1, 10).refused);
    const std::string id = get_string(f.state.battle_repeat, "id");
    // Stopping needs the id of the running series; another id leaves it in place, as the next call
    // shows.
    EXPECT_TRUE(PlayerRules::stop_stage_repeat(f.state, "autre").refused);
    EXPECT_FALSE(PlayerRules::stop_stage_repeat(f.state, id).refused);
    EXPECT_TRUE(f.state.battle_repeat.empty());
    // A strategy file without a longest series refuses every series, without dividing by it.
    Record strategy = PackagedFiles::data("strategy");
    strategy.erase("repeat_max");
    // The fixture exists already, so these refusals also show that the longest series is read when
    // a series is started and not once at construction.
    testing::ScopedPackagedOverride files({{"data/strategy.json", dump_json(strategy)}});
    for (const int64_t count : {2, 5, 10}) {
        EXPECT_TRUE(PlayerRules::start_stage_repeat(f.state, f.ctx, 0, count).refused);
    }
    // A zero is refused like a missing key.
    strategy["repeat_max"] = 0;
    files.set("data/strategy.json", dump_json(strategy));
    EXPECT_TRUE(PlayerRules::start_stage_repeat(f.state, f.ctx, 0, 2).refused);
}

// A trigger is found by its moment and the index of a stage. A stage without one, or an unknown
// moment such as "pendant", gives an empty id, and has_scene must not take that empty id for a
// scene.
TEST_F(TeamRules, StoryTriggersOfTheStoryFile) {
    EXPECT_EQ(f.state.story_trigger("before", 0), "ch1_debut");
    EXPECT_EQ(f.state.story_trigger("after_first_win", 9), "ch1_fin");
    EXPECT_EQ(f.state.story_trigger("after_first_win", 0), "");
    EXPECT_EQ(f.state.story_trigger("pendant", 0), "");
    EXPECT_TRUE(f.state.has_scene("bienvenue"));
    EXPECT_FALSE(f.state.has_scene(""));
    // A story file without its keys: no scene and no trigger.
    const auto bare = std::make_shared<const Catalogue>(Catalogue::from_files(
        PackagedFiles::data("heroes"), PackagedFiles::data("stages"), Record::object(),
        Record{{"scenes", Record::array()}, {"chapter_triggers", "x"}}));
    // Built straight on the catalogue, without a fixture. Its scenes are a list and its triggers a
    // string, so both lookups must cope with the wrong type and find nothing.
    PlayerState s(bare);
    EXPECT_FALSE(s.has_scene("bienvenue"));
    EXPECT_EQ(s.story_trigger("before", 0), "");
}

}  // namespace
}  // namespace ardanel
