#include "gacha_system.h"

#include <algorithm>
#include <set>

#include "core/packaged_files.h"
#include "gacha_config.h"

namespace ardanel {

namespace {

const std::vector<std::string>& _no_pool() {
    static const std::vector<std::string> empty;
    return empty;
}

}  // namespace

void PullResult::_added(_Extra key) {
    for (uint8_t i = 0; i < _extras; ++i) {
        if (_order[i] == key) return;
    }
    _order[_extras++] = key;
}

void PullResult::set_new(bool value) {
    _new = value;
    _added(_Extra::New);
    if (_stored && _stored->is_object()) (*_stored)["new"] = value;
}

void PullResult::set_shards(int64_t value) {
    _shards = value;
    _added(_Extra::Shards);
    if (_stored && _stored->is_object()) (*_stored)["shards"] = value;
}

void PullResult::set_gold(int64_t value) {
    _gold = value;
    _added(_Extra::Gold);
    if (_stored && _stored->is_object()) (*_stored)["gold"] = value;
}

void PullResult::set_dupe(int64_t value) {
    _dupe = value;
    _added(_Extra::Dupe);
    if (_stored && _stored->is_object()) (*_stored)["dupe"] = value;
}

void PullResult::reset() {
    pull = 0;
    id.clear();
    rarity = 0;
    featured = lost_5050 = has_pity = false;
    pity = 0;
    banner.clear();
    _new.reset();
    _shards.reset();
    _gold.reset();
    _dupe.reset();
    _extras = 0;
    _stored.reset();
}

Record PullResult::to_record() const {
    if (_stored) return *_stored;
    Record r = Record::object();
    r["pull"] = pull;
    r["id"] = id;
    r["rarity"] = rarity;
    r["featured"] = featured;
    r["lost_5050"] = lost_5050;
    if (has_pity) r["pity"] = pity;
    r["banner"] = banner;
    for (uint8_t i = 0; i < _extras; ++i) {
        switch (_order[i]) {
            case _Extra::New:
                r["new"] = *_new;
                break;
            case _Extra::Shards:
                r["shards"] = *_shards;
                break;
            case _Extra::Gold:
                r["gold"] = *_gold;
                break;
            case _Extra::Dupe:
                r["dupe"] = *_dupe;
                break;
        }
    }
    return r;
}

namespace {

bool _whole(const Record& v) {
    return v.is_number_integer() &&
           (!v.is_number_unsigned() || v.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX));
}

// The keys a draw writes, in its order ("pity" on 5-stars only).
struct _DrawKey {
    std::string_view name;
    bool (*kind)(const Record&);
};
bool _text(const Record& v) {
    return v.is_string();
}
bool _flag(const Record& v) {
    return v.is_boolean();
}
constexpr std::array<_DrawKey, 7> DRAW_KEYS{{{"pull", _whole},
                                             {"id", _text},
                                             {"rarity", _whole},
                                             {"featured", _flag},
                                             {"lost_5050", _flag},
                                             {"pity", _whole},
                                             {"banner", _text}}};

constexpr size_t PITY_KEY = 5;

}  // namespace

void PullResult::_draw_field(size_t at, const Record& v) {
    switch (at) {
        case 0:
            pull = to_int(v);
            break;
        case 1:
            id = v.get_ref<const std::string&>();
            break;
        case 2:
            rarity = to_int(v);
            break;
        case 3:
            featured = v.get<bool>();
            break;
        case 4:
            lost_5050 = v.get<bool>();
            break;
        case PITY_KEY:
            has_pity = true;
            pity = to_int(v);
            break;
        default:
            banner = v.get_ref<const std::string&>();
    }
}

PullResult PullResult::from_record(const Record& r) {
    PullResult p;
    p.read(r);
    return p;
}

void PullResult::read(const Record& r) {
    PullResult& p = *this;
    p.reset();
    // The draw's keys in the draw's order, then those the player state added, each once and of
    // its kind: such an entry is read in one pass and written back exactly from its fields.
    // Any other is kept whole.
    bool exact = r.is_object();
    size_t next = 0;  // the draw key expected next
    for (auto it = r.begin(); exact && it != r.end(); ++it) {
        const std::string& key = it.key();
        const Record& v = it.value();
        if (next == PITY_KEY && key != "pity") ++next;  // a 3- or 4-star: no pity
        if (next < DRAW_KEYS.size()) {
            exact = key == DRAW_KEYS[next].name && DRAW_KEYS[next].kind(v);
            if (exact) p._draw_field(next, v);
            ++next;
        } else if (key == "new" && v.is_boolean() && !p._new) {
            p.set_new(v.get<bool>());
        } else if (key == "shards" && _whole(v) && !p._shards) {
            p.set_shards(to_int(v));
        } else if (key == "gold" && _whole(v) && !p._gold) {
            p.set_gold(to_int(v));
        } else if (key == "dupe" && _whole(v) && !p._dupe) {
            p.set_dupe(to_int(v));
        } else {
            exact = false;
        }
    }
    exact = exact && next == DRAW_KEYS.size();
    if (!exact) {
        // Read what is readable for the screens; the record stays as it came.
        p.reset();
        p.pull = get_int(r, "pull");
        p.id = get_string(r, "id");
        p.rarity = get_int(r, "rarity");
        p.featured = get_bool(r, "featured");
        p.lost_5050 = get_bool(r, "lost_5050");
        p.has_pity = _whole(get_value(r, "pity"));
        p.pity = get_int(r, "pity");
        p.banner = get_string(r, "banner");
        const Record& is_new = get_value(r, "new");
        if (is_new.is_boolean()) p._new = is_new.get<bool>();
        for (auto [key, field] : {std::pair{"shards", &p._shards}, std::pair{"gold", &p._gold},
                                  std::pair{"dupe", &p._dupe}}) {
            if (_whole(get_value(r, key))) *field = get_int(r, key);
        }
        p._stored = r;
    }
}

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
            if (!id.empty()) {
                // The 5-star pool of that banner: every 5-star hero but its featured one.
                const bool has_5 = std::any_of(_heroes.begin(), _heroes.end(), [&](const _Hero& h) {
                    return h.rarity == 5 && h.id != hero;
                });
                _banners[id] = {hero, has_5};
            }
            banner_heroes.insert(hero);
        }
    }
    for (const auto& h : _heroes) {
        if (h.rarity == 5 && !banner_heroes.count(h.id)) _permanent_5.push_back(h.id);
    }
    for (const auto& h : _heroes) {
        if (h.rarity == 3) _pool_3.push_back(h.id);
        if (h.rarity == 4) _pool_4.push_back(h.id);
    }
    _set_featured(featured);
    _seeded = dynamic_cast<SeededRng*>(_rng.get());
}

void GachaSystem::_set_featured(const std::string& id) {
    if (_pool_5 && id == _featured_id) return;
    _featured_id = id;
    // Each featured hero's 5-star pool is made once: switching banners only points elsewhere.
    auto found = _pools_5.find(id);
    if (found == _pools_5.end()) {
        std::vector<std::string> pool;
        for (const auto& h : _heroes) {
            if (h.rarity == 5 && h.id != id) pool.push_back(h.id);
        }
        found = _pools_5.emplace(id, std::move(pool)).first;
    }
    _pool_5 = &found->second;
}

const std::vector<std::string>& GachaSystem::pool(int rarity) const {
    switch (rarity) {
        case 3:
            return _pool_3;
        case 4:
            return _pool_4;
        case 5:
            return *_pool_5;
        default:
            return _no_pool();
    }
}

bool GachaSystem::can_pull(const std::string& banner) const {
    if (_pool_3.empty() || _pool_4.empty()) return false;
    if (banner == "beginner") return !_permanent_5.empty();
    const auto it = _banners.find(banner);
    return it != _banners.end() && !it->second.featured_id.empty() && it->second.has_5_pool;
}

std::vector<PullHandle> GachaSystem::pull_many(int count, const std::string& banner) {
    std::vector<PullHandle> results;
    if (count <= 0 || !can_pull(banner)) return results;
    results.reserve(static_cast<size_t>(count));
    const bool beginner = banner == "beginner";
    if (!beginner) {
        _set_featured(_banners.find(banner)->second.featured_id);
        _current_banner = banner;
    }
    for (int i = 0; i < count; ++i) {
        results.push_back(beginner ? _draw_beginner() : _draw_catalogue(banner));
    }
    return results;
}

PullHandle GachaSystem::pull_one() {
    if (_pool_3.empty() || _pool_4.empty() || _pool_5->empty() || _featured_id.empty()) {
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
    PullHandle handle;
    // A full history drops its oldest entry for this pull: when nobody else holds it, it is
    // reused rather than freed and made anew.
    if (_history.size() >= static_cast<size_t>(GachaConfig::HISTORY_MAX) &&
        _history.back().use_count() == 1) {
        handle = std::move(_history.back());
        _history.pop_back();
        handle->reset();
    } else {
        handle = std::make_shared<PullResult>();
    }
    handle->pull = _total_pulls;
    return handle;
}

double GachaSystem::_randf() {
    return _seeded ? _seeded->randf() : _rng->randf();
}

const std::string& GachaSystem::_pick(const std::vector<std::string>& pool) {
    const auto n = static_cast<int64_t>(pool.size());
    return pool[static_cast<size_t>(_seeded ? _seeded->pick(n) : _rng->pick(n))];
}

void GachaSystem::_draw_lower(PullResult& result, int64_t& pity_4) {
    if (pity_4 >= GachaConfig::PITY_4 || _randf() < GachaConfig::RATE_4) {
        result.id = _pick(_pool_4);
        result.rarity = 4;
        pity_4 = 0;
    } else {
        result.id = _pick(_pool_3);
        result.rarity = 3;
    }
}

PullHandle GachaSystem::_draw_catalogue(const std::string& banner) {
    ++_pity_5;
    ++_pity_4;
    PullHandle handle = _new_result();
    PullResult& r = *handle;
    if (_randf() < GachaConfig::rate_5_at(_pity_5)) {
        r.rarity = 5;
        r.has_pity = true;
        r.pity = _pity_5;
        _pity_5 = 0;
        _pity_4 = 0;
        if (_guaranteed_featured || _randf() < GachaConfig::FEATURED_CHANCE) {
            r.id = _featured_id;
            r.featured = true;
            _guaranteed_featured = false;
        } else {
            r.id = _pick(*_pool_5);
            r.lost_5050 = true;
            _guaranteed_featured = true;
        }
    } else {
        _draw_lower(r, _pity_4);
    }
    r.banner = banner;
    _remember(handle);
    return handle;
}

PullHandle GachaSystem::_draw_beginner() {
    ++_beginner_pulls;
    ++_beginner_pity_4;
    PullHandle handle = _new_result();
    PullResult& r = *handle;
    const bool certain = !_beginner_got_5 && _beginner_pulls >= GachaConfig::BEGINNER_GUARANTEE;
    if (certain || _randf() < GachaConfig::RATE_5) {
        r.id = _pick(_permanent_5);
        r.rarity = 5;
        r.has_pity = true;
        r.pity = _beginner_pulls;
        _beginner_got_5 = true;
        _beginner_pity_4 = 0;
    } else {
        _draw_lower(r, _beginner_pity_4);
    }
    r.banner = "beginner";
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

int64_t GachaSystem::pulls_until_hard_pity() const {
    return GachaConfig::HARD_PITY - _pity_5;
}

Record GachaSystem::to_dict() const {
    Record history = Record::array();
    for (const auto& h : _history) history.push_back(h ? h->to_record() : Record());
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
    // The entries that nobody else holds are refilled in place rather than freed and made anew.
    const Record& stored = get_array(d, "history");
    const size_t count = std::min(stored.size(), static_cast<size_t>(GachaConfig::HISTORY_MAX));
    if (_history.size() > count) _history.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (i == _history.size()) _history.push_back(nullptr);
        PullHandle& entry = _history[i];
        if (!entry || entry.use_count() > 1) entry = std::make_shared<PullResult>();
        entry->read(stored[i]);
    }
}

}  // namespace ardanel
