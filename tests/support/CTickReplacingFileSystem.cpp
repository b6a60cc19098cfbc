#include "CTickReplacingFileSystem.h"

#include "CLinuxFileSystem.h"
#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Deletes szPath and makes a file of nSize other bytes under its name at once. Its
// times are not read: on kernels that stamp finely once times were read, that
// alone would give the new file another creation time.
bool replace(const QString &szPath, qint64 nSize)
{
    if (!QFile::remove(szPath))
        return false;
    QFile file(szPath);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        && file.write(CTickReplacingFileSystem::otherBytes(nSize)) == nSize;
}

} // namespace

int CTickReplacingFileSystem::copyFileIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                                         const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade)
{
    return replaced(CFakeFileSystem::copyFileIn(stFrom, szName, stProven, stTo, szNewName, lpMade),
                    stFrom.pathOf(szName), stTo.pathOf(szNewName), lpMade);
}

int CTickReplacingFileSystem::replaced(int nCode, const QString &szExisting, const QString &szNew, CEntryId *lpMade)
{
    if (nCode != 0 || !szNew.contains(m_pathPart))
        return nCode;
    ++m_replaced;
    const qint64 nSize = QFileInfo(szExisting).size();
    CEntryId idCopy, idOther;
    for (int nTry = 0; nTry < 100; ++nTry) {
        if (nativeFileSystem().entryId(szNew, idCopy) != 0 || !replace(szNew, nSize)
            || nativeFileSystem().entryId(szNew, idOther) != 0)
            return 5;
        if (idOther.sameNumbers(idCopy))
            break;
        // Another inode, or the next tick: made again.
        if (!QFile::remove(szNew))
            return 5;
        nCode = CLinuxFileSystem().copyFile(szExisting, szNew, lpMade);
        if (nCode != 0)
            return nCode;
        idOther = CEntryId();
    }
    if (idOther.isNull() && (nativeFileSystem().entryId(szNew, idCopy) != 0 || !replace(szNew, nSize)
                             || nativeFileSystem().entryId(szNew, idOther) != 0))
        return 5;
    if (idOther.inode == idCopy.inode)
        ++m_sameInode;
    return nCode;
}
