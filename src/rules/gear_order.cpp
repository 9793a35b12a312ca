/*
 * Ranks items and runes for display lists. Two routes give object records the same rune order:
 * rune_order hands out a comparator that looks up the type keys at each comparison, while
 * sort_runes first turns every rune into a row of plain keys and sorts those rows. Both start from
 * _type_keys, a snapshot of the rune types with folded names, and both read an unknown type as an
 * empty name with a stat behind the four of BUFF_ORDER. A change to the tie-breaks of one route
 * has to be made in the other too, or the two drift apart.
 */
#include "gear_order.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/text.h"
#include "rules/gear_config.h"

namespace ardanel {

namespace {

// The French letters the plain name folds, upper and lower case, and their plain letter.
constexpr std::array<std::pair<std::string_view, char>, 18> FOLDS{{
    {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"à", 'a'}, {"â", 'a'}, {"î", 'i'}, {"ô", 'o'},
    {"û", 'u'}, {"ç", 'c'}, {"É", 'e'}, {"È", 'e'}, {"Ê", 'e'}, {"À", 'a'}, {"Â", 'a'},
    {"Î", 'i'}, {"Ô", 'o'}, {"Û", 'u'}, {"Ç", 'c'},
}};

// Works on bytes: an accented letter takes several bytes in UTF-8, so a match moves i past the
// whole sequence and writes one plain letter. "Écho" gives "e" from its first two bytes, then
// "cho". Bytes outside the table and A to Z pass through unchanged.
std::string _fold(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        bool folded = false;
        for (const auto& [from, to] : FOLDS) {
            if (name.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                folded = true;
                break;
            }
        }
        if (folded) continue;
        const char c = name[i++];
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// Position of a stat in BUFF_ORDER; other stats after the four (their key breaks the tie).
size_t _buff_rank(std::string_view stat) {
    const auto* at = std::find(BUFF_ORDER.begin(), BUFF_ORDER.end(), stat);
    return static_cast<size_t>(at - BUFF_ORDER.begin());
}

// What the orders read of a rune type, looked up once per order rather than per comparison.
struct TypeKey {
    std::string plain;
    std::string stat;
    size_t rank = 0;
    Record values;
};

using TypeKeys = std::map<std::string, TypeKey, std::less<>>;

// Names and value tables are copied into the result, so an order built from it no longer depends
// on the gear data. When the runes section is not an object, the table is empty and every rune
// falls back to the unknown type.
std::shared_ptr<const TypeKeys> _type_keys() {
    auto out = std::make_shared<TypeKeys>();
    const Record& runes = GearConfig::runes();
    if (runes.is_object()) {
        for (const auto& [id, type] : runes.items()) {
            TypeKey key;
            key.plain = _fold(get_string(type, "name"));
            key.stat = get_string(type, "stat");
            key.rank = _buff_rank(key.stat);
            key.values = get_object(type, "values");
            out->emplace(id, std::move(key));
        }
    }
    return out;
}

// The text of a key when it holds one, else empty, without a copy.
std::string_view _text(const Record& rec, const char* key) {
    if (!rec.is_object()) return {};
    const auto at = rec.find(key);
    return at != rec.end() && at->is_string() ? std::string_view(at->get_ref<const std::string&>())
                                              : std::string_view();
}

const TypeKey& _key_of(const TypeKeys& keys, const Record& rune) {
    // Rank 4 puts a rune of unknown type behind the four listed stats, and its empty value table
    // makes by_rarity answer 0. It is static because a reference to it is returned.
    static const TypeKey unknown{"", "", BUFF_ORDER.size(), Record::object()};
    const auto at = keys.find(_text(rune, "type"));
    return at == keys.end() ? unknown : at->second;
}

// Negative when a goes first, positive when b does, 0 when the key does not tell them apart.
int _by_mode(RuneSort mode, const TypeKey& ka, const TypeKey& kb, const Record& a,
             const Record& b) {
    if (mode == RuneSort::Set) return natural_compare(ka.plain, kb.plain);
    // Rarity mode has no key of its own: 0 sends the caller on to its rarity comparison.
    if (mode != RuneSort::Buff) return 0;
    if (ka.rank != kb.rank) return ka.rank < kb.rank ? -1 : 1;
    if (ka.stat != kb.stat) return ka.stat < kb.stat ? -1 : 1;  // two stats outside the four
    // Same stat, possibly from two types: the larger bonus at each rune's own rarity goes first,
    // so a rune of lower rarity can precede a higher one if its type gives more.
    const int64_t va = GearConfig::by_rarity(ka.values, get_int(a, "rarity", 0));
    const int64_t vb = GearConfig::by_rarity(kb.values, get_int(b, "rarity", 0));
    if (va != vb) return va > vb ? -1 : 1;
    return 0;
}

}  // namespace

std::string plain_type_name(std::string_view type) {
    return _fold(get_string(get_object(GearConfig::runes(), type), "name"));
}

bool item_order(const Record& a, const Record& b) {
    const bool wa = !get_string(a, "hero").empty();
    const bool wb = !get_string(b, "hero").empty();
    // Being worn outweighs the rest: a worn item of rarity 3 goes before a free one of rarity 5.
    if (wa != wb) return wa;
    const int64_t ra = get_int(a, "rarity", 0);
    const int64_t rb = get_int(b, "rarity", 0);
    if (ra != rb) return ra > rb;
    const int64_t la = get_int(a, "level", 0);
    const int64_t lb = get_int(b, "level", 0);
    if (la != lb) return la > lb;
    return get_string(a, "uid") < get_string(b, "uid");
}

std::function<bool(const Record&, const Record&)> rune_order(RuneSort mode, bool free_first) {
    // The shared pointer lets copies of the comparator, which sort algorithms make freely, use one
    // table, and keeps it alive as long as a copy exists. ka and kb below refer into it.
    return [mode, free_first, keys = _type_keys()](const Record& a, const Record& b) {
        if (free_first) {
            const bool fa = _text(a, "item").empty();
            const bool fb = _text(b, "item").empty();
            if (fa != fb) return fa;
        }
        const TypeKey& ka = _key_of(*keys, a);
        const TypeKey& kb = _key_of(*keys, b);
        if (const int c = _by_mode(mode, ka, kb, a, b); c != 0) return c < 0;
        const int64_t ra = get_int(a, "rarity", 0);
        const int64_t rb = get_int(b, "rarity", 0);
        if (ra != rb) return ra > rb;
        if (const int c = natural_compare(ka.plain, kb.plain); c != 0) return c < 0;
        return _text(a, "uid") < _text(b, "uid");
    };
}

void sort_runes(std::vector<const Record*>& runes, RuneSort mode, bool free_first) {
    const std::shared_ptr<const TypeKeys> keys = _type_keys();
    // The types' names and stats as even ranks, so that the sort compares whole numbers: names
    // in natural order (equal names share a rank), stats in the buff order then by key. A type
    // the file does not know reads as the empty name and stat: it takes the rank it ties with,
    // or the odd one just before the first rank above it.
    std::vector<const TypeKey*> by_name;
    // These pointers stay valid because the map is not changed afterwards. They are also the keys
    // of rank below, found again through &at->second.
    for (const auto& [id, key] : *keys) by_name.push_back(&key);
    auto by_stat = by_name;
    const auto name_cmp = [](const TypeKey* a, const TypeKey* b) {
        return natural_compare(a->plain, b->plain);
    };
    const auto stat_cmp = [](const TypeKey* a, const TypeKey* b) {
        if (a->rank != b->rank) return a->rank < b->rank ? -1 : 1;
        return a->stat.compare(b->stat);
    };
    std::map<const TypeKey*, std::pair<int, int>> rank;  // name rank, stat rank
    const TypeKey unknown{"", "", BUFF_ORDER.size(), Record::object()};
    int unknown_name = 0;
    int unknown_stat = 0;
    // Sorts the types, then numbers them 0, 2, 4 and so on, equal neighbours sharing a number. The
    // gaps leave room for the unknown type: with the four listed stats at 0 to 6 and another stat
    // at 8, its empty stat text lands on 7.
    const auto rank_by = [&rank, &unknown](std::vector<const TypeKey*>& list, auto cmp, bool first,
                                           int& unknown_rank) {
        std::stable_sort(list.begin(), list.end(),
                         [&cmp](const TypeKey* a, const TypeKey* b) { return cmp(a, b) < 0; });
        int r = 0;
        bool placed = false;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i > 0 && cmp(list[i - 1], list[i]) != 0) r += 2;
            (first ? rank[list[i]].first : rank[list[i]].second) = r;
            if (!placed && cmp(&unknown, list[i]) <= 0) {
                unknown_rank = cmp(&unknown, list[i]) == 0 ? r : r - 1;
                placed = true;
            }
        }
        // The unknown type sorts after all the others, or the list is empty, which gives 1.
        if (!placed) unknown_rank = r + 1;
    };
    rank_by(by_name, name_cmp, true, unknown_name);
    rank_by(by_stat, stat_cmp, false, unknown_stat);

    struct Key {
        bool object = false;
        bool free = false;
        int name = 0;
        int stat = 0;
        int64_t value = 0;
        int64_t rarity = 0;
        std::string_view uid;
        const Record* rune = nullptr;
    };
    std::vector<Key> list;
    list.reserve(runes.size());
    for (const Record* r : runes) {
        Key k;
        k.rune = r;
        // A null pointer counts as a record that is not an object, so it is not dereferenced and
        // keeps the default key.
        k.object = r && r->is_object();
        if (k.object) {
            k.free = _text(*r, "item").empty();
            k.rarity = get_int(*r, "rarity", 0);
            // The view points into the record, so the records must stay unchanged until the sort
            // is done.
            k.uid = _text(*r, "uid");
            const auto at = keys->find(_text(*r, "type"));
            if (at == keys->end()) {
                k.name = unknown_name;
                k.stat = unknown_stat;
            } else {
                k.name = rank[&at->second].first;
                k.stat = rank[&at->second].second;
                if (mode == RuneSort::Buff) k.value = GearConfig::by_rarity(at->second.values, k.rarity);
            }
        }
        list.push_back(k);
    }
    std::stable_sort(list.begin(), list.end(), [mode, free_first](const Key& a, const Key& b) {
        if (a.object != b.object) return a.object;
        // Two non-objects are equivalent, and stable_sort then leaves them in their list order.
        if (!a.object) return false;
        if (free_first && a.free != b.free) return a.free;
        if (mode == RuneSort::Set && a.name != b.name) return a.name < b.name;
        if (mode == RuneSort::Buff) {
            if (a.stat != b.stat) return a.stat < b.stat;
            if (a.value != b.value) return a.value > b.value;
        }
        if (a.rarity != b.rarity) return a.rarity > b.rarity;
        if (a.name != b.name) return a.name < b.name;
        return a.uid < b.uid;
    });
    for (size_t i = 0; i < list.size(); ++i) runes[i] = list[i].rune;
}

// Returned by reference, so that what one caller writes is what the next one reads.
RuneSort& shared_rune_sort() {
    static RuneSort sort = RuneSort::Rarity;
    return sort;
}

}  // namespace ardanel
