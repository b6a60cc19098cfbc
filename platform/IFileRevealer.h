#pragma once

#include <QString>

// Shows files and folders in the desktop's file manager, as Explorer does with
// "/select," (the folder opened with the file selected) and "/e," (the folder).
// Tests install a recorder, so no program is ever started by them.
class IFileRevealer
{
public:
    virtual ~IFileRevealer() = default;

    // Opens the folder that holds szPath with the entry selected.
    virtual bool revealFile(const QString &szPath) = 0;
    // Opens the folder szPath.
    virtual bool openFolder(const QString &szPath) = 0;

    // The installed revealer, or the desktop one when none is installed.
    static IFileRevealer *current();
    // Installs lpRevealer (not owned); null goes back to the desktop one.
    static void setCurrent(IFileRevealer *lpRevealer);
};
