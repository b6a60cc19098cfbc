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
// An asker of the folder opener that has not answered by then is taken as not knowing.
const int kQueryTimeoutMs = 5000;

// Whether xdg-mime's answer (a desktop entry's id, or its path) names the
// program's own entry.
bool namesOwnEntry(const QByteArray &szAnswer)
{
    const QString szEntry = QString::fromUtf8(szAnswer).section(QLatin1Char('\n'), 0, 0).trimmed();
    return QFileInfo(szEntry).fileName() == QLatin1String(VELMO_DESKTOP_ENTRY);
}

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

CFileRevealer::CFileRevealer(const QDBusConnection &bus, const QString &szOpener, const QString &szDefaultQuery)
    : m_bus(bus)
    , m_opener(szOpener)
    , m_defaultQuery(szDefaultQuery)
{
}

bool CFileRevealer::revealFile(const QString &szPath, const NotShown &fnNotShown)
{
    const QString szFolder = QFileInfo(szPath).absolutePath();
    return callFileManager(QStringLiteral("ShowItems"), szPath, szFolder, fnNotShown)
           || openWithDesktop(opener(), defaultQuery(), szFolder, fnNotShown);
}

bool CFileRevealer::openFolder(const QString &szPath, const NotShown &fnNotShown)
{
    return callFileManager(QStringLiteral("ShowFolders"), szPath, szPath, fnNotShown)
           || openWithDesktop(opener(), defaultQuery(), szPath, fnNotShown);
}

QString CFileRevealer::opener() const
{
    return m_blLookUpOpener ? QStandardPaths::findExecutable(QStringLiteral("xdg-open")) : m_opener;
}

QString CFileRevealer::defaultQuery() const
{
    return m_blLookUpOpener ? QStandardPaths::findExecutable(QStringLiteral("xdg-mime")) : m_defaultQuery;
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
                     [szOpener = opener(), szQuery = defaultQuery(), szFallbackFolder,
                      fnNotShown](QDBusPendingCallWatcher *lpDone) {
                         if (lpDone->isError())
                             openWithDesktop(szOpener, szQuery, szFallbackFolder, fnNotShown);
                         lpDone->deleteLater();
                     });
    return true;
}

bool CFileRevealer::openWithDesktop(const QString &szOpener, const QString &szDefaultQuery, const QString &szFolder,
                                    const NotShown &fnNotShown)
{
    if (szOpener.isEmpty()) {
        tellNotShown(fnNotShown, szFolder);
        return false;
    }
    if (szDefaultQuery.isEmpty())
        return startOpener(szOpener, szFolder, fnNotShown);
    // Asked before each opening, as the user may change the default meanwhile;
    // not waited for, as the desktop's tools behind it may take their time. An
    // asker that cannot start, fails or does not answer knows nothing, and the
    // opener decides as it would without one.
    auto *lpQuery = new QProcess;
    lpQuery->setProgram(szDefaultQuery);
    lpQuery->setArguments({QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")});
    lpQuery->setStandardInputFile(QProcess::nullDevice());
    lpQuery->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(lpQuery, &QProcess::errorOccurred, lpQuery,
                     [lpQuery, szOpener, szFolder, fnNotShown](QProcess::ProcessError emError) {
                         if (emError != QProcess::FailedToStart)
                             return;
                         startOpener(szOpener, szFolder, fnNotShown);
                         lpQuery->deleteLater();
                     });
    QObject::connect(lpQuery, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), lpQuery,
                     [lpQuery, szOpener, szFolder, fnNotShown](int nExitCode, QProcess::ExitStatus emStatus) {
                         if (emStatus == QProcess::NormalExit && nExitCode == 0
                             && namesOwnEntry(lpQuery->readAllStandardOutput()))
                             tellNotShown(fnNotShown, szFolder);
                         else
                             startOpener(szOpener, szFolder, fnNotShown);
                         lpQuery->deleteLater();
                     });
    QTimer::singleShot(kQueryTimeoutMs, lpQuery, [lpQuery]() { lpQuery->kill(); });
    lpQuery->start();
    return true;
}

bool CFileRevealer::startOpener(const QString &szOpener, const QString &szFolder, const NotShown &fnNotShown)
{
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
