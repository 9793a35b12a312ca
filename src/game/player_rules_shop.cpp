// The wardrobe, the weekly shard shop, the gem shop, the test tools and the reset of a game.

#include <algorithm>

#include "core/dates.h"
#include "core/text.h"
#include "game/player_rules.h"
#include "game/rule_books.h"
#include "rules/afk_config.h"
#include "rules/data_cache.h"
#include "rules/gacha_config.h"
#include "rules/gear_config.h"
#include "rules/shard_shop.h"

namespace ardanel {

namespace {

// The text is taken by value because it is edited here. It must contain "%d": replace throws
// std::out_of_range when find comes up empty.
std::string _with_number(std::string text, int64_t n) {
    text.replace(text.find("%d"), 2, std::to_string(n));
    return text;
}

// The answer refers into the given list, so that list has to outlive it; shard_buy keeps its
// offers in a local for this reason. The first offer with the id wins.
const Record& _offer_of(const Record& offers, const std::string& id) {
    for (const Record& offer : offers) {
        if (get_string(offer, "id") == id) return offer;
    }
    return empty_object();
}

}  // namespace

Action<bool> PlayerRules::set_avatar(PlayerState& s, const Record& av) {
    Action<bool> out;
    // Every slot is checked before anything is written, so one piece not owned leaves the old
    // avatar whole.
    for (const std::string& slot : CosmeticConfig::slot_keys()) {
        if (!CosmeticConfig::owns(s.cosmetics, slot, get_string(av, slot))) {
            out.refuse(AVATAR_NOT_OWNED);
            return out;
        }
    }
    s.avatar = CosmeticConfig::clean(av);
    s.avatar_custom = true;
    out.value = true;
    out.done();
    return out;
}

Action<bool> PlayerRules::buy_cosmetic(PlayerState& s, const std::string& slot,
                                       const std::string& id) {
    Action<bool> out;
    // A piece the wardrobe does not hold is not for sale.
    if (CosmeticConfig::item(slot, id).empty()) {
        out.refuse();
        return out;
    }
    // Owning the piece is a success without a charge and without done, as nothing changed. It is
    // tested before the event rule, so an event piece already won does not meet that refusal.
    if (CosmeticConfig::owns(s.cosmetics, slot, id)) {
        out.value = true;
        return out;
    }
    if (!CosmeticConfig::event_of(slot, id).empty()) {
        out.refuse(COSMETIC_EVENT);
        return out;
    }
    const int64_t price = CosmeticConfig::price(slot, id);
    if (s.gems < price) {
        out.refuse(_with_number(COSMETIC_GEMS, price));
        return out;
    }
    s.gems -= price;
    if (!s.cosmetics.is_array()) s.cosmetics = Record::array();
    // Slot and id are stored as one key, such as "hat:red" for slot "hat" and id "red".
    s.cosmetics.push_back(slot + ":" + id);
    out.value = true;
    out.done();
    return out;
}

Action<bool> PlayerRules::set_title(PlayerState& s, const std::string& id) {
    Action<bool> out;
    const bool owned = s.titles.is_array() &&
                       std::find(s.titles.begin(), s.titles.end(), Record(id)) != s.titles.end();
    // An empty id is allowed without being owned: it takes the current title off.
    if (!id.empty() && !owned) {
        out.refuse();
        return out;
    }
    s.title = id;
    out.value = true;
    out.done();
    return out;
}

std::string PlayerRules::shard_week(PlayerState& s, ActionContext& ctx) {
    const std::string week =
        QuestSystem::period_keys(ctx.clock, static_cast<int>(s.day_offset)).week;
    // A new week drops last week's purchase counts, and a damaged record is replaced the same way.
    // After this call "bought" is an object for the current week, which lets shard_buy write its
    // count directly.
    if (!s.shard_shop.is_object() || get_string(s.shard_shop, "week") != week ||
        !get_value(s.shard_shop, "bought").is_object()) {
        s.shard_shop = Record{{"week", week}, {"bought", Record::object()}};
    }
    return week;
}

Record PlayerRules::shard_shop_status(PlayerState& s, ActionContext& ctx) {
    const std::string week = shard_week(s, ctx);
    const Record& bought = get_object(s.shard_shop, "bought");
    Record offers = ShardShop::offers(week, s.heroes_by_id);
    for (Record& offer : offers) {
        if (!offer.is_object()) continue;
        const int64_t limit = get_int(offer, "limit", 0);
        // The floor of 0 covers a limit below what was already bought: a limit of 3 with 1 bought
        // leaves 2, a limit of 2 with 3 bought leaves 0.
        offer["left"] = std::max<int64_t>(0, limit - get_int(bought, get_string(offer, "id"), 0));
    }
    // The week key is itself a date, and the shop ends seven days after it. A key that cannot be
    // parsed gives an empty end.
    const auto monday = parse_date_key(week);
    return Record{{"week", week},
                  {"ends", monday ? date_key(*monday + 7) : std::string()},
                  {"offers", std::move(offers)}};
}

Action<Record> PlayerRules::shard_buy(PlayerState& s, ActionContext& ctx,
                                      const std::string& offer_id) {
    Action<Record> out;
    out.value = Record::object();
    // The week rolls over before the offers and counts are read, so an id from last week's list is
    // looked up among the current offers. Apart from that rollover, nothing is written until every
    // refusal below has been passed.
    const std::string week = shard_week(s, ctx);
    const Record offers = ShardShop::offers(week, s.heroes_by_id);
    const Record& offer = _offer_of(offers, offer_id);
    const std::string kind = get_string(offer, "kind");
    const std::vector<std::string> types = GearConfig::rune_types();
    // An offer of a kind this shop cannot give, or a rune with no rune type to draw, is none.
    const bool known = kind == "hero" || (kind == "rune" && !types.empty()) || kind == "item" ||
                       kind == "tower_key" || kind == "tickets" || kind == "potions" ||
                       kind == "gold";
    if (offer_id.empty() || offer.empty() || !known) {
        out.refuse(SHARD_GONE);
        return out;
    }
    // A missing limit reads as 0 and therefore as sold out.
    const int64_t bought = get_int(get_object(s.shard_shop, "bought"), offer_id, 0);
    if (bought >= get_int(offer, "limit", 0)) {
        out.refuse(SHARD_SOLD_OUT);
        return out;
    }
    // Without the floor, a negative price would add shards at the subtraction further down.
    const int64_t price = std::max<int64_t>(0, get_int(offer, "price", 0));
    if (s.shards < price) {
        out.refuse(_with_number(SHARD_PRICE, price));
        return out;
    }
    const std::string hero = get_string(offer, "hero");
    // Unused copies count along with the awakening already reached, so shards do not go on a copy
    // that could not be used. With a cap of 6, awakening 4 and 2 copies in hand refuse; a hero not
    // yet owned passes.
    if (kind == "hero" && s.owns(hero) &&
        s.awakening_of(hero) + s.dupes_of(hero) >= GachaConfig::MAX_AWAKENING) {
        out.refuse(SHARD_HERO_FULL);
        return out;
    }
    // new_rune and new_item add without looking at the size, so the limits have to be enforced
    // here, before the shards are taken.
    if (kind == "rune" && static_cast<int64_t>(s.runes.size()) >= GearConfig::runes_max()) {
        out.refuse(SHARD_RUNES_FULL);
        return out;
    }
    if (kind == "item" && static_cast<int64_t>(s.items.size()) >= GearConfig::inventory_max()) {
        out.refuse(SHARD_ITEMS_FULL);
        return out;
    }

    Record got = Record{{"kind", kind}};
    const int64_t rarity = get_int(offer, "rarity", 3);
    const int64_t amount = get_int(offer, "amount", 0);
    if (kind == "hero") {
        const std::string copy = add_copy(s, hero);
        got["hero"] = hero;
        got["new"] = copy == "new";
        // The count is read after add_copy and so includes the copy just bought.
        if (copy == "dupe") got["dupe"] = s.dupes_of(hero);
    } else if (kind == "rune") {
        // The list cannot be empty here: a rune offer with no types was refused as unknown above.
        const auto at = static_cast<size_t>(ctx.rng.pick(static_cast<int64_t>(types.size())));
        got["rune"] = new_rune(s, types[at], rarity);
    } else if (kind == "item") {
        got["item"] = new_item(s, get_string(offer, "slot"), rarity);
    } else if (kind == "tower_key") {
        // add_amount needs a real integer to refer to, so the bonus goes through a local and is
        // then written back.
        int64_t bonus = get_int(s.tower, "bonus", 0);
        add_amount(bonus, amount);
        s.tower["bonus"] = bonus;
    } else {
        // Gold is the fallback of this chain, which holds only because "known" lets no other kind
        // through. A kind added there also needs its own branch, or it would pay gold.
        add_amount(kind == "tickets" ? s.tickets : kind == "potions" ? s.potions : s.gold, amount);
    }
    s.shards -= price;
    s.shard_shop["bought"][offer_id] = bought + 1;
    // The shop is read again after the count was raised, so its "left" already reflects this
    // purchase.
    out.value = Record{{"got", std::move(got)}, {"shop", shard_shop_status(s, ctx)}};
    out.done();
    return out;
}

const Record& PlayerRules::shop_config() {
    // One cache serves all calls; it is built the first time the function runs.
    static DataCache file("shop");
    return file.get();
}

Action<int64_t> PlayerRules::buy_gems(PlayerState& s, const std::string& pack_id) {
    Action<int64_t> out;
    const Record& shop = shop_config();
    if (!get_bool(shop, "beta_free", false)) {
        out.refuse(GEM_SHOP_CLOSED);
        return out;
    }
    int64_t gems = 0;
    for (const Record& pack : get_array(shop, "packs")) {
        // The first pack with the id ends the search, even when it holds no gems; that case is
        // then refused like an unknown pack.
        if (get_string(pack, "id") == pack_id) {
            gems = std::max<int64_t>(0, get_int(pack, "gems", 0));
            break;
        }
    }
    if (pack_id.empty() || gems <= 0) {
        out.refuse();
        return out;
    }
    add_amount(s.gems, gems);
    out.value = gems;
    out.done();
    return out;
}

ActionOutcome PlayerRules::test_next_day(PlayerState& s, ActionContext& ctx) {
    ActionOutcome out;
    s.day_offset += 1;
    // Has to follow the raised offset, because the period keys are worked out from it.
    refresh_quests(s, ctx);
    out.done();
    return out;
}

ActionOutcome PlayerRules::add_test_gems(PlayerState& s) {
    ActionOutcome out;
    add_amount(s.gems, TEST_GEMS);
    out.done();
    return out;
}

ActionOutcome PlayerRules::add_test_resources(PlayerState& s) {
    ActionOutcome out;
    add_amount(s.gold, TEST_GOLD);
    add_amount(s.potions, TEST_POTIONS);
    add_amount(s.stones, TEST_STONES);
    out.done();
    return out;
}

// Puts each field back by hand, so a new field of progress has to be added here too. Cosmetics,
// titles and the avatar are not touched. The starters come last, since they fill what the lines
// before have emptied.
ActionOutcome PlayerRules::reset(PlayerState& s, ActionContext& ctx) {
    s.trials = Record::object();
    s.gems = PlayerState::START_GEMS;
    s.tickets = PlayerState::START_TICKETS;
    s.gold = s.shards = s.potions = s.stones = 0;
    s.collection = Record::object();
    s.levels = Record::object();
    s.awakening = Record::object();
    s.dupes = Record::object();
    s.team = Record::array();
    s.defense = Record::array();
    s.stages_cleared = 0;
    s.achievements = PlayerState::default_achievements();
    s.event_progress = Record::object();
    s.team_presets = PlayerState::default_team_presets();
    s.team_preset_gear = PlayerState::default_team_preset_gear();
    s.team_preset_names = PlayerState::default_team_preset_names();
    s.battle_repeat = Record::object();
    s.battle_repeat_last = Record::object();
    s.stage_challenges = Record::object();
    s.day_offset = 0;
    s.camp.clear();
    s.camp_changes = 0;
    s.items = Record::array();
    s.runes = Record::array();
    // Counting from 1 again is possible only because both lists were just emptied; otherwise new
    // uids could repeat old ones.
    s.next_uid = 1;
    // With the flag still set, give_starter_gear below would hand out nothing.
    s.gear_starter = false;
    s.tower = PlayerState::default_tower();
    s.afk = AfkConfig::new_state(ctx.clock.unix_seconds());
    // The summon machine from zero (its banners and generator stay), and new quests.
    s.gacha->from_dict(Record::object());
    // The new quest system comes before the refresh, which sets its day and week with the offset
    // already back at 0.
    s.quests = std::make_unique<QuestSystem>(s.catalogue->quests);
    refresh_quests(s, ctx);
    give_starters(s);
    give_starter_gear(s);
    ActionOutcome out;
    out.done();
    return out;
}

void PlayerRules::give_starters(PlayerState& s) {
    if (!s.collection.is_object()) s.collection = Record::object();
    for (const std::string_view id : PlayerState::STARTERS) {
        const std::string key(id);
        // Only a missing key is filled in, so a starter held three times keeps its count.
        if (!s.collection.contains(key)) s.collection[key] = 1;
    }
    // The starter team goes in only when there is none, so a team the player has chosen survives
    // each start.
    if (!s.team.is_array() || s.team.empty()) {
        s.team = Record::array();
        for (const std::string_view id : PlayerState::STARTERS) s.team.push_back(std::string(id));
    }
}

std::string PlayerRules::gems_added_text(int64_t gems) {
    if (gems <= 0) return "";
    std::string text = GEMS_ADDED;
    text.replace(text.find("%s"), 2, group_digits(gems));
    return text;
}

std::string PlayerRules::gift_sent_text(int64_t sent) {
    if (sent <= 0) return "";
    std::string text = _with_number(GIFT_SENT, sent);
    // The "%s" is the plural ending: 1 gift gets nothing, 3 gifts get "s".
    text.replace(text.find("%s"), 2, sent > 1 ? "s" : "");
    return text;
}

}  // namespace ardanel
