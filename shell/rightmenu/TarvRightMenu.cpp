// Does what the file manager's context-menu entry does: writes the selected
// paths into a list file in the service component's per-user "temp" folder and
// starts the program beside this tool with "-rightmenu!cmd+N!filelist+NAME".
//
//   TarvRightMenu [--no-wait] <command> <path>...
//
// Waits for the program and ends with its exit code (a later start ends with 1
// once it has handed the command over, with 3 when the running instance did
// not take it, with 4 when it refused some or all of it), or with 2 on a usage
// error.

#include "AppPaths.h"
#include "CQServiceMgr.h"
#include "CServicePaths.h"
#include "HandOverFrame.h"
#include "RightMenuTask.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList stArguments = QCoreApplication::arguments().mid(1);
    const bool blNoWait = !stArguments.isEmpty() && stArguments.first() == QLatin1String("--no-wait");
    if (blNoWait)
        stArguments.removeFirst();
    bool blNumber = false;
    const int nCmd = stArguments.value(0).toInt(&blNumber);
    if (!blNumber) {
        QTextStream(stderr) << "usage: TarvRightMenu [--no-wait] <command> <path>...\n";
        return 2;
    }
    CServicePaths stPaths;
    const QString szListFolder = stPaths.path(CQServiceMgr::kProductId, QStringLiteral("temp"));
    QTemporaryFile stList(szListFolder + QLatin1Char('/') + rightMenuListTemplate());
    stList.setAutoRemove(false);
    if (szListFolder.isEmpty() || !stList.open() || stList.write(encodeRightMenuList(stArguments.mid(1))) < 0 || !stList.flush()) {
        QTextStream(stderr) << "TarvRightMenu: cannot write the list file\n";
        return 2;
    }
    const QString szArgument =
        QStringLiteral("-rightmenu!cmd+%1!filelist+%2").arg(nCmd).arg(QFileInfo(stList.fileName()).fileName());
    stList.close();
    const QString szProgram = appDirPath() + QStringLiteral("/Velmo");
    if (blNoWait)
        return QProcess::startDetached(szProgram, {szArgument}) ? 0 : 2;
    QProcess stProgram;
    stProgram.setProcessChannelMode(QProcess::ForwardedChannels);
    stProgram.start(szProgram, {szArgument});
    if (!stProgram.waitForFinished(-1) || stProgram.exitStatus() != QProcess::NormalExit)
        return 2;
    if (stProgram.exitCode() == kLaterStartNotHandedOver)
        QTextStream(stderr) << "TarvRightMenu: the running program did not take the command\n";
    else if (stProgram.exitCode() == kLaterStartRefused)
        QTextStream(stderr) << "TarvRightMenu: the running program refused some or all of the command\n";
    return stProgram.exitCode();
}
