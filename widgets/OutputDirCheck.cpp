#include "OutputDirCheck.h"

#include "CQDlgDiskCheck.h"
#include "FileDeletion.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "IMainWindowFrame.h"
#include "IVolumeInfo.h"
#include "OperParamStore.h"
#include "OffThreadResult.h"
#include "OperatorTexts.h"
#include "ProductFolder.h"
#include "WinError.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// What szPath leads to, links followed; None when nothing is there (or a link
// that leads nowhere).
EmEntryKind kindAt(const QString &szPath)
{
    CEntryStatus stStatus;
    return fileSystem().entryStatus(szPath, stStatus) == WinError::Success ? stStatus.kind : EmEntryKind::None;
}

// The check's own texts, translated in its context.
struct CheckTr
{
    Q_DECLARE_TR_FUNCTIONS(OutputDirCheck)
};

// Writes into szDir through a probe file that only this call creates, held from
// its making, so that neither an entry of the same name that was there before nor
// one put in the probe's place meanwhile is ever opened or removed: 0, or the
// system's refusal. The folder is held as its path leads to it now (the folder
// the user chose may be a link), and the probe made and removed by its name in
// that hold: a link put at the path after the check is never followed, and a
// folder moved away meanwhile receives nothing (FolderMoved).
int writeInto(const QString &szDir)
{
    IFileSystem &fs = fileSystem();
    CHeldFolder held;
    int nCode = fs.holdFolder(szDir, held);
    if (nCode != WinError::Success)
        return nCode;
    nCode = WinError::FileExists;
    for (int i = 0; i < 8 && nCode == WinError::FileExists; ++i) {
        const QString szProbe =
            i == 0 ? outputProbeFileName() : outputProbeFileName() + QLatin1Char('.') + QString::number(i);
        std::unique_ptr<IHeldFile> lpProbe;
        nCode = fs.createHeldFileIn(held, szProbe, lpProbe);
        // Its inode is given to no other entry while it is held: its identity
        // tells it on any file system.
        CEntryId id;
        if (nCode == WinError::Success && lpProbe->identity(id) == WinError::Success)
            deleteIfStillIn(held, szProbe, id, CBytesProof());
    }
    return nCode;
}

// Why the system would not let the probe be written, in its own words (a
// write-protected disk, a folder the user may not write); empty where it gave no
// reason a user can act on.
QString refusalReason(int nCode)
{
    if (nCode == WinError::Success || WinError::isTargetTaken(nCode))
        return QString();
    return operatorErrorText(nCode, TextSetRename);
}

// The folders of szPath that do not exist yet, the deepest last.
QStringList missingFolders(const QString &szPath)
{
    QStringList stMissing;
    QString szCurrent = QDir::cleanPath(szPath);
    while (!szCurrent.isEmpty() && kindAt(szCurrent) == EmEntryKind::None) {
        stMissing.prepend(szCurrent);
        const int nSlash = szCurrent.lastIndexOf(QLatin1Char('/'));
        if (nSlash <= 0)
            break;
        szCurrent = szCurrent.left(nSlash);
    }
    return stMissing;
}

// The folder a check of szPath looks at: szPath itself when it exists, else the
// deepest of its parents that does, where the run will make the rest; empty when
// that is not a folder.
QString nearestFolder(const QString &szPath)
{
    const QStringList stMissing = missingFolders(szPath);
    QString szNearest = QDir::cleanPath(szPath);
    if (!stMissing.isEmpty()) {
        // A relative path has no parent to look at: nobody chose the current folder.
        const int nSlash = stMissing.first().lastIndexOf(QLatin1Char('/'));
        if (nSlash < 0)
            return QString();
        szNearest = nSlash > 0 ? stMissing.first().left(nSlash) : QStringLiteral("/");
    }
    return kindAt(szNearest) == EmEntryKind::Folder ? szNearest : QString();
}

// Whether szFolder, on a place the user keeps files, could serve as the
// output folder: it exists or its nearest existing level is a folder this
// user may write into. Asked, never tried: nothing is written or made on a
// disk the user did not choose.
bool folderCanServe(const QString &szFolder)
{
    const QString szNearest = nearestFolder(szFolder);
    return !szNearest.isEmpty() && volumeInfo().mayWriteInto(szNearest);
}

struct Candidate
{
    QString rootPath;
    quint64 bytesFree = 0;
};

// Of the places a user keeps files (the home folder, disks mounted for the
// user), those on fixed disks that this user may write into and that have more
// room than nMinFreeBytes, most room first; never a network share or a
// removable disk.
QList<Candidate> candidates(const QList<VolumeEntry> &stVolumes, quint64 nMinFreeBytes)
{
    QList<Candidate> stList;
    for (const VolumeEntry &stVolume : stVolumes) {
        if (stVolume.driveType == DriveFixed && stVolume.writable && stVolume.bytesAvailable > nMinFreeBytes)
            stList.append({stVolume.rootPath, stVolume.bytesAvailable});
    }
    std::stable_sort(stList.begin(), stList.end(),
                     [](const Candidate &a, const Candidate &b) { return a.bytesFree > b.bytesFree; });
    return stList;
}

int askUser(const QString &szText, const QString &szLeft, const QString &szRight)
{
    IMainWindowFrame *lpFrame = IMainWindowFrame::current();
    auto *lpDialog = new CQDlgDiskCheck(lpFrame ? lpFrame->frameWindow() : nullptr);
    lpDialog->setTitle(QStringLiteral("提示"));
    lpDialog->setText(szText);
    lpDialog->setLeftButtonText(szLeft);
    lpDialog->setRightButtonText(szRight);
    const int nResult = lpDialog->exec();
    lpDialog->deleteLater();
    return nResult;
}

QString shownPath(const QString &szRecommended)
{
    return QDir::toNativeSeparators(operParamStore().autoCreateDir ? productSubFolder(szRecommended)
                                                                   : szRecommended);
}

// Asks the user what to do with szCleaned, which falls short (blWritable: only
// of room; else szReason says why the system refused it, where it gave a
// reason), recommending one of stVolumes where one serves. Returns the folder
// to use, or empty to cancel the run.
QString answerShortfall(const QString &szCleaned, bool blWritable, const QString &szReason,
                        const QList<VolumeEntry> &stVolumes, quint64 nMinFreeBytes, const QString &szSuffix)
{
    QString szRecommended;
    for (const Candidate &stCandidate : candidates(stVolumes, nMinFreeBytes)) {
        const QString szFolder = stCandidate.rootPath + szSuffix;
        // The place itself was looked at off this thread; only a folder below it is asked about here.
        if (szSuffix.isEmpty() || folderCanServe(szFolder)) {
            szRecommended = szFolder;
            break;
        }
    }

    if (szRecommended.isEmpty()) {
        // A folder the system refuses to write says why, not that it lacks room.
        const QString szText = szReason.isEmpty()
                                   ? QStringLiteral("输出目录剩余空间不足，继续处理可能导致部分任务失败")
                                   : CheckTr::tr("The folder cannot be written: %1. Going on may fail some tasks")
                                         .arg(szReason);
        const int nResult = askUser(szText, QStringLiteral("继续处理"), QStringLiteral("取消处理"));
        return nResult == 2 ? szCleaned : QString();
    }
    if (blWritable) {
        const int nResult =
            askUser(QStringLiteral("输出目录剩余空间不足，继续处理可能导致部分任务失败，推荐导出至") + shownPath(szRecommended),
                    QStringLiteral("继续处理"), QStringLiteral("更换到推荐目录"));
        if (nResult == 2)
            return szCleaned;
        return nResult == 1 ? szRecommended : QString();
    }
    const QString szText =
        szReason.isEmpty()
            ? QStringLiteral("当前路径无法创建，推荐导出至") + shownPath(szRecommended)
            : CheckTr::tr("The folder cannot be written: %1. Recommended: %2").arg(szReason, shownPath(szRecommended));
    const int nResult = askUser(szText, QStringLiteral("取消"), QStringLiteral("更换到推荐目录"));
    return nResult == 1 ? szRecommended : QString();
}

} // namespace

QString outputProbeFileName()
{
    return QStringLiteral("__t_v_t_e_s_t_f_i_l_e__");
}

void checkOutputDir(const QString &szDir, quint64 nMinFreeBytes, const QString &szSuffix, QObject *lpContext,
                    std::function<void(const QString &)> fnDone)
{
    const QString szCleaned = QDir::cleanPath(szDir);
    // A missing folder is not made here but by the run, when its first entry goes
    // in: only then does the run know the automatic sub-folder for its own, which
    // its undo removes again once empty. Its nearest existing parent is checked;
    // a recommended folder is only asked about, never written into.
    const QString szNearest = nearestFolder(szCleaned);
    const int nWrite = szNearest.isEmpty() ? int(WinError::PathNotFound) : writeInto(szNearest);
    const bool blWritable = nWrite == WinError::Success;
    const QString szReason = szNearest.isEmpty() ? QString() : refusalReason(nWrite);
    const quint64 nFree = szNearest.isEmpty() ? 0 : volumeInfo().bytesAvailable(szNearest);
    if (blWritable && nFree >= nMinFreeBytes) {
        fnDone(szCleaned);
        return;
    }

    // A disk whose server went away answers no look for seconds: the window
    // must keep answering meanwhile.
    IVolumeInfo *lpVolumes = &volumeInfo();
    auto lpFound = std::make_shared<COffThreadResult<QList<VolumeEntry>>>();
    QThread *lpLook = QThread::create([lpVolumes, lpFound]() { lpFound->put(lpVolumes->userVolumes()); });
    QObject::connect(lpLook, &QThread::finished, lpLook, &QObject::deleteLater);
    QObject::connect(lpLook, &QThread::finished, lpContext,
                     [lpFound, szCleaned, blWritable, szReason, nMinFreeBytes, szSuffix, fnDone]() {
                         fnDone(answerShortfall(szCleaned, blWritable, szReason, lpFound->take(), nMinFreeBytes, szSuffix));
                     });
    lpLook->start();
    if (!lpLook->isRunning() && !lpLook->isFinished()) {
        // No thread to be had: the look waits here, as long as its time limit.
        delete lpLook;
        fnDone(answerShortfall(szCleaned, blWritable, szReason, lpVolumes->userVolumes(), nMinFreeBytes,
                               szSuffix));
    }
}
