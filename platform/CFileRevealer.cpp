#include "CFileRevealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {
const char *const kService = "org.freedesktop.FileManager1";
const char *const kObjectPath = "/org/freedesktop/FileManager1";
// The file manager may have to start first; past this the folder is opened instead.
const int kCallTimeoutMs = 5000;

// Tells fnNotShown, from the event loop, that szFolder could not be shown.
void tellNotShown(const IFileRevealer::NotShown &fnNotShown, const QString &szFolder)
{
    if (fnNotShown)
        QTimer::singleShot(0, [fnNotShown, szFolder]() { fnNotShown(szFolder); });
}
} // namespace

CFileRevealer::CFileRevealer()
    : m_bus(QDBusConnection::sessionBus())
    , m_blLookUpOpener(true)
{
}

CFileRevealer::CFileRevealer(const QDBusConnection &bus, const QString &szOpener)
    : m_bus(bus)
    , m_opener(szOpener)
{
}

bool CFileRevealer::revealFile(const QString &szPath, const NotShown &fnNotShown)
{
    const QString szFolder = QFileInfo(szPath).absolutePath();
    return callFileManager(QStringLiteral("ShowItems"), szPath, szFolder, fnNotShown)
           || openWithDesktop(opener(), szFolder, fnNotShown);
}

bool CFileRevealer::openFolder(const QString &szPath, const NotShown &fnNotShown)
{
    return callFileManager(QStringLiteral("ShowFolders"), szPath, szPath, fnNotShown)
           || openWithDesktop(opener(), szPath, fnNotShown);
}

QString CFileRevealer::opener() const
{
    return m_blLookUpOpener ? QStandardPaths::findExecutable(QStringLiteral("xdg-open")) : m_opener;
}

bool CFileRevealer::callFileManager(const QString &szMethod, const QString &szPath, const QString &szFallbackFolder,
                                    const NotShown &fnNotShown)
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
                     [szOpener = opener(), szFallbackFolder, fnNotShown](QDBusPendingCallWatcher *lpDone) {
                         if (lpDone->isError())
                             openWithDesktop(szOpener, szFallbackFolder, fnNotShown);
                         lpDone->deleteLater();
                     });
    return true;
}

bool CFileRevealer::openWithDesktop(const QString &szOpener, const QString &szFolder, const NotShown &fnNotShown)
{
    if (szOpener.isEmpty()) {
        tellNotShown(fnNotShown, szFolder);
        return false;
    }
    // Not waited for: the opener may stay until the file manager it started ends.
    // Its object goes once it has ended, and is left, with the opener running,
    // when the program ends first.
    auto *lpOpener = new QProcess;
    lpOpener->setProgram(szOpener);
    lpOpener->setArguments({QDir::fromNativeSeparators(szFolder)});
    lpOpener->setStandardOutputFile(QProcess::nullDevice());
    lpOpener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(lpOpener, &QProcess::errorOccurred, lpOpener,
                     [lpOpener, szFolder, fnNotShown](QProcess::ProcessError emError) {
                         if (emError != QProcess::FailedToStart)
                             return;
                         tellNotShown(fnNotShown, szFolder);
                         lpOpener->deleteLater();
                     });
    QObject::connect(lpOpener, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), lpOpener,
                     [lpOpener, szFolder, fnNotShown](int nExitCode, QProcess::ExitStatus emStatus) {
                         // xdg-open ends with 3 or 4 where nothing can open a folder.
                         if (emStatus != QProcess::NormalExit || nExitCode != 0)
                             tellNotShown(fnNotShown, szFolder);
                         lpOpener->deleteLater();
                     });
    lpOpener->start();
    return lpOpener->error() != QProcess::FailedToStart;
}
