#include "CPoorDiskFileSystem.h"

#include "FileSystem.h"
#include "TestFiles.h"

#include <QFile>

#include <cerrno>

namespace {

int refused(int nErrno)
{
    errno = nErrno;
    return -1;
}

} // namespace

CPoorDiskFileSystem::CPoorDiskFileSystem() : m_lpPrevious(setFileSystem(this)) {}

CPoorDiskFileSystem::~CPoorDiskFileSystem()
{
    setFileSystem(m_lpPrevious);
}

bool CPoorDiskFileSystem::copyBytes(int fdIn, int fdOut)
{
    if (!folder.isEmpty())
        whileWritten = TestFiles::tree(folder);
    return CLinuxFileSystem::copyBytes(fdIn, fdOut);
}

int CPoorDiskFileSystem::openUnnamed(int fdDir)
{
    return unnamedFiles ? CLinuxFileSystem::openUnnamed(fdDir) : refused(EOPNOTSUPP);
}

int CPoorDiskFileSystem::renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst)
{
    return noReplaceRename ? CLinuxFileSystem::renameNoReplace(szSrc, szDst) : refused(EINVAL);
}

int CPoorDiskFileSystem::renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside)
{
    return noReplaceRename ? CLinuxFileSystem::renameInFolder(fdDir, szName, szAside) : refused(EINVAL);
}

int CPoorDiskFileSystem::linkEntry(const QByteArray &szSrc, const QByteArray &szDst)
{
    return hardLinks ? CLinuxFileSystem::linkEntry(szSrc, szDst) : refused(EPERM);
}

int CPoorDiskFileSystem::makePlaceholder(const QByteArray &szPath, struct stat &stMade)
{
    const int fd = CLinuxFileSystem::makePlaceholder(szPath, stMade);
    const QString szName = QFile::decodeName(szPath);
    if (fd >= 0 && placeholderRace == EmRace::Replaced)
        QFile::remove(szName);
    if (fd >= 0 && placeholderRace != EmRace::None)
        TestFiles::write(szName, "theirs");
    return fd;
}
