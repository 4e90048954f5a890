#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace quorvel::test {

// A tiny HTTP/1.0 server on the loopback interface for tests: answers each
// request with the response registered for its path (404 otherwise) and
// remembers the requests it saw. A held path is answered only once released,
// which keeps a page that needs it loading for as long as a test wants.
class LocalHttpServer : public QObject {
public:
    struct Response {
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
        QByteArray body;
    };
    struct Request {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void respond(const QByteArray &path, const Response &response) { m_responses[path] = response; }
    void hold(const QByteArray &path) { m_held.insert(path); }
    // Serves a one-pixel GIF at the path, held until released: a page showing it keeps
    // loading for as long as a test wants.
    void holdImage(const QByteArray &path)
    {
        Response gif;
        gif.head = "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nCache-Control: no-store\r\n";
        gif.body =
            QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
        respond(path, gif);
        hold(path);
    }
    // Answers the requests waiting for the path, and later ones at once.
    void release(const QByteArray &path)
    {
        m_held.remove(path);
        for (const QPointer<QTcpSocket> &socket : m_waiting.take(path))
            if (socket)
                answer(socket, path);
    }
    int waitingCount(const QByteArray &path) const { return m_waiting.value(path).size(); }
    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray &buffer = m_buffers[socket];
            buffer += socket->readAll();
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            m_buffers.remove(socket);
            Request request;
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.path = requestLine.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            m_requests.append(request);
            if (m_held.contains(request.path))
                m_waiting[request.path].append(socket);
            else
                answer(socket, request.path);
        });
    }

    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        Response response;
        if (m_responses.contains(path))
            response = m_responses.value(path);
        else
            response.head = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n";
        socket->write(response.head +
                      "Content-Length: " + QByteArray::number(response.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + response.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Response> m_responses;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    QSet<QByteArray> m_held;
    QHash<QByteArray, QList<QPointer<QTcpSocket>>> m_waiting;
};

} // namespace quorvel::test
