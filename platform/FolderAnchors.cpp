#include "FolderAnchors.h"

#include "WinError.h"

#include <QDir>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FolderAnchors {

namespace {

struct CAnchor
{
    QString folder; // clean
    LinuxPaths::Path encoded;
    int fd;
    dev_t dev;
    ino_t ino;
    CHeldFolder held; // keeps fd open while anchored
};

// Per thread: a run anchors the folders it acts in on its own thread, and no
// other thread's calls (the window's looks, another worker's run) are turned.
thread_local std::vector<CAnchor> t_anchors;

// Whether /proc/self/fd leads to what a descriptor is open on. Where /proc is
// not mounted, what is left is the proof at the act that the path still leads
// to the folder held.
bool procReaches()
{
    static const bool s_blReaches = ::access("/proc/self/fd", X_OK) == 0;
    return s_blReaches;
}

// 0 while the path of stAnchor still leads to the folder held (links
// followed: the folder a user chose may be reached through one), FolderMoved
// otherwise. The hold keeps its inode number from going to another entry.
int stillThere(const CAnchor &stAnchor)
{
    struct stat st;
    return ::stat(stAnchor.encoded.constData(), &st) == 0 && st.st_dev == stAnchor.dev && st.st_ino == stAnchor.ino
        ? int(WinError::Success)
        : int(WinError::FolderMoved);
}

// The innermost anchor holding the clean folder szFolder (it, or a folder above
// it), with the length of its path's part that the anchor stands for; null for none.
const CAnchor *holding(const QString &szFolder, int &nCovered)
{
    const CAnchor *lpFound = nullptr;
    for (const CAnchor &stAnchor : t_anchors) {
        const int nSize = stAnchor.folder.size();
        const bool blHolds = szFolder == stAnchor.folder
            || (szFolder.startsWith(stAnchor.folder)
                && (stAnchor.folder.endsWith(QLatin1Char('/')) || szFolder.at(nSize) == QLatin1Char('/')));
        if (blHolds && (!lpFound || nSize >= lpFound->folder.size())) {
            lpFound = &stAnchor;
            nCovered = nSize;
        }
    }
    return lpFound;
}

} // namespace

int anchor(const QString &szFolder, int fd, const CHeldFolder &stHeld)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return WinError::fromFailure(errno);
    const QString szClean = QDir::cleanPath(szFolder);
    CAnchor stAnchor{szClean, LinuxPaths::encode(szClean), fd, st.st_dev, st.st_ino, stHeld};
    // Held through a path someone turned meanwhile: not the folder the path names.
    const int nCode = stillThere(stAnchor);
    if (nCode == WinError::Success)
        t_anchors.push_back(std::move(stAnchor));
    return nCode;
}

void release(const QString &szFolder)
{
    const QString szClean = QDir::cleanPath(szFolder);
    for (auto it = t_anchors.end(); it != t_anchors.begin();) {
        --it;
        if (it->folder == szClean) {
            t_anchors.erase(it);
            return;
        }
    }
}

bool anchoredAt(const QString &szFolder, int &nCode)
{
    for (auto it = t_anchors.rbegin(); it != t_anchors.rend(); ++it) {
        if (it->folder == szFolder) {
            nCode = stillThere(*it);
            return true;
        }
    }
    return false;
}

CPlaced::CPlaced(const QString &szPath, EmWhat emWhat)
{
    // The common case, and every call outside a run's folders: the path as given.
    if (!t_anchors.empty())
        place(QDir::cleanPath(szPath), emWhat);
    if (!m_anchored)
        m_path = LinuxPaths::encode(szPath);
}

CPlaced::~CPlaced()
{
    if (m_fdOwn >= 0)
        ::close(m_fdOwn);
}

void CPlaced::place(const QString &szClean, EmWhat emWhat)
{
    QString szFolder = szClean;
    QString szName;
    if (emWhat == EmWhat::Entry) {
        const int nSlash = szClean.lastIndexOf(QLatin1Char('/'));
        if (nSlash < 0)
            return;
        szFolder = nSlash == 0 ? QStringLiteral("/") : szClean.left(nSlash);
        szName = szClean.mid(nSlash + 1);
    }
    int nCovered = 0;
    const CAnchor *lpAnchor = holding(szFolder, nCovered);
    if (!lpAnchor)
        return;
    m_anchored = true;
    m_code = stillThere(*lpAnchor);
    if (m_code != WinError::Success)
        return;
    if (!procReaches()) {
        m_path = LinuxPaths::encode(szClean);
        return;
    }
    // Below the anchor, each level is a folder itself, never a link: the levels
    // a run acts in there are the ones it made.
    int fd = lpAnchor->fd;
    const QStringList stLevels = szFolder.mid(nCovered).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &szLevel : stLevels) {
        const int fdNext = ::openat(fd, LinuxPaths::encode(szLevel).constData(),
                                    O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fdNext < 0) {
            m_code = errno == ELOOP || errno == ENOTDIR ? int(WinError::FolderMoved) : WinError::fromFailure(errno);
            return;
        }
        if (m_fdOwn >= 0)
            ::close(m_fdOwn);
        m_fdOwn = fd = fdNext;
    }
    m_path = LinuxPaths::throughDescriptor(fd);
    if (!szName.isEmpty())
        m_path += '/' + LinuxPaths::encode(szName);
}

} // namespace FolderAnchors
