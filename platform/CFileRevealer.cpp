#include "CFileRevealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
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

CFileRevealer::CFileRevealer()
    : m_bus(QDBusConnection::sessionBus())
{
}

CFileRevealer::CFileRevealer(const QDBusConnection &bus)
    : m_bus(bus)
{
}

bool CFileRevealer::revealFile(const QString &szPath)
{
    const QString szFolder = QFileInfo(szPath).absolutePath();
    return callFileManager(QStringLiteral("ShowItems"), szPath, szFolder) || openWithDesktop(szFolder);
}

bool CFileRevealer::openFolder(const QString &szPath)
{
    return callFileManager(QStringLiteral("ShowFolders"), szPath, szPath) || openWithDesktop(szPath);
}

bool CFileRevealer::callFileManager(const QString &szMethod, const QString &szPath, const QString &szFallbackFolder)
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kObjectPath),
                                                      QLatin1String(kService), szMethod);
    const QString szUri = QUrl::fromLocalFile(QDir::fromNativeSeparators(szPath)).toString(QUrl::FullyEncoded);
    call << QStringList{szUri} << QString();
    // Like a detached program start, the window never waits for the file manager
    // (which may have to start first); a failed call opens the folder instead.
    auto *lpWatcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs));
    QObject::connect(lpWatcher, &QDBusPendingCallWatcher::finished, lpWatcher,
                     [szFallbackFolder](QDBusPendingCallWatcher *lpDone) {
                         if (lpDone->isError())
                             openWithDesktop(szFallbackFolder);
                         lpDone->deleteLater();
                     });
    return true;
}

bool CFileRevealer::openWithDesktop(const QString &szFolder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(szFolder)));
}
