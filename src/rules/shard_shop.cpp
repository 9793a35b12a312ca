/*
 * Works out the shard shop's stock from the week key, the hero catalogue and the packaged file,
 * storing no rotation state. The key becomes a week number, which picks a run of cards from the
 * sorted ids of each rarity. The same inputs therefore give the same offers.
 */
#include "shard_shop.h"

#include <algorithm>

#include "core/dates.h"
#include "rules/data_cache.h"
#include "rules/gear_config.h"

namespace ardanel {

namespace {

// 0001-01-01 is day 1 of this count, and a Monday.
constexpr int64_t DAYS_BEFORE_1970 = 719163;
// More hero cards in a week than any shop row could hold is a broken file.
constexpr int64_t HERO_COUNT_CAP = 1000;

}  // namespace

const Record& ShardShop::cfg() {
    static DataCache cache("shard_shop");
    return cache.get();
}

int64_t ShardShop::week_index(const std::string& week) {
    const auto day = parse_date_key(week);
    if (!day) return -1;
    // On a Monday the sum is 1 past a multiple of 7: 1970-01-05 gives 4 + 719163 = 719167, week
    // 102738. A Sunday would already fall in the next number, so the key has to be a Monday.
    return floor_div(*day + DAYS_BEFORE_1970, 7);
}

std::vector<std::string> ShardShop::pool(const Record& heroes, int rarity) {
    std::vector<std::string> ids;
    if (heroes.is_array() || heroes.is_object()) {
        for (const auto& h : heroes) {
            const std::string id = get_string(h, "id");
            if (!id.empty() && get_int(h, "rarity", 0) == rarity) ids.push_back(id);
        }
    }
    // The rotation picks by position, so the order must not depend on how the catalogue lists its
    // heroes.
    std::sort(ids.begin(), ids.end());
    return ids;
}

Record ShardShop::offers(const std::string& week, const Record& heroes_by_id) {
    Record out = Record::array();
    const int64_t n = week_index(week);
    if (n < 0) return out;
    const Record& file = cfg();
    for (const int rarity : {5, 4}) {
        const Record& block = get_object(get_object(file, "heroes"), std::to_string(rarity));
        const auto ids = pool(heroes_by_id, rarity);
        const int64_t count = std::clamp<int64_t>(get_int(block, "count", 0), 0, HERO_COUNT_CAP);
        // A rarity with no hero in the catalogue offers no card.
        if (ids.empty()) continue;
        for (int64_t k = 0; k < count; ++k) {
            // Each week starts where the last one stopped and wraps round. With 5 ids and a count
            // of 2, week 10 takes positions 0 and 1, week 11 takes 2 and 3, week 12 takes 4 and 0.
            // A count above the number of ids repeats heroes within the week.
            const std::string& id =
                ids[static_cast<size_t>(pos_mod(n * count + k, static_cast<int64_t>(ids.size())))];
            Record offer = Record::object();
            offer["id"] = "hero:" + id;
            offer["name"] = get_string(get_object(heroes_by_id, id), "name");
            offer["kind"] = "hero";
            offer["hero"] = id;
            offer["rarity"] = rarity;
            offer["price"] = get_int(block, "price", 0);
            offer["limit"] = get_int(block, "limit", 0);
            out.push_back(std::move(offer));
        }
    }
    // A daily key allowance of 0 or less means no limit.
    const bool unlimited_keys = get_int(GearConfig::tower(), "keys_per_day", 0) <= 0;
    for (const auto& offer : get_array(file, "offers")) {
        if (unlimited_keys && get_string(offer, "kind") == "tower_key") continue;
        out.push_back(offer);
    }
    return out;
}

}  // namespace ardanel
