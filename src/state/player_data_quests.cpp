// Quests, idle chest, achievements and event point actions of the player state, online and
// offline, and the shared step that grants titles.

#include "state/player_data.h"
#include "state/player_data_answers.h"

namespace ardanel {

namespace {

// The reward of a claim's answer, its currencies of another kind taken out.
Record _reward(const Endpoint& endpoint, const Record& answer) {
    // A failed call answers {}, which has no "reward", so the caller gets {} as well.
    return answers::fitted(endpoint, answer, "reward");
}

}  // namespace

void PlayerData::_grant_title(const std::string& id) {
    if (PlayerRules::grant_title(*this, id)) save_game();
}

void PlayerData::refresh_quests() {
    if (online) {
        // The server's day moved on: a fresh state, asked in the background.
        if (remote_refresh_due() && today() != quests->day_key()) {
            [[maybe_unused]] auto started = refresh_remote();
        }
        return;
    }
    ActionContext ctx = action_context();
    // Saved directly rather than through `_finish`: no `changed` is emitted here, so a screen
    // calling this while it redraws does not set off another redraw from this step.
    if (PlayerRules::refresh_quests(*this, ctx)) save_game();
}

void PlayerData::event_notices(const Record& progress) {
    for (const std::string& text : PlayerRules::event_notices(progress)) {
        Q_EMIT notice(QString::fromStdString(text));
    }
}

// Both modes fill the same `reward`, so the event notices below are written once for the two. They
// come last, after the state has been applied or the offline save made. A refused online claim
// leaves {}, which has no "event_points" and raises no notice.
QCoro::Task<Record> PlayerData::claim_quest(std::string id) {
    Record reward;
    if (online) {
        const Record answer = co_await remote(endpoints::QUEST_CLAIM, answers::body("id", id));
        reward = _reward(endpoints::QUEST_CLAIM, answer);
    } else {
        ActionContext ctx = action_context();
        reward = _finish(PlayerRules::claim_quest(*this, ctx, id));
    }
    event_notices(get_array(reward, "event_points"));
    co_return reward;
}

QCoro::Task<Record> PlayerData::claim_login() {
    if (online) {
        const Record answer = co_await remote(endpoints::LOGIN_REWARD);
        co_return _reward(endpoints::LOGIN_REWARD, answer);
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::claim_login(*this, ctx));
}

QCoro::Task<Record> PlayerData::claim_all_quests() {
    Record reward;
    if (online) {
        const Record answer = co_await remote(endpoints::QUEST_CLAIM_ALL);
        reward = _reward(endpoints::QUEST_CLAIM_ALL, answer);
    } else {
        ActionContext ctx = action_context();
        reward = _finish(PlayerRules::claim_all_quests(*this, ctx));
    }
    event_notices(get_array(reward, "event_points"));
    co_return reward;
}

// Worked out from the run's fields and the app clock in both modes, with no server call, save or
// signal here. Online it therefore rests on the last state applied.
Record PlayerData::afk_status() {
    ActionContext ctx = action_context();
    return PlayerRules::afk_status(*this, ctx);
}

QCoro::Task<Record> PlayerData::claim_afk() {
    if (online) {
        const Record answer = co_await remote(endpoints::AFK_CLAIM);
        co_return _reward(endpoints::AFK_CLAIM, answer);
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::claim_afk(*this, ctx));
}

QCoro::Task<Record> PlayerData::quick_afk() {
    if (online) {
        const Record answer = co_await remote(endpoints::AFK_QUICK);
        co_return _reward(endpoints::AFK_QUICK, answer);
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::quick_afk(*this, ctx));
}

Record PlayerData::achievement_state() const {
    return PlayerRules::achievement_state(*this);
}

Record PlayerData::achievement_status() const {
    return PlayerRules::achievement_status(*this);
}

// Online, success is any answer that is not empty, since `remote` gives {} on failure; the offline
// rule returns its own verdict.
QCoro::Task<bool> PlayerData::claim_achievement(std::string id) {
    if (online) {
        const Record answer =
            co_await remote(endpoints::ACHIEVEMENT_CLAIM, answers::body("id", id));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::claim_achievement(*this, id));
}

// Unlike the quest claims, this raises no event notices and hands the rule no clock or generator.
QCoro::Task<Record> PlayerData::claim_all_achievements() {
    if (online) {
        const Record answer = co_await remote(endpoints::ACHIEVEMENT_CLAIM_ALL);
        co_return _reward(endpoints::ACHIEVEMENT_CLAIM_ALL, answer);
    }
    co_return _finish(PlayerRules::claim_all_achievements(*this));
}

}  // namespace ardanel
