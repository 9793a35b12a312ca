#pragma once
// The summoning constants: prices, rates, pity, the 50/50, the beginner banner, the conversion of
// surplus copies and the size of the pull history.

#include <array>
#include <cstdint>
#include <utility>

namespace ardanel {

class GachaConfig {
  public:
    static constexpr int GEMS_PER_PULL = 160;
    static constexpr int MULTI_PULL_COUNT = 10;
    static constexpr double RATE_5 = 0.01;
    static constexpr double RATE_4 = 0.08;
    static constexpr int SOFT_PITY_START = 50;
    static constexpr double SOFT_PITY_STEP = 0.08;
    static constexpr int HARD_PITY = 70;
    static constexpr int PITY_4 = 10;
    static constexpr double FEATURED_CHANCE = 0.5;
    static constexpr int BEGINNER_MAX_PULLS = 20;
    static constexpr int BEGINNER_GUARANTEE = 20;
    static constexpr int BEGINNER_MULTI_GEMS = 1280;
    static constexpr int MAX_AWAKENING = 6;
    // Shards of a surplus copy of a 5-star and of a 4-star hero, as {rarity, shards}.
    static constexpr std::array<std::pair<int, int>, 2> SHARDS_OVERFLOW{{{5, 25}, {4, 5}}};
    static constexpr int SHARDS_DUP_3 = 1;
    static constexpr int GOLD_DUP_3 = 200;
    static constexpr int HISTORY_MAX = 200;

    // The 5-star chance of the pull whose pity count, once counted, is pull_number.
    static double rate_5_at(int64_t pull_number);

    // What a surplus copy of a hero of that rarity gives (0 for a rarity outside 3 to 5).
    static int surplus_shards(int64_t rarity);
    static int surplus_gold(int64_t rarity);
};

}  // namespace ardanel
