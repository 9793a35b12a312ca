// The packaged quests, idle chest, events, news, achievements, wardrobe and title files hold what
// the rules and screens rely on: a content pack can replace any of them, so every check reads
// them through the packaged files as the game does.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/packaged_files.h"
#include "packaged_checks.h"
#include "rules/achievement_config.h"
#include "rules/afk_config.h"
#include "rules/cosmetic_config.h"
#include "rules/event_config.h"
#include "rules/quest_system.h"
#include "rules/stage_data.h"

namespace ardanel {
namespace {

using testing::is_art_id;
using testing::is_text;
using testing::is_whole;

// The only keys accepted in quest and login rewards; a reward naming anything else fails in
// expect_reward().
const std::set<std::string> REWARD_KEYS{"gems", "gold", "potions", "tickets", "shards"};
// Shared by daily and weekly quests, but two of them are narrowed further in the quest test:
// "daily_all" is refused for dailies and "daily_quests" for weeklies.
const std::set<std::string> QUEST_EVENTS{"summon", "battle_win", "level_up", "daily_all",
                                         "daily_quests"};
const std::set<std::string> METRICS{"stages", "pulls",    "tower",
                                    "heroes", "pvp_wins", "raid_attacks"};
const std::set<std::string> BONUS_KEYS{"or", "potions", "butin_tour"};
const std::set<std::string> MISSION_KINDS{"difficiles", "quetes"};
// Order matters: the wardrobe test compares this whole list with slot_keys(), so moving a slot in
// only one of them fails.
const std::vector<std::string> SLOTS{"outfit", "skin", "hair",  "hair_color",
                                     "head",   "cape", "weapon"};
// Wider than the two camps themselves, as a piece may also be marked as fitting both.
const std::set<std::string> PIECE_CAMPS{"Lumière", "Ombre", "Les deux"};

// The length check insists on the zero-padded form. With it, day keys sort as plain text in date
// order, which the event tests rely on when they compare them with <.
bool is_day_key(const Record& rec, const char* key) {
    const std::string text = get_string(rec, key);
    return text.size() == 10 && parse_date_key(text).has_value();
}

// Six lowercase hex digits and no leading sign: "f6e09a" passes, while "F6E09A" and "#f6e09a"
// fail.
bool is_colour(const std::string& code) {
    return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A reward of whole positive amounts of the keys the game can grant.
void expect_reward(const Record& reward) {
    // Fatal for this helper only; the calling loop goes on with its next entry.
    ASSERT_TRUE(reward.is_object());
    EXPECT_FALSE(reward.empty());
    for (const auto& [key, value] : reward.items()) {
        EXPECT_TRUE(REWARD_KEYS.count(key)) << key;
        EXPECT_TRUE(value.is_number_integer() && to_int(value) > 0) << key;
    }
}

int64_t gems_of(const Record& quests) {
    int64_t sum = 0;
    for (const auto& q : quests) sum += get_int(get_object(q, "reward"), "gems");
    return sum;
}

TEST(PackagedQuests, QuestsAndCalendarAreValid) {
    const Record file = PackagedFiles::data("quests");
    // Looked at in the raw file, before QuestSystem is asked for its lists, so a missing list is
    // seen as such.
    ASSERT_TRUE(get_value(file, "daily").is_array());
    ASSERT_TRUE(get_value(file, "weekly").is_array());
    const QuestSystem quests;
    // One set for both lists, so a weekly quest may not reuse the id of a daily one.
    std::set<std::string> ids;
    int64_t plain_dailies = 0;
    // Looping over pointers lets the body tell which list it is in by comparing addresses.
    for (const Record* list : {&quests.daily(), &quests.weekly()}) {
        for (const auto& q : *list) {
            const std::string id = get_string(q, "id");
            SCOPED_TRACE(id);
            EXPECT_FALSE(id.empty());
            EXPECT_TRUE(ids.insert(id).second) << "id listed twice";
            EXPECT_TRUE(is_text(q, "text"));
            EXPECT_TRUE(QUEST_EVENTS.count(get_string(q, "event")));
            ASSERT_TRUE(is_whole(q, "goal"));
            EXPECT_GE(get_int(q, "goal"), 1);
            expect_reward(get_object(q, "reward"));
            // Counts the dailies that do not themselves count dailies; the next loop uses the
            // total as the ceiling for those that do.
            if (list == &quests.daily() && get_string(q, "event") != "daily_quests")
                ++plain_dailies;
        }
    }
    for (const auto& q : quests.daily()) {
        if (get_string(q, "event") == "daily_quests") {
            // With four plain dailies a goal of 4 can be met and a goal of 5 cannot. Needs the
            // full count, hence a second loop after the first.
            EXPECT_LE(get_int(q, "goal"), plain_dailies);
        }
        EXPECT_NE(get_string(q, "event"), "daily_all") << "reported only after the day's quests";
    }
    for (const auto& q : quests.weekly()) {
        EXPECT_NE(get_string(q, "event"), "daily_quests") << "counts dailies only";
        if (get_string(q, "event") == "daily_all") {
            // The event comes at most once a day, so a week cannot bring more than seven.
            EXPECT_LE(get_int(q, "goal"), 7);
        }
    }
    // The totals are pinned exactly: changing the gems of one quest means balancing it in another
    // or changing these numbers.
    EXPECT_EQ(gems_of(quests.daily()), 60);
    EXPECT_EQ(gems_of(quests.weekly()), 300);

    // The calendar is checked to be present through the rules, then each reward is read from the
    // file itself.
    ASSERT_FALSE(quests.login().empty());
    for (const auto& r : get_array(file, "login")) expect_reward(r);
}

TEST(PackagedQuests, IdleChestNumbers) {
    const Record& cfg = AfkConfig::cfg();
    for (const char* key : {"unlock_stage", "shards_from_stage", "shard_every_hours", "cap_hours",
                            "quick_per_day", "quick_hours"}) {
        ASSERT_TRUE(is_whole(cfg, key)) << key;
    }
    ASSERT_TRUE(get_value(cfg, "replays_per_hour").is_number());
    EXPECT_GT(get_double(cfg, "replays_per_hour"), 0.0);
    EXPECT_GE(get_int(cfg, "unlock_stage"), 1) << "a stage cleared sets the rate";
    EXPECT_GE(get_int(cfg, "shard_every_hours"), 1);
    // The chest must be able to hold the time one shard takes: a shard every 8 hours passes with a
    // cap of 12 and fails with a cap of 6.
    EXPECT_GE(get_int(cfg, "cap_hours"), get_int(cfg, "shard_every_hours"));
    EXPECT_GE(get_int(cfg, "quick_per_day"), 1);
    EXPECT_GE(get_int(cfg, "quick_hours"), 1);
    const StageData stages;
    ASSERT_GT(stages.stage_count(), 0);
    EXPECT_LE(get_int(cfg, "shards_from_stage"), stages.stage_count()) << "shards can be reached";
    // Every guarded stage fills the chest.
    for (int64_t cleared = get_int(cfg, "unlock_stage"); cleared <= stages.stage_count();
         ++cleared) {
        // Asked of the rule for each count of cleared stages from the unlock to the end of the
        // campaign, so a stage whose rate rounds down to nothing is found.
        const Record rate = AfkConfig::rate(cleared);
        EXPECT_GT(get_int(rate, "gold"), 0) << cleared;
        EXPECT_GT(get_int(rate, "potions"), 0) << cleared;
    }
}

// Gathers the ids so that titles and wardrobe pieces can be checked against the events they name.
std::set<std::string> event_ids() {
    std::set<std::string> ids;
    for (const auto& e : get_array(EventConfig::cfg(), "events")) ids.insert(get_string(e, "id"));
    return ids;
}

TEST(PackagedEvents, EventsAreValid) {
    const Record titles = CosmeticConfig::title_catalog();
    // The number of dailies is the ceiling for the goal of a "quetes" mission below.
    const int64_t dailies = static_cast<int64_t>(QuestSystem().daily().size());
    std::set<std::string> ids;
    const Record& events = get_array(EventConfig::cfg(), "events");
    ASSERT_FALSE(events.empty());
    for (const auto& e : events) {
        const std::string id = get_string(e, "id");
        SCOPED_TRACE(id);
        EXPECT_TRUE(is_art_id(id));
        EXPECT_TRUE(ids.insert(id).second) << "id listed twice";
        EXPECT_TRUE(is_text(e, "name"));
        // Fatal, because the comparison that follows is only right for two well-formed day keys.
        ASSERT_TRUE(is_day_key(e, "start") && is_day_key(e, "end"));
        // Strictly earlier, so an event that starts and ends on the same day key fails.
        EXPECT_LT(get_string(e, "start"), get_string(e, "end"));
        if (has_key(e, "color")) {
            EXPECT_TRUE(is_colour(get_string(e, "color")));
        }
        if (has_key(e, "illustration")) {
            EXPECT_TRUE(is_art_id(get_string(e, "illustration")));
        }
        for (const auto& [key, value] : get_object(e, "bonus").items()) {
            EXPECT_TRUE(BONUS_KEYS.count(key)) << key;
            // "butin_tour" is a whole amount above zero, while the other bonuses are factors and
            // must exceed 1: 1.5 passes, 1.0 would change nothing and fails.
            EXPECT_TRUE(key == "butin_tour" ? value.is_number_integer() && to_int(value) > 0
                                            : value.is_number() && to_double(value) > 1.0)
                << key;
        }
        EXPECT_FALSE(EventConfig::bonus_text(e).empty()) << "an event changes something";
        // Points are optional. An event without them may not have milestones or missions either,
        // and it skips the checks that follow.
        if (!has_key(e, "points")) {
            EXPECT_FALSE(has_key(e, "milestones") || has_key(e, "missions")) << "they need points";
            continue;
        }
        const Record& points = get_object(e, "points");
        EXPECT_TRUE(is_text(points, "name"));
        // Starting at 0 makes the first milestone positive; each later one has to be strictly
        // higher.
        int64_t previous = 0;
        for (const auto& m : get_array(e, "milestones")) {
            ASSERT_TRUE(is_whole(m, "at"));
            EXPECT_GT(get_int(m, "at"), previous) << "milestones rise";
            previous = get_int(m, "at");
            // Each has_key() adds 0 or 1, so the sum is the number of reward kinds. It must be
            // exactly 1: a milestone with both gems and a title gives 2 and fails, as does an
            // empty one with 0.
            const int rewards = has_key(m, "gems") + has_key(m, "title") + has_key(m, "cosmetic");
            EXPECT_EQ(rewards, 1) << previous;
            if (has_key(m, "gems")) {
                EXPECT_GT(get_int(m, "gems"), 0);
            }
            if (has_key(m, "title")) {
                EXPECT_TRUE(has_key(titles, get_string(m, "title")));
            }
            if (has_key(m, "cosmetic")) {
                // An event piece of this very event, named slot:piece.
                const std::string key = get_string(m, "cosmetic");
                // Splits at the first colon: "cape:x" becomes slot "cape" and piece "x". The check
                // below stops the test when there is no colon, as npos is not a position to cut
                // at.
                const auto colon = key.find(':');
                ASSERT_NE(colon, std::string::npos) << key;
                const std::string slot = key.substr(0, colon), piece = key.substr(colon + 1);
                EXPECT_FALSE(CosmeticConfig::item(slot, piece).empty()) << key;
                // Existing is not enough: the piece must be tied to the event being checked, not
                // to another one.
                EXPECT_EQ(CosmeticConfig::event_of(slot, piece), id) << key;
            }
        }
        EXPECT_FALSE(get_array(e, "milestones").empty());
        // Declared inside the loop, so two events may both have a mission of the same kind but one
        // event may not repeat it.
        std::set<std::string> kinds;
        for (const auto& m : get_array(e, "missions")) {
            const std::string kind = get_string(m, "id");
            EXPECT_TRUE(MISSION_KINDS.count(kind)) << kind;
            EXPECT_TRUE(kinds.insert(kind).second) << "one mission per kind";
            EXPECT_TRUE(is_text(m, "text"));
            EXPECT_GE(get_int(m, "goal"), 1);
            EXPECT_GE(get_int(m, "points"), 1);
            if (kind == "quetes") {
                EXPECT_LE(get_int(m, "goal"), dailies) << "reachable in a day";
            }
        }
    }
    for (const auto& [id, entry] : get_object(EventConfig::cfg(), "titles").items()) {
        // A title may not point at an event that is no longer in the file.
        EXPECT_TRUE(event_ids().count(get_string(entry, "event"))) << id;
    }
}

TEST(PackagedEvents, OneRunningAndOneComingEarlyIn2027) {
    bool both = false;
    // Walks day by day over a range that leaves out its last bound: 31 + 28 + 31 + 30 = 120 days.
    for (int64_t day = days_from_civil(2027, 1, 1); day < days_from_civil(2027, 5, 1); ++day) {
        const std::string key = date_key(day);
        const Record coming = EventConfig::upcoming(key);
        // True when some listed event has not started to run and begins within the scanned months.
        // Comparing the keys as text is enough, because their fixed width makes text order date
        // order.
        const bool waiting = std::any_of(coming.begin(), coming.end(), [](const Record& e) {
            return !get_bool(e, "active") && get_string(e, "start") < "2027-05-01";
        });
        // Both conditions must hold on the same day; one event running in one month and another
        // waiting in a different one would not do.
        if (!EventConfig::active_with_points(key).empty() && waiting) both = true;
    }
    EXPECT_TRUE(both);
}

TEST(PackagedEvents, NewsNotesAreValid) {
    const Record news = EventConfig::local_news();
    ASSERT_FALSE(news.empty());
    std::set<int64_t> ids;
    for (const auto& n : news) {
        ASSERT_TRUE(is_whole(n, "id"));
        EXPECT_GE(get_int(n, "id"), 1);
        EXPECT_TRUE(ids.insert(get_int(n, "id")).second) << "id listed twice";
        // The three texts share one check, so a failure shows that one of them is missing but not
        // which.
        EXPECT_TRUE(is_text(n, "tag") && is_text(n, "title") && is_text(n, "body"));
        EXPECT_TRUE(is_day_key(n, "date"));
        if (has_key(n, "illustration")) {
            EXPECT_TRUE(is_art_id(get_string(n, "illustration")));
        }
    }
}

TEST(PackagedAchievements, EveryTargetCanBeReached) {
    const Record& cfg = AchievementConfig::cfg();
    ASSERT_TRUE(get_value(cfg, "titles").is_object());
    const Record titles = CosmeticConfig::title_catalog();
    const auto heroes =
        static_cast<int64_t>(get_array(PackagedFiles::data("heroes"), "heroes").size());
    const int64_t stages = StageData().stage_count();
    // The tower's height belongs to the gear rules; checked when their file is packaged.
    const int64_t floors =
        get_int(get_object(PackagedFiles::data("gear"), "tower"), "floors", INT64_MAX);
    // Upper limits for the metrics that the game's content bounds. With no tower height in the
    // gear file, INT64_MAX stands in and any target passes; metrics absent from this map have no
    // ceiling at all.
    const std::map<std::string, int64_t> limits{
        {"stages", stages}, {"heroes", heroes}, {"tower", floors}};
    std::set<std::string> ids;
    ASSERT_FALSE(get_array(cfg, "achievements").empty());
    for (const auto& a : get_array(cfg, "achievements")) {
        const std::string id = get_string(a, "id");
        SCOPED_TRACE(id);
        EXPECT_FALSE(id.empty());
        EXPECT_TRUE(ids.insert(id).second) << "id listed twice";
        EXPECT_TRUE(is_text(a, "name") && is_text(a, "description"));
        const std::string metric = get_string(a, "metric");
        EXPECT_TRUE(METRICS.count(metric)) << metric;
        ASSERT_TRUE(is_whole(a, "target"));
        EXPECT_GE(get_int(a, "target"), 1);
        if (limits.count(metric)) {
            // Reaching the limit exactly is allowed: with 40 stages a target of 40 passes and 41
            // fails.
            EXPECT_LE(get_int(a, "target"), limits.at(metric));
        }
        ASSERT_TRUE(is_whole(a, "gems"));
        EXPECT_GT(get_int(a, "gems"), 0);
        if (has_key(a, "title")) {
            // A title reward is looked up by its display name, so an id that resolves to no name
            // is caught here.
            EXPECT_FALSE(CosmeticConfig::title_name(get_string(a, "title")).empty());
        }
    }
}

TEST(PackagedWardrobe, SlotsPiecesAndDefault) {
    EXPECT_EQ(CosmeticConfig::slot_keys(), SLOTS);
    for (const auto& s : CosmeticConfig::slots()) EXPECT_TRUE(is_text(s, "name"));
    const std::set<std::string> events = event_ids();
    for (const auto& slot : SLOTS) {
        SCOPED_TRACE(slot);
        std::set<std::string> ids;
        ASSERT_FALSE(CosmeticConfig::items(slot).empty());
        for (const auto& piece : CosmeticConfig::items(slot)) {
            // Tested as a string, not as a non-empty text, because an empty id is legal: it is the
            // bare choice examined after the loop.
            ASSERT_TRUE(get_value(piece, "id").is_string());
            const std::string id = get_string(piece, "id");
            EXPECT_TRUE(ids.insert(id).second) << id << " listed twice";
            EXPECT_TRUE(is_text(piece, "name")) << id;
            // Hair colours use their colour code as id, so they follow the colour rule instead of
            // the one for art ids.
            if (slot == "hair_color") {
                EXPECT_TRUE(is_colour(id)) << id;
            } else if (!id.empty()) {
                EXPECT_TRUE(is_art_id(id)) << id;
            }
            if (has_key(piece, "price")) {
                EXPECT_TRUE(is_whole(piece, "price") && get_int(piece, "price") >= 0) << id;
            }
            if (has_key(piece, "camp")) {
                EXPECT_TRUE(PIECE_CAMPS.count(get_string(piece, "camp"))) << id;
            }
            if (has_key(piece, "event")) {
                EXPECT_TRUE(events.count(get_string(piece, "event"))) << id;
                // An event piece may carry a price key, but only with the value 0.
                EXPECT_EQ(get_int(piece, "price"), 0) << id << ": event pieces are never bought";
            }
        }
        const bool bare = ids.count("") > 0;
        // Works both ways: the cape, head and weapon slots must offer an empty id, and the other
        // slots must not.
        EXPECT_EQ(bare, slot == "cape" || slot == "head" || slot == "weapon");
    }
    const Record def = CosmeticConfig::default_avatar();
    ASSERT_EQ(def.size(), SLOTS.size());
    // clean() has to give the default back unchanged, so any value it would replace makes the two
    // differ.
    EXPECT_EQ(CosmeticConfig::clean(def), def) << "the default names existing pieces";
    for (const auto& slot : SLOTS) {
        const std::string id = get_string(def, slot);
        // The empty array stands for a player who has gained nothing yet, so each default piece
        // must count as owned from the start.
        EXPECT_TRUE(CosmeticConfig::owns(Record::array(), slot, id))
            << slot << ": a new player wears it";
    }
    // The camp looks and the townsfolk's pieces.
    for (const auto& look : CosmeticConfig::CAMP_LOOK) {
        // Both parts of a camp look must likewise be available without owning anything.
        EXPECT_TRUE(CosmeticConfig::owns(Record::array(), "outfit", look.outfit)) << look.outfit;
        EXPECT_TRUE(CosmeticConfig::owns(Record::array(), "cape", look.cape)) << look.cape;
    }
    // Pieces that must exist by these exact ids, in addition to whatever the file adds; renaming
    // one in the file fails here.
    const std::map<std::string, std::vector<std::string>> named{
        {"outfit", {"armure_solaire", "manteau_voile", "eclaireur", "robe_aube"}},
        {"skin", {"warm", "ash", "dark"}},
        {"hair", {"court", "long", "rase"}},
        {"hair_color", {"f6e09a", "eef0ff", "2a1d1a", "8a5a2c"}},
        {"head", {"heaume", "capuche", "chapeau"}},
        {"cape", {"cape_aube", "cape_voile"}},
        {"weapon", {"epee", "lanterne", "baton"}},
    };
    for (const auto& [slot, ids] : named) {
        for (const auto& id : ids)
            EXPECT_FALSE(CosmeticConfig::item(slot, id).empty()) << slot << ":" << id;
    }
}

TEST(PackagedWardrobe, TitlesAndFriends) {
    ASSERT_TRUE(get_value(CosmeticConfig::pvp(), "titles").is_object());
    EXPECT_FALSE(get_object(CosmeticConfig::pvp(), "titles").empty());
    // Every title needs both a name and a line on how it is won, whichever file it comes from.
    for (const auto& id : CosmeticConfig::all_titles()) {
        EXPECT_FALSE(CosmeticConfig::title_name(id).empty()) << id;
        EXPECT_FALSE(CosmeticConfig::title_how(id).empty()) << id;
    }
    // No later file redefines an arena title, so the precedence never hides an entry.
    size_t entries = 0;
    for (const char* file : {"pvp", "achievements", "trials", "events"}) {
        entries += get_object(PackagedFiles::data(file), "titles").size();
    }
    // all_titles() is expected to list each id once, so a shared id makes it shorter than the sum.
    // Files with 3, 5, 1 and 2 titles give 11 entries; one id found in two of them would leave 10
    // and fail.
    EXPECT_EQ(CosmeticConfig::all_titles().size(), entries);

    const Record& friends = FriendConfig::cfg();
    EXPECT_GT(get_int(get_object(friends, "daily_gift"), "gems"), 0);
    EXPECT_GT(get_int(friends, "max_friends"), 0);
    EXPECT_GT(get_int(friends, "daily_gifts_max"), 0);
}

}  // namespace
}  // namespace ardanel
