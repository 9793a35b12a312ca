#pragma once
// The orders of the gear dialog's lists: items (worn first, then rarity and level) and runes in
// the three sort modes the player picks from, and the plain rune type names they compare.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

// The rune sort the player picks: by rarity, by set name or by the stat a rune gives.
enum class RuneSort { Rarity, Set, Buff };

// The stats of the "buff" order, in their order; other stats come after them, by stat key.
inline constexpr std::array<std::string_view, 4> BUFF_ORDER{"atk_pct", "hp_pct", "def_pct", "spd"};

// The rune type's name in lower case with the French accents taken off ("Écho" -> "echo").
std::string plain_type_name(std::string_view type);

// Whether item a goes before item b: worn before free, higher rarity, higher level, then uid text.
bool item_order(const Record& a, const Record& b);

// The rune order of a mode, with or without free runes (in no item) first: the mode's key, then
// higher rarity, plain type names in natural order, then uids as plain text ("r10" < "r9").
// The rune types are read when the order is made.
std::function<bool(const Record&, const Record&)> rune_order(RuneSort mode, bool free_first);

// The same order applied to a list at once: each rune's keys are read once before the sort
// rather than at every comparison. Records that are not objects go last, in list order.
void sort_runes(std::vector<const Record*>& runes, RuneSort mode, bool free_first);

// The one rune sort of the run, shared by every gear dialog and never saved.
RuneSort& shared_rune_sort();

}  // namespace ardanel
