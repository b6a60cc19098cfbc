#pragma once

#include "IFileRevealer.h"

#include <QStringList>

// Stands in for the file manager while installed: records each request.
class RecordingFileRevealer : public IFileRevealer
{
public:
    RecordingFileRevealer() { IFileRevealer::setCurrent(this); }
    ~RecordingFileRevealer() override { IFileRevealer::setCurrent(nullptr); }

    bool revealFile(const QString &szPath, const NotShown & = {}) override
    {
        calls << QStringLiteral("select:") + szPath;
        return true;
    }
    bool openFolder(const QString &szPath, const NotShown & = {}) override
    {
        calls << QStringLiteral("open:") + szPath;
        return true;
    }

    QStringList calls;
};
