#include "game_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

namespace ardanel {

namespace {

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
    if (key.isNull()) key = QSslKey(pem, QSsl::Ec);
    if (key.isNull()) {
        if (error) *error = "the private key is not an RSA or EC key in PEM form";
        return false;
    }
    tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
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
      _social(_store, _players, _clock, [this] { return fresh_rng(); }),
      _http([this](HttpRequest r) { return _router.dispatch(std::move(r)); }) {
    _router.set_authenticator([this](const HttpRequest& r) { return _accounts.authenticate(r); });
    _accounts.add_routes(_table);
    // The game's routes come after: "/me" answers the game state too.
    _players.add_routes(_table);
    _social.add_routes(_table);
    _table.install(_router);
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
    const QHostAddress host = _host(_config.address);
    const QString text = host.protocol() == QAbstractSocket::IPv6Protocol
                             ? "[" + host.toString() + "]"
                             : host.toString();
    return text.toStdString() + ":" + std::to_string(port());
}

}  // namespace ardanel
