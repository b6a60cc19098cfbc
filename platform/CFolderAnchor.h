#pragma once

#include "CHeldFolder.h"

#include <QString>

class IFileSystem;

// A held folder anchored (IFileSystem::anchorFolder) for the calls of the thread
// that anchors it, until released or gone: on that thread only.
class CFolderAnchor
{
public:
    CFolderAnchor() = default;
    ~CFolderAnchor() { release(); }
    CFolderAnchor(const CFolderAnchor &) = delete;
    CFolderAnchor &operator=(const CFolderAnchor &) = delete;

    // Anchors stHeld at szFolder in place of what was anchored before: 0, or
    // the code (nothing anchored then).
    int anchor(const QString &szFolder, const CHeldFolder &stHeld);
    void release();
    bool isAnchored() const { return m_fs != nullptr; }
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
    IFileSystem *m_fs = nullptr; // the one anchored in, while anchored
};
