#pragma once
// WebPush: the bridge to the hosting page's push notifications (`ardanelPush`): the browser's
// permission, the subscription made with the server's key, its silent renewal and its end.
// Where no page offers it, every request answers at once as push would without a page.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <coroutine>
#include <deque>
#include <memory>
#include <string>

#include "net/page_host.h"

namespace ardanel {

// What the page answers one push request: its result ("ok", "denied", "error", ...) and, for a
// subscription, its JSON text; for an ended one, its endpoint.
struct PushReply {
    std::string result;
    std::string data;
    bool operator==(const PushReply&) const = default;
};

class WebPush : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* SCRIPT = "scripts/net/push.js";
    static constexpr const char* OBJECT = "ardanelPush";

    explicit WebPush(PageHost& host = page_host(), QObject* parent = nullptr);
    ~WebPush() override;

    // The page's push state ("unsupported", "install", "denied", "default", "granted").
    std::string status() const;

    // The page takes one request at a time: a request made while another waits for the page's
    // answer is sent after it, and each caller gets the answer to its own request.
    // Asks permission and subscribes with the server's key.
    QCoro::Task<PushReply> ask(std::string key);
    // Renews the existing subscription silently.
    QCoro::Task<PushReply> sync(std::string key);
    // Ends the subscription.
    QCoro::Task<PushReply> disable();

    // Requests sent to the page and not answered yet, and requests waiting their turn.
    int pending() const { return static_cast<int>(_queue.size()) + (_in_flight ? 1 : 0); }

  Q_SIGNALS:
    void finished(const QString& result, const QString& data);

  private:
    enum class Kind { ask, sync, disable };
    struct Request {
        Kind kind;
        std::string key;
        bool done = false;
        PushReply reply;
        std::coroutine_handle<> waiter;
    };
    // Suspends its caller until the request has its answer.
    struct Answer {
        std::shared_ptr<Request> request;
        bool await_ready() const noexcept { return request->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { request->waiter = h; }
        PushReply await_resume() const { return request->reply; }
    };

    QCoro::Task<PushReply> _request(Kind kind, std::string key);
    void _pump();
    void _on_page(const PageArgs& args);
    void _complete(const std::shared_ptr<Request>& request, PushReply reply);

    PageHost& _host;
    bool _bridge = false;  // the page's push object was found
    std::shared_ptr<PageCallback> _callback;
    std::shared_ptr<Request> _in_flight;  // sent to the page, its answer awaited
    std::deque<std::shared_ptr<Request>> _queue;
};

}  // namespace ardanel
