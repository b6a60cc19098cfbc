#include "CFramelessWindow.h"

#include "CommandLineArgParser.h"
#include "HandOverPort.h"
#include "ui_CFramelessWindow.h"

#include <QCoreApplication>

// The receiver of later starts' command lines and the context-menu tasks they carry.

namespace {
struct CRightMenuPage
{
    int nCmd;
    QPushButton *Ui_CFramelessWindow::*pButton;
    bool blFiles;
};

// The command is a bit value; the file types take the files below a folder,
// the folder types the folder itself.
const CRightMenuPage kRightMenuPages[] = {
    {1, &Ui_CFramelessWindow::btnPageFileRename, true},
    {2, &Ui_CFramelessWindow::btnPageChangeFileAttr, true},
    {4, &Ui_CFramelessWindow::btnPageExtractFileName, true},
    {8, &Ui_CFramelessWindow::btnPageDirRename, false},
    {16, &Ui_CFramelessWindow::btnPageChangeDirAttr, false},
    {32, &Ui_CFramelessWindow::btnPageExtractDirName, false},
};
const int kRightMenuCommonSettings = 64;
}

void CFramelessWindow::startArgumentReceiver()
{
    // Bound first, then published: the port in the shared memory is always the
    // one this receiver holds.
    argParser = new CommandLineArgParser(0);
    connect(argParser, SIGNAL(sig_rightMenuTask(int, QStringList)), this, SLOT(rightMenuTask(int, QStringList)));
    if (argParser->start())
        publishHandOverAddress(argParser->address());
    // A first start from the context menu is carried out like a forwarded one.
    argParser->sendToSelf(QCoreApplication::arguments());
}

void CFramelessWindow::stopArgumentReceiver()
{
    if (!argParser)
        return;
    withdrawHandOverAddress(argParser->port());
    argParser->quit();
    delete argParser;
    argParser = nullptr;
}

void CFramelessWindow::rightMenuTask(int emCmd, QStringList stPaths)
{
    // A command arriving during a run, a gathering or a dialog waits for it:
    // switching the business type under a running worker would mix its tables.
    busy()->whenIdle([this, emCmd, stPaths] { runRightMenuTask(emCmd, stPaths); });
}

void CFramelessWindow::runRightMenuTask(int emCmd, const QStringList &stPaths)
{
    if (emCmd == kRightMenuCommonSettings) {
        if (startUpFinished)
            showCommonSettingDialog();
        else
            commonSettingPending = true;
        return;
    }
    for (const CRightMenuPage &stPage : kRightMenuPages) {
        if (stPage.nCmd != emCmd)
            continue;
        // Checking the page switches the business type before the paths are added.
        (ui->*stPage.pButton)->setChecked(true);
        addPaths(stPaths, stPage.blFiles, stPage.blFiles);
        return;
    }
}
