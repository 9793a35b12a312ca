/*
 * Checks what the wardrobe shows for a look being put together: which pieces are still missing and
 * what they cost, which pieces and titles are listed on a given day, and the tag and colour each
 * piece carries. The fixture replaces the cosmetics, events and achievements files together,
 * because an event piece or title names its event by id and takes its dates from the events file.
 * Swatch colours depend on the text alone and are tested without those files.
 */
#include "rules/wardrobe_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/cosmetic_config.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::ScopedPackagedOverride;

// The outfits cover the kinds of price: none, positive, 0 with an event, an event without a price,
// and negative. Under "cape" the empty id is a real entry, the choice of wearing none.
constexpr const char* COSMETICS = R"({
  "slots": [{"key": "outfit", "name": "Tenue"}, {"key": "hair_color", "name": "Couleur"},
            {"key": "cape", "name": "Cape"}],
  "items": {
    "outfit": [{"id": "eclaireur", "name": "Éclaireur"},
               {"id": "armure", "name": "Armure", "price": 1300},
               {"id": "fete", "name": "Robe de fête", "price": 0, "event": "noel"},
               {"id": "passe", "name": "Robe passée", "event": "ancien"},
               {"id": "triche", "name": "Triche", "price": -50}],
    "hair_color": [{"id": "2a1d1a", "name": "Noir"}, {"id": "bleu", "name": "Bleu", "price": 20}],
    "cape": [{"id": "", "name": "Aucune"}, {"id": "cape_or", "name": "Cape d'or", "price": 200}]},
  "default": {"outfit": "eclaireur", "hair_color": "2a1d1a", "cape": ""}})";

// The colour "rouge" is not six hex digits, so pieces of this event get the fallback colour in the
// tag test.
constexpr const char* EVENTS = R"({"events": [
  {"id": "noel", "name": "Noël", "start": "2026-12-21", "end": "2027-01-05", "color": "33aaff"},
  {"id": "ancien", "name": "Ancien", "start": "2026-01-01", "end": "2026-02-01", "color": "rouge"}]})";

class WardrobeViewTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so the override is set up afresh every
    // time.
    ScopedPackagedOverride files{{{"data/cosmetics.json", COSMETICS},
                                  {"data/events.json", EVENTS},
                                  {"data/achievements.json",
                                   R"({"titles": {"t_noel": {"name": "Lutin", "how": "Noël", "event": "noel"},
                                                  "t_fixe": {"name": "Fixe", "how": "Toujours"}}})"}}};
};

TEST_F(WardrobeViewTest, MissingPiecesAndTheirCost) {
    const Record draft = {{"outfit", "armure"}, {"hair_color", "bleu"}, {"cape", "cape_or"}};
    // Owned pieces are written as "slot:id". The blue hair is owned, so its 20 gems stay out of
    // the sum: 1300 + 200 = 1500.
    std::vector<MissingPiece> missing = missing_pieces(draft, Record::array({"hair_color:bleu"}));
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].name, "Armure");
    EXPECT_EQ(missing[1].slot, "cape");
    EXPECT_EQ(missing_cost(missing), 1500);
    // A negative price is free and owned; an event piece of price 0 is missing until won.
    missing = missing_pieces({{"outfit", "triche"}}, Record::array());
    EXPECT_TRUE(missing.empty());
    missing = missing_pieces({{"outfit", "fete"}}, Record::array());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].event, "noel");
    // Costing 0 does not make the event piece owned; the total alone cannot tell whether a look is
    // complete.
    EXPECT_EQ(missing_cost(missing), 0);

    EXPECT_FALSE(look_differs(draft, draft));
    Record other = draft;
    other["cape"] = "";
    EXPECT_TRUE(look_differs(draft, other));
}

TEST_F(WardrobeViewTest, ListedPiecesAndTitlesByDay) {
    const Record& fete = CosmeticConfig::item("outfit", "fete");
    const Record& passe = CosmeticConfig::item("outfit", "passe");
    EXPECT_TRUE(piece_listed(fete, false, "2026-12-01"));  // not begun: listed
    EXPECT_TRUE(piece_listed(fete, false, "2027-01-04"));
    EXPECT_FALSE(piece_listed(fete, false, "2027-01-05"));  // its end day
    // Owning a piece keeps it listed long after its event.
    EXPECT_TRUE(piece_listed(fete, true, "2027-06-01"));
    EXPECT_TRUE(piece_listed(passe, false, "2026-01-10"));
    EXPECT_FALSE(piece_listed(passe, false, "2026-03-01"));  // over
    Record lost = passe;
    // This changes a copy, so the catalogue entry keeps its event. An unknown event counts as over
    // unless the piece is owned.
    lost["event"] = "perdu";  // not in the catalogue
    EXPECT_FALSE(piece_listed(lost, false, "2026-01-10"));
    EXPECT_TRUE(piece_listed(lost, true, "2026-01-10"));
    EXPECT_TRUE(piece_listed(CosmeticConfig::item("outfit", "armure"), false, "2030-01-01"));
    EXPECT_TRUE(title_listed("t_noel", false, "2027-01-04"));
    EXPECT_FALSE(title_listed("t_noel", false, "2027-01-05"));
    EXPECT_TRUE(title_listed("t_noel", true, "2027-01-05"));
    EXPECT_TRUE(title_listed("t_fixe", false, "2099-01-01"));
}

TEST_F(WardrobeViewTest, Tags) {
    struct Case {
        const char* slot;
        const char* id;
        bool owned, worn;
        const char* text;
        TagTone tone;
        const char* color;
    };
    // "Portée" wins over every other text but leaves the tone alone: the armour worn without being
    // owned keeps the rarity tone. Owned gives the good tone, otherwise an event piece gets the
    // event tone and the rest rarity. The event colour is set whether or not the piece is owned.
    const std::vector<Case> cases = {
        {"outfit", "eclaireur", true, true, "Portée", TagTone::good, ""},
        {"outfit", "eclaireur", true, false, "Gratuit", TagTone::good, ""},
        {"outfit", "armure", true, false, "Possédée", TagTone::good, ""},
        {"outfit", "armure", false, false, "1 300 gemmes", TagTone::rarity, ""},
        {"outfit", "armure", false, true, "Portée", TagTone::rarity, ""},
        {"outfit", "triche", false, false, "Gratuit", TagTone::rarity, ""},
        {"outfit", "fete", false, false, "Événement", TagTone::event, "33aaff"},
        {"outfit", "fete", true, false, "Gagnée · souvenir", TagTone::good, "33aaff"},
        {"outfit", "fete", true, true, "Portée", TagTone::good, "33aaff"},
        {"outfit", "passe", false, false, "Événement", TagTone::event, "ff8a2a"},
    };
    for (const Case& c : cases) {
        const PieceTag t = piece_tag(c.slot, CosmeticConfig::item(c.slot, c.id), c.owned, c.worn);
        // The flags are printed too, since one id appears in several rows.
        EXPECT_EQ(t.text, c.text) << c.id << c.owned << c.worn;
        EXPECT_EQ(t.tone, c.tone) << c.id;
        EXPECT_EQ(t.color, c.color) << c.id;
    }
}

TEST(WardrobeView, Swatches) {
    EXPECT_EQ(swatch_color("2a1d1a"), "2a1d1a");
    EXPECT_EQ(swatch_color("ABCDEF"), "ABCDEF");
    // Only exactly six hex digits pass: "2a1d1g" has the right length but a wrong letter, and a
    // leading # makes seven characters.
    for (const char* bad : {"bleu", "", "#2a1d1a", "2a1d1", "2a1d1g", "2a1d1a0"})
        EXPECT_EQ(swatch_color(bad), "") << bad;
}

}  // namespace
}  // namespace ardanel
