// Profile, mail, chat, friend, arena and news calls of the player state: thin calls to the
// server, empty offline, and the news with its packaged feed and seen mark.

#include <algorithm>

#include "core/text.h"
#include "net/api.h"
#include "rules/event_config.h"
#include "state/player_data.h"
#include "state/player_data_answers.h"

namespace ardanel {

namespace {

// Built outside the coroutines: g++ 12 cannot keep a braced record list in a coroutine frame.
std::vector<Record> _args(Record first, Record second = Record()) {
    std::vector<Record> out;
    out.push_back(std::move(first));
    // A null second argument means there is none, so it cannot be passed on as a real one. A zero
    // is not null: a channel with after 0 still gives two path arguments, while a lone uid gives
    // one.
    if (!second.is_null()) out.push_back(std::move(second));
    return out;
}

// Offline callers get the two lists empty rather than a record without them, so they can walk both
// without a special case.
Record _empty_mailbox() {
    return Record{{"pending", Record::array()}, {"history", Record::array()}};
}

}  // namespace

// The uid travels in the path and the body stays empty. An argument the route does not take gives
// an empty record with no request sent and no error signal, the same result as being offline.
QCoro::Task<Record> PlayerData::fetch_profile(int64_t uid) {
    if (!online) co_return Record::object();
    Record answer = co_await remote(endpoints::PROFILE, std::nullopt, _args(Record(uid)));
    co_return fit_answer(endpoints::PROFILE, std::move(answer));
}

QCoro::Task<Record> PlayerData::mail_list() {
    if (!online) co_return _empty_mailbox();
    const Record answer = co_await remote(endpoints::MAIL);
    co_return answers::fitted(endpoints::MAIL, answer, "mailbox");
}

// Any negative id means all of them: -1 is sent as a null id, while 0 and 12 are sent as they are
// and name one mail.
QCoro::Task<Record> PlayerData::mail_claim(int64_t id) {
    if (!online) co_return Record::object();
    // A null id claims every pending mail.
    Record answer =
        co_await remote(endpoints::MAIL_CLAIM, answers::body("id", id < 0 ? Record() : Record(id)));
    co_return fit_answer(endpoints::MAIL_CLAIM, std::move(answer));
}

QCoro::Task<Record> PlayerData::meta() {
    if (!online) co_return Record::object();
    Record answer = co_await remote(endpoints::META);
    co_return fit_answer(endpoints::META, std::move(answer));
}

QCoro::Task<Record> PlayerData::pvp_status() {
    if (!online) co_return Record::object();
    const Record answer = co_await remote(endpoints::PVP);
    co_return answers::fitted(endpoints::PVP, answer, "pvp");
}

QCoro::Task<Record> PlayerData::pvp_refresh() {
    if (!online) co_return Record::object();
    const Record answer = co_await remote(endpoints::PVP_REFRESH);
    co_return answers::fitted(endpoints::PVP_REFRESH, answer, "pvp");
}

// The order matters: the answer is first fitted to the endpoint, and answers::fight then works on
// the fitted record.
QCoro::Task<Record> PlayerData::pvp_attack(std::string key) {
    if (!online) co_return Record::object();
    Record answer = co_await remote(endpoints::PVP_ATTACK, answers::body("key", key));
    co_return answers::fight(fit_answer(endpoints::PVP_ATTACK, std::move(answer)));
}

QCoro::Task<Record> PlayerData::chat_fetch(std::string channel, int64_t after) {
    const std::vector<Record> args = _args(Record(channel), Record(after));
    // The arguments are checked here because the call below goes straight to _api and so skips the
    // check that remote makes for an endpoint.
    if (!online || !endpoint_args_fit(endpoints::CHAT_POLL, args)) co_return Record::object();
    // The direct road: a failed poll shows nothing, keeps the session and applies no state.
    ApiResult result = co_await _api.call_api("GET", endpoint_path(endpoints::CHAT_POLL, args));
    if (!result.ok) co_return Record::object();
    // remote normalizes its answers itself; on this road it has to be done by hand before the
    // answer is fitted.
    co_return fit_answer(endpoints::CHAT_POLL, normalized(std::move(result.data)));
}

QCoro::Task<Record> PlayerData::chat_send(std::string channel, std::string text) {
    // The trimmed text is both tested and sent: "  hi " goes out as "hi", and a line of spaces
    // alone sends nothing.
    const std::string line = trim(text);
    if (!online || line.empty()) co_return Record::object();
    const Record answer =
        co_await remote(endpoints::CHAT_SEND, answers::body("channel", channel, "text", line));
    co_return answers::fitted(endpoints::CHAT_SEND, answer, "message");
}

QCoro::Task<Record> PlayerData::friends_status() {
    // This is the friend call that tells the player why it is empty offline; the search, the
    // actions and the gifts below return an empty record in silence.
    if (!online) {
        Q_EMIT error(QString::fromUtf8(FRIENDS_OFFLINE));
        co_return Record::object();
    }
    Record answer = co_await remote(endpoints::FRIENDS);
    co_return fit_answer(endpoints::FRIENDS, std::move(answer));
}

QCoro::Task<Record> PlayerData::friends_search(std::string query) {
    if (!online) co_return Record::object();
    Record answer = co_await remote(endpoints::FRIENDS_SEARCH, std::nullopt, _args(Record(query)));
    co_return fit_answer(endpoints::FRIENDS_SEARCH, std::move(answer));
}

// The action is a word of the path and the other player's id goes in the body, so an action the
// route does not know is stopped before anything is sent.
QCoro::Task<Record> PlayerData::friend_action(std::string action, int64_t other_id) {
    if (!online) co_return Record::object();
    Record answer = co_await remote(endpoints::FRIEND_ACTION, answers::body("user_id", other_id),
                                    _args(Record(action)));
    co_return fit_answer(endpoints::FRIEND_ACTION, std::move(answer));
}

QCoro::Task<Record> PlayerData::gift_all_friends() {
    if (!online) co_return Record::object();
    Record answer = co_await remote(endpoints::FRIENDS_GIFT_ALL);
    co_return fit_answer(endpoints::FRIENDS_GIFT_ALL, std::move(answer));
}

Record PlayerData::local_news() const {
    return Record{{"news", EventConfig::local_news()}, {"events", EventConfig::upcoming(today())}};
}

QCoro::Task<Record> PlayerData::news() {
    if (online) {
        // A failure has shown its error; the packaged feed is shown instead.
        Record answer = co_await remote(endpoints::NEWS);
        // An empty answer is how remote reports a failure, so it falls through to the same
        // packaged news as the offline mode.
        if (!answer.empty()) co_return answer;
    }
    co_return local_news();
}

bool PlayerData::has_unseen_news() const {
    // Strictly greater: with 12 as the latest id and 12 as the mark, nothing is new.
    return EventConfig::latest_news_id() > news_seen;
}

void PlayerData::mark_news_seen() {
    // A content pack with lower ids must not make the notes already seen new again.
    news_seen = std::max(news_seen, EventConfig::latest_news_id());
    save_news_seen();
    // Emitted after the mark has moved, so a listener that asks has_unseen_news again gets false.
    Q_EMIT changed();
}

}  // namespace ardanel
