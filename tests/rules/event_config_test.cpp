/*
 * Checks the calendar events: which ones run on a day, the bonuses they give, and the points,
 * missions and milestones a player earns in them, together with the texts shown and the news list.
 * Days are passed in as text, so nothing depends on the clock. The progress record carries the
 * state: track_win() and track_mission() update it and return reports, while today_of(),
 * points_of() and is_claimed() read it back. Steps within a test build on each other through that
 * record, so their order matters.
 */
#include "rules/event_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::ScopedPackagedOverride;

// "fete" and "double" share their dates, so bonuses can be combined, but "double" has no points
// and therefore no progress. "fete" gives no "win" or "first_clear" value and falls back on 1 and
// 3, while "braises" sets its own. The two missions of "braises" share one id on purpose, and the
// bonus of 9 in "passe" would stand out if a finished event were counted.
constexpr const char* EVENTS = R"({"events": [
  {"id": "fete", "name": "Fête", "start": "2026-10-05", "end": "2026-10-12",
   "bonus": {"or": 1.5, "butin_tour": 2},
   "points": {"name": "Flammes", "daily_cap": 8},
   "milestones": [{"at": 2, "gems": 20}, {"at": 3, "title": "porte"},
                  {"at": 9, "cosmetic": "cape:cape_x"}],
   "missions": [{"id": "difficiles", "goal": 6, "points": 2, "text": "Gagne 6 combats"},
                {"id": "quetes", "goal": 2, "points": 1, "text": "Deux quêtes"}]},
  {"id": "double", "name": "Double", "start": "2026-10-05", "end": "2026-10-12",
   "bonus": {"or": 2, "potions": 1.25}},
  {"id": "braises", "name": "Braises du Voile", "start": "2026-11-01", "end": "2026-11-10",
   "points": {"name": "Braises", "first_clear": 5, "win": 2},
   "missions": [{"id": "difficiles", "goal": 2, "points": 4, "text": "A"},
                {"id": "difficiles", "goal": 2, "points": 4, "text": "B"}]},
  {"id": "passe", "name": "Passé", "start": "2026-09-01", "end": "2026-09-10",
   "bonus": {"or": 9}}],
  "titles": {"porte": {"name": "Porte-lanterne", "how": "Fête"}}})";

constexpr const char* COSMETICS = R"({"slots": [{"key": "cape", "name": "Cape"}],
  "items": {"cape": [{"id": "", "name": "Aucune"}, {"id": "cape_x", "name": "Cape X"}]},
  "default": {"cape": ""}})";

// The entries are out of order and one is not a record, to test both the sorting and the
// filtering.
constexpr const char* NEWS = R"({"news": [
  {"id": 2, "tag": "A", "date": "2026-10-01", "title": "Deux", "body": ""},
  {"id": 7, "tag": "B", "date": "2026-10-03", "title": "Sept", "body": ""},
  "pas une note",
  {"id": 4, "tag": "C", "date": "2026-10-02", "title": "Quatre", "body": ""}]})";

class EventConfigTest : public ::testing::Test {
  protected:
    // The cosmetics file is needed to turn the "cape:cape_x" milestone into its name. The other
    // title files are empty, so "porte" can come from the events file alone.
    ScopedPackagedOverride files{{{"data/events.json", EVENTS},
                                  {"data/cosmetics.json", COSMETICS},
                                  {"data/news.json", NEWS},
                                  {"data/pvp.json", R"({"titles": {}})"},
                                  {"data/achievements.json", R"({"titles": {}})"},
                                  {"data/trials.json", R"({"titles": {}})"}}};
    // Starts empty for each test and is then changed by each win() in it.
    Record progress = Record::object();

    // Plays one won fight and returns its report, or an empty record when no event with points is
    // running. At most one event with points runs on the days used here, so the first report is
    // the whole answer.
    Record win(const char* day, bool first_clear = false, bool series = false) {
        const Record reports =
            EventConfig::track_win(progress, day, Record::object(), first_clear, series);
        EXPECT_LE(reports.size(), 1u);
        return reports.empty() ? Record::object() : reports[0];
    }
};

std::vector<std::string> ids(const Record& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(get_string(e, "id"));
    return out;
}

TEST_F(EventConfigTest, RunningEventsAndTheirBonuses) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ids(EventConfig::active("2026-10-05")), (V{"fete", "double"}));
    EXPECT_EQ(ids(EventConfig::active("2026-10-11")), (V{"fete", "double"}));
    EXPECT_TRUE(EventConfig::active("2026-10-12").empty());  // the end is the first day after
    EXPECT_TRUE(EventConfig::active("2026-10-04").empty());

    // Multipliers of running events are multiplied together: 1.5 × 2 = 3.0. With none running the
    // result is the neutral 1.0, whereas extra() falls back to 0.
    EXPECT_DOUBLE_EQ(EventConfig::mult("2026-10-07", "or"), 3.0);
    EXPECT_DOUBLE_EQ(EventConfig::mult("2026-10-07", "potions"), 1.25);
    EXPECT_DOUBLE_EQ(EventConfig::mult("2026-10-20", "or"), 1.0);
    EXPECT_EQ(EventConfig::extra("2026-10-07", "butin_tour"), 2);
    EXPECT_EQ(EventConfig::extra("2026-10-20", "butin_tour"), 0);
    EXPECT_EQ(EventConfig::names("2026-10-07", {"or"}), "Fête, Double");
    // One matching bonus is enough to be named: "fete" has "butin_tour" and "double" has
    // "potions".
    EXPECT_EQ(EventConfig::names("2026-10-07", {"butin_tour", "potions"}), "Fête, Double");
    EXPECT_EQ(EventConfig::names("2026-10-07", {"butin_tour"}), "Fête");
    EXPECT_EQ(EventConfig::names("2026-10-20", {"or", "potions"}), "");
}

TEST_F(EventConfigTest, UpcomingByIdAndFirstWithPoints) {
    const Record coming = EventConfig::upcoming("2026-10-07");
    // Running events are part of the list along with those to come, so it holds "fete", "double"
    // and "braises".
    ASSERT_EQ(coming.size(), 3u);  // the past event is left out
    EXPECT_EQ(get_string(coming[2], "id"), "braises");
    EXPECT_TRUE(get_bool(coming[0], "active"));
    EXPECT_TRUE(get_bool(coming[1], "active"));
    EXPECT_FALSE(get_bool(coming[2], "active"));
    // The "active" flag depends on the day asked for, so it must not end up in the shared event
    // data.
    EXPECT_FALSE(has_key(EventConfig::by_id("fete"), "active"));  // copies only

    EXPECT_EQ(get_string(EventConfig::by_id("double"), "name"), "Double");
    EXPECT_TRUE(EventConfig::by_id("rien").empty());
    // "double" runs on the same day but has no points, so it is passed over.
    EXPECT_EQ(get_string(EventConfig::active_with_points("2026-10-07"), "id"), "fete");
    EXPECT_TRUE(EventConfig::active_with_points("2026-10-20").empty());
}

// Two counters run side by side: the points from fights, limited to 8 a day, and the mission
// counts, which have no such limit. The steps give 3, 6, 7 and 8 in total, and the fifth win adds
// 0 with the reason "limite".
TEST_F(EventConfigTest, FightPointsUnderTheDailyCapAndMilestones) {
    struct Step {
        bool first_clear;
        int64_t gained;
        int64_t total;
        const char* reason;
        std::vector<std::string> unlocked;
    };
    // The first total of 3 passes the milestones at 2 and at 3 together. The next one is at 9, so
    // the later steps unlock nothing.
    const Step steps[] = {
        {true, 3, 3, "", {"20 gemmes", "Titre « Porte-lanterne »"}},  // two thresholds at once
        {true, 3, 6, "", {}},
        {false, 1, 7, "", {}},
        {false, 1, 8, "", {}},
        {false, 0, 8, "limite", {}},
    };
    for (const auto& s : steps) {
        const Record r = win("2026-10-07", s.first_clear);
        EXPECT_EQ(get_string(r, "event"), "Fête");
        EXPECT_EQ(get_string(r, "points_name"), "Flammes");
        EXPECT_EQ(get_int(r, "gained"), s.gained);
        EXPECT_EQ(get_int(r, "points"), s.total);
        EXPECT_EQ(get_string(r, "reason"), s.reason);
        EXPECT_EQ(r["unlocked"].get<std::vector<std::string>>(), s.unlocked);
        EXPECT_EQ(r["rewards"].size(), s.unlocked.size());
    }
    // Every win counted for the mission, the capped one included; the sixth completes it.
    EXPECT_EQ(EventConfig::today_of(progress, "fete", "2026-10-07")["missions"]["difficiles"], 5);
    // The fight itself gives 0 because the cap is reached, but this is the sixth win of a goal of
    // 6, so the mission adds 2. The report therefore has the reason "limite" and a gain at the
    // same time.
    const Record sixth = win("2026-10-07");
    EXPECT_EQ(get_string(sixth, "reason"), "limite");
    EXPECT_EQ(get_int(sixth, "gained"), 2);
    EXPECT_EQ(sixth["missions"], Record::array({"Gagne 6 combats"}));
    // Mission points count toward the milestones.
    EXPECT_EQ(get_int(sixth, "points"), 10);
    // The total goes from 8 to 10 and passes 9 on mission points alone.
    EXPECT_EQ(sixth["rewards"], parse_json(R"([{"at": 9, "cosmetic": "cape:cape_x"}])"));
    EXPECT_EQ(sixth["unlocked"], Record::array({"Cape X"}));
    EXPECT_EQ(get_int(progress["fete"], "combat_today"), 8);  // mission points pass the cap

    // A new day: the cap and the missions start over, the points and milestones stay.
    const Record next = win("2026-10-08");
    EXPECT_EQ(get_int(next, "gained"), 1);
    EXPECT_EQ(get_int(next, "points"), 11);
    EXPECT_TRUE(next["rewards"].empty());  // granted once
    // Claimed milestones are stored by their "at" value, which is how the next win knows not to
    // grant them again.
    EXPECT_EQ(progress["fete"]["claimed"], Record::array({2, 3, 9}));
    EXPECT_EQ(EventConfig::points_of(progress, "fete"), 11);
}

// A fight that is part of a series still returns a report, so the player can be told why nothing
// came in. Even a first clear gives no points then, and the mission count does not move either.
TEST_F(EventConfigTest, SeriesStepIsReportedAndCountsNothing) {
    const Record r = win("2026-10-07", true, true);
    EXPECT_EQ(get_string(r, "reason"), "serie");
    EXPECT_EQ(get_int(r, "gained"), 0);
    EXPECT_EQ(get_int(r, "points"), 0);
    const Record today = EventConfig::today_of(progress, "fete", "2026-10-07");
    EXPECT_EQ(get_int(today, "combat_today"), 0);
    EXPECT_EQ(today["missions"], Record::object());
    // No event is running on this day, so there is no report at all, unlike the series case above.
    EXPECT_TRUE(EventConfig::track_win(progress, "2026-10-20", {}, true, false).empty());
}

TEST_F(EventConfigTest, QuestMissionTakesTheClaimedCount) {
    // The amount is 0 and the last argument carries the day's total so far, which replaces the
    // stored count instead of adding to it.
    auto quest_step = [&](int64_t claimed) {
        return EventConfig::track_mission(progress, "2026-10-07", "quetes", 0, claimed);
    };
    EXPECT_TRUE(quest_step(1).empty());
    // If the totals were added, 1 + 1 would already reach the goal of 2 here.
    EXPECT_TRUE(quest_step(1).empty());  // the same count again does not add up
    const Record done = quest_step(2);
    ASSERT_EQ(done.size(), 1u);
    // Unlike a win, a mission step reports only when it completes something. The single point is
    // the mission's own.
    EXPECT_EQ(get_int(done[0], "gained"), 1);
    EXPECT_EQ(get_string(done[0], "reason"), "");
    EXPECT_EQ(done[0]["missions"], Record::array({"Deux quêtes"}));
    // A finished mission is listed in "missions_done" and cannot pay again that day, even when the
    // total goes on rising to 4.
    EXPECT_TRUE(quest_step(4).empty());  // done for the day
    EXPECT_EQ(EventConfig::today_of(progress, "fete", "2026-10-07")["missions_done"],
              Record::array({"quetes"}));
    // Steps by amount add up; a kind no mission has changes nothing.
    EXPECT_TRUE(EventConfig::track_mission(progress, "2026-10-08", "quetes", 1, -1).empty());
    // With -1 as the claimed total, the amount is used: 1 + 1 reaches the goal of 2 on the second
    // call. It is a new day, so the mission can be completed again.
    EXPECT_EQ(EventConfig::track_mission(progress, "2026-10-08", "quetes", 1, -1).size(), 1u);
    EXPECT_TRUE(EventConfig::track_mission(progress, "2026-10-08", "autre", 5, -1).empty());
}

// The count is stored by mission id, so two missions with the same id share it. One win must move
// it to 1; raising it once for each mission would give 2 and complete them a win too early.
TEST_F(EventConfigTest, TwoMissionsOfOneKindCountEachStepOnce) {
    const Record first = win("2026-11-02", true);
    // A first clear is worth its own 5 points in place of the 2 for a win, not 7.
    EXPECT_EQ(get_int(first, "gained"), 5);
    EXPECT_TRUE(first["missions"].empty());
    EXPECT_EQ(EventConfig::today_of(progress, "braises", "2026-11-02")["missions"]["difficiles"],
              1);
    const Record second = win("2026-11-02");
    // Completion is recorded by id too, so "A" is paid and "B" is not, neither now nor on the
    // third win. The total is 5 + 2 + 4 = 11.
    EXPECT_EQ(second["missions"], Record::array({"A"}));
    EXPECT_EQ(get_int(second, "gained"), 2 + 4);
    EXPECT_EQ(get_int(second, "points"), 11);
    EXPECT_TRUE(win("2026-11-02")["missions"].empty());
}

TEST_F(EventConfigTest, StoredProgressReadsWholeMarksAndRepairsBrokenEntries) {
    // The marks are stored as 2.0 and 3.0, as numbers may come back from a save, and the day is
    // the one before the win below.
    progress = parse_json(R"({"fete": {"points": 2, "claimed": [2.0, 3.0], "day": "2026-10-06",
                                       "combat_today": 8, "missions": {"quetes": 1}}})");
    EXPECT_TRUE(EventConfig::is_claimed(progress, "fete", 3));
    EXPECT_FALSE(EventConfig::is_claimed(progress, "fete", 9));
    EXPECT_FALSE(EventConfig::is_claimed(progress, "rien", 3));
    EXPECT_EQ(EventConfig::today_of(progress, "fete", "2026-10-06")["combat_today"], 8);
    // Daily values belong to the stored day. Asked about another day, today_of() answers with
    // fresh zeros and empty lists, so the 8 points of the day before do not count against the cap.
    EXPECT_EQ(EventConfig::today_of(progress, "fete", "2026-10-07"),
              parse_json(R"({"combat_today": 0, "missions": {}, "missions_done": []})"));
    const Record r = win("2026-10-07", true);
    EXPECT_EQ(get_int(r, "gained"), 3);  // a new day: the stored cap is gone
    EXPECT_TRUE(r["rewards"].empty());   // 2.0 and 3.0 are the milestones at 2 and 3

    // Three kinds of damage: progress that is a list, an event entry that is text, and a "claimed"
    // that is a number. Each is rebuilt as if new, so the win gives 3 points and both early
    // milestones, and the fight is not lost.
    for (const char* broken : {R"([1, 2])", R"({"fete": "x"})", R"({"fete": {"claimed": 4}})"}) {
        progress = parse_json(broken);
        const Record again = win("2026-10-07", true);
        EXPECT_EQ(get_int(again, "points"), 3) << broken;
        EXPECT_EQ(progress["fete"]["claimed"], Record::array({2, 3})) << broken;
    }
    // Reading is just as tolerant: a progress value that is plain text has 0 points.
    EXPECT_EQ(EventConfig::points_of(Record("x"), "fete"), 0);
}

TEST_F(EventConfigTest, MilestoneRewardAndBonusTexts) {
    EXPECT_EQ(EventConfig::milestone_text(parse_json(R"({"at": 1, "gems": 50})")), "50 gemmes");
    EXPECT_EQ(EventConfig::milestone_text(parse_json(R"({"at": 1, "title": "porte"})")),
              "Titre « Porte-lanterne »");
    EXPECT_EQ(EventConfig::milestone_text(parse_json(R"({"at": 1, "cosmetic": "cape:cape_x"})")),
              "Cape X");
    // An unknown piece shows its raw key, the same fallback that item_name() gives.
    EXPECT_EQ(EventConfig::milestone_text(parse_json(R"({"at": 1, "cosmetic": "cape:inconnue"})")),
              "cape:inconnue");

    const Record reward = parse_json(R"({"gold": 10, "event_points": [
      {"event": "Fête", "points_name": "Flammes", "points": 12, "gained": 0, "reason": "serie",
       "missions": [], "unlocked": []},
      {"event": "Fête", "points_name": "Flammes", "points": 8, "gained": 0, "reason": "limite",
       "missions": [], "unlocked": []},
      {"event": "Voile", "points_name": "Braises", "points": 20, "gained": 7, "reason": "",
       "missions": ["Gagne 6 combats", "Deux quêtes"], "unlocked": ["50 gemmes", "Cape X"]}]})");
    // Each entry starts with a blank line, so the result can be appended to another text. The
    // reason in the entry picks the explanation, where the points name is put in lower case, and
    // missions and unlocked rewards are added only when their lists are not empty.
    EXPECT_EQ(EventConfig::reward_text(reward),
              "\n\nFlammes : 12 (+0) · les séries ne rapportent pas de flammes"
              "\n\nFlammes : 8 (+0) · limite de flammes de combat atteinte aujourd'hui"
              "\n\nBraises : 20 (+7)\nMission accomplie : Gagne 6 combats"
              "\nMission accomplie : Deux quêtes\nRécompense d'événement : 50 gemmes, Cape X !");
    // Rewards of all entries are gathered into one list, and the empty lists of the first two add
    // nothing.
    EXPECT_EQ(EventConfig::unlocked_of(reward), (std::vector<std::string>{"50 gemmes", "Cape X"}));
    EXPECT_EQ(EventConfig::reward_text(Record{{"gold", 10}}), "");
    EXPECT_TRUE(EventConfig::unlocked_of(Record{{"gold", 10}}).empty());

    // Factors are printed without useless decimals, ×1.5 but ×2, and the plural follows the
    // number, "+2 butins" but "+1 butin". The last part appears because "fete" has points;
    // "double" has none, so its text stops after the bonuses.
    EXPECT_EQ(EventConfig::bonus_text(EventConfig::by_id("fete")),
              "Or ×1.5 (étapes et Tour) · +2 butins par victoire dans la Tour · Flammes : "
              "victoires en histoire ou Tour, nouvelles étapes et missions du jour");
    EXPECT_EQ(EventConfig::bonus_text(EventConfig::by_id("double")),
              "Or ×2 (étapes et Tour) · Potions d'XP ×1.25");
    EXPECT_EQ(EventConfig::bonus_text(parse_json(R"({"bonus": {"butin_tour": 1}})")),
              "+1 butin par victoire dans la Tour");
    EXPECT_EQ(EventConfig::bonus_text(Record::object()), "");
}

TEST_F(EventConfigTest, DaysBetweenAndNews) {
    // The difference is signed, so swapping the two days gives the opposite number.
    EXPECT_EQ(EventConfig::days_between("2026-10-05", "2026-10-12"), 7);
    EXPECT_EQ(EventConfig::days_between("2026-10-12", "2026-10-05"), -7);
    // Crosses a year and a short month: 2 days to 1 January, 31 to 1 February and 28 to 1 March
    // make 61.
    EXPECT_EQ(EventConfig::days_between("2026-12-30", "2027-03-01"), 61);
    // A day that cannot be read gives 0, which a caller cannot tell from two equal days.
    EXPECT_EQ(EventConfig::days_between("2026-10-05", "demain"), 0);

    const Record news = EventConfig::local_news();
    // The text entry is dropped, and the other three come newest first. Their ids and dates give
    // the same order, 7, 4, 2.
    ASSERT_EQ(news.size(), 3u);
    EXPECT_EQ(news[0]["id"], 7);
    EXPECT_EQ(news[1]["id"], 4);
    EXPECT_EQ(news[2]["id"], 2);
    EXPECT_EQ(EventConfig::latest_news_id(), 7);
    files.set("data/news.json", "{}");
    // With no "news" list the latest id is 0, lower than any id used in the test file.
    EXPECT_EQ(EventConfig::latest_news_id(), 0);
    EXPECT_TRUE(EventConfig::local_news().empty());
}

}  // namespace
}  // namespace ardanel
