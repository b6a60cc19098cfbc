#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// Minimal HTTP server on 127.0.0.1 for download tests. Each path answers with a
// fixed status and body; a held path keeps its requests waiting until released.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    explicit LocalHttpServer(QObject *parent = nullptr);

    bool listen();
    QString url(const QString &szPath) const;

    void setResponse(const QString &szPath, int nStatus, const QByteArray &body,
                     const QByteArray &contentType = "application/octet-stream");
    // Header lines ("Name: value\r\n" each) added to the path's answers.
    void setExtraHeaders(const QString &szPath, const QByteArray &headers);
    void setHeld(const QString &szPath, bool blHeld);
    // Answers the requests waiting on a held path.
    void release(const QString &szPath);

    int requestCount(const QString &szPath) const { return m_counts.value(szPath); }
    // The whole last request of a path (head and body) as it arrived.
    QByteArray lastRequest(const QString &szPath) const { return m_lastRequests.value(szPath); }
    // The value of a header of the path's last request (names compared without case), empty when absent.
    QByteArray lastRequestHeader(const QString &szPath, const QByteArray &name) const;

private:
    struct Response
    {
        int nStatus = 404;
        QByteArray body;
        QByteArray contentType;
        QByteArray extraHeaders;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *lpSocket);
    void answer(QTcpSocket *lpSocket, const QString &szPath);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QHash<QString, int> m_counts;
    QHash<QString, QByteArray> m_lastRequests;
    QHash<QString, bool> m_held;
    QHash<QString, QList<QPointer<QTcpSocket>>> m_waiting;
};
