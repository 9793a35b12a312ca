#include "rules/gacha_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "rules/gacha_config.h"

namespace ardanel {
namespace {

// Three 3-stars, two 4-stars, the two banners' featured heroes and two permanent 5-stars.
const Record HEROES = parse_json(R"([
  {"id": "a3", "rarity": 3}, {"id": "feat", "rarity": 5}, {"id": "b3", "rarity": 3},
  {"id": "a4", "rarity": 4}, {"id": "perm1", "rarity": 5}, {"id": "c3", "rarity": 3},
  {"id": "veil", "rarity": 5}, {"id": "b4", "rarity": 4}, {"id": "perm2", "rarity": 5}])");
const Record BANNERS = parse_json(
    R"([{"id": "featured", "name": "A", "featured_id": "feat"},
        {"id": "voile", "name": "B", "featured_id": "veil"}])");

struct Scripted {
    ScriptedRng* rng = nullptr;
    std::unique_ptr<GachaSystem> gacha;
};

Scripted scripted(std::initializer_list<double> values, const Record& heroes = HEROES) {
    auto rng = std::make_unique<ScriptedRng>(values);
    Scripted s;
    s.rng = rng.get();
    s.gacha = std::make_unique<GachaSystem>(heroes, BANNERS, "feat", std::move(rng));
    return s;
}

// A script that never wins a chance: every real draw 0.99, every pick position 0.
void push_unlucky(ScriptedRng& rng, int n) {
    for (int i = 0; i < n; ++i) rng.push(0.99);
}

std::string draws_text(const ScriptedRng& rng) {
    std::string out;
    for (const auto& d : rng.draws()) {
        if (!out.empty()) out += " ";
        out += d.kind == 'f' ? "f" : "i" + std::to_string(d.lo) + "-" + std::to_string(d.hi);
    }
    return out;
}

TEST(GachaConfig, RateCurve) {
    const std::vector<std::pair<int64_t, double>> cases{
        {-3, 0.01}, {0, 0.01}, {1, 0.01}, {49, 0.01}, {50, 0.09}, {51, 0.17},
        {61, 0.97}, {62, 1.0}, {69, 1.0}, {70, 1.0},  {500, 1.0}};
    for (const auto& [n, rate] : cases) EXPECT_NEAR(GachaConfig::rate_5_at(n), rate, 1e-12) << n;
    EXPECT_EQ(GachaConfig::surplus_shards(5), 25);
    EXPECT_EQ(GachaConfig::surplus_shards(4), 5);
    EXPECT_EQ(GachaConfig::surplus_shards(3), 1);
    EXPECT_EQ(GachaConfig::surplus_gold(3), 200);
    EXPECT_EQ(GachaConfig::surplus_gold(5), 0);
    EXPECT_EQ(GachaConfig::surplus_shards(7), 0);
}

TEST(GachaSystem, ScriptedDrawOrder) {
    auto s = scripted({
        0.5, 0.5, 1,    // 3-star: no 5-star, no 4-star, pick b3
        0.005, 0.7, 1,  // 5-star that loses the 50/50: pick veil from {perm1, veil, perm2}
        0.001,          // 5-star under the guarantee: no 50/50 draw, no pick
        0.5, 0.05, 1,   // 4-star by chance: pick b4
    });
    const auto r = s.gacha->pull_many(4, "featured");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(draws_text(*s.rng), "f f i0-2 f f i0-2 f f f i0-1");
    EXPECT_EQ(dump_json(r[0]->to_record()),
              R"({"pull":1,"id":"b3","rarity":3,"featured":false,"lost_5050":false,)"
              R"("banner":"featured"})");
    EXPECT_EQ(dump_json(r[1]->to_record()),
              R"({"pull":2,"id":"veil","rarity":5,"featured":false,"lost_5050":true,"pity":2,)"
              R"("banner":"featured"})");
    EXPECT_EQ(dump_json(r[2]->to_record()),
              R"({"pull":3,"id":"feat","rarity":5,"featured":true,"lost_5050":false,"pity":1,)"
              R"("banner":"featured"})");
    EXPECT_EQ(r[3]->id, "b4");
    EXPECT_EQ(s.gacha->pity_5(), 1);
    EXPECT_EQ(s.gacha->pity_4(), 0);
    EXPECT_FALSE(s.gacha->guaranteed_featured());

    // A beginner pull draws the same way and leaves the catalogue counters alone.
    s.rng->push(0.5);
    s.rng->push(0.5);
    s.rng->push(2);
    const auto b = s.gacha->pull_many(1, "beginner");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(dump_json(b[0]->to_record()),
              R"({"pull":5,"id":"c3","rarity":3,"featured":false,"lost_5050":false,)"
              R"("banner":"beginner"})");
    EXPECT_EQ(s.gacha->pity_5(), 1);
    EXPECT_EQ(s.gacha->beginner_pulls(), 1);
    EXPECT_EQ(s.gacha->total_pulls(), 5);
}

TEST(GachaSystem, SoftAndHardPity) {
    // At pity 61 the chance is 0.97: a draw of 0.98 misses.
    auto s = scripted({0.98, 0.99, 0});
    s.gacha->from_dict(parse_json(R"({"pity_5": 60, "pity_4": 3})"));
    EXPECT_EQ(s.gacha->pull_one()->rarity, 3);
    EXPECT_EQ(s.gacha->pity_5(), 61);
    EXPECT_EQ(s.gacha->pulls_until_hard_pity(), 9);
    // The 62nd pull is a 5-star whatever the draw.
    s.rng->push(0.999999);
    s.rng->push(0.1);  // wins the 50/50
    const auto r = s.gacha->pull_one();
    EXPECT_EQ(r->rarity, 5);
    EXPECT_EQ(r->pity, 62);
    EXPECT_TRUE(r->featured);
    EXPECT_EQ(s.gacha->pity_5(), 0);
}

TEST(GachaSystem, TenthPullIsAtLeastFourStarAndFiveStarResetsTheCount) {
    auto s = scripted({});
    push_unlucky(*s.rng, 100);
    const auto r = s.gacha->pull_many(10, "featured");
    ASSERT_EQ(r.size(), 10u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i]->rarity, 3) << i;
    EXPECT_EQ(r[9]->rarity, 4);
    // Nine pulls of three draws, then the tenth: its 4-star needs no chance draw.
    EXPECT_EQ(s.rng->draws().size(), 9u * 3 + 2);

    auto t = scripted({0.0, 0.0, 0.99, 0.99, 0});
    t.gacha->from_dict(parse_json(R"({"pity_4": 9})"));
    EXPECT_EQ(t.gacha->pull_one()->rarity, 5);
    EXPECT_EQ(t.gacha->pity_4(), 0);
    EXPECT_EQ(t.gacha->pull_one()->rarity, 3);  // the count restarted
}

TEST(GachaSystem, LostFiftyFiftyCarriesAcrossBanners) {
    auto s = scripted({0.0, 0.9, 1, 0.0});
    const auto lost = s.gacha->pull_many(1, "featured");
    EXPECT_EQ(lost[0]->id, "veil");  // the other banner's featured hero
    EXPECT_TRUE(s.gacha->guaranteed_featured());
    EXPECT_EQ(s.gacha->pool(5), (std::vector<std::string>{"perm1", "veil", "perm2"}));
    const auto won = s.gacha->pull_many(1, "voile");
    EXPECT_EQ(won[0]->id, "veil");
    EXPECT_TRUE(won[0]->featured);
    EXPECT_EQ(won[0]->banner, "voile");
    EXPECT_EQ(s.gacha->featured_id(), "veil");
    EXPECT_EQ(s.gacha->pool(5), (std::vector<std::string>{"feat", "perm1", "perm2"}));
}

TEST(GachaSystem, BeginnerGuaranteeAtTheTwentiethPull) {
    auto s = scripted({});
    push_unlucky(*s.rng, 200);
    s.gacha->from_dict(parse_json(R"({"pity_5": 7, "pity_4": 4, "guaranteed_featured": true})"));
    const auto first = s.gacha->pull_many(10, "beginner");
    EXPECT_EQ(first[9]->rarity, 4);  // the beginner 4-star count
    const auto second = s.gacha->pull_many(10, "beginner");
    for (int i = 0; i < 9; ++i) EXPECT_LT(second[i]->rarity, 5);
    const PullResult& last = *second[9];
    EXPECT_EQ(last.rarity, 5);
    EXPECT_EQ(last.pity, 20);
    EXPECT_EQ(last.id, "perm1");  // a permanent hero, never a banner's own
    EXPECT_FALSE(last.featured);
    EXPECT_TRUE(s.gacha->beginner_got_5());
    EXPECT_EQ(s.gacha->beginner_left(), 0);
    EXPECT_EQ(s.gacha->permanent_5(), (std::vector<std::string>{"perm1", "perm2"}));
    // The catalogue banners' counters are untouched; only the total counts.
    EXPECT_EQ(s.gacha->pity_5(), 7);
    EXPECT_EQ(s.gacha->pity_4(), 4);
    EXPECT_TRUE(s.gacha->guaranteed_featured());
    EXPECT_EQ(s.gacha->total_pulls(), 20);
}

TEST(GachaSystem, HistorySharesTheResultsAndKeepsTwoHundred) {
    GachaSystem gacha(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(3));
    const auto first = gacha.pull_many(10);
    // Results come first pull first; the history newest first.
    EXPECT_EQ(first.front()->pull, 1);
    EXPECT_EQ(gacha.history().front(), first.back());
    // What the player state adds after the draw lands in the history entry and the save.
    first[0]->set_new(true);
    first[0]->set_shards(0);
    EXPECT_EQ(gacha.history()[9]->is_new(), true);
    EXPECT_TRUE(get_bool(get_array(gacha.to_dict(), "history")[9], "new"));

    for (int i = 0; i < 19; ++i) gacha.pull_many(10);
    ASSERT_EQ(gacha.history().size(), 200u);
    EXPECT_EQ(gacha.history().back()->pull, 1);
    gacha.pull_many(1);
    ASSERT_EQ(gacha.history().size(), 200u);
    EXPECT_EQ(gacha.history().front()->pull, 201);
    EXPECT_EQ(gacha.history().back()->pull, 2);
    // A result the history dropped stays readable by whoever holds it.
    EXPECT_EQ(first[0]->is_new(), true);
    // Loading a record refills the entries nobody holds; one still held is left as it was.
    const PullHandle held = gacha.history()[3];
    const Record held_record = held->to_record();
    GachaSystem other(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(9));
    other.pull_many(30, "voile");
    gacha.from_dict(other.to_dict());
    EXPECT_EQ(held->to_record(), held_record);
    EXPECT_EQ(dump_json(get_array(gacha.to_dict(), "history")),
              dump_json(get_array(other.to_dict(), "history")));
}

TEST(GachaSystem, SaveRecordRoundTripAndEmptyRecord) {
    GachaSystem gacha(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(11));
    gacha.pull_many(10, "beginner");
    gacha.pull_many(25, "voile");
    const Record saved = gacha.to_dict();
    EXPECT_EQ(get_string(saved, "featured_id"), "veil");
    EXPECT_EQ(get_int(saved, "total_pulls"), 35);
    EXPECT_EQ(get_array(saved, "history").size(), 35u);

    GachaSystem other(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(1));
    other.from_dict(saved);
    Record expected = saved;
    expected["featured_id"] = "feat";  // never read back
    EXPECT_EQ(other.to_dict(), expected);

    gacha.from_dict(parse_json(R"({"featured_id": "perm2"})"));
    EXPECT_EQ(dump_json(gacha.to_dict()),
              R"({"featured_id":"veil","pity_5":0,"pity_4":0,"guaranteed_featured":false,)"
              R"("total_pulls":0,"history":[],"beginner_pulls":0,"beginner_got_5":false,)"
              R"("beginner_pity_4":0})");
    gacha.from_dict(parse_json(R"({"pity_5": "12", "history": {"a": 1}, "total_pulls": 4.0})"));
    EXPECT_EQ(gacha.pity_5(), 0);
    EXPECT_TRUE(gacha.history().empty());
    EXPECT_EQ(gacha.total_pulls(), 4);
}

// The keys the player state adds come out in the order it set them, a second set keeps the
// place; a stored history, whatever shape each entry has, is written back byte for byte.
TEST(GachaSystem, PullRecordsWriteBackExactly) {
    GachaSystem gacha(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(5));
    const PullHandle r = gacha.pull_many(1).front();
    r->set_new(false);
    r->set_shards(0);
    r->set_gold(0);
    r->set_dupe(3);
    r->set_shards(5);
    const std::string base = dump_json(r->to_record());
    EXPECT_NE(base.find(R"("banner":"featured","new":false,"shards":5,"gold":0,"dupe":3})"),
              std::string::npos)
        << base;

    const std::vector<std::string> entries{
        base,
        R"({"pull":7,"id":"feat","rarity":5,"featured":true,"lost_5050":false,"pity":3,)"
        R"("banner":"voile","dupe":1,"new":false})",
        R"({"pull":8,"id":"a3","rarity":3,"featured":false,"lost_5050":false,"banner":"beginner",)"
        R"("new":true,"shards":0,"gold":0})",
        // Shapes the draw never makes: other orders, other kinds, other keys, no record at all.
        R"({"id":"a3","pull":8,"rarity":3,"featured":false,"lost_5050":false,"banner":"x"})",
        R"({"pull":8.0,"id":"a3","rarity":3,"featured":false,"lost_5050":false,"banner":"x"})",
        R"({"pull":8,"id":"a3","rarity":3,"featured":false,"lost_5050":false,"banner":"x",)"
        R"("extra":[1,2]})",
        R"({"pull":8,"id":"a3","rarity":3,"featured":false,"lost_5050":false,"banner":"x",)"
        R"("new":true,"shards":"5"})",
        R"({"pull":8,"id":"a3","rarity":3,"featured":false,"lost_5050":false})",
        R"({"pull":8,"id":"a3","rarity":3,"featured":false,"lost_5050":false,"banner":"x",)"
        R"("pity":4})",
        R"({"pull":18446744073709551615,"id":"a3","rarity":3,"featured":false,"lost_5050":false,)"
        R"("banner":"x"})",
        R"({})",
        R"(null)",
        R"("texte")",
        R"([1,2])",
    };
    std::string history = "[";
    for (const auto& e : entries) history += (history.size() > 1 ? "," : "") + e;
    history += "]";
    const Record stored = parse_json(R"({"featured_id":"feat","pity_5":3,"pity_4":1,)"
                                     R"("guaranteed_featured":true,"total_pulls":9,"history":)" +
                                     history +
                                     R"(,"beginner_pulls":0,"beginner_got_5":false,)"
                                     R"("beginner_pity_4":0})");
    GachaSystem other(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(1));
    other.from_dict(stored);
    EXPECT_EQ(dump_json(other.to_dict()), dump_json(stored));
    // The fields stay readable for the screens, whatever the shape.
    EXPECT_EQ(other.history()[1]->dupe(), 1);
    EXPECT_EQ(other.history()[1]->pity, 3);
    EXPECT_EQ(other.history()[3]->id, "a3");
    EXPECT_EQ(other.history()[3]->is_new(), std::nullopt);
    // An entry kept as it came still takes what the player state adds.
    other.history()[3]->set_new(true);
    EXPECT_TRUE(get_bool(other.history()[3]->to_record(), "new"));
}

TEST(GachaSystem, SameSeedSamePulls) {
    GachaSystem a(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(42));
    GachaSystem b(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(42));
    for (const char* banner : {"beginner", "featured", "voile", "featured"}) {
        a.pull_many(10, banner);
        b.pull_many(10, banner);
    }
    EXPECT_EQ(a.to_dict(), b.to_dict());
}

// The long-run 5-star rate is the one the pity curve implies: the inverse of the mean number of
// pulls between two 5-stars.
TEST(GachaSystem, MillionPullsFollowThePityCurve) {
    double mean = 0.0, survive = 1.0;
    for (int n = 1; n <= GachaConfig::HARD_PITY; ++n) {
        const double p = GachaConfig::rate_5_at(n);
        mean += n * survive * p;
        survive *= 1.0 - p;
    }
    const double expected = 1.0 / mean;
    EXPECT_NEAR(expected, 0.02419, 0.00001);

    GachaSystem gacha(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(20240517));
    int64_t fives = 0, featured = 0, max_pity = 0, fours = 0, dry_run = 0, max_dry = 0;
    constexpr int TEN_PULLS = 100000;
    for (int i = 0; i < TEN_PULLS; ++i) {
        for (const auto& r : gacha.pull_many(10, i % 2 ? "voile" : "featured")) {
            const int64_t rarity = r->rarity;
            dry_run = rarity >= 4 ? 0 : dry_run + 1;
            max_dry = std::max(max_dry, dry_run);
            if (rarity == 4) ++fours;
            if (rarity != 5) continue;
            ++fives;
            featured += r->featured ? 1 : 0;
            max_pity = std::max(max_pity, r->pity);
        }
    }
    const double rate = static_cast<double>(fives) / (TEN_PULLS * 10.0);
    EXPECT_NEAR(rate, expected, 0.0005);
    EXPECT_LE(max_pity, 62);
    EXPECT_LE(max_dry, 9);  // never ten pulls in a row below 4 stars
    EXPECT_GT(fours, 0);
    // With the guarantee after a lost 50/50, two 5-stars in three are featured.
    EXPECT_NEAR(static_cast<double>(featured) / static_cast<double>(fives), 2.0 / 3.0, 0.01);
}

// The pulls of fixed seeds over a banner sequence, one result per line and then the whole
// summon record, against a golden file: a change of the machine must not change a single draw.
// Past 200 pulls the history is full and drops (and reuses) its oldest entries.
TEST(GachaSystem, SeededPullsMatchTheGoldenFile) {
    std::string text;
    for (const uint64_t seed : {42u, 2026u}) {
        GachaSystem gacha(HEROES, BANNERS, "feat", std::make_unique<SeededRng>(seed));
        const char* banners[] = {"beginner", "featured", "voile", "beginner", "featured"};
        for (int round = 0; round < 40; ++round) {
            const char* banner = banners[round % 5];
            if (std::string(banner) == "beginner" && gacha.beginner_left() < 10) banner = "voile";
            for (const auto& r : gacha.pull_many(round % 3 ? 10 : 1, banner)) {
                text += dump_json(r->to_record()) + "\n";
            }
        }
        text += dump_json(gacha.to_dict()) + "\n";
    }
    const std::string path =
        std::string(ARDANEL_SOURCE_DIR) + "/tests/rules/golden/gacha_seeds.txt";
    std::ifstream in(path);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str());
}

TEST(GachaSystem, BrokenCataloguesGiveNoPull) {
    const std::vector<std::pair<const char*, const char*>> catalogues{
        {"no 4-star", R"([{"id": "a3", "rarity": 3}, {"id": "feat", "rarity": 5},
                          {"id": "perm1", "rarity": 5}])"},
        {"no 3-star", R"([{"id": "a4", "rarity": 4}, {"id": "feat", "rarity": 5},
                          {"id": "perm1", "rarity": 5}])"},
        {"only the featured 5-star", R"([{"id": "a3", "rarity": 3}, {"id": "a4", "rarity": 4},
                                         {"id": "feat", "rarity": 5}])"},
        {"not a list", R"({"id": "a3"})"},
        {"empty", "[]"},
    };
    for (const auto& [what, text] : catalogues) {
        auto s = scripted({}, parse_json(text));
        EXPECT_TRUE(s.gacha->pull_many(10, "featured").empty()) << what;
        EXPECT_EQ(s.gacha->pull_one(), nullptr) << what;
        EXPECT_EQ(s.gacha->total_pulls(), 0) << what;
        EXPECT_TRUE(s.rng->draws().empty()) << what;
    }
    // The beginner banner needs a 5-star that no banner features.
    auto s = scripted({}, parse_json(R"([{"id": "a3", "rarity": 3}, {"id": "a4", "rarity": 4},
                                         {"id": "feat", "rarity": 5}, {"id": "veil", "rarity": 5}])"));
    EXPECT_TRUE(s.gacha->pull_many(10, "beginner").empty());
    EXPECT_EQ(s.gacha->pull_beginner_one(), nullptr);
    EXPECT_FALSE(s.gacha->pull_many(1, "featured").empty());
    // An unknown banner or no pull at all.
    EXPECT_TRUE(s.gacha->pull_many(10, "inconnu").empty());
    EXPECT_TRUE(s.gacha->pull_many(0, "featured").empty());
    EXPECT_TRUE(s.gacha->pull_many(-3, "featured").empty());
    EXPECT_EQ(s.gacha->total_pulls(), 1);
}

}  // namespace
}  // namespace ardanel
