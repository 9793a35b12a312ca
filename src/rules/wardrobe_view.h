#pragma once
// What the wardrobe shows of a draft look, without widgets: the pieces of the draft not owned
// and what they cost, which pieces and titles are listed on a day, each card's tag, and the hair
// colour swatch.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

// A piece of the draft that the player does not own.
struct MissingPiece {
    std::string slot;
    std::string id;
    std::string name;
    std::string event;  // the event in which it is won, empty for a piece sold for gems
};
// In slot order; owned: the cosmetic ids ("slot:piece") held.
std::vector<MissingPiece> missing_pieces(const Record& draft, const Record& owned);
// The gems of the missing pieces (a negative or missing price counts 0).
int64_t missing_cost(const std::vector<MissingPiece>& missing);
// Whether two looks differ, slot by slot by value.
bool look_differs(const Record& a, const Record& b);

// A piece without event always; an event piece when owned, or while its event is in the
// catalogue and today sorts before its end (day keys compared as texts).
bool piece_listed(const Record& piece, bool owned, std::string_view today);
// The same test for a title of the catalogue.
bool title_listed(std::string_view title_id, bool owned, std::string_view today);

enum class TagTone { good, rarity, event };
struct PieceTag {
    std::string text;
    TagTone tone = TagTone::rarity;
    std::string color;  // the event's colour code for TagTone::event
};
// "Portée", "Gratuit", "Possédée", "%s gemmes", "Gagnée · souvenir" or "Événement".
PieceTag piece_tag(std::string_view slot, const Record& piece, bool owned, bool worn);

// The hair colour swatch of a piece id: the id when it is six hex digits, else empty (the
// neutral colour).
std::string swatch_color(std::string_view id);

}  // namespace ardanel
