#pragma once

#include "IFileRevealer.h"

#include <QList>
#include <QStringList>
#include <QTimer>

#include <utility>

// Stands in for the file manager while installed: records each request.
class RecordingFileRevealer : public IFileRevealer
{
public:
    RecordingFileRevealer() { IFileRevealer::setCurrent(this); }
    ~RecordingFileRevealer() override
    {
        IFileRevealer::setCurrent(nullptr);
        settleAll();
    }

    bool revealFile(const QString &szPath, const NotShown & = {}, const Settled &fnSettled = {}) override
    {
        calls << QStringLiteral("select:") + szPath;
        settleLater(fnSettled);
        return true;
    }
    bool openFolder(const QString &szPath, const NotShown & = {}, const Settled &fnSettled = {}) override
    {
        calls << QStringLiteral("open:") + szPath;
        settleLater(fnSettled);
        return true;
    }
    // Settles what holdSettling kept back.
    void settleAll()
    {
        const QList<Settled> stHeld = std::exchange(m_held, {});
        for (const Settled &fnSettled : stHeld)
            fnSettled();
    }

    QStringList calls;
    // Each request stays unsettled until settleAll, as with a file manager that does not answer.
    bool holdSettling = false;

private:
    void settleLater(const Settled &fnSettled)
    {
        if (!fnSettled)
            return;
        if (holdSettling)
            m_held << fnSettled;
        else
            QTimer::singleShot(0, fnSettled);
    }

    QList<Settled> m_held;
};
