#include "BytesDigest.h"
#include "CLinuxFileSystem.h"
#include "EntryIdentity.h"
#include "IOpenedFile.h"
#include "LinuxPaths.h"
#include "WinError.h"

#include <climits>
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

// The regular file the link fdLink (opened with O_PATH in the folder fdDir, and
// proven the one listed) leads to, opened for reading, as the listing took it:
// its target read through the link held, which is never rewritten in place.
// The descriptor, or -1 with nCode set.
int openLinkedFile(int fdDir, int fdLink, int &nCode)
{
    char szTarget[PATH_MAX + 1];
    const ssize_t nRead = ::readlinkat(fdLink, "", szTarget, sizeof szTarget);
    if (nRead < 0 || nRead > PATH_MAX) {
        nCode = nRead < 0 ? LinuxPaths::lastCode() : int(WinError::PathTooLong);
        return -1;
    }
    szTarget[nRead] = '\0';
    // Looked at before it is opened: opening a device or a pipe may act on it.
    struct statx stx;
    if (::statx(fdDir, szTarget, AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO, &stx) != 0) {
        nCode = LinuxPaths::lastCode();
        return -1;
    }
    if (!S_ISREG(stx.stx_mode)) {
        nCode = WinError::NotRegularFile;
        return -1;
    }
    const int fd = ::openat(fdDir, szTarget, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        nCode = LinuxPaths::lastCode();
        return -1;
    }
    if (!EntryIdentity::isOpenOn(fd, stx)) {
        ::close(fd);
        nCode = WinError::SourceChanged; // another entry opened than the one looked at
        return -1;
    }
    return fd;
}

} // namespace

int CLinuxFileSystem::openFileAt(int fdDir, const QByteArray &szName, std::unique_ptr<IOpenedFile> &lpFile)
{
    lpFile.reset();
    int nCode = WinError::Success;
    const int fd = openProvenAt(fdDir, szName, CEntryId(), nCode);
    if (fd >= 0)
        lpFile = std::make_unique<CLinuxOpenedFile>(fd, *this);
    return nCode;
}

int CLinuxFileSystem::readProvenLinkAt(int fdDir, const QByteArray &szName, const CEntryId &stProven,
                                       QByteArray &szTarget) const
{
    szTarget.clear();
    const int fd = ::openat(fdDir, szName.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return LinuxPaths::lastCode();
    int nCode = WinError::Success;
    struct statx stx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, EntryIdentity::lastingIdMask(), &stx) != 0)
        nCode = LinuxPaths::lastCode();
    else if (!S_ISLNK(stx.stx_mode))
        nCode = WinError::SourceChanged;
    else if (!stProven.isNull())
        nCode = verdictCode(keptIdentity(EntryIdentity::lastingIdOf(stx)).judge(stProven, CEntryId::EmAsk::Entry));
    // A link is never rewritten in place: what the descriptor holds is the
    // link judged, whatever is put under its name since.
    QByteArray szBuffer(4096, '\0');
    while (nCode == WinError::Success) {
        const ssize_t n = ::readlinkat(fd, "", szBuffer.data(), size_t(szBuffer.size()));
        if (n < 0) {
            nCode = LinuxPaths::lastCode();
        } else if (n < szBuffer.size()) {
            szTarget = szBuffer.left(int(n));
            break;
        } else {
            szBuffer.resize(szBuffer.size() * 2);
        }
    }
    ::close(fd);
    return nCode;
}

int CLinuxFileSystem::openProvenAt(int fdDir, const QByteArray &szName, const CEntryId &stProven, int &nCode) const
{
    // The entry itself, a link not followed, opened only to be looked at.
    const int fdPath = ::openat(fdDir, szName.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fdPath < 0) {
        nCode = LinuxPaths::lastCode();
        return -1;
    }
    int fd = -1;
    struct statx stx;
    if (::statx(fdPath, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, EntryIdentity::lastingIdMask(), &stx) != 0) {
        nCode = LinuxPaths::lastCode();
    } else {
        // Judged as the proof was, through what was opened: another entry put
        // under the name since the proof (a link among them) is never read.
        nCode = stProven.isNull() ? int(WinError::Success)
                                  : verdictCode(keptIdentity(EntryIdentity::lastingIdOf(stx))
                                                    .judge(stProven, CEntryId::EmAsk::Entry));
        if (nCode == WinError::Success && S_ISLNK(stx.stx_mode) && !stProven.isNull())
            fd = openLinkedFile(fdDir, fdPath, nCode);
        else if (nCode == WinError::Success && !S_ISREG(stx.stx_mode))
            nCode = WinError::NotRegularFile;
        // Read through the very entry judged: no call opens a descriptor taken
        // only to look anew but its own link in /proc, which leads to that
        // entry and walks no name.
        else if (nCode == WinError::Success)
            fd = EntryIdentity::reopenForGeneration(fdPath, stx);
        if (nCode == WinError::Success && fd < 0)
            nCode = LinuxPaths::lastCode();
    }
    ::close(fdPath);
    return fd;
}
