/*
 * Collects each connection's bytes until a whole request is in, records it under its path, and
 * then answers it or parks its socket if the path is held. Answers, counts, last requests and
 * waiting sockets are all keyed by the path as it stands in the request line, query included. Each
 * connection serves one request and is then closed. Everything runs from socket signals, so the
 * thread's event loop has to run.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

bool LocalHttpServer::listen()
{
    // Port 0 lets the system pick a free port, so url() is right only after this has succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpServer::url(const QString &szPath) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(szPath);
}

void LocalHttpServer::setResponse(const QString &szPath, int nStatus, const QByteArray &body,
                                  const QByteArray &contentType)
{
    // Replaces the whole entry, extra headers too: call setExtraHeaders after this, not before.
    m_responses.insert(szPath, Response{nStatus, body, contentType, QByteArray()});
}

void LocalHttpServer::setExtraHeaders(const QString &szPath, const QByteArray &headers)
{
    m_responses[szPath].extraHeaders = headers;
}

QByteArray LocalHttpServer::lastRequestHeader(const QString &szPath, const QByteArray &name) const
{
    const QByteArray request = m_lastRequests.value(szPath);
    // Splitting at '\n' leaves a '\r' on the lines, which trimmed() takes off the value.
    const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
    for (const QByteArray &line : lines) {
        const int nColon = line.indexOf(':');
        if (nColon > 0 && line.left(nColon).trimmed().toLower() == name.toLower())
            return line.mid(nColon + 1).trimmed();
    }
    return QByteArray();
}

void LocalHttpServer::setHeld(const QString &szPath, bool blHeld)
{
    m_held.insert(szPath, blHeld);
}

void LocalHttpServer::release(const QString &szPath)
{
    m_held.insert(szPath, false);
    // Taken out of the table first, so no socket is answered twice. The QPointer is null for a
    // client that has left meanwhile.
    const auto waiting = m_waiting.take(szPath);
    for (const QPointer<QTcpSocket> &lpSocket : waiting) {
        if (lpSocket)
            answer(lpSocket, szPath);
    }
}

void LocalHttpServer::onNewConnection()
{
    while (QTcpSocket *lpSocket = m_server.nextPendingConnection()) {
        connect(lpSocket, &QTcpSocket::readyRead, this, [this, lpSocket] { onReadyRead(lpSocket); });
        connect(lpSocket, &QTcpSocket::disconnected, lpSocket, &QObject::deleteLater);
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket *lpSocket)
{
    // A request may arrive in pieces; the socket's own property keeps what came so far.
    QByteArray buffer = lpSocket->property("buffer").toByteArray() + lpSocket->readAll();
    lpSocket->setProperty("buffer", buffer);
    const int nHeadEnd = buffer.indexOf("\r\n\r\n");
    if (nHeadEnd < 0 || lpSocket->property("answered").toBool())
        return;
    // A request with a body is answered once the whole body is in.
    const QByteArray head = buffer.left(nHeadEnd).toLower();
    const int nLengthAt = head.indexOf("\r\ncontent-length:");
    if (nLengthAt >= 0) {
        const int nLineEnd = head.indexOf("\r\n", nLengthAt + 2);
        // 17 is the length of "\r\ncontent-length:". The last header has no line end within head,
        // so -1 takes the rest.
        const int nLength = head.mid(nLengthAt + 17, nLineEnd < 0 ? -1 : nLineEnd - nLengthAt - 17).trimmed().toInt();
        // With a head of 60 bytes and a length of 5, the request is whole at 60 + 4 + 5 = 69
        // bytes.
        if (buffer.size() < nHeadEnd + 4 + nLength) {
            // Such a client holds its body back until it is told to go on; it is told once.
            if (head.contains("\r\nexpect: 100-continue") && !lpSocket->property("continued").toBool()) {
                lpSocket->setProperty("continued", true);
                lpSocket->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return;
        }
    }
    lpSocket->setProperty("answered", true);
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    const QString szPath = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    m_counts[szPath] += 1;
    m_lastRequests.insert(szPath, buffer);
    if (m_held.value(szPath))
        m_waiting[szPath].append(lpSocket);
    else
        answer(lpSocket, szPath);
}

void LocalHttpServer::answer(QTcpSocket *lpSocket, const QString &szPath)
{
    // A path without a response gets the default one: status 404 and an empty body.
    const Response response = m_responses.value(szPath);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.nStatus) + " Status\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += response.extraHeaders;
    out += "Connection: close\r\n\r\n";
    out += response.body;
    lpSocket->write(out);
    // Closes only after the bytes written above have been sent.
    lpSocket->disconnectFromHost();
}
