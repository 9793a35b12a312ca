/*
 * Runs an HTTP server on the loopback address whose answers a test scripts by method and path. No
 * routes are registered, so requests land in the missing handler, which logs each one, looks up
 * its answer and either holds it or replies. Plain answers go out through the responder, while
 * those that trickle, stall or lack a length are written to the socket by hand. Responders kept in
 * _held or _open can outlast the handler call. All of this runs on the event loop, so a test must
 * let that loop run while it waits.
 */
#include "test_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cctype>

namespace ardanel::testing {

namespace {

std::string _lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string _method_name(QHttpServerRequest::Method m) {
    switch (m) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        default:
            return "OTHER";
    }
}

}  // namespace

ScriptedAnswer ScriptedAnswer::json(const Record& body, int status) {
    ScriptedAnswer a;
    a.status = status;
    a.body = QByteArray::fromStdString(dump_json(body));
    return a;
}

ScriptedAnswer ScriptedAnswer::text(QByteArray body, int status, QByteArray content_type) {
    ScriptedAnswer a;
    a.status = status;
    a.body = std::move(body);
    a.content_type = std::move(content_type);
    return a;
}

std::string LoggedRequest::header(std::string_view name) const {
    const std::string wanted = _lower(name);
    for (const auto& [k, v] : headers) {
        // The first match wins when a header is repeated; has_header tells an empty value from an
        // absent one.
        if (_lower(k) == wanted) return v;
    }
    return {};
}

bool LoggedRequest::has_header(std::string_view name) const {
    const std::string wanted = _lower(name);
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& kv) { return _lower(kv.first) == wanted; });
}

Record LoggedRequest::json() const {
    return parse_json(body);
}

TestServer::TestServer() {
    _server.setMissingHandler(
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            LoggedRequest entry;
            entry.method = _method_name(request.method());
            const QUrl url = request.url();
            entry.path = url.path().toStdString();
            // Taken before the query is added: /a?x=1 is logged whole but looked up as /a.
            const std::string route = entry.path;
            if (url.hasQuery()) entry.path += "?" + url.query(QUrl::FullyEncoded).toStdString();
            for (const auto& [k, v] : request.headers()) {
                entry.headers.emplace_back(k.toStdString(), v.toStdString());
            }
            entry.body = request.body().toStdString();
            const std::string method = entry.method;
            _log.push_back(std::move(entry));

            // The responder can only be moved; shared ownership lets held, silent and delayed
            // answers keep it after this call and lets a timer's lambda share it.
            auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
            if (const ScriptedAnswer* a = _find(method, route)) {
                if (a->held) {
                    _held.push_back({method, route, std::move(kept)});
                    return;
                }
                _reply(*a, kept);
            } else {
                _reply(ScriptedAnswer::json({{"detail", "route not scripted"}}, 404), kept);
            }
        });
    _port = _server.listen(QHostAddress::LocalHost, 0);
}

TestServer::~TestServer() = default;

std::string TestServer::url() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void TestServer::answer(const std::string& method, const std::string& path, ScriptedAnswer a) {
    // Replaces an earlier answer for the same pair; requests already held get the new one on
    // release.
    _answers[{method, path}] = std::move(a);
}

void TestServer::answer_json(const std::string& method, const std::string& path, const Record& body,
                             int status) {
    answer(method, path, ScriptedAnswer::json(body, status));
}

const ScriptedAnswer* TestServer::_find(const std::string& method, const std::string& path) const {
    auto it = _answers.find({method, path});
    // An answer for the exact method wins over "*". The pointer leads into _answers, so it sees
    // later changes to that entry.
    if (it == _answers.end()) it = _answers.find({"*", path});
    return it == _answers.end() ? nullptr : &it->second;
}

void TestServer::_reply(const ScriptedAnswer& a, std::shared_ptr<QHttpServerResponder> responder) {
    // The order sets which field wins: silent beats the rest, then come the raw forms, which
    // ignore delay_ms.
    if (a.silent) {
        _open.push_back(std::move(responder));
        return;
    }
    if (a.trickle_ms > 0 || a.stall_after >= 0 || !a.announce_length) {
        _reply_raw(a, std::move(responder));
        return;
    }
    const auto status = static_cast<QHttpServerResponder::StatusCode>(a.status);
    if (a.delay_ms > 0) {
        _open.push_back(responder);
        // Copies, since the answer may be replaced or gone when the timer fires: release() passes
        // a local one.
        const QByteArray body = a.body;
        const QByteArray type = a.content_type;
        // With this as its context, the timer does nothing once the server is destroyed.
        QTimer::singleShot(a.delay_ms, this, [responder, body, type, status] {
            responder->write(body, type, status);
        });
        return;
    }
    responder->write(a.body, a.content_type, status);
}

// Written straight to the socket, so that the body can come byte by byte, stop part-way or end
// with the connection.
void TestServer::_reply_raw(const ScriptedAnswer& a,
                            std::shared_ptr<QHttpServerResponder> responder) {
    // Turns null once the socket is deleted; the timer below checks it before each byte.
    QPointer<QTcpSocket> socket = responder->socket();
    _open.push_back(responder);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " Scripted\r\n";
    head += "Content-Type: " + a.content_type + "\r\n";
    if (a.announce_length) {
        // The full size even when the body stalls: with 10 bytes announced and 4 sent, the client
        // waits for 6 more.
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    } else {
        head += "Connection: close\r\n";
    }
    socket->write(head + "\r\n");
    if (a.stall_after >= 0) {
        socket->write(a.body.left(a.stall_after));
        return;
    }
    if (a.trickle_ms <= 0) {
        socket->write(a.body);
        // Pending bytes are still sent before the connection closes, and the close marks the end
        // of the body.
        if (!a.announce_length) socket->disconnectFromHost();
        return;
    }
    auto timer = new QTimer(this);
    auto sent = std::make_shared<qsizetype>(0);
    const QByteArray body = a.body;
    connect(timer, &QTimer::timeout, timer, [timer, socket, sent, body] {
        // A body of 3 bytes takes four ticks: three send a byte each, and the fourth removes the
        // timer.
        if (!socket || *sent >= body.size()) {
            timer->deleteLater();
            return;
        }
        socket->write(body.mid(*sent, 1));
        ++*sent;
    });
    timer->start(a.trickle_ms);
}

void TestServer::release(const std::string& path) {
    std::vector<Held> still;
    // Empties _held first; requests for other paths are put back in their old order.
    for (Held& h : std::exchange(_held, {})) {
        if (h.path != path) {
            still.push_back(std::move(h));
            continue;
        }
        const ScriptedAnswer* a = _find(h.method, h.path);
        // A copy, so that held can be cleared without changing the script: the next request to the
        // route is held again.
        ScriptedAnswer answer =
            a ? *a : ScriptedAnswer::json({{"detail", "route not scripted"}}, 404);
        answer.held = false;
        _reply(answer, std::move(h.responder));
    }
    _held = std::move(still);
}

int TestServer::count(const std::string& path) const {
    return static_cast<int>(std::count_if(_log.begin(), _log.end(), [&](const LoggedRequest& r) {
        return r.path.substr(0, r.path.find('?')) == path;
    }));
}

quint16 TestServer::refused_port() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() gives 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace ardanel::testing
