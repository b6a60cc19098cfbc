#pragma once

#include "IFileRevealer.h"

class QStringList;

// Reveals through the freedesktop file-manager D-Bus service; where that service
// is missing or fails, opens the folder with the desktop's default handler.
class CFileRevealer : public IFileRevealer
{
public:
    bool revealFile(const QString &szPath) override;
    bool openFolder(const QString &szPath) override;

private:
    static bool callFileManager(const QString &szMethod, const QString &szPath);
    static bool openWithDesktop(const QString &szFolder);
};
