/*
 * Shares a block of memory between processes by mapping the same file into each of them. open()
 * checks the file, sizes it and maps it; the same descriptor then carries the lock that guards the
 * contents. Closing leaves the file in place, so a later open() can find it again.
 */
#include "CNamedSharedMemory.h"

#include "LinuxPaths.h"
#include "OwnEntry.h"
#include "RuntimeFolder.h"


#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CNamedSharedMemory::CNamedSharedMemory(const QString &strMappingName)
    : m_strMappingName(strMappingName)
{
}

CNamedSharedMemory::~CNamedSharedMemory()
{
    close();
}

CNamedSharedMemory *CNamedSharedMemory::instance(const QString &strMappingName)
{
    static CNamedSharedMemory stMemory(strMappingName);
    return &stMemory;
}

bool CNamedSharedMemory::open(int nSize, bool blOpenExisting)
{
    close();
    const QString strPath = runtimeEntryPath(m_strMappingName);
    if (nSize <= 0 || strPath.isEmpty())
        return false;
    const QByteArray path = LinuxPaths::encode(strPath);
    const int nFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (blOpenExisting ? 0 : O_CREAT);
    const int fd = ::open(path.constData(), nFlags, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat stInfo{};
    // Another user's block, or anything but a plain file, is never used.
    bool blOk = ::fstat(fd, &stInfo) == 0 && OwnEntry::isOwn(stInfo, S_IFREG);
    // A block taken over from an ended instance is this user's alone again.
    if (blOk && !blOpenExisting && (stInfo.st_mode & 0777) != (S_IRUSR | S_IWUSR))
        blOk = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // Touching mapped pages past the end of the file raises SIGBUS, so a publisher grows a short
    // file while a reader is refused. A longer file keeps its length.
    if (blOk && stInfo.st_size < nSize)
        blOk = !blOpenExisting && ::ftruncate(fd, nSize) == 0;
    void *lpView = blOk ? ::mmap(nullptr, size_t(nSize), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (lpView == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    // The fields are set only after every step has succeeded, so a failed open() leaves the object
    // closed.
    m_nFd = fd;
    m_lpView = lpView;
    m_nSize = nSize;
    if (!blOpenExisting) {
        // The block may already be mapped elsewhere; clearing it under the lock keeps others that
        // take the lock from seeing it half cleared.
        lock();
        std::memset(m_lpView, 0, size_t(nSize));
        unlock();
    }
    return true;
}

bool CNamedSharedMemory::lock()
{
    if (m_nFd < 0)
        return false;
    // A signal can interrupt the wait, which is then simply resumed; any other error ends it with
    // false.
    int nResult;
    do
        nResult = ::flock(m_nFd, LOCK_EX);
    while (nResult != 0 && errno == EINTR);
    m_blLocked = nResult == 0;
    return m_blLocked;
}

void CNamedSharedMemory::unlock()
{
    if (m_nFd >= 0 && m_blLocked)
        ::flock(m_nFd, LOCK_UN);
    m_blLocked = false;
}

void CNamedSharedMemory::close()
{
    // Unmapping needs the old size, so this comes before the reset; pointers obtained from data()
    // are invalid afterwards.
    if (m_lpView)
        ::munmap(m_lpView, size_t(m_nSize));
    m_lpView = nullptr;
    m_nSize = 0;
    unlock();
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
}
