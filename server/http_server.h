#pragma once
// HttpServer: the game server's own small HTTP/1.1 listener over QTcpServer (or QSslServer),
// with a hard size limit per request: a request past MAX_REQUEST bytes drops its connection
// before its body is read.

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/record.h"

class QTcpServer;
class QTcpSocket;

namespace ardanel {

// One request as it arrived.
struct HttpRequest {
    std::string method;
    std::string path;   // without its query, still percent-encoded
    std::string query;  // after "?", empty when none
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    QHostAddress peer;

    // The value of a header (the name in lower case), empty when absent.
    std::string header(std::string_view name) const;
    // The value of a query key, percent-decoded; nullopt when absent.
    std::optional<std::string> query_value(std::string_view key) const;
};

// One answer: a status and a JSON object.
struct HttpReply {
    int status = 200;
    Record body = Record::object();

    static HttpReply json(Record body, int status = 200);
    // {"detail": text} with a refusal status.
    static HttpReply detail(int status, std::string text);
};

using HttpHandler = std::function<QCoro::Task<HttpReply>(HttpRequest)>;

class HttpServer : public QObject {
    Q_OBJECT

  public:
    // A whole request (request line, headers and body) is at most this many bytes.
    static constexpr qsizetype MAX_REQUEST = 64 * 1024;
    // A connection that sends nothing for this long is closed.
    static constexpr int IDLE_MS = 30000;

    explicit HttpServer(HttpHandler handler, QObject* parent = nullptr);
    ~HttpServer() override;

    // Starts listening; with a TLS configuration every connection is encrypted. False with a
    // reason when the address cannot be bound.
    bool listen(const QHostAddress& address, quint16 port,
                const std::optional<QSslConfiguration>& tls, std::string* error);
    void close();
    quint16 port() const;
    // Connections open right now.
    int open_connections() const { return _open; }
    // Requests answered so far.
    int64_t answered() const { return _answered; }

  private:
    friend class HttpConnection;
    void _accept();

    HttpHandler _handler;
    std::unique_ptr<QTcpServer> _server;
    int _open = 0;
    int64_t _answered = 0;
};

// The reason phrase of a status.
const char* http_reason(int status);

}  // namespace ardanel
