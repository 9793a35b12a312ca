// Push notifications of this device through the hosting page, registered with the server, and
// the daily report of the kind of client the game runs on.

#include <array>
#include <string_view>

#include "core/clock.h"
#include "net/api.h"
#include "net/web_push.h"
#include "state/player_data.h"

namespace ardanel {

namespace {

// A subscription is a small record from the page; a text this long or nested this deep is none.
constexpr size_t SUBSCRIPTION_MAX_BYTES = 64 * 1024;
constexpr int SUBSCRIPTION_MAX_DEPTH = 32;

// The subscription record of the page's JSON text, or a discarded value.
Record _subscription(const std::string& text) {
    return parse_json(text, {.depth = SUBSCRIPTION_MAX_DEPTH, .bytes = SUBSCRIPTION_MAX_BYTES});
}

}  // namespace

WebPush& PlayerData::web_push() {
    if (!_web_push) _web_push = std::make_shared<WebPush>(page_host());
    return *_web_push;
}

std::string PlayerData::push_status() {
    return online ? web_push().status() : "unsupported";
}

QCoro::Task<std::string> PlayerData::_push_public_key() {
    if (!_push_key.empty()) co_return _push_key;
    const Record answer = co_await remote("GET", "/push/key");
    const std::string key = get_string(answer, "key");
    if (!key.empty()) _push_key = key;
    co_return key;
}

QCoro::Task<bool> PlayerData::_push_register(std::string json_text) {
    const Record subscription = _subscription(json_text);
    if (!subscription.is_object()) co_return false;
    Record body = Record::object();
    body["subscription"] = subscription;
    const Record answer = co_await remote("POST", "/push/subscribe", std::move(body));
    co_return !answer.empty();
}

void PlayerData::_set_push_off(bool value) {
    push_off = value;
    save_push_off();
    Q_EMIT changed();
}

QCoro::Task<std::string> PlayerData::push_enable() {
    const std::string key = co_await _push_public_key();
    // A refused key has already shown the server's error.
    if (key.empty()) co_return std::string("error");
    const PushReply reply = co_await web_push().ask(key);
    // The page's result goes back as it is, "ok" also when the server refused the
    // subscription: its error toast then tells, and the dialog adds nothing of its own.
    if (reply.result == "ok" && co_await _push_register(reply.data)) {
        _set_push_off(false);
        Q_EMIT notice(QString::fromUtf8(PUSH_ON_NOTICE));
    }
    co_return reply.result;
}

QCoro::Task<void> PlayerData::push_disable() {
    const PushReply reply = co_await web_push().disable();
    if (!reply.data.empty()) {
        Record body = Record::object();
        body["endpoint"] = reply.data;
        co_await remote("POST", "/push/unsubscribe", std::move(body));
    }
    // Off on this device in every case, even when the server did not hear it.
    _set_push_off(true);
    Q_EMIT notice(QString::fromUtf8(PUSH_OFF_NOTICE));
}

QCoro::Task<void> PlayerData::push_auto_sync() {
    if (!online || build_kind(page_host()) != BuildKind::web || push_off ||
        push_status() != "granted") {
        co_return;
    }
    const std::string key = co_await _push_public_key();
    if (key.empty()) co_return;
    const PushReply reply = co_await web_push().sync(key);
    if (reply.result == "ok") co_await _push_register(reply.data);
}

QCoro::Task<void> PlayerData::report_client() {
    const std::string day = date_key(app_clock().local_date());
    if (!online || _client_day == day) co_return;
    // Noted before the request: a report that fails is not tried again that day.
    _client_day = day;
    Record body = Record::object();
    body["platform"] = client_kind();
    co_await _api.call_api("POST", "/activity/client", std::move(body));
}

std::string PlayerData::client_kind() const {
    const PageHost& host = page_host();
    return client_kind(build_kind(host), host.traits());
}

std::string PlayerData::client_kind(BuildKind build, const PageTraits& page) {
    if (build == BuildKind::android) return "android";
    if (build != BuildKind::web) return "ordinateur";
    if (page.display_mode == "standalone" || page.standalone) return "installe";
    static constexpr std::array<std::string_view, 5> MOBILE_WORDS{"Android", "iPhone", "iPad",
                                                                  "iPod", "Mobile"};
    for (const std::string_view word : MOBILE_WORDS) {
        if (page.user_agent.find(word) != std::string::npos) return "mobile";
    }
    // A tablet that presents itself as a Mac still has several touch points.
    if (page.touch_points > 1 && page.platform.find("Mac") != std::string::npos) return "mobile";
    return "ordinateur";
}

}  // namespace ardanel
