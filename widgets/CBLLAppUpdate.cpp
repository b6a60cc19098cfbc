#include "CBLLAppUpdate.h"

#include "AppPaths.h"
#include "CCmdLineParse.h"
#include "CQDlgTipSimple.h"
#include "CQServiceMgr.h"
#include "CServicePaths.h"
#include "CUniteBase.h"
#include "IMainWindowFrame.h"
#include "WholeFile.h"
#include "WinError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

namespace {
const QString kNoVersion = QStringLiteral("000");
const QString kUpdaterProgram = QStringLiteral("TarvUp");
// What the shell reports for a program it cannot find or cannot run.
const int kFileNotFound = 2;
const int kAccessDenied = 5;

QString &programFolder()
{
    static QString szFolder;
    return szFolder;
}

// Versions compare as texts, code unit by code unit ("5.1.10" is not newer
// than "5.1.9"; "000" is below any version beginning with another digit).
bool isNewer(const QString &szServer, const QString &szLocal)
{
    return QString::compare(szServer, szLocal, Qt::CaseSensitive) > 0;
}

QWidget *mainWindow()
{
    IMainWindowFrame *lpFrame = IMainWindowFrame::current();
    return lpFrame ? lpFrame->frameWindow() : nullptr;
}

// A tip dialog over the main window; true when it was accepted.
bool showTip(const QString &szText, bool blSingleButton, const QString &szOkText = QString())
{
    CQDlgTipSimple stTip(mainWindow());
    stTip.setTitle(CBLLAppUpdate::tr("Tip"));
    stTip.setText(szText);
    if (!szOkText.isEmpty())
        stTip.setOkText(szOkText);
    if (blSingleButton)
        stTip.setSingleButton();
    return stTip.exec() == QDialog::Accepted;
}

// The shell's answer to starting the updater: above 32 when it started.
int startUpdater(const QStringList &stArguments)
{
    const QString szFolder = programFolder().isEmpty() ? appDirPath() : programFolder();
    const QString szProgram = QDir(szFolder).filePath(kUpdaterProgram);
    const QFileInfo stInfo(szProgram);
    if (!stInfo.isFile())
        return kFileNotFound;
    if (stArguments.isEmpty() || !stInfo.isExecutable())
        return kAccessDenied;
    return QProcess::startDetached(szProgram, stArguments, szFolder) ? 33 : kAccessDenied;
}
}

void CBLLAppUpdate::setProgramFolder(const QString &szFolder)
{
    programFolder() = szFolder;
}

QStringList CBLLAppUpdate::updaterArguments(const QString &szAppFile, qint64 nPid, const QString &szVersionInfo)
{
    // A quote would end a value early and a control character split the line
    // the updater reads: such a value is never passed on.
    static const QRegularExpression kUnsafe(QStringLiteral("[\"\\x00-\\x1f\\x7f]"));
    const QString szPid = QString::number(nPid);
    for (const QString *lpValue : {&szAppFile, &szPid, &szVersionInfo}) {
        if (lpValue->contains(kUnsafe))
            return QStringList();
    }
    CCmdLineParse stCmdLine;
    stCmdLine.set(L"/verinfo", szVersionInfo.toStdWString().c_str());
    stCmdLine.set(L"/appfile", szAppFile.toStdWString().c_str());
    stCmdLine.set(L"/ppid", szPid.toStdWString().c_str());
    std::wstring strText;
    stCmdLine.toString(strText);
    // One argument per item, as the updater's own command line would split them.
    QStringList stArguments;
    static const QRegularExpression kItem(QStringLiteral("/[^=\\s]+=\"[^\"]*\""));
    auto it = kItem.globalMatch(QString::fromStdWString(strText));
    while (it.hasNext())
        stArguments << it.next().captured(0);
    return stArguments;
}

bool CBLLAppUpdate::recordUpdaterArguments(const QStringList &stArguments)
{
    CServicePaths stPaths;
    const QString szFolder = stPaths.path(CQServiceMgr::kProductId, QString());
    if (szFolder.isEmpty())
        return false;
    const QByteArray szRecord = (stArguments.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return replaceWholeFile(szFolder + QStringLiteral("/TarvUp.args"), szRecord) == WinError::Success;
}

bool CBLLAppUpdate::checkUpdate(bool blShowLatest)
{
    CQServiceMgr *lpServices = CQServiceMgr::instance();
    IServiceServerConfig *lpServer = lpServices ? lpServices->serverConfig() : nullptr;
    IServiceProductInfo *lpProduct = lpServices ? lpServices->productInfo() : nullptr;
    IServiceWebService *lpWeb = lpServices ? lpServices->webService() : nullptr;
    if (!lpServer || !lpProduct || !lpWeb)
        return false;
    bool blFetched = true;
    if (m_blQueryServer) {
        // The fetch blocks; nothing may be clicked meanwhile.
        QWidget *lpWindow = mainWindow();
        if (lpWindow)
            lpWindow->setEnabled(false);
        blFetched = lpServer->fetch(lpWeb->fetchContext(0));
        if (lpWindow)
            lpWindow->setEnabled(true);
    }
    if (!blFetched) {
        if (blShowLatest)
            showTip(tr("The update information cannot be read."), true);
        return false;
    }
    // No version announced means no newer one: a check the user asked for says so.
    const QString szServer = lpServer->serverVersion();
    if (szServer == kNoVersion || !isNewer(szServer, lpProduct->localVersion())) {
        if (blShowLatest)
            showTip(tr("It is already the latest version!"), true);
        return false;
    }
    const int nForce = QStringLiteral("%1").arg(lpServer->value(QStringLiteral("ForceUpdate"))).toInt();
    const bool blAccepted = showTip(tr("New version detected, update or not?"), nForce > 0, tr("Update"));
    if (!blAccepted && nForce <= 0)
        return false;
    const QString szAppFile = QDir::fromNativeSeparators(QCoreApplication::applicationFilePath());
    if (szAppFile.isEmpty()) {
        showTip(tr("Error: Unable to get the product path!"), true);
        return false;
    }
    const int nResult = startUpdater(updaterArguments(szAppFile, QCoreApplication::applicationPid(), lpProduct->versionInfo()));
    if (nResult > 32)
        return true;
    showTip(QString::fromStdWString(formatText(tr("Error: Unable to start updater,%d").toStdWString(), nResult)), true);
    return false;
}

bool CBLLAppUpdate::isLatestVersion() const
{
    CQServiceMgr *lpServices = CQServiceMgr::instance();
    IServiceServerConfig *lpServer = lpServices ? lpServices->serverConfig() : nullptr;
    IServiceProductInfo *lpProduct = lpServices ? lpServices->productInfo() : nullptr;
    if (!lpServer || !lpProduct)
        return true;
    return !isNewer(lpServer->serverVersion(), lpProduct->localVersion());
}
