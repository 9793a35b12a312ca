#pragma once
// The wardrobe of data/cosmetics.json (slots, pieces, prices, event pieces, the default look and
// the cleaning of any avatar record), the look a camp gives, and the title catalogue assembled
// from the arena, achievement, trial and event files.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

struct CampLook {
    std::string_view camp;
    std::string_view outfit;
    std::string_view cape;
};

class CosmeticConfig {
  public:
    static constexpr std::array<CampLook, 2> CAMP_LOOK{{
        {"Lumière", "robe_aube", "cape_aube"},
        {"Ombre", "manteau_voile", "cape_voile"},
    }};
    // {"outfit", "cape"} of a camp, an empty object for any other camp.
    static Record camp_look(std::string_view camp);

    static const Record& data();
    static const Record& pvp();
    // The slots in tab order, each {"key", "name"}.
    static Record slots();
    static std::vector<std::string> slot_keys();
    static const Record& items(std::string_view slot);
    // The first piece of the slot with that id, an empty object when unknown.
    static const Record& item(std::string_view slot, std::string_view id);
    static Record default_avatar();
    // Gems, 0 for a free or unknown piece.
    static int64_t price(std::string_view slot, std::string_view id);
    // owned: the cosmetic ids ("slot:piece") the player holds.
    static bool owns(const Record& owned, std::string_view slot, std::string_view id);
    static std::string event_of(std::string_view slot, std::string_view id);
    // The piece's name of a cosmetic id, or the id itself when it names no piece.
    static std::string item_name(std::string_view key);
    // A valid avatar from anything: the default look with every known piece of av laid over it.
    static Record clean(const Record& av);

    // Title id -> {"name", "how", "event"?}, built afresh: arena titles first, then those of the
    // achievements, the trials and the events; an id keeps its first entry.
    static Record title_catalog();
    static std::string title_name(std::string_view id);
    static std::string title_how(std::string_view id);
    static std::vector<std::string> all_titles();
};

// The friends feature's numbers from data/friends.json: list size and daily gift.
class FriendConfig {
  public:
    static const Record& cfg();
    // "%d gemmes" with the gems of one gift.
    static std::string gift_text();
};

}  // namespace ardanel
