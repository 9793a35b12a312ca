/*
 * Checks the rules that turn a saved summary into achievement progress. migrate brings the stored
 * achievements record into its full shape, progress reads one metric out of the summary, and
 * status joins the two with the configured entries to give one row for each valid entry. The
 * fixture swaps in small data files for the length of a test, and the expected rows and hero
 * counts depend on them. The migrate test works on its argument alone and does without the
 * fixture.
 */
#include "rules/achievement_config.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::ScopedPackagedOverride;

// The bare text in the list is not a record and gives no row, so seven elements make six rows, in
// file order.
constexpr const char* ACHIEVEMENTS = R"({"achievements": [
  {"id": "e", "name": "Étapes", "description": "", "metric": "stages", "target": 10, "gems": 50},
  {"id": "p", "name": "Appels", "description": "", "metric": "pulls", "target": 100, "gems": 50},
  "pas un succès",
  {"id": "t", "name": "Tour", "description": "", "metric": "tower", "target": 5, "gems": 50,
   "title": "grimpeur"},
  {"id": "h", "name": "Héros", "description": "", "metric": "heroes", "target": 2, "gems": 50},
  {"id": "a", "name": "Arène", "description": "", "metric": "pvp_wins", "target": 3, "gems": 50},
  {"id": "k", "name": "Chasse", "description": "", "metric": "boss_kills", "target": 4, "gems": 9}],
  "titles": {"grimpeur": {"name": "Grimpeur", "how": "Tour"}}})";

// Only the ids matter here: an id in the collection counts as a hero only if it is in this list.
constexpr const char* HEROES = R"({"heroes": [{"id": "brann"}, {"id": "pip"}, {"id": "ilo"}]})";

class AchievementConfigTest : public ::testing::Test {
  protected:
    ScopedPackagedOverride files{
        {{"data/achievements.json", ACHIEVEMENTS}, {"data/heroes.json", HEROES}}};
};

// Anything that is not a record is treated like an empty one. Inside a record, a value of the
// wrong type is replaced by its default and not converted: the text "7" becomes 0, not 7.
TEST(AchievementMigrate, AddsTheMissingKeysAndKeepsTheOthers) {
    const Record blank = parse_json(R"({"claimed": [], "pvp_wins": 0, "raid_attacks": 0})");
    EXPECT_EQ(AchievementConfig::migrate(Record::object()), blank);
    for (const Record& junk : {Record(), Record::array(), Record(3)}) {
        EXPECT_EQ(AchievementConfig::migrate(junk), blank);
    }
    // "boss_kills" is not among the keys that migrate adds, yet it is kept when present. Only
    // "raid_attacks" is missing here and gets its 0.
    const Record old = parse_json(R"({"boss_kills": 4, "claimed": ["e"], "pvp_wins": 7})");
    EXPECT_EQ(
        AchievementConfig::migrate(old),
        parse_json(R"({"boss_kills": 4, "claimed": ["e"], "pvp_wins": 7, "raid_attacks": 0})"));
    // Broken values read as their defaults.
    EXPECT_EQ(AchievementConfig::migrate(parse_json(R"({"claimed": "e", "pvp_wins": "7"})")),
              parse_json(R"({"claimed": [], "pvp_wins": 0, "raid_attacks": 0})"));
}

TEST_F(AchievementConfigTest, MetricsReadTheSummary) {
    // The heroes metric counts different heroes, not copies. brann (2) and ilo (1) count once
    // each, pip is at 0, and disparu is not in the hero file, so the result is 2.
    const Record state = parse_json(R"({"stages_cleared": 12, "gacha": {"total_pulls": 37},
      "tower": {"best": 4}, "collection": {"brann": 2, "pip": 0, "disparu": 5, "ilo": 1},
      "achievements": {"pvp_wins": 3, "boss_kills": 1, "claimed": []}})");
    const std::pair<const char*, int64_t> cases[] = {
        {"stages", 12},  {"pulls", 37},     {"tower", 4},        {"heroes", 2},
        {"pvp_wins", 3}, {"boss_kills", 1}, {"raid_attacks", 0},
    };
    for (const auto& [metric, value] : cases) {
        EXPECT_EQ(AchievementConfig::progress(state, metric), value) << metric;
    }
    // A summary without the sections a metric reads gives 0, so a new player needs no prepared
    // record.
    for (const char* metric : {"stages", "pulls", "tower", "heroes", "pvp_wins"}) {
        EXPECT_EQ(AchievementConfig::progress(Record::object(), metric), 0) << metric;
    }
}

TEST_F(AchievementConfigTest, RowsCapProgressAtTheTargetAndMarkClaims) {
    // The 7 and "zz" among the claims match no entry and change nothing.
    const Record state = parse_json(R"({"stages_cleared": 40, "gacha": {"total_pulls": 37},
      "tower": {"best": 5}, "collection": {"brann": 1},
      "achievements": {"claimed": ["t", 7, "zz"], "pvp_wins": 1}})");
    const Record rows = AchievementConfig::status(state);
    // Stops the test on a wrong count, because the loop below uses the row index on a table of
    // six.
    ASSERT_EQ(rows.size(), 6u);
    // The 40 stages are cut to the target of 10, while 37 pulls stay below 100. Entry "e" has
    // reached its target and is still unclaimed: the mark comes from the claimed list alone, not
    // from the progress.
    const std::tuple<const char*, int64_t, bool> expected[] = {
        {"e", 10, false}, {"p", 37, false}, {"t", 5, true},
        {"h", 1, false},  {"a", 1, false},  {"k", 0, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [id, progress, claimed] = expected[i];
        EXPECT_EQ(get_string(rows[i], "id"), id);
        EXPECT_EQ(get_int(rows[i], "progress"), progress) << id;
        EXPECT_EQ(get_bool(rows[i], "claimed"), claimed) << id;
    }
    EXPECT_EQ(get_string(rows[2], "title"), "grimpeur");  // the entry is copied whole
    EXPECT_EQ(get_int(rows[0], "gems"), 50);
}

}  // namespace
}  // namespace ardanel
