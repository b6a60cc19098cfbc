#include "CFramelessWindow.h"

#include "CQDlgTipSimple.h"
#include "CommandLineArgParser.h"
#include "HandOverPort.h"
#include "OperParamStore.h"
#include "RightMenuTask.h"
#include "ui_CFramelessWindow.h"

#include <QDir>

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
    // Queued to this thread, like the commands, and waiting for the same idle moment.
    connect(argParser, &CommandLineArgParser::sig_openPaths, this, [this](const QStringList &stPaths) {
        busy()->whenIdle([this, stPaths] { runOpenPaths(stPaths); });
    });
    // The later start only heard how many were refused: the window says which and why.
    connect(argParser, &CommandLineArgParser::sig_refused, this, [this](const CHandOverRefusal &stRefusal) {
        busy()->whenIdle([this, stRefusal] { tellHandOverRefusal(stRefusal); });
    });
    // Without a runtime folder of this user's own (another user holds every
    // name for it) no address can be published.
    laterStartsReach.noteHandOverPublished(argParser->start() && publishHandOverAddress(argParser->address()));
    // A first start from the context menu, or with paths, is carried out like a
    // forwarded one, and before any.
    argParser->takeOwnArguments(startArguments());
}

void CFramelessWindow::tellIfLaterStartsCannotReach()
{
    if (!laterStartsReach.takeCannotReach())
        return;
    auto *lpTip = new CQDlgTipSimple(this);
    lpTip->setObjectName(QStringLiteral("laterStartsCannotReachTip"));
    lpTip->setSingleButton();
    lpTip->setTitle(tr("Tip"));
    lpTip->setText(tr("Another user's files block this program's private folder: files opened from elsewhere "
                      "(the command line, the context menu) will each open in a new window instead of this one."));
    lpTip->setAttribute(Qt::WA_DeleteOnClose);
    lpTip->show();
}

QString CFramelessWindow::handOverRefusalText(const CHandOverRefusal &stRefusal)
{
    // A long list is cut: the tip stays readable, and the count says the rest.
    constexpr int kNamedPaths = 10;
    QStringList stLines;
    if (!stRefusal.stMissing.isEmpty()) {
        stLines << tr("Cannot add files: nothing is at these paths:");
        for (const QString &szPath : stRefusal.stMissing.mid(0, kNamedPaths))
            stLines << QDir::toNativeSeparators(szPath);
        if (stRefusal.stMissing.size() > kNamedPaths)
            stLines << tr("and %1 more").arg(stRefusal.stMissing.size() - kNamedPaths);
    }
    if (stRefusal.nNotUnderstood > 0)
        stLines << tr("%1 requests were neither files nor folders.").arg(stRefusal.nNotUnderstood);
    if (stRefusal.nTooMany > 0)
        stLines << tr("%1 requests were not taken: too many were waiting. Open them again once these are listed.")
                       .arg(stRefusal.nTooMany);
    return stLines.join(QLatin1Char('\n'));
}

void CFramelessWindow::tellHandOverRefusal(const CHandOverRefusal &stRefusal)
{
    auto *lpTip = new CQDlgTipSimple(this);
    lpTip->setObjectName(QStringLiteral("handOverRefusedTip"));
    lpTip->setSingleButton();
    lpTip->setTitle(tr("Tip"));
    lpTip->setText(handOverRefusalText(stRefusal));
    lpTip->setAttribute(Qt::WA_DeleteOnClose);
    lpTip->show();
}

void CFramelessWindow::stopArgumentReceiver()
{
    if (!argParser)
        return;
    withdrawHandOverAddress(argParser->address());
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

void CFramelessWindow::runOpenPaths(const QStringList &stPaths)
{
    // The list of the current task takes them, as its context-menu command
    // would; a page without a list gives way to renaming files.
    EmBusinessType emType = operParamStore().businessType;
    if (!listsFiles(emType) && !listsFolders(emType)) {
        ui->btnPageFileRename->setChecked(true);
        emType = operParamStore().businessType;
    }
    addPaths(stPaths, listsFiles(emType), listsFiles(emType));
}
