// Wardrobe, shop, test tool and account actions of the player state, online and offline.

#include "rules/cosmetic_config.h"
#include "state/player_data.h"
#include "state/player_data_answers.h"

namespace ardanel {

bool PlayerData::owns_cosmetic(const std::string& slot, const std::string& id) const {
    return CosmeticConfig::owns(cosmetics, slot, id);
}

// The parameters are taken by value, so they live in the coroutine frame and stay valid while the
// server call is suspended. Online, remote has applied the state of the answer before it returns;
// what is left is a yes or no, and a failed call, which gives an empty record, reads as false.
QCoro::Task<bool> PlayerData::set_avatar(Record av) {
    if (online) {
        const Record answer = co_await remote(endpoints::AVATAR, answers::body("avatar", av));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::set_avatar(*this, av));
}

QCoro::Task<bool> PlayerData::buy_cosmetic(std::string slot, std::string id) {
    if (online) {
        const Record answer =
            co_await remote(endpoints::COSMETICS_BUY, answers::body("slot", slot, "id", id));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::buy_cosmetic(*this, slot, id));
}

QCoro::Task<bool> PlayerData::set_title(std::string id) {
    if (online) {
        const Record answer = co_await remote(endpoints::TITLE, answers::body("id", id));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::set_title(*this, id));
}

// A status changes hands without _finish, unlike the purchase below. Online only the "shop" part
// of the answer is asked for, checked against the same endpoint that was called.
QCoro::Task<Record> PlayerData::shard_shop_status() {
    if (online) {
        const Record answer = co_await remote(endpoints::SHARDS_SHOP);
        co_return answers::fitted(endpoints::SHARDS_SHOP, answer, "shop");
    }
    ActionContext ctx = action_context();
    co_return PlayerRules::shard_shop_status(*this, ctx);
}

QCoro::Task<Record> PlayerData::shard_buy(std::string offer_id) {
    if (online) {
        Record answer = co_await remote(endpoints::SHARDS_BUY, answers::body("offer", offer_id));
        // A purchase is read by what it got.
        answer = fit_answer(endpoints::SHARDS_BUY, std::move(answer));
        // An answer whose "got" is no record becomes an empty one, so the caller has a single test
        // for failure. A failed call ends here too, since remote gave an empty record and showed
        // the error itself.
        if (!get_value(answer, "got").is_object()) co_return Record::object();
        co_return answer;
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::shard_buy(*this, ctx, offer_id));
}

const Record& PlayerData::shop_config() const {
    return PlayerRules::shop_config();
}

QCoro::Task<int64_t> PlayerData::buy_gems(std::string pack_id) {
    // This local hides the field gems, which is the player's balance: here it is only the number
    // added. Writing the field from this method would need this->gems.
    int64_t gems = 0;
    if (online) {
        const Record answer = co_await remote(endpoints::SHOP_GEMS, answers::body("pack", pack_id));
        // Zero stands in when the answer brings no count, as after a failed call. Both modes then
        // share the notice below, which is left out when the rules give no text for the number.
        gems = answers::whole(answer, "gems_added", 0);
    } else {
        gems = _finish(PlayerRules::buy_gems(*this, pack_id));
    }
    const std::string text = PlayerRules::gems_added_text(gems);
    if (!text.empty()) Q_EMIT notice(QString::fromStdString(text));
    co_return gems;
}

QCoro::Task<int64_t> PlayerData::admin_gift(std::string target, Record amounts,
                                            std::string message) {
    // The admin flag is the one from the last applied state, so a gift needs both the online mode
    // and a state that granted it. Otherwise nothing is sent and 0 is returned.
    if (!online || !admin) {
        Q_EMIT error(QString::fromUtf8(PlayerRules::ADMIN_GIFT_ONLY));
        co_return 0;
    }
    Record body = answers::body("target", target, "message", message);
    // Only these four amounts are copied, so another key in amounts is not sent. One that is
    // absent goes as 0: amounts holding just gold 500 send tickets 0, gems 0, gold 500, potions 0.
    for (const char* key : {"tickets", "gems", "gold", "potions"}) {
        body[key] = answers::whole(amounts, key, 0);
    }
    const Record answer = co_await remote(endpoints::ADMIN_GIFT, std::move(body));
    const int64_t sent = answers::whole(answer, "sent", 0);
    const std::string text = PlayerRules::gift_sent_text(sent);
    if (!text.empty()) Q_EMIT notice(QString::fromStdString(text));
    co_return sent;
}

// The answer is dropped on purpose here and in the test actions below: remote has already applied
// its state or shown its error.
QCoro::Task<void> PlayerData::test_next_day() {
    if (online) {
        co_await remote(endpoints::TEST, answers::body("action", "next_day"));
        co_return;
    }
    ActionContext ctx = action_context();
    _finish(PlayerRules::test_next_day(*this, ctx));
}

QCoro::Task<void> PlayerData::add_test_gems() {
    if (online) {
        co_await remote(endpoints::TEST, answers::body("action", "gems"));
        co_return;
    }
    _finish(PlayerRules::add_test_gems(*this));
}

QCoro::Task<void> PlayerData::add_test_resources() {
    if (online) {
        co_await remote(endpoints::TEST, answers::body("action", "resources"));
        co_return;
    }
    _finish(PlayerRules::add_test_resources(*this));
}

QCoro::Task<void> PlayerData::reset() {
    if (online) {
        co_await remote(endpoints::TEST, answers::body("action", "reset"));
        co_return;
    }
    ActionContext ctx = action_context();
    _finish(PlayerRules::reset(*this, ctx));
}

// The request carries "confirm" as true whatever the caller did, so asking the player comes before
// this call. Offline leave_guild has no effect and the result is true once reset has run.
QCoro::Task<bool> PlayerData::reset_account(bool leave_guild) {
    if (online) {
        const Record answer = co_await remote(
            endpoints::ACCOUNT_RESET, answers::body("confirm", true, "leave_guild", leave_guild));
        co_return !answer.empty();
    }
    co_await reset();
    co_return true;
}

}  // namespace ardanel
