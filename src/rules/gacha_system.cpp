/*
 * Draws summon pulls from pools built out of the hero catalogue and keeps the counters that shape
 * their odds. Both constructors end in the same setup, which reads heroes, then banners, then
 * fills the pools. Catalogue and beginner pulls have separate pity counters but share the total,
 * the history and the generator. Each draw raises its counters before it rolls, so results depend
 * on the order of calls. The saved record holds the counters and the history, not the pools or the
 * generator's state.
 */
#include "gacha_system.h"

#include <algorithm>
#include <set>

#include "core/packaged_files.h"
#include "gacha_config.h"

namespace ardanel {

namespace {

// Static, so that pool() can return a reference for a rarity that has no pool.
const std::vector<std::string>& _no_pool() {
    static const std::vector<std::string> empty;
    return empty;
}

}  // namespace

GachaSystem::GachaSystem(const Record& hero_list, std::string featured, int64_t seed_value)
    : _rng(std::make_unique<SeededRng>(seed_value >= 0 ? static_cast<uint64_t>(seed_value)
                                                       : random_seed())) {
    _init(hero_list, get_value(PackagedFiles::data("heroes"), "banners"), std::move(featured));
}

GachaSystem::GachaSystem(const Record& hero_list, const Record& banners, std::string featured,
                         std::unique_ptr<Rng> rng)
    : _rng(rng ? std::move(rng) : std::make_unique<SeededRng>(random_seed())) {
    _init(hero_list, banners, std::move(featured));
}

void GachaSystem::_init(const Record& hero_list, const Record& banners, std::string featured) {
    if (hero_list.is_array()) {
        for (const auto& h : hero_list) {
            const std::string id = get_string(h, "id");
            if (!id.empty()) _heroes.push_back({id, get_int(h, "rarity", 0)});
        }
    }
    std::set<std::string> banner_heroes;
    if (banners.is_array() || banners.is_object()) {
        for (const auto& b : banners) {
            const std::string id = get_string(b, "id");
            const std::string hero = get_string(b, "featured_id");
            // When two banners share an id, the later one sets the featured hero.
            if (!id.empty()) _banners[id] = hero;
            // Done even for a banner without an id, so its hero is kept out of the permanent
            // 5-star pool too.
            banner_heroes.insert(hero);
        }
    }
    // Has to wait until all banners are read, since a 5-star hero featured by any of them is not
    // permanent.
    for (const auto& h : _heroes) {
        if (h.rarity == 5 && !banner_heroes.count(h.id)) _permanent_5.push_back(h.id);
    }
    _set_featured(featured);
}

// Rebuilds the pools in catalogue order. The featured hero is left out of the 5-star pool, so a
// lost 50/50 can't give it. Pity and the guarantee are not touched, so they carry over from one
// catalogue banner to the next.
void GachaSystem::_set_featured(const std::string& id) {
    _featured_id = id;
    _pool_3.clear();
    _pool_4.clear();
    _pool_5.clear();
    for (const auto& h : _heroes) {
        if (h.rarity == 3) _pool_3.push_back(h.id);
        if (h.rarity == 4) _pool_4.push_back(h.id);
        if (h.rarity == 5 && h.id != id) _pool_5.push_back(h.id);
    }
}

const std::vector<std::string>& GachaSystem::pool(int rarity) const {
    switch (rarity) {
        case 3:
            return _pool_3;
        case 4:
            return _pool_4;
        case 5:
            return _pool_5;
        default:
            return _no_pool();
    }
}

// Judges the banner asked for, not the current one: the 5-star pool in place may still belong to
// another banner, so it is worked out again here from the heroes.
bool GachaSystem::can_pull(const std::string& banner) const {
    if (_pool_3.empty() || _pool_4.empty()) return false;
    if (banner == "beginner") return !_permanent_5.empty();
    const auto it = _banners.find(banner);
    if (it == _banners.end() || it->second.empty()) return false;
    // The 5-star pool of that banner: every 5-star hero but its featured one.
    return std::any_of(_heroes.begin(), _heroes.end(),
                       [&](const _Hero& h) { return h.rarity == 5 && h.id != it->second; });
}

std::vector<PullHandle> GachaSystem::pull_many(int count, const std::string& banner) {
    std::vector<PullHandle> results;
    // This check must come before the lookup below, where at() throws for an unknown banner.
    if (count <= 0 || !can_pull(banner)) return results;
    results.reserve(static_cast<size_t>(count));
    const bool beginner = banner == "beginner";
    // A beginner pull leaves the featured hero and the current banner as they are, so a later
    // pull_one() stays on the last catalogue banner.
    if (!beginner) {
        _set_featured(_banners.at(banner));
        _current_banner = banner;
    }
    for (int i = 0; i < count; ++i) {
        results.push_back(beginner ? _draw_beginner() : _draw_catalogue(banner));
    }
    return results;
}

PullHandle GachaSystem::pull_one() {
    if (_pool_3.empty() || _pool_4.empty() || _pool_5.empty() || _featured_id.empty()) {
        return nullptr;
    }
    return _draw_catalogue(_current_banner);
}

PullHandle GachaSystem::pull_beginner_one() {
    if (!can_pull("beginner")) return nullptr;
    return _draw_beginner();
}

PullHandle GachaSystem::_new_result() {
    ++_total_pulls;
    auto handle = std::make_shared<Record>(Record::object());
    Record& r = *handle;
    r["pull"] = _total_pulls;
    r["id"] = "";
    r["rarity"] = 0;
    r["featured"] = false;
    r["lost_5050"] = false;
    return handle;
}

// The pool must not be empty; the public pull methods check that before they draw.
const std::string& GachaSystem::_pick(const std::vector<std::string>& pool) {
    return pool[static_cast<size_t>(_rng->pick(static_cast<int64_t>(pool.size())))];
}

// The counter is passed by reference, so the catalogue and the beginner banner each reset their
// own. It already includes this pull: after nine without a 4-star or better it stands at 10 and
// the 4-star is certain, with no chance roll taken from the generator.
void GachaSystem::_draw_lower(Record& result, int64_t& pity_4) {
    if (pity_4 >= GachaConfig::PITY_4 || _rng->randf() < GachaConfig::RATE_4) {
        result["id"] = _pick(_pool_4);
        result["rarity"] = 4;
        pity_4 = 0;
    } else {
        result["id"] = _pick(_pool_3);
        result["rarity"] = 3;
    }
}

PullHandle GachaSystem::_draw_catalogue(const std::string& banner) {
    ++_pity_5;
    ++_pity_4;
    const PullHandle handle = _new_result();
    Record& r = *handle;
    if (_rng->randf() < GachaConfig::rate_5_at(_pity_5)) {
        r["rarity"] = 5;
        // The count is stored before the reset, so a 5-star on the 63rd pull since the last one
        // records 63.
        r["pity"] = _pity_5;
        _pity_5 = 0;
        _pity_4 = 0;
        // A held guarantee skips the 50/50 roll. Losing the roll sets it, and getting the featured
        // hero clears it.
        if (_guaranteed_featured || _rng->randf() < GachaConfig::FEATURED_CHANCE) {
            r["id"] = _featured_id;
            r["featured"] = true;
            _guaranteed_featured = false;
        } else {
            r["id"] = _pick(_pool_5);
            r["lost_5050"] = true;
            _guaranteed_featured = true;
        }
    } else {
        _draw_lower(r, _pity_4);
    }
    r["banner"] = banner;
    _remember(handle);
    return handle;
}

PullHandle GachaSystem::_draw_beginner() {
    ++_beginner_pulls;
    ++_beginner_pity_4;
    const PullHandle handle = _new_result();
    Record& r = *handle;
    // The beginner rate stays flat, with no soft pity. If the first 19 pulls gave no 5-star, the
    // 20th is certain; once one has come, this guarantee is gone.
    const bool certain = !_beginner_got_5 && _beginner_pulls >= GachaConfig::BEGINNER_GUARANTEE;
    if (certain || _rng->randf() < GachaConfig::RATE_5) {
        r["id"] = _pick(_permanent_5);
        r["rarity"] = 5;
        // Beginner pulls so far, a count that a 5-star does not reset, unlike the catalogue pity.
        r["pity"] = _beginner_pulls;
        _beginner_got_5 = true;
        _beginner_pity_4 = 0;
    } else {
        _draw_lower(r, _beginner_pity_4);
    }
    r["banner"] = "beginner";
    _remember(handle);
    return handle;
}

void GachaSystem::_remember(const PullHandle& result) {
    _history.push_front(result);
    while (_history.size() > static_cast<size_t>(GachaConfig::HISTORY_MAX)) _history.pop_back();
}

int64_t GachaSystem::beginner_left() const {
    return GachaConfig::BEGINNER_MAX_PULLS - _beginner_pulls;
}

// At pity 0 this is 70; at 69 it is 1, meaning that the next pull is certain.
int64_t GachaSystem::pulls_until_hard_pity() const {
    return GachaConfig::HARD_PITY - _pity_5;
}

Record GachaSystem::to_dict() const {
    Record history = Record::array();
    for (const auto& h : _history) history.push_back(h ? *h : Record());
    Record d = Record::object();
    d["featured_id"] = _featured_id;
    d["pity_5"] = _pity_5;
    d["pity_4"] = _pity_4;
    d["guaranteed_featured"] = _guaranteed_featured;
    d["total_pulls"] = _total_pulls;
    d["history"] = std::move(history);
    d["beginner_pulls"] = _beginner_pulls;
    d["beginner_got_5"] = _beginner_got_5;
    d["beginner_pity_4"] = _beginner_pity_4;
    return d;
}

void GachaSystem::from_dict(const Record& d) {
    // Stored counters are clamped, so that the next pull can always count on.
    _pity_5 = get_count(d, "pity_5", 0);
    _pity_4 = get_count(d, "pity_4", 0);
    _guaranteed_featured = get_bool(d, "guaranteed_featured", false);
    _total_pulls = get_count(d, "total_pulls", 0);
    _beginner_pulls = get_count(d, "beginner_pulls", 0);
    _beginner_got_5 = get_bool(d, "beginner_got_5", false);
    _beginner_pity_4 = get_count(d, "beginner_pity_4", 0);
    _history.clear();
    for (const auto& entry : get_array(d, "history")) {
        // Entries are stored newest first, so the cut drops the oldest.
        if (_history.size() >= static_cast<size_t>(GachaConfig::HISTORY_MAX)) break;
        _history.push_back(std::make_shared<Record>(entry));
    }
}

}  // namespace ardanel
