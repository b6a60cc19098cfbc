#pragma once

#include "EntryAside.h"
#include "LinuxPaths.h"

// An entry CLinuxFileSystem has just made (a copy, a link, a placeholder), held
// open from its making until what it was made for is decided. Its path leads to
// it only while a look at the path, a link not followed, finds the held device
// and inode, which no other entry can be given while it is held: every step
// that removes it, or takes it for done, goes by that look, so an entry put in
// its place meanwhile stays as it was left. Closed when it goes.
class CMadeEntry
{
public:
    CMadeEntry() = default;
    ~CMadeEntry() { close(); }
    CMadeEntry(const CMadeEntry &) = delete;
    CMadeEntry &operator=(const CMadeEntry &) = delete;

    // Holds fd, open on what was made at szPath (or, for a hard link, on the
    // entry linked); closes what was held before.
    void hold(const LinuxPaths::Path &szPath, int fd);
    // Its entry goes by szPath now: the caller gave it that name.
    void nameAgain(const LinuxPaths::Path &szPath) { m_szPath = szPath; }
    // Whether its path still leads to it.
    bool isAt() const { return leadsTo(m_szPath); }
    // Whether szPath, a link not followed, leads to it.
    bool leadsTo(const LinuxPaths::Path &szPath) const;
    // Removes it by its name, set aside and proven held there (EntryAside, through
    // stCalls: the file system's own, which tests stand in), only while the name
    // leads to it; whatever another put there stays.
    void removeIfAt(const EntryAside::CCalls &stCalls);
    // A new descriptor on what is held, opened for reading (-1 with errno set).
    int openForReading() const;
    void close();

private:
    LinuxPaths::Path m_szPath;
    int m_fd = -1;
};
