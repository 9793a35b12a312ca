#include "web_push.h"

#include <QTimer>
#include <utility>

namespace ardanel {

WebPush::WebPush(PageHost& host, QObject* parent) : QObject(parent), _host(host) {
    if (!run_packaged_script(_host, SCRIPT) || !_host.has_object(OBJECT)) return;
    _bridge = true;
    _callback = std::make_shared<PageCallback>([this](const PageArgs& args) { _on_page(args); });
}

WebPush::~WebPush() = default;

std::string WebPush::status() const {
    if (!_bridge) return "unsupported";
    return page_text(_host.call(OBJECT, "status"));
}

QCoro::Task<PushReply> WebPush::ask(std::string key) {
    return _request(Kind::ask, std::move(key));
}

QCoro::Task<PushReply> WebPush::sync(std::string key) {
    return _request(Kind::sync, std::move(key));
}

QCoro::Task<PushReply> WebPush::disable() {
    return _request(Kind::disable, {});
}

// Touches only its request after the wait, so a bridge gone meanwhile harms nothing (its
// callers then simply never hear back).
QCoro::Task<PushReply> WebPush::_request(Kind kind, std::string key) {
    auto request = std::make_shared<Request>();
    request->kind = kind;
    request->key = std::move(key);
    _queue.push_back(request);
    _pump();
    // A named awaiter: g++ 12 destroys a temporary one of `co_return co_await` twice.
    Answer answer{request};
    PushReply reply = co_await answer;
    co_return reply;
}

void WebPush::_pump() {
    while (!_in_flight && !_queue.empty()) {
        std::shared_ptr<Request> next = std::move(_queue.front());
        _queue.pop_front();
        if (!_bridge) {
            // Without the page nothing can subscribe, and there is nothing to end.
            _complete(next, next->kind == Kind::disable ? PushReply{"ok", ""}
                                                        : PushReply{"unsupported", ""});
            continue;
        }
        _in_flight = next;
        switch (next->kind) {
            case Kind::ask:
                _host.call(OBJECT, "ask", {next->key}, weak_callback(_callback));
                break;
            case Kind::sync:
                _host.call(OBJECT, "sync", {next->key}, weak_callback(_callback));
                break;
            case Kind::disable:
                _host.call(OBJECT, "disable", {}, weak_callback(_callback));
                break;
        }
    }
}

void WebPush::_on_page(const PageArgs& args) {
    // An answer while no request waits has no one to go to.
    if (!_in_flight) return;
    PushReply reply{args.empty() ? "error" : page_text(args[0]),
                    args.size() < 2 ? "" : page_text(args[1])};
    _complete(std::exchange(_in_flight, nullptr), std::move(reply));
    _pump();
}

void WebPush::_complete(const std::shared_ptr<Request>& request, PushReply reply) {
    request->reply = std::move(reply);
    request->done = true;
    Q_EMIT finished(QString::fromStdString(request->reply.result),
                    QString::fromStdString(request->reply.data));
    // The waiting caller goes on at the end of the frame, not inside the page's callback.
    if (request->waiter) {
        QTimer::singleShot(0, this, [waiter = request->waiter] { waiter.resume(); });
    }
}

}  // namespace ardanel
