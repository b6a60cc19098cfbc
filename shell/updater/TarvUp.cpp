// The program's updater: started by the update check with
//   /appfile="<program path>" /ppid="<process id>" /verinfo="<version information>"
// it records what it was given in the service component's per-user data folder
// ("TarvUp.args", one argument per line) and waits a bounded time for the
// program to end. It downloads nothing: this installation is updated by the
// system's package manager, which a small window tells the user; once that
// window is closed the program is opened again.

#include "AppLocale.h"
#include "CBLLAppUpdate.h"
#include "CCmdLineParse.h"
#include "CQDlgUpdateNotice.h"
#include "Processes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {
const int kProgramWaitMs = 10000;

QString item(const CCmdLineParse &stCmdLine, const wchar_t *lpKey)
{
    std::wstring strValue;
    return stCmdLine.get(lpKey, strValue) ? QString::fromStdWString(strValue) : QString();
}
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    installFontSubstitutions();
    installTranslators(&app);
    const QStringList stArguments = QCoreApplication::arguments().mid(1);
    CCmdLineParse stCmdLine;
    if (!stCmdLine.parse(stArguments.join(QLatin1Char(' ')).toStdWString().c_str()))
        return 2;
    if (!CBLLAppUpdate::recordUpdaterArguments(stArguments))
        return 3;
    // The program closes its window once the updater runs.
    bool blNumber = false;
    const qint64 nProgram = item(stCmdLine, L"/ppid").toLongLong(&blNumber);
    const bool blKnown = blNumber && nProgram > 0;
    QElapsedTimer stWaited;
    stWaited.start();
    while (blKnown && isProcessRunning(nProgram) && stWaited.elapsed() < kProgramWaitMs)
        QThread::msleep(100);

    CQDlgUpdateNotice stNotice;
    stNotice.exec();
    // Opened again only once the old one has gone, never as a second copy; the
    // path is the one the program gave for itself.
    if (blKnown && !isProcessRunning(nProgram))
        startProgramAgain(item(stCmdLine, L"/appfile"));
    return 0;
}
