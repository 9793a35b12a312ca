/*
 * Checks the cosmetic catalogue, who owns its pieces, how an avatar is cleaned and dressed for a
 * camp, and the titles and friend settings, all against small files written for these tests. The
 * fixture replaces six packaged files, and the lookups read from them. A piece is named by slot
 * and id in lookups, but by the single text "slot:id" in owned lists and in item_name(). Titles
 * are merged from four of the files, where the first file to define a key wins.
 */
#include "rules/cosmetic_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::ScopedPackagedOverride;

// Several entries exist for one edge case each: "armure" appears twice, "gratuite" costs 0 but
// belongs to an event, and "triche" has a negative price. The cape with an empty id is a real
// piece, the choice of wearing none, and it is also the default.
constexpr const char* COSMETICS = R"({
  "slots": [{"key": "outfit", "name": "Tenue"}, {"key": "hair_color", "name": "Couleur"},
            {"key": "cape", "name": "Cape"}],
  "items": {
    "outfit": [{"id": "eclaireur", "name": "Éclaireur"},
               {"id": "robe_aube", "name": "Robe de l'Aube", "camp": "Lumière"},
               {"id": "manteau_voile", "name": "Manteau du Voile", "camp": "Ombre"},
               {"id": "armure", "name": "Armure", "price": 300},
               {"id": "armure", "name": "Doublon", "price": 5},
               {"id": "gratuite", "name": "Robe de fête", "price": 0, "event": "fete"},
               {"id": "triche", "name": "Triche", "price": -50}],
    "hair_color": [{"id": "2a1d1a", "name": "Noir"}, {"id": "123456", "name": "Bleu nuit"}],
    "cape": [{"id": "", "name": "Aucune"}, {"id": "cape_aube", "name": "Cape de l'Aube"},
             {"id": "cape_voile", "name": "Cape du Voile"},
             {"id": "cape_fete", "name": "Cape de fête", "price": 40, "event": "fete"}]},
  "default": {"outfit": "eclaireur", "hair_color": "2a1d1a", "cape": ""}})";

class CosmeticConfigTest : public ::testing::Test {
  protected:
    // "champion" and "gladiateur" are each defined in two files to test which one wins, and
    // "cassé" holds a number where a map is expected.
    ScopedPackagedOverride files{{
        {"data/cosmetics.json", COSMETICS},
        {"data/pvp.json", R"({"titles": {"gladiateur": {"name": "Gladiateur", "how": "Arène"},
                                         "champion": {"name": "Champion", "how": "Or"}}})"},
        {"data/achievements.json",
         R"({"titles": {"grimpeur": {"name": "Grimpeur", "how": "Tour"},
                        "champion": {"name": "Faux champion", "how": "Succès"}}})"},
        {"data/trials.json", R"({"titles": {"vainqueur": {"name": "Vainqueur"}, "cassé": 3}})"},
        {"data/events.json",
         R"({"events": [], "titles": {"gladiateur": {"name": "Autre", "how": "Fête"},
                                      "porte": {"name": "Porte-lanterne", "how": "Fête",
                                                "event": "fete"}}})"},
        {"data/friends.json",
         R"({"daily_gift": {"gems": 5}, "max_friends": 30, "daily_gifts_max": 20})"},
    }};
};

// An unknown slot or id gives an empty result. The empty cape id is not unknown: it finds
// "Aucune".
TEST_F(CosmeticConfigTest, CatalogueLookups) {
    EXPECT_EQ(CosmeticConfig::slot_keys(),
              (std::vector<std::string>{"outfit", "hair_color", "cape"}));
    EXPECT_EQ(CosmeticConfig::slots()[2], parse_json(R"({"key": "cape", "name": "Cape"})"));
    EXPECT_EQ(CosmeticConfig::items("cape").size(), 4u);
    EXPECT_TRUE(CosmeticConfig::items("weapon").empty());
    EXPECT_EQ(get_string(CosmeticConfig::item("outfit", "armure"), "name"),
              "Armure");  // first match
    EXPECT_TRUE(CosmeticConfig::item("outfit", "inconnue").empty());
    EXPECT_EQ(get_string(CosmeticConfig::item("cape", ""), "name"), "Aucune");

    // A price of 0 does not prove that a piece exists: an unknown id, an unknown slot and the
    // negative price of "triche" all give 0. "armure" costs 300 and not 5, because its first entry
    // is used.
    const std::tuple<const char*, const char*, int64_t, const char*> pieces[] = {
        {"outfit", "armure", 300, ""},     {"outfit", "eclaireur", 0, ""},
        {"cape", "cape_fete", 40, "fete"}, {"outfit", "inconnue", 0, ""},
        {"outfit", "triche", 0, ""},       {"weapon", "epee", 0, ""},
    };
    for (const auto& [slot, id, price, event] : pieces) {
        EXPECT_EQ(CosmeticConfig::price(slot, id), price) << id;
        EXPECT_EQ(CosmeticConfig::event_of(slot, id), event) << id;
    }
}

// A known piece with no price and no event belongs to everyone. Any other has to be in the list as
// "slot:id", and being listed is not enough for an id the catalogue lacks, such as
// "outfit:inconnue".
TEST_F(CosmeticConfigTest, OwnershipOfFreeBoughtAndEventPieces) {
    const Record owned = parse_json(R"(["outfit:armure", "cape:cape_fete", "outfit:inconnue"])");
    const std::tuple<const char*, const char*, bool, bool> cases[] = {
        // slot, piece, owned with the list, owned with nothing
        {"outfit", "eclaireur", true, true},  {"cape", "", true, true},
        {"outfit", "armure", true, false},    {"cape", "cape_fete", true, false},
        {"outfit", "gratuite", false, false},  // a free event piece must be won
        {"outfit", "inconnue", false, false},
    };
    for (const auto& [slot, id, with, without] : cases) {
        EXPECT_EQ(CosmeticConfig::owns(owned, slot, id), with) << id;
        EXPECT_EQ(CosmeticConfig::owns(Record::array(), slot, id), without) << id;
    }
    // The owned value must be a list. The right key given as plain text owns nothing.
    EXPECT_FALSE(CosmeticConfig::owns(Record("outfit:armure"), "outfit", "armure"));
}

// A key is split into exactly one slot and one id. "cape:" has an empty id and finds "Aucune",
// while a key with no colon, with two, or with an unknown id comes back unchanged, so the caller
// still has a text to show.
TEST_F(CosmeticConfigTest, ItemNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"cape:cape_aube", "Cape de l'Aube"}, {"cape:", "Aucune"},
        {"cape_aube", "cape_aube"},           {"cape:cape_aube:x", "cape:cape_aube:x"},
        {"cape:inconnue", "cape:inconnue"},   {"", ""},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(CosmeticConfig::item_name(key), name) << key;
}

// Each slot is judged alone, so one bad piece does not cost the player the others: "armure" stays
// while "cape_inconnue" falls back to the default cape. Unknown slots such as "wings" are dropped,
// and a value that is not a map gives the whole default.
TEST_F(CosmeticConfigTest, CleanKeepsKnownPiecesOverTheDefault) {
    const Record def = parse_json(R"({"outfit": "eclaireur", "hair_color": "2a1d1a", "cape": ""})");
    EXPECT_EQ(CosmeticConfig::default_avatar(), def);
    const std::pair<const char*, const char*> cases[] = {
        {R"({"outfit": "armure", "cape": "cape_inconnue"})",
         R"({"outfit": "armure", "hair_color": "2a1d1a", "cape": ""})"},
        {R"({"cape": "cape_voile", "wings": "or", "outfit": 4})",
         R"({"outfit": "eclaireur", "hair_color": "2a1d1a", "cape": "cape_voile"})"},
        // A colour code read back as a number still names its piece.
        {R"({"hair_color": 123456, "cape": ""})",
         R"({"outfit": "eclaireur", "hair_color": "123456", "cape": ""})"},
        {R"({"outfit": null, "hair_color": ["2a1d1a"]})", nullptr},
        {R"("robe_aube")", nullptr},
        {R"([1, 2])", nullptr},
        {"null", nullptr},
    };
    // A null second member stands for the default avatar.
    for (const auto& [given, cleaned] : cases) {
        EXPECT_EQ(CosmeticConfig::clean(parse_json(given)), cleaned ? parse_json(cleaned) : def)
            << given;
    }
}

// camp_look() returns just an outfit and a cape, so update() leaves the hair colour as it was. The
// capes in the test catalogue have no "camp" key, yet "cape_aube" and "cape_voile" are expected
// here, so their ids must not be renamed.
TEST_F(CosmeticConfigTest, CampLookDressesOutfitAndCape) {
    Record avatar = CosmeticConfig::clean(parse_json(R"({"hair_color": "123456"})"));
    avatar.update(CosmeticConfig::camp_look("Ombre"));
    EXPECT_EQ(avatar, parse_json(R"({"outfit": "manteau_voile", "hair_color": "123456",
                                     "cape": "cape_voile"})"));
    EXPECT_EQ(CosmeticConfig::camp_look("Lumière"),
              parse_json(R"({"outfit": "robe_aube", "cape": "cape_aube"})"));
    // A name that is not a camp gives an empty look, and updating an avatar with it would change
    // nothing.
    EXPECT_TRUE(CosmeticConfig::camp_look("Les deux").empty());
}

// The merge goes through pvp, achievements, trials, then events, and the expected list follows
// that order. "champion" keeps its arena name, and "cassé" is left out of the list because its
// entry is not a map.
TEST_F(CosmeticConfigTest, TitleCatalogueKeepsTheFirstEntryInFileOrder) {
    EXPECT_EQ(
        CosmeticConfig::all_titles(),
        (std::vector<std::string>{"gladiateur", "champion", "grimpeur", "vainqueur", "porte"}));
    EXPECT_EQ(CosmeticConfig::title_name("gladiateur"),
              "Gladiateur");  // the arena's, not the event's
    EXPECT_EQ(CosmeticConfig::title_name("champion"), "Champion");
    EXPECT_EQ(CosmeticConfig::title_how("grimpeur"), "Tour");
    // "vainqueur" has no "how", which reads as an empty text and does not remove the title.
    EXPECT_EQ(CosmeticConfig::title_how("vainqueur"), "");
    EXPECT_EQ(CosmeticConfig::title_name("cassé"), "");
    EXPECT_EQ(CosmeticConfig::title_name("inconnu"), "");
    EXPECT_EQ(get_string(CosmeticConfig::title_catalog()["porte"], "event"), "fete");

    files.set("data/events.json", R"({"events": []})");  // the event titles are optional
    // Only "porte" disappears, 5 - 1 = 4: "gladiateur" is also in the events file but came from
    // the arena.
    EXPECT_EQ(CosmeticConfig::all_titles().size(), 4u);
}

TEST_F(CosmeticConfigTest, FriendNumbers) {
    EXPECT_EQ(get_int(FriendConfig::cfg(), "max_friends"), 30);
    // The text is built from the "daily_gift" record, here 5 gems.
    EXPECT_EQ(FriendConfig::gift_text(), "5 gemmes");
}

}  // namespace
}  // namespace ardanel
