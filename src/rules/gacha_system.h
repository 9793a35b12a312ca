#pragma once
// The summon machine: pity counters, the featured guarantee, the beginner banner, the pull
// history, and the draw of each pull from its own generator.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/rng.h"

namespace ardanel {

// One pull, typed: the draw's own fields, and the four that the player state adds after the
// draw ("new", "shards", "gold", "dupe"), kept in the order it set them so that the record form
// is the one it has always been. An entry read back from a stored history that is not in the
// draw's own shape keeps its record exactly, and its fields are read from it.
class PullResult {
  public:
    int64_t pull = 0;  // total_pulls after this pull
    std::string id;
    int64_t rarity = 0;
    bool featured = false;
    bool lost_5050 = false;
    bool has_pity = false;  // 5-stars only
    int64_t pity = 0;
    std::string banner;

    // What the player state adds; absent until set.
    void set_new(bool value);
    void set_shards(int64_t value);
    void set_gold(int64_t value);
    void set_dupe(int64_t value);
    std::optional<bool> is_new() const { return _new; }
    std::optional<int64_t> shards() const { return _shards; }
    std::optional<int64_t> gold() const { return _gold; }
    std::optional<int64_t> dupe() const { return _dupe; }

    // Back to a result before any draw.
    void reset();
    // The record of the save, the wire and the screens.
    Record to_record() const;
    static PullResult from_record(const Record& r);
    // Makes this the pull that a record describes (what from_record makes).
    void read(const Record& r);

  private:
    enum class _Extra : uint8_t { New, Shards, Gold, Dupe };
    void _added(_Extra key);
    // One of the draw's keys, by its place in the draw's order, its kind checked.
    void _draw_field(size_t at, const Record& v);
    std::optional<bool> _new;
    std::optional<int64_t> _shards, _gold, _dupe;
    std::array<_Extra, 4> _order{};
    uint8_t _extras = 0;
    std::optional<Record> _stored;  // a stored entry of another shape, as it was
};

// A pull shared between the caller and the history: the player state completes it through this
// handle, and the history entry, being the same object, carries those keys too. Results stay
// valid after the history drops them.
using PullHandle = std::shared_ptr<PullResult>;

class GachaSystem {
  public:
    // hero_list: the hero catalogue in its order (each entry's "id" and "rarity" are read);
    // featured: the hero id of the banner "featured". Banners come from data/heroes.json.
    // seed_value >= 0 seeds the generator, otherwise it takes a random seed.
    GachaSystem(const Record& hero_list, std::string featured, int64_t seed_value = -1);
    // The same with the banners given (a list of {"id", "featured_id"}) and the generator given
    // (a random one when null).
    GachaSystem(const Record& hero_list, const Record& banners, std::string featured,
                std::unique_ptr<Rng> rng);

    // count pulls in order on a catalogue banner or "beginner", first pull first; an empty list
    // when the banner is unknown or a pool it may need is empty (nothing is drawn then).
    std::vector<PullHandle> pull_many(int count, const std::string& banner = "featured");
    // One pull on the catalogue banner whose featured hero is set; null when a pool is empty.
    PullHandle pull_one();
    // One pull on the beginner banner; null when a pool is empty.
    PullHandle pull_beginner_one();
    // Whether every pool that a pull on that banner may draw from holds a hero.
    bool can_pull(const std::string& banner) const;

    int64_t beginner_left() const;
    int64_t pulls_until_hard_pity() const;

    Record to_dict() const;
    // Every counter from the record (0, false or empty when missing); "featured_id" stays.
    void from_dict(const Record& d);

    const std::string& featured_id() const { return _featured_id; }
    int64_t pity_5() const { return _pity_5; }
    int64_t pity_4() const { return _pity_4; }
    bool guaranteed_featured() const { return _guaranteed_featured; }
    int64_t total_pulls() const { return _total_pulls; }
    int64_t beginner_pulls() const { return _beginner_pulls; }
    bool beginner_got_5() const { return _beginner_got_5; }
    int64_t beginner_pity_4() const { return _beginner_pity_4; }
    // Newest first, at most GachaConfig::HISTORY_MAX entries after a pull.
    const std::deque<PullHandle>& history() const { return _history; }
    // The draw pool of a rarity for the current featured hero, and the beginner 5-star pool.
    const std::vector<std::string>& pool(int rarity) const;
    const std::vector<std::string>& permanent_5() const { return _permanent_5; }

  private:
    struct _Hero {
        std::string id;
        int64_t rarity = 0;
    };
    struct _Banner {
        std::string featured_id;
        bool has_5_pool = false;  // a 5-star other than its featured hero
    };
    void _init(const Record& hero_list, const Record& banners, std::string featured);
    // Only the 5-star pool depends on the featured hero.
    void _set_featured(const std::string& id);
    // Counts the pull and starts its result.
    PullHandle _new_result();
    PullHandle _draw_catalogue(const std::string& banner);
    PullHandle _draw_beginner();
    // Draws a 4-star (pity or chance) or else a 3-star into the result.
    void _draw_lower(PullResult& result, int64_t& pity_4);
    // The draws, straight to the seeded generator when it is one (no virtual call).
    double _randf();
    const std::string& _pick(const std::vector<std::string>& pool);
    void _remember(const PullHandle& result);

    std::vector<_Hero> _heroes;
    std::map<std::string, _Banner, std::less<>> _banners;
    std::string _featured_id;
    std::string _current_banner = "featured";
    int64_t _pity_5 = 0;
    int64_t _pity_4 = 0;
    bool _guaranteed_featured = false;
    int64_t _total_pulls = 0;
    std::deque<PullHandle> _history;
    int64_t _beginner_pulls = 0;
    bool _beginner_got_5 = false;
    int64_t _beginner_pity_4 = 0;
    std::unique_ptr<Rng> _rng;
    SeededRng* _seeded = nullptr;  // _rng, when it is the seeded kind
    std::vector<std::string> _pool_3, _pool_4;
    // featured hero id -> every other 5-star hero; _pool_5 is the current featured hero's.
    std::map<std::string, std::vector<std::string>, std::less<>> _pools_5;
    const std::vector<std::string>* _pool_5 = nullptr;
    std::vector<std::string> _permanent_5;
};

}  // namespace ardanel
