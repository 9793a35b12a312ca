// Offline gear of the player state: new items and runes, and the starter set.

#include "core/packaged_files.h"
#include "rules/gear_config.h"
#include "state/player_data.h"

namespace ardanel {

Record PlayerData::_new_item(const std::string& slot, int64_t rarity) {
    Record sockets = Record::array();
    for (int64_t i = 0; i < GearConfig::sockets(rarity); ++i) sockets.push_back("");
    Record item = {{"uid", "i" + std::to_string(next_uid)},
                   {"slot", slot},
                   {"rarity", rarity},
                   {"level", 0},
                   {"runes", std::move(sockets)},
                   {"hero", ""},
                   {"locked", false}};
    ++next_uid;
    items.push_back(item);
    return item;
}

Record PlayerData::_new_rune(const std::string& type, int64_t rarity) {
    Record rune = {{"uid", "r" + std::to_string(next_uid)},
                   {"type", type},
                   {"rarity", rarity},
                   {"item", ""},
                   {"locked", false}};
    ++next_uid;
    runes.push_back(rune);
    return rune;
}

void PlayerData::_give_starter_gear() {
    if (gear_starter) return;
    gear_starter = true;
    const auto gear = PackagedFiles::cached_data("gear");
    for (const Record& slot : get_array(*gear, "starter_gear")) {
        if (slot.is_string()) _new_item(slot.get<std::string>(), 3);
    }
    for (const Record& type : get_array(*gear, "starter_runes")) {
        if (type.is_string()) _new_rune(type.get<std::string>(), 3);
    }
    save_game();
}

}  // namespace ardanel
