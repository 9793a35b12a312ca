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
    static const TypeKey unknown{"", "", BUFF_ORDER.size(), Record::object()};
    const auto at = keys.find(_text(rune, "type"));
    return at == keys.end() ? unknown : at->second;
}

// Negative when a goes first, positive when b does, 0 when the key does not tell them apart.
int _by_mode(RuneSort mode, const TypeKey& ka, const TypeKey& kb, const Record& a,
             const Record& b) {
    if (mode == RuneSort::Set) return natural_compare(ka.plain, kb.plain);
    if (mode != RuneSort::Buff) return 0;
    if (ka.rank != kb.rank) return ka.rank < kb.rank ? -1 : 1;
    if (ka.stat != kb.stat) return ka.stat < kb.stat ? -1 : 1;  // two stats outside the four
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

RuneSort& shared_rune_sort() {
    static RuneSort sort = RuneSort::Rarity;
    return sort;
}

}  // namespace ardanel
