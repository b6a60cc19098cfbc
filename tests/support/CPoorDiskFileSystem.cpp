/*
 * Each optional feature is either passed on to the real file system or refused with an errno, as
 * the public flags say. The copy and the replacing rename also note what is on the disk before
 * they go ahead, so a test can check the state in between. The object is installed for its
 * lifetime and puts back the one before it, so such objects must end in reverse order.
 */
#include "CPoorDiskFileSystem.h"

#include "FileSystem.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <utility>

namespace {

// Fails as a system call does, with errno set and -1 returned, so a refusal fits in a conditional
// expression.
int refused(int nErrno)
{
    errno = nErrno;
    return -1;
}

// The path of szName in the folder fdDir (AT_FDCWD: szName is the path).
QString pathIn(int fdDir, const QByteArray &szName)
{
    if (fdDir == AT_FDCWD)
        return QFile::decodeName(szName);
    const QString szFolder = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fdDir));
    return szFolder + QLatin1Char('/') + QFile::decodeName(szName);
}

} // namespace

CPoorDiskFileSystem::CPoorDiskFileSystem() : m_lpPrevious(setFileSystem(this)) {}

CPoorDiskFileSystem::~CPoorDiskFileSystem()
{
    setFileSystem(m_lpPrevious);
}

CEntryId CPoorDiskFileSystem::keptIdentity(const CEntryId &stId) const
{
    return hourlyClock ? hourly(stId) : stId;
}

CEntryId CPoorDiskFileSystem::hourly(const CEntryId &stId)
{
    constexpr qint64 kHourNs = 3600LL * 1000000000LL;
    CEntryId id = stId;
    // Cuts off the part past the full hour: for times since 1970, 01:59 becomes 01:00, so two
    // changes within that hour read alike.
    id.writeNs -= id.writeNs % kHourNs;
    id.changeNs -= id.changeNs % kHourNs;
    id.stampsFine = false;
    return id;
}

bool CPoorDiskFileSystem::copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester)
{
    // Taken before this call writes any bytes; a later copy replaces the list, so it shows the
    // last one.
    if (!folder.isEmpty())
        whileWritten = TestFiles::tree(folder);
    return CLinuxFileSystem::copyBytes(fdIn, fdOut, lpDigester);
}

int CPoorDiskFileSystem::openUnnamed(int fdDir)
{
    return unnamedFiles ? CLinuxFileSystem::openUnnamed(fdDir) : refused(unnamedErrno);
}

int CPoorDiskFileSystem::renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst)
{
    return noReplaceRename ? CLinuxFileSystem::renameNoReplace(szSrc, szDst) : refused(EINVAL);
}

int CPoorDiskFileSystem::renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside)
{
    return noReplaceRename ? CLinuxFileSystem::renameInFolder(fdDir, szName, szAside) : refused(EINVAL);
}

int CPoorDiskFileSystem::linkEntry(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst)
{
    if (hardLinks)
        return CLinuxFileSystem::linkEntry(fdSrcDir, szSrc, fdDstDir, szDst);
    // The flag is cleared as it is read, so only the first refused link saves a file.
    if (std::exchange(savedBeforeTheLook, false))
        TestFiles::write(pathIn(fdDstDir, szDst), "theirs");
    return refused(EPERM);
}

int CPoorDiskFileSystem::renameReplacing(int fdSrcDir, const QByteArray &szSrc, int fdDstDir,
                                         const QByteArray &szDst)
{
    const QString szTarget = pathIn(fdDstDir, szDst);
    const QFileInfo stTarget(szTarget);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too. A
    // target "a" holding "T" is noted as "a=T".
    beforeRenames << (stTarget.exists() || stTarget.isSymLink()
                          ? stTarget.fileName() + QLatin1Char('=') + QString::fromUtf8(TestFiles::read(szTarget))
                          : QString());
    return CLinuxFileSystem::renameReplacing(fdSrcDir, szSrc, fdDstDir, szDst);
}
