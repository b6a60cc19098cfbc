/*
 * Makes, reads, stamps and empties entries on the real disk for tests, through Qt where its file
 * classes are enough and through POSIX calls where raw name bytes, nanosecond times, inodes or
 * links themselves matter. makeTree and tree share one text notation, so a test can lay out a
 * folder, act on it and compare the result as a string list. The functions keep no state between
 * calls and report failure by false or an empty value. The two clock checks answer for the moment
 * of the call only, so a caller has to repeat them.
 */
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace TestFiles {

QString otherFileSystemRoot(const QString &szHere)
{
    const QString szShm = QStringLiteral("/dev/shm");
    // A szHere that already lies on the shared-memory device also gives an empty result, since a
    // move there would not cross devices.
    if (!QFileInfo(szShm).isDir() || QStorageInfo(szShm).device() == QStorageInfo(szHere).device())
        return QString();
    return szShm;
}

bool write(const QString &szPath, const QByteArray &szData)
{
    QFile f(szPath);
    // A write shorter than szData counts as a failure; empty data gives 0 == 0 and so succeeds,
    // leaving an empty file.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(szData) == szData.size();
}

QByteArray read(const QString &szPath)
{
    QFile f(szPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool makeFifo(const QString &szPath)
{
    // mkfifo fails when anything already stands at the path, and the process's umask may take bits
    // off 0644.
    return ::mkfifo(QFile::encodeName(szPath).constData(), 0644) == 0;
}

bool hardLink(const QString &szExisting, const QString &szNew)
{
    // Hard links cannot cross file systems and do not replace an existing name; both cases give
    // false.
    return ::link(QFile::encodeName(szExisting).constData(), QFile::encodeName(szNew).constData()) == 0;
}

bool ownTimes(const QString &szPath, OwnTimes &stTimes)
{
    struct stat st;
    if (::lstat(QFile::encodeName(szPath).constData(), &st) != 0)
        return false;
    // Seconds are widened to 64 bits before the multiplication, so it cannot overflow where time_t
    // is narrower. 12 s and 5 ns become 12000000005.
    stTimes.accessNs = qint64(st.st_atim.tv_sec) * 1000000000 + st.st_atim.tv_nsec;
    stTimes.writeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stTimes.inode = quint64(st.st_ino);
    return true;
}

bool putOwnTimes(const QString &szPath, const OwnTimes &stTimes)
{
    // Undoes the sum made in ownTimes: 12000000005 gives 12 s and 5 ns. utimensat takes the access
    // time first and the write time second; the inode in stTimes plays no part.
    const struct timespec stSpecs[2] = {{time_t(stTimes.accessNs / 1000000000), long(stTimes.accessNs % 1000000000)},
                                        {time_t(stTimes.writeNs / 1000000000), long(stTimes.writeNs % 1000000000)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(szPath).constData(), stSpecs, AT_SYMLINK_NOFOLLOW) == 0;
}

bool writeInPlace(const QString &szPath, const QByteArray &szData)
{
    // Without O_CREAT a missing file is a failure, and without O_TRUNC the bytes past szData stay:
    // "ab" over "12345" leaves "ab345".
    const int fd = ::open(QFile::encodeName(szPath).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool blOk = ::write(fd, szData.constData(), size_t(szData.size())) == ssize_t(szData.size());
    // close() stands first so that the descriptor is released after a short write too.
    return ::close(fd) == 0 && blOk;
}

bool changeTimePassed(const QString &szPath)
{
    struct stat stEntry;
    struct timespec stNow;
    if (::lstat(QFile::encodeName(szPath).constData(), &stEntry) != 0
        || ::clock_gettime(CLOCK_REALTIME_COARSE, &stNow) != 0)
        return false;
    // A stamp on a whole second may come from a file system keeping whole seconds,
    // which stamps a change within that second with that second again.
    if (stEntry.st_ctim.tv_nsec == 0)
        return stNow.tv_sec > stEntry.st_ctim.tv_sec;
    // The clock must be strictly later, as an equal tick would stamp the same time again. For a
    // stamp of 10 s and 4000000 ns, a clock at the same reading gives false and one at 10 s and
    // 8000000 ns gives true.
    return stNow.tv_sec > stEntry.st_ctim.tv_sec
        || (stNow.tv_sec == stEntry.st_ctim.tv_sec && stNow.tv_nsec > stEntry.st_ctim.tv_nsec);
}

bool diskClockPassed(const QString &szFolder, const QString &szPath)
{
    const QString szProbe = szFolder + QStringLiteral("/probe");
    // The probe of the previous poll goes first, so that each call measures a newly made file. A
    // probe that cannot be removed or written gives false, like a clock that has not moved on.
    return (!QFileInfo::exists(szProbe) || QFile::remove(szProbe)) && write(szProbe, "p")
        && QFileInfo(szProbe).lastModified() != QFileInfo(szPath).lastModified();
}

bool remakeOnItsInode(const QString &szPath, const QString &szEntry, bool &blReused)
{
    OwnTimes stOld, stNew;
    blReused = false;
    if (!ownTimes(szPath, stOld))
        return false;
    // stOld keeps the inode of the first entry, and each new entry is compared with that one.
    // Running out of tries still returns true with blReused false, so a caller has to look at
    // both.
    for (int nTry = 0; nTry < 100 && !blReused; ++nTry) {
        if (!QFile::remove(szPath) || !makeTree(QFileInfo(szPath).path(), {szEntry}) || !ownTimes(szPath, stNew))
            return false;
        blReused = stNew.inode == stOld.inode;
    }
    return true;
}

bool openHere(quint64 nInode)
{
    const QDir stFds(QStringLiteral("/proc/self/fd"));
    // The System filter keeps descriptors whose /proc link names no path, such as sockets and
    // pipes; stat then follows each link to the open entry itself.
    for (const QString &szFd : stFds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        struct stat st;
        if (::stat(QFile::encodeName(stFds.filePath(szFd)).constData(), &st) == 0 && quint64(st.st_ino) == nInode)
            return true;
    }
    return false;
}

bool writeRawName(const QString &szFolder, const QByteArray &szName, const QByteArray &szData)
{
    const QByteArray szPath = QFile::encodeName(szFolder) + '/' + szName;
    // O_EXCL makes an existing name a failure instead of overwriting it.
    const int fd = ::open(szPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool blOk = ::write(fd, szData.constData(), size_t(szData.size())) == ssize_t(szData.size());
    return ::close(fd) == 0 && blOk;
}

QByteArray readRawName(const QString &szFolder, const QByteArray &szName)
{
    const QByteArray szPath = QFile::encodeName(szFolder) + '/' + szName;
    const int fd = ::open(szPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray szData("");
    char stBuffer[4096];
    // 10000 bytes of a regular file typically arrive as 4096, 4096 and 1808; the next read gives 0
    // and ends the loop.
    for (ssize_t n; (n = ::read(fd, stBuffer, sizeof stBuffer)) > 0;)
        szData.append(stBuffer, int(n));
    ::close(fd);
    return szData;
}

bool makeRawFolder(const QString &szFolder, const QByteArray &szName)
{
    return ::mkdir((QFile::encodeName(szFolder) + '/' + szName).constData(), 0755) == 0;
}

// Empties the folder open at fdFolder and takes over that descriptor: closedir closes it, or the
// early return does when no stream could be made. Working relative to descriptors passes the names
// on exactly as readdir gave them, at any depth.
static bool clearRawAt(int fdFolder)
{
    DIR *lpDir = ::fdopendir(fdFolder);
    if (!lpDir) {
        ::close(fdFolder);
        return false;
    }
    bool blOk = true;
    while (const struct dirent *lpEntry = ::readdir(lpDir)) {
        const char *szName = lpEntry->d_name;
        if (std::strcmp(szName, ".") == 0 || std::strcmp(szName, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(::dirfd(lpDir), szName, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // The mode is opened up first, because a folder lacking read, write or search permission
        // could not be listed or emptied.
        if (S_ISDIR(st.st_mode)) {
            ::fchmodat(::dirfd(lpDir), szName, 0700, 0);
            const int fd = ::openat(::dirfd(lpDir), szName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // blOk stands last in these conditions so that the deletion still runs after an
            // earlier failure. The subfolder has to be emptied before unlinkat can remove it.
            blOk = fd >= 0 && clearRawAt(fd) && blOk;
            blOk = ::unlinkat(::dirfd(lpDir), szName, AT_REMOVEDIR) == 0 && blOk;
        } else {
            blOk = ::unlinkat(::dirfd(lpDir), szName, 0) == 0 && blOk;
        }
    }
    ::closedir(lpDir);
    return blOk;
}

bool clearRaw(const QString &szRoot)
{
    const int fd = ::open(QFile::encodeName(szRoot).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // The root itself stays; a root that is a symbolic link is refused by O_NOFOLLOW.
    return fd >= 0 && clearRawAt(fd);
}

bool makeTree(const QString &szRoot, const QStringList &stEntries)
{
    QDir root(szRoot);
    for (const QString &szEntry : stEntries) {
        // The arrow is looked at before "=", so "l->a=b" is a link l to "a=b", while a file's text
        // cannot hold "->". A trailing "|" counts only without either: "f=x|" is a file holding
        // "x|".
        const int nArrow = szEntry.indexOf(QLatin1String("->"));
        const int nEq = szEntry.indexOf(QLatin1Char('='));
        const bool blFifo = nArrow < 0 && nEq < 0 && szEntry.endsWith(QLatin1Char('|'));
        const QString szName = nArrow >= 0 ? szEntry.left(nArrow)
                               : nEq >= 0  ? szEntry.left(nEq)
                               : blFifo    ? szEntry.chopped(1)
                                           : szEntry;
        if (!root.mkpath(QFileInfo(root.filePath(szName)).path()))
            return false;
        bool blOk = true;
        // A link's target is stored as written, so a relative one counts from the link's own
        // folder, and it need not exist.
        if (blFifo)
            blOk = makeFifo(root.filePath(szName));
        else if (nArrow >= 0)
            blOk = QFile::link(szEntry.mid(nArrow + 2), root.filePath(szName));
        else if (nEq >= 0)
            blOk = write(root.filePath(szName), szEntry.mid(nEq + 1).toUtf8());
        else
            blOk = root.mkpath(szName);
        if (!blOk)
            return false;
    }
    return true;
}

QStringList tree(const QString &szRoot)
{
    QStringList stResult;
    const QDir root(szRoot);
    // Hidden brings in dot names, and System brings in links whose target is missing.
    QDirIterator it(szRoot, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        const QString szRel = root.relativeFilePath(fi.absoluteFilePath());
        // Links are tested first, since isDir() follows them and would list a link to a folder as
        // a folder. Targets come out relative to the root, so "sub/l->x" reads back as
        // "sub/l->sub/x".
        if (fi.isSymLink())
            stResult << szRel + QLatin1String("->") + root.relativeFilePath(fi.symLinkTarget());
        else if (fi.isDir())
            stResult << szRel + QLatin1Char('/');
        else
            stResult << szRel + QLatin1Char('=') + QString::fromUtf8(read(fi.absoluteFilePath()));
    }
    // The disk gives no fixed order, so only a sorted list can be compared.
    stResult.sort();
    return stResult;
}

void addPercentNameRows()
{
    QTest::addColumn<QString>("base");
    for (const char *lpName : {"50%2 off", "%1", "%1%2%3", "100%%", "%L1 x", "a%99b", "%", "%n and %0"})
        QTest::newRow(lpName) << QString::fromUtf8(lpName);
}

QString makeDeepFolder(const QString &szRoot, int nLength)
{
    constexpr int kLongestName = 200;
    QString szPath = szRoot;
    while (szPath.size() < nLength) {
        // With a root of 10 characters and nLength 212, nLeft is 201. A name of 200 would leave
        // one character, so it is cut to 199; the path is then 210 long, and a separator with one
        // letter makes 212.
        const int nLeft = nLength - szPath.size() - 1; // after the separator
        if (nLeft < 1)
            return QString();
        int nName = qMin(kLongestName, nLeft);
        // Never leave room for a separator alone.
        if (nLeft - nName == 1)
            --nName;
        szPath += QLatin1Char('/') + QString(nName, QLatin1Char('d'));
    }
    // A root already longer than nLength skips the loop and fails the size check here.
    return szPath.size() == nLength && QDir().mkpath(szPath) ? szPath : QString();
}

} // namespace TestFiles
