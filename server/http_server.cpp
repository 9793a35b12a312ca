/*
 * Turns the bytes of accepted sockets into HttpRequest values and writes every HttpReply back as
 * JSON. HttpServer makes one HttpConnection per socket; readyRead fills _buffer, _process cuts
 * whole requests out of it, and _serve awaits the handler before answer writes the reply. _busy
 * holds back the next request until then, so replies leave in request order. Connections are
 * children of the server and update its counters, so they must be destroyed while it is whole. No
 * lock guards this state: it relies on running in the server's thread.
 */
#include "http_server.h"

#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <charconv>

#include "core/text.h"

namespace ardanel {

namespace {

// ASCII only, whatever the locale; header names stored through it can then be compared with a
// plain ==.
std::string _lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool _token_char(char c) {
    // The characters of a method or a header name.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string _percent_decoded(std::string_view text) {
    std::string plus(text);
    // Plus signs become spaces before the percent-decoding, so an encoded plus survives: "a+b%2Bc"
    // gives "a b+c".
    for (char& c : plus) {
        if (c == '+') c = ' ';
    }
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(plus)).toStdString();
}

}  // namespace

// With a repeated header the first one wins, and one present with an empty value reads like an
// absent one.
std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers) {
        if (k == name) return v;
    }
    return {};
}

// The first matching key wins, and a key without "=" counts as present but empty. In "a=1&b&a=2",
// "a" gives "1", "b" gives an empty string and "c" gives nullopt.
std::optional<std::string> HttpRequest::query_value(std::string_view key) const {
    std::string_view rest = query;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        const size_t eq = pair.find('=');
        if (_percent_decoded(pair.substr(0, eq)) != key) continue;
        return eq == std::string_view::npos ? std::string{} : _percent_decoded(pair.substr(eq + 1));
    }
    return std::nullopt;
}

HttpReply HttpReply::json(Record body, int status) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpReply HttpReply::detail(int status, std::string text) {
    Record body = Record::object();
    body["detail"] = std::move(text);
    return json(std::move(body), status);
}

// A status not listed here goes out with the word "Status", so the status line keeps its form.
const char* http_reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// One client connection: reads requests one at a time, answers each in order.
class HttpConnection : public QObject {
  public:
    HttpConnection(HttpServer* server, QTcpSocket* socket)
        : QObject(server), _server(server), _socket(socket) {
        // Takes the socket over from the listener, which would otherwise delete it when close()
        // destroys the listener.
        _socket->setParent(this);
        ++_server->_open;
        _idle.setSingleShot(true);
        _idle.setInterval(HttpServer::IDLE_MS);
        connect(&_idle, &QTimer::timeout, this, [this] { _drop(); });
        connect(_socket, &QTcpSocket::readyRead, this, [this] { _read(); });
        connect(_socket, &QTcpSocket::disconnected, this, [this] { _gone(); });
        // The timer runs while no request is being served: from here, or from the last answer,
        // until a whole request is in. Arriving bytes do not restart it.
        _idle.start();
        // Bytes that came before the connect above raise no new readyRead, so they are read now.
        if (_socket->bytesAvailable() > 0) _read();
    }
    ~HttpConnection() override { --_server->_open; }

    void answer(const HttpReply& reply, bool keep) {
        // The client may have left while the handler ran; its reply is then discarded and not
        // counted.
        if (_closing) return;
        const std::string body = dump_json(reply.body);
        std::string head =
            "HTTP/1.1 " + std::to_string(reply.status) + " " + http_reason(reply.status) + "\r\n";
        head += "Content-Type: application/json; charset=utf-8\r\n";
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        head += "Cache-Control: no-store\r\n";
        head += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        _socket->write(head.data(), static_cast<qint64>(head.size()));
        _socket->write(body.data(), static_cast<qint64>(body.size()));
        ++_server->_answered;
        if (!keep) {
            _closing = true;
            // Pending bytes are still sent before the socket closes; its disconnected signal then
            // leads to _gone.
            _socket->disconnectFromHost();
            return;
        }
        // When the handler finished without suspending, _process is still looping below this call
        // and goes on by itself. After a suspension no loop is left, hence the timer, which also
        // avoids nesting _process inside itself.
        _busy = false;
        _idle.start();
        // The next request waiting in the buffer, at the end of this event.
        QTimer::singleShot(0, this, [this] { _process(); });
    }

  private:
    void _read() {
        if (_closing) return;
        _buffer.append(_socket->readAll());
        _process();
    }

    void _gone() {
        _closing = true;
        _idle.stop();
        // Deferred, because the signal can arrive while a method of this object is still on the
        // stack.
        deleteLater();
    }

    // Past the size limit, or silent too long: the connection ends without an answer, and
    // nothing more of it is read.
    void _drop() {
        _closing = true;
        _buffer.clear();
        _socket->abort();
        deleteLater();
    }

    void _refuse(const char* text) {
        // After an unreadable head or length nobody knows where the next request starts, so the
        // buffer is thrown away and the connection closes after the 400.
        _busy = true;
        _buffer.clear();
        answer(HttpReply::detail(400, text), false);
    }

    void _process() {
        while (!_busy && !_closing) {
            const qsizetype head_end = _buffer.indexOf("\r\n\r\n");
            if (head_end < 0) {
                // The head may still be arriving: wait for more bytes, unless the limit is already
                // passed.
                if (_buffer.size() > HttpServer::MAX_REQUEST) _drop();
                return;
            }
            const qsizetype body_start = head_end + 4;
            if (body_start > HttpServer::MAX_REQUEST) return _drop();

            HttpRequest req;
            std::string version;
            if (!_parse_head(std::string_view(_buffer.constData(), head_end), req, version)) {
                return _refuse("Requête HTTP illisible.");
            }
            // The body is measured by Content-Length alone; chunks would be taken for the start of
            // the next request.
            if (!req.header("transfer-encoding").empty()) {
                return _refuse("Corps de requête en morceaux non pris en charge.");
            }
            size_t length = 0;
            bool seen_length = false;
            // Walks the whole list, as header() would show only the first length. Two equal values
            // pass, "12" then "13" is refused, and so is "12x", where from_chars stops before the
            // end.
            for (const auto& [k, v] : req.headers) {
                if (k != "content-length") continue;
                size_t n = 0;
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (ec != std::errc() || end != v.data() + v.size() || v.empty() ||
                    (seen_length && n != length)) {
                    return _refuse("Longueur de requête illisible.");
                }
                length = n;
                seen_length = true;
            }
            // The check on body_start above keeps this subtraction from going negative. A head of
            // 200 bytes, blank line included, leaves 65536 - 200 = 65336 bytes for the body.
            if (length > static_cast<size_t>(HttpServer::MAX_REQUEST - body_start)) return _drop();
            // The body is incomplete: nothing has been removed from the buffer, so the next
            // readyRead parses the head again.
            if (static_cast<size_t>(_buffer.size() - body_start) < length) {
                if (_buffer.size() > HttpServer::MAX_REQUEST) _drop();
                return;
            }
            req.body.assign(_buffer.constData() + body_start, length);
            // Only this request is removed; bytes of a following one stay for the next turn.
            _buffer.remove(0, body_start + static_cast<qsizetype>(length));
            req.peer = _socket->peerAddress();
            bool converted = false;
            // An IPv4 client of a dual-stack listener appears as a mapped IPv6 address; it is
            // stored as plain IPv4, so one client has one form.
            const quint32 v4 = req.peer.toIPv4Address(&converted);
            if (converted) req.peer = QHostAddress(v4);

            const std::string connection = _lower(req.header("connection"));
            // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless asked to stay.
            const bool keep = version == "HTTP/1.1"
                                  ? connection.find("close") == std::string::npos
                                  : connection.find("keep-alive") != std::string::npos;
            // Set before the call, since a handler that does not suspend reaches answer, which
            // clears it, before _serve returns.
            _busy = true;
            _idle.stop();
            _serve(QPointer<HttpConnection>(this), _server->_handler, std::move(req), keep);
        }
    }

    // Splits a head given without its closing blank line. The views point into _buffer, so what
    // goes into req is copied. "GET /a?x=1 HTTP/1.1" gives the path "/a" and the query "x=1"; an
    // extra space would end up in version and fail its check.
    static bool _parse_head(std::string_view head, HttpRequest& req, std::string& version) {
        size_t line_end = head.find("\r\n");
        const std::string_view line = head.substr(0, line_end);
        const size_t s1 = line.find(' ');
        const size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
        if (s2 == std::string_view::npos || s1 == 0) return false;
        req.method = std::string(line.substr(0, s1));
        for (const char c : req.method) {
            if (!_token_char(c)) return false;
        }
        const std::string_view target = line.substr(s1 + 1, s2 - s1 - 1);
        version = std::string(line.substr(s2 + 1));
        if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
        if (target.empty() || target.front() != '/') return false;
        for (const char c : target) {
            // The cast matters where char is signed: bytes above 0x7f would be negative and
            // refused as control characters.
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
        }
        const size_t q = target.find('?');
        req.path = std::string(target.substr(0, q));
        if (q != std::string_view::npos) req.query = std::string(target.substr(q + 1));

        // The last header has no line end after it, which ends the loop; a head with only a
        // request line skips it.
        while (line_end != std::string_view::npos) {
            const size_t start = line_end + 2;
            line_end = head.find("\r\n", start);
            const std::string_view h =
                head.substr(start, line_end == std::string_view::npos ? std::string_view::npos
                                                                      : line_end - start);
            const size_t colon = h.find(':');
            if (colon == std::string_view::npos || colon == 0) return false;
            for (const char c : h.substr(0, colon)) {
                // Also refuses a space before the colon and a continuation line that starts with a
                // space.
                if (!_token_char(c)) return false;
            }
            req.headers.emplace_back(_lower(h.substr(0, colon)), trim(h.substr(colon + 1)));
        }
        return true;
    }

    // Answers one request; the connection may be gone by the time the answer is ready.
    static QCoro::Task<> _serve(QPointer<HttpConnection> self, HttpHandler handler, HttpRequest req,
                                bool keep) {
        // The handler and the request are parameters by value, so they live in the coroutine's
        // frame even if the connection or the server goes during the wait.
        HttpReply reply;
        try {
            reply = co_await handler(std::move(req));
        } catch (...) {
            // Without an answer here _busy would stay set with the idle timer stopped, and the
            // connection would hang.
            reply = HttpReply::detail(500, "Erreur interne du serveur.");
        }
        if (self) self->answer(reply, keep);
    }

    HttpServer* _server;
    QTcpSocket* _socket;
    QByteArray _buffer;
    QTimer _idle;
    // A request is with the handler, or a refusal is going out; _process cuts nothing more
    // meanwhile.
    bool _busy = false;
    // Once set it stays set: no more reading, parsing or answering.
    bool _closing = false;
};

HttpServer::HttpServer(HttpHandler handler, QObject* parent)
    : QObject(parent), _handler(std::move(handler)) {}

HttpServer::~HttpServer() {
    close();
    // Deleted here, not by ~QObject, because ~HttpConnection still decrements _open. The list is a
    // copy, as each delete changes children().
    const QObjectList connections = children();
    for (QObject* c : connections) delete c;
}

bool HttpServer::listen(const QHostAddress& address, quint16 port,
                        const std::optional<QSslConfiguration>& tls, std::string* error) {
    close();
    if (tls) {
        auto ssl = std::make_unique<QSslServer>();
        ssl->setSslConfiguration(*tls);
        // The connection's own idle timer starts only after the handshake, so the handshake needs
        // its own limit.
        ssl->setHandshakeTimeout(IDLE_MS);
        _server = std::move(ssl);
    } else {
        _server = std::make_unique<QTcpServer>();
    }
    connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] { _accept(); });
    if (!_server->listen(address, port)) {
        if (error) *error = _server->errorString().toStdString();
        // Without a listener, port() reports 0 after a failure.
        _server.reset();
        return false;
    }
    return true;
}

// Stops accepting only; open connections own their sockets and carry on.
void HttpServer::close() {
    if (_server) _server->close();
    _server.reset();
}

quint16 HttpServer::port() const {
    return _server ? _server->serverPort() : 0;
}

void HttpServer::_accept() {
    // Several sockets may be waiting for one signal, so the queue is emptied.
    while (_server && _server->hasPendingConnections()) {
        QTcpSocket* socket = _server->nextPendingConnection();
        if (socket) new HttpConnection(this, socket);
    }
}

}  // namespace ardanel
