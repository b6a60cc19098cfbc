#include "OwnXServer.h"

#include <QStringList>

COwnXServer::~COwnXServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    m_server.waitForFinished(5000);
}

bool COwnXServer::start(const QString &szScreen, int nDpi)
{
    // The server picks a free display and writes its number once it takes connections.
    QStringList stArgs{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), szScreen};
    if (nDpi > 0)
        stArgs << QStringLiteral("-dpi") << QString::number(nDpi);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("Xvfb"), stArgs);
    if (!m_server.waitForStarted(10000))
        return false;
    QByteArray stNumber;
    while (!stNumber.contains('\n') && m_server.waitForReadyRead(30000))
        stNumber += m_server.readAllStandardOutput();
    bool blOk = false;
    const int nDisplay = stNumber.trimmed().toInt(&blOk);
    if (!blOk)
        return false;
    qputenv("DISPLAY", ":" + QByteArray::number(nDisplay));
    return true;
}
