#pragma once

#include "IFileRevealer.h"

#include <QDBusConnection>

// Reveals through the freedesktop file-manager D-Bus service; where that service
// is missing or fails, opens the folder with the desktop's default handler.
class CFileRevealer : public IFileRevealer
{
public:
    // On the session bus.
    CFileRevealer();
    // On the given bus (tests use a private one).
    explicit CFileRevealer(const QDBusConnection &bus);

    bool revealFile(const QString &szPath) override;
    bool openFolder(const QString &szPath) override;

private:
    // Sends the call without waiting; false when there is no bus to send it on.
    bool callFileManager(const QString &szMethod, const QString &szPath, const QString &szFallbackFolder);
    static bool openWithDesktop(const QString &szFolder);

    QDBusConnection m_bus;
};
