#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small file helpers shared by the tests.
namespace TestFiles {

// Writes szData to szPath, replacing it; false on failure.
bool write(const QString &szPath, const QByteArray &szData);
// Whole content of szPath, empty when it cannot be read.
QByteArray read(const QString &szPath);
// Makes a named pipe at szPath.
bool makeFifo(const QString &szPath);
// Makes szNew a second hard link of szExisting.
bool hardLink(const QString &szExisting, const QString &szNew);

// An entry's own last-access and last-write times (a link not followed), to the
// nanosecond, and its inode.
struct OwnTimes
{
    qint64 accessNs = 0;
    qint64 writeNs = 0;
    quint64 inode = 0;
};
bool ownTimes(const QString &szPath, OwnTimes &stTimes);
// Puts such times on an entry itself, as "touch -h -r" does.
bool putOwnTimes(const QString &szPath, const OwnTimes &stTimes);
// Writes szData over the start of an existing file without truncating it.
bool writeInPlace(const QString &szPath, const QByteArray &szData);
// Whether an entry changed now gets a later change time than szPath has. Kernels
// before 6.13 stamp from a clock that ticks every few milliseconds (the coarse
// real-time clock), and a file system keeping whole seconds (ext4 with 128-byte
// inodes) only from the next second on; poll it (QTRY_VERIFY) before a change that
// must show in the change time.
bool changeTimePassed(const QString &szPath);
// Whether a file made now in szFolder gets another last-write time than szPath
// has, as the disk itself stamps it (a FUSE file system keeping FAT's two
// seconds stamps by its own clock): poll it (QTRY_VERIFY). Leaves a file "probe"
// in szFolder.
bool diskClockPassed(const QString &szFolder, const QString &szPath);
// Deletes the file or link at szPath and makes szEntry (makeTree's notation, named
// as szPath) in its place, again until it gets the freed inode, at most 100 times;
// blReused tells whether it did. False when an entry could not be deleted or made.
bool remakeOnItsInode(const QString &szPath, const QString &szEntry, bool &blReused);
// Whether a descriptor of this process is open on an entry of that inode number.
bool openHere(quint64 nInode);

// Writes a file whose name is the bytes szName (which need not be UTF-8) into
// szFolder, and reads it back; reading gives a null array when it is not there.
bool writeRawName(const QString &szFolder, const QByteArray &szName, const QByteArray &szData);
QByteArray readRawName(const QString &szFolder, const QByteArray &szName);
bool makeRawFolder(const QString &szFolder, const QByteArray &szName);
// Empties szRoot by the names on disk, which Qt cannot do for names that are not
// UTF-8; links are removed, not followed.
bool clearRaw(const QString &szRoot);

// A second file system for moves across devices (shared memory is a tmpfs on
// Linux); empty when there is none other than szHere's.
QString otherFileSystemRoot(const QString &szHere);

// Builds entries under szRoot: "d/" a folder, "f=text" a file holding text,
// "l->target" a symbolic link, "p|" a named pipe; parents are made as needed.
bool makeTree(const QString &szRoot, const QStringList &stEntries);
// Everything under szRoot in the same notation, sorted, links not followed (their
// targets relative to szRoot).
QStringList tree(const QString &szRoot);

// A test data table of one QString column "base": base names holding "%" with
// digits, letters or another "%" (e.g. "50%2 off"), which a numbered name must
// keep as they are.
void addPercentNameRows();

// Makes a folder under szRoot whose path is nLength characters long (names of
// ASCII letters, none longer than a file system takes) and returns its path;
// empty when it cannot be made.
QString makeDeepFolder(const QString &szRoot, int nLength);

} // namespace TestFiles
