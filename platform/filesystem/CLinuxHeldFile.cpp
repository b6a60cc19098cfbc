#include "CLinuxHeldFile.h"

#include "CLinuxFileSystem.h"
#include "LinuxPaths.h"
#include "WinError.h"


#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CLinuxFileSystem::createHeldFile(const QString &szPath, std::unique_ptr<IHeldFile> &lpHeld)
{
    return madeHeldFile(openNewFile(LinuxPaths::encode(szPath), O_RDWR), lpHeld);
}

int CLinuxFileSystem::madeHeldFile(int fd, std::unique_ptr<IHeldFile> &lpHeld)
{
    lpHeld.reset();
    if (fd < 0)
        return WinError::takenAs(WinError::fromErrno(errno), WinError::FileExists);
    lpHeld.reset(new CLinuxHeldFile(fd, *this));
    return WinError::Success;
}

CLinuxHeldFile::CLinuxHeldFile(int fd, CLinuxFileSystem &stFs) : m_fd(fd), m_fs(stFs)
{
    noteLeft(QByteArray());
}

CLinuxHeldFile::~CLinuxHeldFile()
{
    ::close(m_fd);
}

void CLinuxHeldFile::noteLeft(const QByteArray &szBytes)
{
    CEntryId stId;
    m_left.known = m_fs.madeEntryIdOfOpen(m_fd, stId) == WinError::Success && stId.writtenKnown;
    m_left.id = stId;
    m_left.bytes = szBytes;
}

int CLinuxHeldFile::checkLeft() const
{
    CEntryId stId;
    const int nCode = m_fs.madeEntryIdOfOpen(m_fd, stId);
    if (nCode != WinError::Success)
        return nCode;
    if (!m_left.known)
        return WinError::EntryChanged;
    // Where its stamps cannot tell (Unproven), the bytes left in it do.
    switch (stId.judgeHeld(m_left.id, CEntryId::EmAsk::Status)) {
    case CEntryId::EmVerdict::Same:
        return WinError::Success;
    case CEntryId::EmVerdict::Unproven:
        return stId.writtenKnown && stId.size == m_left.id.size && holdsLeftBytes() ? int(WinError::Success)
                                                                                   : int(WinError::EntryChanged);
    default:
        return WinError::EntryChanged;
    }
}

bool CLinuxHeldFile::holdsLeftBytes() const
{
    const QByteArray &szLeft = m_left.bytes;
    if (szLeft.size() != m_left.id.size)
        return false;
    char stBuffer[1 << 16];
    for (qint64 nAt = 0; nAt < szLeft.size();) {
        const ssize_t n = ::pread(m_fd, stBuffer, size_t(qMin<qint64>(sizeof stBuffer, szLeft.size() - nAt)), off_t(nAt));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || std::memcmp(stBuffer, szLeft.constData() + nAt, size_t(n)) != 0)
            return false;
        nAt += n;
    }
    return true;
}

int CLinuxHeldFile::writeBytes(const QByteArray &szData)
{
    int nCode = checkLeft();
    if (nCode != WinError::Success)
        return nCode;
    const bool blEmptied = ::ftruncate(m_fd, 0) == 0;
    if (!blEmptied)
        nCode = WinError::fromErrno(errno);
    qint64 nWritten = 0;
    if (nCode == WinError::Success && !LinuxPaths::writeAll(m_fd, szData, 0, &nWritten))
        nCode = WinError::fromErrno(errno);
    // What is in it now, whole or cut short, is the program's own.
    noteLeft(blEmptied ? szData.left(int(nWritten)) : m_left.bytes);
    return nCode;
}

int CLinuxHeldFile::closeCopy()
{
    const int nCode = LinuxPaths::closeDuplicate(m_fd) ? int(WinError::Success) : WinError::fromErrno(errno);
    // Writes kept back until the close may move the change time.
    noteLeft(m_left.bytes);
    return nCode;
}

int CLinuxHeldFile::empty()
{
    // Emptied as a write of no bytes is: the same check first, the same note after.
    return writeBytes(QByteArray());
}

int CLinuxHeldFile::isAt(const QString &szPath, bool &blAt)
{
    blAt = false;
    CEntryId stHeld, stThere;
    int nCode = m_fs.madeEntryIdOfOpen(m_fd, stHeld);
    if (nCode != WinError::Success)
        return nCode;
    // A look at the path, which is never opened.
    nCode = m_fs.entryId(szPath, stThere);
    if (nCode == WinError::FileNotFound || nCode == WinError::PathNotFound)
        return WinError::Success;
    if (nCode != WinError::Success)
        return nCode;
    // The held inode is nobody else's: two looks taken now tell exactly.
    blAt = stThere.isSameEntryNow(stHeld);
    return WinError::Success;
}

int CLinuxHeldFile::identity(CEntryId &stId)
{
    return m_fs.madeEntryIdOfOpen(m_fd, stId);
}
