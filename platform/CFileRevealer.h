#pragma once

#include "IFileRevealer.h"

#include <QDBusConnection>

// Reveals through the freedesktop file-manager D-Bus service; where that service
// is missing or fails, opens the folder with the desktop's opener (xdg-open),
// whose failure to start or failed exit is reported.
class CFileRevealer : public IFileRevealer
{
public:
    // On the session bus, with xdg-open looked up on the search path at each
    // request: one installed while the program runs serves the next click.
    CFileRevealer();
    // On the given bus with the given opener, a program that takes the folder as
    // its one argument (tests use a private bus and an opener of their own; an
    // empty one stands for none installed).
    CFileRevealer(const QDBusConnection &bus, const QString &szOpener);

    bool revealFile(const QString &szPath, const NotShown &fnNotShown = {}) override;
    bool openFolder(const QString &szPath, const NotShown &fnNotShown = {}) override;

private:
    // Sends the call without waiting; false when there is no bus to send it on.
    bool callFileManager(const QString &szMethod, const QString &szPath, const QString &szFallbackFolder,
                         const NotShown &fnNotShown);
    // Starts szOpener on szFolder without waiting for it; false when there is none.
    static bool openWithDesktop(const QString &szOpener, const QString &szFolder, const NotShown &fnNotShown);
    // The opener to start now: the one given, or xdg-open as the search path finds it.
    QString opener() const;

    QDBusConnection m_bus;
    QString m_opener;
    bool m_blLookUpOpener = false;
};
