#pragma once
// A scripted pack web site on 127.0.0.1 for the content pack tests: each path answers what the
// test set for it, can hold its answer until released, or stall part-way through the body.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace ardanel::testing {

class PackSite {
public:
    struct Route {
        int status = 200;
        QByteArray body;
        bool hold = false;           // answer only at release()
        qint64 stall_after = -1;     // send this many body bytes, then go silent
        bool announce_length = true;  // without it the body ends when the connection closes
    };

    PackSite();
    QString base() const;
    void set(const QString& path, Route route);
    // Every request line target received (path and query), in order.
    const QStringList& requests() const { return _requests; }
    int count(const QString& path) const;
    // Answers the held requests of a path with its current route.
    void release(const QString& path);

private:
    void _on_data(QTcpSocket* socket);
    void _answer(QTcpSocket* socket, const QString& path);

    QTcpServer _server;
    QMap<QString, Route> _routes;
    QStringList _requests;
    QMap<QTcpSocket*, QByteArray> _buffers;
    QList<QPair<QPointer<QTcpSocket>, QString>> _held;
};

}  // namespace ardanel::testing
