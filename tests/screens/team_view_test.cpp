// The team screen's pure helpers, by tables: the collection's orders and filters, the preset
// information, the synergy line, the seal line, the level section and the awakening panel.
#include "screens/team_view.h"

#include <gtest/gtest.h>

#include "state/player_data_fixture.h"

namespace ardanel {
namespace {

using testing::PlayerSession;

// Builds hero records by hand, passes them to the screen's helpers and compares the results with
// tables of expected rows. The sorting and filtering cases reduce each result to its list of ids,
// so one comparison covers both content and order. The preset and synergy cases start from a
// player session and overwrite parts of its data before calling the helper, while the hero sheet
// cases need just plain numbers and parsed JSON. Checks are EXPECT macros, so a failing row does
// not stop the later ones, and many stream the row's input or text to tell which one failed.
Record unit(const char* id, const char* name, int rarity, int awakening, int level, int hp,
            const char* camp = "Lumière", const char* element = "Feu", const char* role = "Tank") {
    Record u{{"id", id},       {"name", name},   {"role", role},         {"element", element},
             {"rarity", rarity}, {"awakening", awakening}, {"level", level}, {"camp", camp},
             {"allegiance", false}};
    // Attack and defence stay at zero and speed is the same for every unit, so hp alone makes the
    // power of two units differ. Tests that sort by power depend on this.
    u["stats"] = Record{{"hp", hp}, {"atk", 0}, {"def", 0}, {"spd", 100}};
    return u;
}

// Keeps the order of the records, which is what lets the sorting tests compare sequences and not
// just sets.
std::vector<std::string> ids(const Record& units) {
    std::vector<std::string> out;
    for (const Record& u : units) out.push_back(get_string(u, "id"));
    return out;
}

// ---- Sorting -----------------------------------------------------------------------------------

TEST(TeamViewSort, KeysLargerFirstThenNamesInCodePointOrder) {
    // Power is hp / 4 here: 400 → 100, 800 → 200.
    const Record units = Record::array({
        unit("a", "Zoé", 3, 0, 10, 400),
        unit("b", "Élise", 3, 0, 10, 400),   // "É" sorts after every ASCII letter
        unit("c", "Anne", 3, 0, 10, 400),
        unit("d", "Marc", 5, 0, 1, 800),
        unit("e", "Bob", 5, 2, 1, 400),
        unit("f", "Carl", 5, 2, 1, 800),
        unit("g", "Dan", 4, 6, 30, 400),
    });
    struct Row {
        const char* mode;
        std::vector<std::string> order;
    };
    // Level ties show that power comes before the name: f, d and e are all level 1, and e (Bob,
    // power 100) ends behind f (Carl, 200) and d (Marc, 200) although Bob is first by name. Rarity
    // outranks awakening, so g with rarity 4 and awakening 6 stays below d with rarity 5 and
    // awakening 0. An unknown mode gives the same order as power.
    const Row rows[] = {
        {"power", {"f", "d", "c", "e", "g", "a", "b"}},
        // Rarity ties broken by awakening, then power, then the name.
        {"rarity", {"f", "e", "d", "g", "c", "a", "b"}},
        {"level", {"g", "c", "a", "b", "f", "d", "e"}},
        {"unknown", {"f", "d", "c", "e", "g", "a", "b"}},
    };
    for (const Row& row : rows) EXPECT_EQ(ids(sort_units(units, row.mode)), row.order) << row.mode;
}

// A null record or an object in place of the list gives an empty result, and entries that are not
// objects are dropped, so the string and the number around "a" disappear.
TEST(TeamViewSort, OddListsGiveWhatTheyHold) {
    EXPECT_TRUE(sort_units(Record(), "power").empty());
    EXPECT_TRUE(sort_units(Record::object(), "power").empty());
    const Record mixed = Record::array({Record("x"), unit("a", "A", 3, 0, 1, 4), Record(3)});
    EXPECT_EQ(ids(sort_units(mixed, "level")), std::vector<std::string>{"a"});
}

// ---- Filtering ---------------------------------------------------------------------------------

TEST(TeamViewFilter, SearchAndFiltersCombine) {
    Record nocamp = unit("n", "Nomade", 3, 0, 1, 4, "", "Eau", "Soutien");
    // Removes the key altogether, so that a missing camp is tested beside the empty camp of "d".
    // Both must behave alike under a camp filter.
    nocamp.erase("camp");
    const Record units = Record::array({
        unit("a", "Élodie", 3, 0, 1, 4, "Lumière", "Feu", "Tank"),
        unit("b", "Elric", 4, 0, 1, 4, "Ombre", "Eau", "Attaquant"),
        unit("c", "Bérénice", 5, 0, 1, 4, "Ombre", "Vent", "Contrôle"),
        unit("d", "Ferdinand", 5, 0, 1, 4, "", "Eau", "Soutien"),
        nocamp,
    });
    struct Row {
        const char* search;
        UnitFilters filters;
        std::vector<std::string> shown;
    };
    // All the filters and the search must match at once: "nand" with role Soutien leaves d, since
    // n has the role but not the text. The search matches inside the name, as "É" finds both
    // Élodie and Bérénice. A filter with an empty value is ignored, whereas a value no unit has
    // gives an empty list.
    const Row rows[] = {
        {"", {}, {"a", "b", "c", "d", "n"}},
        {"   ", {}, {"a", "b", "c", "d", "n"}},      // spaces only filter nothing
        {"  el ", {}, {"b"}},                          // trimmed; "é" is no "e"
        {"É", {}, {"a", "c"}},                         // case ignored, accents kept
        {"é", {}, {"a", "c"}},
        {"", {{"camp", "Lumière"}}, {"a"}},
        {"", {{"camp", "Ombre"}}, {"b", "c"}},         // no camp: hidden by both entries
        {"", {{"rarity", "5"}}, {"c", "d"}},
        {"", {{"rarity", "5"}, {"element", "Eau"}}, {"d"}},
        {"", {{"role", "Soutien"}, {"element", ""}}, {"d", "n"}},
        {"nand", {{"role", "Soutien"}}, {"d"}},
        {"", {{"role", "Inconnu"}}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ids(filter_units(units, QString::fromUtf8(row.search), row.filters)), row.shown)
            << row.search;
    }
}

// ---- Presets and synergies ---------------------------------------------------------------------

TEST(TeamViewPreset, EmptySlotNamesAndPieceCounts) {
    PlayerSession s(false);
    PlayerData& p = *s.player;
    p.team_presets = parse_json(R"([[], ["brann", "pip"], ["ilo"], ["elwin"], ["inconnu", "pip"]])");
    // Runs parallel to the presets: the entry at an index holds the gear of the preset at that
    // index, keyed by hero and then by gear slot. Keep both lists in step when adding a case.
    p.team_preset_gear = parse_json(R"([{}, {}, {"ilo": {"arme": "i1"}},
        {"elwin": {"arme": "i1", "armure": "i2"}}, {"pip": "x"}])");
    const char* second0 = "Aucun équipement mémorisé : touche « Enregistrer ici » pour l'ajouter.";
    struct Row {
        int slot;
        bool empty;
        std::string text;
    };
    // An index past the end or below zero reads as an empty slot, just like a preset with no
    // heroes. The piece count also picks the wording: one entry in Ilo's map gives "1 pièce", two
    // in Elwin's give "2 pièces", and zero replaces the sentence with the invitation to save.
    const Row rows[] = {
        {0, true, "Emplacement vide"},
        {9, true, "Emplacement vide"},
        {-1, true, "Emplacement vide"},
        {1, false, std::string("Enregistrée : Brann, Pip\n") + second0},
        {2, false,
         "Enregistrée : Ilo\nÉquipement mémorisé : 1 pièce (runes comprises), remis en place en "
         "utilisant l'équipe."},
        {3, false,
         "Enregistrée : Elwin\nÉquipement mémorisé : 2 pièces (runes comprises), remis en place en "
         "utilisant l'équipe."},
        // Unknown heroes are left out; gear that is no slot map counts nothing.
        {4, false, std::string("Enregistrée : Pip\n") + second0},
    };
    for (const Row& row : rows) {
        const PresetInfo info = preset_info(p, row.slot);
        EXPECT_EQ(info.empty, row.empty) << row.slot;
        EXPECT_EQ(info.text.toStdString(), row.text) << row.slot;
    }
}

TEST(TeamViewSynergy, NoneAndTwoActive) {
    PlayerSession s(false);
    PlayerData& p = *s.player;
    SynergyLine none = synergy_line(Record::array());
    EXPECT_FALSE(none.active);
    EXPECT_EQ(none.text.toStdString(),
              "Synergies : aucune. Astuce : 2 héros du même élément, un héros de chaque rôle ou 4 "
              "héros du même camp donnent des bonus.");
    // Brann and Margot share Terre, and the four roles are there.
    p.collection["margot"] = 1;
    // Margot is given a copy and a level before her record is asked for below, because the team is
    // built from the player's own data.
    p.levels["margot"] = 1;
    const SynergyLine two = synergy_line(p.units_of(Record::array({"brann", "margot", "elwin", "ilo"})));
    EXPECT_TRUE(two.active);
    EXPECT_TRUE(two.text.startsWith(QStringLiteral("Synergies : "))) << two.text.toStdString();
    // Active synergies are joined by this separator, so one occurrence means exactly two of them:
    // the shared element and the complete team.
    EXPECT_EQ(two.text.count(QStringLiteral(" · ")), 1) << two.text.toStdString();
    EXPECT_TRUE(two.text.contains(QStringLiteral("Équipe complète (PV +6 %, +10 énergie au départ)")))
        << two.text.toStdString();
}

// ---- Hero sheet texts --------------------------------------------------------------------------

TEST(TeamViewSheet, SealByAwakening) {
    // Indexed by awakening from 0 to 6, so the table needs seven entries to match the loop. The
    // text is empty up to 2, stays the same from 3 to 5 and changes at 6, the one value that also
    // sets the accomplished flag.
    const char* seals[] = {"", "", "", "Sceau éveillé · E3", "Sceau éveillé · E3", "Sceau éveillé · E3",
                           "Sceau accompli · E6"};
    for (int e = 0; e <= 6; ++e) {
        EXPECT_EQ(seal_line(e).text.toStdString(), seals[e]) << e;
        EXPECT_EQ(seal_line(e).accomplished, e == 6);
    }
}

TEST(TeamViewSheet, LevelSectionBelowAndAtTheCap) {
    struct Row {
        int level, cap, awakening;
        const char* cost;
        bool can;
        int next_cap;
        bool at_cap;
        const char* line;
        bool hint;
    };
    // Below the cap the line shows the cost, with "potion" in the singular for 1 and the plural
    // for 3, and the hint appears when the level cannot be paid for. At the cap the cost is an
    // empty object and the line names the next cap instead: 50 leads to 60. At awakening 6 the
    // next cap equals the current one, 90, so no further awakening is suggested.
    const Row rows[] = {
        {10, 30, 0, R"({"gold": 1200, "potions": 1})", true, 40, false,
         "Niveau suivant : 1 200 or · 1 potion d'XP", false},
        {10, 30, 0, R"({"gold": 12500, "potions": 3})", false, 40, false,
         "Niveau suivant : 12 500 or · 3 potions d'XP", true},
        {50, 50, 2, "{}", false, 60, true,
         "Niveau maximum (50) : éveille ce héros pour monter jusqu'au niveau 60.", false},
        {90, 90, 6, "{}", false, 90, true, "Niveau maximum atteint.", false},
    };
    for (const Row& r : rows) {
        const LevelSection s = level_section(r.level, r.cap, r.awakening, parse_json(r.cost), r.can, r.next_cap);
        EXPECT_EQ(s.at_cap, r.at_cap) << r.line;
        EXPECT_EQ(s.line.toStdString(), r.line);
        EXPECT_EQ(s.can_level, r.can && !r.at_cap);
        EXPECT_EQ(!s.hint.isEmpty(), r.hint) << r.line;
    }
}

TEST(TeamViewSheet, AwakenPanelSteps) {
    // At awakening 6 there is no next step, so an empty step record is enough.
    const AwakenPanel max = awaken_panel(6, 90, Record::object(), 90);
    EXPECT_TRUE(max.maxed);
    EXPECT_EQ(max.title.toStdString(), "Éveil E6 / 6");
    EXPECT_EQ(max.line.toStdString(), "Éveil maximum : niveau 90 débloqué et tous les passifs actifs.");

    // One requirement is missing and the other met: 0 duplicates of the 1 needed, but 1500 stones
    // for a cost of 30. Each has its own flag, so the panel can show which one is blocking, and
    // the hint is filled while the step is not ready.
    const AwakenPanel no_dupe =
        awaken_panel(2, 50, parse_json(R"({"target": 3, "cost": 30, "dupes": 0, "stones": 1500, "ready": false})"), 60);
    EXPECT_EQ(no_dupe.line.toStdString(), "Prochain éveil (E3) : niveau maximum 50 → 60.");
    EXPECT_EQ(no_dupe.dupes.toStdString(), "Doublons : 0 / 1");
    EXPECT_FALSE(no_dupe.dupes_ok);
    EXPECT_EQ(no_dupe.stones.toStdString(), "1 500 / 30");
    EXPECT_TRUE(no_dupe.stones_ok);
    EXPECT_EQ(no_dupe.button.toStdString(), "Éveiller (E3)");
    EXPECT_FALSE(no_dupe.ready);
    EXPECT_FALSE(no_dupe.hint.isEmpty());

    // Stones exactly equal to the cost are enough, 10 for 10, and so are more duplicates than
    // needed, 2 for 1. Once ready, the hint must be empty.
    const AwakenPanel ready =
        awaken_panel(0, 30, parse_json(R"({"target": 1, "cost": 10, "dupes": 2, "stones": 10, "ready": true})"), 40);
    EXPECT_TRUE(ready.dupes_ok && ready.stones_ok && ready.ready);
    EXPECT_TRUE(ready.hint.isEmpty());
}

// Texts are compared byte for byte, and "l’ennemi" has a curly apostrophe where the other expected
// texts use straight ones, so retyping it would break the match. An unknown or empty role gives an
// empty line, not a default sentence.
TEST(TeamViewSheet, TargetingLineOfTheFourRolesOnly) {
    EXPECT_EQ(targeting_line("Attaquant").toStdString(), "Cible de la compétence : l’ennemi avec le moins de PV.");
    EXPECT_EQ(targeting_line("Tank").toStdString(), "La compétence protège ce héros et attire les attaques ennemies.");
    EXPECT_EQ(targeting_line("Soutien").toStdString(), "Cible de la compétence : tous les alliés encore en vie.");
    EXPECT_EQ(targeting_line("Contrôle").toStdString(), "Cible de la compétence : tous les ennemis encore en vie.");
    EXPECT_TRUE(targeting_line("Barde").isEmpty());
    EXPECT_TRUE(targeting_line("").isEmpty());
}

}  // namespace
}  // namespace ardanel
