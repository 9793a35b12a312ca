/*
 * Plays 2000 randomly chosen offline actions on one game and checks after every one that the
 * player state still holds together, then sends the final state through a save and a load. Actions
 * are drawn with plausible and with impossible arguments, because a refused action must keep the
 * state valid too. A count of accepted actions per kind proves that the run did more than collect
 * refusals. The choices come from a generator with a fixed seed, so adding, removing or moving a
 * draw changes the whole run after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/save_data.h"
#include "game_fixture.h"
#include "rules/gacha_config.h"
#include "rules/gear_config.h"

namespace ardanel {
namespace {

using testing::GameFixture;

// What every offline action keeps, whatever came before.
void _check_invariants(const PlayerState& s) {
    // A failed ASSERT leaves this helper only, not the test that called it, which is why the loop
    // below asks for fatal failures after the call.
    for (const int64_t v : {s.gems, s.tickets, s.gold, s.shards, s.potions, s.stones}) {
        ASSERT_GE(v, 0);
    }
    for (const auto& [id, copies] : s.collection.items()) {
        // Spare copies serve to awaken a hero, so the two together may not exceed the highest
        // awakening.
        ASSERT_LE(s.awakening_of(id) + s.dupes_of(id), GachaConfig::MAX_AWAKENING) << id;
        ASSERT_LE(s.level_of(id), s.max_level_of(id)) << id;
    }
    std::set<std::string> uids;
    std::set<std::pair<std::string, std::string>> worn;
    std::map<std::string, const Record*> items;
    for (const Record& item : s.items) {
        // Runes are added to this same set further down, so an item and a rune can't share a uid
        // either.
        ASSERT_TRUE(uids.insert(get_string(item, "uid")).second) << get_string(item, "uid");
        // Points into s.items, which stays unchanged during the check because s is const.
        items[get_string(item, "uid")] = &item;
        const std::string hero = get_string(item, "hero");
        if (hero.empty()) continue;
        ASSERT_TRUE(s.owns(hero)) << hero;
        // A hero wears at most one item per slot. An item with no hero is in the bag and was
        // skipped above.
        ASSERT_TRUE(worn.insert({hero, get_string(item, "slot")}).second) << hero;
    }
    for (const Record& rune : s.runes) {
        const std::string uid = get_string(rune, "uid");
        ASSERT_TRUE(uids.insert(uid).second) << uid;
        const std::string in = get_string(rune, "item");
        if (in.empty()) continue;
        // Must come before the lookup below: operator[] on the map would insert a null pointer for
        // an unknown uid, and that pointer would then be followed.
        ASSERT_TRUE(items.count(in)) << uid;
        int held = 0;
        // The link is stored on both sides. A rune that names an item must sit in exactly one of
        // its sockets: 0 means a half-removed rune, 2 the same rune set twice.
        for (const Record& socket : (*items[in])["runes"]) held += socket == uid ? 1 : 0;
        ASSERT_EQ(held, 1) << uid;
    }
    for (const auto& [uid, item] : items) {
        for (const Record& socket : (*item)["runes"]) {
            const std::string r = socket.get<std::string>();
            // The same link from the other side: a filled socket must name a rune that points back
            // to this item. This catches a socket left filled after its rune was salvaged or
            // moved.
            if (!r.empty()) {
                ASSERT_EQ(get_string(s.find_rune(r), "item"), uid) << r;
            }
        }
    }
}

Record _any(const Record& list, Rng& pick) {
    // Early in the run there may be no item or rune. The empty object then yields no uid, and the
    // actions are called with that as well.
    if (!list.is_array() || list.empty()) return Record::object();
    return list[static_cast<size_t>(pick.pick(static_cast<int64_t>(list.size())))];
}

TEST(RandomRun, TwoThousandOfflineActionsKeepTheState) {
    GameFixture f(Catalogue::packaged(), 2026);
    f.start();
    // As an offline start does: the new game goes through the save's repair once.
    f.state.load_save(SaveData::repair(
        f.state.save_record(), {f.state.heroes_by_id, static_cast<int64_t>(f.clock.unix_time())}));
    // Has its own generator, so choosing an action takes nothing from the rolls of the game
    // itself.
    SeededRng pick(7);
    const Record heroes = f.state.heroes;
    // Draws from the hero list and not from the collection, so a hero may come up that the player
    // doesn't own.
    const auto hero = [&] { return get_string(_any(heroes, pick), "id"); };
    const Record weights = {{"3", 60}, {"4", 30}, {"5", 10}};
    std::map<int64_t, int> went_through;  // actions that changed the state, by kind
    for (int n = 0; n < 2000; ++n) {
        f.clock.advance(37.0);
        // Both ends are included, which gives 17 kinds and about 118 tries for each.
        const int64_t kind = pick.randi_range(0, 16);
        // The uids are copied as strings before the action, since the action may delete the item
        // or rune they belong to.
        const std::string item = get_string(_any(f.state.items, pick), "uid");
        const std::string rune = get_string(_any(f.state.runes, pick), "uid");
        ActionOutcome out;
        switch (kind) {
            case 0:
                // Currencies are topped up before the actions that spend them. Without this the
                // balance would run dry and the kind would end in refusals.
                f.state.gems += 400;
                f.state.tickets += pick.randi_range(0, 2);
                out = PlayerRules::summon(f.state, f.ctx, pick.randi_range(0, 1) ? 1 : 10,
                                          pick.randi_range(0, 3) ? "featured" : "beginner");
                break;
            case 1:
                f.state.gold += 500;
                f.state.potions += 20;
                out = PlayerRules::level_up(f.state, f.ctx, hero(), pick.randi_range(1, 90));
                break;
            case 2:
                f.state.stones += 15;
                out = PlayerRules::awaken(f.state, f.ctx, hero());
                break;
            case 3:
                out = PlayerRules::level_up_team(f.state, f.ctx);
                break;
            case 4:
                // One time in four the hero is empty, which takes the item off.
                out = PlayerRules::equip_item(f.state, item, pick.randi_range(0, 3) ? hero() : "");
                break;
            case 5:
                out = PlayerRules::upgrade_item(f.state, item);
                break;
            case 6:
                // The second uid is drawn independently, so the list can hold the same item twice.
                out = PlayerRules::salvage_items(
                    f.state, Record::array({item, get_string(_any(f.state.items, pick), "uid")}));
                break;
            case 7:
                out = PlayerRules::salvage_runes(f.state, Record::array({rune}));
                break;
            case 8:
                // Includes -1, which is no socket at all.
                out = PlayerRules::socket_rune(f.state, rune, item, pick.randi_range(-1, 3));
                break;
            case 9:
                out = PlayerRules::unsocket_rune(f.state, rune);
                break;
            case 10:
                // The last flag is drawn apart from the uid, so the two may disagree. When there
                // is no rune it is false and no draw is made.
                out = PlayerRules::set_gear_locked(f.state, pick.randi_range(0, 1) ? item : rune,
                                                   pick.randi_range(0, 1) == 1,
                                                   !rune.empty() && pick.randi_range(0, 1));
                break;
            case 11:
                // Gives no outcome to keep, so out stays at its default and this kind counts as
                // accepted.
                PlayerRules::roll_drop(f.state, f.ctx, weights, 35);
                break;
            case 12:
                out = PlayerRules::fight_stage(f.state, f.ctx,
                                               pick.randi_range(-1, f.state.stages_cleared));
                break;
            case 13:
                // Both branches are cast to ActionOutcome because the conditional operator needs
                // one common type.
                out = pick.randi_range(0, 1)
                          ? static_cast<ActionOutcome>(
                                PlayerRules::save_team_preset(f.state, pick.randi_range(-1, 3)))
                          : static_cast<ActionOutcome>(
                                PlayerRules::load_team_preset(f.state, pick.randi_range(-1, 3)));
                break;
            case 14:
                out = PlayerRules::toggle_team(f.state, hero());
                break;
            case 15:
                out = PlayerRules::auto_team(f.state);
                break;
            case 16: {
                const Record& run = f.state.battle_repeat;
                if (run.empty()) {
                    out = PlayerRules::start_stage_repeat(f.state, f.ctx, pick.randi_range(0, 3),
                                                          pick.randi_range(1, 4));
                } else {
                    // Sends the current count or one more, so some calls name a fight that doesn't
                    // fit the run.
                    out = PlayerRules::next_stage_repeat(
                        f.state, f.ctx, get_string(run, "id"),
                        get_int(run, "done") + pick.randi_range(0, 1));
                }
                break;
            }
        }
        if (!out.refused) ++went_through[kind];
        _check_invariants(f.state);
        if (::testing::Test::HasFatalFailure())
            FAIL() << "after action " << n << " of kind " << kind;
    }
    // Every kind went through often enough to matter.
    for (int64_t kind = 0; kind <= 16; ++kind) EXPECT_GE(went_through[kind], 10) << kind;
    EXPECT_GT(f.state.stages_cleared, 0);
    EXPECT_GT(f.state.gacha->total_pulls(), 0);
    EXPECT_FALSE(f.state.items.empty());

    const Record saved = f.state.save_record();
    GameFixture reloaded;
    // Goes through text and back, so a value that JSON can't carry exactly would differ. The time
    // is that of the played game, not the new fixture's, because the repair depends on the current
    // time.
    reloaded.state.load_save(
        SaveData::repair(parse_json(dump_json(saved)),
                         {reloaded.state.heroes_by_id, static_cast<int64_t>(f.clock.unix_time())}));
    const Record again = reloaded.state.save_record();
    for (const auto& [key, value] : saved.items()) {
        // Compared key by key, so that a failure names the part of the save that changed.
        EXPECT_EQ(again[key], value) << key;
    }
}

}  // namespace
}  // namespace ardanel
