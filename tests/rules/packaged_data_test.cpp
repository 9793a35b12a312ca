// The packaged catalogues (heroes and banners, campaign, kits, awakening) hold what the rules and
// screens rely on, and the campaign is playable: a content pack can replace any of these files,
// so every check reads them through the packaged files as the game does.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/packaged_files.h"
#include "packaged_checks.h"
#include "rules/awakening_config.h"
#include "rules/combat_config.h"
#include "rules/stage_data.h"

namespace ardanel {
namespace {

using testing::is_art_id;
using testing::is_text;
using testing::is_whole;

// The balance test needs these ids to resolve to exactly four heroes, so adding or dropping one
// here also means changing its size check.
const std::vector<std::string> STARTERS{"brann", "pip", "elwin", "ilo"};
const std::vector<std::string> SIGNATURE_HEROES{"aurelion", "nyx", "valkor", "sylene", "vesper"};
const std::vector<std::string> CREATURES{"loup",   "tortue", "chauve_souris",
                                         "faucon", "golem",  "golem_givre"};
// A chapter may leave its decor out; this list is consulted only when the key is present.
const std::set<std::string> DECORS{"forest", "peaks", "void"};
// Compared byte for byte, accent included. The balance test also loops over this set to find the
// camp that favours the starters most, so a new camp joins that comparison by itself.
const std::set<std::string> CAMPS{"Lumière", "Ombre"};

// N is deduced from the array, so the same search serves the role and element lists whatever their
// lengths. The match is exact: a difference in case makes a value unlisted.
template <size_t N>
bool listed(const std::array<std::string_view, N>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Returned by value, so a caller can loop over the call directly or keep the list as long as it
// likes.
Record heroes() {
    return get_array(PackagedFiles::data("heroes"), "heroes");
}

Record banners() {
    return get_array(PackagedFiles::data("heroes"), "banners");
}

// Assignment through [] means that when an id is repeated the later entry replaces the earlier one
// without notice. The duplicate itself is reported by EveryEntryIsAValidHero, not here.
std::map<std::string, Record> heroes_by_id() {
    std::map<std::string, Record> out;
    for (const auto& h : heroes()) out[get_string(h, "id")] = h;
    return out;
}

// Every way a hero can be met as a kit owner: catalogue heroes and campaign monsters.
std::set<std::string> kit_owner_ids() {
    std::set<std::string> out;
    for (const auto& h : heroes()) out.insert(get_string(h, "id"));
    // A named local, so that the object walked by items() stays alive for the whole loop.
    const StageData data;
    for (const auto& [id, m] : data.monsters().items()) out.insert(id);
    return out;
}

TEST(PackagedHeroes, EveryEntryIsAValidHero) {
    const Record list = heroes();
    // Without this stop an empty catalogue would pass, since the loop below would check nothing.
    ASSERT_FALSE(list.empty());
    std::set<std::string> ids, names;
    for (const auto& h : list) {
        const std::string id = get_string(h, "id");
        SCOPED_TRACE(id);
        EXPECT_TRUE(is_art_id(id));
        // insert() returns a pair whose second part is false when the value was already in the
        // set, so the second appearance of an id is the one that fails.
        EXPECT_TRUE(ids.insert(id).second) << "id listed twice";
        // Hero figures are looked up by name, so two heroes may not share one.
        EXPECT_TRUE(is_text(h, "name"));
        EXPECT_TRUE(names.insert(get_string(h, "name")).second) << "name listed twice";
        EXPECT_TRUE(listed(CombatConfig::ROLES, get_string(h, "role")));
        EXPECT_TRUE(listed(CombatConfig::ELEMENTS, get_string(h, "element")));
        // A fatal check: one rarity that is not a whole number ends the test, and the heroes after
        // it are not looked at in that run.
        ASSERT_TRUE(is_whole(h, "rarity"));
        EXPECT_GE(get_int(h, "rarity"), 3);
        EXPECT_LE(get_int(h, "rarity"), 5);
        const std::string camp = get_string(h, "camp");
        // A hero may belong to no camp, so an empty text passes; anything else must be one of
        // CAMPS.
        EXPECT_TRUE(camp.empty() || CAMPS.count(camp)) << camp;
    }
}

TEST(PackagedHeroes, StartersSignatureHeroesAndSpread) {
    const auto by_id = heroes_by_id();
    std::set<std::string> starter_roles;
    for (const auto& id : STARTERS) {
        // Guards the at() below, which throws std::out_of_range for an unknown id.
        ASSERT_TRUE(by_id.count(id)) << id;
        starter_roles.insert(get_string(by_id.at(id), "role"));
    }
    // The set drops repeats, so two starters of the same role leave it smaller. With valid roles,
    // equal sizes mean that the starters cover the whole role list.
    EXPECT_EQ(starter_roles.size(), CombatConfig::ROLES.size()) << "the starters are a full team";
    for (const auto& id : SIGNATURE_HEROES) {
        ASSERT_TRUE(by_id.count(id)) << id;
        EXPECT_EQ(get_int(by_id.at(id), "rarity"), 5) << id;
    }

    // The rest of the test looks at the catalogue as a whole: each element, role, camp and rarity
    // must be held by at least one hero.
    std::set<std::string> elements, roles, camps;
    std::set<int64_t> rarities;
    for (const auto& h : heroes()) {
        elements.insert(get_string(h, "element"));
        roles.insert(get_string(h, "role"));
        camps.insert(get_string(h, "camp"));
        rarities.insert(get_int(h, "rarity"));
    }
    // Only the number of distinct values is compared. That is enough because
    // EveryEntryIsAValidHero already ties each value to the list it is counted against.
    EXPECT_EQ(elements.size(), CombatConfig::ELEMENTS.size());
    EXPECT_EQ(roles.size(), CombatConfig::ROLES.size());
    // Heroes without a camp add an empty text to this set, so the two camps are looked up by name
    // instead of comparing sizes.
    EXPECT_TRUE(camps.count("Lumière") && camps.count("Ombre"));
    EXPECT_EQ(rarities, (std::set<int64_t>{3, 4, 5}));
}

TEST(PackagedHeroes, BannersFeatureFiveStarsAndEverySummonPoolHoldsAHero) {
    const auto by_id = heroes_by_id();
    std::map<std::string, Record> by_banner;
    for (const auto& b : banners()) {
        const std::string id = get_string(b, "id");
        SCOPED_TRACE(id);
        // emplace() leaves an existing entry alone, so after a duplicate the map still holds the
        // first banner of that id.
        EXPECT_TRUE(by_banner.emplace(id, b).second) << "banner listed twice";
        EXPECT_NE(id, "beginner") << "the beginner banner is built in";
        EXPECT_TRUE(is_text(b, "name"));
        const std::string featured = get_string(b, "featured_id");
        // Fatal because the next line reads the hero with at(), which throws when the id is
        // missing.
        ASSERT_TRUE(by_id.count(featured)) << featured;
        EXPECT_EQ(get_int(by_id.at(featured), "rarity"), 5);
    }
    ASSERT_TRUE(by_banner.count("featured"));
    ASSERT_TRUE(by_banner.count("voile"));

    std::set<std::string> featured_ids;
    for (const auto& [id, b] : by_banner) featured_ids.insert(get_string(b, "featured_id"));
    // Heroes grouped by rarity. Reading an absent rarity with [] creates an empty list, so a
    // missing pool fails the checks below instead of throwing.
    std::map<int64_t, std::vector<std::string>> pools;
    for (const auto& h : heroes()) pools[get_int(h, "rarity")].push_back(get_string(h, "id"));
    EXPECT_FALSE(pools[3].empty());
    EXPECT_FALSE(pools[4].empty());
    // Each catalogue banner loses its 50/50 to another 5-star...
    for (const auto& [id, b] : by_banner) {
        // One other 5-star is enough: with a pool of A and B, a banner featuring A passes thanks
        // to B, while a pool holding only A fails.
        const std::string featured = get_string(b, "featured_id");
        EXPECT_TRUE(std::any_of(pools[5].begin(), pools[5].end(), [&](const std::string& h) {
            return h != featured;
        })) << id;
    }
    // ...and the beginner banner draws from the 5-stars that no banner features.
    EXPECT_TRUE(std::any_of(pools[5].begin(), pools[5].end(),
                            [&](const std::string& h) { return !featured_ids.count(h); }));
}

TEST(PackagedStages, ChaptersSplitTheCampaignIntoMapsOfTenAtMost) {
    const StageData data;
    ASSERT_GT(data.stage_count(), 0);
    const Record& chapters = data.chapters();
    ASSERT_FALSE(chapters.empty());
    // The fallback of -1 keeps a missing first_index from passing as 0, the value the first
    // chapter must have. This matters because stages before the first chapter would belong to
    // none.
    EXPECT_EQ(get_int(chapters[0], "first_index", -1), 0);
    int64_t previous = -1;
    // Walked by index because chapter_end() takes the position of the chapter, not its record.
    for (size_t c = 0; c < chapters.size(); ++c) {
        const Record& ch = chapters[c];
        SCOPED_TRACE(get_string(ch, "name"));
        EXPECT_TRUE(is_text(ch, "name"));
        ASSERT_TRUE(is_whole(ch, "first_index"));
        const int64_t first = get_int(ch, "first_index");
        // Starts must strictly rise. Starting previous at -1 lets the first chapter begin at 0;
        // after that, starts of 0, 10, 20 pass and 0, 10, 10 fail at the third.
        EXPECT_GT(first, previous) << "chapters go forward";
        EXPECT_LT(first, data.stage_count()) << "a chapter holds a stage";
        previous = first;
        // chapter_end() is used as one past the chapter's last stage, so the difference is the
        // number of stages. A chapter starting at 10 and ending at 20 has ten and passes; an end
        // of 21 gives eleven and fails.
        const int64_t size = data.chapter_end(static_cast<int>(c)) - first;
        EXPECT_GE(size, 1);
        EXPECT_LE(size, 10) << "ten places on a chapter map";
        if (has_key(ch, "decor")) {
            EXPECT_TRUE(DECORS.count(get_string(ch, "decor"))) << get_string(ch, "decor");
        }
    }
}

TEST(PackagedStages, MonstersAreValidAndFillEveryRole) {
    const StageData data;
    std::set<std::string> roles;
    for (const auto& [id, m] : data.monsters().items()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(is_art_id(id));
        EXPECT_TRUE(is_text(m, "name"));
        EXPECT_TRUE(listed(CombatConfig::ROLES, get_string(m, "role")));
        EXPECT_TRUE(listed(CombatConfig::ELEMENTS, get_string(m, "element")));
        // Collected over the whole catalogue for the size check after the loop: a role held by no
        // monster leaves the set short.
        roles.insert(get_string(m, "role"));
    }
    // The tower draws one monster of each role per floor.
    EXPECT_EQ(roles.size(), CombatConfig::ROLES.size());
    for (const auto& id : CREATURES) EXPECT_TRUE(has_key(data.monsters(), id)) << id;
}

TEST(PackagedStages, StagesFightKnownMonstersAndPayRewards) {
    const StageData data;
    std::set<std::string> codes;
    int boss_stages = 0;
    for (int i = 0; i < data.stage_count(); ++i) {
        const Record& s = data.stage(i);
        // The stage's position stands in when it has no id, so a failure can still be traced to
        // its stage.
        SCOPED_TRACE(get_string(s, "id", std::to_string(i)));
        EXPECT_TRUE(is_text(s, "id"));
        EXPECT_TRUE(codes.insert(get_string(s, "id")).second) << "stage code listed twice";
        EXPECT_TRUE(is_text(s, "name"));
        ASSERT_TRUE(is_whole(s, "level"));
        EXPECT_GE(get_int(s, "level"), 1);
        // A stage may pay zero of a currency, but all three keys must be present as whole numbers.
        // The fatal check ends the test at the first one that is not.
        for (const char* key : {"gems", "gold", "potions"}) {
            ASSERT_TRUE(is_whole(s, key)) << key;
            EXPECT_GE(get_int(s, key), 0) << key;
        }
        const Record& enemies = get_array(s, "enemies");
        EXPECT_FALSE(enemies.empty());
        bool boss = false;
        for (const auto& e : enemies) {
            // The "m" of an enemy must be a key of the monster catalogue.
            EXPECT_TRUE(has_key(data.monsters(), get_string(e, "m"))) << get_string(e, "m");
            ASSERT_TRUE(is_whole(e, "r"));
            EXPECT_GE(get_int(e, "r"), 3);
            EXPECT_LE(get_int(e, "r"), 5);
            // The flag is optional. When present it must be a true JSON boolean, so 1 or "true" is
            // refused.
            if (has_key(e, "boss")) {
                EXPECT_TRUE(e["boss"].is_boolean());
                // Once set, boss stays set for the stage, whatever the enemies that follow carry.
                boss = boss || get_bool(e, "boss");
            }
        }
        // Stages are counted, not bosses: a stage with two boss enemies adds 1.
        boss_stages += boss ? 1 : 0;
    }
    EXPECT_GT(boss_stages, 0);
}

// Selects the check that check_kit() applies to a value. Kit stands for a nested kit, which is
// checked by a recursive call.
enum class Kind { Whole, Number, Text, Flag, Kit };

// Every key a kit may carry, with the kind of its value.
const std::map<std::string, Kind> KIT_KEYS{
    {"start_energy", Kind::Whole},
    {"regen", Kind::Number},
    {"basic_drain", Kind::Whole},
    {"basic_heal", Kind::Number},
    {"basic_energy", Kind::Whole},
    {"full_hp_damage", Kind::Number},
    {"rage", Kind::Number},
    {"incoming", Kind::Number},
    {"vs_tank", Kind::Number},
    {"counter", Kind::Number},
    {"name", Kind::Text},
    {"desc", Kind::Text},
    {"mult", Kind::Number},
    {"shield", Kind::Number},
    {"taunt", Kind::Whole},
    {"heal", Kind::Number},
    {"stun_chance", Kind::Number},
    {"shield_break", Kind::Flag},
    {"burn_turns", Kind::Whole},
    {"burn_pct", Kind::Number},
    {"wound_turns", Kind::Whole},
    {"ally_shield", Kind::Number},
    {"team_shield", Kind::Number},
    {"strike", Kind::Number},
    {"cleanse", Kind::Flag},
    {"energy", Kind::Whole},
    {"drain", Kind::Whole},
    {"passive", Kind::Text},
    {"passive_awakened", Kind::Text},
    {"awakened", Kind::Kit},
};

// Walks the keys that are present and checks each against KIT_KEYS; no key is required here, so
// callers that need a name or description test for it themselves. The ASSERT macros return from
// the current function only, which must be void: a fatal failure in a nested kit ends that inner
// call, and the outer loop goes on with its next key.
void check_kit(const Record& kit, bool nested) {
    ASSERT_TRUE(kit.is_object());
    for (const auto& [key, value] : kit.items()) {
        SCOPED_TRACE(key);
        const auto known = KIT_KEYS.find(key);
        // Stops before known->second is read through an end iterator. A new kit key therefore has
        // to be added to KIT_KEYS, or any file that uses it fails here.
        ASSERT_TRUE(known != KIT_KEYS.end()) << "unknown kit key";
        switch (known->second) {
            case Kind::Whole:
                // Only the type is checked, so a negative whole number passes, while 2.0 fails
                // because JSON stores it as a floating value.
                EXPECT_TRUE(value.is_number_integer());
                break;
            case Kind::Number:
                // Whole numbers count as numbers too, so 1 is as good as 1.0. The check is fatal
                // because get<double>() throws on a value that is not a number.
                ASSERT_TRUE(value.is_number());
                EXPECT_GE(value.get<double>(), 0.0);
                break;
            case Kind::Text:
                EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty());
                break;
            case Kind::Flag:
                EXPECT_TRUE(value.is_boolean());
                break;
            case Kind::Kit:
                EXPECT_FALSE(nested) << "an awakened kit has no awakened kit of its own";
                // Going down only from an outer kit limits the recursion to one level, however
                // deeply the file nests its kits.
                if (!nested) check_kit(value, true);
                break;
        }
    }
    // The loop has already refused negative values, so this closes the range to 0 through 1.
    // has_key() has to come first, because [] on a const record must not be given an absent key.
    if (has_key(kit, "stun_chance") && kit["stun_chance"].is_number()) {
        EXPECT_LE(kit["stun_chance"].get<double>(), 1.0);
    }
}

TEST(PackagedKits, KitsBelongToKnownFightersAndHoldValuesOfTheirKind) {
    // Kept in a local so that the reference to its "heroes" part stays valid through the test.
    const Record file = PackagedFiles::data("combat_kits");
    const Record& kits = get_object(file, "heroes");
    ASSERT_FALSE(kits.empty());
    const auto owners = kit_owner_ids();
    for (const auto& [id, kit] : kits.items()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(owners.count(id)) << "no hero or monster of that id";
        check_kit(kit, false);
    }
}

TEST(PackagedKits, BossMechanicsCarryNameAndDescription) {
    const Record file = PackagedFiles::data("combat_kits");
    const Record& bosses = get_object(file, "bosses");
    EXPECT_GE(bosses.size(), 4u) << "the weekly trials rotate through several mechanics";
    for (const auto& [id, kit] : bosses.items()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(is_art_id(id));
        EXPECT_TRUE(is_text(kit, "name"));
        EXPECT_TRUE(is_text(kit, "desc"));
        // check_kit() accepts this key on an outer kit, so the ban for bosses needs a check of its
        // own.
        EXPECT_FALSE(has_key(kit, "awakened")) << "a boss mechanic is never awakened";
        check_kit(kit, false);
    }
}

TEST(PackagedKits, TrialRotationNamesKnownMonstersAndMechanics) {
    // GTEST_SKIP returns from the test, so nothing below runs when the file is absent.
    if (!PackagedFiles::exists("data/trials.json")) GTEST_SKIP() << "no trials file packaged";
    const Record trials = PackagedFiles::data("trials");
    const Record kits = PackagedFiles::data("combat_kits");
    const StageData data;
    const Record& rotation = get_array(trials, "rotation");
    ASSERT_FALSE(rotation.empty());
    for (const auto& week : rotation) {
        const std::string mechanic = get_string(week, "mechanic");
        SCOPED_TRACE(mechanic);
        EXPECT_TRUE(has_key(data.monsters(), get_string(week, "monster")))
            << get_string(week, "monster");
        // The mechanic is proved to exist through its name and description, the two texts that the
        // boss test asks of each entry.
        const Record& kit = get_object(get_object(kits, "bosses"), mechanic);
        EXPECT_TRUE(is_text(kit, "name"));
        EXPECT_TRUE(is_text(kit, "desc"));
    }
}

TEST(PackagedAwakening, StepsCostsTowerStonesAndPassives) {
    const Record& cfg = AwakeningConfig::cfg();
    ASSERT_TRUE(is_whole(cfg, "max"));
    const int top = AwakeningConfig::max_awakening();
    // The highest awakening is pinned, not just bounded: raising it in the file fails here until
    // this number is changed as well.
    EXPECT_EQ(top, 6) << "the growth actions stop at E6";
    ASSERT_TRUE(is_whole(cfg, "base_level"));
    ASSERT_TRUE(is_whole(cfg, "levels_per_awakening"));
    EXPECT_GE(AwakeningConfig::max_level(0), 1);
    EXPECT_GE(get_int(cfg, "levels_per_awakening"), 0);

    // Rarities are texts because they are keys of a JSON object; std::stoi turns them back into
    // numbers for the rule call below.
    for (const char* rarity : {"3", "4", "5"}) {
        SCOPED_TRACE(rarity);
        const Record& list = get_array(get_object(cfg, "cost"), rarity);
        // One cost for each awakening step, so with a top of 6 each rarity lists six.
        EXPECT_EQ(list.size(), static_cast<size_t>(top));
        for (const auto& stones : list) EXPECT_TRUE(stones.is_number_integer());
        // Targets run from 1 to the top because awakening 0 is where a hero starts. The cost is
        // asked of the rule itself, so its way of reading the list is tested along with the
        // numbers.
        for (int target = 1; target <= top; ++target) {
            EXPECT_GT(AwakeningConfig::cost(std::stoi(rarity), target), 0) << target;
        }
    }

    const Record& tower = get_object(cfg, "tower");
    for (const char* key : {"first_clear_base", "replay_base"}) {
        ASSERT_TRUE(is_whole(tower, key)) << key;
        EXPECT_GE(get_int(tower, key), 0) << key;
    }
    for (const char* key : {"first_clear_per_floors", "replay_per_floors"}) {
        ASSERT_TRUE(is_whole(tower, key)) << key;
        EXPECT_GE(get_int(tower, key), 1) << key;
    }

    const std::set<std::string> bonus_keys(BONUS_KEYS.begin(), BONUS_KEYS.end());
    const Record& steps = get_array(cfg, "passives");
    EXPECT_FALSE(steps.empty());
    for (const auto& step : steps) {
        SCOPED_TRACE(get_string(step, "name"));
        EXPECT_TRUE(is_text(step, "name"));
        ASSERT_TRUE(is_whole(step, "at"));
        // Both ends are allowed: a passive may be there from awakening 0 or arrive with the last
        // step.
        EXPECT_GE(get_int(step, "at"), 0);
        EXPECT_LE(get_int(step, "at"), top);
        // Decides what the keys of "values" have to be: role ids for "role", element ids for
        // "element", and for anything else the single key "all".
        const std::string by = get_string(step, "by");
        const Record& values = get_object(step, "values");
        EXPECT_FALSE(values.empty());
        for (const auto& [key, entry] : values.items()) {
            SCOPED_TRACE(key);
            if (by == "role") {
                EXPECT_TRUE(listed(CombatConfig::ROLES, key));
            } else if (by == "element") {
                EXPECT_TRUE(listed(CombatConfig::ELEMENTS, key));
            } else {
                EXPECT_EQ(key, "all");
            }
            EXPECT_TRUE(is_text(entry, "text"));
            for (const auto& [bonus, value] : entry.items()) {
                // The text sits among the bonuses in the same object and was checked above, so it
                // is passed over here.
                if (bonus == "text") continue;
                EXPECT_TRUE(bonus_keys.count(bonus)) << bonus;
                EXPECT_TRUE(value.is_number_integer()) << bonus;
            }
        }
    }
}

// The power of a team of catalogue heroes, all at one awakening and level, fighting for camp.
int64_t team_power(const std::vector<Record>& team, int awakening, int level,
                   const std::string& camp) {
    // Created as an array so that an empty team is still handed on as an empty list instead of a
    // null record.
    Record units = Record::array();
    for (const auto& h : team) units.push_back(StageData::hero_unit(h, awakening, level, camp));
    return StageData::team_power(units);
}

std::vector<Record> starters() {
    const auto by_id = heroes_by_id();
    std::vector<Record> out;
    for (const auto& id : STARTERS) {
        // A missing starter is left out instead of throwing; the balance test then notices that
        // fewer than four came back.
        if (by_id.count(id)) out.push_back(by_id.at(id));
    }
    return out;
}

// The four catalogue heroes strongest at their highest awakening and level.
std::vector<Record> best_heroes(int awakening, int level) {
    std::vector<std::pair<int64_t, Record>> ranked;
    // Each hero is measured as a team of one with no camp, so the ranking ignores anything gained
    // by fighting together.
    for (const auto& h : heroes()) ranked.emplace_back(team_power({h}, awakening, level, ""), h);
    // Highest power first. The stable sort keeps heroes of equal power in catalogue order, so the
    // chosen team does not depend on how ties happen to fall.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Record> out;
    for (size_t i = 0; i < ranked.size() && i < 4; ++i) out.push_back(ranked[i].second);
    return out;
}

TEST(PackagedBalance, StartersOpenTheCampaignButCannotForceAnyChapterEnd) {
    const StageData data;
    const auto team = starters();
    ASSERT_EQ(team.size(), 4u);
    const int64_t bare = team_power(team, 0, 1, "");
    EXPECT_GE(bare, StageData::team_power(data.enemy_units(0))) << "the first fight is won";

    // The camp that favours them most, and a quarter more for synergies and starter gear.
    int64_t strongest = bare;
    // Starting from the campless power, the maximum can only grow, so a camp that weakens the team
    // has no effect.
    for (const auto& camp : CAMPS) strongest = std::max(strongest, team_power(team, 0, 1, camp));
    // Multiplying before dividing keeps the integer rounding small: 1001 * 5 / 4 gives 1251, while
    // 1001 / 4 * 5 would give 1250.
    const int64_t padded = strongest * 5 / 4;
    for (size_t c = 0; c < data.chapters().size(); ++c) {
        // The end is exclusive, so the last stage is one before it: an end of 10 gives stage index
        // 9.
        const int last = data.chapter_end(static_cast<int>(c)) - 1;
        EXPECT_LT(padded, StageData::team_power(data.enemy_units(last)))
            << "chapter " << c + 1 << " ends with stage " << last;
    }
}

TEST(PackagedBalance, OnlyAwakenedHeroesReachTheWholeCampaign) {
    const StageData data;
    const int top = AwakeningConfig::max_awakening();
    const int cap = AwakeningConfig::max_level(top);
    // The team is chosen and measured at the same awakening and level, with no camp to help it.
    const int64_t raised = team_power(best_heroes(top, cap), top, cap, "");
    for (int i = 0; i < data.stage_count(); ++i) {
        // Each stage is compared, not just the last, so a peak of enemy power in mid-campaign is
        // caught too.
        EXPECT_GE(raised, StageData::team_power(data.enemy_units(i)))
            << "stage " << get_string(data.stage(i), "id");
    }
    // Without awakening the level cap holds even the best heroes below the last stage.
    const int64_t unawakened = team_power(best_heroes(0, AwakeningConfig::max_level(0)), 0,
                                          AwakeningConfig::max_level(0), "");
    // Here the last stage alone counts. The unawakened team was ranked afresh at its own level
    // cap, since the strongest four there need not be the strongest four when fully awakened.
    EXPECT_LT(unawakened, StageData::team_power(data.enemy_units(data.stage_count() - 1)));
}

}  // namespace
}  // namespace ardanel
