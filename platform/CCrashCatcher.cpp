#include "CCrashCatcher.h"

#include "EntryAside.h"
#include "LinuxPaths.h"
#include "OwnedFileTake.h"
#include "OwnEntry.h"
#include "PrivateFiles.h"
#include "ServiceSettings.h"
#include "WinError.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTextCodec>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr qint64 kMaxCrashText = 256 * 1024;

std::atomic<int> g_crashFd{-1};
std::atomic<bool> g_installed{false};
// Room for the handler when the crash was a stack overflow.
alignas(16) char g_altStack[64 * 1024];

// Only async-signal-safe calls from here on.
void writeText(int nFd, const char *lpText)
{
    size_t nLeft = std::strlen(lpText);
    while (nLeft > 0) {
        const ssize_t nDone = ::write(nFd, lpText, nLeft);
        if (nDone <= 0)
            return;
        lpText += nDone;
        nLeft -= static_cast<size_t>(nDone);
    }
}

void writeNumber(int nFd, long long nValue)
{
    char buffer[24];
    char *lpEnd = buffer + sizeof(buffer) - 1;
    *lpEnd = '\0';
    char *lpStart = lpEnd;
    const bool blNegative = nValue < 0;
    unsigned long long nMagnitude = blNegative ? 0ULL - static_cast<unsigned long long>(nValue) : static_cast<unsigned long long>(nValue);
    do {
        *--lpStart = static_cast<char>('0' + nMagnitude % 10);
        nMagnitude /= 10;
    } while (nMagnitude != 0);
    if (blNegative)
        *--lpStart = '-';
    writeText(nFd, lpStart);
}

const char *signalName(int nSignal)
{
    switch (nSignal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

void onFatalSignal(int nSignal)
{
    const int nFd = g_crashFd.exchange(-1);
    if (nFd >= 0) {
        writeText(nFd, "Signal: ");
        writeNumber(nFd, nSignal);
        writeText(nFd, " (");
        writeText(nFd, signalName(nSignal));
        writeText(nFd, ")\nTime: ");
        writeNumber(nFd, static_cast<long long>(std::time(nullptr)));
        writeText(nFd, "\nBacktrace:\n");
        void *frames[64];
        const int nFrames = backtrace(frames, 64);
        backtrace_symbols_fd(frames, nFrames, nFd);
        ::fsync(nFd);
        ::close(nFd);
    }
    // The handler was reset on entry: the signal now takes its default course.
    std::raise(nSignal);
}
}

QString CCrashCatcher::crashFilePath(const QString &strDataFolder)
{
    return strDataFolder + QStringLiteral("/crash.txt");
}

QByteArray CCrashCatcher::install(const QString &strDataFolder)
{
    if (g_installed.exchange(true))
        return QByteArray();
    if (!makePrivateFolder(strDataFolder)) {
        qWarning("crash reports are off: no folder of this user alone to keep them in");
        return QByteArray();
    }
    const QString strPath = crashFilePath(strDataFolder);
    // Only what a crash of this user's program wrote is read: a link, a pipe,
    // a folder or another user's file in its place is set aside, and the file
    // is made anew below.
    QByteArray previous;
    if (keepOnlyOwnFile(strPath))
        readOwnedFile(strPath, kMaxCrashText, &previous);

    const QByteArray path = LinuxPaths::encode(strPath);
    // The last report goes once read, while it is still a file of this user's.
    QByteArray szName;
    const int fdFolder = LinuxPaths::openParent(path, szName);
    if (fdFolder >= 0) {
        EntryAside::removeIfProven(fdFolder, szName, "~velmo-read-", [](int, const QByteArray &, const struct statx &stx) {
            return OwnEntry::isOwn(stx, S_IFREG) ? int(WinError::Success) : int(WinError::EntryReplaced);
        });
        ::close(fdFolder);
    }
    const int nFd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (nFd < 0) {
        qWarning("crash reports are off: %s cannot be made", qPrintable(strPath));
        return previous;
    }
    g_crashFd.store(nFd);
    // The first backtrace() loads its unwinder; do it now, not in the handler.
    void *frame[1];
    backtrace(frame, 1);

    stack_t stAltStack{};
    stAltStack.ss_sp = g_altStack;
    stAltStack.ss_size = sizeof(g_altStack);
    sigaltstack(&stAltStack, nullptr);
    struct sigaction stAction{};
    stAction.sa_handler = &onFatalSignal;
    sigemptyset(&stAction.sa_mask);
    stAction.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int nSignal : kFatalSignals)
        sigaction(nSignal, &stAction, nullptr);
    return previous;
}

void CCrashCatcher::registerObserver(CDumpCatchObserverBase *lpObserver)
{
    const QByteArray previous = install(privateProductFolder(QString::fromLatin1(kProductDataId)));
    if (!lpObserver || previous.isEmpty())
        return;
    // The observer reads GBK.
    QTextCodec *lpCodec = QTextCodec::codecForName("GBK");
    const QByteArray text = lpCodec ? lpCodec->fromUnicode(QString::fromUtf8(previous)) : previous;
    auto deliver = [lpObserver, text] { lpObserver->onCatch(0, text.constData()); };
    if (QCoreApplication *lpApp = QCoreApplication::instance())
        QMetaObject::invokeMethod(lpApp, deliver, Qt::QueuedConnection);
    else
        deliver();
}
