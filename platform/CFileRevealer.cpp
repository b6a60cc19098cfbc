#include "CFileRevealer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
const char *const kService = "org.freedesktop.FileManager1";
const char *const kObjectPath = "/org/freedesktop/FileManager1";
// The file manager may have to start first; past this the folder is opened instead.
const int kCallTimeoutMs = 5000;
}

bool CFileRevealer::revealFile(const QString &szPath)
{
    if (callFileManager(QStringLiteral("ShowItems"), szPath))
        return true;
    return openWithDesktop(QFileInfo(szPath).absolutePath());
}

bool CFileRevealer::openFolder(const QString &szPath)
{
    if (callFileManager(QStringLiteral("ShowFolders"), szPath))
        return true;
    return openWithDesktop(szPath);
}

bool CFileRevealer::callFileManager(const QString &szMethod, const QString &szPath)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kObjectPath),
                                                      QLatin1String(kService), szMethod);
    const QString szUri = QUrl::fromLocalFile(QDir::fromNativeSeparators(szPath)).toString(QUrl::FullyEncoded);
    call << QStringList{szUri} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool CFileRevealer::openWithDesktop(const QString &szFolder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(szFolder)));
}
