/*
 * Turns a pity count into a 5-star chance, and a rarity into what a surplus copy gives.
 */
#include "gacha_config.h"

#include <algorithm>

namespace ardanel {

double GachaConfig::rate_5_at(int64_t n) {
    if (n >= HARD_PITY) return 1.0;
    if (n >= SOFT_PITY_START) {
        // Count 50 gives 0.01 + 0.08 = 0.09, 61 gives 0.97, and from 62 the sum is cut to 1.
        return std::min(1.0,
                        RATE_5 + SOFT_PITY_STEP * static_cast<double>(n - SOFT_PITY_START + 1));
    }
    return RATE_5;
}

int GachaConfig::surplus_shards(int64_t rarity) {
    if (rarity == 3) return SHARDS_DUP_3;
    for (const auto& [r, shards] : SHARDS_OVERFLOW) {
        if (r == rarity) return shards;
    }
    return 0;
}

int GachaConfig::surplus_gold(int64_t rarity) {
    return rarity == 3 ? GOLD_DUP_3 : 0;
}

}  // namespace ardanel
