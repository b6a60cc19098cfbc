/*
 * Anchors one folder at a time, remembering the file system used so that release() goes back to
 * the same one.
 */
#include "CFolderAnchor.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

int CFolderAnchor::anchor(const QString &szFolder, const CHeldFolder &stHeld)
{
    release();
    IFileSystem &fs = fileSystem();
    const int nCode = fs.anchorFolder(szFolder, stHeld);
    if (nCode == WinError::Success) {
        m_folder = szFolder;
        m_fs = &fs;
    }
    return nCode;
}

void CFolderAnchor::release()
{
    if (m_fs)
        m_fs->releaseFolder(m_folder);
    // Null makes a repeated release(), such as the destructor's, do nothing.
    m_fs = nullptr;
    m_folder.clear();
}
