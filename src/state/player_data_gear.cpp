// Gear and rune actions of the player state, online and offline.

#include "state/player_data.h"
#include "state/player_data_answers.h"

namespace ardanel {

// Carries out the gear and rune actions in one of two ways, chosen by `online`. Online, `remote`
// sends the request, shows any error and applies the returned state, so the method only reads its
// result from the answer, where {} means failure. Offline, a PlayerRules call works on this object
// and `_finish` shows a refusal, saves and emits `changed`. Arguments are taken by value, so they
// live in the coroutine across the wait.
QCoro::Task<bool> PlayerData::equip_item(std::string uid, std::string hero_id) {
    if (online) {
        const Record answer =
            co_await remote(endpoints::GEAR_EQUIP, answers::body("item", uid, "hero", hero_id));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::equip_item(*this, uid, hero_id));
}

QCoro::Task<bool> PlayerData::upgrade_item(std::string uid) {
    if (online) {
        const Record answer = co_await remote(endpoints::GEAR_UPGRADE, answers::body("item", uid));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::upgrade_item(*this, uid));
}

QCoro::Task<int64_t> PlayerData::salvage_items(Record uids) {
    // An empty list ends here in both modes: no request, no save, no `changed`.
    if (uids.is_array() && uids.empty()) co_return 0;
    if (online) {
        const Record answer = co_await remote(endpoints::GEAR_SALVAGE, answers::body("uids", uids));
        // A failed call answers {} and so gives 0, as does a "gold" of the wrong kind: 120 reads
        // as 120, the text "120" as 0.
        co_return answers::whole(answer, "gold", 0);
    }
    co_return _finish(PlayerRules::salvage_items(*this, uids));
}

QCoro::Task<int64_t> PlayerData::salvage_runes(Record uids) {
    if (uids.is_array() && uids.empty()) co_return 0;
    if (online) {
        const Record answer =
            co_await remote(endpoints::RUNES_SALVAGE, answers::body("uids", uids));
        co_return answers::whole(answer, "gold", 0);
    }
    co_return _finish(PlayerRules::salvage_runes(*this, uids));
}

QCoro::Task<bool> PlayerData::set_gear_locked(std::string uid, bool locked, bool rune) {
    if (online) {
        // Runes and gear have separate lock routes but share the same body.
        const Record answer = co_await remote(rune ? endpoints::RUNES_LOCK : endpoints::GEAR_LOCK,
                                              answers::body("uid", uid, "locked", locked));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::set_gear_locked(*this, uid, locked, rune));
}

QCoro::Task<Record> PlayerData::compare_item(std::string uid, std::string hero) {
    if (online) {
        const Record answer =
            co_await remote(endpoints::GEAR_COMPARE, answers::body("item", uid, "hero", hero));
        co_return answers::record(answer, "comparison");
    }
    // The qualifier is needed because this coroutine hides the base method of the same name. A
    // comparison skips `_finish`, so nothing is saved or emitted here.
    co_return PlayerState::compare_item(uid, hero);
}

QCoro::Task<bool> PlayerData::socket_rune(std::string rune_uid, std::string item_uid,
                                          int64_t index) {
    if (online) {
        const Record answer =
            co_await remote(endpoints::RUNES_SOCKET,
                            answers::body("rune", rune_uid, "item", item_uid, "index", index));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::socket_rune(*this, rune_uid, item_uid, index));
}

QCoro::Task<bool> PlayerData::unsocket_rune(std::string rune_uid) {
    if (online) {
        const Record answer =
            co_await remote(endpoints::RUNES_UNSOCKET, answers::body("rune", rune_uid));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::unsocket_rune(*this, rune_uid));
}

}  // namespace ardanel
