/*
 * Works out what the wardrobe shows: which pieces of a draft look are not owned and what they
 * cost, whether two looks differ, what is listed and which tag a piece carries. The functions keep
 * no state and combine the caller's records with the cosmetic catalogue and the events. The list
 * from missing_pieces feeds missing_cost, and the current day comes in as text from the caller.
 */
#include "rules/wardrobe_view.h"

#include "core/text.h"
#include "rules/cosmetic_config.h"
#include "rules/event_config.h"

namespace ardanel {

namespace {

bool _event_open(std::string_view event_id, std::string_view today) {
    const Record& event = EventConfig::by_id(event_id);
    // An unknown event counts as closed.
    if (event.empty()) return false;
    const std::string end = get_string(event, "end");
    // Compared as texts, which follows the calendar only if both put the year first and use the
    // same fixed width. The end day itself is already closed.
    return std::string(today) < end;
}

bool _hex6(std::string_view id) {
    // The id carries no leading sign: "ff8a2a" passes, "fff" is too short and "#ff8a2" fails on
    // its first character.
    if (id.size() != 6) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

}  // namespace

std::vector<MissingPiece> missing_pieces(const Record& draft, const Record& owned) {
    std::vector<MissingPiece> out;
    for (const std::string& slot : CosmeticConfig::slot_keys()) {
        const std::string id = get_string(draft, slot);
        if (CosmeticConfig::owns(owned, slot, id)) continue;
        const Record& piece = CosmeticConfig::item(slot, id);
        // A piece the catalogue does not hold cannot be bought; the cleaned look never has one.
        if (piece.empty()) continue;
        out.push_back({slot, id, get_string(piece, "name"), get_string(piece, "event")});
    }
    return out;
}

int64_t missing_cost(const std::vector<MissingPiece>& missing) {
    int64_t cost = 0;
    // The sum saturates, so extreme prices cannot wrap around into a small or negative cost.
    for (const MissingPiece& m : missing) cost = sat_add(cost, CosmeticConfig::price(m.slot, m.id));
    return cost;
}

bool look_differs(const Record& a, const Record& b) {
    // Only the slots are compared, so any other key in the records makes no difference.
    for (const std::string& slot : CosmeticConfig::slot_keys())
        if (get_value(a, slot) != get_value(b, slot)) return true;
    return false;
}

bool piece_listed(const Record& piece, bool owned, std::string_view today) {
    const std::string event = get_string(piece, "event");
    // An owned piece stays listed after its event has closed.
    if (event.empty() || owned) return true;
    return _event_open(event, today);
}

bool title_listed(std::string_view title_id, bool owned, std::string_view today) {
    if (owned) return true;
    const std::string event = get_string(get_object(CosmeticConfig::title_catalog(), title_id), "event");
    return event.empty() || _event_open(event, today);
}

PieceTag piece_tag(std::string_view slot, const Record& piece, bool owned, bool worn) {
    const std::string id = get_string(piece, "id");
    const std::string event = get_string(piece, "event");
    PieceTag tag;
    // Ownership decides first, then the event, so an owned event piece gets the good tone.
    tag.tone = owned ? TagTone::good : (event.empty() ? TagTone::rarity : TagTone::event);
    if (!event.empty()) {
        const Record& e = EventConfig::by_id(event);
        const std::string colour = get_string(e, "color");
        // An absent or malformed event colour falls back to a fixed one, so the tag of an event
        // piece always has a valid colour.
        tag.color = _hex6(colour) ? colour : "ff8a2a";
        tag.text = worn ? "Portée" : owned ? "Gagnée · souvenir" : "Événement";
        return tag;
    }
    const int64_t price = CosmeticConfig::price(slot, id);
    // The order matters: a worn piece says so whatever its price, and an owned piece that costs
    // nothing reads "Gratuit" rather than "Possédée".
    if (worn) tag.text = "Portée";
    else if (price == 0) tag.text = "Gratuit";
    else if (owned) tag.text = "Possédée";
    else tag.text = group_digits(price) + " gemmes";
    return tag;
}

std::string swatch_color(std::string_view id) { return _hex6(id) ? std::string(id) : std::string(); }

}  // namespace ardanel
