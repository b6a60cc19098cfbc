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

    int bytesDigest(CBytesDigest &stDigest, const std::function<bool()> &fnKeepGoing) override
    {
        stDigest = CBytesDigest();
        if (::lseek(m_fd, 0, SEEK_SET) != 0)
            return LinuxPaths::lastCode();
        return BytesDigest::ofOpenFile(m_fd, stDigest, fnKeepGoing);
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
