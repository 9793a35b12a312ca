// A save whose every count, amount, level and time sits at an extreme (the int64 bounds, ±1e30,
// texts, huge lists): read, played a turn of every kind of action, saved and read again, it never
// overflows nor converts out of range. Run under UndefinedBehaviorSanitizer
// (ARDANEL_SANITIZE=address,undefined), any report fails.

#include <gtest/gtest.h>

#include <limits>

#include "game/save_data.h"
#include "game_fixture.h"

namespace ardanel {
namespace {

using testing::GameFixture;

// The bounds of int64_t: adding 1 to MAX or negating MIN overflows.
constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t MIN = std::numeric_limits<int64_t>::min();

std::vector<Record> extremes() {
    Record huge = Record::array();
    for (int i = 0; i < 20000; ++i) huge.push_back(i);
    return {Record(MAX),        Record(MIN),           Record(MAX - 1), Record(MIN + 1),
            Record(1e30),       Record(-1e30),         Record(9.3e18),  Record(-9.3e18),
            Record("NaN"),      Record(nullptr),       huge,            Record(0),
            Record(-1),         Record(2.5)};
}

// Every number the save holds, at v; next_uid stays a plain counter.
Record extreme_save(const Record& v) {
    // The same four heroes are used in every map and in the team, so the extreme levels and
    // awakenings belong to heroes that fight.
    Record heroes = Record::object(), levels = Record::object(), awakening = Record::object();
    for (const char* id : {"brann", "pip", "elwin", "ilo"}) {
        heroes[id] = v;
        levels[id] = v;
        awakening[id] = v;
    }
    Record items = Record::array(), runes = Record::array();
    for (const char* slot : {"arme", "armure", "anneau", "bottes"}) {
        // The uid is built before the item is added, so the four are i1 to i4, each in another
        // slot and all worn by brann.
        items.push_back(Record{{"uid", std::string("i") + std::to_string(items.size() + 1)},
                               {"slot", slot},
                               {"rarity", v},
                               {"level", v},
                               {"hero", "brann"}});
    }
    runes.push_back(Record{{"uid", "r9"}, {"type", "force"}, {"rarity", v}});
    Record s = Record::object();
    for (const char* key : {"gems", "tickets", "gold", "shards", "potions", "stones",
                            "stages_cleared", "camp_changes", "day_offset"}) {
        s[key] = v;
    }
    s["collection"] = heroes;
    s["levels"] = levels;
    s["awakening"] = awakening;
    s["dupes"] = awakening;
    s["team"] = Record::array({"brann", "pip", "elwin", "ilo"});
    s["items"] = items;
    s["runes"] = runes;
    // Above i1 to i4 and r9, so a newly made piece cannot take a uid already in use.
    s["next_uid"] = 10;
    // The dates stay readable and are the day of the fixture's clock, so the extreme counters
    // beside them are dated to the current day.
    s["tower"] = Record{{"best", v}, {"keys_day", "2026-06-01"}, {"keys_used", v}, {"bonus", v}};
    s["afk"] = Record{{"since", v}, {"quick_day", "2026-06-01"}, {"quick_used", v}};
    s["gacha"] = Record{{"pity_5", v}, {"pity_4", v}, {"total_pulls", v}, {"beginner_pulls", v}};
    s["quests"] = Record{{"progress", {{"daily_summon", v}, {"weekly_battle", v}}}};
    s["achievements"] = Record{{"claimed", Record::array()}, {"pvp_wins", v}, {"raid_attacks", v}};
    s["trials"] = Record{{"week", "2026-06-01"}, {"best", v}, {"completed_weeks", v}};
    return s;
}

TEST(ExtremeSave, EveryActionOnAnExtremeSave) {
    // A new fixture for each value, so what one extreme leaves behind cannot hide or cause a
    // failure in the next.
    for (const Record& v : extremes()) {
        // Cut to 40 characters because one of the values is a list of 20000 numbers.
        SCOPED_TRACE(dump_json(v).substr(0, 40));
        GameFixture f;
        // One moment is used for every repair below, so two results cannot differ through the time
        // alone.
        const auto now = static_cast<int64_t>(f.clock.unix_time());
        f.state.load_save(SaveData::repair(extreme_save(v), {f.state.heroes_by_id, now}));
        // The results of these actions are not looked at: a rule may grant or refuse, but it has
        // to work with the extreme amounts to decide.
        PlayerRules::summon(f.state, f.ctx, 10, "featured");
        PlayerRules::summon(f.state, f.ctx, 1, "beginner");
        PlayerRules::level_up(f.state, f.ctx, "brann", 90);
        PlayerRules::level_up_team(f.state, f.ctx);
        PlayerRules::awaken(f.state, f.ctx, "pip");
        PlayerRules::upgrade_item(f.state, "i1");
        PlayerRules::socket_rune(f.state, "r9", "i2", 0);
        PlayerRules::roll_drop(f.state, f.ctx, Record{{"3", 60}, {"5", 10}}, 35);
        PlayerRules::salvage_items(f.state, Record::array({"i3"}));
        PlayerRules::salvage_runes(f.state, Record::array({"r9"}));
        PlayerRules::auto_team(f.state);
        PlayerRules::save_team_preset(f.state, 0);
        PlayerRules::fight_stage(f.state, f.ctx, 0);
        // stages_cleared may still be very large after the repair, so the stage asked for is
        // capped at 3.
        PlayerRules::fight_stage(f.state, f.ctx, std::min<int64_t>(f.state.stages_cleared, 3));
        PlayerRules::start_stage_repeat(f.state, f.ctx, 0, 2);
        f.state.today(f.ctx.clock);
        // Saved and read again, the save reads the same.
        const Record saved = f.state.save_record();
        // Goes through text and back, as a stored save would.
        const Record again = SaveData::repair(parse_json(dump_json(saved)),
                                              {f.state.heroes_by_id, now});
        // Repairing a repaired save must change nothing; otherwise a save would drift a little at
        // each loading.
        EXPECT_EQ(dump_json(SaveData::repair(again, {f.state.heroes_by_id, now})),
                  dump_json(again));
    }
}

}  // namespace
}  // namespace ardanel
