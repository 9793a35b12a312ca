/*
 * Builds one game server out of its parts and runs it. The constructor has the accounts, players,
 * social and guild parts hand their handlers to one endpoint table, then installs that table in
 * the router. A request enters through _serve, passes through the router and is timed into the
 * service counters, which the social part reads back through a callback. start checks the
 * certificate and the address before it opens the store and listens; stop, which the destructor
 * also calls, closes the listener before it waits for the password hashes.
 */
#include "game_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <algorithm>

namespace ardanel {

namespace {

// QHostAddress reads numeric addresses only, so "localhost" is translated by hand. Any other host
// name gives a null address, which start refuses.
QHostAddress _host(const std::string& address) {
    if (address == "localhost") return QHostAddress(QHostAddress::LocalHost);
    return QHostAddress(QString::fromStdString(address));
}

bool _tls(const ServerConfig& c, QSslConfiguration& tls, std::string* error) {
    const QList<QSslCertificate> chain =
        QSslCertificate::fromPath(QString::fromStdString(c.certificate));
    QFile key_file(QString::fromStdString(c.private_key));
    if (chain.isEmpty() || !key_file.open(QIODevice::ReadOnly)) {
        if (error) *error = "cannot read the certificate or its private key";
        return false;
    }
    const QByteArray pem = key_file.readAll();
    QSslKey key(pem, QSsl::Rsa);
    // QSslKey has to be told the algorithm, which is not known beforehand, so RSA is tried first
    // and EC second. A null key means that the form did not fit.
    if (key.isNull()) key = QSslKey(pem, QSsl::Ec);
    if (key.isNull()) {
        if (error) *error = "the private key is not an RSA or EC key in PEM form";
        return false;
    }
    tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // Clients are not asked for a certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    return true;
}

}  // namespace

bool is_loopback_address(const std::string& address) {
    return address == "localhost" || _host(address).isLoopback();
}

GameServer::GameServer(ServerConfig config, Clock& clock, QObject* parent)
    : QObject(parent),
      _config(std::move(config)),
      _clock(clock),
      _store(_config.store),
      _hasher(_config.hash_cost, _config.hash_threads),
      _accounts(_store, _hasher, _config, _clock),
      _players(
          _store, _accounts, _clock, [this] { return fresh_rng(); }, nullptr),
      _social(_store, _accounts, _players, _clock),
      _guild_routes(_store, _players, _clock, [this] { return fresh_rng(); }),
      _http([this](HttpRequest r) { return _serve(std::move(r)); }) {
    _router.set_authenticator([this](const HttpRequest& r) { return _accounts.authenticate(r); });
    _accounts.add_routes(_table);
    // The game's routes come after: "/me" answers the game state too.
    _players.add_routes(_table);
    _social.set_service([this] {
        return Record{{"requests", _service.requests},
                      {"errors_5xx", _service.errors_5xx},
                      {"p95_ms", _service.p95_ms()}};
    });
    _social.add_routes(_table);
    _guild_routes.add_routes(_table);
    _accounts.set_state_keys(
        [this](int64_t account_id, Record& state) { _social.add_state_keys(account_id, state); });
    // Comes last, because it passes on the handlers that the parts have put in the table by then.
    _table.install(_router);
}

void GameServer::Service::add(int status, double ms) {
    ++requests;
    if (status >= 500) ++errors_5xx;
    if (recent_ms.size() < RECENT) {
        recent_ms.push_back(ms);
    } else {
        recent_ms[next] = ms;
    }
    // The index also moves while the ring fills, so after 1000 answers it is back at 0, on the
    // oldest time, which is the next to be replaced.
    next = (next + 1) % RECENT;
}

double GameServer::Service::p95_ms() const {
    if (recent_ms.empty()) return 0.0;
    std::vector<double> sorted = recent_ms;
    // With 1000 times this is index 950; with one time it is 0. The work is done on a copy, since
    // nth_element reorders what it is given and the ring must keep its order.
    const size_t at = std::min(sorted.size() - 1, sorted.size() * 95 / 100);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at),
                     sorted.end());
    return sorted[at];
}

QCoro::Task<HttpReply> GameServer::_serve(HttpRequest request) {
    QElapsedTimer timer;
    timer.start();
    HttpReply reply = co_await _router.dispatch(std::move(request));
    // Counted once the reply is ready, so a reply that reports the counters does not include
    // itself.
    _service.add(reply.status, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    co_return reply;
}

GameServer::~GameServer() {
    stop();
}

void GameServer::stop() {
    _http.close();
    // Requests waiting on a password hash finish while everything they use still exists.
    _hasher.wait();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool GameServer::open_store(std::string* error) {
    if (!secrets_ready()) {
        if (error) *error = "libsodium cannot start";
        return false;
    }
    return _store.is_open() || _store.open(error);
}

bool GameServer::start(std::string* error) {
    std::optional<QSslConfiguration> tls;
    // Setting just one of the two paths already counts as wanting TLS, so half a configuration
    // fails with an error instead of falling back to plain HTTP.
    const bool secured = !_config.certificate.empty() || !_config.private_key.empty();
    if (secured) {
        QSslConfiguration c;
        if (!_tls(_config, c, error)) return false;
        tls = c;
    } else if (!is_loopback_address(_config.address)) {
        if (error) {
            *error = "refusing to listen on " + _config.address +
                     " without a certificate: set [server] certificate and private_key";
        }
        return false;
    }
    const QHostAddress host = _host(_config.address);
    if (host.isNull()) {
        if (error) *error = "not an address to listen on: " + _config.address;
        return false;
    }
    if (!open_store(error)) return false;
    return _http.listen(host, static_cast<quint16>(_config.port), tls, error);
}

std::unique_ptr<Rng> GameServer::fresh_rng() const {
    if (_rng_source) return _rng_source();
    return std::make_unique<SeededRng>(random_seed());
}

std::string GameServer::listening_address() const {
    // An IPv6 address needs brackets to keep its colons apart from the port: ::1 on port 8080
    // gives [::1]:8080.
    const QHostAddress host = _host(_config.address);
    const QString text = host.protocol() == QAbstractSocket::IPv6Protocol
                             ? "[" + host.toString() + "]"
                             : host.toString();
    return text.toStdString() + ":" + std::to_string(port());
}

}  // namespace ardanel
