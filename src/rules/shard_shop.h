#pragma once
// The weekly stock of the shard shop over data/shard_shop.json: this week's heroes and the fixed
// offers.

#include <cstdint>
#include <string>
#include <vector>

#include "core/record.h"

namespace ardanel {

class ShardShop {
  public:
    // The parsed file, read once per packaged generation.
    static const Record& cfg();
    // Whole weeks before the week key's Monday counted from 0001-01-01; -1 for a key that is
    // not a date.
    static int64_t week_index(const std::string& week);
    // The ids of the catalogue heroes of that rarity, sorted (heroes: a list or an id map).
    static std::vector<std::string> pool(const Record& heroes, int rarity);
    // This week's hero offers, 5-stars then 4-stars, then the fixed offers ("tower_key" ones
    // left out while tower keys are unlimited); [] for a key that is not a date.
    static Record offers(const std::string& week, const Record& heroes_by_id);
};

}  // namespace ardanel
