/*
 * Turns event, news, shop, idle chest and achievement records into French texts, picture ids and
 * bar figures. The functions keep no state: each works from its arguments, with the day or clock
 * time passed in where it matters, and returns a finished value. Malformed fields mostly lead to a
 * fallback, such as a default picture, a zero count or the input text unchanged. Event days are
 * compared as text, which matches calendar order as long as they are zero-padded year-month-day
 * keys.
 */
#include "rules/overlay_texts.h"

#include <algorithm>
#include <array>

#include "core/dates.h"
#include "core/text.h"
#include "rules/event_config.h"

namespace ardanel {

namespace {

constexpr int64_t DAY = 86400;

const std::array<const char*, 12> MONTHS = {"janvier", "février", "mars",    "avril",
                                            "mai",     "juin",    "juillet", "août",
                                            "septembre", "octobre", "novembre", "décembre"};

bool _digits(std::string_view s) {
    // At most nine digits, so that _number cannot overflow; an empty string or a sign is refused.
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int64_t _number(std::string_view s) {
    int64_t n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

// A whole number as the record holds it (a whole float included), or nothing.
std::optional<int64_t> _whole(const Record& v) {
    if (v.is_number_integer()) return to_int(v);
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == static_cast<double>(static_cast<int64_t>(d)) && d > -9.2e18 && d < 9.2e18)
            return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

std::string _lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string _plural(const char* format, int64_t n) {
    // The format must contain "%d": without it, find gives npos and replace throws.
    std::string out = format;
    const auto at = out.find("%d");
    out.replace(at, 2, std::to_string(n));
    return out;
}

// Days of a running event to its end, and the text of it.
std::string _remaining(const Record& event, std::string_view day) {
    const int64_t left = EventConfig::days_between(day, get_string(event, "end"));
    // The end day no longer belongs to the event, so one day left means today is the last.
    if (left <= 1) return "Dernier jour !";
    return _plural("Encore %d jours", left);
}

}  // namespace

// ---- News and events ------------------------------------------------------------------------

std::string news_date(std::string_view date) {
    // "yyyy-03-05" with a numeric year becomes "5 mars": going through _number drops the leading
    // zero, and the year is checked but not shown. A third dash ends up in the day part, which
    // _digits then refuses, so the text comes back as it was.
    const auto first = date.find('-');
    if (first == std::string_view::npos) return std::string(date);
    const auto second = date.find('-', first + 1);
    if (second == std::string_view::npos) return std::string(date);
    const std::string_view year = date.substr(0, first);
    const std::string_view month = date.substr(first + 1, second - first - 1);
    const std::string_view day = date.substr(second + 1);
    if (!_digits(year) || !_digits(month) || !_digits(day)) return std::string(date);
    const int64_t m = _number(month);
    if (m < 1 || m > 12) return std::string(date);
    return std::to_string(_number(day)) + " " + MONTHS[static_cast<size_t>(m - 1)];
}

std::string event_color(const Record& event) {
    const std::string c = get_string(event, "color");
    const bool hex = c.size() == 6 && std::all_of(c.begin(), c.end(), [](char ch) {
                         return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') ||
                                (ch >= 'A' && ch <= 'F');
                     });
    return hex ? c : "f2c45f";
}

std::string event_art_id(const Record& event) {
    const std::string id = get_string(event, "illustration");
    return safe_art_id(id) ? id : "event_default";
}

std::string note_art_id(const Record& note) {
    const std::string own = get_string(note, "illustration");
    // A note's own picture settles the matter: if its id is refused, the tag is not consulted.
    if (!own.empty()) return safe_art_id(own) ? own : "news_update";
    const std::string tag = _lower(get_string(note, "tag"));
    if (tag.find("graph") != std::string::npos) return "news_graphics";
    if (tag.find("nouve") != std::string::npos) return "news_trials";
    return "news_update";
}

WhenText event_card_when(const Record& event, std::string_view day) {
    const std::string start = get_string(event, "start");
    const Record& active = get_value(event, "active");
    // A boolean "active" outranks the start date. Without it, the event runs from its start day
    // on, and an empty start counts as started.
    const bool running = active.is_boolean() ? active.get<bool>() : !(start > day);
    if (running) return {_remaining(event, day), true};
    const int64_t until = EventConfig::days_between(day, start);
    return {until == 1 ? "Demain" : _plural("Dans %d jours", until), false};
}

WhenText event_page_when(const Record& event, std::string_view day) {
    const std::string start = get_string(event, "start");
    const std::string end = get_string(event, "end");
    // The end day is exclusive: an event ending on the 12th shows its last day on the 11th and is
    // over on the 12th. Unlike the card, this text goes by the dates alone and does not read
    // "active".
    if (!(day < end)) return {"Événement terminé.", false};
    if (!(day < start)) return {_remaining(event, day), true};
    const int64_t until = EventConfig::days_between(day, start);
    return {until == 1 ? "Commence demain" : _plural("Commence dans %d jours", until), false};
}

// ---- Shops ----------------------------------------------------------------------------------

std::vector<GemPack> gem_packs(const Record& shop) {
    std::vector<GemPack> out;
    // Packs without a usable id, or with a missing, fractional or negative gem count, are left
    // out; a count of zero is accepted.
    for (const Record& pack : get_array(shop, "packs")) {
        if (!pack.is_object()) continue;
        const Record& id = get_value(pack, "id");
        if (!id.is_string() || id.get<std::string>().empty()) continue;
        const std::optional<int64_t> gems = _whole(get_value(pack, "gems"));
        if (!gems || *gems < 0) continue;
        out.push_back({id.get<std::string>(), get_string(pack, "name"), clamp_count(*gems)});
    }
    return out;
}

bool gem_shop_open(const Record& shop) {
    // Only a real boolean true opens the shop; a 1 or the text "true" leaves it closed.
    const Record& open = get_value(shop, "beta_free");
    return open.is_boolean() && open.get<bool>();
}

std::optional<int64_t> days_until(std::string_view ends, int64_t unix_now, int64_t day_offset) {
    const std::optional<int64_t> end_day = parse_date_key(ends);
    if (!end_day) return std::nullopt;
    // The game day runs day_offset days ahead of the clock; so does the count.
    const int64_t now = sat_add(unix_now, sat_mul(day_offset, DAY));
    const int64_t seconds = sat_sub(sat_mul(*end_day, DAY), now);
    // Rounds up through the negated floor: 1 second left gives 1, 86400 gives 1, 86401 gives 2,
    // and the moment of the end gives 0.
    return -floor_div(-seconds, DAY);
}

std::string shard_countdown(std::string_view ends, int64_t unix_now, int64_t day_offset) {
    std::string bracket;
    const std::optional<int64_t> days = days_until(ends, unix_now, day_offset);
    // The bracket appears for 1 to 7 days only, so an unreadable, past or distant end leaves the
    // sentence without a count.
    if (days && *days >= 1 && *days <= 7) {
        bracket = " (dans " + std::to_string(*days) + (*days > 1 ? " jours)" : " jour)");
    }
    return "Nouveau stock lundi" + bracket +
           ". Les éclats viennent des héros en double à l'invocation.";
}

int64_t offer_count(const Record& offer, std::string_view key) {
    const std::optional<int64_t> n = _whole(get_value(offer, key));
    return n ? clamp_count(*n) : 0;
}

int64_t offer_rarity(const Record& offer) {
    const std::optional<int64_t> r = _whole(get_value(offer, "rarity"));
    // A missing or unreadable rarity reads as 3 and others are pulled into 3 to 5 (7 gives 5),
    // which bounds the suffix offer_icon puts in picture names.
    return std::clamp<int64_t>(r.value_or(3), 3, 5);
}

std::string offer_icon(const Record& offer) {
    const std::string kind = get_string(offer, "kind");
    const std::string rarity = std::to_string(offer_rarity(offer));
    if (kind == "rune") return "aube_" + rarity;
    if (kind == "item") {
        const std::string slot = get_string(offer, "slot", "arme");
        // The slot text comes from the offer and goes into a picture name, so it has to pass
        // safe_art_id; otherwise the icon is empty. Slot "arme" at rarity 4 gives "arme_4".
        return safe_art_id(slot) ? slot + "_" + rarity : std::string();
    }
    if (kind == "tower_key") return "cles";
    if (kind == "tickets" || kind == "potions") return kind;
    if (kind == "gold") return "or";
    return "eclats";
}

std::string purchase_notice(const Record& purchase, const std::string& name) {
    const Record& got = get_object(purchase, "got");
    if (get_string(got, "kind") == "hero") {
        // Without a "new" flag the hero is announced as a duplicate.
        if (get_bool(got, "new", false)) return "Nouveau héros : " + name + " !";
        return "Doublon de " + name + " : éveil possible dans sa fiche.";
    }
    return "Acheté : " + name;
}

// ---- Idle chest -----------------------------------------------------------------------------

std::string afk_notice(const Record& reward, bool quick) {
    std::string parts;
    const auto add = [&](int64_t n, const std::string& word) {
        // Amounts of zero or less are left out: 500 gold, no potions and 1 shard give "+500 or, +1
        // éclat". When nothing remains, the whole notice is empty.
        if (n <= 0) return;
        if (!parts.empty()) parts += ", ";
        parts += "+" + group_digits(n) + " " + word;
    };
    add(get_amount(reward, "gold"), "or");
    add(get_amount(reward, "potions"), "potions");
    const int64_t shards = get_amount(reward, "shards");
    add(shards, shards == 1 ? "éclat" : "éclats");
    if (parts.empty()) return {};
    return (quick ? "Récolte rapide : " : "Coffre récupéré : ") + parts;
}

std::string multiplier_text(double value) { return format_decimal(value, 1, ','); }

// Zero-based index of the last cleared stage, held within the stage count: 5 cleared out of 3
// gives 2. With nothing cleared or no stages it is -1, so check before indexing.
int64_t guarded_stage_index(int64_t stages_cleared, int64_t stage_count) {
    return std::min(std::max<int64_t>(stages_cleared, 0), std::max<int64_t>(stage_count, 0)) - 1;
}

ChestFill chest_fill(const Record& status) {
    ChestFill f;
    const int64_t cap = get_count(status, "cap", 1);
    const int64_t seconds = get_count(status, "seconds", 0);
    f.full = seconds >= cap;
    // Keeps the bar's range above zero. A cap of 0 counts as full and shows 1 of 1; 40 seconds
    // under a cap of 100 show 40 of 100.
    f.max = std::max<int64_t>(cap, 1);
    f.value = f.full ? f.max : std::min(seconds, f.max);
    return f;
}

// ---- Achievements ---------------------------------------------------------------------------

RowFill achievement_fill(const Record& row) {
    RowFill f;
    const int64_t target = get_count(row, "target", 0);
    const int64_t progress = std::min(get_count(row, "progress", 0), target);
    f.finished = get_count(row, "progress", 0) >= target;
    f.max = std::max<int64_t>(target, 1);
    // A target of 0 counts as finished and fills the bar with 1 of 1, where the capped progress
    // alone would leave it at 0.
    f.value = f.finished ? f.max : progress;
    return f;
}

std::string achievement_line(const Record& row, const std::string& title_name) {
    const int64_t target = get_count(row, "target", 0);
    // Capped at the target, so 12 out of 10 reads "10 / 10".
    const int64_t progress = std::min(get_count(row, "progress", 0), target);
    std::string out = std::to_string(progress) + " / " + std::to_string(target) + " · " +
                      std::to_string(get_count(row, "gems", 0)) + " gemmes";
    if (!title_name.empty()) out += " · titre « " + title_name + " »";
    return out;
}

std::string claim_all_notice(const Record& reward) {
    const int64_t count = get_count(reward, "count", 0);
    // An empty text means that nothing was claimed.
    if (count <= 0) return {};
    return std::to_string(count) + " succès récupérés : +" +
           std::to_string(get_count(reward, "gems", 0)) + " gemmes !";
}

}  // namespace ardanel
