#pragma once

#include "IBLLDumpCatchMgr.h"

#include <QByteArray>
#include <QString>

// The program's own crash-catch component. Registering an observer installs
// handlers for the fatal signals: a crash writes a short text (signal, time,
// backtrace) into a file opened beforehand in the data folder, then the signal
// takes its default course. The text left by the previous run is handed to the
// observer on the GUI thread at registration, and the file starts empty again.
class CCrashCatcher : public IBLLDumpCatchMgrExport, public IBLLDumpCatchMgr
{
public:
    CCrashCatcher() = default;
    CCrashCatcher(const CCrashCatcher &) = delete;
    CCrashCatcher &operator=(const CCrashCatcher &) = delete;
    virtual ~CCrashCatcher() = default;

    IBLLDumpCatchMgr *dumpCatchMgr() override { return this; }
    void registerObserver(CDumpCatchObserverBase *lpObserver) override;

    // The crash file of a data folder.
    static QString crashFilePath(const QString &strDataFolder);
    // Installs the handlers writing into strDataFolder's crash file, a folder
    // of this user alone, and returns the text the previous run left there
    // (empty for none). Once per process; nothing, with a warning, when the
    // file cannot be made.
    static QByteArray install(const QString &strDataFolder);
};
