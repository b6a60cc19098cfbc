#include "BytesDigest.h"
#include "CLinuxFileSystem.h"
#include "EntryIdentity.h"
#include "IOpenedFile.h"
#include "LinuxPaths.h"
#include "WinError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The descriptor opened on the file, read through the file system that opened it,
// so that what a stand-in keeps of an identity is what counts.
class CLinuxOpenedFile : public IOpenedFile
{
public:
    CLinuxOpenedFile(int fd, const CLinuxFileSystem &stFs)
        : m_fd(fd)
        , m_fs(stFs)
    {
    }
    ~CLinuxOpenedFile() override { ::close(m_fd); }
    CLinuxOpenedFile(const CLinuxOpenedFile &) = delete;
    CLinuxOpenedFile &operator=(const CLinuxOpenedFile &) = delete;

    // Read through a descriptor opened afresh on the very file held (through the
    // held one, never by a name): a FUSE file system may read a file renamed since
    // it was opened wrongly through the old handle (fusefat gives zeros), and the
    // undo reads a copy again once it is set aside. Where none can be opened, the
    // held one reads.
    int bytesDigest(CBytesDigest &stDigest, const std::function<bool()> &fnKeepGoing) override
    {
        stDigest = CBytesDigest();
        const int fdFresh = ::open(LinuxPaths::throughDescriptor(m_fd).constData(),
                                   O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat stHeld, stFresh;
        const bool blFresh = fdFresh >= 0 && ::fstat(m_fd, &stHeld) == 0 && ::fstat(fdFresh, &stFresh) == 0
                             && EntryIdentity::sameEntry(stHeld, stFresh);
        const int fd = blFresh ? fdFresh : m_fd;
        int nCode = ::lseek(fd, 0, SEEK_SET) == 0 ? int(WinError::Success) : LinuxPaths::lastCode();
        if (nCode == WinError::Success)
            nCode = BytesDigest::ofOpenFile(fd, stDigest, fnKeepGoing);
        if (fdFresh >= 0)
            ::close(fdFresh);
        return nCode;
    }
    int identity(CEntryId &stId) override { return m_fs.madeEntryIdOfOpen(m_fd, stId); }

private:
    int m_fd;
    const CLinuxFileSystem &m_fs;
};

} // namespace

int CLinuxFileSystem::openFile(const QString &szPath, std::unique_ptr<IOpenedFile> &lpFile)
{
    lpFile.reset();
    // Looked at before it is opened for reading: opening a device or a pipe may act on it.
    const int fdPath = ::open(LinuxPaths::encode(szPath).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fdPath < 0)
        return LinuxPaths::lastCode();
    struct statx stx;
    int nCode = WinError::Success;
    if (::statx(fdPath, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_TYPE, &stx) != 0)
        nCode = LinuxPaths::lastCode();
    else if (!S_ISREG(stx.stx_mode))
        nCode = WinError::NotRegularFile;
    const int fd = nCode == WinError::Success ? EntryIdentity::reopenForGeneration(fdPath, stx) : -1;
    if (nCode == WinError::Success && fd < 0)
        nCode = LinuxPaths::lastCode();
    ::close(fdPath);
    if (fd >= 0)
        lpFile = std::make_unique<CLinuxOpenedFile>(fd, *this);
    return nCode;
}
