// Tower, raid and trials actions of the player state, online and offline.

#include "state/player_data.h"
#include "state/player_data_answers.h"

namespace ardanel {

int64_t PlayerData::tower_keys_left() {
    // Online, the number comes from a stored member and no request is sent. Offline, the rules
    // work it out on each call for the day that today() gives.
    if (online) return _tower_keys_online;
    return PlayerRules::tower_keys_left(*this, today());
}

QCoro::Task<Record> PlayerData::fight_tower(int64_t floor_n) {
    if (online) {
        Record answer = co_await remote(endpoints::TOWER_FIGHT, answers::body("floor", floor_n));
        co_return answers::fight(std::move(answer));
    }
    ActionContext ctx = action_context();
    // The rule acts on this very object, with the context built just before, and its result passes
    // through _finish on the way to the caller.
    co_return _finish(PlayerRules::fight_tower(*this, ctx, floor_n));
}

QCoro::Task<Record> PlayerData::raid_status() {
    // Raids have no offline rule: offline both raid calls give an empty object without a request,
    // so callers must cope with absent fields.
    if (!online) co_return Record::object();
    const Record answer = co_await remote(endpoints::RAID);
    co_return answers::fitted(endpoints::RAID, answer, "raid");
}

QCoro::Task<Record> PlayerData::raid_attack() {
    if (!online) co_return Record::object();
    Record answer = co_await remote(endpoints::RAID_ATTACK);
    // fit_answer takes the raw answer first, and answers::fight then works on the fitted record.
    co_return answers::fight(fit_answer(endpoints::RAID_ATTACK, std::move(answer)));
}

QCoro::Task<Record> PlayerData::trials_status() {
    if (online) {
        const Record answer = co_await remote(endpoints::TRIALS);
        co_return answers::record(answer, "trials");
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::trials_status(*this, ctx));
}

QCoro::Task<Record> PlayerData::fight_trial(int64_t tier) {
    if (online) {
        Record answer = co_await remote(endpoints::TRIALS_FIGHT, answers::body("tier", tier));
        co_return answers::fight(std::move(answer));
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::fight_trial(*this, ctx, tier));
}

}  // namespace ardanel
