#include "OutputDirCheck.h"

#include "CQDlgDiskCheck.h"
#include "FileDeletion.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "IMainWindowFrame.h"
#include "IVolumeInfo.h"
#include "MadeFolders.h"
#include "OperParamStore.h"
#include "ProductFolder.h"
#include "WinError.h"

#include <QDir>

#include <algorithm>

namespace {

// What szPath leads to, links followed; None when nothing is there (or a link
// that leads nowhere).
EmEntryKind kindAt(const QString &szPath)
{
    CEntryStatus stStatus;
    return fileSystem().entryStatus(szPath, stStatus) == WinError::Success ? stStatus.kind : EmEntryKind::None;
}

// Writes into szDir through a probe file that only this call creates, held from
// its making, so that neither an entry of the same name that was there before nor
// one put in the probe's place meanwhile is ever opened or removed.
bool canWriteInto(const QString &szDir)
{
    IFileSystem &fs = fileSystem();
    const QString szBase = szDir + QLatin1Char('/') + outputProbeFileName();
    for (int i = 0; i < 8; ++i) {
        const QString szProbe = i == 0 ? szBase : szBase + QLatin1Char('.') + QString::number(i);
        std::unique_ptr<IHeldFile> lpProbe;
        const int nCode = fs.createHeldFile(szProbe, lpProbe);
        if (nCode == 0) {
            deleteHeldIfAt(szProbe, *lpProbe);
            return true;
        }
        if (nCode != 80) // anything but "taken" means we cannot write here
            return false;
    }
    return false;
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

// Whether szFolder could serve as the output folder: it exists or can be made,
// and we can write into it. The folders made for the test are removed again,
// and only those: a level another program made meanwhile is theirs.
bool folderCanServe(const QString &szFolder)
{
    CMadeFolders stMade;
    const bool blWritable = MadeFolders::makePath(szFolder, &stMade) == WinError::Success
        && canWriteInto(QDir::cleanPath(szFolder));
    MadeFolders::removeWhileEmpty(stMade);
    return blWritable;
}

struct Candidate
{
    QString rootPath;
    quint64 bytesFree = 0;
};

QList<Candidate> candidates(quint64 nMinFreeBytes)
{
    IVolumeInfo &volumes = volumeInfo();
    QList<Candidate> stList;
    for (const VolumeEntry &stVolume : volumes.mountedVolumes()) {
        if (stVolume.driveType == DriveFixed && stVolume.writable && stVolume.bytesAvailable > nMinFreeBytes)
            stList.append({stVolume.rootPath, stVolume.bytesAvailable});
    }
    // The user's own folder is where a user can surely write on Linux; like the
    // volumes, only when it lies on a fixed one (never a network share or a
    // removable disk).
    const QString szHome = volumes.homePath();
    const quint64 nHomeFree = volumes.bytesAvailable(szHome);
    const bool blListed = std::any_of(stList.cbegin(), stList.cend(),
                                      [&](const Candidate &stEntry) { return stEntry.rootPath == szHome; });
    if (!szHome.isEmpty() && !blListed && nHomeFree > nMinFreeBytes && volumes.driveTypeOf(szHome) == DriveFixed)
        stList.append({szHome, nHomeFree});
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

} // namespace

QString outputProbeFileName()
{
    return QStringLiteral("__t_v_t_e_s_t_f_i_l_e__");
}

QString checkOutputDir(const QString &szDir, quint64 nMinFreeBytes, const QString &szSuffix)
{
    const QString szCleaned = QDir::cleanPath(szDir);
    // A missing folder is not made here but by the run, when its first entry goes
    // in: only then does the run know the automatic sub-folder for its own, which
    // its undo removes again once empty. Its nearest existing parent is checked;
    // only a recommended folder is made, to test it, and removed again.
    const QString szNearest = nearestFolder(szCleaned);
    const bool blWritable = !szNearest.isEmpty() && canWriteInto(szNearest);
    const quint64 nFree = szNearest.isEmpty() ? 0 : volumeInfo().bytesAvailable(szNearest);
    if (blWritable && nFree >= nMinFreeBytes)
        return szCleaned;

    QString szRecommended;
    for (const Candidate &stCandidate : candidates(nMinFreeBytes)) {
        const QString szFolder = stCandidate.rootPath + szSuffix;
        if (folderCanServe(szFolder)) {
            szRecommended = szFolder;
            break;
        }
    }

    if (szRecommended.isEmpty()) {
        const int nResult = askUser(QStringLiteral("输出目录剩余空间不足，继续处理可能导致部分任务失败"),
                                    QStringLiteral("继续处理"), QStringLiteral("取消处理"));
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
    const int nResult = askUser(QStringLiteral("当前路径无法创建，推荐导出至") + shownPath(szRecommended),
                                QStringLiteral("取消"), QStringLiteral("更换到推荐目录"));
    return nResult == 1 ? szRecommended : QString();
}
