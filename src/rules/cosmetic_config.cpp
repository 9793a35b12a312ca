/*
 * Looks up wardrobe pieces and titles in the packaged data files and judges avatars and ownership
 * against them. Most wardrobe questions end in item, which returns an empty object for an unknown
 * piece; price, owns, item_name and clean build on that answer. Owned pieces are compared as
 * "slot:piece" texts, whereas an avatar record maps each slot to a bare piece id. Titles take
 * another path: title_catalog merges four sources into a new record at each call, and the other
 * title methods read from it.
 */
#include "cosmetic_config.h"

#include <algorithm>

#include "achievement_config.h"
#include "core/packaged_files.h"
#include "data_cache.h"
#include "event_config.h"

namespace ardanel {

namespace {

std::string _cosmetic_id(std::string_view slot, std::string_view id) {
    return std::string(slot) + ":" + std::string(id);
}

// A piece id as a record gives it: a text, or a whole number written out (a colour code read
// without its quotes); anything else names no piece.
bool _piece_id(const Record& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (v.is_number_integer()) {
        // The number 112233 becomes the text "112233", the form in which item compares ids.
        out = v.dump();
        return true;
    }
    return false;
}

}  // namespace

Record CosmeticConfig::camp_look(std::string_view camp) {
    for (const auto& look : CAMP_LOOK) {
        if (look.camp == camp) {
            return Record{{"outfit", std::string(look.outfit)}, {"cape", std::string(look.cape)}};
        }
    }
    return Record::object();
}

// The cache is made at the first call and shared by later ones. The reference leads into the file
// it holds, which a reload replaces, so do not keep it across a change of the packaged files.
const Record& CosmeticConfig::data() {
    static DataCache file("cosmetics");
    return file.get();
}

const Record& CosmeticConfig::pvp() {
    static DataCache file("pvp");
    return file.get();
}

Record CosmeticConfig::slots() {
    Record out = Record::array();
    for (const auto& s : get_array(data(), "slots")) {
        if (s.is_object()) out.push_back(s);
    }
    return out;
}

std::vector<std::string> CosmeticConfig::slot_keys() {
    std::vector<std::string> keys;
    for (const auto& s : get_array(data(), "slots")) {
        // Skips the same entries as slots does, so both lists have the same length and order.
        if (s.is_object()) keys.push_back(get_string(s, "key"));
    }
    return keys;
}

const Record& CosmeticConfig::items(std::string_view slot) {
    return get_array(get_object(data(), "items"), slot);
}

const Record& CosmeticConfig::item(std::string_view slot, std::string_view id) {
    for (const auto& piece : items(slot)) {
        // Only ids stored as text can match; a piece whose id is a number in the file is not
        // found.
        if (piece.is_object() && get_value(piece, "id").is_string() &&
            get_string(piece, "id") == id) {
            return piece;
        }
    }
    return empty_object();
}

Record CosmeticConfig::default_avatar() {
    return get_object(data(), "default");
}

// An unknown piece also costs 0, so a price of 0 alone does not prove that the piece exists.
int64_t CosmeticConfig::price(std::string_view slot, std::string_view id) {
    // A negative price in a replaced file would pay the buyer.
    return std::max<int64_t>(0, get_int(item(slot, id), "price", 0));
}

bool CosmeticConfig::owns(const Record& owned, std::string_view slot, std::string_view id) {
    const Record& piece = item(slot, id);
    // Must come before the price test: an unknown piece has price 0 and would otherwise count as
    // owned by everyone.
    if (piece.empty()) return false;
    const std::string key = _cosmetic_id(slot, id);
    const bool listed =
        owned.is_array() && std::any_of(owned.begin(), owned.end(), [&](const Record& v) {
            return v.is_string() && v.get_ref<const std::string&>() == key;
        });
    // An event piece belongs only to players who hold its id, whatever its price. Other pieces at
    // price 0 belong to everybody without being listed.
    if (!get_string(piece, "event").empty()) return listed;
    return price(slot, id) == 0 || listed;
}

std::string CosmeticConfig::event_of(std::string_view slot, std::string_view id) {
    return get_string(item(slot, id), "event");
}

std::string CosmeticConfig::item_name(std::string_view key) {
    const auto colon = key.find(':');
    // Only a key with exactly one colon is split: "cape:cape_aube" gives the slot "cape" and the
    // piece "cape_aube", while "a:b:c" comes back unchanged.
    if (colon == std::string_view::npos || key.find(':', colon + 1) != std::string_view::npos) {
        return std::string(key);
    }
    const Record& piece = item(key.substr(0, colon), key.substr(colon + 1));
    return piece.empty() ? std::string(key) : get_string(piece, "name");
}

// Walks the known slots, not the keys of av, so foreign keys never reach the result. A slot with
// an unusable or unknown id keeps its default piece. Ownership is not looked at; that is the job
// of owns.
Record CosmeticConfig::clean(const Record& av) {
    Record out = default_avatar();
    if (!av.is_object()) return out;
    for (const auto& slot : slot_keys()) {
        std::string id;
        if (!_piece_id(get_value(av, slot), id)) continue;
        if (!item(slot, id).empty()) out[slot] = id;
    }
    return out;
}

Record CosmeticConfig::title_catalog() {
    Record catalogue = Record::object();
    // The trials file is read again at every use, like the trial rules read it.
    const Record trials = PackagedFiles::data("trials");
    // The pointers lead into the cached files and into the local trials record, which therefore
    // has to live until the loop ends. The order of the list is the order of precedence when two
    // sources share an id.
    const Record* sources[] = {
        &get_object(pvp(), "titles"), &get_object(AchievementConfig::cfg(), "titles"),
        &get_object(trials, "titles"), &get_object(EventConfig::cfg(), "titles")};
    for (const Record* titles : sources) {
        for (const auto& [id, entry] : titles->items()) {
            if (entry.is_object() && !catalogue.contains(id)) catalogue[id] = entry;
        }
    }
    return catalogue;
}

// Each call assembles the whole catalogue, reading the trials file included. For many ids, one
// title_catalog kept by the caller does that work once.
std::string CosmeticConfig::title_name(std::string_view id) {
    return get_string(get_object(title_catalog(), id), "name");
}

std::string CosmeticConfig::title_how(std::string_view id) {
    return get_string(get_object(title_catalog(), id), "how");
}

std::vector<std::string> CosmeticConfig::all_titles() {
    std::vector<std::string> ids;
    const Record catalogue = title_catalog();
    for (const auto& [id, entry] : catalogue.items()) ids.push_back(id);
    return ids;
}

const Record& FriendConfig::cfg() {
    static DataCache file("friends");
    return file.get();
}

// Without a configured gift the text reads "0 gemmes".
std::string FriendConfig::gift_text() {
    return std::to_string(get_int(get_object(cfg(), "daily_gift"), "gems", 0)) + " gemmes";
}

}  // namespace ardanel
