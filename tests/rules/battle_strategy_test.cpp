// Team presets (cleaning, gear snapshot and restoration, names) and the stage challenges judged
// on battle results.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "rules/strategy_config.h"

namespace ardanel {
namespace {

// Order matters in "elements": a stage number modulo the list's length picks the entry. "rounds"
// is an upper limit that still counts when reached, and "count" is the number of the player's
// units that must share the stage's element.
const char* STRATEGY = R"({
  "team_presets": 3,
  "elements": ["Feu", "Eau", "Vent"],
  "challenges": [
    {"id": "survival", "name": "Sans perte", "gems": 10},
    {"id": "speed", "name": "Rapide", "gems": 20, "rounds": 5},
    {"id": "element", "name": "Élément", "gems": 30, "count": 2}
  ],
  "repeat_max": 10,
  "supports_per_day": 3
})";

class Strategy : public ::testing::Test {
  protected:
    // gtest builds a new fixture object for each test, so a test that swaps the file with set()
    // does not change what the next one starts from.
    testing::ScopedPackagedOverride file{{{"data/strategy.json", STRATEGY}}};
};

// Ownership is read from the keys alone, since the hero records are empty. "zz" is absent on
// purpose, so the first preset case can show it being dropped.
const Record OWNED = parse_json(R"({"a": {}, "b": {}, "c": {}, "d": {}, "e": {}})");

// Duplicates and unowned heroes go before the limit of four is applied: in the first case the
// second "a" and "zz" leave, so "d" still fits and "e" is cut. The result has three lists whatever
// comes in: extra ones are cut, missing ones become empty, and an entry that is not a list counts
// as empty.
TEST_F(Strategy, PresetsKeepFourDistinctOwnedHeroesPerSlot) {
    const struct {
        const char* raw;
        const char* cleaned;
    } cases[] = {
        {R"([["a", "a", "zz", "b", "c", "d", "e"]])", R"([["a","b","c","d"],[],[]])"},
        {R"([["a"], ["b"], ["c"], ["d"], ["e"]])", R"([["a"],["b"],["c"]])"},
        {R"([[], "b", {"x": 1}])", R"([[],[],[]])"},
        {R"("nothing")", R"([[],[],[]])"},
        {R"([["e", 5, null, "d"]])", R"([["e","d"],[],[]])"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dump_json(StrategyConfig::clean_presets(parse_json(c.raw), OWNED)), c.cleaned)
            << c.raw;
    }
}

// Runs of blanks shrink to one space before the cut, not after. "Les   vingt-trois lettres  et
// plus" would lose the last "s" if its raw text were cut at 24; once collapsed, the 24th character
// is the space after "lettres", which is trimmed. The limit counts code points, so 24 "é" stay
// although they take 48 bytes in UTF-8. A blank or non-text value gives "Équipe" and the slot plus
// one.
TEST_F(Strategy, PresetNames) {
    const struct {
        Record value;
        int slot;
        const char* name;
    } cases[] = {
        {Record("  Mon\téquipe \n du  soir "), 0, "Mon équipe du soir"},
        {Record("   "), 1, "Équipe 2"},
        {Record(42), 2, "Équipe 3"},
        {Record("éééééééééééééééééééééééééééééé"), 0, "éééééééééééééééééééééééé"},
        // Cut at 24 code points just after a word: the space that followed goes too.
        {Record("ééééééééééééééééééééééé suite"), 0, "ééééééééééééééééééééééé"},
        {Record("Les   vingt-trois lettres  et plus"), 0, "Les vingt-trois lettres"},
        {Record("vingt-quatre lettres ici puis"), 0, "vingt-quatre lettres ici"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrategyConfig::clean_name(c.value, c.slot), c.name) << c.value;
        // What a load makes reads back the same at the next load.
        EXPECT_EQ(StrategyConfig::clean_name(Record(c.name), c.slot), c.name) << c.value;
    }
    // The number 3 sits at index 1, so that place gets its default "Équipe 2". "C" is a fourth
    // name for three presets and is dropped.
    EXPECT_EQ(dump_json(StrategyConfig::clean_names(parse_json(R"(["A", 3, "B", "C"])"))),
              R"(["A","Équipe 2","B"])");
    EXPECT_EQ(dump_json(StrategyConfig::clean_names(Record())),
              R"(["Équipe 1","Équipe 2","Équipe 3"])");
}

// Addresses are compared rather than contents, because a second parse would give equal contents
// too. After set(), the number of names returned by clean_names() shows which "team_presets" was
// read.
TEST_F(Strategy, TheFileIsReadOncePerGenerationOfThePackagedFiles) {
    const Record* first = &StrategyConfig::config();
    EXPECT_EQ(&StrategyConfig::config(), first);
    EXPECT_EQ(get_int(StrategyConfig::config(), "team_presets"), 3);
    file.set("data/strategy.json", R"({"team_presets": 5})");
    EXPECT_EQ(StrategyConfig::clean_names(Record()).size(), 5u);
    // Going back to the first text counts as a change as well: a stale copy would still give 5
    // names here.
    file.set("data/strategy.json", STRATEGY);
    EXPECT_EQ(StrategyConfig::clean_names(Record()).size(), 3u);
}

TEST_F(Strategy, GearSnapshotAndItsCleaning) {
    const Record items = parse_json(R"([
        {"uid": "i1", "slot": "arme", "hero": "a"}, {"uid": "i2", "slot": "armure", "hero": "a"},
        {"uid": 7, "slot": "talisman", "hero": "b"}, {"uid": "i4", "slot": "arme", "hero": ""}])");
    // The numeric uid 7 is saved as the text "7". "i4" has no wearer and appears nowhere, while
    // "c" wears nothing but still gets an empty entry.
    EXPECT_EQ(dump_json(StrategyConfig::gear_snapshot(items, parse_json(R"(["a", "b", "c"])"))),
              R"({"a":{"arme":"i1","armure":"i2"},"b":{"talisman":"7"},"c":{}})");
    const Record raw = parse_json(R"([{"a": {"arme": "i1", "armure": 5}, "b": {"arme": "i9"},
                                        "c": "x"}, "bad"])");
    const Record presets = parse_json(R"([["a", "c"], ["b"], []])");
    // Each gear map is checked against the preset at the same index. In the first, "a" keeps
    // "arme" but loses the non-text uid 5, "b" goes because preset 0 does not hold it, and "c"
    // goes because "x" is not a map. The text "bad" and the missing third map both become empty
    // maps.
    EXPECT_EQ(dump_json(StrategyConfig::clean_preset_gear(raw, presets)),
              R"([{"a":{"arme":"i1"}},{},{}])");
}

TEST_F(Strategy, RestoringGearMovesItemsBackAndForgetsLostOnes) {
    Record items = parse_json(R"([
        {"uid": "i1", "slot": "arme", "hero": "b"},
        {"uid": "i2", "slot": "armure", "hero": "a"},
        {"uid": "i3", "slot": "talisman", "hero": ""},
        {"uid": "i5", "slot": "arme", "hero": "a"}])");
    // i1 now worn by b goes back to a (a's own arme i5 goes to the bag); i2 is already worn;
    // i3 changed slot; i4 was recycled.
    Record saved = parse_json(R"({"a": {"arme": "i1", "armure": "i2", "anneau": "i3",
                                        "talisman": "i4"}})");
    const GearRestore r = StrategyConfig::restore_gear(items, saved);
    // Only i1 counts as moved: i2 was already on "a", and sending i5 to the bag is not counted.
    // The two missing ones are i3, whose slot no longer matches "anneau", and i4, which is not in
    // the list.
    EXPECT_EQ(r.moved, 1);
    EXPECT_EQ(r.missing, 2);
    // Both arguments are edited in place. The two lost entries leave the saved map, so a later
    // load from it no longer reports them.
    EXPECT_EQ(dump_json(saved), R"({"a":{"arme":"i1","armure":"i2"}})");
    EXPECT_EQ(items[0]["hero"], "a");
    // An empty "hero" means the bag. i5 has to leave "a" because it shares the slot "arme" with
    // the returning i1.
    EXPECT_EQ(items[3]["hero"], "");
    EXPECT_EQ(items[1]["hero"], "a");
    EXPECT_EQ(StrategyConfig::gear_text(r.to_record()),
              "Équipe chargée · 1 pièce rééquipée · 2 pièces introuvables (recyclées ?).");
}

// An absent count reads as 0, and a count of 0 leaves its part out of the sentence. Each part
// agrees with its own number, so 3 gives "pièces rééquipées" and 1 gives "pièce introuvable
// (recyclée ?)".
TEST_F(Strategy, GearText) {
    const struct {
        const char* gear;
        const char* text;
    } cases[] = {
        {R"({"moved": 0, "missing": 0})", "Équipe chargée."},
        {R"({})", "Équipe chargée."},
        {R"({"moved": 3})", "Équipe chargée · 3 pièces rééquipées."},
        {R"({"missing": 1})", "Équipe chargée · 1 pièce introuvable (recyclée ?)."},
    };
    for (const auto& c : cases) EXPECT_EQ(StrategyConfig::gear_text(parse_json(c.gear)), c.text);
}

// A result with the player's units first: hp in the last snapshot, elements in "units".
Record result(const char* winner, int rounds, std::vector<int> hp,
              std::vector<const char*> elements) {
    Record units = Record::array();
    Record rows = Record::array();
    // "units" and "rows" are matched by index, so both are filled in the same pass. The loop runs
    // over hp, so elements must be at least as long.
    for (size_t i = 0; i < hp.size(); ++i) {
        units.push_back(Record{{"element", elements[i]}});
        rows.push_back(Record{{"hp", hp[i]}, {"max_hp", 100}});
    }
    Record events = Record::array();
    events.push_back(Record{{"type", "snapshot"}, {"units", rows}});
    Record r = Record::object();
    r["winner"] = winner;
    r["rounds"] = rounds;
    r["events"] = events;
    r["units"] = units;
    // The first three entries are the player's, and those after them are enemies.
    r["attackers"] = 3;
    return r;
}

// In "all three", the 0 hp belongs to the enemy at index 3, so survival holds; 5 rounds equal the
// limit, and two of the three attackers are "Eau". In "a hero fell", the second "Eau" is the
// enemy's, which leaves one and misses the count of 2. A lost or timed-out fight meets nothing,
// even with enough "Eau" units.
TEST_F(Strategy, ChallengesMetByAResult) {
    using Ids = std::vector<std::string>;
    const struct {
        const char* name;
        Record result;
        Ids met;
    } cases[] = {
        {"all three",
         result("player", 5, {10, 5, 1, 0}, {"Eau", "Eau", "Feu", "Eau"}),
         {"survival", "speed", "element"}},
        {"a hero fell",
         result("player", 4, {10, 0, 1, 50}, {"Eau", "Feu", "Feu", "Eau"}),
         {"speed"}},
        {"slow, enemies of the element do not count",
         result("player", 6, {10, 5, 1, 0}, {"Eau", "Feu", "Vent", "Eau"}),
         {"survival"}},
        {"lost", result("enemy", 2, {0, 0, 0, 50}, {"Eau", "Eau", "Eau", "Eau"}), {}},
        {"timeout", result("timeout", 25, {10, 5, 1, 50}, {"Eau", "Eau", "Eau", "Eau"}), {}},
    };
    // Stage 4 asks for "Eau" (4 modulo 3 gives the second element).
    EXPECT_EQ(StrategyConfig::element(4), "Eau");
    EXPECT_EQ(StrategyConfig::element(0), "Feu");
    for (const auto& c : cases) EXPECT_EQ(StrategyConfig::completed(4, c.result), c.met) << c.name;
}

TEST_F(Strategy, ChallengesPayOncePerStage) {
    Record done = parse_json(R"({"4": ["survival", "element"], "7": ["speed"]})");
    const Record all = result("player", 5, {10, 5, 1, 0}, {"Eau", "Eau", "Feu", "Eau"});
    // Stage 4 already has survival and element recorded, so only speed is new and pays 20.
    const ChallengeAward first = StrategyConfig::award(done, 4, all);
    EXPECT_EQ(first.ids, (std::vector<std::string>{"speed"}));
    EXPECT_EQ(first.gems, 20);
    // award() writes the new id into the map itself, at the end of the stage's list. That record
    // is what makes the same result pay 0 on the next call.
    EXPECT_EQ(dump_json(done["4"]), R"(["survival","element","speed"])");
    EXPECT_EQ(StrategyConfig::award(done, 4, all).gems, 0);
    // Stage 1 has no entry yet and 1 modulo 3 also asks for "Eau", so all three pay: 10 + 20 + 30
    // = 60.
    const ChallengeAward fresh = StrategyConfig::award(done, 1, all);
    EXPECT_EQ(fresh.ids, (std::vector<std::string>{"survival", "speed", "element"}));
    EXPECT_EQ(fresh.gems, 60);
    EXPECT_EQ(dump_json(fresh.to_record()), R"({"ids":["survival","speed","element"],"gems":60})");
    // A progress value that is not a map does not block payment. No unit is "Vent", so stage 2
    // pays survival and speed, 10 + 20.
    Record not_a_map = Record::array();
    EXPECT_EQ(StrategyConfig::award(not_a_map, 2, all).gems, 30);  // stage 2 asks for "Vent"
}

}  // namespace
}  // namespace ardanel
