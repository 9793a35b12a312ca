// Gear and runes: new pieces, the starter set, tower loot, wearing, upgrades, sockets, locks and
// recycling.

#include <set>

#include "core/packaged_files.h"
#include "core/text.h"
#include "game/player_rules.h"
#include "rules/gear_config.h"

namespace ardanel {

namespace {

// The pointer reaches into the list itself, so edits through it change the stored piece, and
// adding to or erasing from that list can leave it dangling. An empty uid answers null at once,
// which callers count on: a free rune has "" as its item and an empty socket holds "".
Record* _find(Record& list, const std::string& uid) {
    if (uid.empty() || !list.is_array()) return nullptr;
    for (Record& entry : list) {
        if (get_string(entry, "uid") == uid) return &entry;
    }
    return nullptr;
}

// Empties every socket of the rune's item that holds it, and the rune's item.
void _unsocket_local(PlayerState& s, Record& rune) {
    const std::string uid = get_string(rune, "uid");
    if (Record* item = _find(s.items, get_string(rune, "item"))) {
        Record& sockets = (*item)["runes"];
        if (sockets.is_array()) {
            // Every socket is checked instead of stopping at the first match, so no second
            // reference to the rune stays behind. Emptied sockets keep their place, because the
            // array's length is the item's socket count.
            for (Record& socket : sockets) {
                if (socket.is_string() && socket.get<std::string>() == uid) socket = "";
            }
        }
    }
    rune["item"] = "";
}

// The uids of a request list; false when an entry is no text.
bool _uid_list(const Record& uids, std::vector<std::string>& out) {
    if (!uids.is_array()) return false;
    for (const Record& uid : uids) {
        if (!uid.is_string()) return false;
        out.push_back(uid.get<std::string>());
    }
    return true;
}

void _remove_uid(Record& list, const std::string& uid) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (get_string(*it, "uid") == uid) {
            // Returning at once matters: the erase invalidates the iterator that the loop would
            // advance.
            list.erase(it);
            return;
        }
    }
}

// Recycles the pieces of a list: nothing when any uid is unknown, still in use (its `in_use`
// key set) or locked; each piece once, paying what `pay` answers before it goes.
template <class Pay>
Action<int64_t> _salvage(Record& list, const Record& uids, const char* in_use, const char* refusal,
                         PlayerState& s, Pay pay) {
    Action<int64_t> out;
    std::vector<std::string> wanted;
    // An empty request is refused without a text; a malformed one, or one naming an unusable
    // piece, gets the caller's text.
    if (uids.is_array() && uids.empty()) {
        out.refuse();
        return out;
    }
    bool ok = _uid_list(uids, wanted);
    // The whole request is checked before anything is paid or erased, so one worn or locked piece
    // leaves the list and the gold as they were.
    for (const std::string& uid : wanted) {
        const Record* piece = _find(list, uid);
        ok = ok && piece && get_string(*piece, in_use).empty() && !get_bool(*piece, "locked");
    }
    if (!ok) {
        out.refuse(refusal);
        return out;
    }
    std::set<std::string> seen;
    for (const std::string& uid : wanted) {
        // A repeated uid is gone after its first removal, and the dereference below would then hit
        // null. For ["i4", "i4", "i7"] with i4 worth 10 and i7 worth 25, two pieces go and 35 gold
        // is paid.
        if (!seen.insert(uid).second) continue;
        out.value += pay(*_find(list, uid));
        _remove_uid(list, uid);
    }
    s.gold += out.value;
    out.done();
    return out;
}

}  // namespace

// Items and runes draw on one counter: at 7 an item becomes "i7" and the next rune "r8". The
// answer is a copy, so a later change has to go through the entry in s.items. No size limit is
// checked here; shard_buy does that before it calls.
Record PlayerRules::new_item(PlayerState& s, const std::string& slot, int64_t rarity) {
    Record sockets = Record::array();
    for (int64_t i = 0; i < GearConfig::sockets(rarity); ++i) sockets.push_back("");
    Record item = {{"uid", "i" + std::to_string(s.next_uid)},
                   {"slot", slot},
                   {"rarity", rarity},
                   {"level", 0},
                   {"runes", std::move(sockets)},
                   {"hero", ""},
                   {"locked", false}};
    ++s.next_uid;
    if (!s.items.is_array()) s.items = Record::array();
    s.items.push_back(item);
    return item;
}

Record PlayerRules::new_rune(PlayerState& s, const std::string& type, int64_t rarity) {
    Record rune = {{"uid", "r" + std::to_string(s.next_uid)},
                   {"type", type},
                   {"rarity", rarity},
                   {"item", ""},
                   {"locked", false}};
    ++s.next_uid;
    if (!s.runes.is_array()) s.runes = Record::array();
    s.runes.push_back(rune);
    return rune;
}

bool PlayerRules::give_starter_gear(PlayerState& s) {
    if (s.gear_starter) return false;
    // The flag makes a second call give nothing, even when the pieces have been recycled since.
    // Only a cleared flag, as in reset, hands the set out again.
    s.gear_starter = true;
    const Record& gear = GearConfig::data();
    for (const Record& slot : get_array(gear, "starter_gear")) {
        if (slot.is_string()) new_item(s, slot.get<std::string>(), 3);
    }
    for (const Record& type : get_array(gear, "starter_runes")) {
        if (type.is_string()) new_rune(s, type.get<std::string>(), 3);
    }
    return true;
}

Record PlayerRules::roll_drop(PlayerState& s, ActionContext& ctx, const Record& weights,
                              int64_t rune_chance) {
    // The roll receives the current item and rune counts and only decides what falls; the branches
    // below put it into the player state. A kind none of them handles answers an empty object and
    // changes nothing.
    const LootRoll roll =
        GearConfig::roll_drop(weights, rune_chance, static_cast<int64_t>(s.items.size()),
                              static_cast<int64_t>(s.runes.size()), ctx.rng);
    if (roll.kind == "item") {
        return Record{{"kind", "item"}, {"item", new_item(s, roll.slot, roll.rarity)}};
    }
    if (roll.kind == "rune") {
        return Record{{"kind", "rune"}, {"rune", new_rune(s, roll.rune_type, roll.rarity)}};
    }
    if (roll.kind == "gold") {
        s.gold += roll.gold;
        return Record{{"kind", "gold"}, {"gold", roll.gold}};
    }
    return Record::object();
}

Action<bool> PlayerRules::equip_item(PlayerState& s, const std::string& uid,
                                     const std::string& hero_id) {
    Action<bool> out;
    Record* item = _find(s.items, uid);
    // A hero not owned would wear it where no screen shows it, out of reach of recycling.
    if (!item || (!hero_id.empty() && !s.owns(hero_id))) {
        out.refuse();
        return out;
    }
    // Whatever the hero wears in the same slot comes off first, which keeps one item per hero and
    // slot: if a hero wears i3 and puts on i8 of the same slot, i3 becomes free. An empty hero_id
    // skips this and simply takes the item off.
    if (!hero_id.empty()) {
        const std::string slot = get_string(*item, "slot");
        for (Record& other : s.items) {
            if (get_string(other, "hero") == hero_id && get_string(other, "slot") == slot) {
                other["hero"] = "";
            }
        }
    }
    (*item)["hero"] = hero_id;
    out.value = true;
    out.done();
    return out;
}

Action<bool> PlayerRules::upgrade_item(PlayerState& s, const std::string& uid) {
    Action<bool> out;
    Record* item = _find(s.items, uid);
    if (!item || get_int(*item, "level") >= GearConfig::max_level()) {
        out.refuse();
        return out;
    }
    // The cost is worked out from the item before its level rises. Gold equal to the cost is
    // enough: 120 gold and a cost of 120 leave 0.
    const int64_t cost = GearConfig::upgrade_cost(*item);
    if (s.gold < cost) {
        std::string text = UPGRADE_GOLD;
        text.replace(text.find("%s"), 2, group_digits(cost));
        out.refuse(std::move(text));
        return out;
    }
    s.gold -= cost;
    (*item)["level"] = get_int(*item, "level") + 1;
    out.value = true;
    out.done();
    return out;
}

Action<int64_t> PlayerRules::salvage_items(PlayerState& s, const Record& uids) {
    // This runs while the item still exists, since its sockets are the list of runes to free. A
    // rune left pointing at a recycled item would count as in use and be refused by salvage_runes.
    return _salvage(s.items, uids, "hero", SALVAGE_ITEMS, s, [&s](Record& item) {
        // The runes of a recycled item stay, free.
        for (const Record& socket : get_array(item, "runes")) {
            if (!socket.is_string()) continue;
            if (Record* rune = _find(s.runes, socket.get<std::string>())) (*rune)["item"] = "";
        }
        return GearConfig::salvage_value(item);
    });
}

Action<int64_t> PlayerRules::salvage_runes(PlayerState& s, const Record& uids) {
    return _salvage(s.runes, uids, "item", SALVAGE_RUNES, s,
                    [](Record& rune) { return GearConfig::rune_salvage_value(rune); });
}

Action<bool> PlayerRules::socket_rune(PlayerState& s, const std::string& rune_uid,
                                      const std::string& item_uid, int64_t index) {
    Action<bool> out;
    Record* rune = _find(s.runes, rune_uid);
    Record* item = _find(s.items, item_uid);
    const int64_t sockets = item ? static_cast<int64_t>(get_array(*item, "runes").size()) : 0;
    if (!rune || !item || index < 0 || index >= sockets) {
        out.refuse();
        return out;
    }
    // The old place is cleared first, so a rune moved from socket 0 to socket 2 of one item does
    // not sit in both. No list entry is added or removed on the way, so both pointers stay valid.
    _unsocket_local(s, *rune);
    Record& slot = (*item)["runes"][static_cast<size_t>(index)];
    // A rune already in the target socket is set free, not destroyed, which keeps socket and rune
    // in agreement.
    if (slot.is_string() && !slot.get<std::string>().empty()) {
        if (Record* held = _find(s.runes, slot.get<std::string>())) (*held)["item"] = "";
    }
    slot = rune_uid;
    (*rune)["item"] = item_uid;
    out.value = true;
    out.done();
    return out;
}

Action<bool> PlayerRules::unsocket_rune(PlayerState& s, const std::string& rune_uid) {
    Action<bool> out;
    Record* rune = _find(s.runes, rune_uid);
    if (!rune) {
        out.refuse();
        return out;
    }
    _unsocket_local(s, *rune);
    out.value = true;
    out.done();
    return out;
}

Action<bool> PlayerRules::set_gear_locked(PlayerState& s, const std::string& uid, bool locked,
                                          bool rune) {
    Action<bool> out;
    // The lock only holds back _salvage; wearing, upgrading and socketing do not look at it.
    Record* piece = _find(rune ? s.runes : s.items, uid);
    if (!piece) {
        out.refuse();
        return out;
    }
    (*piece)["locked"] = locked;
    out.value = true;
    out.done();
    return out;
}

}  // namespace ardanel
