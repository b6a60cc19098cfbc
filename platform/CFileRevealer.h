#pragma once

#include "IFileRevealer.h"

#include <QDBusConnection>

#include <memory>

// Reveals through the freedesktop file-manager D-Bus service; where that service
// is missing or fails, opens the folder with the desktop's opener (xdg-open),
// whose failure to start or failed exit is reported. A folder is never handed
// back to this program: where the desktop's folder opener is its own desktop
// entry (a choice left from an older version or made by hand), the folder is
// reported as not shown instead of becoming new rows.
class CFileRevealer : public IFileRevealer
{
public:
    // On the session bus, with xdg-open and xdg-mime looked up on the search
    // path at each request: one installed while the program runs serves the
    // next click.
    CFileRevealer();
    // On the given bus with the given opener, a program that takes the folder as
    // its one argument, and the given asker of the folder opener, a program
    // taking xdg-mime's "query default inode/directory" (tests use a private bus
    // and programs of their own; an empty one stands for none installed).
    CFileRevealer(const QDBusConnection &bus, const QString &szOpener, const QString &szDefaultQuery = QString());

    bool revealFile(const QString &szPath, const NotShown &fnNotShown = {}, const Settled &fnSettled = {}) override;
    bool openFolder(const QString &szPath, const NotShown &fnNotShown = {}, const Settled &fnSettled = {}) override;

private:
    // One request's callers to tell: not shown, then settled, each once.
    class CRequest;
    using Request = std::shared_ptr<CRequest>;

    // Sends the call without waiting; false when there is no bus to send it on.
    bool callFileManager(const QString &szMethod, const QString &szPath, const QString &szFallbackFolder,
                         const Request &lpRequest);
    // Asks szDefaultQuery (when there is one) for the desktop's folder opener
    // without waiting, then starts szOpener on szFolder unless that opener is
    // this program; false when there is no opener.
    static bool openWithDesktop(const QString &szOpener, const QString &szDefaultQuery, const QString &szFolder,
                                const Request &lpRequest);
    // Starts szOpener on szFolder without waiting for it; false when it could not start.
    static bool startOpener(const QString &szOpener, const QString &szFolder, const Request &lpRequest);
    // The opener to start now: the one given, or xdg-open as the search path finds it.
    QString opener() const;
    // The asker of the folder opener: the one given, or xdg-mime as the search path finds it.
    QString defaultQuery() const;

    QDBusConnection m_bus;
    QString m_opener;
    QString m_defaultQuery;
    bool m_blLookUpOpener = false;
};
