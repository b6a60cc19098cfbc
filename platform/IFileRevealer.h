#pragma once

#include <QString>

#include <functional>

// Shows files and folders in the desktop's file manager, as Explorer does with
// "/select," (the folder opened with the file selected) and "/e," (the folder).
// Tests install a recorder, so no program is ever started by them.
class IFileRevealer
{
public:
    // Told the folder that could not be shown.
    using NotShown = std::function<void(const QString &szFolder)>;
    // Told that the revealer has done trying, whatever came of it.
    using Settled = std::function<void()>;

    virtual ~IFileRevealer() = default;

    // Opens the folder that holds szPath with the entry selected.
    virtual bool revealFile(const QString &szPath, const NotShown &fnNotShown = {}, const Settled &fnSettled = {}) = 0;
    // Opens the folder szPath.
    virtual bool openFolder(const QString &szPath, const NotShown &fnNotShown = {}, const Settled &fnSettled = {}) = 0;
    // Both return false when the request failed at once. fnNotShown, when given,
    // is called once, later, on this thread, when the folder could not be shown:
    // no file manager took the request and the desktop's opener could not be
    // started or ended with a failure. fnSettled, when given, is called exactly
    // once, later, on this thread, after fnNotShown where that is called: the
    // caller shows that the folder is on its way until then (a file manager that
    // must start first, or one that never answers, takes seconds).

    // The installed revealer, or the desktop one when none is installed.
    static IFileRevealer *current();
    // Installs lpRevealer (not owned); null goes back to the desktop one.
    static void setCurrent(IFileRevealer *lpRevealer);
};
