#pragma once
// The names of the game's sounds, each the packaged file "assets/audio/<name>.ogg": the two
// music themes and the fourteen effects, in the game's order. The sound generator writes
// exactly these.

#include <array>

namespace ardanel {

inline constexpr std::array<const char*, 2> MUSIC_THEMES = {"ville", "combat"};
// clang-format off
inline constexpr std::array<const char*, 14> SOUND_EFFECTS = {
    "clic", "coup", "coup_fort", "sort", "soin", "bouclier", "mort", "invocation_charge",
    "invocation_eclat", "etoile5", "etoile4", "recompense", "victoire", "defaite"};
// clang-format on

}  // namespace ardanel
