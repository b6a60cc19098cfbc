#include "WorkerTestSupport.h"

#include "OperParamStore.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>

namespace WorkerTestSupport {

bool createTree(const QString &szRoot, const QStringList &stEntries)
{
    for (const QString &szEntry : stEntries) {
        const int nArrow = szEntry.indexOf(QLatin1String(" -> "));
        if (nArrow > 0) {
            if (!QFile::link(szEntry.mid(nArrow + 4), QDir(szRoot).filePath(szEntry.left(nArrow))))
                return false;
            continue;
        }
        const QString szPath = QDir(szRoot).filePath(szEntry);
        if (szEntry.endsWith('/')) {
            if (!QDir().mkpath(szPath))
                return false;
            continue;
        }
        QDir().mkpath(QFileInfo(szPath).absolutePath());
        if (!TestFiles::write(szPath, szEntry.toUtf8()))
            return false;
    }
    return true;
}

void resetGatheredState(OperParam &stRec)
{
    QMutexLocker locker(&stRec.mutex);
    stRec.files.clear();
    stRec.unmatchedPaths.clear();
    stRec.longestNameLength = 0;
    stRec.longestNamePath.clear();
    stRec.longestPinyinLength = 0;
    stRec.longestPinyinPath.clear();
    stRec.numCurrent = kNoNumber;
    stRec.extNumCurrent = kNoNumber;
}

QStringList modelPaths(const QStandardItemModel &stModel)
{
    QStringList stPaths;
    for (int r = 0; r < stModel.rowCount(); ++r)
        stPaths.append(stModel.index(r, 0).data(Qt::UserRole).toString());
    return stPaths;
}

QStringList underRoot(const QString &szRoot, const QStringList &stRelative)
{
    QStringList stPaths;
    for (const QString &szPath : stRelative)
        stPaths.append(QDir(szRoot).filePath(szPath));
    return stPaths;
}

} // namespace WorkerTestSupport
