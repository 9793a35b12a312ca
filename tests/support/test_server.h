#pragma once
// A scripted game server for tests, on 127.0.0.1 with a port of its own: answers by route
// (status, body, delay), a silent answer, a trickling one, one held until the test releases it,
// one that stops part-way, and a log of every request.

#include <QByteArray>
#include <QHttpServer>
#include <QObject>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/record.h"

class QHttpServerResponder;

namespace ardanel::testing {

struct ScriptedAnswer {
    int status = 200;
    QByteArray body;
    QByteArray content_type = "application/json";
    int delay_ms = 0;     // wait before answering
    bool silent = false;  // take the request and never answer
    int trickle_ms = 0;   // above 0: the headers at once, then one body byte every trickle_ms
    bool held = false;    // kept until release() answers it with the route's answer of then
    qsizetype stall_after = -1;   // 0 or more: the headers, this many body bytes, then silence
    bool announce_length = true;  // false: no Content-Length, the body ends with the connection

    static ScriptedAnswer json(const Record& body, int status = 200);
    static ScriptedAnswer text(QByteArray body, int status, QByteArray content_type = "text/html");
};

struct LoggedRequest {
    std::string method;
    std::string path;  // with its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of a header (name compared without case), empty when absent.
    std::string header(std::string_view name) const;
    bool has_header(std::string_view name) const;
    // The body parsed as JSON (discarded when it is not JSON).
    Record json() const;
};

class TestServer : public QObject {
    Q_OBJECT

  public:
    TestServer();
    ~TestServer() override;

    quint16 port() const { return _port; }
    // "http://127.0.0.1:<port>"
    std::string url() const;

    // The answer to a method ("GET", "POST", or "*" for any) and a path without its query.
    // A route without an answer gets a 404 with a JSON "detail".
    void answer(const std::string& method, const std::string& path, ScriptedAnswer a);
    void answer_json(const std::string& method, const std::string& path, const Record& body,
                     int status = 200);

    // Answers the held requests of a path (without its query).
    void release(const std::string& path);

    const std::vector<LoggedRequest>& requests() const { return _log; }
    // How many requests a path (without its query) received.
    int count(const std::string& path) const;
    void clear_log() { _log.clear(); }

    // A local port that refuses connections.
    static quint16 refused_port();

  private:
    const ScriptedAnswer* _find(const std::string& method, const std::string& path) const;
    void _reply(const ScriptedAnswer& a, std::shared_ptr<QHttpServerResponder> responder);
    void _reply_raw(const ScriptedAnswer& a, std::shared_ptr<QHttpServerResponder> responder);

    QHttpServer _server;
    quint16 _port = 0;
    std::map<std::pair<std::string, std::string>, ScriptedAnswer> _answers;
    std::vector<LoggedRequest> _log;
    // Answers kept open (silent, delayed or trickling) until they end or the server stops.
    std::vector<std::shared_ptr<QHttpServerResponder>> _open;
    struct Held {
        std::string method;
        std::string path;
        std::shared_ptr<QHttpServerResponder> responder;
    };
    std::vector<Held> _held;
};

}  // namespace ardanel::testing
