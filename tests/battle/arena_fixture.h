#pragma once
// Arena statuses as the server sends them, for the arena tab's tests and benchmarks.

#include <string>

#include "core/record.h"

namespace ardanel::testing {

// An opponent offered to fight, with a guild tag, a title and two heroes.
inline Record opponent(const std::string& key, const std::string& name, int64_t power,
                       const std::string& camp = "Ombre") {
    return {{"key", key},
            {"username", name},
            {"guild_tag", "LOUP"},
            {"title", "epreuves"},
            {"camp", camp},
            {"avatar", Record::object()},
            {"rating", 1100},
            {"power", power},
            {"heroes", {{{"name", "Brann"}, {"level", 12}}, {{"name", "Pip"}, {"level", 9}}}}};
}

inline Record ladder_entry(int64_t uid, int64_t rank, const std::string& name) {
    return {{"user_id", uid},  {"rank", rank}, {"avatar", Record::object()}, {"username", name},
            {"guild_tag", ""}, {"title", ""},  {"rating", 1500 - rank * 10}, {"wins", 5},
            {"losses", 2}};
}

// A status of every part: two opponents (the first one beatable by a team of no power, the
// second one of no camp), a ladder of that length whose fourth row is the player 7, three reward
// tiers, a rule and two fights in the log.
inline Record full_status(int64_t ladder_rows = 5) {
    Record ladder = Record::array();
    for (int64_t r = 1; r <= ladder_rows; ++r)
        ladder.push_back(ladder_entry(r == 4 ? 7 : 100 + r, r, "Joueur" + std::to_string(r)));
    return {{"league", {{"name", "Argent"}, {"next_name", "Or"}, {"next_min", 1400}}},
            {"attacks_left", 3},
            {"attacks_per_day", 5},
            {"season_end", "2026-01-05"},
            {"rating", 1218},
            {"rank", 4},
            {"wins", 1},
            {"losses", 2},
            {"rule", {{"name", "Brasier"}, {"desc", "Les brûlures durent un tour de plus."}}},
            {"opponents", {opponent("k1", "Mira", 0), opponent("k2", "<i>Zed</i>", 999999999, "")}},
            {"leaderboard", ladder},
            {"rewards",
             {{{"until", 1}, {"gems", 500}, {"title", "heraut"}},
              {{"until", 3}, {"gems", 300}},
              {{"until", 100000}, {"gems", 20}}}},
            {"win_reward", {{"gems", 5}, {"gold", 1500}}},
            {"log",
             {{{"other", "Mira"}, {"attack", true}, {"win", true}, {"delta", 14}},
              {{"other", "Zed"}, {"attack", false}, {"win", false}, {"delta", -9}}}}};
}

}  // namespace ardanel::testing
