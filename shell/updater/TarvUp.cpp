// The program's updater: started by the update check with
//   /appfile="<program path>" /ppid="<process id>" /verinfo="<version information>"
// it records what it was given in the service component's per-user data folder
// ("TarvUp.args", one argument per line), waits a bounded time for the program
// to end, and ends. It downloads nothing: the installation is updated by the
// system's package manager.

#include "CCmdLineParse.h"
#include "CQServiceMgr.h"
#include "CServicePaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

namespace {
const int kParentWaitMs = 10000;

QString item(const CCmdLineParse &stCmdLine, const wchar_t *lpKey)
{
    std::wstring strValue;
    return stCmdLine.get(lpKey, strValue) ? QString::fromStdWString(strValue) : QString();
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList stArguments = QCoreApplication::arguments().mid(1);
    CCmdLineParse stCmdLine;
    if (!stCmdLine.parse(stArguments.join(QLatin1Char(' ')).toStdWString().c_str()))
        return 2;
    CServicePaths stPaths;
    QSaveFile stRecord(stPaths.path(CQServiceMgr::kProductId, QString()) + QStringLiteral("/TarvUp.args"));
    if (!stRecord.open(QIODevice::WriteOnly))
        return 3;
    stRecord.write((stArguments.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!stRecord.commit())
        return 3;
    // The program closes its window once the updater runs.
    bool blNumber = false;
    const qint64 nParent = item(stCmdLine, L"/ppid").toLongLong(&blNumber);
    QElapsedTimer stWaited;
    stWaited.start();
    while (blNumber && nParent > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(nParent)) &&
           stWaited.elapsed() < kParentWaitMs)
        QThread::msleep(100);
    return 0;
}
