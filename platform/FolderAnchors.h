#pragma once

#include "CHeldFolder.h"
#include "LinuxPaths.h"

#include <QString>

// Folders held for a run and anchored on the thread that acts in them
// (IFileSystem::anchorFolder). A folder is checked once (made here, or found to
// be the user's own), but its path is only text: in a folder others may write,
// anyone can rename it away and put a link or a folder of theirs under its name.
// A call of the anchoring thread that makes, moves or writes an entry in an
// anchored folder therefore reaches it through the held descriptor, never
// through the path: the kernel is given /proc/self/fd/<held>/<name>, which
// leads into the folder held wherever it is now. The call goes ahead only while
// the path still leads to that folder: the row it is for would name a place the
// entry is not. Levels below an anchored folder are walked from the hold
// without following a link.
namespace FolderAnchors {

// Anchors the folder fd is open on (held by stHeld, which the anchor keeps
// open) at szFolder for the calls of this thread: 0, or the code of the look
// at it. Anchors nest; the innermost one holding a path is taken.
int anchor(const QString &szFolder, int fd, const CHeldFolder &stHeld);
// Drops the last anchor of this thread at szFolder.
void release(const QString &szFolder);

// Whether szFolder (clean) is itself a folder anchored on this thread; nCode
// then gets 0 while its path still leads to the folder held, else FolderMoved.
bool anchoredAt(const QString &szFolder, int &nCode);

// Where a call of this thread reaches an entry or folder: through an anchored
// folder where one holds it, else by its path as given.
class CPlaced
{
public:
    // What is placed: the entry at the path (in its folder), or the folder at the
    // path itself, which an anchor at that very path then stands for.
    enum class EmWhat { Entry, Folder };

    explicit CPlaced(const QString &szPath, EmWhat emWhat = EmWhat::Entry);
    ~CPlaced();
    CPlaced(const CPlaced &) = delete;
    CPlaced &operator=(const CPlaced &) = delete;

    // 0; FolderMoved where the anchored folder is no longer at its path, or a
    // level below it is a link or no folder; else the code of the walk.
    int code() const { return m_code; }
    // The path to give the kernel, valid while this lives.
    const LinuxPaths::Path &path() const { return m_path; }
    // Whether an anchor holds it.
    bool anchored() const { return m_anchored; }

private:
    void place(const QString &szClean, EmWhat emWhat);

    LinuxPaths::Path m_path;
    int m_code = 0;
    int m_fdOwn = -1; // a level below the anchor, opened for this call
    bool m_anchored = false;
};

} // namespace FolderAnchors
