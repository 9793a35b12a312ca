// Summoning and hero growth actions of the player state, online and offline.

#include "state/player_data.h"
#include "state/player_data_answers.h"

namespace ardanel {

// There is no online branch and no wait: the copy is added to the local fields at once, and
// _finish is not called here.
std::string PlayerData::add_copy(const std::string& id) {
    return PlayerRules::add_copy(*this, id);
}

// Online the draw is the server's, and this returns its "results" list. The fields were already
// replaced by the state in the same answer, so nothing must be added to the collection again from
// the results.
QCoro::Task<Record> PlayerData::summon(int64_t count, std::string banner_key) {
    if (online) {
        const Record answer =
            co_await remote(endpoints::SUMMON, answers::body("count", count, "banner", banner_key));
        co_return answers::records(answer, "results");
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::summon(*this, ctx, count, banner_key));
}

QCoro::Task<int> PlayerData::awaken(std::string id) {
    if (online) {
        const Record answer = co_await remote(endpoints::HERO_AWAKEN, answers::body("hero", id));
        // The fallback is -1 and not 0, so an answer without an awakening level cannot be taken
        // for level 0.
        co_return static_cast<int>(answers::whole(answer, "awakening", -1));
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::awaken(*this, ctx, id));
}

// Several levels are one request: times goes along as a number, and the result is the levels
// gained according to the server, 0 when the answer has none.
QCoro::Task<int> PlayerData::level_up(std::string id, int64_t times) {
    if (online) {
        const Record answer =
            co_await remote(endpoints::LEVEL_UP, answers::body("hero", id, "times", times));
        co_return static_cast<int>(answers::whole(answer, "gained", 0));
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::level_up(*this, ctx, id, times));
}

QCoro::Task<int> PlayerData::level_up_team() {
    int gained = 0;
    if (online) {
        const Record answer = co_await remote(endpoints::LEVEL_UP_TEAM);
        gained = static_cast<int>(answers::whole(answer, "gained", 0));
    } else {
        ActionContext ctx = action_context();
        gained = _finish(PlayerRules::level_up_team(*this, ctx));
    }
    // Both modes meet here with the count in gained, so the notice is worded in one place. An
    // empty text means no notice.
    const std::string text = PlayerRules::team_levels_text(gained);
    if (!text.empty()) Q_EMIT notice(QString::fromStdString(text));
    co_return gained;
}

QCoro::Task<bool> PlayerData::set_camp(std::string new_camp) {
    if (online) {
        const Record answer = co_await remote(endpoints::CAMP, answers::body("camp", new_camp));
        co_return !answer.empty();
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::set_camp(*this, ctx, new_camp));
}

}  // namespace ardanel
