#include "pack_site.h"

#include <QHostAddress>

namespace ardanel::testing {

PackSite::PackSite() {
    _server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { _on_data(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                _buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

QString PackSite::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }

void PackSite::set(const QString& path, Route route) { _routes[path] = std::move(route); }

int PackSite::count(const QString& path) const {
    int n = 0;
    for (const QString& r : _requests) {
        if (r.section(QLatin1Char('?'), 0, 0) == path) ++n;
    }
    return n;
}

void PackSite::release(const QString& path) {
    const auto held = std::exchange(_held, {});
    for (const auto& [socket, held_path] : held) {
        if (held_path != path) {
            _held.append({socket, held_path});
        } else if (socket) {
            _answer(socket, path);
        }
    }
}

void PackSite::_on_data(QTcpSocket* socket) {
    QByteArray& buffer = _buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    const QString target = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
    _requests << target;
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    if (_routes.value(path).hold) {
        _held.append({socket, path});
        return;
    }
    _answer(socket, path);
}

void PackSite::_answer(QTcpSocket* socket, const QString& path) {
    const Route route = _routes.contains(path) ? _routes.value(path) : Route{404, "{}"};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Scripted\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    if (route.announce_length) head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (route.stall_after >= 0) {
        socket->write(route.body.left(route.stall_after));
        return;
    }
    socket->write(route.body);
    socket->disconnectFromHost();
}

}  // namespace ardanel::testing
