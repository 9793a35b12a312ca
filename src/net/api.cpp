/*
 * Sends JSON requests to one configured server and turns each outcome into an ApiResult, so
 * callers handle a value and not an exception. The constructor reads the server address and then
 * the stored session, whose token counts only for that same address. call_api wraps _send, which
 * checks the address, sends, waits under a time limit and a size cap, and sorts the reply. Code 0
 * means there was no usable answer, while any other code is the HTTP status received. A separate
 * helper downloads small files under similar limits.
 */
#include "api.h"

#include <QCoro/QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "core/packaged_files.h"
#include "core/settings_file.h"
#include "core/text.h"
#include "user_folder.h"

namespace ardanel {

namespace {

// The first Api built registers itself here and later ones do not replace it. The pointer is null
// before that and again once that object is destroyed.
Api* s_instance = nullptr;

// The coroutine can resume from inside one of the reply's own signals, where deleting the reply
// directly is not allowed. deleteLater puts it off until control is back in the event loop.
struct _DeleteLater {
    void operator()(QObject* o) const { o->deleteLater(); }
};

ApiResult _failure(int code, std::string error, Record data = Record::object()) {
    ApiResult r;
    r.code = code;
    r.data = std::move(data);
    r.error = std::move(error);
    return r;
}

std::string _status_text(int code) {
    std::string text = Api::ERROR_STATUS;
    // ERROR_STATUS must contain "%d": without it find returns npos and replace throws.
    text.replace(text.find("%d"), 2, std::to_string(code));
    return text;
}

// Failures of the connection itself (and of a proxy on the way), as opposed to an answer
// whose status Qt also reports as an error.
bool _transport_error(QNetworkReply::NetworkError e) {
    // Relies on the order of Qt's error numbers, where connection and proxy errors come before
    // ContentAccessDenied. A 404 lies past that point and is treated as an answer.
    return e > QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied;
}

// The path is joined to the base as plain text, so one that lacks its leading slash could lengthen
// the host or port, or turn the host into user info. Comparing the parsed parts catches this
// before the token is attached. An explicit port and an omitted one count as different, even if
// both mean the default.
bool _same_server(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port() &&
           a.userInfo().isEmpty() && b.userInfo().isEmpty();
}

}  // namespace

Record ApiResult::to_record() const {
    Record r = Record::object();
    r["ok"] = ok;
    r["code"] = code;
    r["data"] = data;
    r["error"] = error;
    return r;
}

Api::Api(QObject* parent) : QObject(parent) {
    if (!s_instance) s_instance = this;
    // Every call is exactly one request: a redirection is an answer like any other, and the
    // token never follows it elsewhere.
    _network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);

    const Record config = PackagedFiles::read_record(SERVER_CONFIG);
    if (config.is_object()) _base_url = clean_address(get_string(config, "url"));

    std::ifstream in(session_path(), std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        const Record session = parse_json(text.str());
        const Record& server = get_value(session, "server");
        // The comparison is exact, so a change of server address in the configuration leaves the
        // old token unused. _base_url must be set before this point.
        if (session.is_object() && server.is_string() && server.get<std::string>() == _base_url) {
            _token = get_string(session, "token");
        }
    }
}

Api::~Api() {
    // Only the registered object clears the pointer, so destroying a second Api leaves the first
    // one reachable.
    if (s_instance == this) s_instance = nullptr;
}

Api* Api::instance() {
    return s_instance;
}

std::string Api::clean_address(const std::string& url) {
    std::string out = trim(url);
    // Removes one trailing slash, so that a path beginning with a slash can be appended without
    // doubling it.
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

bool Api::address_allowed(const std::string& url) {
    const QUrl u(QString::fromStdString(url));
    if (!u.isValid() || u.host().isEmpty()) return false;
    if (u.scheme() == "https") return true;
    if (u.scheme() != "http") return false;
    const QString host = u.host();
    // Plain http is accepted only for this machine. A host name that is not a numeric address
    // gives a null QHostAddress, which is not loopback, so "localhost" has to be named.
    return host == "localhost" || QHostAddress(host).isLoopback();
}

std::string Api::session_path() {
    return UserFolder::file(SESSION_PATH);
}

void Api::save_session(const std::string& new_token) {
    _token = new_token;
    Record session = Record::object();
    // The address is stored beside the token because the constructor compares it before using the
    // token again.
    session["server"] = _base_url;
    session["token"] = _token;
    // The token stays in memory for the run even when the file cannot be written.
    write_file_atomic(session_path(), dump_json(session), 0600);
}

void Api::clear_session() {
    _token.clear();
    std::error_code ec;
    // The error code overload does not throw on a file system error, and a file that is already
    // gone is no error.
    std::filesystem::remove(session_path(), ec);
}

// The arguments are taken by value because the coroutine outlives the call expression, and
// references to temporaries would dangle after the first suspension.
QCoro::Task<ApiResult> Api::call_api(std::string method, std::string path,
                                     std::optional<Record> body) {
    try {
        co_return co_await _send(std::move(method), std::move(path), std::move(body));
    } catch (...) {
        co_return _failure(0, ERROR_NOT_STARTED);
    }
}

QCoro::Task<ApiResult> Api::_send(std::string method, std::string path,
                                  std::optional<Record> body) {
    const QUrl base(QString::fromStdString(_base_url));
    const QUrl url(QString::fromStdString(_base_url + path));
    // Everything is checked before a request exists, so a refused call puts nothing on the
    // network.
    if (!enabled() || !address_allowed(_base_url) || !url.isValid() || !_same_server(base, url)) {
        co_return _failure(0, ERROR_NOT_STARTED);
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    if (!_token.empty()) {
        request.setRawHeader("Authorization",
                             QByteArray("Bearer ") + QByteArray::fromStdString(_token));
    }
    const QByteArray bytes = body ? QByteArray::fromStdString(dump_json(*body)) : QByteArray();
    QNetworkReply* sent = nullptr;
    if (method == "GET") {
        // get() takes no body, so a GET that has one goes out as a custom request. Any other
        // method is sent as a POST, with empty bytes if there is no body.
        sent = body ? _network.sendCustomRequest(request, "GET", bytes) : _network.get(request);
    } else {
        sent = _network.post(request, bytes);
    }
    if (!sent) co_return _failure(0, ERROR_NOT_STARTED);
    const std::unique_ptr<QNetworkReply, _DeleteLater> reply(sent);

    // The limit covers the whole request, not only a silence.
    bool timed_out = false;
    QTimer limit;
    limit.setSingleShot(true);
    // The lambda writes to a local by reference. The timer is also a local, so it is destroyed
    // with this call and cannot fire afterwards.
    QObject::connect(&limit, &QTimer::timeout, sent, [sent, &timed_out] {
        timed_out = true;
        sent->abort();
    });
    limit.start(_timeout_ms);
    // Nor may an answer grow without bound: past the cap it is broken off. (The timer is the
    // context: the connection ends with this call, even if the reply outlives it.)
    bool too_long = false;
    QObject::connect(sent, &QNetworkReply::downloadProgress, &limit,
                     [sent, &too_long](qint64 received, qint64 total) {
                         // Qt reports a total of -1 when the length is unknown, and then only the
                         // received count can trip the cap. A declared length above the cap ends
                         // the transfer early.
                         if (received > MAX_ANSWER_BYTES || total > MAX_ANSWER_BYTES) {
                             too_long = true;
                             sent->abort();
                         }
                     });
    // abort() also makes the reply finish, so both limits wake the coroutine here and only the
    // flags tell them apart from a normal end.
    co_await sent;
    limit.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The flags are tested as well as the status, because a reply broken off midway may already
    // carry a valid status from its headers.
    if (timed_out || too_long || !status.isValid() || _transport_error(reply->error())) {
        co_return _failure(0, ERROR_NO_ANSWER);
    }
    const int code = status.toInt();
    const QByteArray text = reply->readAll();
    // An answer too long or nested too deep to read safely is no answer: nothing of it applies.
    bool over_limit = false;
    Record data =
        text.isEmpty()
            ? Record::object()
            : parse_json(std::string_view(text.constData(), static_cast<size_t>(text.size())),
                         {.bytes = static_cast<size_t>(MAX_ANSWER_BYTES)}, &over_limit);
    if (over_limit) co_return _failure(0, ERROR_NO_ANSWER);
    // A body that is not an object does not make the call fail. The status still decides, and the
    // caller can rely on data being an object.
    if (!data.is_object()) data = Record::object();

    if (code >= 200 && code <= 299) {
        ApiResult ok;
        ok.ok = true;
        ok.code = code;
        ok.data = std::move(data);
        co_return ok;
    }
    std::string message;
    // A text under "detail" is passed on as the message. Without that key the message is built
    // from the status, and a detail of another shape, such as a list, gives the general refusal.
    // The message is taken before data is moved into the result.
    if (!has_key(data, "detail")) {
        message = _status_text(code);
    } else if (data["detail"].is_string()) {
        message = data["detail"].get<std::string>();
    } else {
        message = ERROR_REFUSED;
    }
    co_return _failure(code, std::move(message), std::move(data));
}

// Returns at once with the download still running. The caller waits for it to finish and must
// dispose of the reply. The timer is a child of the reply and is destroyed with it. Passing either
// limit aborts the reply, which then finishes with an error.
QNetworkReply* get_small_file(QNetworkAccessManager& net, const QUrl& url, int timeout_ms,
                              qint64 max_bytes) {
    QNetworkReply* reply = net.get(QNetworkRequest(url));
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit->start(timeout_ms);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, max_bytes](qint64 received, qint64 total) {
                         if (received > max_bytes || total > max_bytes) reply->abort();
                     });
    return reply;
}

}  // namespace ardanel
