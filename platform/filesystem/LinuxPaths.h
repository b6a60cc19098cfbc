#pragma once

#include "WinError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextCodec>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

// What the parts of CLinuxFileSystem share: paths as the kernel takes them, the
// code of the last failed call, a path's folder, and the check of what was written.
namespace LinuxPaths {

using Path = QByteArray;

// Whether the locale's codec, through which names on disk are read, is UTF-8
// (as it nearly always is).
inline bool namesInUtf8()
{
    static QTextCodec *const s_lpUtf8 = QTextCodec::codecForMib(106);
    return QTextCodec::codecForLocale() == s_lpUtf8;
}

// QFile::encodeName goes through the locale's codec object, several times the
// work of Qt's own UTF-8 encoder, and a run encodes three paths for every entry.
// Where the locale's codec is UTF-8 (as it nearly always is) both give the same
// bytes, but for a text ending in half a surrogate pair, which the codec leaves out.
inline Path encode(const QString &szPath)
{
    if (!namesInUtf8() || (!szPath.isEmpty() && szPath.back().isSurrogate()))
        return QFile::encodeName(szPath);
    return szPath.toUtf8();
}

// The code of the failed step just taken: never success, even where the step
// left errno at 0.
// Whether the folder fd is open on holds any entry: 1 it does, 0 it is empty,
// -1 it cannot be read. fd itself stays open (the listing has its own).
inline int folderHoldsEntries(int fd)
{
    const int fdList = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *lpDir = fdList >= 0 ? ::fdopendir(fdList) : nullptr;
    if (!lpDir) {
        if (fdList >= 0)
            ::close(fdList);
        return -1;
    }
    int nHolds = 0;
    while (const dirent *lpEntry = ::readdir(lpDir)) {
        if (qstrcmp(lpEntry->d_name, ".") != 0 && qstrcmp(lpEntry->d_name, "..") != 0) {
            nHolds = 1;
            break;
        }
    }
    ::closedir(lpDir);
    return nHolds;
}

// The path that leads to what the descriptor fd is open on, wherever it is now
// (or to szName in the folder fd is open on): the kernel resolves it through the
// descriptor, never through any name of the entry. Needs /proc.
inline Path throughDescriptor(int fd, const QByteArray &szName = QByteArray())
{
    Path szPath = "/proc/self/fd/" + QByteArray::number(fd);
    if (!szName.isEmpty())
        szPath += '/' + szName;
    return szPath;
}

inline int lastCode()
{
    return WinError::fromFailure(errno);
}

// The folder holding szPath, opened only to reach names through (the
// descriptor, or -1 with errno set), and the last name of szPath in szName:
// names looked at and acted on through it are in that one folder, whatever
// happens to the path meanwhile.
inline int openParent(const Path &szPath, QByteArray &szName)
{
    const int nSlash = szPath.lastIndexOf('/');
    szName = szPath.mid(nSlash + 1);
    const Path szParent = nSlash > 0 ? szPath.left(nSlash) : nSlash == 0 ? Path("/") : Path(".");
    return ::open(szParent.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Writes all of szData to fd: at nAt with pwrite, leaving the descriptor's
// position alone, or, with nAt -1, from where the descriptor stands; a write
// cut short or broken off by a signal goes on. True, or false with errno set;
// lpWritten, when given, receives how many bytes went in either way.
inline bool writeAll(int fd, const QByteArray &szData, off_t nAt = -1, qint64 *lpWritten = nullptr)
{
    const char *lpData = szData.constData();
    if (lpWritten)
        *lpWritten = 0;
    for (qint64 nLeft = szData.size(); nLeft > 0;) {
        const ssize_t n = nAt >= 0 ? ::pwrite(fd, lpData, size_t(nLeft), nAt) : ::write(fd, lpData, size_t(nLeft));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        lpData += n;
        nLeft -= n;
        nAt = nAt >= 0 ? nAt + n : nAt;
        if (lpWritten)
            *lpWritten += n;
    }
    return true;
}

// Network and FUSE file systems may tell of a failed write only when a
// descriptor of the file is closed: a duplicate is closed, so that the file
// itself stays held. True, or false with errno set.
inline bool closeDuplicate(int fd)
{
    const int fdCheck = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return fdCheck >= 0 && ::close(fdCheck) == 0;
}

} // namespace LinuxPaths
