#include "CFileRevealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {
const char *const kService = "org.freedesktop.FileManager1";
const char *const kObjectPath = "/org/freedesktop/FileManager1";
// The file manager may have to start first; past this the folder is opened
// instead. One that runs answers at once, and one started for the call answers
// within a second or so: longer, the user only waits for a window that may
// never come.
const int kCallTimeoutMs = 2000;
// An asker of the folder opener that has not answered by then is taken as not knowing.
const int kQueryTimeoutMs = 1500;
// An opener that still runs this long after its start has handed the folder on:
// xdg-open may stay until the file manager it started ends.
const int kOpenerSettledMs = 1500;

// Whether xdg-mime's answer (a desktop entry's id, or its path) names the
// program's own entry.
bool namesOwnEntry(const QByteArray &szAnswer)
{
    const QString szEntry = QString::fromUtf8(szAnswer).section(QLatin1Char('\n'), 0, 0).trimmed();
    return QFileInfo(szEntry).fileName() == QLatin1String(VELMO_DESKTOP_ENTRY);
}

} // namespace

class CFileRevealer::CRequest
{
public:
    CRequest(const NotShown &fnNotShown, const Settled &fnSettled) : m_notShown(fnNotShown), m_settled(fnSettled) {}

    // Tells, from the event loop, that szFolder could not be shown, and then
    // that the request is settled.
    static void tellNotShown(const Request &lpRequest, const QString &szFolder)
    {
        QTimer::singleShot(0, [lpRequest, szFolder]() {
            if (lpRequest->m_notShown)
                std::exchange(lpRequest->m_notShown, {})(szFolder);
            settle(lpRequest);
        });
    }
    // Tells, the first time only, that the request is settled; called from the
    // event loop, never inside a request.
    static void settle(const Request &lpRequest)
    {
        if (lpRequest->m_settled)
            std::exchange(lpRequest->m_settled, {})();
    }

private:
    NotShown m_notShown;
    Settled m_settled;
};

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

bool CFileRevealer::revealFile(const QString &szPath, const NotShown &fnNotShown, const Settled &fnSettled)
{
    const QString szFolder = QFileInfo(szPath).absolutePath();
    const auto lpRequest = std::make_shared<CRequest>(fnNotShown, fnSettled);
    return callFileManager(QStringLiteral("ShowItems"), szPath, szFolder, lpRequest)
           || openWithDesktop(opener(), defaultQuery(), szFolder, lpRequest);
}

bool CFileRevealer::openFolder(const QString &szPath, const NotShown &fnNotShown, const Settled &fnSettled)
{
    const auto lpRequest = std::make_shared<CRequest>(fnNotShown, fnSettled);
    return callFileManager(QStringLiteral("ShowFolders"), szPath, szPath, lpRequest)
           || openWithDesktop(opener(), defaultQuery(), szPath, lpRequest);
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
                                    const Request &lpRequest)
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
                      lpRequest](QDBusPendingCallWatcher *lpDone) {
                         if (lpDone->isError())
                             openWithDesktop(szOpener, szQuery, szFallbackFolder, lpRequest);
                         else
                             CRequest::settle(lpRequest);
                         lpDone->deleteLater();
                     });
    return true;
}

bool CFileRevealer::openWithDesktop(const QString &szOpener, const QString &szDefaultQuery, const QString &szFolder,
                                    const Request &lpRequest)
{
    if (szOpener.isEmpty()) {
        CRequest::tellNotShown(lpRequest, szFolder);
        return false;
    }
    if (szDefaultQuery.isEmpty())
        return startOpener(szOpener, szFolder, lpRequest);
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
                     [lpQuery, szOpener, szFolder, lpRequest](QProcess::ProcessError emError) {
                         if (emError != QProcess::FailedToStart)
                             return;
                         startOpener(szOpener, szFolder, lpRequest);
                         lpQuery->deleteLater();
                     });
    QObject::connect(lpQuery, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), lpQuery,
                     [lpQuery, szOpener, szFolder, lpRequest](int nExitCode, QProcess::ExitStatus emStatus) {
                         if (emStatus == QProcess::NormalExit && nExitCode == 0
                             && namesOwnEntry(lpQuery->readAllStandardOutput()))
                             CRequest::tellNotShown(lpRequest, szFolder);
                         else
                             startOpener(szOpener, szFolder, lpRequest);
                         lpQuery->deleteLater();
                     });
    QTimer::singleShot(kQueryTimeoutMs, lpQuery, [lpQuery]() { lpQuery->kill(); });
    lpQuery->start();
    return true;
}

bool CFileRevealer::startOpener(const QString &szOpener, const QString &szFolder, const Request &lpRequest)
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
                     [lpOpener, szFolder, lpRequest](QProcess::ProcessError emError) {
                         if (emError != QProcess::FailedToStart)
                             return;
                         CRequest::tellNotShown(lpRequest, szFolder);
                         lpOpener->deleteLater();
                     });
    QObject::connect(lpOpener, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), lpOpener,
                     [lpOpener, szFolder, lpRequest](int nExitCode, QProcess::ExitStatus emStatus) {
                         // xdg-open ends with 3 or 4 where nothing can open a folder.
                         if (emStatus != QProcess::NormalExit || nExitCode != 0)
                             CRequest::tellNotShown(lpRequest, szFolder);
                         else
                             CRequest::settle(lpRequest);
                         lpOpener->deleteLater();
                     });
    // One that has not failed by then has handed the folder on.
    QObject::connect(lpOpener, &QProcess::started, lpOpener, [lpOpener, lpRequest]() {
        QTimer::singleShot(kOpenerSettledMs, lpOpener, [lpRequest]() { CRequest::settle(lpRequest); });
    });
    lpOpener->start();
    return lpOpener->error() != QProcess::FailedToStart;
}
